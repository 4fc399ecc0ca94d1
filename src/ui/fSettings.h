#pragma once
#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

// The settings dialog: whether the main window reopens where it was left, and how long copied text
// stays on the clipboard. It edits the settings in memory only; the settings file gets them when
// the program ends.
class TFormSettings : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSettings(QWidget* Parent = nullptr);

  QGroupBox* GroupBox_General;
  QCheckBox* CheckBox_RememberLocationMainWindow;
  // "Clear the clipboard after [N] seconds": the translated text in the plural form of the box's
  // number, split where the box stands.
  QLabel* Label_ClearClipboardAfter;
  QSpinBox* SpinEdit_ClearClipboardAfter;
  QLabel* Label_ClearClipboardSeconds;
  QPushButton* BB_Save;
  QPushButton* BB_Cancel;

 public slots:
  void FormShow();
  void BB_SaveClick();
  void LoadFromSettings();
  void SaveToSettings();

 protected:
  void showEvent(QShowEvent* Event) override;

 private:
  void fitSize();
  void showClearClipboardSentence(int Seconds);
};

extern TFormSettings* FormSettings;
