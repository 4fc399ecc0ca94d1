#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

// A file version; one that was never read is 0.0.0.0.
struct TFileVersion {
  uint16_t Major = 0;
  uint16_t Minor = 0;
  uint16_t Release = 0;
  uint16_t Build = 0;
  friend bool operator==(const TFileVersion&, const TFileVersion&) = default;
};

// The fixed part of a version resource: the file version as two 32-bit halves, the most
// significant first (Major and Minor, then Release and Build, each half high word first).
struct TFixedFileInfo {
  uint32_t FileVersionMS = 0;
  uint32_t FileVersionLS = 0;
};

class EVersionInfo : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The version resource of the running program.
class TVersionInfo {
 public:
  // Reads the version the build wrote into the program. Raises on failure and stays unloaded.
  void Load();
  void Unload();
  bool Loaded() const { return FResource.has_value(); }
  // Raises EVersionInfo "Version information is not loaded." before a successful Load.
  const TFixedFileInfo& GetFixedInfo() const;

 private:
  std::optional<TFixedFileInfo> FResource;
};

// The running program's file version, read once per run. When the read fails, the error reaches
// the first caller and every later call gives 0.0.0.0.
TFileVersion GetFileVersion();

// "Beta" when Build is not 0, otherwise empty.
std::string GetVersionLabel(const TFileVersion& Version);

// "Major.Minor", then ".Release" when Release or Build is not 0, ".Build" and " " + the label
// when Build is not 0: 3.1, 3.1.5, 3.1.0.4 Beta.
std::string GetVersionString(const TFileVersion& Version);
std::string GetVersionString();

// The date the program was built, fixed by the build.
std::chrono::year_month_day GetBuildDate();

// "YYYY-MM-DD".
std::string FormatDate(const std::chrono::year_month_day& Date);

namespace info {

TFileVersion FileVersionFromFixedInfo(const TFixedFileInfo& Info);

// The cache behind GetFileVersion: the first Get reads, later ones return what was read, also
// after a failed read (0.0.0.0), without reading again.
class TFileVersionCache {
 public:
  using TReader = std::function<TFileVersion()>;
  explicit TFileVersionCache(TReader Read) : m_read(std::move(Read)) {}
  TFileVersion Get();

 private:
  TReader m_read;
  bool m_filled = false;
  TFileVersion m_version;
};

}  // namespace info
