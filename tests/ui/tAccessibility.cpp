// The windows as a screen reader and a keyboard user meet them: every control Tab reaches has a
// name, in English and translated; the labels name their controls; dialogs of fixed size offer no
// minimise or maximise button.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "i18n/uPOFile.h"
#include "i18n/uResourceStrings.h"
#include "i18n/uTranslationKit.h"
#include "storage/uSettings.h"
#include "tUiTestKit.h"
#include "ui/fAbout.h"
#include "ui/fMain.h"
#include "ui/fSettings.h"
#include "ui/uMessageBoxes.h"
#include "ui/uQtText.h"
#include "ui/uUiTranslation.h"
#include "wordlists/uWordLists.h"

using uitest::Child;

namespace {

class AccessibilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings.SetDefaults();
    ASSERT_TRUE(m_words.isValid());
    SetWordListsFolder(m_words.path().toStdString());
  }
  void TearDown() override {
    InitUiTranslation("DEFAULT", "", {}, QUENVAR_LANGUAGES_DIR);
    SetCurrentTranslator(nullptr);
    ResetResStrings();
    SetWordListsFolder("");
    Settings.SetDefaults();
  }
  void addWordList(const char* Name) { uitest::WriteBytes(m_words.filePath(QLatin1String(Name)), "cat\ndog\n"); }

 private:
  QTemporaryDir m_words;
};

// A control as a failure message names it: its object name, or that of the control it is part of.
std::string describe(const QWidget* Control) {
  std::string name = Control->metaObject()->className();
  for (const QWidget* named = Control; named; named = named->parentWidget())
    if (!named->objectName().isEmpty()) return name + " " + FromQString(named->objectName());
  return name;
}

// The controls that Tab visits in Window as it is shown now: visible, enabled, taking focus from the
// keyboard themselves rather than passing it to another control.
std::vector<QWidget*> tabStops(QWidget* Window) {
  std::vector<QWidget*> stops;
  for (QWidget* widget = Window->nextInFocusChain(); widget != Window; widget = widget->nextInFocusChain())
    if (widget->window() == Window && widget->isVisible() && widget->isEnabled() &&
        (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy())
      stops.push_back(widget);
  return stops;
}

// The name a screen reader announces when Control takes the focus: its own, or, for a control
// that puts the focus on one of its parts (a tab bar on its current tab), that part's.
QString spokenName(QWidget* Control) {
  QAccessibleInterface* control = QAccessible::queryAccessibleInterface(Control);
  if (!control) return {};
  QString name = control->text(QAccessible::Name).trimmed();
  if (name.isEmpty())
    if (QAccessibleInterface* part = control->focusChild(); part && part != control)
      name = part->text(QAccessible::Name).trimmed();
  return name;
}

// Checks every tab stop of Window, shown; returns the object names of those it checked.
std::vector<std::string> checkTabStops(QWidget* Window, const std::string& Where) {
  std::vector<std::string> checked;
  for (QWidget* control : tabStops(Window)) {
    checked.push_back(describe(control));
    EXPECT_FALSE(spokenName(control).isEmpty()) << Where << ": " << describe(control) << " has no name";
  }
  return checked;
}

bool contains(const std::vector<std::string>& Names, const std::string& Name) {
  return std::find(Names.begin(), Names.end(), Name) != Names.end();
}

TEST_F(AccessibilityTest, EveryControlTabReachesHasANameInEnglishAndTranslated) {
  addWordList("eff_large.wordlist");
  const struct {
    const char* Language;
    std::function<void()> Install;
  } languages[] = {
      {"English", [] {}},
      {"German", [] { ASSERT_EQ(InitUiTranslation("de", "", {}, QUENVAR_LANGUAGES_DIR), std::nullopt); }},
  };
  for (const auto& language : languages) {
    SCOPED_TRACE(language.Language);
    language.Install();
    {
      TFormMain main;
      main.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
      std::vector<std::string> checked;
      for (QWidget* page : {static_cast<QWidget*>(main.TabSheet_Characters), static_cast<QWidget*>(main.TabSheet_Words)}) {
        main.PageControl_Parameters->setCurrentWidget(page);
        QApplication::processEvents();
        for (const std::string& name : checkTabStops(&main, "main window, " + FromQString(page->objectName())))
          checked.push_back(name);
      }
      // The walk reached the controls of both pages and those outside them.
      for (const char* name : {"QSpinBox SpinEdit_PasswordLength", "QCheckBox CB_UseCustomChars",
                               "QComboBox CB_CustomFormat", "QComboBox ComboBox_WordListName",
                               "QToolButton SpeedButton_SelectWordListFile", "QCheckBox CheckBox_AddRandomDigitAndSymbol",
                               "QPlainTextEdit Memo_Passwords"})
        EXPECT_TRUE(contains(checked, name)) << name << " was not reached";
    }
    {
      TFormSettings settings;
      settings.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&settings));
      EXPECT_TRUE(contains(checkTabStops(&settings, "settings"), "QPushButton BB_Cancel"));
    }
    {
      // The about window: its own name, and whatever of it takes the focus.
      TFormAbout about;
      about.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
      EXPECT_FALSE(spokenName(&about).isEmpty());
      checkTabStops(&about, "about");
    }
    std::vector<std::string> boxStops;
    uitest::OnNextModalDialog([&boxStops](QDialog* Box) {
      boxStops = checkTabStops(Box, "message box");
      EXPECT_FALSE(spokenName(Box).isEmpty());
      Box->accept();
    });
    ShowWarningBox(nullptr, "Word list is empty.");
    EXPECT_FALSE(boxStops.empty()) << "the box's button was not reached";
  }
}

TEST_F(AccessibilityTest, LabelsNameTheControlsBesideThem) {
  TFormMain main;
  const struct {
    const char* Label;
    const char* Control;
  } pairs[] = {
      {"Label_PasswordLength", "SpinEdit_PasswordLength"},
      {"Label_UseLowerLetters", "CB_UseLowerLetters"},
      {"Label_UseUpperLetters", "CB_UseUpperLetters"},
      {"Label_UseDigits", "CB_UseDigits"},
      {"Label_DoubleDigitProbability", "CB_DoubleDigitProbability"},
      {"Label_NoSimilarChars", "CB_NoSimilarChars"},
      {"Label_UseCustomChars", "Edit_CustomChars"},
      {"Label_UseCustomFormat", "CB_CustomFormat"},
      {"Label_NumWords", "SpinEdit_NumWords"},
      {"Label_WordDelimiter", "Edit_WordDelimiter"},
      {"Label_WordListName", "ComboBox_WordListName"},
      {"Label_WordCase", "ComboBox_WordCase"},
      {"Label7", "SpinEdit_NumberOfPasswords"},
  };
  for (const auto& pair : pairs) {
    auto* label = Child<QLabel>(&main, pair.Label);
    auto* control = Child<QWidget>(&main, pair.Control);
    ASSERT_TRUE(label && control);
    // What a screen reader follows from the control to the text that names it.
    QAccessibleInterface* labelled = QAccessible::queryAccessibleInterface(control);
    QAccessibleInterface* labelling = QAccessible::queryAccessibleInterface(label);
    bool named = false;
    for (const auto& [other, relation] : labelled->relations(QAccessible::Label)) named = named || other == labelling;
    EXPECT_TRUE(named) << pair.Control << " is not labelled by " << pair.Label;
  }
  // An empty field is named by its label even where a filled one is named by its text.
  EXPECT_EQ(FromQString(spokenName(main.Edit_CustomChars)), "Use custom characters:");
  EXPECT_EQ(FromQString(spokenName(main.SpinEdit_PasswordLength)), "Password length:");
}

TEST_F(AccessibilityTest, ControlsWithoutCaptionAreNamedByTheirToolTipsInTheLanguageShown) {
  const struct {
    const char* Control;
    const char* English;
    const char* German;
  } controls[] = {
      {"CB_UseCustomChars", "Use custom characters", "Eigene Zeichen verwenden"},
      {"CB_UseCustomFormat", "Use custom format", "Eigenes Format verwenden"},
      {"SpeedButton_SelectWordListFile", "Select a word list file", "Wortlistendatei wählen"},
  };
  for (const bool translated : {false, true}) {
    SCOPED_TRACE(translated ? "translated" : "English");
    if (translated) {
      std::string catalogue;
      for (const auto& c : controls)
        catalogue += std::string("#: tformmain.") + c.Control + ".hint\nmsgid \"" + c.English + "\"\nmsgstr \"" +
                     c.German + "\"\n\n";
      catalogue += "#: fmain.sgeneratedpasswords\nmsgid \"Generated passwords\"\nmsgstr \"Erzeugte Passwörter\"\n";
      TPOFile german;
      german.ReadText(catalogue);
      SetResString(rs::sGeneratedPasswords, german.Translate("fmain.sgeneratedpasswords", "Generated passwords"));
      SetCurrentTranslator(std::make_unique<TTranslator>(std::move(german)));
    }
    TFormMain main;
    for (const auto& c : controls) {
      auto* control = Child<QWidget>(&main, c.Control);
      ASSERT_NE(control, nullptr);
      const std::string expected = translated ? c.German : c.English;
      EXPECT_EQ(FromQString(control->toolTip()), expected) << c.Control;
      EXPECT_EQ(FromQString(spokenName(control)), expected) << c.Control;
    }
    EXPECT_EQ(FromQString(spokenName(main.Memo_Passwords)), translated ? "Erzeugte Passwörter" : "Generated passwords");
  }
}

TEST_F(AccessibilityTest, EmptyWordListBoxShowsItsPlaceholderAndFillingTheListPicksNoName) {
  addWordList("eff_large.wordlist");
  addWordList("eff_short.wordlist");
  for (const bool translated : {false, true}) {
    SCOPED_TRACE(translated ? "translated" : "English");
    Settings.SetDefaults();
    if (translated) {
      TPOFile german;
      german.ReadText(
          "#: tformmain.combobox_wordlistname.texthint\nmsgid \"Choose a word list\"\n"
          "msgstr \"Wortliste wählen\"\n");
      SetCurrentTranslator(std::make_unique<TTranslator>(std::move(german)));
    }
    TFormMain main;
    main.PageControl_Parameters->setCurrentWidget(main.TabSheet_Words);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QComboBox* box = main.ComboBox_WordListName;
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(FromQString(box->currentText()), "");
    QLineEdit* field = box->lineEdit();
    EXPECT_EQ(FromQString(field->placeholderText()), translated ? "Wortliste wählen" : "Choose a word list");
    // Drawn while the box is empty: the field looks different without it.
    const QImage withPlaceholder = field->grab().toImage();
    const QString placeholder = field->placeholderText();
    field->setPlaceholderText(QString());
    EXPECT_NE(field->grab().toImage(), withPlaceholder);
    field->setPlaceholderText(placeholder);
    // Once a name is chosen, it is what the box holds and what is stored.
    box->setCurrentIndex(1);
    main.close();
    EXPECT_EQ(Settings.WordListName, "eff_short");
  }
}

TEST_F(AccessibilityTest, CustomFormatBoxAndItsListShowEveryPresetWhole) {
  TFormMain main;
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  QComboBox* box = main.CB_CustomFormat;
  ASSERT_EQ(box->count(), 3);
  for (int i = 0; i < box->count(); ++i) {
    SCOPED_TRACE(FromQString(box->itemText(i)));
    box->setCurrentIndex(i);
    QLineEdit* field = box->lineEdit();
    field->end(false);
    field->grab();  // the field scrolls its text while it paints
    // With the cursor after the last character, the first one still shows at the left edge.
    EXPECT_EQ(field->cursorPositionAt(QPoint(field->contentsRect().left() + 3, field->height() / 2)), 0);
  }
  box->showPopup();
  QAbstractItemView* list = box->view();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
  EXPECT_GE(list->viewport()->width(), list->sizeHintForColumn(0));
  box->hidePopup();
}

TEST_F(AccessibilityTest, FixedSizeDialogsOfferNoMinimiseOrMaximiseButton) {
  const auto checkFrame = [](QWidget* Dialog, const char* Name) {
    const Qt::WindowFlags flags = Dialog->windowFlags();
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint) << Name;
    EXPECT_TRUE(flags & Qt::WindowTitleHint) << Name;
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint) << Name;
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint) << Name;
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint) << Name;
    EXPECT_EQ(Dialog->minimumSize(), Dialog->maximumSize()) << Name;
  };
  TFormMain main;
  TFormSettings settings(&main);
  settings.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&settings));
  checkFrame(&settings, "settings");
  TFormAbout about(&main);
  about.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
  checkFrame(&about, "about");
  for (const bool warning : {true, false}) {
    bool shown = false;
    uitest::OnNextModalDialog([&](QDialog* Box) {
      shown = true;
      checkFrame(Box, warning ? "warning box" : "information box");
      Box->accept();
    });
    if (warning)
      ShowWarningBox(&main, "Word list is empty.");
    else
      ShowInformationBox(&main, "No duplicated passwords have been found.");
    EXPECT_TRUE(shown);
  }
}

}  // namespace

// Keyboard users see where they are from the start: the focus begins on Generate, shown before
// any key is pressed, and every control the Tab key reaches looks different while it has it.
TEST_F(AccessibilityTest, FocusStartsOnGenerateAndShowsOnEveryControl) {
  TFormMain main;
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(main.BB_Generate));
  const QImage generateFocused = main.BB_Generate->grab().toImage();
  main.Memo_Passwords->setFocus(Qt::OtherFocusReason);
  EXPECT_NE(main.BB_Generate->grab().toImage(), generateFocused) << "the first focus does not show";

  for (QWidget* page : {static_cast<QWidget*>(main.TabSheet_Characters), static_cast<QWidget*>(main.TabSheet_Words)}) {
    main.PageControl_Parameters->setCurrentWidget(page);
    main.BB_Generate->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    const std::vector<QWidget*> stops = tabStops(&main);
    const auto generate = std::find(stops.begin(), stops.end(), main.BB_Generate);
    ASSERT_NE(generate, stops.end());
    // Once round the window with the Tab key, from Generate back to it.
    for (size_t step = 1; step <= stops.size(); ++step) {
      QWidget* next = stops[(static_cast<size_t>(generate - stops.begin()) + step) % stops.size()];
      SCOPED_TRACE(describe(next));
      const QImage without = next->grab().toImage();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      ASSERT_TRUE(next->hasFocus() || next->isAncestorOf(QApplication::focusWidget()));
      if (next != main.BB_Generate) {
        EXPECT_NE(next->grab().toImage(), without) << "the focus does not show";
      }
    }
  }
}
