/*
 * Keeps the program's messages: a constant table of identifiers with their English texts, and two
 * arrays holding what is shown at present. The three share one index, which indexOf finds from the
 * identifier. SetResString takes the messages with a single text and SetResPluralForms those with
 * plural forms; ResString and ResPluralString read back what was stored, and ResetResStrings
 * restores the English. FormatMessage then fills the %s places of a text. The arrays have no lock,
 * so a program with several threads must keep changes apart from reads.
 */
#include "i18n/uResourceStrings.h"

#include <array>

namespace {

// A third text marks a message with plural forms: it is the English for 1, and the second text
// serves the other numbers. Places are filled by position, so callers depend on their order:
// "Saved %s passwords to %s" takes the count first, then the destination. A repeated identifier
// would leave its later row unreachable, because indexOf stops at the first match.
constexpr std::array kResourceStrings{
    TResourceString{rs::sFilterWordList, "Word list"},
    TResourceString{rs::sFilterTextFiles, "Text files"},
    TResourceString{rs::sFilterAllFiles, "All files"},
    TResourceString{rs::sNoWordListSelected, "No word list selected."},
    TResourceString{rs::sWordListFileNotFound, "Word list file not found: %s"},
    TResourceString{rs::sWordListIsEmpty, "Word list is empty."},
    TResourceString{rs::sNoPasswordCharacters,
                    "Selected parameters do not allow any characters to be used for generation of passwords."},
    TResourceString{rs::sFoundDuplicated, "Found at least one duplicated password:"},
    TResourceString{rs::sPasswordsAreUnique, "No duplicated passwords have been found."},
    TResourceString{rs::sGeneratedPasswords, "Generated passwords"},
    TResourceString{rs::sOriginal, "Original"},
    TResourceString{rs::sLowerCase, "Lower case"},
    TResourceString{rs::sUpperCase, "Upper case"},
    TResourceString{rs::sCapitalizeWords, "Capitalize words"},
    TResourceString{rs::sRandomCasePerWord, "Random case per word"},
    TResourceString{rs::sShellOpenFileError, "Could not open the following file:"},
    TResourceString{rs::sWarning, "Warning"},
    TResourceString{rs::sInformation, "Information"},
    TResourceString{rs::sSetUnknownKey, "Unknown setting in --set: %s"},
    TResourceString{rs::sSetMissingEquals, "No \"=\" in the argument of --set: %s"},
    TResourceString{rs::sSetMissingArgument, "%s needs an argument of the form Key=Value"},
    TResourceString{rs::sSetControlCharacter,
                    "A control character (such as a line break) in the argument of --set: %s"},
    TResourceString{rs::sSetNeedsNumber, "A whole number from -2147483648 to 2147483647 is needed in --set: %s"},
    TResourceString{rs::sSetNeedsFlag, "0 or 1 is needed in --set: %s"},
    TResourceString{rs::sSetNeedsLineBreak, "CRLF or LF is needed in --set: %s"},
    TResourceString{rs::sUnknownArgument, "Unknown argument: %s (quenvar --help lists the accepted ones)"},
    TResourceString{rs::sLanguageMissingArgument, "%s needs a language code, such as de or pt_BR"},
    TResourceString{rs::sStandardOutputNotWritten, "Cannot write the list to standard output: %s"},
    TResourceString{rs::sClearClipboardAfter, "&Clear the clipboard after %s seconds",
                    "&Clear the clipboard after %s second"},
    TResourceString{rs::sClearClipboardNever, "0 means never"},
    TResourceString{rs::sStrength, "Strength: %s bits (%s)"},
    TResourceString{rs::sStrengthWeak, "weak"},
    TResourceString{rs::sStrengthFair, "fair"},
    TResourceString{rs::sStrengthStrong, "strong"},
    TResourceString{rs::sStrengthVeryStrong, "very strong"},
    TResourceString{rs::sStrengthAtMost, "Strength: at most %s bits (%s)"},
    TResourceString{rs::sStrengthUpperBound,
                    "Some passphrases may read alike: words can run together, and a digit or symbol can be read "
                    "as part of a word or of the delimiter. The true strength is at most this figure."},
    TResourceString{rs::sCopied, "Copied."},
    TResourceString{rs::sCopiedClearedIn, "Copied. The clipboard is cleared in %s seconds.",
                    "Copied. The clipboard is cleared in %s second."},
    TResourceString{rs::sSavedPasswords, "Saved %s passwords to %s", "Saved %s password to %s"},
    TResourceString{rs::sFormatLengthMismatch, "The format uses %s characters; the length gives %s.",
                    "The format uses %s character; the length gives %s."},
    TResourceString{rs::sOriginalEnglish, "&Original (English)"},
    TResourceString{rs::sAutodetect, "&Autodetect"},
    TResourceString{rs::sHowToTranslate, "&How to translate?"},
    TResourceString{rs::sLanguageChanged, "You have selected a different language."},
    TResourceString{rs::sRestartForLanguage, "Please restart the application."},
    TResourceString{rs::sLanguageName, "Language: %s"},
    TResourceString{rs::sLanguageTranslators, "Translators: %s"},
    TResourceString{rs::sShellOpenAddressError, "Could not open the following address:"},
    TResourceString{rs::sClassesNeedLength, "Each class at least once needs a password length of at least %s."},
    TResourceString{rs::sClassesTooRare,
                    "Each class at least once: too few passwords of this length hold every class to draw them."},
    TResourceString{rs::sSettingsDefaultsKept,
                    "Quenvar goes on with the default settings and will not replace that file."},
    TResourceString{rs::sSettingsNotSaved, "The settings of this run were not saved."},
    TResourceString{rs::sWindowCannotBeShown,
                    "The window cannot be shown: %s. Use --file PATH to write a list of passwords."},
};

// Filled with the English on first use, so a message has its text before a translation is set, and
// code that runs during static initialisation finds the array ready.
std::array<std::string, kResourceStrings.size()>& currentValues() {
  static std::array<std::string, kResourceStrings.size()> values = [] {
    std::array<std::string, kResourceStrings.size()> initial;
    for (size_t i = 0; i < kResourceStrings.size(); ++i) initial[i] = kResourceStrings[i].English;
    return initial;
  }();
  return values;
}

// One past the last row, so it never equals a real index; it must be tested for before indexing.
constexpr size_t kNotFound = kResourceStrings.size();

// The rule is stored with the forms because the choice among them waits until ResPluralString is
// given a number.
struct TPluralTranslation {
  std::vector<std::string> Forms;  // none: English
  std::optional<TPluralRule> Rule;
};

std::array<TPluralTranslation, kResourceStrings.size()>& pluralTranslations() {
  static std::array<TPluralTranslation, kResourceStrings.size()> translations;
  return translations;
}

size_t indexOf(std::string_view identifier) {
  for (size_t i = 0; i < kResourceStrings.size(); ++i)
    if (kResourceStrings[i].Identifier == identifier) return i;
  return kNotFound;
}

}  // namespace

std::span<const TResourceString> ResourceStrings() {
  return kResourceStrings;
}

// The reference leads into the stored values, so a later set or reset changes the text behind it;
// copy the string to keep it. An unknown identifier gives an empty string, and a message with
// plural forms gives its general one.
const std::string& ResString(std::string_view identifier) {
  static const std::string empty;
  const size_t index = indexOf(identifier);
  return index == kNotFound ? empty : currentValues()[index];
}

bool SetResString(std::string_view identifier, std::string value) {
  const size_t index = indexOf(identifier);
  // A single text cannot replace a set of forms: ResPluralString would go on answering from the
  // old forms while ResString gave the new text.
  if (index == kNotFound || kResourceStrings[index].HasPluralForms()) return false;
  currentValues()[index] = std::move(value);
  return true;
}

// The number only selects the form and is not inserted; the %s places are still in the result.
// Untranslated, sSavedPasswords gives "Saved %s password to %s" for 1 and "Saved %s passwords to
// %s" for 0 or 5.
std::string ResPluralString(std::string_view identifier, unsigned long n) {
  const size_t index = indexOf(identifier);
  if (index == kNotFound) return {};
  const TResourceString& text = kResourceStrings[index];
  if (!text.HasPluralForms()) return currentValues()[index];
  const TPluralTranslation& translation = pluralTranslations()[index];
  return ChoosePluralForm(translation.Rule, translation.Forms, text.EnglishSingular, text.English, n);
}

std::vector<std::string> ResPluralForms(std::string_view identifier) {
  const size_t index = indexOf(identifier);
  if (index == kNotFound) return {};
  const TResourceString& text = kResourceStrings[index];
  if (!text.HasPluralForms()) return {currentValues()[index]};
  const TPluralTranslation& translation = pluralTranslations()[index];
  std::vector<std::string> forms;
  // Without a rule the loop below does not run and the result is the two English texts, the same
  // ones ChoosePluralForm falls back to.
  bool complete = translation.Rule.has_value();
  // Stops at the first form that is missing or empty, so a huge nplurals costs no more rounds than
  // there are forms, plus one. With nplurals=3 and two filled forms, the result is those two
  // followed by both English texts.
  for (unsigned long i = 0; complete && i < translation.Rule->FormCount(); ++i) {
    if (i >= translation.Forms.size() || translation.Forms[i].empty())
      complete = false;
    else
      forms.push_back(translation.Forms[i]);
  }
  // A form that is missing falls back to English, which may then show too.
  if (!complete) {
    forms.emplace_back(text.EnglishSingular);
    forms.emplace_back(text.English);
  }
  return forms;
}

bool SetResPluralForms(std::string_view identifier, std::vector<std::string> forms, std::optional<TPluralRule> rule) {
  const size_t index = indexOf(identifier);
  if (index == kNotFound || !kResourceStrings[index].HasPluralForms()) return false;
  // Has to come before the next statement, which moves forms and rule away. It gives ResString a
  // text that suits callers without a number.
  currentValues()[index] = GeneralPluralForm(rule, forms, kResourceStrings[index].English);
  pluralTranslations()[index] = {std::move(forms), std::move(rule)};
  return true;
}

void ResetResStrings() {
  for (size_t i = 0; i < kResourceStrings.size(); ++i) {
    currentValues()[i] = kResourceStrings[i].English;
    // Clearing the values alone would leave ResPluralString answering in the former language.
    pluralTranslations()[i] = {};
  }
}

std::string FormatMessage(std::string_view format, std::string_view argument) {
  // The braces select the overload that takes a list; without them this function would call itself
  // endlessly.
  return FormatMessage(format, {argument});
}

// Goes through format once and copies arguments unread, so a "%s" inside an argument stays as it
// is. Places beyond the last argument remain as "%s", and surplus arguments are dropped. There is
// no escape for the percent sign: "%%s" with the argument "x" gives "%x".
std::string FormatMessage(std::string_view format, std::initializer_list<std::string_view> arguments) {
  std::string result;
  result.reserve(format.size());
  auto next = arguments.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's' && next != arguments.end()) {
      result += *next++;
      // Steps over the "s"; the loop's own increment passes the "%".
      ++i;
    } else {
      result += format[i];
    }
  }
  return result;
}
