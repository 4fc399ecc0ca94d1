#pragma once
#include <chrono>
#include <functional>
#include <string>

// Opens a document, folder or address (UTF-8) with its associated program, through xdg-open. Fails
// for a local path that does not exist, when the launcher cannot start, or when it ends with a
// non-zero status within a moment; a launcher still running after that moment counts as success,
// so the caller never waits on it. Shows nothing.
bool ShellOpen(const std::string& FileName);

// ShellOpen; when it fails, ShowWarning gets "Could not open the following file:" (translated),
// an empty line and FileName as passed. Returns the result of ShellOpen.
bool ShellOpenWithMessage(const std::string& FileName, const std::function<void(const std::string&)>& ShowWarning);

namespace info {

// How long ShellOpen waits for the launcher's exit status.
inline constexpr std::chrono::milliseconds kLaunchMoment{1000};

// ShellOpen with another launcher program (looked up in PATH unless it holds a "/") and moment.
bool ShellOpenWith(const std::string& Launcher, const std::string& FileName,
                   std::chrono::milliseconds Moment = kLaunchMoment);

}  // namespace info
