/*
 * Draws random raw text, either single characters from a configurable set or whole words joined by
 * a delimiter, and can lay it out through a custom format. The character path caches its set as
 * one string and, when a rule demands every class, also builds a weighted index table and redraws
 * until each class has turned up. The word path picks words with repetition, applies the case
 * step, adds an optional digit and symbol, then joins. Free functions give the probability
 * arithmetic behind the class rule and the mapping between word cases and list entries.
 */
#include "engine/uPasswordGenerator.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/uPasswordFormat.h"
#include "engine/uRandomUtils.h"
#include "engine/uTextUtils.h"
#include "engine/uUtf8.h"
#include "i18n/uResourceStrings.h"

std::string TPwdGen::Generate() {
  // The raw text must exist first, because free groups share what its character count leaves: 12
  // raw characters in "4-*-4" give the star 12 - 8 = 4.
  std::string raw = DoGenerate();
  return UsePasswordFormat ? FormatPassword(PasswordFormat, raw) : raw;
}

void TPwdGenCharacters::InvalidateCharacters() {
  m_cacheValid = false;
  m_cachedCharacters.clear();
}

const std::string& TPwdGenCharacters::GetCharacters() {
  if (m_cacheValid) return m_cachedCharacters;

  std::string set;
  if (m_useLowerLetters) set += LowerLetterChars;
  if (m_useUpperLetters) set += UpperLetterChars;
  if (m_useDigits) {
    set += DigitChars;
    // A second copy doubles each digit's weight: with unfiltered lower-case letters the set has 26
    // + 20 entries, so a draw is a digit 20 times in 46.
    if (m_doubleProbabilityOfDigits) set += DigitChars;
  }
  // The classes are pure ASCII, so removing look-alikes byte by byte is exact.
  if (m_noSimilarChars) std::erase_if(set, [](char c) { return SimilarChars.find(c) != std::string_view::npos; });
  // Custom characters come after the filter: the user's own characters are never removed.
  if (m_useCustomChars) set += m_customChars;

  m_cachedCharacters = std::move(set);
  // Validity has its own flag because an empty set is a legitimate cached result.
  m_cacheValid = true;
  ++m_buildCount;
  return m_cachedCharacters;
}

namespace {

constexpr uint32_t kLowerClass = 1, kUpperClass = 2, kDigitClass = 4, kCustomClass = 8;

// Base to a whole power by squaring: the batch run needs no maths library for it, and starts
// without loading one.
double powerOf(double Base, int32_t Exponent) {
  // Exponent 5 is binary 101, so the result takes Base and Base^4 and skips Base^2. An exponent of
  // zero or less gives 1.
  double result = 1.0;
  for (; Exponent > 0; Exponent >>= 1) {
    if (Exponent & 1) result *= Base;
    Base *= Base;
  }
  return result;
}

std::string withoutLookAlikes(std::string_view Chars, bool Remove) {
  std::string kept(Chars);
  if (Remove) std::erase_if(kept, [](char c) { return SimilarChars.find(c) != std::string_view::npos; });
  return kept;
}

}  // namespace

std::vector<TPwdGenCharacters::TClassedCharacter> TPwdGenCharacters::ClassedCharacters() {
  // This array must outlive classesOf, whose keys are views into its strings.
  const std::pair<std::string, uint32_t> classes[] = {
      {m_useLowerLetters ? withoutLookAlikes(LowerLetterChars, m_noSimilarChars) : "", kLowerClass},
      {m_useUpperLetters ? withoutLookAlikes(UpperLetterChars, m_noSimilarChars) : "", kUpperClass},
      {m_useDigits ? withoutLookAlikes(DigitChars, m_noSimilarChars) : "", kDigitClass},
      {m_useCustomChars ? m_customChars : "", kCustomClass},
  };
  std::unordered_map<std::string_view, uint32_t> classesOf;
  for (const auto& [members, bit] : classes)
    for (const std::string_view member : DrawableCharacters(members)) classesOf[member] |= bit;
  std::vector<TClassedCharacter> characters;
  std::unordered_map<std::string_view, size_t> indexOf;
  // Walking the combined set turns repeats into weight. If "a" is both a lower-case letter and a
  // custom character, it becomes one entry of weight 2 with classes 1 | 8 = 9.
  for (const std::string_view ch : DrawableCharacters(GetCharacters())) {
    const auto [known, added] = indexOf.emplace(ch, characters.size());
    if (!added) {
      ++characters[known->second].Weight;
      continue;
    }
    characters.push_back({std::string(ch), 1, classesOf[ch]});
  }
  return characters;
}

uint32_t TPwdGenCharacters::ChosenClasses() {
  return ClassesOf(ClassedCharacters());
}

// A class gets its bit only through a character that carries it, so an enabled class with nothing
// to draw is not demanded.
uint32_t ClassesOf(const std::vector<TPwdGenCharacters::TClassedCharacter>& Characters) {
  uint32_t classes = 0;
  for (const auto& character : Characters) classes |= character.Classes;
  return classes;
}

// Clearing comes before the rule check, so the tables stay empty when no rule applies. Each index
// is then repeated by its weight: weights 1 and 2 give positions 0, 1, 1, and a uniform draw over
// them is a weighted draw over the characters.
void TPwdGenCharacters::DoPrepare() {
  m_classed.clear();
  m_positions.clear();
  m_chosen = 0;
  if (!RuleApplies()) return;
  m_classed = ClassedCharacters();
  m_chosen = ClassesOf(m_classed);
  for (uint32_t i = 0; i < m_classed.size(); ++i) m_positions.insert(m_positions.end(), m_classed[i].Weight, i);
}

std::string TPwdGenCharacters::DoGenerate() {
  if (!RuleApplies()) return RandomCharacters(PasswordLength, GetCharacters());
  if (m_positions.empty()) DoPrepare();
  // The caller refuses lengths too short for the classes; such a length gets no rule.
  if (m_positions.empty() || PasswordLength < ClassCount(m_chosen))
    return RandomCharacters(PasswordLength, GetCharacters());
  const TUniformBelow draw(static_cast<uint32_t>(m_positions.size()));
  // A password missing a class is thrown away whole. Patching in the missing class would skew the
  // odds, whereas redrawing keeps the relative odds of the passwords that qualify. The loop can
  // succeed because each chosen class has a character in the table and the length is at least the
  // number of classes.
  for (;;) {
    std::string password;
    uint32_t seen = 0;
    for (int32_t i = 0; i < PasswordLength; ++i) {
      const TClassedCharacter& character = m_classed[m_positions[draw()]];
      password += character.Text;
      seen |= character.Classes;
    }
    if (seen == m_chosen) return password;
  }
}

// Each step clears the lowest set bit: 13 goes to 12, 8, then 0, which counts 3.
int32_t ClassCount(uint32_t Classes) {
  int32_t count = 0;
  for (; Classes != 0; Classes &= Classes - 1) ++count;
  return count;
}

// The chance that one weighted draw of Length characters holds all of Classes. For 26 lower-case
// letters, 10 digits and length 2 it is 1 - (10/36)^2 - (26/36)^2 + 0, about 0.40.
double ShareHoldingEveryClass(const std::vector<TPwdGenCharacters::TClassedCharacter>& Characters, uint32_t Classes,
                              int32_t Length) {
  double total = 0;
  for (const auto& character : Characters) total += character.Weight;
  if (total == 0 || Classes == 0) return 1.0;
  // Inclusion and exclusion over the classes that are missing: a subset S of them is missed by
  // every character of a password drawn from the characters outside S.
  double share = 0;
  // Steps down through the subsets of Classes, for example 5, 4, 1, 0. The empty subset
  // contributes the leading 1 and has to end the loop from inside, since 0 - 1 would wrap round to
  // Classes again.
  for (uint32_t missing = Classes;; missing = (missing - 1) & Classes) {
    double outside = 0;
    for (const auto& character : Characters)
      if ((character.Classes & missing) == 0) outside += character.Weight;
    const double term = powerOf(outside / total, Length);
    share += ClassCount(missing) % 2 == 0 ? term : -term;
    if (missing == 0) break;
  }
  // Rounding in the alternating sum can land slightly outside 0 to 1.
  return std::clamp(share, 0.0, 1.0);
}

std::string RandomCharacters(int32_t Count, std::string_view Characters) {
  if (Count <= 0 || Characters.empty()) return {};

  // Each position is RandomBetween(1, n), drawn through one TUniformBelow(n).
  std::string password;
  // In pure ASCII a byte is a character, so the set can be indexed directly without building a
  // list of views.
  if (utf8::IsAscii(Characters)) {
    const TUniformBelow draw(static_cast<uint32_t>(Characters.size()));
    password.resize(static_cast<size_t>(Count));
    for (char& c : password) c = Characters[draw()];
    return password;
  }

  const std::vector<std::string_view> chars = DrawableCharacters(Characters);
  const TUniformBelow draw(static_cast<uint32_t>(chars.size()));
  password.reserve(static_cast<size_t>(Count) * 2);
  for (int32_t i = 0; i < Count; ++i) password += chars[draw()];
  return password;
}

// The views point into Characters or at a string literal, so the caller must keep Characters alive
// and unchanged while using them. Repeated characters stay repeated, which preserves their weight.
std::vector<std::string_view> DrawableCharacters(std::string_view Characters) {
  // A byte that starts no valid sequence is drawn as U+FFFD: drawn as itself, two such bytes side
  // by side could make a character that is not in the set ("\xC6" "\x82").
  constexpr std::string_view kReplacement = "\uFFFD";
  std::vector<std::string_view> chars;
  for (size_t pos = 0; pos < Characters.size();) {
    const utf8::TChar ch = utf8::DecodeAt(Characters, pos);
    chars.push_back(ch.CodePoint == utf8::kInvalid ? kReplacement : Characters.substr(pos, ch.Length));
    pos += ch.Length;
  }
  return chars;
}

std::string TPwdGenWords::DoGenerate() {
  if (Words.empty() || NumWords < 1) return {};

  const auto count = static_cast<int32_t>(Words.size());
  std::vector<std::string> passphrase;
  passphrase.reserve(static_cast<size_t>(NumWords));
  for (int32_t i = 0; i < NumWords; ++i)
    passphrase.push_back(ApplyWordCase(Words[static_cast<size_t>(RandomBetween(0, count - 1))], WordCase));

  // The extras come after the case step, so they are never case-converted.
  if (AddRandomDigitAndSymbol) {
    // The order matters when both land on the same side of one word: at the front, digit then
    // symbol gives "#7word", and symbol then digit gives "7#word".
    if (RandomBoolean()) {
      InsertRandomChar(passphrase, DigitChars);
      InsertRandomChar(passphrase, SymbolChars);
    } else {
      InsertRandomChar(passphrase, SymbolChars);
      InsertRandomChar(passphrase, DigitChars);
    }
  }
  return JoinWords(passphrase, Delimiter);
}

void TPwdGenWords::InsertRandomChar(std::vector<std::string>& List, std::string_view Chars) {
  if (List.empty() || Chars.empty()) return;

  std::string& word = List[static_cast<size_t>(RandomBetween(0, static_cast<int32_t>(List.size()) - 1))];
  const auto m = static_cast<int32_t>(utf8::CountChars(Chars));
  // The skip runs from 0 to m - 1 characters, so the walk stops at the start of a character inside
  // Chars even when characters take several bytes.
  int32_t skip = RandomBetween(1, m) - 1;
  size_t pos = 0;
  for (; skip > 0; --skip) pos += utf8::CharLength(Chars, pos);
  const std::string_view ch = Chars.substr(pos, utf8::CharLength(Chars, pos));

  if (RandomBoolean())
    word += ch;
  else
    word.insert(0, ch);
}

std::string TPwdGenWords::JoinWords(const std::vector<std::string>& List, std::string_view Delimiter) {
  std::string joined;
  for (size_t i = 0; i < List.size(); ++i) {
    if (i > 0) joined += Delimiter;
    joined += List[i];
  }
  return joined;
}

std::string ApplyWordCase(std::string_view Word, TPwdGenCase WordCase) {
  switch (WordCase) {
    case pgcLower:
      return TextToLower(Word);
    case pgcUpper:
      return TextToUpper(Word);
    case pwcCapitalize: {
      if (Word.empty()) return {};
      // Splitting by character length keeps a multi-byte first letter whole; "hELLO" becomes
      // "Hello".
      const size_t first = utf8::CharLength(Word, 0);
      return TextToUpper(Word.substr(0, first)) + TextToLower(Word.substr(first));
    }
    case pgcRandom:
      // One toss decides the whole word, so its letters are never mixed in case by this step.
      return RandomBoolean() ? TextToLower(Word) : TextToUpper(Word);
    case pgcNone:
      break;
  }
  return std::string(Word);
}

namespace {

struct TWordCaseName {
  TPwdGenCase Value;
  std::string_view Identifier;
};

// The order here is the order in which FillWordCaseList appends its entries.
constexpr TWordCaseName kWordCaseNames[] = {
    {pgcNone, rs::sOriginal},
    {pgcLower, rs::sLowerCase},
    {pgcUpper, rs::sUpperCase},
    {pwcCapitalize, rs::sCapitalizeWords},
    {pgcRandom, rs::sRandomCasePerWord},
};

}  // namespace

std::string WordCaseName(TPwdGenCase Value) {
  for (const auto& name : kWordCaseNames)
    if (name.Value == Value) return ResString(name.Identifier);
  return {};
}

void FillWordCaseList(std::vector<TWordCaseItem>& Items) {
  for (const auto& name : kWordCaseNames) Items.push_back({ResString(name.Identifier), name.Value});
}

TPwdGenCase WordCaseAt(const std::vector<TWordCaseItem>& Items, int32_t Index) {
  // The negative test must precede the cast to size_t. The -1 that IndexOfWordCase returns for an
  // absent value therefore comes back as pgcNone.
  if (Index < 0 || static_cast<size_t>(Index) >= Items.size()) return pgcNone;
  return Items[static_cast<size_t>(Index)].Value;
}

int32_t IndexOfWordCase(const std::vector<TWordCaseItem>& Items, TPwdGenCase Value) {
  for (size_t i = 0; i < Items.size(); ++i)
    if (Items[i].Value == Value) return static_cast<int32_t>(i);
  return -1;
}
