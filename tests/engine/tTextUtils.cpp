/*
 * Checks case conversion of UTF-8 text and of line lists, the search for repeated lines, and the
 * joining of lines. Random case is tested in two ways: a scripted generator fixes the result
 * letter by letter, and repeated runs on the ordinary generator assert only what must hold
 * whatever is drawn.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/uTextUtils.h"
#include "engine/uUtf8.h"
#include "tScriptedRandom.h"

TEST(TextCase, MapsEveryCharacterLanguageNeutrally) {
  struct {
    const char* Input;
    const char* Upper;
    const char* Lower;
  } const cases[] = {
      {"straße", "STRASSE", "straße"}, {"ÀÉÎ", "ÀÉÎ", "àéî"},
      {"Iİıi", "IİII", "ii̇ıi"},  // no Turkish rules: I lowers to i, İ to i + combining dot
      {"ΣΑΣ", "ΣΑΣ", "σασ"},     // character by character: no final sigma
      {"a1-€_z", "A1-€_Z", "a1-€_z"},  {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextToUpper(c.Input), c.Upper) << c.Input;
    EXPECT_EQ(TextToLower(c.Input), c.Lower) << c.Input;
  }
}

TEST(TextCase, InvalidBytesPassUnchanged) {
  // C3 wants a continuation byte and gets "(", FF never occurs in UTF-8, and E2 82 is a three-byte
  // sequence cut off by the end. The letters around them must still change case.
  const std::string text = "a\xC3(b\xFFz\xE2\x82";
  EXPECT_EQ(TextToUpper(text), "A\xC3(B\xFFZ\xE2\x82");
  EXPECT_EQ(TextToLower("A\x80Z"), "a\x80z");
}

TEST(TextCase, RandomCaseDrawsOncePerCharacter) {
  TScriptedRandom script({0, 1, 0, 0, 1, 0});
  // true (0) upper, false (1) lower; the digit, the dash and ß each cost a draw too.
  EXPECT_EQ(TextToRandomCase("abc1-ß"),
            "Ab"
            "C1-SS");
  // Six characters use up six values. A seventh draw would have thrown from the script, so the
  // count is exact.
  EXPECT_EQ(script.Remaining(), 0u);
}

TEST(TextCase, RandomCaseKeepsLengthAndNonLetters) {
  const std::string text = "Quenvar 2026 €!";
  for (int i = 0; i < 20; ++i) {
    const std::string mixed = TextToRandomCase(text);
    ASSERT_EQ(utf8::CountChars(mixed), utf8::CountChars(text));
    EXPECT_EQ(TextToLower(mixed), TextToLower(text));
    // The seven letters take one byte each, so byte offset 7 is the space after the word.
    EXPECT_EQ(mixed.substr(7), text.substr(7));
  }
}

TEST(TextCase, ListConversionsKeepEveryLine) {
  std::vector<std::string> lines{"abc", "", "Straße", ""};
  ListToUpper(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"ABC", "", "STRASSE", ""}));
  ListToLower(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"abc", "", "strasse", ""}));
  ListToRandomCase(lines);
  EXPECT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "");
}

TEST(LinesAreUnique, ReportsTheLastLineThatHasATwin) {
  struct {
    const char* Name;
    std::vector<std::string> Lines;
    bool SkipEmpty;
    bool Unique;
    const char* Duplicate;
  } const cases[] = {
      {"Empty", {}, true, true, ""},
      {"OneLine", {"a"}, true, true, ""},
      {"TwoPairs", {"a", "b", "a", "b"}, true, false, "b"},
      {"LastTwinNotLastPair", {"a", "b", "b", "a", "c"}, true, false, "a"},
      {"EmptyLinesSkipped", {"x", "", ""}, true, true, ""},
      {"EmptyLinesCounted", {"x", "", ""}, false, false, ""},
      {"CaseMatters", {"abc", "x", "ABC"}, true, true, ""},
      {"BlankIsNotEmpty", {" ", "a", " "}, true, false, " "},
  };
  for (const auto& c : cases) {
    // Shows that the call overwrites the output even when it finds no twin. In EmptyLinesCounted
    // the twin is itself "", so only the return value tells the two outcomes apart.
    std::string duplicate = "stale";
    EXPECT_EQ(LinesAreUnique(c.Lines, c.SkipEmpty, duplicate), c.Unique) << c.Name;
    EXPECT_EQ(duplicate, c.Duplicate) << c.Name;
  }
}

TEST(LinesToText, JoinsWithCrLfWithoutTrailingBreak) {
  EXPECT_EQ(LinesToText({"a", "", "b"}), "a\r\n\r\nb");
  EXPECT_EQ(LinesToText({}), "");
}
