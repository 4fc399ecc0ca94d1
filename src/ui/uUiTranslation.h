#pragma once
#include <QLocale>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The program's language for the windows (InitTranslation), and for the application: its layout
// direction (ChooseTextDirection) and Qt's own texts for the language, or its fallback, from Qt's
// translations folder. Needs the application object. Returns why a translation file that was found
// could not be read; the program, Qt's texts too, is then in English.
std::optional<std::string> InitUiTranslation(std::string_view LanguageCode, std::string_view BiDiCode,
                                             const std::vector<std::string>& Arguments,
                                             const std::string& LanguagesDir);

// The translation file whose failure InitUiTranslation last returned; empty when none failed. The
// user has been told about it once.
const std::string& UnreadableTranslationFile();

// The locale of the interface language, for the numbers the windows show: English until
// InitUiTranslation puts a translation in force. The number boxes show and take the digits 0 to 9
// in every language, so a language that writes other digits (Arabic) shows its numbers as the C
// locale does, 57.2: one window, one set of digits.
QLocale InterfaceLocale();
