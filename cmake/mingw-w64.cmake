# mingw-w64 toolchain shared by the i686 and x86-64 builds; the including file sets QL_MINGW_TRIPLET
# (i686-w64-mingw32 or x86_64-w64-mingw32) and CMAKE_SYSTEM_PROCESSOR. The -posix variants have
# std::mutex, which GoogleTest needs; the DLLs link the win32 thread model's runtime instead
# (ql_win32_thread_runtime in QloginCommon.cmake).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${QL_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QL_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QL_MINGW_TRIPLET}-windres)
set(QL_DLLTOOL ${QL_MINGW_TRIPLET}-dlltool)
set(CMAKE_FIND_ROOT_PATH /usr/${QL_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Cross-built tests run under Wine, in a prefix inside the build folder.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
