#include "i18n/uLanguages.h"

#include <array>

#include "i18n/uPOFile.h"

namespace {

bool isSeparator(char c) {
  return c == '/' || c == '\\';
}

std::string withSeparator(std::string_view Folder) {
  std::string path(Folder);
  if (!path.empty() && !isSeparator(path.back())) path += '/';
  return path;
}

char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool startsWithIgnoringCase(std::string_view Text, std::string_view Prefix) {
  return Text.size() >= Prefix.size() && SameCode(Text.substr(0, Prefix.size()), Prefix);
}

// Blanks, tabs and the line break the header decoding leaves at the end of every line.
std::string_view trimControls(std::string_view Text) {
  while (!Text.empty() && static_cast<unsigned char>(Text.front()) < 33) Text.remove_prefix(1);
  while (!Text.empty() && static_cast<unsigned char>(Text.back()) < 33) Text.remove_suffix(1);
  return Text;
}

}  // namespace

bool SameCode(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i)
    if (lowerAscii(A[i]) != lowerAscii(B[i])) return false;
  return true;
}

std::string ExtractLanguageCode(std::string_view FileName) {
  const size_t separator = FileName.find_last_of("/\\");
  const size_t nameStart = separator == std::string_view::npos ? 0 : separator + 1;
  const auto lastDot = [nameStart](std::string_view Path) {
    const size_t dot = Path.rfind('.');
    return dot == std::string_view::npos || dot < nameStart ? std::string_view::npos : dot;
  };
  const size_t extension = lastDot(FileName);
  if (extension == std::string_view::npos || !SameCode(FileName.substr(extension), ".po")) return {};
  const std::string_view stem = FileName.substr(0, extension);
  const size_t code = lastDot(stem);
  if (code == std::string_view::npos) return {};
  return std::string(stem.substr(code + 1));
}

bool ReadPOHeader(const std::string& FileName, std::vector<std::string>& Lines) {
  Lines.clear();
  return ReadPOHeaderText(ReadPOText(FileName), Lines);
}

bool ReadLanguageInfo(const std::string& FileName, TLanguageInfo& Info) {
  Info = TLanguageInfo{};
  Info.FileName = FileName;
  Info.Code = ExtractLanguageCode(FileName);
  if (Info.Code.empty()) return false;

  std::vector<std::string> lines;
  if (!ReadPOHeader(FileName, lines)) return false;
  const std::array<std::pair<std::string_view, std::string*>, 6> keys{{
      {"Language:", &Info.Language},
      {"X-Language-Name:", &Info.LanguageName},
      {"X-Language-Name-Native:", &Info.LanguageNameNative},
      {"X-Country:", &Info.Country},
      {"X-Country-Name:", &Info.CountryName},
      {"X-Translators:", &Info.Translators},
  }};
  for (const std::string& line : lines) {
    for (const auto& [key, field] : keys) {
      if (startsWithIgnoringCase(line, key)) {
        *field = trimControls(std::string_view(line).substr(key.size()));
        break;
      }
    }
  }
  return true;
}

std::string BuildFlagFileName(std::string_view FlagsDir, std::string_view Country) {
  std::string path = withSeparator(FlagsDir);
  for (const char c : Country) path += lowerAscii(c);
  return path + ".png";
}

std::string ExtractBaseLanguage(std::string_view Code) {
  const size_t underscore = Code.find('_');
  if (underscore == std::string_view::npos || underscore == 0) return {};
  return std::string(Code.substr(0, underscore));
}

std::string BuildUnitTranslationFileName(std::string_view Folder, std::string_view BaseName, std::string_view Code) {
  std::string path = withSeparator(Folder);
  path.append(BaseName).append(".").append(Code).append(".po");
  return path;
}
