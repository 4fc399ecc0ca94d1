/*
 * Checks the search for marked tokens, the joining of paths, the folder macros and the choice of
 * the storage folder from the text of Storage.ini. The StorageTest fixture points the home and
 * config folders into a temporary folder, and expected texts hold placeholders that its expand
 * method fills in. ResolveStorageIn keeps its result in state that StorageFolder reads, so the
 * tests call them in that order.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "storage/uShellFolders.h"
#include "storage/uStorage.h"
#include "tExpansionReference.h"
#include "tTestHelpers.h"

using namespace storage::test;
using namespace std::string_literals;

namespace {

const std::string vendor = "Morlaq";
const std::string app = "Quenvar";

struct TFindCase {
  const char* Name;
  const char* Text;
  const char* Mark;
  size_t Offset;
  std::optional<TEnclosed> Expected;
};

// TEnclosed holds where the first mark begins and the length up to the end of the second, marks
// included. In "a%%b%%" the marks begin at 1 and 4 and the text ends at 6, which gives {1, 5}. An
// empty mark or an offset past the end finds nothing.
const TFindCase findCases[] = {
    {"Simple", "a#b#c", "#", 0, TEnclosed{1, 3}},
    {"AdjacentMarks", "##", "#", 0, TEnclosed{0, 2}},
    {"FromOffset", "#x#y#", "#", 2, TEnclosed{2, 3}},
    {"OffsetOnTheMark", "#x#y#", "#", 1, TEnclosed{2, 3}},
    {"OneMarkLeft", "a#b#c", "#", 2, std::nullopt},
    {"LongerMark", "a%%b%%", "%%", 0, TEnclosed{1, 5}},
    // The second mark must begin after the end of the first.
    {"MarksDoNotOverlap", "###", "##", 0, std::nullopt},
    {"NoMark", "abc", "#", 0, std::nullopt},
    {"EmptyMark", "abc", "", 0, std::nullopt},
    {"OffsetPastTheEnd", "#a#", "#", 4, std::nullopt},
};

class FindEnclosed : public testing::TestWithParam<TFindCase> {};

TEST_P(FindEnclosed, FindsTwoMarksAndTheTextBetween) {
  const TFindCase& c = GetParam();
  EXPECT_EQ(::FindEnclosed(c.Text, c.Mark, c.Offset), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FindEnclosed, testing::ValuesIn(findCases), rowName);

// Empty parts are skipped and add no separator, and an empty base adds no leading one, so "" with
// "a" and "b" stays relative as "a/b/". A final backslash counts as a separator.
TEST(JoinPath, EndsEveryNonEmptyPartWithASeparator) {
  struct {
    std::string Base;
    std::vector<std::string> Parts;
    std::string Expected;
  } const cases[] = {
      {"/base", {"Morlaq", "Quenvar"}, "/base/Morlaq/Quenvar/"},
      {"/base/", {"", "Quenvar"}, "/base/Quenvar/"},
      {"", {"a", "b"}, "a/b/"},
      {"/b", {"x\\", "y/"}, "/b/x\\y/"},
      {"", {}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(JoinPath(c.Base, c.Parts), c.Expected) << c.Base;
}

// A home folder whose name holds a "#", with no user-dirs.dirs, so that the documents folder is
// <home>/Documents/.
class StorageTest : public testing::Test {
 protected:
  // The order of these members matters: the paths are built from dir, and the variables from the
  // paths. Destruction runs backwards, so the environment is restored before the folder is
  // removed.
  TTempDir dir;
  std::string home = dir / "ho#me";
  std::string config = dir / "config";
  TEnvVar homeVar{"HOME", home};
  TEnvVar configVar{"XDG_CONFIG_HOME", config};

  // "{home}", "{config}" and "{app}" in a text replaced by the home folder, the config folder and
  // the application folder.
  std::string expand(std::string text, const std::string& appFolder = AppFolder()) const {
    // Each search starts again at the front until the placeholder is gone, so a value that held
    // its own placeholder would loop forever.
    for (const auto& [name, value] :
         {std::pair{"{home}"s, home}, std::pair{"{config}"s, config}, std::pair{"{app}"s, appFolder}})
      for (size_t at; (at = text.find(name)) != std::string::npos;) text.replace(at, name.size(), value);
    return text;
  }
};

// A macro needs both marks and the exact case. An unknown name gives the same empty string as a
// known macro without a folder, such as #ALL#.
TEST_F(StorageTest, ResolveFolderMacroKnowsTheNamesExactly) {
  const std::pair<const char*, std::string> cases[] = {
      {"#ALL#", ""},  // no folder of shared documents
      {"#USER#", expand("{home}/Documents/Morlaq/Quenvar/")},
      {"#PUBLICDOCUMENTS#", ""},
      {"#USERDOCUMENTS#", expand("{home}/Documents/")},
      {"#USERPROFILE#", expand("{home}/")},
      {"#USERCONFIG#", expand("{config}/")},
      {"#WORKINGDIR#", CurrentFolder()},
      {"#APPDIR#", AppFolder()},
      {"#APPVENDOR#", "Morlaq"},
      {"#APPNAME#", "Quenvar"},
      {"#appdir#", ""},
      {"APPDIR", ""},
      {"#APPDIR", ""},
      {"", ""},
  };
  for (const auto& [macro, expected] : cases) EXPECT_EQ(ResolveFolderMacro(macro, vendor, app), expected) << macro;
}

// A macro that resolves to nothing stays in the text, as "#ALL#x" shows. In "#FOO##APPNAME#" the
// search goes on behind the closing mark of #FOO#, so the next "#" opens #APPNAME#.
TEST_F(StorageTest, ExpandFolderMacros) {
  const std::pair<const char*, const char*> cases[] = {
      {"#USER#", "{home}/Documents/Morlaq/Quenvar/"},
      {"#APPDIR#Data", "{app}Data"},
      {"/x/#APPVENDOR#/#APPNAME#", "/x/Morlaq/Quenvar"},
      {"#appdir#", "#appdir#"},
      {"#ALL#x", "#ALL#x"},
      {"#APPNAME", "#APPNAME"},
      // #FOO# stays, and its closing "#" does not open "#APPDIR#".
      {"#FOO#APPDIR#", "#FOO#APPDIR#"},
      {"#FOO##APPNAME#", "#FOO#Quenvar"},
      // The "#" in the inserted home folder opens no token.
      {"#USERPROFILE#sub#APPNAME#", "{home}/subQuenvar"},
      {"", ""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ExpandFolderMacros(text, vendor, app), expand(expected)) << text;
}

TEST_F(StorageTest, ExpandFolderMacrosSameAsRewritingTheTextAfterEachMacro) {
  // Names with marks in them, like the home folder, so that inserted text could open a token.
  const std::string markedVendor = "Mor#laq", markedApp = "#APPNAME#";
  const std::vector<std::string> pieces = {"#", "APPNAME", "APPVENDOR", "USERPROFILE", "FOO", "x"};
  forEachText(pieces, 6, [&](const std::string& text) {
    ASSERT_EQ(ExpandFolderMacros(text, markedVendor, markedApp),
              referenceExpandFolderMacros(text, markedVendor, markedApp))
        << text;
  });
}

struct TResolveCase {
  const char* Name;
  std::optional<std::string> StorageIni;  // content, or no file
  const char* Expected;
};

// For "%QV_STORE%/#APPVENDOR#/#APPNAME#" the macros give "%QV_STORE%/Morlaq/Quenvar", then the
// variable gives "/srv/Morlaq/Quenvar", and last a separator is added. Only line breaks at the end
// are dropped; blanks stay, since a folder name may hold them.
const TResolveCase resolveCases[] = {
    {"NoFile", std::nullopt, "{app}"},
    {"EmptyFile", "", "{app}"},
    {"OnlyLineBreaks", "\r\n\n", "{app}"},
    {"AbsoluteFolder", "/data/q", "/data/q/"},
    {"EndsWithSlash", "/data/q/", "/data/q/"},
    {"EndsWithBackslash", "D:\\Data\\", "D:\\Data\\"},
    {"FinalLineBreaksDropped", "/data/q\r\n\r\n", "/data/q/"},
    {"Utf8BomDropped", "\xEF\xBB\xBF/data/q\n", "/data/q/"},
    {"BlanksKept", " /data/q \n", " /data/q /"},
    {"InnerLineBreakKept", "/da\nta", "/da\nta/"},
    {"MacrosAndVariables", "%QV_STORE%/#APPVENDOR#/#APPNAME#", "/srv/Morlaq/Quenvar/"},
    {"UnknownVariableStays", "%QV_NO_SUCH_VARIABLE%/x", "%QV_NO_SUCH_VARIABLE%/x/"},
    {"WrongCaseMacroStays", "#appdir#", "#appdir#/"},
    {"UserMacro", "#USER#", "{home}/Documents/Morlaq/Quenvar/"},
    // What an installed Quenvar ships.
    {"UserConfigMacro", "#USERCONFIG##APPVENDOR#/#APPNAME#\n", "{config}/Morlaq/Quenvar/"},
    // Macros come first: a variable's value is not searched for macros.
    {"MacroInVariableStays", "%QV_MACRO%", "#APPNAME#/"},
    {"RelativeFolder", "data", "data/"},
    {"Utf16LittleEndian", "\xFF\xFE/\0d\0a\0t\0a\0/\0q\0\r\0\n\0"s, "/data/q/"},
    {"Utf16BigEndian", "\xFE\xFF\0%\0Q\0V\0_\0S\0T\0O\0R\0E\0%\0/\0#\0A\0P\0P\0N\0A\0M\0E\0#"s, "/srv/Quenvar/"},
    // The system would cut the path at the NUL byte and use another folder.
    {"NulByteIsNoFolder", "/x/nulA\0junk"s, "{app}"},
    {"NulByteBeforeLineBreak", "/x/nulA\0\n"s, "{app}"},
    {"Utf16NulIsNoFolder", "\xFF\xFE/\0a\0\0\0b\0"s, "{app}"},
};

// StorageTest already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ResolveStorage : public StorageTest, public testing::WithParamInterface<TResolveCase> {};

TEST_P(ResolveStorage, DecidesTheStorageFolder) {
  TEnvVar store("QV_STORE", "/srv"), macro("QV_MACRO", "#APPNAME#"), none("QV_NO_SUCH_VARIABLE", std::nullopt);
  // The final separator is needed, because the file name is appended directly.
  const std::string appDir = dir / "app/";
  std::filesystem::create_directory(appDir);
  if (GetParam().StorageIni) writeFile(appDir + "Storage.ini", *GetParam().StorageIni);

  // The result tells whether the file exists, not whether its content was usable: the rows with a
  // NUL byte return true and still end in the application folder.
  EXPECT_EQ(storage::ResolveStorageIn(appDir, "Storage.ini", vendor, app), GetParam().StorageIni.has_value());
  EXPECT_EQ(StorageFolder(), expand(GetParam().Expected, appDir));
}

INSTANTIATE_TEST_SUITE_P(Cases, ResolveStorage, testing::ValuesIn(resolveCases), rowName);

// A folder named Storage.ini counts as no file and gives false, while an unreadable file gives
// true. Both lead to the application folder.
TEST_F(StorageTest, StorageIniThatIsNoFileOrCannotBeRead) {
  const std::string appDir = dir / "app/";
  std::filesystem::create_directories(appDir + "Storage.ini");
  EXPECT_FALSE(storage::ResolveStorageIn(appDir, "Storage.ini", vendor, app));
  EXPECT_EQ(StorageFolder(), appDir);

  std::filesystem::remove(appDir + "Storage.ini");
  // A regular file that opens but cannot be read, even by root.
  std::filesystem::create_symlink("/proc/self/mem", appDir + "Storage.ini");
  EXPECT_TRUE(storage::ResolveStorageIn(appDir, "Storage.ini", vendor, app));
  EXPECT_EQ(StorageFolder(), appDir);
}

// Storage.ini itself holds no NUL byte here; it comes in through the macro, so the check has to
// cover the expanded text.
TEST_F(StorageTest, FolderWithANulByteFromAMacroIsNoFolder) {
  std::filesystem::create_directories(dir / "config");
  writeFile(dir / "config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/docs\0junk\"\n"s);
  const std::string appDir = dir / "app/";
  std::filesystem::create_directory(appDir);
  writeFile(appDir + "Storage.ini", "#USERDOCUMENTS#");
  EXPECT_TRUE(storage::ResolveStorageIn(appDir, "Storage.ini", vendor, app));
  EXPECT_EQ(StorageFolder(), appDir);
}

// The outcome depends on what lies beside the executable, hence the skip. StorageFolder must name
// the executable's folder whatever earlier tests left in it.
TEST(ResolveStorage, LooksBesideTheExecutable) {
  const bool exists = std::filesystem::exists(AppFolder() + "Storage.ini");
  if (exists) GTEST_SKIP() << "a Storage.ini lies beside the test executable";
  EXPECT_FALSE(::ResolveStorage("Storage.ini", vendor, app));
  EXPECT_EQ(StorageFolder(), AppFolder());
}

}  // namespace
