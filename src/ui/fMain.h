#pragma once
#include <QMainWindow>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/uGenerationRun.h"
#include "app/uStrengthMeter.h"
#include "engine/uPasswordGenerator.h"
#include "storage/uSettings.h"
#include "ui/uCharactersPage.h"
#include "ui/uPasswordList.h"
#include "ui/uWordsPage.h"

class QAction;
class QTimer;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TClipboardClearer;
class TQtLocatableForm;
class TStrengthBar;

// The working window: the parameters of both generators on the left, the password list on the
// right, and the commands in the main menu and on shortcuts.
class TFormMain : public QMainWindow {
  Q_OBJECT

 public:
  explicit TFormMain(QWidget* Parent = nullptr);
  ~TFormMain() override;

  QTabWidget* PageControl_Parameters;
  TCharactersPage* TabSheet_Characters;
  TWordsPage* TabSheet_Words;
  // The controls of the two pages, named here as well.
  QSpinBox* SpinEdit_PasswordLength;
  QCheckBox* CB_UseLowerLetters;
  QCheckBox* CB_UseUpperLetters;
  QCheckBox* CB_UseDigits;
  QCheckBox* CB_DoubleDigitProbability;
  QCheckBox* CB_NoSimilarChars;
  QCheckBox* CB_UseCustomChars;
  QLineEdit* Edit_CustomChars;
  QCheckBox* CB_UseCustomFormat;
  QComboBox* CB_CustomFormat;
  QCheckBox* CB_EachClassAtLeastOnce;
  QSpinBox* SpinEdit_NumWords;
  QLineEdit* Edit_WordDelimiter;
  QComboBox* ComboBox_WordListName;
  QToolButton* SpeedButton_SelectWordListFile;
  QComboBox* ComboBox_WordCase;
  QCheckBox* CheckBox_AddRandomDigitAndSymbol;
  QLabel* Label7;
  QSpinBox* SpinEdit_NumberOfPasswords;
  QPushButton* BB_Generate;
  // The strength of the parameters shown, or why nothing can be generated with them.
  TStrengthBar* Bar_Strength;
  QLabel* Label_Strength;
  TPasswordList* Memo_Passwords;

  QAction* ActionSelectAll;
  QAction* ActionGenerate;
  QAction* ActionCopyPassword;
  QAction* ActionClose;
  QAction* ActionSavePasswords;
  QAction* ActionCheckUniqueness;
  QAction* ActionUpperCase;
  QAction* ActionLowerCase;
  QAction* ActionRandomCase;
  QAction* ActionHelp;
  QAction* ActionForum;
  QAction* ActionVersionHistory;
  QAction* ActionAbout;
  QAction* ActionSettings;

  QMenu* MI_File;
  QMenu* MI_Actions;
  QMenu* MI_Language;
  QMenu* MI_HelpMenu;

  void LoadFromSettings();
  void SaveToSettings();
  int32_t GetGeneratorType() const;
  void SetGeneratorType(int32_t Type);
  TPwdGenParams ParamsFromControls() const;

  // The password list as lines: the text split at line breaks; a final line break ends the last
  // line and starts no new one.
  std::vector<std::string> PasswordLines() const;

 public slots:
  void ActionGenerateExecute();
  void ActionCopyPasswordExecute();
  void ActionCheckUniquenessExecute();
  void ActionUpperCaseExecute();
  void ActionLowerCaseExecute();
  void ActionRandomCaseExecute();
  void ActionSavePasswordsExecute();
  void ActionSelectAllExecute();
  void ActionSelectAllUpdate();
  void ActionCloseExecute();
  void ActionSettingsExecute();
  void ActionAboutExecute();
  void ActionVersionHistoryExecute();
  void ActionHelpExecute();
  void ActionForumExecute();
  void SpeedButton_SelectWordListFileClick();
  void UpdateStrength();
  void LanguageSelected(const std::string& LangCode);
  void HowToTranslate();

 protected:
  // The file dialogs; tests replace them. Each returns the chosen path, or nothing when the user
  // cancels.
  // The save dialog starts in Folder.
  virtual std::optional<QString> askSaveFileName(const QString& Folder, const QString& Filter,
                                                 const QString& DefaultSuffix);
  virtual std::optional<QString> askOpenFileName(const QString& Folder, const QString& Filter);

  void closeEvent(QCloseEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void changeEvent(QEvent* Event) override;

 private:
  // Each generation parameter's control: how it shows the setting and gives it back. Loading,
  // saving and the parameters of a run all walk this binding, by the settings' keys.
  void bindSettings();
  void createActions();
  void createControls();
  void layOut();
  void createMenus();
  // Names that follow the translated texts of the controls they belong to.
  void nameControlsAfterTranslation();
  // Sizes the parameter column: its design size, grown where the font or a translation needs more
  // room. Returns the width it grew by.
  int fitParameterColumn();
  void FormCreate();
  void FormCloseQuery(bool& CanClose);
  void buildLanguageMenu();
  void connectStrength();
  QWidget* selectAllTarget() const;
  // The height the screen can show the window at, its frame included.
  int heightTheScreenAllows() const;
  // Puts the controls into a scroll area, for a screen too small for them.
  void scrollTheControls();
  // Says Text in the strength line's place for a few seconds, then the strength again.
  void showNotice(const std::string& Text);

  // Reads Path's word list on a thread of its own, unless one is being read; the strength line
  // is worked out again once it is there.
  void readWordListApart(const std::string& Path);
  void wordListRead(TWordListFile List);

  struct TSettingControl {
    std::function<void(const TSettingValue&)> Show;
    std::function<TSettingValue()> Take;
  };
  std::vector<std::pair<std::string_view, TSettingControl>> m_settingControls;
  TStrengthMeter m_strengthMeter{/*ReadListsApart=*/true};
  std::thread m_wordListReader;
  bool m_strengthLive = false;  // the controls are filled and followed
  TQtLocatableForm* m_location = nullptr;
  TClipboardClearer* m_clipboardClearer = nullptr;
  QString m_openDialogFolder;
  QString m_saveDialogFolder;  // the folder saved to last; empty before the first save
  QTimer* m_noticeTimer = nullptr;
  QWidget* m_clientArea = nullptr;  // the controls: the central widget, or in its scroll area
  bool m_shown = false;
};

extern TFormMain* FormMain;
