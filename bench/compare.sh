#!/usr/bin/env bash
# Times `quenvar --file` against `pwgen -s` for the same jobs with hyperfine and prints the ratios.
# Builds the Release program first; installs hyperfine and pwgen when they are missing.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../tools/setup.sh"

quenvar_install_packages "${QUENVAR_PACKAGES[@]}" hyperfine pwgen
quenvar_build "$QUENVAR_ROOT/build/release" -DCMAKE_BUILD_TYPE=Release >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$QUENVAR_ROOT/build/release/Quenvar/quenvar" "$work/"
cd "$work"

# median_of <json>: the median run time in seconds from a hyperfine JSON export.
median_of() { sed -n 's/.*"median": *\([0-9.e+-]*\).*/\1/p' "$1" | head -n 1; }

compare() {
  local label="$1" count="$2" quenvar_settings="$3" peer="$4"
  printf '[General]\r\nNumberOfPasswords=%s\r\n%s' "$count" "$quenvar_settings" > Settings.ini
  hyperfine -N --warmup 20 --runs 300 --export-json q.json "./quenvar --file out.txt" >/dev/null
  hyperfine -N --warmup 20 --runs 300 --export-json p.json "$peer" >/dev/null
  local q p
  q=$(median_of q.json)
  p=$(median_of p.json)
  awk -v l="$label" -v q="$q" -v p="$p" -v peer="$peer" \
    'BEGIN { printf "%-34s quenvar %8.3f ms   %-28s %8.3f ms   ratio %.2f\n", l, q*1000, peer, p*1000, q/p }'
}

compare "5 passwords of 10 characters" 5 "PasswordLength=10\r\n" "pwgen -s 10 5"
compare "1000 passwords of 10 characters" 1000 "PasswordLength=10\r\n" "pwgen -s 10 1000"
