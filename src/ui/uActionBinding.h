#pragma once

class QAction;
class QMenu;
class QPushButton;

// A menu item that stands for an action: it shows the action's caption and shortcut and runs the
// action, while the shortcut itself stays with the action (two owners would make it ambiguous).
QAction* AddMenuItem(QMenu* Menu, const char* Name, QAction* Action);

// A button that shows an action's caption, is enabled with it and runs it.
void BindButtonToAction(QPushButton* Button, QAction* Action);
