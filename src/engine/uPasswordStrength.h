#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/uPasswordGenerator.h"

// The strength of one password made with a generator's parameters: the Shannon entropy, in bits,
// of what the generator's own rules can produce, never an estimate from a sample password.

// One character drawn as RandomCharacters draws it: uniform over the code-point positions of
// Characters, a byte that is no valid UTF-8 drawn as U+FFFD. A character that occurs k times
// weighs k times. 0 for an empty set.
double CharacterEntropy(std::string_view Characters);

// What a custom format does with a raw password of Length characters: the characters its groups
// ask for once the free groups have their share, and how many of the raw characters it places.
struct TFormatUse {
  int64_t Asked = 0;
  int32_t Placed = 0;
  // The groups stay partly empty (Asked above Length) or drop characters (Asked below Length).
  bool Mismatch(int32_t Length) const { return Asked != Length; }
};
TFormatUse FormatUse(std::string_view Format, int32_t Length);

// A generator's figure; Format is filled when the generator lays its passwords into a format.
struct TStrength {
  double Bits = 0;
  // The figure counts draws that can make the same text, so the passwords are weaker than it says.
  bool UpperBound = false;
  bool UsesFormat = false;
  TFormatUse Format;
};

// The password of a character generator: PasswordLength characters, or those the format places;
// with each class at least once, those that hold every class, each with its chance divided by the
// share of such passwords.
TStrength CharactersStrength(TPwdGenCharacters& Generator);

// Passwords of Length characters drawn from Characters and kept only when they hold every class of
// Classes. 0 when none can be kept.
double EntropyHoldingEveryClass(const std::vector<TPwdGenCharacters::TClassedCharacter>& Characters, uint32_t Classes,
                                int32_t Length);

// The words the case step makes of the list's lines, one per line, or two (lower and upper) with
// random case.
std::vector<std::string> WordForms(const std::vector<std::string>& Words, TPwdGenCase WordCase);

// One word after the case step, the list's lines being drawn uniformly. Lines that the case step
// makes equal are one word ("Cat" and "cat" in lower case); random case gives each line its lower
// and its upper form with one half each.
double WordEntropy(const std::vector<std::string>& Words, TPwdGenCase WordCase);

// The digit, the symbol and where they land, counted over the texts they make with NumWords words
// joined by Delimiter (the words told apart): a symbol equal to the delimiter at the end of one
// word or at the start of the next makes the same text.
double DigitAndSymbolEntropy(int32_t NumWords, std::string_view Delimiter);

// A passphrase: NumWords words of WordBits each (the words told apart), and the digit and symbol
// when the generator adds them. 0 when it would make empty passphrases.
double PassphraseBits(const TPwdGenWords& Generator, double WordBits);

enum class TStrengthLevel { Weak, Fair, Strong, VeryStrong };

// The figure as shown: rounded to one decimal.
double RoundedBits(double Bits);
// Judged on the rounded figure, so the word agrees with the number shown.
TStrengthLevel StrengthLevel(double Bits);
