/*
 * Compares the template the program builds from its own texts with the checked-in one, then proves
 * that the template's identifiers are those under which the texts are looked up. For the second
 * part the template becomes a catalogue that puts each text in brackets; the resource strings are
 * asked for directly, and three windows are opened with a translator that notes each text that
 * comes back unchanged. The current translator and the settings are shared by the whole process,
 * so the fixture resets them after each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "i18n/uPOFile.h"
#include "i18n/uResourceStrings.h"
#include "i18n/uTranslationKit.h"
#include "storage/uSettings.h"
#include "ui/fAbout.h"
#include "ui/fMain.h"
#include "ui/fSettings.h"
#include "ui/uPotTemplate.h"

namespace {

const std::string kTemplatePath = QUENVAR_LANGUAGES_DIR "/quenvar.pot";

// Binary mode keeps the line endings as they are, so the comparison is byte for byte. A file that
// cannot be opened gives an empty text, which then shows up as a difference.
std::string readFile(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The first line where two texts differ, for a message a developer can act on.
std::string firstDifference(const std::string& Expected, const std::string& Actual) {
  std::istringstream expected(Expected), actual(Actual);
  std::string a, b;
  for (int line = 1;; ++line) {
    const bool moreA = static_cast<bool>(std::getline(expected, a));
    const bool moreB = static_cast<bool>(std::getline(actual, b));
    if (!moreA && !moreB) return "none";
    if (a != b || moreA != moreB)
      return std::string("line ")
          .append(std::to_string(line))
          .append(": program gives \"")
          .append(moreA ? a : "<end>")
          .append("\", file has \"")
          .append(moreB ? b : "<end>")
          .append("\"");
  }
}

// Passes each offer to a catalogue and notes the ones it leaves as they were.
class TCheckingTranslator : public TAbstractTranslator {
 public:
  // The catalogue is owned, but the list belongs to the caller and must outlive this translator.
  // Through the reference the const TranslateString can still add to it.
  TCheckingTranslator(TTranslator Catalogue, std::vector<std::string>& Untranslated)
      : m_catalogue(std::move(Catalogue)), m_untranslated(Untranslated) {}
  std::string TranslateString(std::string_view Identifier, std::string_view Content) const override {
    std::string translated = m_catalogue.TranslateString(Identifier, Content);
    // An answer equal to the built-in text counts as untranslated. That is reliable here because
    // the test's catalogue changes each text by adding brackets.
    if (translated == Content) m_untranslated.push_back(std::string(Identifier) + ": " + std::string(Content));
    return translated;
  }

 private:
  TTranslator m_catalogue;
  std::vector<std::string>& m_untranslated;
};

class PotTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override { Settings.SetDefaults(); }
  // A test's translator may refer to a vector local to that test, so it is removed before another
  // test can use it.
  void TearDown() override {
    SetCurrentTranslator(nullptr);
    Settings.SetDefaults();
  }
};

// The program's entries come first; after them only the texts of dist/, which tests/dist checks
// against the files there.
TEST_F(PotTemplateTest, CheckedInTemplateIsWhatTheProgramOffers) {
  const std::string made = BuildPotTemplate();
  const std::string checkedIn = readFile(kTemplatePath);
  // The file may go on after the program's part, so just as many bytes as the program made are
  // compared. A shorter file gives a shorter part and a mismatch, not an exception.
  const std::string programPart = checkedIn.substr(0, made.size());
  EXPECT_EQ(made, programPart) << kTemplatePath << " is out of date; rewrite it with "
                               << "cmake --build <build> --target quenvar_pot_update. First difference at "
                               << firstDifference(made, programPart);
  TPOFile rest;
  rest.ReadText(std::string_view(checkedIn).substr(programPart.size()));
  for (const TPOFile::TItem& item : rest.Items())
    for (const std::string& identifier : item.Identifiers)
      EXPECT_TRUE(identifier.starts_with("dist/")) << identifier << ": \"" << item.Original << "\" is no text of dist/";
}

// A catalogue that translates each template entry, read the way shipped files are, reaches every
// text of every window and every resource string: the template's identifiers are the ones the
// program asks for, also where one entry serves several identifiers.
TEST_F(PotTemplateTest, TranslatingEveryTemplateEntryTranslatesEveryText) {
  TPOFile pot;
  pot.ReadText(BuildPotTemplate());
  // The plural rule gives 0 for a count of 1 and 1 for a count of 2, which selects msgstr[0] and
  // msgstr[1] below.
  std::string catalogue = "msgid \"\"\nmsgstr \"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n\n";
  for (const TPOFile::TItem& item : pot.Items()) {
    // The entry with an empty original is the header, and the catalogue already starts with its
    // own.
    if (item.Original.empty()) continue;
    catalogue += "#:";
    for (const std::string& identifier : item.Identifiers) catalogue += ' ' + identifier;
    catalogue.append("\nmsgid \"").append(item.Original).append("\"\n");
    if (item.HasPluralForms())
      catalogue.append("msgid_plural \"")
          .append(item.OriginalPlural)
          .append("\"\nmsgstr[0] \"[")
          .append(item.Original)
          .append("]\"\nmsgstr[1] \"[")
          .append(item.OriginalPlural)
          .append("]\"\n\n");
    else
      catalogue.append("msgstr \"[").append(item.Original).append("]\"\n\n");
  }
  TPOFile translated;
  translated.ReadText(catalogue);
  for (const TResourceString& text : ResourceStrings()) {
    if (text.HasPluralForms()) {
      // The texts passed along differ from the real English ones on purpose: a match can then come
      // from the identifier alone. Count 1 must give the bracketed singular, count 2 the bracketed
      // plural.
      EXPECT_EQ(translated.TranslatePlural(text.Identifier, "not", "the English text", 1),
                std::string("[").append(text.EnglishSingular).append("]"));
      EXPECT_EQ(translated.TranslatePlural(text.Identifier, "not", "the English text", 2),
                std::string("[").append(text.English).append("]"));
    } else {
      EXPECT_EQ(translated.Translate(text.Identifier, "not the English text"),
                std::string("[").append(text.English).append("]"))
          << text.Identifier;
    }
  }

  std::vector<std::string> untranslated;
  // The catalogue is moved into the translator here, so the direct lookups above have to come
  // first. The windows translate themselves while they are constructed and need not be shown.
  SetCurrentTranslator(std::make_unique<TCheckingTranslator>(TTranslator(std::move(translated)), untranslated));
  { TFormMain window; }
  { TFormAbout window; }
  { TFormSettings window; }
  EXPECT_TRUE(untranslated.empty()) << ::testing::PrintToString(untranslated);
}

}  // namespace
