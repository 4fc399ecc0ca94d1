// Engine throughput: characters drawn, formatted passwords made, duplicate checks of big lists,
// and the strength figure at the largest settings the window allows.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/uPassphraseReading.h"
#include "engine/uPasswordGenerator.h"
#include "engine/uPasswordStrength.h"
#include "engine/uTextUtils.h"
#include "engine/uUtf8.h"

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

// 1000 characters from the default classes and 20,000 custom characters (CJK ideographs, each
// once, and the Latin letters again), through a format: what one change in the window costs.
void StrengthOfLongPasswordsFromALargeSet(benchmark::State& state) {
  auto gen = defaultGenerator();
  std::string custom;
  for (char32_t c = 0x4E00; c < 0x4E00 + 20000; ++c) utf8::AppendCodePoint(custom, c);
  custom += "abcdefghijklmnopqrstuvwxyz";
  gen.SetUseCustomChars(true);
  gen.PasswordLength = 1000;
  gen.UsePasswordFormat = true;
  gen.PasswordFormat = "{8-4-4-4-*}";
  for (auto _ : state) {
    gen.SetCustomChars(custom + "x");  // the set is built afresh, as for a new generator
    gen.SetCustomChars(custom);
    benchmark::DoNotOptimize(CharactersStrength(gen));
  }
}
BENCHMARK(StrengthOfLongPasswordsFromALargeSet)->Unit(benchmark::kMillisecond);

// The word distribution of a 1,000,000-line list for one word case, worked out once per list and
// case. Lines are distinct mixed-case words, so the case steps merge some of them.
void WordDistributionOfAMillionLines(benchmark::State& state) {
  std::vector<std::string> words;
  words.reserve(1000000);
  const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (int i = 0; i < 1000000; ++i) {
    std::string word;
    for (int n = i; word.size() < 6; n /= 52) word += letters[static_cast<size_t>(n % 52)];
    words.push_back(word);
  }
  const auto wordCase = static_cast<TPwdGenCase>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(WordEntropy(words, wordCase));
  state.SetLabel(wordCase == pgcNone ? "original" : wordCase == pgcLower ? "lower" : "random");
}
BENCHMARK(WordDistributionOfAMillionLines)->Arg(pgcNone)->Arg(pgcLower)->Arg(pgcRandom)->Unit(benchmark::kMillisecond);

void DigitAndSymbolOfAThousandWords(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(DigitAndSymbolEntropy(1000, "-"));
}
BENCHMARK(DigitAndSymbolOfAThousandWords)->Unit(benchmark::kMicrosecond);

// Whether passphrases read back one way, worked out once per list, word case, delimiter and extras:
// a list of 7776 distinct words with prefixes that run into the delimiter and the extras ("w1" in
// "w10" and "w1-w2"), and a list where every word is the start of ten others and nothing divides them.
void ReadingCheck(benchmark::State& state) {
  std::vector<std::string> words;
  const bool numbers = state.range(0) == 1;
  const auto word = [&](int Number) {
    std::string text = numbers ? "" : "w";
    return text.append(std::to_string(Number));
  };
  for (int i = 1; i <= 7776; ++i) words.push_back(word(i));
  if (!numbers)
    for (int i = 1; i < 7776; i += 50) words.push_back(word(i).append("-").append(word(i + 1)));
  const std::string delimiter = numbers ? "" : "-";
  for (auto _ : state) benchmark::DoNotOptimize(FewestWordsReadTwoWays(words, delimiter, state.range(1) == 1, 1000));
  state.SetLabel(std::string(numbers ? "numbers, no delimiter" : "hyphenated, '-'") +
                 (state.range(1) == 1 ? ", digit and symbol" : ""));
}
BENCHMARK(ReadingCheck)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

}  // namespace
