#pragma once
#include <QIcon>
#include <QPushButton>

// Puts a 16 by 16 picture beside a push button's caption. Right to left, the default style draws
// the caption against the button's left edge, cut off there, away from the picture; the style
// sheet's drawing keeps caption and picture together and centred, the picture on the right.
inline void SetButtonIcon(QPushButton* Button, const QIcon& Icon) {
  Button->setIcon(Icon);
  Button->setIconSize(QSize(16, 16));
  if (Button->isRightToLeft()) Button->setStyleSheet(QStringLiteral("text-align: center"));
}
