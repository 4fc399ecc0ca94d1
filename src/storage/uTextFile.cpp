#include "storage/uTextFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

class TFileHandle {
 public:
  explicit TFileHandle(int fd) : m_fd(fd) {}
  ~TFileHandle() {
    if (m_fd >= 0) ::close(m_fd);
  }
  TFileHandle(const TFileHandle&) = delete;
  TFileHandle& operator=(const TFileHandle&) = delete;
  int get() const { return m_fd; }
  int release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
  }
  // Closes now so that a failing close (delayed write errors on some file systems) is seen.
  bool close() {
    int fd = m_fd;
    m_fd = -1;
    return ::close(fd) == 0;
  }

 private:
  int m_fd;
};

// Removes a temporary file when the write that made it does not finish.
struct TTempFileName {
  std::string Name;
  ~TTempFileName() {
    if (!Name.empty()) ::unlink(Name.c_str());
  }
};

char* putUtf8(char* out, char32_t cp) {
  if (cp < 0x80) {
    *out++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *out++ = static_cast<char>(0xC0 | (cp >> 6));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (cp >> 12));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (cp >> 18));
    *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

std::string decodeUtf16(std::string_view bytes, bool bigEndian) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t units = bytes.size() / 2;
  auto unitAt = [&](size_t i) -> char32_t {
    const unsigned char a = p[2 * i], b = p[2 * i + 1];
    return bigEndian ? char32_t(a << 8 | b) : char32_t(b << 8 | a);
  };
  // A unit never takes more than three bytes of UTF-8 (a pair takes four for two units).
  std::string out(units * 3 + 3, '\0');
  char* o = out.data();
  for (size_t i = 0; i < units; ++i) {
    char32_t cp = unitAt(i);
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units) {
      const char32_t low = unitAt(i + 1);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
    o = putUtf8(o, cp);
  }
  if (bytes.size() % 2 != 0) o = putUtf8(o, 0xFFFD);
  out.resize(static_cast<size_t>(o - out.data()));
  return out;
}

std::string parentFolder(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// From the file's current offset to its end. One byte more than the expected size, so that the
// read that sees the end needs no new buffer; files under /proc report size 0 and grow the buffer.
std::string readToEnd(int fd, const std::string& path, size_t expectedSize) {
  std::string data(expectedSize > 0 ? expectedSize + 1 : 4096, '\0');
  size_t used = 0;
  for (;;) {
    if (used == data.size()) data.resize(data.size() * 2);
    const ssize_t n = ::read(fd, data.data() + used, data.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EFileError(path, errno);
    }
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  data.resize(used);
  return data;
}

void lockFile(int fd, int operation) {
  // A file system without locks reads and writes unlocked, as before locks were taken.
  while (::flock(fd, operation) != 0 && errno == EINTR) {
  }
}

// The whole content of the file at path; a regular file under a shared lock when asked.
std::string readFile(const std::string& path, bool locked) {
  TFileHandle file(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) throw EFileError(path, errno);
  struct stat st {};
  if (::fstat(file.get(), &st) != 0) throw EFileError(path, errno);
  if (S_ISDIR(st.st_mode)) throw EFileError(path, EISDIR);
  const bool regular = S_ISREG(st.st_mode);
  if (locked && regular) lockFile(file.get(), LOCK_SH);
  return readToEnd(file.get(), path, regular ? static_cast<size_t>(st.st_size) : 0);
}

}  // namespace

EFileError::EFileError(const std::string& FileName, int ErrorCode, TAccess Access)
    : std::runtime_error(std::string(Access == TAccess::Write ? "Cannot write file \"" : "Cannot read file \"") +
                         FileName + "\": " + std::strerror(ErrorCode)),
      m_FileName(FileName),
      m_ErrorCode(ErrorCode),
      m_Access(Access) {}

EFileError::EFileError(const std::string& FileName, int ErrorCode, TAccess Access, const std::string& Reason)
    : std::runtime_error(std::string(Access == TAccess::Write ? "Cannot write file \"" : "Cannot read file \"") +
                         FileName + "\": " + Reason),
      m_FileName(FileName),
      m_ErrorCode(ErrorCode),
      m_Access(Access) {}

std::string ReadFileBytes(const std::string& path) {
  return readFile(path, false);
}

namespace {

std::string sizeText(uint64_t Bytes) {
  char text[32];
  const double mb = static_cast<double>(Bytes) / (1024.0 * 1024.0);
  if (Bytes % (1024 * 1024) == 0 && mb < 1024.0)
    std::snprintf(text, sizeof text, "%.0f MB", mb);
  else if (mb >= 1024.0)
    std::snprintf(text, sizeof text, "%.1f GB", mb / 1024.0);
  else
    std::snprintf(text, sizeof text, "%.1f MB", mb);
  return text;
}

[[noreturn]] void refuseSize(const std::string& path, uint64_t Size, size_t MaxBytes) {
  throw EFileError(path, EFBIG, EFileError::TAccess::Read,
                   "Too large (" + sizeText(Size) + "; at most " + sizeText(MaxBytes) + " are read)");
}

}  // namespace

std::string ReadRegularFileBytes(const std::string& path, size_t MaxBytes) {
  // Checked before opening: opening a pipe waits for a writer, and a device may act on it.
  struct stat named {};
  if (::stat(path.c_str(), &named) != 0) throw EFileError(path, errno);
  if (S_ISDIR(named.st_mode)) throw EFileError(path, EISDIR);
  if (!S_ISREG(named.st_mode)) throw EFileError(path, EINVAL, EFileError::TAccess::Read, "Not a regular file");
  if (static_cast<uint64_t>(named.st_size) > MaxBytes) refuseSize(path, static_cast<uint64_t>(named.st_size), MaxBytes);
  // Non-blocking, in case another file was put there meanwhile.
  TFileHandle file(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
  if (file.get() < 0) throw EFileError(path, errno);
  struct stat st {};
  if (::fstat(file.get(), &st) != 0) throw EFileError(path, errno);
  if (!S_ISREG(st.st_mode)) throw EFileError(path, EINVAL, EFileError::TAccess::Read, "Not a regular file");
  if (static_cast<uint64_t>(st.st_size) > MaxBytes) refuseSize(path, static_cast<uint64_t>(st.st_size), MaxBytes);
  std::string bytes = readToEnd(file.get(), path, static_cast<size_t>(st.st_size));
  // A file that grew while it was read.
  if (bytes.size() > MaxBytes) refuseSize(path, bytes.size(), MaxBytes);
  return bytes;
}

TPathKind KindOfPath(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return TPathKind::Missing;
  if (S_ISDIR(st.st_mode)) return TPathKind::Folder;
  return S_ISREG(st.st_mode) ? TPathKind::RegularFile : TPathKind::Other;
}

std::string DecodeText(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return std::string(bytes.substr(3));
  if (bytes.starts_with("\xFF\xFE")) return decodeUtf16(bytes.substr(2), false);
  if (bytes.starts_with("\xFE\xFF")) return decodeUtf16(bytes.substr(2), true);
  return std::string(bytes);
}

std::string ReadTextFile(const std::string& path) {
  return DecodeText(ReadFileBytes(path));
}

std::vector<std::string> SplitLines(std::string_view text) {
  if (text.empty()) return {};
  const char* p = text.data();
  const char* const end = p + text.size();
  // memchr scans many bytes at a time; word lists run to a million lines.
  auto next = [end](const char* from, char c) {
    const void* found = std::memchr(from, c, static_cast<size_t>(end - from));
    return found ? static_cast<const char*>(found) : end;
  };
  size_t count = 1;
  for (const char* q = next(p, '\n'); q < end; q = next(q + 1, '\n')) ++count;

  std::vector<std::string> lines;
  lines.reserve(count);
  const char* lf = next(p, '\n');
  const char* cr = next(p, '\r');
  while (p < end) {
    if (lf < p) lf = next(p, '\n');
    if (cr < p) cr = next(p, '\r');
    const char* q = std::min(lf, cr);
    lines.emplace_back(p, q);
    p = q + (q == cr && q + 1 < end && q[1] == '\n' ? 2 : 1);
  }
  return lines;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<TFileStamp> RegularFileStamp(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return TFileStamp{st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

namespace {

[[noreturn]] void failWrite(const std::string& path, int error) {
  throw EFileError(path, error, EFileError::TAccess::Write);
}
[[noreturn]] void failWrite(const std::string& path, int error, const std::string& reason) {
  throw EFileError(path, error, EFileError::TAccess::Write, reason);
}

std::string baseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether Owner's file or link in Folder is another user's in a sticky world-writable folder such
// as /tmp: owned by neither us nor the folder's owner, so that user may read what goes there.
bool foreignInSharedFolder(uid_t Owner, const std::string& Folder) {
  struct stat folder {};
  return ::stat(Folder.c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH) &&
         Owner != ::geteuid() && Owner != folder.st_uid;
}

// What a path names once the links of its last part are followed, also a dangling one (its
// target is to be created).
struct TTarget {
  std::string Path;
  bool Exists = false;
  struct stat Status {};
  bool ThroughDescriptor = false;  // a link in /proc/<pid>/fd, as /dev/stdout leads to
};

// Follows the links one by one (realpath gives up on a dangling one). With SharedFolderRules, a
// link in a sticky world-writable folder that belongs neither to us nor to the folder's owner is
// refused, as the kernel's protected_symlinks rule does.
TTarget resolveTarget(const std::string& path, bool SharedFolderRules) {
  TTarget target{path};
  struct stat link {};
  for (int depth = 0;; ++depth) {
    if (::lstat(target.Path.c_str(), &link) != 0) {
      if (errno != ENOENT) failWrite(path, errno);
      return target;
    }
    if (!S_ISLNK(link.st_mode)) break;
    if (depth == 40) failWrite(path, ELOOP);
    const std::string folder = parentFolder(target.Path);
    if (SharedFolderRules && foreignInSharedFolder(link.st_uid, folder))
      failWrite(path, EACCES, "Link made by another user in a shared folder");
    if (char* real = ::realpath(folder.c_str(), nullptr)) {
      target.ThroughDescriptor = std::string_view(real).starts_with("/proc/");
      std::free(real);
    }
    if (target.ThroughDescriptor) {
      // Such a link may name a pipe ("pipe:[123]") that only the kernel can follow.
      if (::stat(path.c_str(), &target.Status) != 0) failWrite(path, errno);
      target.Exists = true;
      return target;
    }
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink(target.Path.c_str(), buffer, sizeof buffer);
    if (n <= 0) failWrite(path, n < 0 ? errno : ENOENT);
    const std::string next(buffer, static_cast<size_t>(n));
    target.Path = next.front() == '/' ? next : folder + "/" + next;
  }
  target.Exists = true;
  target.Status = link;
  return target;
}

// Writable by its mode bits for the class we fall in; root counts as the owner of every file,
// so a file without any write bit stays read-only for root too.
bool writableByMode(const struct stat& st) {
  const uid_t uid = ::geteuid();
  if (uid == 0) return st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH);
  if (uid == st.st_uid) return st.st_mode & S_IWUSR;
  bool inGroup = ::getegid() == st.st_gid;
  if (!inGroup) {
    gid_t groups[256];
    const int count = ::getgroups(256, groups);
    inGroup = std::find(groups, groups + std::max(count, 0), st.st_gid) != groups + std::max(count, 0);
  }
  return st.st_mode & (inGroup ? S_IWGRP : S_IWOTH);
}

bool writeAllAt(int fd, std::string_view bytes, off_t offset) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool writeAll(int fd, std::string_view bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// The whole content of a regular file, whatever its offset.
std::string readAll(int fd, const std::string& path, size_t size) {
  if (::lseek(fd, 0, SEEK_SET) < 0) throw EFileError(path, errno);
  return readToEnd(fd, path, size);
}

// Makes sure Size bytes fit in the file before its first byte changes: a file-size limit or a full
// disk then fails the write at once. The blocks are reserved without growing the file, so a run
// killed before the write leaves it exactly as it was. Returns an errno value, or 0; a file system
// that reserves nothing is written all the same, a failing write putting the old bytes back.
int reserveWithoutGrowing(int fd, size_t Size) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && Size > limit.rlim_cur) return EFBIG;
  if (Size == 0 || ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(Size)) == 0) return 0;
  return errno == EOPNOTSUPP || errno == ENOSYS ? 0 : errno;
}

// For a writable file in a folder where no new file can be made, under the caller's lock. The new
// size is reserved before the first byte changes, so a full disk or a file-size limit changes
// nothing; the new bytes go first and the old tail is cut right after, so a run killed in between
// leaves the new list followed by the end of the old one. A write that fails puts the old bytes back.
void rewriteInPlace(const std::string& path, const std::string& target, std::string_view bytes) {
  TFileHandle file(::open(target.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) failWrite(path, errno);
  struct stat st {};
  if (::fstat(file.get(), &st) != 0) failWrite(path, errno);
  if (!S_ISREG(st.st_mode)) failWrite(path, EINVAL, "Not a regular file");
  const std::string old = readAll(file.get(), path, static_cast<size_t>(st.st_size));
  if (const int error = reserveWithoutGrowing(file.get(), bytes.size()); error != 0) failWrite(path, error);
  if (!writeAllAt(file.get(), bytes, 0) || ::ftruncate(file.get(), static_cast<off_t>(bytes.size())) != 0 ||
      ::fsync(file.get()) != 0) {
    const int error = errno;
    if (writeAllAt(file.get(), old, 0) && ::ftruncate(file.get(), static_cast<off_t>(old.size())) == 0)
      ::fsync(file.get());
    failWrite(path, error);
  }
  if (!file.close()) failWrite(path, errno);
}

// The pattern of named temporary files: "<name>.tmp-" and six letters or digits.
constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr size_t kTemporaryLetters = 6;

// Temporary files of a killed run: of the pattern above, a regular file of ours or of the file's
// owner (a temporary file is given the owner of the file it replaces), not changed for a minute.
// A run still writing one touched it moments ago.
void removeLeftovers(const std::string& target, uid_t owner) {
  const std::string prefix = baseName(target) + std::string(kTemporaryMark);
  DIR* folder = ::opendir(parentFolder(target).c_str());
  if (!folder) return;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  while (const dirent* entry = ::readdir(folder)) {
    const std::string_view name = entry->d_name;
    if (name.size() != prefix.size() + kTemporaryLetters || !name.starts_with(prefix) ||
        !std::all_of(name.end() - kTemporaryLetters, name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
      continue;
    struct stat st {};
    if (::fstatat(::dirfd(folder), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        (st.st_uid == ::geteuid() || st.st_uid == owner) && st.st_mtime < now.tv_sec - 60)
      ::unlinkat(::dirfd(folder), entry->d_name, 0);
  }
  ::closedir(folder);
}

// A fresh name of the temporary pattern beside target; taken or not is for the caller to find.
std::string temporaryName(const std::string& target) {
  static constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[kTemporaryLetters] = {};
  if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    for (size_t i = 0; i < kTemporaryLetters; ++i)
      random[i] = static_cast<unsigned char>((now.tv_nsec >> (5 * i)) ^ (::getpid() >> i));
  }
  std::string name = target + std::string(kTemporaryMark);
  for (const unsigned char r : random) name += letters[r % letters.size()];
  return name;
}

// The old file locked for the whole replacement, so that a reader never sees it go half done and
// two writers take turns. The lock must be on the file that the path names once we hold it: a
// writer that had the lock before us may have put another file there, which is then locked anew.
// Nothing (-1) when the file is gone meanwhile.
int lockCurrentFile(const std::string& path, const std::string& target) {
  for (int attempt = 0; attempt < 1000; ++attempt) {
    int fd = ::open(target.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    // A file we may write but not read is locked all the same.
    if (fd < 0 && errno == EACCES) fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    TFileHandle file(fd);
    if (file.get() < 0) {
      if (errno == ENOENT) return -1;
      failWrite(path, errno);
    }
    lockFile(file.get(), LOCK_EX);
    struct stat held {};
    if (::fstat(file.get(), &held) != 0) failWrite(path, errno);
    struct stat named {};
    if (::stat(target.c_str(), &named) != 0) {
      if (errno == ENOENT) return -1;
      failWrite(path, errno);
    }
    if (held.st_dev == named.st_dev && held.st_ino == named.st_ino) return file.release();
  }
  failWrite(path, EAGAIN);
}

// Where the new content is written before it takes the file's place: an unnamed file where the
// file system makes one, so that a run killed at any moment leaves nothing; else a named temporary
// file. Either is private (0600) until it is whole.
struct TNewFile {
  int Fd = -1;
  std::string Name;  // empty for an unnamed file
  int Error = 0;     // why none could be made
};

TNewFile makeNewFile(const std::string& target) {
  // An unnamed file gets its name through /proc, which a container may lack.
  if (::access("/proc/self/fd", X_OK) == 0) {
    const int unnamed = ::open(parentFolder(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (unnamed >= 0) return {unnamed, {}, 0};
    // Old kernels and some file systems (network, FUSE) make no unnamed files.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return {-1, {}, errno};
  }
  std::string name = target + std::string(kTemporaryMark) + std::string(kTemporaryLetters, 'X');
  const int named = ::mkostemp(name.data(), O_CLOEXEC);
  if (named < 0) return {-1, {}, errno};
  return {named, name, 0};
}

// Gives the new file the name Name; fails with EEXIST when Name is taken. An unnamed file is
// linked through its descriptor in /proc, which needs no privilege.
bool linkNewFile(const TNewFile& File, const std::string& Name) {
  if (!File.Name.empty()) return ::link(File.Name.c_str(), Name.c_str()) == 0;
  const std::string self = "/proc/self/fd/" + std::to_string(File.Fd);
  return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, Name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Puts the finished new file in target's place: true, or false when MustBeNew and a file appeared
// there meanwhile. A named temporary is renamed; an unnamed file is linked under a temporary name
// and renamed, or, where no file may be replaced, linked under target itself, which cannot
// replace one.
bool publishNewFile(const TNewFile& File, const std::string& path, const std::string& target, bool MustBeNew) {
  if (MustBeNew || File.Name.empty()) {
    if (linkNewFile(File, target)) return true;
    if (errno != EEXIST) failWrite(path, errno);
    if (MustBeNew) return false;
  }
  if (!File.Name.empty()) {
    if (::rename(File.Name.c_str(), target.c_str()) != 0) failWrite(path, errno);
    return true;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = temporaryName(target);
    if (!linkNewFile(File, name)) {
      if (errno == EEXIST) continue;
      failWrite(path, errno);
    }
    if (::rename(name.c_str(), target.c_str()) == 0) return true;
    const int error = errno;
    ::unlink(name.c_str());
    failWrite(path, error);
  }
  failWrite(path, EEXIST);
}

struct TReplaceRules {
  bool ForOutput;  // new files 0600; pipes and devices written; shared folder rules; no folder sync
  // Replace only a file that still holds this, or make one only where none is, when given.
  const TFileContent* OnlyOver = nullptr;
};

// Whether the file, as found under the lock (Locked, or -1 when there is none), is what the write
// may replace.
bool holdsExpected(const TReplaceRules& rules, int Locked, const std::string& path, size_t Size) {
  if (!rules.OnlyOver) return true;
  if (Locked < 0) return rules.OnlyOver->Missing;
  return !rules.OnlyOver->Missing && readAll(Locked, path, Size) == rules.OnlyOver->Bytes;
}

void replaceFile(const std::string& path, std::string_view bytes, const TReplaceRules& rules) {
  const TTarget target = resolveTarget(path, rules.ForOutput);
  const struct stat& old = target.Status;
  if (target.Exists && (!S_ISREG(old.st_mode) || target.ThroughDescriptor)) {
    if (!rules.ForOutput) failWrite(path, EINVAL, "Not a regular file");
    // A pipe, a device or the caller's own descriptor is written as it is.
    TFileHandle file(::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0 || !writeAll(file.get(), bytes) || !file.close()) failWrite(path, errno);
    return;
  }
  if (target.Exists) {
    if (!writableByMode(old)) failWrite(path, EACCES);
    if (rules.ForOutput && foreignInSharedFolder(old.st_uid, parentFolder(target.Path)))
      failWrite(path, EACCES, "File of another user in a shared folder");
  }

  // Held until the new file is in place: a reader waits rather than see the old file go.
  TFileHandle locked(target.Exists ? lockCurrentFile(path, target.Path) : -1);
  struct stat current = old;
  if (locked.get() >= 0 && ::fstat(locked.get(), &current) != 0) failWrite(path, errno);
  const bool exists = locked.get() >= 0;
  if (!holdsExpected(rules, locked.get(), path, static_cast<size_t>(current.st_size))) return;

  mode_t mode;
  if (exists) {
    mode = current.st_mode & 07777;
  } else if (rules.ForOutput) {
    mode = 0600;
  } else {
    // umask can only be read by setting it; the program writes its files from one thread.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }

  const TNewFile made = makeNewFile(target.Path);
  if (made.Fd < 0) {
    if (exists && (made.Error == EACCES || made.Error == EPERM || made.Error == EROFS))
      return rewriteInPlace(path, target.Path, bytes);
    failWrite(path, made.Error);
  }
  TFileHandle file(made.Fd);
  TTempFileName temp{made.Name};
  if (!writeAll(file.get(), bytes) || ::fsync(file.get()) != 0) failWrite(path, errno);
  if (exists) {
    // Best effort: only privileged users may give a file away. Before the mode: a change of owner
    // clears the set-user-ID bits.
    [[maybe_unused]] const int ignored = ::fchown(file.get(), current.st_uid, current.st_gid);
  }
  // An unnamed file has a name of its own for a moment before it takes the file's place; a run
  // killed right then leaves it behind, so it stays private until it is in place.
  const bool unnamed = made.Name.empty();
  if (!unnamed && ::fchmod(file.get(), mode) != 0) failWrite(path, errno);
  // A named file is closed first, so that a failing close (delayed write errors on some file
  // systems) keeps it out; an unnamed one needs its descriptor to get a name, and fsync has
  // reported its errors.
  if (!unnamed && !file.close()) failWrite(path, errno);
  const bool mustBeNew = rules.OnlyOver && !exists;
  if (!publishNewFile(made, path, target.Path, mustBeNew)) return;
  if (unnamed && ::fchmod(file.get(), mode) != 0) failWrite(path, errno);
  // A named file linked as a new file keeps its temporary name until the end, for temp to remove.
  if (!mustBeNew) temp.Name.clear();

  // Makes the rename itself durable; the new content is in place whatever this gives. An output
  // file skips it: after a crash it holds the old list or the new one, both whole.
  if (!rules.ForOutput) {
    TFileHandle folder(::open(parentFolder(target.Path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0) ::fsync(folder.get());
  }
  removeLeftovers(target.Path, exists ? current.st_uid : ::geteuid());
}

}  // namespace

std::string ReadFileBytesLocked(const std::string& path) {
  return readFile(path, true);
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* Failure,
                         const TFileContent* OnlyOver) {
  try {
    replaceFile(path, bytes, {.ForOutput = false, .OnlyOver = OnlyOver});
    return true;
  } catch (const std::exception& error) {
    if (Failure) *Failure = error.what();
    return false;
  } catch (...) {
    if (Failure) *Failure = "Cannot write file \"" + path + "\"";
    return false;
  }
}

void WriteOutputFile(const std::string& path, std::string_view bytes) {
  replaceFile(path, bytes, {.ForOutput = true});
}
