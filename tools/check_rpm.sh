#!/usr/bin/env bash
# Checks the Fedora and Flatpak packaging of dist/ as far as a Debian machine can.
#
#   tools/check_rpm.sh          rpmlint on dist/rpm/quenvar.rpmbuild, and flatpak-builder's reading of
#                               dist/flatpak/org.morlaq.quenvar.yml (seconds; no runtime is fetched,
#                               so the Flatpak is not built)
#   tools/check_rpm.sh --build  also builds the binary rpm with its tests (rpmbuild -bb) from
#                               `git archive HEAD`, the committed state only, checks the package's
#                               layout and runs rpmlint on it; then builds and installs the Flatpak's
#                               module as its manifest configures it and checks its layout (minutes)
#
# Installs what it needs and is missing, as tools/setup.sh does. Debian is no Fedora build root, so
# the build is a rehearsal: rpmbuild runs with --nodeps on Debian's libraries (those of
# debian/control); Sources 1-3 are stand-ins with the layout of the upstream archives, packed from
# the word lists and flags of the Debian packages diceware, xkcdpass and famfamfam-flag-png; and
# Fedora's %cmake macros and compiler flags, which Debian's rpm lacks, are defined here the way
# Fedora defines them. The build runs in a temporary folder under /tmp, removed at the end unless
# QUENVAR_RPM_KEEP=1; its log is printed when it fails.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

build=false
case "${1:-}" in
  "") ;;
  --build) build=true ;;
  *) echo "usage: $0 [--build]" >&2; exit 2 ;;
esac

build_file="$QUENVAR_ROOT/dist/rpm/quenvar.rpmbuild"
rpmlintrc="$QUENVAR_ROOT/dist/rpm/quenvar.rpmlintrc"
manifest="$QUENVAR_ROOT/dist/flatpak/org.morlaq.quenvar.yml"

quenvar_install_packages rpm rpmlint flatpak-builder

top="$(mktemp -d /tmp/quenvar-rpm.XXXXXX)"
if [ "${QUENVAR_RPM_KEEP:-0}" = 1 ]; then
  echo "Working in $top (kept)"
else
  trap 'rm -rf "$top"' EXIT
fi

# Debian's rpmlint has openSUSE's defaults: the settings of Fedora's own rpmlint configuration
# that concern this package, and one fault of Debian's rpmlint, are set here. The rpmlintrc beside
# the build file holds only what Fedora's rpmlint would report too.
cat >"$top/fedora-rpmlint.toml" <<'EOF'
# Fedora's rpm packs manual pages with gzip.
CompressExtension = "gz"
Filters = [
    # Fedora signs packages when they are published, not when they are built.
    ' no-signature',
    # Fedora sets no Packager, no Group and no BuildRoot (rpm has ignored it since 4.6).
    ' no-packager-tag',
    ' no-group-tag',
    ' no-buildroot-tag',
    # Fedora's list of allowed licences comes with Fedora's rpmlint (from fedora-license-data);
    # Debian's has none and calls every licence invalid. The SPDX names are left to Fedora's.
    ' invalid-license ',
    # rpmlint 2.4 (Debian 12) notes the section of each manual page where it means its name, and
    # so misses every program's page; the layout check below finds quenvar.1.gz.
    ' no-manual-page-for-binary quenvar$',
]
EOF

# rpmlint counts errors and warnings in its last line and exits non-zero only on errors: any
# warning fails here too.
quenvar_rpmlint() {
  local report
  report="$(rpmlint --config "$top/fedora-rpmlint.toml" --rpmlintrc "$rpmlintrc" "$@" 2>&1)" ||
    { echo "$report"; return 1; }
  echo "$report"
  grep -q ' 0 errors, 0 warnings' <<<"$report"
}

# rpmlint reads a build file only under the ending rpm's tools give such files: it gets a copy.
lint_copy="$top/quenvar.spec"
cp "$build_file" "$lint_copy"
quenvar_rpmlint "$lint_copy"
# Reading the manifest makes flatpak-builder's state folder in the current folder: the temporary
# one. Reading it needs no runtime, and none is fetched.
(cd "$top" && flatpak-builder --show-manifest "$manifest" >"$top/manifest.json")
echo "flatpak-builder read $manifest"

$build || exit 0

# The Debian packages that stand in for the build requirements, appstream-util for the check of
# the metainfo, zip for the stand-in flag archive, and find-debuginfo with the eu-strip it runs.
quenvar_install_packages "${QUENVAR_PACKAGES[@]}" appstream-util zip unzip debugedit elfutils

mkdir -p "$top/SOURCES" "$top/stand-ins"

version="$(rpmspec -q --srpm --qf '%{VERSION}' "$build_file")"
git -C "$QUENVAR_ROOT" archive --prefix="quenvar-$version/" -o "$top/SOURCES/quenvar-$version.tar.gz" HEAD

# source_name <n>: the file name of Source<n> as the build file names it.
source_name() {
  basename "$(rpmspec -P "$build_file" | sed -n "s/^Source$1: *//p")"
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

# Debian's rpm has neither Fedora's macros for CMake projects (cmake-rpm-macros: %cmake,
# %cmake_build, %cmake_install, %ctest, %_metainfodir) nor Fedora's compiler flags and debug
# packages (redhat-rpm-config: find-debuginfo strips the program and keeps its symbols apart):
# they are defined here as Fedora defines them, so that the build file's own lines run unchanged.
# %cmake sets no build type; the build file sets None. Its last option undoes a Debian default of
# CMake, shared libraries without execute bits: Fedora's CMake sets them, and find-debuginfo strips
# only executable files. The flags are Fedora's for x86_64 less the compiler configuration files of
# redhat-rpm-config, which do not exist here (the position-independent executable they ask for is
# Debian's compiler default); elsewhere Debian's -O2 -g stay.
macros="$top/fedora.macros"
cat >"$macros" <<'EOF'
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
    -DBUILD_SHARED_LIBS:BOOL=ON \\\
    -DCMAKE_INSTALL_SO_NO_EXE=0
%cmake_build %{__cmake} --build "%{__cmake_builddir}" %{?_smp_mflags} --verbose
%cmake_install DESTDIR="%{buildroot}" %{__cmake} --install "%{__cmake_builddir}"
%ctest(-) %{__ctest} --test-dir "%{__cmake_builddir}" --output-on-failure --force-new-ctest-process %{?_smp_mflags} %{**}
%_enable_debug_packages 1
%_debugsource_packages 1
%_include_minidebuginfo 1
%install %{?_enable_debug_packages:%{?buildsubdir:%{debug_package}}}\
%%install\
%{nil}
EOF
if [ "$(uname -m)" = x86_64 ]; then
  cat >>"$macros" <<'EOF'
%optflags -O2 -flto=auto -ffat-lto-objects -fexceptions -g -grecord-gcc-switches -pipe -Wall -Werror=format-security -Wp,-U_FORTIFY_SOURCE,-D_FORTIFY_SOURCE=3 -Wp,-D_GLIBCXX_ASSERTIONS -fstack-protector-strong -m64 -march=x86-64 -mtune=generic -fasynchronous-unwind-tables -fstack-clash-protection -fcf-protection -fno-omit-frame-pointer -mno-omit-leaf-frame-pointer
%build_ldflags -Wl,-z,relro -Wl,--as-needed -Wl,-z,pack-relative-relocs -Wl,-z,now -Wl,--build-id=sha1
EOF
fi

# expect_layout <prefix> <program folder's parent> <configuration folder's parent> <manual suffix>:
# sets expected to each path, and each link with its target, that an installation must hold. The
# menu entry and the icons carry the application's id.
expect_layout() {
  local prefix="$1" libdir="$2" etc="$3" man_suffix="$4" name
  local app="$libdir/quenvar" data="$prefix/share/quenvar"
  expected=("$prefix/bin/quenvar -> $(realpath -m --relative-to="$prefix/bin" "$app/quenvar")"
    "$app/quenvar" "$app/libquenvar_ui.so")
  for name in Words Languages History.txt; do
    expected+=("$app/$name -> $(realpath -m --relative-to="$app" "$data/$name")")
  done
  expected+=("$app/Storage.ini -> $(realpath -m --relative-to="$app" "$etc/quenvar/Storage.ini")"
    "$data/History.txt" "$data/Words/eff_large.wordlist" "$data/Languages/Flags"
    "$etc/quenvar/Storage.ini"
    "$prefix/share/applications/org.morlaq.quenvar.desktop"
    "$prefix/share/metainfo/org.morlaq.quenvar.metainfo.xml"
    "$prefix/share/icons/hicolor/scalable/apps/org.morlaq.quenvar.svg"
    "$prefix/share/man/man1/quenvar.1$man_suffix"
    "$prefix/share/bash-completion/completions/quenvar")
  for name in 16 22 24 32 48 64 128 256; do
    expected+=("$prefix/share/icons/hicolor/${name}x${name}/apps/org.morlaq.quenvar.png")
  done
}
expect_layout /usr "$(rpm --eval '%{_libdir}')" /etc .gz
# missing_from <what> <listing>: names each expected entry that the listing lacks, whose lines end
# with the path, and " -> target" for a link (as rpm -qlv writes them); counts them in $wrong.
wrong=0
missing_from() {
  local entry
  for entry in "${expected[@]}"; do
    if ! awk -v want="$entry" 'substr($0, length($0) - length(want)) == " " want { found = 1 }
        END { exit !found }' <<<"$2"; then
      echo "Missing from $1: $entry" >&2
      wrong=$((wrong + 1))
    fi
  done
}

echo "Building the rpm in $top (a few minutes)"
start=$SECONDS
# --nodeps: the BuildRequires name Fedora's packages, which Debian's rpm database does not hold;
# the Debian packages installed above stand in for them. The flags come from the macros alone.
# brp-compress, which packs the manual page as Fedora's does, is a bash script that Debian's rpm
# starts with /bin/sh (Fedora's /bin/sh is bash; dash fails on its "read -d").
if ! env -u CFLAGS -u CXXFLAGS -u LDFLAGS rpmbuild -bb --nodeps --load "$macros" \
    --define "_topdir $top" --define "__brp_compress /bin/bash %{_rpmconfigdir}/brp-compress %{?_prefix}" \
    --define "_smp_mflags -j$(nproc)" "$build_file" >"$top/rpmbuild.log" 2>&1; then
  tail -n 60 "$top/rpmbuild.log"
  echo "rpmbuild failed after $((SECONDS - start)) s; the whole log: $top/rpmbuild.log" >&2
  # What the installation made, where the build got that far: a file the build file names (or %check
  # reads) and the build did not install shows here by its name.
  buildroot="$(find "$top/BUILDROOT" -mindepth 1 -maxdepth 1 -type d 2>/dev/null | head -n 1)"
  if [ -n "$buildroot" ]; then
    missing_from "the installed files" "$(cd "$buildroot" && find . -mindepth 1 \
      \( -type l -printf ' /%P -> %l\n' \) -o -printf ' /%P\n')"
  fi
  trap - EXIT
  exit 1
fi
echo "rpmbuild took $((SECONDS - start)) s"
grep -E '^(Wrote|[0-9]+% tests passed|\+ (/usr/bin/)?cmake .*-DCMAKE_BUILD_TYPE)' "$top/rpmbuild.log"

mapfile -t rpms < <(find "$top/RPMS" -name '*.rpm' ! -name '*-debug*' | sort)
[ ${#rpms[@]} -eq 1 ] || { echo "Expected one binary rpm, found: ${rpms[*]}" >&2; exit 1; }
rpm="${rpms[0]}"

listing="$(rpm -qlvp "$rpm")"
echo "The files of ${rpm##*/}:"
sed 's/^/  /' <<<"$listing"
missing_from "the package" "$listing"
# Storage.ini is the administrator's: an upgrade keeps an edited one (%config(noreplace), "cn").
if ! rpm -qp --qf '[%{FILEFLAGS:fflags} %{FILENAMES}\n]' "$rpm" | grep -qx 'cn /etc/quenvar/Storage.ini'; then
  echo "Not %config(noreplace): /etc/quenvar/Storage.ini" >&2
  wrong=$((wrong + 1))
fi
if [ "$wrong" -ne 0 ]; then
  echo "$wrong of the package's expected files are missing or wrong" >&2
  exit 1
fi
echo "The layout is complete: ${#expected[@]} paths and links, Storage.ini as %config(noreplace)"

# Together with the build file, which the rpmlintrc's filter of Source0 is for.
quenvar_rpmlint "$lint_copy" "$rpm"

# The Flatpak's Debian packages, fetched here by apt (which checks them against Debian's signed
# archive), must carry the manifest's checksums; unpacked as the manifest's first module does, they
# give the word lists and flags.
mkdir -p "$top/flatpak-sources"
while read -r file checksum; do
  IFS=_ read -r package version _ <<< "$file"
  (cd "$top/flatpak-sources" && apt-get download -qq "$package=$version" >&2) ||
    { echo "apt cannot fetch $package $version, which the Flatpak manifest names" >&2; exit 1; }
  fetched="$top/flatpak-sources/$(cd "$top/flatpak-sources" && ls "${package}_"*.deb)"
  if [ "$(sha256sum < "$fetched" | cut -d' ' -f1)" != "$checksum" ]; then
    echo "The Flatpak manifest's sha256 of $file is not that of Debian's $package $version" >&2
    exit 1
  fi
  ar p "$fetched" data.tar.xz | tar -xJ -C "$top/flatpak-sources"
done < <(python3 -c '
import json, os, sys, urllib.parse
for source in json.load(open(sys.argv[1]))["modules"][0]["sources"]:
    name = source.get("dest-filename") or urllib.parse.unquote(os.path.basename(source["url"]))
    print(name, source["sha256"])' "$top/manifest.json")
echo "The Flatpak manifest's Debian packages carry the checksums it names"

# The Flatpak's own module as flatpak-builder's cmake-ninja configures it (the prefix /app and the
# manifest's config-opts, its sources folder where they were unpacked), on Debian's libraries in
# place of the KDE runtime's: installed into a staging folder, it has the Flatpak's layout, and the
# installed program runs.
mapfile -t flatpak_options < <(python3 -c '
import json, sys
print("\n".join(json.load(open(sys.argv[1]))["modules"][-1]["config-opts"]))' "$top/manifest.json")
flatpak_options=("${flatpak_options[@]//\/app\/share\/quenvar-sources/$top/flatpak-sources}")
echo "Building the Flatpak's module with ${flatpak_options[*]}"
git -C "$QUENVAR_ROOT" archive --prefix=flatpak-source/ HEAD | tar -x -C "$top"
cmake -S "$top/flatpak-source" -B "$top/flatpak-build" -G Ninja -DCMAKE_INSTALL_PREFIX:PATH=/app \
  "${flatpak_options[@]}" >"$top/flatpak-build.log"
cmake --build "$top/flatpak-build" >>"$top/flatpak-build.log"
DESTDIR="$top/flatpak-root" cmake --install "$top/flatpak-build" >>"$top/flatpak-build.log"
expect_layout /app /app/lib /app/etc ""
missing_from "the Flatpak's /app" "$(cd "$top/flatpak-root" && find . -mindepth 1 \
  \( -type l -printf ' /%P -> %l\n' \) -o -printf ' /%P\n')"
if [ "$wrong" -ne 0 ]; then
  echo "$wrong of the Flatpak's expected files are missing or wrong" >&2
  exit 1
fi
env -i HOME="$top" XDG_CONFIG_HOME="$top/flatpak-config" "$top/flatpak-root/app/bin/quenvar" --version
echo "The Flatpak's /app is complete: ${#expected[@]} paths and links"
