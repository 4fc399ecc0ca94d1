#pragma once
#include <string>
#include <string_view>

// Unicode services of ICU. The ICU libraries are loaded on first use, not at start-up: loading
// them costs more than a whole batch run that needs neither case mapping nor collation.
// When ICU cannot be loaded the functions raise std::runtime_error.

enum class TLetterCase { Upper, Lower };

// Appends Text mapped to upper or lower case with Unicode's full, language-neutral mapping
// ("ß" gives "SS"). Text must be valid UTF-8; callers map one character at a time.
void AppendCaseMapped(std::string& Out, std::string_view Text, TLetterCase Case);

// Compares two UTF-8 texts by the collation of Locale ("" for the root locale) at secondary
// strength: letter case is ignored, accents count. Negative, zero or positive.
int CompareIgnoringCase(std::string_view A, std::string_view B, const std::string& Locale = "");

// True when the locale's script is written right to left. Locale is an ICU locale ID such as
// "ar", "pa_PK" or "sd_Deva_IN"; a missing script is taken from the likely subtags of the
// language and region ("pa_PK" is written in Arabic, "pa_IN" in Gurmukhi).
bool IsRightToLeftLocale(const std::string& Locale);
