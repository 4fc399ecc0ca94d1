#include "storage/uStorage.h"

#include "storage/uShellFolders.h"
#include "storage/uTextFile.h"

namespace {

std::string storageFolder;

// The location text as written; an editor's final line break is not part of a folder name.
std::string readLocationText(const std::string& fileName) {
  std::string text;
  try {
    text = ReadFileBytes(fileName);
  } catch (const EFileError&) {
    return {};
  }
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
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
  auto joinIfFolder = [&](const std::string& folder) {
    return folder.empty() ? std::string() : JoinPath(folder, {VendorName, AppName});
  };
  if (Macro == "#ALL#") return joinIfFolder(CommonDocumentsFolder());
  if (Macro == "#USER#") return joinIfFolder(UserDocumentsFolder());
  if (Macro == "#PUBLICDOCUMENTS#") return CommonDocumentsFolder();
  if (Macro == "#USERDOCUMENTS#") return UserDocumentsFolder();
  if (Macro == "#USERPROFILE#") return UserProfileFolder();
  if (Macro == "#WORKINGDIR#") return CurrentFolder();
  if (Macro == "#APPDIR#") return AppFolder();
  if (Macro == "#APPVENDOR#") return VendorName;
  if (Macro == "#APPNAME#") return AppName;
  return {};
}

std::string ExpandFolderMacros(const std::string& Text, const std::string& VendorName, const std::string& AppName) {
  std::string result = Text;
  size_t scan = 0;
  while (const auto token = FindEnclosed(result, "#", scan)) {
    const std::string value =
        ResolveFolderMacro(std::string_view(result).substr(token->Start, token->Length), VendorName, AppName);
    if (value.empty()) {
      scan = token->Start + token->Length;
    } else {
      result.replace(token->Start, token->Length, value);
      scan = token->Start + value.size();
    }
  }
  return result;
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
  if (storageFolder.empty()) storageFolder = AppDir;
  // Empty only when the system does not tell the executable's path: then the current folder,
  // rather than the root that a separator alone would name.
  if (!storageFolder.empty()) storageFolder = IncludeTrailingBackslash(storageFolder);
  return exists;
}

}  // namespace storage
