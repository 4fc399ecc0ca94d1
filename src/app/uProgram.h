#pragma once
#include <string>
#include <vector>

// The program body: decides the storage folder, loads the settings, runs the batch mode or the
// windows, writes the settings back, and returns the exit code.
int RunProgram(const std::vector<std::string>& Args);
