#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Decides the storage folder once at start-up from the file ConfigFileName in the executable's
// folder (see storage::ResolveStorageIn). Returns whether that file exists.
bool ResolveStorage(const std::string& ConfigFileName, const std::string& VendorName, const std::string& AppName);

// The storage folder as decided, ending with a separator; empty before ResolveStorage.
const std::string& StorageFolder();

// The value of one folder macro such as "#USERDOCUMENTS#" (delimiters included, letter case
// significant), or empty for an unknown macro or a special folder that does not exist.
std::string ResolveFolderMacro(std::string_view Macro, const std::string& VendorName, const std::string& AppName);

// Every known macro enclosed by "#" replaced by its value; unknown ones stay, and their closing
// "#" does not open another. Inserted values are not scanned again.
std::string ExpandFolderMacros(const std::string& Text, const std::string& VendorName, const std::string& AppName);

// Base (with a trailing separator when not empty) followed by each non-empty part, each ending
// with a separator.
std::string JoinPath(const std::string& Base, const std::vector<std::string>& Parts);

// A span of text from the start of one mark to the end of the next; byte positions from 0.
struct TEnclosed {
  size_t Start = 0;
  size_t Length = 0;
  bool operator==(const TEnclosed&) const = default;
};

// The first Mark at or after byte Offset (counted from 0) together with the next Mark that begins
// after its end, both marks included; nothing when either is missing or Mark is empty.
std::optional<TEnclosed> FindEnclosed(std::string_view Text, std::string_view Mark, size_t Offset);

namespace storage {

// ResolveStorage with the configuration file looked for in AppDir, which is also the storage
// folder when the file names none. The location text is the file read as text (UTF-8, or UTF-16
// by its byte-order mark) with every trailing CR and LF dropped; an unreadable file gives the
// empty text. A folder that still holds a NUL byte after expansion names none.
bool ResolveStorageIn(const std::string& AppDir, const std::string& ConfigFileName, const std::string& VendorName,
                      const std::string& AppName);

}  // namespace storage
