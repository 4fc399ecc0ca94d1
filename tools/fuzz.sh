#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer into
# build/fuzz and runs each for SECONDS (default 60) from its seed corpus in fuzz/corpus/<target>.
# New inputs worth keeping go to build/fuzz/corpus/<target>; an input that crashes a target is
# kept in build/fuzz/crashes/ and the script fails.
#   tools/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(settings storage format wordlist location textcase textfile po plural reading)

quenvar_install_packages "${QUENVAR_PACKAGES[@]}" "${QUENVAR_TEST_PACKAGES[@]}"
build_dir="$QUENVAR_ROOT/build/fuzz"
CC=clang CXX=clang++ cmake -S "$QUENVAR_ROOT" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUENVAR_BUILD_FUZZ=ON -DQUENVAR_SANITIZE=address,undefined -DQUENVAR_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$build_dir" --target $(printf 'fuzz_%s ' "${targets[@]}") -- -j"$(nproc)"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p "$build_dir/crashes"
failed=()
for target in "${targets[@]}"; do
  corpus="$build_dir/corpus/$target"
  mkdir -p "$corpus"
  seeds=("$QUENVAR_ROOT/fuzz/corpus/$target")
  # The shipped translations are PO files too.
  [ "$target" != po ] || seeds+=("$QUENVAR_ROOT/Languages")
  echo "== fuzz_$target for ${seconds}s" >&2
  if ! "$build_dir/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=20 -print_final_stats=1 \
      -artifact_prefix="$build_dir/crashes/$target-" "$corpus" "${seeds[@]}" \
      >"$build_dir/$target.log" 2>&1; then
    failed+=("$target")
    tail -n 60 "$build_dir/$target.log" >&2
  fi
  grep -E '^(#[0-9]+.*(DONE|pulse)|stat::number_of_executed_units)' "$build_dir/$target.log" | tail -n 2 >&2 || true
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzzing found a fault in: ${failed[*]}. The inputs are in $build_dir/crashes/:" >&2
  ls -l "$build_dir/crashes" >&2
  exit 1
fi
echo "Fuzzing found nothing in ${#targets[@]} targets (${seconds}s each)." >&2
