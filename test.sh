#!/usr/bin/env bash
# Installs what is missing, builds Quenvar with AddressSanitizer and UndefinedBehaviorSanitizer,
# warnings as errors, and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/tools/setup.sh"

quenvar_install_packages "${QUENVAR_PACKAGES[@]}"
build_dir="$QUENVAR_ROOT/build/asan"
quenvar_build "$build_dir" -DCMAKE_BUILD_TYPE=Debug -DQUENVAR_BUILD_TESTS=ON -DQUENVAR_BUILD_BENCH=ON \
  -DQUENVAR_WARNINGS_AS_ERRORS=ON -DQUENVAR_SANITIZE=address,undefined

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
cd "$build_dir"
ctest --output-on-failure -j"$(nproc)" "$@"
"$QUENVAR_ROOT/tools/fuzz.sh" 10
