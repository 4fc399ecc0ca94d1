/*
 * Translates file filters between two notations and runs the open and save dialogs.
 * BuildDialogFilter writes descriptions and masks separated by bars, ToQtDialogFilter turns such
 * text into the form that QFileDialog takes, and the Ask functions hand a filter in that form to
 * the dialog and return one chosen path or nothing.
 */
#include "ui/uFileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include "ui/uQtText.h"

namespace {

// Right to left, a pattern in brackets after the description reads reversed, "(txt.*)", and no
// mark can keep it in order without breaking the filter; the patterns still apply, unshown.
void showFilterInItsDirection(QFileDialog& Dialog) {
  if (Dialog.isRightToLeft()) Dialog.setOption(QFileDialog::HideNameFilterDetails);
}

}  // namespace

std::string BuildDialogFilter(const std::vector<std::string>& Descriptions, const std::vector<std::string>& Masks) {
  std::string filter;
  for (size_t i = 0; i < Descriptions.size() && i < Masks.size(); ++i) {
    if (!filter.empty()) filter += '|';
    // "Text files" with the mask "*.txt" becomes "Text files (*.txt)|*.txt".
    filter += Descriptions[i] + " (" + Masks[i] + ")|" + Masks[i];
  }
  return filter;
}

QString ToQtDialogFilter(const std::string& Filter) {
  const QStringList parts = ToQString(Filter).split(QLatin1Char('|'));
  QStringList filters;
  // Parts are read in pairs, and a last part without a mask is ignored. An empty filter splits
  // into one empty part and so gives an empty result.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString& mask = parts[i + 1];
    QString description = parts[i];
    const QString shown = QStringLiteral(" (") + mask + QLatin1Char(')');
    // The mask shown in the description is cut off because the patterns are added in brackets
    // below: "All files (*.*)|*.*" ends as "All files (*)", and the mask "*.txt;*.csv" ends as
    // "(*.txt *.csv)".
    if (description.endsWith(shown)) description.chop(shown.size());
    QStringList patterns = mask.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& pattern : patterns)
      if (pattern == QLatin1String("*.*")) pattern = QStringLiteral("*");
    filters << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return filters.join(QStringLiteral(";;"));
}

QString WithDefaultSuffix(const QString& Path, const QString& Suffix) {
  const QFileInfo info(Path);
  // fileName leaves the folders out, so with the suffix "txt" the path "/data.d/list" becomes
  // "/data.d/list.txt", while "list.csv" stays as it is.
  if (Suffix.isEmpty() || info.isDir() || info.fileName().contains(QLatin1Char('.'))) return Path;
  return Path + QLatin1Char('.') + Suffix;
}

QString DefaultSaveFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // Qt can name a documents folder that does not exist, hence the test on disk.
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

std::optional<QString> AskSaveFileName(QWidget* Parent, const QString& Folder, const QString& Filter,
                                       const QString& DefaultSuffix) {
  QFileDialog dialog(Parent, QString(), Folder, Filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(DefaultSuffix);
  // The name of an existing file is returned like a new one, without a question from the dialog.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  showFilterInItsDirection(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

std::optional<QString> AskOpenFileName(QWidget* Parent, const QString& Folder, const QString& Filter) {
  QFileDialog dialog(Parent, QString(), Folder, Filter);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);
  showFilterInItsDirection(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}
