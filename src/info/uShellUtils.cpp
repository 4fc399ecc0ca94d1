#include "info/uShellUtils.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

#include "i18n/uResourceStrings.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

bool isAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// "scheme:" as a URL begins; one letter before ":" is a drive letter, not a scheme.
bool hasUrlScheme(std::string_view Target) {
  const size_t colon = Target.find(':');
  if (colon == std::string_view::npos || colon < 2 || !isAsciiLetter(Target[0])) return false;
  for (size_t i = 1; i < colon; ++i) {
    const char c = Target[i];
    if (!isAsciiLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

bool pathExists(const std::string& Path) {
  struct stat info {};
  return ::stat(Path.c_str(), &info) == 0;
}

class TSpawnSetup {
 public:
  TSpawnSetup()
      : m_hasActions(::posix_spawn_file_actions_init(&m_actions) == 0),
        m_hasAttributes(::posix_spawnattr_init(&m_attributes) == 0) {}
  ~TSpawnSetup() {
    if (m_hasActions) ::posix_spawn_file_actions_destroy(&m_actions);
    if (m_hasAttributes) ::posix_spawnattr_destroy(&m_attributes);
  }
  TSpawnSetup(const TSpawnSetup&) = delete;
  TSpawnSetup& operator=(const TSpawnSetup&) = delete;

  // Our environment; /dev/null for the standard streams; none of our other descriptors (a browser
  // that lives on must not hold the display connection or a pipe of ours); default signal
  // handling; a session of its own, so that a terminal's Ctrl+C aimed at us spares it.
  bool Prepare() {
    if (!m_hasActions || !m_hasAttributes) return false;
    bool ok = ::posix_spawn_file_actions_addopen(&m_actions, 0, "/dev/null", O_RDONLY, 0) == 0 &&
              ::posix_spawn_file_actions_addopen(&m_actions, 1, "/dev/null", O_WRONLY, 0) == 0 &&
              ::posix_spawn_file_actions_adddup2(&m_actions, 1, 2) == 0;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    ok = ok && ::posix_spawn_file_actions_addclosefrom_np(&m_actions, 3) == 0;
#endif
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    int flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
    flags |= POSIX_SPAWN_SETSID;
#endif
    return ok && ::posix_spawnattr_setsigmask(&m_attributes, &none) == 0 &&
           ::posix_spawnattr_setsigdefault(&m_attributes, &all) == 0 &&
           ::posix_spawnattr_setflags(&m_attributes, static_cast<short>(flags)) == 0;
  }

  // The launcher's process id, or nothing when it could not be started.
  std::optional<pid_t> Start(std::string Launcher, std::string Argument) {
    char* argv[] = {Launcher.data(), Argument.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, Launcher.c_str(), &m_actions, &m_attributes, argv, environ) != 0) return std::nullopt;
    return pid;
  }

 private:
  posix_spawn_file_actions_t m_actions{};
  posix_spawnattr_t m_attributes{};
  bool m_hasActions;
  bool m_hasAttributes;
};

// The launcher's verdict if it ends within Moment: exit status 0 is success. Nothing if it is
// still running.
std::optional<bool> exitWithin(pid_t Pid, std::chrono::milliseconds Moment) {
  const auto deadline = std::chrono::steady_clock::now() + Moment;
  std::chrono::milliseconds pause = 2ms;
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(Pid, &status, WNOHANG);
    if (done == Pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (done == -1 && errno == EINTR) continue;
    // Reaped by someone else (SIGCHLD set to be ignored): it started, its status is lost.
    if (done == -1) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
}

// A launcher still running is left to a detached thread that does nothing but wait for it, so
// that it leaves no zombie behind and the caller does not wait; a failure within the watch, from
// Started on, goes to LateFailure.
void reapLater(pid_t Pid, std::chrono::steady_clock::time_point Started, TLateFailure LateFailure) {
  try {
    std::thread([Pid, Started, LateFailure = std::move(LateFailure)] {
      int status = 0;
      pid_t done = 0;
      while ((done = ::waitpid(Pid, &status, 0)) == -1 && errno == EINTR) {
      }
      const bool failed = done == Pid && WIFEXITED(status) && WEXITSTATUS(status) != 0;
      if (failed && LateFailure && std::chrono::steady_clock::now() - Started < info::kLateFailureWatch) LateFailure();
    }).detach();
  } catch (const std::system_error&) {
    // No thread to be had: the launcher stays a zombie until the program ends.
  }
}

}  // namespace

namespace info {

bool ShellOpenWith(const std::string& Launcher, const std::string& FileName, std::chrono::milliseconds Moment,
                   TLateFailure LateFailure) {
  // A NUL would cut the text short and open something other than what was named.
  if (FileName.empty() || FileName.find('\0') != std::string::npos) return false;
  std::string argument = FileName;
  if (!hasUrlScheme(FileName)) {
    if (!pathExists(FileName)) return false;
    // xdg-open takes every argument beginning with "-" for an option and knows no "--".
    if (FileName.starts_with('-')) argument = "./" + FileName;
  }
  TSpawnSetup setup;
  if (!setup.Prepare()) return false;
  const auto started = std::chrono::steady_clock::now();
  const std::optional<pid_t> pid = setup.Start(Launcher, argument);
  if (!pid) return false;
  if (const std::optional<bool> succeeded = exitWithin(*pid, Moment)) return *succeeded;
  reapLater(*pid, started, std::move(LateFailure));
  return true;
}

}  // namespace info

bool ShellOpen(const std::string& FileName, TLateFailure LateFailure) {
  return info::ShellOpenWith("xdg-open", FileName, info::kLaunchMoment, std::move(LateFailure));
}

bool ShellOpenWithMessage(const std::string& FileName, const std::function<void(const std::string&)>& ShowWarning,
                          std::function<void(const std::string&)> ShowLateWarning) {
  const std::string_view what = hasUrlScheme(FileName) ? rs::sShellOpenAddressError : rs::sShellOpenFileError;
  // Worded now, in the language in force; the watching thread only passes it on.
  const std::string message = ResString(what) + "\r\n\r\n" + FileName;
  TLateFailure lateFailure;
  if (ShowLateWarning) lateFailure = [message, show = std::move(ShowLateWarning)] { show(message); };
  const bool opened = ShellOpen(FileName, std::move(lateFailure));
  if (!opened && ShowWarning) ShowWarning(message);
  return opened;
}
