#pragma once
#include <string>
#include <string_view>
#include <vector>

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
