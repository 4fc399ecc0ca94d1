#include "ui/uWordsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <iterator>
#include <string>

#include "ui/uFormControls.h"
#include "ui/uQtText.h"
#include "wordlists/uWordLists.h"

using namespace mainlayout;

TWordsPage::TWordsPage(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("TabSheet_Words"));
  createControls();
  layOut();
}

void TWordsPage::createControls() {
  // Bounded like the length and the count: a batch run takes no more than a thousand words.
  SpinEdit_NumWords = NewSpinEdit(this, "SpinEdit_NumWords", 1, 1000, 5, 82);
  Edit_WordDelimiter = new QLineEdit(this);
  Edit_WordDelimiter->setObjectName(QStringLiteral("Edit_WordDelimiter"));
  Edit_WordDelimiter->setFixedWidth(82);
  ComboBox_WordListName = NewEditableCombo(this, "ComboBox_WordListName");
  ComboBox_WordListName->setFixedWidth(280);
  // Set before the list is filled, so that filling it picks no name of its own.
  ComboBox_WordListName->setPlaceholderText(QStringLiteral("Choose a word list"));
  SpeedButton_SelectWordListFile = new QToolButton(this);
  SpeedButton_SelectWordListFile->setObjectName(QStringLiteral("SpeedButton_SelectWordListFile"));
  SpeedButton_SelectWordListFile->setIcon(QIcon(QStringLiteral(":/icons/open-folder.svg")));
  SpeedButton_SelectWordListFile->setIconSize(QSize(16, 16));
  SpeedButton_SelectWordListFile->setFocusPolicy(Qt::TabFocus);  // the keyboard reaches it, a click leaves the focus
  SpeedButton_SelectWordListFile->setToolTip(QStringLiteral("Select a word list file"));
  SpeedButton_SelectWordListFile->setFixedWidth(31);
  // Its own height is ignored, so it takes the combo box's row exactly.
  SpeedButton_SelectWordListFile->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
  ComboBox_WordCase = new QComboBox(this);
  ComboBox_WordCase->setObjectName(QStringLiteral("ComboBox_WordCase"));
  ComboBox_WordCase->setFixedWidth(280);
  CheckBox_AddRandomDigitAndSymbol =
      NewCheckBox(this, "CheckBox_AddRandomDigitAndSymbol", QStringLiteral("Add rando&m digit and symbol"), false);
}

void TWordsPage::layOut() {
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(kMargin, kMargin, kMargin, 0);
  page->setSpacing(0);
  // The short fields take the spare width of their own column; the combo boxes are in a grid of
  // their own so that their width does not widen the label column.
  auto* top = new QGridLayout;
  top->setSpacing(0);
  top->setColumnMinimumWidth(0, kLabelColumn - kLabelGap);
  top->setColumnMinimumWidth(1, kLabelGap);
  top->setColumnStretch(2, 1);
  auto* bottom = new QGridLayout;
  bottom->setSpacing(0);
  page->addLayout(top);
  page->addLayout(bottom);
  page->addStretch(1);

  auto* wordListRow = new QHBoxLayout;
  wordListRow->setSpacing(0);
  wordListRow->addWidget(ComboBox_WordListName);
  wordListRow->addWidget(SpeedButton_SelectWordListFile);

  top->addWidget(NewLabel(this, "Label_NumWords", QStringLiteral("Num&ber of words:"), SpinEdit_NumWords), 0, 0);
  top->addWidget(SpinEdit_NumWords, 0, 2, Qt::AlignLeading);
  top->setRowMinimumHeight(0, 32);
  top->addWidget(NewLabel(this, "Label_WordDelimiter", QStringLiteral("Word &delimiter:"), Edit_WordDelimiter), 1, 0);
  top->addWidget(Edit_WordDelimiter, 1, 2, Qt::AlignLeading);
  top->setRowMinimumHeight(1, 40);
  bottom->addWidget(NewLabel(this, "Label_WordListName", QStringLiteral("Word l&ist:"), ComboBox_WordListName), 0, 0);
  bottom->setRowMinimumHeight(0, 24);
  // Only as high as the combo box, so the button beside it is too.
  bottom->addLayout(wordListRow, 1, 0, Qt::AlignLeading | Qt::AlignVCenter);
  bottom->setRowMinimumHeight(1, 32);
  bottom->addWidget(NewLabel(this, "Label_WordCase", QStringLiteral("Wo&rd case:"), ComboBox_WordCase), 2, 0);
  bottom->setRowMinimumHeight(2, 24);
  bottom->addWidget(ComboBox_WordCase, 3, 0, Qt::AlignLeading);
  bottom->setRowMinimumHeight(3, 35);
  bottom->addWidget(CheckBox_AddRandomDigitAndSymbol, 4, 0);
}

void TWordsPage::FillLists() {
  FillWordCaseList(m_wordCaseItems);
  for (const TWordCaseItem& item : m_wordCaseItems) ComboBox_WordCase->addItem(ToQString(item.Caption), int(item.Value));
  std::vector<std::string> names;
  FillWordLists(names);
  for (const std::string& name : names) ComboBox_WordListName->addItem(ToQString(name));
}

TPwdGenCase TWordsPage::WordCase() const {
  return WordCaseAt(m_wordCaseItems, ComboBox_WordCase->currentIndex());
}

void TWordsPage::SetWordCase(TPwdGenCase Case) {
  ComboBox_WordCase->setCurrentIndex(IndexOfWordCase(m_wordCaseItems, Case));
}

void TWordsPage::SetTabOrder() {
  QWidget* const order[] = {SpinEdit_NumWords,         Edit_WordDelimiter, ComboBox_WordListName,
                            SpeedButton_SelectWordListFile, ComboBox_WordCase,  CheckBox_AddRandomDigitAndSymbol};
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}
