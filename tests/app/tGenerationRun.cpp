/*
 * These tests follow a password run from start to end: arguments choose a mode, saved settings
 * become bounded parameters, parameters become a generator, the generator fills a list, and the
 * list becomes text. Warnings go to a recording sink, so a test can check the exact messages, or
 * that there were none. Generators are compared through a one-line description of their setup. The
 * global Settings object is shared by the tests that read parameters from it, and they put the
 * defaults back when done.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/uAppFiles.h"
#include "app/uGenerationRun.h"
#include "app/uMessages.h"
#include "storage/uSettings.h"
#include "tScriptedRandom.h"

namespace {

// Stands in for the real message display and keeps warnings in the order they arrive. One sink
// passed to several calls gathers the warnings of all of them.
class TRecordingSink : public TMessageSink {
 public:
  void ShowWarning(const std::string& Message) override { Warnings.push_back(Message); }
  std::vector<std::string> Warnings;
};

}  // namespace

// The match is case-sensitive and looks at the first argument alone, so a switch after "x" leaves
// the mode Interactive. Whatever follows "--file" is taken as the path, even "--help", and a
// missing path gives File mode with an empty path.
TEST(CommandLine, OnlyAnExactFirstArgumentIsASwitch) {
  struct {
    std::vector<std::string> Args;
    TRunMode Mode;
    const char* OutputPath;
  } const cases[] = {
      {{}, TRunMode::Interactive, ""},
      {{"--file", "out.txt", "--clipboard"}, TRunMode::File, "out.txt"},
      {{"--file"}, TRunMode::File, ""},
      {{"--clipboard", "ignored"}, TRunMode::Clipboard, ""},
      {{"--FILE", "out.txt"}, TRunMode::Interactive, ""},
      {{"-file", "out.txt"}, TRunMode::Interactive, ""},
      {{"--file=out.txt"}, TRunMode::Interactive, ""},
      {{"x", "--file", "out.txt"}, TRunMode::Interactive, ""},
      {{"--Clipboard"}, TRunMode::Interactive, ""},
      {{"--help", "--file", "out.txt"}, TRunMode::Help, ""},
      {{"-h"}, TRunMode::Help, ""},
      {{"--version"}, TRunMode::Version, ""},
      {{"--HELP"}, TRunMode::Interactive, ""},
      {{"-help"}, TRunMode::Interactive, ""},
      {{"--h"}, TRunMode::Interactive, ""},
      {{"-v"}, TRunMode::Interactive, ""},
      {{"--LANG=de", "--version"}, TRunMode::Interactive, ""},
      {{"--file", "--help"}, TRunMode::File, "--help"},
  };
  for (const auto& c : cases) {
    const TCommandLine commandLine = ParseCommandLine(c.Args);
    EXPECT_EQ(commandLine.Mode, c.Mode) << ::testing::PrintToString(c.Args);
    EXPECT_EQ(commandLine.OutputPath, c.OutputPath) << ::testing::PrintToString(c.Args);
  }
}

// Numbers outside the range move to the nearest limit, so 5000 passwords become 1000 and a length
// of -3 becomes 1. An unknown generator type or word case falls back to a fixed choice instead: 7
// gives type 1 and 9 gives pgcNone. Blanks around the custom characters must survive.
TEST(ParamsFromSettings, BoundsWhatTheWindowWouldBound) {
  Settings.SetDefaults();
  Settings.GeneratorType = 7;
  Settings.NumberOfPasswords = 5000;
  Settings.PasswordLength = -3;
  Settings.NumberOfWords = 2000000000;
  Settings.WordCase = 9;
  Settings.CustomChars = "  ab ";
  const TPwdGenParams params = ParamsFromSettings();
  EXPECT_EQ(params.GeneratorType, 1);
  EXPECT_EQ(params.NumberOfPasswords, 1000);
  EXPECT_EQ(params.PasswordLength, 1);
  EXPECT_EQ(params.NumberOfWords, 1000);
  EXPECT_EQ(params.WordCase, pgcNone);
  EXPECT_EQ(params.CustomChars, "  ab ");

  // The second round shows that valid choices other than the fallbacks pass through unchanged, and
  // that zero words is raised to 1.
  Settings.GeneratorType = 2;
  Settings.WordCase = pgcRandom;
  Settings.NumberOfWords = 0;
  EXPECT_EQ(ParamsFromSettings().GeneratorType, 2);
  EXPECT_EQ(ParamsFromSettings().WordCase, pgcRandom);
  EXPECT_EQ(ParamsFromSettings().NumberOfWords, 1);
  // Settings outlives the test, so without this reset the odd values would reach later tests in
  // the same process. EXPECT failures do not leave the function, so the line is still reached
  // after one.
  Settings.SetDefaults();
}

// Zero stays zero, a negative time also becomes 0, and 3600 is the last value kept as it is: 3601
// and the largest 32-bit number both give 3600.
TEST(ClipboardClearSeconds, BoundsTheSavedTimeToAnHour) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 0},       {30, 30},           {3600, 3600},
                                               {3601, 3600}, {2147483647, 3600}, {-5, 0}};
  for (const auto& [saved, used] : cases) {
    Settings.ClearClipboardAfter = saved;
    EXPECT_EQ(ClipboardClearSeconds(), used) << saved;
  }
  Settings.SetDefaults();
}

namespace {

// What a generator was set up with, as one line that shows every difference at a glance.
std::string describe(TPwdGen& Generator) {
  const std::string format = Generator.UsePasswordFormat ? "format " + Generator.PasswordFormat : "no format";
  // A pointer dynamic_cast gives null for another type, so the checks fall through from characters
  // to words to the final text.
  if (auto* characters = dynamic_cast<TPwdGenCharacters*>(&Generator))
    return "characters [" + characters->GetCharacters() + "] length " + std::to_string(characters->PasswordLength) +
           ", " + format;
  if (auto* words = dynamic_cast<TPwdGenWords*>(&Generator)) {
    std::string list;
    // The comma goes in only once the list has text, so alpha and beta become "alpha,beta" with no
    // leading comma.
    for (const auto& word : words->Words) list += (list.empty() ? "" : ",") + word;
    // The word case is printed as its number, so the expected lines below depend on the values of
    // the constants: 3 for pwcCapitalize and 4 for pgcRandom.
    return "words [" + list + "] count " + std::to_string(words->NumWords) + " delimiter [" + words->Delimiter +
           "] case " + std::to_string(words->WordCase) + (words->AddRandomDigitAndSymbol ? " extras" : " no extras") +
           ", " + format;
  }
  return "unknown generator";
}

// A word list in a file of its own, removed with the object.
class TWordListFile {
 public:
  explicit TWordListFile(const std::string& Text) {
    char pattern[] = "/tmp/quenvar-words-XXXXXX";
    // mkstemp writes the unique name over the X characters, which is why the pattern is a writable
    // array and not a pointer to a literal.
    const int fd = mkstemp(pattern);
    if (fd < 0) throw std::runtime_error("cannot create a temporary file");
    // Only the name is needed from here on, because the text is written through a stream that
    // opens the path again.
    close(fd);
    m_path = pattern;
    // The temporary stream is closed at the end of this statement, so the whole text is in the
    // file before the constructor returns. Binary mode keeps the line breaks as given.
    std::ofstream(m_path, std::ios::binary) << Text;
  }
  ~TWordListFile() { std::remove(m_path.c_str()); }
  // A copy would hold the same path, and the first of the two to be destroyed would delete the
  // file under the other.
  TWordListFile(const TWordListFile&) = delete;
  TWordListFile& operator=(const TWordListFile&) = delete;
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

}  // namespace

TEST(CreateGenerator, CarriesEveryParameterToTheGenerator) {
  // This object must outlive the loop, since the cases hold just its path. The closing line break
  // must not add a third, empty word.
  const TWordListFile wordList("alpha\nbeta\n");
  // Each case starts from default parameters and changes a few, so its entry shows only what
  // differs.
  const auto params = [](auto change) {
    TPwdGenParams p;
    change(p);
    return p;
  };
  const struct {
    const char* Name;
    TPwdGenParams Params;
    std::string Expected;
  } cases[] = {
      {"Defaults", TPwdGenParams{},
       "characters [abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ2345678923456789] length 10, no format"},
      {"LookAlikesKeptDigitsOnce", params([](TPwdGenParams& p) {
         p.NoSimilarChars = false;
         p.DoubleDigitProbability = false;
         p.PasswordLength = 7;
       }),
       "characters [abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890] length 7, no format"},
      {"DigitsTwiceLookAlikesKept", params([](TPwdGenParams& p) {
         p.UseLowerLetters = p.UseUpperLetters = false;
         p.NoSimilarChars = false;
       }),
       "characters [12345678901234567890] length 10, no format"},
      {"LettersWithoutLookAlikesCustomAndFormat", params([](TPwdGenParams& p) {
         // Look-alikes are dropped from the built-in letters only: "l" is missing between k and m,
         // yet the custom "l" is still appended at the end.
         p.UseUpperLetters = p.UseDigits = false;
         p.UseCustomChars = true;
         p.CustomChars = "l€";
         p.UseCustomFormat = true;
         p.CustomFormat = "4-*-4";
         p.PasswordLength = 12;
       }),
       "characters [abcdefghjkmnpqrstuvwxyzl€] length 12, format 4-*-4"},
      {"CustomCharactersAndFormatSwitchedOff", params([](TPwdGenParams& p) {
         // Custom text and format are filled in but their switches stay at the default, so neither
         // may show up in the result.
         p.UseDigits = false;
         p.CustomChars = "€";
         p.CustomFormat = "4-*-4";
       }),
       "characters [abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ] length 10, no format"},
      {"Words", params([&](TPwdGenParams& p) {
         p.GeneratorType = 2;
         p.WordListName = wordList.Path();
         p.NumberOfWords = 3;
         p.WordDelimiter = " · ";
         p.WordCase = pwcCapitalize;
         p.AddRandomDigitAndSymbol = true;
         p.UseCustomFormat = true;  // a character-mode setting: words are never formatted
         p.CustomFormat = "4-*-4";
       }),
       "words [alpha,beta] count 3 delimiter [ · ] case 3 extras, no format"},
      {"WordsPlain", params([&](TPwdGenParams& p) {
         p.GeneratorType = 2;
         p.WordListName = wordList.Path();
         p.WordDelimiter = "";
         p.WordCase = pgcRandom;
       }),
       "words [alpha,beta] count 5 delimiter [] case 4 no extras, no format"},
  };
  for (const auto& c : cases) {
    TRecordingSink messages;
    const auto generator = CreateGenerator(c.Params, messages);
    // ASSERT ends the test here, because the next line dereferences the pointer.
    ASSERT_TRUE(generator) << c.Name;
    EXPECT_EQ(describe(*generator), c.Expected) << c.Name;
    EXPECT_TRUE(messages.Warnings.empty()) << c.Name;
  }
}

TEST(GeneratePasswords, NoCharactersShowsTheWarningAndKeepsTheList) {
  TPwdGenParams params;
  params.UseLowerLetters = params.UseUpperLetters = params.UseDigits = false;
  params.UseCustomChars = true;  // but nothing in it
  std::vector<std::string> lines{"kept"};
  TRecordingSink messages;
  EXPECT_FALSE(GeneratePasswords(params, lines, messages));
  EXPECT_EQ(lines, std::vector<std::string>{"kept"});
  EXPECT_EQ(messages.Warnings,
            std::vector<std::string>{
                "Selected parameters do not allow any characters to be used for generation of passwords."});
}

// Each class at least once: every password holds a lower and an upper letter and a digit; a length
// shorter than the classes, or a set where such passwords are too rare to draw, is refused at once.
TEST(GeneratePasswords, EachClassAtLeastOnceHoldsEveryClassOrIsRefusedAtOnce) {
  TPwdGenParams params;
  params.EachClassAtLeastOnce = true;
  // Three is the smallest length that fits the three classes, so each password must hold exactly
  // one character of each.
  params.PasswordLength = 3;
  params.NumberOfPasswords = 1000;
  std::vector<std::string> lines;
  TRecordingSink messages;
  ASSERT_TRUE(GeneratePasswords(params, lines, messages));
  ASSERT_EQ(lines.size(), 1000u);
  for (const std::string& line : lines) {
    EXPECT_NE(line.find_first_of(LowerLetterChars), std::string::npos) << line;
    EXPECT_NE(line.find_first_of(UpperLetterChars), std::string::npos) << line;
    EXPECT_NE(line.find_first_of(DigitChars), std::string::npos) << line;
  }

  // Two characters cannot hold three classes. The list must stay untouched on refusal, so it is
  // refilled with a marker first.
  params.PasswordLength = 2;
  lines = {"kept"};
  EXPECT_FALSE(GeneratePasswords(params, lines, messages));
  EXPECT_EQ(lines, std::vector<std::string>{"kept"});
  // One custom character standing at 500,000 positions of the set beside 16 of digits: passwords of
  // two characters that hold both are too rare to wait for.
  params.UseLowerLetters = params.UseUpperLetters = false;
  // Now there are two classes, so length 2 passes the length check and the rarity check has to
  // refuse. The chance is 2 × 500000 × 16 / 500016², about 1 in 15,600.
  params.UseCustomChars = true;
  params.CustomChars = std::string(500000, 'x');
  EXPECT_FALSE(GeneratePasswords(params, lines, messages));
  EXPECT_EQ(messages.Warnings,
            (std::vector<std::string>{
                "Each class at least once needs a password length of at least 3.",
                "Each class at least once: too few passwords of this length hold every class to draw them."}));
  // A custom format decides the classes itself: the rule does not apply.
  params.UseCustomFormat = true;
  params.CustomFormat = "2";
  EXPECT_TRUE(GeneratePasswords(params, lines, messages));
}

TEST(GeneratePasswords, OnlyTheLastPasswordLosesItsTrailingBlanks) {
  // The script deals two values per password: 0,1 gives "a ", 1,0 gives " a" and 0,1 gives "a "
  // again. Only that last one is cut to "a"; the first keeps its trailing blank, and the leading
  // blank of the second stays.
  TPwdGenParams params;
  params.UseLowerLetters = params.UseUpperLetters = params.UseDigits = false;
  params.UseCustomChars = true;
  params.CustomChars = "a ";
  params.PasswordLength = 2;
  params.NumberOfPasswords = 3;
  // RandomBetween(1, 2): raw 0 is "a", raw 1 is the blank.
  TScriptedRandom script({0, 1, 1, 0, 0, 1});
  std::vector<std::string> lines{"old"};
  TRecordingSink messages;
  ASSERT_TRUE(GeneratePasswords(params, lines, messages));
  EXPECT_EQ(lines, (std::vector<std::string>{"a ", " a", "a"}));
  EXPECT_TRUE(messages.Warnings.empty());
}

// Parameters are passed directly here, without the bounding that ParamsFromSettings does, so type
// 0 really reaches the generator choice.
TEST(GeneratePasswords, AnUnknownGeneratorTypeMakesNothingAndSaysNothing) {
  TPwdGenParams params;
  params.GeneratorType = 0;
  std::vector<std::string> lines{"kept"};
  TRecordingSink messages;
  EXPECT_FALSE(GeneratePasswords(params, lines, messages));
  EXPECT_EQ(lines, std::vector<std::string>{"kept"});
  EXPECT_TRUE(messages.Warnings.empty());
}

// The clipboard gets the lines joined, a saved list or standard output each line ended, both by
// the chosen line break.
TEST(PasswordList, LinesAreJoinedOrEndedByTheChosenLineBreak) {
  // The empty middle entry must still count as a line, which gives two breaks in a row. An empty
  // list gives empty text in both forms, with no lone line break.
  const std::vector<std::string> lines = {"ab", "", "c\xE2\x82\xAC"};
  EXPECT_EQ(PasswordListText(lines, TLineBreak::CRLF), "ab\r\n\r\nc\xE2\x82\xAC");
  EXPECT_EQ(PasswordListText(lines, TLineBreak::LF), "ab\n\nc\xE2\x82\xAC");
  EXPECT_EQ(PasswordListBytes(lines, TLineBreak::CRLF), "ab\r\n\r\nc\xE2\x82\xAC\r\n");
  EXPECT_EQ(PasswordListBytes(lines, TLineBreak::LF), "ab\n\nc\xE2\x82\xAC\n");
  EXPECT_EQ(PasswordListText({}, TLineBreak::LF), "");
  EXPECT_EQ(PasswordListBytes({}, TLineBreak::LF), "");
}
