#pragma once
#include <QDialog>

class QCheckBox;
class QGroupBox;
class QPushButton;

// The settings dialog: whether the main window reopens where it was left. It edits the setting in
// memory only; the settings file gets it when the program ends.
class TFormSettings : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSettings(QWidget* Parent = nullptr);

  QGroupBox* GroupBox_General;
  QCheckBox* CheckBox_RememberLocationMainWindow;
  QPushButton* BB_Save;
  QPushButton* BB_Cancel;

 public slots:
  void FormShow();
  void BB_SaveClick();

 protected:
  void showEvent(QShowEvent* Event) override;

 private:
  void fitSize();
};

extern TFormSettings* FormSettings;
