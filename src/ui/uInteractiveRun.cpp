#include "ui/uInteractiveRun.h"

#include <QIcon>
#include <memory>

#include "app/uProgram.h"
#include "i18n/uLanguages.h"
#include "i18n/uTranslationKit.h"
#include "storage/uSettings.h"
#include "ui/fAbout.h"
#include "ui/fMain.h"
#include "ui/fSettings.h"
#include "ui/uApplication.h"
#include "ui/uMessageBoxes.h"

int RunInteractive(int& argc, char** argv) {
  const std::optional<std::string> settingsError = StartUp();
  // The language in force, which the Language menu checks. Translations are not loaded yet: the
  // program speaks English whatever is chosen.
  Languages.SetLanguageCode(
      ChooseTranslation(Settings.LanguageCode, Settings.BiDiCode, std::vector<std::string>(argv + 1, argv + argc))
          .LanguageCode);

  TQuenvarApplication application(argc, argv);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quenvar.svg")));
  if (settingsError)
    ShowWarningBox(
        nullptr, *settingsError + "\r\n\r\nQuenvar goes on with the default settings and will not replace that file.");

  // Created hidden, in this order; the main window owns the other two.
  std::unique_ptr<TFormMain> mainWindow(FormMain = new TFormMain);
  FormAbout = new TFormAbout(FormMain);
  FormSettings = new TFormSettings(FormMain);

  FormMain->show();
  QApplication::exec();

  if (const std::optional<std::string> saveFailure = ShutDown(settingsError)) ShowWarningBox(nullptr, *saveFailure);
  return 0;
}
