// The batch mode end to end: the built program in a throw-away application folder, run the way a
// script runs it, with the files it writes checked byte for byte.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tAppFolder.h"
#include "tXvfb.h"

using namespace std::string_literals;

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

std::string settingsWith(const std::string& GeneralLines) {
  return "[General]\r\n" + GeneralLines;
}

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
       settingsWith("UseLowerLetters=0\r\nUseUpperLetters=0\r\nUseDigits=0\r\nUseCustomChars=1\r\nCustomChars=€\r\n"),
       5, "(€){10}"},
  };
  for (const auto& c : cases) {
    TAppFolder app;
    app.Write("Settings.ini", c.Settings);
    const auto result = app.Run({"--file", "out.txt"});
    ASSERT_EQ(result.ExitCode, 0) << c.Name << ": " << result.StandardError;
    const auto lines = savedLines(app.Read("out.txt"));
    EXPECT_EQ(lines.size(), c.Count) << c.Name;
    for (const auto& line : lines)
      EXPECT_TRUE(std::regex_match(line, std::regex(c.LinePattern))) << c.Name << ": " << line;
  }
}

TEST(BatchMode, BlankPasswordsAtTheEndOfTheListAreDropped) {
  // A set of one blank makes passwords of blanks only; the list loses its trailing blanks and
  // line breaks, so nothing is left and the file is empty. The quoted value keeps the blank.
  TAppFolder app;
  app.Write("Settings.ini",
            settingsWith(
                "UseLowerLetters=0\r\nUseUpperLetters=0\r\nUseDigits=0\r\nUseCustomChars=1\r\nCustomChars=\" \"\r\n"));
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

TEST(BatchMode, AFailingWriteKeepsThePreviousList) {
  TAppFolder app;
  app.Write("Settings.ini", settingsWith("NumberOfPasswords=1000\r\nPasswordLength=1000\r\n"));
  app.Write("out.txt", "previous list\r\n");
  // A megabyte of passwords against a file-size limit of 64 KiB, which passes on to the program;
  // the limit's signal is left as the shell leaves it, set to end the process.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  const rlimit limit{64 * 1024, old.rlim_max};
  const sighandler_t oldHandler = signal(SIGXFSZ, SIG_DFL);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const auto result = app.Run({"--file", "out.txt"});
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(result.ExitCode, 2);
  EXPECT_EQ(result.StandardError, "quenvar: Cannot write file \"out.txt\": File too large\n");
  EXPECT_EQ(app.Read("out.txt"), "previous list\r\n");
  for (const auto& entry : std::filesystem::directory_iterator(app.Path("")))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST(BatchMode, AnotherUsersFileOrLinkInASharedFolderIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "files of another user need root to be made";
  constexpr uid_t kNobody = 65534;
  TAppFolder app;
  std::filesystem::create_directory(app.Path("shared"));
  ASSERT_EQ(chmod(app.Path("shared").c_str(), 01777), 0);
  app.Write("theirs.txt", "theirs");
  app.Write("shared/out.txt", "theirs");
  ASSERT_EQ(chmod(app.Path("shared/out.txt").c_str(), 0666), 0);
  std::filesystem::create_symlink(app.Path("theirs.txt"), app.Path("shared/link.txt"));
  for (const char* name : {"shared/out.txt", "shared/link.txt"}) {
    ASSERT_EQ(lchown(app.Path(name).c_str(), kNobody, kNobody), 0);
    const auto result = app.Run({"--file", name});
    EXPECT_EQ(result.ExitCode, 2) << name;
    EXPECT_TRUE(result.StandardError.starts_with("quenvar: Cannot write file \"" + std::string(name) + "\": "))
        << result.StandardError;
  }
  EXPECT_EQ(app.Read("shared/out.txt"), "theirs");
  EXPECT_EQ(app.Read("theirs.txt"), "theirs");
}

TEST(BatchMode, SettingsThatCannotBeSavedAreReportedAndTheListIsDelivered) {
  struct {
    const char* Name;
    const char* Reason;
  } const cases[] = {{"LinkToDevNull", "Not a regular file"}, {"ReadOnly", "Permission denied"}};
  for (const auto& c : cases) {
    TAppFolder app;
    if (std::string(c.Name) == "LinkToDevNull") {
      std::filesystem::create_symlink("/dev/null", app.Path("Settings.ini"));
    } else {
      app.Write("Settings.ini", settingsWith("NumberOfPasswords=3\r\n"));
      ASSERT_EQ(chmod(app.Path("Settings.ini").c_str(), 0444), 0);
    }
    const auto result = app.Run({"--file", "out.txt"});
    EXPECT_EQ(result.ExitCode, 0) << c.Name;
    EXPECT_EQ(result.StandardError, "quenvar: Cannot write file \"" + app.Path("Settings.ini") + "\": " + c.Reason +
                                        ". The settings of this run were not saved.\n");
    EXPECT_FALSE(savedLines(app.Read("out.txt")).empty()) << c.Name;
  }
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

// A run killed while it writes leaves no file of passwords behind: the new list and the new
// settings have no name until they are whole. Where the folder lets the run change the file but
// make none, the file is rewritten in place, and a run killed before its first byte changes leaves
// it as it was, no longer and without padding. strace kills the run at the first or second call.
TEST(BatchMode, ARunKilledWhileWritingLeavesNoTemporaryFileAndTheOldFileWhole) {
  constexpr uid_t kNobody = 65534;
  const struct {
    const char* Name;
    const char* Call;
    const char* Output;
    bool InPlace;
    std::optional<std::string> ListBefore;
    std::optional<std::string> SettingsBefore;
    bool ListAfter;
  } cases[] = {
      {"new list", "fsync:when=1", "out.txt", false, std::nullopt, std::nullopt, false},
      {"list replaced", "fsync:when=1", "out.txt", false, "previous list\r\n", std::nullopt, false},
      {"new settings", "fsync:when=2", "out.txt", false, std::nullopt, std::nullopt, true},
      {"list in place", "pwrite64:when=1", "out.txt", true, "previous list\r\n", std::nullopt, false},
      {"settings in place", "pwrite64:when=1", "/dev/null", true, std::nullopt, settingsWith("PasswordLength=10\r\n"),
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.InPlace && geteuid() != 0) continue;  // only root can give the files away
    TAppFolder app;
    if (c.ListBefore) app.Write("out.txt", *c.ListBefore);
    if (c.SettingsBefore) app.Write("Settings.ini", *c.SettingsBefore);
    TRunOptions options;
    options.WorkingFolder = app.Path("");
    if (c.InPlace) {
      // The folder is root's; the files are the run's.
      ASSERT_EQ(chmod(app.Path("").c_str(), 0755), 0);
      for (const char* name : {"out.txt", "Settings.ini"}) {
        if (app.Exists(name)) {
          ASSERT_EQ(chown(app.Path(name).c_str(), kNobody, kNobody), 0);
        }
      }
      options.AsUnprivileged = true;
    }
    const auto result =
        RunProgram("/usr/bin/strace",
                   {"-f", "-qq", "-o", "/dev/null", "-e", std::string("inject=") + c.Call + ":signal=KILL",
                    app.Path("quenvar"), "--file", c.Output},
                   options);
    EXPECT_EQ(result.ExitCode, 128 + SIGKILL) << result.StandardError;
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(app.Path("")))
      if (entry.path().filename().string().find(".tmp") != std::string::npos) {
        left.push_back(entry.path().filename());
      }
    EXPECT_EQ(left, std::vector<std::string>{});
    EXPECT_EQ(app.Exists("out.txt"), c.ListBefore || c.ListAfter);
    if (c.ListBefore) {
      EXPECT_EQ(app.Read("out.txt"), *c.ListBefore);
    }
    EXPECT_EQ(app.Exists("Settings.ini"), c.SettingsBefore.has_value());
    if (c.SettingsBefore) {
      EXPECT_EQ(app.Read("Settings.ini"), *c.SettingsBefore);
    }
  }
}

// A batch run changes no setting: it writes the settings only to fill in what the file lacks, and
// never over a change that the window or another run saved while it ran, here while it waits
// for a reader of its list.
TEST(BatchMode, SettingsSavedElsewhereWhileARunWaitsAreKept) {
  // The run makes itself undumpable: only root sees where it waits.
  if (geteuid() != 0) GTEST_SKIP() << "needs root to see where the run waits";
  std::string saved;
  {
    TAppFolder first;
    ASSERT_EQ(first.Run({"--file", "out.txt"}).ExitCode, 0);
    saved = first.Read("Settings.ini");
  }
  const size_t length = saved.find("PasswordLength=10\r\n");
  ASSERT_NE(length, std::string::npos) << saved;
  const std::string changed = std::string(saved).replace(length, 17, "PasswordLength=13");
  const struct {
    const char* Name;
    std::optional<std::string> AtStart;
  } cases[] = {
      {"as the program saved it", saved},
      {"written by hand", settingsWith("PasswordLength=10\r\n")},
      {"none", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TAppFolder app;
    if (c.AtStart) app.Write("Settings.ini", *c.AtStart);
    ASSERT_EQ(mkfifo(app.Path("list").c_str(), 0600), 0);
    const int run = app.Start({"--file", "list"}, "");
    // A run left waiting for a reader by a failed check would hold the test's output open, and
    // ctest would wait for it too.
    const std::unique_ptr<const int, void (*)(const int*)> stopIfStillRunning(&run, [](const int* pid) {
      if (waitpid(*pid, nullptr, WNOHANG) == 0) {
        kill(*pid, SIGKILL);
        waitpid(*pid, nullptr, 0);
      }
    });
    ASSERT_TRUE(WaitUntil([&] { return WaitsForPipeReader(run); }, 10)) << "the run should wait for a reader";
    app.Write("Settings.ini", changed);
    std::ifstream list(app.Path("list"));
    std::string first;
    std::getline(list, first);
    EXPECT_EQ(first.size(), 11u) << "ten characters and CR";
    EXPECT_EQ(WaitForExit(run, 10), 0);
    EXPECT_EQ(app.Read("Settings.ini"), changed);
  }
}

// A settings file that cannot be read, or is no settings file the program understands, stops the
// run: a list made with the defaults instead would be a wrong result. The file is kept as it is.
TEST(BatchMode, UnreadableSettingsStopTheRunAndSurvive) {
  const struct {
    const char* Name;
    std::string Bytes;
    mode_t Mode;
    const char* Reason;
  } cases[] = {
      {"without permission", settingsWith("PasswordLength=20\r\n"), 0, "Permission denied"},
      {"misspelled section", "[Genral]\r\nPasswordLength=20\r\n", 0644,
       "No [General] or [Location] section: not a settings file of Quenvar"},
      {"UTF-16 without byte-order mark", "[\0G\0e\0n\0e\0r\0a\0l\0]\0"s, 0644,
       "Not text in UTF-8 or UTF-16 with a byte-order mark"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TAppFolder app;
    app.Write("Settings.ini", c.Bytes);
    ASSERT_EQ(chmod(app.Path("Settings.ini").c_str(), c.Mode), 0);
    const auto result = app.Run({"--file", "out.txt"}, /*AsUnprivileged=*/true);
    EXPECT_EQ(result.ExitCode, 3);
    EXPECT_EQ(result.StandardError,
              "quenvar: Cannot read file \"" + app.Path("Settings.ini") + "\": " + c.Reason + "\n");
    EXPECT_FALSE(app.Exists("out.txt"));
    ASSERT_EQ(chmod(app.Path("Settings.ini").c_str(), 0644), 0);
    EXPECT_EQ(app.Read("Settings.ini"), c.Bytes);
  }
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

namespace {

std::vector<std::string> wordsOf(const std::string& WordListBytes) {
  std::vector<std::string> words;
  std::istringstream lines(WordListBytes);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("###", 0) != 0 && !line.empty()) words.push_back(line);
  }
  return words;
}

std::string capitalized(std::string Word) {
  for (auto& c : Word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!Word.empty()) Word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(Word[0])));
  return Word;
}

}  // namespace

TEST(BatchMode, PassphrasesFromTheShippedEffList) {
  TAppFolder app;
  app.Write("Settings.ini", settingsWith("GeneratorType=2\r\nWordListName=eff_large\r\nWordDelimiter=\" \"\r\n"
                                         "WordCase=3\r\nAddRandomDigitAndSymbol=1\r\n"));
  const auto result = app.Run({"--file", "out.txt"});
  ASSERT_EQ(result.ExitCode, 0) << result.StandardError;

  std::set<std::string> known;
  for (const auto& word : wordsOf(app.Read("Words/eff_large.wordlist"))) known.insert(capitalized(word));
  ASSERT_EQ(known.size(), 7776u);
  const std::string digits = "1234567890";
  const std::string symbols = "!#$%&()*+,-./:;<=>?@[\\]^_`{|}~";
  const auto lines = savedLines(app.Read("out.txt"));
  ASSERT_EQ(lines.size(), 5u);
  for (const auto& line : lines) {
    std::vector<std::string> tokens;
    std::istringstream split(line);
    for (std::string token; split >> token;) tokens.push_back(token);
    ASSERT_EQ(tokens.size(), 5u) << line;
    int digitCount = 0;
    int symbolCount = 0;
    for (std::string token : tokens) {
      // The digit and the symbol sit in front of or behind a word, never inside it.
      while (!token.empty() && !std::isalpha(static_cast<unsigned char>(token.front()))) {
        (digits.find(token.front()) != std::string::npos ? digitCount : symbolCount) += 1;
        token.erase(0, 1);
      }
      while (!token.empty() && !std::isalpha(static_cast<unsigned char>(token.back()))) {
        (digits.find(token.back()) != std::string::npos ? digitCount : symbolCount) += 1;
        token.pop_back();
      }
      EXPECT_TRUE(known.count(token)) << token << " in " << line;
    }
    EXPECT_EQ(digitCount, 1) << line;
    EXPECT_EQ(symbolCount, 1) << line;
  }
}

// File names come from outside: what the run writes to the terminal about them cannot steer it
// (retitle the window, clear the screen), and bytes that are no UTF-8 are shown as U+FFFD.
TEST(BatchMode, MessagesShowControlCharactersEscapedAndBrokenTextReplaced) {
  const struct {
    std::string Folder;
    std::string Shown;
  } cases[] = {
      {"\x1b]0;owned\x07\x1b[2J\r", "\\x1b]0;owned\\x07\\x1b[2J\\x0d"},
      {"c1\xc2\x9b"
       "31m\x7f",
       "c1\\u009b31m\\x7f"},
      {"bad\xff\xfe\xc3", "bad\uFFFD\uFFFD\uFFFD"},
      {"line\r\nbreak\ttab", "line\nbreak\ttab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Folder));
    TAppFolder app;
    const auto result = app.Run({"--file", c.Folder + "/out.txt"});
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_EQ(result.StandardError,
              "quenvar: Cannot write file \"" + c.Shown + "/out.txt\": No such file or directory\n");
  }
}

TEST(BatchMode, WordListProblemsAreReported) {
  struct {
    const char* Name;
    std::string Settings;
    std::string Message;  // what follows "quenvar: "; {app} stands for the application folder
  } const cases[] = {
      {"NoListSelected", settingsWith("GeneratorType=2\r\nWordListName=\" \t \"\r\n"), "No word list selected."},
      {"ListNotFound", settingsWith("GeneratorType=2\r\nWordListName=klingon\r\n"),
       "Word list file not found: {app}/Words/klingon.wordlist"},
      {"ListEmpty", settingsWith("GeneratorType=2\r\nWordListName=blank\r\n"), "Word list is empty."},
      {"FolderIsNoFile", settingsWith("GeneratorType=2\r\nWordListName=folder\r\n"),
       "Word list file not found: {app}/Words/folder.wordlist"},
      // A file whose every read fails, even for root. The run makes itself undumpable, so for any
      // other user its /proc/self is root's and the file cannot even be opened.
      {"ListUnreadable", settingsWith("GeneratorType=2\r\nWordListName=unreadable\r\n"),
       "Cannot read file \"{app}/Words/unreadable.wordlist\": "s +
           (geteuid() == 0 ? "Input/output error" : "Permission denied")},
  };
  for (const auto& c : cases) {
    TAppFolder app;
    app.Write("Words/blank.wordlist", "### header only\r\n   \r\n\r\n");
    std::filesystem::create_directory(app.Path("Words/folder.wordlist"));
    std::filesystem::create_symlink("/proc/self/mem", app.Path("Words/unreadable.wordlist"));
    app.Write("Settings.ini", c.Settings);
    app.Write("out.txt", "kept");
    const auto result = app.Run({"--file", "out.txt"});
    std::string expected = c.Message;
    if (const auto at = expected.find("{app}"); at != std::string::npos)
      expected.replace(at, 5, app.Path("").substr(0, app.Path("").size() - 1));
    EXPECT_EQ(result.ExitCode, 1) << c.Name;
    EXPECT_EQ(result.StandardError, "quenvar: " + expected + "\n") << c.Name;
    EXPECT_EQ(app.Read("out.txt"), "kept") << c.Name;
  }
}

// A word list may be named by any path: what is no list of words is refused at once, naming the
// file and why, before a byte of it is read where that could hang or fill the memory.
TEST(BatchMode, WhatIsNoWordListIsRefusedAtOnce) {
  const struct {
    const char* Name;
    std::string List;    // the value of WordListName; {app} stands for the application folder
    std::string Reason;  // what follows the file's name in the message
  } cases[] = {
      {"pipe", "{app}/pipe", "Not a regular file"},
      {"device", "/dev/zero", "Not a regular file"},
      {"NUL bytes", "{app}/binary", "Not a text file (it holds NUL bytes)"},
      {"UTF-16 without byte-order mark", "{app}/utf16", "Not a text file (it holds NUL bytes)"},
      {"3 GB", "{app}/huge", "Too large (3.0 GB; at most 64 MB are read)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TAppFolder app;
    ASSERT_EQ(mkfifo(app.Path("pipe").c_str(), 0600), 0);
    app.Write("binary", "cat\nd\0g\x01\x02\nemu\n"s);
    app.Write("utf16", "c\0a\0t\0\n\0"s);
    app.Write("huge", "cat\n");
    ASSERT_EQ(truncate(app.Path("huge").c_str(), off_t{3} << 30), 0);
    std::string list = c.List;
    if (list.starts_with("{app}/")) list.replace(0, 6, app.Path(""));
    app.Write("Settings.ini", settingsWith("GeneratorType=2\r\nWordListName=" + list + "\r\n"));
    const auto result = app.Run({"--file", "out.txt"});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.StandardError, "quenvar: Cannot read file \"" + list + "\": " + c.Reason + "\n");
    EXPECT_FALSE(app.Exists("out.txt"));
  }
}

// A line break in a delimiter or in the own characters would split a password across lines of the
// list; such a --set is refused, showing where the control character is.
TEST(BatchMode, ASetWithAControlCharacterIsRefused) {
  for (const std::string& keyValue : {std::string("CustomChars=x\ny"), std::string("WordDelimiter=\x1b[2J")}) {
    TAppFolder app;
    const auto result = app.Run({"--file", "out.txt", "--set", keyValue});
    EXPECT_EQ(result.ExitCode, 1);
    std::string shown = keyValue;
    shown.replace(shown.find_first_of("\n\x1b"), 1, shown.find('\n') != std::string::npos ? "\\x0a" : "\\x1b");
    EXPECT_EQ(result.StandardError,
              "quenvar: A control character (such as a line break) in the argument of --set: " + shown + "\n");
    EXPECT_FALSE(app.Exists("out.txt"));
  }
  // A tab is a character a delimiter may well be.
  TAppFolder app;
  ASSERT_EQ(app.Run({"--file", "out.txt", "--set", "GeneratorType=2", "--set", "WordListName=eff_short", "--set",
                     "WordDelimiter=\"\t\""})
                .ExitCode,
            0);
  EXPECT_NE(app.Read("out.txt").find('\t'), std::string::npos);
}

TEST(BatchMode, AWordListNamedByPathIsUsed) {
  TAppFolder app;
  app.Write("lists/mine.txt", "\xEF\xBB\xBF### my words\r\nice cream\r\n");
  app.Write("Settings.ini", settingsWith("GeneratorType=2\r\nNumberOfWords=3\r\nWordListName=" +
                                         app.Path("lists/mine.txt") + "\r\nWordCase=2\r\n"));
  ASSERT_EQ(app.Run({"--file", "out.txt"}).ExitCode, 0);
  const auto lines = savedLines(app.Read("out.txt"));
  ASSERT_EQ(lines.size(), 5u);
  for (const auto& line : lines) EXPECT_EQ(line, "ICE CREAM-ICE CREAM-ICE CREAM");
}

TEST(BatchMode, HelpAndVersionPrintAndEndWithoutTouchingTheSettings) {
  const struct {
    std::vector<std::string> Args;
    bool Help;
  } cases[] = {
      {{"--help"}, true},
      {{"-h"}, true},
      {{"--help", "--file", "out.txt"}, true},
      {{"--version"}, false},
      {{"--version", "--LANG=de"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Args));
    // Settings that cannot be read stop every other run: here they are not even opened.
    TAppFolder unreadable;
    unreadable.Write("Settings.ini", settingsWith("NumberOfPasswords=3\r\n"));
    ASSERT_EQ(chmod(unreadable.Path("Settings.ini").c_str(), 0), 0);
    const auto result = unreadable.Run(c.Args, /*AsUnprivileged=*/true);
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.StandardError, "");
    if (c.Help) {
      EXPECT_TRUE(result.StandardOutput.starts_with("Usage: quenvar")) << result.StandardOutput;
      for (const char* item :
           {"--file PATH", "--clipboard", "--set KEY=VALUE", "--LANG=CODE", "-h, --help", "--version", "man quenvar"})
        EXPECT_NE(result.StandardOutput.find(item), std::string::npos) << item;
      // Every exit code of the batch mode, one to a line.
      for (int code = 0; code <= 4; ++code)
        EXPECT_NE(result.StandardOutput.find("\n  " + std::to_string(code) + "  "), std::string::npos) << code;
    } else {
      EXPECT_TRUE(std::regex_match(result.StandardOutput, std::regex("Quenvar [0-9]+\\.[0-9]+\\.[0-9]+\n")))
          << result.StandardOutput;
      EXPECT_EQ(result.StandardOutput, "Quenvar " QUENVAR_VERSION "\n");
    }
    EXPECT_FALSE(unreadable.Exists("out.txt"));

    // Nor are they written: no settings file, and no folder for it.
    TAppFolder fresh;
    fresh.Write("Storage.ini", "#APPDIR#Data");
    const auto again = fresh.Run(c.Args);
    EXPECT_EQ(again.ExitCode, 0);
    EXPECT_EQ(again.StandardOutput, result.StandardOutput);
    EXPECT_FALSE(fresh.Exists("Data"));
    EXPECT_FALSE(fresh.Exists("Settings.ini"));
  }
}

TEST(BatchMode, VersionOnAFullStandardOutputFails) {
  TAppFolder app;
  TRunOptions options;
  options.WorkingFolder = app.Path("");
  const auto result = RunProgram("/bin/sh", {"-c", "exec \"$0\" --version >/dev/full", app.Path("quenvar")}, options);
  EXPECT_EQ(result.ExitCode, 2);
  EXPECT_EQ(result.StandardError, "quenvar: cannot write to standard output: No space left on device\n");
}

// "-" is standard output, as for any Unix tool: the list and nothing else goes there, messages go to
// standard error, and a file of that name is still reached as "./-".
TEST(BatchMode, ADashWritesTheListToStandardOutput) {
  TAppFolder app;
  auto result = app.Run({"--file", "-", "--set", "NumberOfPasswords=3"});
  ASSERT_EQ(result.ExitCode, 0) << result.StandardError;
  EXPECT_EQ(result.StandardError, "");
  EXPECT_TRUE(std::regex_match(result.StandardOutput, std::regex("([A-Za-z2-9]{10}\r\n){3}"))) << result.StandardOutput;
  EXPECT_FALSE(app.Exists("-"));
  EXPECT_EQ(app.Read("Settings.ini"), ReadTestData("settings_default.ini"));

  result = app.Run({"--file", "-", "--set", "UseLowerLetters=0", "--set", "UseUpperLetters=0", "--set", "UseDigits=0"});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.StandardOutput, "");
  EXPECT_EQ(result.StandardError,
            "quenvar: Selected parameters do not allow any characters to be used for generation of passwords.\n");

  result = app.Run({"--file", "./-"});
  ASSERT_EQ(result.ExitCode, 0) << result.StandardError;
  EXPECT_EQ(result.StandardOutput, "");
  EXPECT_EQ(savedLines(app.Read("-")).size(), 5u);
}

TEST(BatchMode, AStandardOutputThatCannotBeWrittenFails) {
  const struct {
    const char* Redirection;
    const char* Reason;
  } cases[] = {
      {">/dev/full", "No space left on device"},
      {">&-", "Bad file descriptor"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Redirection);
    TAppFolder app;
    TRunOptions options;
    options.WorkingFolder = app.Path("");
    const auto result = RunProgram(
        "/bin/sh", {"-c", std::string("exec \"$0\" --file - ") + c.Redirection, app.Path("quenvar")}, options);
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_EQ(result.StandardError,
              std::string("quenvar: Cannot write the list to standard output: ") + c.Reason + "\n");
    EXPECT_FALSE(app.Exists("-"));
  }
}

// LineBreak=LF ends each password with LF alone, for scripts that capture the list: from the
// settings file or from --set, to a file or to standard output.
TEST(BatchMode, LineBreakLFEndsEachPasswordWithLFAlone) {
  const std::regex endedByLF("([A-Za-z2-9]{10}\n){3}");
  const std::regex endedByCRLF("([A-Za-z2-9]{10}\r\n){3}");
  TAppFolder app;
  const std::string file = settingsWith("NumberOfPasswords=3\r\nLineBreak=LF\r\n");
  app.Write("Settings.ini", file);
  auto result = app.Run({"--file", "out.txt"});
  ASSERT_EQ(result.ExitCode, 0) << result.StandardError;
  EXPECT_TRUE(std::regex_match(app.Read("out.txt"), endedByLF)) << app.Read("out.txt");
  EXPECT_NE(app.Read("Settings.ini").find("\r\nLineBreak=LF\r\n"), std::string::npos) << app.Read("Settings.ini");

  result = app.Run({"--file", "-"});
  ASSERT_EQ(result.ExitCode, 0) << result.StandardError;
  EXPECT_TRUE(std::regex_match(result.StandardOutput, endedByLF)) << result.StandardOutput;

  result = app.Run({"--file", "-", "--set", "linebreak=crlf"});
  ASSERT_EQ(result.ExitCode, 0) << result.StandardError;
  EXPECT_TRUE(std::regex_match(result.StandardOutput, endedByCRLF)) << result.StandardOutput;

  // Given with --set, it holds for this run only.
  TAppFolder fresh;
  result = fresh.Run({"--file", "-", "--set", "LineBreak=LF", "--set", "NumberOfPasswords=3"});
  ASSERT_EQ(result.ExitCode, 0) << result.StandardError;
  EXPECT_TRUE(std::regex_match(result.StandardOutput, endedByLF)) << result.StandardOutput;
  EXPECT_EQ(fresh.Read("Settings.ini"), ReadTestData("settings_default.ini"));
}

TEST(BatchMode, SetChangesTheSettingsOfThisRun) {
  // The file asks for three passwords of twelve; each case overrides some of it.
  const std::string file = settingsWith("NumberOfPasswords=3\r\nPasswordLength=12\r\n");
  const struct {
    const char* Name;
    std::vector<std::string> Sets;
    const char* LinePattern;
  } cases[] = {
      {"Length", {"PasswordLength=16"}, "[A-Za-z2-9]{16}"},
      {"NoDigits", {"UseDigits=0"}, "[A-Za-z]{12}"},
      {"CustomFormat", {"UseCustomFormat=1", "CustomFormat=4-*-4"}, "[A-Za-z2-9]{4}-[A-Za-z2-9]{4}-[A-Za-z2-9]{4}"},
      // Read as the file reads it: quotes, blanks around key and value, the key in any case.
      {"QuotedValue", {"UseCustomFormat=1", "CustomFormat=\"4-*-4\""}, "[A-Za-z2-9]{4}-[A-Za-z2-9]{4}-[A-Za-z2-9]{4}"},
      {"KeyInAnyCaseWithBlanks", {" passwordlength = 7 "}, "[A-Za-z2-9]{7}"},
      {"TheLastOfAKeyWins", {"PasswordLength=5", "PasswordLength=6"}, "[A-Za-z2-9]{6}"},
      {"SignedNumber", {"PasswordLength=+8"}, "[A-Za-z2-9]{8}"},
      {"ClampedLikeTheFile", {"PasswordLength=5000"}, "[A-Za-z2-9]{1000}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TAppFolder app;
    app.Write("Settings.ini", file);
    std::vector<std::string> args = {"--file", "out.txt"};
    for (const auto& set : c.Sets) args.insert(args.end(), {"--set", set});
    const auto result = app.Run(args);
    ASSERT_EQ(result.ExitCode, 0) << result.StandardError;
    EXPECT_EQ(result.StandardError, "");
    const auto lines = savedLines(app.Read("out.txt"));
    EXPECT_EQ(lines.size(), 3u);
    for (const auto& line : lines) EXPECT_TRUE(std::regex_match(line, std::regex(c.LinePattern))) << line;
  }
}

TEST(BatchMode, SetTurnsARunIntoPassphrases) {
  TAppFolder app;
  const auto result = app.Run({"--file", "out.txt", "--set", "GeneratorType=2", "--set", "WordListName=eff_short",
                               "--set", "NumberOfWords=3", "--set", "WordDelimiter=\" \"", "--set", "WordCase=2"});
  ASSERT_EQ(result.ExitCode, 0) << result.StandardError;
  std::set<std::string> known;
  for (auto word : wordsOf(app.Read("Words/eff_short.wordlist"))) {
    for (auto& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    known.insert(word);
  }
  ASSERT_EQ(known.size(), 1296u);
  const auto lines = savedLines(app.Read("out.txt"));
  ASSERT_EQ(lines.size(), 5u);
  for (const auto& line : lines) {
    std::vector<std::string> words;
    std::istringstream split(line);
    for (std::string word; split >> word;) words.push_back(word);
    ASSERT_EQ(words.size(), 3u) << line;
    for (const auto& word : words) EXPECT_TRUE(known.count(word)) << word << " in " << line;
  }
}

TEST(BatchMode, SetIsNeverSaved) {
  TAppFolder app;
  std::string file = ReadTestData("settings_default.ini");
  file.replace(file.find("PasswordLength=10"), 17, "PasswordLength=12");
  app.Write("Settings.ini", file);
  const auto result = app.Run({"--file", "out.txt", "--set", "PasswordLength=20", "--LANG=de", "--set", "UseDigits=0",
                               "--set", "LanguageCode=de", "--set", "CustomChars=\" x \"", "--set", "WordDelimiter="});
  ASSERT_EQ(result.ExitCode, 0) << result.StandardError;
  for (const auto& line : savedLines(app.Read("out.txt")))
    EXPECT_TRUE(std::regex_match(line, std::regex("[A-Za-z]{20}"))) << line;
  EXPECT_EQ(app.Read("Settings.ini"), file);

  // A first run writes the defaults, not the overrides.
  TAppFolder fresh;
  ASSERT_EQ(fresh.Run({"--file", "out.txt", "--set", "NumberOfPasswords=2", "--set", "UseDigits=0"}).ExitCode, 0);
  EXPECT_EQ(savedLines(fresh.Read("out.txt")).size(), 2u);
  EXPECT_EQ(fresh.Read("Settings.ini"), ReadTestData("settings_default.ini"));
}

// A mistyped switch or a stray setting would otherwise make a list with settings the caller did
// not ask for; the run stops before it writes anything, the settings included.
TEST(BatchMode, AnUnknownArgumentStopsTheRunBeforeAnythingIsWritten) {
  const struct {
    std::vector<std::string> Args;
    const char* Message;  // what follows "quenvar: "
  } cases[] = {
      {{"--file", "out.txt", "--sett", "PasswordLength=20"}, "Unknown argument: --sett"},
      {{"--file", "out.txt", "--Set", "PasswordLength=20"}, "Unknown argument: --Set"},
      {{"--file", "out.txt", "PasswordLength=20"}, "Unknown argument: PasswordLength=20"},
      {{"--file", "out.txt", "--set", "UseDigits=0", "--clipboard"}, "Unknown argument: --clipboard"},
      {{"--clipboard", ""}, "Unknown argument: "},
      {{"--file", "out.txt", "--LANG"}, "--LANG needs a language code, such as de or pt_BR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Args));
    TAppFolder app;
    const auto result = app.Run(c.Args);
    EXPECT_EQ(result.ExitCode, 1);
    std::string expected = std::string("quenvar: ") + c.Message;
    if (expected.find("Unknown") != std::string::npos) expected += " (quenvar --help lists the accepted ones)";
    EXPECT_EQ(result.StandardError, expected + "\n");
    EXPECT_FALSE(app.Exists("out.txt"));
    EXPECT_FALSE(app.Exists("Settings.ini"));
  }
  // What the switches take is no unknown argument, whatever it looks like.
  TAppFolder app;
  app.AddShippedLanguages();
  const auto result = app.Run({"--file", "out.txt", "--LANG", "--sett", "--set", "--Set=1", "--lang=de"});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.StandardError, "quenvar: Unbekannte Einstellung in --set: --Set\n");
}

TEST(BatchMode, AWrongSetStopsTheRunBeforeAnythingIsWritten) {
  const struct {
    const char* Name;
    std::vector<std::string> Args;
    const char* Message;  // what follows "quenvar: "
  } cases[] = {
      {"UnknownKey", {"--file", "out.txt", "--set", "PasswordLenght=16"}, "Unknown setting in --set: PasswordLenght"},
      {"LocationIsNoParameter", {"--file", "out.txt", "--set", "Main=0"}, "Unknown setting in --set: Main"},
      {"AfterAGoodOne",
       {"--file", "out.txt", "--set", "UseDigits=0", "--set", " = 1"},
       "Unknown setting in --set:  = 1"},
      {"MissingEquals", {"--file", "out.txt", "--set", "UseDigits"}, "No \"=\" in the argument of --set: UseDigits"},
      {"Dangling",
       {"--file", "out.txt", "--set", "UseDigits=0", "--set"},
       "--set needs an argument of the form Key=Value"},
      // The clipboard is never reached: there is no display here to fail on.
      {"Clipboard", {"--clipboard", "--set", "Colour=red"}, "Unknown setting in --set: Colour"},
      // A value its key cannot take, which the settings file would pass over, named as typed.
      {"NumberWithLetters",
       {"--file", "out.txt", "--set", "PasswordLength=24x"},
       "A whole number from -2147483648 to 2147483647 is needed in --set: PasswordLength=24x"},
      {"EmptyNumber",
       {"--file", "out.txt", "--set", "passwordlength = "},
       "A whole number from -2147483648 to 2147483647 is needed in --set: passwordlength = "},
      {"NumberBeyond32Bits",
       {"--file", "out.txt", "--set", "NumberOfPasswords=99999999999"},
       "A whole number from -2147483648 to 2147483647 is needed in --set: NumberOfPasswords=99999999999"},
      {"FlagAsAWord", {"--file", "out.txt", "--set", "UseDigits=true"}, "0 or 1 is needed in --set: UseDigits=true"},
      {"EmptyFlag",
       {"--file", "out.txt", "--set", "UseDigits=1", "--set", "UseLowerLetters="},
       "0 or 1 is needed in --set: UseLowerLetters="},
      {"ToStandardOutput",
       {"--file", "-", "--set", "AddRandomDigitAndSymbol=yes"},
       "0 or 1 is needed in --set: AddRandomDigitAndSymbol=yes"},
      {"ClipboardFlag",
       {"--clipboard", "--set", "EachClassAtLeastOnce=on"},
       "0 or 1 is needed in --set: EachClassAtLeastOnce=on"},
      {"LineBreakCR", {"--file", "out.txt", "--set", "LineBreak=CR"}, "CRLF or LF is needed in --set: LineBreak=CR"},
      {"LineBreakEscaped", {"--file", "-", "--set", "LineBreak=\\n"}, "CRLF or LF is needed in --set: LineBreak=\\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TAppFolder app;
    const auto result = app.Run(c.Args);
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.StandardError, std::string("quenvar: ").append(c.Message).append("\n"));
    EXPECT_EQ(result.StandardOutput, "");
    EXPECT_FALSE(app.Exists("out.txt"));
    EXPECT_FALSE(app.Exists("-"));
    EXPECT_FALSE(app.Exists("Settings.ini"));
  }

  // A wrong value leaves an existing list and the settings file as they were.
  TAppFolder kept;
  kept.Write("out.txt", "previous list\r\n");
  kept.Write("Settings.ini", settingsWith("PasswordLength=12\r\n"));
  const auto refused = kept.Run({"--file", "out.txt", "--set", "PasswordLength=16", "--set", "UseDigits=true"});
  EXPECT_EQ(refused.ExitCode, 1);
  EXPECT_EQ(kept.Read("out.txt"), "previous list\r\n");
  EXPECT_EQ(kept.Read("Settings.ini"), settingsWith("PasswordLength=12\r\n"));

  // An existing list stays as it was, and the message is in the language asked for, wherever --LANG stands.
  const struct {
    std::vector<std::string> Args;
    const char* Message;
  } translated[] = {
      {{"--file", "out.txt", "--set", "Farbe=rot", "--LANG=de"}, "Unbekannte Einstellung in --set: Farbe"},
      {{"--file", "out.txt", "--LANG", "de", "--set", "Farbe=rot"}, "Unbekannte Einstellung in --set: Farbe"},
      {{"--file", "out.txt", "--set", "UseDigits=true", "--LANG=de"},
       "0 oder 1 wird in --set erwartet: UseDigits=true"},
  };
  for (const auto& c : translated) {
    SCOPED_TRACE(testing::PrintToString(c.Args));
    TAppFolder app;
    app.AddShippedLanguages();
    app.Write("out.txt", "kept");
    const auto result = app.Run(c.Args);
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.StandardError, std::string("quenvar: ") + c.Message + "\n");
    EXPECT_EQ(app.Read("out.txt"), "kept");
  }
}

// A program installed where the user cannot write takes the user's own word lists and
// translations from the data folder (XDG_DATA_HOME), the user's winning over the program's.
TEST(BatchMode, TheUsersOwnWordListsAndTranslationsComeFromTheDataFolder) {
  TAppFolder app;
  app.AddShippedLanguages();
  app.Write("data/Morlaq/Quenvar/Words/mine.wordlist", "alpha\nbravo\n");
  app.Write("data/Morlaq/Quenvar/Languages/Quenvar.de.po",
            "msgid \"\"\nmsgstr \"\"\n\"Language: de\\n\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
            "#: fmain.snopasswordcharacters\nmsgid \"x\"\nmsgstr \"Meine Übersetzung.\"\n");
  TRunOptions options;
  options.WorkingFolder = app.Path("");
  options.Environment = {{"XDG_DATA_HOME", app.Path("data")}};

  auto result = app.Run({"--file", "words.txt", "--set", "GeneratorType=2", "--set", "WordListName=mine", "--set",
                         "NumberOfWords=3", "--set", "AddRandomDigitAndSymbol=0"},
                        options);
  ASSERT_EQ(result.ExitCode, 0) << result.StandardError;
  const std::string list = app.Read("words.txt");
  EXPECT_TRUE(std::regex_match(list, std::regex("((alpha|bravo)-(alpha|bravo)-(alpha|bravo)\r\n){5}"))) << list;

  result = app.Run({"--file", "chars.txt", "--set", "UseLowerLetters=0", "--set", "UseUpperLetters=0", "--set",
                    "UseDigits=0", "--LANG=de"},
                   options);
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.StandardError, "quenvar: Meine Übersetzung.\n");
}

// --set EachClassAtLeastOnce=1 gives passwords that each hold every chosen class, and nothing
// stored changes; a length shorter than the classes is refused with exit 1.
TEST(BatchMode, EachClassAtLeastOnceFromTheCommandLine) {
  TAppFolder app;
  auto result = app.Run({"--file", "out.txt", "--set", "EachClassAtLeastOnce=1", "--set", "PasswordLength=3", "--set",
                         "NumberOfPasswords=200"});
  ASSERT_EQ(result.ExitCode, 0) << result.StandardError;
  const std::string list = app.Read("out.txt");
  EXPECT_TRUE(std::regex_match(list, std::regex("((?=[^\r]*[a-z])(?=[^\r]*[A-Z])(?=[^\r]*[0-9])[^\r]{3}\r\n){200}")))
      << list;
  EXPECT_EQ(app.Read("Settings.ini").find("EachClassAtLeastOnce"), std::string::npos);

  result = app.Run({"--file", "short.txt", "--set", "EachClassAtLeastOnce=1", "--set", "PasswordLength=2"});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.StandardError, "quenvar: Each class at least once needs a password length of at least 3.\n");
  EXPECT_FALSE(app.Exists("short.txt"));
}
