/*
 * Keeps a menu item or a button in step with an action: follow copies the action's state once at
 * the start and again on each change, and a trigger or click runs the action.
 */
#include "ui/uActionBinding.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include "ui/uTranslatorHook.h"

QAction* AddMenuItem(QMenu* Menu, const char* Name, QAction* Action) {
  auto* item = new QAction(Menu);
  item->setObjectName(QLatin1String(Name));
  MarkTextAsFollowing(item);
  const auto follow = [item, Action] {
    QString text = Action->text();
    // Qt menus show what follows the tab in the shortcut column.
    if (!Action->shortcut().isEmpty())
      text += QLatin1Char('\t') + Action->shortcut().toString(QKeySequence::NativeText);
    item->setText(text);
    item->setIcon(Action->icon());
    item->setEnabled(Action->isEnabled());
    item->setVisible(Action->isVisible());
  };
  follow();
  // The item is the context, so the connection ends with it and follow never writes to a deleted
  // item.
  QObject::connect(Action, &QAction::changed, item, follow);
  QObject::connect(item, &QAction::triggered, Action, &QAction::trigger);
  Menu->addAction(item);
  return item;
}

void BindButtonToAction(QPushButton* Button, QAction* Action) {
  MarkTextAsFollowing(Button);
  const auto follow = [Button, Action] {
    Button->setText(Action->text());
    Button->setEnabled(Action->isEnabled());
  };
  follow();
  QObject::connect(Action, &QAction::changed, Button, follow);
  QObject::connect(Button, &QPushButton::clicked, Action, &QAction::trigger);
}
