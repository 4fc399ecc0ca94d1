#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Character classes of the character generator.
inline constexpr std::string_view LowerLetterChars = "abcdefghijklmnopqrstuvwxyz";
inline constexpr std::string_view UpperLetterChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
inline constexpr std::string_view DigitChars = "1234567890";
inline constexpr std::string_view SimilarChars = "1iIl0oO";

// Letter case applied to each word of a passphrase; the ordinal is what Settings.ini stores.
enum TPwdGenCase : int32_t { pgcNone = 0, pgcLower = 1, pgcUpper = 2, pwcCapitalize = 3, pgcRandom = 4 };

// A generator makes one raw password per call and, when asked, lays it into the custom format.
// One generator serves one batch: Prepare once, then Generate per password.
class TPwdGen {
 public:
  virtual ~TPwdGen() = default;

  bool UsePasswordFormat = false;
  std::string PasswordFormat;

  void Prepare() { DoPrepare(); }
  // Every generator's password passes through here, so the format step applies to all of them.
  std::string Generate();

 protected:
  virtual void DoPrepare() {}
  virtual std::string DoGenerate() = 0;
};

// Draws characters from a set built from letter and digit classes and the user's own characters.
class TPwdGenCharacters : public TPwdGen {
 public:
  int32_t PasswordLength = 0;
  // Each password holds at least one character of each chosen class: lower letters, upper
  // letters, digits and the custom characters, each taken after the look-alikes are removed (a
  // character in two classes counts for both). Passwords are drawn whole and drawn again until one
  // does, so every such password keeps its chance. A custom format decides the classes itself:
  // with one the rule does not apply.
  bool EachClassAtLeastOnce = false;
  bool RuleApplies() const { return EachClassAtLeastOnce && !UsePasswordFormat; }

  // A character of the set, as drawn, with how often the set holds it and the classes it is in
  // (bit 0 lower, 1 upper, 2 digits, 3 custom).
  struct TClassedCharacter {
    std::string Text;
    uint32_t Weight = 0;
    uint32_t Classes = 0;
  };
  // The distinct characters of GetCharacters, in the order they first occur.
  std::vector<TClassedCharacter> ClassedCharacters();
  // The chosen classes that hold a character, as bits like those of TClassedCharacter.
  uint32_t ChosenClasses();

  bool UseLowerLetters() const { return m_useLowerLetters; }
  bool UseUpperLetters() const { return m_useUpperLetters; }
  bool UseDigits() const { return m_useDigits; }
  bool DoubleProbabilityOfDigits() const { return m_doubleProbabilityOfDigits; }
  bool NoSimilarChars() const { return m_noSimilarChars; }
  bool UseCustomChars() const { return m_useCustomChars; }
  const std::string& CustomChars() const { return m_customChars; }

  // Each setter drops the cached set only when the value really changes.
  void SetUseLowerLetters(bool Value) { assign(m_useLowerLetters, Value); }
  void SetUseUpperLetters(bool Value) { assign(m_useUpperLetters, Value); }
  void SetUseDigits(bool Value) { assign(m_useDigits, Value); }
  void SetDoubleProbabilityOfDigits(bool Value) { assign(m_doubleProbabilityOfDigits, Value); }
  void SetNoSimilarChars(bool Value) { assign(m_noSimilarChars, Value); }
  void SetUseCustomChars(bool Value) { assign(m_useCustomChars, Value); }
  void SetCustomChars(std::string Value) { assign(m_customChars, std::move(Value)); }

  // The set the generator draws from: built once, then served from the cache. Not de-duplicated,
  // so a character that occurs twice is drawn twice as often.
  const std::string& GetCharacters();

  // How many times the set has been built; lets callers see that the cache holds.
  int32_t BuildCount() const { return m_buildCount; }

 protected:
  void DoPrepare() override;
  std::string DoGenerate() override;

 private:
  template <typename T>
  void assign(T& Field, T Value) {
    if (Field == Value) return;
    Field = std::move(Value);
    InvalidateCharacters();
  }
  void InvalidateCharacters();

  bool m_useLowerLetters = false;
  bool m_useUpperLetters = false;
  bool m_useDigits = false;
  bool m_doubleProbabilityOfDigits = false;
  bool m_noSimilarChars = false;
  bool m_useCustomChars = false;
  std::string m_customChars;
  std::string m_cachedCharacters;
  bool m_cacheValid = false;
  int32_t m_buildCount = 0;
  // What Prepare found for the rule: the characters, one entry per position of the set, the classes.
  std::vector<TClassedCharacter> m_classed;
  std::vector<uint32_t> m_positions;
  uint32_t m_chosen = 0;
};

// The classes the characters stand in, as bits like those of TClassedCharacter.
uint32_t ClassesOf(const std::vector<TPwdGenCharacters::TClassedCharacter>& Characters);

// How many classes the bits name.
int32_t ClassCount(uint32_t Classes);

// The share of passwords of Length characters drawn from Characters (each with its weight) that
// hold every class of Classes; 1 for no class, 0 for a length too short for them.
double ShareHoldingEveryClass(const std::vector<TPwdGenCharacters::TClassedCharacter>& Characters, uint32_t Classes,
                              int32_t Length);

// Count characters drawn independently and uniformly from the positions of Characters, which are
// counted in code points: a character outside the Basic Multilingual Plane is drawn whole, and a
// byte that is no valid UTF-8 is one position, drawn as U+FFFD. Empty when Count is below 1 or
// Characters is empty.
std::string RandomCharacters(int32_t Count, std::string_view Characters);

// The members a draw from Characters chooses among, one per code-point position, in order; a byte
// that is no valid UTF-8 is a member of its own, drawn as U+FFFD.
std::vector<std::string_view> DrawableCharacters(std::string_view Characters);

// Printable ASCII punctuation without the double quote and the apostrophe: the symbol a
// passphrase may get.
inline constexpr std::string_view SymbolChars = "!#$%&()*+,-./:;<=>?@[\\]^_`{|}~";

// Makes passphrases: NumWords words drawn from Words, each in WordCase, optionally with one digit
// and one symbol attached to random words, joined by Delimiter.
class TPwdGenWords : public TPwdGen {
 public:
  // Filled by the caller before Prepare and left alone while passphrases are drawn.
  std::vector<std::string> Words;
  int32_t NumWords = 0;
  std::string Delimiter;
  TPwdGenCase WordCase = pgcNone;
  bool AddRandomDigitAndSymbol = false;

  // One character of Chars (counted in code points) in front of or behind one word of List.
  // Nothing is drawn when List or Chars is empty.
  static void InsertRandomChar(std::vector<std::string>& List, std::string_view Chars);
  static std::string JoinWords(const std::vector<std::string>& List, std::string_view Delimiter);

 protected:
  std::string DoGenerate() override;
};

// pgcRandom draws once: true gives lower case, false upper case. A value outside the enumeration
// leaves the word as it is.
std::string ApplyWordCase(std::string_view Word, TPwdGenCase WordCase);

// A word case drop-down item: the translated display name and the value it stands for.
struct TWordCaseItem {
  std::string Caption;
  TPwdGenCase Value;
};

// The translated display name; empty for a value outside the enumeration.
std::string WordCaseName(TPwdGenCase Value);
// Appends the five word cases in enumeration order.
void FillWordCaseList(std::vector<TWordCaseItem>& Items);
// pgcNone when Index is outside the list (nothing selected).
TPwdGenCase WordCaseAt(const std::vector<TWordCaseItem>& Items, int32_t Index);
// -1 when no item carries Value.
int32_t IndexOfWordCase(const std::vector<TWordCaseItem>& Items, TPwdGenCase Value);
