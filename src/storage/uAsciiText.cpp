/*
 * Folds, compares and trims text byte by byte, independent of the C locale. The comparisons fold
 * both sides through the single-character LowerAscii, and the prefix and suffix tests cut a piece
 * of equal length and hand it to SameTextAscii. Bytes of multi-byte UTF-8 characters pass through
 * unchanged.
 */
#include "storage/uAsciiText.h"

#include <algorithm>

char LowerAscii(char C) {
  return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C;
}

std::string LowerAscii(std::string_view Text) {
  std::string lowered(Text);
  for (char& c : lowered) c = LowerAscii(c);
  return lowered;
}

std::string UpperAscii(std::string_view Text) {
  std::string upper(Text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

bool SameTextAscii(std::string_view A, std::string_view B) {
  return A.size() == B.size() &&
         std::equal(A.begin(), A.end(), B.begin(), [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
}

int CompareTextAscii(std::string_view A, std::string_view B) {
  const size_t length = std::min(A.size(), B.size());
  for (size_t i = 0; i < length; ++i) {
    const char a = LowerAscii(A[i]);
    const char b = LowerAscii(B[i]);
    // Compared unsigned so that bytes from 128 up sort after ASCII even where char is signed.
    // Since letters are folded to lower case, "_" (95) sorts before "a" (97).
    if (a != b) return static_cast<unsigned char>(a) < static_cast<unsigned char>(b) ? -1 : 1;
  }
  return A.size() < B.size() ? -1 : A.size() > B.size() ? 1 : 0;
}

bool StartsWithAscii(std::string_view Text, std::string_view Prefix) {
  return Text.size() >= Prefix.size() && SameTextAscii(Text.substr(0, Prefix.size()), Prefix);
}

bool EndsWithAscii(std::string_view Text, std::string_view Ending) {
  // The size test comes first because the subtraction would wrap for a longer Ending. An empty
  // Ending matches every text.
  return Text.size() >= Ending.size() && SameTextAscii(Text.substr(Text.size() - Ending.size()), Ending);
}

std::string_view StripControls(std::string_view Text) {
  const auto isControl = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  while (!Text.empty() && isControl(Text.front())) Text.remove_prefix(1);
  while (!Text.empty() && isControl(Text.back())) Text.remove_suffix(1);
  // Still a view into the caller's characters, so it must not outlive them.
  return Text;
}
