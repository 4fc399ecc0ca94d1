#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLayout>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "storage/uSettings.h"
#include "tUiTestKit.h"
#include "ui/fMain.h"
#include "ui/fSettings.h"
#include "wordlists/uWordLists.h"

using namespace uitest;

namespace {

class FormSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings.SetDefaults();
    ASSERT_TRUE(m_words.isValid());
    SetWordListsFolder(m_words.path().toStdString());
  }
  void TearDown() override {
    SetWordListsFolder("");
    Settings.SetDefaults();
  }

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
  EXPECT_GE(dialog.minimumWidth(), dialog.layout()->minimumSize().width());
  EXPECT_EQ(rememberBox(dialog)->text(), "Remember location of the main window");
  EXPECT_EQ(rememberBox(dialog)->parent(), Child<QGroupBox>(&dialog, "GroupBox_General"));
  const QPushButton* save = Child<QPushButton>(&dialog, "BB_Save");
  EXPECT_EQ(save->text(), "Save");
  EXPECT_TRUE(save->isDefault());
  EXPECT_FALSE(save->icon().isNull());
  EXPECT_EQ(Child<QPushButton>(&dialog, "BB_Cancel")->text(), "Cancel");
}

TEST_F(FormSettingsTest, OnlySaveStoresTheBox) {
  const struct {
    const char* Name;
    std::function<void(TFormSettings&)> Close;
    int Result;
    bool Stored;
  } cases[] = {
      {"Save", [](TFormSettings& D) { QTest::mouseClick(D.BB_Save, Qt::LeftButton); }, QDialog::Accepted, true},
      {"Enter", [](TFormSettings& D) { QTest::keyClick(&D, Qt::Key_Return); }, QDialog::Accepted, true},
      {"Enter on the check box",
       [](TFormSettings& D) {
         D.CheckBox_RememberLocationMainWindow->setFocus();
         QTest::keyClick(D.CheckBox_RememberLocationMainWindow, Qt::Key_Enter);
       },
       QDialog::Accepted, true},
      {"Cancel", [](TFormSettings& D) { QTest::mouseClick(D.BB_Cancel, Qt::LeftButton); }, QDialog::Rejected, false},
      {"Esc", [](TFormSettings& D) { QTest::keyClick(&D, Qt::Key_Escape); }, QDialog::Rejected, false},
      {"close button", [](TFormSettings& D) { D.close(); }, QDialog::Rejected, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Settings.SetDefaults();
    Settings.FormLocation.FromText("0,10,20,300,200,0");
    TFormSettings dialog;
    bool shownCleared = false;
    OnNextModalDialog([&](QDialog*) {
      shownCleared = !dialog.CheckBox_RememberLocationMainWindow->isChecked();
      dialog.CheckBox_RememberLocationMainWindow->setChecked(true);
      c.Close(dialog);
    });
    EXPECT_EQ(dialog.exec(), c.Result);
    EXPECT_TRUE(shownCleared);
    EXPECT_FALSE(dialog.isVisible());
    // Only the flag changes: no location is recorded or applied.
    EXPECT_EQ(Settings.FormLocation.ToText(), std::string(c.Stored ? "1" : "0") + ",10,20,300,200,0");

    // The next showing starts from the setting, not from what was ticked last time.
    dialog.show();
    EXPECT_EQ(dialog.CheckBox_RememberLocationMainWindow->isChecked(), c.Stored);
    dialog.hide();
  }
}

TEST_F(FormSettingsTest, SettingsCommandShowsTheDialogModallyOverTheMainWindow) {
  TFormMain form;
  FormSettings = new TFormSettings(&form);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QDialog* shown = nullptr;
  QPoint shownCentre;
  OnNextModalDialog([&](QDialog* Dialog) {
    shown = Dialog;
    shownCentre = Dialog->geometry().center();
    QTest::keyClick(Dialog, Qt::Key_Escape);
  });
  form.ActionSettings->trigger();
  EXPECT_EQ(shown, FormSettings);
  EXPECT_LE((shownCentre - form.geometry().center()).manhattanLength(), 2);
  delete FormSettings;
  FormSettings = nullptr;
}

}  // namespace
