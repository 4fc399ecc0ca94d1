/*
 * Checks the folder lookups and the expansion of %NAME% references against an environment that the
 * tests set up. TEnvVar objects put the inputs into the process environment, and the string that
 * comes back is compared exactly, separators included. The calls under test have to run while
 * those objects live, because their destructors put the old values back. Where a suite has the
 * name of the function it checks, a leading "::" reaches the function.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>

#include "storage/uShellFolders.h"
#include "storage/uTextFile.h"
#include "tExpansionReference.h"
#include "tTestHelpers.h"

using namespace storage::test;
using namespace std::string_literals;

namespace {

// Either kind of separator at the end counts, but the one added is "/". Blanks belong to the name:
// "a " becomes "a /".
TEST(IncludeTrailingBackslash, AddsASeparatorOnlyWhenMissing) {
  const std::pair<const char*, const char*> cases[] = {
      {"a", "a/"}, {"/a/b", "/a/b/"}, {"a/", "a/"}, {"D:\\Data\\", "D:\\Data\\"}, {"/", "/"}, {"a ", "a /"},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(IncludeTrailingBackslash(path), expected) << path;
}

// Text and Expected are std::string because some rows hold a NUL byte, where a plain C string
// would end; those rows need the s suffix to keep their full length.
struct TExpandCase {
  const char* Name;
  std::string Text;
  std::string Expected;
};

// The rows rely on the variables set in the test below. In "%QV_TEST_PERCENT%QV_TEST_A%" the first
// reference becomes "50%" and the search goes on behind its closing mark, at "QV_TEST_A%", where a
// single mark is left; the result is "50%QV_TEST_A%".
const TExpandCase expandCases[] = {
    {"Replaced", "%QV_TEST_A%/x", "alpha/x"},
    {"TwoInARow", "%QV_TEST_A%%QV_TEST_A%", "alphaalpha"},
    {"UnknownStays", "%QV_NO_SUCH_VARIABLE%\\x", "%QV_NO_SUCH_VARIABLE%\\x"},
    {"EmptyValueStays", "%QV_TEST_EMPTY%", "%QV_TEST_EMPTY%"},
    {"EmptyNameStays", "%%x", "%%x"},
    {"UnclosedStays", "100%", "100%"},
    {"NamesAreCaseSensitive", "%qv_test_a%", "%qv_test_a%"},
    // The closing "%" of a reference that stays does not open another.
    {"ClosingMarkNotReused", "%QV_NO_SUCH_VARIABLE%QV_TEST_A%", "%QV_NO_SUCH_VARIABLE%QV_TEST_A%"},
    // A "%" inside an inserted value is not scanned again.
    {"InsertedValueNotRescanned", "%QV_TEST_PERCENT%QV_TEST_A%", "50%QV_TEST_A%"},
    {"InsertedReferenceNotRescanned", "%QV_TEST_REF%", "%QV_TEST_A%"},
    // The system would read a name only up to a NUL byte, and so find QV_TEST_A.
    {"NulInNameIsNoVariable", "%QV_TEST_A\0x%/%QV_TEST_A%"s, "%QV_TEST_A\0x%/alpha"s},
    {"NulAtEndOfName", "%QV_TEST_A\0%"s, "%QV_TEST_A\0%"s},
    {"Empty", "", ""},
};

class ExpandEnvironmentVariables : public testing::TestWithParam<TExpandCase> {};

TEST_P(ExpandEnvironmentVariables, ReplacesKnownReferencesOnly) {
  // QV_TEST_EMPTY is set but empty, and its reference stays as if it were unset.
  // QV_NO_SUCH_VARIABLE is removed in case the environment the tests start from defines it.
  TEnvVar a("QV_TEST_A", "alpha"), percent("QV_TEST_PERCENT", "50%"), empty("QV_TEST_EMPTY", ""),
      ref("QV_TEST_REF", "%QV_TEST_A%"), none("QV_NO_SUCH_VARIABLE", std::nullopt);
  EXPECT_EQ(::ExpandEnvironmentVariables(GetParam().Text), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExpandEnvironmentVariables, testing::ValuesIn(expandCases), rowName);

// Runs the function and a reference implementation on the same texts and wants equal results. The
// pieces are marks, bare names and a filler, so that joined they can form whole, unclosed and
// adjacent references.
TEST(ExpandEnvironmentVariables, SameAsRewritingTheTextAfterEachReference) {
  TEnvVar a("QV_TEST_A", "alpha"), percent("QV_TEST_PERCENT", "50%"), empty("QV_TEST_EMPTY", ""),
      ref("QV_TEST_REF", "%QV_TEST_A%");
  const std::vector<std::string> pieces = {"%", "QV_TEST_A", "QV_TEST_PERCENT", "QV_TEST_EMPTY", "QV_TEST_REF", "x"};
  forEachText(pieces, 6, [](const std::string& text) {
    ASSERT_EQ(::ExpandEnvironmentVariables(text), referenceExpandEnvironmentVariables(text)) << text;
  });
}

struct TUserDirsCase {
  const char* Name;
  const char* UserDirs;  // content of user-dirs.dirs, or none
  const char* Expected;  // "~" stands for the home folder
};

// A value that is relative, lacks its closing quote or starts with another variable than $HOME is
// ignored, and the default in the home folder is expected. A backslash makes the next character
// literal: \$x in the file gives $x.
const TUserDirsCase userDirsCases[] = {
    {"NoFileGivesDocumentsInHome", nullptr, "~/Documents/"},
    {"RelativeToHome", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "~/Dokumente/"},
    {"AmongOtherEntries",
     "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
     "  XDG_DOCUMENTS_DIR = \"$HOME/Papers\"\r\nXDG_MUSIC_DIR=\"$HOME/Music\"\n",
     "~/Papers/"},
    {"Absolute", "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n", "/srv/docs/"},
    {"EscapedCharacters", "XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\" \\$x\"\n", "~/My \"Docs\" $x/"},
    {"HomeItself", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", "~/"},
    {"LastAssignmentWins", "XDG_DOCUMENTS_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=\"$HOME/b\"\n", "~/b/"},
    {"RelativePathIgnored", "XDG_DOCUMENTS_DIR=\"docs\"\n", "~/Documents/"},
    {"UnclosedQuoteIgnored", "XDG_DOCUMENTS_DIR=\"$HOME/docs\n", "~/Documents/"},
    {"OtherVariableIgnored", "XDG_DOCUMENTS_DIR=\"$HOMEDIR/docs\"\n", "~/Documents/"},
    {"CommentedOut", "#XDG_DOCUMENTS_DIR=\"$HOME/docs\"\n", "~/Documents/"},
};

class UserDocumentsFolder : public testing::TestWithParam<TUserDirsCase> {};

TEST_P(UserDocumentsFolder, ComesFromUserDirsOrDefaultsToHomeDocuments) {
  TTempDir dir;
  // This folder is never created, so the lookup must not depend on the home or documents folder
  // existing.
  const std::string home = dir / "home";
  const std::string config = dir / "config";
  std::filesystem::create_directories(config);
  if (GetParam().UserDirs) writeFile(config + "/user-dirs.dirs", GetParam().UserDirs);
  TEnvVar homeVar("HOME", home), configVar("XDG_CONFIG_HOME", config);

  std::string expected = GetParam().Expected;
  if (expected.starts_with('~')) expected.replace(0, 1, home);
  EXPECT_EQ(::UserDocumentsFolder(), expected);
  EXPECT_EQ(GetSpecialFolder(sfPersonal), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, UserDocumentsFolder, testing::ValuesIn(userDirsCases), rowName);

TEST(UserDocumentsFolder, DefaultConfigFolderIsInHome) {
  TTempDir dir;
  std::filesystem::create_directories(dir / ".config");
  writeFile(dir / ".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
  for (const std::optional<std::string>& config : {std::optional<std::string>(), std::optional<std::string>("")}) {
    TEnvVar homeVar("HOME", dir.path()), configVar("XDG_CONFIG_HOME", config);
    EXPECT_EQ(::UserDocumentsFolder(), dir / "Docs/");
  }
}

TEST(UserProfileFolder, IsHomeOrThePasswordEntry) {
  {
    // The block ends the life of this variable, so the old HOME is back before the second half
    // removes it.
    TEnvVar home("HOME", "/home/someone");
    EXPECT_EQ(UserProfileFolder(), "/home/someone/");
    EXPECT_EQ(GetSpecialFolder(sfProfile), "/home/someone/");
  }
  const passwd* entry = ::getpwuid(::getuid());
  ASSERT_NE(entry, nullptr);
  TEnvVar home("HOME", std::nullopt);
  EXPECT_EQ(UserProfileFolder(), IncludeTrailingBackslash(entry->pw_dir));
}

TEST(UserConfigFolder, IsAnAbsoluteXdgConfigHomeOrDotConfigInAnAbsoluteHome) {
  const passwd* entry = ::getpwuid(::getuid());
  ASSERT_NE(entry, nullptr);
  // Copied at once, because getpwuid returns static storage that a later lookup may overwrite.
  const std::string passwordHome = IncludeTrailingBackslash(entry->pw_dir);
  const struct {
    const char* Name;
    std::optional<std::string> Home;
    std::optional<std::string> ConfigHome;
    std::string Expected;
  } cases[] = {
      {"Absolute", "/home/someone", "/srv/conf", "/srv/conf/"},
      {"AbsoluteWithSeparator", "/home/someone", "/srv/conf/", "/srv/conf/"},
      {"RelativeIsIgnored", "/home/someone", "conf", "/home/someone/.config/"},
      {"Empty", "/home/someone", "", "/home/someone/.config/"},
      {"Unset", "/home/someone", std::nullopt, "/home/someone/.config/"},
      {"HomeWithSeparator", "/home/someone/", std::nullopt, "/home/someone/.config/"},
      // No HOME: the home folder of the password entry, as for the other folders.
      {"NoHome", std::nullopt, std::nullopt, passwordHome + ".config/"},
      {"NoHomeButAbsoluteConfigHome", std::nullopt, "/srv/conf", "/srv/conf/"},
      {"RelativeHomeIsIgnored", "someone", std::nullopt, passwordHome + ".config/"},
      {"DotHomeIsIgnored", ".", std::nullopt, passwordHome + ".config/"},
  };
  for (const auto& c : cases) {
    TEnvVar home("HOME", c.Home), config("XDG_CONFIG_HOME", c.ConfigHome);
    EXPECT_EQ(UserConfigFolder(), c.Expected) << c.Name;
  }
}

TEST(UserDataFolder, IsAnAbsoluteXdgDataHomeOrDotLocalShareInTheHome) {
  const struct {
    const char* Name;
    std::optional<std::string> DataHome;
    std::string Expected;
  } cases[] = {
      {"Absolute", "/srv/data", "/srv/data/"},
      {"RelativeIsIgnored", "data", "/home/someone/.local/share/"},
      {"Empty", "", "/home/someone/.local/share/"},
      {"Unset", std::nullopt, "/home/someone/.local/share/"},
  };
  for (const auto& c : cases) {
    TEnvVar home("HOME", "/home/someone"), data("XDG_DATA_HOME", c.DataHome);
    EXPECT_EQ(UserDataFolder(), c.Expected) << c.Name;
  }
}

TEST(GetSpecialFolder, KnowsFourFolders) {
  // No user-dirs.dirs can be found in /nonexistent, so number 5 falls back to Documents in the
  // home folder. Numbers without a folder, here 46 and 0, give an empty string.
  TEnvVar home("HOME", "/home/someone"), config("XDG_CONFIG_HOME", "/nonexistent");
  EXPECT_EQ(GetSpecialFolder(46), "");
  EXPECT_EQ(CommonDocumentsFolder(), "");
  EXPECT_EQ(GetSpecialFolder(5), "/home/someone/Documents/");
  EXPECT_EQ(GetSpecialFolder(40), "/home/someone/");
  EXPECT_EQ(GetSpecialFolder(26), "/nonexistent/");
  EXPECT_EQ(GetSpecialFolder(0), "");
}

TEST(AppFolder, IsTheFolderOfTheRunningExecutable) {
  const std::string folder = AppFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(folder.starts_with('/'));
  EXPECT_TRUE(folder.ends_with('/'));
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // Ties the test to its own executable: built under another name than test_storage, it fails
  // here.
  EXPECT_EQ(ExeFileName(), folder + "test_storage");
  EXPECT_TRUE(FileExists(ExeFileName()));
}

TEST(CurrentFolder, HasNoTrailingSeparatorExceptAtTheRoot) {
  TTempDir dir;
  // The current folder belongs to the whole process, so it is put back at the end. A failed EXPECT
  // does not leave the test, so that step is still reached.
  const auto old = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  // The temporary folder may be reached through a link, while the system reports the real path.
  EXPECT_EQ(CurrentFolder(), std::filesystem::canonical(dir.path()).string());
  std::filesystem::current_path("/");
  EXPECT_EQ(CurrentFolder(), "/");
  std::filesystem::current_path(old);
}

}  // namespace
