#include "wordlists/uWordLists.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string_view>

#include "i18n/uUnicode.h"
#include "storage/uFileSearcher.h"
#include "storage/uShellFolders.h"
#include "storage/uTextFile.h"

namespace {

constexpr std::string_view kWordListExt = ".wordlist";

std::string& wordListsFolder() {
  static std::string folder;
  return folder;
}

std::string& userWordListsFolder() {
  static std::string folder;
  return folder;
}

bool isPathDelim(char c) {
  return c == '\\' || c == '/';
}

void sortNoCase(std::vector<std::string>& Names) {
  // Root collation at secondary strength ignores letter case; names equal but for case (possible
  // on Linux) fall back to byte order, so the listing does not depend on the folder's order.
  std::sort(Names.begin(), Names.end(), [](const std::string& a, const std::string& b) {
    const int order = CompareIgnoringCase(a, b);
    return order != 0 ? order < 0 : a < b;
  });
}

bool isBlank(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

}  // namespace

void SetWordListsFolder(const std::string& Folder) {
  std::string& folder = wordListsFolder();
  folder = Folder;
  if (!folder.empty() && !isPathDelim(folder.back())) folder += PathDelim;
}

const std::string& GetWordListsFolder() {
  return wordListsFolder();
}

void SetUserWordListsFolder(const std::string& Folder) {
  userWordListsFolder() = Folder.empty() ? Folder : IncludeTrailingBackslash(Folder);
}

std::string WordListNameFromPath(const std::string& Path) {
  const size_t lastDelim = Path.find_last_of("\\/");
  const size_t dot = Path.rfind('.');
  const bool hasExt = dot != std::string::npos && (lastDelim == std::string::npos || dot > lastDelim);
  if (!hasExt || std::string_view(Path).substr(dot) != kWordListExt) return Path;

  const size_t nameStart = Path.find_last_of("\\/:");
  const size_t begin = nameStart == std::string::npos ? 0 : nameStart + 1;
  return Path.substr(begin, dot - begin);
}

std::string WordListPathFromName(const std::string& Name) {
  const std::string fileName = Name + std::string(kWordListExt);
  if (!userWordListsFolder().empty() && FileExists(userWordListsFolder() + fileName))
    return userWordListsFolder() + fileName;
  return GetWordListsFolder() + fileName;
}

std::string ResolveWordList(const std::string& Text) {
  if (Text.find_first_of("\\/") != std::string::npos) return Text;
  return WordListPathFromName(Text);
}

void ListWordLists(const std::string& Folder, std::vector<std::string>& Target, bool Sort) {
  std::vector<std::string> names;
  TListFileSearcher(names).Search(Folder, kWordListExt);
  for (std::string& name : names) name = WordListNameFromPath(name);
  if (Sort) sortNoCase(names);
  Target = std::move(names);
}

void FillWordLists(std::vector<std::string>& Target) {
  std::vector<std::string> names, own;
  ListWordLists(GetWordListsFolder(), names, false);
  if (!userWordListsFolder().empty()) ListWordLists(userWordListsFolder(), own, false);
  for (std::string& name : own)
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
  sortNoCase(names);
  Target = std::move(names);
}

void LoadWordList(const std::string& Path, std::vector<std::string>& Target) {
  Target.clear();
  Target = SplitLines(DecodeText(ReadRegularFileBytes(Path)));

  // The header is found before trimming: a line with blanks in front of "###" is a word.
  const auto firstWord =
      std::find_if(Target.begin(), Target.end(), [](const std::string& line) { return !line.starts_with("###"); });
  Target.erase(Target.begin(), firstWord);

  // UTF-8 bytes up to 32 are always whole characters, so trimming bytes trims characters.
  for (std::string& line : Target) {
    size_t end = line.size();
    while (end > 0 && isBlank(line[end - 1])) --end;
    size_t begin = 0;
    while (begin < end && isBlank(line[begin])) ++begin;
    line.erase(end);
    line.erase(0, begin);
  }
  std::erase_if(Target, [](const std::string& line) { return line.empty(); });
  // A NUL inside a word, where trimming does not reach, means some other kind of file, or UTF-16
  // without its mark: its "words" would make passwords of garbage.
  if (std::any_of(Target.begin(), Target.end(),
                  [](const std::string& word) { return word.find('\0') != std::string::npos; })) {
    Target.clear();
    throw EFileError(Path, EINVAL, EFileError::TAccess::Read, "Not a text file (it holds NUL bytes)");
  }
}
