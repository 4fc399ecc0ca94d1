#include "ui/uMessageBoxes.h"

#include <QMessageBox>

#include "i18n/uResourceStrings.h"
#include "info/uShellUtils.h"
#include "ui/uQtText.h"

void ShowWarningBox(QWidget* Parent, const std::string& Text) {
  QMessageBox::warning(Parent, ToQString(ResString(rs::sWarning)), ToQString(Text));
}

void ShowInformationBox(QWidget* Parent, const std::string& Text) {
  QMessageBox::information(Parent, ToQString(ResString(rs::sInformation)), ToQString(Text));
}

bool ShellOpenWithMessageBox(QWidget* Parent, const std::string& FileName) {
  return ShellOpenWithMessage(FileName, [Parent](const std::string& Message) { ShowWarningBox(Parent, Message); });
}
