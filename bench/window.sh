#!/usr/bin/env bash
# The window's figures: start to main window shown under Xvfb, and the Generate command with the
# largest batch. Builds the Release program with its benchmarks first.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../tools/setup.sh"

quenvar_install_packages "${QUENVAR_PACKAGES[@]}"
build="$QUENVAR_ROOT/build/release"
quenvar_build "$build" -DCMAKE_BUILD_TYPE=Release -DQUENVAR_BUILD_BENCH=ON >/dev/null

work=$(mktemp -d)
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -noreset -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$work/display")"
export XDG_RUNTIME_DIR="$work/runtime" && mkdir -m 700 "$XDG_RUNTIME_DIR"

cp -r "$build/Quenvar" "$work/app"
"$build/bench/bench_window_startup" "$work/app/quenvar" 30
"$build/bench/bench_main_window" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null
