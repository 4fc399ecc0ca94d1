// The batch mode end to end: the built program in a throw-away application folder, run the way a
// script runs it, with the files it writes checked byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <vector>

#include "tAppFolder.h"

namespace {

const std::string kDefaultSet = "abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";

// The lines of a saved password list; fails the test unless every line ends with CR LF.
std::vector<std::string> savedLines(const std::string& Bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < Bytes.size()) {
    const size_t end = Bytes.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "line without CR LF at byte " << start;
    if (end == std::string::npos) break;
    lines.push_back(Bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::string settingsWith(const std::string& GeneralLines) { return "[General]\r\n" + GeneralLines; }

bool onlyFrom(const std::string& Text, const std::string& Set) {
  return Text.find_first_not_of(Set) == std::string::npos;
}

}  // namespace

TEST(BatchMode, FirstRunWritesFiveDefaultPasswordsAndTheDefaultSettings) {
  TAppFolder app;
  const auto result = app.Run({"--file", "out.txt"});
  EXPECT_EQ(result.ExitCode, 0) << result.StandardError;
  EXPECT_EQ(result.StandardError, "");

  const std::string bytes = app.Read("out.txt");
  EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF");
  const auto lines = savedLines(bytes);
  ASSERT_EQ(lines.size(), 5u);
  for (const auto& line : lines) {
    EXPECT_EQ(line.size(), 10u) << line;
    EXPECT_TRUE(onlyFrom(line, kDefaultSet)) << line;
  }
  EXPECT_EQ(app.Read("Settings.ini"), ReadTestData("settings_default.ini"));
  EXPECT_EQ(app.Mode("out.txt"), 0600u);
}

TEST(BatchMode, SavedSettingsShapeTheList) {
  struct {
    const char* Name;
    std::string Settings;
    size_t Count;
    const char* LinePattern;
  } const cases[] = {
      {"ZeroPasswordsGivesOne", settingsWith("NumberOfPasswords=0\r\n"), 1, "[A-Za-z2-9]{10}"},
      {"FiveThousandGivesAThousand", settingsWith("NumberOfPasswords=5000\r\n"), 1000, "[A-Za-z2-9]{10}"},
      {"UnknownGeneratorTypeMeansCharacters", settingsWith("GeneratorType=7\r\n"), 5, "[A-Za-z2-9]{10}"},
      {"UnreadableLengthKeepsTen", settingsWith("PasswordLength=abc\r\n"), 5, "[A-Za-z2-9]{10}"},
      {"LengthClampedToAThousand", settingsWith("PasswordLength=99999\r\nNumberOfPasswords=2\r\n"), 2,
       "[A-Za-z2-9]{1000}"},
      {"DigitsOnly", settingsWith("UseLowerLetters=0\r\nUseUpperLetters=0\r\nNoSimilarChars=0\r\n"), 5, "[0-9]{10}"},
      {"CustomFormat", settingsWith("UseCustomFormat=1\r\nCustomFormat=4-*-4\r\n"), 5,
       "[A-Za-z2-9]{4}-[A-Za-z2-9]{2}-[A-Za-z2-9]{4}"},
      {"CustomCharactersOnly",
       settingsWith("UseLowerLetters=0\r\nUseUpperLetters=0\r\nUseDigits=0\r\nUseCustomChars=1\r\nCustomChars=€\r\n"), 5,
       "(€){10}"},
  };
  for (const auto& c : cases) {
    TAppFolder app;
    app.Write("Settings.ini", c.Settings);
    const auto result = app.Run({"--file", "out.txt"});
    ASSERT_EQ(result.ExitCode, 0) << c.Name << ": " << result.StandardError;
    const auto lines = savedLines(app.Read("out.txt"));
    EXPECT_EQ(lines.size(), c.Count) << c.Name;
    for (const auto& line : lines) EXPECT_TRUE(std::regex_match(line, std::regex(c.LinePattern))) << c.Name << ": " << line;
  }
}

TEST(BatchMode, BlankPasswordsAtTheEndOfTheListAreDropped) {
  // A set of one blank makes passwords of blanks only; the list loses its trailing blanks and
  // line breaks, so nothing is left and the file is empty. The quoted value keeps the blank.
  TAppFolder app;
  app.Write("Settings.ini",
            settingsWith("UseLowerLetters=0\r\nUseUpperLetters=0\r\nUseDigits=0\r\nUseCustomChars=1\r\nCustomChars=\" \"\r\n"));
  const auto result = app.Run({"--file", "out.txt"});
  EXPECT_EQ(result.ExitCode, 0) << result.StandardError;
  EXPECT_EQ(app.Read("out.txt"), "");
  EXPECT_NE(app.Read("Settings.ini").find("CustomChars=\" \"\r\n"), std::string::npos);
}

TEST(BatchMode, InvalidParametersLeaveTheOutputFileAlone) {
  TAppFolder app;
  app.Write("Settings.ini", settingsWith("UseLowerLetters=0\r\nUseUpperLetters=0\r\nUseDigits=0\r\n"));
  app.Write("out.txt", "previous list\r\n");
  const auto result = app.Run({"--file", "out.txt"});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.StandardError,
            "quenvar: Selected parameters do not allow any characters to be used for generation of passwords.\n");
  EXPECT_EQ(app.Read("out.txt"), "previous list\r\n");
  // The settings were read fine, so they are written back as usual.
  EXPECT_NE(app.Read("Settings.ini").find("UseDigits=0\r\n"), std::string::npos);
}

TEST(BatchMode, ExistingOutputFileIsReplacedAndKeepsItsMode) {
  TAppFolder app;
  app.Write("out.txt", std::string(5000, 'x'));
  ASSERT_EQ(chmod(app.Path("out.txt").c_str(), 0640), 0);
  ASSERT_EQ(app.Run({"--file", "out.txt"}).ExitCode, 0);
  EXPECT_EQ(savedLines(app.Read("out.txt")).size(), 5u);
  EXPECT_EQ(app.Mode("out.txt"), 0640u);
}

TEST(BatchMode, OutputProblemsNameTheFileAndExitWithTwo) {
  TAppFolder app;
  auto result = app.Run({"--file"});
  EXPECT_EQ(result.ExitCode, 2);
  EXPECT_EQ(result.StandardError, "quenvar: --file needs the path of the output file\n");

  result = app.Run({"--file", "no/such/folder/out.txt"});
  EXPECT_EQ(result.ExitCode, 2);
  EXPECT_NE(result.StandardError.find("\"no/such/folder/out.txt\""), std::string::npos) << result.StandardError;
  EXPECT_NE(result.StandardError.find("No such file or directory"), std::string::npos) << result.StandardError;
}

TEST(BatchMode, UnreadableSettingsStopTheRunAndSurvive) {
  TAppFolder app;
  const std::string settings = settingsWith("PasswordLength=20\r\n");
  app.Write("Settings.ini", settings);
  ASSERT_EQ(chmod(app.Path("Settings.ini").c_str(), 0), 0);
  const auto result = app.Run({"--file", "out.txt"}, /*AsUnprivileged=*/true);
  EXPECT_EQ(result.ExitCode, 3);
  EXPECT_NE(result.StandardError.find(app.Path("Settings.ini")), std::string::npos) << result.StandardError;
  EXPECT_NE(result.StandardError.find("Permission denied"), std::string::npos) << result.StandardError;
  EXPECT_FALSE(app.Exists("out.txt"));
  ASSERT_EQ(chmod(app.Path("Settings.ini").c_str(), 0644), 0);
  EXPECT_EQ(app.Read("Settings.ini"), settings);
}

TEST(BatchMode, StorageIniMovesTheSettings) {
  struct {
    const char* Name;
    std::string StorageIni;
    const char* SettingsPath;
  } const cases[] = {
      {"AppDirMacro", "#APPDIR#Data", "Data/Settings.ini"},
      {"TrailingLineBreakIgnored", "#APPDIR#Data\r\n", "Data/Settings.ini"},
      {"ByteOrderMarkIgnored", "\xEF\xBB\xBF#APPDIR#Data\n", "Data/Settings.ini"},
      {"NestedMissingFolders", "#APPDIR#a/b/#APPNAME#", "a/b/Quenvar/Settings.ini"},
      {"EmptyFileMeansAppFolder", "", "Settings.ini"},
  };
  for (const auto& c : cases) {
    TAppFolder app;
    app.Write("Storage.ini", c.StorageIni);
    const auto result = app.Run({"--file", "out.txt"});
    ASSERT_EQ(result.ExitCode, 0) << c.Name << ": " << result.StandardError;
    EXPECT_EQ(app.Read(c.SettingsPath), ReadTestData("settings_default.ini")) << c.Name;
  }
  // Settings found there are used.
  TAppFolder app;
  app.Write("Storage.ini", "#APPDIR#Data");
  app.Write("Data/Settings.ini", settingsWith("NumberOfPasswords=3\r\n"));
  ASSERT_EQ(app.Run({"--file", "out.txt"}).ExitCode, 0);
  EXPECT_EQ(savedLines(app.Read("out.txt")).size(), 3u);
}
