/*
 * Checks the version and build date from the stored numbers to the text shown. The expected
 * version is parsed here from the QUENVAR_VERSION macro and compared with what TVersionInfo and
 * GetFileVersion report. The cache is tested with readers that count their calls, so that a
 * repeated read would show.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <sstream>
#include <stdexcept>
#include <string>

#include "info/uVersionInfo.h"

namespace {

using namespace std::chrono;

// The version the project declares, read independently of the unit: "1.0.0" is 1.0.0.0.
TFileVersion declaredVersion() {
  std::istringstream parts(QUENVAR_VERSION);
  // Parts that the macro lacks stay 0, and those after the fourth are ignored: "3.1.5" gives 3, 1,
  // 5, 0.
  uint16_t numbers[4] = {};
  std::string part;
  for (int i = 0; i < 4 && std::getline(parts, part, '.'); ++i) numbers[i] = static_cast<uint16_t>(std::stoul(part));
  return {numbers[0], numbers[1], numbers[2], numbers[3]};
}

struct TVersionTextCase {
  TFileVersion Version;
  const char* Text;
  const char* Label;
};

TEST(VersionString, ShowsReleaseAndBuildOnlyWhenNeeded) {
  const TVersionTextCase cases[] = {
      {{3, 1, 0, 0}, "3.1", ""},
      {{3, 1, 5, 0}, "3.1.5", ""},
      {{3, 1, 0, 4}, "3.1.0.4 Beta", "Beta"},
      {{1, 0, 0, 0}, "1.0", ""},
      {{0, 0, 0, 0}, "0.0", ""},
      {{2, 10, 7, 9}, "2.10.7.9 Beta", "Beta"},
      {{65535, 65535, 65535, 65535}, "65535.65535.65535.65535 Beta", "Beta"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(GetVersionString(c.Version), c.Text);
    EXPECT_EQ(GetVersionLabel(c.Version), c.Label);
  }
}

TEST(VersionInfo, FixedInfoNeedsASuccessfulLoad) {
  TVersionInfo versionInfo;
  EXPECT_FALSE(versionInfo.Loaded());
  // Caught by hand because the message is checked too, not only the type.
  try {
    versionInfo.GetFixedInfo();
    FAIL() << "GetFixedInfo before Load must raise";
  } catch (const EVersionInfo& error) {
    EXPECT_STREQ(error.what(), "Version information is not loaded.");
  }

  versionInfo.Load();
  ASSERT_TRUE(versionInfo.Loaded());
  EXPECT_EQ(info::FileVersionFromFixedInfo(versionInfo.GetFixedInfo()), declaredVersion());

  // Unload brings back the state before Load, so GetFixedInfo works only between the two.
  versionInfo.Unload();
  EXPECT_FALSE(versionInfo.Loaded());
  EXPECT_THROW(versionInfo.GetFixedInfo(), EVersionInfo);
}

// Each 32-bit half holds two 16-bit numbers, the higher first: 0x00030001 is 3 and 1, 0x00050004
// is 5 and 4. The second check uses the largest words to show that none spills into its neighbour.
TEST(VersionInfo, FixedInfoHalvesSplitIntoHighAndLowWords) {
  EXPECT_EQ(info::FileVersionFromFixedInfo({0x00030001, 0x00050004}), (TFileVersion{3, 1, 5, 4}));
  EXPECT_EQ(info::FileVersionFromFixedInfo({0xFFFF0000, 0x0000FFFF}), (TFileVersion{65535, 0, 0, 65535}));
}

TEST(VersionInfo, RunningProgramReportsTheDeclaredVersion) {
  EXPECT_EQ(GetFileVersion(), declaredVersion());
  EXPECT_EQ(GetVersionString(), GetVersionString(declaredVersion()));
}

TEST(FileVersionCache, ReadsOnceAndKeepsTheResult) {
  int reads = 0;
  info::TFileVersionCache cache([&] {
    ++reads;
    return TFileVersion{3, 1, 0, 4};
  });
  EXPECT_EQ(cache.Get(), (TFileVersion{3, 1, 0, 4}));
  EXPECT_EQ(cache.Get(), (TFileVersion{3, 1, 0, 4}));
  EXPECT_EQ(reads, 1);
}

// The failed attempt counts as the one read. The second call neither throws nor tries again, but
// returns four zeros.
TEST(FileVersionCache, FailedReadReachesTheFirstCallerOnlyThenGivesZero) {
  int reads = 0;
  info::TFileVersionCache cache([&]() -> TFileVersion {
    ++reads;
    throw std::runtime_error("no version resource");
  });
  EXPECT_THROW(cache.Get(), std::runtime_error);
  EXPECT_EQ(cache.Get(), TFileVersion{});
  EXPECT_EQ(GetVersionString(cache.Get()), "0.0");
  EXPECT_EQ(reads, 1);
}

TEST(BuildDate, FormatsAsYearMonthDayWithLeadingZeros) {
  EXPECT_EQ(FormatDate(year{2024} / 3 / 7), "2024-03-07");
  EXPECT_EQ(FormatDate(year{1999} / 12 / 31), "1999-12-31");
  // The year is padded to four digits as well.
  EXPECT_EQ(FormatDate(year{987} / 1 / 1), "0987-01-01");
}

// Today's date where this runs, as the build writes its own date.
year_month_day localToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 mean March 2024.
  return year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday;
}

TEST(BuildDate, IsAValidDateNotLaterThanToday) {
  // Both dates are local: east of UTC, just after midnight, the UTC date is still yesterday.
  const year_month_day built = GetBuildDate();
  // Stops here on an invalid date, since converting one to sys_days gives no meaningful day to
  // compare.
  ASSERT_TRUE(built.ok());
  EXPECT_LE(sys_days(built), sys_days(localToday()));
  // The lower bound catches a date that is valid but far too early, which the check against today
  // would accept.
  EXPECT_GE(built.year(), year{2024});
}

}  // namespace
