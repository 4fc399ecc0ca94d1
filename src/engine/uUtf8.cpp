/*
 * Converts between UTF-8 bytes and code points. DecodeAt reads one character and gives a byte that
 * fits no valid sequence a length of 1, so a walk over text moves on at every step; CountChars
 * walks that way through CharLength. AppendCodePoint goes the other way and checks nothing, so its
 * caller has to deal with kInvalid first.
 */
#include "engine/uUtf8.h"

namespace utf8 {

TChar DecodeAt(std::string_view Text, size_t Pos) {
  const auto byteAt = [&](size_t i) { return static_cast<unsigned char>(Text[i]); };
  const unsigned char lead = byteAt(Pos);
  if (lead < 0x80) return {lead, 1};

  size_t length;
  char32_t codePoint;
  char32_t minimum;
  // C0 and C1 are left out because they could only start overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, codePoint = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, codePoint = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, codePoint = lead & 0x07, minimum = 0x10000;
  } else {
    return {kInvalid, 1};
  }
  // Must come before the loop, which reads up to byte Pos + length - 1.
  if (Pos + length > Text.size()) return {kInvalid, 1};
  for (size_t i = 1; i < length; ++i) {
    const unsigned char next = byteAt(Pos + i);
    if ((next & 0xC0) != 0x80) return {kInvalid, 1};
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  // E0 80 80 passes the bit tests but decodes to 0, below the minimum of 0x800, so E0 counts
  // alone.
  if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return {kInvalid, 1};
  return {codePoint, length};
}

size_t CountChars(std::string_view Text) {
  size_t count = 0;
  for (size_t pos = 0; pos < Text.size(); pos += CharLength(Text, pos)) ++count;
  return count;
}

bool IsAscii(std::string_view Text) {
  for (const char c : Text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

void AppendCodePoint(std::string& Out, char32_t CodePoint) {
  if (CodePoint < 0x80) {
    Out += static_cast<char>(CodePoint);
  } else if (CodePoint < 0x800) {
    Out += static_cast<char>(0xC0 | (CodePoint >> 6));
    Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
  } else if (CodePoint < 0x10000) {
    Out += static_cast<char>(0xE0 | (CodePoint >> 12));
    Out += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
  } else {
    Out += static_cast<char>(0xF0 | (CodePoint >> 18));
    Out += static_cast<char>(0x80 | ((CodePoint >> 12) & 0x3F));
    Out += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
  }
}

}  // namespace utf8
