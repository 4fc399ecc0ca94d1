#include "ui/fSettings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "storage/uSettings.h"
#include "ui/fMain.h"
#include "ui/uFixedSizeDialog.h"
#include "ui/uIconButton.h"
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

}  // namespace

TFormSettings::TFormSettings(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("FormSettings"));
  setWindowTitle(QStringLiteral("Settings"));
  SetFixedSizeDialogFrame(this);
  QFont dialogFont = font();
  dialogFont.setPixelSize(kFontPixels);
  setFont(dialogFont);

  GroupBox_General = new QGroupBox(this);
  GroupBox_General->setObjectName(QStringLiteral("GroupBox_General"));
  GroupBox_General->setMinimumSize(313, 65);
  CheckBox_RememberLocationMainWindow =
      new QCheckBox(QStringLiteral("Remember location of the main window"), GroupBox_General);
  CheckBox_RememberLocationMainWindow->setObjectName(QStringLiteral("CheckBox_RememberLocationMainWindow"));
  auto* general = new QVBoxLayout(GroupBox_General);
  general->setContentsMargins(24, 8, 8, 8);
  general->addWidget(CheckBox_RememberLocationMainWindow);
  general->addStretch(1);

  BB_Save = newButton(this, "BB_Save", QStringLiteral("Save"));
  SetButtonIcon(BB_Save, QIcon(QStringLiteral(":/icons/save.svg")));
  BB_Save->setDefault(true);
  BB_Cancel = newButton(this, "BB_Cancel", QStringLiteral("Cancel"));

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

  setTabOrder(CheckBox_RememberLocationMainWindow, BB_Save);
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
  CheckBox_RememberLocationMainWindow->setChecked(Settings.FormLocation.Enabled());
}

void TFormSettings::BB_SaveClick() {
  Settings.FormLocation.SetEnabled(CheckBox_RememberLocationMainWindow->isChecked());
  accept();
}
