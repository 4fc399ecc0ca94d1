#pragma once
#include <string>
#include <string_view>

// Where the generation run reports what the user must see. The windows show message boxes;
// the batch mode writes to standard error.
class TMessageSink {
 public:
  virtual ~TMessageSink() = default;
  virtual void ShowWarning(const std::string& Message) = 0;
};

// Message as it may safely reach a terminal. File names, settings and translations come from
// outside, and a control character in them could move the cursor, retitle the window or clear the
// screen: each is written as \x1b (C1 controls as \u009b); line breaks and tabs stay, CR LF
// becomes LF. Bytes that are not UTF-8 become U+FFFD.
std::string TerminalSafeText(std::string_view Message);

// A value the user gave, for a message: every control character written as \x0a, line breaks and
// tabs too, so that what is wrong with it can be seen.
std::string ControlsEscaped(std::string_view Value);

// Writes each message as one "quenvar: ..." line on standard error, made TerminalSafeText.
class TStandardErrorSink : public TMessageSink {
 public:
  void ShowWarning(const std::string& Message) override;
  void ShowError(const std::string& Message);
};
