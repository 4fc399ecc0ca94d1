#include "ui/uUiTranslation.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

#include "i18n/uLanguages.h"
#include "i18n/uTranslationKit.h"

namespace {

std::unique_ptr<QTranslator>& qtTranslatorSlot() {
  static std::unique_ptr<QTranslator> slot;
  return slot;
}

// Qt's catalogue for Code: QTranslator drops "_" and "." suffixes itself (de_DE.UTF-8 finds qtbase_de).
bool loadQtTranslation(QTranslator& Translator, const std::string& Code) {
  if (Code.empty()) return false;
  std::string name = "qtbase_";
  name.append(Code, 0, Code.find('@'));
  return Translator.load(QString::fromStdString(name), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

std::string& interfaceLanguageSlot() {
  static std::string code;
  return code;
}

std::string& unreadableFileSlot() {
  static std::string fileName;
  return fileName;
}

}  // namespace

std::optional<std::string> InitUiTranslation(std::string_view LanguageCode, std::string_view BiDiCode,
                                             const std::vector<std::string>& Arguments,
                                             const std::string& LanguagesDir) {
  const TTranslationStart start = InitTranslation(LanguageCode, BiDiCode, Arguments, LanguagesDir);

  // A code the program does not know leaves the windows as they are made, left to right: left to
  // Qt, its own catalogue of a right-to-left language would turn them round.
  const std::optional<TTextDirection> direction = ChooseTextDirection(start.Choice);
  QGuiApplication::setLayoutDirection(direction == TTextDirection::RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);

  interfaceLanguageSlot() = start.Load.Translated ? ExtractLanguageCode(start.Load.FileName) : std::string();

  if (qtTranslatorSlot()) QCoreApplication::removeTranslator(qtTranslatorSlot().get());
  qtTranslatorSlot().reset();
  // A translation that could not be read leaves the whole program in English, Qt's texts too.
  if (start.Choice.Translate && start.Load.Failure.empty()) {
    auto translator = std::make_unique<QTranslator>();
    if (loadQtTranslation(*translator, start.Choice.Lang) ||
        loadQtTranslation(*translator, start.Choice.FallbackLang)) {
      QCoreApplication::installTranslator(translator.get());
      qtTranslatorSlot() = std::move(translator);
    }
  }

  unreadableFileSlot() = start.Load.Failure.empty() ? std::string() : start.Load.FileName;
  if (start.Load.Failure.empty()) return std::nullopt;
  return start.Load.Failure;
}

const std::string& UnreadableTranslationFile() {
  return unreadableFileSlot();
}

QLocale InterfaceLocale() {
  const std::string& code = interfaceLanguageSlot();
  if (code.empty()) return QLocale(QLocale::English);
  const QLocale language(QString::fromStdString(code));
  if (language.zeroDigit() != QLatin1String("0")) return QLocale::c();
  return language;
}
