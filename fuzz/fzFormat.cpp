// Custom formats and raw passwords of any bytes. The result is the template's literals with a
// leading part of the raw password laid between them, whole characters only.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

#include "engine/uPasswordFormat.h"
#include "engine/uUtf8.h"
#include "fzFiles.h"

namespace {

// The result holds every byte of the template and a leading part of Raw that ends on a character.
void checkLaidOut(const TPwdFormat& Fmt, std::string_view Raw, const std::string& Result) {
  fuzz::check(Result.size() >= Fmt.Template.size(), "every literal is kept");
  const size_t rawUsed = Result.size() - Fmt.Template.size();
  fuzz::check(rawUsed <= Raw.size(), "no more raw bytes than given");
  size_t boundary = 0;
  while (boundary < rawUsed) boundary += utf8::CharLength(Raw, boundary);
  fuzz::check(boundary == rawUsed, "raw characters are never cut");
  if (Fmt.Groups.empty()) fuzz::check(Result == Fmt.Template, "a format without groups is its literals");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  FuzzedDataProvider provider(Data, Size);
  const auto total = provider.ConsumeIntegral<int32_t>();
  const std::string format = provider.ConsumeRandomLengthString(256);
  const std::string raw = provider.ConsumeRemainingBytesAsString();

  const TPwdFormat parsed = ParsePasswordFormat(format, total);
  checkLaidOut(parsed, raw, ApplyPasswordFormat(parsed, raw));

  const TPwdFormat forRaw = ParsePasswordFormat(format, static_cast<int32_t>(utf8::CountChars(raw)));
  const std::string formatted = FormatPassword(format, raw);
  fuzz::check(formatted == ApplyPasswordFormat(forRaw, raw), "FormatPassword parses for the raw length");
  checkLaidOut(forRaw, raw, formatted);
  return 0;
}
