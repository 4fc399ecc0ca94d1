#include "storage/uStorage.h"

#include <array>
#include <iterator>

#include "storage/uShellFolders.h"
#include "storage/uTextFile.h"

namespace {

std::string storageFolder;

std::string joinIfFolder(const std::string& folder, const std::string& vendorName, const std::string& appName) {
  return folder.empty() ? std::string() : JoinPath(folder, {vendorName, appName});
}

struct TFolderMacro {
  std::string_view Name;
  std::string (*Value)(const std::string& VendorName, const std::string& AppName);
};

const TFolderMacro folderMacros[] = {
    {"#ALL#", [](const std::string& v, const std::string& a) { return joinIfFolder(CommonDocumentsFolder(), v, a); }},
    {"#USER#", [](const std::string& v, const std::string& a) { return joinIfFolder(UserDocumentsFolder(), v, a); }},
    {"#PUBLICDOCUMENTS#", [](const std::string&, const std::string&) { return CommonDocumentsFolder(); }},
    {"#USERDOCUMENTS#", [](const std::string&, const std::string&) { return UserDocumentsFolder(); }},
    {"#USERPROFILE#", [](const std::string&, const std::string&) { return UserProfileFolder(); }},
    {"#USERCONFIG#", [](const std::string&, const std::string&) { return UserConfigFolder(); }},
    {"#WORKINGDIR#", [](const std::string&, const std::string&) { return CurrentFolder(); }},
    {"#APPDIR#", [](const std::string&, const std::string&) { return AppFolder(); }},
    {"#APPVENDOR#", [](const std::string& v, const std::string&) { return v; }},
    {"#APPNAME#", [](const std::string&, const std::string& a) { return a; }},
};

std::optional<size_t> macroIndex(std::string_view macro) {
  for (size_t i = 0; i < std::size(folderMacros); ++i)
    if (folderMacros[i].Name == macro) return i;
  return std::nullopt;
}

// The location text as written, in UTF-8 or UTF-16 like every text file of the program; an
// editor's final line break is not part of a folder name.
std::string readLocationText(const std::string& fileName) {
  std::string text;
  try {
    text = ReadTextFile(fileName);
  } catch (const EFileError&) {
    return {};
  }
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
  return text;
}

}  // namespace

bool ResolveStorage(const std::string& ConfigFileName, const std::string& VendorName, const std::string& AppName) {
  return storage::ResolveStorageIn(AppFolder(), ConfigFileName, VendorName, AppName);
}

const std::string& StorageFolder() {
  return storageFolder;
}

std::string ResolveFolderMacro(std::string_view Macro, const std::string& VendorName, const std::string& AppName) {
  const auto index = macroIndex(Macro);
  return index ? folderMacros[*index].Value(VendorName, AppName) : std::string();
}

std::string ExpandFolderMacros(const std::string& Text, const std::string& VendorName, const std::string& AppName) {
  // A special folder may come from reading a file: each macro is resolved once per text.
  std::array<std::optional<std::string>, std::size(folderMacros)> known;
  return storage::ReplaceEnclosed(Text, '#', [&](std::string_view macro) {
    const auto index = macroIndex(macro);
    if (!index) return std::string();
    if (!known[*index]) known[*index] = folderMacros[*index].Value(VendorName, AppName);
    return *known[*index];
  });
}

std::string JoinPath(const std::string& Base, const std::vector<std::string>& Parts) {
  std::string result = Base.empty() ? Base : IncludeTrailingBackslash(Base);
  for (const std::string& part : Parts)
    if (!part.empty()) result += IncludeTrailingBackslash(part);
  return result;
}

std::optional<TEnclosed> FindEnclosed(std::string_view Text, std::string_view Mark, size_t Offset) {
  if (Mark.empty() || Offset > Text.size()) return std::nullopt;
  const size_t first = Text.find(Mark, Offset);
  if (first == std::string_view::npos) return std::nullopt;
  const size_t second = Text.find(Mark, first + Mark.size());
  if (second == std::string_view::npos) return std::nullopt;
  return TEnclosed{first, second + Mark.size() - first};
}

namespace storage {

bool ResolveStorageIn(const std::string& AppDir, const std::string& ConfigFileName, const std::string& VendorName,
                      const std::string& AppName) {
  storageFolder.clear();
  const std::string configFile = AppDir + ConfigFileName;
  const bool exists = FileExists(configFile);
  if (exists) storageFolder = readLocationText(configFile);
  if (!storageFolder.empty()) storageFolder = ExpandFolderMacros(storageFolder, VendorName, AppName);
  if (!storageFolder.empty()) storageFolder = ExpandEnvironmentVariables(storageFolder);
  // The system ends a path at a NUL byte, so such a text would name some other folder.
  if (storageFolder.find('\0') != std::string::npos) storageFolder.clear();
  if (storageFolder.empty()) storageFolder = AppDir;
  // Empty only when the system does not tell the executable's path: then the current folder,
  // rather than the root that a separator alone would name.
  if (!storageFolder.empty()) storageFolder = IncludeTrailingBackslash(storageFolder);
  return exists;
}

}  // namespace storage
