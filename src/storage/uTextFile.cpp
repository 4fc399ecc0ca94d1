#include "storage/uTextFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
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

// For a writable file in a folder where no new file can be made. The new size is reserved before
// the first byte changes, so a full disk or a file-size limit changes nothing; a write that fails
// after that puts the old bytes back.
void rewriteInPlace(const std::string& path, const std::string& target, std::string_view bytes, bool lock) {
  TFileHandle file(::open(target.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) failWrite(path, errno);
  if (lock) lockFile(file.get(), LOCK_EX);
  struct stat st {};
  if (::fstat(file.get(), &st) != 0) failWrite(path, errno);
  if (!S_ISREG(st.st_mode)) failWrite(path, EINVAL, "Not a regular file");
  const std::string old = readAll(file.get(), path, static_cast<size_t>(st.st_size));
  if (!bytes.empty()) {
    if (const int error = ::posix_fallocate(file.get(), 0, static_cast<off_t>(bytes.size())); error != 0) {
      if (::fstat(file.get(), &st) == 0 && static_cast<size_t>(st.st_size) != old.size()) {
        [[maybe_unused]] const int ignored = ::ftruncate(file.get(), static_cast<off_t>(old.size()));
      }
      failWrite(path, error);
    }
  }
  if (!writeAllAt(file.get(), bytes, 0) || ::ftruncate(file.get(), static_cast<off_t>(bytes.size())) != 0 ||
      ::fsync(file.get()) != 0) {
    const int error = errno;
    if (writeAllAt(file.get(), old, 0) && ::ftruncate(file.get(), static_cast<off_t>(old.size())) == 0)
      ::fsync(file.get());
    failWrite(path, error);
  }
  if (!file.close()) failWrite(path, errno);
}

// Temporary files of a killed run: "<name>.tmp-" and six letters or digits, a regular file of
// ours or of the file's owner (a temporary file is given the owner of the file it replaces), not
// changed for a minute. A run still writing one touched it moments ago.
void removeLeftovers(const std::string& target, uid_t owner) {
  const std::string prefix = baseName(target) + ".tmp-";
  DIR* folder = ::opendir(parentFolder(target).c_str());
  if (!folder) return;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  while (const dirent* entry = ::readdir(folder)) {
    const std::string_view name = entry->d_name;
    if (name.size() != prefix.size() + 6 || !name.starts_with(prefix) ||
        !std::all_of(name.end() - 6, name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
      continue;
    struct stat st {};
    if (::fstatat(::dirfd(folder), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        (st.st_uid == ::geteuid() || st.st_uid == owner) && st.st_mtime < now.tv_sec - 60)
      ::unlinkat(::dirfd(folder), entry->d_name, 0);
  }
  ::closedir(folder);
}

struct TReplaceRules {
  bool Lock;       // exclusive flock on the old file while it is replaced
  bool ForOutput;  // new files 0600; pipes and devices written; shared folder rules; no folder sync
};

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
  mode_t mode;
  if (target.Exists) {
    mode = old.st_mode & 07777;
  } else if (rules.ForOutput) {
    mode = 0600;
  } else {
    // umask can only be read by setting it; the program has a single thread.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }

  std::string name = target.Path + ".tmp-XXXXXX";
  TFileHandle file(::mkostemp(name.data(), O_CLOEXEC));
  if (file.get() < 0) {
    const int error = errno;
    if (target.Exists && (error == EACCES || error == EPERM || error == EROFS))
      return rewriteInPlace(path, target.Path, bytes, rules.Lock);
    failWrite(path, error);
  }
  TTempFileName temp{name};

  // Held until the new file is in place: a reader waits rather than see the old file go.
  TFileHandle oldFile(rules.Lock && target.Exists ? ::open(target.Path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC) : -1);
  if (oldFile.get() >= 0) lockFile(oldFile.get(), LOCK_EX);

  if (::fchmod(file.get(), mode) != 0) failWrite(path, errno);
  if (target.Exists) {
    // Best effort: only privileged users may give a file away.
    [[maybe_unused]] const int ignored = ::fchown(file.get(), old.st_uid, old.st_gid);
  }
  if (!writeAll(file.get(), bytes) || ::fsync(file.get()) != 0 || !file.close()) failWrite(path, errno);
  if (::rename(name.c_str(), target.Path.c_str()) != 0) failWrite(path, errno);
  temp.Name.clear();

  // Makes the rename itself durable; the new content is in place whatever this gives. An output
  // file skips it: after a crash it holds the old list or the new one, both whole.
  if (!rules.ForOutput) {
    TFileHandle folder(::open(parentFolder(target.Path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0) ::fsync(folder.get());
  }
  removeLeftovers(target.Path, target.Exists ? old.st_uid : ::geteuid());
}

}  // namespace

std::string ReadFileBytesLocked(const std::string& path) {
  return readFile(path, true);
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* Failure) {
  try {
    replaceFile(path, bytes, {.Lock = true, .ForOutput = false});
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
  replaceFile(path, bytes, {.Lock = false, .ForOutput = true});
}
