#!/usr/bin/env bash
# The window's figures: start to main window shown under Xvfb, and the Generate command with the
# largest batch. Builds the Release program with its benchmarks first.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../tools/setup.sh"

quenvar_install_packages "${QUENVAR_PACKAGES[@]}" "${QUENVAR_TEST_PACKAGES[@]}"
build="$QUENVAR_ROOT/build/release"
quenvar_build "$build" "${QUENVAR_RELEASE_OPTIONS[@]}" -DQUENVAR_BUILD_BENCH=ON >/dev/null

work=$(mktemp -d)
quenvar_start_xvfb "$work" 1280x1024x24

cp -r "$build/Quenvar" "$work/app"
# English, then shipped translations: the start reads the translation and every file's header
# for the Language menu.
for language in DEFAULT de ja ar; do
  printf '[General]\r\nLanguageCode=%s\r\n' "$language" > "$work/app/Settings.ini"
  echo "== LanguageCode=$language"
  "$build/bench/bench_window_startup" "$work/app/quenvar" 30
done
rm -f "$work/app/Settings.ini"
"$build/bench/bench_main_window" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null
