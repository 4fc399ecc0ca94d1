/*
 * Tests how TStrengthMeter turns password parameters into a figure in bits or a message, and how
 * often it repeats work to get there. The fixture points the process-wide word list folder at a
 * temporary one, where tests write small lists whose entropy can be worked out by hand. Measure()
 * is then called on one meter with changing parameters, and the counters ListLoads(),
 * DistributionBuilds() and ReadingChecks() show what was reused. The last test measures the lists
 * beside the program instead.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "app/uStrengthMeter.h"
#include "i18n/uResourceStrings.h"
#include "wordlists/uWordLists.h"

namespace {

class StrengthMeterTest : public ::testing::Test {
 protected:
  // mkdtemp() fills in the six X in place, so the name is copied to m_folder only afterwards. The
  // previous folder is kept for TearDown() to put back.
  void SetUp() override {
    std::string pattern = testing::TempDir() + "quenvar-strength-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    m_folder = pattern;
    m_previousFolder = GetWordListsFolder();
    SetWordListsFolder(m_folder);
  }
  // The contents go first, because rmdir() removes only an empty folder. Removing a name the test
  // never created just fails, unnoticed. A test that writes a list under another name has to add
  // it here.
  void TearDown() override {
    SetWordListsFolder(m_previousFolder);
    std::remove(path("cats.wordlist").c_str());
    std::remove(path("header.wordlist").c_str());
    rmdir(path("sub.wordlist").c_str());
    rmdir(m_folder.c_str());
  }

  std::string path(const std::string& Name) const { return m_folder + "/" + Name; }
  // Modified is a fixed time, so a rewrite changes the time stamp only when a test asks for it.
  // The stream is a temporary that is closed at the end of its statement; setting the time before
  // that would let the final write replace it.
  void write(const std::string& Name, const std::string& Text, time_t Modified = 1'000'000'000) const {
    std::ofstream(path(Name), std::ios::binary) << Text;
    const timespec times[2] = {{Modified, 0}, {Modified, 0}};
    utimensat(AT_FDCWD, path(Name).c_str(), times, 0);
  }

  static TPwdGenParams words(const std::string& ListName, TPwdGenCase Case = pgcNone) {
    TPwdGenParams params;
    params.GeneratorType = 2;
    params.WordListName = ListName;
    params.WordCase = Case;
    return params;
  }

  std::string m_folder;
  std::string m_previousFolder;
};

}  // namespace

TEST_F(StrengthMeterTest, WithoutAFigureTellsWhatGeneratingWouldSay) {
  // The line starting with ### and the blank lines yield no words, so the list counts as empty
  // although the file is not.
  write("header.wordlist", "### only a header\r\n\r\n   \r\n");
  mkdir(path("sub.wordlist").c_str(), 0700);
  TPwdGenParams noCharacters;
  noCharacters.UseLowerLetters = noCharacters.UseUpperLetters = noCharacters.UseDigits = false;
  TPwdGenParams noGenerator;
  noGenerator.GeneratorType = 0;
  const struct {
    const char* Name;
    TPwdGenParams Params;
    std::string Message;
  } cases[] = {
      {"NoCharacters", noCharacters, ResString(rs::sNoPasswordCharacters)},
      {"NoListName", words(" \t"), ResString(rs::sNoWordListSelected)},
      {"MissingList", words("nothing"),
       FormatMessage(ResString(rs::sWordListFileNotFound), m_folder + "/nothing.wordlist")},
      {"FolderIsNoList", words("sub"), FormatMessage(ResString(rs::sWordListFileNotFound), path("sub.wordlist"))},
      {"EmptyList", words("header"), ResString(rs::sWordListIsEmpty)},
      {"NoGeneratorType", noGenerator, ""},
  };
  TStrengthMeter meter;
  for (const auto& c : cases) {
    const TStrengthReport report = meter.Measure(c.Params);
    EXPECT_FALSE(report.Figure) << c.Name;
    EXPECT_EQ(report.Message, c.Message) << c.Name;
  }
}

TEST_F(StrengthMeterTest, CharacterFigureOfTheDefaultsAndTheFormatTrap) {
  TStrengthMeter meter;
  TPwdGenParams params;
  TStrengthReport report = meter.Measure(params);
  ASSERT_TRUE(report.Figure);
  EXPECT_EQ(RoundedBits(report.Figure->Bits), 57.2);
  EXPECT_FALSE(report.Figure->UsesFormat);

  params.UseCustomFormat = true;
  // The groups ask for 8 + 4 + 4 + 4 + 12 = 32 characters, which does not match a length of 10,
  // yet the bits stay what they were without a format.
  params.CustomFormat = "{8-4-4-4-12}";
  report = meter.Measure(params);
  ASSERT_TRUE(report.Figure);
  EXPECT_TRUE(report.Figure->UsesFormat);
  EXPECT_EQ(report.Figure->Format.Asked, 32);
  EXPECT_TRUE(report.Figure->Format.Mismatch(10));
  EXPECT_EQ(RoundedBits(report.Figure->Bits), 57.2);

  params.CustomFormat = "4-4";  // two raw characters are dropped
  // This measurement is not assigned, so report still holds the 57.2 bits from above. Eight of ten
  // characters are left, hence the factor 0.8.
  EXPECT_NEAR(meter.Measure(params).Figure->Bits, 0.8 * report.Figure->Bits, 1e-9);
}

TEST_F(StrengthMeterTest, ReadsAListOncePerFileAndWorksOutEachCaseOnce) {
  write("cats.wordlist", "Cat\ncat\ndog\n");
  TStrengthMeter meter;
  TPwdGenParams params = words("cats", pgcLower);
  params.NumberOfWords = 2;
  // In lower case the list reads cat, cat, dog, so cat has probability 2/3 and dog 1/3. That is
  // log2(3) - 2/3, about 0.918 bits a word and 1.837 for two.
  const double lowerBits = 2 * (std::log2(3.0) - 2.0 / 3.0);
  EXPECT_NEAR(meter.Measure(params).Figure->Bits, lowerBits, 1e-9);

  // Other controls change nothing that was read or worked out.
  for (const char* delimiter : {"", "x", "--"}) {
    params.WordDelimiter = delimiter;
    params.AddRandomDigitAndSymbol = !params.AddRandomDigitAndSymbol;
    params.NumberOfWords = 3;
    ASSERT_TRUE(meter.Measure(params).Figure);
  }
  EXPECT_EQ(meter.ListLoads(), 1);
  EXPECT_EQ(meter.DistributionBuilds(), 1);
  EXPECT_EQ(meter.ReadingChecks(), 4);  // the first delimiter and the three after it

  params.AddRandomDigitAndSymbol = false;
  params.NumberOfWords = 2;
  params.WordCase = pgcNone;
  // With the case left alone Cat and cat differ, so three words are equally likely. This builds
  // the second distribution; going back to lower case finds the first still kept.
  EXPECT_NEAR(meter.Measure(params).Figure->Bits, 2 * std::log2(3.0), 1e-9);
  params.WordCase = pgcLower;
  EXPECT_NEAR(meter.Measure(params).Figure->Bits, lowerBits, 1e-9);
  EXPECT_EQ(meter.ListLoads(), 1);
  EXPECT_EQ(meter.DistributionBuilds(), 2);

  // A new modification time, at the same size, reads the file again; so does another size.
  write("cats.wordlist", "Cat\nrat\ndog\n", 1'000'000'100);
  // The size is still 12 bytes, but with rat for the second cat the words differ even in lower
  // case: 3.17 bits instead of 1.837.
  EXPECT_NEAR(meter.Measure(params).Figure->Bits, 2 * std::log2(3.0), 1e-9);
  EXPECT_EQ(meter.ListLoads(), 2);
  write("cats.wordlist", "Cat\nrat\ndog\nemu\n", 1'000'000'100);
  EXPECT_NEAR(meter.Measure(params).Figure->Bits, 2 * std::log2(4.0), 1e-9);
  EXPECT_EQ(meter.ListLoads(), 3);

  // While another name is typed the list is kept; a list that went away is reported, and read
  // afresh when it is back changed.
  params.WordListName = "cat";
  EXPECT_FALSE(meter.Measure(params).Figure);
  params.WordListName = "cats";
  EXPECT_TRUE(meter.Measure(params).Figure);
  EXPECT_EQ(meter.ListLoads(), 3);
  std::remove(path("cats.wordlist").c_str());
  EXPECT_FALSE(meter.Measure(params).Figure);
  write("cats.wordlist", "Cat\nrat\n", 1'000'000'200);
  // Two words give one bit a draw, and two are drawn. The failed tries in between did not count as
  // loads.
  EXPECT_NEAR(meter.Measure(params).Figure->Bits, 2.0, 1e-9);
  EXPECT_EQ(meter.ListLoads(), 4);
}

TEST_F(StrengthMeterTest, FigureIsAnUpperBoundWhereTwoDrawsMakeTheSameText) {
  write("cats.wordlist", "a\nb\nab\nba\n");
  TStrengthMeter meter;
  TPwdGenParams params = words("cats");
  params.WordDelimiter = "";
  params.AddRandomDigitAndSymbol = false;
  const struct {
    int32_t NumWords;
    const char* Delimiter;
    bool UpperBound;
  } cases[] = {
      {1, "", false},  // one word is one text
      {2, "", true},   // "ab" + "a" and "a" + "ba"
      {1000, "", true},
      {2, "-", false},
      {1000, "-", false},
  };
  for (const auto& c : cases) {
    params.NumberOfWords = c.NumWords;
    params.WordDelimiter = c.Delimiter;
    const TStrengthReport report = meter.Measure(params);
    ASSERT_TRUE(report.Figure);
    EXPECT_EQ(report.Figure->UpperBound, c.UpperBound) << c.NumWords << " '" << c.Delimiter << "'";
    // Four distinct words give 2 bits a draw, so 2000 for 1000 words. The delimiter changes only
    // the UpperBound flag, not the bits.
    EXPECT_NEAR(report.Figure->Bits, 2.0 * c.NumWords, 1e-9);
  }
  EXPECT_EQ(meter.ReadingChecks(), 2);  // once per delimiter, whatever the number of words

  // A character password is always counted exactly.
  params.GeneratorType = 1;
  EXPECT_FALSE(meter.Measure(params).Figure->UpperBound);
}

// The lists that come with the program make distinct texts of distinct draws with a visible
// delimiter, so their figures are exact.
TEST_F(StrengthMeterTest, ShippedListsGiveExactFigures) {
  const std::filesystem::path shipped = std::filesystem::path(QUENVAR_EXE).parent_path() / "Words";
  SetWordListsFolder(shipped.string() + "/");
  int lists = 0;
  for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
    // Each entry of the folder is taken for a list. The count checked at the end also keeps an
    // empty folder from passing untested.
    ++lists;
    TStrengthMeter meter;
    TPwdGenParams params = words(entry.path().stem().string());
    params.NumberOfWords = 1000;
    for (int wordCase = pgcNone; wordCase <= pgcRandom; ++wordCase)
      for (const char* delimiter : {"-", " "})
        for (bool extras : {false, true}) {
          params.WordCase = wordCase;
          params.WordDelimiter = delimiter;
          params.AddRandomDigitAndSymbol = extras;
          const TStrengthReport report = meter.Measure(params);
          ASSERT_TRUE(report.Figure) << report.Message;
          EXPECT_FALSE(report.Figure->UpperBound)
              << params.WordListName << " case " << wordCase << " '" << delimiter << "' extras " << extras;
        }
  }
  EXPECT_EQ(lists, 5);
}
