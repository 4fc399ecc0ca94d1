#pragma once
#include <string>
#include <string_view>

// The separator the program adds to paths; when a path's end is tested, "\" and "/" both count.
inline constexpr char PathDelim = '/';

// Identifiers of the special folders GetSpecialFolder knows (the Windows shell's CSIDL values).
enum TSpecialFolderId : int {
  sfPersonal = 5,         // the user's documents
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

// One of the special folders above by its identifier; empty for any other identifier.
std::string GetSpecialFolder(int FolderId);

// The process's current folder, without a trailing separator unless it is the root.
std::string CurrentFolder();
