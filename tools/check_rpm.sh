#!/usr/bin/env bash
# Checks the Fedora and Flatpak packaging of dist/ as far as a Debian machine can.
#
#   tools/check_rpm.sh          rpmlint on dist/rpm/quenvar.spec, and flatpak-builder's reading of
#                               dist/flatpak/org.morlaq.quenvar.yml (seconds; no runtime is fetched,
#                               so the Flatpak is not built)
#   tools/check_rpm.sh --build  also builds the binary rpm with its tests (rpmbuild -bb) from
#                               `git archive HEAD`, the committed state only, and runs rpmlint on it
#
# Installs what it needs and is missing, as tools/setup.sh does. Debian is no Fedora build root, so
# the build is a rehearsal: rpmbuild runs with --nodeps on Debian's libraries (those of
# debian/control); Sources 1-3 are stand-ins with the layout of the upstream archives, packed from
# the word lists and flags of the Debian packages diceware, xkcdpass and famfamfam-flag-png; and
# Fedora's %cmake macros, which Debian's rpm lacks, are defined here the way Fedora's
# cmake-rpm-macros define them. The build runs in a temporary folder under /tmp, removed at the
# end unless QUENVAR_RPM_KEEP=1; its log is printed when it fails.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

build=false
case "${1:-}" in
  "") ;;
  --build) build=true ;;
  *) echo "usage: $0 [--build]" >&2; exit 2 ;;
esac

spec="$QUENVAR_ROOT/dist/rpm/quenvar.spec"
rpmlintrc="$QUENVAR_ROOT/dist/rpm/quenvar.rpmlintrc"
manifest="$QUENVAR_ROOT/dist/flatpak/org.morlaq.quenvar.yml"

quenvar_install_packages rpm rpmlint flatpak-builder

# rpmlint counts errors and warnings in its last line and exits non-zero only on errors.
quenvar_rpmlint() {
  local report
  report="$(rpmlint --rpmlintrc "$rpmlintrc" "$@" 2>&1)" || { echo "$report"; return 1; }
  if ! grep -q ' 0 errors, 0 warnings' <<<"$report"; then
    echo "$report"
    return 1
  fi
  echo "rpmlint: $(tail -n 1 <<<"$report" | sed "s/^ *//")"
}

quenvar_rpmlint "$spec"
flatpak-builder --show-manifest "$manifest" >/dev/null
echo "flatpak-builder read $manifest"

$build || exit 0

# The Debian packages that stand in for the build requirements, appstream-util for the check of
# the metainfo, and zip for the stand-in flag archive.
quenvar_install_packages "${QUENVAR_PACKAGES[@]}" appstream-util zip unzip

top="$(mktemp -d /tmp/quenvar-rpm.XXXXXX)"
if [ "${QUENVAR_RPM_KEEP:-0}" = 1 ]; then
  echo "Building in $top (kept)"
else
  trap 'rm -rf "$top"' EXIT
fi
mkdir -p "$top/SOURCES" "$top/stand-ins"

version="$(rpmspec -q --srpm --qf '%{VERSION}' "$spec")"
git -C "$QUENVAR_ROOT" archive --prefix="quenvar-$version/" -o "$top/SOURCES/quenvar-$version.tar.gz" HEAD

# source_name <n>: the file name of Source<n> as the spec names it.
source_name() {
  basename "$(rpmspec -P "$spec" | sed -n "s/^Source$1: *//p")"
}
# pack_stand_in <archive name> <folder in the archive> <Debian folder>: a tarball whose top folder
# holds the Debian folder's files at the given place, as the upstream archive does.
pack_stand_in() {
  local archive="$1" inside="$2" debian="$3"
  local top_folder="${archive%.tar.gz}"
  mkdir -p "$top/stand-ins/$top_folder/$inside"
  cp -L "$debian"/* "$top/stand-ins/$top_folder/$inside/"
  tar -C "$top/stand-ins" -czf "$top/SOURCES/$archive" "$top_folder"
}
pack_stand_in "$(source_name 1)" diceware/wordlists /usr/lib/python3/dist-packages/diceware/wordlists
pack_stand_in "$(source_name 2)" xkcdpass/static /usr/lib/python3/dist-packages/xkcdpass/static
mkdir -p "$top/stand-ins/flags/png"
cp -L /usr/share/flags/countries/16x11/*.png "$top/stand-ins/flags/png/"
(cd "$top/stand-ins/flags" && zip -qr "$top/SOURCES/$(source_name 3)" png)

# Fedora's macros for CMake projects (cmake-rpm-macros), with the same options.
cat >"$top/fedora-cmake.macros" <<'EOF'
%__cmake /usr/bin/cmake
%__ctest /usr/bin/ctest
%_vpath_srcdir .
%_vpath_builddir %{_vendor}-%{_target_os}-build
%__cmake_builddir %{_vpath_builddir}
%_metainfodir %{_datadir}/metainfo
%cmake \
  %{set_build_flags} \
  %{__cmake} -S "%{_vpath_srcdir}" -B "%{__cmake_builddir}" \\\
    -DCMAKE_C_FLAGS_RELEASE:STRING="-DNDEBUG" \\\
    -DCMAKE_CXX_FLAGS_RELEASE:STRING="-DNDEBUG" \\\
    -DCMAKE_Fortran_FLAGS_RELEASE:STRING="-DNDEBUG" \\\
    -DCMAKE_VERBOSE_MAKEFILE:BOOL=ON \\\
    -DCMAKE_INSTALL_DO_STRIP:BOOL=OFF \\\
    -DCMAKE_INSTALL_PREFIX:PATH=%{_prefix} \\\
    -DINCLUDE_INSTALL_DIR:PATH=%{_includedir} \\\
    -DLIB_INSTALL_DIR:PATH=%{_libdir} \\\
    -DSYSCONF_INSTALL_DIR:PATH=%{_sysconfdir} \\\
    -DSHARE_INSTALL_PREFIX:PATH=%{_datadir} \\\
    -DLIB_SUFFIX=64 \\\
    -DBUILD_SHARED_LIBS:BOOL=ON
%cmake_build %{__cmake} --build "%{__cmake_builddir}" %{?_smp_mflags} --verbose
%cmake_install DESTDIR="%{buildroot}" %{__cmake} --install "%{__cmake_builddir}"
%ctest(-) %{__ctest} --test-dir "%{__cmake_builddir}" --output-on-failure --force-new-ctest-process %{?_smp_mflags} %{**}
EOF

echo "Building the rpm in $top (a few minutes)"
start=$SECONDS
if ! rpmbuild -bb --nodeps --load "$top/fedora-cmake.macros" --define "_topdir $top" \
    --define "_smp_mflags -j8" "$spec" >"$top/rpmbuild.log" 2>&1; then
  tail -n 80 "$top/rpmbuild.log"
  echo "rpmbuild failed after $((SECONDS - start)) s; the whole log: $top/rpmbuild.log" >&2
  trap - EXIT
  exit 1
fi
echo "rpmbuild took $((SECONDS - start)) s"
grep -E '^(Wrote|[0-9]+% tests passed)' "$top/rpmbuild.log"

mapfile -t rpms < <(find "$top/RPMS" -name '*.rpm' ! -name '*-debug*' | sort)
quenvar_rpmlint "${rpms[@]}"
