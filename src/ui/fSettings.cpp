#include "ui/fSettings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "i18n/uResourceStrings.h"
#include "storage/uSettings.h"
#include "ui/fMain.h"
#include "ui/uFixedSizeDialog.h"
#include "ui/uFormControls.h"
#include "ui/uIconButton.h"
#include "ui/uQtText.h"
#include "ui/uTranslatorHook.h"

TFormSettings* FormSettings = nullptr;

namespace {

constexpr int kFontPixels = 13;
constexpr QSize kButtonSize(112, 28);

QPushButton* newButton(QWidget* Parent, const char* Name, const QString& Caption) {
  auto* button = new QPushButton(Caption, Parent);
  button->setObjectName(QLatin1String(Name));
  return button;
}

// The text before and after the "%s" of a translated sentence, without the blanks around it.
std::pair<QString, QString> splitAtPlaceholder(const std::string& Text) {
  const QString text = ToQString(Text);
  const qsizetype at = text.indexOf(QLatin1String("%s"));
  if (at < 0) return {text.trimmed(), QString()};
  return {text.left(at).trimmed(), text.mid(at + 2).trimmed()};
}

// A label that shows its part of a string-table text; the translator hook must not offer it as a
// window text of its own.
QLabel* newPartLabel(QWidget* Parent, const char* Name) {
  auto* label = new QLabel(Parent);
  label->setObjectName(QLatin1String(Name));
  MarkTextAsFollowing(label);
  return label;
}

// An empty part takes no room.
void showPart(QLabel* Label, const QString& Text) {
  Label->setText(Text);
  Label->setHidden(Text.isEmpty());
}

}  // namespace

TFormSettings::TFormSettings(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("FormSettings"));
  setWindowTitle(QStringLiteral("Settings"));
  SetFixedSizeDialogFrame(this);
  setFont(WindowFont(font(), kFontPixels));

  GroupBox_General = new QGroupBox(this);
  GroupBox_General->setObjectName(QStringLiteral("GroupBox_General"));
  GroupBox_General->setMinimumSize(313, 65);
  CheckBox_RememberLocationMainWindow =
      new QCheckBox(QStringLiteral("&Remember location of the main window"), GroupBox_General);
  CheckBox_RememberLocationMainWindow->setObjectName(QStringLiteral("CheckBox_RememberLocationMainWindow"));

  // Each language keeps its own word order around the number, and its words follow the number.
  SpinEdit_ClearClipboardAfter = new QSpinBox(GroupBox_General);
  SpinEdit_ClearClipboardAfter->setObjectName(QStringLiteral("SpinEdit_ClearClipboardAfter"));
  SpinEdit_ClearClipboardAfter->setRange(0, 3600);
  MarkTextAsFollowing(SpinEdit_ClearClipboardAfter);
  SpinEdit_ClearClipboardAfter->setToolTip(ToQString(ResString(rs::sClearClipboardNever)));
  SpinEdit_ClearClipboardAfter->setAccessibleName(
      WithoutAccessKey(ToQString(FormatMessage(ResString(rs::sClearClipboardAfter), "N"))).simplified());
  Label_ClearClipboardAfter = newPartLabel(GroupBox_General, "Label_ClearClipboardAfter");
  Label_ClearClipboardSeconds = newPartLabel(GroupBox_General, "Label_ClearClipboardSeconds");
  // Named before they are measured: a label shows its access key as a key only with a buddy.
  Label_ClearClipboardAfter->setBuddy(SpinEdit_ClearClipboardAfter);
  Label_ClearClipboardSeconds->setBuddy(SpinEdit_ClearClipboardAfter);
  // Each part is as wide as its longest form, so that the dialog keeps its size while the number
  // changes.
  for (const std::string& form : ResPluralForms(rs::sClearClipboardAfter)) {
    const auto [before, after] = splitAtPlaceholder(form);
    for (const auto& [label, part] :
         {std::pair{Label_ClearClipboardAfter, before}, {Label_ClearClipboardSeconds, after}}) {
      label->setText(part);
      label->setMinimumWidth(std::max(label->minimumWidth(), label->sizeHint().width()));
    }
  }
  showClearClipboardSentence(SpinEdit_ClearClipboardAfter->value());
  connect(SpinEdit_ClearClipboardAfter, &QSpinBox::valueChanged, this, &TFormSettings::showClearClipboardSentence);
  auto* clearRow = new QHBoxLayout;
  clearRow->addWidget(Label_ClearClipboardAfter);
  clearRow->addWidget(SpinEdit_ClearClipboardAfter);
  clearRow->addWidget(Label_ClearClipboardSeconds);
  clearRow->addStretch(1);

  // The indent is a column of its own, which mirrors with the dialog.
  auto* general = new QGridLayout(GroupBox_General);
  general->setContentsMargins(8, 8, 8, 8);
  general->setHorizontalSpacing(0);
  clearRow->setSpacing(general->verticalSpacing());  // the style's gap, as between the rows
  general->setColumnMinimumWidth(0, 16);
  general->addWidget(CheckBox_RememberLocationMainWindow, 0, 1);
  general->addLayout(clearRow, 1, 1);
  general->setRowStretch(2, 1);

  BB_Save = newButton(this, "BB_Save", QStringLiteral("&Save"));
  SetButtonIcon(BB_Save, QStringLiteral(":/icons/save.svg"));
  BB_Save->setDefault(true);
  BB_Cancel = newButton(this, "BB_Cancel", QStringLiteral("Ca&ncel"));

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(24);
  buttons->addSpacing(32);
  buttons->addWidget(BB_Save);
  buttons->addWidget(BB_Cancel);
  buttons->addStretch(1);

  auto* client = new QVBoxLayout(this);
  client->setContentsMargins(16, 8, 16, 16);
  client->setSpacing(15);
  client->addWidget(GroupBox_General);
  client->addLayout(buttons);
  client->addStretch(1);

  setTabOrder(CheckBox_RememberLocationMainWindow, SpinEdit_ClearClipboardAfter);
  setTabOrder(SpinEdit_ClearClipboardAfter, BB_Save);
  setTabOrder(BB_Save, BB_Cancel);
  TranslateWindow(this);
  fitSize();

  connect(BB_Save, &QPushButton::clicked, this, &TFormSettings::BB_SaveClick);
  // Cancel, Esc and the close button all reject: nothing changes.
  connect(BB_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormSettings::fitSize() {
  // The design sizes, grown where the font or a translation needs more room.
  for (QPushButton* button : {BB_Save, BB_Cancel}) button->setFixedSize(kButtonSize.expandedTo(button->sizeHint()));
  setFixedSize(QSize(346, 132).expandedTo(layout()->sizeHint()));
}

void TFormSettings::showClearClipboardSentence(int Seconds) {
  const auto [before, after] =
      splitAtPlaceholder(ResPluralString(rs::sClearClipboardAfter, static_cast<unsigned long>(std::max(Seconds, 0))));
  showPart(Label_ClearClipboardAfter, before);
  showPart(Label_ClearClipboardSeconds, after);
}

void TFormSettings::showEvent(QShowEvent* Event) {
  fitSize();
  // Centred on the main window; each showing starts from the current setting.
  const QWidget* mainWindow = parentWidget() ? parentWidget()->window() : FormMain;
  if (mainWindow && mainWindow->isVisible()) {
    QRect bounds = geometry();
    bounds.moveCenter(mainWindow->geometry().center());
    setGeometry(bounds);
  }
  FormShow();
  QDialog::showEvent(Event);
}

void TFormSettings::FormShow() {
  LoadFromSettings();
}

void TFormSettings::BB_SaveClick() {
  SaveToSettings();
  accept();
}

void TFormSettings::LoadFromSettings() {
  CheckBox_RememberLocationMainWindow->setChecked(Settings.FormLocation.Enabled());
  // The box bounds a value out of range, as the program does where it uses it.
  SpinEdit_ClearClipboardAfter->setValue(Settings.ClearClipboardAfter);
}

void TFormSettings::SaveToSettings() {
  Settings.FormLocation.SetEnabled(CheckBox_RememberLocationMainWindow->isChecked());
  SpinEdit_ClearClipboardAfter->interpretText();
  Settings.ClearClipboardAfter = SpinEdit_ClearClipboardAfter->value();
}
