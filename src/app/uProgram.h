#pragma once
#include <optional>
#include <string>
#include <vector>

// Keeps the memory of this process, which will hold passwords, from other processes of its user and
// from core files: no tracing, no reading its memory, no core dump. Children inherit it.
void KeepProcessMemoryPrivate();

// Turns a file-size limit (ulimit -f) into a write that fails with EFBIG, reported and cleaned up
// like a full disk, instead of a signal that ends the run without a word.
void ReportFileSizeLimitAsWriteError();

// The program body: decides the storage folder, loads the settings, runs the batch mode or hands
// over to the window library, writes the settings back, and returns the exit code.
int RunProgram(const std::vector<std::string>& Args);

// Start-up shared by every kind of run: the storage folder, the settings (defaults first), the word
// list folder. Returns the message of a settings file that exists but could not be read.
std::optional<std::string> StartUp();

enum class TSettingsWrite {
  Whole,                // the window: what it shows is what the user wants kept
  KeepingOthersChanges  // a batch run: see TSettings::SaveKeepingOthersChanges
};

// The end of every run: writes the settings back, unless the file could not be read at start-up
// (it is never replaced by defaults). Returns the message of a write that failed, naming the file
// and the reason; the run shows it, so that settings are never lost without a word.
[[nodiscard]] std::optional<std::string> ShutDown(const std::optional<std::string>& SettingsError,
                                                  TSettingsWrite Write = TSettingsWrite::Whole);
