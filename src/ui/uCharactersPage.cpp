/*
 * Builds a page of password options and keeps its dependent controls in step. The constructor
 * first creates the controls, then places them in one grid, and only then connects the signals, so
 * the texts set during creation do not reach the handlers. After that, text in a custom field
 * ticks the switch beside it, and the custom format's switch disables the "each class" box. The
 * tab order is not set here: it takes a call of SetTabOrder.
 */
#include "ui/uCharactersPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <algorithm>
#include <iterator>

#include "ui/uFormControls.h"

using namespace mainlayout;

TCharactersPage::TCharactersPage(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("TabSheet_Characters"));
  // Must come before layOut, which reads the control pointers set here.
  createControls();
  layOut();
  // Typing ticks the switch and emptying the field clears it. Nothing runs the other way: a switch
  // turned off by hand leaves the text in place.
  connect(Edit_CustomChars, &QLineEdit::textChanged, this,
          [this](const QString& Text) { CB_UseCustomChars->setChecked(!Text.isEmpty()); });
  connect(CB_CustomFormat, &QComboBox::editTextChanged, this,
          [this](const QString& Text) { CB_UseCustomFormat->setChecked(!Text.isEmpty()); });
  // Disabling leaves the box's tick as it was, so the choice is back once the custom format is
  // switched off.
  connect(CB_UseCustomFormat, &QCheckBox::toggled, CB_EachClassAtLeastOnce, &QWidget::setDisabled);
}

void TCharactersPage::createControls() {
  SpinEdit_PasswordLength = NewSpinEdit(this, "SpinEdit_PasswordLength", 1, 1000, 10, 82);
  CB_UseLowerLetters = NewCheckBox(this, "CB_UseLowerLetters", QStringLiteral(" abcdef..."), true);
  CB_UseUpperLetters = NewCheckBox(this, "CB_UseUpperLetters", QStringLiteral(" ABCDEF..."), true);
  CB_UseDigits = NewCheckBox(this, "CB_UseDigits", QStringLiteral(" 1234567890"), true);
  CB_DoubleDigitProbability = NewCheckBox(this, "CB_DoubleDigitProbability", QStringLiteral(" 11223344..."), true);
  CB_NoSimilarChars = NewCheckBox(this, "CB_NoSimilarChars", QStringLiteral(" 1, i, I, l, 0, o, O"), true);
  CB_UseCustomChars = NewCheckBox(this, "CB_UseCustomChars", QString(), false);
  CB_UseCustomChars->setToolTip(QStringLiteral("Use custom characters"));
  Edit_CustomChars = new QLineEdit(this);
  Edit_CustomChars->setObjectName(QStringLiteral("Edit_CustomChars"));
  Edit_CustomChars->setFixedWidth(100);
  CB_UseCustomFormat = NewCheckBox(this, "CB_UseCustomFormat", QString(), false);
  CB_UseCustomFormat->setToolTip(QStringLiteral("Use custom format"));
  CB_CustomFormat = NewEditableCombo(this, "CB_CustomFormat");
  CB_CustomFormat->addItems({QStringLiteral("4-*-4"), QStringLiteral("2-*-*-2"), QStringLiteral("{8-4-4-4-12}")});
  // Measured once the items are in; 100 is the least width, and longer items widen it.
  CB_CustomFormat->setFixedWidth(std::max(100, WidthForItems(CB_CustomFormat, fontMetrics())));
  // Qt selects the first item added to an empty box; without this reset "4-*-4" would stand there
  // as if chosen.
  CB_CustomFormat->setCurrentIndex(-1);
  CB_CustomFormat->setEditText(QString());
  CB_EachClassAtLeastOnce =
      NewCheckBox(this, "CB_EachClassAtLeastOnce", QStringLiteral("&Each class at least once"), false);
}

void TCharactersPage::layOut() {
  // The margin before the labels and the gap after them are columns of their own, which mirror
  // with the window; there is no margin after the controls: they are aligned to the labels and
  // leave their spare room at the end. One grid for the whole page: a label that grows with its
  // translation widens its column and keeps its gap.
  auto* rows = new QGridLayout(this);
  rows->setContentsMargins(0, kMargin, 0, 0);
  rows->setHorizontalSpacing(0);
  rows->setVerticalSpacing(0);
  rows->setColumnMinimumWidth(0, kMargin);
  // With the gap column this adds up to kLabelColumn, so the controls start at kMargin +
  // kLabelColumn until a label needs more.
  rows->setColumnMinimumWidth(1, kLabelColumn - kLabelGap);
  rows->setColumnMinimumWidth(2, kLabelGap);
  rows->setColumnStretch(3, 1);

  // Puts a switch and its field into one grid cell. The stretch at the end takes the spare width,
  // so the field stays right beside its switch.
  const auto withSwitch = [](QCheckBox* Switch, QWidget* Field) {
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    Switch->setFixedWidth(22);  // the field starts at x 230
    row->addWidget(Switch);
    row->addWidget(Field);
    row->addStretch(1);
    return row;
  };
  struct TRow {
    const char* LabelName;
    QString Label;
    QWidget* Buddy;  // the check box has a name of its own where the row also has a field
    int Pitch;       // distance to the next row's top
  };
  // The index in this table is the grid row, so its order must match the rows given to the
  // controls below. With no vertical spacing the pitches simply add up: the second row starts 32
  // below the first, the third 32 + 24 = 56 below it. A pitch is a minimum, and a taller control
  // pushes the later rows down.
  const TRow labels[] = {
      {"Label_PasswordLength", QStringLiteral("Pa&ssword length:"), SpinEdit_PasswordLength, 32},
      {"Label_UseLowerLetters", QStringLiteral("Use l&ower letters:"), CB_UseLowerLetters, 24},
      {"Label_UseUpperLetters", QStringLiteral("Use &upper letters:"), CB_UseUpperLetters, 24},
      {"Label_UseDigits", QStringLiteral("Use &digits:"), CB_UseDigits, 24},
      {"Label_DoubleDigitProbability", QStringLiteral("Dou&ble probability of digits:"), CB_DoubleDigitProbability, 24},
      {"Label_NoSimilarChars", QStringLiteral("No s&imilar characters:"), CB_NoSimilarChars, 26},
      {"Label_UseCustomChars", QStringLiteral("Use custo&m characters:"), Edit_CustomChars, 32},
      {"Label_UseCustomFormat", QStringLiteral("Use custom fo&rmat:"), CB_CustomFormat, 30},
  };
  for (int row = 0; row < static_cast<int>(std::size(labels)); ++row) {
    const TRow& line = labels[row];
    rows->addWidget(NewLabel(this, line.LabelName, line.Label, line.Buddy), row, 1);
    rows->setRowMinimumHeight(row, line.Pitch);
  }
  // The alignment holds the box at the start of the column, which stretches with the page.
  rows->addWidget(SpinEdit_PasswordLength, 0, 3, Qt::AlignLeading);
  rows->addWidget(CB_UseLowerLetters, 1, 3);
  rows->addWidget(CB_UseUpperLetters, 2, 3);
  rows->addWidget(CB_UseDigits, 3, 3);
  rows->addWidget(CB_DoubleDigitProbability, 4, 3);
  rows->addWidget(CB_NoSimilarChars, 5, 3);
  rows->addLayout(withSwitch(CB_UseCustomChars, Edit_CustomChars), 6, 3);
  rows->addLayout(withSwitch(CB_UseCustomFormat, CB_CustomFormat), 7, 3);
  // Has its own caption instead of a label, so it spans the label, gap and control columns.
  rows->addWidget(CB_EachClassAtLeastOnce, 8, 1, 1, 3);
  rows->setRowMinimumHeight(8, 24);
  // An empty last row takes the spare height; otherwise it would be spread over the rows above and
  // break their pitches.
  rows->setRowStretch(9, 1);
}

// A further sample box also needs the array size raised, here and in the declaration.
std::array<QCheckBox*, 5> TCharactersPage::Samples() const {
  return {CB_UseLowerLetters, CB_UseUpperLetters, CB_UseDigits, CB_DoubleDigitProbability, CB_NoSimilarChars};
}

void TCharactersPage::SetTabOrder() {
  QWidget* const order[] = {SpinEdit_PasswordLength,   CB_UseLowerLetters, CB_UseUpperLetters,     CB_UseDigits,
                            CB_DoubleDigitProbability, CB_NoSimilarChars,  CB_UseCustomChars,      Edit_CustomChars,
                            CB_UseCustomFormat,        CB_CustomFormat,    CB_EachClassAtLeastOnce};
  // Qt builds the chain pair by pair, so the pairs must run from first to last, each starting with
  // the control that ended the one before.
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}
