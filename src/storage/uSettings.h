#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "storage/uFormLocation.h"
#include "storage/uPwdGenParams.h"
#include "storage/uTextFile.h"

// How the lines of a password list end, in a saved list, on standard output and on the clipboard.
enum class TLineBreak { CRLF, LF };

// Every parameter that survives from one run to the next, stored in Settings.ini: section
// "General" holds one key per field, named as the field (the generation parameters and the four
// below); section "Location" holds "Main", the text of FormLocation. A field's initial value is its
// default. Adding a setting is one field here or in TPwdGenParams and one row in the key table,
// which reading, writing, --set, the completion's key list and the window all follow.
class TSettings : public TPwdGenParams {
 public:
  std::string LanguageCode;
  std::string BiDiCode;
  // Seconds after which text the program put on the clipboard is taken off it again; 0 never.
  // Bounded to 0..3600 where it is used (ClipboardClearSeconds), like the other counts.
  int32_t ClearClipboardAfter = 0;
  // Written "CRLF" or "LF", in any letter case when read.
  TLineBreak LineBreak = TLineBreak::CRLF;
  TFormLocationTracker FormLocation;

  // Every field to its default; the location cleared, remembering off.
  void SetDefaults();
  // False, changing nothing, when no file exists at FilePath (a folder does not count). Raises
  // EFileError, changing nothing, when the file exists but cannot be read, or cannot be understood:
  // it is not text (UTF-8, or UTF-16 with its byte-order mark, without NUL characters), or it
  // holds more than blanks yet no [General] or [Location] section. Otherwise reads the
  // file (under a shared lock, so never half written by another run); a missing key or a value
  // that does not fit its field leaves that field as it was, except the location, which a missing
  // key clears.
  bool Load(const std::string& FilePath);
  enum class TApplyResult { Applied, UnknownKey, MissingEquals, NotANumber, NotAFlag, NotALineBreak };
  // Reads one "Key=Value" text, typed by a person or a script, as a line of section "General" of
  // the file: key and value are split and stripped, the key matched and a text unquoted as Load
  // does. Unlike Load, it takes only a value its field can hold, changing nothing otherwise: a
  // number is a sign and decimal digits within the 32-bit range (bounded later where it is used),
  // a flag exactly 0 or 1, a line break CRLF or LF; a text is anything.
  TApplyResult Apply(std::string_view KeyValue);
  // Writes the whole file anew with WriteFileAtomically, creating missing folders; a file that
  // already holds exactly these bytes is left untouched. False on any failure, with the reason in
  // SaveFailure. Never throws.
  [[nodiscard]] bool Save(const std::string& FilePath);
  // Save for a run that changes no setting of its own (a batch run): writes only when the text
  // differs from the bytes Load read, and only over a file that still holds those bytes (or where
  // there still is none, when there was none), as found under the file's lock. A change saved by
  // another run meanwhile is kept. A TSettings that never loaded writes as Save does.
  [[nodiscard]] bool SaveKeepingOthersChanges(const std::string& FilePath);
  // Why the last Save failed, naming the file: Cannot write file "/x/Settings.ini": Permission
  // denied. Empty after a Save that succeeded.
  const std::string& SaveFailure() const { return m_SaveFailure; }

 private:
  std::string toText();  // records a visible window first
  bool write(const std::string& FilePath, const TFileContent* OnlyOver);

  std::string m_SaveFailure;
  std::optional<TFileContent> m_Loaded;  // the file as Load found it
};

extern TSettings Settings;

// A setting's value, whichever kind its field is.
using TSettingValue = std::variant<bool, int32_t, std::string>;

// The keys of section [General], in file order.
std::vector<std::string_view> SettingKeys();

// The value of the generation parameter that Key names (as the file spells it, any letter case),
// and its replacement: for code that handles every parameter alike, such as the window's controls.
// Nothing, or false, for a key that names no generation parameter or a value of another kind.
std::optional<TSettingValue> ParamValue(const TPwdGenParams& Params, std::string_view Key);
bool SetParamValue(TPwdGenParams& Params, std::string_view Key, const TSettingValue& Value);
