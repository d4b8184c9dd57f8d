# Install rules and packages. Native: the runtime library, the development files and the qlogin tool,
# as three components that CPack makes into the three Debian packages. Windows: the files a deployer
# gets in the zip, each architecture's binaries in a folder of its own (x86/ or x64/), so that the
# win32 and win64 builds install into one folder side by side (scripts/package.sh zips it, and makes
# each architecture's installer of the files in its folder and the documents beside them).
set(QL_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
# The guide for the people who write profiles and roll the library out: the documentation every
# package and the zip carry (the repository's README is the developers').
set(QL_USER_GUIDE ${PROJECT_SOURCE_DIR}/docs/user-guide.md)
# The licence, as the Debian packages' copyright file and the zip's LICENSE.txt.
configure_file(${QL_PACKAGING_DIR}/copyright.in ${PROJECT_BINARY_DIR}/copyright @ONLY)

if(WIN32)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(QL_WINDOWS_ARCH x64)
  else()
    set(QL_WINDOWS_ARCH x86)
  endif()
  # Documents for every architecture.
  install(FILES ${PROJECT_SOURCE_DIR}/examples/KORVA.INI ${QL_PACKAGING_DIR}/README-Windows.txt ${QL_USER_GUIDE}
          DESTINATION . COMPONENT windows)
  install(FILES ${PROJECT_BINARY_DIR}/copyright DESTINATION . RENAME LICENSE.txt COMPONENT windows)
  # Binaries a client loads: the installer puts them where clients find them by name.
  install(FILES $<TARGET_FILE:qlogin32> $<TARGET_FILE:qlogin32deu> DESTINATION ${QL_WINDOWS_ARCH} COMPONENT windows)
  # The admins' tool (the C++ runtime inside): beside the DLLs, and so in the system folder with them.
  install(PROGRAMS $<TARGET_FILE:qlogin> DESTINATION ${QL_WINDOWS_ARCH} COMPONENT windows)
  # For developers of clients, in the zip only.
  install(FILES ${PROJECT_SOURCE_DIR}/include/qlogin32.h DESTINATION sdk COMPONENT windows)
  install(FILES ${QL_DEF_FILE} $<TARGET_FILE_DIR:qlogin32>/qlogin32.lib DESTINATION sdk/${QL_WINDOWS_ARCH}
          COMPONENT windows)
  return()
endif()

# Debian names: the runtime package carries the SONAME's major version.
set(QL_RUNTIME_PACKAGE libqlogin32-${PROJECT_VERSION_MAJOR})
set(QL_DEV_PACKAGE libqlogin32-dev)
set(QL_TOOL_PACKAGE qlogin)

install(TARGETS qlogin32 EXPORT qlogin32Targets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev)
install(FILES ${PROJECT_SOURCE_DIR}/include/qlogin32.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev)

# pkg-config: the prefix is the one the files are installed under (the packages' /usr, or whatever
# cmake --install --prefix names), written at install time. An absolute /usr/include is the system's,
# which pkg-config leaves out of --cflags; a path relative to the .pc file's folder would not be.
set(QL_PC_PREFIX "@CMAKE_INSTALL_PREFIX@")
configure_file(${QL_PACKAGING_DIR}/qlogin32.pc.in ${PROJECT_BINARY_DIR}/qlogin32.pc.in @ONLY)
install(CODE "configure_file(${PROJECT_BINARY_DIR}/qlogin32.pc.in ${PROJECT_BINARY_DIR}/qlogin32.pc @ONLY)"
        COMPONENT dev)
install(FILES ${PROJECT_BINARY_DIR}/qlogin32.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)

# CMake package: find_package(qlogin32) gives the imported target qlogin32::qlogin32.
include(CMakePackageConfigHelpers)
set(QL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/qlogin32)
install(EXPORT qlogin32Targets NAMESPACE qlogin32:: DESTINATION ${QL_CMAKE_DIR} COMPONENT dev)
configure_package_config_file(${QL_PACKAGING_DIR}/qlogin32Config.cmake.in
  ${PROJECT_BINARY_DIR}/qlogin32Config.cmake INSTALL_DESTINATION ${QL_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/qlogin32ConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/qlogin32Config.cmake ${PROJECT_BINARY_DIR}/qlogin32ConfigVersion.cmake
  DESTINATION ${QL_CMAKE_DIR} COMPONENT dev)

# The tool with its manual page, bash completion and documentation.
install(TARGETS qlogin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tool)
install(FILES ${QL_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tool)
install(FILES ${PROJECT_SOURCE_DIR}/cli/qlogin.bash-completion DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
  RENAME qlogin COMPONENT tool)
install(FILES ${QL_USER_GUIDE} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${QL_TOOL_PACKAGE} COMPONENT tool)
install(FILES ${QL_USER_GUIDE} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${QL_DEV_PACKAGE} COMPONENT dev)
install(FILES ${PROJECT_SOURCE_DIR}/examples/KORVA.INI
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${QL_TOOL_PACKAGE}/examples COMPONENT tool)

# Each package's copyright file and changelog, in its own documentation folder.
set(QL_CHANGELOG_GZ ${PROJECT_BINARY_DIR}/changelog.gz)
configure_file(${QL_PACKAGING_DIR}/changelog.in ${PROJECT_BINARY_DIR}/changelog @ONLY)
add_custom_command(OUTPUT ${QL_CHANGELOG_GZ}
  COMMAND gzip -9 -n -c ${PROJECT_BINARY_DIR}/changelog > ${QL_CHANGELOG_GZ}
  DEPENDS ${PROJECT_BINARY_DIR}/changelog VERBATIM)
add_custom_target(ql_changelog ALL DEPENDS ${QL_CHANGELOG_GZ})
foreach(component runtime dev tool)
  string(TOUPPER ${component} upper)
  install(FILES ${PROJECT_BINARY_DIR}/copyright ${QL_CHANGELOG_GZ}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${QL_${upper}_PACKAGE} COMPONENT ${component})
endforeach()

# Debian packages: cpack -G DEB in the release build (scripts/package.sh).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qlogin32)
set(CPACK_PACKAGE_VENDOR ${QL_COMPANY_NAME})
set(CPACK_PACKAGE_CONTACT ${QL_MAINTAINER})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime dev tool)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Dependencies come from the packaging tools: dpkg-shlibdeps for the binaries, the component
# dependency for the development files, which need the very same runtime version.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENT_DEV_DEPENDS runtime)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${QL_RUNTIME_PACKAGE})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_DEV_PACKAGE_NAME ${QL_DEV_PACKAGE})
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_TOOL_PACKAGE_NAME ${QL_TOOL_PACKAGE})
set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION utils)
# The symbols file: the exported names of the version script, each in every version since the first.
file(STRINGS ${PROJECT_SOURCE_DIR}/resources/qlogin32.map map_lines)
set(QL_SYMBOLS "libqlogin32.so.${PROJECT_VERSION_MAJOR} ${QL_RUNTIME_PACKAGE} #MINVER#\n* Build-Depends-Package: ${QL_DEV_PACKAGE}\n")
set(exported FALSE)
foreach(line IN LISTS map_lines)
  if(line MATCHES "global:")
    set(exported TRUE)
  elseif(line MATCHES "local:")
    set(exported FALSE)
  elseif(exported AND line MATCHES "^[ \t]*([A-Za-z_][A-Za-z0-9_]*);")
    string(APPEND QL_SYMBOLS " ${CMAKE_MATCH_1}@Base 1.0.0\n")
  endif()
endforeach()
file(WRITE ${PROJECT_BINARY_DIR}/symbols "${QL_SYMBOLS}")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${QL_PACKAGING_DIR}/triggers ${PROJECT_BINARY_DIR}/symbols)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/CPackDebLdconfigTrigger.cmake)
# Each package's synopsis is the first line of its description. CPack would put the project-wide
# summary before it, unless that is its own default text.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(QL_ABOUT "qlogin32 tells database client applications how, and as whom, to connect
to a database server, from the settings of one profile file (KORVA.INI): the
connect string, username and password, chosen by the profile or by the user;
it also encodes passwords and signs files.")
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "client-side login library for database clients
${QL_ABOUT}
.
This package holds the shared library.")
set(CPACK_COMPONENT_DEV_DESCRIPTION "client-side login library for database clients - development files
${QL_ABOUT}
.
This package holds the header, the pkg-config file and the CMake package.")
set(CPACK_COMPONENT_TOOL_DESCRIPTION "command-line tool of the qlogin32 login library
${QL_ABOUT}
.
This package holds qlogin, which resolves connections as the library does,
reads, edits and checks the profile file, encodes texts and signs files.")
include(CPack)
