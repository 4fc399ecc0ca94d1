#include "storage/uSettings.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string_view>
#include <type_traits>
#include <variant>

#include "storage/uIniFile.h"
#include "storage/uTextFile.h"

TSettings Settings;

namespace {

// Creates Folder and the missing folders above it, readable by the user alone, as the XDG rules
// ask of a configuration folder; folders that exist keep their modes.
bool createPrivateFolders(const std::filesystem::path& Folder, std::error_code& Error) {
  std::filesystem::path path;
  for (const std::filesystem::path& part : Folder) {
    path /= part;
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
      Error.assign(errno, std::generic_category());
      return false;
    }
  }
  if (std::filesystem::is_directory(Folder, Error)) return true;
  if (!Error) Error.assign(ENOTDIR, std::generic_category());
  return false;
}

// How a text value is kept in the file. Reading strips blanks from both ends of a value, so a
// value that must keep them is written between double quotes, with inner quotes doubled.
enum class TQuoting {
  Plain,      // written and read unchanged
  Always,     // quoted unless empty
  WhenNeeded  // quoted when it begins or ends with a blank or control character or begins with a quote
};

// A field of the settings: one of the generation parameters, or one of the settings' own.
template <class TValue, class TRecord>
struct TField {
  using TValueType = TValue;
  TValue TRecord::*Member;
  TQuoting Quoting = TQuoting::Plain;
};
template <class T>
constexpr bool isParamField = false;
template <class TValue>
constexpr bool isParamField<TField<TValue, TPwdGenParams>> = true;

using TFieldOf =
    std::variant<TField<bool, TPwdGenParams>, TField<int32_t, TPwdGenParams>, TField<std::string, TPwdGenParams>,
                 TField<int32_t, TSettings>, TField<std::string, TSettings>, TField<TLineBreak, TSettings>>;
struct TKey {
  std::string_view Name;
  TFieldOf Field;
  // Keys added after the file's first layout are written only when they differ from their
  // default, so a file of defaults keeps its bytes.
  bool OnlyWhenChanged = false;
};

// Section "General", in file order; the keys written only when changed come last. The defaults
// are the fields' initial values.
const TKey generalKeys[] = {
    {"LanguageCode", TField<std::string, TSettings>{&TSettings::LanguageCode}},
    {"BiDiCode", TField<std::string, TSettings>{&TSettings::BiDiCode}},
    {"GeneratorType", TField<int32_t, TPwdGenParams>{&TPwdGenParams::GeneratorType}},
    {"PasswordLength", TField<int32_t, TPwdGenParams>{&TPwdGenParams::PasswordLength}},
    {"NumberOfPasswords", TField<int32_t, TPwdGenParams>{&TPwdGenParams::NumberOfPasswords}},
    {"UseLowerLetters", TField<bool, TPwdGenParams>{&TPwdGenParams::UseLowerLetters}},
    {"UseUpperLetters", TField<bool, TPwdGenParams>{&TPwdGenParams::UseUpperLetters}},
    {"UseDigits", TField<bool, TPwdGenParams>{&TPwdGenParams::UseDigits}},
    {"DoubleDigitProbability", TField<bool, TPwdGenParams>{&TPwdGenParams::DoubleDigitProbability}},
    {"NoSimilarChars", TField<bool, TPwdGenParams>{&TPwdGenParams::NoSimilarChars}},
    {"CustomChars", TField<std::string, TPwdGenParams>{&TPwdGenParams::CustomChars, TQuoting::WhenNeeded}},
    {"CustomFormat", TField<std::string, TPwdGenParams>{&TPwdGenParams::CustomFormat, TQuoting::WhenNeeded}},
    {"UseCustomChars", TField<bool, TPwdGenParams>{&TPwdGenParams::UseCustomChars}},
    {"UseCustomFormat", TField<bool, TPwdGenParams>{&TPwdGenParams::UseCustomFormat}},
    {"NumberOfWords", TField<int32_t, TPwdGenParams>{&TPwdGenParams::NumberOfWords}},
    {"WordDelimiter", TField<std::string, TPwdGenParams>{&TPwdGenParams::WordDelimiter, TQuoting::Always}},
    {"WordListName", TField<std::string, TPwdGenParams>{&TPwdGenParams::WordListName, TQuoting::WhenNeeded}},
    {"WordCase", TField<int32_t, TPwdGenParams>{&TPwdGenParams::WordCase}},
    {"AddRandomDigitAndSymbol", TField<bool, TPwdGenParams>{&TPwdGenParams::AddRandomDigitAndSymbol}},
    {"ClearClipboardAfter", TField<int32_t, TSettings>{&TSettings::ClearClipboardAfter}, true},
    {"EachClassAtLeastOnce", TField<bool, TPwdGenParams>{&TPwdGenParams::EachClassAtLeastOnce}, true},
    {"LineBreak", TField<TLineBreak, TSettings>{&TSettings::LineBreak}, true},
};

// The settings as a new file has them: every field at its initial value.
const TSettings& defaultSettings() {
  static const TSettings defaults;
  return defaults;
}

const TKey* findKey(std::string_view Name) {
  for (const TKey& key : generalKeys)
    if (storage::SameIniName(key.Name, Name)) return &key;
  return nullptr;
}

constexpr std::string_view generalSection = "General";
constexpr std::string_view locationSection = "Location";
constexpr std::string_view locationKey = "Main";
constexpr std::string_view lineBreak = "\r\n";

bool needsQuotes(std::string_view value, TQuoting quoting) {
  auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  switch (quoting) {
    case TQuoting::Plain:
      return false;
    case TQuoting::Always:
      return !value.empty();
    case TQuoting::WhenNeeded:
      return !value.empty() && (isBlank(value.front()) || isBlank(value.back()) || value.front() == '"');
  }
  return false;
}

std::string quotedValue(std::string_view value) {
  std::string result = "\"";
  for (const char c : value) {
    result += c;
    if (c == '"') result += c;
  }
  return result + '"';
}

// Up to the first quote that is not doubled; an unclosed quote runs to the end.
std::string unquotedValue(std::string_view value) {
  if (!value.starts_with('"')) return std::string(value);
  std::string result;
  for (size_t i = 1; i < value.size(); ++i) {
    if (value[i] == '"') {
      if (i + 1 < value.size() && value[i + 1] == '"')
        ++i;
      else
        break;
    }
    result += value[i];
  }
  return result;
}

std::optional<TLineBreak> parseLineBreak(std::string_view Text) {
  if (storage::SameIniName(Text, "CRLF")) return TLineBreak::CRLF;
  if (storage::SameIniName(Text, "LF")) return TLineBreak::LF;
  return std::nullopt;
}

std::string lineBreakName(TLineBreak LineBreak) {
  return LineBreak == TLineBreak::LF ? "LF" : "CRLF";
}

// A value of the file into its field; one that does not fit leaves the field as it was.
template <class TRecord>
void readInto(TSettings& Target, bool TRecord::*Member, TQuoting, const std::string& Value) {
  if (!Value.empty()) Target.*Member = Value.front() == '1';
}
template <class TRecord>
void readInto(TSettings& Target, int32_t TRecord::*Member, TQuoting, const std::string& Value) {
  if (const auto number = storage::ParseInt32(Value)) Target.*Member = *number;
}
template <class TRecord>
void readInto(TSettings& Target, std::string TRecord::*Member, TQuoting Quoting, const std::string& Value) {
  Target.*Member = Quoting == TQuoting::Plain ? Value : unquotedValue(Value);
}
template <class TRecord>
void readInto(TSettings& Target, TLineBreak TRecord::*Member, TQuoting, const std::string& Value) {
  if (const auto parsed = parseLineBreak(Value)) Target.*Member = *parsed;
}

void readValue(TSettings& Target, const TKey& Key, const std::string& Value) {
  std::visit([&](const auto& f) { readInto(Target, f.Member, f.Quoting, Value); }, Key.Field);
}

// Whether a typed value is one a field of that kind can hold: the file passes over what does not
// fit, but a value typed on the command line must not be dropped without a word.
template <class TValue>
TSettings::TApplyResult strictFit(const std::string& Value) {
  using enum TSettings::TApplyResult;
  if constexpr (std::is_same_v<TValue, bool>)
    return Value == "0" || Value == "1" ? Applied : NotAFlag;
  else if constexpr (std::is_same_v<TValue, int32_t>)
    return storage::ParseInt32(Value) ? Applied : NotANumber;
  else if constexpr (std::is_same_v<TValue, TLineBreak>)
    return parseLineBreak(Value) ? Applied : NotALineBreak;
  else
    return Applied;
}

TSettings::TApplyResult strictFit(const TKey& Key, const std::string& Value) {
  return std::visit([&](const auto& f) { return strictFit<typename std::decay_t<decltype(f)>::TValueType>(Value); },
                    Key.Field);
}

// Whether Text is UTF-8 without NUL characters: anything else is some other encoding or no text.
bool isPlainUtf8(std::string_view Text) {
  const auto* p = reinterpret_cast<const unsigned char*>(Text.data());
  const auto* const end = p + Text.size();
  while (p < end) {
    const unsigned char lead = *p;
    if (lead == 0) return false;
    if (lead < 0x80) {
      ++p;
      continue;
    }
    const size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                          : lead >= 0xE0 && lead <= 0xEF ? 3
                          : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                         : 0;
    if (length == 0 || static_cast<size_t>(end - p) < length) return false;
    for (size_t i = 1; i < length; ++i)
      if ((p[i] & 0xC0) != 0x80) return false;
    // Overlong forms, surrogates and code points beyond U+10FFFF.
    if ((lead == 0xE0 && p[1] < 0xA0) || (lead == 0xED && p[1] > 0x9F) || (lead == 0xF0 && p[1] < 0x90) ||
        (lead == 0xF4 && p[1] > 0x8F))
      return false;
    p += length;
  }
  return true;
}

// Why the bytes of a settings file cannot be taken as settings, or nothing when they can. A file
// is understood when it is text (UTF-8, or UTF-16 with its byte-order mark, as every text file of
// the program) and either holds nothing but blanks or has a [General] or [Location] section:
// anything else is some other file, or this one in an encoding we do not read, and taking it as
// defaults would lose it at the next save.
std::optional<std::string> whyNotSettings(std::string_view Bytes, const std::string& Text) {
  const bool utf16 = Bytes.starts_with("\xFF\xFE") || Bytes.starts_with("\xFE\xFF");
  if (Text.find('\0') != std::string::npos || (!utf16 && !isPlainUtf8(Text)))
    return "Not text in UTF-8 or UTF-16 with a byte-order mark";
  if (Text.find_first_not_of(" \t\r\n") == std::string::npos) return std::nullopt;
  const TIniFile ini = TIniFile::FromText(Text);
  if (!ini.HasSection(generalSection) && !ini.HasSection(locationSection))
    return "No [General] or [Location] section: not a settings file of Quenvar";
  return std::nullopt;
}

bool holdsDefault(const TSettings& Source, const TKey& Key) {
  return std::visit([&](const auto& f) { return Source.*f.Member == defaultSettings().*f.Member; }, Key.Field);
}

std::string valueText(const TSettings& Source, const TKey& Key) {
  return std::visit(
      [&](const auto& f) {
        const auto& value = Source.*f.Member;
        using TValue = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<TValue, bool>)
          return std::string(value ? "1" : "0");
        else if constexpr (std::is_same_v<TValue, int32_t>)
          return std::to_string(value);
        else if constexpr (std::is_same_v<TValue, TLineBreak>)
          return lineBreakName(value);
        else
          return needsQuotes(value, f.Quoting) ? quotedValue(value) : value;
      },
      Key.Field);
}

}  // namespace

void TSettings::SetDefaults() {
  for (const TKey& key : generalKeys)
    std::visit([&](const auto& f) { this->*f.Member = defaultSettings().*f.Member; }, key.Field);
  FormLocation.Clear();
}

bool TSettings::Load(const std::string& FilePath) {
  if (!FileExists(FilePath)) {
    m_Loaded = TFileContent{.Missing = true, .Bytes = {}};
    return false;
  }
  std::string bytes = ReadFileBytesLocked(FilePath);
  const std::string text = DecodeText(bytes);
  if (const std::optional<std::string> why = whyNotSettings(bytes, text))
    throw EFileError(FilePath, EINVAL, EFileError::TAccess::Read, *why);
  const TIniFile ini = TIniFile::FromText(text);
  m_Loaded = TFileContent{.Missing = false, .Bytes = std::move(bytes)};

  for (const TKey& key : generalKeys)
    if (const std::optional<std::string> value = ini.Read(generalSection, key.Name)) readValue(*this, key, *value);
  FormLocation.FromText(ini.Read(locationSection, locationKey).value_or(""));
  return true;
}

TSettings::TApplyResult TSettings::Apply(std::string_view KeyValue) {
  const auto entry = storage::SplitIniEntry(KeyValue);
  if (!entry) return TApplyResult::MissingEquals;
  const TKey* key = findKey(entry->first);
  if (!key) return TApplyResult::UnknownKey;
  if (const TApplyResult fit = strictFit(*key, entry->second); fit != TApplyResult::Applied) return fit;
  readValue(*this, *key, entry->second);
  return TApplyResult::Applied;
}

std::string TSettings::toText() {
  std::string text;
  text.append("[").append(generalSection).append("]").append(lineBreak);
  for (const TKey& key : generalKeys) {
    if (key.OnlyWhenChanged && holdsDefault(*this, key)) continue;
    text.append(key.Name).append("=").append(valueText(*this, key)).append(lineBreak);
  }
  text.append(lineBreak);
  text.append("[").append(locationSection).append("]").append(lineBreak);
  text.append(locationKey).append("=").append(FormLocation.ToText()).append(lineBreak);
  return text;
}

bool TSettings::Save(const std::string& FilePath) {
  return write(FilePath, nullptr);
}

bool TSettings::SaveKeepingOthersChanges(const std::string& FilePath) {
  return write(FilePath, m_Loaded ? &*m_Loaded : nullptr);
}

bool TSettings::write(const std::string& FilePath, const TFileContent* OnlyOver) {
  m_SaveFailure.clear();
  try {
    const std::string text = toText();
    if (OnlyOver && !OnlyOver->Missing && OnlyOver->Bytes == text) return true;
    struct stat st {};
    if (::stat(FilePath.c_str(), &st) == 0) {
      // A run that changed nothing leaves the file as it is: no write, no sync. With OnlyOver the
      // write compares under the lock itself.
      if (!OnlyOver && S_ISREG(st.st_mode) && ReadFileBytesLocked(FilePath) == text) return true;
    } else if (errno == ENOENT) {
      const std::filesystem::path folder = std::filesystem::path(FilePath).parent_path();
      std::error_code error;
      if (!folder.empty() && !std::filesystem::is_directory(folder, error) && !createPrivateFolders(folder, error))
        throw EFileError(FilePath, error.value(), EFileError::TAccess::Write);
    }
    return WriteFileAtomically(FilePath, text, &m_SaveFailure, OnlyOver);
  } catch (const std::exception& error) {
    m_SaveFailure = error.what();
    return false;
  } catch (...) {
    m_SaveFailure = "Cannot write file \"" + FilePath + "\"";
    return false;
  }
}

std::vector<std::string_view> SettingKeys() {
  std::vector<std::string_view> keys;
  for (const TKey& key : generalKeys) keys.push_back(key.Name);
  return keys;
}

std::optional<TSettingValue> ParamValue(const TPwdGenParams& Params, std::string_view Key) {
  const TKey* key = findKey(Key);
  if (!key) return std::nullopt;
  return std::visit(
      [&](const auto& f) -> std::optional<TSettingValue> {
        if constexpr (isParamField<std::decay_t<decltype(f)>>)
          return TSettingValue(Params.*f.Member);
        else
          return std::nullopt;
      },
      key->Field);
}

bool SetParamValue(TPwdGenParams& Params, std::string_view Key, const TSettingValue& Value) {
  const TKey* key = findKey(Key);
  if (!key) return false;
  return std::visit(
      [&](const auto& f) {
        if constexpr (isParamField<std::decay_t<decltype(f)>>) {
          using TValue = std::decay_t<decltype(Params.*f.Member)>;
          if (const auto* value = std::get_if<TValue>(&Value)) {
            Params.*f.Member = *value;
            return true;
          }
        }
        return false;
      },
      key->Field);
}
