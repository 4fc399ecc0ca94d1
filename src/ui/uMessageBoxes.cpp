#include "ui/uMessageBoxes.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>

#include "i18n/uResourceStrings.h"
#include "info/uShellUtils.h"
#include "ui/uFixedSizeDialog.h"
#include "ui/uQtText.h"

namespace {

void showBox(QWidget* Parent, QMessageBox::Icon Icon, const std::string& Title, const std::string& Text) {
  QMessageBox box(Icon, ToQString(Title), ToQString(Text), QMessageBox::Ok, Parent);
  // File names, settings and translations come from outside: markup in them is shown, not obeyed.
  box.setTextFormat(Qt::PlainText);
  SetFixedSizeDialogFrame(&box);
  box.exec();
}

}  // namespace

void ShowWarningBox(QWidget* Parent, const std::string& Text) {
  showBox(Parent, QMessageBox::Warning, ResString(rs::sWarning), Text);
}

void ShowInformationBox(QWidget* Parent, const std::string& Text) {
  showBox(Parent, QMessageBox::Information, ResString(rs::sInformation), Text);
}

bool ShellOpenWithMessageBox(QWidget* Parent, const std::string& FileName) {
  // A launcher that gives up later is heard on a thread of its own; the box is shown on the
  // windows' thread, over the window if it is still there.
  const QPointer<QWidget> parent(Parent);
  const auto showLater = [parent](const std::string& Message) {
    if (QCoreApplication* application = QCoreApplication::instance())
      QMetaObject::invokeMethod(
          application, [parent, Message] { ShowWarningBox(parent.data(), Message); }, Qt::QueuedConnection);
  };
  return ShellOpenWithMessage(
      FileName, [Parent](const std::string& Message) { ShowWarningBox(Parent, Message); }, showLater);
}
