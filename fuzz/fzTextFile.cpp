// The shared text reader on any bytes: a UTF-8 mark is dropped, UTF-16 becomes valid UTF-8 that
// encodes back to the same units when it held no replacement character, other bytes stay as they
// are; the file reader gives the same text, and lines split as CR LF, LF and CR end them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/uUtf8.h"
#include "fzFiles.h"
#include "storage/uTextFile.h"

namespace {

std::string encodeUtf16(std::string_view Text, bool BigEndian) {
  std::string out;
  auto put = [&](char32_t unit) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    out += BigEndian ? std::string{high, low} : std::string{low, high};
  };
  for (size_t pos = 0; pos < Text.size();) {
    const utf8::TChar ch = utf8::DecodeAt(Text, pos);
    fuzz::check(ch.CodePoint != utf8::kInvalid, "UTF-16 becomes valid UTF-8");
    if (ch.CodePoint >= 0x10000) {
      put(0xD800 + ((ch.CodePoint - 0x10000) >> 10));
      put(0xDC00 + ((ch.CodePoint - 0x10000) & 0x3FF));
    } else {
      put(ch.CodePoint);
    }
    pos += ch.Length;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view bytes(reinterpret_cast<const char*>(Data), Size);
  const std::string text = DecodeText(bytes);

  if (bytes.starts_with("\xEF\xBB\xBF")) {
    fuzz::check(text == bytes.substr(3), "a UTF-8 mark is dropped");
  } else if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    const std::string units = encodeUtf16(text, bytes[0] == '\xFE');
    if (text.find("\xEF\xBF\xBD") == std::string::npos)
      fuzz::check(units == bytes.substr(2), "UTF-16 converts without loss");
  } else {
    fuzz::check(text == bytes, "other bytes stay as they are");
  }

  fuzz::check(ReadTextFile(fuzz::writeFile("input.txt", bytes)) == text, "the file reads as the bytes decode");

  std::string normalized;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      normalized += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      normalized += text[i];
    }
  }
  if (!normalized.empty() && normalized.back() == '\n') normalized.pop_back();
  std::string joined;
  const auto lines = SplitLines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    fuzz::check(lines[i].find_first_of("\r\n") == std::string::npos, "a line holds no line break");
    joined += (i ? "\n" : "") + lines[i];
  }
  fuzz::check(joined == normalized, "lines are the text between line breaks");
  return 0;
}
