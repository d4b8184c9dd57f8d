# mingw-w64 i686 toolchain: the 32-bit qlogin32.dll.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(QL_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
