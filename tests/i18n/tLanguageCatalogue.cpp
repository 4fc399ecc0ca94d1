/*
 * Exercises the language menu from the .po files on disk up to the callback that reports the
 * chosen code. Most tests write small files into a temporary folder, load it through TLanguages,
 * and compare the captions, check marks, flags and codes that come out. Captions and sort order
 * are also tested on entries made in memory. Locale variables, the user's languages folder and the
 * loaded translation belong to the whole process, so a test that changes them puts them back. The
 * check on when ICU gets loaded runs in a child process.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "i18n/uLanguages.h"
#include "i18n/uResourceStrings.h"
#include "i18n/uTranslationKit.h"
#include "storage/uTextFile.h"
#include "tIcuLoaded.h"
#include "tTestHelpers.h"

namespace {

using storage::test::TEnvVar;
using storage::test::TTempDir;
using storage::test::writeFile;
using TKind = TLanguageMenuItem::TKind;

// Builds the header entry of a .po file: an empty msgid whose msgstr carries the metadata. An
// empty argument leaves its line out altogether, so a test can have a field absent rather than
// blank. The text ends with a line break, and further entries can be appended to it.
std::string header(const std::string& Name, const std::string& Native, const std::string& Country,
                   const std::string& CountryName) {
  // The doubled backslash writes the two characters \n into the file, as .po syntax wants, while
  // the single one ends the physical line.
  std::string text = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n";
  if (!Name.empty()) text += "\"X-Language-Name: " + Name + "\\n\"\n";
  if (!Native.empty()) text += "\"X-Language-Name-Native: " + Native + "\\n\"\n";
  if (!Country.empty()) text += "\"X-Country: " + Country + "\\n\"\n";
  if (!CountryName.empty()) text += "\"X-Country-Name: " + CountryName + "\\n\"\n";
  return text;
}

// The locale environment a test asks for, put back afterwards.
struct TLocaleEnvironment {
  // LC_ALL and LC_MESSAGES outrank LANG in the usual POSIX lookup, so both are taken away.
  // Otherwise the settings of the machine running the tests could decide the sort order.
  explicit TLocaleEnvironment(std::optional<std::string> Value)
      : All("LC_ALL", std::nullopt), Messages("LC_MESSAGES", std::nullopt), Lang("LANG", std::move(Value)) {}
  TEnvVar All;
  TEnvVar Messages;
  TEnvVar Lang;
};

// Sets just the four fields that the sort cases vary. No file stands behind the entry, so FileName
// may be any text.
TLanguageInfo entry(const char* Name, const char* Country, const char* Code, const char* File = "") {
  TLanguageInfo info;
  info.LanguageName = Name;
  info.CountryName = Country;
  info.Code = Code;
  info.FileName = File;
  return info;
}

std::vector<std::string> captionsOf(const std::vector<TLanguageMenuItem>& Items) {
  std::vector<std::string> captions;
  for (const auto& item : Items) captions.push_back(item.Caption);
  return captions;
}

// Clicks the language items in the order given and returns the codes reported. The tag is the only
// link between an item and its code: a click whose tag the catalogue did not know would leave a
// gap, and the list would come out shorter than expected.
std::vector<std::string> codesSelectedBy(TLanguages& Catalogue, const std::vector<TLanguageMenuItem>& Items) {
  std::vector<std::string> codes;
  Catalogue.OnLanguageSelected = [&](const std::string& Code) { codes.push_back(Code); };
  for (const auto& item : Items)
    if (item.Kind == TKind::Language) Catalogue.LanguageItemClick(item.Tag);
  return codes;
}

}  // namespace

TEST(FileSearchers, MatchNameEndingsInAnyCaseInTheFolderAlone) {
  const TTempDir dir;
  for (const char* name : {"Quenvar.de.po", "other.DE.PO", "Quenvar.de.po.bak", "Quenvar.fr.Po", "Quenvar.po", "de.po",
                           "x..po", "readme.txt"})
    writeFile(dir / name, "");
  std::filesystem::create_directories(dir / "sub");
  writeFile(dir / "sub/Quenvar.es.po", "");
  // A folder whose name has the right ending must not be taken for a translation file.
  std::filesystem::create_directories(dir / "dir.es.po");

  // The list comes in byte order, where capitals precede small letters, so the Quenvar files stand
  // before de.po.
  EXPECT_EQ(ListTranslationFiles(dir.path()),
            (std::vector<std::string>{dir / "Quenvar.de.po", dir / "Quenvar.fr.Po", dir / "Quenvar.po", dir / "de.po",
                                      dir / "other.DE.PO", dir / "x..po"}));
  // A trailing slash on the folder must not show up as a doubled slash in the paths returned.
  EXPECT_EQ(ListTranslationFiles(dir.path() + "/"), ListTranslationFiles(dir.path()));
  EXPECT_TRUE(ListTranslationFiles(dir / "missing").empty());
  EXPECT_TRUE(ListTranslationFiles("").empty());

  // The search looks for a name ending in dot, code and ".po". An empty code therefore asks for
  // "..po", which x..po has and Quenvar.po has not.
  const struct {
    const char* Code;
    const char* Found;  // "" for none
  } cases[] = {
      {"de", "Quenvar.de.po"},  // before other.DE.PO in byte order; de.po has no dot before the code
      {"DE", "Quenvar.de.po"},
      {"fr", "Quenvar.fr.Po"},
      {"es", ""},  // only in a subfolder, or a folder itself
      {"", "x..po"},
      {"*", ""},  // taken literally
      {"pt_BR", ""},
  };
  for (const auto& c : cases) {
    // A search without a hit must empty the output, not leave the earlier name in it.
    std::string fileName = "stale";
    EXPECT_EQ(FindTranslationFile(dir.path(), c.Code, fileName), *c.Found != '\0') << c.Code;
    EXPECT_EQ(fileName, *c.Found ? dir / c.Found : "") << c.Code;
  }
}

TEST(LanguageCatalogue, Captions) {
  // The native name counts only beside LanguageName. With "Português" alone the caption still
  // falls back to the code in brackets.
  const struct {
    const char* Name;
    const char* Native;
    const char* Code;
    const char* Caption;
  } cases[] = {
      {"", "", "pt_BR", "[pt_BR]"},
      {"", "Português", "pt_BR", "[pt_BR]"},
      {"German", "", "de", "German"},
      {"German", "Deutsch", "de", "German - Deutsch"},
      {"Arabic", "العربية", "ar", "Arabic - العربية"},
  };
  for (const auto& c : cases) {
    TLanguageInfo info;
    info.LanguageName = c.Name;
    info.LanguageNameNative = c.Native;
    info.Code = c.Code;
    EXPECT_EQ(GetLanguageCaption(info), c.Caption) << c.Caption;
  }
}

TEST(LanguageCatalogue, SortOrder) {
  // The keys are language name, country name and code, compared without regard to case, and a
  // later key matters only when the earlier ones tie. An empty text sorts first, which puts "zz"
  // before "English" and the entry without a country before "brazil".
  const struct {
    const char* Name;
    const char* Locale;
    std::vector<TLanguageInfo> Entries;
    std::vector<std::string> Codes;  // in the order expected
  } cases[] = {
      {"NamesFirstAndCaseIgnored",
       "",
       {entry("german", "", "de"), entry("French", "", "fr"), entry("English", "", "en"), entry("", "", "zz")},
       {"zz", "en", "fr", "de"}},
      {"WithoutANameTheCodeDecides", "", {entry("", "", "pt_BR"), entry("", "", "Ar")}, {"Ar", "pt_BR"}},
      {"ThenTheCountryName",
       "",
       {entry("Portuguese", "Portugal", "pt"), entry("portuguese", "brazil", "pt_BR"), entry("Portuguese", "", "x")},
       {"x", "pt_BR", "pt"}},
      {"ThenTheCode",
       "",
       {entry("Chinese", "China", "zh_Hans"), entry("Chinese", "china", "zh_CN")},
       {"zh_CN", "zh_Hans"}},
      {"AccentsCount", "", {entry("Portugués", "", "b"), entry("Portugues", "", "a")}, {"a", "b"}},
      {"RootLocale", "", {entry("Zulu", "", "zu"), entry("Ömer", "", "x")}, {"x", "zu"}},
      {"SwedishSortsÖAfterZ", "sv_SE", {entry("Ömer", "", "x"), entry("Zulu", "", "zu")}, {"zu", "x"}},
      {"EqualEntriesByFileName",
       "",
       {entry("German", "", "de", "/l/b.de.po"), entry("German", "", "DE", "/l/a.de.po")},
       {"DE", "de"}},
  };
  for (const auto& c : cases) {
    std::vector<TLanguageInfo> list = c.Entries;
    SortLanguages(list, c.Locale);
    std::vector<std::string> codes;
    for (const auto& info : list) codes.push_back(info.Code);
    EXPECT_EQ(codes, c.Codes) << c.Name;
    // In a sorted list of distinct entries the first must compare lower than the last, which ties
    // CompareLanguages to the order SortLanguages produced.
    const int order = CompareLanguages(list.front(), list.back(), c.Locale);
    // "de" and "DE" are equal to CompareLanguages, so it returns 0. SortLanguages still has to
    // give a fixed order and falls back on the file name, which puts /l/a.de.po first.
    if (std::string_view(c.Name) == "EqualEntriesByFileName") {
      EXPECT_EQ(order, 0);
    } else {
      EXPECT_LT(order, 0) << c.Name;
    }
  }
}

TEST(LanguageCatalogue, SortedInTheUsersLocale) {
  const TTempDir dir;
  writeFile(dir / "Quenvar.zu.po", header("Zulu", "", "", ""));
  writeFile(dir / "Quenvar.x.po", header("Ömer", "", "", ""));
  // Ö starts with byte C3 and Z is 5A, so a plain byte comparison would put "zu" first. Expecting
  // "x" first for "C" and for an unset variable shows that these sort by the root rules instead.
  const struct {
    std::optional<std::string> Lang;
    std::vector<std::string> Codes;
  } cases[] = {
      {"sv_SE.UTF-8", {"zu", "x"}}, {"de_DE.UTF-8", {"x", "zu"}}, {"C", {"x", "zu"}}, {std::nullopt, {"x", "zu"}}};
  for (const auto& c : cases) {
    // Stays in scope for the whole pass because loading does not yet settle the order:
    // OnlyTheOrderLoadsIcu shows that sorting comes after LoadLanguages.
    const TLocaleEnvironment locale(c.Lang);
    TLanguages catalogue;
    EXPECT_TRUE(catalogue.LoadLanguages(dir.path(), dir / "Flags").empty());
    std::vector<std::string> codes;
    for (const auto& info : catalogue.LanguageList()) codes.push_back(info.Code);
    EXPECT_EQ(codes, c.Codes) << c.Lang.value_or("unset");
  }
}

TEST(LanguageCatalogue, EmptyOrMissingFolder) {
  const TTempDir dir;
  for (const std::string& folder : {dir.path(), dir / "missing"}) {
    TLanguages catalogue;
    // The automatic choice is in force here, yet with no translation to choose from the menu does
    // not offer it. That is why the one remaining item is unchecked below.
    catalogue.SetLanguageCode("AUTOMATIC");
    EXPECT_TRUE(catalogue.LoadLanguages(folder, folder + "/Flags").empty());
    EXPECT_TRUE(catalogue.LanguageList().empty());
    const auto items = catalogue.BuildMenuItems();
    EXPECT_EQ(captionsOf(items), std::vector<std::string>{"&Original (English)"});
    EXPECT_FALSE(items[0].Checked);

    // The help command and its separator appear only once a handler is set. The menu is built
    // afresh on each call, so the same catalogue picks up the change.
    catalogue.OnHowToTranslate = [] {};
    EXPECT_EQ(captionsOf(catalogue.BuildMenuItems()),
              (std::vector<std::string>{"&Original (English)", "-", "&How to translate?"}));
  }
}

TEST(LanguageCatalogue, OneFile) {
  const TTempDir dir;
  writeFile(dir / "Quenvar.de.po", header("German", "Deutsch", "DE", "Germany"));
  writeFile(dir / "Quenvar.po", header("Nameless", "", "", ""));   // no code
  writeFile(dir / "Broken.fr.po", "msgid \"x\"\nmsgstr \"y\"\n");  // no header entry
  writeFile(dir / "notes.txt", header("Notes", "", "", ""));

  TLanguages catalogue;
  catalogue.SetLanguageCode("DEFAULT");
  // Files left out for want of a code or a header are not failures. The returned list is for files
  // that could not be read.
  EXPECT_TRUE(catalogue.LoadLanguages(dir.path(), dir / "Flags").empty());
  ASSERT_EQ(catalogue.LanguageList().size(), 1u);
  const TLanguageInfo& german = catalogue.LanguageList()[0];
  EXPECT_EQ(german.FileName, dir / "Quenvar.de.po");
  EXPECT_EQ(german.CountryName, "Germany");
  EXPECT_EQ(german.FlagFileName, dir / "Flags/de.png");  // whether or not the picture exists

  bool howToTranslate = false;
  catalogue.OnHowToTranslate = [&] { howToTranslate = true; };
  const auto items = catalogue.BuildMenuItems();
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(captionsOf(items), (std::vector<std::string>{"&Original (English)", "&Autodetect", "-", "German - Deutsch",
                                                         "-", "&How to translate?"}));
  const TKind kinds[] = {TKind::Language, TKind::Language,  TKind::Separator,
                         TKind::Language, TKind::Separator, TKind::Command};
  for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].Kind, kinds[i]) << i;
  EXPECT_TRUE(items[0].Checked);
  EXPECT_FALSE(items[1].Checked);
  EXPECT_FALSE(items[3].Checked);
  EXPECT_EQ(items[0].FlagFileName, "");
  EXPECT_EQ(items[3].FlagFileName, dir / "Flags/de.png");

  // The fixed items report the setting words and the third reports the code from the file name.
  // The separator and the help command add nothing to the list.
  EXPECT_EQ(codesSelectedBy(catalogue, items), (std::vector<std::string>{"DEFAULT", "AUTOMATIC", "de"}));
  EXPECT_FALSE(howToTranslate);
  catalogue.HowToTranslateClick();
  EXPECT_TRUE(howToTranslate);
  EXPECT_EQ(catalogue.LanguageCode(), "DEFAULT");  // a click only reports the code

  std::vector<std::string> selected;
  // A handler with its own list replaces the one codesSelectedBy installed, so that the clicks
  // below are recorded separately.
  catalogue.OnLanguageSelected = [&](const std::string& Code) { selected.push_back(Code); };
  // Tags that belong to no item are ignored, below the range as well as above it.
  catalogue.LanguageItemClick(-1);
  catalogue.LanguageItemClick(99);
  // With no handler set, even a valid tag must be a click without effect.
  catalogue.OnLanguageSelected = nullptr;
  catalogue.LanguageItemClick(items[3].Tag);
  EXPECT_TRUE(selected.empty());
}

// One translation that cannot be read, in force or not, costs only its own item: the other
// languages and the automatic choice stay on offer, and the failure names the file.
TEST(LanguageCatalogue, AnUnreadableFileCostsOnlyItsOwnItem) {
  const TTempDir dir;
  writeFile(dir / "Quenvar.de.po", header("German", "Deutsch", "DE", "Germany"));
  std::filesystem::create_symlink("/proc/self/mem", dir / "Quenvar.fr.po");  // opens, but every read fails
  writeFile(dir / "Quenvar.nl.po", header("Dutch", "Nederlands", "NL", "Netherlands"));
  TLanguages catalogue;
  // Puts the unreadable language itself in force, the case in which a failure could most easily
  // spoil the rest of the menu.
  catalogue.SetLanguageCode("fr");
  // ReadLanguageInfo raises EFileError for a file it cannot read. LoadLanguages collects such
  // errors and goes on, which is why Dutch is still listed although its file name sorts after the
  // bad one.
  const std::vector<EFileError> failures = catalogue.LoadLanguages(dir.path(), dir / "Flags");
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].FileName(), dir / "Quenvar.fr.po");
  EXPECT_EQ(
      captionsOf(catalogue.BuildMenuItems()),
      (std::vector<std::string>{"&Original (English)", "&Autodetect", "-", "Dutch - Nederlands", "German - Deutsch"}));
}

TEST(LanguageCatalogue, CheckedItemFollowsTheCodeInForceAndShowsNoFlag) {
  const TTempDir dir;
  writeFile(dir / "Quenvar.pt_BR.po", header("Portuguese", "Português", "BR", "Brazil"));
  writeFile(dir / "Quenvar.de.po", header("German", "Deutsch", "DE", "Germany"));
  // The code is compared as a whole and without regard to case: "PT_br" checks the pt_BR item,
  // while "pt" checks nothing, since there is no fallback between a language and its regional
  // form. An empty code checks nothing either.
  const struct {
    const char* Code;
    std::vector<bool> Checked;  // Original, Autodetect, German, Portuguese
  } cases[] = {
      {"AUTOMATIC", {false, true, false, false}}, {"default", {true, false, false, false}},
      {"PT_br", {false, false, false, true}},     {"pt", {false, false, false, false}},
      {"", {false, false, false, false}},
  };
  for (const auto& c : cases) {
    TLanguages catalogue;
    catalogue.SetLanguageCode(c.Code);
    EXPECT_TRUE(catalogue.LoadLanguages(dir.path(), dir / "Flags").empty());
    std::vector<bool> checked;
    for (const auto& item : catalogue.BuildMenuItems()) {
      // Separators are passed over so that the positions match the four columns of the table.
      if (item.Kind != TKind::Language) continue;
      checked.push_back(item.Checked);
      if (item.Checked) {
        EXPECT_EQ(item.FlagFileName, "") << c.Code << " " << item.Caption;
      }
    }
    EXPECT_EQ(checked, c.Checked) << c.Code;
  }
}

TEST(LanguageCatalogue, TwoFilesWithTheSameCode) {
  const TTempDir dir;
  writeFile(dir / "Quenvar.de.po", header("German", "Deutsch", "DE", "Germany"));
  writeFile(dir / "Extra.de.po", header("German", "Deutsch", "AT", "Austria"));
  writeFile(dir / "QUENVAR.FR.PO", header("French", "", "FR", ""));

  TLanguages catalogue;
  catalogue.SetLanguageCode("De");
  EXPECT_TRUE(catalogue.LoadLanguages(dir.path(), dir / "Flags").empty());
  const auto items = catalogue.BuildMenuItems();
  EXPECT_EQ(captionsOf(items), (std::vector<std::string>{"&Original (English)", "&Autodetect", "-", "French",
                                                         "German - Deutsch", "German - Deutsch"}));
  EXPECT_EQ(items[3].FlagFileName, dir / "Flags/fr.png");
  // Both items carry the code in force, so both are checked. The check mark follows the code and
  // not a particular file.
  EXPECT_TRUE(items[4].Checked);
  EXPECT_TRUE(items[5].Checked);
  // Codes are reported as the file names spell them, hence "FR" from QUENVAR.FR.PO, and not as the
  // "De" that was set.
  EXPECT_EQ(codesSelectedBy(catalogue, items), (std::vector<std::string>{"DEFAULT", "AUTOMATIC", "FR", "de", "de"}));

  // Austria before Germany: the first entry of the code in menu order.
  TLanguageInfo info;
  ASSERT_TRUE(catalogue.FindLanguage("DE", info));
  EXPECT_EQ(info.FileName, dir / "Extra.de.po");
  EXPECT_TRUE(catalogue.FindLanguage("fr", info));
  EXPECT_EQ(info.Code, "FR");
  // The two setting words are not languages, so the lookup does not find them. The entry still
  // holds the French file from the call above, and a miss has to clear it.
  for (const char* code : {"AUTOMATIC", "default", "es", ""}) {
    EXPECT_FALSE(catalogue.FindLanguage(code, info)) << code;
    EXPECT_EQ(info.FileName, "") << code;
  }

  // The tags of a second menu go on from the first one's.
  const auto again = catalogue.BuildMenuItems();
  // If the last item of the first menu has tag 5, the second menu starts at 6. No tag is used
  // twice, so a click can be traced to its own menu.
  EXPECT_EQ(again[0].Tag, items.back().Tag + 1);
  // The older menu must go on working after a newer one has been built, so both are clicked
  // through and must report the same codes.
  EXPECT_EQ(codesSelectedBy(catalogue, again), codesSelectedBy(catalogue, items));
}

// A fresh process, so that no other test has loaded ICU before: reading the catalogue needs none,
// only its order does.
TEST(LanguageCatalogueDeathTest, OnlyTheOrderLoadsIcu) {
  // The threadsafe style starts the test program anew for the child. A plain fork would inherit
  // whatever libraries earlier tests had already mapped, ICU among them.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const TTempDir dir;
  writeFile(dir / "Quenvar.de.po", header("German", "Deutsch", "DE", "Germany"));
  writeFile(dir / "Quenvar.fr.po", header("French", "", "FR", ""));
  // The exit code tells which step failed: 1 means ICU was there from the start, 2 that loading or
  // searching brought it in, 3 that French is not the first language, 4 that building the menu did
  // not load ICU, and 5 that a file could not be read. Index 3 is the first language, after the
  // two fixed items and the separator. Output is flushed by hand because _Exit does not promise to
  // do it.
  EXPECT_EXIT(
      {
        int code = IcuLoaded() ? 1 : 0;
        TLanguages catalogue;
        if (!catalogue.LoadLanguages(dir.path(), dir / "Flags").empty()) code = 5;
        std::string fileName;
        FindTranslationFile(dir.path(), "de", fileName);
        if (code == 0 && IcuLoaded()) code = 2;
        if (code == 0 && catalogue.BuildMenuItems().at(3).Caption != "French") code = 3;
        if (code == 0 && !IcuLoaded()) code = 4;
        std::fflush(nullptr);
        std::_Exit(code);
      },
      ::testing::ExitedWithCode(0), "");
}

// Translations of the user's own join the menu, and the user's file for a code is the one listed
// and loaded in place of the program's.
TEST(LanguageCatalogue, TheUsersOwnTranslationsJoinAndWinOnASharedCode) {
  const TTempDir dir;
  std::filesystem::create_directories(dir / "app");
  std::filesystem::create_directories(dir / "own");
  writeFile(dir / "app/Quenvar.de.po", header("German", "Deutsch", "DE", "Germany") +
                                           "\nmsgid \"Warning\"\nmsgstr \"Warnung\"\n");
  writeFile(dir / "app/Quenvar.fr.po", header("French", "Français", "FR", "France"));
  writeFile(dir / "own/Quenvar.de.po", header("German", "Deutsch (mine)", "DE", "Germany") +
                                           "\nmsgid \"Warning\"\nmsgstr \"Achtung\"\n");
  writeFile(dir / "own/Quenvar.sv.po", header("Swedish", "Svenska", "SE", "Sweden"));
  // This setting holds for the whole process and reaches both the catalogue and LoadTranslation,
  // so it must be cleared again before the test ends.
  SetUserLanguagesFolder(dir / "own");

  TLanguages catalogue;
  catalogue.SetLanguageCode("DEFAULT");
  EXPECT_TRUE(catalogue.LoadLanguages(dir / "app", dir / "app/Flags").empty());
  std::vector<std::string> files;
  for (const auto& info : catalogue.LanguageList()) files.push_back(info.FileName);
  // Four files give three entries, because the program's German file gives way to the user's. The
  // order follows the language names, not the folders.
  EXPECT_EQ(files, (std::vector<std::string>{dir / "app/Quenvar.fr.po", dir / "own/Quenvar.de.po",
                                             dir / "own/Quenvar.sv.po"}));

  const TTranslationLoad load = LoadTranslation(dir / "app", "de", "");
  EXPECT_EQ(load.FileName, dir / "own/Quenvar.de.po");
  // Comparing a translated text proves that the user's file was really loaded, and not merely
  // named in the result.
  EXPECT_EQ(ResString(rs::sWarning), "Achtung");
  // There is no file for fr_FR, so the one for fr is taken. It also shows that the program's
  // folder still serves codes the user's folder lacks.
  EXPECT_EQ(LoadTranslation(dir / "app", "fr_FR", "fr").FileName, dir / "app/Quenvar.fr.po");

  // An empty name switches the user's folder off, and the program's German file is found again.
  SetUserLanguagesFolder("");
  EXPECT_EQ(LoadTranslation(dir / "app", "de", "").FileName, dir / "app/Quenvar.de.po");
  // LoadTranslation changed the strings for the whole process. Without these two calls later tests
  // would see German texts.
  ResetResStrings();
  SetCurrentTranslator(nullptr);
}
