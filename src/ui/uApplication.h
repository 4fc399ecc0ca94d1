#pragma once
#include <QApplication>

// The application object. An exception that escapes a command is shown in a warning box with its
// message, and the program goes on.
class TQuenvarApplication : public QApplication {
 public:
  TQuenvarApplication(int& argc, char** argv);
  bool notify(QObject* Receiver, QEvent* Event) override;
};
