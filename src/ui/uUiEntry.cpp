// The entry points the executable looks up in the window library.
#include "ui/uUiEntry.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <exception>
#include <string>

#include "ui/uClipboardServer.h"
#include "ui/uDisplay.h"
#include "ui/uInteractiveRun.h"
#include "ui/uMessageBoxes.h"

#define QUENVAR_UI_EXPORT extern "C" __attribute__((visibility("default")))

QUENVAR_UI_EXPORT int QuenvarRunWindows(int argc, char** argv) {
  std::string reason;
  if (!DisplayReachable(reason)) {
    std::fprintf(stderr, "quenvar: the window cannot be shown: %s; use --file PATH to write a list of passwords\n",
                 reason.c_str());
    return 4;
  }
  try {
    return RunInteractive(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "quenvar: %s\n", error.what());
    return 4;
  }
}

QUENVAR_UI_EXPORT void QuenvarShowWarningBox(const char* message) {
  std::string reason;
  if (!DisplayReachable(reason)) return;
  int argc = 1;
  char name[] = "quenvar";
  char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  ShowWarningBox(nullptr, message);
}

QUENVAR_UI_EXPORT int QuenvarServeClipboard(const char* text, size_t size, int ready_fd) {
  try {
    return ServeClipboard(text, size, ready_fd);
  } catch (...) {
    return 1;
  }
}
