/*
 * Lists one folder, filters and sorts the names, then hands each full path to the virtual
 * DoFileFound, where a subclass keeps it and may call Stop.
 */
#include "storage/uFileSearcher.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "storage/uAsciiText.h"
#include "storage/uShellFolders.h"

void TFileSearcher::Search(const std::string& Folder, std::string_view NameEnding) {
  m_stopped = false;
  if (Folder.empty()) return;
  std::string prefix = Folder;
  if (prefix.back() != '/' && prefix.back() != '\\') prefix += PathDelim;

  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code ec;
  const fs::path folder(std::u8string_view(reinterpret_cast<const char8_t*>(Folder.data()), Folder.size()));
  fs::directory_iterator it(folder, ec);
  // The names are gathered before the first callback, so a handler that changes the folder does
  // not disturb the listing. A listing that breaks off midway still offers the names read so far.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::u8string name8 = it->path().filename().u8string();
    std::string name(name8.begin(), name8.end());
    std::error_code typeEc;
    // The name is tested first to spare a file type query for the others. A failed query skips
    // this entry only, as typeEc is separate from the loop's ec.
    if (EndsWithAscii(name, NameEnding) && it->is_regular_file(typeEc)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    DoFileFound(prefix + name);
    if (m_stopped) break;
  }
}

void TFirstFileSearcher::DoFileFound(const std::string& FileName) {
  Found = true;
  FirstFileName = FileName;
  Stop();
}

void TListFileSearcher::DoFileFound(const std::string& FileName) {
  m_target.push_back(FileName);
}
