#include "ui/uInteractiveRun.h"

#include <memory>

#include "app/uProgram.h"
#include "i18n/uResourceStrings.h"
#include "storage/uSettings.h"
#include "ui/fAbout.h"
#include "ui/fMain.h"
#include "ui/fSettings.h"
#include "ui/uApplication.h"
#include "ui/uLanguageMenu.h"
#include "ui/uMessageBoxes.h"
#include "ui/uUiTranslation.h"

int RunInteractive(int& argc, char** argv) {
  const std::optional<std::string> settingsError = StartUp();
  const std::vector<std::string> arguments(argv + 1, argv + argc);

  TQuenvarApplication application(argc, argv);
  // Before the first window: each translates its texts as it is built.
  if (const std::optional<std::string> translationFailure =
          InitUiTranslation(Settings.LanguageCode, Settings.BiDiCode, arguments, LanguagesFolder()))
    ShowWarningBox(nullptr, *translationFailure);
  if (settingsError)
    ShowWarningBox(
        nullptr, *settingsError + "\r\n\r\n" + ResString(rs::sSettingsDefaultsKept));

  // Created hidden, in this order; the main window owns the other two.
  std::unique_ptr<TFormMain> mainWindow(FormMain = new TFormMain);
  FormAbout = new TFormAbout(FormMain);
  FormSettings = new TFormSettings(FormMain);

  FormMain->show();
  QApplication::exec();

  if (const std::optional<std::string> saveFailure = ShutDown(settingsError)) ShowWarningBox(nullptr, *saveFailure);
  return 0;
}

void ShowBatchWarningBox(const std::string& Message, const std::string& LanguageCode, const std::string& BiDiCode,
                         const std::vector<std::string>& Arguments) {
  // A translation that cannot be read was reported by the run already; the box is then English.
  (void)InitUiTranslation(LanguageCode, BiDiCode, Arguments, LanguagesFolder());
  ShowWarningBox(nullptr, Message);
}
