#include "ui/uMessageBoxes.h"

#include <QMessageBox>

#include "info/uShellUtils.h"
#include "ui/uQtText.h"

void ShowWarningBox(QWidget* Parent, const std::string& Text) {
  QMessageBox::warning(Parent, QMessageBox::tr("Warning"), ToQString(Text));
}

void ShowInformationBox(QWidget* Parent, const std::string& Text) {
  QMessageBox::information(Parent, QMessageBox::tr("Information"), ToQString(Text));
}

bool ShellOpenWithMessageBox(QWidget* Parent, const std::string& FileName) {
  return ShellOpenWithMessage(FileName, [Parent](const std::string& Message) { ShowWarningBox(Parent, Message); });
}
