#include "ui/uClipboardServer.h"

#include <signal.h>
#include <unistd.h>

#include <QClipboard>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QRasterWindow>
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

constexpr int kConfirmTimeoutMs = 2000;

// Runs the event loop until Condition holds or Milliseconds have passed.
template <typename TCondition>
bool waitUntil(TCondition Condition, int Milliseconds) {
  QDeadlineTimer deadline(Milliseconds);
  while (!Condition() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  return Condition();
}

// Secret text whose first reader gets nothing. GNOME keeps a copy of every new clipboard text,
// read the moment the text is set, and puts it back once the clipboard's owner has gone; the
// server, which may not empty the clipboard without the focus, leaves it an empty copy instead of
// the passwords. Programs that paste later get the text.
class TTextKeptFromFirstReader : public QMimeData {
 public:
  explicit TTextKeptFromFirstReader(const QString& Text) { SetSecretText(*this, Text); }
  // From now on, the first request for text is answered with nothing.
  void Arm() { m_armed = true; }

 protected:
  QVariant retrieveData(const QString& Type, QMetaType Kind) const override {
    if (m_armed && Type.startsWith(QLatin1String("text/plain"))) {
      m_armed = false;
      return QByteArray();
    }
    return QMimeData::retrieveData(Type, Kind);
  }

 private:
  mutable bool m_armed = false;
};

// A small window that holds the focus while it is shown.
class TFocusWindow {
 public:
  TFocusWindow() {
    m_window.setFlags(Qt::Window | Qt::FramelessWindowHint);
    m_window.setTitle(QStringLiteral("Quenvar"));
    m_window.resize(1, 1);
  }
  bool Take() {
    m_window.show();
    m_window.requestActivate();
    return waitUntil([this] { return m_window.isActive(); }, kConfirmTimeoutMs);
  }
  void Release() { m_window.hide(); }

 private:
  QRasterWindow m_window;
};

// Serves through the compositor's data-control, which needs no window and no focus: until another
// program takes the clipboard over, or the time is up and the clipboard is emptied.
int serveThroughDataControl(TDataControl& Control, const std::string& Text, int ClearAfterSeconds, int ReadyFd) {
  // A reader that goes away while it is being served must not end the server.
  signal(SIGPIPE, SIG_IGN);
  std::string reason;
  if (!Control.Offer(Text, reason)) {
    report(ReadyFd, "E" + reason);
    return 1;
  }
  report(ReadyFd, "K");
  using TClock = std::chrono::steady_clock;
  const auto clearAt = TClock::now() + std::chrono::seconds(ClearAfterSeconds);
  while (Control.Owns()) {
    int wait = -1;
    if (ClearAfterSeconds > 0) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(clearAt - TClock::now()).count();
      if (left <= 0) {
        Control.ClearIfOwned();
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
  // GNOME offers no data-control and lets only the client with the focus change the clipboard.
  // Through X11 (XWayland) a client may at any time, and the desktop passes the text on; without
  // XWayland the server shows a small window for as long as it takes the clipboard or empties it.
  bool needsFocus = false;
  if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    if (const std::unique_ptr<TDataControl> control = TDataControl::Connect(reason))
      return serveThroughDataControl(*control, std::string(Text, Size), ClearAfterSeconds, ReadyFd);
    needsFocus = qEnvironmentVariableIsEmpty("DISPLAY");
    qputenv("QT_QPA_PLATFORM", needsFocus ? "wayland" : "xcb");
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
  TFocusWindow focus;
  if (needsFocus && !focus.Take()) {
    report(ReadyFd, "Ethe desktop gave the clipboard server no focus, which it needs to take the clipboard");
    return 1;
  }
  // On Wayland the compositor confirms a new selection by announcing it to the client with the
  // focus; X11 answers at once.
  int announcements = 0;
  const QMetaObject::Connection counting = QObject::connect(
      clipboard, &QClipboard::changed, &application, [&announcements](QClipboard::Mode Mode) {
        if (Mode == QClipboard::Clipboard) ++announcements;
      });
  const QString text = QString::fromUtf8(Text, static_cast<qsizetype>(Size));
  if (needsFocus) {
    auto* data = new TTextKeptFromFirstReader(text);
    clipboard->setMimeData(data, QClipboard::Clipboard);
    data->Arm();
    waitUntil([&] { return announcements > 1 || !clipboard->ownsClipboard(); }, kConfirmTimeoutMs);
  } else {
    PutTextOnClipboard(text);
  }
  QObject::disconnect(counting);
  focus.Release();
  if (!clipboard->ownsClipboard() || (needsFocus && announcements < 2)) {
    report(ReadyFd, needsFocus ? "Ethe desktop did not take the text as the clipboard"
                               : "Eanother program holds the clipboard");
    return 1;
  }
  QObject::connect(clipboard, &QClipboard::changed, &application, [clipboard](QClipboard::Mode mode) {
    if (mode == QClipboard::Clipboard && !clipboard->ownsClipboard()) QGuiApplication::quit();
  });
  if (ClearAfterSeconds > 0) {
    // Emptied before leaving: an owner that leaves with the text would hand it to a clipboard
    // manager that asks for it. Without the focus the clipboard cannot be emptied; the server
    // leaves, and GNOME puts back its empty copy.
    QTimer::singleShot(std::chrono::seconds(ClearAfterSeconds), Qt::PreciseTimer, &application,
                       [clipboard, needsFocus] {
                         if (!needsFocus && clipboard->ownsClipboard()) clipboard->clear(QClipboard::Clipboard);
                         QGuiApplication::quit();
                       });
  }
  report(ReadyFd, "K");
  return QGuiApplication::exec();
}
