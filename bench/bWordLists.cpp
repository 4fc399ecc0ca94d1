#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/uPasswordGenerator.h"
#include "wordlists/uWordLists.h"

namespace {

constexpr int kLines = 1'000'000;

// Word-like text of 3 to 9 letters, the same for every run.
std::string pseudoWord(uint32_t Seed) {
  std::string word;
  uint32_t x = Seed * 2654435761u + 12345u;
  const uint32_t length = 3 + x % 7;
  for (uint32_t i = 0; i < length; ++i) {
    x = x * 1103515245u + 12345u;
    word += static_cast<char>('a' + (x >> 16) % 26);
  }
  return word;
}

// A word list file of kLines lines in a folder of its own, removed when the process ends: a header,
// CR LF line ends, some padded words and some blank lines, as real lists have.
class TGeneratedWordList {
 public:
  TGeneratedWordList() {
    std::string folder = (std::filesystem::temp_directory_path() / "quenvar-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) throw std::runtime_error("cannot make a temporary folder");
    m_folder = folder;
    Path = folder + "/generated.wordlist";
    std::ofstream out(Path, std::ios::binary);
    out << "### Generated word list\r\n### Words: many\r\n";
    for (int i = 2; i < kLines; ++i) {
      if (i % 50 == 0)
        out << "\r\n";
      else if (i % 10 == 0)
        out << "  " << pseudoWord(static_cast<uint32_t>(i)) << " \t\r\n";
      else
        out << pseudoWord(static_cast<uint32_t>(i)) << "\r\n";
    }
    if (!out.flush()) throw std::runtime_error("cannot write " + Path);
  }
  ~TGeneratedWordList() {
    std::error_code ec;
    std::filesystem::remove_all(m_folder, ec);
  }
  std::string Path;

 private:
  std::filesystem::path m_folder;
};

void BM_LoadWordList(benchmark::State& state) {
  static const TGeneratedWordList file;
  std::vector<std::string> words;
  for (auto _ : state) {
    LoadWordList(file.Path, words);
    benchmark::DoNotOptimize(words.data());
  }
  state.counters["words"] = static_cast<double>(words.size());
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_LoadWordList)->Unit(benchmark::kMillisecond);

// Items per second is passphrases per second.
void BM_Passphrase(benchmark::State& state) {
  TPwdGenWords gen;
  for (uint32_t i = 0; i < 7776; ++i) gen.Words.push_back(pseudoWord(i));
  gen.NumWords = 5;
  gen.Delimiter.assign(1, '-');
  gen.WordCase = pwcCapitalize;
  gen.AddRandomDigitAndSymbol = true;
  gen.Prepare();
  for (auto _ : state) benchmark::DoNotOptimize(gen.Generate());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Passphrase);

}  // namespace
