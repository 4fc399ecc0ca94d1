/*
 * Changes the letter case of UTF-8 text, checks a list for repeated lines and joins lines into one
 * text. The case functions share mapEachChar, which decodes one character at a time, asks a
 * callable for the target case and appends the mapped bytes. The list versions apply the same
 * functions to each line in place.
 */
#include "engine/uTextUtils.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "engine/uRandomUtils.h"
#include "engine/uUtf8.h"
#include "i18n/uUnicode.h"

namespace {

using TCase = TLetterCase;

void appendMapped(std::string& Out, std::string_view Char, TCase Case) {
  if (Char.size() == 1) {
    const char c = Char[0];
    if (Case == TCase::Upper)
      Out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    else
      Out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return;
  }
  AppendCaseMapped(Out, Char, Case);
}

template <typename ChooseCase>
std::string mapEachChar(std::string_view Text, ChooseCase chooseCase) {
  std::string result;
  result.reserve(Text.size());
  for (size_t pos = 0; pos < Text.size();) {
    const utf8::TChar ch = utf8::DecodeAt(Text, pos);
    const std::string_view bytes = Text.substr(pos, ch.Length);
    // Chosen for every decoded position, even one without case or with invalid bytes, so random
    // case uses one RandomBoolean per position.
    const TCase targetCase = chooseCase();
    // Bytes that do not decode are copied unchanged, so malformed text is not lost in a case
    // change.
    if (ch.CodePoint == utf8::kInvalid)
      result += bytes;
    else
      appendMapped(result, bytes, targetCase);
    pos += ch.Length;
  }
  return result;
}

template <typename Convert>
void convertEachLine(std::vector<std::string>& List, Convert convert) {
  for (auto& line : List) line = convert(line);
}

}  // namespace

std::string TextToUpper(std::string_view Text) {
  return mapEachChar(Text, [] { return TCase::Upper; });
}

std::string TextToLower(std::string_view Text) {
  return mapEachChar(Text, [] { return TCase::Lower; });
}

std::string TextToRandomCase(std::string_view Text) {
  return mapEachChar(Text, [] { return RandomBoolean() ? TCase::Upper : TCase::Lower; });
}

void ListToUpper(std::vector<std::string>& List) {
  convertEachLine(List, TextToUpper);
}
void ListToLower(std::vector<std::string>& List) {
  convertEachLine(List, TextToLower);
}
void ListToRandomCase(std::vector<std::string>& List) {
  convertEachLine(List, TextToRandomCase);
}

bool LinesAreUnique(const std::vector<std::string>& List, bool SkipEmpty, std::string& Duplicate) {
  // Stays empty when the lines are unique. With SkipEmpty false a repeated empty line also leaves
  // it empty, so only the return value tells the two apart.
  Duplicate.clear();
  // Same answer as comparing every pair, in O(n log n): lines are grouped by hash and text, and
  // the duplicate reported is the last line that has a twin elsewhere in the list.
  struct TEntry {
    size_t Hash;
    uint32_t Index;
  };
  std::vector<TEntry> entries;
  entries.reserve(List.size());
  const std::hash<std::string_view> hash;
  for (size_t i = 0; i < List.size(); ++i)
    if (!(SkipEmpty && List[i].empty())) entries.push_back({hash(List[i]), static_cast<uint32_t>(i)});
  // Texts are compared only when hashes are equal. Comparing the text next keeps different lines
  // with the same hash from splitting a run of twins.
  std::sort(entries.begin(), entries.end(), [&](const TEntry& a, const TEntry& b) {
    if (a.Hash != b.Hash) return a.Hash < b.Hash;
    if (const int order = List[a.Index].compare(List[b.Index]); order != 0) return order < 0;
    return a.Index < b.Index;
  });
  // -1 means no twin was found. For "a", "b", "a", "b" the runs hold indexes 0, 2 and 1, 3, so
  // this ends at 3 and "b" is reported.
  int64_t lastWithTwin = -1;
  for (size_t i = 1; i < entries.size(); ++i) {
    const TEntry& previous = entries[i - 1];
    const TEntry& current = entries[i];
    // Equal lines sit next to each other, in list order; the later one's index is the larger.
    if (previous.Hash == current.Hash && List[previous.Index] == List[current.Index])
      lastWithTwin = std::max<int64_t>(lastWithTwin, current.Index);
  }
  if (lastWithTwin < 0) return true;
  Duplicate = List[static_cast<size_t>(lastWithTwin)];
  return false;
}

std::string LinesToText(const std::vector<std::string>& Lines, std::string_view Separator) {
  std::string text;
  size_t size = 0;
  // Counts one separator more than is written, which only reserves a little extra.
  for (const auto& line : Lines) size += line.size() + Separator.size();
  text.reserve(size);
  for (size_t i = 0; i < Lines.size(); ++i) {
    // The separator goes between lines only, so none trails; an empty list and a single empty line
    // both give empty text.
    if (i > 0) text += Separator;
    text += Lines[i];
  }
  return text;
}
