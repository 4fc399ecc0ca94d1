#pragma once
#include <QString>
#include <optional>
#include <string>
#include <vector>

class QWidget;

// The filter text of a file dialog: "Description (mask)|mask|..." for each pair both lists have.
std::string BuildDialogFilter(const std::vector<std::string>& Descriptions, const std::vector<std::string>& Masks);

// The same filter in Qt's form, "Description (patterns);;...". "*.*" matches every file, as it
// does on Windows.
QString ToQtDialogFilter(const std::string& Filter);

// The name the save dialog gives a file typed without extension; the dialog applies the same
// rule, so a name it already completed passes unchanged.
QString WithDefaultSuffix(const QString& Path, const QString& Suffix);

// Where saving starts the first time: the user's documents folder where there is one, else home.
QString DefaultSaveFolder();

// The dialog that asks where to save, starting in Folder. Nothing when the user cancels.
std::optional<QString> AskSaveFileName(QWidget* Parent, const QString& Folder, const QString& Filter,
                                       const QString& DefaultSuffix);

// The dialog that asks for a file to read, starting in Folder. A name that does not exist yet is
// accepted. Nothing when the user cancels.
std::optional<QString> AskOpenFileName(QWidget* Parent, const QString& Folder, const QString& Filter);
