#pragma once
#include <QString>

class QCheckBox;
class QComboBox;
class QFont;
class QFontMetrics;
class QLabel;
class QSpinBox;
class QWidget;

// Design sizes of the main window, in device-independent pixels.
namespace mainlayout {
inline constexpr int kMargin = 16;
inline constexpr int kLabelColumn = 192;  // labels at 16, controls at 208 on the pages
inline constexpr int kLabelGap = 6;       // at least, between a label's text and its control
inline constexpr int kFontPixels = 13;
}  // namespace mainlayout

// The font of a window made at FontPixels: the desktop's Font, at that size unless the desktop's is
// larger, for users who need large text.
QFont WindowFont(const QFont& Font, int FontPixels);

QCheckBox* NewCheckBox(QWidget* Parent, const char* Name, const QString& Caption, bool Checked);

QSpinBox* NewSpinEdit(QWidget* Parent, const char* Name, int Min, int Max, int Value, int Width);

// A label that names Buddy: screen readers read it as the control's name.
QLabel* NewLabel(QWidget* Parent, const char* Name, const QString& Caption, QWidget* Buddy);

// An editable combo box whose list only offers choices: typing neither completes from the list
// nor adds to it.
QComboBox* NewEditableCombo(QWidget* Parent, const char* Name);

// The width an editable combo box needs to show its longest item whole in its text field, in the
// font it will have (its page gets the window's font only once it is in the window). The field
// keeps two pixels free on either side of the text, and one more for the cursor.
int WidthForItems(const QComboBox* Combo, const QFontMetrics& Metrics);
