#pragma once
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "i18n/uPluralForms.h"

// The program's translatable messages. Each is known by its translation identifier (unit name and
// own name in lower case, joined by "."); its current value is the English text until a translation
// replaces it at start-up. A message whose words follow a number has plural forms: ask for its
// text with ResPluralString.
namespace rs {
inline constexpr std::string_view sFilterWordList = "fmain.sfilterwordlist";
inline constexpr std::string_view sFilterTextFiles = "fmain.sfiltertextfiles";
inline constexpr std::string_view sFilterAllFiles = "fmain.sfilterallfiles";
inline constexpr std::string_view sNoWordListSelected = "fmain.snowordlistselected";
inline constexpr std::string_view sWordListFileNotFound = "fmain.swordlistfilenotfound";
inline constexpr std::string_view sWordListIsEmpty = "fmain.swordlistisempty";
inline constexpr std::string_view sNoPasswordCharacters = "fmain.snopasswordcharacters";
inline constexpr std::string_view sFoundDuplicated = "fmain.sfoundduplicated";
inline constexpr std::string_view sPasswordsAreUnique = "fmain.spasswordsareunique";
// The name screen readers give the password list.
inline constexpr std::string_view sGeneratedPasswords = "fmain.sgeneratedpasswords";
inline constexpr std::string_view sOriginal = "upasswordgenerator.soriginal";
inline constexpr std::string_view sLowerCase = "upasswordgenerator.slowercase";
inline constexpr std::string_view sUpperCase = "upasswordgenerator.suppercase";
inline constexpr std::string_view sCapitalizeWords = "upasswordgenerator.scapitalizewords";
inline constexpr std::string_view sRandomCasePerWord = "upasswordgenerator.srandomcaseperword";
inline constexpr std::string_view sShellOpenFileError = "ushellutils.sshellopenfileerror";
// The titles of the program's message boxes.
inline constexpr std::string_view sWarning = "umessageboxes.swarning";
inline constexpr std::string_view sInformation = "umessageboxes.sinformation";
// The batch mode's errors in its command line.
inline constexpr std::string_view sSetUnknownKey = "uprogram.ssetunknownkey";
inline constexpr std::string_view sSetMissingEquals = "uprogram.ssetmissingequals";
inline constexpr std::string_view sSetMissingArgument = "uprogram.ssetmissingargument";
inline constexpr std::string_view sSetControlCharacter = "uprogram.ssetcontrolcharacter";
// A --set whose value its key cannot take; the argument as typed stands where "%s" is.
inline constexpr std::string_view sSetNeedsNumber = "uprogram.ssetneedsnumber";
inline constexpr std::string_view sSetNeedsFlag = "uprogram.ssetneedsflag";
inline constexpr std::string_view sSetNeedsLineBreak = "uprogram.ssetneedslinebreak";
inline constexpr std::string_view sUnknownArgument = "uprogram.sunknownargument";
inline constexpr std::string_view sLanguageMissingArgument = "uprogram.slanguagemissingargument";
// A list for standard output that could not be written there; the system's reason stands where
// "%s" is.
inline constexpr std::string_view sStandardOutputNotWritten = "ugenerationrun.sstandardoutputnotwritten";
// The settings dialog's clipboard time, with plural forms: the number box stands where "%s" is.
inline constexpr std::string_view sClearClipboardAfter = "fsettings.sclearclipboardafter";
inline constexpr std::string_view sClearClipboardNever = "fsettings.sclearclipboardnever";
// The main window's strength line.
inline constexpr std::string_view sStrength = "fmain.sstrength";
inline constexpr std::string_view sStrengthWeak = "fmain.sstrengthweak";
inline constexpr std::string_view sStrengthFair = "fmain.sstrengthfair";
inline constexpr std::string_view sStrengthStrong = "fmain.sstrengthstrong";
inline constexpr std::string_view sStrengthVeryStrong = "fmain.sstrengthverystrong";
inline constexpr std::string_view sStrengthAtMost = "fmain.sstrengthatmost";
inline constexpr std::string_view sStrengthUpperBound = "fmain.sstrengthupperbound";
inline constexpr std::string_view sCopied = "fmain.scopied";
inline constexpr std::string_view sCopiedClearedIn = "fmain.scopiedclearedin";
inline constexpr std::string_view sSavedPasswords = "fmain.ssavedpasswords";
// With plural forms, chosen by the format's number of characters (the first "%s").
inline constexpr std::string_view sFormatLengthMismatch = "fmain.sformatlengthmismatch";
// The Language menu's own items, and what choosing a language says.
inline constexpr std::string_view sOriginalEnglish = "ulanguages.soriginalenglish";
inline constexpr std::string_view sAutodetect = "ulanguages.sautodetect";
inline constexpr std::string_view sHowToTranslate = "ulanguages.showtotranslate";
inline constexpr std::string_view sLanguageChanged = "fmain.slanguagechanged";
inline constexpr std::string_view sRestartForLanguage = "fmain.srestartforlanguage";
inline constexpr std::string_view sLanguageName = "fmain.slanguagename";
inline constexpr std::string_view sLanguageTranslators = "fmain.slanguagetranslators";
// A web or mail address the system could not open (files have sShellOpenFileError).
inline constexpr std::string_view sShellOpenAddressError = "ushellutils.sshellopenaddresserror";
// Why each class at least once cannot be had: the length is shorter than the classes (their
// number stands where "%s" is), or passwords that hold every class are too rare to draw.
inline constexpr std::string_view sClassesNeedLength = "fmain.sclassesneedlength";
inline constexpr std::string_view sClassesTooRare = "fmain.sclassestoorare";
// What happens after a settings file could not be read or written.
inline constexpr std::string_view sSettingsDefaultsKept = "uprogram.ssettingsdefaultskept";
inline constexpr std::string_view sSettingsNotSaved = "uprogram.ssettingsnotsaved";
// Why there is no window; the reason, from the display system, stands where "%s" is.
inline constexpr std::string_view sWindowCannotBeShown = "uuientry.swindowcannotbeshown";
}  // namespace rs

struct TResourceString {
  std::string_view Identifier;
  std::string_view English;            // of a message with plural forms, its plural
  std::string_view EnglishSingular{};  // of a message with plural forms, its form for one; else empty

  bool HasPluralForms() const { return !EnglishSingular.empty(); }
};

// Every resource string with its English text, in a fixed order.
std::span<const TResourceString> ResourceStrings();

// The current value of a resource string; an unknown identifier gives an empty text. For a message
// with plural forms, the form for most numbers (GeneralPluralForm).
const std::string& ResString(std::string_view identifier);

// Replaces the current value of a known resource string; returns false for an unknown identifier
// and for a message with plural forms (SetResPluralForms sets those).
bool SetResString(std::string_view identifier, std::string value);

// The text of a message with plural forms for the number n, its "%s" still in place: the
// translated form that the rule of its catalogue picks, else the English (ChoosePluralForm). A
// message without plural forms gives its current value, an unknown identifier an empty text.
std::string ResPluralString(std::string_view identifier, unsigned long n);

// Every form of a message with plural forms in the current language (the English singular and
// plural without a translation), for measuring the room its text may need.
std::vector<std::string> ResPluralForms(std::string_view identifier);

// Gives a message with plural forms its translated forms (msgstr[0], msgstr[1]...) and the rule of
// their catalogue; no forms put it back to English. False for an unknown identifier and for a
// message without plural forms.
bool SetResPluralForms(std::string_view identifier, std::vector<std::string> forms, std::optional<TPluralRule> rule);

// Puts every resource string back to its English text.
void ResetResStrings();

// A translated message with its "%s" placeholder replaced by the argument (translations keep the
// placeholder where their grammar needs it).
std::string FormatMessage(std::string_view format, std::string_view argument);
// The same with several "%s", filled in order; a placeholder without an argument stays as it is.
std::string FormatMessage(std::string_view format, std::initializer_list<std::string_view> arguments);
