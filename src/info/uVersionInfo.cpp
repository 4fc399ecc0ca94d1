/*
 * Turns version numbers and a build date supplied as macros into constants checked at compile
 * time, and serves them as numbers, display text and a date. readFixedInfo packs the four numbers
 * into two 32-bit halves, TVersionInfo holds them between Load and Unload, and
 * FileVersionFromFixedInfo unpacks them. GetFileVersion runs that chain through one cache shared
 * by the whole program, while GetBuildDate returns its constant directly.
 */
#include "info/uVersionInfo.h"

#include <cstdio>
#include <string_view>

#include "info/uBuildDate.h"

namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;
using std::chrono::year_month_day;

// Two steps are needed: # takes its argument unexpanded, so the outer macro first lets the version
// macro be replaced by its value. An undefined macro stays a name, and that text then fails the
// digit test below.
#define QUENVAR_STRINGIZE_TEXT(x) #x
#define QUENVAR_STRINGIZE(x) QUENVAR_STRINGIZE_TEXT(x)

// The numbers are read as decimal text, so that a leading zero the build writes does not turn
// them octal, and a missing or out-of-range definition stops the build.
constexpr std::optional<uint16_t> parseVersionNumber(std::string_view Text) {
  if (Text.empty()) return std::nullopt;
  uint32_t value = 0;
  for (const char c : Text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint32_t>(c - '0');
    // Testing after each digit keeps value at 65535 or less before the next multiplication, so the
    // 32-bit arithmetic cannot wrap: "65536" passes 6553 and is refused at its last digit.
    if (value > 0xFFFF) return std::nullopt;
  }
  return static_cast<uint16_t>(value);
}

constexpr std::optional<uint16_t> kMajor = parseVersionNumber(QUENVAR_STRINGIZE(QUENVAR_VERSION_MAJOR));
constexpr std::optional<uint16_t> kMinor = parseVersionNumber(QUENVAR_STRINGIZE(QUENVAR_VERSION_MINOR));
constexpr std::optional<uint16_t> kRelease = parseVersionNumber(QUENVAR_STRINGIZE(QUENVAR_VERSION_RELEASE));
constexpr std::optional<uint16_t> kBuild = parseVersionNumber(QUENVAR_STRINGIZE(QUENVAR_VERSION_BUILD));
static_assert(kMajor && kMinor && kRelease && kBuild,
              "QUENVAR_VERSION_MAJOR, _MINOR, _RELEASE and _BUILD must be numbers from 0 to 65535");

constexpr std::optional<year_month_day> parseIsoDate(std::string_view Text) {
  if (Text.size() != 10 || Text[4] != '-' || Text[7] != '-') return std::nullopt;
  // Reads Count digits starting at From; the length test above keeps the three ranges inside Text.
  // A sign or a blank is refused just as a letter is.
  auto number = [Text](size_t From, size_t Count) -> std::optional<unsigned> {
    unsigned value = 0;
    for (size_t i = From; i < From + Count; ++i) {
      if (Text[i] < '0' || Text[i] > '9') return std::nullopt;
      value = value * 10 + static_cast<unsigned>(Text[i] - '0');
    }
    return value;
  };
  const auto y = number(0, 4), m = number(5, 2), d = number(8, 2);
  if (!y || !m || !d) return std::nullopt;
  const year_month_day date{year{static_cast<int>(*y)}, month{*m}, day{*d}};
  // Digits in the right places are not yet a date: 2023-02-29 gets this far and is refused by the
  // calendar check.
  if (!date.ok()) return std::nullopt;
  return date;
}

constexpr std::optional<year_month_day> kBuildDate = parseIsoDate(QUENVAR_BUILD_DATE);
static_assert(kBuildDate, "QUENVAR_BUILD_DATE must be a valid date written YYYY-MM-DD");

// The build writes the version into the program as compile definitions. A Windows build can read
// the fixed part of its VERSIONINFO resource here instead.
TFixedFileInfo readFixedInfo() {
  TFixedFileInfo info;
  info.FileVersionMS = static_cast<uint32_t>(*kMajor) << 16 | *kMinor;
  info.FileVersionLS = static_cast<uint32_t>(*kRelease) << 16 | *kBuild;
  return info;
}

}  // namespace

void TVersionInfo::Load() {
  // Emptied first, so that an exception from the read leaves nothing loaded instead of the
  // previous numbers.
  Unload();
  FResource = readFixedInfo();
}

void TVersionInfo::Unload() {
  FResource.reset();
}

const TFixedFileInfo& TVersionInfo::GetFixedInfo() const {
  if (!FResource) throw EVersionInfo("Version information is not loaded.");
  return *FResource;
}

namespace info {

TFileVersion FileVersionFromFixedInfo(const TFixedFileInfo& Info) {
  TFileVersion version;
  version.Major = static_cast<uint16_t>(Info.FileVersionMS >> 16);
  version.Minor = static_cast<uint16_t>(Info.FileVersionMS & 0xFFFF);
  version.Release = static_cast<uint16_t>(Info.FileVersionLS >> 16);
  version.Build = static_cast<uint16_t>(Info.FileVersionLS & 0xFFFF);
  return version;
}

TFileVersion TFileVersionCache::Get() {
  if (!m_filled) {
    // Marked first: a read that fails is not tried again.
    m_filled = true;
    m_version = m_read();
  }
  return m_version;
}

}  // namespace info

TFileVersion GetFileVersion() {
  // Built on the first call and kept for later ones. The TVersionInfo lives only during the read,
  // since the cache keeps the unpacked copy.
  static info::TFileVersionCache cache([] {
    TVersionInfo versionInfo;
    versionInfo.Load();
    return info::FileVersionFromFixedInfo(versionInfo.GetFixedInfo());
  });
  return cache.Get();
}

std::string GetVersionLabel(const TFileVersion& Version) {
  return Version.Build != 0 ? "Beta" : "";
}

std::string GetVersionString(const TFileVersion& Version) {
  std::string text = std::to_string(Version.Major);
  text.append(".").append(std::to_string(Version.Minor));
  if (Version.Release != 0 || Version.Build != 0) text.append(".").append(std::to_string(Version.Release));
  if (Version.Build != 0) text.append(".").append(std::to_string(Version.Build));
  const std::string label = GetVersionLabel(Version);
  if (!label.empty()) text.append(" ").append(label);
  return text;
}

std::string GetVersionString() {
  return GetVersionString(GetFileVersion());
}

std::chrono::year_month_day GetBuildDate() {
  return *kBuildDate;
}

std::string FormatDate(const std::chrono::year_month_day& Date) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(Date.year()), static_cast<unsigned>(Date.month()),
                static_cast<unsigned>(Date.day()));
  return text;
}
