/*
 * Works out which language a run uses, puts its translation in force and offers it to the windows.
 * InitTranslation drives the start-up: ChooseTranslation turns the saved codes, the command line
 * and the environment into a choice, and LoadTranslation finds a PO file for that choice and
 * applies it through TranslateFromFile. Two pieces of state outlive a call: the current values of
 * the resource strings and the single translator held by translatorSlot. LoadTranslation restores
 * English before it reads a file, so a failed load leaves no mixture of languages.
 */
#include "i18n/uTranslationKit.h"

#include <array>
#include <cstdlib>
#include <stdexcept>

#include "i18n/uLanguages.h"
#include "i18n/uResourceStrings.h"
#include "i18n/uUnicode.h"
#include "storage/uAsciiText.h"
#include "storage/uTextFile.h"

namespace {

// "C", "POSIX" and their variants ("C.UTF-8") name no language.
bool namesNoLanguage(std::string_view Locale) {
  // Cutting at the first "." or "@" turns "C.UTF-8" into "C". An empty name counts as no language
  // too, so a variable set to nothing is passed over like an unset one.
  const std::string_view name = Locale.substr(0, Locale.find_first_of(".@"));
  return name.empty() || name == "C" || name == "POSIX";
}

// Without ICU only the languages written right to left wherever they are used are known.
bool isRightToLeftWithoutIcu(std::string_view Code) {
  // Region, charset and modifier are all dropped, so "ur_PK.UTF-8" is looked up as "ur" and
  // "pa_PK" as "pa", which is not in the list.
  const std::string language = LowerAscii(Code.substr(0, Code.find_first_of("_-.@")));
  for (const std::string_view rtl : {"ar", "he", "yi", "dv", "ps", "fa", "ks", "sd", "ug", "ur"})
    if (language == rtl) return true;
  return false;
}

std::unique_ptr<TAbstractTranslator>& translatorSlot() {
  // Created on first use and owner of the installed translator. The pointer that CurrentTranslator
  // hands out is borrowed from here and dangles once SetCurrentTranslator installs another.
  static std::unique_ptr<TAbstractTranslator> slot;
  return slot;
}

// Every resource string of UnitName (of all units without one) set from Catalog; one without an
// entry becomes its English text again.
void translateResStrings(const TPOFile& Catalog, std::optional<std::string_view> UnitName) {
  for (const TResourceString& entry : ResourceStrings()) {
    // The unit is the part before the dot: "fmain.scopied" belongs to "fmain".
    if (UnitName && !SameCode(entry.Identifier.substr(0, entry.Identifier.find('.')), *UnitName)) continue;
    if (entry.HasPluralForms()) {
      // Each message keeps the rule of the catalogue its forms came from.
      SetResPluralForms(entry.Identifier, Catalog.PluralTranslations(entry.Identifier, entry.EnglishSingular),
                        Catalog.PluralRule());
      // SetResString refuses messages with plural forms, so they must not go on to the single-text
      // path below.
      continue;
    }
    std::string value = Catalog.Translate(entry.Identifier, entry.English);
    // An empty value is not stored, which keeps a message from going blank on screen; the string
    // then keeps the value it had.
    if (!value.empty()) SetResString(entry.Identifier, std::move(value));
  }
}

}  // namespace

std::string UserLocale() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // A variable that names no language does not end the search: with LC_ALL=C and
    // LANG=de_DE.UTF-8 the result is "de_DE.UTF-8".
    if (value && !namesNoLanguage(value)) return value;
  }
  return {};
}

// Splits the code into subtags, then rebuilds it with "_" and a script subtag in second place if
// one was derived. "sr_RS.UTF-8@latin" loses its modifier and charset, splits into "sr" and "RS",
// and comes out as "sr_Latn_RS".
std::string IcuLocaleId(std::string_view Code) {
  const size_t at = Code.find('@');
  const std::string_view modifier = at == std::string_view::npos ? std::string_view{} : Code.substr(at + 1);
  std::string_view name = Code.substr(0, at);
  name = name.substr(0, name.find('.'));

  std::vector<std::string> parts;
  size_t start = 0;
  // The "<=" lets even an empty name yield one empty part, so parts[0] exists for the code below.
  while (start <= name.size()) {
    const size_t end = name.find_first_of("_-", start);
    parts.emplace_back(name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // A second part of four characters is taken for a script, as in "zh_Hant_TW". The region is then
  // the third part instead of the second, and the modifier is ignored, since an explicit script
  // wins.
  const bool hasScript = parts.size() > 1 && parts[1].size() == 4;
  const std::string region = UpperAscii(parts.size() > (hasScript ? 2u : 1u) ? parts[hasScript ? 2 : 1] : "");

  std::string script;
  if (!hasScript) {
    constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kModifierScripts{
        {{"latin", "Latn"}, {"cyrillic", "Cyrl"}, {"devanagari", "Deva"}, {"arabic", "Arab"}}};
    for (const auto& [word, subtag] : kModifierScripts)
      if (modifier == word) script = subtag;
    // Kurdish is written in Arabic script in Iraq and Iran, which the likely subtags do not say.
    if (script.empty() && SameCode(parts[0], "ku") && (region == "IQ" || region == "IR")) script = "Arab";
  }

  std::string id = parts[0];
  if (!script.empty()) id += "_" + script;
  for (size_t i = 1; i < parts.size(); ++i) id += "_" + parts[i];
  return id;
}

TLanguageSwitch LanguageSwitchOf(std::string_view Argument) {
  constexpr std::string_view kSwitch = "--LANG";
  // The "=" must stand right after the six characters of the switch: "--LANG=de" passes, while
  // "--LANGUAGE" has a "U" there and is no language switch at all.
  if (Argument.size() > kSwitch.size() && Argument[kSwitch.size()] == '=' &&
      SameCode(Argument.substr(0, kSwitch.size()), kSwitch))
    return TLanguageSwitch::WithCode;
  return SameCode(Argument, kSwitch) ? TLanguageSwitch::CodeFollows : TLanguageSwitch::None;
}

// Scans all arguments without stopping at the first switch, so a later one overrides an earlier
// one.
bool DetectLanguageIDs(const std::vector<std::string>& Arguments, std::string& Lang, std::string& FallbackLang) {
  Lang.clear();
  FallbackLang.clear();
  for (size_t i = 0; i < Arguments.size(); ++i) {
    switch (LanguageSwitchOf(Arguments[i])) {
      case TLanguageSwitch::WithCode:
        Lang = Arguments[i].substr(Arguments[i].find('=') + 1);
        break;
      case TLanguageSwitch::CodeFollows:
        // The increment consumes the code, so the loop does not examine it as a switch of its own.
        if (i + 1 < Arguments.size()) Lang = Arguments[++i];
        break;
      case TLanguageSwitch::None:
        break;
    }
  }
  // "--LANG=" with nothing after it also arrives here with an empty Lang, so the environment
  // decides.
  if (Lang.empty()) Lang = UserLocale();
  // A locale name may carry its character set (pt_BR.UTF-8); translation files are named without it.
  if (const size_t dot = Lang.find('.'); dot != std::string::npos) Lang.erase(dot, Lang.find('@', dot) - dot);
  // Tested again because removing the charset can use up the whole code: "--LANG=.UTF-8" leaves
  // nothing.
  if (Lang.empty()) {
    // The locale environment is the system's only word on the user's language here.
    Lang = "en_US";
    FallbackLang = "en";
  }
  return !Lang.empty() || !FallbackLang.empty();
}

bool DetectLanguage(const std::vector<std::string>& Arguments, std::string& Lang, std::string& FallbackLang) {
  if (!DetectLanguageIDs(Arguments, Lang, FallbackLang)) return false;
  if (FallbackLang.empty()) FallbackLang = ExtractBaseLanguage(Lang);
  return true;
}

bool IsRightToLeftLanguage(std::string_view Code) {
  if (Code.empty()) return false;
  // The ICU wrapper throws when the library or one of its functions cannot be loaded; the short
  // built-in list then answers, so a missing ICU does not stop the program.
  try {
    return IsRightToLeftLocale(IcuLocaleId(Code));
  } catch (const std::runtime_error&) {
    return isRightToLeftWithoutIcu(Code);
  }
}

TTranslationChoice ChooseTranslation(std::string_view LanguageCode, std::string_view BiDiCode,
                                     const std::vector<std::string>& Arguments) {
  TTranslationChoice choice;
  choice.LanguageCode = LanguageCode.empty() ? std::string(kAutomaticLanguageCode) : std::string(LanguageCode);
  choice.BiDiCode = BiDiCode.empty() ? "AUTO" : std::string(BiDiCode);
  // Returning here leaves Translate false and DirectionCode empty. ChooseTextDirection then gives
  // left to right under "AUTO" without loading ICU.
  if (SameCode(choice.LanguageCode, kDefaultLanguageCode)) return choice;
  if (SameCode(choice.LanguageCode, kAutomaticLanguageCode)) {
    choice.Translate = DetectLanguage(Arguments, choice.Lang, choice.FallbackLang);
  } else {
    choice.Translate = true;
    choice.Lang = choice.LanguageCode;
    choice.FallbackLang = ExtractBaseLanguage(choice.LanguageCode);
  }
  // Lang sets the direction even if LoadTranslation later falls back to another file or finds
  // none.
  if (choice.Translate) choice.DirectionCode = choice.Lang;
  return choice;
}

std::optional<TTextDirection> ChooseTextDirection(const TTranslationChoice& Choice) {
  if (SameCode(Choice.BiDiCode, "AUTO"))
    return IsRightToLeftLanguage(Choice.DirectionCode) ? TTextDirection::RightToLeft : TTextDirection::LeftToRight;
  if (SameCode(Choice.BiDiCode, "LTR")) return TTextDirection::LeftToRight;
  if (SameCode(Choice.BiDiCode, "RTL")) return TTextDirection::RightToLeft;
  return std::nullopt;
}

TTranslator::TTranslator(const std::string& FileName) : FCatalog(FileName) {}

std::string TTranslator::TranslateString(std::string_view Identifier, std::string_view Content) const {
  // Without an identifier the catalogue is not consulted, not even by the original text.
  if (Identifier.empty()) return std::string(Content);
  std::string translation = FCatalog.Translate(Identifier, Content);
  return translation.empty() ? std::string(Content) : translation;
}

const TAbstractTranslator* CurrentTranslator() {
  return translatorSlot().get();
}

void SetCurrentTranslator(std::unique_ptr<TAbstractTranslator> Translator) {
  translatorSlot() = std::move(Translator);
}

std::string BuildPropertyIdentifier(std::string_view ClassName, std::string_view ComponentName,
                                    std::string_view PropertyName) {
  if (ClassName.empty() || PropertyName.empty()) return {};
  std::string identifier(ClassName);
  if (!ComponentName.empty()) identifier.append(".").append(ComponentName);
  identifier.append(".").append(PropertyName);
  return UpperAscii(identifier);
}

void TranslateFromFile(const std::string& FileName) {
  // The file is read before anything is changed, so an exception here leaves strings and
  // translator as they were. The strings are set before the catalogue is moved into the
  // translator, because it must not be used afterwards.
  TPOFile catalog(FileName);
  translateResStrings(catalog, std::nullopt);
  SetCurrentTranslator(std::make_unique<TTranslator>(std::move(catalog)));
}

bool TranslateUnitFromFile(std::string_view UnitName, const std::string& FileName) {
  if (!FileExists(FileName)) return false;
  // The temporary catalogue lives only for this call; the installed translator stays in place.
  translateResStrings(TPOFile(FileName), UnitName);
  return true;
}

TTranslationLoad LoadTranslation(const std::string& LanguagesDir, std::string_view Lang,
                                 std::string_view FallbackLang) {
  // Done before the search, so that English is what remains if no file is found or reading fails.
  ResetResStrings();
  SetCurrentTranslator(nullptr);
  TTranslationLoad load;
  // The user's own file for a code first, then the program's; the full code before its fallback.
  const auto find = [&](std::string_view Code) {
    return (!UserLanguagesFolder().empty() && FindTranslationFile(UserLanguagesFolder(), Code, load.FileName)) ||
           FindTranslationFile(LanguagesDir, Code, load.FileName);
  };
  // Both folders are tried for Lang before either is tried for FallbackLang, so a program file for
  // "de_DE" beats a user file for "de".
  if (!find(Lang) && !find(FallbackLang)) return load;
  try {
    TranslateFromFile(load.FileName);
    load.Translated = true;
  } catch (const std::runtime_error& error) {
    load.Failure = error.what();
  }
  return load;
}

TTranslationStart InitTranslation(std::string_view LanguageCode, std::string_view BiDiCode,
                                  const std::vector<std::string>& Arguments, const std::string& LanguagesDir) {
  TTranslationStart start;
  start.Choice = ChooseTranslation(LanguageCode, BiDiCode, Arguments);
  if (start.Choice.Translate) {
    start.Load = LoadTranslation(LanguagesDir, start.Choice.Lang, start.Choice.FallbackLang);
  } else {
    ResetResStrings();
    SetCurrentTranslator(nullptr);
  }
  // The codes of the choice are recorded, not the detected language: an automatic setting stays
  // "AUTOMATIC" even when the run uses "de_DE".
  Languages.SetLanguageCode(start.Choice.LanguageCode);
  Languages.SetBiDiCode(start.Choice.BiDiCode);
  return start;
}

// Works backwards from a finished English message to its resource string. Entries are tried in
// table order and the first match wins, so the order of the table matters where two patterns fit
// the same message.
std::string TranslateMessage(std::string_view Message) {
  constexpr std::string_view kPlaceholder = "%s";
  for (const TResourceString& entry : ResourceStrings()) {
    if (entry.English == Message) return ResString(entry.Identifier);
    const size_t at = entry.English.find(kPlaceholder);
    if (at == std::string_view::npos) continue;
    const std::string_view before = entry.English.substr(0, at);
    const std::string_view after = entry.English.substr(at + kPlaceholder.size());
    // The length test must come first: it keeps the subtraction from wrapping and the two ends
    // from overlapping. With a pattern "File %s missing", the message "File a.txt missing" has 18
    // characters; taking off 5 in front and 8 behind leaves the 5 of "a.txt" as the argument.
    if (Message.size() >= before.size() + after.size() && Message.substr(0, before.size()) == before &&
        Message.substr(Message.size() - after.size()) == after)
      return FormatMessage(ResString(entry.Identifier),
                           Message.substr(before.size(), Message.size() - before.size() - after.size()));
  }
  return std::string(Message);
}
