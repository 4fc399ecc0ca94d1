#pragma once
#include <QWidget>

// A dialog whose size is fixed asks the window manager for a title and a close button only: a
// minimise or maximise button would offer what the dialog cannot do.
inline void SetFixedSizeDialogFrame(QWidget* Dialog) {
  Dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint);
}
