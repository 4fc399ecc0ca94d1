// Every command and every named control can be reached with Alt and a letter, in every language:
// menus, their items, tabs, buttons and the labels that name a control each carry one access key,
// and no two share a key where they can be reached at the same time.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "i18n/uLanguages.h"
#include "i18n/uResourceStrings.h"
#include "i18n/uTranslationKit.h"
#include "storage/uSettings.h"
#include "tUiTestKit.h"
#include "ui/fMain.h"
#include "ui/fSettings.h"
#include "ui/uLanguageMenu.h"
#include "ui/uQtText.h"
#include "ui/uTranslatorHook.h"

namespace {

struct TLanguage {
  std::string Code;
  std::function<void()> Install;
};

std::vector<TLanguage> everyLanguage() {
  std::vector<TLanguage> languages = {{"en", [] {}}};
  for (const std::string& file : ListTranslationFiles(QUENVAR_LANGUAGES_DIR))
    languages.push_back({ExtractLanguageCode(file), [file] { TranslateFromFile(file); }});
  return languages;
}

// The access keys of captions reachable at the same time: each caption marks exactly one key, and
// no two mark the same.
class TKeyGroup {
 public:
  TKeyGroup(const std::string& Language, const std::string& Where) : m_where(Language + ", " + Where) {}

  void Add(const QString& Caption) {
    const QString text = Caption.section(QLatin1Char('\t'), 0, 0);  // a menu item's shortcut follows a tab
    const QKeySequence key = QKeySequence::mnemonic(text);
    ++Count;
    EXPECT_EQ(text.count(QLatin1Char('&')) - 2 * text.count(QStringLiteral("&&")), 1)
        << m_where << ": \"" << FromQString(text) << "\" should mark one access key";
    if (key.isEmpty()) return;
    const auto [earlier, added] = m_keys.emplace(key.toString(), text);
    EXPECT_TRUE(added) << m_where << ": \"" << FromQString(text) << "\" and \"" << FromQString(earlier->second)
                       << "\" share " << FromQString(key.toString());
  }

  int Count = 0;

 private:
  std::string m_where;
  std::map<QString, QString> m_keys;
};

void addMenuItems(TKeyGroup& Group, const QMenu* Menu) {
  for (const QAction* item : Menu->actions())
    if (!item->isSeparator()) Group.Add(item->text());
}

class AccessKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings.SetDefaults();
    SetLanguagesFolder(QUENVAR_LANGUAGES_DIR);
  }
  void TearDown() override {
    SetCurrentTranslator(nullptr);
    ResetResStrings();
    Settings.SetDefaults();
  }
};

}  // namespace

TEST_F(AccessKeysTest, EachMenuAndWindowGivesEveryCommandAndControlItsOwnKeyInEveryLanguage) {
  for (const TLanguage& language : everyLanguage()) {
    language.Install();
    int keys = 0;
    {
      TFormMain main;
      // The menu bar, the tabs, the number of passwords and Generate stay reachable on either page.
      for (QWidget* page : {static_cast<QWidget*>(main.TabSheet_Characters), static_cast<QWidget*>(main.TabSheet_Words)}) {
        TKeyGroup window(language.Code, "main window, " + FromQString(page->objectName()));
        for (const QAction* menu : main.menuBar()->actions()) window.Add(menu->text());
        for (int tab = 0; tab < main.PageControl_Parameters->count(); ++tab)
          window.Add(main.PageControl_Parameters->tabText(tab));
        window.Add(main.Label7->text());
        window.Add(main.BB_Generate->text());
        for (const QLabel* label : page->findChildren<QLabel*>()) window.Add(label->text());
        // The character samples are named by their labels.
        const auto samples = main.TabSheet_Characters->Samples();
        for (QCheckBox* box : page->findChildren<QCheckBox*>())
          if (!box->text().isEmpty() && std::find(samples.begin(), samples.end(), box) == samples.end())
            window.Add(box->text());
        keys += window.Count;
      }
      for (const QMenu* menu : {main.MI_File, main.MI_Actions, main.MI_HelpMenu}) {
        TKeyGroup items(language.Code, FromQString(menu->objectName()));
        addMenuItems(items, menu);
        keys += items.Count;
      }
      // The Language menu's own items; the languages are listed by their names.
      TKeyGroup own(language.Code, "MI_Language");
      for (const QAction* item : main.MI_Language->actions())
        for (const std::string_view text : {rs::sOriginalEnglish, rs::sAutodetect, rs::sHowToTranslate})
          if (item->text() == ToQString(ResString(text))) own.Add(item->text());
      EXPECT_EQ(own.Count, 3) << language.Code;
      keys += own.Count;
    }
    {
      TFormSettings settings;
      TKeyGroup dialog(language.Code, "settings");
      dialog.Add(settings.CheckBox_RememberLocationMainWindow->text());
      // The sentence around the number box is one caption, in two labels.
      dialog.Add(settings.Label_ClearClipboardAfter->text() + QLatin1Char(' ') +
                 settings.Label_ClearClipboardSeconds->text());
      dialog.Add(settings.BB_Save->text());
      dialog.Add(settings.BB_Cancel->text());
      keys += dialog.Count;
    }
    EXPECT_EQ(keys, 2 * 8 + 9 + 5 + 3 + 6 + 4 + 3 + 4) << language.Code;
    SetCurrentTranslator(nullptr);
    ResetResStrings();
  }
}

// The keys work: Alt and a label's letter moves to its control, a menu's letter opens it.
TEST_F(AccessKeysTest, AltAndTheLetterReachTheControlOrOpenTheMenu) {
  TFormMain main;
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  QTest::keyClick(&main, Qt::Key_S, Qt::AltModifier);
  EXPECT_TRUE(main.SpinEdit_PasswordLength->hasFocus()) << "Alt+S: Password length";
  QTest::keyClick(&main, Qt::Key_W, Qt::AltModifier);
  EXPECT_EQ(main.PageControl_Parameters->currentWidget(), main.TabSheet_Words) << "Alt+W: the Words page";
  QTest::keyClick(&main, Qt::Key_D, Qt::AltModifier);
  EXPECT_TRUE(main.Edit_WordDelimiter->hasFocus()) << "Alt+D: Word delimiter";
  QTest::keyClick(&main, Qt::Key_F, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return main.MI_File->isVisible(); }, 2000)) << "Alt+F: the File menu";
  main.MI_File->close();
}
