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
target_compile_definitions(quenvar_common_cfg INTERFACE
  QUENVAR_VERSION="${PROJECT_VERSION}")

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

# Where an installed Quenvar lives. The program's folder holds the executable with everything it
# finds beside itself (the window library, Words, Languages, History.txt, Storage.ini), as in the
# build tree; ${CMAKE_INSTALL_BINDIR}/quenvar is a relative link to the executable.
include(GNUInstallDirs)
set(QUENVAR_INSTALL_APPDIR "${CMAKE_INSTALL_LIBDIR}/quenvar")
