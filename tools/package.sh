#!/usr/bin/env bash
# Builds the Debian package from this checkout and prints the path of the .deb:
#   build/package/quenvar_<version>_<arch>.deb (with its .changes, .buildinfo and -dbgsym package).
# Installs the build dependencies that debian/control names when some are missing. The package is
# built in a copy of the sources, build/package/quenvar/, so that the checkout and its other build
# folders stay as they are; the copy keeps its CMake folder between runs, so a second run compiles
# only what changed. Build output goes to standard error, the path alone to standard output.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

package_dir="$QUENVAR_ROOT/build/package"
source_copy="$package_dir/quenvar"

quenvar_install_build_dependencies() {
  if command -v dpkg-checkbuilddeps >/dev/null 2>&1 && (cd "$QUENVAR_ROOT" && dpkg-checkbuilddeps) 2>/dev/null; then
    return 0
  fi
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "Building the package needs the build dependencies of debian/control. Install them as root" \
        "(apt-get build-dep $QUENVAR_ROOT), or install sudo." >&2
      return 1
    fi
    sudo=(sudo)
  fi
  echo "Installing the build dependencies of debian/control" >&2
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get build-dep -y -qq --no-install-recommends "$QUENVAR_ROOT" >&2
}

# The files of the checkout (tracked or new, not ignored), copied with their times, so that make
# and ninja in the copy see only the files that really changed. The copy's build folder is set
# aside meanwhile and put back.
quenvar_copy_sources() {
  mkdir -p "$package_dir"
  local kept="$package_dir/kept-build"
  rm -rf "$kept"
  # A folder configured for another path (a moved checkout) cannot be reused.
  if grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$source_copy" "$source_copy/obj-$DEB_HOST_MULTIARCH/CMakeCache.txt" 2>/dev/null; then
    mv "$source_copy/obj-$DEB_HOST_MULTIARCH" "$kept"
  fi
  rm -rf "$source_copy"
  mkdir -p "$source_copy"
  if git -C "$QUENVAR_ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (
      cd "$QUENVAR_ROOT"
      git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
        tar --null -T - -cf - | tar -xf - -C "$source_copy"
    )
  else
    tar -C "$QUENVAR_ROOT" --exclude=./build --exclude='./build-*' --exclude='./obj-*' -cf - . |
      tar -xf - -C "$source_copy"
  fi
  if [ -d "$kept" ]; then
    mv "$kept" "$source_copy/obj-$DEB_HOST_MULTIARCH"
  fi
}

quenvar_install_build_dependencies
DEB_HOST_MULTIARCH="$(dpkg-architecture -qDEB_HOST_MULTIARCH)"
quenvar_copy_sources

version="$(dpkg-parsechangelog -l "$source_copy/debian/changelog" -SVersion)"
arch="$(dpkg-architecture -qDEB_HOST_ARCH)"
rm -f "$package_dir"/*.deb "$package_dir"/*.ddeb "$package_dir"/*.changes "$package_dir"/*.buildinfo
# -nc: no clean first, the build folder of the previous run is reused.
(
  cd "$source_copy"
  DEB_BUILD_OPTIONS="parallel=$(nproc) ${DEB_BUILD_OPTIONS:-}" dpkg-buildpackage -us -uc -b -nc
) >&2

deb="$package_dir/quenvar_${version}_${arch}.deb"
if [ ! -f "$deb" ]; then
  echo "The build made no $deb" >&2
  exit 1
fi
echo "$deb"
