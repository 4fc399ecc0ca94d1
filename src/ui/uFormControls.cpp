/*
 * Creates form controls and works out the font and width they need. The New functions return a
 * control that belongs to Parent, which deletes it, and give it an object name by which it can be
 * found.
 */
#include "ui/uFormControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

QFont WindowFont(const QFont& Font, int FontPixels) {
  QFont font = Font;
  // QFontInfo gives pixels even for a font set in points. With FontPixels 13, a desktop font of 12
  // pixels becomes 13 and one of 20 stays 20.
  font.setPixelSize(std::max(FontPixels, QFontInfo(Font).pixelSize()));
  return font;
}

QCheckBox* NewCheckBox(QWidget* Parent, const char* Name, const QString& Caption, bool Checked) {
  auto* box = new QCheckBox(Caption, Parent);
  box->setObjectName(QLatin1String(Name));
  box->setChecked(Checked);
  return box;
}

QSpinBox* NewSpinEdit(QWidget* Parent, const char* Name, int Min, int Max, int Value, int Width) {
  auto* spin = new QSpinBox(Parent);
  spin->setObjectName(QLatin1String(Name));
  // The range comes first: a new spin box runs from 0 to 99 and would cut a Value of 500 down to
  // 99.
  spin->setRange(Min, Max);
  spin->setValue(Value);
  spin->setFixedWidth(Width);
  return spin;
}

QLabel* NewLabel(QWidget* Parent, const char* Name, const QString& Caption, QWidget* Buddy) {
  auto* label = new QLabel(Caption, Parent);
  label->setObjectName(QLatin1String(Name));
  label->setBuddy(Buddy);
  return label;
}

QComboBox* NewEditableCombo(QWidget* Parent, const char* Name) {
  auto* combo = new QComboBox(Parent);
  combo->setObjectName(QLatin1String(Name));
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setCompleter(nullptr);
  return combo;
}

int WidthForItems(const QComboBox* Combo, const QFontMetrics& Metrics) {
  int text = 0;
  for (int i = 0; i < Combo->count(); ++i) text = std::max(text, Metrics.horizontalAdvance(Combo->itemText(i)));
  QStyleOptionComboBox option;
  option.initFrom(Combo);
  // initFrom has just filled in the metrics of the combo's present font, so this has to come after
  // it.
  option.fontMetrics = Metrics;
  option.editable = Combo->isEditable();
  option.frame = Combo->hasFrame();
  // A longest item of 100 pixels asks for 105, and an empty list for 5; the style then adds its
  // own parts.
  const QSize contents(text + 2 * 2 + 1, Metrics.height());
  return Combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, Combo).width();
}
