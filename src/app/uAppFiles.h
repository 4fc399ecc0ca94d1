#pragma once
#include <optional>
#include <string>
#include <vector>

// What begins a switch of the command line: "--", as in "--file".
std::string OptionPrefix();

// The storage folder followed by "Settings.ini", fixed at the first call (after the storage
// folder has been decided).
const std::string& SettingsFileName();

enum class TRunMode { Interactive, File, Clipboard, Help, Version };

struct TCommandLine {
  TRunMode Mode = TRunMode::Interactive;
  std::string OutputPath;              // the argument after "--file"; empty when there is none
  std::vector<std::string> Overrides;  // the argument after each "--set", in order
  bool SetWithoutArgument = false;     // a "--set" ends the command line
  std::string LanguageWithoutCode;     // a "--LANG" that ends the command line, as typed
  std::optional<std::string> UnknownArgument;  // the first argument that none of the switches takes
};

// Only the first argument decides, and only when it equals a switch byte for byte: "--file",
// "--clipboard", "--help" (or "-h") and "--version". After "--file PATH" or "--clipboard", each
// "--set" takes the next argument, whatever it is, and so does "--LANG" ("--LANG=code" takes its
// own); any other argument is unknown. The window's command line is not checked.
TCommandLine ParseCommandLine(const std::vector<std::string>& Args);

// Exit codes of the program, for scripts that call the batch mode.
enum TExitCode : int {
  ecSuccess = 0,
  ecInvalidParameters = 1,   // the parameters allow no password, or a --set is wrong; nothing was written
  ecOutputFile = 2,          // no output path, or the output file could not be written
  ecSettingsUnreadable = 3,  // Settings.ini exists but could not be read; nothing was written
  ecFailure = 4,             // any other error, such as a failing random source
};
