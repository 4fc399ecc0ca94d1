#include "ui/uClipboardServer.h"

#include <signal.h>
#include <unistd.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>
#include <chrono>
#include <memory>
#include <string>

#include "ui/uClipboard.h"
#include "ui/uDataControl.h"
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

// Serves through the compositor's data-control, which needs no window and no focus: until another
// program takes the clipboard over, or the time is up and the clipboard is emptied.
int serveThroughDataControl(TDataControl& Control, const std::string& Text, int ClearAfterSeconds, int ReadyFd) {
  // A reader that goes away while it is being served must not end the server.
  signal(SIGPIPE, SIG_IGN);
  std::string reason;
  if (!Control.Offer(TDataControl::TSelection::Clipboard, Text, reason)) {
    report(ReadyFd, "E" + reason);
    return 1;
  }
  report(ReadyFd, "K");
  using TClock = std::chrono::steady_clock;
  const auto clearAt = TClock::now() + std::chrono::seconds(ClearAfterSeconds);
  while (Control.Owns(TDataControl::TSelection::Clipboard)) {
    int wait = -1;
    if (ClearAfterSeconds > 0) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(clearAt - TClock::now()).count();
      if (left <= 0) {
        Control.ClearIfOwned(TDataControl::TSelection::Clipboard);
        break;
      }
      wait = static_cast<int>(left);
    }
    if (!Control.Dispatch(wait)) break;
  }
  return 0;
}

}  // namespace

int ServeClipboard(const char* Text, size_t Size, int ClearAfterSeconds, int ReadyFd) {
  std::string reason;
  if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    if (const std::unique_ptr<TDataControl> control = TDataControl::Connect(reason))
      return serveThroughDataControl(*control, std::string(Text, Size), ClearAfterSeconds, ReadyFd);
    // Without data-control a Wayland client may set the clipboard only while it has the focus;
    // through X11 (XWayland) it may at any time, and the desktop passes the text on.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
      report(ReadyFd, "E" + reason + ", and there is no X display to reach the clipboard through");
      return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
  } else if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "xcb");
  }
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
