#include "ui/fMain.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <exception>
#include <iterator>

#include "engine/uPasswordStrength.h"
#include "engine/uTextUtils.h"
#include "i18n/uLanguages.h"
#include "i18n/uResourceStrings.h"
#include "info/uProductInfo.h"
#include "storage/uAsciiText.h"
#include "storage/uSettings.h"
#include "storage/uShellFolders.h"
#include "storage/uTextFile.h"
#include "ui/fAbout.h"
#include "ui/fSettings.h"
#include "ui/uClipboard.h"
#include "ui/uIconButton.h"
#include "ui/uLanguageMenu.h"
#include "ui/uMessageBoxes.h"
#include "ui/uQtLocatableForm.h"
#include "ui/uQtText.h"
#include "ui/uStrengthBar.h"
#include "ui/uTranslatorHook.h"
#include "ui/uUiTranslation.h"
#include "wordlists/uWordLists.h"

TFormMain* FormMain = nullptr;

namespace {

// Design sizes, in device-independent pixels.
constexpr int kClientWidth = 600;
constexpr int kClientHeight = 369;
constexpr int kMargin = 16;
constexpr int kColumnGap = 15;
constexpr int kParameterWidth = 347;
constexpr int kParameterHeight = 264;
constexpr int kGenerateHeight = 33;
constexpr int kNumberLabelWidth = 196;  // the box beside it starts at x 228
constexpr int kLabelColumn = 192;       // labels at 16, controls at 208 on the pages
constexpr int kFontPixels = 13;
constexpr int kStrengthGap = 6;  // above the strength line, and between its bars and its text

class TBusyCursor {
 public:
  TBusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TBusyCursor() { QGuiApplication::restoreOverrideCursor(); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
};

class TUpdatesSuspended {
 public:
  explicit TUpdatesSuspended(QWidget* Widget) : m_widget(Widget), m_wasEnabled(Widget->updatesEnabled()) {
    m_widget->setUpdatesEnabled(false);
  }
  ~TUpdatesSuspended() { m_widget->setUpdatesEnabled(m_wasEnabled); }
  TUpdatesSuspended(const TUpdatesSuspended&) = delete;
  TUpdatesSuspended& operator=(const TUpdatesSuspended&) = delete;

 private:
  QWidget* m_widget;
  bool m_wasEnabled;
};

// The password list: what leaves it by copy, cut, drag or mouse selection is secret plain text.
class TPasswordListEdit : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;

 protected:
  QMimeData* createMimeDataFromSelection() const override {
    return NewSecretTextData(textCursor().selection().toPlainText());
  }
};

QCheckBox* newCheckBox(QWidget* Parent, const char* Name, const QString& Caption, bool Checked) {
  auto* box = new QCheckBox(Caption, Parent);
  box->setObjectName(QLatin1String(Name));
  box->setChecked(Checked);
  return box;
}

QSpinBox* newSpinEdit(QWidget* Parent, const char* Name, int Min, int Max, int Value, int Width) {
  auto* spin = new QSpinBox(Parent);
  spin->setObjectName(QLatin1String(Name));
  spin->setRange(Min, Max);
  spin->setValue(Value);
  spin->setFixedWidth(Width);
  return spin;
}

// A label that names Buddy: screen readers read it as the control's name.
QLabel* newLabel(QWidget* Parent, const char* Name, const QString& Caption, QWidget* Buddy) {
  auto* label = new QLabel(Caption, Parent);
  label->setObjectName(QLatin1String(Name));
  label->setBuddy(Buddy);
  return label;
}

// An editable combo box whose list only offers choices: typing neither completes from the list
// nor adds to it.
QComboBox* newEditableCombo(QWidget* Parent, const char* Name) {
  auto* combo = new QComboBox(Parent);
  combo->setObjectName(QLatin1String(Name));
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setCompleter(nullptr);
  return combo;
}

std::string_view levelWord(TStrengthLevel Level) {
  switch (Level) {
    case TStrengthLevel::Weak:
      return rs::sStrengthWeak;
    case TStrengthLevel::Fair:
      return rs::sStrengthFair;
    case TStrengthLevel::Strong:
      return rs::sStrengthStrong;
    case TStrengthLevel::VeryStrong:
      break;
  }
  return rs::sStrengthVeryStrong;
}

// The width an editable combo box needs to show its longest item whole in its text field, in the
// font it will have (its page gets the window's font only once it is in the window). The field
// keeps two pixels free on either side of the text, and one more for the cursor.
int widthForItems(const QComboBox* Combo, const QFontMetrics& Metrics) {
  int text = 0;
  for (int i = 0; i < Combo->count(); ++i) text = std::max(text, Metrics.horizontalAdvance(Combo->itemText(i)));
  QStyleOptionComboBox option;
  option.initFrom(Combo);
  option.fontMetrics = Metrics;
  option.editable = Combo->isEditable();
  option.frame = Combo->hasFrame();
  const QSize contents(text + 2 * 2 + 1, Metrics.height());
  return Combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, Combo).width();
}

QString joinLines(const std::vector<std::string>& Lines) {
  std::string text;
  for (size_t i = 0; i < Lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += Lines[i];
  }
  return ToQString(text);
}

// The name the save dialog gives a file typed without extension; QFileDialog applies the same
// rule, so a name it already completed passes unchanged.
QString withDefaultSuffix(const QString& Path, const QString& Suffix) {
  const QFileInfo info(Path);
  if (Suffix.isEmpty() || info.isDir() || info.fileName().contains(QLatin1Char('.'))) return Path;
  return Path + QLatin1Char('.') + Suffix;
}

// A menu item that stands for an action: it shows the action's caption and shortcut and runs the
// action, while the shortcut itself stays with the action (two owners would make it ambiguous).
QAction* addMenuItem(QMenu* Menu, const char* Name, QAction* Action) {
  auto* item = new QAction(Menu);
  item->setObjectName(QLatin1String(Name));
  MarkTextAsFollowing(item);
  const auto follow = [item, Action] {
    QString text = Action->text();
    if (!Action->shortcut().isEmpty())
      text += QLatin1Char('\t') + Action->shortcut().toString(QKeySequence::NativeText);
    item->setText(text);
    item->setIcon(Action->icon());
    item->setEnabled(Action->isEnabled());
    item->setVisible(Action->isVisible());
  };
  follow();
  QObject::connect(Action, &QAction::changed, item, follow);
  QObject::connect(item, &QAction::triggered, Action, &QAction::trigger);
  Menu->addAction(item);
  return item;
}

void bindButtonToAction(QPushButton* Button, QAction* Action) {
  MarkTextAsFollowing(Button);
  const auto follow = [Button, Action] {
    Button->setText(Action->text());
    Button->setEnabled(Action->isEnabled());
  };
  follow();
  QObject::connect(Action, &QAction::changed, Button, follow);
  QObject::connect(Button, &QPushButton::clicked, Action, &QAction::trigger);
}

}  // namespace

TFormMain::TFormMain(QWidget* Parent) : QMainWindow(Parent) {
  setObjectName(QStringLiteral("FormMain"));
  setWindowTitle(QStringLiteral("Quenvar"));
  setWindowIcon(QIcon(QStringLiteral(":/icons/quenvar.svg")));
  QFont windowFont = font();
  windowFont.setPixelSize(kFontPixels);
  setFont(windowFont);

  // Whatever the program copies, from this window or another, leaves the clipboard in time.
  m_clipboardClearer = new TClipboardClearer([] { return ClipboardClearSeconds(); }, this);
  createActions();
  createControls();
  createMenus();
  TranslateWindow(this);
  nameControlsAfterTranslation();
  if (isRightToLeft())
    for (QCheckBox* sample :
         {CB_UseLowerLetters, CB_UseUpperLetters, CB_UseDigits, CB_DoubleDigitProbability, CB_NoSimilarChars})
      sample->setText(KeepLeftToRight(sample->text()));
  // Wider by what the parameter column grew, so the password list keeps its design width.
  const int grown = fitParameterColumn();
  resize(QSize(kClientWidth + grown, kClientHeight + menuBar()->sizeHint().height()).expandedTo(minimumSizeHint()));
  FormCreate();
}

TFormMain::~TFormMain() {
  // The reader hands its list to this window; what it posts is dropped with the window.
  if (m_wordListReader.joinable()) m_wordListReader.join();
  Languages.OnLanguageSelected = nullptr;
  Languages.OnHowToTranslate = nullptr;
  // Destroying the controls moves the focus; this window must not hear of it any more.
  disconnect(qApp, nullptr, this, nullptr);
}

void TFormMain::createActions() {
  struct TActionRow {
    QAction*& Action;
    const char* Name;
    const char* Category;
    QString Caption;
    QKeySequence Shortcut;
    void (TFormMain::*Execute)();
  };
  const TActionRow rows[] = {
      {ActionSelectAll, "ActionSelectAll", "Edit", QStringLiteral("Select All"), QKeySequence(Qt::CTRL | Qt::Key_A),
       &TFormMain::ActionSelectAllExecute},
      {ActionGenerate, "ActionGenerate", "Actions", QStringLiteral("Generate passwords"), QKeySequence(Qt::Key_F5),
       &TFormMain::ActionGenerateExecute},
      {ActionClose, "ActionClose", "File", QStringLiteral("Close"), QKeySequence(Qt::ALT | Qt::Key_F4),
       &TFormMain::ActionCloseExecute},
      {ActionSavePasswords, "ActionSavePasswords", "File", QStringLiteral("Save passwords"),
       QKeySequence(Qt::CTRL | Qt::Key_S), &TFormMain::ActionSavePasswordsExecute},
      {ActionCheckUniqueness, "ActionCheckUniqueness", "Actions", QStringLiteral("Check uniqueness"), QKeySequence(),
       &TFormMain::ActionCheckUniquenessExecute},
      {ActionUpperCase, "ActionUpperCase", "Actions", QStringLiteral("Convert to upper case"),
       QKeySequence(Qt::CTRL | Qt::Key_U), &TFormMain::ActionUpperCaseExecute},
      {ActionLowerCase, "ActionLowerCase", "Actions", QStringLiteral("Convert to lower case"),
       QKeySequence(Qt::CTRL | Qt::Key_L), &TFormMain::ActionLowerCaseExecute},
      {ActionRandomCase, "ActionRandomCase", "Actions", QStringLiteral("Convert to random case"),
       QKeySequence(Qt::CTRL | Qt::Key_R), &TFormMain::ActionRandomCaseExecute},
      {ActionHelp, "ActionHelp", "Help", QStringLiteral("Help (online)"), QKeySequence(Qt::Key_F1),
       &TFormMain::ActionHelpExecute},
      {ActionForum, "ActionForum", "Help", QStringLiteral("Forum (online)"), QKeySequence(),
       &TFormMain::ActionForumExecute},
      {ActionVersionHistory, "ActionVersionHistory", "Help", QStringLiteral("Version History"), QKeySequence(),
       &TFormMain::ActionVersionHistoryExecute},
      {ActionAbout, "ActionAbout", "Help", QStringLiteral("About"), QKeySequence(Qt::SHIFT | Qt::Key_F1),
       &TFormMain::ActionAboutExecute},
      {ActionSettings, "ActionSettings", "File", QStringLiteral("Settings"), QKeySequence(),
       &TFormMain::ActionSettingsExecute},
  };
  for (const TActionRow& row : rows) {
    row.Action = new QAction(row.Caption, this);
    row.Action->setObjectName(QLatin1String(row.Name));
    row.Action->setProperty("category", QLatin1String(row.Category));
    row.Action->setShortcut(row.Shortcut);
    row.Action->setShortcutContext(Qt::WindowShortcut);
    // A command that fails shows its message here, before the error could unwind through Qt.
    connect(row.Action, &QAction::triggered, this, [this, execute = row.Execute] {
      try {
        (this->*execute)();
      } catch (const std::exception& error) {
        ShowWarningBox(this, error.what());
      }
    });
    addAction(row.Action);
  }
}

void TFormMain::createControls() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("ClientArea"));
  setCentralWidget(central);

  PageControl_Parameters = new QTabWidget(central);
  PageControl_Parameters->setObjectName(QStringLiteral("PageControl_Parameters"));
  // Every tab shows its whole text; the column grows to hold them (fitParameterColumn).
  PageControl_Parameters->setUsesScrollButtons(false);
  PageControl_Parameters->setElideMode(Qt::ElideNone);

  // Characters page: labels in the left column, controls from x 208; a check box without caption
  // is followed by the field it switches on.
  TabSheet_Characters = new QWidget;
  TabSheet_Characters->setObjectName(QStringLiteral("TabSheet_Characters"));
  auto* chars = new QGridLayout(TabSheet_Characters);
  // No right margin: the controls are aligned left and leave their spare room on the right, and a
  // margin there would widen the page beyond its design width in English.
  chars->setContentsMargins(kMargin, kMargin, 0, 0);
  chars->setHorizontalSpacing(0);
  chars->setVerticalSpacing(0);
  chars->setColumnMinimumWidth(0, kLabelColumn);
  chars->setColumnStretch(1, 1);

  SpinEdit_PasswordLength = newSpinEdit(TabSheet_Characters, "SpinEdit_PasswordLength", 1, 1000, 10, 82);
  CB_UseLowerLetters = newCheckBox(TabSheet_Characters, "CB_UseLowerLetters", QStringLiteral(" abcdef..."), true);
  CB_UseUpperLetters = newCheckBox(TabSheet_Characters, "CB_UseUpperLetters", QStringLiteral(" ABCDEF..."), true);
  CB_UseDigits = newCheckBox(TabSheet_Characters, "CB_UseDigits", QStringLiteral(" 1234567890"), true);
  CB_DoubleDigitProbability =
      newCheckBox(TabSheet_Characters, "CB_DoubleDigitProbability", QStringLiteral(" 11223344..."), true);
  CB_NoSimilarChars =
      newCheckBox(TabSheet_Characters, "CB_NoSimilarChars", QStringLiteral(" 1, i, I, l, 0, o, O"), true);
  CB_UseCustomChars = newCheckBox(TabSheet_Characters, "CB_UseCustomChars", QString(), false);
  CB_UseCustomChars->setToolTip(QStringLiteral("Use custom characters"));
  Edit_CustomChars = new QLineEdit(TabSheet_Characters);
  Edit_CustomChars->setObjectName(QStringLiteral("Edit_CustomChars"));
  Edit_CustomChars->setFixedWidth(100);
  CB_UseCustomFormat = newCheckBox(TabSheet_Characters, "CB_UseCustomFormat", QString(), false);
  CB_UseCustomFormat->setToolTip(QStringLiteral("Use custom format"));
  CB_CustomFormat = newEditableCombo(TabSheet_Characters, "CB_CustomFormat");
  CB_CustomFormat->addItems({QStringLiteral("4-*-4"), QStringLiteral("2-*-*-2"), QStringLiteral("{8-4-4-4-12}")});
  CB_CustomFormat->setFixedWidth(std::max(100, widthForItems(CB_CustomFormat, fontMetrics())));
  CB_CustomFormat->setCurrentIndex(-1);
  CB_CustomFormat->setEditText(QString());

  const auto withSwitch = [](QCheckBox* Switch, QWidget* Field) {
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    Switch->setFixedWidth(22);  // the field starts at x 230
    row->addWidget(Switch);
    row->addWidget(Field);
    row->addStretch(1);
    return row;
  };
  struct TCharRow {
    const char* LabelName;
    QString Label;
    QWidget* Buddy;  // the check box has a name of its own where the row also has a field
    int Pitch;       // distance to the next row's top
  };
  const TCharRow charRows[] = {
      {"Label_PasswordLength", QStringLiteral("Password length:"), SpinEdit_PasswordLength, 32},
      {"Label_UseLowerLetters", QStringLiteral("Use lower letters:"), CB_UseLowerLetters, 24},
      {"Label_UseUpperLetters", QStringLiteral("Use upper letters:"), CB_UseUpperLetters, 24},
      {"Label_UseDigits", QStringLiteral("Use digits:"), CB_UseDigits, 24},
      {"Label_DoubleDigitProbability", QStringLiteral("Double probability of digits:"), CB_DoubleDigitProbability, 24},
      {"Label_NoSimilarChars", QStringLiteral("No similar characters:"), CB_NoSimilarChars, 26},
      {"Label_UseCustomChars", QStringLiteral("Use custom characters:"), Edit_CustomChars, 32},
      {"Label_UseCustomFormat", QStringLiteral("Use custom format:"), CB_CustomFormat, 30},
  };
  for (int row = 0; row < static_cast<int>(std::size(charRows)); ++row) {
    const TCharRow& line = charRows[row];
    chars->addWidget(newLabel(TabSheet_Characters, line.LabelName, line.Label, line.Buddy), row, 0);
    chars->setRowMinimumHeight(row, line.Pitch);
  }
  chars->addWidget(SpinEdit_PasswordLength, 0, 1, Qt::AlignLeft);
  chars->addWidget(CB_UseLowerLetters, 1, 1);
  chars->addWidget(CB_UseUpperLetters, 2, 1);
  chars->addWidget(CB_UseDigits, 3, 1);
  chars->addWidget(CB_DoubleDigitProbability, 4, 1);
  chars->addWidget(CB_NoSimilarChars, 5, 1);
  chars->addLayout(withSwitch(CB_UseCustomChars, Edit_CustomChars), 6, 1);
  chars->addLayout(withSwitch(CB_UseCustomFormat, CB_CustomFormat), 7, 1);
  chars->setRowStretch(8, 1);

  // Words page: the two short fields beside their labels, the combo boxes below theirs.
  TabSheet_Words = new QWidget;
  TabSheet_Words->setObjectName(QStringLiteral("TabSheet_Words"));
  // The two short fields sit beside their labels; the combo boxes below theirs, in a grid of their
  // own so that their width does not widen the label column.
  auto* words = new QVBoxLayout(TabSheet_Words);
  words->setContentsMargins(kMargin, kMargin, kMargin, 0);
  words->setSpacing(0);
  // Aligned left, the fixed-width fields leave the spare width to their own column.
  auto* wordsTop = new QGridLayout;
  wordsTop->setSpacing(0);
  wordsTop->setColumnMinimumWidth(0, kLabelColumn);
  wordsTop->setColumnStretch(1, 1);
  auto* wordsBottom = new QGridLayout;
  wordsBottom->setSpacing(0);
  words->addLayout(wordsTop);
  words->addLayout(wordsBottom);
  words->addStretch(1);

  SpinEdit_NumWords = newSpinEdit(TabSheet_Words, "SpinEdit_NumWords", 1, INT_MAX, 5, 82);
  Edit_WordDelimiter = new QLineEdit(TabSheet_Words);
  Edit_WordDelimiter->setObjectName(QStringLiteral("Edit_WordDelimiter"));
  Edit_WordDelimiter->setFixedWidth(82);
  ComboBox_WordListName = newEditableCombo(TabSheet_Words, "ComboBox_WordListName");
  ComboBox_WordListName->setFixedWidth(280);
  // Set before the list is filled, so that filling it picks no name of its own.
  ComboBox_WordListName->setPlaceholderText(QStringLiteral("Choose a word list"));
  SpeedButton_SelectWordListFile = new QToolButton(TabSheet_Words);
  SpeedButton_SelectWordListFile->setObjectName(QStringLiteral("SpeedButton_SelectWordListFile"));
  SpeedButton_SelectWordListFile->setIcon(QIcon(QStringLiteral(":/icons/open-folder.svg")));
  SpeedButton_SelectWordListFile->setIconSize(QSize(16, 16));
  SpeedButton_SelectWordListFile->setFocusPolicy(Qt::NoFocus);
  SpeedButton_SelectWordListFile->setToolTip(QStringLiteral("Select a word list file"));
  SpeedButton_SelectWordListFile->setFixedWidth(31);
  // Its own height is ignored, so it takes the combo box's row exactly.
  SpeedButton_SelectWordListFile->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
  ComboBox_WordCase = new QComboBox(TabSheet_Words);
  ComboBox_WordCase->setObjectName(QStringLiteral("ComboBox_WordCase"));
  ComboBox_WordCase->setFixedWidth(280);
  CheckBox_AddRandomDigitAndSymbol = newCheckBox(TabSheet_Words, "CheckBox_AddRandomDigitAndSymbol",
                                                 QStringLiteral("Add random digit and symbol"), false);

  auto* wordListRow = new QHBoxLayout;
  wordListRow->setSpacing(0);
  wordListRow->addWidget(ComboBox_WordListName);
  wordListRow->addWidget(SpeedButton_SelectWordListFile);

  wordsTop->addWidget(newLabel(TabSheet_Words, "Label_NumWords", QStringLiteral("Number of words:"), SpinEdit_NumWords),
                      0, 0);
  wordsTop->addWidget(SpinEdit_NumWords, 0, 1, Qt::AlignLeft);
  wordsTop->setRowMinimumHeight(0, 32);
  wordsTop->addWidget(
      newLabel(TabSheet_Words, "Label_WordDelimiter", QStringLiteral("Word delimiter:"), Edit_WordDelimiter), 1, 0);
  wordsTop->addWidget(Edit_WordDelimiter, 1, 1, Qt::AlignLeft);
  wordsTop->setRowMinimumHeight(1, 40);
  wordsBottom->addWidget(
      newLabel(TabSheet_Words, "Label_WordListName", QStringLiteral("Word list:"), ComboBox_WordListName), 0, 0);
  wordsBottom->setRowMinimumHeight(0, 24);
  // Only as high as the combo box, so the button beside it is too.
  wordsBottom->addLayout(wordListRow, 1, 0, Qt::AlignLeft | Qt::AlignVCenter);
  wordsBottom->setRowMinimumHeight(1, 32);
  wordsBottom->addWidget(newLabel(TabSheet_Words, "Label_WordCase", QStringLiteral("Word case:"), ComboBox_WordCase), 2,
                         0);
  wordsBottom->setRowMinimumHeight(2, 24);
  wordsBottom->addWidget(ComboBox_WordCase, 3, 0, Qt::AlignLeft);
  wordsBottom->setRowMinimumHeight(3, 35);
  wordsBottom->addWidget(CheckBox_AddRandomDigitAndSymbol, 4, 0);

  PageControl_Parameters->addTab(TabSheet_Characters, QStringLiteral("Characters"));
  PageControl_Parameters->addTab(TabSheet_Words, QStringLiteral("Words"));

  SpinEdit_NumberOfPasswords = newSpinEdit(central, "SpinEdit_NumberOfPasswords", 1, 1000, 5, 82);
  Label7 = newLabel(central, "Label7", QStringLiteral("Number of passwords:"), SpinEdit_NumberOfPasswords);

  BB_Generate = new QPushButton(central);
  BB_Generate->setObjectName(QStringLiteral("BB_Generate"));
  SetButtonIcon(BB_Generate, QIcon(QStringLiteral(":/icons/generate.svg")));
  bindButtonToAction(BB_Generate, ActionGenerate);

  Bar_Strength = new TStrengthBar(central);
  Bar_Strength->setObjectName(QStringLiteral("Bar_Strength"));
  Label_Strength = newLabel(central, "Label_Strength", QString(), nullptr);
  // Worked out from the parameters and the translated messages; no window text of its own.
  MarkTextAsFollowing(Label_Strength);
  Label_Strength->setTextFormat(Qt::PlainText);  // a word list's path is no markup
  Label_Strength->setWordWrap(true);
  Label_Strength->setAlignment(Qt::AlignLeading | Qt::AlignTop);
  // The line takes the column's width and never widens it; its height is set by fitParameterColumn.
  Label_Strength->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

  Memo_Passwords = new TPasswordListEdit(central);
  Memo_Passwords->setObjectName(QStringLiteral("Memo_Passwords"));
  Memo_Passwords->setAccessibleName(ToQString(ResString(rs::sGeneratedPasswords)));
  QFont memoFont(QStringLiteral("Courier New"));
  memoFont.setStyleHint(QFont::Monospace);  // any fixed-pitch font where Courier New is missing
  memoFont.setFixedPitch(true);
  memoFont.setPixelSize(kFontPixels);
  Memo_Passwords->setFont(memoFont);
  Memo_Passwords->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo_Passwords->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo_Passwords->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo_Passwords->setTabChangesFocus(true);
  // The list gives up its width first, down to nothing, so the parameter column stays whole.
  Memo_Passwords->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

  auto* numberRow = new QHBoxLayout;
  numberRow->setSpacing(0);
  numberRow->addSpacing(kMargin);
  numberRow->addWidget(Label7);
  numberRow->addWidget(SpinEdit_NumberOfPasswords);
  numberRow->addStretch(1);

  auto* parameterColumn = new QVBoxLayout;
  parameterColumn->setSpacing(0);
  parameterColumn->addWidget(PageControl_Parameters);
  parameterColumn->addSpacing(7);
  parameterColumn->addLayout(numberRow);
  parameterColumn->addSpacing(8);
  parameterColumn->addWidget(BB_Generate);
  parameterColumn->addSpacing(kStrengthGap);
  auto* strengthRow = new QHBoxLayout;
  strengthRow->setSpacing(kStrengthGap);
  strengthRow->addWidget(Bar_Strength, 0, Qt::AlignTop);
  strengthRow->addWidget(Label_Strength, 1);
  parameterColumn->addLayout(strengthRow);
  parameterColumn->addStretch(1);

  auto* client = new QHBoxLayout(central);
  client->setContentsMargins(kMargin, kMargin, 0, kMargin);
  client->setSpacing(0);
  client->addLayout(parameterColumn);
  client->addSpacing(kColumnGap);
  client->addWidget(Memo_Passwords, 1);
  // The right margin gives way before the list does.
  client->addSpacerItem(new QSpacerItem(kMargin, 0, QSizePolicy::Preferred, QSizePolicy::Minimum));

  setTabOrder(PageControl_Parameters, SpinEdit_NumberOfPasswords);
  setTabOrder(SpinEdit_NumberOfPasswords, BB_Generate);
  setTabOrder(BB_Generate, Memo_Passwords);
  QWidget* const charsOrder[] = {SpinEdit_PasswordLength,   CB_UseLowerLetters, CB_UseUpperLetters, CB_UseDigits,
                                 CB_DoubleDigitProbability, CB_NoSimilarChars,  CB_UseCustomChars,  Edit_CustomChars,
                                 CB_UseCustomFormat,        CB_CustomFormat};
  for (size_t i = 1; i < std::size(charsOrder); ++i) setTabOrder(charsOrder[i - 1], charsOrder[i]);
  QWidget* const wordsOrder[] = {SpinEdit_NumWords, Edit_WordDelimiter, ComboBox_WordListName, ComboBox_WordCase,
                                 CheckBox_AddRandomDigitAndSymbol};
  for (size_t i = 1; i < std::size(wordsOrder); ++i) setTabOrder(wordsOrder[i - 1], wordsOrder[i]);

  connect(Edit_CustomChars, &QLineEdit::textChanged, this, &TFormMain::Edit_CustomCharsChange);
  connect(CB_CustomFormat, &QComboBox::editTextChanged, this, &TFormMain::CB_CustomFormatChange);
  connect(SpeedButton_SelectWordListFile, &QToolButton::clicked, this, &TFormMain::SpeedButton_SelectWordListFileClick);

  // The shortcuts win over the controls' own key bindings (Ctrl+U deletes a text box's line):
  // every control, and every part of one that may hear a key first, asks this window.
  central->installEventFilter(this);
  for (QWidget* control : central->findChildren<QWidget*>()) control->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, &TFormMain::ActionSelectAllUpdate);
}

int TFormMain::fitParameterColumn() {
  const int labelWidth = std::max(kNumberLabelWidth, Label7->sizeHint().width());
  Label7->setFixedWidth(labelWidth);
  const QSize pages = PageControl_Parameters->minimumSizeHint();
  const int width = std::max({kParameterWidth, pages.width(), BB_Generate->sizeHint().width(),
                              kMargin + labelWidth + SpinEdit_NumberOfPasswords->minimumWidth()});
  PageControl_Parameters->setFixedSize(width, std::max(kParameterHeight, pages.height()));
  BB_Generate->setFixedSize(width, std::max(kGenerateHeight, BB_Generate->sizeHint().height()));

  // The bars stand level with the first line; the line is as high as the longest of its texts
  // needs in this language, at least two lines, so the window keeps its size while it changes. A
  // long word list path may not fit; the tool tip has it whole.
  const QFontMetrics metrics = Label_Strength->fontMetrics();
  Bar_Strength->setFixedSize(Bar_Strength->sizeHint().width(), metrics.height());
  const int textWidth = width - Bar_Strength->width() - kStrengthGap;
  const std::string samples[] = {
      FormatMessage(ResString(rs::sStrength), {"99,999.9", ResString(rs::sStrengthVeryStrong)}) + "\n" +
          FormatMessage(ResString(rs::sFormatLengthMismatch), {"99,999", "1,000"}),
      ResString(rs::sNoPasswordCharacters),
      ResString(rs::sNoWordListSelected),
      ResString(rs::sWordListIsEmpty),
      FormatMessage(ResString(rs::sWordListFileNotFound), "eff_large.wordlist"),
  };
  int textHeight = 2 * metrics.lineSpacing();
  for (const std::string& sample : samples)
    textHeight = std::max(
        textHeight, metrics.boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap, ToQString(sample)).height());
  Label_Strength->setFixedHeight(textHeight);
  return width - kParameterWidth;
}

void TFormMain::nameControlsAfterTranslation() {
  // Controls without a caption are named by their tool tips, in the language they are shown in.
  QWidget* const uncaptioned[] = {CB_UseCustomChars, CB_UseCustomFormat, SpeedButton_SelectWordListFile};
  for (QWidget* control : uncaptioned) control->setAccessibleName(control->toolTip());
  // An editable combo box shows the placeholder of its text field, not its own.
  ComboBox_WordListName->lineEdit()->setPlaceholderText(ComboBox_WordListName->placeholderText());
  // The text field of an editable combo box shares its focus and carries the typing, which a screen
  // reader reads out by the field's name: the label's.
  for (QLabel* label : findChildren<QLabel*>())
    if (auto* combo = qobject_cast<QComboBox*>(label->buddy()); combo && combo->lineEdit())
      combo->lineEdit()->setAccessibleName(label->text());
}

void TFormMain::createMenus() {
  const auto newMenu = [this](const char* Name, const QString& Caption) {
    auto* menu = menuBar()->addMenu(Caption);
    menu->setObjectName(QLatin1String(Name));
    connect(menu, &QMenu::aboutToShow, this, &TFormMain::ActionSelectAllUpdate);
    return menu;
  };
  MI_File = newMenu("MI_File", QStringLiteral("File"));
  addMenuItem(MI_File, "MI_SavePasswords", ActionSavePasswords);
  MI_File->addSeparator();
  addMenuItem(MI_File, "MI_Settings", ActionSettings);
  MI_File->addSeparator();
  addMenuItem(MI_File, "MI_Close", ActionClose);

  MI_Actions = newMenu("MI_Actions", QStringLiteral("Actions"));
  addMenuItem(MI_Actions, "MI_Generate", ActionGenerate);
  MI_Actions->addSeparator();
  addMenuItem(MI_Actions, "MI_CheckUniqueness", ActionCheckUniqueness);
  addMenuItem(MI_Actions, "MI_UpperCase", ActionUpperCase);
  addMenuItem(MI_Actions, "MI_LowerCase", ActionLowerCase);
  addMenuItem(MI_Actions, "MI_RandomCase", ActionRandomCase);

  MI_Language = newMenu("MI_Language", QStringLiteral("Language"));

  MI_HelpMenu = newMenu("MI_HelpMenu", QStringLiteral("Help"));
  addMenuItem(MI_HelpMenu, "MI_Help", ActionHelp);
  addMenuItem(MI_HelpMenu, "MI_Forum", ActionForum);
  MI_HelpMenu->addSeparator();
  addMenuItem(MI_HelpMenu, "MI_VersionHistory", ActionVersionHistory);
  addMenuItem(MI_HelpMenu, "MI_About", ActionAbout);
}

void TFormMain::FormCreate() {
  // Lay the controls out at the design size first: the list's left edge is only known then.
  if (layout()) layout()->activate();
  centralWidget()->layout()->activate();
  setMinimumHeight(height());
  // The list may give up all its width, on whichever side it is.
  setMinimumWidth(minimumSizeHint().width());

  FillWordCaseList(m_wordCaseItems);
  for (const TWordCaseItem& item : m_wordCaseItems)
    ComboBox_WordCase->addItem(ToQString(item.Caption), int(item.Value));
  SetGeneratorType(1);

  std::vector<std::string> wordLists;
  FillWordLists(wordLists);
  for (const std::string& name : wordLists) ComboBox_WordListName->addItem(ToQString(name));

  m_location = AttachLocationTracker(Settings.FormLocation, this);
  LoadFromSettings();
  connectStrength();
  UpdateStrength();
  buildLanguageMenu();
  ActionSelectAllUpdate();
}

void TFormMain::buildLanguageMenu() {
  // The choice is stored and applies at the next start.
  Languages.OnLanguageSelected = [this](const std::string& LangCode) { LanguageSelected(LangCode); };
  Languages.OnHowToTranslate = [this] { HowToTranslate(); };
  const std::string folder = LanguagesFolder();
  try {
    // A file that cannot be read costs its own item only. The file of the language in force was
    // reported at start-up already.
    for (const EFileError& failure : Languages.LoadLanguages(folder, folder + "/Flags"))
      if (failure.FileName() != UnreadableTranslationFile()) ShowWarningBox(this, failure.what());
  } catch (const std::exception& error) {
    ShowWarningBox(this, error.what());
  }
  BuildMenu(Languages, MI_Language);
}

void TFormMain::LoadFromSettings() {
  SetGeneratorType(Settings.GeneratorType);
  SpinEdit_PasswordLength->setValue(Settings.PasswordLength);
  SpinEdit_NumberOfPasswords->setValue(Settings.NumberOfPasswords);
  CB_UseLowerLetters->setChecked(Settings.UseLowerLetters);
  CB_UseUpperLetters->setChecked(Settings.UseUpperLetters);
  CB_UseDigits->setChecked(Settings.UseDigits);
  CB_DoubleDigitProbability->setChecked(Settings.DoubleDigitProbability);
  CB_NoSimilarChars->setChecked(Settings.NoSimilarChars);
  // The texts go in before their check boxes: the saved states win over the change handlers.
  Edit_CustomChars->setText(ToQString(Settings.CustomChars));
  CB_CustomFormat->setEditText(ToQString(Settings.CustomFormat));
  CB_UseCustomChars->setChecked(Settings.UseCustomChars);
  CB_UseCustomFormat->setChecked(Settings.UseCustomFormat);
  ComboBox_WordListName->setEditText(ToQString(Settings.WordListName));
  SpinEdit_NumWords->setValue(Settings.NumberOfWords);
  Edit_WordDelimiter->setText(ToQString(Settings.WordDelimiter));
  ComboBox_WordCase->setCurrentIndex(IndexOfWordCase(m_wordCaseItems, static_cast<TPwdGenCase>(Settings.WordCase)));
  CheckBox_AddRandomDigitAndSymbol->setChecked(Settings.AddRandomDigitAndSymbol);
}

void TFormMain::SaveToSettings() {
  Settings.GeneratorType = GetGeneratorType();
  Settings.PasswordLength = SpinEdit_PasswordLength->value();
  Settings.NumberOfPasswords = SpinEdit_NumberOfPasswords->value();
  Settings.UseLowerLetters = CB_UseLowerLetters->isChecked();
  Settings.UseUpperLetters = CB_UseUpperLetters->isChecked();
  Settings.UseDigits = CB_UseDigits->isChecked();
  Settings.DoubleDigitProbability = CB_DoubleDigitProbability->isChecked();
  Settings.NoSimilarChars = CB_NoSimilarChars->isChecked();
  Settings.UseCustomChars = CB_UseCustomChars->isChecked();
  Settings.UseCustomFormat = CB_UseCustomFormat->isChecked();
  Settings.CustomChars = FromQString(Edit_CustomChars->text());
  Settings.CustomFormat = FromQString(CB_CustomFormat->currentText());
  Settings.WordListName = FromQString(ComboBox_WordListName->currentText());
  Settings.NumberOfWords = SpinEdit_NumWords->value();
  Settings.WordDelimiter = FromQString(Edit_WordDelimiter->text());
  Settings.WordCase = WordCaseAt(m_wordCaseItems, ComboBox_WordCase->currentIndex());
  Settings.AddRandomDigitAndSymbol = CheckBox_AddRandomDigitAndSymbol->isChecked();
}

int32_t TFormMain::GetGeneratorType() const {
  if (PageControl_Parameters->currentWidget() == TabSheet_Characters) return 1;
  if (PageControl_Parameters->currentWidget() == TabSheet_Words) return 2;
  return 0;
}

void TFormMain::SetGeneratorType(int32_t Type) {
  if (Type == 1)
    PageControl_Parameters->setCurrentWidget(TabSheet_Characters);
  else if (Type == 2)
    PageControl_Parameters->setCurrentWidget(TabSheet_Words);
}

TPwdGenParams TFormMain::ParamsFromControls() const {
  TPwdGenParams params;
  params.GeneratorType = GetGeneratorType();
  params.NumberOfPasswords = SpinEdit_NumberOfPasswords->value();
  params.PasswordLength = SpinEdit_PasswordLength->value();
  params.UseLowerLetters = CB_UseLowerLetters->isChecked();
  params.UseUpperLetters = CB_UseUpperLetters->isChecked();
  params.UseDigits = CB_UseDigits->isChecked();
  params.DoubleDigitProbability = CB_DoubleDigitProbability->isChecked();
  params.NoSimilarChars = CB_NoSimilarChars->isChecked();
  params.UseCustomChars = CB_UseCustomChars->isChecked();
  params.CustomChars = FromQString(Edit_CustomChars->text());
  params.UseCustomFormat = CB_UseCustomFormat->isChecked();
  params.CustomFormat = FromQString(CB_CustomFormat->currentText());
  // Bounded like the batch run: two billion words would exhaust memory.
  params.NumberOfWords = std::clamp(SpinEdit_NumWords->value(), 1, 1000);
  params.WordDelimiter = FromQString(Edit_WordDelimiter->text());
  params.WordListName = FromQString(ComboBox_WordListName->currentText());
  params.WordCase = WordCaseAt(m_wordCaseItems, ComboBox_WordCase->currentIndex());
  params.AddRandomDigitAndSymbol = CheckBox_AddRandomDigitAndSymbol->isChecked();
  return params;
}

void TFormMain::connectStrength() {
  m_strengthLive = true;
  const auto update = [this] { UpdateStrength(); };
  connect(PageControl_Parameters, &QTabWidget::currentChanged, this, update);
  for (QSpinBox* spin : {SpinEdit_PasswordLength, SpinEdit_NumWords})
    connect(spin, &QSpinBox::valueChanged, this, update);
  for (QCheckBox* box : {CB_UseLowerLetters, CB_UseUpperLetters, CB_UseDigits, CB_DoubleDigitProbability,
                         CB_NoSimilarChars, CB_UseCustomChars, CB_UseCustomFormat, CheckBox_AddRandomDigitAndSymbol})
    connect(box, &QCheckBox::toggled, this, update);
  for (QLineEdit* edit : {Edit_CustomChars, Edit_WordDelimiter}) connect(edit, &QLineEdit::textChanged, this, update);
  for (QComboBox* combo : {CB_CustomFormat, ComboBox_WordListName})
    connect(combo, &QComboBox::editTextChanged, this, update);
  connect(ComboBox_WordCase, &QComboBox::currentIndexChanged, this, update);
}

void TFormMain::readWordListApart(const std::string& Path) {
  if (m_wordListReader.joinable()) return;  // the strength line is worked out again when it ends
  m_wordListReader = std::thread([this, Path] {
    TWordListFile list = ReadWordListFile(Path);
    QMetaObject::invokeMethod(
        this, [this, list = std::move(list)]() mutable { wordListRead(std::move(list)); }, Qt::QueuedConnection);
  });
}

void TFormMain::wordListRead(TWordListFile List) {
  m_wordListReader.join();
  m_strengthMeter.AcceptList(std::move(List));
  UpdateStrength();
}

void TFormMain::UpdateStrength() {
  const TPwdGenParams params = ParamsFromControls();
  const TStrengthReport report = m_strengthMeter.Measure(params);
  if (!report.PendingList.empty()) {
    // A large list takes a moment to read; the window goes on meanwhile.
    Label_Strength->setText(QStringLiteral("\u2026"));
    Label_Strength->setToolTip(QString());
    Bar_Strength->SetFilled(0);
    Bar_Strength->setAccessibleName(QString());
    readWordListApart(report.PendingList);
    return;
  }
  if (!report.Figure) {
    Label_Strength->setText(ToQString(report.Message));
    Label_Strength->setToolTip(Label_Strength->text());  // a word list's long path may not fit
    Bar_Strength->SetFilled(0);
    Bar_Strength->setAccessibleName(QString());
    return;
  }
  const QLocale locale = InterfaceLocale();
  const TStrength& figure = *report.Figure;
  const TStrengthLevel level = StrengthLevel(figure.Bits);
  const std::string word = ResString(levelWord(level));
  std::string text =
      FormatMessage(ResString(rs::sStrength), {FromQString(locale.toString(RoundedBits(figure.Bits), 'f', 1)), word});
  if (figure.UsesFormat && figure.Format.Mismatch(params.PasswordLength))
    text += '\n' + FormatMessage(ResString(rs::sFormatLengthMismatch),
                                 {FromQString(locale.toString(static_cast<qlonglong>(figure.Format.Asked))),
                                  FromQString(locale.toString(params.PasswordLength))});
  Label_Strength->setText(ToQString(text));
  Label_Strength->setToolTip(QString());
  Bar_Strength->SetFilled(static_cast<int>(level) + 1);
  Bar_Strength->setAccessibleName(ToQString(word));
}

void TFormMain::Edit_CustomCharsChange() {
  CB_UseCustomChars->setChecked(!Edit_CustomChars->text().isEmpty());
}

void TFormMain::CB_CustomFormatChange() {
  CB_UseCustomFormat->setChecked(!CB_CustomFormat->currentText().isEmpty());
}

void TFormMain::FormCloseQuery(bool& CanClose) {
  SaveToSettings();
  CanClose = true;
}

void TFormMain::closeEvent(QCloseEvent* Event) {
  bool canClose = true;
  FormCloseQuery(canClose);
  if (canClose) {
    // The program ends with this window: a copy still waiting to be taken off the clipboard goes now.
    m_clipboardClearer->ClearPending();
    Event->accept();
  } else {
    Event->ignore();
  }
}

void TFormMain::showEvent(QShowEvent* Event) {
  if (!m_shown) {
    m_shown = true;
    // Centred on the screen, unless the location tracker has just put the window at its place.
    if (!(m_location && m_location->PlacementDesigned())) {
      QRect bounds = geometry();
      bounds.moveCenter(screen()->availableGeometry().center());
      setGeometry(bounds);
    }
  }
  QMainWindow::showEvent(Event);
}

void TFormMain::changeEvent(QEvent* Event) {
  // A word list edited elsewhere shows its new figure when the user comes back.
  if (Event->type() == QEvent::ActivationChange && isActiveWindow() && m_strengthLive) UpdateStrength();
  QMainWindow::changeEvent(Event);
}

bool TFormMain::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::ShortcutOverride) {
    const QKeySequence pressed(static_cast<QKeyEvent*>(Event)->keyCombination());
    // Left unaccepted, the key goes on to the action's shortcut. A disabled action leaves the key to
    // the control: Select All is off where the focus is not in a text box.
    for (const QAction* action : actions())
      if (action->isEnabled() && action->shortcuts().contains(pressed)) return true;
  }
  return QMainWindow::eventFilter(Watched, Event);
}

std::vector<std::string> TFormMain::PasswordLines() const {
  const std::string text = FromQString(Memo_Passwords->toPlainText());
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

void TFormMain::setPasswordText(const QString& Text) {
  // One edit step, so the user can undo a command that changed the list.
  QTextCursor cursor(Memo_Passwords->document());
  cursor.select(QTextCursor::Document);
  cursor.insertText(Text);
}

void TFormMain::changePasswordLines(void (*Change)(std::vector<std::string>&)) {
  const QString before = Memo_Passwords->toPlainText();
  std::vector<std::string> lines = PasswordLines();
  if (lines.empty()) return;
  Change(lines);
  QString after = joinLines(lines);
  if (before.endsWith(QLatin1Char('\n'))) after += QLatin1Char('\n');
  if (after != before) setPasswordText(after);
}

void TFormMain::ActionGenerateExecute() {
  const TPwdGenParams params = ParamsFromControls();
  const TBusyCursor busy;
  const TUpdatesSuspended suspended(Memo_Passwords);
  std::vector<std::string> lines;
  TMessageBoxSink messages(this);
  if (GeneratePasswords(params, lines, messages)) Memo_Passwords->setPlainText(joinLines(lines));
}

void TFormMain::ActionCheckUniquenessExecute() {
  std::string duplicate;
  if (LinesAreUnique(PasswordLines(), true, duplicate))
    ShowInformationBox(this, ResString(rs::sPasswordsAreUnique));
  else
    ShowWarningBox(this, ResString(rs::sFoundDuplicated) + "\r\n\r\n" + duplicate);
}

void TFormMain::ActionUpperCaseExecute() {
  changePasswordLines(&ListToUpper);
}

void TFormMain::ActionLowerCaseExecute() {
  changePasswordLines(&ListToLower);
}

void TFormMain::ActionRandomCaseExecute() {
  changePasswordLines(&ListToRandomCase);
}

void TFormMain::ActionSavePasswordsExecute() {
  const QString suffix = QStringLiteral("txt");
  const QString filter = ToQtDialogFilter(
      BuildDialogFilter({ResString(rs::sFilterTextFiles), ResString(rs::sFilterAllFiles)}, {"*.txt", "*.*"}));
  const std::optional<QString> chosen = askSaveFileName(filter, suffix);
  if (!chosen || chosen->isEmpty()) return;
  SavePasswordList(FromQString(withDefaultSuffix(*chosen, suffix)), PasswordLines());
}

QWidget* TFormMain::selectAllTarget() const {
  QWidget* focused = focusWidget();
  if (!focused) return nullptr;
  for (QWidget* box : {static_cast<QWidget*>(Edit_CustomChars), static_cast<QWidget*>(Edit_WordDelimiter),
                       static_cast<QWidget*>(Memo_Passwords)})
    if (focused == box) return box;
  // A number box keeps the focus itself; its text part is its line edit.
  for (QSpinBox* spin : {SpinEdit_PasswordLength, SpinEdit_NumWords, SpinEdit_NumberOfPasswords})
    if (focused == spin || focused->parentWidget() == spin) return spin;
  return nullptr;
}

void TFormMain::ActionSelectAllUpdate() {
  ActionSelectAll->setEnabled(selectAllTarget() != nullptr);
}

void TFormMain::ActionSelectAllExecute() {
  QWidget* target = selectAllTarget();
  if (auto* edit = qobject_cast<QLineEdit*>(target))
    edit->selectAll();
  else if (auto* memo = qobject_cast<QPlainTextEdit*>(target))
    memo->selectAll();
  else if (auto* spin = qobject_cast<QAbstractSpinBox*>(target))
    spin->selectAll();
}

void TFormMain::ActionCloseExecute() {
  close();
}

void TFormMain::ActionSettingsExecute() {
  if (FormSettings) FormSettings->exec();
}

void TFormMain::ActionAboutExecute() {
  if (!FormAbout) return;
  FormAbout->show();
  FormAbout->raise();
  FormAbout->activateWindow();
}

void TFormMain::ActionVersionHistoryExecute() {
  ShellOpenWithMessageBox(this, AppFolder() + "History.txt");
}

void TFormMain::ActionHelpExecute() {
  ShellOpenWithMessageBox(this, std::string(HelpAddress));
}

void TFormMain::ActionForumExecute() {
  ShellOpenWithMessageBox(this, std::string(ForumAddress));
}

void TFormMain::HowToTranslate() {
  ShellOpenWithMessageBox(this, std::string(TranslatorsGuideAddress));
}

void TFormMain::SpeedButton_SelectWordListFileClick() {
  if (m_openDialogFolder.isEmpty()) m_openDialogFolder = ToQString(GetWordListsFolder());
  const QString filter = ToQtDialogFilter(BuildDialogFilter(
      {ResString(rs::sFilterWordList), ResString(rs::sFilterTextFiles), ResString(rs::sFilterAllFiles)},
      {"*.wordlist", "*.txt", "*.*"}));
  const std::optional<QString> chosen = askOpenFileName(m_openDialogFolder, filter);
  if (!chosen || chosen->isEmpty()) return;
  const QFileInfo file(*chosen);
  m_openDialogFolder = file.absolutePath();
  ComboBox_WordListName->setEditText(QDir::toNativeSeparators(file.absoluteFilePath()));
}

void TFormMain::LanguageSelected(const std::string& LangCode) {
  if (LangCode == Settings.LanguageCode) return;
  Settings.LanguageCode = LangCode;
  std::string message = "You have selected a different language.\r\n\r\nPlease restart the application.\r\n";
  // Autodetect and Original (English) have no entry in the catalogue.
  if (TLanguageInfo info; Languages.FindLanguage(LangCode, info)) {
    message += "\r\nLanguage: " + GetLanguageCaption(info);
    if (!info.Translators.empty()) message += "\r\nTranslators: " + info.Translators;
  }
  ShowInformationBox(this, std::string(StripControls(message)));
}

std::string TFormMain::BuildDialogFilter(const std::vector<std::string>& Descriptions,
                                         const std::vector<std::string>& Masks) {
  std::string filter;
  for (size_t i = 0; i < Descriptions.size() && i < Masks.size(); ++i) {
    if (!filter.empty()) filter += '|';
    filter += Descriptions[i] + " (" + Masks[i] + ")|" + Masks[i];
  }
  return filter;
}

QString TFormMain::ToQtDialogFilter(const std::string& Filter) {
  const QStringList parts = ToQString(Filter).split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString& mask = parts[i + 1];
    QString description = parts[i];
    const QString shown = QStringLiteral(" (") + mask + QLatin1Char(')');
    if (description.endsWith(shown)) description.chop(shown.size());
    QStringList patterns = mask.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& pattern : patterns)
      if (pattern == QLatin1String("*.*")) pattern = QStringLiteral("*");
    filters << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return filters.join(QStringLiteral(";;"));
}

std::optional<QString> TFormMain::askSaveFileName(const QString& Filter, const QString& DefaultSuffix) {
  QFileDialog dialog(this, QString(), m_saveDialogFolder, Filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(DefaultSuffix);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  m_saveDialogFolder = dialog.directory().absolutePath();
  return dialog.selectedFiles().constFirst();
}

std::optional<QString> TFormMain::askOpenFileName(const QString& Folder, const QString& Filter) {
  QFileDialog dialog(this, QString(), Folder, Filter);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);  // a name that does not exist yet is accepted
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}
