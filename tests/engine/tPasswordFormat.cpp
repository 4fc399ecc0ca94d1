#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/uPasswordFormat.h"

namespace {

// A raw password whose characters show their own positions: "ABCDEFGHIJ" for 10.
std::string raw(int Length) {
  std::string text;
  for (int i = 0; i < Length; ++i) text += static_cast<char>('A' + i);
  return text;
}

struct TFormatCase {
  const char* Name;
  const char* Format;
  int RawLength;
  std::vector<int32_t> GroupLengths;
  const char* Expected;
};

const TFormatCase kFormatCases[] = {
    {"FixedFreeFixed", "4-*-4", 10, {4, 2, 4}, "ABCD-EF-GHIJ"},
    {"TwoFreeGroups", "2-*-*-2", 10, {2, 3, 3, 2}, "AB-CDE-FGH-IJ"},
    {"GuidShapeRunsShort", "{8-4-4-4-12}", 10, {8, 4, 4, 4, 12}, "{ABCDEFGH-IJ---}"},
    {"ThreeStars", "*-*-*", 10, {3, 4, 3}, "ABC-DEFG-HIJ"},
    {"SurplusRawDropped", "4-4", 10, {4, 4}, "ABCD-EFGH"},
    {"ZeroRunIsFree", "0-4", 10, {6, 4}, "ABCDEF-GHIJ"},
    {"NoShareWhenFixedExceedRaw", "12*", 10, {12, 0}, "ABCDEFGHIJ"},
    {"LiteralsOnly", "abc", 10, {}, "abc"},
    {"HalfRoundsDownToEven", "*-*", 5, {2, 3}, "AB-CDE"},
    {"HalfRoundsUpToEven", "*-*", 7, {4, 3}, "ABCD-EFG"},
    {"EmptyFormat", "", 10, {}, ""},
    {"EmptyRawKeepsLiterals", "{8-4-4-4-12}", 0, {8, 4, 4, 4, 12}, "{----}"},
    {"TrailingDigitsAreAGroup", "ab3", 10, {3}, "abABC"},
    {"OverflowingRunVanishes", "x99999999999y", 10, {}, "xy"},
    {"LeadingZeros", "007", 10, {7}, "ABCDEFG"},
    {"NonAsciiLiteralKeepsPlace", "§4", 4, {4}, "§ABCD"},
    {"FiveStarsFourRaw", "*-*-*-*-*", 4, {1, 1, 1, 0, 1}, "A-B-C--D"},
    {"TildeIsAnOrdinaryLiteral", "2~2", 4, {2, 2}, "AB~CD"},
    {"NonAsciiDigitsAreLiterals", "٣2", 4, {2}, "٣AB"},
};

}  // namespace

TEST(PasswordFormat, LaysRawCharactersIntoTheFormat) {
  for (const auto& c : kFormatCases) {
    const std::string rawText = raw(c.RawLength);
    const TPwdFormat fmt = ParsePasswordFormat(c.Format, c.RawLength);
    std::vector<int32_t> lengths;
    for (const auto& group : fmt.Groups) lengths.push_back(group.Length);
    EXPECT_EQ(lengths, c.GroupLengths) << c.Name;
    EXPECT_EQ(FormatPassword(c.Format, rawText), c.Expected) << c.Name;
  }
}

TEST(PasswordFormat, GroupsRecordTheirPlaceAmongTheLiterals) {
  const TPwdFormat fmt = ParsePasswordFormat("{8-4}12*", 30);
  EXPECT_EQ(fmt.Template, "{-}");
  // A run directly followed by a star makes two groups at the same place, the fixed one first.
  const std::vector<TPwdFmtHolder> expected{{2, 8}, {3, 4}, {4, 12}, {4, 6}};
  EXPECT_EQ(fmt.Groups, expected);
}

TEST(PasswordFormat, CountsCharactersNotBytes) {
  // Raw characters of two and four bytes are distributed and kept whole.
  EXPECT_EQ(FormatPassword("*-*", "äöü😀"), "äö-ü😀");
  EXPECT_EQ(FormatPassword("é1ü*", "😀ab"), "é😀üab");
}

TEST(PasswordFormat, FixedGroupsThatWrapThe32BitSumStillTakeOnlyWhatExists) {
  // The fixed lengths add up beyond 2^31 - 1; the raw password simply runs out in the first group.
  EXPECT_EQ(FormatPassword("2147483647-2147483647-*", raw(10)), "ABCDEFGHIJ--");
  // The sum wraps to -2, so the free group in front is given 10 + 2 and takes the whole raw
  // password; without the wrap it would get nothing and the first fixed group would take it all.
  const TPwdFormat fmt = ParsePasswordFormat("*-2147483647-2147483647", 10);
  EXPECT_EQ(fmt.Groups, (std::vector<TPwdFmtHolder>{{1, 12}, {2, 2147483647}, {3, 2147483647}}));
  EXPECT_EQ(FormatPassword("*-2147483647-2147483647", raw(10)), "ABCDEFGHIJ--");
}

TEST(PasswordFormat, AnInvalidByteIsALiteralOfItsOwn) {
  // "\xC6" and "\x82" would make U+0182 side by side; a group between them keeps them apart, and
  // each counts as one character of the template.
  const TPwdFormat fmt = ParsePasswordFormat(
      "0\xC6"
      "0\x82",
      3);
  EXPECT_EQ(fmt.Template, "\xC6\x82");
  EXPECT_EQ(fmt.Groups, (std::vector<TPwdFmtHolder>{{1, 2}, {2, 1}}));
  EXPECT_EQ(FormatPassword("0\xC6"
                           "0\x82",
                           "abc"),
            "ab\xC6"
            "c\x82");
  // A lead byte cut off from its continuation bytes by a group, and a byte that starts nothing.
  EXPECT_EQ(FormatPassword("\xE2"
                           "1\x82\x82",
                           "xy"),
            "\xE2"
            "x\x82\x82");
  EXPECT_EQ(FormatPassword("\xFF"
                           "2\xE2\x82",
                           "xyz"),
            "\xFF"
            "xy\xE2\x82");
}
