#!/usr/bin/env bash
# Installs what is missing and runs every test on a build with AddressSanitizer and
# UndefinedBehaviorSanitizer, then the end-to-end tests on the Release build that run.sh makes
# and users run, then each fuzz target for a few seconds, then the Debian packages (built, checked,
# and installed, run and purged in a throwaway Debian root), then rpmlint on the Fedora build file
# and flatpak-builder's reading of the Flatpak manifest. Every test build treats warnings as errors.
# Arguments go to ctest (-R BatchMode).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/tools/setup.sh"

quenvar_install_packages "${QUENVAR_PACKAGES[@]}" "${QUENVAR_TEST_PACKAGES[@]}"
asan_dir="$QUENVAR_ROOT/build/asan"
release_dir="$QUENVAR_ROOT/build/release"
quenvar_build "$asan_dir" -DCMAKE_BUILD_TYPE=Debug -DQUENVAR_BUILD_TESTS=ON -DQUENVAR_BUILD_BENCH=ON \
  -DQUENVAR_WARNINGS_AS_ERRORS=ON -DQUENVAR_SANITIZE=address,undefined
quenvar_build "$release_dir" --target test_app "${QUENVAR_RELEASE_OPTIONS[@]}" -DQUENVAR_BUILD_TESTS=ON

export QT_QPA_PLATFORM=offscreen
(
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  ctest --test-dir "$asan_dir" --output-on-failure -j"$(nproc)" "$@"
)
# Only the tests of tests/app are built in the Release folder: the batch mode and the windows,
# run end to end on the shipped executable.
ctest --test-dir "$release_dir" --output-on-failure -j"$(nproc)" -L '^test_app(_display)?$' "$@"
# Each parser's fuzz target gets a short run; `tools/fuzz.sh SECONDS` runs them longer. Then the
# Debian packages are built, checked by lintian, and installed, tested, edited and purged in a
# throwaway Debian root, never on this machine; the Fedora build file and the Flatpak manifest are read by
# rpmlint and flatpak-builder (seconds; their builds, `tools/check_rpm.sh --build`, take minutes and
# are left to those who change them). All are skipped when the arguments pick some tests only.
if [ $# -eq 0 ]; then
  "$QUENVAR_ROOT/tools/fuzz.sh" 10
  "$QUENVAR_ROOT/tools/check_package.sh"
  "$QUENVAR_ROOT/tools/check_rpm.sh"
fi
