#include "ui/fMain.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <exception>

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
#include "ui/uActionBinding.h"
#include "ui/uApplication.h"
#include "ui/uClipboard.h"
#include "ui/uFileDialogs.h"
#include "ui/uFormControls.h"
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

using namespace mainlayout;

// Design sizes, in device-independent pixels.
constexpr int kClientWidth = 600;
constexpr int kClientHeight = 369;
constexpr int kColumnGap = 15;
constexpr int kParameterWidth = 347;
constexpr int kParameterHeight = 288;
constexpr int kGenerateHeight = 33;
constexpr int kNumberLabelWidth = 196;  // the box beside it starts at x 228
constexpr int kStrengthGap = 6;         // above the strength line, and between its bars and its text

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

}  // namespace

TFormMain::TFormMain(QWidget* Parent) : QMainWindow(Parent) {
  setObjectName(QStringLiteral("FormMain"));
  setWindowTitle(QStringLiteral("Quenvar"));
  setWindowIcon(ProgramWindowIcon());
  setFont(WindowFont(font(), kFontPixels));

  // Whatever the program copies, from this window or another, leaves the clipboard in time.
  m_clipboardClearer = new TClipboardClearer([] { return ClipboardClearSeconds(); }, this);
  m_clipboardClearer->OnCopied = [this](int Seconds) {
    showNotice(Seconds > 0 ? FormatMessage(ResPluralString(rs::sCopiedClearedIn, static_cast<unsigned long>(Seconds)),
                                           FromQString(InterfaceLocale().toString(Seconds)))
                           : ResString(rs::sCopied));
  };
  m_noticeTimer = new QTimer(this);
  m_noticeTimer->setSingleShot(true);
  m_noticeTimer->setInterval(std::chrono::seconds(4));
  connect(m_noticeTimer, &QTimer::timeout, this, &TFormMain::UpdateStrength);
  createActions();
  createControls();
  createMenus();
  TranslateWindow(this);
  nameControlsAfterTranslation();
  if (isRightToLeft())
    for (QCheckBox* sample : TabSheet_Characters->Samples()) sample->setText(KeepLeftToRight(sample->text()));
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
    QList<QKeySequence> Shortcuts;
    void (TFormMain::*Execute)();
  };
  const TActionRow rows[] = {
      {ActionSelectAll, "ActionSelectAll", "Edit", QStringLiteral("Select All"), {QKeySequence(Qt::CTRL | Qt::Key_A)},
       &TFormMain::ActionSelectAllExecute},
      {ActionGenerate, "ActionGenerate", "Actions", QStringLiteral("&Generate passwords"), {QKeySequence(Qt::Key_F5)},
       &TFormMain::ActionGenerateExecute},
      {ActionCopyPassword, "ActionCopyPassword", "Actions", QStringLiteral("&Copy password"),
       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)}, &TFormMain::ActionCopyPasswordExecute},
      {ActionClose, "ActionClose", "File", QStringLiteral("&Close"),
       {QKeySequence(Qt::ALT | Qt::Key_F4), QKeySequence(Qt::CTRL | Qt::Key_Q)}, &TFormMain::ActionCloseExecute},
      {ActionSavePasswords, "ActionSavePasswords", "File", QStringLiteral("&Save passwords"),
       {QKeySequence(Qt::CTRL | Qt::Key_S)}, &TFormMain::ActionSavePasswordsExecute},
      {ActionCheckUniqueness, "ActionCheckUniqueness", "Actions", QStringLiteral("Check &uniqueness"), {},
       &TFormMain::ActionCheckUniquenessExecute},
      {ActionUpperCase, "ActionUpperCase", "Actions", QStringLiteral("Convert to u&pper case"),
       {QKeySequence(Qt::CTRL | Qt::Key_U)}, &TFormMain::ActionUpperCaseExecute},
      {ActionLowerCase, "ActionLowerCase", "Actions", QStringLiteral("Convert to &lower case"),
       {QKeySequence(Qt::CTRL | Qt::Key_L)}, &TFormMain::ActionLowerCaseExecute},
      {ActionRandomCase, "ActionRandomCase", "Actions", QStringLiteral("Convert to &random case"),
       {QKeySequence(Qt::CTRL | Qt::Key_R)}, &TFormMain::ActionRandomCaseExecute},
      {ActionHelp, "ActionHelp", "Help", QStringLiteral("&Help (online)"), {QKeySequence(Qt::Key_F1)},
       &TFormMain::ActionHelpExecute},
      {ActionForum, "ActionForum", "Help", QStringLiteral("&Forum (online)"), {},
       &TFormMain::ActionForumExecute},
      {ActionVersionHistory, "ActionVersionHistory", "Help", QStringLiteral("&Version History"), {},
       &TFormMain::ActionVersionHistoryExecute},
      {ActionAbout, "ActionAbout", "Help", QStringLiteral("&About"), {QKeySequence(Qt::SHIFT | Qt::Key_F1)},
       &TFormMain::ActionAboutExecute},
      {ActionSettings, "ActionSettings", "File", QStringLiteral("Se&ttings"), {QKeySequence(Qt::CTRL | Qt::Key_Comma)},
       &TFormMain::ActionSettingsExecute},
  };
  for (const TActionRow& row : rows) {
    row.Action = new QAction(row.Caption, this);
    row.Action->setObjectName(QLatin1String(row.Name));
    row.Action->setProperty("category", QLatin1String(row.Category));
    row.Action->setShortcuts(row.Shortcuts);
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
  m_clientArea = central;

  PageControl_Parameters = new QTabWidget(central);
  PageControl_Parameters->setObjectName(QStringLiteral("PageControl_Parameters"));
  // Every tab shows its whole text; the column grows to hold them (fitParameterColumn).
  PageControl_Parameters->setUsesScrollButtons(false);
  PageControl_Parameters->setElideMode(Qt::ElideNone);
  // Made in the tab widget, so that they size their controls in the window's font.
  TabSheet_Characters = new TCharactersPage(PageControl_Parameters);
  TabSheet_Words = new TWordsPage(PageControl_Parameters);
  PageControl_Parameters->addTab(TabSheet_Characters, QStringLiteral("&Characters"));
  PageControl_Parameters->addTab(TabSheet_Words, QStringLiteral("&Words"));
  SpinEdit_PasswordLength = TabSheet_Characters->SpinEdit_PasswordLength;
  CB_UseLowerLetters = TabSheet_Characters->CB_UseLowerLetters;
  CB_UseUpperLetters = TabSheet_Characters->CB_UseUpperLetters;
  CB_UseDigits = TabSheet_Characters->CB_UseDigits;
  CB_DoubleDigitProbability = TabSheet_Characters->CB_DoubleDigitProbability;
  CB_NoSimilarChars = TabSheet_Characters->CB_NoSimilarChars;
  CB_UseCustomChars = TabSheet_Characters->CB_UseCustomChars;
  Edit_CustomChars = TabSheet_Characters->Edit_CustomChars;
  CB_UseCustomFormat = TabSheet_Characters->CB_UseCustomFormat;
  CB_CustomFormat = TabSheet_Characters->CB_CustomFormat;
  CB_EachClassAtLeastOnce = TabSheet_Characters->CB_EachClassAtLeastOnce;
  SpinEdit_NumWords = TabSheet_Words->SpinEdit_NumWords;
  Edit_WordDelimiter = TabSheet_Words->Edit_WordDelimiter;
  ComboBox_WordListName = TabSheet_Words->ComboBox_WordListName;
  SpeedButton_SelectWordListFile = TabSheet_Words->SpeedButton_SelectWordListFile;
  ComboBox_WordCase = TabSheet_Words->ComboBox_WordCase;
  CheckBox_AddRandomDigitAndSymbol = TabSheet_Words->CheckBox_AddRandomDigitAndSymbol;

  SpinEdit_NumberOfPasswords = NewSpinEdit(central, "SpinEdit_NumberOfPasswords", 1, 1000, 5, 82);
  Label7 = NewLabel(central, "Label7", QStringLiteral("&Number of passwords:"), SpinEdit_NumberOfPasswords);

  BB_Generate = new QPushButton(central);
  BB_Generate->setObjectName(QStringLiteral("BB_Generate"));
  SetButtonIcon(BB_Generate, QStringLiteral(":/icons/generate.svg"));
  BindButtonToAction(BB_Generate, ActionGenerate);

  Bar_Strength = new TStrengthBar(central);
  Bar_Strength->setObjectName(QStringLiteral("Bar_Strength"));
  Label_Strength = NewLabel(central, "Label_Strength", QString(), nullptr);
  // Worked out from the parameters and the translated messages; no window text of its own.
  MarkTextAsFollowing(Label_Strength);
  Label_Strength->setTextFormat(Qt::PlainText);  // a word list's path is no markup
  Label_Strength->setWordWrap(true);
  Label_Strength->setAlignment(Qt::AlignLeading | Qt::AlignTop);
  // The line takes the column's width and never widens it; its height is set by fitParameterColumn.
  Label_Strength->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

  Memo_Passwords = new TPasswordList(central);
  Memo_Passwords->setAccessibleName(ToQString(ResString(rs::sGeneratedPasswords)));
  // The list gives up its width first, down to nothing, so the parameter column stays whole.
  Memo_Passwords->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

  layOut();

  setTabOrder(PageControl_Parameters, SpinEdit_NumberOfPasswords);
  setTabOrder(SpinEdit_NumberOfPasswords, BB_Generate);
  setTabOrder(BB_Generate, Memo_Passwords);
  TabSheet_Characters->SetTabOrder();
  TabSheet_Words->SetTabOrder();

  connect(SpeedButton_SelectWordListFile, &QToolButton::clicked, this, &TFormMain::SpeedButton_SelectWordListFileClick);

  // The shortcuts win over the controls' own key bindings (Ctrl+U deletes a text box's line):
  // every control, and every part of one that may hear a key first, asks this window.
  central->installEventFilter(this);
  for (QWidget* control : central->findChildren<QWidget*>()) control->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, &TFormMain::ActionSelectAllUpdate);
}

void TFormMain::layOut() {
  // Margins are spacings of the rows, never one-sided margins of a layout: the rows mirror
  // themselves right to left, their margins included.
  auto* numberRow = new QHBoxLayout;
  numberRow->setSpacing(0);
  numberRow->addSpacing(kMargin);
  numberRow->addWidget(Label7);
  numberRow->addWidget(SpinEdit_NumberOfPasswords);
  numberRow->addStretch(1);

  auto* strengthRow = new QHBoxLayout;
  strengthRow->setSpacing(kStrengthGap);
  strengthRow->addWidget(Bar_Strength, 0, Qt::AlignTop);
  strengthRow->addWidget(Label_Strength, 1);

  auto* parameterColumn = new QVBoxLayout;
  parameterColumn->setSpacing(0);
  parameterColumn->addWidget(PageControl_Parameters);
  parameterColumn->addSpacing(7);
  parameterColumn->addLayout(numberRow);
  parameterColumn->addSpacing(8);
  parameterColumn->addWidget(BB_Generate);
  parameterColumn->addSpacing(kStrengthGap);
  parameterColumn->addLayout(strengthRow);
  parameterColumn->addStretch(1);

  auto* client = new QHBoxLayout(m_clientArea);
  client->setContentsMargins(0, kMargin, 0, kMargin);
  client->setSpacing(0);
  client->addSpacing(kMargin);
  client->addLayout(parameterColumn);
  client->addSpacing(kColumnGap);
  client->addWidget(Memo_Passwords, 1);
  // The closing margin gives way before the list does.
  client->addSpacerItem(new QSpacerItem(kMargin, 0, QSizePolicy::Preferred, QSizePolicy::Minimum));
}

int TFormMain::fitParameterColumn() {
  const int labelWidth = std::max(kNumberLabelWidth, Label7->sizeHint().width() + kLabelGap);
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
  std::vector<std::string> samples = {
      ResString(rs::sNoPasswordCharacters),
      ResString(rs::sNoWordListSelected),
      ResString(rs::sWordListIsEmpty),
      FormatMessage(ResString(rs::sWordListFileNotFound), "eff_large.wordlist"),
  };
  const std::string strength =
      FormatMessage(ResString(rs::sStrength), {"99,999.9", ResString(rs::sStrengthVeryStrong)});
  for (const std::string& mismatch : ResPluralForms(rs::sFormatLengthMismatch))
    samples.push_back(strength + "\n" + FormatMessage(mismatch, {"99,999", "1,000"}));
  samples.push_back(FormatMessage(ResString(rs::sStrengthAtMost), {"99,999.9", ResString(rs::sStrengthVeryStrong)}));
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
      combo->lineEdit()->setAccessibleName(WithoutAccessKey(label->text()));
}

void TFormMain::createMenus() {
  const auto newMenu = [this](const char* Name, const QString& Caption) {
    auto* menu = menuBar()->addMenu(Caption);
    menu->setObjectName(QLatin1String(Name));
    connect(menu, &QMenu::aboutToShow, this, &TFormMain::ActionSelectAllUpdate);
    return menu;
  };
  MI_File = newMenu("MI_File", QStringLiteral("&File"));
  AddMenuItem(MI_File, "MI_SavePasswords", ActionSavePasswords);
  MI_File->addSeparator();
  AddMenuItem(MI_File, "MI_Settings", ActionSettings);
  MI_File->addSeparator();
  AddMenuItem(MI_File, "MI_Close", ActionClose);

  MI_Actions = newMenu("MI_Actions", QStringLiteral("&Actions"));
  AddMenuItem(MI_Actions, "MI_Generate", ActionGenerate);
  AddMenuItem(MI_Actions, "MI_CopyPassword", ActionCopyPassword);
  MI_Actions->addSeparator();
  AddMenuItem(MI_Actions, "MI_CheckUniqueness", ActionCheckUniqueness);
  AddMenuItem(MI_Actions, "MI_UpperCase", ActionUpperCase);
  AddMenuItem(MI_Actions, "MI_LowerCase", ActionLowerCase);
  AddMenuItem(MI_Actions, "MI_RandomCase", ActionRandomCase);

  MI_Language = newMenu("MI_Language", QStringLiteral("&Language"));

  MI_HelpMenu = newMenu("MI_HelpMenu", QStringLiteral("&Help"));
  AddMenuItem(MI_HelpMenu, "MI_Help", ActionHelp);
  AddMenuItem(MI_HelpMenu, "MI_Forum", ActionForum);
  MI_HelpMenu->addSeparator();
  AddMenuItem(MI_HelpMenu, "MI_VersionHistory", ActionVersionHistory);
  AddMenuItem(MI_HelpMenu, "MI_About", ActionAbout);
}

void TFormMain::scrollTheControls() {
  auto* scroller = new QScrollArea(this);
  scroller->setObjectName(QStringLiteral("ClientScroller"));
  scroller->setFrameShape(QFrame::NoFrame);
  scroller->setWidgetResizable(true);
  scroller->setWidget(takeCentralWidget());
  setCentralWidget(scroller);
}

int TFormMain::heightTheScreenAllows() const {
  // The frame is not known before the window is shown: a title bar's height stands for it.
  const int frame = std::max(frameGeometry().height() - geometry().height(),
                             style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));
  return std::max(screen()->availableGeometry().height() - frame, 1);
}

void TFormMain::FormCreate() {
  // Lay the controls out at the design size first: the list's left edge is only known then.
  if (layout()) layout()->activate();
  m_clientArea->layout()->activate();
  // The list may give up all its width, on whichever side it is.
  const int minimumWidth = minimumSizeHint().width();
  // Never taller than the screen offers, so that the title and the menus stay in reach: the list
  // gives way, and the controls scroll.
  const int allowed = heightTheScreenAllows();
  if (height() > allowed) {
    scrollTheControls();
    layout()->activate();  // the window's minimum follows the scroll area's
    resize(width(), allowed);
  }
  setMinimumHeight(height());
  setMinimumWidth(std::min(minimumWidth, screen()->availableGeometry().width()));

  TabSheet_Words->FillLists();
  SetGeneratorType(1);

  m_location = AttachLocationTracker(Settings.FormLocation, this);
  bindSettings();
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

void TFormMain::bindSettings() {
  const auto box = [](QCheckBox* Box) {
    return TSettingControl{[Box](const TSettingValue& Value) { Box->setChecked(std::get<bool>(Value)); },
                           [Box] { return TSettingValue(Box->isChecked()); }};
  };
  const auto number = [](QSpinBox* Spin) {
    return TSettingControl{[Spin](const TSettingValue& Value) { Spin->setValue(std::get<int32_t>(Value)); },
                           [Spin] { return TSettingValue(Spin->value()); }};
  };
  const auto text = [](QLineEdit* Edit) {
    return TSettingControl{
        [Edit](const TSettingValue& Value) { Edit->setText(ToQString(std::get<std::string>(Value))); },
        [Edit] { return TSettingValue(FromQString(Edit->text())); }};
  };
  const auto editText = [](QComboBox* Combo) {
    return TSettingControl{
        [Combo](const TSettingValue& Value) { Combo->setEditText(ToQString(std::get<std::string>(Value))); },
        [Combo] { return TSettingValue(FromQString(Combo->currentText())); }};
  };
  // In the order they are shown: the texts go in before their check boxes, so the saved states
  // win over the change handlers.
  m_settingControls = {
      {"GeneratorType",
       {[this](const TSettingValue& Value) { SetGeneratorType(std::get<int32_t>(Value)); },
        [this] { return TSettingValue(GetGeneratorType()); }}},
      {"PasswordLength", number(SpinEdit_PasswordLength)},
      {"NumberOfPasswords", number(SpinEdit_NumberOfPasswords)},
      {"UseLowerLetters", box(CB_UseLowerLetters)},
      {"UseUpperLetters", box(CB_UseUpperLetters)},
      {"UseDigits", box(CB_UseDigits)},
      {"DoubleDigitProbability", box(CB_DoubleDigitProbability)},
      {"NoSimilarChars", box(CB_NoSimilarChars)},
      {"CustomChars", text(Edit_CustomChars)},
      {"CustomFormat", editText(CB_CustomFormat)},
      {"UseCustomChars", box(CB_UseCustomChars)},
      {"UseCustomFormat", box(CB_UseCustomFormat)},
      {"WordListName", editText(ComboBox_WordListName)},
      {"NumberOfWords", number(SpinEdit_NumWords)},
      {"WordDelimiter", text(Edit_WordDelimiter)},
      {"WordCase",
       {[this](const TSettingValue& Value) {
          TabSheet_Words->SetWordCase(static_cast<TPwdGenCase>(std::get<int32_t>(Value)));
        },
        [this] { return TSettingValue(int32_t(TabSheet_Words->WordCase())); }}},
      {"AddRandomDigitAndSymbol", box(CheckBox_AddRandomDigitAndSymbol)},
      {"EachClassAtLeastOnce", box(CB_EachClassAtLeastOnce)},
  };
}

void TFormMain::LoadFromSettings() {
  for (const auto& [key, control] : m_settingControls)
    if (const std::optional<TSettingValue> value = ParamValue(Settings, key)) control.Show(*value);
}

void TFormMain::SaveToSettings() {
  for (const auto& [key, control] : m_settingControls) SetParamValue(Settings, key, control.Take());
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
  TPwdGenParams params = Settings;
  for (const auto& [key, control] : m_settingControls) SetParamValue(params, key, control.Take());
  return BoundedForGeneration(params);
}

void TFormMain::connectStrength() {
  m_strengthLive = true;
  const auto update = [this] { UpdateStrength(); };
  connect(PageControl_Parameters, &QTabWidget::currentChanged, this, update);
  for (QSpinBox* spin : {SpinEdit_PasswordLength, SpinEdit_NumWords})
    connect(spin, &QSpinBox::valueChanged, this, update);
  for (QCheckBox* box :
       {CB_UseLowerLetters, CB_UseUpperLetters, CB_UseDigits, CB_DoubleDigitProbability, CB_NoSimilarChars,
        CB_UseCustomChars, CB_UseCustomFormat, CB_EachClassAtLeastOnce, CheckBox_AddRandomDigitAndSymbol})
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
  m_noticeTimer->stop();  // a change of the controls says more than a notice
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
  std::string text = FormatMessage(ResString(figure.UpperBound ? rs::sStrengthAtMost : rs::sStrength),
                                   {FromQString(locale.toString(RoundedBits(figure.Bits), 'f', 1)), word});
  if (figure.UsesFormat && figure.Format.Mismatch(params.PasswordLength))
    text += '\n' +
            FormatMessage(ResPluralString(rs::sFormatLengthMismatch, static_cast<unsigned long>(figure.Format.Asked)),
                          {FromQString(locale.toString(static_cast<qlonglong>(figure.Format.Asked))),
                           FromQString(locale.toString(params.PasswordLength))});
  Label_Strength->setText(ToQString(text));
  Label_Strength->setToolTip(figure.UpperBound ? ToQString(ResString(rs::sStrengthUpperBound)) : QString());
  Bar_Strength->SetFilled(static_cast<int>(level) + 1);
  Bar_Strength->setAccessibleName(ToQString(word));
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
    // The keyboard starts on Generate, and shows where it is before the first key: styles draw the
    // focus only once the keyboard has moved it.
    BB_Generate->setFocus(Qt::ActiveWindowFocusReason);
    setAttribute(Qt::WA_KeyboardFocusChange);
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
  if (Event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(Event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Enter in a number box takes the number typed and generates, as F5 does.
    for (QSpinBox* spin : {SpinEdit_PasswordLength, SpinEdit_NumWords, SpinEdit_NumberOfPasswords})
      if (enter && Watched == spin && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        spin->interpretText();
        ActionGenerate->trigger();
        return true;
      }
  }
  return QMainWindow::eventFilter(Watched, Event);
}

std::vector<std::string> TFormMain::PasswordLines() const {
  return Memo_Passwords->Lines();
}

void TFormMain::ActionGenerateExecute() {
  const TPwdGenParams params = ParamsFromControls();
  const TBusyCursor busy;
  const TUpdatesSuspended suspended(Memo_Passwords);
  std::vector<std::string> lines;
  TMessageBoxSink messages(this);
  if (GeneratePasswords(params, lines, messages)) Memo_Passwords->ShowLines(lines);
}

void TFormMain::ActionCheckUniquenessExecute() {
  std::string duplicate;
  if (LinesAreUnique(PasswordLines(), true, duplicate))
    ShowInformationBox(this, ResString(rs::sPasswordsAreUnique));
  else
    ShowWarningBox(this, ResString(rs::sFoundDuplicated) + "\r\n\r\n" + duplicate);
}

void TFormMain::ActionUpperCaseExecute() {
  Memo_Passwords->ChangeLines(&ListToUpper);
}

void TFormMain::ActionLowerCaseExecute() {
  Memo_Passwords->ChangeLines(&ListToLower);
}

void TFormMain::ActionRandomCaseExecute() {
  Memo_Passwords->ChangeLines(&ListToRandomCase);
}

void TFormMain::ActionSavePasswordsExecute() {
  const QString suffix = QStringLiteral("txt");
  const QString filter = ToQtDialogFilter(
      BuildDialogFilter({ResString(rs::sFilterTextFiles), ResString(rs::sFilterAllFiles)}, {"*.txt", "*.*"}));
  // The program's own folder is seldom one the user can write to: the first save starts among
  // the user's documents.
  if (m_saveDialogFolder.isEmpty()) m_saveDialogFolder = DefaultSaveFolder();
  const std::optional<QString> chosen = askSaveFileName(m_saveDialogFolder, filter, suffix);
  if (!chosen || chosen->isEmpty()) return;
  const QString path = WithDefaultSuffix(*chosen, suffix);
  const std::vector<std::string> lines = PasswordLines();
  SavePasswordList(FromQString(path), lines, Settings.LineBreak);
  m_saveDialogFolder = QFileInfo(path).absolutePath();
  showNotice(FormatMessage(ResPluralString(rs::sSavedPasswords, static_cast<unsigned long>(lines.size())),
                           {FromQString(InterfaceLocale().toString(static_cast<qulonglong>(lines.size()))),
                            FromQString(QDir::toNativeSeparators(path))}));
}

void TFormMain::ActionCopyPasswordExecute() {
  Memo_Passwords->CopyCurrentPassword();
}

void TFormMain::showNotice(const std::string& Text) {
  Label_Strength->setText(ToQString(Text));
  Label_Strength->setToolTip(Label_Strength->text());  // a long path may not fit
  Bar_Strength->SetFilled(0);
  Bar_Strength->setAccessibleName(QString());
  m_noticeTimer->start();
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
  std::string message = ResString(rs::sLanguageChanged) + "\r\n\r\n" + ResString(rs::sRestartForLanguage) + "\r\n";
  // Autodetect and Original (English) have no entry in the catalogue.
  if (TLanguageInfo info; Languages.FindLanguage(LangCode, info)) {
    message += "\r\n" + FormatMessage(ResString(rs::sLanguageName), GetLanguageCaption(info));
    if (!info.Translators.empty())
      message += "\r\n" + FormatMessage(ResString(rs::sLanguageTranslators), info.Translators);
  }
  ShowInformationBox(this, std::string(StripControls(message)));
}

std::optional<QString> TFormMain::askSaveFileName(const QString& Folder, const QString& Filter,
                                                  const QString& DefaultSuffix) {
  return AskSaveFileName(this, Folder, Filter, DefaultSuffix);
}

std::optional<QString> TFormMain::askOpenFileName(const QString& Folder, const QString& Filter) {
  return AskOpenFileName(this, Folder, Filter);
}
