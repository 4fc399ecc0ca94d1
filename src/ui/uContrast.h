#pragma once
#include <QColor>
#include <vector>

// Contrast between two opaque colours by their relative luminance: 1 for equal colours, 21 for
// black on white. Text wants 4.5 against its background, other parts a user must see 3.
double ContrastRatio(const QColor& A, const QColor& B);

// From moved Share (0 to 1) of the way to To, channel by channel.
QColor Mixed(const QColor& From, const QColor& To, double Share);

// Colour when it stands out by Ratio from every one of Neighbours; otherwise the least mix of it
// towards Towards that does, or Towards itself when no mix does. Towards is a colour the palette
// pairs with the neighbours (their text colour), so the result still belongs to the theme.
QColor WithContrast(const QColor& Colour, const QColor& Towards, const std::vector<QColor>& Neighbours, double Ratio);
