# Compiler settings shared by every target of the project.
add_library(ql_options INTERFACE)
target_compile_options(ql_options INTERFACE -Wall -Wextra -Wshadow)
if(QL_WERROR)
  target_compile_options(ql_options INTERFACE -Werror)
endif()
# The version and the project's names, for the tool and the version resources (generated/qlogin32_version.h).
set(QL_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${PROJECT_SOURCE_DIR}/cmake/qlogin32_version.h.in ${QL_GENERATED_DIR}/qlogin32_version.h @ONLY)
target_include_directories(ql_options INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include ${QL_GENERATED_DIR})
if(WIN32)
  # The runtime is linked statically so the DLL and the test programs import only system DLLs.
  target_link_options(ql_options INTERFACE -static -static-libgcc -static-libstdc++)
  # Keep the i686 build in SSE2 double precision: x87 extended precision changes the signature.
  target_compile_options(ql_options INTERFACE -msse2 -mfpmath=sse)
  # No link time in the images (PE header, export directory): the same sources give the same DLL.
  add_link_options(-Wl,--no-insert-timestamp)
endif()

if(QL_HARDEN AND NOT WIN32)
  # What dpkg-buildflags gives a Debian package: fortified calls, stack protector, full RELRO.
  target_compile_definitions(ql_options INTERFACE _FORTIFY_SOURCE=2)
  target_compile_options(ql_options INTERFACE -fstack-protector-strong -Wformat -Werror=format-security)
  target_link_options(ql_options INTERFACE -Wl,-z,relro -Wl,-z,now)
endif()
if(QL_SANITIZE)
  target_compile_options(ql_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(ql_options INTERFACE -fsanitize=address,undefined)
endif()

# ql_library(NAME SOURCES... [DEPS ...]): one folder's static library.
function(ql_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ql_options ${ARG_DEPS})
endfunction()

# ql_copy_dll_beside(TARGET): a copy of qlogin32.dll in the folder of a win32 program that loads it by
# name, as a client installs it; refreshed whenever the DLL is rebuilt.
function(ql_copy_dll_beside target)
  get_target_property(dir ${target} BINARY_DIR)
  string(MAKE_C_IDENTIFIER "ql_dll_copy_${dir}" copy_target)
  if(NOT TARGET ${copy_target})
    add_custom_command(OUTPUT ${dir}/qlogin32.dll
      COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:qlogin32> ${dir}/qlogin32.dll
      DEPENDS qlogin32 VERBATIM)
    add_custom_target(${copy_target} DEPENDS ${dir}/qlogin32.dll)
  endif()
  add_dependencies(${target} ${copy_target})
endfunction()

# ql_own_dll_startup(TARGET): a DLL that starts with the library's own entry point
# (frame/dll_startup.cpp) instead of the C runtime's DLL start-up object, which would give the image a
# static TLS directory and make Windows refuse DisableThreadLibraryCalls for it. The specs file keeps
# crtbegin.o first and crtend.o last (the unwinder's frame table must span every object), and drops
# only the runtime's start-up object. The start-up code is compiled once (ql_dll_startup, in frame/).
function(ql_own_dll_startup target)
  target_link_libraries(${target} PRIVATE ql_dll_startup)
  ql_win32_thread_runtime(${target})
  target_link_options(${target} PRIVATE -specs=${PROJECT_SOURCE_DIR}/cmake/dll-startfiles.specs)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/dll-startfiles.specs)
endfunction()

# ql_win32_thread_runtime(TARGET): a DLL linked with the C++ runtime of the toolchain's win32 thread
# model instead of the posix one the compiler is set up with (GoogleTest needs std::mutex). With the
# posix model the runtime's locks live in winpthreads, which gives each thread that takes one a record
# of its own (a TLS index for the module, an event, a duplicated thread handle) and never gives them
# back when the module is unloaded; the win32 model's locks are plain Win32 objects. The library's code
# takes no std::mutex, so it links the same against either; code that did would fail to link here.
# The folder is the compiler's own runtime folder with the thread model changed (gcc/<target>/12-posix
# becomes 12-win32), so the same holds for every mingw-w64 architecture.
if(WIN32)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-libgcc-file-name
    OUTPUT_VARIABLE QL_RUNTIME_LIBGCC OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  get_filename_component(QL_RUNTIME_DIR ${QL_RUNTIME_LIBGCC} DIRECTORY)
  string(REGEX REPLACE "-posix$" "-win32" QL_WIN32_THREAD_RUNTIME_DIR ${QL_RUNTIME_DIR})
  if(NOT EXISTS ${QL_WIN32_THREAD_RUNTIME_DIR}/libstdc++.a)
    message(FATAL_ERROR "no win32-thread-model C++ runtime in ${QL_WIN32_THREAD_RUNTIME_DIR}")
  endif()
endif()
function(ql_win32_thread_runtime target)
  # -B for its crtbegin.o and crtend.o, -L (searched before the driver's own folders) for libstdc++,
  # libgcc and libgcc_eh; -no-pthread leaves winpthreads out of the link.
  target_link_options(${target} PRIVATE -B${QL_WIN32_THREAD_RUNTIME_DIR}/ -L${QL_WIN32_THREAD_RUNTIME_DIR}
    -no-pthread)
endfunction()
