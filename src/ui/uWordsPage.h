#pragma once
#include <QWidget>
#include <vector>

#include "engine/uPasswordGenerator.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QToolButton;

// The parameters of passphrases: the two short fields beside their labels, the word list and the
// word case below theirs.
class TWordsPage : public QWidget {
  Q_OBJECT

 public:
  explicit TWordsPage(QWidget* Parent = nullptr);

  QSpinBox* SpinEdit_NumWords;
  QLineEdit* Edit_WordDelimiter;
  QComboBox* ComboBox_WordListName;
  QToolButton* SpeedButton_SelectWordListFile;
  QComboBox* ComboBox_WordCase;
  QCheckBox* CheckBox_AddRandomDigitAndSymbol;

  // Fills the word case choices in the language shown and the names of the word lists found.
  void FillLists();
  TPwdGenCase WordCase() const;
  void SetWordCase(TPwdGenCase Case);
  void SetTabOrder();

 private:
  void createControls();
  void layOut();

  std::vector<TWordCaseItem> m_wordCaseItems;
};
