/*
 * Checks which texts a window offers for translation, under which identifiers, and where the
 * answers appear. An identifier joins window, object and property in capitals, as in
 * TFORMMAIN.MI_FILE.CAPTION; a window's own texts have no object part. The translator must be
 * installed before a program window is constructed, since that is when it translates itself. A
 * recording translator shows what is offered, a real catalogue shows the result on screen, and a
 * probe window covers the kinds of text one by one. The tables of English texts serve both as
 * expected offers and as expected captions without translation.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "i18n/uTranslationKit.h"
#include "info/uVersionInfo.h"
#include "storage/uSettings.h"
#include "tUiTestKit.h"
#include "ui/fAbout.h"
#include "ui/fMain.h"
#include "ui/fSettings.h"
#include "ui/uQtText.h"
#include "ui/uTranslatorHook.h"

using uitest::Child;

namespace {

using TOffer = std::pair<std::string, std::string>;  // identifier, built-in text

// Records what it is offered; answers from Answers by identifier, else with the text itself.
class TRecordingTranslator : public TAbstractTranslator {
 public:
  // The list of offers belongs to the caller and must outlive the translator; the const
  // TranslateString adds to it through the reference. Without Answers the translator changes
  // nothing and just records.
  TRecordingTranslator(std::vector<TOffer>& Offers, std::map<std::string, std::string> Answers = {})
      : m_offers(Offers), m_answers(std::move(Answers)) {}
  std::string TranslateString(std::string_view Identifier, std::string_view Content) const override {
    m_offers.emplace_back(Identifier, Content);
    // An identifier that is in the map with an empty answer gives the empty string, not the
    // built-in text. The test of empty answers depends on this difference.
    const auto found = m_answers.find(std::string(Identifier));
    return found != m_answers.end() ? found->second : std::string(Content);
  }

 private:
  std::vector<TOffer>& m_offers;
  std::map<std::string, std::string> m_answers;
};

// Every text the windows offer, with the English text it has before translation. Menu items and
// the Generate button show their action's caption and are translated through it.
const std::vector<TOffer> kMainTexts = {
    {"TFORMMAIN.CAPTION", "Quenvar"},
    {"TFORMMAIN.ACTIONSELECTALL.CAPTION", "Select All"},
    {"TFORMMAIN.ACTIONGENERATE.CAPTION", "&Generate passwords"},
    {"TFORMMAIN.ACTIONCLOSE.CAPTION", "&Close"},
    {"TFORMMAIN.ACTIONSAVEPASSWORDS.CAPTION", "&Save passwords"},
    {"TFORMMAIN.ACTIONCHECKUNIQUENESS.CAPTION", "Check &uniqueness"},
    {"TFORMMAIN.ACTIONCOPYPASSWORD.CAPTION", "&Copy password"},
    {"TFORMMAIN.ACTIONUPPERCASE.CAPTION", "Convert to u&pper case"},
    {"TFORMMAIN.ACTIONLOWERCASE.CAPTION", "Convert to &lower case"},
    {"TFORMMAIN.ACTIONRANDOMCASE.CAPTION", "Convert to &random case"},
    {"TFORMMAIN.ACTIONHELP.CAPTION", "&Help (online)"},
    {"TFORMMAIN.ACTIONFORUM.CAPTION", "&Forum (online)"},
    {"TFORMMAIN.ACTIONVERSIONHISTORY.CAPTION", "&Version History"},
    {"TFORMMAIN.ACTIONABOUT.CAPTION", "&About"},
    {"TFORMMAIN.ACTIONSETTINGS.CAPTION", "Se&ttings"},
    {"TFORMMAIN.TABSHEET_CHARACTERS.CAPTION", "&Characters"},
    {"TFORMMAIN.LABEL_PASSWORDLENGTH.CAPTION", "Pa&ssword length:"},
    {"TFORMMAIN.LABEL_USELOWERLETTERS.CAPTION", "Use l&ower letters:"},
    {"TFORMMAIN.LABEL_USEUPPERLETTERS.CAPTION", "Use &upper letters:"},
    {"TFORMMAIN.LABEL_USEDIGITS.CAPTION", "Use &digits:"},
    {"TFORMMAIN.LABEL_DOUBLEDIGITPROBABILITY.CAPTION", "Dou&ble probability of digits:"},
    {"TFORMMAIN.LABEL_NOSIMILARCHARS.CAPTION", "No s&imilar characters:"},
    {"TFORMMAIN.LABEL_USECUSTOMCHARS.CAPTION", "Use custo&m characters:"},
    {"TFORMMAIN.LABEL_USECUSTOMFORMAT.CAPTION", "Use custom fo&rmat:"},
    {"TFORMMAIN.CB_USECUSTOMCHARS.HINT", "Use custom characters"},
    {"TFORMMAIN.CB_USECUSTOMFORMAT.HINT", "Use custom format"},
    {"TFORMMAIN.CB_USELOWERLETTERS.CAPTION", " abcdef..."},
    {"TFORMMAIN.CB_USEUPPERLETTERS.CAPTION", " ABCDEF..."},
    {"TFORMMAIN.CB_USEDIGITS.CAPTION", " 1234567890"},
    {"TFORMMAIN.CB_DOUBLEDIGITPROBABILITY.CAPTION", " 11223344..."},
    {"TFORMMAIN.CB_EACHCLASSATLEASTONCE.CAPTION", "&Each class at least once"},
    {"TFORMMAIN.CB_NOSIMILARCHARS.CAPTION", " 1, i, I, l, 0, o, O"},
    {"TFORMMAIN.TABSHEET_WORDS.CAPTION", "&Words"},
    {"TFORMMAIN.LABEL_NUMWORDS.CAPTION", "Num&ber of words:"},
    {"TFORMMAIN.LABEL_WORDDELIMITER.CAPTION", "Word &delimiter:"},
    {"TFORMMAIN.LABEL_WORDLISTNAME.CAPTION", "Word l&ist:"},
    {"TFORMMAIN.LABEL_WORDCASE.CAPTION", "Wo&rd case:"},
    {"TFORMMAIN.COMBOBOX_WORDLISTNAME.TEXTHINT", "Choose a word list"},
    {"TFORMMAIN.SPEEDBUTTON_SELECTWORDLISTFILE.HINT", "Select a word list file"},
    {"TFORMMAIN.CHECKBOX_ADDRANDOMDIGITANDSYMBOL.CAPTION", "Add rando&m digit and symbol"},
    {"TFORMMAIN.LABEL7.CAPTION", "&Number of passwords:"},
    {"TFORMMAIN.MI_FILE.CAPTION", "&File"},
    {"TFORMMAIN.MI_ACTIONS.CAPTION", "&Actions"},
    {"TFORMMAIN.MI_LANGUAGE.CAPTION", "&Language"},
    {"TFORMMAIN.MI_HELPMENU.CAPTION", "&Help"},
};
// These are the texts at the moment of translation. The window adds its values later, so
// "Version:" is what gets offered even though the label ends up showing the version as well.
const std::vector<TOffer> kAboutTexts = {
    {"TFORMABOUT.CAPTION", "About"},
    {"TFORMABOUT.LABEL_VERSION.CAPTION", "Version:"},
    {"TFORMABOUT.LABEL_DATE.CAPTION", "Date:"},
    {"TFORMABOUT.LABEL_AUTHOR2.CAPTION", "Author:"},
    {"TFORMABOUT.LABEL_EMAIL2.CAPTION", "Email:"},
    {"TFORMABOUT.LABEL_WEBSITE2.CAPTION", "Website:"},
};
const std::vector<TOffer> kSettingsTexts = {
    {"TFORMSETTINGS.CAPTION", "Settings"},
    {"TFORMSETTINGS.CHECKBOX_REMEMBERLOCATIONMAINWINDOW.CAPTION", "&Remember location of the main window"},
    {"TFORMSETTINGS.BB_SAVE.CAPTION", "&Save"},
    {"TFORMSETTINGS.BB_CANCEL.CAPTION", "Ca&ncel"},
};

// The order in which a window offers its texts does not matter to the tests, so both sides are
// sorted before they are compared. Duplicates stay in, so a text offered twice still makes the
// lists differ.
std::vector<TOffer> sorted(std::vector<TOffer> Offers) {
  std::sort(Offers.begin(), Offers.end());
  return Offers;
}

std::string text(const QString& Text) {
  return FromQString(Text);
}

class TranslatorHookTest : public ::testing::Test {
 protected:
  void SetUp() override { Settings.SetDefaults(); }
  // The recorder writes into m_offers, which ends with the fixture, so it has to be removed before
  // that.
  void TearDown() override {
    SetCurrentTranslator(nullptr);
    Settings.SetDefaults();
  }
  // The list is emptied first, so that after each call it holds the offers of the windows made
  // since then and nothing from an earlier one.
  void installRecorder(std::map<std::string, std::string> Answers = {}) {
    m_offers.clear();
    SetCurrentTranslator(std::make_unique<TRecordingTranslator>(m_offers, std::move(Answers)));
  }

  std::vector<TOffer> m_offers;
};

TEST_F(TranslatorHookTest, EachWindowOffersEveryNamedTextOnceWithItsIdentifier) {
  // Constructing a window and letting it go is enough to collect its offers; it is never shown.
  // The recorder is installed anew for each window to keep the three lists apart.
  installRecorder();
  { TFormMain form; }
  EXPECT_EQ(sorted(m_offers), sorted(kMainTexts));
  installRecorder();
  { TFormAbout form; }
  EXPECT_EQ(sorted(m_offers), sorted(kAboutTexts));
  installRecorder();
  { TFormSettings form; }
  EXPECT_EQ(sorted(m_offers), sorted(kSettingsTexts));
}

TEST_F(TranslatorHookTest, WindowsShowTheCatalogueTranslations) {
  // This catalogue covers part of the texts. The checks therefore mix translated ones with some
  // that have no entry and must stay in English, so that a gap in a language file leaves no empty
  // caption.
  SetCurrentTranslator(std::make_unique<TTranslator>(std::string(QUENVAR_TEST_DATA "/Quenvar.es.po")));

  TFormMain main;
  EXPECT_EQ(text(main.windowTitle()), "Quenvar (es)");
  EXPECT_EQ(text(Child<QCheckBox>(&main, "CB_UseDigits")->text()), " 0123456789");
  // The translation replaces the whole text, with its shortcut mark: "Pa&ssword length:" has one,
  // the Spanish text has none, and none is carried over.
  EXPECT_EQ(text(Child<QLabel>(&main, "Label_PasswordLength")->text()), "Longitud de la contraseña:");
  EXPECT_EQ(text(Child<QLabel>(&main, "Label_WordCase")->text()), "Wo&rd case:");  // not in the catalogue
  auto* pages = Child<QTabWidget>(&main, "PageControl_Parameters");
  // A tab's caption is stored in the tab widget but has its entry under the name of the page.
  // Going through indexOf keeps the check independent of the order of the pages.
  EXPECT_EQ(text(pages->tabText(pages->indexOf(Child<QWidget>(&main, "TabSheet_Words")))), "Palabras");
  EXPECT_EQ(text(pages->tabText(pages->indexOf(Child<QWidget>(&main, "TabSheet_Characters")))), "&Characters");
  EXPECT_EQ(text(Child<QMenu>(&main, "MI_File")->title()), "Archivo");
  // The action's caption reaches the menu item with its shortcut, the button and the tool tip.
  EXPECT_EQ(text(Child<QAction>(&main, "ActionGenerate")->text()), "Generar contraseñas");
  // The item's text is the action's caption, a tab character and the shortcut. The caption alone
  // is translated, and "\tF5" has to be there again afterwards.
  EXPECT_EQ(text(Child<QAction>(&main, "MI_Generate")->text()), "Generar contraseñas\tF5");
  EXPECT_EQ(text(Child<QPushButton>(&main, "BB_Generate")->text()), "Generar contraseñas");
  EXPECT_EQ(text(Child<QAction>(&main, "ActionGenerate")->toolTip()), "Generar contraseñas");
  // The main window's About has no entry of its own and takes the one of the same English text.
  EXPECT_EQ(text(Child<QAction>(&main, "MI_About")->text()), "Acerca de\tShift+F1");

  TFormAbout about;
  EXPECT_EQ(text(about.windowTitle()), "Acerca de");
  // Translated before the window completes it with the version.
  EXPECT_EQ(text(Child<QLabel>(&about, "Label_Version")->text()), "Versión: " + GetVersionString());

  TFormSettings settings;
  EXPECT_EQ(text(Child<QCheckBox>(&settings, "CheckBox_RememberLocationMainWindow")->text()),
            "Recordar la posición de la ventana principal");
  EXPECT_EQ(text(Child<QPushButton>(&settings, "BB_Cancel")->text()), "Cancelar");
  EXPECT_EQ(text(Child<QPushButton>(&settings, "BB_Save")->text()), "&Save");  // not in the catalogue
}

// Every offered text as the window shows it: built-in, or completed by the window with a value
// after one blank (the about window's version and date).
void expectEnglish(QWidget* Window, const std::vector<TOffer>& Expected) {
  // The texts are read back from the finished window under the same identifiers that were offered,
  // so one table serves for both directions.
  const std::vector<TWindowText> shown = ListWindowTexts(Window);
  for (const auto& [identifier, english] : Expected) {
    const auto found = std::find_if(shown.begin(), shown.end(),
                                    [&](const TWindowText& Text) { return Text.Identifier == identifier; });
    // Stops before the missing entry is dereferenced below. It leaves this helper, not the test
    // that called it, so the checks on the other windows still run.
    ASSERT_NE(found, shown.end()) << identifier;
    // rfind from position 0 tests for a beginning. For "Version:" a text such as "Version: 1"
    // passes, while "Version:1" or a translated caption does not.
    EXPECT_TRUE(found->Text == english || found->Text.rfind(english + " ", 0) == 0)
        << identifier << ": " << found->Text;
  }
}

TEST_F(TranslatorHookTest, WithoutTranslationEveryTextStaysEnglish) {
  // Install brings the translator into the state under test and has to run before the case's
  // windows are constructed.
  struct TCase {
    const char* Name;
    std::function<void()> Install;
  };
  // The first case relies on no translator being in force, which the previous test's TearDown and
  // the reset at the end of each round ensure.
  const TCase cases[] = {
      {"never installed", [] {}},
      {"installed, then removed",
       [this] {
         // The answers "x" would show in the window titles if a removed translator were still
         // asked.
         installRecorder({{"TFORMMAIN.CAPTION", "x"}, {"TFORMABOUT.CAPTION", "x"}, {"TFORMSETTINGS.CAPTION", "x"}});
         SetCurrentTranslator(nullptr);
       }},
      // An empty answer is no translation.
      {"answering empty",
       [this] {
         // Each identifier of the three tables gets an empty answer, so a window that took it at
         // its word would lose its captions.
         std::map<std::string, std::string> empty;
         for (const auto* table : {&kMainTexts, &kAboutTexts, &kSettingsTexts})
           for (const auto& offer : *table) empty[offer.first] = "";
         installRecorder(std::move(empty));
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Install();
    TFormMain main;
    expectEnglish(&main, kMainTexts);
    EXPECT_EQ(text(Child<QAction>(&main, "MI_Generate")->text()), "&Generate passwords\tF5");
    EXPECT_EQ(text(Child<QPushButton>(&main, "BB_Generate")->text()), "&Generate passwords");
    TFormAbout about;
    expectEnglish(&about, kAboutTexts);
    TFormSettings settings;
    expectEnglish(&settings, kSettingsTexts);
    // The next case must not inherit this translator. The texts of this round's windows have been
    // compared by now.
    SetCurrentTranslator(nullptr);
  }
}

// A window with every kind of text the hook knows, and some it must leave alone.
class TFormProbe : public QWidget {
  Q_OBJECT

 public:
  // Sets the built-in texts but does not translate them; the test does that itself once the window
  // is complete. Object names matter throughout, because a text is offered under the name of its
  // object.
  TFormProbe() {
    setObjectName(QStringLiteral("FormProbe"));
    setWindowTitle(QStringLiteral("Probe"));
    setToolTip(QStringLiteral("Probe window"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Named"), this);
    label->setObjectName(QStringLiteral("Label_Named"));
    label->setToolTip(QStringLiteral("Named tip"));
    layout->addWidget(label);
    // Without an object name there is no identifier to offer the text under, so it must be left
    // out.
    layout->addWidget(new QLabel(QStringLiteral("Unnamed"), this));
    auto* group = new QGroupBox(QStringLiteral("Group"), this);
    group->setObjectName(QStringLiteral("GroupBox_Probe"));
    auto* edit = new QLineEdit(group);
    edit->setObjectName(QStringLiteral("Edit_Probe"));
    // The content of an edit field is the user's, not a caption. The placeholder set next is the
    // part that gets translated.
    edit->setText(QStringLiteral("typed, not translated"));
    edit->setPlaceholderText(QStringLiteral("Type here"));
    layout->addWidget(group);
    auto* combo = new QComboBox(this);
    combo->setObjectName(QStringLiteral("ComboBox_Probe"));
    combo->setPlaceholderText(QStringLiteral("Pick one"));
    layout->addWidget(combo);
    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl_Probe"));
    // The page is made without a parent, as addTab hands it to the tab widget.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet_Probe"));
    pages->addTab(page, QStringLiteral("Page"));
    // The tip belongs to the tab at index 0, yet it is offered as the hint of the page, just as
    // the tab's text is offered as the page's caption.
    pages->setTabToolTip(0, QStringLiteral("Page tip"));
    pages->addTab(new QWidget, QStringLiteral("Unnamed page"));
    layout->addWidget(pages);
    auto* withTip = new QAction(QStringLiteral("Run"), this);
    withTip->setObjectName(QStringLiteral("ActionRun"));
    // This tip differs from the caption and so counts as a text of its own. The next action sets
    // none, in which case Qt derives the tip from the caption.
    withTip->setToolTip(QStringLiteral("Runs it"));
    auto* plain = new QAction(QStringLiteral("Stop"), this);
    plain->setObjectName(QStringLiteral("ActionStop"));
    auto* copy = new QPushButton(QStringLiteral("Stop"), this);
    copy->setObjectName(QStringLiteral("BB_Stop"));
    // The button has a name and a text but is marked as following another object, so the hook must
    // not offer it. For a button that shows an action's caption this avoids a second entry for the
    // same text.
    MarkTextAsFollowing(copy);
    layout->addWidget(copy);
    // A dialog is a window of its own even when it has a parent. Its title and its label must not
    // turn up among the probe's texts, although a plain search through the children would find
    // them.
    auto* other = new QDialog(this);
    other->setObjectName(QStringLiteral("FormOther"));
    other->setWindowTitle(QStringLiteral("Other"));
    auto* otherLabel = new QLabel(QStringLiteral("Other's"), other);
    otherLabel->setObjectName(QStringLiteral("Label_Other"));
  }
};

TEST_F(TranslatorHookTest, MapsQtPropertiesToCaptionHintAndTextHint) {
  // Some identifiers are left without an answer on purpose, such as the caption of Label_Named.
  // They come back unchanged and still have to be among the recorded offers.
  installRecorder({{"TFORMPROBE.LABEL_NAMED.HINT", "Benannter Tipp"},
                   {"TFORMPROBE.TABSHEET_PROBE.CAPTION", "Seite"},
                   {"TFORMPROBE.TABSHEET_PROBE.HINT", "Seitentipp"},
                   {"TFORMPROBE.ACTIONRUN.HINT", "Startet es"},
                   {"TFORMPROBE.ACTIONSTOP.CAPTION", "Anhalten"},
                   {"TFORMPROBE.EDIT_PROBE.TEXTHINT", "Hier tippen"},
                   {"TFORMPROBE.COMBOBOX_PROBE.TEXTHINT", "Eins wählen"},
                   {"TFORMPROBE.GROUPBOX_PROBE.CAPTION", "Gruppe"}});
  TFormProbe probe;
  TranslateWindow(&probe);
  // Titles and texts are offered as CAPTION, tool tips as HINT and placeholders as TEXTHINT. What
  // is absent counts as much: the unnamed label and page, the typed text, the following button and
  // the inner dialog would each make the lists differ.
  const std::vector<TOffer> expected = {
      {"TFORMPROBE.CAPTION", "Probe"},
      {"TFORMPROBE.HINT", "Probe window"},
      {"TFORMPROBE.LABEL_NAMED.CAPTION", "Named"},
      {"TFORMPROBE.LABEL_NAMED.HINT", "Named tip"},
      {"TFORMPROBE.GROUPBOX_PROBE.CAPTION", "Group"},
      {"TFORMPROBE.EDIT_PROBE.TEXTHINT", "Type here"},
      {"TFORMPROBE.COMBOBOX_PROBE.TEXTHINT", "Pick one"},
      {"TFORMPROBE.TABSHEET_PROBE.CAPTION", "Page"},
      {"TFORMPROBE.TABSHEET_PROBE.HINT", "Page tip"},
      {"TFORMPROBE.ACTIONRUN.CAPTION", "Run"},
      {"TFORMPROBE.ACTIONRUN.HINT", "Runs it"},
      // Its tool tip is only its caption, and follows it.
      {"TFORMPROBE.ACTIONSTOP.CAPTION", "Stop"},
  };
  EXPECT_EQ(sorted(m_offers), sorted(expected));

  EXPECT_EQ(text(Child<QLabel>(&probe, "Label_Named")->toolTip()), "Benannter Tipp");
  auto* pages = Child<QTabWidget>(&probe, "PageControl_Probe");
  // Both answers for the page have to reach the tab at its index, while the second tab, whose page
  // has no name, keeps its text.
  EXPECT_EQ(text(pages->tabText(0)), "Seite");
  EXPECT_EQ(text(pages->tabToolTip(0)), "Seitentipp");
  EXPECT_EQ(text(pages->tabText(1)), "Unnamed page");
  EXPECT_EQ(text(Child<QAction>(&probe, "ActionRun")->toolTip()), "Startet es");
  EXPECT_EQ(text(Child<QAction>(&probe, "ActionStop")->toolTip()), "Anhalten");
  EXPECT_EQ(text(Child<QLineEdit>(&probe, "Edit_Probe")->placeholderText()), "Hier tippen");
  // The placeholder of the same field has just changed, so this shows that the two are kept apart.
  EXPECT_EQ(text(Child<QLineEdit>(&probe, "Edit_Probe")->text()), "typed, not translated");
  EXPECT_EQ(text(Child<QComboBox>(&probe, "ComboBox_Probe")->placeholderText()), "Eins wählen");
  EXPECT_EQ(text(Child<QGroupBox>(&probe, "GroupBox_Probe")->title()), "Gruppe");
  // The action of the same text now reads "Anhalten", but the button does not. The mark just keeps
  // the hook away from it; passing the caption on is up to the window, and the probe does not do
  // so.
  EXPECT_EQ(text(Child<QPushButton>(&probe, "BB_Stop")->text()), "Stop");
}

}  // namespace

#include "tTranslatorHook.moc"
