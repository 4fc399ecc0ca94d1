#include "engine/uPasswordFormat.h"

#include <limits>

#include "engine/uUtf8.h"

namespace {

void appendGroups(TPwdFormat& Fmt, std::string_view Format) {
  int32_t templateLength = 0;  // in characters
  bool runOpen = false;
  bool runOverflows = false;
  int64_t runValue = 0;
  int32_t runPosition = 0;

  const auto closeRun = [&] {
    if (runOpen && !runOverflows) Fmt.Groups.push_back({runPosition, static_cast<int32_t>(runValue)});
    runOpen = false;
  };

  for (size_t pos = 0; pos < Format.size();) {
    const size_t length = utf8::CharLength(Format, pos);
    const char c = Format[pos];
    if (length == 1 && c >= '0' && c <= '9') {
      if (!runOpen) {
        runOpen = true;
        runOverflows = false;
        runValue = 0;
        runPosition = templateLength + 1;
      }
      runValue = runValue * 10 + (c - '0');
      if (runValue > std::numeric_limits<int32_t>::max()) runOverflows = true, runValue = 0;
    } else {
      closeRun();
      if (length == 1 && c == '*') {
        Fmt.Groups.push_back({templateLength + 1, 0});
      } else {
        Fmt.Template.append(Format.substr(pos, length));
        Fmt.TemplateCharLengths.push_back(static_cast<uint8_t>(length));
        ++templateLength;
      }
    }
    pos += length;
  }
  closeRun();  // a run at the very end is closed as if a literal followed
}

// remaining / groups rounded to the nearest whole number, halves to the even neighbour
// (2.5 gives 2, 3.5 gives 4), computed exactly on integers.
int32_t roundedQuotient(int32_t remaining, int32_t groups) {
  const int32_t quotient = remaining / groups;
  const int64_t twiceRest = 2 * static_cast<int64_t>(remaining % groups);
  if (twiceRest > groups || (twiceRest == groups && quotient % 2 != 0)) return quotient + 1;
  return quotient;
}

// The fixed groups' sum and the remainder are 32-bit quantities that wrap around: fixed groups
// beyond 2^31 - 1 in all can leave the free groups a share. Only the free groups' shares depend
// on them; what the groups take is still bounded by the raw password.
void distribute(TPwdFormat& Fmt, int32_t TotalLength) {
  uint32_t fixedSum = 0;
  int32_t freeGroups = 0;
  for (const auto& group : Fmt.Groups) {
    if (group.Length != 0)
      fixedSum += static_cast<uint32_t>(group.Length);
    else
      ++freeGroups;
  }
  auto remaining = static_cast<int32_t>(static_cast<uint32_t>(TotalLength) - fixedSum);
  if (remaining <= 0 || freeGroups <= 0) return;
  for (auto& group : Fmt.Groups) {
    if (group.Length != 0) continue;
    group.Length = roundedQuotient(remaining, freeGroups);
    --freeGroups;
    remaining -= group.Length;
  }
}

}  // namespace

TPwdFormat ParsePasswordFormat(std::string_view Format, int32_t TotalLength) {
  TPwdFormat fmt;
  appendGroups(fmt, Format);
  distribute(fmt, TotalLength);
  return fmt;
}

std::string ApplyPasswordFormat(const TPwdFormat& Fmt, std::string_view Raw) {
  // Group positions never decrease, so laying each group's characters before its template
  // character, in order, puts them exactly where the group stood among the literals.
  std::string result;
  result.reserve(Fmt.Template.size() + Raw.size());
  size_t templatePos = 0;     // bytes of Template already copied
  int64_t templateChars = 0;  // characters of Template already copied
  size_t rawPos = 0;          // bytes of Raw already used
  bool rawEnded = false;
  for (const auto& group : Fmt.Groups) {
    while (templateChars < group.Position - 1 && templatePos < Fmt.Template.size()) {
      const auto index = static_cast<size_t>(templateChars);
      const size_t length = index < Fmt.TemplateCharLengths.size() ? Fmt.TemplateCharLengths[index]
                                                                   : utf8::CharLength(Fmt.Template, templatePos);
      result.append(Fmt.Template, templatePos, length);
      templatePos += length;
      ++templateChars;
    }
    if (rawEnded) continue;
    // Once the raw password runs out in a group, no later group gets anything.
    for (int64_t taken = 0; taken < group.Length; ++taken) {
      if (rawPos >= Raw.size()) {
        rawEnded = true;
        break;
      }
      const size_t length = utf8::CharLength(Raw, rawPos);
      result.append(Raw.substr(rawPos, length));
      rawPos += length;
    }
  }
  result.append(Fmt.Template, templatePos);
  return result;
}

std::string FormatPassword(std::string_view Format, std::string_view Raw) {
  const auto rawChars = utf8::CountChars(Raw);
  const auto total = rawChars > static_cast<size_t>(std::numeric_limits<int32_t>::max())
                         ? std::numeric_limits<int32_t>::max()
                         : static_cast<int32_t>(rawChars);
  return ApplyPasswordFormat(ParsePasswordFormat(Format, total), Raw);
}
