// Whether passphrase texts read back one way, against every text of a small list: up to six words
// of up to eight bytes and a delimiter, read from the input. Without the digit and symbol every
// passphrase of up to three words is made and compared; with them, every passphrase of one word.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/uPassphraseReading.h"
#include "engine/uPasswordGenerator.h"
#include "fzFiles.h"

namespace {

// The words of a passphrase and the text around and between them, as the generator tells its
// draws apart.
using TDraw = std::vector<std::string>;

// Whether two different draws make one of the texts.
bool twoDrawsMakeOneText(const std::map<std::string, std::set<TDraw>>& Texts) {
  for (const auto& [text, draws] : Texts)
    if (draws.size() > 1) return true;
  return false;
}

bool readTwoWaysWithoutExtras(const std::vector<std::string>& Words, const std::string& Delimiter, size_t Count) {
  std::map<std::string, std::set<TDraw>> texts;
  std::vector<size_t> index(Count, 0);
  while (true) {
    TDraw draw;
    std::string text;
    for (size_t i = 0; i < Count; ++i) {
      if (i > 0) text += Delimiter;
      text += Words[index[i]];
      draw.push_back(Words[index[i]]);
    }
    texts[text].insert(draw);
    size_t i = 0;
    while (i < Count && ++index[i] == Words.size()) index[i++] = 0;
    if (i == Count) break;
  }
  return twoDrawsMakeOneText(texts);
}

bool oneWordReadsTwoWaysWithExtras(const std::vector<std::string>& Words) {
  std::map<std::string, std::set<TDraw>> texts;
  for (const std::string& word : Words)
    for (char digit : DigitChars)
      for (char symbol : SymbolChars) {
        const std::string d(1, digit), s(1, symbol);
        // Both in front (either order), both behind, or one on each side.
        const std::pair<std::string, std::string> sides[] = {
            {d + s, ""}, {s + d, ""}, {"", d + s}, {"", s + d}, {d, s}, {s, d},
        };
        for (const auto& [front, back] : sides) texts[front + word + back].insert({front, word, back});
      }
  return twoDrawsMakeOneText(texts);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 1) return 0;
  const bool extras = Data[0] & 1;
  const std::string_view input(reinterpret_cast<const char*>(Data + 1), Size - 1);
  std::vector<std::string> lines;
  for (size_t begin = 0; begin <= input.size() && lines.size() < 7;) {
    const size_t end = std::min(input.find('\n', begin), input.size());
    lines.emplace_back(input.substr(begin, std::min<size_t>(end - begin, 8)));
    begin = end + 1;
  }
  const std::string delimiter = lines.front();
  std::set<std::string> distinct(lines.begin() + 1, lines.end());
  distinct.erase("");
  const std::vector<std::string> words(distinct.begin(), distinct.end());
  if (words.empty()) return 0;

  if (extras) {
    const bool twoWays = FewestWordsReadTwoWays(words, delimiter, true, 1) == 1;
    fuzz::check(twoWays == oneWordReadsTwoWaysWithExtras(words), "one word with a digit and a symbol");
  } else {
    const int32_t fewest = FewestWordsReadTwoWays(words, delimiter, false, 3);
    for (int32_t count = 1; count <= 3; ++count)
      fuzz::check((count >= fewest) == readTwoWaysWithoutExtras(words, delimiter, static_cast<size_t>(count)),
                  "passphrases of up to three words");
  }
  return 0;
}
