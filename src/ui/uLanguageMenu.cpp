/*
 * Turns the language catalogue's item list into Qt menu actions and keeps the folder setting for
 * translations. BuildMenu loads each language's flag through LoadFlagImage and connects clicks
 * back to the catalogue. The connections hold the catalogue by reference, so it must outlive the
 * menu's actions.
 */
#include "ui/uLanguageMenu.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <utility>
#include <vector>

#include "i18n/uLanguages.h"
#include "storage/uShellFolders.h"
#include "ui/uQtText.h"

namespace {

std::string& languagesFolderSetting() {
  // A local static exists from its first use, so the order of static initialization does not
  // matter. Empty means not set.
  static std::string folder;
  return folder;
}

}  // namespace

std::string LanguagesFolder() {
  return languagesFolderSetting().empty() ? AppFolder() + "Languages" : languagesFolderSetting();
}

void SetLanguagesFolder(std::string Folder) {
  languagesFolderSetting() = std::move(Folder);
}

QIcon LoadFlagImage(const std::string& FileName) {
  if (FileName.empty()) return {};
  const QImage picture(ToQString(FileName));
  if (picture.isNull()) return {};
  QPixmap flag(kFlagSize);
  flag.fill(Qt::transparent);
  // A picture within 16 by 11 stays as it is. One of 20 by 10 is bounded to 16 by 10, which
  // differs, so it is scaled to 16 by 8 and drawn at (0, 1).
  const QImage fitted = picture.size().boundedTo(kFlagSize) == picture.size()
                            ? picture
                            : picture.scaled(kFlagSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QPainter painter(&flag);
  painter.drawImage((kFlagSize.width() - fitted.width()) / 2, (kFlagSize.height() - fitted.height()) / 2, fitted);
  painter.end();
  return QIcon(flag);
}

void BuildMenu(TLanguages& Catalogue, QMenu* Menu) {
  for (const TLanguageMenuItem& item : Catalogue.BuildMenuItems()) {
    switch (item.Kind) {
      case TLanguageMenuItem::TKind::Separator:
        Menu->addSeparator();
        break;
      case TLanguageMenuItem::TKind::Command: {
        QAction* command = Menu->addAction(ToQString(item.Caption));
        command->setObjectName(QStringLiteral("MI_HowToTranslate"));
        QObject::connect(command, &QAction::triggered, Menu, [&Catalogue] { Catalogue.HowToTranslateClick(); });
        break;
      }
      case TLanguageMenuItem::TKind::Language: {
        QAction* language = Menu->addAction(ToQString(item.Caption));
        language->setCheckable(true);
        language->setChecked(item.Checked);
        language->setIcon(LoadFlagImage(item.FlagFileName));
        QObject::connect(language, &QAction::triggered, Menu,
                         [&Catalogue, language, checked = item.Checked, tag = item.Tag] {
                           // Qt has already toggled the checkable action when triggered arrives,
                           // so the state from building the menu is put back.
                           language->setChecked(checked);
                           Catalogue.LanguageItemClick(tag);
                         });
        break;
      }
    }
  }
}
