#pragma once
#include <string>

// Where the generation run reports what the user must see. The windows show message boxes;
// the batch mode writes to standard error.
class TMessageSink {
 public:
  virtual ~TMessageSink() = default;
  virtual void ShowWarning(const std::string& Message) = 0;
};

// Writes each message as one "quenvar: ..." line on standard error.
class TStandardErrorSink : public TMessageSink {
 public:
  void ShowWarning(const std::string& Message) override;
  void ShowError(const std::string& Message);
};
