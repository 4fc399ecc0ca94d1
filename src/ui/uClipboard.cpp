#include "ui/uClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

void PutTextOnClipboard(const QString& Text) {
  auto* data = new QMimeData;
  data->setText(Text);
  data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
  QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}
