#pragma once
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

// The parameters of passwords drawn from character classes: labels in a column of their own,
// the controls beside them; a check box without caption switches on the field that follows it.
class TCharactersPage : public QWidget {
  Q_OBJECT

 public:
  explicit TCharactersPage(QWidget* Parent = nullptr);

  QSpinBox* SpinEdit_PasswordLength;
  QCheckBox* CB_UseLowerLetters;
  QCheckBox* CB_UseUpperLetters;
  QCheckBox* CB_UseDigits;
  QCheckBox* CB_DoubleDigitProbability;
  QCheckBox* CB_NoSimilarChars;
  QCheckBox* CB_UseCustomChars;
  QLineEdit* Edit_CustomChars;
  QCheckBox* CB_UseCustomFormat;
  QComboBox* CB_CustomFormat;
  // Off while a custom format decides the classes.
  QCheckBox* CB_EachClassAtLeastOnce;

  // The check boxes whose captions are character samples.
  std::array<QCheckBox*, 5> Samples() const;
  // The controls in the order Tab visits them.
  void SetTabOrder();

 private:
  void createControls();
  void layOut();
};
