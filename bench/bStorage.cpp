// Storage.ini expansion: a location text with a million folder macros or variable references.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <string>

#include "storage/uShellFolders.h"
#include "storage/uStorage.h"

namespace {

// Times the two expanders on long texts that alternate a known and an unknown name. The repeated
// text is built before the timed loop, so only the expansion is measured, and the rate counts
// references rather than passes.
std::string repeated(std::string_view Piece, int64_t Count) {
  std::string text;
  text.reserve(Piece.size() * static_cast<size_t>(Count));
  for (int64_t i = 0; i < Count; ++i) text += Piece;
  return text;
}

void ExpandFolderMacrosKnownAndUnknown(benchmark::State& state) {
  // Each piece holds two macros, hence the halving: an argument of 1,000,000 gives 500,000 pieces
  // and 1,000,000 macros, the number counted as items per iteration.
  const std::string text = repeated("#APPNAME#/#NOSUCH#/", state.range(0) / 2);
  for (auto _ : state) benchmark::DoNotOptimize(ExpandFolderMacros(text, "Morlaq", "Quenvar"));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ExpandFolderMacrosKnownAndUnknown)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void ExpandEnvironmentVariablesKnownAndUnknown(benchmark::State& state) {
  ::setenv("QUENVAR_BENCH_VALUE", "value", 1);
  const std::string text = repeated("%QUENVAR_BENCH_VALUE%/%QUENVAR_BENCH_NONE%/", state.range(0) / 2);
  for (auto _ : state) benchmark::DoNotOptimize(ExpandEnvironmentVariables(text));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ExpandEnvironmentVariablesKnownAndUnknown)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
