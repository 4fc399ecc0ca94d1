#pragma once
#include <QApplication>
#include <QIcon>

// Tells the window system which installed menu entry the program's windows belong to (Wayland
// compositors and docks match a window by this name, its app_id, not by the command), and gives
// every window the program's icon. For each application object, before its first window.
void IdentifyToDesktop();

// The program's icon for its windows: the icon theme's of the name the menu entry gives, so that
// the windows show what the menu shows, else the icon built into the program.
QIcon ProgramWindowIcon();

// The application object. An exception that escapes a command is shown in a warning box with its
// message, and the program goes on.
class TQuenvarApplication : public QApplication {
 public:
  TQuenvarApplication(int& argc, char** argv);
  bool notify(QObject* Receiver, QEvent* Event) override;
};
