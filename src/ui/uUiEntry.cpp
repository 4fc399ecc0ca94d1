// The entry points the executable looks up in the window library. No exception may leave them: the
// executable has its own C++ runtime and could not catch it.
#include "ui/uUiEntry.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/uMessages.h"
#include "app/uProgram.h"
#include "i18n/uResourceStrings.h"
#include "i18n/uTranslationKit.h"
#include "storage/uSettings.h"
#include "ui/uApplication.h"
#include "ui/uClipboard.h"
#include "ui/uClipboardServer.h"
#include "ui/uDisplay.h"
#include "ui/uInteractiveRun.h"
#include "ui/uLanguageMenu.h"
#include "ui/uMessageBoxes.h"

#define QUENVAR_UI_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr int kWindowsFailed = 4;

void reportError(const std::string& Message) {
  TStandardErrorSink().ShowError(Message);
}

}  // namespace

QUENVAR_UI_EXPORT int QuenvarRunWindows(int argc, char** argv) {
  try {
    ChooseWindowPlatform();
    std::string reason;
    if (!DisplayReachable(reason)) {
      // Said in the language the window would have spoken.
      (void)StartUp();
      (void)InitTranslation(Settings.LanguageCode, Settings.BiDiCode, std::vector<std::string>(argv + 1, argv + argc),
                            LanguagesFolder());
      reportError(FormatMessage(ResString(rs::sWindowCannotBeShown), reason));
      return kWindowsFailed;
    }
    return RunInteractive(argc, argv);
  } catch (const std::exception& error) {
    reportError(error.what());
  } catch (...) {
    reportError("an unexpected error ended the windows");
  }
  return kWindowsFailed;
}

QUENVAR_UI_EXPORT void QuenvarShowWarningBox(const char* message, const char* language_code, const char* bidi_code,
                                              int argc, const char* const* argv) {
  // The message was already written to standard error; a box that cannot be shown only says so.
  try {
    ChooseWindowPlatform();
    std::string reason;
    if (!DisplayReachable(reason)) return;
    int applicationArgc = 1;
    char name[] = "quenvar";
    char* applicationArgv[] = {name, nullptr};
    QApplication application(applicationArgc, applicationArgv);
    IdentifyToDesktop();
    KeepClipboardTextSecret(&application);
    ShowBatchWarningBox(message, language_code, bidi_code, std::vector<std::string>(argv, argv + argc));
  } catch (const std::exception& error) {
    reportError(error.what());
  } catch (...) {
    reportError("the warning box could not be shown");
  }
}

QUENVAR_UI_EXPORT int QuenvarServeClipboard(const char* text, size_t size, int clear_after_seconds, int ready_fd) {
  // The server's process ends with this result, and the caller learns of a failure from the ready
  // pipe closing without an answer.
  try {
    return ServeClipboard(text, size, clear_after_seconds, ready_fd);
  } catch (...) {
    return 1;
  }
}
