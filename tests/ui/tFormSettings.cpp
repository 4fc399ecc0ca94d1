/*
 * Tests the settings dialog through its real widgets, using simulated keys and clicks, and then
 * compares what it shows with the global Settings object. The tests cover the dialog's layout, the
 * sentence built around the clipboard seconds box, which ways of closing store the values, and how
 * the main window opens it. Settings, the string table and the translator are shared by the whole
 * process, so the fixture puts them back around each test. Strings and settings are set before a
 * dialog is constructed, and modal dialogs are driven by a callback registered before they open.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "i18n/uResourceStrings.h"
#include "i18n/uTranslationKit.h"
#include "storage/uSettings.h"
#include "tUiTestKit.h"
#include "ui/fMain.h"
#include "ui/fSettings.h"
#include "ui/uQtText.h"
#include "ui/uTranslatorHook.h"
#include "wordlists/uWordLists.h"

using namespace uitest;

namespace {

class FormSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings.SetDefaults();
    // A failure here skips the test body, but TearDown still runs.
    ASSERT_TRUE(m_words.isValid());
    SetWordListsFolder(m_words.path().toStdString());
  }
  void TearDown() override {
    SetWordListsFolder("");
    ResetResStrings();
    SetCurrentTranslator(nullptr);
    Settings.SetDefaults();
  }

  // Destroyed with the fixture, after TearDown, so the directory still exists while the folder
  // setting is being changed back.
  QTemporaryDir m_words;
};

QCheckBox* rememberBox(const TFormSettings& Dialog) {
  return Child<QCheckBox>(&Dialog, "CheckBox_RememberLocationMainWindow");
}

TEST_F(FormSettingsTest, IsAFixedSizeDialogWithSaveAsItsDefaultButton) {
  const TFormSettings dialog;
  EXPECT_EQ(dialog.windowTitle(), "Settings");
  // The design size, or more where the font needs it; never resizable.
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
  EXPECT_GE(dialog.minimumWidth(), 346);
  EXPECT_GE(dialog.minimumHeight(), 132);
  // A larger font can push the layout's minimum above the design width, and a fixed size below
  // that minimum would cut off the contents.
  EXPECT_GE(dialog.minimumWidth(), dialog.layout()->minimumSize().width());
  EXPECT_EQ(rememberBox(dialog)->text(), "&Remember location of the main window");
  EXPECT_EQ(rememberBox(dialog)->parent(), Child<QGroupBox>(&dialog, "GroupBox_General"));
  const QPushButton* save = Child<QPushButton>(&dialog, "BB_Save");
  EXPECT_EQ(save->text(), "&Save");
  EXPECT_TRUE(save->isDefault());
  EXPECT_FALSE(save->icon().isNull());
  EXPECT_EQ(Child<QPushButton>(&dialog, "BB_Cancel")->text(), "Ca&ncel");
}

TEST_F(FormSettingsTest, ClipboardTimeStandsInsideItsSentenceInEveryWordOrder) {
  // The text is split at %s and the blanks next to it are dropped: "Leeren nach  %s" gives "Leeren
  // nach" and an empty second part. Without %s the whole text stands before the box.
  struct {
    const char* Text;
    const char* Before;
    const char* After;
  } const cases[] = {
      {"Clear the clipboard after %s seconds", "Clear the clipboard after", "seconds"},
      {"%s s: vider", "", "s: vider"},
      {"Leeren nach  %s", "Leeren nach", ""},
      {"no place for the number", "no place for the number", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    // With nplurals=1 a single form serves every number, so the expected words don't depend on the
    // value in the box.
    ASSERT_TRUE(SetResPluralForms(rs::sClearClipboardAfter, {c.Text}, TPluralRule::Parse("nplurals=1; plural=0;")));
    ASSERT_TRUE(SetResString(rs::sClearClipboardNever, "0: nie"));
    TFormSettings dialog;
    // Needed before the checks below: a child widget reports itself visible only once its window
    // is shown, and the layout has then placed the widgets.
    dialog.show();
    const QSpinBox* seconds = Child<QSpinBox>(&dialog, "SpinEdit_ClearClipboardAfter");
    EXPECT_EQ(seconds->minimum(), 0);
    EXPECT_EQ(seconds->maximum(), 3600);
    EXPECT_EQ(seconds->toolTip(), "0: nie");
    EXPECT_FALSE(seconds->accessibleName().isEmpty());
    const QLabel* before = Child<QLabel>(&dialog, "Label_ClearClipboardAfter");
    const QLabel* after = Child<QLabel>(&dialog, "Label_ClearClipboardSeconds");
    // The texts that show, in reading order; an empty part takes no room.
    EXPECT_EQ(before->isVisible() ? before->text() : QString(), c.Before);
    EXPECT_EQ(after->isVisible() ? after->text() : QString(), c.After);
    EXPECT_EQ(before->buddy(), seconds);
    // A hidden label has no meaningful position, so the order is compared only when both parts
    // show; "%s s: vider" skips this.
    if (before->isVisible() && after->isVisible()) {
      EXPECT_LT(before->geometry().right(), seconds->geometry().left());
      EXPECT_LT(seconds->geometry().right(), after->geometry().left());
    }
    // Not offered as window texts: the string table translates them.
    for (const TWindowText& text : ListWindowTexts(&dialog))
      EXPECT_EQ(text.Identifier.find("CLEARCLIPBOARD"), std::string::npos) << text.Identifier;
  }
  ResetResStrings();
  // Reached from the check box with Tab, before the buttons.
  TFormSettings dialog;
  dialog.show();
  dialog.activateWindow();
  // Keyboard focus moves only in an active window, so the Tab steps would prove nothing without
  // this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  dialog.CheckBox_RememberLocationMainWindow->setFocus();
  QTest::keyClick(dialog.CheckBox_RememberLocationMainWindow, Qt::Key_Tab);
  EXPECT_TRUE(dialog.SpinEdit_ClearClipboardAfter->hasFocus());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_TRUE(dialog.BB_Save->hasFocus());
}

// The words around the box take the plural form of the number in it, as the user changes it.
TEST_F(FormSettingsTest, ClipboardSentenceFollowsTheNumberInTheBox) {
  // Russian 21 takes the ending of 1, not of 5, because its plural rule looks at the last digit.
  // It is typed as 2 and then 1, and the ending expected is that of the finished number.
  const struct {
    const char* Code;  // empty: English
    const char* Typed;
    const char* Before;
    const char* After;
  } cases[] = {
      {"", "1", "Clear the clipboard after", "second"},      {"", "2", "Clear the clipboard after", "seconds"},
      {"de", "1", "Zwischenablage nach", "Sekunde leeren"},  {"de", "2", "Zwischenablage nach", "Sekunden leeren"},
      {"de", "5", "Zwischenablage nach", "Sekunden leeren"}, {"pl", "1", "Wyczyść schowek po", "sekundzie"},
      {"pl", "2", "Wyczyść schowek po", "sekundach"},        {"pl", "5", "Wyczyść schowek po", "sekundach"},
      {"ru", "1", "Очищать буфер обмена через", "секунду"},  {"ru", "2", "Очищать буфер обмена через", "секунды"},
      {"ru", "5", "Очищать буфер обмена через", "секунд"},   {"ru", "21", "Очищать буфер обмена через", "секунду"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Code) + " " + c.Typed);
    // Drops the language of the previous case, so that the English rows and each newly loaded file
    // start from the built-in texts.
    ResetResStrings();
    if (*c.Code) TranslateFromFile(std::string(QUENVAR_LANGUAGES_DIR) + "/Quenvar." + c.Code + ".po");
    // Differs from every number typed below, so each case really changes the value and makes the
    // words update.
    Settings.ClearClipboardAfter = 30;
    TFormSettings dialog;
    dialog.show();
    QSpinBox* seconds = dialog.SpinEdit_ClearClipboardAfter;
    seconds->setFocus();
    // The typed digits must replace the 30; without the selection they would be added to it.
    seconds->selectAll();
    const int width = dialog.width();
    QTest::keyClicks(seconds, QString::fromLatin1(c.Typed));
    // Changing a label's text only posts a layout request. Delivering it now makes the widths
    // checked below current.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(WithoutAccessKey(dialog.Label_ClearClipboardAfter->text()).toStdString(), c.Before);
    EXPECT_EQ(WithoutAccessKey(dialog.Label_ClearClipboardSeconds->text()).toStdString(), c.After);
    // The dialog keeps its size, and the words still fit beside the box.
    EXPECT_EQ(dialog.width(), width);
    EXPECT_GE(dialog.Label_ClearClipboardSeconds->width(), dialog.Label_ClearClipboardSeconds->sizeHint().width());
  }
}

TEST_F(FormSettingsTest, OnlySaveStoresTheBoxes) {
  // Close is run inside the open dialog and has to end it, or exec() would not return.
  // StoredSeconds counts only where Stored is true.
  const struct {
    const char* Name;
    std::function<void(TFormSettings&)> Close;
    int Result;
    bool Stored;
    int StoredSeconds;
  } cases[] = {
      {"Save", [](TFormSettings& D) { QTest::mouseClick(D.BB_Save, Qt::LeftButton); }, QDialog::Accepted, true, 30},
      {"Enter", [](TFormSettings& D) { QTest::keyClick(&D, Qt::Key_Return); }, QDialog::Accepted, true, 30},
      {"Enter on the check box",
       [](TFormSettings& D) {
         D.CheckBox_RememberLocationMainWindow->setFocus();
         QTest::keyClick(D.CheckBox_RememberLocationMainWindow, Qt::Key_Enter);
       },
       QDialog::Accepted, true, 30},
      {"Enter on a number typed in the box",
       [](TFormSettings& D) {
         // The callback has already set 30, so a stored 45 shows that Enter takes the number just
         // typed and saves in one step.
         D.SpinEdit_ClearClipboardAfter->setFocus();
         D.SpinEdit_ClearClipboardAfter->selectAll();
         QTest::keyClicks(D.SpinEdit_ClearClipboardAfter, QStringLiteral("45"));
         QTest::keyClick(D.SpinEdit_ClearClipboardAfter, Qt::Key_Return);
       },
       QDialog::Accepted, true, 45},
      {"Cancel", [](TFormSettings& D) { QTest::mouseClick(D.BB_Cancel, Qt::LeftButton); }, QDialog::Rejected, false, 0},
      {"Esc", [](TFormSettings& D) { QTest::keyClick(&D, Qt::Key_Escape); }, QDialog::Rejected, false, 0},
      {"close button", [](TFormSettings& D) { D.close(); }, QDialog::Rejected, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Settings.SetDefaults();
    // The first field is the remember flag, here off; the others are there to show that saving
    // leaves them alone.
    Settings.FormLocation.FromText("0,10,20,300,200,0");
    // The box shows this as 3600, its maximum. After Cancel the setting must still be 99999, which
    // shows that merely opening the dialog doesn't write the limited value back.
    Settings.ClearClipboardAfter = 99999;  // beyond what the box offers
    TFormSettings dialog;
    bool shownCleared = false;
    // Both starting values differ from what is expected, so the checks after exec() fail if the
    // callback did not run.
    int shownSeconds = -1;
    // Registered first because exec() blocks until the dialog closes. The captured locals outlive
    // that call, so holding them by reference is sound.
    OnNextModalDialog([&](QDialog*) {
      shownCleared = !dialog.CheckBox_RememberLocationMainWindow->isChecked();
      shownSeconds = dialog.SpinEdit_ClearClipboardAfter->value();
      dialog.CheckBox_RememberLocationMainWindow->setChecked(true);
      dialog.SpinEdit_ClearClipboardAfter->setValue(30);
      c.Close(dialog);
    });
    EXPECT_EQ(dialog.exec(), c.Result);
    EXPECT_TRUE(shownCleared);
    EXPECT_EQ(shownSeconds, 3600);
    EXPECT_FALSE(dialog.isVisible());
    // Only the flag changes: no location is recorded or applied.
    EXPECT_EQ(Settings.FormLocation.ToText(), std::string(c.Stored ? "1" : "0") + ",10,20,300,200,0");
    EXPECT_EQ(Settings.ClearClipboardAfter, c.Stored ? c.StoredSeconds : 99999);

    // The next showing starts from the settings, not from what was changed last time.
    dialog.show();
    EXPECT_EQ(dialog.CheckBox_RememberLocationMainWindow->isChecked(), c.Stored);
    EXPECT_EQ(dialog.SpinEdit_ClearClipboardAfter->value(), c.Stored ? c.StoredSeconds : 3600);
    dialog.hide();
  }
}

TEST_F(FormSettingsTest, SettingsCommandShowsTheDialogModallyOverTheMainWindow) {
  TFormMain form;
  // The main window's command works through this global pointer, so it must be set before the
  // action is triggered.
  FormSettings = new TFormSettings(&form);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QDialog* shown = nullptr;
  QPoint shownCentre;
  OnNextModalDialog([&](QDialog* Dialog) {
    shown = Dialog;
    // Measured while the dialog is still open, as placed over the main window.
    shownCentre = Dialog->geometry().center();
    QTest::keyClick(Dialog, Qt::Key_Escape);
  });
  // Returns only after the callback has closed the dialog with Escape, so the captured values are
  // ready to check.
  form.ActionSettings->trigger();
  EXPECT_EQ(shown, FormSettings);
  // Allows for rounding when centres are halved: one pixel off in both directions gives 1 + 1 = 2.
  EXPECT_LE((shownCentre - form.geometry().center()).manhattanLength(), 2);
  // Deleting the child first removes it from the form's children, so the form won't delete it
  // again; clearing the pointer keeps later tests from using a dead dialog.
  delete FormSettings;
  FormSettings = nullptr;
}

}  // namespace
