/*
 * Loads small fixture folders of translation files into a catalogue, builds the language menu from
 * it and compares the items, marks and pictures with what the folder and the language code should
 * give. The fixture keeps the catalogue, the menu and a record of the callbacks together: a test
 * builds the menu, reads it as lines of text, triggers items by position and looks at what the
 * callbacks noted. The last two tests load flag pictures directly, without catalogue or menu.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QColor>
#include <QImage>
#include <QMenu>
#include <string>
#include <vector>

#include "i18n/uLanguages.h"
#include "ui/uLanguageMenu.h"
#include "ui/uQtText.h"

namespace {

const std::string kLanguagesData = QUENVAR_TEST_DATA "/languages/";

// A catalogue of one fixture folder with the code in force, as the Language menu shows it.
class LanguageMenuTest : public ::testing::Test {
 protected:
  // The code and the callbacks must be in place before BuildMenu, because the marks and the "How
  // to translate?" item depend on them. With HowTo false the callback stays unset, and the menu
  // then has neither the command nor its separator.
  void build(const char* Folder, const char* Code, bool HowTo = true) {
    EXPECT_TRUE(m_catalogue.LoadLanguages(kLanguagesData + Folder, kLanguagesData + Folder + "/Flags").empty());
    m_catalogue.SetLanguageCode(Code);
    m_catalogue.OnLanguageSelected = [this](const std::string& LangCode) { m_selected.push_back(LangCode); };
    if (HowTo) m_catalogue.OnHowToTranslate = [this] { ++m_howTo; };
    BuildMenu(m_catalogue, &m_menu);
  }

  // One line per item: "-" for a separator, else the caption, "[x]" when checked, "+flag" when it
  // has a picture.
  std::vector<std::string> shown() const {
    std::vector<std::string> lines;
    for (const QAction* action : m_menu.actions()) {
      if (action->isSeparator()) {
        lines.push_back("-");
        continue;
      }
      std::string line = FromQString(action->text());
      if (action->isChecked()) line += " [x]";
      // The check mark comes before the flag, so a line that ends in "[x]" also proves that the
      // item has no icon.
      if (!action->icon().isNull()) line += " +flag";
      lines.push_back(line);
    }
    return lines;
  }

  // Index counts separators too: after Original, Autodetect and a separator the first language is
  // at 3.
  QImage flag(int Index) const { return m_menu.actions().at(Index)->icon().pixmap(kFlagSize).toImage(); }

  // Declared before the menu, so it outlives the menu that was built from it.
  TLanguages m_catalogue;
  QMenu m_menu;
  std::vector<std::string> m_selected;
  int m_howTo = 0;
};

TEST_F(LanguageMenuTest, AnEmptyCatalogueOffersOnlyEnglishAndTheCommand) {
  build("empty", "default");
  EXPECT_EQ(shown(), std::vector<std::string>({"&Original (English) [x]", "-", "&How to translate?"}));
  m_menu.actions().at(2)->trigger();
  EXPECT_EQ(m_howTo, 1);
  m_menu.actions().at(0)->trigger();
  // The pick reports the menu's own spelling, "DEFAULT", not the "default" the test put in force.
  EXPECT_EQ(m_selected, std::vector<std::string>({"DEFAULT"}));
}

TEST_F(LanguageMenuTest, WithoutTheCommandThereIsNoSeparatorForIt) {
  build("empty", "AUTOMATIC", false);
  EXPECT_EQ(shown(), std::vector<std::string>({"&Original (English)"}));
}

TEST_F(LanguageMenuTest, OneFileGivesItsLanguageWithItsFlagUnlessItIsInForce) {
  build("one", "AUTOMATIC");
  EXPECT_EQ(shown(), std::vector<std::string>({"&Original (English)", "&Autodetect [x]", "-", "German - Deutsch +flag",
                                               "-", "&How to translate?"}));
  const QImage picture = flag(3);
  EXPECT_EQ(picture.size(), kFlagSize);
  EXPECT_EQ(QColor(picture.pixel(0, 0)), QColor(Qt::red));
  EXPECT_EQ(QColor(picture.pixel(15, 10)), QColor(Qt::red));

  // A pick applies at the next start: the marks stay.
  QAction* german = m_menu.actions().at(3);
  // Qt toggles a checkable action when it is triggered, so marks that stay put are worth checking
  // on both the picked item and the one in force.
  german->trigger();
  EXPECT_FALSE(german->isChecked());
  EXPECT_TRUE(m_menu.actions().at(1)->isChecked());
  m_menu.actions().at(1)->trigger();
  EXPECT_EQ(m_selected, std::vector<std::string>({"de", "AUTOMATIC"}));
}

TEST_F(LanguageMenuTest, TheLanguageInForceIsCheckedWithoutFlag) {
  // The code matches without regard to case: the same file reports itself as "de" when picked.
  build("one", "DE");
  EXPECT_EQ(shown(), std::vector<std::string>(
                         {"&Original (English)", "&Autodetect", "-", "German - Deutsch [x]", "-", "&How to translate?"}));
}

TEST_F(LanguageMenuTest, TwoFilesOfOneCodeBothAppearAndBothAreChecked) {
  build("two", "AUTOMATIC");
  // Brazil before Portugal; Portugal has no picture in the flags folder.
  EXPECT_EQ(shown(),
            std::vector<std::string>({"&Original (English)", "&Autodetect [x]", "-", "Portuguese - Português +flag",
                                      "Portuguese - Português", "-", "&How to translate?"}));
  m_menu.actions().at(3)->trigger();
  m_menu.actions().at(4)->trigger();
  // Both files carry one code, so a pick of either reports the same and cannot tell them apart.
  EXPECT_EQ(m_selected, std::vector<std::string>({"pt_BR", "pt_BR"}));

  m_menu.clear();
  m_catalogue.SetLanguageCode("pt_br");
  BuildMenu(m_catalogue, &m_menu);
  EXPECT_TRUE(m_menu.actions().at(3)->isChecked());
  EXPECT_TRUE(m_menu.actions().at(4)->isChecked());
}

TEST(LoadFlagImageTest, FitsAWiderPictureWithoutDistortion) {
  // 32 x 11 becomes 16 x 5.5: a band across the middle, transparent above and below.
  const QImage picture = LoadFlagImage(kLanguagesData + "two/Flags/br.png").pixmap(kFlagSize).toImage();
  ASSERT_EQ(picture.size(), kFlagSize);
  // Halving 32 x 11 fills the full width of 16, so both ends of row 5 must have colour; a cropped
  // or stretched picture would fail here or in the transparent rows.
  EXPECT_EQ(QColor(picture.pixel(0, 5)).green(), 128);
  EXPECT_EQ(QColor(picture.pixel(15, 5)).green(), 128);
  EXPECT_EQ(qAlpha(picture.pixel(8, 0)), 0);
  EXPECT_EQ(qAlpha(picture.pixel(8, 10)), 0);
}

TEST(LoadFlagImageTest, NoPictureGivesNoIcon) {
  EXPECT_TRUE(LoadFlagImage("").isNull());
  EXPECT_TRUE(LoadFlagImage(kLanguagesData + "two/Flags/pt.png").isNull());   // missing
  EXPECT_TRUE(LoadFlagImage(kLanguagesData + "one/Quenvar.de.po").isNull());  // no picture
}

}  // namespace
