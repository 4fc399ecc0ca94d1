#!/usr/bin/env bash
# Builds the Debian source package and the binary packages from this checkout, as a distribution
# would from a release:
#   build/package/quenvar_<upstream>.orig.tar.gz   the upstream tarball (git archive, without debian/)
#   build/package/quenvar_<version>.dsc            the source package, with its .debian.tar.xz
#   build/package/quenvar_<version>_<arch>.deb     the binaries (with the -dbgsym package)
#   build/package/quenvar_<version>_<arch>.changes all of them, for lintian and an upload
# and prints the path of the .changes. The upstream tarball holds the checkout's files as they are
# now, committed or not (tracked or new, not ignored), so that the package tests the work in hand.
# Installs the build dependencies of debian/control when some are missing. Build output goes to
# standard error, the path alone to standard output. DEB_BUILD_OPTIONS passes through (nocheck,
# noopt, parallel=N).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

package_dir="$QUENVAR_ROOT/build/package"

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

# The commit to archive: HEAD when the work tree is clean, otherwise a commit of the work tree as
# it stands, dated like HEAD so that the same files always make the same tarball.
quenvar_work_tree_commit() {
  local index tree
  index="$(mktemp)"
  # shellcheck disable=SC2064
  trap "rm -f '$index'" RETURN
  cp "$(git rev-parse --git-path index)" "$index"
  GIT_INDEX_FILE="$index" git add -A
  tree="$(GIT_INDEX_FILE="$index" git write-tree)"
  if [ "$tree" = "$(git rev-parse 'HEAD^{tree}')" ]; then
    git rev-parse HEAD
  else
    GIT_AUTHOR_DATE="$(git log -1 --format=%aD)" GIT_COMMITTER_DATE="$(git log -1 --format=%cD)" \
      git commit-tree "$tree" -p HEAD -m "Work tree"
  fi
}

quenvar_install_build_dependencies
cd "$QUENVAR_ROOT"
source_name="$(dpkg-parsechangelog -SSource)"
version="$(dpkg-parsechangelog -SVersion)"
upstream="${version#*:}"
upstream="${upstream%-*}"
arch="$(dpkg-architecture -qDEB_HOST_ARCH)"
tree="$package_dir/$source_name-$upstream"
orig="$package_dir/${source_name}_$upstream.orig.tar.gz"

rm -rf "$package_dir"
mkdir -p "$package_dir"
git archive --format=tar.gz --prefix="$source_name-$upstream/" -o "$orig" "$(quenvar_work_tree_commit)" -- . ':(exclude)debian'
tar -xzf "$orig" -C "$package_dir"
cp -a debian "$tree/"
# Leftovers of a build in the checkout are not part of the package.
rm -rf "$tree/debian/.debhelper" "$tree/debian/$source_name" "$tree"/debian/*.substvars "$tree/debian/files" \
  "$tree/debian/debhelper-build-stamp"
(
  cd "$tree"
  DEB_BUILD_OPTIONS="parallel=$(nproc) ${DEB_BUILD_OPTIONS:-}" dpkg-buildpackage -us -uc
) >&2

changes="$package_dir/${source_name}_${version#*:}_$arch.changes"
if [ ! -f "$changes" ]; then
  echo "The build made no $changes" >&2
  exit 1
fi
echo "$changes"
