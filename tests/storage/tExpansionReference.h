#pragma once
// The straightforward expansions, rewriting the text in place after each span: quadratic in the
// number of spans, but plainly what the rules say. The tests and the storage fuzzer hold the
// linear ones to exactly these results.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "storage/uStorage.h"

namespace storage::test {

inline std::string referenceExpandFolderMacros(const std::string& Text, const std::string& VendorName,
                                               const std::string& AppName) {
  std::string result = Text;
  size_t scan = 0;
  while (const auto token = FindEnclosed(result, "#", scan)) {
    const std::string value =
        ResolveFolderMacro(std::string_view(result).substr(token->Start, token->Length), VendorName, AppName);
    if (value.empty()) {
      scan = token->Start + token->Length;
    } else {
      result.replace(token->Start, token->Length, value);
      scan = token->Start + value.size();
    }
  }
  return result;
}

inline std::string referenceExpandEnvironmentVariables(const std::string& Text) {
  std::string result = Text;
  size_t start = result.find('%');
  while (start != std::string::npos) {
    const size_t close = result.find('%', start + 1);
    if (close == std::string::npos) break;
    const std::string name = result.substr(start + 1, close - start - 1);
    const char* found = name.empty() || name.find('\0') != std::string::npos ? nullptr : std::getenv(name.c_str());
    const std::string value = found ? found : "";
    if (!value.empty()) {
      result.replace(start, close - start + 1, value);
      start = result.find('%', start + value.size());
    } else {
      start = result.find('%', close + 1);
    }
  }
  return result;
}

// Calls Visit with every text of up to MaxPieces pieces, each taken from Pieces: all the ways the
// marks, names and other text can follow one another.
inline void forEachText(const std::vector<std::string>& Pieces, size_t MaxPieces,
                        const std::function<void(const std::string&)>& Visit) {
  std::function<void(const std::string&, size_t)> extend = [&](const std::string& text, size_t left) {
    Visit(text);
    if (left == 0) return;
    for (const std::string& piece : Pieces) extend(text + piece, left - 1);
  };
  extend("", MaxPieces);
}

}  // namespace storage::test
