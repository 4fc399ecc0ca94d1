#!/usr/bin/env bash
# Builds the Debian package (tools/package.sh), has lintian check it, installs it, runs the
# installed program as an unprivileged user with a fresh home folder and removes the package again.
# Needs root, or sudo: it installs and purges the package "quenvar" on this machine.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
quenvar_install_packages lintian

deb="$("$QUENVAR_ROOT/tools/package.sh")"
changes="${deb%.deb}.changes"
echo "Checking $deb with lintian" >&2
# lintian says that running as root is not recommended; the package is only read.
lintian --fail-on error,warning --display-info "$changes" 2> >(grep -v "root privileges" >&2)

echo "Installing $deb" >&2
export DEBIAN_FRONTEND=noninteractive
# --reinstall: a package of the same version left by an earlier run is replaced by this build.
install=(apt-get install -y -qq --no-install-recommends --reinstall "$deb")
if ! "${sudo[@]}" "${install[@]}"; then
  # The package lists may be older than the archive: fetch them and try again.
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" "${install[@]}"
fi

work="$(mktemp -d)"
# A failed check removes the package too.
trap '"${sudo[@]}" rm -rf "$work"; "${sudo[@]}" apt-get remove --purge -y -qq quenvar >/dev/null 2>&1 || true' EXIT
chmod 755 "$work"
home="$work/home"
mkdir "$home"
"${sudo[@]}" chown nobody: "$home"
# As "nobody" with only a home folder: no display, no XDG_CONFIG_HOME, so the settings go to
# ~/.config and the passwords to a file in the home folder.
as_user() {
  "${sudo[@]}" setpriv --reuid=nobody --regid=nogroup --clear-groups -- \
    env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"
}
fail() {
  echo "Installed package: $*" >&2
  exit 1
}

version="$(dpkg-parsechangelog -l "$QUENVAR_ROOT/debian/changelog" -SVersion)"
[ "$(as_user quenvar --version)" = "Quenvar $version" ] || fail "quenvar --version does not print Quenvar $version"
as_user quenvar --file "$home/passwords.txt" || fail "quenvar --file failed"
# With no settings yet: five passwords of ten characters, each line ending with CR LF.
lines="$(grep -c -E $'^[[:graph:]]{10}\r$' "$home/passwords.txt" || true)"
[ "$lines" = 5 ] && [ "$(wc -l < "$home/passwords.txt")" = 5 ] ||
  fail "quenvar --file wrote no list of five passwords: $(od -c "$home/passwords.txt" | head -5)"
[ -s "$home/.config/Morlaq/Quenvar/Settings.ini" ] || fail "no settings in ~/.config/Morlaq/Quenvar/Settings.ini"
# Nothing but the list and the settings is left in the home folder.
unexpected="$(cd "$home" && find . -mindepth 1 ! -path ./passwords.txt ! -path ./.config ! -path './.config/Morlaq*')"
[ -z "$unexpected" ] || fail "unexpected files in the home folder: $unexpected"

# Passphrases of three words from the shipped EFF list: the word lists are in the package.
multiarch="$(dpkg-architecture -qDEB_HOST_MULTIARCH)"
settings="$home/.config/Morlaq/Quenvar/Settings.ini"
printf '[General]\r\nGeneratorType=2\r\nNumberOfWords=3\r\nWordDelimiter=" "\r\nWordListName=eff_large\r\n' |
  "${sudo[@]}" tee "$settings" >/dev/null
"${sudo[@]}" chown nobody: "$settings"
as_user quenvar --file "$home/passphrases.txt" || fail "quenvar --file with a word list failed"
awk -v RS='\r?\n' 'NR == FNR { if ($0 !~ /^###/) words[$0]; next }
  NF != 3 || !($1 in words) || !($2 in words) || !($3 in words) { bad = 1 } END { exit bad || FNR != 5 }' \
  "/usr/lib/$multiarch/quenvar/Words/eff_large.wordlist" "$home/passphrases.txt" ||
  fail "no five passphrases of three words of eff_large: $(head -5 "$home/passphrases.txt")"

# The menu entry, the metainfo and the icon carry the AppStream id, by which software centres, docks
# and Wayland compositors find them.
desktop_files=(/usr/share/applications/org.morlaq.quenvar.desktop /usr/share/metainfo/org.morlaq.quenvar.metainfo.xml
  /usr/share/icons/hicolor/scalable/apps/org.morlaq.quenvar.svg /usr/share/icons/hicolor/48x48/apps/org.morlaq.quenvar.png)
for path in "${desktop_files[@]}"; do
  [ -f "$path" ] || fail "$path is not installed"
done
grep -qx 'Icon=org.morlaq.quenvar' /usr/share/applications/org.morlaq.quenvar.desktop ||
  fail "the menu entry does not name the icon org.morlaq.quenvar"

echo "Removing the package" >&2
"${sudo[@]}" apt-get remove --purge -y -qq quenvar
trap '"${sudo[@]}" rm -rf "$work"' EXIT
for path in /usr/bin/quenvar "/usr/lib/$multiarch/quenvar" "${desktop_files[@]}"; do
  [ ! -e "$path" ] && [ ! -L "$path" ] || fail "$path is left after the package was removed"
done
echo "The package builds, passes lintian, installs, runs and is removed again: $deb" >&2
