/*
 * Writes warnings and errors to standard error behind the prefix "quenvar: ", with control
 * characters made visible. ControlsEscaped works byte by byte and escapes line breaks and tabs
 * too; TerminalSafeText decodes UTF-8 and keeps them.
 */
#include "app/uMessages.h"

#include <cstdio>

#include "engine/uUtf8.h"

namespace {

void writeLine(const std::string& Message) {
  const std::string line = "quenvar: " + TerminalSafeText(Message) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

void appendEscaped(std::string& Out, const char* Prefix, char32_t CodePoint, int Digits) {
  static constexpr char kHex[] = "0123456789abcdef";
  Out += Prefix;
  // Goes from the highest digit down: 0x1B with two digits uses shifts 4 and 0 and gives "1b".
  for (int shift = (Digits - 1) * 4; shift >= 0; shift -= 4) Out += kHex[(CodePoint >> shift) & 0xF];
}

}  // namespace

std::string ControlsEscaped(std::string_view Value) {
  std::string shown;
  for (const char c : Value) {
    // Where char is signed, bytes from 0x80 up would be negative without the cast, and UTF-8
    // letters would be escaped.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      appendEscaped(shown, "\\x", static_cast<unsigned char>(c), 2);
    else
      shown += c;
  }
  return shown;
}

std::string TerminalSafeText(std::string_view Message) {
  std::string safe;
  safe.reserve(Message.size());
  for (size_t pos = 0; pos < Message.size();) {
    const utf8::TChar c = utf8::DecodeAt(Message, pos);
    // Moved on before the branches, so the CR test can look at the next byte and the last branch
    // has to step back.
    pos += c.Length;
    if (c.CodePoint == utf8::kInvalid) {
      utf8::AppendCodePoint(safe, 0xFFFD);
    } else if (c.CodePoint == '\r' && pos < Message.size() && Message[pos] == '\n') {
      // A CR LF line break of the program's own texts is a line break of the terminal's.
    } else if (c.CodePoint == '\n' || c.CodePoint == '\t') {
      safe += static_cast<char>(c.CodePoint);
    } else if (c.CodePoint < 0x20 || c.CodePoint == 0x7F) {
      // A CR without LF lands here and shows as \x0d, so it cannot make the terminal overwrite the
      // line.
      appendEscaped(safe, "\\x", c.CodePoint, 2);
    } else if (c.CodePoint >= 0x80 && c.CodePoint <= 0x9F) {
      appendEscaped(safe, "\\u", c.CodePoint, 4);
    } else {
      safe.append(Message.substr(pos - c.Length, c.Length));
    }
  }
  return safe;
}

void TStandardErrorSink::ShowWarning(const std::string& Message) {
  writeLine(Message);
}
void TStandardErrorSink::ShowError(const std::string& Message) {
  writeLine(Message);
}
