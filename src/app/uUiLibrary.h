#pragma once
#include <string>
#include <vector>

// The window library (libquenvar_ui.so beside the executable) holds everything that needs Qt: the
// windows, message boxes and the clipboard server. The executable loads it only when a run needs
// one of them, so a batch run starts without any GUI library. The two sides share nothing but the
// plain C functions declared in ui/uUiEntry.h; the library carries its own copy of the program's
// logic and its own C++ runtime.
namespace TUiLibrary {

// Runs the interactive program (start-up, windows, event loop, shutdown); returns its exit code.
// Prints a message and returns a failure code when the library cannot be loaded.
int RunWindows(const std::vector<std::string>& Args);

// Whether a windowing system is reachable (DISPLAY or WAYLAND_DISPLAY is set).
bool DisplayAvailable();

// A modal warning box with one OK button, in the language the settings and Arguments (the run's
// --LANG) choose; does nothing when the library cannot be loaded.
void ShowWarningBox(const std::string& Message, const std::string& LanguageCode, const std::string& BiDiCode,
                    const std::vector<std::string>& Arguments);

// Hands Text to a detached process that owns the clipboard until another program takes it over
// or, when ClearAfterSeconds is above 0, until that many seconds have passed, and returns once
// that process owns it. Raises EClipboardError when that fails.
void HandToClipboard(const std::string& Text, int ClearAfterSeconds);

}  // namespace TUiLibrary
