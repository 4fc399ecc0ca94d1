#include "storage/uTextFile.h"

#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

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

}  // namespace

EFileError::EFileError(const std::string& FileName, int ErrorCode, TAccess Access)
    : std::runtime_error(std::string(Access == TAccess::Write ? "Cannot write file \"" : "Cannot read file \"") +
                         FileName + "\": " + std::strerror(ErrorCode)),
      m_FileName(FileName),
      m_ErrorCode(ErrorCode),
      m_Access(Access) {}

std::string ReadFileBytes(const std::string& path) {
  TFileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) throw EFileError(path, errno);
  struct stat st {};
  if (::fstat(file.get(), &st) != 0) throw EFileError(path, errno);
  if (S_ISDIR(st.st_mode)) throw EFileError(path, EISDIR);

  // One byte more than the reported size, so that the read that sees the end needs no new buffer.
  // Files under /proc report size 0 and grow the buffer as they are read.
  std::string data(S_ISREG(st.st_mode) && st.st_size > 0 ? static_cast<size_t>(st.st_size) + 1 : 4096, '\0');
  size_t used = 0;
  for (;;) {
    if (used == data.size()) data.resize(data.size() * 2);
    const ssize_t n = ::read(file.get(), data.data() + used, data.size() - used);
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

namespace {

// The file a path names: links followed, also a dangling one (its target is to be created).
std::string linkTarget(const std::string& path) {
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    std::string target = real;
    std::free(real);
    return target;
  }
  std::string target = path;
  for (int depth = 0; depth < 40; ++depth) {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink(target.c_str(), buffer, sizeof buffer);
    if (n < 0) break;
    std::string next(buffer, static_cast<size_t>(n));
    target = next.front() == '/' ? next : parentFolder(target) + "/" + next;
  }
  return target;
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

// The fallback for a writable file in a folder where no new file can be made.
bool writeInPlace(const std::string& target, std::string_view bytes) {
  TFileHandle file(::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
  return file.get() >= 0 && writeAll(file.get(), bytes) && ::fsync(file.get()) == 0 && file.close();
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
  try {
    // Renaming over a link would replace the link itself; write to the file it points to.
    const std::string target = linkTarget(path);

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // A file the user made read-only stays as it is.
    if (exists && ::access(target.c_str(), W_OK) != 0) return false;
    mode_t mode;
    if (exists) {
      mode = old.st_mode & 07777;
    } else {
      // umask can only be read by setting it; the program has a single thread.
      const mode_t mask = ::umask(0);
      ::umask(mask);
      mode = 0666 & ~mask;
    }

    std::string name = target + ".tmp-XXXXXX";
    TFileHandle file(::mkostemp(name.data(), O_CLOEXEC));
    if (file.get() < 0) return exists && (errno == EACCES || errno == EPERM || errno == EROFS) && writeInPlace(target, bytes);
    TTempFileName temp{name};

    if (::fchmod(file.get(), mode) != 0) return false;
    if (exists) {
      // Best effort: only privileged users may give a file away.
      [[maybe_unused]] const int ignored = ::fchown(file.get(), old.st_uid, old.st_gid);
    }
    if (!writeAll(file.get(), bytes)) return false;
    if (::fsync(file.get()) != 0 || !file.close()) return false;
    if (::rename(name.c_str(), target.c_str()) != 0) return false;
    temp.Name.clear();

    // Makes the rename itself durable; the new content is in place whatever this gives.
    TFileHandle folder(::open(parentFolder(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0) ::fsync(folder.get());
    return true;
  } catch (...) {
    return false;
  }
}
