#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A custom format lays a raw password out in groups between literal characters, e.g. "4-*-4":
// a run of ASCII digits is a fixed group of that many raw characters, "*" (or a run worth 0) is a
// free group that shares what the fixed groups leave, and every other character is copied as is.
// Positions and lengths count characters (code points), never bytes.

struct TPwdFmtHolder {
  int32_t Position = 0;  // 1-based character index in Template before which the group goes
  int32_t Length = 0;    // raw characters the group takes; 0 marks a free group before distribution

  bool operator==(const TPwdFmtHolder&) const = default;
};

struct TPwdFormat {
  std::string Template;  // the literal characters, with digit runs and stars taken out
  std::vector<TPwdFmtHolder> Groups;
  // The byte length of each character of Template as the format was read: a byte that is no valid
  // UTF-8 stays a character of its own even where the bytes around it would join it into one.
  // When empty, Template is walked as UTF-8.
  std::vector<uint8_t> TemplateCharLengths;
};

// Parses Format and shares TotalLength raw characters among its free groups.
TPwdFormat ParsePasswordFormat(std::string_view Format, int32_t TotalLength);

// Lays Raw into the parsed format; raw characters beyond the groups are dropped.
std::string ApplyPasswordFormat(const TPwdFormat& Fmt, std::string_view Raw);

// Parses Format for the character count of Raw and applies it.
std::string FormatPassword(std::string_view Format, std::string_view Raw);
