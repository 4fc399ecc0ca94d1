#!/usr/bin/env bash
# Times `quenvar --file` against `pwgen -s` and `xkcdpass` for the same jobs with hyperfine and
# prints the ratios of the medians.
# Builds the Release program first; installs hyperfine and pwgen when they are missing.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../tools/setup.sh"

quenvar_install_packages "${QUENVAR_PACKAGES[@]}" hyperfine pwgen xkcdpass
quenvar_build "$QUENVAR_ROOT/build/release" --target quenvar_app_folder "${QUENVAR_RELEASE_OPTIONS[@]}" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$QUENVAR_ROOT/build/release/Quenvar/." "$work/"
cd "$work"

# median_of <json>: the median run time in seconds from a hyperfine JSON export.
median_of() { sed -n 's/.*"median": *\([0-9.e+-]*\).*/\1/p' "$1" | head -n 1; }

# compare <label> <Settings.ini lines> <quenvar output> <peer command>: medians and their ratio.
compare() {
  local label="$1" settings="$2" output="$3" peer="$4"
  printf '[General]\r\n%b' "$settings" > Settings.ini
  ./quenvar --file "$output" # writes the full settings file once, so the timed runs only read it
  hyperfine -N --warmup 20 --runs 300 --export-json q.json "./quenvar --file $output" >/dev/null 2>&1
  hyperfine -N --warmup 20 --runs 300 --export-json p.json "$peer" >/dev/null 2>&1
  local q p
  q=$(median_of q.json)
  p=$(median_of p.json)
  awk -v l="$label" -v q="$q" -v p="$p" -v peer="$peer" \
    'BEGIN { printf "%-40s quenvar %8.3f ms   %-30s %8.3f ms   ratio %.2f\n", l, q*1000, peer, p*1000, q/p }'
}

# Like for like: both print their list to /dev/null (hyperfine sends the peer's output there).
compare "5 passwords of 10 characters" "NumberOfPasswords=5\r\n" /dev/null "pwgen -s 10 5"
compare "1000 passwords of 10 characters" "NumberOfPasswords=1000\r\n" /dev/null "pwgen -s 10 1000"
# A real file on disk, for reference: replacing a file costs the file system's flush on close.
compare "5 passwords into a file" "NumberOfPasswords=5\r\n" out.txt "pwgen -s 10 5"
compare "1000 passphrases of 5 words" \
  "NumberOfPasswords=1000\r\nGeneratorType=2\r\nWordListName=eff_large\r\nNumberOfWords=5\r\n" \
  /dev/null "xkcdpass -n 5 -c 1000"
