#include "ui/uClipboardServer.h"

#include <unistd.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>
#include <chrono>
#include <string>

#include "ui/uClipboard.h"
#include "ui/uDisplay.h"

namespace {

void report(int Fd, const std::string& Message) {
  const char* data = Message.data();
  size_t left = Message.size();
  while (left > 0) {
    const ssize_t n = ::write(Fd, data, left);
    if (n <= 0) break;
    data += n;
    left -= static_cast<size_t>(n);
  }
  ::close(Fd);
}

}  // namespace

int ServeClipboard(const char* Text, size_t Size, int ClearAfterSeconds, int ReadyFd) {
  // A window-less process may not set the clipboard on Wayland; through X11 (XWayland on a Wayland
  // desktop) it may, and the desktop passes the text on.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "xcb");
  std::string reason;
  if (!DisplayReachable(reason)) {
    report(ReadyFd, "E" + reason);
    return 1;
  }
  int argc = 1;
  char name[] = "quenvar";
  char* argv[] = {name, nullptr};
  QGuiApplication application(argc, argv);
  QClipboard* clipboard = QGuiApplication::clipboard();
  PutTextOnClipboard(QString::fromUtf8(Text, static_cast<qsizetype>(Size)));
  if (!clipboard->ownsClipboard()) {
    report(ReadyFd, "Eanother program holds the clipboard");
    return 1;
  }
  QObject::connect(clipboard, &QClipboard::changed, &application, [clipboard](QClipboard::Mode mode) {
    if (mode == QClipboard::Clipboard && !clipboard->ownsClipboard()) QGuiApplication::quit();
  });
  if (ClearAfterSeconds > 0) {
    // Emptied before leaving: an owner that leaves with the text would hand it to a clipboard
    // manager that asks for it.
    QTimer::singleShot(std::chrono::seconds(ClearAfterSeconds), Qt::PreciseTimer, &application, [clipboard] {
      if (clipboard->ownsClipboard()) clipboard->clear(QClipboard::Clipboard);
      QGuiApplication::quit();
    });
  }
  report(ReadyFd, "K");
  return QGuiApplication::exec();
}
