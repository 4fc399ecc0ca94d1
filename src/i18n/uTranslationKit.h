#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which translation a run uses and which way its text runs.

// The language asked for, in this order: the last "--LANG=code" or "--LANG code" among Arguments
// (the command line without the program's path; "--LANG" compared without regard to case, and
// ignored as the last argument), then the first of LC_ALL, LC_MESSAGES and LANG that is set and
// is no "C" or "POSIX" locale, then en_US with the fallback en. True when Lang or FallbackLang is
// not empty.
bool DetectLanguageIDs(const std::vector<std::string>& Arguments, std::string& Lang, std::string& FallbackLang);

// DetectLanguageIDs, with FallbackLang made the base language of Lang when empty (de for de_DE).
bool DetectLanguage(const std::vector<std::string>& Arguments, std::string& Lang, std::string& FallbackLang);

// True when the language of Code is written right to left in its region: ar, he, ur, pa_PK and
// az_IR are; az, pa_IN and ku_TR are not. Code may carry a charset and a script modifier as the
// locale environment writes them ("ur_PK.UTF-8", "sd_IN@devanagari"). Loads ICU.
bool IsRightToLeftLanguage(std::string_view Code);

enum class TTextDirection { LeftToRight, RightToLeft };

struct TTranslationChoice {
  std::string LanguageCode;   // the code in force for the run; "AUTOMATIC" for an empty setting
  std::string BiDiCode;       // the direction code; "AUTO" for an empty setting
  bool Translate = false;     // false: the built-in English texts
  std::string Lang;           // when Translate, the code whose file is looked for first
  std::string FallbackLang;   // then this one
  std::string DirectionCode;  // the code whose script sets the direction under "AUTO"; empty for English
};

// The translation that the saved language and direction codes ask for. "DEFAULT" (in any case)
// keeps English whatever the command line and the environment say; "AUTOMATIC" detects the
// language from Arguments and the environment; any other code is used as it is, with its base
// language as fallback.
TTranslationChoice ChooseTranslation(std::string_view LanguageCode, std::string_view BiDiCode,
                                     const std::vector<std::string>& Arguments);

// The application's text direction for Choice; nothing when its direction code is none of AUTO,
// LTR and RTL, so the direction is left alone. Only AUTO with a language loads ICU.
std::optional<TTextDirection> ChooseTextDirection(const TTranslationChoice& Choice);
