/*
 * Checks entropy figures against the truth, found by running the real generators over all their
 * possible draws. An exploring random source replaces the global one and steers Generate down one
 * path after another; the chance of each path is added to the text it made, and the Shannon
 * entropy of that table is what the computed figure must match. Where two draws can make one
 * passphrase, the figure must lie above the truth instead. Those inputs are kept tiny because the
 * paths multiply with each draw; larger parameters are compared with worked-out numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/uPassphraseReading.h"
#include "engine/uPasswordStrength.h"
#include "engine/uRandomUtils.h"
#include "engine/uUtf8.h"

namespace {

// Walks every path of draws of a generator: each draw takes in turn every value below its bound.
// Bound gives the bound of the next draw from the values drawn before it on the path; a raw value
// below the bound is that very draw (uRandomUtils rejects only values near 2^32).
class TExploringRandom : public TRandomSource {
 public:
  using TBound = std::function<uint32_t(const std::vector<uint32_t>& Drawn)>;

  // Takes over the global random source for the lifetime of the object. The source that was there
  // is kept and put back by the destructor, so nested sources must end in reverse order.
  explicit TExploringRandom(TBound Bound) : m_bound(std::move(Bound)) { m_previous = SetRandomSource(this); }
  ~TExploringRandom() override { SetRandomSource(m_previous); }
  TExploringRandom(const TExploringRandom&) = delete;
  TExploringRandom& operator=(const TExploringRandom&) = delete;

  // Replays the stored path and extends it with a zero once the stored values run out. The bound
  // is asked for at that moment, from the values already on the path, so it can depend on them.
  // m_path and m_bounds stay equally long.
  uint32_t NextUInt32() override {
    if (m_next == m_path.size()) {
      const uint32_t bound = m_bound(m_path);
      if (bound == 0) throw std::logic_error("a draw the test did not expect");
      m_bounds.push_back(bound);
      m_path.push_back(0);
    }
    return m_path[m_next++];
  }

  // The probability of the path just walked; false when it was the last one.
  bool NextPath(double& Probability) {
    if (m_next != m_path.size()) throw std::logic_error("the generator drew less than on its first walk");
    Probability = 1.0;
    for (uint32_t bound : m_bounds) Probability /= bound;
    m_next = 0;
    // Steps to the next path like an odometer: the last value goes up, and one that reaches its
    // bound is removed so that the value before it goes up. With bounds 2 and 3 the paths run 00,
    // 01, 02, 10, 11, 12; after 02 the second value is dropped and drawn afresh, with its bound
    // asked for again. An emptied path ends the walk.
    while (!m_path.empty()) {
      if (++m_path.back() < m_bounds.back()) return true;
      m_path.pop_back();
      m_bounds.pop_back();
    }
    return false;
  }

 private:
  TBound m_bound;
  std::vector<uint32_t> m_path;
  std::vector<uint32_t> m_bounds;
  size_t m_next = 0;
  TRandomSource* m_previous = nullptr;
};

// The chance of each distinct password Generate makes, over every path of draws.
std::unordered_map<std::string, double> bruteForceOutcomes(TPwdGen& Generator, const TExploringRandom::TBound& Bound) {
  std::unordered_map<std::string, double> outcomes;
  TExploringRandom source(Bound);
  // Prepare runs once for all the walks, so it must not draw: its value would stand at the front
  // of the path, and the next walk would hand it to Generate.
  Generator.Prepare();
  double total = 0;
  for (bool more = true; more;) {
    const std::string password = Generator.Generate();
    double probability = 0;
    more = source.NextPath(probability);
    // Different paths can make the same text, so their chances are summed: drawing one character
    // from "aab" gives "a" 2/3.
    outcomes[password] += probability;
    total += probability;
  }
  EXPECT_NEAR(total, 1.0, 1e-9);
  return outcomes;
}

// Gives minus the sum of p * log2(p), in bits: 2 for four equally likely texts, 0 for a certain
// one. The logarithm needs p above zero, which products of 1/bound are.
double entropyOf(const std::unordered_map<std::string, double>& Outcomes) {
  double entropy = 0;
  for (const auto& [password, probability] : Outcomes) entropy -= probability * std::log2(probability);
  return entropy;
}

// The Shannon entropy of the distinct passwords Generate makes, over every path of draws.
double bruteForceEntropy(TPwdGen& Generator, const TExploringRandom::TBound& Bound) {
  return entropyOf(bruteForceOutcomes(Generator, Bound));
}

// Counts the positions a draw can land on, not the distinct characters: "aab" has three.
size_t positions(std::string_view Characters) {
  size_t count = 0;
  for (size_t pos = 0; pos < Characters.size(); ++count) pos += utf8::DecodeAt(Characters, pos).Length;
  return count;
}

TPwdGenWords passphraseGenerator(const std::vector<std::string>& Words, TPwdGenCase Case, int32_t NumWords,
                                 const std::string& Delimiter, bool Extras) {
  TPwdGenWords gen;
  gen.Words = Words;
  gen.NumWords = NumWords;
  gen.Delimiter = Delimiter;
  gen.WordCase = Case;
  gen.AddRandomDigitAndSymbol = Extras;
  return gen;
}

// The entropy of the texts a passphrase generator makes, over every path of its draws: per word
// the list item, then with random case its case; then the order of the extras and, for each, its
// word, its character and its side.
double passphraseBruteForceEntropy(TPwdGenWords Generator) {
  const auto words = static_cast<uint32_t>(Generator.Words.size());
  const size_t perWord = Generator.WordCase == pgcRandom ? 2 : 1;
  const size_t wordDraws = perWord * static_cast<size_t>(Generator.NumWords);
  // Tells from the position on the path what the next draw is for. With two words in a fixed case,
  // draws 0 and 1 pick words, draw 2 the order, draws 3 to 5 the word, character and side of the
  // first extra, and draws 6 to 8 those of the second.
  const auto bound = [&](const std::vector<uint32_t>& Drawn) -> uint32_t {
    const size_t i = Drawn.size();
    if (i < wordDraws) return i % perWord == 0 ? words : 2;
    if (!Generator.AddRandomDigitAndSymbol) return 0;
    if (i == wordDraws) return 2;
    const bool digitFirst = Drawn[wordDraws] == 0;
    switch (i - wordDraws) {
      case 1:
      case 4:
        return static_cast<uint32_t>(Generator.NumWords);
      case 2:
        return digitFirst ? 10 : 30;
      case 5:
        return digitFirst ? 30 : 10;
      case 3:
      case 6:
        return 2;
      default:
        return 0;
    }
  };
  return bruteForceEntropy(Generator, bound);
}

// Compares the number of words with the smallest number at which two different draws can join to
// the same text; below it the figure has to be exact.
bool readsOneWay(const TPwdGenWords& Generator) {
  return Generator.NumWords < FewestWordsReadTwoWays(WordForms(Generator.Words, Generator.WordCase),
                                                     Generator.Delimiter, Generator.AddRandomDigitAndSymbol, 1000);
}

}  // namespace

// In the first case three of six positions come out as U+FFFD, two as "a" and one as "b". A
// character thus carries 1/2 * 1 + 1/3 * 1.585 + 1/6 * 2.585 = 1.459 bits, and the password three
// times that.
TEST(PasswordStrength, CharacterFigureEqualsTheEntropyOfEveryPasswordTheGeneratorCanMake) {
  const struct {
    const char* Name;
    bool Digits, DoubleDigits, NoSimilar;
    const char* Custom;
    int32_t Length;
    const char* Format;  // nullptr: no format
    int64_t Asked;
  } cases[] = {
      // "a" twice; a stray byte, a cut-off sequence and a literal U+FFFD all come out as U+FFFD.
      {"DuplicatesAndBadBytesMerge", false, false, false, "aab\xFF\xEF\xBF\xBD\xC3", 3, nullptr, 0},
      {"DoubledDigitsWithoutLookAlikes", true, true, true, "", 2, nullptr, 0},
      {"WholeNonAsciiCharacters", false, false, false, "\xC3\xA4\xC3\xB6\xF0\x9F\x94\x91", 3, nullptr, 0},
      {"FormatPlacesFewerThanTheLength", false, false, false, "abc", 4, "2-1", 3},
      {"FormatAsksForMoreThanTheLength", false, false, false, "ab", 3, "{4-4}", 8},
      {"FreeGroupsShareTheLength", false, false, false, "xyz", 3, "*-*", 3},
      {"FormatWithoutGroupsPlacesNothing", false, false, false, "ab", 2, "--", 0},
  };
  for (const auto& c : cases) {
    TPwdGenCharacters gen;
    gen.SetUseDigits(c.Digits);
    gen.SetDoubleProbabilityOfDigits(c.DoubleDigits);
    gen.SetNoSimilarChars(c.NoSimilar);
    gen.SetUseCustomChars(true);
    gen.SetCustomChars(c.Custom);
    gen.PasswordLength = c.Length;
    gen.UsePasswordFormat = c.Format != nullptr;
    gen.PasswordFormat = c.Format ? c.Format : "";

    const TStrength strength = CharactersStrength(gen);
    const auto bound = static_cast<uint32_t>(positions(gen.GetCharacters()));
    EXPECT_NEAR(strength.Bits, bruteForceEntropy(gen, [&](const auto&) { return bound; }), 1e-9) << c.Name;
    EXPECT_EQ(strength.UsesFormat, c.Format != nullptr) << c.Name;
    if (c.Format) {
      EXPECT_EQ(strength.Format.Asked, c.Asked) << c.Name;
      EXPECT_EQ(strength.Format.Mismatch(c.Length), c.Asked != c.Length) << c.Name;
    }
  }
}

// Extras can reach the same place by two routes, and the figure has to allow for it. Without a
// delimiter, a digit behind the first word and one in front of the second give the same text; with
// "-" between the words this takes the symbol "-" itself, as in "ab--ab".
TEST(PasswordStrength, PassphraseFigureEqualsTheEntropyOfEveryPassphraseTheGeneratorCanMake) {
  const std::vector<std::string> catCatDog = {"Cat", "cat", "dog"};
  const std::vector<std::string> twoWords = {"ab", "CD"};
  const std::vector<std::string> oneWord = {"ab"};  // keeps the longer walks short
  const struct {
    const char* Name;
    std::vector<std::string> Words;
    TPwdGenCase Case;
    int32_t NumWords;
    const char* Delimiter;
    bool Extras;
  } cases[] = {
      {"OriginalCaseKeepsCatAndcatApart", catCatDog, pgcNone, 2, "-", false},
      {"LowerCaseMergesCatAndcat", catCatDog, pgcLower, 3, "-", false},
      {"CapitalizeMergesCatAndcat", catCatDog, pwcCapitalize, 2, "", false},
      {"RandomCaseMergesAcrossAndWithinLines", {"Cat", "cat", "7"}, pgcRandom, 2, "", false},
      {"ExtrasOneWordHyphen", twoWords, pgcNone, 1, "-", true},
      {"ExtrasTwoWordsHyphen", twoWords, pgcNone, 2, "-", true},
      {"ExtrasThreeWordsHyphen", oneWord, pgcNone, 3, "-", true},
      {"ExtrasOneWordNoDelimiter", twoWords, pgcNone, 1, "", true},
      {"ExtrasTwoWordsNoDelimiter", oneWord, pgcNone, 2, "", true},
      {"ExtrasThreeWordsNoDelimiter", oneWord, pgcNone, 3, "", true},
      {"ExtrasOneWordLetterDelimiter", twoWords, pgcNone, 1, "x", true},
      {"ExtrasTwoWordsLetterDelimiter", oneWord, pgcNone, 2, "x", true},
      {"ExtrasThreeWordsLetterDelimiter", oneWord, pgcNone, 3, "x", true},
      {"ExtrasDelimiterOfTwoSymbols", oneWord, pgcNone, 3, "--", true},
      {"ExtrasFourWordsHyphen", oneWord, pgcNone, 4, "-", true},
      {"ExtrasDelimiterIsADigit", oneWord, pgcNone, 2, "1", true},
      {"ExtrasWithRandomCase", {"ab"}, pgcRandom, 1, "-", true},
  };
  for (const auto& c : cases) {
    const TPwdGenWords gen = passphraseGenerator(c.Words, c.Case, c.NumWords, c.Delimiter, c.Extras);
    const double expected = passphraseBruteForceEntropy(gen);
    // List items that merge in the chosen case count as one likelier word: in lower case "Cat",
    // "cat" and "dog" give 2/3 and 1/3, or 0.918 bits a word. Merging alone is not a second
    // reading, so the next check holds for such lists too.
    EXPECT_NEAR(PassphraseBits(gen, WordEntropy(gen.Words, gen.WordCase)), expected, 1e-9) << c.Name;
    EXPECT_TRUE(readsOneWay(gen)) << c.Name;
  }
}

// Where two draws can make one text, the figure is an upper bound, and called one; everywhere
// else it is the entropy of the texts.
TEST(PasswordStrength, PassphraseFigureIsExactWhereTheTextReadsOneWayAndAnUpperBoundElsewhere) {
  const struct {
    const char* Name;
    std::vector<std::string> Words;
    int32_t NumWords;
    const char* Delimiter;
    bool Extras;
    int32_t FewestWordsReadTwoWays;
    double Shown;  // figure as shown; 0: not checked
    double Truth;  // entropy of the texts; 0: not checked
  } cases[] = {
      {"WordsRunTogether", {"a", "b", "ab", "ba"}, 2, "", false, 2, 4.0, 3.75},
      {"OneWordIsAlwaysOneWay", {"a", "b", "ab", "ba"}, 1, "", false, 2, 2.0, 2.0},
      {"DigitWordsAndTheDelimiterAsSymbol", {"1", "2", "x"}, 2, "-", true, 1, 15.6, 0},
      {"RunsOfOnes", {"1", "11", "111", "x", "y"}, 2, "", false, 2, 0, 0},
      // "t-shirt" + "t" + "shirt" and "t" + "shirt" + "t-shirt": one word more, then one fewer.
      {"HyphenatedWordAndItsPartsSwapped", {"t", "shirt", "t-shirt"}, 3, "-", false, 3, 0, 0},
      {"HyphenatedWordTooFewToEvenOut", {"t", "shirt", "t-shirt"}, 2, "-", false, 3, 0, 0},
      {"DelimiterInsideAWordAlone", {"ab", "a-b"}, 2, "-", false, kReadOneWayOnly, 0, 0},
      {"SymbolOnlyAtTheFrontOfAWord", {"ab", "cd"}, 2, "", true, kReadOneWayOnly, 0, 0},
  };
  // In the first case "a" + "ba" and "ab" + "a" both make "aba", and "bab" also comes about twice.
  // Two texts thus have chance 2/16, and the truth is 3.75 bits against a figure of 4. With extras
  // one word can be enough: "1" with a 2 behind it and "2" with a 1 in front are both "12".
  for (const auto& c : cases) {
    const TPwdGenWords gen = passphraseGenerator(c.Words, pgcNone, c.NumWords, c.Delimiter, c.Extras);
    EXPECT_EQ(FewestWordsReadTwoWays(c.Words, c.Delimiter, c.Extras, 1000), c.FewestWordsReadTwoWays) << c.Name;
    const double figure = PassphraseBits(gen, WordEntropy(gen.Words, gen.WordCase));
    const double truth = passphraseBruteForceEntropy(gen);
    if (readsOneWay(gen))
      EXPECT_NEAR(figure, truth, 1e-9) << c.Name;
    else
      EXPECT_GT(figure, truth + 1e-9) << c.Name;
    if (c.Shown > 0) {
      EXPECT_EQ(RoundedBits(figure), c.Shown) << c.Name;
    }
    if (c.Truth > 0) {
      EXPECT_NEAR(truth, c.Truth, 0.005) << c.Name;
    }
  }
}

// Small lists of letters, digits and hyphens, joined in every way: the search calls a figure exact
// exactly when no two draws make the same text.
TEST(PasswordStrength, ReadingCheckAgreesWithEveryTextOfSmallLists) {
  // The seed is fixed and the standard defines the output of mt19937, so with plain remainders the
  // lists are the same on every run and a failure can be repeated.
  std::mt19937 random(20261217);
  const auto pick = [&](size_t Count) { return static_cast<size_t>(random() % Count); };
  const char* const pieces[] = {"a", "b", "1", "-"};
  const char* const delimiters[] = {"", "-", "a", "1-"};
  for (int round = 0; round < 60; ++round) {
    // Rounds with extras use shorter lists and fewer words because the extras multiply the paths:
    // two words drawn from a list of three already give 9 * 2 * 40 * 120 = 86400.
    const bool extras = round % 5 == 0;
    std::vector<std::string> words(2 + pick(extras ? 2 : 3));
    for (std::string& word : words)
      for (size_t length = 1 + pick(3); word.size() < length;) word += pieces[pick(4)];
    const auto numWords = static_cast<int32_t>(1 + pick(extras ? 2 : 3));
    const TPwdGenWords gen = passphraseGenerator(words, pgcNone, numWords, delimiters[pick(4)], extras);
    const double figure = PassphraseBits(gen, WordEntropy(gen.Words, gen.WordCase));
    const double truth = passphraseBruteForceEntropy(gen);
    std::string name = "'" + gen.Delimiter + "' " + std::to_string(numWords) + (extras ? " extras:" : ":");
    for (const std::string& word : words) name += " " + word;
    if (readsOneWay(gen))
      EXPECT_NEAR(figure, truth, 1e-9) << name;
    else
      EXPECT_GT(figure, truth + 1e-9) << name;
  }
}

// With each class at least once, the figure is the entropy of the passwords that hold every
// class, each with its chance among them: the passwords without the rule, filtered and weighed anew.
TEST(PasswordStrength, EachClassAtLeastOnceCountsOnlyThePasswordsThatHoldEveryClass) {
  const struct {
    const char* Name;
    bool Lower, Digits, DoubleDigits, NoSimilar;
    const char* Custom;  // nullptr: no custom characters
    int32_t Length;
    std::vector<std::string> Classes;  // the characters of each chosen class, as the test sees them
  } cases[] = {
      {"DigitsAndCustom", false, true, false, true, "xy", 3, {"23456789", "xy"}},
      {"DoubledDigitsWeighMore", false, true, true, true, "ab", 3, {"23456789", "ab"}},
      {"ACharacterInTwoClassesCountsForBoth", false, true, false, false, "1z", 2, {"1234567890", "1z"}},
      {"ExactlyAsLongAsTheClasses", false, true, false, false, "\xC3\xA4", 2, {"1234567890", "\xC3\xA4"}},
      {"OneClassIsNoRule", false, false, false, false, "abc", 3, {"abc"}},
  };
  for (const auto& c : cases) {
    TPwdGenCharacters gen;
    gen.SetUseLowerLetters(c.Lower);
    gen.SetUseDigits(c.Digits);
    gen.SetDoubleProbabilityOfDigits(c.DoubleDigits);
    gen.SetNoSimilarChars(c.NoSimilar);
    gen.SetUseCustomChars(c.Custom != nullptr);
    gen.SetCustomChars(c.Custom ? c.Custom : "");
    gen.PasswordLength = c.Length;
    // The walk has to happen while the rule is still off. With it on, Generate draws again after a
    // password that lacks a class, and the paths would have no end.
    const auto bound = static_cast<uint32_t>(positions(gen.GetCharacters()));
    std::unordered_map<std::string, double> kept;
    double share = 0;
    for (const auto& [password, probability] : bruteForceOutcomes(gen, [&](const auto&) { return bound; })) {
      // One character may satisfy several classes: with the digits and "1z" as classes, "11" holds
      // both.
      const bool holdsEvery = std::all_of(c.Classes.begin(), c.Classes.end(), [&](const std::string& Class) {
        for (size_t pos = 0; pos < password.size();) {
          const size_t length = utf8::DecodeAt(password, pos).Length;
          if (Class.find(password.substr(pos, length)) != std::string::npos) return true;
          pos += length;
        }
        return false;
      });
      if (!holdsEvery) continue;
      kept[password] = probability;
      share += probability;
    }
    // Scales the chances to the passwords that remain. For ten digits and "ä" at length 2, 20 of
    // 121 passwords hold both classes, so each kept one rises from 1/121 to 1/20, which gives
    // log2(20) = 4.322 bits.
    for (auto& [password, probability] : kept) probability /= share;
    gen.EachClassAtLeastOnce = true;
    EXPECT_NEAR(CharactersStrength(gen).Bits, entropyOf(kept), 1e-9) << c.Name;
    EXPECT_NEAR(ShareHoldingEveryClass(gen.ClassedCharacters(), gen.ChosenClasses(), c.Length), share, 1e-12) << c.Name;
  }
}

TEST(PasswordStrength, FiguresOfTheDefaultParameters) {
  TPwdGenCharacters chars;
  chars.SetUseLowerLetters(true);
  chars.SetUseUpperLetters(true);
  chars.SetUseDigits(true);
  chars.SetDoubleProbabilityOfDigits(true);
  chars.SetNoSimilarChars(true);
  chars.PasswordLength = 10;
  // 47 letters once and 8 digits twice among 63 positions.
  const double perChar = std::log2(63.0) - 16.0 / 63.0;
  // A doubled digit has chance 2/63 and so carries one bit less than a letter. Digits fill 16 of
  // the 63 positions, which takes 16/63 off the average: 5.977 - 0.254 = 5.723 bits a character.
  EXPECT_NEAR(CharactersStrength(chars).Bits, 10 * perChar, 1e-9);
  EXPECT_EQ(RoundedBits(CharactersStrength(chars).Bits), 57.2);
  // With each class at least once: one password in fourteen no longer counts.
  chars.EachClassAtLeastOnce = true;
  EXPECT_EQ(RoundedBits(CharactersStrength(chars).Bits), 57.0);
  EXPECT_NEAR(CharactersStrength(chars).Bits, 57.0098, 1e-4);
  // Passwords without digits make up (47/63)^10 = 0.0534, those without lower case letters
  // (40/63)^10 = 0.0106 and those without upper case (39/63)^10 = 0.0083; the overlaps hardly
  // matter.
  EXPECT_NEAR(1 - ShareHoldingEveryClass(chars.ClassedCharacters(), chars.ChosenClasses(), 10), 0.0722, 1e-4);

  // A list of 7776 distinct words, five of them: 64.6 bits.
  TPwdGenWords words;
  for (int i = 0; i < 7776; ++i) words.Words.push_back("w" + std::to_string(i));
  words.NumWords = 5;
  words.Delimiter = "-";
  const double perWord = WordEntropy(words.Words, pgcNone);
  EXPECT_NEAR(perWord, std::log2(7776.0), 1e-9);
  EXPECT_EQ(RoundedBits(PassphraseBits(words, perWord)), 64.6);
  words.AddRandomDigitAndSymbol = true;
  EXPECT_NEAR(PassphraseBits(words, perWord), 5 * perWord + DigitAndSymbolEntropy(5, "-"), 1e-12);
}

// A certain outcome carries no bits, whether there is nothing to pick or one distinct result. Zero
// words leave the extras nothing to attach to, and a negative length must not turn into a negative
// figure.
TEST(PasswordStrength, NothingToDrawGivesNoBits) {
  EXPECT_EQ(CharacterEntropy(""), 0.0);
  EXPECT_EQ(CharacterEntropy("aaaa"), 0.0);
  EXPECT_EQ(WordEntropy({}, pgcNone), 0.0);
  EXPECT_EQ(WordEntropy({"Same", "same", "SAME"}, pgcUpper), 0.0);
  TPwdGenWords words;
  words.Words = {"a", "b"};
  words.AddRandomDigitAndSymbol = true;
  words.NumWords = 0;
  EXPECT_EQ(PassphraseBits(words, 1.0), 0.0);
  TPwdGenCharacters chars;
  chars.SetUseCustomChars(true);
  chars.SetCustomChars("ab");
  chars.PasswordLength = -3;
  EXPECT_EQ(CharactersStrength(chars).Bits, 0.0);
}

// Asked sums the groups, Placed is what the raw length can fill. "4-*-4" at 6 asks for 8, as the
// free group gets nothing, and places 6; "4-4" at 10 places just 8. The last case needs the 64-bit
// sum: two groups of 2147483647 ask for 4294967294.
TEST(PasswordStrength, FormatUseCountsWhatTheGroupsAskForAtThisLength) {
  const struct {
    const char* Format;
    int32_t Length;
    int64_t Asked;
    int32_t Placed;
  } cases[] = {
      {"{8-4-4-4-12}", 10, 32, 10},
      {"4-*-4", 10, 10, 10},
      {"4-*-4", 6, 8, 6},
      {"12*", 10, 12, 10},
      {"4-4", 10, 8, 8},
      {"", 10, 0, 0},
      {"0-4", 10, 10, 10},
      {"2147483647-2147483647", 5, 4294967294, 5},
  };
  for (const auto& c : cases) {
    const TFormatUse use = FormatUse(c.Format, c.Length);
    EXPECT_EQ(use.Asked, c.Asked) << c.Format << " at " << c.Length;
    EXPECT_EQ(use.Placed, c.Placed) << c.Format << " at " << c.Length;
  }
}

// The level goes by the figure rounded to one decimal, so that it agrees with the number on
// display: 39.94 shows as 39.9 and stays Weak, 39.96 shows as 40.0 and is Fair. The other steps
// lie at 64 and 100.
TEST(PasswordStrength, LevelFollowsTheFigureAsShown) {
  const struct {
    double Bits;
    TStrengthLevel Level;
  } cases[] = {
      {0, TStrengthLevel::Weak},           {39.94, TStrengthLevel::Weak},      {39.96, TStrengthLevel::Fair},
      {63.94, TStrengthLevel::Fair},       {63.96, TStrengthLevel::Strong},    {99.94, TStrengthLevel::Strong},
      {99.96, TStrengthLevel::VeryStrong}, {6000, TStrengthLevel::VeryStrong},
  };
  for (const auto& c : cases) EXPECT_EQ(StrengthLevel(c.Bits), c.Level) << c.Bits;
}
