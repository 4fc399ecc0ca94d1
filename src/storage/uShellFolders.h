#pragma once
#include <string>
#include <string_view>

// The separator the program adds to paths; when a path's end is tested, "\" and "/" both count.
inline constexpr char PathDelim = '/';

// Identifiers of the special folders GetSpecialFolder knows (the Windows shell's CSIDL values).
enum TSpecialFolderId : int {
  sfPersonal = 5,         // the user's documents
  sfAppData = 26,         // the user's settings: the roaming application data on Windows
  sfProfile = 40,         // the user's home
  sfCommonDocuments = 46  // documents shared by all users
};

// The running executable's full path, links resolved; empty if the system does not tell it.
std::string ExeFileName();

// The executable's folder with a trailing separator.
std::string AppFolder();

// Path followed by a separator unless it already ends with "\" or "/".
std::string IncludeTrailingBackslash(const std::string& Path);

// Every %NAME% whose variable has a non-empty value replaced by it; other references stay as
// written. Inserted values are not scanned again. Names are case-sensitive.
std::string ExpandEnvironmentVariables(const std::string& Text);

// Special folders, each ending with a separator, or empty when there is none.
std::string CommonDocumentsFolder();
std::string UserDocumentsFolder();
std::string UserProfileFolder();
// Where programs keep the user's settings: XDG_CONFIG_HOME when it is an absolute path, else
// ~/.config/ (the roaming application data folder on Windows).
std::string UserConfigFolder();

// Where programs keep the user's own data files: XDG_DATA_HOME when it is an absolute path, else
// ~/.local/share/.
std::string UserDataFolder();

// One of the special folders above by its identifier; empty for any other identifier.
std::string GetSpecialFolder(int FolderId);

// The process's current folder, without a trailing separator unless it is the root.
std::string CurrentFolder();

namespace storage {

// Text with every span from one Mark to the next (both marks included) replaced by Value(span)
// when that is not empty. The scan goes on after the span's closing mark either way, so neither
// an inserted value nor the closing mark of a span left as written opens another span. Each byte
// of Text is looked at once: a text with a million spans takes no longer than its copy.
template <typename TValueOf>
std::string ReplaceEnclosed(std::string_view Text, char Mark, TValueOf&& Value) {
  std::string result;
  result.reserve(Text.size());
  size_t done = 0;
  for (;;) {
    const size_t open = Text.find(Mark, done);
    if (open == std::string_view::npos) break;
    const size_t close = Text.find(Mark, open + 1);
    if (close == std::string_view::npos) break;
    const std::string_view span = Text.substr(open, close + 1 - open);
    const std::string value = Value(span);
    result.append(Text.substr(done, open - done));
    result.append(value.empty() ? span : std::string_view(value));
    done = close + 1;
  }
  result.append(Text.substr(done));
  return result;
}

}  // namespace storage
