/*
 * Tests passphrase generation by feeding scripted random values and comparing the exact text. The
 * scripts pin down the order of draws: the words, each followed by its case if that is random,
 * then the order of the two extras and the word, character and side of each. Checking that no
 * scripted value remains catches a draw that was left out. The rest covers the helpers for
 * joining, inserting, changing case and listing the case names.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/uPasswordGenerator.h"
#include "i18n/uResourceStrings.h"
#include "tScriptedRandom.h"

// Scripted raw values: RandomBetween(0, n - 1) with v picks item v, RandomBetween(1, m) with k
// picks character k + 1, RandomBoolean with 0 gives true and with 1 false.

namespace {

TPwdGenWords makeGenerator(std::vector<std::string> Words, int32_t NumWords, std::string Delimiter,
                           TPwdGenCase WordCase = pgcNone, bool Extras = false) {
  TPwdGenWords gen;
  gen.Words = std::move(Words);
  gen.NumWords = NumWords;
  gen.Delimiter = std::move(Delimiter);
  gen.WordCase = WordCase;
  gen.AddRandomDigitAndSymbol = Extras;
  return gen;
}

}  // namespace

TEST(PwdGenWords, JoinsScriptedWordsWithTheDelimiter) {
  const std::vector<std::string> abc = {"alpha", "beta", "gamma"};
  const struct {
    const char* Name;
    std::vector<std::string> Words;
    int32_t NumWords;
    const char* Delimiter;
    std::vector<uint32_t> Draws;
    const char* Expected;
  } cases[] = {
      {"DrawOrder", abc, 4, " · ", {2, 0, 1, 2}, "gamma · alpha · beta · gamma"},
      {"EmptyDelimiterRunsWordsTogether", abc, 2, "", {1, 1}, "betabeta"},
      {"OneWordListStillDrawsPerWord", {"ice cream"}, 3, "-", {0, 0, 0}, "ice cream-ice cream-ice cream"},
      {"NoWordsWanted", abc, 0, "-", {}, ""},
      {"NegativeNumWords", abc, -2, "-", {}, ""},
      {"EmptyList", {}, 3, "-", {}, ""},
  };
  // The cases with an empty script have nothing to pick, whereas a list of one word still uses up
  // a value per word.
  for (const auto& c : cases) {
    auto gen = makeGenerator(c.Words, c.NumWords, c.Delimiter);
    TScriptedRandom script(c.Draws);
    gen.Prepare();
    EXPECT_EQ(gen.Generate(), c.Expected) << c.Name;
    EXPECT_EQ(script.Remaining(), 0u) << c.Name;
  }
}

TEST(PwdGenWords, RandomCaseDrawsRightAfterEachWord) {
  auto gen = makeGenerator({"Abc", "dEf"}, 2, "-", pgcRandom);
  // Word 0 then lower, word 1 then upper.
  TScriptedRandom script({0, 0, 1, 1});
  // For the case draw, 0 means true and gives lower case, 1 means false and gives upper case.
  EXPECT_EQ(gen.Generate(), "abc-DEF");
  EXPECT_EQ(script.Remaining(), 0u);
}

TEST(PwdGenWords, RandomCaseNeverMixesCaseWithinAWord) {
  auto gen = makeGenerator({"MiXeD"}, 200, " ", pgcRandom);
  bool sawLower = false, sawUpper = false;
  const std::string passphrase = gen.Generate();
  // Each word takes five letters and a space, hence the step of 6. No script is set here; with 200
  // words, missing one of the two cases by chance is practically impossible.
  for (size_t pos = 0; pos < passphrase.size(); pos += 6) {
    const std::string word = passphrase.substr(pos, 5);
    ASSERT_TRUE(word == "mixed" || word == "MIXED") << word;
    (word == "mixed" ? sawLower : sawUpper) = true;
  }
  EXPECT_TRUE(sawLower && sawUpper);
}

TEST(PwdGenWords, DigitAndSymbolTakeEveryPlacementAroundOneWord) {
  // Draws: word, order (0: digit first), then per character: word, character, side (0: after).
  // Digit draw 9 is "0", symbol draw 29 is "~": the last of each set. The case step comes first:
  // capitalized again after the extras, "~0Cat" would lose its capital.
  const struct {
    uint32_t Order, FirstSide, SecondSide;
    const char* Expected;
  } cases[] = {
      {0, 0, 0, "Cat0~"}, {1, 0, 0, "Cat~0"}, {0, 1, 1, "~0Cat"},
      {1, 1, 1, "0~Cat"}, {0, 0, 1, "~Cat0"}, {1, 0, 1, "0Cat~"},
  };
  // The second extra goes outside the first when both take the same side: digit first and both in
  // front gives "0Cat", then "~0Cat". The two combinations left out repeat texts from the table,
  // since on opposite sides the order does not show.
  for (const auto& c : cases) {
    auto gen = makeGenerator({"cAT"}, 1, "-", pwcCapitalize, true);
    const uint32_t first = c.Order == 0 ? 9 : 29, second = c.Order == 0 ? 29 : 9;
    TScriptedRandom script({0, c.Order, 0, first, c.FirstSide, 0, second, c.SecondSide});
    EXPECT_EQ(gen.Generate(), c.Expected);
    EXPECT_EQ(script.Remaining(), 0u) << c.Expected;
  }
}

TEST(PwdGenWords, DigitAndSymbolGoToDrawnWordsAndAreNotWords) {
  auto gen = makeGenerator({"one", "two", "three"}, 3, " ", pgcNone, true);
  // Words 0, 1, 2; digit first: "1" behind word 2; symbol "&" in front of word 0.
  TScriptedRandom script({0, 1, 2, 0, 2, 0, 0, 0, 4, 1});
  // The extras are attached to their words before joining, so no delimiter separates them.
  EXPECT_EQ(gen.Generate(), "&one two three1");
  EXPECT_EQ(script.Remaining(), 0u);
}

TEST(PwdGenWords, InsertRandomCharCountsCodePoints) {
  std::vector<std::string> list = {"w"};
  {
    // Four characters in nine bytes: draw 5 picks the second one.
    TScriptedRandom script({0, 5, 0});
    // With four characters, draw 5 leaves remainder 1 and so picks "ö". Counted in bytes it would
    // pick the sixth of nine, the second half of "ü", and break the text.
    TPwdGenWords::InsertRandomChar(list, "äöü€");
    EXPECT_EQ(script.Remaining(), 0u);
  }
  EXPECT_EQ(list, std::vector<std::string>{"wö"});

  // An empty character set or an empty list has nothing to draw from, so both calls must leave the
  // list as it was.
  TScriptedRandom noDraws({});
  TPwdGenWords::InsertRandomChar(list, "");
  std::vector<std::string> empty;
  TPwdGenWords::InsertRandomChar(empty, DigitChars);
  EXPECT_EQ(list, std::vector<std::string>{"wö"});
  EXPECT_TRUE(empty.empty());
}

// An empty item still counts as an item, so delimiters stand on both sides of it.
TEST(PwdGenWords, JoinWordsPutsTheDelimiterOnlyBetweenItems) {
  EXPECT_EQ(TPwdGenWords::JoinWords({}, "-"), "");
  EXPECT_EQ(TPwdGenWords::JoinWords({"solo"}, "-"), "solo");
  EXPECT_EQ(TPwdGenWords::JoinWords({"a", "", "c"}, "<>"), "a<><>c");
}

TEST(PwdGenWords, SymbolCharsArePrintablePunctuationWithoutQuotes) {
  std::string expected;
  // Of the 94 characters from "!" to "~", 62 are letters or digits and two are quotes, which
  // leaves 30. The order matters as well, since scripted draws pick symbols by position.
  for (char c = 0x21; c < 0x7F; ++c)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '"' && c != '\'') expected += c;
  EXPECT_EQ(SymbolChars, expected);
  EXPECT_EQ(SymbolChars.size(), 30u);
}

TEST(ApplyWordCase, MapsWholeCharacters) {
  const struct {
    const char* Word;
    TPwdGenCase Case;
    const char* Expected;
  } cases[] = {
      {"hELLO", pwcCapitalize, "Hello"}, {"x", pwcCapitalize, "X"},    {"", pwcCapitalize, ""},
      {"éLAN", pwcCapitalize, "Élan"},   {"ßa", pwcCapitalize, "SSa"}, {"Straße", pgcUpper, "STRASSE"},
      {"ÄPFEL Ω", pgcLower, "äpfel ω"},  {"MiXeD", pgcNone, "MiXeD"},  {"MiXeD", static_cast<TPwdGenCase>(7), "MiXeD"},
  };
  for (const auto& c : cases) EXPECT_EQ(ApplyWordCase(c.Word, c.Case), c.Expected) << c.Word << " " << c.Case;
}

TEST(WordCaseList, FillsTranslatedNamesWithTheirValues) {
  SetResString(rs::sCapitalizeWords, "Großschreibung");
  std::vector<TWordCaseItem> items = {{"kept", pgcUpper}};
  FillWordCaseList(items);
  EXPECT_EQ(WordCaseName(pwcCapitalize), "Großschreibung");
  // The strings are shared by the whole process, so they are reset before an assertion can leave
  // the test. The filled list keeps the caption it was given.
  ResetResStrings();

  const std::vector<std::pair<std::string, TPwdGenCase>> expected = {
      {"kept", pgcUpper},
      {"Original", pgcNone},
      {"Lower case", pgcLower},
      {"Upper case", pgcUpper},
      {"Großschreibung", pwcCapitalize},
      {"Random case per word", pgcRandom},
  };
  ASSERT_EQ(items.size(), expected.size());
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].Caption, expected[i].first) << i;
    EXPECT_EQ(items[i].Value, expected[i].second) << i;
  }
  EXPECT_EQ(WordCaseName(pgcRandom), "Random case per word");
  EXPECT_EQ(WordCaseName(static_cast<TPwdGenCase>(5)), "");
}

TEST(WordCaseList, LooksUpValuesAndIndexes) {
  std::vector<TWordCaseItem> items;
  FillWordCaseList(items);
  // The extra item shifts the others by one and makes pgcRandom occur twice, at 0 and 5; the
  // lookup has to return the first. Index 6 is the first one past the end and falls back to
  // pgcNone.
  items.insert(items.begin(), {"first", pgcRandom});

  EXPECT_EQ(WordCaseAt(items, 2), pgcLower);
  EXPECT_EQ(WordCaseAt(items, -1), pgcNone);
  EXPECT_EQ(WordCaseAt(items, 6), pgcNone);
  EXPECT_EQ(IndexOfWordCase(items, pgcRandom), 0);
  EXPECT_EQ(IndexOfWordCase(items, pwcCapitalize), 4);
  EXPECT_EQ(IndexOfWordCase(items, static_cast<TPwdGenCase>(5)), -1);
  EXPECT_EQ(IndexOfWordCase({}, pgcNone), -1);
}
