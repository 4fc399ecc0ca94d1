// Word list files of any bytes, as UTF-8, or as UTF-16 with or without a byte-order mark (the
// first input byte chooses). A file either is refused as a whole for a NUL inside a word, leaving
// no words, or every word that loads is trimmed, holds no line break, no NUL and is not empty.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fzFiles.h"
#include "storage/uTextFile.h"
#include "wordlists/uWordLists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size == 0) return 0;
  const std::string_view body(reinterpret_cast<const char*>(Data + 1), Size - 1);
  std::string file;
  switch (Data[0] % 4) {
    case 0:
      file = body;
      break;
    case 1:
      file = "\xFF\xFE" + std::string(body);
      break;
    case 2:
      file = "\xFE\xFF" + std::string(body);
      break;
    default:  // UTF-16 without a mark is read as UTF-8: ASCII with a NUL after each byte
      for (const char c : body) file += {c, '\0'};
  }
  const std::string path = fuzz::writeFile("input.wordlist", file);

  std::vector<std::string> words{"left over"};
  try {
    LoadWordList(path, words);
  } catch (const EFileError&) {
    fuzz::check(words.empty(), "a refused list leaves no words");
    return 0;
  }
  for (const std::string& word : words) {
    fuzz::check(word.find('\0') == std::string::npos, "no NUL in a word");
    fuzz::check(!word.empty(), "no empty word");
    fuzz::check(static_cast<unsigned char>(word.front()) > 32 && static_cast<unsigned char>(word.back()) > 32,
                "words are trimmed");
    fuzz::check(word.find_first_of("\r\n") == std::string::npos, "a word is one line");
  }
  return 0;
}
