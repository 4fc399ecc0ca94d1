#include "ui/uInteractiveRun.h"

#include <QIcon>
#include <memory>

#include "app/uProgram.h"
#include "ui/fAbout.h"
#include "ui/fMain.h"
#include "ui/fSettings.h"
#include "ui/uApplication.h"
#include "ui/uMessageBoxes.h"

int RunInteractive(int& argc, char** argv) {
  const std::optional<std::string> settingsError = StartUp();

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
