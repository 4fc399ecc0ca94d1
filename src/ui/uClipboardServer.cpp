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
#include "ui/uDisplay.h"
#include "ui/uWaylandClipboard.h"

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

// Serves the clipboard of a Wayland compositor until another program takes it over, or the time is
// up and the clipboard is emptied.
int serveWayland(TWaylandClipboard& Clipboard, const std::string& Text, int ClearAfterSeconds, int ReadyFd) {
  // A reader that goes away while it is being served must not end the server.
  signal(SIGPIPE, SIG_IGN);
  std::string reason;
  if (!Clipboard.Offer(Text, reason)) {
    report(ReadyFd, "E" + reason);
    return 1;
  }
  report(ReadyFd, "K");
  using TClock = std::chrono::steady_clock;
  const auto clearAt = TClock::now() + std::chrono::seconds(ClearAfterSeconds);
  while (Clipboard.Owns()) {
    int wait = -1;
    if (ClearAfterSeconds > 0) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(clearAt - TClock::now()).count();
      if (left <= 0) {
        Clipboard.ClearIfOwned();
        break;
      }
      wait = static_cast<int>(left);
    }
    if (!Clipboard.Dispatch(wait)) break;
  }
  return 0;
}

}  // namespace

int ServeClipboard(const char* Text, size_t Size, int ClearAfterSeconds, int ReadyFd) {
  std::string reason;
  if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    // GNOME offers no data-control and lets only the client with the focus change the clipboard.
    // Through X11 (XWayland) a client may at any time, and GNOME passes the text on; without
    // XWayland a small window takes the focus for a moment.
    if (qEnvironmentVariableIsEmpty("DISPLAY") || WaylandOffersDataControl()) {
      const std::unique_ptr<TWaylandClipboard> clipboard = TWaylandClipboard::Connect(reason);
      if (!clipboard) {
        report(ReadyFd, "E" + reason);
        return 1;
      }
      return serveWayland(*clipboard, std::string(Text, Size), ClearAfterSeconds, ReadyFd);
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
