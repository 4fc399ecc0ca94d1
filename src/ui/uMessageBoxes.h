#pragma once
#include <string>

#include "app/uMessages.h"

class QWidget;

// The program's own message boxes: modal, one OK button, title and icon from their kind.
void ShowWarningBox(QWidget* Parent, const std::string& Text);
void ShowInformationBox(QWidget* Parent, const std::string& Text);

// ShellOpen that shows the warning box naming the target when it fails.
bool ShellOpenWithMessageBox(QWidget* Parent, const std::string& FileName);

// The generation run's warnings as warning boxes over Parent.
class TMessageBoxSink : public TMessageSink {
 public:
  explicit TMessageBoxSink(QWidget* Parent) : m_parent(Parent) {}
  void ShowWarning(const std::string& Message) override { ShowWarningBox(m_parent, Message); }

 private:
  QWidget* m_parent;
};
