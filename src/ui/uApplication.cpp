/*
 * Sets up the application object with its names, desktop identity and clipboard guard, and turns
 * exceptions that escape event handling into warning boxes.
 */
#include "ui/uApplication.h"

#include <QWidget>
#include <exception>

#include "info/uProductInfo.h"
#include "ui/uClipboard.h"
#include "ui/uMessageBoxes.h"

namespace {
QString appStreamId() {
  // The size is passed along, so the id needs no terminating null.
  return QString::fromUtf8(AppStreamId.data(), static_cast<qsizetype>(AppStreamId.size()));
}
}  // namespace

void IdentifyToDesktop() {
  QGuiApplication::setDesktopFileName(appStreamId());
  QApplication::setWindowIcon(ProgramWindowIcon());
}

QIcon ProgramWindowIcon() {
  return QIcon::fromTheme(appStreamId(), QIcon(QStringLiteral(":/icons/quenvar.svg")));
}

TQuenvarApplication::TQuenvarApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("Quenvar"));
  setOrganizationName(QStringLiteral("Morlaq"));
  IdentifyToDesktop();
  // As the connection's context, this object ends the clipboard handler when it is destroyed.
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
  // Reached only after an exception: the event is reported as not handled.
  return false;
}
