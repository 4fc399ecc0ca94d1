#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/uTextFile.h"

// The translations found in the Languages folder: files named "<anything>.<code>.po", each
// described by the header entry of its file.

// The language code in force when no translation is wanted, and the one that asks for detection
// at each start. Both are compared without regard to the case of ASCII letters.
inline constexpr std::string_view kDefaultLanguageCode = "DEFAULT";
inline constexpr std::string_view kAutomaticLanguageCode = "AUTOMATIC";

struct TLanguageInfo {
  std::string FileName;
  std::string Code;
  std::string FlagFileName;
  std::string Country;
  std::string CountryName;
  std::string Language;
  std::string LanguageName;
  std::string LanguageNameNative;
  std::string Translators;
};

// The code between the last two dots of the file name when it ends in ".po" (in any case):
// "Quenvar.pt_BR.po" gives pt_BR, "a.b.c.po" gives c, "Quenvar.po" and "Quenvar.txt" give "".
std::string ExtractLanguageCode(std::string_view FileName);

// ReadPOHeaderText on the file's text (ReadPOText). A file that cannot be read raises EFileError.
bool ReadPOHeader(const std::string& FileName, std::vector<std::string>& Lines);

// Info from the file's name and header (FlagFileName is left to the caller). False for a name
// without a code, which is not opened, and for a file without a header entry.
bool ReadLanguageInfo(const std::string& FileName, TLanguageInfo& Info);

// FlagsDir + separator when missing + Country with A to Z lowered + ".png". An empty folder gets
// no separator, here and below.
std::string BuildFlagFileName(std::string_view FlagsDir, std::string_view Country);

// The part before the first "_" (pt for pt_BR); empty when there is no "_" or it comes first.
std::string ExtractBaseLanguage(std::string_view Code);

// Folder + separator when missing + BaseName + "." + Code + ".po".
std::string BuildUnitTranslationFileName(std::string_view Folder, std::string_view BaseName, std::string_view Code);

// True when the texts are equal with A to Z and a to z counted alike.
bool SameCode(std::string_view A, std::string_view B);

// Folder searched alone, names matched without regard to case. The first "*.<Code>.po" file in byte
// order of the names, or false with FileName empty. The code is taken literally: "*" or "?" in it
// match only themselves. An empty code finds only names ending in "..po".
bool FindTranslationFile(const std::string& Folder, std::string_view Code, std::string& FileName);

// The full paths of the "*.po" files of the folder (names in any case), in byte order of the names.
std::vector<std::string> ListTranslationFiles(const std::string& LanguagesDir);

// The folder of the user's own translations, looked in before the program's Languages folder: its
// file for a language wins over the program's for the same code. Empty: none.
void SetUserLanguagesFolder(const std::string& Folder);
const std::string& UserLanguagesFolder();

// Orders by LanguageName, then CountryName, then Code, each by the collation of Locale (an ICU
// locale ID, "" for the root) at secondary strength: letter case is ignored, accents count.
// Negative, zero or positive. Loads ICU.
int CompareLanguages(const TLanguageInfo& A, const TLanguageInfo& B, const std::string& Locale);

// Sorts ascending by CompareLanguages; entries equal in all three keep the byte order of their
// file names. Without ICU, the names are compared with A to Z and a to z counted alike.
void SortLanguages(std::vector<TLanguageInfo>& List, const std::string& Locale);

// "[code]" without a LanguageName; else the name, with " - " and the native name when there is one.
std::string GetLanguageCaption(const TLanguageInfo& Info);

// One entry of the Language menu, in the order the menu shows them.
struct TLanguageMenuItem {
  enum class TKind { Language, Separator, Command };
  TKind Kind = TKind::Language;
  std::string Caption;
  int Tag = -1;              // Language: the index LanguageItemClick takes
  bool Checked = false;      // Language: its code is the one in force
  std::string FlagFileName;  // Language: the picture to show if it loads; never on a checked item
};

// The catalogue of translations in the Languages folder and the language of the run. Reading the
// folder needs no ICU; the catalogue is sorted, in the user's locale, when it is first shown.
class TLanguages {
 public:
  using TOnLanguageSelected = std::function<void(const std::string& LangCode)>;
  using TOnHowToTranslate = std::function<void()>;

  TOnLanguageSelected OnLanguageSelected;
  TOnHowToTranslate OnHowToTranslate;

  // The language and direction codes in force for the run.
  const std::string& LanguageCode() const { return FLanguageCode; }
  const std::string& BiDiCode() const { return FBiDiCode; }
  void SetLanguageCode(std::string Code) { FLanguageCode = std::move(Code); }
  void SetBiDiCode(std::string Code) { FBiDiCode = std::move(Code); }

  // Replaces the catalogue with every file of LanguagesDir and of the user's languages folder that
  // ReadLanguageInfo accepts, each with its flag in FlagsDir when its header names a country. A
  // code the user's folder has leaves out LanguagesDir's files of that code; duplicate codes of one
  // folder stay. A file that cannot be read costs only its own entry: it is left out, and why is
  // returned, one error a file.
  [[nodiscard]] std::vector<EFileError> LoadLanguages(const std::string& LanguagesDir, const std::string& FlagsDir);

  // The catalogue in menu order.
  const std::vector<TLanguageInfo>& LanguageList() const;

  // The first entry of Code (A to Z in any case) in menu order; false, with Info cleared, for
  // "DEFAULT", "AUTOMATIC" and codes without a file.
  bool FindLanguage(std::string_view Code, TLanguageInfo& Info) const;

  // The items to append to the Language menu: "Original (English)"; when the catalogue is not empty
  // "Autodetect", a separator and one item per entry; when OnHowToTranslate is set, a separator and
  // "How to translate?". Each call appends the codes of its language items to those the tags name.
  std::vector<TLanguageMenuItem> BuildMenuItems();

  // OnLanguageSelected with the code of the item Tag names (also when it is the code in force);
  // nothing for an unknown tag.
  void LanguageItemClick(int Tag) const;
  void HowToTranslateClick() const;

 private:
  void sortOnce() const;

  std::string FLanguageCode;
  std::string FBiDiCode;
  std::vector<std::string> FMenuCodes;
  mutable std::vector<TLanguageInfo> FLanguageList;
  mutable bool m_sorted = true;
};

// The one catalogue of the program.
extern TLanguages Languages;
