#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 as the engine counts it: a character is one code point, and a byte that does not start a
// valid sequence (stray continuation byte, overlong form, surrogate, beyond U+10FFFF, cut short)
// is a character of its own, so no input is ever rejected or altered by walking it.
namespace utf8 {

inline constexpr char32_t kInvalid = 0xFFFFFFFF;

struct TChar {
  char32_t CodePoint;  // kInvalid for a byte that starts no valid sequence
  size_t Length;       // bytes taken in the text, at least 1
};

// The character that starts at byte Pos (Pos < Text.size()).
TChar DecodeAt(std::string_view Text, size_t Pos);

inline size_t CharLength(std::string_view Text, size_t Pos) {
  const auto lead = static_cast<unsigned char>(Text[Pos]);
  return lead < 0x80 ? 1 : DecodeAt(Text, Pos).Length;
}

size_t CountChars(std::string_view Text);

bool IsAscii(std::string_view Text);

void AppendCodePoint(std::string& Out, char32_t CodePoint);

}  // namespace utf8
