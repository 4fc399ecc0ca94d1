/*
 * Names the application and delivers events inside a try block, so that an exception from a
 * handler ends in a message box.
 */
#include "ui/uApplication.h"

#include <QWidget>
#include <exception>

#include "ui/uClipboard.h"
#include "ui/uMessageBoxes.h"

TQuenvarApplication::TQuenvarApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("Quenvar"));
  setOrganizationName(QStringLiteral("Morlaq"));
  // The installed menu entry's name: Wayland compositors and docks match the window to it.
  setDesktopFileName(QStringLiteral("quenvar"));
  // Needs the finished QApplication base, without which there is no clipboard.
  KeepClipboardTextSecret(this);
}

bool TQuenvarApplication::notify(QObject* Receiver, QEvent* Event) {
  try {
    return QApplication::notify(Receiver, Event);
  } catch (const std::exception& error) {
    ShowWarningBox(activeWindow(), error.what());
  } catch (...) {
    ShowWarningBox(activeWindow(), "An unexpected error occurred.");
  }
  // Reached only after an exception: the event counts as not handled.
  return false;
}
