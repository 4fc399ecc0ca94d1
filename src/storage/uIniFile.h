#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Read-only INI text. Each line is stripped of characters up to code 32 at both ends and stands
// alone (a trailing backslash continues nothing). "[name]" opens a section; inside one, a line
// with "=" holds a key and a value split at the first "=", both stripped; lines beginning with
// ";" and lines before the first section carry nothing. Names match without regard to ASCII
// letter case; the first matching section and, in it, the first matching key count.
class TIniFile {
 public:
  static TIniFile FromText(std::string_view Text);

  // Whether a section of that name is there, with keys or without.
  bool HasSection(std::string_view Section) const;
  // The value of Key in Section, or nothing when either is missing.
  std::optional<std::string> Read(std::string_view Section, std::string_view Key) const;

 private:
  struct TSection {
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Keys;
  };
  std::vector<TSection> m_Sections;
};

namespace storage {

// An optional sign and decimal digits within the 32-bit signed range; nothing for other text.
std::optional<int32_t> ParseInt32(std::string_view Text);

// A key line split at its first "=", key and value stripped of characters up to code 32 at both
// ends, as a section's lines are read; nothing when the line holds no "=".
std::optional<std::pair<std::string, std::string>> SplitIniEntry(std::string_view Line);

// Whether two section or key names match: equal without regard to ASCII letter case.
bool SameIniName(std::string_view X, std::string_view Y);

}  // namespace storage
