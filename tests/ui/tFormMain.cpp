/*
 * Drives the program's main window through its own controls and compares what it shows, stores,
 * copies and writes with literal expected texts. Settings is shared state: a test changes it first
 * and then calls CreateForm, because the window takes its control values from it while being built
 * and gives them back on SaveToSettings or close. The fixture puts a small set of word lists into
 * a temporary folder and resets settings, language and folders around each test, so the tests can
 * run in any order. File dialogs are answered by a subclass of the window, message boxes are
 * collected by a recorder, and random draws can be scripted, so no test waits for a person. Tests
 * that need keyboard focus call ShowActive after CreateForm; those that read the strength line of
 * a word list wait for it, since the list is loaded in the background.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QAccessible>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextDocument>
#include <QFontInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolButton>
#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>

#include "i18n/uLanguages.h"
#include "i18n/uResourceStrings.h"
#include "info/uProductInfo.h"
#include "storage/uSettings.h"
#include "storage/uShellFolders.h"
#include "storage/uTextFile.h"
#include "tScriptedRandom.h"
#include "tUiTestKit.h"
#include "ui/fAbout.h"
#include "ui/fMain.h"
#include "ui/uClipboard.h"
#include "ui/uFileDialogs.h"
#include "ui/uLanguageMenu.h"
#include "ui/uPasswordList.h"
#include "ui/uQtText.h"
#include "ui/uStrengthBar.h"
#include "wordlists/uWordLists.h"

using namespace uitest;

namespace {

// Gives the view a screen reader has of a widget. The tests compare its name with the label's
// text, so that a message put in the strength line's place is also announced.
QAccessibleInterface* Accessible(QWidget* Widget) {
  return QAccessible::queryAccessibleInterface(Widget);
}

// The main window with its file dialogs answered by the test.
class TTestFormMain : public TFormMain {
 public:
  // Without a value an answer stands for a cancelled dialog, which is also the state of a new
  // window. A test must therefore set the answer before it triggers the command that asks.
  std::optional<QString> SaveAnswer;
  std::optional<QString> OpenAnswer;
  // What the window passed to the last dialog request. The values stay after a cancelled request
  // too, which lets a test cancel and still check where the dialog would have started.
  QString SaveFolder, SaveFilter, SaveSuffix, OpenFolder, OpenFilter;
  // Counts the requests, so that a cancelled pick can be told from a button that did not ask at
  // all.
  int OpenAsked = 0;

 protected:
  // Takes the place of the real dialog: it notes the arguments and returns at once, so no modal
  // loop is entered. What the window does with the chosen name afterwards is still its own code.
  std::optional<QString> askSaveFileName(const QString& Folder, const QString& Filter,
                                         const QString& DefaultSuffix) override {
    SaveFolder = Folder;
    SaveFilter = Filter;
    SaveSuffix = DefaultSuffix;
    return SaveAnswer;
  }
  std::optional<QString> askOpenFileName(const QString& Folder, const QString& Filter) override {
    ++OpenAsked;
    OpenFolder = Folder;
    OpenFilter = Filter;
    return OpenAnswer;
  }
};

// Every control of the settings binding in one line, in the binding's order.
std::string ControlState(const QWidget* Form) {
  // Controls are looked up by object name, so renaming one breaks this function as well as the
  // expected texts. Check boxes print as 1 or 0, since the stream is left without boolalpha.
  // CB_EachClassAtLeastOnce is not part of the line and has a test of its own.
  std::ostringstream out;
  out << "page=" << FromQString(Child<QTabWidget>(Form, "PageControl_Parameters")->currentWidget()->objectName());
  for (const char* name : {"SpinEdit_PasswordLength", "SpinEdit_NumberOfPasswords"})
    out << ' ' << name << '=' << Child<QSpinBox>(Form, name)->value();
  for (const char* name :
       {"CB_UseLowerLetters", "CB_UseUpperLetters", "CB_UseDigits", "CB_DoubleDigitProbability", "CB_NoSimilarChars"})
    out << ' ' << name << '=' << Child<QCheckBox>(Form, name)->isChecked();
  out << " Edit_CustomChars='" << FromQString(Child<QLineEdit>(Form, "Edit_CustomChars")->text()) << "'";
  out << " CB_CustomFormat='" << FromQString(Child<QComboBox>(Form, "CB_CustomFormat")->currentText()) << "'";
  for (const char* name : {"CB_UseCustomChars", "CB_UseCustomFormat"})
    out << ' ' << name << '=' << Child<QCheckBox>(Form, name)->isChecked();
  out << " ComboBox_WordListName='" << FromQString(Child<QComboBox>(Form, "ComboBox_WordListName")->currentText())
      << "'";
  out << " SpinEdit_NumWords=" << Child<QSpinBox>(Form, "SpinEdit_NumWords")->value();
  out << " Edit_WordDelimiter='" << FromQString(Child<QLineEdit>(Form, "Edit_WordDelimiter")->text()) << "'";
  out << " ComboBox_WordCase=" << Child<QComboBox>(Form, "ComboBox_WordCase")->currentIndex();
  out << " CheckBox_AddRandomDigitAndSymbol="
      << Child<QCheckBox>(Form, "CheckBox_AddRandomDigitAndSymbol")->isChecked();
  return out.str();
}

// The "General" settings in one line.
std::string SettingsState(const TSettings& S) {
  // Flags that belong together are written without a separator: the five class flags of the
  // defaults come out as 11111, and the two for custom characters and custom format as 00. The
  // text is meant for comparing two states, not for reading back.
  std::ostringstream out;
  out << S.GeneratorType << '|' << S.PasswordLength << '|' << S.NumberOfPasswords << '|' << S.UseLowerLetters
      << S.UseUpperLetters << S.UseDigits << S.DoubleDigitProbability << S.NoSimilarChars << '|' << S.CustomChars << '|'
      << S.CustomFormat << '|' << S.UseCustomChars << S.UseCustomFormat << '|' << S.WordListName << '|'
      << S.NumberOfWords << '|' << S.WordDelimiter << '|' << S.WordCase << '|' << S.AddRandomDigitAndSymbol << '|'
      << S.LanguageCode;
  return out.str();
}

// Reduces a menu to the object names of its items, with a dash for a separator, so that one
// comparison checks the items, their order and their grouping.
QStringList MenuLayout(const QMenu* Menu) {
  QStringList items;
  for (const QAction* action : Menu->actions())
    items << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
  return items;
}

// Common ground of the tests: a temporary folder with word lists, settings at their defaults, and
// at most one window at a time, owned by the fixture.
class FormMainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Settings and the resource strings are global, so each test starts by putting them back,
    // whatever a test before it left there.
    Settings.SetDefaults();
    ResetResStrings();
    ASSERT_TRUE(m_folder.isValid());
    ASSERT_TRUE(QDir(m_folder.path()).mkpath(QStringLiteral("Words")));
    WriteBytes(WordsPath("birds.wordlist"), "owl\nwren\n");
    // The lists differ on purpose: LF against CRLF line ends, a lower-case name against a
    // capitalised one for the sorting check, and a file holding nothing but white space, which has
    // to count as an empty list.
    WriteBytes(WordsPath("Animals.wordlist"), "cat\r\ndog\r\n");
    WriteBytes(WordsPath("Blank.wordlist"), "\n   \n\t\n");
    // The folder is named after its files are written and before a window exists, because the
    // window fills its word list box from this folder when it is created.
    SetWordListsFolder(FromQString(m_folder.path() + QStringLiteral("/Words")));
  }
  void TearDown() override {
    // The window goes first, while the settings and folders it was built on are still in place.
    // The globals are reset after that, so nothing the window does on its way out can leak into
    // the next test.
    m_form.reset();
    SetWordListsFolder("");
    SetLanguagesFolder("");
    Languages.SetLanguageCode("");
    Settings.SetDefaults();
  }

  // Builds a window from the present Settings and returns a reference that holds until the next
  // call, which destroys that window. Tests that loop over cases call it once per case and must
  // not keep the earlier reference.
  TTestFormMain& CreateForm() {
    // The explicit reset ends the old window before the new one is built. The assignment alone
    // would construct the new window first, and two would exist for a moment.
    m_form.reset();
    m_form = std::make_unique<TTestFormMain>();
    return *m_form;
  }
  // Needs a window from CreateForm. Focus, shortcuts and the state of Select All depend on the
  // window being active, so the helper waits for that instead of assuming that showing it was
  // enough.
  void ShowActive() {
    m_form->show();
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
  }
  QString WordsPath(const char* Name) const {
    return m_folder.path() + QStringLiteral("/Words/") + QLatin1String(Name);
  }
  QString TempPath(const char* Name) const { return m_folder.path() + QLatin1Char('/') + QLatin1String(Name); }
  // Puts an xdg-open running Script first in PATH until the returned value goes.
  std::shared_ptr<void> LauncherInPath(const QByteArray& Script) const {
    // The script lies in the test's own folder and is made executable for its owner. Putting that
    // folder in front of PATH makes it win over an installed xdg-open, while the rest of PATH
    // stays usable for the commands the script calls.
    const QString launcher = TempPath("xdg-open");
    WriteBytes(launcher, "#!/bin/sh\n" + Script);
    QFile::setPermissions(launcher, QFile::ReadOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", m_folder.path().toUtf8() + ':' + path);
    // A shared_ptr built from a null pointer and a deleter still runs the deleter when the last
    // owner goes. The caller must keep the returned value in a named variable; dropped at once, it
    // would restore PATH before the launcher is used.
    return std::shared_ptr<void>(nullptr, [path](void*) { qputenv("PATH", path); });
  }

  // Declared before m_form and therefore destroyed after it, so the files outlive a window that
  // may still refer to them.
  QTemporaryDir m_folder;
  std::unique_ptr<TTestFormMain> m_form;
};

// Pins the default of each control in one text. A changed default in the settings has to be
// changed here as well.
TEST_F(FormMainTest, WithoutSettingsFileShowsTheDefaults) {
  const TTestFormMain& form = CreateForm();
  EXPECT_EQ(ControlState(&form),
            "page=TabSheet_Characters SpinEdit_PasswordLength=10 SpinEdit_NumberOfPasswords=5 CB_UseLowerLetters=1 "
            "CB_UseUpperLetters=1 CB_UseDigits=1 CB_DoubleDigitProbability=1 CB_NoSimilarChars=1 Edit_CustomChars='' "
            "CB_CustomFormat='' CB_UseCustomChars=0 CB_UseCustomFormat=0 ComboBox_WordListName='' SpinEdit_NumWords=5 "
            "Edit_WordDelimiter='-' ComboBox_WordCase=0 CheckBox_AddRandomDigitAndSymbol=0");
  EXPECT_EQ(form.windowTitle(), "Quenvar");
  EXPECT_TRUE(form.Memo_Passwords->toPlainText().isEmpty());

  // The catalogue's names sorted without regard to case; the word cases with their values.
  const QComboBox* wordLists = Child<QComboBox>(&form, "ComboBox_WordListName");
  // Without regard to case "birds" comes before "Blank", since i sorts before l. Sorting by
  // character code would give Animals, Blank, birds instead.
  QStringList names;
  for (int i = 0; i < wordLists->count(); ++i) names << wordLists->itemText(i);
  EXPECT_EQ(names, QStringList({"Animals", "birds", "Blank"}));
  const QComboBox* wordCase = Child<QComboBox>(&form, "ComboBox_WordCase");
  ASSERT_EQ(wordCase->count(), 5);
  EXPECT_FALSE(wordCase->isEditable());
  const char* captions[] = {"Original", "Lower case", "Upper case", "Capitalize words", "Random case per word"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(wordCase->itemText(i), captions[i]);
    // The item data carries the numeric word case, which other tests use to find an entry. It must
    // stay equal to the stored value even if the captions are translated.
    EXPECT_EQ(wordCase->itemData(i).toInt(), i);
  }
  const QComboBox* formats = Child<QComboBox>(&form, "CB_CustomFormat");
  EXPECT_TRUE(formats->isEditable());
  EXPECT_EQ(formats->count(), 3);
  EXPECT_EQ(formats->itemText(2), "{8-4-4-4-12}");

  const QSpinBox* numWords = Child<QSpinBox>(&form, "SpinEdit_NumWords");
  EXPECT_EQ(numWords->minimum(), 1);
  EXPECT_EQ(numWords->maximum(), 1000);
  // With this policy the button can be reached by Tab, but a click on it does not take the focus
  // from the field the user was in.
  EXPECT_EQ(Child<QToolButton>(&form, "SpeedButton_SelectWordListFile")->focusPolicy(), Qt::TabFocus);
  EXPECT_EQ(Child<QPushButton>(&form, "BB_Generate")->text(), "&Generate passwords");

  const QPlainTextEdit* memo = Child<QPlainTextEdit>(&form, "Memo_Passwords");
  EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_EQ(memo->font().pixelSize(), 13);
  // Passwords line up: every character takes the same width (whatever the font's own metadata says).
  const QFontMetrics metrics(memo->font());
  // Compares widths of real glyphs with that of a narrow one. A proportional font would fail at
  // once, for instance because W is wider than i.
  for (const char* glyph : {"W", "1", "l", "@", "."})
    EXPECT_EQ(metrics.horizontalAdvance(QString::fromLatin1(glyph)), metrics.horizontalAdvance(QStringLiteral("i")))
        << glyph;
}

// The window shows the icon of the name the menu entry gives, from the icon theme where one has it
// (as a theme that draws its own icons does), else the icon built into the program.
TEST_F(FormMainTest, WindowIconIsTheIconThemesOneOfTheMenuEntrysName) {
  const QStringList searchPaths = QIcon::themeSearchPaths();
  const QString themeName = QIcon::themeName();
  // Theme paths and theme name belong to the whole application. The deleter puts them back even
  // when an assertion leaves the test early.
  const std::shared_ptr<void> restore(nullptr, [&](void*) {
    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setThemeName(themeName);
  });
  const QString theme = TempPath("icons/test-theme");
  ASSERT_TRUE(QDir().mkpath(theme + QStringLiteral("/48x48/apps")));
  // The smallest index that makes the folder a valid icon theme: one directory with a fixed size
  // of 48, the same size the test later asks the icon for.
  WriteBytes(theme + QStringLiteral("/index.theme"),
             "[Icon Theme]\nName=Test\nDirectories=48x48/apps\n\n[48x48/apps]\nSize=48\nType=Fixed\n");
  QIcon::setThemeSearchPaths({TempPath("icons")});
  QIcon::setThemeName(QStringLiteral("test-theme"));
  const QImage builtIn = QIcon(QStringLiteral(":/icons/quenvar.svg")).pixmap(48).toImage();
  // Each call builds a fresh window, because the icon is chosen when the window is created. An
  // icon added to the theme later would not show in a window that already exists.
  const auto iconOfNewWindow = [&] { return CreateForm().windowIcon().pixmap(48).toImage(); };
  EXPECT_EQ(iconOfNewWindow(), builtIn) << "no theme has the icon";

  QImage themed(48, 48, QImage::Format_ARGB32);
  themed.fill(Qt::red);
  ASSERT_TRUE(themed.save(theme + QStringLiteral("/48x48/apps/org.morlaq.quenvar.png")));
  QIcon::setThemeName(QStringLiteral("test-theme"));  // forgets what the theme held before
  const QImage shown = iconOfNewWindow();
  EXPECT_NE(shown, builtIn);
  // A pixel in the middle is compared with the fill colour. This proves that the picture comes
  // from the theme file and is not just different from the built-in one.
  EXPECT_EQ(shown.pixelColor(24, 24), QColor(Qt::red));
}

// Goes round in both directions: settings to controls, checked against a literal text, then
// controls to settings, checked against the state noted before the window was built.
TEST_F(FormMainTest, LoadShowsEverySettingAndSaveGivesItBack) {
  struct {
    const char* Name;
    void (*Change)(TSettings&);
    const char* Shown;
  } const cases[] = {
      {"custom text kept while its box is off",
       [](TSettings& S) {
         S.GeneratorType = 2;
         S.PasswordLength = 77;
         S.NumberOfPasswords = 333;
         S.UseLowerLetters = false;
         S.UseDigits = false;
         S.NoSimilarChars = false;
         // Text is loaded while its box is off. Typing into this field switches the box on, so
         // loading must set the box from the settings after or apart from the text; otherwise the
         // stored "off" would be lost.
         S.CustomChars = "äö€ x";
         S.UseCustomChars = false;
         S.CustomFormat = "{3-3}";
         S.UseCustomFormat = true;
         S.WordListName = "Animals";
         S.NumberOfWords = 12;
         S.WordDelimiter = " + ";
         S.WordCase = 3;
         S.AddRandomDigitAndSymbol = true;
       },
       "page=TabSheet_Words SpinEdit_PasswordLength=77 SpinEdit_NumberOfPasswords=333 CB_UseLowerLetters=0 "
       "CB_UseUpperLetters=1 CB_UseDigits=0 CB_DoubleDigitProbability=1 CB_NoSimilarChars=0 "
       "Edit_CustomChars='äö€ x' CB_CustomFormat='{3-3}' CB_UseCustomChars=0 CB_UseCustomFormat=1 "
       "ComboBox_WordListName='Animals' SpinEdit_NumWords=12 Edit_WordDelimiter=' + ' ComboBox_WordCase=3 "
       "CheckBox_AddRandomDigitAndSymbol=1"},
      {"boxes on with empty texts, a path as word list",
       [](TSettings& S) {
         S.UseUpperLetters = false;
         S.DoubleDigitProbability = false;
         // The reverse case: the boxes are on although their texts are empty. Emptying a field by
         // hand switches its box off, but loading empty text must leave the stored "on" alone.
         S.UseCustomChars = true;
         S.UseCustomFormat = true;
         S.CustomFormat = "";
         // A name that is not in the catalogue, and a file that does not exist, must still be
         // shown and saved unchanged. The box is a free text field with suggestions, not a closed
         // choice.
         S.WordListName = "/no/such/list.txt";
         S.WordDelimiter = "";
         S.WordCase = 4;
       },
       "page=TabSheet_Characters SpinEdit_PasswordLength=10 SpinEdit_NumberOfPasswords=5 CB_UseLowerLetters=1 "
       "CB_UseUpperLetters=0 CB_UseDigits=1 CB_DoubleDigitProbability=0 CB_NoSimilarChars=1 Edit_CustomChars='' "
       "CB_CustomFormat='' CB_UseCustomChars=1 CB_UseCustomFormat=1 ComboBox_WordListName='/no/such/list.txt' "
       "SpinEdit_NumWords=5 Edit_WordDelimiter='' ComboBox_WordCase=4 CheckBox_AddRandomDigitAndSymbol=0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Settings.SetDefaults();
    c.Change(Settings);
    // Taken before the window exists, so it holds what the case asked for, unaffected by anything
    // the window might write.
    const std::string saved = SettingsState(Settings);
    TTestFormMain& form = CreateForm();
    EXPECT_EQ(ControlState(&form), c.Shown);

    // The settings are wiped while the window keeps showing the case. Whatever SaveToSettings does
    // not write stays at its default, so a forgotten field shows up as a difference from the noted
    // state.
    Settings.SetDefaults();
    Settings.LanguageCode = "xx";  // not one of the window's fields: must stay as it is
    form.SaveToSettings();
    Settings.LanguageCode.clear();
    EXPECT_EQ(SettingsState(Settings), saved);
  }
}

// The number boxes set the limits, 1 to 1000 for all three counts. A stored 5000 words is shown as
// 1000 and a stored length of -5 as 1, and closing replaces the out-of-range numbers in Settings
// by those shown.
TEST_F(FormMainTest, CountsAreBoundedByTheirBoxesAndClosingStoresWhatIsShown) {
  struct {
    int32_t Length, Passwords, Words;
    int ShownLength, ShownPasswords, ShownWords;
  } const cases[] = {
      {0, 0, 5000, 1, 1, 1000},
      {2000, 2000, INT_MAX, 1000, 1000, 1000},
      {-5, 1000, 0, 1, 1000, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Length);
    Settings.SetDefaults();
    Settings.PasswordLength = c.Length;
    Settings.NumberOfPasswords = c.Passwords;
    Settings.NumberOfWords = c.Words;
    // Built after the numbers are set: the clamping happens while the values are loaded into the
    // boxes.
    TTestFormMain& form = CreateForm();
    EXPECT_EQ(form.SpinEdit_PasswordLength->value(), c.ShownLength);
    EXPECT_EQ(form.SpinEdit_NumberOfPasswords->value(), c.ShownPasswords);
    EXPECT_EQ(form.SpinEdit_NumWords->value(), c.ShownWords);
    form.close();
    EXPECT_EQ(Settings.PasswordLength, c.ShownLength);
    EXPECT_EQ(Settings.NumberOfPasswords, c.ShownPasswords);
    EXPECT_EQ(Settings.NumberOfWords, c.ShownWords);
  }
}

// Each class at least once is saved with the other parameters, reaches the strength line, and is
// off while a custom format decides the classes.
TEST_F(FormMainTest, EachClassAtLeastOnceIsSavedMeasuredAndOffWithACustomFormat) {
  Settings.SetDefaults();
  Settings.EachClassAtLeastOnce = true;
  TTestFormMain& form = CreateForm();
  EXPECT_TRUE(form.CB_EachClassAtLeastOnce->isChecked());
  EXPECT_TRUE(form.CB_EachClassAtLeastOnce->isEnabled());
  // Demanding each class removes the passwords that miss one from the possible results, so the
  // figure falls slightly, from 57.2 to 57.0 bits at length 10.
  EXPECT_EQ(form.Label_Strength->text(), "Strength: 57.0 bits (fair)");
  form.CB_EachClassAtLeastOnce->setChecked(false);
  EXPECT_EQ(form.Label_Strength->text(), "Strength: 57.2 bits (fair)");
  // Setting the text of the format field switches CB_UseCustomFormat on by itself. That is why the
  // check box under test is disabled here without a further step, and enabled again once the
  // format box is unchecked.
  form.CB_CustomFormat->setEditText(QStringLiteral("4-*-4"));
  EXPECT_FALSE(form.CB_EachClassAtLeastOnce->isEnabled());
  form.CB_UseCustomFormat->setChecked(false);
  EXPECT_TRUE(form.CB_EachClassAtLeastOnce->isEnabled());
  form.CB_EachClassAtLeastOnce->setChecked(true);
  // Three classes are in use, so two characters cannot hold one of each. The line then gives the
  // reason in place of a figure.
  form.SpinEdit_PasswordLength->setValue(2);
  EXPECT_EQ(form.Label_Strength->text(), "Each class at least once needs a password length of at least 3.");
  form.close();
  // Closing stores the box as it was last set, although the length of 2 does not fit it.
  // Parameters that cannot generate are still kept.
  EXPECT_TRUE(Settings.EachClassAtLeastOnce);
}

// Only 2 selects the words page. Other stored numbers, such as 0, 7 or -1, fall back to the
// characters page and are read back as 1.
TEST_F(FormMainTest, GeneratorTypeChoosesThePage) {
  struct {
    int32_t Saved;
    const char* Page;
    int32_t Stored;
  } const cases[] = {{1, "TabSheet_Characters", 1},
                     {2, "TabSheet_Words", 2},
                     {0, "TabSheet_Characters", 1},
                     {7, "TabSheet_Characters", 1},
                     {-1, "TabSheet_Characters", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Saved);
    Settings.SetDefaults();
    Settings.GeneratorType = c.Saved;
    TTestFormMain& form = CreateForm();
    EXPECT_EQ(form.PageControl_Parameters->currentWidget()->objectName(), c.Page);
    EXPECT_EQ(form.GetGeneratorType(), c.Stored);
    // A number that names no page is ignored by the setter: the page shown before stays, so a
    // window on the words page still answers 2.
    form.SetGeneratorType(5);
    EXPECT_EQ(form.GetGeneratorType(), c.Stored);
  }
}

// The page itself is the setting: there is no separate control for the generator type, so changing
// the tab and closing must be enough to bring the user back to it.
TEST_F(FormMainTest, ClosingOnTheWordsPageReopensThere) {
  TTestFormMain& form = CreateForm();
  form.PageControl_Parameters->setCurrentWidget(form.TabSheet_Words);
  EXPECT_TRUE(form.close());
  EXPECT_EQ(Settings.GeneratorType, 2);
  const TTestFormMain& next = CreateForm();
  EXPECT_EQ(next.PageControl_Parameters->currentWidget(), next.TabSheet_Words);
}

TEST_F(FormMainTest, WordCaseOutsideTheListSelectsNothingAndStoresOriginal) {
  Settings.WordCase = 9;
  TTestFormMain& form = CreateForm();
  // The value 9 matches no entry, which leaves the combo box without a selection. Reading the
  // parameters has to cope with that state and takes it as pgcNone, stored as 0 on closing.
  EXPECT_EQ(form.ComboBox_WordCase->currentIndex(), -1);
  EXPECT_EQ(form.ParamsFromControls().WordCase, pgcNone);
  form.close();
  EXPECT_EQ(Settings.WordCase, 0);
}

TEST_F(FormMainTest, CustomFieldsSwitchTheirBoxOnWhileTheyHoldText) {
  TTestFormMain& form = CreateForm();
  // Keys are sent to the fields here, and the focus they get with setFocus only takes effect in an
  // active window.
  ShowActive();

  QLineEdit* chars = form.Edit_CustomChars;
  chars->setFocus();
  QTest::keyClicks(chars, "ab");
  EXPECT_TRUE(form.CB_UseCustomChars->isChecked());
  // One of two characters is removed, so the field still holds text and the box stays on. The next
  // Backspace empties it, and only then does the box go off.
  QTest::keyClick(chars, Qt::Key_Backspace);
  EXPECT_TRUE(form.CB_UseCustomChars->isChecked());
  QTest::keyClick(chars, Qt::Key_Backspace);
  EXPECT_FALSE(form.CB_UseCustomChars->isChecked());
  // Text typed through an input method counts the same.
  QInputMethodEvent compose;
  // A commit from an input method arrives without key presses. Code that listened for keys instead
  // of changes of the text would miss it.
  compose.setCommitString(QStringLiteral("é"));
  QApplication::sendEvent(chars, &compose);
  EXPECT_EQ(chars->text(), QStringLiteral("é"));
  EXPECT_TRUE(form.CB_UseCustomChars->isChecked());

  QComboBox* format = form.CB_CustomFormat;
  format->setFocus();
  QTest::keyClicks(format->lineEdit(), "4");
  EXPECT_EQ(format->currentText(), "4");  // typing completes nothing from the list
  EXPECT_TRUE(form.CB_UseCustomFormat->isChecked());
  QTest::keyClick(format->lineEdit(), Qt::Key_Backspace);
  EXPECT_FALSE(form.CB_UseCustomFormat->isChecked());
  // Choosing from the list must switch the box on just as typing does, although no character was
  // typed.
  QTest::keyClick(format, Qt::Key_Down);  // picks the first format from the list
  EXPECT_EQ(format->currentText(), "4-*-4");
  EXPECT_TRUE(form.CB_UseCustomFormat->isChecked());
  // The "4" typed above was not added to the list, so the three presets remain.
  EXPECT_EQ(format->count(), 3);
}

TEST_F(FormMainTest, GenerateFillsTheListWithExactlyTheWantedLines) {
  TTestFormMain& form = CreateForm();
  // One, a few, and the most the number box allows. With 1 a stray line break or an empty extra
  // line would be most visible, with 1000 a lost or doubled line.
  for (int count : {1, 7, 1000}) {
    SCOPED_TRACE(count);
    form.SpinEdit_NumberOfPasswords->setValue(count);
    form.ActionGenerate->trigger();
    const QString text = form.Memo_Passwords->toPlainText();
    // A line break after the last password would make split return an extra empty string and show
    // an empty line at the end of the list.
    EXPECT_FALSE(text.endsWith(QLatin1Char('\n')));
    const QStringList lines = text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), count);
    // Letters and digits without the look-alikes 1, i, I, l, 0, o, O.
    static const QRegularExpression password(QStringLiteral("^[a-hj-km-np-zA-HJ-NP-Z2-9]{10}$"));
    for (const QString& line : lines) EXPECT_TRUE(password.match(line).hasMatch()) << FromQString(line);
  }
  // Generating shows a wait pointer and stops the list from redrawing. Both have to be undone
  // afterwards, or the application would keep the wait pointer and the list would stay frozen.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(form.Memo_Passwords->updatesEnabled());
}

// With both letter classes off, the eight digits 2 to 9 are left once the look-alikes 0 and 1 are
// gone. Length 50 over five passwords gives 250 draws, enough for a wrongly allowed digit to show
// up almost surely.
TEST_F(FormMainTest, GenerateWithDigitsOnlyAndNoSimilarCharactersUsesTheOtherDigits) {
  TTestFormMain& form = CreateForm();
  form.CB_UseLowerLetters->setChecked(false);
  form.CB_UseUpperLetters->setChecked(false);
  form.SpinEdit_PasswordLength->setValue(50);
  form.ActionGenerate->trigger();
  for (const std::string& line : form.PasswordLines())
    EXPECT_EQ(line.find_first_not_of("23456789"), std::string::npos) << line;
}

// Each set of parameters must be refused with the same words in two places: in the strength line
// as soon as it is set, and in a warning box when the user generates anyway. The old list must
// survive the refusal.
TEST_F(FormMainTest, GenerateWithUnusableParametersWarnsAndKeepsTheList) {
  struct {
    const char* Name;
    void (*Set)(TTestFormMain&);
    std::string Warning;
  } const cases[] = {
      {"no characters",
       [](TTestFormMain& F) {
         for (QCheckBox* box : {F.CB_UseLowerLetters, F.CB_UseUpperLetters, F.CB_UseDigits}) box->setChecked(false);
       },
       "Selected parameters do not allow any characters to be used for generation of passwords."},
      {"blank word list name",
       [](TTestFormMain& F) {
         F.SetGeneratorType(2);
         // Blanks alone count as no name. The message is therefore "No word list selected." and
         // not that a file with a blank name was not found.
         F.ComboBox_WordListName->setEditText(QStringLiteral("   "));
       },
       "No word list selected."},
      {"unknown word list",
       [](TTestFormMain& F) {
         F.SetGeneratorType(2);
         // A bare name is looked up in the word lists folder with the extension added, so the
         // message shows the full path that was tried.
         F.ComboBox_WordListName->setEditText(QStringLiteral("Missing"));
       },
       "Word list file not found: " + GetWordListsFolder() + "Missing.wordlist"},
      {"word list of blank lines",
       [](TTestFormMain& F) {
         F.SetGeneratorType(2);
         F.ComboBox_WordListName->setEditText(QStringLiteral("Blank"));
       },
       "Word list is empty."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TTestFormMain& form = CreateForm();
    // The text ends in a line break, so the comparison below would also notice a list that was
    // rebuilt from its lines rather than left alone.
    form.Memo_Passwords->setPlainText(QStringLiteral("keep me\n"));
    c.Set(form);
    // For word lists the reason is known only after the background load has ended. Without the
    // wait the line could still show the waiting sign.
    uitest::WaitForStrengthLine(form.Label_Strength);
    EXPECT_EQ(FromQString(form.Label_Strength->text()), c.Warning) << "the strength line says it before";
    EXPECT_EQ(form.Bar_Strength->Filled(), 0);
    // Created just before the trigger, so it holds only the boxes of this command; exactly one is
    // expected.
    TMessageBoxRecorder boxes;
    form.ActionGenerate->trigger();
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Icon, QMessageBox::Warning);
    EXPECT_EQ(boxes.Boxes[0].Text, c.Warning);
    EXPECT_EQ(form.Memo_Passwords->toPlainText(), "keep me\n");
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(form.Memo_Passwords->updatesEnabled());
  }
}

// One change of the controls after another, each with the strength line it leaves.
struct TStrengthStep {
  // Name appears in failure messages, Line is the whole text of the strength line including a
  // second line if there is one, and Filled is the number of lit parts of the bar, from 0 for no
  // figure to 4 for very strong in these tests.
  const char* Name;
  std::function<void(TTestFormMain&)> Change;
  std::string Line;
  int Filled;
};

// The steps build on each other: each one changes the window as the step before it left it.
// Inserting or moving a step can therefore change the expected figure of the ones after it.
void expectStrengthSteps(TTestFormMain& Form, const std::vector<TStrengthStep>& Steps) {
  for (const TStrengthStep& step : Steps) {
    step.Change(Form);
    uitest::WaitForStrengthLine(Form.Label_Strength);
    EXPECT_EQ(FromQString(Form.Label_Strength->text()), step.Line) << step.Name;
    EXPECT_EQ(Form.Bar_Strength->Filled(), step.Filled) << step.Name;
    // The line is high enough for what it says.
    EXPECT_LE(Form.Label_Strength->heightForWidth(Form.Label_Strength->width()), Form.Label_Strength->height())
        << step.Name;
  }
  // The strength has to be worked out from the parameters alone. Filling the list as a side effect
  // would replace passwords the user has not yet copied.
  EXPECT_TRUE(Form.Memo_Passwords->toPlainText().isEmpty()) << "nothing was generated";
}

TEST_F(FormMainTest, StrengthLineFollowsTheCharacterControls) {
  TTestFormMain& form = CreateForm();
  // Without look-alikes there are 23 lower-case letters, 24 capitals and 8 digits. With the digits
  // counted twice that is 63 positions, about 5.72 bits a character, so 57.2 bits for ten. Counted
  // once, 55 equal characters give log2(55), about 5.78 bits, or 115.6 bits for twenty.
  expectStrengthSteps(
      form, {
                {"defaults: 10 of 63 positions, digits twice", [](TTestFormMain&) {}, "Strength: 57.2 bits (fair)", 2},
                {"longer", [](TTestFormMain& F) { F.SpinEdit_PasswordLength->setValue(20); },
                 "Strength: 114.5 bits (very strong)", 4},
                {"digits once: 55 equal positions", [](TTestFormMain& F) { F.CB_DoubleDigitProbability->click(); },
                 "Strength: 115.6 bits (very strong)", 4},
                {"own characters only",
                 [](TTestFormMain& F) {
                   for (QCheckBox* box : {F.CB_UseLowerLetters, F.CB_UseUpperLetters, F.CB_UseDigits}) box->click();
                   // The repeated b weighs double: a is drawn with probability 1/3 and b with 2/3,
                   // about 0.918 bits a character. Twenty characters give 18.4 bits, where two
                   // equal characters would give 20.
                   QTest::keyClicks(F.Edit_CustomChars, QStringLiteral("abb"));
                 },
                 "Strength: 18.4 bits (weak)", 1},
                {"own characters off", [](TTestFormMain& F) { F.CB_UseCustomChars->click(); },
                 "Selected parameters do not allow any characters to be used for generation of passwords.", 0},
                {"words page, no list chosen",
                 [](TTestFormMain& F) { F.PageControl_Parameters->setCurrentWidget(F.TabSheet_Words); },
                 "No word list selected.", 0},
                {"back", [](TTestFormMain& F) { F.PageControl_Parameters->setCurrentWidget(F.TabSheet_Characters); },
                 "Selected parameters do not allow any characters to be used for generation of passwords.", 0},
            });
}

TEST_F(FormMainTest, StrengthLineSaysWhenTheFormatAndTheLengthDisagree) {
  TTestFormMain& form = CreateForm();
  // Builds a step that replaces the whole format by typing, so the change takes the same way as a
  // user's input. Clearing first matters, because the keys would otherwise be added to the format
  // of the step before.
  const auto format = [](const char* Text) {
    return [Text](TTestFormMain& F) {
      F.CB_CustomFormat->clearEditText();
      QTest::keyClicks(F.CB_CustomFormat->lineEdit(), QLatin1String(Text));
    };
  };
  // A format's groups and the password length are set independently. {8-4-4-4-12} wants 32
  // characters and gets 10, so the figure stays that of ten characters and a second line names
  // both numbers. In 4-*-4 the starred group takes what is left, here 2, and no second line is
  // needed.
  expectStrengthSteps(
      form,
      {
          {"groups stay empty", format("{8-4-4-4-12}"),
           "Strength: 57.2 bits (fair)\nThe format uses 32 characters; the length gives 10.", 2},
          {"free group takes the rest",
           [](TTestFormMain& F) { F.CB_CustomFormat->setCurrentIndex(F.CB_CustomFormat->findText("4-*-4")); },
           "Strength: 57.2 bits (fair)", 2},
          {"shorter than the fixed groups", [](TTestFormMain& F) { F.SpinEdit_PasswordLength->setValue(6); },
           "Strength: 34.3 bits (weak)\nThe format uses 8 characters; the length gives 6.", 1},
          {"characters dropped",
           [&](TTestFormMain& F) {
             // The length goes back to 10 while the new format has room for 8. The two surplus
             // characters do not reach the password, so the figure counts eight: 8 times 5.72 is
             // 45.8 bits.
             F.SpinEdit_PasswordLength->setValue(10);
             format("4-4")(F);
           },
           "Strength: 45.8 bits (fair)\nThe format uses 8 characters; the length gives 10.", 2},
          {"format off", [](TTestFormMain& F) { F.CB_UseCustomFormat->click(); }, "Strength: 57.2 bits (fair)", 2},
      });
}

TEST_F(FormMainTest, StrengthLineOfAWordListFollowsItsCaseAndItsFile) {
  // Two of the three words differ only in case. They are separate words while the case is kept and
  // become one as soon as the list is converted to lower case.
  WriteBytes(WordsPath("cats.wordlist"), "Cat\ncat\ndog\n");
  TTestFormMain& form = CreateForm();
  form.PageControl_Parameters->setCurrentWidget(form.TabSheet_Words);
  const auto wordCase = [](TPwdGenCase Case) {
    // The entry is found by its data and not by its position or caption, so the step survives a
    // reordering of the box.
    return [Case](TTestFormMain& F) { F.ComboBox_WordCase->setCurrentIndex(F.ComboBox_WordCase->findData(int(Case))); };
  };
  // Five draws from three equal words give 5 times log2(3), or 7.9 bits. In lower case "cat" has
  // probability 2/3 and "dog" 1/3, 0.918 bits a draw and 4.6 in all. A random case per word adds
  // one bit to each of the five draws, which makes 9.6.
  expectStrengthSteps(
      form,
      {
          {"typing a name", [](TTestFormMain& F) { QTest::keyClicks(F.ComboBox_WordListName->lineEdit(), "cat"); },
           "Word list file not found: " + GetWordListsFolder() + "cat.wordlist", 0},
          {"five of three words", [](TTestFormMain& F) { QTest::keyClicks(F.ComboBox_WordListName->lineEdit(), "s"); },
           "Strength: 7.9 bits (weak)", 1},
          {"lower case makes Cat and cat one word", wordCase(pgcLower), "Strength: 4.6 bits (weak)", 1},
          {"random case", wordCase(pgcRandom), "Strength: 9.6 bits (weak)", 1},
          {"digit and symbol",
           [&](TTestFormMain& F) {
             // Returns to the original case first, so that the rise from 7.9 to 22.9 bits comes
             // from the added digits and symbols alone.
             wordCase(pgcNone)(F);
             F.CheckBox_AddRandomDigitAndSymbol->click();
           },
           "Strength: 22.9 bits (weak)", 1},
          {"thirty words",
           [](TTestFormMain& F) {
             // The second click switches the option off again. Thirty plain draws from three words
             // give 30 times log2(3), or 47.5 bits.
             F.CheckBox_AddRandomDigitAndSymbol->click();
             F.SpinEdit_NumWords->setValue(30);
           },
           "Strength: 47.5 bits (fair)", 2},
          {"the file grows, then any change shows it",
           [this](TTestFormMain& F) {
             // The file is rewritten behind the window's back, now with five words. The next
             // change of any control must notice this: 30 times log2(5) is 69.7 bits.
             WriteBytes(WordsPath("cats.wordlist"), "Cat\ncat\ndog\nemu\nfox\n");
             // The delimiter is fixed text and adds no strength of its own. The new figure can
             // only come from the changed file.
             QTest::keyClicks(F.Edit_WordDelimiter, "_");
           },
           "Strength: 69.7 bits (strong)", 3},
          {"another list", [](TTestFormMain& F) { F.ComboBox_WordListName->setEditText("Blank"); },
           "Word list is empty.", 0},
      });
}

// Where two draws can make the same text the figure counts too many passphrases: the line says
// "at most", and its tool tip why.
TEST_F(FormMainTest, StrengthLineCallsItsFigureAnUpperBoundWhereWordsRunTogether) {
  // With two words and no delimiter there are 16 draws but only 14 different texts: "aba" comes
  // from ab + a and from a + ba, and "bab" from ba + b and from b + ab. The 4.0 bits of 16 equal
  // draws are thus more than the true figure.
  WriteBytes(WordsPath("runs.wordlist"), "a\nb\nab\nba\n");
  Settings.GeneratorType = 2;
  Settings.WordListName = "runs";
  Settings.NumberOfWords = 2;
  Settings.WordDelimiter = "";
  Settings.AddRandomDigitAndSymbol = false;
  TTestFormMain& form = CreateForm();
  // Reads the tool tip afresh at each call, since it has to appear and vanish together with the
  // words "at most".
  const auto toolTip = [&] { return FromQString(form.Label_Strength->toolTip()); };
  expectStrengthSteps(form, {{"\"ab\" + \"a\" and \"a\" + \"ba\"", [](TTestFormMain&) {},
                              "Strength: at most 4.0 bits (weak)", 1}});
  EXPECT_EQ(toolTip(), ResString(rs::sStrengthUpperBound));
  // With a hyphen between the words "ab-a" and "a-ba" are different texts, so the 16 draws are 16
  // passphrases and the figure is exact.
  expectStrengthSteps(form, {{"a delimiter keeps the words apart",
                              [](TTestFormMain& F) { QTest::keyClicks(F.Edit_WordDelimiter, "-"); },
                              "Strength: 4.0 bits (weak)", 1}});
  EXPECT_EQ(toolTip(), "");
  expectStrengthSteps(form, {{"one word is one text",
                              [](TTestFormMain& F) {
                                // The delimiter is empty again, but a single word has nothing to
                                // run into. The line must look at the number of words too and not
                                // only at the delimiter.
                                F.Edit_WordDelimiter->clear();
                                F.SpinEdit_NumWords->setValue(1);
                              },
                              "Strength: 2.0 bits (weak)", 1}});
  EXPECT_EQ(toolTip(), "");
}

TEST_F(FormMainTest, StrengthLineTakesInAWordListEditedWhileTheWindowWasInactive) {
  WriteBytes(WordsPath("cats.wordlist"), "cat\ndog\n");
  Settings.GeneratorType = 2;
  Settings.WordListName = "cats";
  // With one word the figure is simply log2 of the list's size, 1.0 for two words and 2.0 for
  // four, so a reread list is easy to tell from the old one.
  Settings.NumberOfWords = 1;
  TTestFormMain& form = CreateForm();
  ShowActive();
  uitest::WaitForStrengthLine(form.Label_Strength);
  EXPECT_EQ(FromQString(form.Label_Strength->text()), "Strength: 1.0 bits (weak)");
  WriteBytes(WordsPath("cats.wordlist"), "cat\ndog\nemu\nfox\n");
  // The event is sent by hand instead of switching to another window and back, which would depend
  // on the window manager. No control is changed, so the new figure can come only from the
  // handling of this event.
  QEvent activation(QEvent::ActivationChange);
  QApplication::sendEvent(&form, &activation);
  uitest::WaitForStrengthLine(form.Label_Strength);
  EXPECT_EQ(FromQString(form.Label_Strength->text()), "Strength: 2.0 bits (weak)");
}

// A word list is read apart from the window, however large: the strength line says "…" at once,
// and the figure once the list is there.
TEST_F(FormMainTest, StrengthLineWaitsForAWordListWithoutHoldingUpTheWindow) {
  std::string words;
  // 4096 different words make exactly 12 bits for one word, and a file large enough to stand for a
  // real list.
  for (int i = 0; i < 4096; ++i) words += "word" + std::to_string(i) + "\n";
  WriteBytes(WordsPath("many.wordlist"), QByteArray::fromStdString(words));
  TTestFormMain& form = CreateForm();
  form.SetGeneratorType(2);
  form.SpinEdit_NumWords->setValue(1);
  form.ComboBox_WordListName->setEditText(QStringLiteral("many"));
  // Read straight after the change, before the event loop has run again. The result of a
  // background load could not have been delivered yet, so anything but the waiting sign means the
  // window did the reading itself.
  EXPECT_EQ(FromQString(form.Label_Strength->text()), "\u2026") << "the list was read on the window's thread";
  EXPECT_EQ(form.Bar_Strength->Filled(), 0);
  uitest::WaitForStrengthLine(form.Label_Strength);
  EXPECT_EQ(FromQString(form.Label_Strength->text()), "Strength: 12.0 bits (weak)");
  // Read once: coming back to it shows the figure at once.
  form.ComboBox_WordListName->setEditText(QStringLiteral("man"));
  form.ComboBox_WordListName->setEditText(QStringLiteral("many"));
  EXPECT_EQ(FromQString(form.Label_Strength->text()), "Strength: 12.0 bits (weak)");
}

TEST_F(FormMainTest, GenerateRestoresPointerAndRedrawingWhenGeneratingFails) {
  TTestFormMain& form = CreateForm();
  form.Memo_Passwords->setPlainText(QStringLiteral("old"));
  // The script has no draws to give, so generating fails in the middle of its work, after the
  // pointer and the redrawing have been changed.
  const TScriptedRandom noDraws({});  // the first draw raises
  // Called directly and not through the action, so that the exception reaches the test. Pointer
  // and redrawing must be restored on this way out as well, and the old list must remain.
  EXPECT_THROW(form.ActionGenerateExecute(), std::logic_error);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(form.Memo_Passwords->updatesEnabled());
  EXPECT_EQ(form.Memo_Passwords->toPlainText(), "old");
}

// Tries each shortcut of the window with each kind of control focused. Text fields and number
// boxes have key bindings of their own for some of these keys, and the window's command has to win
// without the field being changed as well.
TEST_F(FormMainTest, EveryShortcutReachesItsCommandAndLeavesTheFocusedControlAlone) {
  // The online help opens through a launcher that opens nothing.
  const std::shared_ptr<void> launcher = LauncherInPath("exit 0\n");

  TTestFormMain& form = CreateForm();
  const TMessageBoxRecorder boxes;
  // The fields get contents that a stray editing key would visibly change. The word list is a real
  // one, so generating from the words page has no reason to show a warning.
  form.Edit_CustomChars->setText(QStringLiteral("abc"));
  form.CB_CustomFormat->setEditText(QStringLiteral("4-*-4"));
  form.ComboBox_WordCase->setCurrentIndex(3);
  form.ComboBox_WordListName->setEditText(QStringLiteral("birds"));
  // What the focused control shows, which its own key bindings would change.
  const auto shown = [](QWidget* Control) -> QString {
    if (auto* edit = qobject_cast<QLineEdit*>(Control)) return edit->text();
    if (auto* spin = qobject_cast<QSpinBox*>(Control)) return spin->text();
    if (auto* combo = qobject_cast<QComboBox*>(Control)) return combo->currentText();
    if (auto* box = qobject_cast<QCheckBox*>(Control)) return QString::number(box->isChecked());
    return qobject_cast<QPlainTextEdit*>(Control)->toPlainText().isEmpty() ? QString() : QStringLiteral("list");
  };
  struct {
    QWidget* Control;
    QWidget* Page;
  } const controls[] = {
      {form.Edit_CustomChars, form.TabSheet_Characters}, {form.SpinEdit_PasswordLength, form.TabSheet_Characters},
      {form.CB_CustomFormat, form.TabSheet_Characters},  {form.ComboBox_WordCase, form.TabSheet_Words},
      {form.CB_UseDigits, form.TabSheet_Characters},     {form.Memo_Passwords, nullptr},
  };
  for (QAction* action : form.actions())
    for (const QKeySequence& shortcut : action->shortcuts())
    for (const auto& c : controls) {
      SCOPED_TRACE(FromQString(action->objectName() + QLatin1Char(' ') + shortcut.toString() + QLatin1Char(' ') +
                               c.Control->objectName()));
      // The shortcut for closing hides the window. It has to be shown and active again before the
      // next round can set a focus.
      if (!form.isActiveWindow()) ShowActive();  // after Close
      // A control on a hidden page cannot take the focus, so its page is brought to the front
      // first. This also comes before the state is noted, since the page is part of it.
      if (c.Page) form.PageControl_Parameters->setCurrentWidget(c.Page);
      // Filled anew in each round, because the command before may have generated a new list or
      // changed its case.
      form.Memo_Passwords->setPlainText(QStringLiteral("abc\nabc"));
      c.Control->setFocus();
      ASSERT_TRUE(c.Control->hasFocus());
      // Select All keeps its own rule: it works in text boxes and the list only.
      const bool runs = action != form.ActionSelectAll || form.ActionSelectAll->isEnabled();
      const std::string controlsBefore = ControlState(&form);
      const QString before = shown(c.Control);
      // Exactly one signal is expected. If two actions shared a shortcut, Qt would report it as
      // ambiguous and trigger neither, and the count would be 0.
      QSignalSpy triggered(action, &QAction::triggered);
      // Sent to the widget that really has the focus, which is where a user's key press would
      // arrive.
      QTest::keySequence(QApplication::focusWidget(), shortcut);
      EXPECT_EQ(triggered.count(), runs ? 1 : 0);
      if (c.Control != form.Memo_Passwords) {
        EXPECT_EQ(shown(c.Control), before);
      }
      EXPECT_EQ(ControlState(&form), controlsBefore);
    }
  // Desktop users' keys for Settings and Quit.
  EXPECT_TRUE(form.ActionSettings->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Comma)));
  EXPECT_TRUE(form.ActionClose->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Q)));
  for (const auto& box : boxes.Boxes) ADD_FAILURE() << "unexpected message: " << box.Text;
  form.Memo_Passwords->setFocus();
  // Ends with a check of the effect and not just of the signal: Ctrl+U has to change the list.
  QTest::keyClick(form.Memo_Passwords, Qt::Key_U, Qt::ControlModifier);
  EXPECT_EQ(form.Memo_Passwords->toPlainText(), "ABC\nABC");
}

// Enter in a number box takes the number typed and generates, as F5 does.
TEST_F(FormMainTest, EnterInANumberBoxGenerates) {
  TTestFormMain& form = CreateForm();
  ShowActive();
  const TMessageBoxRecorder boxes;  // a passphrase run may have a word list to complain of
  const auto typeAndEnter = [&](QSpinBox* Spin, const char* Number, Qt::Key Enter) {
    Spin->setFocus();
    // The old number is selected so that the typed one replaces it. Without this the digits would
    // be added to those already in the box.
    Spin->selectAll();
    QTest::keyClicks(Spin, Number);
    // The Enter key of the number pad has a key code of its own and comes with the keypad
    // modifier. Both keys have to generate.
    QTest::keyClick(Spin, Enter, Enter == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
  };
  typeAndEnter(form.SpinEdit_NumberOfPasswords, "7", Qt::Key_Return);
  // Seven lines prove that the typed number was taken over before generating started; with the
  // default there would be five.
  EXPECT_EQ(form.PasswordLines().size(), 7u);
  typeAndEnter(form.SpinEdit_PasswordLength, "13", Qt::Key_Enter);
  for (const std::string& line : form.PasswordLines()) EXPECT_EQ(line.size(), 13u) << line;
  form.PageControl_Parameters->setCurrentWidget(form.TabSheet_Words);
  form.Memo_Passwords->clear();
  typeAndEnter(form.SpinEdit_NumWords, "3", Qt::Key_Return);
  EXPECT_EQ(form.SpinEdit_NumWords->value(), 3);
  // No word list is chosen, so this run may end in a warning instead of a passphrase. Either one
  // shows that Enter started it.
  EXPECT_TRUE(!form.Memo_Passwords->toPlainText().isEmpty() || !boxes.Boxes.empty()) << "no passphrase run";
}

// xdg-open without a browser gives up only after two seconds or so; the window says so then.
TEST_F(FormMainTest, OnlineHelpThatFailsAfterAMomentIsStillReported) {
  // The launcher is still running when the command returns and fails 1.5 seconds later with a
  // non-zero exit code. The window must go on watching it instead of taking a successful start for
  // success.
  const std::shared_ptr<void> launcher = LauncherInPath("sleep 1.5\nexit 3\n");

  TTestFormMain& form = CreateForm();
  const TMessageBoxRecorder boxes;
  form.ActionHelp->trigger();
  EXPECT_TRUE(boxes.Boxes.empty()) << "still running after the moment";
  // Runs the event loop while waiting, which the late report needs in order to be shown. The limit
  // is far above the 1.5 seconds, to allow for a slow machine.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.Boxes.empty(); }, 10000));
  EXPECT_EQ(boxes.Boxes[0].Icon, QMessageBox::Warning);
  EXPECT_EQ(boxes.Boxes[0].Text, "Could not open the following address:\r\n\r\n" + std::string(HelpAddress));
}

TEST_F(FormMainTest, SelectAllSelectsTheFocusedTextBoxAndNothingElse) {
  TTestFormMain& form = CreateForm();
  ShowActive();
  // One spy for all the boxes: its count has to rise by exactly one with each of them and stay put
  // for the other controls.
  QSignalSpy selectAll(form.ActionSelectAll, &QAction::triggered);
  form.Edit_CustomChars->setText(QStringLiteral("abc"));
  form.Edit_WordDelimiter->setText(QStringLiteral("-+-"));
  form.Memo_Passwords->setPlainText(QStringLiteral("one\ntwo"));

  // Each row holds the box, the page it lies on, or null when it is visible with both, a way to
  // read its selection, and the text expected there. The number boxes show their defaults 10, 5
  // and 5.
  struct {
    QWidget* Box;
    QWidget* Page;
    std::function<QString()> Selected;
    QString Expected;
  } const boxes[] = {
      {form.Edit_CustomChars, form.TabSheet_Characters, [&] { return form.Edit_CustomChars->selectedText(); }, "abc"},
      {form.Edit_WordDelimiter, form.TabSheet_Words, [&] { return form.Edit_WordDelimiter->selectedText(); }, "-+-"},
      {form.Memo_Passwords, nullptr, [&] { return form.Memo_Passwords->textCursor().selection().toPlainText(); },
       "one\ntwo"},
      {form.SpinEdit_PasswordLength, form.TabSheet_Characters,
       [&] { return form.SpinEdit_PasswordLength->findChild<QLineEdit*>()->selectedText(); }, "10"},
      {form.SpinEdit_NumWords, form.TabSheet_Words,
       [&] { return form.SpinEdit_NumWords->findChild<QLineEdit*>()->selectedText(); }, "5"},
      {form.SpinEdit_NumberOfPasswords, nullptr,
       [&] { return form.SpinEdit_NumberOfPasswords->findChild<QLineEdit*>()->selectedText(); }, "5"},
  };
  int expectedTriggers = 0;
  for (const auto& c : boxes) {
    SCOPED_TRACE(FromQString(c.Box->objectName()));
    if (c.Page) form.PageControl_Parameters->setCurrentWidget(c.Page);
    c.Box->setFocus();
    ASSERT_TRUE(c.Box->hasFocus());
    // Drops any selection the field may already have, so that the one found afterwards comes from
    // Ctrl+A.
    if (auto* edit = qobject_cast<QLineEdit*>(c.Box)) edit->deselect();
    EXPECT_TRUE(form.ActionSelectAll->isEnabled());
    QTest::keyClick(c.Box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selectAll.count(), ++expectedTriggers);
    EXPECT_EQ(c.Selected(), c.Expected);
  }

  // Check boxes, combo boxes and buttons are no text boxes: the command is off and Ctrl+A does
  // nothing there.
  form.PageControl_Parameters->setCurrentWidget(form.TabSheet_Characters);
  // Moving the cursor removes the selection made in the loop above. Otherwise the last check could
  // not tell an old selection from one made by the keys below.
  form.Memo_Passwords->moveCursor(QTextCursor::End);
  for (QWidget* other : {static_cast<QWidget*>(form.CB_UseDigits), static_cast<QWidget*>(form.BB_Generate),
                         static_cast<QWidget*>(form.CB_CustomFormat)}) {
    SCOPED_TRACE(FromQString(other->objectName()));
    other->setFocus();
    EXPECT_FALSE(form.ActionSelectAll->isEnabled());
    QTest::keyClick(other, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selectAll.count(), expectedTriggers);
  }
  EXPECT_TRUE(form.CB_UseDigits->isChecked());
  EXPECT_FALSE(form.Memo_Passwords->textCursor().hasSelection());
}

TEST_F(FormMainTest, DuplicateCheckNamesTheDuplicatedPassword) {
  // Upper and lower case make different passwords, and empty lines are not passwords, however many
  // there are. With two repeated passwords only one is named, in this list "c" and not "a b".
  struct {
    const char* List;
    QMessageBox::Icon Icon;
    std::string Text;
  } const cases[] = {
      {"abc\nxyz\nabc", QMessageBox::Warning, "Found at least one duplicated password:\r\n\r\nabc"},
      {"abc\nxyz\nABC", QMessageBox::Information, "No duplicated passwords have been found."},
      {"\n\nabc\n\n\nxyz\n", QMessageBox::Information, "No duplicated passwords have been found."},
      {"", QMessageBox::Information, "No duplicated passwords have been found."},
      {"a b\nc\na b\nc", QMessageBox::Warning, "Found at least one duplicated password:\r\n\r\nc"},
  };
  TTestFormMain& form = CreateForm();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.List);
    form.Memo_Passwords->setPlainText(QString::fromUtf8(c.List));
    TMessageBoxRecorder boxes;
    form.ActionCheckUniqueness->trigger();
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Icon, c.Icon);
    EXPECT_EQ(boxes.Boxes[0].Text, c.Text);
    // The check only looks: order, empty lines and the final line break must all still be there.
    EXPECT_EQ(form.Memo_Passwords->toPlainText(), QString::fromUtf8(c.List));
  }
}

TEST_F(FormMainTest, PasswordListCopiesAndCutsOnlySecretPlainText) {
  TTestFormMain& form = CreateForm();
  ShowActive();
  QClipboard* clipboard = QGuiApplication::clipboard();
  // The keys, and the items of the list's context menu as it is built when the user opens it.
  const auto menuItem = [&](const char* Name) {
    // createStandardContextMenu hands the menu to its caller, hence the unique_ptr. The items are
    // found by their object names, which do not change with the language as captions do.
    const std::unique_ptr<QMenu> menu(form.Memo_Passwords->createStandardContextMenu());
    Child<QAction>(menu.get(), Name)->trigger();
  };
  const struct {
    const char* Path;
    std::function<void()> Copy;
  } paths[] = {
      {"Ctrl+C", [&] { QTest::keyClick(form.Memo_Passwords, Qt::Key_C, Qt::ControlModifier); }},
      {"Ctrl+X", [&] { QTest::keyClick(form.Memo_Passwords, Qt::Key_X, Qt::ControlModifier); }},
      {"menu Copy", [&] { menuItem("edit-copy"); }},
      {"menu Cut", [&] { menuItem("edit-cut"); }},
  };
  for (const auto& path : paths) {
    SCOPED_TRACE(path.Path);
    // Emptied for each way, so that a way that copies nothing cannot pass with what the one before
    // it left.
    clipboard->clear();
    // Set again for each way because cutting may take the text out. The tags are part of the
    // password: they must be copied as typed and not be read as markup.
    form.Memo_Passwords->setPlainText(QStringLiteral("<b>Ab1</b>\nCd2"));
    form.Memo_Passwords->setFocus();
    QTest::keyClick(form.Memo_Passwords, Qt::Key_A, Qt::ControlModifier);
    path.Copy();
    const QMimeData* data = clipboard->mimeData();
    ASSERT_NE(data, nullptr);
    QStringList formats = data->formats();
    formats.sort();
    // The whole set of formats is compared, so a rich text version, which the edit control would
    // normally offer, fails the test. The second format is the hint by which clipboard managers
    // such as KDE's know not to keep a text in their history.
    EXPECT_EQ(formats, QStringList({"text/plain", "x-kde-passwordManagerHint"}));
    EXPECT_EQ(data->text(), "<b>Ab1</b>\nCd2");
    EXPECT_EQ(data->data(QStringLiteral("x-kde-passwordManagerHint")), "secret");
  }
}

// A password is one line: a double-click takes all of it, symbols and all; a whole line copied
// pastes without its line break; with nothing selected, Ctrl+C and "Copy password" take the
// password at the cursor.
TEST_F(FormMainTest, PasswordListCopiesOnePasswordWhole) {
  TTestFormMain& form = CreateForm();
  ShowActive();
  QClipboard* clipboard = QGuiApplication::clipboard();
  TPasswordList* list = form.Memo_Passwords;
  list->setPlainText(QStringLiteral("h!2YcVv76775AV\nx-y#z\n"));
  list->setFocus();
  // Gives a cursor four characters into a line: between Y and c in the first, between # and z in
  // the second. Punctuation lies before it, where the usual word selection would stop.
  const auto lineCursor = [&](int Line) {
    QTextCursor cursor(list->document()->findBlockByNumber(Line));
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 4);
    return cursor;
  };
  const struct {
    const char* Name;
    std::function<void()> Copy;
    const char* Copied;
  } cases[] = {
      {"double-click on the middle of the first line, Ctrl+C",
       [&] {
         // The click goes to the viewport, which receives the mouse events of a scrolling edit,
         // and cursorRect is given in the viewport's coordinates.
         QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->cursorRect(lineCursor(0)).center());
         EXPECT_EQ(list->textCursor().selectedText(), "h!2YcVv76775AV");
         QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
       },
       "h!2YcVv76775AV"},
      {"the first line and its break selected, Ctrl+C",
       [&] {
         QTextCursor line(list->document());
         // From the start of the text one line down, so the selection includes the line break.
         // Pasted with that break, a password could submit a form or fail to match.
         line.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor);
         list->setTextCursor(line);
         QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
       },
       "h!2YcVv76775AV"},
      {"nothing selected on the second line, Ctrl+C",
       [&] {
         list->setTextCursor(lineCursor(1));
         QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
       },
       "x-y#z"},
      {"nothing selected on the first line, Ctrl+Shift+C",
       [&] {
         list->setTextCursor(lineCursor(0));
         QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
       },
       "h!2YcVv76775AV"},
      {"Copy password from the Actions menu, the focus elsewhere",
       [&] {
         list->setTextCursor(lineCursor(1));
         // The command has to use the list's own cursor and not the focused control. Here that
         // control is an empty text field.
         form.Edit_CustomChars->setFocus();
         form.ActionCopyPassword->trigger();
       },
       "x-y#z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    clipboard->clear();
    list->setFocus();
    c.Copy();
    const QMimeData* data = clipboard->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(FromQString(data->text()), c.Copied);
    EXPECT_EQ(data->data(QStringLiteral("x-kde-passwordManagerHint")), "secret");
  }

  // An empty line gives nothing to copy, and leaves the clipboard alone.
  PutTextOnClipboard(QStringLiteral("kept"));
  // The text ends in a line break, so its last block is an empty line.
  list->setTextCursor(QTextCursor(list->document()->lastBlock()));
  form.ActionCopyPassword->trigger();
  EXPECT_EQ(clipboard->text(), "kept");
}

// Clearing needs a platform that knows who owns the clipboard; the offscreen one does not, so the
// tests of it skip there and run on X11 (FormMainTest.OnX11).
constexpr const char* kNoClipboardOwners = "this platform has no clipboard owners; FormMainTest.OnX11 runs this";

// A copy is said in the strength line's place for a few seconds, with when it leaves the clipboard.
TEST_F(FormMainTest, ClipboardCopySaysWhenItIsTakenOff) {
  TTestFormMain& form = CreateForm();
  ShowActive();
  uitest::WaitForStrengthLine(form.Label_Strength);
  // Noted before the first copy, as the message takes the place of this text and has to give it
  // back.
  const QString strength = form.Label_Strength->text();
  form.Memo_Passwords->setPlainText(QStringLiteral("Ab1"));
  const struct {
    int Seconds;
    const char* Said;
  } cases[] = {
      {30, "Copied. The clipboard is cleared in 30 seconds."},
      {1, "Copied. The clipboard is cleared in 1 second."},
      {0, "Copied."},
  };
  for (const auto& c : cases) {
    // Changed while the window is open: the time is read at each copy and not once at the start.
    // Zero means that the clipboard is not cleared, so the message says nothing about it, and 1
    // needs the singular.
    Settings.ClearClipboardAfter = c.Seconds;
    form.ActionCopyPassword->trigger();
    // Ownership can be asked only after something has been copied, so the skip stands behind the
    // first copy and not at the top of the test.
    if (!QGuiApplication::clipboard()->ownsClipboard()) GTEST_SKIP() << kNoClipboardOwners;
    EXPECT_EQ(FromQString(form.Label_Strength->text()), c.Said);
    EXPECT_EQ(Accessible(form.Label_Strength)->text(QAccessible::Name), form.Label_Strength->text());
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return form.Label_Strength->text() == strength; }, 8000));
}


TEST_F(FormMainTest, ClipboardCopyIsTakenOffAfterTheSetTimeCountedFromTheNewestCopy) {
  Settings.ClearClipboardAfter = 1;
  TTestFormMain& form = CreateForm();
  ShowActive();
  QClipboard* clipboard = QGuiApplication::clipboard();
  const auto copyAll = [&](const QString& Text) {
    form.Memo_Passwords->setPlainText(Text);
    form.Memo_Passwords->setFocus();
    QTest::keyClick(form.Memo_Passwords, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form.Memo_Passwords, Qt::Key_C, Qt::ControlModifier);
  };
  copyAll(QStringLiteral("Ab1\nCd2"));
  if (!clipboard->ownsClipboard()) GTEST_SKIP() << kNoClipboardOwners;
  EXPECT_EQ(FromQString(clipboard->text()), "Ab1\nCd2");

  // A newer copy half way through starts the time anew.
  QTest::qWait(500);
  copyAll(QStringLiteral("Ef3"));
  QElapsedTimer sinceNewer;
  sinceNewer.start();
  EXPECT_EQ(FromQString(clipboard->text()), "Ef3");
  // Where there is a selection (X11), a word picked with the mouse goes there, and leaves it too.
  const bool selection = clipboard->supportsSelection();
  if (selection) {
    QTest::mouseDClick(form.Memo_Passwords->viewport(), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_TRUE(clipboard->ownsSelection());
    EXPECT_EQ(FromQString(clipboard->text(QClipboard::Selection)), "Ef3");
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return clipboard->text().isEmpty(); }, 10000));
  // Tells the two cases apart: roughly 500 ms if the first copy's time still counted, about 1000
  // ms if it began anew. The bound of 900 leaves room for timer tolerance and for the clock being
  // started just after the copy.
  EXPECT_GE(sinceNewer.elapsed(), 900);
  // An empty text alone is not enough. The program must also give up the ownership, so that
  // nothing is offered in its name any more.
  EXPECT_FALSE(clipboard->ownsClipboard());
  if (selection) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return clipboard->text(QClipboard::Selection).isEmpty(); }, 10000));
    EXPECT_FALSE(clipboard->ownsSelection());
  }
}

TEST_F(FormMainTest, ClipboardTakenOverByAnotherProgramIsLeftAlone) {
  Settings.ClearClipboardAfter = 1;
  TTestFormMain& form = CreateForm();
  ShowActive();
  QClipboard* clipboard = QGuiApplication::clipboard();
  form.Memo_Passwords->setPlainText(QStringLiteral("Ab1"));
  form.Memo_Passwords->selectAll();
  form.Memo_Passwords->copy();
  if (!clipboard->ownsClipboard()) GTEST_SKIP() << kNoClipboardOwners;
  // Another program takes the clipboard over, even with the same text.
  QProcess other;
  // With -quiet xclip stays in the foreground while it owns the clipboard, so the process can be
  // watched, and its end would mean that it lost the ownership.
  other.start(QStringLiteral("xclip"), {QStringLiteral("-i"), QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                        QStringLiteral("clipboard")});
  ASSERT_TRUE(other.waitForStarted());
  other.write("Ab1");
  // xclip reads to the end of its input before it takes the clipboard, so the channel has to be
  // closed.
  other.closeWriteChannel();
  // Waits for the loss of ownership rather than for a text, since the other program offers the
  // same text and nothing would be seen to change.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !clipboard->ownsClipboard(); }, 10000));
  // A text the program puts on the selection later is cleared later than the first copy would be.
  clipboard->setText(QStringLiteral("later"), QClipboard::Selection);
  ASSERT_TRUE(clipboard->ownsSelection());
  ASSERT_TRUE(QTest::qWaitFor([&] { return clipboard->text(QClipboard::Selection).isEmpty(); }, 10000));
  EXPECT_EQ(FromQString(clipboard->text()), "Ab1");
  EXPECT_EQ(other.state(), QProcess::Running) << "the other program should still own the clipboard";
  // xclip would go on waiting until someone else takes the clipboard, so it is ended here.
  other.kill();
  other.waitForFinished();
}

TEST_F(FormMainTest, ClipboardCopyStillWaitingIsTakenOffWhenTheWindowCloses) {
  const struct {
    int Seconds;
    // Closing must not leave a password behind whose time is still running, even if an hour
    // remains. Zero and negative times mean no clearing, so closing leaves the text there; a very
    // large time still counts as clearing.
    bool Cleared;
  } cases[] = {{0, false}, {3600, true}, {-5, false}, {99999, true}};
  QClipboard* clipboard = QGuiApplication::clipboard();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Seconds);
    Settings.ClearClipboardAfter = c.Seconds;
    TTestFormMain& form = CreateForm();
    ShowActive();
    form.Memo_Passwords->setPlainText(QStringLiteral("Ab1"));
    form.Memo_Passwords->selectAll();
    form.Memo_Passwords->copy();
    if (!clipboard->ownsClipboard()) GTEST_SKIP() << kNoClipboardOwners;
    form.close();
    // Read straight after closing, without waiting: the clearing has to happen as part of the
    // close, because no timer would run after the program ends.
    EXPECT_EQ(FromQString(clipboard->text()), c.Cleared ? "" : "Ab1");
  }
}

TEST_F(FormMainTest, CaseCommandsChangeEachLineAndKeepTheRestOfTheText) {
  struct {
    const char* Action;
    const char* Before;
    const char* After;
  } const cases[] = {
      {"ActionUpperCase", "abc\nDeF ß\n\nx", "ABC\nDEF SS\n\nX"},
      {"ActionLowerCase", "ABC\nÄÖ\n", "abc\näö\n"},
      {"ActionRandomCase", "abcd\n", "AbcD\n"},
      {"ActionUpperCase", "", ""},
  };
  TTestFormMain& form = CreateForm();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Action) + " " + c.Before);
    form.Memo_Passwords->setPlainText(QString::fromUtf8(c.Before));
    // Supplies the draws while it is in scope. Four draws are used by the four letters of "abcd",
    // giving A, b, c, D; the line break takes none. The other commands do not draw.
    const TScriptedRandom draws({0, 1, 1, 0});  // upper, lower, lower, upper
    Child<QAction>(&form, c.Action)->trigger();
    EXPECT_EQ(form.Memo_Passwords->toPlainText(), QString::fromUtf8(c.After));
  }
  // A change is one step the user can take back.
  form.Memo_Passwords->setPlainText(QStringLiteral("abc"));
  form.ActionUpperCase->trigger();
  // A single undo has to bring back the whole text. Replacing it with setPlainText would clear the
  // undo history instead.
  form.Memo_Passwords->undo();
  EXPECT_EQ(form.Memo_Passwords->toPlainText(), "abc");
}

TEST_F(FormMainTest, SaveWritesEachLineWithCrLfUnderTheChosenName) {
  struct {
    const char* Chosen;
    const char* Existing;  // content already in the written file, or nullptr
    const char* Written;
  } const cases[] = {
      {"list", nullptr, "list.txt"},
      {"list.csv", nullptr, "list.csv"},
      {"old.txt", "a much longer previous content\r\n", "old.txt"},
  };
  TTestFormMain& form = CreateForm();
  form.Memo_Passwords->setPlainText(QString::fromUtf8("ab\nc€\n\nd "));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Chosen);
    if (c.Existing) WriteBytes(TempPath(c.Written), c.Existing);
    form.SaveAnswer = TempPath(c.Chosen);
    form.ActionSavePasswords->trigger();
    // Each line ends in CRLF, the last one included, the text is UTF-8 without a byte order mark,
    // and the space after d is kept.
    EXPECT_EQ(ReadBytes(TempPath(c.Written)), QByteArray("ab\r\nc\xE2\x82\xAC\r\n\r\nd \r\n"));
    // The window says what it did, in the strength line's place, where screen readers find it.
    EXPECT_EQ(FromQString(form.Label_Strength->text()), "Saved 4 passwords to " + FromQString(TempPath(c.Written)));
    EXPECT_EQ(Accessible(form.Label_Strength)->text(QAccessible::Name), form.Label_Strength->text());
  }
  EXPECT_FALSE(QFile::exists(TempPath("list.csv.txt")));
  EXPECT_EQ(form.SaveFilter, "Text files (*.txt);;All files (*)");
  EXPECT_EQ(form.SaveSuffix, "txt");

  form.Memo_Passwords->setPlainText(QStringLiteral("one"));
  form.SaveAnswer = TempPath("one");
  form.ActionSavePasswords->trigger();
  EXPECT_EQ(FromQString(form.Label_Strength->text()), "Saved 1 password to " + FromQString(TempPath("one.txt")));

  // An empty list has no lines, so not even one line break may be written.
  form.Memo_Passwords->clear();
  form.SaveAnswer = TempPath("empty");
  form.ActionSavePasswords->trigger();
  EXPECT_EQ(ReadBytes(TempPath("empty.txt")), QByteArray());

  // The last name used was that of the empty file. If a cancelled dialog fell back on it, the word
  // "new" would turn up there.
  form.SaveAnswer.reset();  // cancelled
  form.Memo_Passwords->setPlainText(QStringLiteral("new"));
  form.ActionSavePasswords->trigger();
  EXPECT_EQ(ReadBytes(TempPath("empty.txt")), QByteArray());
}

TEST_F(FormMainTest, SaveEndsEachLineAsTheLineBreakSettingSays) {
  // Set before the window is made and read for the saved file: the same four lines as in the CRLF
  // test now end in a single byte each.
  Settings.LineBreak = TLineBreak::LF;
  TTestFormMain& form = CreateForm();
  form.Memo_Passwords->setPlainText(QString::fromUtf8("ab\nc€\n\nd "));
  form.SaveAnswer = TempPath("list");
  form.ActionSavePasswords->trigger();
  EXPECT_EQ(ReadBytes(TempPath("list.txt")), QByteArray("ab\nc\xE2\x82\xAC\n\nd \n"));
}

TEST_F(FormMainTest, SaveFailureIsRaisedAndChangesNothing) {
  TTestFormMain& form = CreateForm();
  form.Memo_Passwords->setPlainText(QStringLiteral("keep"));
  // The folder does not exist, and saving must not create it but fail.
  form.SaveAnswer = TempPath("no/such/folder/list.txt");
  // Called directly, the method lets the error out. Showing it is the task of the layer that runs
  // commands, which is checked further down through the action.
  EXPECT_THROW(form.ActionSavePasswordsExecute(), EFileError);
  EXPECT_EQ(form.Memo_Passwords->toPlainText(), "keep");

  // Run as a command, the error is shown in a warning box that names the file, and the window
  // goes on.
  TMessageBoxRecorder boxes;
  form.ActionSavePasswords->trigger();
  ASSERT_EQ(boxes.Boxes.size(), 1u);
  EXPECT_EQ(boxes.Boxes[0].Icon, QMessageBox::Warning);
  EXPECT_NE(boxes.Boxes[0].Text.find("no/such/folder/list.txt"), std::string::npos) << boxes.Boxes[0].Text;
  EXPECT_EQ(form.Memo_Passwords->toPlainText(), "keep");
}

// The program's own folder is seldom one the user may write to: saving starts among the user's
// documents (home where there are none), then where the user saved last.
TEST_F(FormMainTest, SaveStartsAmongTheUsersDocumentsThenWhereTheLastSaveWent) {
  const QString home = QDir::homePath();
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  TTestFormMain& form = CreateForm();
  form.Memo_Passwords->setPlainText(QStringLiteral("a"));
  // Cancelled, because only the folder offered is of interest. The request is still recorded by
  // the subclass.
  form.SaveAnswer.reset();
  form.ActionSavePasswords->trigger();
  EXPECT_EQ(form.SaveFolder, QFileInfo(documents).isDir() ? documents : home);
  EXPECT_NE(form.SaveFolder, QDir::currentPath());

  QDir().mkpath(TempPath("lists"));
  form.SaveAnswer = TempPath("lists/a.txt");
  form.ActionSavePasswords->trigger();
  // The second request is cancelled too: the folder must come from the last successful save, which
  // the window remembers by itself.
  form.SaveAnswer.reset();
  form.ActionSavePasswords->trigger();
  EXPECT_EQ(form.SaveFolder, TempPath("lists"));
}

// Two steps are checked: pairing descriptions with masks into the form with bars, then turning
// that into Qt's form. The second step separates masks by spaces instead of semicolons and turns
// *.* into a single star.
TEST_F(FormMainTest, DialogFilterPairsDescriptionsWithMasks) {
  struct {
    std::vector<std::string> Descriptions, Masks;
    std::string Filter;
    QString QtFilter;
  } const cases[] = {
      {{"Word list", "Text files", "All files"},
       {"*.wordlist", "*.txt", "*.*"},
       "Word list (*.wordlist)|*.wordlist|Text files (*.txt)|*.txt|All files (*.*)|*.*",
       "Word list (*.wordlist);;Text files (*.txt);;All files (*)"},
      {{"Text files", "ignored"}, {"*.txt"}, "Text files (*.txt)|*.txt", "Text files (*.txt)"},
      {{"Lists"}, {"*.txt;*.lst", "*.x"}, "Lists (*.txt;*.lst)|*.txt;*.lst", "Lists (*.txt *.lst)"},
      {{}, {"*.txt"}, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BuildDialogFilter(c.Descriptions, c.Masks), c.Filter);
    EXPECT_EQ(ToQtDialogFilter(c.Filter), c.QtFilter);
  }
}

// Right to left, a pattern in brackets after a description would read reversed, "(txt.*)": the
// file type list shows the descriptions alone there, and still filters by the patterns.
TEST_F(FormMainTest, FileDialogsShowEachFileTypeInTheWindowsDirection) {
  const QString filter = ToQtDialogFilter(BuildDialogFilter({"ملفات نصية", "كل الملفات"}, {"*.txt", "*.*"}));
  for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    QApplication::setLayoutDirection(direction);
    QStringList shown, applied;
    // Queued before the dialog opens, because the call below blocks until the dialog is closed.
    // The function then runs inside the dialog's own event loop, reads it and rejects it. The
    // variables it captures by reference live on, as the test is still waiting in that call.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      applied = dialog->nameFilters();
      // This is the name Qt's own dialog gives its file type box, so the test reads what the user
      // would see there, apart from the filters in force.
      if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        for (int i = 0; i < types->count(); ++i) shown << types->itemText(i);
      dialog->reject();
    });
    QString folder = QDir::tempPath();
    EXPECT_EQ(AskSaveFileName(nullptr, folder, filter, QStringLiteral("txt")), std::nullopt);
    // The direction applies to the whole application, so it is put back before any check can fail.
    QApplication::setLayoutDirection(Qt::LeftToRight);
    // In both directions the patterns in force are complete; only the text in the box differs.
    EXPECT_EQ(applied, filter.split(QStringLiteral(";;")));
    if (direction == Qt::RightToLeft)
      EXPECT_EQ(shown, (QStringList{QStringLiteral("ملفات نصية"), QStringLiteral("كل الملفات")}));
    else
      EXPECT_EQ(shown, applied);
  }
}

TEST_F(FormMainTest, PickedWordListFileIsUsedByGenerate) {
  const QString ownList = TempPath("mine.txt");
  // Neither the line starting with ### nor the empty line is a word. Two words are left, and two
  // draws joined by the default hyphen can give just four passphrases.
  WriteBytes(ownList, "###header\nsun\n\nsky\n");
  Settings.GeneratorType = 2;
  Settings.NumberOfWords = 2;
  TTestFormMain& form = CreateForm();
  // Noted to show that a picked file is put in the text field without being added to the list of
  // the box.
  const int listed = form.ComboBox_WordListName->count();

  form.OpenAnswer.reset();  // cancelled: nothing changes
  QTest::mouseClick(Child<QToolButton>(&form, "SpeedButton_SelectWordListFile"), Qt::LeftButton);
  EXPECT_EQ(form.OpenAsked, 1);
  // With no earlier pick the dialog opens where the program's own word lists are.
  EXPECT_EQ(form.OpenFolder, ToQString(GetWordListsFolder()));
  EXPECT_EQ(form.OpenFilter, "Word list (*.wordlist);;Text files (*.txt);;All files (*)");
  EXPECT_EQ(form.ComboBox_WordListName->currentText(), "");

  form.OpenAnswer = ownList;
  QTest::mouseClick(form.SpeedButton_SelectWordListFile, Qt::LeftButton);
  EXPECT_EQ(form.ComboBox_WordListName->currentText(), ownList);
  EXPECT_EQ(form.ComboBox_WordListName->count(), listed);

  form.ActionGenerate->trigger();
  const std::vector<std::string> lines = form.PasswordLines();
  ASSERT_EQ(lines.size(), 5u);
  for (const std::string& line : lines)
    EXPECT_TRUE(line == "sun-sun" || line == "sun-sky" || line == "sky-sun" || line == "sky-sky") << line;

  // The dialog starts where the last pick was made.
  form.OpenAnswer.reset();
  QTest::mouseClick(form.SpeedButton_SelectWordListFile, Qt::LeftButton);
  EXPECT_EQ(form.OpenFolder, m_folder.path());
}

TEST_F(FormMainTest, LanguageMenuListsTheTranslationsOfTheLanguagesFolder) {
  // Named before the window is created, since the language menu is filled at that point from the
  // files found there.
  SetLanguagesFolder(QUENVAR_TEST_DATA "/languages/one");
  Languages.SetLanguageCode("AUTOMATIC");
  TTestFormMain& form = CreateForm();
  const QList<QAction*> items = Child<QMenu>(&form, "MI_Language")->actions();
  // Three more than the menu has without any translation: the automatic choice, one translation,
  // and one further item.
  ASSERT_EQ(items.size(), 6);
  EXPECT_EQ(items[1]->text(), "&Autodetect");
  EXPECT_TRUE(items[1]->isChecked());
  EXPECT_EQ(items[3]->text(), "German - Deutsch");
  EXPECT_FALSE(items[3]->icon().isNull());
  EXPECT_EQ(items[5]->text(), "&How to translate?");

  TMessageBoxRecorder boxes;
  items[3]->trigger();
  EXPECT_EQ(Settings.LanguageCode, "de");
  // The choice is stored at once but takes effect at the next start. The check mark keeps showing
  // the language in force, so it must not follow the click.
  EXPECT_FALSE(items[3]->isChecked());
  ASSERT_EQ(boxes.Boxes.size(), 1u);
  EXPECT_EQ(boxes.Boxes[0].Text,
            "You have selected a different language.\r\n\r\nPlease restart the application.\r\n\r\n"
            "Language: German - Deutsch\r\nTranslators: Anna Beispiel, Ben Muster");
}

// A translation that cannot be read is told and costs only its own item in the menu.
TEST_F(FormMainTest, AnUnreadableTranslationCostsOnlyItsOwnMenuItem) {
  const QString folder = TempPath("languages");
  ASSERT_TRUE(QDir().mkpath(folder));
  // A readable translation stands next to the broken one, to show that reading goes on and the
  // menu is otherwise complete.
  ASSERT_TRUE(QFile::copy(QUENVAR_TEST_DATA "/languages/one/Quenvar.de.po", folder + "/Quenvar.de.po"));
  const QString broken = folder + "/Quenvar.fr.po";
  ASSERT_TRUE(QFile::link("/proc/self/mem", broken));  // opens, but every read fails
  SetLanguagesFolder(FromQString(folder));
  Languages.SetLanguageCode("AUTOMATIC");
  // Has to exist before the window does, because the error is reported while the menu is being
  // built.
  TMessageBoxRecorder boxes;
  TTestFormMain& form = CreateForm();
  const QList<QAction*> items = Child<QMenu>(&form, "MI_Language")->actions();
  // The same number of items as with the readable translation alone.
  ASSERT_EQ(items.size(), 6);
  EXPECT_EQ(items[1]->text(), "&Autodetect");
  EXPECT_EQ(items[3]->text(), "German - Deutsch");
  ASSERT_EQ(boxes.Boxes.size(), 1u);
  EXPECT_EQ(boxes.Boxes[0].Text, "Cannot read file \"" + FromQString(broken) + "\": Input/output error");
}

TEST_F(FormMainTest, LanguageMenuOffersOriginalEnglishAndHowToTranslate) {
  struct {
    const char* Saved;
    bool Checked;
  } const cases[] = {{"DEFAULT", true}, {"default", true}, {"", false}, {"de", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Saved);
    Settings.SetDefaults();
    Settings.LanguageCode = c.Saved;
    Languages.SetLanguageCode(c.Saved);  // as start-up puts it in force
    TTestFormMain& form = CreateForm();
    const QList<QAction*> items = Child<QMenu>(&form, "MI_Language")->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), "&Original (English)");
    EXPECT_EQ(items[0]->isChecked(), c.Checked);
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2]->text(), "&How to translate?");

    // Picking a language shows the restart message, unless it is the saved choice already; the
    // check marks stay until the next start.
    TMessageBoxRecorder boxes;
    items[0]->trigger();
    EXPECT_EQ(items[0]->isChecked(), c.Checked);
    EXPECT_EQ(Settings.LanguageCode, "DEFAULT");
    // "default" is marked as the current language, yet picking the item still brings the message,
    // as the stored text changes from "default" to "DEFAULT".
    if (std::string(c.Saved) == "DEFAULT") {  // the saved code is compared exactly
      EXPECT_TRUE(boxes.Boxes.empty());
    } else {
      ASSERT_EQ(boxes.Boxes.size(), 1u);
      EXPECT_EQ(boxes.Boxes[0].Icon, QMessageBox::Information);
      EXPECT_EQ(boxes.Boxes[0].Text, "You have selected a different language.\r\n\r\nPlease restart the application.");
    }
  }
}

TEST_F(FormMainTest, ActionsAndMenusCarryTheirNamesCaptionsAndShortcuts) {
  struct {
    const char* Name;
    const char* Category;
    const char* Caption;
    QKeySequence Shortcut;
  } const actions[] = {
      {"ActionSelectAll", "Edit", "Select All", QKeySequence(QStringLiteral("Ctrl+A"))},
      {"ActionGenerate", "Actions", "&Generate passwords", QKeySequence(QStringLiteral("F5"))},
      {"ActionCopyPassword", "Actions", "&Copy password", QKeySequence(QStringLiteral("Ctrl+Shift+C"))},
      {"ActionClose", "File", "&Close", QKeySequence(QStringLiteral("Alt+F4"))},
      {"ActionSavePasswords", "File", "&Save passwords", QKeySequence(QStringLiteral("Ctrl+S"))},
      {"ActionCheckUniqueness", "Actions", "Check &uniqueness", QKeySequence()},
      {"ActionUpperCase", "Actions", "Convert to u&pper case", QKeySequence(QStringLiteral("Ctrl+U"))},
      {"ActionLowerCase", "Actions", "Convert to &lower case", QKeySequence(QStringLiteral("Ctrl+L"))},
      {"ActionRandomCase", "Actions", "Convert to &random case", QKeySequence(QStringLiteral("Ctrl+R"))},
      {"ActionHelp", "Help", "&Help (online)", QKeySequence(QStringLiteral("F1"))},
      {"ActionForum", "Help", "&Forum (online)", QKeySequence()},
      {"ActionVersionHistory", "Help", "&Version History", QKeySequence()},
      {"ActionAbout", "Help", "&About", QKeySequence(QStringLiteral("Shift+F1"))},
      {"ActionSettings", "File", "Se&ttings", QKeySequence(QStringLiteral("Ctrl+,"))},
  };
  const TTestFormMain& form = CreateForm();
  for (const auto& a : actions) {
    SCOPED_TRACE(a.Name);
    const QAction* action = Child<QAction>(&form, a.Name);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->property("category").toString(), a.Category);
    EXPECT_EQ(action->text(), a.Caption);
    // This compares the main shortcut of each action. Further ones, such as Ctrl+Q for closing,
    // are checked together with their effect in the shortcut test.
    EXPECT_EQ(action->shortcut(), a.Shortcut);
    EXPECT_EQ(action->shortcutContext(), Qt::WindowShortcut);
    // A shortcut with window context works only if the action is attached to a widget of the
    // window. The menu items are separate objects, so the form itself has to hold the actions.
    EXPECT_TRUE(form.actions().contains(const_cast<QAction*>(action)));
  }

  QStringList menus;
  for (const QAction* item : form.menuBar()->actions()) menus << item->menu()->objectName();
  EXPECT_EQ(menus, QStringList({"MI_File", "MI_Actions", "MI_Language", "MI_HelpMenu"}));
  EXPECT_EQ(MenuLayout(form.MI_File), QStringList({"MI_SavePasswords", "-", "MI_Settings", "-", "MI_Close"}));
  EXPECT_EQ(MenuLayout(form.MI_Actions),
            QStringList({"MI_Generate", "MI_CopyPassword", "-", "MI_CheckUniqueness", "MI_UpperCase", "MI_LowerCase",
                         "MI_RandomCase"}));
  EXPECT_EQ(MenuLayout(form.MI_HelpMenu), QStringList({"MI_Help", "MI_Forum", "-", "MI_VersionHistory", "MI_About"}));

  // A menu item shows its action's caption and shortcut and runs it.
  QAction* item = Child<QAction>(&form, "MI_UpperCase");
  // The part behind the tab is shown in the menu's shortcut column as plain text. The key is thus
  // registered by the action alone and not a second time by the menu item, which would make it
  // ambiguous.
  EXPECT_EQ(item->text(), "Convert to u&pper case\tCtrl+U");
  QSignalSpy upper(form.ActionUpperCase, &QAction::triggered);
  item->trigger();
  EXPECT_EQ(upper.count(), 1);
}

TEST_F(FormMainTest, TabOrderFollowsTheRowsOfEachPage) {
  TTestFormMain& form = CreateForm();
  ShowActive();
  // Notes the focused control and then presses Tab, so a walk of 14 steps gives the start and the
  // 13 controls after it. Real key presses are used, which also covers whether a control lets Tab
  // through.
  const auto walk = [&](QWidget* First, int Steps) {
    QStringList names;
    First->setFocus();
    for (int i = 0; i < Steps; ++i) {
      names << QApplication::focusWidget()->objectName();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return names;
  };
  EXPECT_EQ(walk(form.SpinEdit_PasswordLength, 14),
            QStringList({"SpinEdit_PasswordLength", "CB_UseLowerLetters", "CB_UseUpperLetters", "CB_UseDigits",
                         "CB_DoubleDigitProbability", "CB_NoSimilarChars", "CB_UseCustomChars", "Edit_CustomChars",
                         "CB_UseCustomFormat", "CB_CustomFormat", "CB_EachClassAtLeastOnce",
                         "SpinEdit_NumberOfPasswords", "BB_Generate", "Memo_Passwords"}));
  // Controls of a hidden page are skipped by Tab, so each page needs its own walk. Both end up at
  // the common controls below the pages.
  form.PageControl_Parameters->setCurrentWidget(form.TabSheet_Words);
  EXPECT_EQ(walk(form.SpinEdit_NumWords, 7),
            QStringList({"SpinEdit_NumWords", "Edit_WordDelimiter", "ComboBox_WordListName",
                         "SpeedButton_SelectWordListFile", "ComboBox_WordCase", "CheckBox_AddRandomDigitAndSymbol",
                         "SpinEdit_NumberOfPasswords"}));
}

TEST_F(FormMainTest, ParameterColumnStaysWholeAndTheListTakesEveryExtraPixel) {
  TTestFormMain& form = CreateForm();
  // The design sizes, wider at most by what the custom format box needs beyond its design width
  // to show its longest preset.
  const int grown = form.PageControl_Parameters->width() - 347;
  EXPECT_GE(grown, 0);
  EXPECT_LE(grown, form.CB_CustomFormat->width() - 100);
  // Turns a widget's position into window coordinates, so that controls with different parents can
  // be compared directly.
  const auto inWindow = [&](const QWidget* W) { return QRect(W->mapTo(&form, QPoint(0, 0)), W->size()); };
  // The design's size, grown to keep the bottom margin under the strength line, which stands 6
  // pixels under the Generate button.
  const QRect strength = inWindow(form.Label_Strength);
  const int strengthBottom = form.Label_Strength->mapTo(form.centralWidget(), QPoint(0, strength.height())).y();
  // Sixteen pixels stay free under the strength line. A line ending at 350 fits the design height
  // of 369, while one ending at 360 makes the window 376 high.
  EXPECT_EQ(form.centralWidget()->size(), QSize(600 + grown, std::max(369, strengthBottom + 16)));
  EXPECT_EQ(form.minimumHeight(), form.height());
  const QRect page = inWindow(form.PageControl_Parameters);
  const QRect generate = inWindow(form.BB_Generate);
  const QRect memo = inWindow(form.Memo_Passwords);
  // The bottom of a QRect is the last row inside it, top + height - 1, so one is added before the
  // distance of 6. The horizontal check below does the same with right().
  EXPECT_EQ(strength.top(), generate.bottom() + 1 + 6);
  EXPECT_EQ(strength.right(), generate.right());
  EXPECT_EQ(page.size(), QSize(347 + grown, 288));
  EXPECT_EQ(memo.left(), page.right() + 1 + 15);
  // The smallest window ends where the list begins: the list may be squeezed away, the parameter
  // column may not.
  EXPECT_EQ(form.minimumWidth(), memo.left());
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

  // Asks for far less than allowed. The window has to stop at its minimum size with the column
  // unmoved.
  form.resize(1, 1);
  QApplication::processEvents();
  EXPECT_EQ(form.size(), form.minimumSize());
  EXPECT_EQ(inWindow(form.PageControl_Parameters), page);
  EXPECT_EQ(inWindow(form.BB_Generate), generate);

  form.resize(form.minimumWidth() + 400, form.minimumHeight() + 150);
  QApplication::processEvents();
  EXPECT_EQ(inWindow(form.PageControl_Parameters), page);
  // The window was 600 + grown wide and is now its minimum plus 400, so the list gains the
  // difference. With a minimum of 380 and grown at 0 that is 780 - 600, or 180 pixels, the same as
  // 400 - 220. The height gains the full 150, as the window already stood at its minimum height.
  EXPECT_EQ(inWindow(form.Memo_Passwords), memo.adjusted(0, 0, 400 - (600 + grown - form.minimumWidth()), 150));
}

TEST_F(FormMainTest, CloseCommandStoresTheControls) {
  TTestFormMain& form = CreateForm();
  form.show();
  form.SpinEdit_PasswordLength->setValue(33);
  // The command has to take the same way as closing the window by its frame, or the changed length
  // would be lost.
  form.ActionClose->trigger();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(Settings.PasswordLength, 33);
}

TEST_F(FormMainTest, AboutOpensWithoutBlockingTheMainWindow) {
  TTestFormMain& form = CreateForm();
  // The command shows the window this global pointer refers to, so the test has to create it
  // first, as a child of the main window.
  FormAbout = new TFormAbout(&form);
  form.show();
  form.ActionAbout->trigger();  // returns at once: the window is not modal
  EXPECT_TRUE(FormAbout->isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // Deleted while its parent still lives, which takes it out of the parent's children. The pointer
  // is then cleared so that later tests do not find a destroyed window behind it.
  delete FormAbout;
  FormAbout = nullptr;
}

TEST_F(FormMainTest, MissingVersionHistoryIsReportedByName) {
  TTestFormMain& form = CreateForm();
  // A precondition and not a result: with such a file next to the test program the command would
  // have something to open, and the test would prove nothing.
  ASSERT_FALSE(FileExists(AppFolder() + "History.txt"));
  TMessageBoxRecorder boxes;
  form.ActionVersionHistory->trigger();
  ASSERT_EQ(boxes.Boxes.size(), 1u);
  EXPECT_EQ(boxes.Boxes[0].Icon, QMessageBox::Warning);
  EXPECT_NE(boxes.Boxes[0].Text.find(AppFolder() + "History.txt"), std::string::npos) << boxes.Boxes[0].Text;
}

}  // namespace
