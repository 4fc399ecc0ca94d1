#pragma once
#include <QString>

class QPushButton;

// Puts a 16 by 16 one-colour picture, drawn from the SVG file SvgFile, beside a push button's
// caption. The picture keeps its own colour where that stands out from the button's face and
// otherwise leans towards the caption's colour until it does, again whenever the palette changes.
// Right to left, the default style draws the caption against the button's left edge, cut off
// there, away from the picture; the style sheet's drawing keeps caption and picture together and
// centred, the picture on the right.
void SetButtonIcon(QPushButton* Button, const QString& SvgFile);
