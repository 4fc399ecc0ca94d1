/*
 * Finds translation files in up to two folders, reads what their headers say about the language,
 * and turns the result into a sorted catalogue and menu items. LoadLanguages fills the list
 * unsorted; the sort waits for the first LanguageList call, made directly or through FindLanguage
 * or BuildMenuItems. BuildMenuItems records a code for each language item, and LanguageItemClick
 * turns an item's tag back into that code for the OnLanguageSelected handler. The user's folder is
 * state outside the class, so SetUserLanguagesFolder has to run before LoadLanguages to affect it.
 */
#include "i18n/uLanguages.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "i18n/uPOFile.h"
#include "i18n/uResourceStrings.h"
#include "i18n/uTranslationKit.h"
#include "i18n/uUnicode.h"
#include "storage/uAsciiText.h"
#include "storage/uFileSearcher.h"

namespace {

bool isSeparator(char c) {
  return c == '/' || c == '\\';
}

// An empty folder stays empty: with a slash added, a relative name would turn into one at the
// root.
std::string withSeparator(std::string_view Folder) {
  std::string path(Folder);
  if (!path.empty() && !isSeparator(path.back())) path += '/';
  return path;
}

template <typename TCompare>
int compareLanguagesBy(const TLanguageInfo& A, const TLanguageInfo& B, TCompare Compare) {
  if (const int order = Compare(A.LanguageName, B.LanguageName); order != 0) return order;
  if (const int order = Compare(A.CountryName, B.CountryName); order != 0) return order;
  return Compare(A.Code, B.Code);
}

template <typename TCompare>
void sortLanguagesBy(std::vector<TLanguageInfo>& List, TCompare Compare) {
  std::sort(List.begin(), List.end(), [&](const TLanguageInfo& A, const TLanguageInfo& B) {
    const int order = compareLanguagesBy(A, B, Compare);
    // std::sort does not keep equal entries in their old order, so the file name settles ties and
    // makes the result repeatable.
    return order != 0 ? order < 0 : A.FileName < B.FileName;
  });
}

}  // namespace

TLanguages Languages;

bool SameCode(std::string_view A, std::string_view B) {
  return SameTextAscii(A, B);
}

// lastDot ignores dots before the last slash or backslash, so a folder name cannot supply the
// code: "my.dir/Quenvar.po" gives an empty string.
std::string ExtractLanguageCode(std::string_view FileName) {
  const size_t separator = FileName.find_last_of("/\\");
  const size_t nameStart = separator == std::string_view::npos ? 0 : separator + 1;
  const auto lastDot = [nameStart](std::string_view Path) {
    const size_t dot = Path.rfind('.');
    return dot == std::string_view::npos || dot < nameStart ? std::string_view::npos : dot;
  };
  const size_t extension = lastDot(FileName);
  if (extension == std::string_view::npos || !SameCode(FileName.substr(extension), ".po")) return {};
  const std::string_view stem = FileName.substr(0, extension);
  // The second search sees only the stem. In "Quenvar.pt_BR.po" the first search finds the dot at
  // 13, this one the dot at 7, and what follows it is pt_BR.
  const size_t code = lastDot(stem);
  if (code == std::string_view::npos) return {};
  return std::string(stem.substr(code + 1));
}

bool ReadPOHeader(const std::string& FileName, std::vector<std::string>& Lines) {
  Lines.clear();
  return ReadPOHeaderText(ReadPOText(FileName), Lines);
}

bool ReadLanguageInfo(const std::string& FileName, TLanguageInfo& Info) {
  Info = TLanguageInfo{};
  Info.FileName = FileName;
  Info.Code = ExtractLanguageCode(FileName);
  if (Info.Code.empty()) return false;

  std::vector<std::string> lines;
  if (!ReadPOHeader(FileName, lines)) return false;
  const std::array<std::pair<std::string_view, std::string*>, 6> keys{{
      {"Language:", &Info.Language},
      {"X-Language-Name:", &Info.LanguageName},
      {"X-Language-Name-Native:", &Info.LanguageNameNative},
      {"X-Country:", &Info.Country},
      {"X-Country-Name:", &Info.CountryName},
      {"X-Translators:", &Info.Translators},
  }};
  // The colon is part of each key, so "X-Language-Name:" does not match an
  // "X-Language-Name-Native:" line. When a key occurs twice, the later line wins.
  for (const std::string& line : lines) {
    for (const auto& [key, field] : keys) {
      if (StartsWithAscii(line, key)) {
        *field = StripControls(std::string_view(line).substr(key.size()));
        break;
      }
    }
  }
  return true;
}

std::string BuildFlagFileName(std::string_view FlagsDir, std::string_view Country) {
  std::string path = withSeparator(FlagsDir);
  for (const char c : Country) path += LowerAscii(c);
  return path + ".png";
}

std::string ExtractBaseLanguage(std::string_view Code) {
  const size_t underscore = Code.find('_');
  if (underscore == std::string_view::npos || underscore == 0) return {};
  return std::string(Code.substr(0, underscore));
}

std::string BuildUnitTranslationFileName(std::string_view Folder, std::string_view BaseName, std::string_view Code) {
  std::string path = withSeparator(Folder);
  path.append(BaseName).append(".").append(Code).append(".po");
  return path;
}

bool FindTranslationFile(const std::string& Folder, std::string_view Code, std::string& FileName) {
  TFirstFileSearcher searcher;
  std::string ending = ".";
  ending.append(Code).append(".po");
  searcher.Search(Folder, ending);
  FileName = searcher.FirstFileName;
  return searcher.Found;
}

std::vector<std::string> ListTranslationFiles(const std::string& LanguagesDir) {
  std::vector<std::string> files;
  TListFileSearcher(files).Search(LanguagesDir, ".po");
  return files;
}

namespace {

// A static inside the function is built on first use, so the folder can be set or read while other
// globals are still being constructed.
std::string& userLanguagesFolder() {
  static std::string folder;
  return folder;
}

}  // namespace

void SetUserLanguagesFolder(const std::string& Folder) {
  userLanguagesFolder() = Folder;
}

const std::string& UserLanguagesFolder() {
  return userLanguagesFolder();
}

int CompareLanguages(const TLanguageInfo& A, const TLanguageInfo& B, const std::string& Locale) {
  return compareLanguagesBy(A, B,
                            [&](std::string_view X, std::string_view Y) { return CompareIgnoringCase(X, Y, Locale); });
}

void SortLanguages(std::vector<TLanguageInfo>& List, const std::string& Locale) {
  // With fewer than two entries nothing is compared, so ICU is not needed.
  if (List.size() < 2) return;
  try {
    sortLanguagesBy(List, [&](std::string_view X, std::string_view Y) { return CompareIgnoringCase(X, Y, Locale); });
  } catch (const std::runtime_error&) {
    // Sorts the whole list again by ASCII rules, so the final order does not mix two kinds of
    // comparison.
    sortLanguagesBy(List, CompareTextAscii);
  }
}

std::string GetLanguageCaption(const TLanguageInfo& Info) {
  if (Info.LanguageName.empty()) return "[" + Info.Code + "]";
  if (Info.LanguageNameNative.empty()) return Info.LanguageName;
  return Info.LanguageName + " - " + Info.LanguageNameNative;
}

// The user's files are listed first and their codes noted before any file is opened. A user file
// therefore hides the program's file of the same code even when reading it fails later.
std::vector<EFileError> TLanguages::LoadLanguages(const std::string& LanguagesDir, const std::string& FlagsDir) {
  FLanguageList.clear();
  std::vector<TLanguageInfo> list;
  std::vector<EFileError> failures;
  std::vector<std::string> files;
  std::vector<std::string> ownCodes;
  if (!UserLanguagesFolder().empty())
    for (std::string& file : ListTranslationFiles(UserLanguagesFolder())) {
      ownCodes.push_back(ExtractLanguageCode(file));
      files.push_back(std::move(file));
    }
  for (std::string& file : ListTranslationFiles(LanguagesDir)) {
    const std::string code = ExtractLanguageCode(file);
    // Files without a code compare as "" here and may drop out early; ReadLanguageInfo would turn
    // them down anyway.
    if (std::none_of(ownCodes.begin(), ownCodes.end(), [&](const std::string& own) { return SameCode(own, code); }))
      files.push_back(std::move(file));
  }
  for (const std::string& file : files) {
    TLanguageInfo info;
    try {
      // A name without a code or a file without a header is passed over silently; only an
      // EFileError ends up in the returned list.
      if (!ReadLanguageInfo(file, info)) continue;
    } catch (const EFileError& error) {
      failures.push_back(error);
      continue;
    }
    if (!info.Country.empty()) info.FlagFileName = BuildFlagFileName(FlagsDir, info.Country);
    list.push_back(std::move(info));
  }
  FLanguageList = std::move(list);
  m_sorted = false;
  return failures;
}

// Const, yet it reorders the mutable list, once after each load. No lock is taken, so the first
// call after a load must not overlap with other uses of the catalogue.
void TLanguages::sortOnce() const {
  if (m_sorted) return;
  SortLanguages(FLanguageList, IcuLocaleId(UserLocale()));
  m_sorted = true;
}

// The reference is to the member itself, so the next LoadLanguages changes what the caller sees
// through it.
const std::vector<TLanguageInfo>& TLanguages::LanguageList() const {
  sortOnce();
  return FLanguageList;
}

bool TLanguages::FindLanguage(std::string_view Code, TLanguageInfo& Info) const {
  Info = TLanguageInfo{};
  if (SameCode(Code, kAutomaticLanguageCode) || SameCode(Code, kDefaultLanguageCode)) return false;
  const auto& list = LanguageList();
  const auto found =
      std::find_if(list.begin(), list.end(), [&](const TLanguageInfo& Entry) { return SameCode(Entry.Code, Code); });
  if (found == list.end()) return false;
  Info = *found;
  return true;
}

std::vector<TLanguageMenuItem> TLanguages::BuildMenuItems() {
  std::vector<TLanguageMenuItem> items;
  const auto addLanguageItem = [&](std::string_view Code, std::string Caption, const std::string& FlagFileName) {
    TLanguageMenuItem item;
    item.Caption = std::move(Caption);
    // The tag is the index the code is about to get. FMenuCodes is not cleared between calls, so
    // tags of earlier menus keep their meaning: with two catalogue entries the first call hands
    // out 0 to 3 and the second 4 to 7.
    item.Tag = static_cast<int>(FMenuCodes.size());
    FMenuCodes.emplace_back(Code);
    item.Checked = SameCode(Code, FLanguageCode);
    if (!item.Checked) item.FlagFileName = FlagFileName;
    items.push_back(std::move(item));
  };
  const auto addItem = [&](TLanguageMenuItem::TKind Kind, std::string Caption) {
    TLanguageMenuItem item;
    item.Kind = Kind;
    item.Caption = std::move(Caption);
    items.push_back(std::move(item));
  };

  addLanguageItem(kDefaultLanguageCode, ResString(rs::sOriginalEnglish), {});
  if (!LanguageList().empty()) {
    addLanguageItem(kAutomaticLanguageCode, ResString(rs::sAutodetect), {});
    addItem(TLanguageMenuItem::TKind::Separator, "-");
    // Reading the member directly is fine only because LanguageList() in the condition above has
    // already sorted it.
    for (const TLanguageInfo& info : FLanguageList)
      addLanguageItem(info.Code, GetLanguageCaption(info), info.FlagFileName);
  }
  if (OnHowToTranslate) {
    addItem(TLanguageMenuItem::TKind::Separator, "-");
    addItem(TLanguageMenuItem::TKind::Command, ResString(rs::sHowToTranslate));
  }
  return items;
}

void TLanguages::LanguageItemClick(int Tag) const {
  // Separators and commands keep the default tag of -1 and end here.
  if (Tag < 0 || static_cast<size_t>(Tag) >= FMenuCodes.size()) return;
  if (OnLanguageSelected) OnLanguageSelected(FMenuCodes[static_cast<size_t>(Tag)]);
}

void TLanguages::HowToTranslateClick() const {
  if (OnHowToTranslate) OnHowToTranslate();
}
