#!/usr/bin/env bash
# debian/rules builds a package of the program's version whatever Debian revision, epoch, rebuild
# or backport suffix the package's version carries, and stops on any other upstream version.
# Usage: version_test.sh <source folder>
set -uo pipefail
source_dir="$1"
upstream="$(sed -n 's/^project(Quenvar VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data" "$work/debian"
cp "$source_dir/CMakeLists.txt" "$work/"
cp "$source_dir/data/History.txt" "$work/data/"
cp "$source_dir/debian/rules" "$work/debian/"

failures=0
# check "<package version>" pass|fail
check() {
  printf 'quenvar (%s) unstable; urgency=medium\n\n  * Test.\n\n -- Morlaq <support@morlaq.org>  Wed, 16 Dec 2026 12:00:00 +0000\n' \
    "$1" > "$work/debian/changelog"
  local output status=pass
  output="$(cd "$work" && make -s -f debian/rules check-version 2>&1)" || status=fail
  if [ "$status" != "$2" ]; then
    echo "version $1: expected $2, got $status: $output"
    failures=$((failures + 1))
  elif [ "$status" = fail ] && [[ $output != *"Version mismatch"* ]]; then
    echo "version $1: failed without saying why: $output"
    failures=$((failures + 1))
  fi
}

IFS=. read -r major minor patch <<< "$upstream"
next="$major.$minor.$((patch + 1))"
check "$upstream" pass
check "$upstream+b1" pass
check "$upstream-1" pass
check "$upstream-2" pass
check "$upstream-1+b1" pass
check "$upstream-1~bpo12+1" pass
check "1:$upstream-1" pass
check "$next-1" fail
check "$next" fail
check "$upstream.1-1" fail
exit $((failures > 0))
