#include "engine/uTextUtils.h"

#include <unordered_map>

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
    const TCase targetCase = chooseCase();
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

void ListToUpper(std::vector<std::string>& List) { convertEachLine(List, TextToUpper); }
void ListToLower(std::vector<std::string>& List) { convertEachLine(List, TextToLower); }
void ListToRandomCase(std::vector<std::string>& List) { convertEachLine(List, TextToRandomCase); }

bool LinesAreUnique(const std::vector<std::string>& List, bool SkipEmpty, std::string& Duplicate) {
  Duplicate.clear();
  // Counting occurrences gives the same answer as comparing every pair: the duplicate reported
  // is the last line that has a twin elsewhere in the list.
  std::unordered_map<std::string_view, int> occurrences;
  occurrences.reserve(List.size());
  for (const auto& line : List)
    if (!(SkipEmpty && line.empty())) ++occurrences[line];
  for (auto line = List.rbegin(); line != List.rend(); ++line) {
    if (SkipEmpty && line->empty()) continue;
    if (occurrences[*line] > 1) {
      Duplicate = *line;
      return false;
    }
  }
  return true;
}

std::string LinesToText(const std::vector<std::string>& Lines) {
  std::string text;
  size_t size = 0;
  for (const auto& line : Lines) size += line.size() + 2;
  text.reserve(size);
  for (size_t i = 0; i < Lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += Lines[i];
  }
  return text;
}
