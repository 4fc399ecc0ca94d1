#include "ui/uClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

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

bool isSecretText(const QMimeData& Data) {
  QStringList formats = Data.formats();
  formats.sort();
  return formats == QStringList({QStringLiteral("text/plain"), kPasswordManagerHint});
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
