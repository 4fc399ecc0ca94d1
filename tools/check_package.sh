#!/usr/bin/env bash
# Builds the Debian packages (tools/package.sh) and checks them as a distribution would: lintian,
# pedantic, on the source and the binaries; then, in a throwaway Debian root made for the check,
# the package's own autopkgtest, an administrator's edit of /etc/quenvar/Storage.ini that the
# program follows and a reinstallation keeps, and a purge that leaves nothing behind. The
# machine's own packages are never touched: an installed Quenvar stays as it is.
# Needs root, or sudo, for the throwaway root; the bare root is kept in build/check-root-cache.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
quenvar_install_packages lintian debootstrap autopkgtest

changes="$("$QUENVAR_ROOT/tools/package.sh")"
echo "Checking $changes with lintian" >&2
# lintian says that running as root is not recommended; the packages are only read.
lintian --pedantic --fail-on error,warning --display-info "$changes" 2> >(grep -v "root privileges" >&2)
package_dir="$(dirname "$changes")"
deb="$(ls "$package_dir"/quenvar_*.deb)"

# The throwaway root: this machine's release, from its own mirror and with its own package sources.
release="$(. /etc/os-release && echo "$VERSION_CODENAME")"
arch="$(dpkg --print-architecture)"
host_sources=()
for sources in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -f "$sources" ] && host_sources+=("$sources")
done
mirror="$(cat "${host_sources[@]}" /dev/null | grep -E '^(URIs:|deb )' | grep -oE 'https?://[^ ]+/debian/?( |$)' |
  head -1 | tr -d ' ' || true)"
mirror="${mirror:-http://deb.debian.org/debian}"
cache="$QUENVAR_ROOT/build/check-root-cache/$release-$arch.tar"
work="$(mktemp -d "$QUENVAR_ROOT/build/check-package.XXXXXX")"
root="$work/root"
cleanup() {
  "${sudo[@]}" umount "$root/dev/pts" 2>/dev/null || true
  "${sudo[@]}" umount "$root/proc" 2>/dev/null || true
  "${sudo[@]}" rm -rf "$work"
}
trap cleanup EXIT
if [ -f "$cache" ]; then
  mkdir "$root"
  "${sudo[@]}" tar -xf "$cache" -C "$root"
else
  echo "Making a bare $release root from $mirror" >&2
  "${sudo[@]}" debootstrap --variant=minbase "$release" "$root" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    { cat "$work/debootstrap.log" >&2; exit 1; }
  mkdir -p "$(dirname "$cache")"
  "${sudo[@]}" tar -cf "$cache.new" -C "$root" . && "${sudo[@]}" mv "$cache.new" "$cache"
fi
"${sudo[@]}" rm -f "$root/etc/apt/sources.list" "$root"/etc/apt/sources.list.d/*
for sources in "${host_sources[@]}"; do
  "${sudo[@]}" cp "$sources" "$root$sources"
done
"${sudo[@]}" cp /etc/resolv.conf "$root/etc/resolv.conf"
"${sudo[@]}" mount -t proc proc "$root/proc"
# dpkg's terminal log wants one; a new instance leaves the machine's own terminals alone.
"${sudo[@]}" mkdir -p "$root/dev/pts"
"${sudo[@]}" mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"
in_root() {
  "${sudo[@]}" chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"
}
fail() {
  echo "Installed package: $*" >&2
  exit 1
}
in_root apt-get update -qq

echo "Running the package's autopkgtest in a bare $release root" >&2
"${sudo[@]}" autopkgtest --output-dir "$work/autopkgtest" "$changes" -- chroot "$root" >"$work/autopkgtest.log" 2>&1 ||
  { cat "$work/autopkgtest.log" >&2; fail "autopkgtest failed"; }
grep -E '^smoke +PASS' "$work/autopkgtest.log" >&2 || fail "the smoke test did not pass: $(tail -5 "$work/autopkgtest.log")"

# The administrator moves every user's settings into the home folder itself; the program follows,
# and installing the package again keeps the edit.
"${sudo[@]}" cp "$deb" "$root/tmp/quenvar.deb"
in_root apt-get install -y -qq --no-install-recommends /tmp/quenvar.deb >/dev/null
echo '#USERPROFILE#Quenvar settings' | "${sudo[@]}" tee "$root/etc/quenvar/Storage.ini" >/dev/null
in_root mkdir -p /tmp/home
in_root chown nobody: /tmp/home
in_root setpriv --reuid=nobody --regid=nogroup --clear-groups -- \
  env -i HOME=/tmp/home PATH=/usr/bin:/bin LANG=C.UTF-8 quenvar --file /tmp/home/passwords.txt
[ -s "$root/tmp/home/Quenvar settings/Settings.ini" ] ||
  fail "the settings are not where /etc/quenvar/Storage.ini puts them: $(cd "$root/tmp/home" && find .)"
in_root dpkg -i /tmp/quenvar.deb >/dev/null
[ "$(cat "$root/etc/quenvar/Storage.ini")" = '#USERPROFILE#Quenvar settings' ] ||
  fail "reinstalling replaced the edited /etc/quenvar/Storage.ini"

# The menu entry, the metainfo and the icon carry the AppStream id, by which software centres, docks
# and Wayland compositors find them.
desktop_files=(/usr/share/applications/org.morlaq.quenvar.desktop /usr/share/metainfo/org.morlaq.quenvar.metainfo.xml
  /usr/share/icons/hicolor/scalable/apps/org.morlaq.quenvar.svg /usr/share/icons/hicolor/48x48/apps/org.morlaq.quenvar.png)
for path in "${desktop_files[@]}"; do
  [ -f "$root$path" ] || fail "$path is not installed"
done
grep -qx 'Icon=org.morlaq.quenvar' "$root/usr/share/applications/org.morlaq.quenvar.desktop" ||
  fail "the menu entry does not name the icon org.morlaq.quenvar"

in_root apt-get purge -y -qq quenvar >/dev/null
multiarch="$(dpkg-architecture -qDEB_HOST_MULTIARCH)"
for path in /usr/bin/quenvar "/usr/lib/$multiarch/quenvar" /usr/share/quenvar /etc/quenvar "${desktop_files[@]}"; do
  [ ! -e "$root$path" ] && [ ! -L "$root$path" ] || fail "$path is left after the package was purged"
done
echo "The packages build, pass lintian, pass their autopkgtest, keep the administrator's settings and are purged cleanly: $deb" >&2
