/*
 * Pins down which value is found for a section and key in INI text, and which strings count as a
 * 32-bit integer. Each table row is parsed afresh and asked for one key; std::nullopt stands for a
 * key that is not found, as distinct from one with an empty value. ParseInt32 is tested on its
 * own, so blanks that the INI reader strips around a value have to be refused there.
 */
#include <gtest/gtest.h>

#include "storage/uIniFile.h"
#include "tTestHelpers.h"

using storage::test::rowName;

namespace {

struct TIniCase {
  const char* Name;
  const char* Text;
  const char* Section;
  const char* Key;
  std::optional<std::string> Expected;
};

// The first match wins for sections as well as keys. In FirstSectionWins, [GENERAL] repeats
// [General] and is not searched, so B is not found although the text holds B=3. A bracket left
// open starts no section, so Main still belongs to General in that row.
const TIniCase iniCases[] = {
    {"Plain", "[General]\r\nPasswordLength=12\r\n", "General", "PasswordLength", "12"},
    {"NamesIgnoreLetterCase", "[general]\npasswordlength=12\n", "GENERAL", "PasswordLength", "12"},
    {"BlanksAndControlsStripped", " \t[General] \x01\n \tKey \t=\t value \x1F\r\n", "General", "Key", "value"},
    {"InnerBlanksKept", "[General]\nKey= a  b \n", "General", "Key", "a  b"},
    {"SplitAtFirstEquals", "[General]\nKey=a=b=\n", "General", "Key", "a=b="},
    {"EmptyValuePresent", "[General]\nKey=\n", "General", "Key", ""},
    {"QuotesKept", "[General]\nKey=\" x \"\n", "General", "Key", "\" x \""},
    {"BackslashContinuesNothing", "[General]\nKey=ab\\\nNext=1\n", "General", "Key", "ab\\"},
    {"KeyAfterBackslashLine", "[General]\nKey=ab\\\nNext=1\n", "General", "Next", "1"},
    {"CrOnlyLineBreaks", "[General]\rA=1\rB=2\r", "General", "B", "2"},
    {"CommentIsNoKey", "[General]\n;Key=x\n", "General", "Key", std::nullopt},
    {"IndentedComment", "[General]\n  ; Key=x\n", "General", "; Key", std::nullopt},
    {"SemicolonInValueKept", "[General]\nKey=a;b\n", "General", "Key", "a;b"},
    {"KeyBeforeFirstSection", "Key=x\n[General]\n", "General", "Key", std::nullopt},
    {"LineWithoutEquals", "[General]\nKey\n", "General", "Key", std::nullopt},
    {"FirstKeyWins", "[General]\nKey=1\nKEY=2\n", "General", "Key", "1"},
    {"FirstSectionWins", "[General]\nA=1\n[GENERAL]\nA=2\nB=3\n", "General", "B", std::nullopt},
    {"OtherSectionNotSearched", "[General]\nA=1\n[Location]\nMain=1\n", "General", "Main", std::nullopt},
    {"UnclosedBracketIsNoSection", "[General]\n[Location\nMain=1\n", "General", "Main", "1"},
    {"MissingSection", "[General]\nA=1\n", "Location", "A", std::nullopt},
    {"EmptyText", "", "General", "A", std::nullopt},
};

class IniRead : public testing::TestWithParam<TIniCase> {};

TEST_P(IniRead, FindsTheValue) {
  const TIniCase& c = GetParam();
  EXPECT_EQ(TIniFile::FromText(c.Text).Read(c.Section, c.Key), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, IniRead, testing::ValuesIn(iniCases), rowName);

// The limits are tested on both sides: 2147483647 is taken and 2147483648 refused rather than
// wrapped. Leading zeros stay decimal, so "007" is 7.
TEST(ParseInt32, AcceptsOnlyASignAndDecimalDigitsInRange) {
  const std::pair<const char*, std::optional<int32_t>> cases[] = {
      {"0", 0},
      {"-3", -3},
      {"+7", 7},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<int32_t>::min()},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+-1", std::nullopt},
      {"abc", std::nullopt},
      {"1x", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"0x10", std::nullopt},
      {"$10", std::nullopt},
      {"1.5", std::nullopt},
  };
  // The quotes in the message make " 1" and "1 " distinguishable when a row fails.
  for (const auto& [text, expected] : cases) EXPECT_EQ(storage::ParseInt32(text), expected) << '"' << text << '"';
}

}  // namespace
