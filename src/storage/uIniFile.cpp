/*
 * Parses INI text in one forward pass into sections kept in file order, then answers lookups by
 * scanning them from the front. Repeated sections and keys are stored side by side, not merged, so
 * the scan order alone decides which one counts. Loading and single-line callers share
 * SplitIniEntry, which keeps their splitting rules the same.
 */
#include "storage/uIniFile.h"

#include <algorithm>
#include <limits>

#include "storage/uAsciiText.h"
#include "storage/uTextFile.h"

namespace storage {

std::optional<int32_t> ParseInt32(std::string_view Text) {
  bool negative = false;
  if (!Text.empty() && (Text.front() == '+' || Text.front() == '-')) {
    negative = Text.front() == '-';
    Text.remove_prefix(1);
  }
  if (Text.empty()) return std::nullopt;
  // The negative limit is 2147483648, one more than the positive one, and negating the minimum
  // needs 64 bits.
  const int64_t limit =
      negative ? -int64_t(std::numeric_limits<int32_t>::min()) : int64_t(std::numeric_limits<int32_t>::max());
  int64_t value = 0;
  for (const char c : Text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Checking after each digit keeps value below 21474836490, so even endless digits cannot
    // overflow 64 bits.
    if (value > limit) return std::nullopt;
  }
  return static_cast<int32_t>(negative ? -value : value);
}

std::optional<std::pair<std::string, std::string>> SplitIniEntry(std::string_view Line) {
  const size_t equals = Line.find('=');
  // "a=b=c" gives "a" and "b=c"; "=x" is accepted with an empty key.
  if (equals == std::string_view::npos) return std::nullopt;
  return std::pair{std::string(StripControls(Line.substr(0, equals))),
                   std::string(StripControls(Line.substr(equals + 1)))};
}

bool SameIniName(std::string_view X, std::string_view Y) {
  return SameTextAscii(X, Y);
}

}  // namespace storage

TIniFile TIniFile::FromText(std::string_view Text) {
  TIniFile ini;
  for (const std::string& rawLine : SplitLines(Text)) {
    const std::string_view line = StripControls(rawLine);
    if (line.empty() || line.front() == ';') continue;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      // Blanks inside the brackets stay in the name, and "[]" opens a section with an empty name.
      ini.m_Sections.push_back({std::string(line.substr(1, line.size() - 2)), {}});
      continue;
    }
    // Guards the back() call below, which needs at least one section.
    if (ini.m_Sections.empty()) continue;
    if (auto entry = storage::SplitIniEntry(line)) ini.m_Sections.back().Keys.push_back(std::move(*entry));
  }
  return ini;
}

bool TIniFile::HasSection(std::string_view Section) const {
  return std::any_of(m_Sections.begin(), m_Sections.end(),
                     [&](const TSection& s) { return SameTextAscii(s.Name, Section); });
}

std::optional<std::string> TIniFile::Read(std::string_view Section, std::string_view Key) const {
  const auto section = std::find_if(m_Sections.begin(), m_Sections.end(),
                                    [&](const TSection& s) { return SameTextAscii(s.Name, Section); });
  // A key found only in a later section of the same name is not reached.
  if (section == m_Sections.end()) return std::nullopt;
  for (const auto& [key, value] : section->Keys)
    if (SameTextAscii(key, Key)) return value;
  return std::nullopt;
}
