#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A file that cannot be read or written. The message names the file and the reason (the system's
// text of ErrorCode, an errno value, unless a Reason of the program's own is given), ready to be
// shown to the user: Cannot read file "/x/Settings.ini": Permission denied
class EFileError : public std::runtime_error {
 public:
  enum class TAccess { Read, Write };

  EFileError(const std::string& FileName, int ErrorCode, TAccess Access = TAccess::Read);
  EFileError(const std::string& FileName, int ErrorCode, TAccess Access, const std::string& Reason);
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

// The largest word list or translation the program reads: far beyond any real one, and small
// enough to hold in memory a few times over.
inline constexpr size_t kMaxReadableFileBytes = size_t{64} << 20;

// ReadFileBytes for a file the user names, which may be anything: only a regular file of at most
// MaxBytes is read. A pipe or a device is refused as "Not a regular file" without waiting on it, a
// larger file before its first byte is read, the message giving its size. Raises EFileError,
// naming path, on these and any open or read failure.
std::string ReadRegularFileBytes(const std::string& path, size_t MaxBytes = kMaxReadableFileBytes);

// How a path stands, links followed.
enum class TPathKind { Missing, Folder, RegularFile, Other };
TPathKind KindOfPath(const std::string& path);

// Text as UTF-8: a UTF-8 byte-order mark is skipped, UTF-16 LE or BE (told by their byte-order
// mark) is converted, with unpaired surrogates and a lone odd byte as U+FFFD. Anything else is
// taken as UTF-8 and returned unchanged.
std::string DecodeText(std::string_view bytes);

// ReadFileBytes under a shared advisory lock (flock) on the file, which holds off (and is held off
// by) WriteFileAtomically's exclusive one: a file being rewritten is never read half written.
std::string ReadFileBytesLocked(const std::string& path);

// ReadFileBytes followed by DecodeText.
std::string ReadTextFile(const std::string& path);

// Lines ended by CR LF, LF or CR. A final line break adds no empty line; empty text has no lines.
std::vector<std::string> SplitLines(std::string_view text);

// True for a regular file, links followed; a folder or anything else does not count.
bool FileExists(const std::string& path);

// Tells one version of a regular file from another: a changed file has another size or time.
struct TFileStamp {
  int64_t Size = 0;
  int64_t ModifiedSeconds = 0;
  int64_t ModifiedNanoseconds = 0;
  bool operator==(const TFileStamp&) const = default;
};

// The stamp of a regular file, links followed as FileExists follows them; nothing otherwise.
std::optional<TFileStamp> RegularFileStamp(const std::string& path);

// A file as a run read it: its bytes, or Missing when there was none.
struct TFileContent {
  bool Missing = false;
  std::string Bytes;
};

// Replaces the file at path by bytes so that readers see either the old or the new content, and
// a failure keeps the old content whole. When path is a link, the file it points to is replaced
// (or created). The new content goes to an unnamed file in the same folder (O_TMPFILE), flushed to
// disk, and takes the old one's place by name, so that a run killed at any moment leaves nothing
// behind. Where the file system makes no unnamed files, a temporary file "<name>.tmp-XXXXXX" of
// mode 0600 is used instead; leftovers of that pattern older than a minute (from a run that was
// killed) are removed on the next write. An existing file keeps its permission bits, a new one
// gets 0666 less the umask. A writable file in a folder where no new file can be made is
// rewritten in place: its new size is reserved first, so a full disk or a size limit changes
// nothing, but a run killed during the write may leave new lines followed by old ones. The writer
// holds an exclusive flock on the old file throughout, so readers and other writers wait. A file
// whose mode bits deny us writing (also for root), or anything that is not a regular file, is left
// alone. With OnlyOver, the file is replaced only while it still holds those bytes, or made only
// where there still is none, as found under the lock; otherwise it is left as it is, which counts
// as success: another run's change is never undone. The folder must exist. Returns false on
// failure, leaving the old file and no temporary file behind, with the message of the EFileError
// it stands for in *Failure; never throws.
[[nodiscard]] bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* Failure = nullptr,
                                       const TFileContent* OnlyOver = nullptr);

// Writes a file the user named for output, which may hold secrets. An existing regular file is
// replaced like WriteFileAtomically does (without the sync of the folder: after a crash the old
// or the new list is there, both whole); a new file gets mode 0600. Pipes, devices
// and files reached through a descriptor (/dev/stdout, /proc/self/fd/N) are written directly. In
// a sticky world-writable folder such as /tmp, a file owned by another user than us and the
// folder's owner, and a link made there by such a user, are refused: that user could read what
// is written there. Raises EFileError, naming path, on any failure.
void WriteOutputFile(const std::string& path, std::string_view bytes);
