#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "i18n/uPOFile.h"

// Which translation a run uses and which way its text runs.

// The user's locale as the environment names it: the first of LC_ALL, LC_MESSAGES and LANG that is
// set and no "C" or "POSIX" locale ("de_DE.UTF-8"); empty when there is none.
std::string UserLocale();

// An ICU locale ID for a code as users and the locale environment write it: the charset goes, and
// a script modifier becomes the script subtag ("sd_IN@devanagari" gives sd_Deva_IN).
std::string IcuLocaleId(std::string_view Code);

// How an argument of the command line stands to the language switch: none, "--LANG=code", or
// "--LANG" alone, whose code is the next argument ("--LANG" compared without regard to case).
enum class TLanguageSwitch { None, WithCode, CodeFollows };
TLanguageSwitch LanguageSwitchOf(std::string_view Argument);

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

// The translator the window library consults for every text property while it builds a window.
class TAbstractTranslator {
 public:
  virtual ~TAbstractTranslator() = default;
  // The text to show for the property Identifier (BuildPropertyIdentifier) whose built-in text is
  // Content: its translation, or Content itself.
  virtual std::string TranslateString(std::string_view Identifier, std::string_view Content) const = 0;
};

// Translates from a PO catalogue it owns: by identifier, else by the original text.
class TTranslator : public TAbstractTranslator {
 public:
  // Reads the file; one that cannot be read raises EFileError naming it.
  explicit TTranslator(const std::string& FileName);
  explicit TTranslator(TPOFile Catalog) : FCatalog(std::move(Catalog)) {}

  std::string TranslateString(std::string_view Identifier, std::string_view Content) const override;

 private:
  TPOFile FCatalog;
};

// The installed translator; none at start. Installing one frees the one before, and installing
// none leaves the windows in English.
const TAbstractTranslator* CurrentTranslator();
void SetCurrentTranslator(std::unique_ptr<TAbstractTranslator> Translator);

// The identifier of a text property: window class, component name and property name joined by "."
// with A to Z upper-cased (TFORMMAIN.CB_USEDIGITS.CAPTION). ComponentName is empty for the
// window's own properties (TFORMMAIN.CAPTION); a nested property or a collection item is written
// into PropertyName ("FONT.NAME", "ITEMS[0]"). Empty when ClassName or PropertyName is.
std::string BuildPropertyIdentifier(std::string_view ClassName, std::string_view ComponentName,
                                    std::string_view PropertyName);

// Reads the file once, sets every resource string to its translation (the English text where the
// file has none) and installs a TTranslator on the same catalogue. A file that cannot be read
// raises EFileError naming it and the reason, and changes nothing.
void TranslateFromFile(const std::string& FileName);

// The same for the resource strings of one unit (the identifier's part before ".", compared
// without regard to ASCII case), without a translator. False when the file does not exist; a file
// that exists but cannot be read raises EFileError and changes nothing.
bool TranslateUnitFromFile(std::string_view UnitName, const std::string& FileName);

struct TTranslationLoad {
  bool Translated = false;  // a program translation is in force
  std::string FileName;     // the file found for Lang or FallbackLang; empty when none was
  std::string Failure;      // why FileName could not be read, naming it; empty when it was read
};

// Puts the resource strings back to English and removes the translator, then looks in the user's
// languages folder and in LanguagesDir, in this order, for the file of Lang and, when there is none,
// of FallbackLang (also when it is empty: only a name
// ending in "..po" matches then), and translates from the first found. A file found but unreadable
// leaves the program in English; the message in Failure is for the caller to show.
TTranslationLoad LoadTranslation(const std::string& LanguagesDir, std::string_view Lang, std::string_view FallbackLang);

struct TTranslationStart {
  TTranslationChoice Choice;
  TTranslationLoad Load;
};

// The program's language at start-up: chooses the translation for the saved codes and Arguments
// (ChooseTranslation), loads it from LanguagesDir (LoadTranslation; English when none is asked
// for) and puts the language and direction codes in force in Languages.
TTranslationStart InitTranslation(std::string_view LanguageCode, std::string_view BiDiCode,
                                  const std::vector<std::string>& Arguments, const std::string& LanguagesDir);

// A message made of one resource string in English, in the current translation: the English text
// of a resource string gives its current value, and one with "%s" matched around its argument is
// formatted again. Any other message comes back as it is.
std::string TranslateMessage(std::string_view Message);
