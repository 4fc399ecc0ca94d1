#include "storage/uShellFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "storage/uTextFile.h"

namespace {

std::string environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// $HOME as the user set it; the password database when it is unset, empty or relative. A relative
// HOME would put the settings wherever the program happens to be started, as a relative
// XDG_CONFIG_HOME would.
std::string homeFolder() {
  std::string home = environmentValue("HOME");
  if (home.starts_with('/')) return home;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return {};
}

std::string joinUnder(const std::string& folder, std::string_view relative) {
  while (relative.starts_with('/')) relative.remove_prefix(1);
  return IncludeTrailingBackslash(folder) + std::string(relative);
}

// XDG_DOCUMENTS_DIR from a user-dirs.dirs file: a shell assignment of a double-quoted path that
// is either "$HOME/..." or absolute, with backslash escapes. The last valid assignment wins, as
// when the shell sources the file.
std::string xdgDocumentsDir(const std::string& fileName, const std::string& home) {
  std::string text;
  try {
    if (!FileExists(fileName)) return {};
    text = ReadTextFile(fileName);
  } catch (const EFileError&) {
    return {};
  }
  constexpr std::string_view key = "XDG_DOCUMENTS_DIR";
  std::string result;
  for (const std::string& line : SplitLines(text)) {
    std::string_view rest = line;
    auto skipBlanks = [&] {
      while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    };
    skipBlanks();
    if (!rest.starts_with(key)) continue;
    rest.remove_prefix(key.size());
    skipBlanks();
    if (!rest.starts_with('=')) continue;
    rest.remove_prefix(1);
    skipBlanks();
    if (!rest.starts_with('"')) continue;
    rest.remove_prefix(1);

    std::string path;
    bool relativeToHome = false;
    if (rest.starts_with("$HOME") && (rest.size() == 5 || rest[5] == '/' || rest[5] == '"')) {
      if (home.empty()) continue;
      relativeToHome = true;
      rest.remove_prefix(5);
    } else if (!rest.starts_with('/')) {
      continue;
    }
    bool closed = false;
    for (size_t i = 0; i < rest.size(); ++i) {
      if (rest[i] == '"') {
        closed = true;
        break;
      }
      if (rest[i] == '\\' && i + 1 < rest.size()) ++i;
      path += rest[i];
    }
    if (!closed) continue;
    result = relativeToHome ? joinUnder(home, path) : path;
  }
  return result;
}

}  // namespace

std::string ExeFileName() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : exe.string();
}

std::string AppFolder() {
  static const std::string folder = [] {
    const std::string exe = ExeFileName();
    const size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
  }();
  return folder;
}

std::string IncludeTrailingBackslash(const std::string& Path) {
  if (!Path.empty() && (Path.back() == '\\' || Path.back() == '/')) return Path;
  return Path + PathDelim;
}

std::string ExpandEnvironmentVariables(const std::string& Text) {
  return storage::ReplaceEnclosed(Text, '%', [](std::string_view reference) {
    const std::string name(reference.substr(1, reference.size() - 2));
    // The system would cut a name at a NUL byte and find another variable.
    if (name.empty() || name.find('\0') != std::string::npos) return std::string();
    return environmentValue(name.c_str());
  });
}

std::string CommonDocumentsFolder() {
  // Linux has no folder of documents shared by all users.
  return {};
}

std::string UserDocumentsFolder() {
  const std::string home = homeFolder();
  const std::string configHome = UserConfigFolder();
  if (!configHome.empty()) {
    const std::string documents = xdgDocumentsDir(joinUnder(configHome, "user-dirs.dirs"), home);
    if (!documents.empty()) return IncludeTrailingBackslash(documents);
  }
  return home.empty() ? std::string() : IncludeTrailingBackslash(joinUnder(home, "Documents"));
}

std::string UserProfileFolder() {
  const std::string home = homeFolder();
  return home.empty() ? std::string() : IncludeTrailingBackslash(home);
}

std::string UserConfigFolder() {
  // A relative XDG_CONFIG_HOME is invalid and ignored, as the base directory rules say.
  const std::string configHome = environmentValue("XDG_CONFIG_HOME");
  if (configHome.starts_with('/')) return IncludeTrailingBackslash(configHome);
  const std::string home = homeFolder();
  return home.empty() ? std::string() : IncludeTrailingBackslash(joinUnder(home, ".config"));
}

std::string UserDataFolder() {
  // A relative XDG_DATA_HOME is invalid and ignored, as the base directory rules say.
  const std::string dataHome = environmentValue("XDG_DATA_HOME");
  if (dataHome.starts_with('/')) return IncludeTrailingBackslash(dataHome);
  const std::string home = homeFolder();
  return home.empty() ? std::string() : IncludeTrailingBackslash(joinUnder(home, ".local/share"));
}

std::string GetSpecialFolder(int FolderId) {
  switch (FolderId) {
    case sfCommonDocuments:
      return CommonDocumentsFolder();
    case sfPersonal:
      return UserDocumentsFolder();
    case sfAppData:
      return UserConfigFolder();
    case sfProfile:
      return UserProfileFolder();
    default:
      return {};
  }
}

std::string CurrentFolder() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  return error ? std::string() : folder.string();
}
