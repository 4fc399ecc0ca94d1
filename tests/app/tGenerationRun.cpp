#include <gtest/gtest.h>

#include <vector>

#include "app/uAppFiles.h"
#include "app/uGenerationRun.h"
#include "app/uMessages.h"
#include "storage/uSettings.h"
#include "tScriptedRandom.h"

namespace {

class TRecordingSink : public TMessageSink {
 public:
  void ShowWarning(const std::string& Message) override { Warnings.push_back(Message); }
  std::vector<std::string> Warnings;
};

}  // namespace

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
  };
  for (const auto& c : cases) {
    const TCommandLine commandLine = ParseCommandLine(c.Args);
    EXPECT_EQ(commandLine.Mode, c.Mode) << ::testing::PrintToString(c.Args);
    EXPECT_EQ(commandLine.OutputPath, c.OutputPath) << ::testing::PrintToString(c.Args);
  }
}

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

  Settings.GeneratorType = 2;
  Settings.WordCase = pgcRandom;
  Settings.NumberOfWords = 0;
  EXPECT_EQ(ParamsFromSettings().GeneratorType, 2);
  EXPECT_EQ(ParamsFromSettings().WordCase, pgcRandom);
  EXPECT_EQ(ParamsFromSettings().NumberOfWords, 1);
  Settings.SetDefaults();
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

TEST(GeneratePasswords, OnlyTheLastPasswordLosesItsTrailingBlanks) {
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

TEST(GeneratePasswords, AnUnknownGeneratorTypeMakesNothingAndSaysNothing) {
  TPwdGenParams params;
  params.GeneratorType = 0;
  std::vector<std::string> lines{"kept"};
  TRecordingSink messages;
  EXPECT_FALSE(GeneratePasswords(params, lines, messages));
  EXPECT_EQ(lines, std::vector<std::string>{"kept"});
  EXPECT_TRUE(messages.Warnings.empty());
}
