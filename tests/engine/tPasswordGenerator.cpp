#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/uPasswordGenerator.h"
#include "engine/uUtf8.h"
#include "tScriptedRandom.h"

namespace {

struct TCharacterSetCase {
  const char* Name;
  bool Lower, Upper, Digits, DoubleDigits, NoSimilar, UseCustom;
  const char* Custom;
  const char* Expected;
};

TPwdGenCharacters makeGenerator(const TCharacterSetCase& c) {
  TPwdGenCharacters gen;
  gen.SetUseLowerLetters(c.Lower);
  gen.SetUseUpperLetters(c.Upper);
  gen.SetUseDigits(c.Digits);
  gen.SetDoubleProbabilityOfDigits(c.DoubleDigits);
  gen.SetNoSimilarChars(c.NoSimilar);
  gen.SetUseCustomChars(c.UseCustom);
  gen.SetCustomChars(c.Custom);
  return gen;
}

const TCharacterSetCase kCharacterSets[] = {
    {"Nothing", false, false, false, false, false, false, "", ""},
    {"DoubleWithoutDigitsAddsNothing", true, false, false, true, false, false, "", "abcdefghijklmnopqrstuvwxyz"},
    {"Defaults", true, true, true, true, true, false, "",
     "abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ2345678923456789"},
    {"DigitsTwice", false, false, true, true, false, false, "", "12345678901234567890"},
    {"LookAlikeFilterSparesCustom", false, false, true, false, true, true, "0O", "234567890O"},
    {"CustomIgnoredWhenOff", false, false, false, false, false, false, "xyz", ""},
    {"CustomOnly", false, false, false, false, true, true, "äöü", "äöü"},
};

}  // namespace

TEST(PwdGenCharacters, BuildsTheCharacterSetInClassOrder) {
  for (const auto& c : kCharacterSets) {
    auto gen = makeGenerator(c);
    EXPECT_EQ(gen.GetCharacters(), c.Expected) << c.Name;
  }
  auto defaults = makeGenerator(kCharacterSets[2]);
  EXPECT_EQ(defaults.GetCharacters().size(), 63u);
}

TEST(PwdGenCharacters, SetterDropsTheCachedSetOnlyOnARealChange) {
  TPwdGenCharacters gen;
  gen.SetUseCustomChars(true);
  gen.SetCustomChars("ab");
  EXPECT_EQ(gen.GetCharacters(), "ab");
  EXPECT_EQ(gen.BuildCount(), 1);

  gen.SetCustomChars("ab");
  gen.SetUseCustomChars(true);
  gen.PasswordLength = 99;
  gen.UsePasswordFormat = true;
  EXPECT_EQ(gen.GetCharacters(), "ab");
  EXPECT_EQ(gen.BuildCount(), 1);

  gen.SetCustomChars("abc");
  EXPECT_EQ(gen.GetCharacters(), "abc");
  EXPECT_EQ(gen.BuildCount(), 2);
}

TEST(PwdGenCharacters, DrawsScriptedPositionsOfTheSet) {
  TPwdGenCharacters gen;
  gen.SetUseDigits(true);
  gen.PasswordLength = 4;
  // RandomBetween(1, 10): raw 0 picks "1", raw 9 picks "0", raw 4 picks "5".
  TScriptedRandom script({0, 9, 4, 4});
  gen.Prepare();
  EXPECT_EQ(gen.Generate(), "1055");
  EXPECT_EQ(script.Remaining(), 0u);
}

// A password that lacks a class is drawn again whole: never mended by replacing a character.
TEST(PwdGenCharacters, EachClassAtLeastOnceDrawsWholePasswordsAgainUntilOneHoldsEveryClass) {
  TPwdGenCharacters gen;
  gen.SetUseDigits(true);
  gen.SetUseCustomChars(true);
  gen.SetCustomChars("xy");  // the set: 1234567890xy
  gen.PasswordLength = 3;
  gen.EachClassAtLeastOnce = true;
  // "111" and "xyx" lack a class; "1x5" holds both.
  TScriptedRandom script({0, 0, 0, 10, 11, 10, 0, 10, 4});
  gen.Prepare();
  EXPECT_EQ(gen.Generate(), "1x5");
  EXPECT_EQ(script.Remaining(), 0u);

  // A custom format decides the classes: the rule does not apply, nothing is drawn again.
  gen.UsePasswordFormat = true;
  gen.PasswordFormat = "3";
  TScriptedRandom formatted({0, 0, 0});
  gen.Prepare();
  EXPECT_EQ(gen.Generate(), "111");
}

TEST(PwdGenCharacters, LengthZeroOrNegativeGivesEmptyRawAndTheFormatsLiterals) {
  TPwdGenCharacters gen;
  gen.SetUseLowerLetters(true);
  for (const int length : {0, -3}) {
    gen.PasswordLength = length;
    gen.UsePasswordFormat = false;
    EXPECT_EQ(gen.Generate(), "");
    gen.UsePasswordFormat = true;
    gen.PasswordFormat = "{8-4}";
    EXPECT_EQ(gen.Generate(), "{-}");
  }
}

TEST(PwdGenCharacters, EmptySetGivesEmptyPassword) {
  TPwdGenCharacters gen;
  gen.PasswordLength = 10;
  EXPECT_EQ(gen.Generate(), "");
}

TEST(RandomCharacters, DrawsOnlyFromTheSetAndReachesEveryMember) {
  const std::string set = "abcXYZ019";
  std::map<char, int> seen;
  const std::string password = RandomCharacters(9000, set);
  ASSERT_EQ(password.size(), 9000u);
  for (const char c : password) ++seen[c];
  EXPECT_EQ(seen.size(), set.size());
  for (const auto& [c, count] : seen) EXPECT_NE(set.find(c), std::string::npos) << c;
}

TEST(RandomCharacters, RepeatedCharactersWeighMore) {
  // "a" and "b" occur twice in the set, every other letter once.
  const std::string set = std::string(LowerLetterChars) + "ab";
  std::map<char, int> seen;
  for (const char c : RandomCharacters(280000, set)) ++seen[c];
  const double single = (seen['c'] + seen['d'] + seen['e'] + seen['f']) / 4.0;
  EXPECT_NEAR(seen['a'] / single, 2.0, 0.15);
  EXPECT_NEAR(seen['b'] / single, 2.0, 0.15);
}

TEST(RandomCharacters, NonAsciiCharactersAreDrawnWhole) {
  // Letters with diacritics and an emoji outside the Basic Multilingual Plane: each position is
  // one whole character, never a lone half of one.
  const std::string set = "é€😀";
  {
    TScriptedRandom script({2, 0, 1});
    EXPECT_EQ(RandomCharacters(3, set), "😀é€");
  }
  const std::string password = RandomCharacters(300, set);
  EXPECT_EQ(utf8::CountChars(password), 300u);
  std::set<std::string> distinct;
  for (size_t pos = 0; pos < password.size();) {
    const auto ch = utf8::DecodeAt(password, pos);
    ASSERT_NE(ch.CodePoint, utf8::kInvalid);
    distinct.insert(password.substr(pos, ch.Length));
    pos += ch.Length;
  }
  EXPECT_EQ(distinct, (std::set<std::string>{"é", "€", "😀"}));
}

TEST(RandomCharacters, AnInvalidByteIsDrawnAsAReplacementCharacterOfItsOwn) {
  // "\xC6" and "\x82" are two members of the set; drawn side by side as bytes they would make
  // U+0182, a character the set does not hold. Each is drawn as U+FFFD instead.
  const std::string set =
      "\xC6"
      "A\x82";
  {
    TScriptedRandom script({0, 2, 1});
    EXPECT_EQ(RandomCharacters(3, set), "\uFFFD\uFFFDA");
  }
  const std::string password = RandomCharacters(300, set);
  std::map<char32_t, int> seen;
  for (size_t pos = 0; pos < password.size();) {
    const auto ch = utf8::DecodeAt(password, pos);
    ++seen[ch.CodePoint];
    pos += ch.Length;
  }
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[U'A'] + seen[U'\uFFFD'], 300);

  // The format counts what was drawn: three characters, whatever they are.
  TPwdGenCharacters gen;
  gen.SetUseCustomChars(true);
  gen.SetCustomChars(set);
  gen.PasswordLength = 3;
  gen.UsePasswordFormat = true;
  gen.PasswordFormat = "1-*";
  TScriptedRandom script({0, 2, 1});
  EXPECT_EQ(gen.Generate(), "\uFFFD-\uFFFDA");
}

TEST(RandomCharacters, NothingToDrawGivesEmptyText) {
  EXPECT_EQ(RandomCharacters(0, "abc"), "");
  EXPECT_EQ(RandomCharacters(-1, "abc"), "");
  EXPECT_EQ(RandomCharacters(5, ""), "");
}
