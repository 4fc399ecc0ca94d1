/*
 * Starts a private Xvfb server for the lifetime of a TXvfb object and launches client programs
 * against it. The constructor learns the display number through a pipe, and Run and Start hand it
 * to their forked children as DISPLAY. Run collects a client's output and exit code before
 * returning, while Start leaves reaping the child to the caller, for example through WaitForExit.
 */
#include "tXvfb.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace {

// The pointers refer to the strings in Args, which must stay alive and unchanged until execvp; the
// final null ends the list.
std::vector<char*> argvOf(std::vector<std::string>& Args) {
  std::vector<char*> argv;
  for (auto& arg : Args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return argv;
}

}  // namespace

TXvfb::TXvfb() {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  m_pid = fork();
  if (m_pid < 0) throw std::runtime_error("fork failed");
  if (m_pid == 0) {
    close(fds[0]);
    const int devNull = open("/dev/null", O_RDWR);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    std::vector<std::string> args{
        "Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-noreset", "-nolisten", "tcp"};
    execvp("Xvfb", argvOf(args).data());
    _exit(127);
  }
  // With the parent's write end closed, a server that exits early ends the read loop with an empty
  // number instead of blocking it.
  close(fds[1]);
  // Xvfb writes the display number it took, then a line break, once it accepts clients.
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) {
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    throw std::runtime_error("Xvfb did not start (is the xvfb package installed?)");
  }
  m_display = ":" + number;
}

TXvfb::~TXvfb() {
  if (m_pid > 0) {
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
  }
}

namespace {

// In the child: an X client on Display with its standard output on Output (or /dev/null) and
// everything else on /dev/null. Never returns.
[[noreturn]] void execClient(const std::string& Display, const std::vector<std::string>& Args, int Output) {
  const int devNull = open("/dev/null", O_RDWR);
  dup2(Output >= 0 ? Output : devNull, STDOUT_FILENO);
  dup2(devNull, STDERR_FILENO);
  dup2(devNull, STDIN_FILENO);
  setenv("DISPLAY", Display.c_str(), 1);
  std::vector<std::string> args = Args;
  execvp(args[0].c_str(), argvOf(args).data());
  _exit(127);
}

}  // namespace

TXvfb::TOutput TXvfb::Run(const std::vector<std::string>& Args) const {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    execClient(m_display, Args, fds[1]);
  }
  close(fds[1]);
  TOutput output;
  char buffer[4096];
  // Reads to the end before waitpid, since a client with more output than the pipe holds would
  // otherwise never exit.
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) output.Text.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  output.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}

int TXvfb::Start(const std::vector<std::string>& Args) const {
  const pid_t pid = fork();
  if (pid == 0) execClient(m_display, Args, -1);
  return pid;
}

int WaitForExit(int Pid, double Seconds) {
  int status = 0;
  // A successful poll also reaps the child, so Pid must not be waited for again.
  const bool ended = WaitUntil([&] { return waitpid(Pid, &status, WNOHANG) == Pid; }, Seconds);
  if (!ended) {
    kill(Pid, SIGKILL);
    waitpid(Pid, nullptr, 0);
    return -1;
  }
  // Death by a signal gives 128 plus its number: SIGTERM (15) gives 143.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
