# One configuration target that every Quenvar target links: language level, warnings, sanitizers.
add_library(quenvar_common_cfg INTERFACE)
target_compile_features(quenvar_common_cfg INTERFACE cxx_std_20)
target_include_directories(quenvar_common_cfg INTERFACE "${PROJECT_SOURCE_DIR}/src")
target_compile_options(quenvar_common_cfg INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
# Lets the linker drop unused code: a smaller executable maps fewer pages at every start.
target_compile_options(quenvar_common_cfg INTERFACE $<$<CONFIG:Release>:-ffunction-sections -fdata-sections>)
if(QUENVAR_WARNINGS_AS_ERRORS)
  target_compile_options(quenvar_common_cfg INTERFACE -Werror)
endif()
if(QUENVAR_SANITIZE)
  target_compile_options(quenvar_common_cfg INTERFACE -fsanitize=${QUENVAR_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(quenvar_common_cfg INTERFACE -fsanitize=${QUENVAR_SANITIZE})
endif()
# The AppStream id names the metainfo, the menu entry and the icons (dist/), and the program gives
# it to the desktop as its desktop file name.
set(QUENVAR_APPSTREAM_ID "org.morlaq.quenvar")
target_compile_definitions(quenvar_common_cfg INTERFACE
  QUENVAR_VERSION="${PROJECT_VERSION}" QUENVAR_APPSTREAM_ID="${QUENVAR_APPSTREAM_ID}")

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()

find_package(ICU 72 REQUIRED COMPONENTS uc i18n)

# Wayland's client library and protocol scanner, for the clipboard of the window library and the
# tests' keyboards.
find_package(PkgConfig REQUIRED)
pkg_check_modules(QUENVAR_WAYLAND_CLIENT REQUIRED IMPORTED_TARGET GLOBAL wayland-client)
pkg_get_variable(QUENVAR_WAYLAND_SCANNER wayland-scanner wayland_scanner)
pkg_get_variable(QUENVAR_WAYLAND_PROTOCOLS wayland-protocols pkgdatadir)
if(NOT QUENVAR_WAYLAND_SCANNER OR NOT QUENVAR_WAYLAND_PROTOCOLS)
  message(FATAL_ERROR "wayland-scanner or wayland-protocols is missing (Debian: libwayland-dev, wayland-protocols)")
endif()

# Where an installed Quenvar lives. The program's folder holds the executable and the window
# library, and finds everything else beside itself as in the build tree (Words, Languages,
# History.txt, Storage.ini): there these are relative links to the data that every architecture
# shares, in QUENVAR_INSTALL_DATADIR, and to the configuration an administrator may edit, in
# QUENVAR_INSTALL_CONFDIR. ${CMAKE_INSTALL_BINDIR}/quenvar is a relative link to the executable.
include(GNUInstallDirs)
set(QUENVAR_INSTALL_APPDIR "${CMAKE_INSTALL_LIBDIR}/quenvar")
set(QUENVAR_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/quenvar")
# /etc for the prefix /usr: relative to the prefix only where it lies in it.
set(QUENVAR_INSTALL_CONFDIR "${CMAKE_INSTALL_FULL_SYSCONFDIR}/quenvar")
cmake_path(IS_PREFIX CMAKE_INSTALL_PREFIX "${QUENVAR_INSTALL_CONFDIR}" NORMALIZE _confInPrefix)
if(_confInPrefix)
  cmake_path(RELATIVE_PATH QUENVAR_INSTALL_CONFDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}")
endif()

# quenvar_install_link(<folder> <name> <target folder>): installs <folder>/<name> as a relative link
# to <target folder>/<name>, both folders relative to the prefix or absolute. Relative, so that the
# tree can be moved as a whole (a staging DESTDIR, a package).
function(quenvar_install_link folder name target_folder)
  foreach(var folder target_folder)
    cmake_path(ABSOLUTE_PATH ${var} BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE OUTPUT_VARIABLE ${var}_full)
  endforeach()
  file(RELATIVE_PATH target "${folder_full}" "${target_folder_full}/${name}")
  string(MAKE_C_IDENTIFIER "${folder}/${name}" link_id)
  set(link_folder "${PROJECT_BINARY_DIR}/install-links/${link_id}")
  file(MAKE_DIRECTORY "${link_folder}")
  file(CREATE_LINK "${target}" "${link_folder}/${name}" SYMBOLIC)
  install(FILES "${link_folder}/${name}" DESTINATION "${folder}")
endfunction()
