// Case mapping of arbitrary bytes, with ICU loaded on demand as in the program. Each character is
// mapped alone, bytes that start no valid character pass unchanged, valid text stays valid, and
// ASCII maps as ASCII.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/uTextUtils.h"
#include "engine/uUtf8.h"
#include "fzFiles.h"

namespace {

bool isValidUtf8(std::string_view Text) {
  for (size_t pos = 0; pos < Text.size();) {
    const utf8::TChar ch = utf8::DecodeAt(Text, pos);
    if (ch.CodePoint == utf8::kInvalid) return false;
    pos += ch.Length;
  }
  return true;
}

template <typename Map>
void checkCharByChar(std::string_view Text, Map map, const std::string& Whole) {
  std::string joined;
  for (size_t pos = 0; pos < Text.size();) {
    const utf8::TChar ch = utf8::DecodeAt(Text, pos);
    const std::string_view bytes = Text.substr(pos, ch.Length);
    const std::string one = map(bytes);
    if (ch.CodePoint == utf8::kInvalid) fuzz::check(one == bytes, "an invalid byte passes unchanged");
    if (ch.CodePoint < 0x80) fuzz::check(one.size() == 1, "ASCII maps to ASCII");
    joined += one;
    pos += ch.Length;
  }
  fuzz::check(joined == Whole, "no character looks at its neighbours");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Fails loudly when ICU cannot be loaded in this process: the mapping would then throw.
  fuzz::check(TextToUpper("stra\xC3\x9F"
                          "e") == "STRASSE",
              "ICU maps case");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view text(reinterpret_cast<const char*>(Data), Size);
  const std::string upper = TextToUpper(text);
  const std::string lower = TextToLower(text);
  const std::string random = TextToRandomCase(text);
  checkCharByChar(text, TextToUpper, upper);
  checkCharByChar(text, TextToLower, lower);
  if (isValidUtf8(text)) {
    fuzz::check(isValidUtf8(upper) && isValidUtf8(lower) && isValidUtf8(random), "valid text stays valid");
  }
  if (utf8::IsAscii(text)) {
    std::string asciiUpper(text), asciiLower(text);
    for (char& c : asciiUpper)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (char& c : asciiLower)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    fuzz::check(upper == asciiUpper && lower == asciiLower, "ASCII maps as ASCII");
    fuzz::check(TextToUpper(random) == upper, "random case changes only the case");
  }
  return 0;
}
