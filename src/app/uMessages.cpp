#include "app/uMessages.h"

#include <cstdio>

namespace {
void writeLine(const std::string& Message) {
  const std::string line = "quenvar: " + Message + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}
}  // namespace

void TStandardErrorSink::ShowWarning(const std::string& Message) {
  writeLine(Message);
}
void TStandardErrorSink::ShowError(const std::string& Message) {
  writeLine(Message);
}
