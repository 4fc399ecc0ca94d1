#pragma once
#include <chrono>
#include <functional>
#include <string>

// Called when a launcher that was still running after the moment ends with a failure all the same
// (xdg-open without a browser gives up after two seconds or so). It is called on a thread of its
// own, at most once, and only within kLateFailureWatch of the start.
using TLateFailure = std::function<void()>;

// Opens a document, folder or address (UTF-8) with its associated program, through xdg-open. Fails
// for a local path that does not exist, when the launcher cannot start, or when it ends with a
// non-zero status within a moment; a launcher still running after that moment counts as success,
// so the caller never waits on it, and is watched: LateFailure hears of its failure. Shows nothing.
bool ShellOpen(const std::string& FileName, TLateFailure LateFailure = {});

// ShellOpen; when it fails, ShowWarning gets "Could not open the following file:" (translated),
// an empty line and FileName as passed. A failure after the moment gives ShowLateWarning the same
// message, on the watching thread. Returns the result of ShellOpen.
bool ShellOpenWithMessage(const std::string& FileName, const std::function<void(const std::string&)>& ShowWarning,
                          std::function<void(const std::string&)> ShowLateWarning = {});

namespace info {

// How long ShellOpen waits for the launcher's exit status.
inline constexpr std::chrono::milliseconds kLaunchMoment{1000};
// How long after its start a launcher's failure still counts as one: later, the launcher is the
// program it opened, which may end as it likes.
inline constexpr std::chrono::seconds kLateFailureWatch{30};

// ShellOpen with another launcher program (looked up in PATH unless it holds a "/") and moment.
bool ShellOpenWith(const std::string& Launcher, const std::string& FileName,
                   std::chrono::milliseconds Moment = kLaunchMoment, TLateFailure LateFailure = {});

}  // namespace info
