#include "ui/uClipboard.h"

#include <algorithm>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <chrono>

namespace {

const QString kPasswordManagerHint = QStringLiteral("x-kde-passwordManagerHint");

bool ownsMode(const QClipboard* Clipboard, QClipboard::Mode Mode) {
  switch (Mode) {
    case QClipboard::Clipboard:
      return Clipboard->ownsClipboard();
    case QClipboard::Selection:
      return Clipboard->ownsSelection();
    case QClipboard::FindBuffer:
      return Clipboard->ownsFindBuffer();
  }
  return false;
}

// Data of NewSecretTextData, known by its hint alone: the platform may add formats of its own to it
// (Wayland adds "text/plain;charset=utf-8"), and replacing it again would change the clipboard
// without end.
bool isSecretText(const QMimeData& Data) {
  return Data.hasFormat(kPasswordManagerHint);
}

}  // namespace

QMimeData* NewSecretTextData(const QString& Text) {
  auto* data = new QMimeData;
  data->setText(Text);
  data->setData(kPasswordManagerHint, QByteArrayLiteral("secret"));
  return data;
}

void PutTextOnClipboard(const QString& Text) {
  QGuiApplication::clipboard()->setMimeData(NewSecretTextData(Text), QClipboard::Clipboard);
}

void KeepClipboardTextSecret(QObject* Context) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  // Replaced while the change is still being made: no other program can ask for the text before.
  QObject::connect(clipboard, &QClipboard::changed, Context, [clipboard](QClipboard::Mode Mode) {
    if (!ownsMode(clipboard, Mode)) return;
    const QMimeData* data = clipboard->mimeData(Mode);
    if (!data || !data->hasText() || isSecretText(*data)) return;
    clipboard->setMimeData(NewSecretTextData(data->text()), Mode);
  });
}

TClipboardClearer::TClipboardClearer(std::function<int()> Seconds, QObject* Parent)
    : QObject(Parent), m_seconds(std::move(Seconds)) {
  for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
    QTimer& timer = pendingOf(mode)->Timer;
    timer.setSingleShot(true);
    // Never early: the user was told the number of seconds.
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, [this, mode] { clearIfStillHeld(mode); });
  }
  connect(QGuiApplication::clipboard(), &QClipboard::changed, this, &TClipboardClearer::changed);
}

void TClipboardClearer::ClearPending() {
  for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection})
    if (pendingOf(mode)->Timer.isActive()) clearIfStillHeld(mode);
}

TClipboardClearer::TPending* TClipboardClearer::pendingOf(QClipboard::Mode Mode) {
  switch (Mode) {
    case QClipboard::Clipboard:
      return &m_clipboard;
    case QClipboard::Selection:
      return &m_selection;
    case QClipboard::FindBuffer:
      break;
  }
  return nullptr;
}

void TClipboardClearer::changed(QClipboard::Mode Mode) {
  TPending* pending = pendingOf(Mode);
  if (!pending) return;
  pending->Timer.stop();
  pending->Text.clear();
  const QClipboard* clipboard = QGuiApplication::clipboard();
  if (!ownsMode(clipboard, Mode)) return;
  const QMimeData* data = clipboard->mimeData(Mode);
  const int seconds = m_seconds();
  if (!data || !data->hasText()) return;
  if (Mode == QClipboard::Clipboard && OnCopied) OnCopied(std::max(seconds, 0));
  if (seconds <= 0) return;
  pending->Text = data->text();
  pending->Timer.start(std::chrono::seconds(seconds));
}

void TClipboardClearer::clearIfStillHeld(QClipboard::Mode Mode) {
  TPending* pending = pendingOf(Mode);
  pending->Timer.stop();
  QClipboard* clipboard = QGuiApplication::clipboard();
  // Only the program's own text: another program's, even the same, is not the program's to take.
  if (ownsMode(clipboard, Mode)) {
    const QMimeData* data = clipboard->mimeData(Mode);
    if (data && data->hasText() && data->text() == pending->Text) clipboard->clear(Mode);
  }
  pending->Text.clear();
}
