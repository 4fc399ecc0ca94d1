#include "tWaylandSession.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tXvfb.h"

namespace fs = std::filesystem;

namespace {

// nobody when the tests run as root, else the tests' own user.
uid_t sessionUser() {
  return geteuid() == 0 ? 65534 : geteuid();
}
gid_t sessionGroup() {
  return geteuid() == 0 ? 65534 : getegid();
}

void becomeSessionUser() {
  if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(sessionGroup()) != 0 || setuid(sessionUser()) != 0))
    _exit(126);
}

void applyEnvironment(const TWaylandSession::TEnvironment& Environment) {
  for (const auto& [name, value] : Environment)
    value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
}

[[noreturn]] void execArgs(const std::vector<std::string>& Args) {
  std::vector<std::string> args = Args;
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

// Every process below Pid, deepest last.
std::vector<int> descendantsOf(int Pid) {
  std::vector<std::pair<int, int>> parents;  // pid, parent
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    // pid (comm) state ppid ...: the command may hold blanks and parentheses.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(line.substr(close + 1));
    char state = 0;
    int parent = 0;
    fields >> state >> parent;
    parents.emplace_back(std::stoi(name), parent);
  }
  std::vector<int> found{Pid};
  for (size_t i = 0; i < found.size(); ++i)
    for (const auto& [pid, parent] : parents)
      if (parent == found[i]) found.push_back(pid);
  found.erase(found.begin());
  return found;
}

void endProcess(int Pid) {
  if (kill(Pid, SIGTERM) != 0) return;
  if (WaitForExit(Pid, 3) == -1) kill(Pid, SIGKILL);
}

std::string readFile(const std::string& Name) {
  std::ifstream in(Name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The value of NAME= in the output of env, or empty.
std::string variableIn(const std::string& Env, const std::string& Name) {
  std::istringstream lines(Env);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(Name + "=", 0) == 0) return line.substr(Name.size() + 1);
  return "";
}

}  // namespace

TWaylandSession::TWaylandSession(TCompositor Compositor, bool WithXwayland) {
  std::string pattern = (fs::temp_directory_path() / "quenvar-wayland-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  m_folder = pattern;
  const std::string runtime = m_folder + "/runtime";
  const std::string envFile = m_folder + "/env";
  const std::string config = m_folder + "/sway.config";
  fs::create_directory(runtime);
  fs::permissions(runtime, fs::perms::owner_all);
  std::ofstream(config) << (WithXwayland ? "xwayland enable\n" : "xwayland disable\n") << "exec env > " << envFile
                        << ".part && mv " << envFile << ".part " << envFile << "\n";
  for (const std::string& path : {m_folder, runtime, config})
    if (chown(path.c_str(), sessionUser(), sessionGroup()) != 0) throw std::runtime_error("cannot chown " + path);

  const std::string log = m_folder + "/compositor.log";
  m_pid = fork();
  if (m_pid < 0) throw std::runtime_error("fork failed");
  if (m_pid == 0) {
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int devNull = open("/dev/null", O_RDONLY);
    dup2(devNull, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    becomeSessionUser();
    clearenv();
    applyEnvironment({{"HOME", m_folder},
                      {"XDG_RUNTIME_DIR", runtime},
                      {"PATH", "/usr/local/bin:/usr/bin:/bin"},
                      {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent"},
                      {"WLR_BACKENDS", "headless"},
                      {"WLR_LIBINPUT_NO_DEVICES", "1"},
                      {"WLR_RENDERER", "pixman"},
                      {"WLR_HEADLESS_OUTPUTS", "1"}});
    execArgs({"sway", "-c", config});
  }
  (void)Compositor;

  std::string env;
  const bool started = WaitUntil(
      [&] {
        env = readFile(envFile);
        return !env.empty() || waitpid(m_pid, nullptr, WNOHANG) == m_pid;
      },
      20);
  if (!started || env.empty()) {
    m_failure = "sway did not start (is the sway package installed?): " + readFile(log).substr(0, 2000);
    stop();
    return;
  }
  const std::string display = variableIn(env, "DISPLAY");
  if (WithXwayland && display.empty()) {
    m_failure = "sway started without XWayland (is the xwayland package installed?)";
    stop();
    return;
  }
  m_environment = {{"HOME", m_folder},
                   {"XDG_RUNTIME_DIR", runtime},
                   {"WAYLAND_DISPLAY", variableIn(env, "WAYLAND_DISPLAY")},
                   {"SWAYSOCK", variableIn(env, "SWAYSOCK")},
                   {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent"},
                   {"XAUTHORITY", std::nullopt},
                   {"QT_QPA_PLATFORM", std::nullopt}};
  m_environment.emplace_back("DISPLAY", display.empty() ? std::nullopt : std::optional<std::string>(display));
}

TWaylandSession::~TWaylandSession() {
  stop();
}

void TWaylandSession::stop() {
  for (const int client : m_clients) {
    for (const int pid : descendantsOf(client)) endProcess(pid);
    endProcess(client);
  }
  m_clients.clear();
  if (m_pid > 0) {
    const std::vector<int> started = descendantsOf(m_pid);
    endProcess(m_pid);
    for (const int pid : started) kill(pid, SIGKILL);
    m_pid = -1;
  }
  std::error_code ignored;
  fs::remove_all(m_folder, ignored);
}

TWaylandSession::TEnvironment TWaylandSession::EnvironmentWith(const TEnvironment& Changes) const {
  TEnvironment environment = m_environment;
  environment.insert(environment.end(), Changes.begin(), Changes.end());
  return environment;
}

TWaylandSession::TOutput TWaylandSession::Run(const std::vector<std::string>& Args, const TEnvironment& Changes) const {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const int devNull = open("/dev/null", O_RDWR);
    dup2(devNull, STDIN_FILENO);
    dup2(fds[1], STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    becomeSessionUser();
    applyEnvironment(EnvironmentWith(Changes));
    execArgs(Args);
  }
  close(fds[1]);
  TOutput output;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd readable{fds[0], POLLIN, 0};
    if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0) break;
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    output.Text.append(buffer, static_cast<size_t>(n));
  }
  close(fds[0]);
  output.ExitCode = WaitForExit(pid, 2);
  return output;
}

int TWaylandSession::Start(const std::vector<std::string>& Args, const TEnvironment& Changes) const {
  const pid_t pid = fork();
  if (pid == 0) {
    const int devNull = open("/dev/null", O_RDWR);
    dup2(devNull, STDIN_FILENO);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    becomeSessionUser();
    applyEnvironment(EnvironmentWith(Changes));
    execArgs(Args);
  }
  m_clients.push_back(pid);
  return pid;
}

void TWaylandSession::Press(const std::string& Keys) const {
  // One wtype per combination, which waits before typing: the compositor first moves the focus
  // to its new virtual keyboard, and keys sent at once are lost.
  std::vector<std::string> modifiers;
  std::string rest = Keys;
  for (size_t plus; (plus = rest.find('+')) != std::string::npos && plus + 1 < rest.size();) {
    modifiers.push_back(rest.substr(0, plus));
    rest.erase(0, plus + 1);
  }
  std::vector<std::string> args{"wtype", "-s", "700"};
  for (const auto& modifier : modifiers) args.insert(args.end(), {"-M", modifier});
  args.insert(args.end(), {"-k", rest});
  for (const auto& modifier : modifiers) args.insert(args.end(), {"-m", modifier});
  Run(args);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

bool TWaylandSession::HasWindow(const std::string& AppId) const {
  return Run({"swaymsg", "-t", "get_tree"}).Text.find("\"app_id\": \"" + AppId + "\"") != std::string::npos;
}
