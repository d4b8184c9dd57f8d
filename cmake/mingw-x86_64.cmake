# mingw-w64 x86-64 toolchain: the 64-bit qlogin32.dll.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QL_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
