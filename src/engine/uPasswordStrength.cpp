#include "engine/uPasswordStrength.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>

#include "engine/uPasswordFormat.h"
#include "engine/uUtf8.h"

namespace {

// k log2 k, 0 for k = 0.
double weightedLog(double k) {
  return k > 0 ? k * std::log2(k) : 0.0;
}

// Shannon entropy of the distribution of Items, each weighing the same. Sorting hashes is far
// faster than sorting texts; within a run of equal hashes the texts are told apart by comparing
// them, so two texts that share a hash still count as two.
double entropyOfTexts(const std::vector<std::string_view>& Items) {
  if (Items.empty()) return 0.0;
  std::vector<std::pair<size_t, uint32_t>> hashed;
  hashed.reserve(Items.size());
  const std::hash<std::string_view> hash;
  for (size_t i = 0; i < Items.size(); ++i) hashed.emplace_back(hash(Items[i]), static_cast<uint32_t>(i));
  std::sort(hashed.begin(), hashed.end());
  const auto total = static_cast<double>(Items.size());
  double sum = 0.0;
  for (auto begin = hashed.begin(); begin != hashed.end();) {
    const auto end = std::find_if(begin, hashed.end(), [&](const auto& Item) { return Item.first != begin->first; });
    while (begin != end) {
      const std::string_view text = Items[begin->second];
      const auto others = std::partition(begin + 1, end, [&](const auto& Item) { return Items[Item.second] == text; });
      sum += weightedLog(static_cast<double>(others - begin));
      begin = others;
    }
  }
  return std::log2(total) - sum / total;
}

// The placement count below reads a character back from the text around it; that needs the digits
// and the symbols to be single distinct bytes, no digit being a symbol.
constexpr bool extrasAreDistinctAsciiBytes() {
  const std::string_view all[] = {DigitChars, SymbolChars};
  bool seen[128] = {};
  for (std::string_view set : all)
    for (char c : set) {
      const auto code = static_cast<unsigned char>(c);
      if (code >= 128 || seen[code]) return false;
      seen[code] = true;
    }
  return true;
}
static_assert(extrasAreDistinctAsciiBytes());

}  // namespace

double CharacterEntropy(std::string_view Characters) {
  if (utf8::IsAscii(Characters)) {
    if (Characters.empty()) return 0.0;
    std::array<size_t, 128> counts{};
    for (char c : Characters) ++counts[static_cast<unsigned char>(c)];
    const auto total = static_cast<double>(Characters.size());
    double sum = 0.0;
    for (size_t count : counts) sum += weightedLog(static_cast<double>(count));
    return std::log2(total) - sum / total;
  }
  return entropyOfTexts(DrawableCharacters(Characters));
}

TFormatUse FormatUse(std::string_view Format, int32_t Length) {
  const int32_t raw = std::max(Length, 0);
  const TPwdFormat fmt = ParsePasswordFormat(Format, raw);
  TFormatUse use;
  for (const TPwdFmtHolder& group : fmt.Groups) use.Asked += group.Length;
  use.Placed = static_cast<int32_t>(std::min<int64_t>(raw, use.Asked));
  return use;
}

double EntropyHoldingEveryClass(const std::vector<TPwdGenCharacters::TClassedCharacter>& Characters, uint32_t Classes,
                                int32_t Length) {
  const double kept = ShareHoldingEveryClass(Characters, Classes, Length);
  if (kept <= 0) return 0.0;
  double total = 0;
  for (const auto& character : Characters) total += character.Weight;
  // H = log2 kept - (1 / kept) * sum over kept passwords x of P(x) log2 P(x); by symmetry over the
  // positions that sum is Length times the sum over the first character c of
  // p(c) log2 p(c) * P(the other Length - 1 hold the classes c lacks).
  double sum = 0;
  for (const auto& character : Characters) {
    const double p = character.Weight / total;
    sum += p * std::log2(p) * ShareHoldingEveryClass(Characters, Classes & ~character.Classes, Length - 1);
  }
  return std::log2(kept) - Length * sum / kept;
}

TStrength CharactersStrength(TPwdGenCharacters& Generator) {
  TStrength strength;
  if (Generator.RuleApplies()) {
    const std::vector<TPwdGenCharacters::TClassedCharacter> characters = Generator.ClassedCharacters();
    const uint32_t classes = ClassesOf(characters);
    const int32_t length = std::max(Generator.PasswordLength, 0);
    if (length >= ClassCount(classes)) {
      strength.Bits = EntropyHoldingEveryClass(characters, classes, length);
      return strength;
    }
  }
  const double perCharacter = CharacterEntropy(Generator.GetCharacters());
  int32_t placed = std::max(Generator.PasswordLength, 0);
  if (Generator.UsePasswordFormat) {
    strength.UsesFormat = true;
    strength.Format = FormatUse(Generator.PasswordFormat, Generator.PasswordLength);
    placed = strength.Format.Placed;
  }
  strength.Bits = placed * perCharacter;
  return strength;
}

std::vector<std::string> WordForms(const std::vector<std::string>& Words, TPwdGenCase WordCase) {
  std::vector<std::string> forms;
  if (WordCase == pgcRandom) {
    forms.reserve(Words.size() * 2);
    for (const std::string& word : Words) {
      forms.push_back(ApplyWordCase(word, pgcLower));
      forms.push_back(ApplyWordCase(word, pgcUpper));
    }
  } else if (WordCase == pgcLower || WordCase == pgcUpper || WordCase == pwcCapitalize) {
    forms.reserve(Words.size());
    for (const std::string& word : Words) forms.push_back(ApplyWordCase(word, WordCase));
  } else {
    forms = Words;  // any other value leaves the words as they are
  }
  return forms;
}

double WordEntropy(const std::vector<std::string>& Words, TPwdGenCase WordCase) {
  const std::vector<std::string> forms = WordForms(Words, WordCase);
  return entropyOfTexts({forms.begin(), forms.end()});
}

// Every way the two extras can go is equally likely: which comes first (2), the word and side of
// each (2N each), the digit and the symbol. The text they make depends only on the N + 1 gaps
// around the words: the front of the first word, the back of the last (one side each), and the
// N - 1 inner gaps "back of word i, delimiter, front of word i + 1" (two sides each). Placements
// are therefore grouped by kind, never enumerated over word pairs.
double DigitAndSymbolEntropy(int32_t NumWords, std::string_view Delimiter) {
  if (NumWords < 1) return 0.0;
  const std::vector<std::string_view> digits = DrawableCharacters(DigitChars);
  const std::vector<std::string_view> symbols = DrawableCharacters(SymbolChars);
  const double n = NumWords;
  const double innerGaps = n - 1;
  const double total = 2 * (2 * n) * (2 * n) * static_cast<double>(digits.size() * symbols.size());

  const std::string delimiter(Delimiter);
  // In an inner gap a character before the delimiter and one after it are the same text when
  // they commute (an empty delimiter, or one made of that character only).
  const auto commutes = [&](std::string_view Ch) { return std::string(Ch) + delimiter == delimiter + std::string(Ch); };

  // Extras in two different gaps: the order of insertion shows nowhere, each gap holds its one
  // character on one of its sides. Ordered pairs of gaps (digit's, symbol's) by kind:
  const double outerOuter = 2;
  const double outerInner = 2 * innerGaps;  // and as many inner-outer pairs
  const double innerInner = innerGaps * (innerGaps - 1);
  double sum = 0.0;
  for (std::string_view digit : digits) {
    const bool digitCommutes = commutes(digit);
    for (std::string_view symbol : symbols) {
      const bool symbolCommutes = commutes(symbol);
      // An outer gap has one side: each text comes from both orders of insertion only.
      sum += outerOuter * weightedLog(2);
      // One extra in an outer gap, the other in an inner gap: two sides, one text when they commute.
      for (bool innerCommutes : {digitCommutes, symbolCommutes})
        sum += outerInner * (innerCommutes ? weightedLog(4) : 2 * weightedLog(2));
      const double innerTexts = digitCommutes && symbolCommutes   ? weightedLog(8)
                                : digitCommutes || symbolCommutes ? 2 * weightedLog(4)
                                                                  : 4 * weightedLog(2);
      sum += innerInner * innerTexts;

      // Both extras in one inner gap: the eight orders and sides, merged where their texts agree.
      // Both behind word i keep their order ("a b D"), both in front of word i + 1 show it
      // reversed ("D b a"). In one outer gap every order and character is a text of its own.
      const std::string d(digit), s(symbol);
      std::array<std::string, 8> texts = {
          d + s + delimiter, delimiter + s + d, d + delimiter + s, s + delimiter + d,  // digit first
          s + d + delimiter, delimiter + d + s, s + delimiter + d, d + delimiter + s,  // symbol first
      };
      std::sort(texts.begin(), texts.end());
      for (size_t begin = 0; begin < texts.size();) {
        size_t end = begin + 1;
        while (end < texts.size() && texts[end] == texts[begin]) ++end;
        sum += innerGaps * weightedLog(static_cast<double>(end - begin));
        begin = end;
      }
    }
  }
  return std::log2(total) - sum / total;
}

double PassphraseBits(const TPwdGenWords& Generator, double WordBits) {
  if (Generator.Words.empty() || Generator.NumWords < 1) return 0.0;
  double bits = Generator.NumWords * WordBits;
  if (Generator.AddRandomDigitAndSymbol) bits += DigitAndSymbolEntropy(Generator.NumWords, Generator.Delimiter);
  return bits;
}

double RoundedBits(double Bits) {
  return std::round(Bits * 10) / 10;
}

TStrengthLevel StrengthLevel(double Bits) {
  const auto tenths = std::llround(Bits * 10);
  if (tenths < 400) return TStrengthLevel::Weak;
  if (tenths < 640) return TStrengthLevel::Fair;
  if (tenths < 1000) return TStrengthLevel::Strong;
  return TStrengthLevel::VeryStrong;
}
