/*
 * Runs the translation engine from finding a language file to the texts it puts in force. Loading
 * a file fills the global table of resource strings and installs the current translator, which
 * components use through property identifiers; messages made in English and plural messages are
 * then looked up in that table. Because this state is global, the fixture class resets it around
 * each test, and the tests within it depend on that. The last two tests use pure functions and
 * need no fixture.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "i18n/uLanguages.h"
#include "i18n/uResourceStrings.h"
#include "i18n/uTranslationKit.h"
#include "storage/uTextFile.h"
#include "tTestHelpers.h"

namespace {

using storage::test::asUnprivileged;
using storage::test::readFile;
using storage::test::TTempDir;
using storage::test::writeFile;

const std::string kData = QUENVAR_TEST_DATA;

// Every test starts and ends with the English texts and no translator.
class TranslationEngineTest : public ::testing::Test {
 protected:
  // Resetting before the test as well as after it keeps the test independent of anything in the
  // same process that ran without this fixture.
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  // Two separate pieces of state: the string table goes back to English, and the translator is
  // taken out. Resetting just one would leave the other translated.
  static void reset() {
    ResetResStrings();
    SetCurrentTranslator(nullptr);
  }
  // A Languages folder holding the resource strings fixture under Name.
  void addTranslation(const std::string& Name) const {
    // The content is the same German text whatever Name says. Only the file name takes part in the
    // choice, so a test can place a "fr" file without a French fixture.
    writeFile(m_dir / Name, readFile(kData + "/po_resource_strings.de.po"));
  }
  const std::string& languagesDir() const { return m_dir.path(); }

 private:
  // gtest makes a new fixture object for each test, so each has an empty folder of its own at the
  // start.
  TTempDir m_dir;
};

// The value of each resource string after the fixture: by identifier, by identifier though the
// English text changed since, by English text alone; fuzzy and empty translations keep English.
void expectGermanStringTable() {
  EXPECT_EQ(ResString(rs::sNoWordListSelected), "Keine Wortliste ausgewählt.");
  EXPECT_EQ(ResString(rs::sWordListFileNotFound), "Wortlistendatei nicht gefunden: %s");
  EXPECT_EQ(ResString(rs::sWordListIsEmpty), "Die Wortliste ist leer.");
  EXPECT_EQ(ResString(rs::sLowerCase), "Lower case");
  EXPECT_EQ(ResString(rs::sUpperCase), "Upper case");
  EXPECT_EQ(ResString(rs::sCapitalizeWords), "Wörter großschreiben");
  EXPECT_EQ(ResString(rs::sShellOpenFileError), "Die folgende Datei konnte nicht geöffnet werden:");
  EXPECT_EQ(ResString(rs::sFilterAllFiles), "All files");
}

void expectEnglishStringTable() {
  // Walks the whole table rather than a sample, so a single string left over from an earlier
  // translation is noticed.
  for (const TResourceString& entry : ResourceStrings()) EXPECT_EQ(ResString(entry.Identifier), entry.English);
}

}  // namespace

TEST_F(TranslationEngineTest, StringTableTranslatedFromAFileAndBackToEnglishWithoutOne) {
  addTranslation("Quenvar.de.po");
  // There is no file for "de_DE.UTF-8", so the fallback "de" supplies it, and FileName reports the
  // file really used.
  const TTranslationLoad load = LoadTranslation(languagesDir(), "de_DE.UTF-8", "de");
  EXPECT_TRUE(load.Translated);
  EXPECT_EQ(load.FileName, languagesDir() + "/Quenvar.de.po");
  EXPECT_EQ(load.Failure, "");
  expectGermanStringTable();
  ASSERT_NE(CurrentTranslator(), nullptr);

  // German is still in force at this point, so finding no file has to undo it. FileName and
  // Failure are both empty here, which tells "nothing found" from "found but not readable", where
  // both are set.
  const TTranslationLoad none = LoadTranslation(languagesDir(), "fr_FR", "fr");
  EXPECT_FALSE(none.Translated);
  EXPECT_EQ(none.FileName, "");
  EXPECT_EQ(none.Failure, "");
  expectEnglishStringTable();
  EXPECT_EQ(CurrentTranslator(), nullptr);
}

TEST_F(TranslationEngineTest, TheLanguageFileBeforeTheFallback) {
  // The language goes before the fallback when both files exist. Letter case in the file name is
  // ignored, and the name is reported as it is on disk, "Quenvar.PT_br.po". An empty fallback
  // still takes part in the search, which is why "Quenvar..po" is used.
  const struct {
    std::vector<std::string> Files;
    const char* Lang;
    const char* FallbackLang;
    const char* Used;  // "" for none
  } cases[] = {
      {{"Quenvar.pt_BR.po", "Quenvar.pt.po"}, "pt_BR", "pt", "Quenvar.pt_BR.po"},
      {{"Quenvar.pt.po"}, "pt_BR", "pt", "Quenvar.pt.po"},
      {{"Quenvar.PT_br.po"}, "pt_BR", "pt", "Quenvar.PT_br.po"},
      {{"Quenvar.fr.po"}, "de", "", ""},
      {{"Quenvar..po"}, "de", "", "Quenvar..po"},
      {{"Quenvar.de.po"}, "de_DE.UTF-8", "de", "Quenvar.de.po"},
  };
  for (const auto& c : cases) {
    // A new folder for each row, so that files of the row before cannot be found.
    const TTempDir dir;
    for (const std::string& name : c.Files) writeFile(dir / name, readFile(kData + "/po_resource_strings.de.po"));
    const TTranslationLoad load = LoadTranslation(dir.path(), c.Lang, c.FallbackLang);
    EXPECT_EQ(load.Translated, *c.Used != '\0') << c.Lang;
    EXPECT_EQ(load.FileName, *c.Used ? dir / c.Used : "") << c.Lang;
    // The row with only a French file follows one that loaded German, so it also shows that a
    // search without a result returns to English.
    EXPECT_EQ(ResString(rs::sWordListIsEmpty), *c.Used ? "Die Wortliste ist leer." : "Word list is empty.") << c.Lang;
  }
  // A folder that does not exist counts as having no translation; no exception leaves the call.
  EXPECT_FALSE(LoadTranslation(languagesDir() + "/missing", "de", "de").Translated);
}

TEST_F(TranslationEngineTest, TranslatorTakesTheIdentifierThenTheEnglishText) {
  TranslateFromFile(kData + "/po_resource_strings.de.po");
  const TAbstractTranslator* translator = CurrentTranslator();
  ASSERT_NE(translator, nullptr);
  // The third row has no entry for its identifier and is found by "Digits", while Label_Count has
  // a text of its own. With an empty identifier the content comes back as it is, although "Digits"
  // has a translation by text.
  const struct {
    std::string Identifier;
    const char* Content;
    const char* Shown;
  } cases[] = {
      {BuildPropertyIdentifier("TFormMain", "CB_UseDigits", "Caption"), "Digits", "Ziffern"},
      {BuildPropertyIdentifier("TFormMain", "Label_Count", "Caption"), "Digits", "Anzahl der Ziffern"},
      {BuildPropertyIdentifier("TFormMain", "CB_Other", "Caption"), "Digits", "Ziffern"},
      {BuildPropertyIdentifier("TFormMain", "CB_Other", "Caption"), "Symbols", "Symbols"},
      {BuildPropertyIdentifier("TFormMain", "", "Hint"), "Lower case", "Lower case"},  // fuzzy
      {"", "Digits", "Digits"},
  };
  for (const auto& c : cases) EXPECT_EQ(translator->TranslateString(c.Identifier, c.Content), c.Shown) << c.Identifier;
  expectGermanStringTable();

  // One translator at a time; a standalone one reads its own file.
  const TTranslator fromFile(kData + "/po_identifier_versus_msgid.de.po");
  EXPECT_EQ(fromFile.TranslateString("TFORMMAIN.LABEL_COUNT.CAPTION", "Digits"), "Anzahl der Ziffern");
  // An entry with an empty translation gives its English text, so a component never ends up blank
  // because of it.
  EXPECT_EQ(fromFile.TranslateString("TFORMABOUT.LABEL_VERSION.CAPTION", "Version"), "Version");
  SetCurrentTranslator(nullptr);
  EXPECT_EQ(CurrentTranslator(), nullptr);
}

TEST_F(TranslationEngineTest, OneUnitAtATime) {
  // A missing file is reported by the return value here, where TranslateFromFile throws.
  EXPECT_FALSE(TranslateUnitFromFile("ushellutils", kData + "/missing.de.po"));
  // The unit name is matched without regard to case, and only strings of that unit change: the
  // word list message two lines down stays English.
  EXPECT_TRUE(TranslateUnitFromFile("USHELLUTILS", kData + "/po_resource_strings.de.po"));
  EXPECT_EQ(ResString(rs::sShellOpenFileError), "Die folgende Datei konnte nicht geöffnet werden:");
  EXPECT_EQ(ResString(rs::sNoWordListSelected), "No word list selected.");
  // Translating a unit touches the string table only; no translator is installed for components.
  EXPECT_EQ(CurrentTranslator(), nullptr);
  EXPECT_TRUE(TranslateUnitFromFile("upasswordgenerator", kData + "/po_resource_strings.de.po"));
  EXPECT_EQ(ResString(rs::sCapitalizeWords), "Wörter großschreiben");
  EXPECT_EQ(ResString(rs::sLowerCase), "Lower case");
  // The result says that the file was read, not that something was translated. An empty name does
  // not stand for all units, and a full identifier is not taken as a unit name.
  for (const char* unit : {"nosuchunit", "", "fmain.snowordlistselected"})
    EXPECT_TRUE(TranslateUnitFromFile(unit, kData + "/po_resource_strings.de.po")) << unit;
  EXPECT_EQ(ResString(rs::sNoWordListSelected), "No word list selected.");
}

TEST_F(TranslationEngineTest, AFileThatCannotBeReadChangesNothing) {
  TranslateFromFile(kData + "/po_resource_strings.de.po");
  // Kept to compare the pointer afterwards: the very same translator has to stay in place, not an
  // equal one made anew.
  const TAbstractTranslator* translator = CurrentTranslator();
  const std::string missing = kData + "/missing.de.po";
  try {
    TranslateFromFile(missing);
    ADD_FAILURE() << "no error";
  } catch (const EFileError& error) {
    EXPECT_EQ(error.FileName(), missing);
  }
  // The file has to be read completely before the old state is given up. If the table were reset
  // first, the failure would leave the run half in English.
  EXPECT_EQ(CurrentTranslator(), translator);
  expectGermanStringTable();
}

// The file is found but refuses to be read: the run goes on in English and the caller gets the
// message to show, naming the file and the reason.
TEST_F(TranslationEngineTest, FoundButUnreadableFileLeavesEnglishAndAMessage) {
  addTranslation("Quenvar.de.po");
  addTranslation("Quenvar.fr.po");
  // The modes are set explicitly because the reading happens as another user: the folder must let
  // it in, and the German file must be readable, so that the French one alone is refused.
  ASSERT_EQ(::chmod(languagesDir().c_str(), 0755), 0);
  ASSERT_EQ(::chmod((languagesDir() + "/Quenvar.de.po").c_str(), 0644), 0);
  // A privileged user could read the file even with mode 0, which is why the check below runs
  // through asUnprivileged.
  ASSERT_EQ(::chmod((languagesDir() + "/Quenvar.fr.po").c_str(), 0), 0);
  const std::string french = languagesDir() + "/Quenvar.fr.po";
  EXPECT_TRUE(asUnprivileged([&] {
    // Loading German first shows that this user can read the folder, and it leaves a translation
    // in force that the failed French load has to remove.
    const bool german = LoadTranslation(languagesDir(), "de", "").Translated;
    // "fr_CA" has no file, so the failure arises on the fallback; it is reported just as for the
    // language itself.
    const TTranslationLoad load = LoadTranslation(languagesDir(), "fr_CA", "fr");
    bool english = CurrentTranslator() == nullptr;
    for (const TResourceString& entry : ResourceStrings())
      english = english && ResString(entry.Identifier) == entry.English;
    // Checked by the result: a failed expectation in the child would not reach the test.
    const bool named = load.Failure == "Cannot read file \"" + french + "\": Permission denied";
    // The catalogue leaves the file out and returns why, for whoever builds the menu to tell.
    TLanguages catalogue;
    // The German file lies in the same folder and loads, so exactly one error is expected. The
    // Flags folder was never created, and its absence adds none.
    const std::vector<EFileError> failures = catalogue.LoadLanguages(languagesDir(), languagesDir() + "/Flags");
    const bool returned = failures.size() == 1 && failures[0].FileName() == french;
    return german && !load.Translated && load.FileName == french && named && english && returned;
  }));
}

TEST_F(TranslationEngineTest, InitTranslationLoadsTheChoiceAndPutsItsCodesInForce) {
  addTranslation("Quenvar.de.po");
  // With no saved language or direction the command line decides. "de_AT" has no file here, so its
  // fallback "de" is the one loaded.
  const TTranslationStart german = InitTranslation("", "", {"--LANG=de_AT"}, languagesDir());
  EXPECT_TRUE(german.Load.Translated);
  EXPECT_EQ(german.Choice.FallbackLang, "de");
  expectGermanStringTable();
  ASSERT_NE(CurrentTranslator(), nullptr);
  // The codes in force are the settings, not the language found: an empty language is held as
  // "AUTOMATIC" and an empty direction as "AUTO", although German was loaded.
  EXPECT_EQ(Languages.LanguageCode(), "AUTOMATIC");
  EXPECT_EQ(Languages.BiDiCode(), "AUTO");

  // "DEFAULT" drops the translation the run had.
  const TTranslationStart english = InitTranslation("DEFAULT", "RTL", {"--LANG=de"}, languagesDir());
  EXPECT_FALSE(english.Load.Translated);
  EXPECT_EQ(english.Load.FileName, "");
  expectEnglishStringTable();
  EXPECT_EQ(CurrentTranslator(), nullptr);
  EXPECT_EQ(Languages.LanguageCode(), "DEFAULT");
  EXPECT_EQ(Languages.BiDiCode(), "RTL");
}

TEST_F(TranslationEngineTest, MessagesMadeInEnglishComeBackTranslated) {
  addTranslation("Quenvar.de.po");
  ASSERT_TRUE(LoadTranslation(languagesDir(), "de", "de").Translated);
  // A finished message is matched against the English templates. For "Word list file not found:
  // %s" the part in place of %s is carried over unchanged, blanks included, and may be empty. The
  // fixed part has to match in full: without its final period the first message is no longer
  // recognised and comes back as it was.
  const struct {
    std::string English;
    std::string Expected;
  } cases[] = {
      {"No word list selected.", "Keine Wortliste ausgewählt."},
      {"Word list file not found: /tmp/a b.txt", "Wortlistendatei nicht gefunden: /tmp/a b.txt"},
      {"Word list file not found: ", "Wortlistendatei nicht gefunden: "},
      {"Lower case", "Lower case"},                        // no translation in force
      {"No word list selected", "No word list selected"},  // not a resource string
      {"Cannot write /tmp/x: Permission denied", "Cannot write /tmp/x: Permission denied"},
  };
  for (const auto& c : cases) EXPECT_EQ(TranslateMessage(c.English), c.Expected) << c.English;
}

TEST_F(TranslationEngineTest, MessagesWithPluralFormsFollowTheirNumber) {
  // Polish has three forms where English has two, so the number of stored forms must follow the
  // catalogue.
  TranslateFromFile(kData + "/po_plural_entries.pl.po");
  EXPECT_EQ(ResPluralString(rs::sClearClipboardAfter, 1), "Wyczyść schowek po %s sekundzie");
  EXPECT_EQ(ResPluralString(rs::sClearClipboardAfter, 2), "Wyczyść schowek po %s sekundach");
  EXPECT_EQ(ResPluralForms(rs::sClearClipboardAfter).size(), 3u);
  // The plain lookup gives the form for most numbers.
  EXPECT_EQ(ResString(rs::sClearClipboardAfter), "Wyczyść schowek po %s sekundach");
  // A single text cannot replace a set of forms, so setting a string that has plural forms is
  // refused and reported as false.
  EXPECT_FALSE(SetResString(rs::sClearClipboardAfter, "x"));
  // Without an entry the English forms, chosen by the number.
  EXPECT_EQ(ResPluralString(rs::sFormatLengthMismatch, 1), "The format uses %s character; the length gives %s.");
  // English uses its plural for 0; only 1 takes the singular.
  EXPECT_EQ(ResPluralString(rs::sFormatLengthMismatch, 0), "The format uses %s characters; the length gives %s.");
  // A message without plural forms answers with its text.
  EXPECT_EQ(ResPluralString(rs::sWarning, 1), "Warning");

  // After the reset the three Polish forms must be gone and the English pair back, with the choice
  // by number following the English rule again.
  ResetResStrings();
  EXPECT_EQ(ResPluralString(rs::sClearClipboardAfter, 1), "&Clear the clipboard after %s second");
  EXPECT_EQ(ResPluralString(rs::sClearClipboardAfter, 5), "&Clear the clipboard after %s seconds");
  EXPECT_EQ(ResPluralForms(rs::sClearClipboardAfter),
            (std::vector<std::string>{"&Clear the clipboard after %s second", "&Clear the clipboard after %s seconds"}));
  expectEnglishStringTable();
}

TEST(FormatMessage, FillsThePlaceholdersInOrder) {
  // Placeholders are filled from left to right. With too few arguments the remaining %s stay
  // visible, and surplus arguments are dropped. "%%" is not reduced to "%", unlike in printf.
  const struct {
    std::string Text;
    std::string Expected;
  } cases[] = {
      {FormatMessage("Strength: %s bits (%s)", {"57.2", "fair"}), "Strength: 57.2 bits (fair)"},
      {FormatMessage("%s%s", {"a%s", "b"}), "a%sb"},  // an argument is never read as a placeholder
      {FormatMessage("uses %s; gives %s.", {"32"}), "uses 32; gives %s."},
      {FormatMessage("only %s", {"1", "2"}), "only 1"},
      {FormatMessage("100%% of %s", "x"), "100%% of x"},
      {FormatMessage("%s and %s", "one"), "one and %s"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Text, c.Expected);
}

TEST(TranslationIdentifiers, PropertyIdentifiers) {
  // The parts are joined with dots in upper case, and an empty component name is left out together
  // with its dot, which gives the identifier of the form itself. Without a class or a property
  // there is no identifier, and the translator hands back the content for an empty one. An index
  // such as "Items[2]" stays part of the name.
  const struct {
    const char* ClassName;
    const char* ComponentName;
    const char* PropertyName;
    const char* Identifier;
  } cases[] = {
      {"TFormMain", "CB_UseDigits", "Caption", "TFORMMAIN.CB_USEDIGITS.CAPTION"},
      {"TFormMain", "", "Caption", "TFORMMAIN.CAPTION"},
      {"TFormMain", "ActionGenerate", "Hint", "TFORMMAIN.ACTIONGENERATE.HINT"},
      {"TFormAbout", "Label_Version", "Caption", "TFORMABOUT.LABEL_VERSION.CAPTION"},
      {"TFormMain", "ComboBox_WordCase", "Items[2]", "TFORMMAIN.COMBOBOX_WORDCASE.ITEMS[2]"},
      {"TFormMain", "Label_Ä", "Caption", "TFORMMAIN.LABEL_Ä.CAPTION"},
      {"", "CB_UseDigits", "Caption", ""},
      {"TFormMain", "CB_UseDigits", "", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BuildPropertyIdentifier(c.ClassName, c.ComponentName, c.PropertyName), c.Identifier) << c.Identifier;
}
