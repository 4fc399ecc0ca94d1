/*
 * Prepares the process, then hands the arguments after the program name to RunProgram.
 */
#include <string>
#include <vector>

#include "app/uProgram.h"

int main(int argc, char* argv[]) {
  // Before any password exists.
  KeepProcessMemoryPrivate();
  ReportFileSizeLimitAsWriteError();
  return RunProgram(std::vector<std::string>(argv + 1, argv + argc));
}
