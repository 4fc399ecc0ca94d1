#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A file that cannot be read or written. The message names the file and the system's reason
// (the text of ErrorCode, an errno value), ready to be shown to the user:
// Cannot read file "/x/Settings.ini": Permission denied
class EFileError : public std::runtime_error {
 public:
  enum class TAccess { Read, Write };

  EFileError(const std::string& FileName, int ErrorCode, TAccess Access = TAccess::Read);
  const std::string& FileName() const { return m_FileName; }
  int ErrorCode() const { return m_ErrorCode; }
  TAccess Access() const { return m_Access; }

 private:
  std::string m_FileName;
  int m_ErrorCode;
  TAccess m_Access;
};

// The whole content of a file. A folder, or any open or read failure, raises EFileError.
std::string ReadFileBytes(const std::string& path);

// Text as UTF-8: a UTF-8 byte-order mark is skipped, UTF-16 LE or BE (told by their byte-order
// mark) is converted, with unpaired surrogates and a lone odd byte as U+FFFD. Anything else is
// taken as UTF-8 and returned unchanged.
std::string DecodeText(std::string_view bytes);

// ReadFileBytes followed by DecodeText.
std::string ReadTextFile(const std::string& path);

// Lines ended by CR LF, LF or CR. A final line break adds no empty line; empty text has no lines.
std::vector<std::string> SplitLines(std::string_view text);

// True for a regular file, links followed; a folder or anything else does not count.
bool FileExists(const std::string& path);

// Replaces the file at path by bytes: a temporary file in the same folder is written, flushed to
// disk and renamed over the old one, so readers see either the old or the new content. When path
// is a link, the file it points to is replaced (or created). An existing file keeps its permission
// bits, a new one gets 0666 less the umask; a file we may not write is left alone, and a writable
// file in a folder where no new file can be made is rewritten in place. The folder must exist.
// Returns false on failure, leaving the old file and no temporary file behind; never throws.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);
