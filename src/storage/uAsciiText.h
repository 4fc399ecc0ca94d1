#pragma once
#include <string>
#include <string_view>

// Case and blank helpers for names the program matches byte for byte (setting keys, language
// codes, file endings, translation identifiers): only the ASCII letters A to Z have a case here.

char LowerAscii(char C);
std::string LowerAscii(std::string_view Text);
std::string UpperAscii(std::string_view Text);

// Equal, or ordered by byte value, without regard to ASCII letter case.
bool SameTextAscii(std::string_view A, std::string_view B);
int CompareTextAscii(std::string_view A, std::string_view B);
bool StartsWithAscii(std::string_view Text, std::string_view Prefix);
bool EndsWithAscii(std::string_view Text, std::string_view Ending);

// Text without the characters of code 32 and below at both ends (blanks, tabs, line breaks).
std::string_view StripControls(std::string_view Text);
