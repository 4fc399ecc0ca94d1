#include "app/uUiLibrary.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/uAppFiles.h"
#include "app/uGenerationRun.h"
#include "app/uMessages.h"
#include "storage/uShellFolders.h"
#include "ui/uUiEntry.h"

namespace TUiLibrary {

namespace {

constexpr const char* kLibraryName = "libquenvar_ui.so";
// How long the batch run waits for the clipboard server to own the clipboard.
constexpr int kClipboardTimeoutMs = 15000;

// Loads the library beside the executable (never one found on a search path) and looks up one
// entry point. Returns nullptr with the reason in Error.
void* entryPoint(const char* Name, std::string& Error) {
  static void* handle = nullptr;
  if (!handle) {
    const std::string path = AppFolder() + kLibraryName;
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* reason = dlerror();
      Error = "The window library could not be loaded: " + std::string(reason ? reason : path);
      return nullptr;
    }
  }
  void* address = dlsym(handle, Name);
  if (!address) Error = std::string("The window library lacks ") + Name;
  return address;
}

void writeAll(int Fd, std::string_view Bytes) {
  while (!Bytes.empty()) {
    const ssize_t n = ::write(Fd, Bytes.data(), Bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    Bytes.remove_prefix(static_cast<size_t>(n));
  }
}

// Closes every descriptor above standard error but Keep. The server outlives its caller and must
// not hold the caller's pipes, files or locks open: a shell pipeline would wait for it to end.
void closeInheritedDescriptors(int Keep) {
  const unsigned keep = static_cast<unsigned>(Keep);
  if ((keep <= STDERR_FILENO + 1 || ::close_range(STDERR_FILENO + 1, keep - 1, 0) == 0) &&
      ::close_range(keep + 1, UINT_MAX, 0) == 0)
    return;
  // A kernel without close_range: the descriptors the process has, or else every possible one.
  if (DIR* folder = opendir("/proc/self/fd")) {
    std::vector<int> open;
    const int own = dirfd(folder);
    while (const dirent* entry = readdir(folder)) {
      const int fd = std::atoi(entry->d_name);
      if (fd > STDERR_FILENO && fd != Keep && fd != own) open.push_back(fd);
    }
    closedir(folder);
    for (const int fd : open) ::close(fd);
    return;
  }
  rlimit limit{};
  const long last = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur <= INT_MAX
                        ? static_cast<long>(limit.rlim_cur)
                        : sysconf(_SC_OPEN_MAX);
  for (long fd = STDERR_FILENO + 1; fd < last; ++fd)
    if (fd != Keep) ::close(static_cast<int>(fd));
}

// The child side: a process of its own, detached from the terminal and the caller's folder, that
// serves the clipboard until another program takes it over or its time is up. Reports "K" once it
// owns the clipboard, or "E" and the reason.
[[noreturn]] void serveClipboard(const std::string& Text, int ClearAfterSeconds, int ReadyFd) {
  // A caller without standard descriptors gets the pipe among them; it moves out of their way.
  if (ReadyFd <= STDERR_FILENO) ReadyFd = fcntl(ReadyFd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  setsid();
  if (chdir("/") != 0) {
    // The root folder always exists; nothing to do if it somehow cannot be entered.
  }
  const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (devNull >= 0) {
    dup2(devNull, STDIN_FILENO);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
  }
  closeInheritedDescriptors(ReadyFd);
  std::string error;
  const auto serve = reinterpret_cast<TQuenvarServeClipboard>(entryPoint(QUENVAR_UI_SERVE_CLIPBOARD, error));
  if (!serve) {
    writeAll(ReadyFd, "E" + error);
    _exit(1);
  }
  _exit(serve(Text.data(), Text.size(), ClearAfterSeconds, ReadyFd));
}

}  // namespace

bool DisplayAvailable() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

int RunWindows(const std::vector<std::string>& Args) {
  std::string error;
  const auto run = reinterpret_cast<TQuenvarRunWindows>(entryPoint(QUENVAR_UI_RUN_WINDOWS, error));
  if (!run) {
    TStandardErrorSink().ShowError(error);
    return ecFailure;
  }
  // Qt keeps argc and argv for the life of the application.
  std::vector<std::string> args{"quenvar"};
  args.insert(args.end(), Args.begin(), Args.end());
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return run(static_cast<int>(args.size()), argv.data());
}

void ShowWarningBox(const std::string& Message, const std::string& LanguageCode, const std::string& BiDiCode,
                    const std::vector<std::string>& Arguments) {
  std::string error;
  const auto show = reinterpret_cast<TQuenvarShowWarningBox>(entryPoint(QUENVAR_UI_SHOW_WARNING_BOX, error));
  if (!show) return;
  std::vector<const char*> argv;
  for (const std::string& argument : Arguments) argv.push_back(argument.c_str());
  show(Message.c_str(), LanguageCode.c_str(), BiDiCode.c_str(), static_cast<int>(argv.size()), argv.data());
}

void HandToClipboard(const std::string& Text, int ClearAfterSeconds) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0)
    throw EClipboardError(std::string("The clipboard could not be set: ") + std::strerror(errno));
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    const int error = errno;
    close(fds[0]);
    close(fds[1]);
    throw EClipboardError(std::string("The clipboard could not be set: ") + std::strerror(error));
  }
  if (child == 0) {
    close(fds[0]);
    serveClipboard(Text, ClearAfterSeconds, fds[1]);
  }
  close(fds[1]);

  std::string reply;
  pollfd pending{fds[0], POLLIN, 0};
  char buffer[512];
  for (;;) {
    const int ready = poll(&pending, 1, kClipboardTimeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    reply.append(buffer, static_cast<size_t>(n));
    if (reply.front() == 'K') break;
  }
  close(fds[0]);
  if (!reply.empty() && reply.front() == 'K') return;  // the server goes on alone

  // The server failed or never answered: make sure it is gone and reaped.
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  const std::string reason = reply.size() > 1 ? reply.substr(1) : "no answer from the clipboard server";
  throw EClipboardError("The clipboard could not be set: " + reason);
}

}  // namespace TUiLibrary
