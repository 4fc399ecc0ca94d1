// The interactive start's language: the program's own texts, Qt's texts and the layout direction.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextLayout>
#include <memory>

#include "i18n/uLanguages.h"
#include "i18n/uPOFile.h"
#include "i18n/uResourceStrings.h"
#include "i18n/uTranslationKit.h"
#include "storage/uSettings.h"
#include "tUiTestKit.h"
#include "ui/fAbout.h"
#include "ui/fMain.h"
#include "ui/uLanguageMenu.h"
#include "ui/uQtText.h"
#include "ui/uUiTranslation.h"

namespace {

// Checks what a user meets after the program picks its language: window captions, message boxes,
// Qt's own button texts, number formats and reading direction. Each test calls InitUiTranslation
// first and builds its windows afterwards, then compares what the widgets show. Language,
// translator, settings and layout direction are shared by the whole process, so TearDown puts them
// back before the next test. Tests of particular wording mostly use the small German catalogue
// written by SetUp, while those about shipped languages read QUENVAR_LANGUAGES_DIR.
class UiTranslationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_folder.isValid());
    // The catalogue is deliberately incomplete: "Upper case" has no entry, which lets a test see a
    // missing text stay English beside translated ones.
    uitest::WriteBytes(
        m_folder.filePath("Quenvar.de.po"),
        "msgid \"\"\nmsgstr \"\"\n\"Language: de\\n\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
        "#: tformmain.caption\nmsgid \"Quenvar\"\nmsgstr \"Quenvar (de)\"\n\n"
        "#: fmain.snowordlistselected\nmsgid \"No word list selected.\"\n"
        "msgstr \"Keine Wortliste gewählt.\"\n\n"
        "#: umessageboxes.swarning\nmsgid \"Warning\"\nmsgstr \"Warnung\"\n\n"
        "#: upasswordgenerator.slowercase\nmsgid \"Lower case\"\nmsgstr \"Kleinbuchstaben\"\n\n"
        "#: tformmain.actiongenerate.caption\nmsgid \"Generate passwords\"\nmsgstr \"Passwörter erzeugen\"\n\n"
        "#: fmain.sstrength\nmsgid \"Strength: %s bits (%s)\"\nmsgstr \"Stärke: %s Bit (%s)\"\n\n"
        "#: fmain.sstrengthfair\nmsgid \"fair\"\nmsgstr \"mittel\"\n");
  }
  void TearDown() override {
    Settings.SetDefaults();
    SetCurrentTranslator(nullptr);
    // Dropping the translator alone would leave Qt's own texts in the last test's language;
    // DEFAULT returns those to English too. The direction is set after this call because the call
    // may change it.
    InitUiTranslation("DEFAULT", "", {}, languages());
    QApplication::setLayoutDirection(Qt::LeftToRight);
  }
  std::string languages() const { return m_folder.path().toStdString(); }

 private:
  QTemporaryDir m_folder;
};

// "Cancel" in the context QPlatformTheme is the caption Qt gives its standard buttons. With no Qt
// catalogue installed, translate() hands back the English source, so the result shows which
// catalogue is active.
std::string qtCancel() {
  return FromQString(QCoreApplication::translate("QPlatformTheme", "Cancel"));
}

}  // namespace

TEST_F(UiTranslationTest, LangFromTheCommandLineTranslatesWindowsMessagesAndQt) {
  // With an empty stored code, the command line decides the language.
  EXPECT_EQ(InitUiTranslation("", "", {"--LANG=de"}, languages()), std::nullopt);
  // The stored choice still reads as automatic although German is in force: --LANG does not turn
  // into a setting.
  EXPECT_EQ(Languages.LanguageCode(), "AUTOMATIC");
  EXPECT_EQ(Languages.BiDiCode(), "AUTO");
  EXPECT_EQ(QApplication::layoutDirection(), Qt::LeftToRight);
  EXPECT_EQ(ResString(rs::sNoWordListSelected), "Keine Wortliste gewählt.");
  EXPECT_EQ(qtCancel(), "Abbrechen");
  Settings.GeneratorType = 2;  // words, with no word list chosen
  Settings.WordListName = "";
  TFormMain main;
  EXPECT_EQ(FromQString(main.windowTitle()), "Quenvar (de)");
  // All items are gathered first so that a failing check can print the whole list.
  const QStringList cases = [&main] {
    QStringList names;
    auto* box = uitest::Child<QComboBox>(&main, "ComboBox_WordCase");
    for (int i = 0; i < box->count(); ++i) names << box->itemText(i);
    return names;
  }();
  EXPECT_TRUE(cases.contains(QStringLiteral("Kleinbuchstaben"))) << FromQString(cases.join(u','));
  EXPECT_TRUE(cases.contains(QStringLiteral("Upper case"))) << "not in the catalogue";
  QAction* generate = uitest::Child<QAction>(&main, "ActionGenerate");
  EXPECT_EQ(FromQString(generate->text()), "Passwörter erzeugen");
  {
    // The recorder must exist before trigger(), which does not return until the warning has been
    // closed by the recorder's timer.
    uitest::TMessageBoxRecorder boxes;
    generate->trigger();
    // Stops the test here if no box came up, since the next lines index the first one.
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Text, "Keine Wortliste gewählt.");
    EXPECT_EQ(boxes.Boxes[0].Title, "Warnung");
  }

  // Back to English: the program's and Qt's texts alike.
  EXPECT_EQ(InitUiTranslation("DEFAULT", "", {"--LANG=de"}, languages()), std::nullopt);
  // --LANG=de was passed again, yet the texts are English: a stored DEFAULT outranks the command
  // line.
  EXPECT_EQ(ResString(rs::sNoWordListSelected), "No word list selected.");
  EXPECT_EQ(qtCancel(), "Cancel");
  TFormMain english;
  EXPECT_EQ(FromQString(english.windowTitle()), "Quenvar");
}

TEST_F(UiTranslationTest, StrengthLineSpeaksTheInterfaceLanguageWithItsNumbers) {
  Settings.SetDefaults();
  ASSERT_EQ(InitUiTranslation("de", "", {}, languages()), std::nullopt);
  {
    // The inner block destroys the German window before the language changes below.
    TFormMain main;
    // Both placeholders are filled in German: the figure takes a decimal comma, 57,2 against 57.2
    // in English, and the rating "fair" comes from its own catalogue entry as "mittel".
    EXPECT_EQ(FromQString(uitest::Child<QLabel>(&main, "Label_Strength")->text()), "Stärke: 57,2 Bit (mittel)");
    main.SetGeneratorType(2);
    EXPECT_EQ(FromQString(uitest::Child<QLabel>(&main, "Label_Strength")->text()), "Keine Wortliste gewählt.");
  }
  ASSERT_EQ(InitUiTranslation("DEFAULT", "", {}, languages()), std::nullopt);
  TFormMain english;
  EXPECT_EQ(FromQString(uitest::Child<QLabel>(&english, "Label_Strength")->text()), "Strength: 57.2 bits (fair)");
}

// One window, one set of digits: the strength line writes its figure in the digits the number
// boxes show and take, in every shipped language.
TEST_F(UiTranslationTest, StrengthLineWritesItsNumbersInTheDigitsOfTheNumberBoxes) {
  Settings.SetDefaults();
  for (const std::string& file : ListTranslationFiles(QUENVAR_LANGUAGES_DIR)) {
    const std::string code = ExtractLanguageCode(file);
    ASSERT_EQ(InitUiTranslation(code, "", {}, QUENVAR_LANGUAGES_DIR), std::nullopt) << code;
    TFormMain main;
    const QString boxes = main.SpinEdit_PasswordLength->text() + main.SpinEdit_NumberOfPasswords->text();
    const QString line = uitest::Child<QLabel>(&main, "Label_Strength")->text();
    // Holds the zero of each digit set met. Subtracting a digit's value from its code point gives
    // that zero: "7" (U+0037) gives U+0030, and the Arabic-Indic three (U+0663) gives U+0660.
    // Mixed sets leave two entries and fail; decimal signs are not digits and are skipped.
    QSet<QChar> zeros;
    for (const QString& text : {boxes, line})
      for (const QChar c : text)
        if (c.isDigit()) zeros.insert(QChar(c.unicode() - c.digitValue()));
    EXPECT_EQ(zeros.size(), 1) << code << ": " << FromQString(line) << " beside " << FromQString(boxes);
  }
}

// The Language menu's own items and the message after a choice speak the language in force.
TEST_F(UiTranslationTest, LanguageMenuAndItsRestartMessageSpeakTheLanguageInForce) {
  Settings.SetDefaults();
  ASSERT_EQ(InitUiTranslation("de", "", {}, QUENVAR_LANGUAGES_DIR), std::nullopt);
  SetLanguagesFolder(QUENVAR_LANGUAGES_DIR);
  TFormMain main;
  QStringList texts;
  // Separators carry no text of their own and would shift the positions checked below.
  for (QAction* item : uitest::Child<QMenu>(&main, "MI_Language")->actions())
    if (!item->isSeparator()) texts << item->text();
  ASSERT_GE(texts.size(), 3);
  EXPECT_EQ(texts.front(), QStringLiteral("&Original (Englisch)"));
  EXPECT_EQ(texts[1], QStringLiteral("&Automatisch erkennen"));
  EXPECT_EQ(texts.back(), QStringLiteral("&Wie kann ich übersetzen?"));
  uitest::TMessageBoxRecorder boxes;
  // French is chosen while German is in force, so the message has to come in German, not in the
  // language just picked.
  main.LanguageSelected("fr");
  ASSERT_EQ(boxes.Boxes.size(), 1u);
  const std::string start =
      "Sie haben eine andere Sprache gewählt.\r\n\r\nBitte starten Sie das Programm neu.\r\n\r\nSprache: ";
  // Only the beginning is compared; what follows "Sprache: " is left open. A shorter text makes
  // substr return less and fails the comparison without throwing.
  EXPECT_EQ(boxes.Boxes[0].Text.substr(0, start.size()), start);
}

TEST_F(UiTranslationTest, DirectionFollowsTheLanguageUnlessSetOtherwise) {
  // The folder holds a German catalogue only, so the "ar" and "he" rows show that direction
  // follows the language code even without a translation. The LTR and RTL rows show that an
  // explicit direction wins over the language.
  const struct {
    const char* LanguageCode;
    const char* BiDiCode;
    std::vector<std::string> Args;
    Qt::LayoutDirection Expected;
  } cases[] = {
      {"", "", {"--LANG=ar"}, Qt::RightToLeft},           {"he", "", {}, Qt::RightToLeft},
      {"", "LTR", {"--LANG=ar"}, Qt::LeftToRight},        {"", "", {"--LANG=de"}, Qt::LeftToRight},
      {"DEFAULT", "RTL", {"--LANG=de"}, Qt::RightToLeft},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.LanguageCode) + "/" + c.BiDiCode);
    // Starts from the opposite direction, so a call that leaves it untouched fails.
    QApplication::setLayoutDirection(c.Expected == Qt::LeftToRight ? Qt::RightToLeft : Qt::LeftToRight);
    EXPECT_EQ(InitUiTranslation(c.LanguageCode, c.BiDiCode, c.Args, languages()), std::nullopt);
    EXPECT_EQ(QApplication::layoutDirection(), c.Expected);
  }

  // A code the program does not know leaves the windows left to right, as they are made, though
  // Qt's own Hebrew catalogue would turn them round.
  QApplication::setLayoutDirection(Qt::LayoutDirectionAuto);
  EXPECT_EQ(InitUiTranslation("he", "UPSIDEDOWN", {}, languages()), std::nullopt);
  // Lets events queued by the language change run first, so a late flip of the direction would
  // still be caught.
  QApplication::processEvents();
  EXPECT_EQ(QApplication::layoutDirection(), Qt::LeftToRight);
}

// Where a text shows the n-th of its characters: left to right, each character lies further right.
bool readsLeftToRight(const QWidget* Widget, const QString& Text, QChar First, QChar Last) {
  QTextLayout layout(Text, Widget->font());
  QTextOption option;
  // The widget's direction is given explicitly; otherwise the layout would take it from the text,
  // and the result would not match the window.
  option.setTextDirection(Widget->layoutDirection());
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  // Takes the first occurrence of First and the last of Last, so a value such as 1.0.1, with equal
  // ends, still compares two different places.
  return line.cursorToX(static_cast<int>(Text.indexOf(First))) <
         line.cursorToX(static_cast<int>(Text.lastIndexOf(Last)));
}

TEST_F(UiTranslationTest, CharacterSamplesVersionAndDateReadLeftToRightInARightToLeftWindow) {
  for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    SCOPED_TRACE(direction == Qt::RightToLeft ? "right to left" : "left to right");
    QApplication::setLayoutDirection(direction);
    // After Arabic letters, digits count as Arabic ones, and a dash between them no longer binds them.
    TPOFile arabic;
    arabic.ReadText(
        "#: tformabout.label_version.caption\nmsgid \"Version:\"\nmsgstr \"الإصدار:\"\n\n"
        "#: tformabout.label_date.caption\nmsgid \"Date:\"\nmsgstr \"التاريخ:\"\n");
    // Installed directly because InitUiTranslation would also set a layout direction and override
    // the one this loop is testing.
    SetCurrentTranslator(std::make_unique<TTranslator>(std::move(arabic)));
    TFormMain main;
    for (const char* name : {"CB_UseLowerLetters", "CB_UseUpperLetters", "CB_DoubleDigitProbability"}) {
      const auto* sample = uitest::Child<QCheckBox>(&main, name);
      // The character is picked from the trimmed text but located in the full one, so leading
      // spaces do not matter. It must lie left of the sample's last full stop.
      EXPECT_TRUE(readsLeftToRight(sample, sample->text(), sample->text().trimmed().at(1), QLatin1Char('.'))) << name;
    }
    const auto* similar = uitest::Child<QCheckBox>(&main, "CB_NoSimilarChars");
    EXPECT_TRUE(readsLeftToRight(similar, similar->text(), QLatin1Char('1'), QLatin1Char('O')));
    TFormAbout about;
    for (const char* name : {"Label_Version", "Label_Date"}) {
      const auto* label = uitest::Child<QLabel>(&about, name);
      // Cuts off the caption up to the first space and removes left-to-right marks (U+200E), so
      // front() and back() are visible characters. The label's full text, marks included, is what
      // gets laid out below.
      const QString value = label->text().section(QLatin1Char(' '), 1).remove(QChar(0x200E));
      ASSERT_GE(value.size(), 3) << name;
      EXPECT_TRUE(readsLeftToRight(label, label->text(), value.front(), value.back())) << name;
    }
  }
}
