// Engine throughput: characters drawn, formatted passwords made, duplicate checks of big lists.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/uPasswordGenerator.h"
#include "engine/uTextUtils.h"

namespace {

TPwdGenCharacters defaultGenerator() {
  TPwdGenCharacters gen;
  gen.SetUseLowerLetters(true);
  gen.SetUseUpperLetters(true);
  gen.SetUseDigits(true);
  gen.SetDoubleProbabilityOfDigits(true);
  gen.SetNoSimilarChars(true);
  return gen;
}

void RandomCharactersDefaultSet(benchmark::State& state) {
  auto gen = defaultGenerator();
  const std::string set = gen.GetCharacters();
  const auto count = static_cast<int32_t>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(RandomCharacters(count, set));
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["chars/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * count), benchmark::Counter::kIsRate);
}
BENCHMARK(RandomCharactersDefaultSet)->Arg(10)->Arg(1000);

void PasswordsWithCustomFormat(benchmark::State& state) {
  auto gen = defaultGenerator();
  gen.PasswordLength = 16;
  gen.UsePasswordFormat = true;
  gen.PasswordFormat = "{4-*-*-4}";
  gen.Prepare();
  for (auto _ : state) benchmark::DoNotOptimize(gen.Generate());
  state.counters["passwords/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(PasswordsWithCustomFormat);

void LinesAreUniqueOnDistinctPasswords(benchmark::State& state) {
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(state.range(0)));
  const std::string set = defaultGenerator().GetCharacters();
  for (int64_t i = 0; i < state.range(0); ++i) lines.push_back(RandomCharacters(12, set));
  std::string duplicate;
  for (auto _ : state) benchmark::DoNotOptimize(LinesAreUnique(lines, true, duplicate));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(LinesAreUniqueOnDistinctPasswords)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
