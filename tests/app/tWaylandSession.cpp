/*
 * Runs a headless sway, mutter or KWin in a temporary folder of its own and starts programs as its
 * clients. The constructor fills m_environment with neutral values, and the start function of the
 * chosen compositor then replaces them with the real display and bus addresses; the clients and
 * the keyboard helper get that list. A compositor that does not come up is reported as text in
 * m_failure and the session is stopped at once, while failing system calls of the setup throw.
 * Keys go to sway through wtype and to the other two through a helper process on a pair of pipes.
 */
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

// Meant for a forked child just before exec, hence _exit, which skips the exit handlers copied
// from the tests. The user is changed last: after setuid the process has no right to change its
// groups any more.
void becomeSessionUser() {
  if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(sessionGroup()) != 0 || setuid(sessionUser()) != 0))
    _exit(126);
}

// Entries are applied in order, so the last one for a name wins, which EnvironmentWith relies on.
// An entry without a value removes the variable.
void applyEnvironment(const TWaylandSession::TEnvironment& Environment) {
  for (const auto& [name, value] : Environment)
    value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
}

// Does not return: 127 is what a shell gives for a command not found. execvp looks in the PATH of
// the current environment, so applyEnvironment has to come first. Args must hold at least the
// program's name.
[[noreturn]] void execArgs(const std::vector<std::string>& Args) {
  // A copy, because execvp takes pointers to non-const characters.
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
    // A process that ended since the folder was listed gives an empty line and is passed over
    // here.
    if (close == std::string::npos) continue;
    // For "42 (a) b) S 7" the last parenthesis is the one after b, which leaves " S 7": state S,
    // parent 7.
    std::istringstream fields(line.substr(close + 1));
    char state = 0;
    int parent = 0;
    fields >> state >> parent;
    parents.emplace_back(std::stoi(name), parent);
  }
  // The list grows while it is walked, level by level. With 11 a child of 10 and 12 a child of 11,
  // a search for 10 gives 10, 11, 12, and the starting process is then dropped.
  std::vector<int> found{Pid};
  for (size_t i = 0; i < found.size(); ++i)
    for (const auto& [pid, parent] : parents)
      if (parent == found[i]) found.push_back(pid);
  found.erase(found.begin());
  return found;
}

// Asks first and forces after 3 seconds. A process that is already gone makes the first kill fail,
// and nothing is waited for.
void endProcess(int Pid) {
  if (kill(Pid, SIGTERM) != 0) return;
  if (WaitForExit(Pid, 3) == -1) kill(Pid, SIGKILL);
}

// A file that does not exist reads as empty, which the loops waiting for a compositor take as not
// ready yet.
std::string readFile(const std::string& Name) {
  std::ifstream in(Name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The value of NAME= in the output of env, or empty.
std::string variableIn(const std::string& Env, const std::string& Name) {
  // The name must start the line and be followed by "=": DISPLAY finds "DISPLAY=:1" and gives
  // ":1", but does not match "WAYLAND_DISPLAY=...".
  std::istringstream lines(Env);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(Name + "=", 0) == 0) return line.substr(Name.size() + 1);
  return "";
}

// One line from Fd without its line break, waiting up to Seconds; empty when none came.
std::string readLine(int Fd, double Seconds) {
  // Read byte by byte, so that nothing behind the line break is taken from the next call. The
  // deadline holds for the whole line. If the other side closes the pipe, read gives 0 and the
  // result is empty at once; a line begun but not ended is dropped.
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds);
  for (char c = 0; c != '\n';) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd readable{Fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0 || read(Fd, &c, 1) != 1)
      return "";
    if (c != '\n') line += c;
  }
  return line;
}

}  // namespace

TWaylandSession::TWaylandSession(TCompositor Compositor, bool WithXwayland) : m_compositor(Compositor) {
  std::string pattern = (fs::temp_directory_path() / "quenvar-wayland-XXXXXX").string();
  // mkdtemp writes the name it chose over the X characters in pattern.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  m_folder = pattern;
  m_runtime = m_folder + "/runtime";
  fs::create_directory(m_runtime);
  // The XDG rules want the runtime folder to be accessible to its owner alone, so it must also
  // belong to the session user, which the chown below sees to.
  fs::permissions(m_runtime, fs::perms::owner_all);
  for (const std::string& path : {m_folder, m_runtime})
    if (chown(path.c_str(), sessionUser(), sessionGroup()) != 0) throw std::runtime_error("cannot chown " + path);
  // XWayland puts its socket there. A compositor started first as another user would create it
  // for that user alone, and mutter refuses a folder that not everybody may write to.
  if (geteuid() == 0) {
    fs::create_directories("/tmp/.X11-unix");
    // The mode is set explicitly because create_directories leaves an existing folder as it is and
    // applies the umask to a new one.
    if (chown("/tmp/.X11-unix", 0, 0) != 0 || chmod("/tmp/.X11-unix", 01777) != 0)
      throw std::runtime_error("cannot prepare /tmp/.X11-unix");
  }
  // Entries without a value remove what the clients would inherit from the tests, so that they do
  // not end up on the desktop the tests were started from. DISPLAY stays removed in a session
  // without XWayland.
  m_environment = {{"HOME", m_folder},
                   {"XDG_RUNTIME_DIR", m_runtime},
                   {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent"},
                   {"XAUTHORITY", std::nullopt},
                   {"QT_QPA_PLATFORM", std::nullopt},
                   {"DISPLAY", std::nullopt}};
  switch (Compositor) {
    case TCompositor::Sway:
      m_failure = startSway(WithXwayland);
      break;
    case TCompositor::Mutter:
      m_failure = startMutter(WithXwayland);
      break;
    case TCompositor::KWin:
      m_failure = startKWin(WithXwayland);
      break;
  }
  // This deletes the folder with the compositor's log, which is why the start functions put the
  // beginning of the log into their message.
  if (!m_failure.empty()) stop();
}

namespace {

// Starts Args as the session user with only the variables of Environment, output to Log.
int startCompositor(const std::vector<std::string>& Args, const TWaylandSession::TEnvironment& Environment,
                    const std::string& Log) {
  const int pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // Opened before the change of user, so with the rights of the tests.
    const int out = open(Log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int devNull = open("/dev/null", O_RDONLY);
    dup2(devNull, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    becomeSessionUser();
    // Nothing is inherited from here on, so Environment has to bring the PATH by which execArgs
    // finds the program.
    clearenv();
    applyEnvironment(Environment);
    execArgs(Args);
  }
  return pid;
}

}  // namespace

// Waits until EnvFile has content, the compositor has ended or 20 seconds are over; an empty
// result means it did not start. The file is written under another name and then renamed, so
// content here is complete content.
std::string TWaylandSession::waitForEnvironment(const std::string& EnvFile) const {
  std::string env;
  WaitUntil(
      [&] {
        env = readFile(EnvFile);
        return !env.empty() || waitpid(m_pid, nullptr, WNOHANG) == m_pid;
      },
      20);
  return env;
}

std::string TWaylandSession::startSway(bool WithXwayland) {
  const std::string envFile = m_folder + "/env";
  const std::string config = m_folder + "/sway.config";
  // sway runs the exec line once it is up, so env prints the names of the sockets sway chose.
  std::ofstream(config) << (WithXwayland ? "xwayland enable\n" : "xwayland disable\n") << "exec env > " << envFile
                        << ".part && mv " << envFile << ".part " << envFile << "\n";
  const std::string log = m_folder + "/compositor.log";
  // The WLR variables let sway run without a screen, input devices or a graphics card.
  m_pid = startCompositor({"sway", "-c", config},
                          {{"HOME", m_folder},
                           {"XDG_RUNTIME_DIR", m_runtime},
                           {"PATH", "/usr/local/bin:/usr/bin:/bin"},
                           {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent"},
                           {"WLR_BACKENDS", "headless"},
                           {"WLR_LIBINPUT_NO_DEVICES", "1"},
                           {"WLR_RENDERER", "pixman"},
                           {"WLR_HEADLESS_OUTPUTS", "1"}},
                          log);
  const std::string env = waitForEnvironment(envFile);
  if (env.empty()) return "sway did not start (is the sway package installed?): " + readFile(log).substr(0, 2000);
  // sway started with a cleared environment, so a DISPLAY in its output is that of its own
  // XWayland.
  const std::string display = variableIn(env, "DISPLAY");
  if (WithXwayland && display.empty()) return "sway started without XWayland (is the xwayland package installed?)";
  setVariable("WAYLAND_DISPLAY", variableIn(env, "WAYLAND_DISPLAY"));
  setVariable("SWAYSOCK", variableIn(env, "SWAYSOCK"));
  if (!display.empty()) setVariable("DISPLAY", display);
  return "";
}

std::string TWaylandSession::startKWin(bool WithXwayland) {
  // The installed program carries file capabilities that an unprivileged sandbox may refuse; a
  // plain copy runs. Its name must stay kwin_wayland.
  const std::string program = m_folder + "/kwin_wayland";
  std::error_code error;
  fs::copy_file("/usr/bin/kwin_wayland", program, error);
  if (error) return "KWin is not installed (kwin-wayland): " + error.message();
  // Written by the program that KWin starts. In the command below, the single quotes keep sh and
  // its script together as one argument for KWin, and exec puts KWin in the place of the outer
  // shell.
  const std::string envFile = m_folder + "/env";
  const std::string socket = "quenvar-wayland";
  // KWin starts the program given after its options once Wayland and XWayland accept clients.
  std::string command = "exec " + program +
                        " --virtual --width 1280 --height 800 --no-lockscreen --socket " + socket +
                        (WithXwayland ? " --xwayland" : "") + " 'sh -c \"env > " + envFile + ".part && mv " + envFile +
                        ".part " + envFile + "\"'";
  const std::string log = m_folder + "/compositor.log";
  // Without permission checks, as in KWin's own tests: the keyboard uses a restricted protocol.
  m_pid = startCompositor({"dbus-run-session", "--", "sh", "-c", command},
                          {{"HOME", m_folder},
                           {"XDG_RUNTIME_DIR", m_runtime},
                           {"PATH", "/usr/local/bin:/usr/bin:/bin"},
                           {"KWIN_WAYLAND_NO_PERMISSION_CHECKS", "1"}},
                          log);
  const std::string env = waitForEnvironment(envFile);
  if (env.empty()) return "KWin did not start: " + readFile(log).substr(0, 2000);
  setVariable("WAYLAND_DISPLAY", socket);
  // The private bus made by dbus-run-session, over which HasFocusedWindow reaches KWin's
  // scripting.
  setVariable("DBUS_SESSION_BUS_ADDRESS", variableIn(env, "DBUS_SESSION_BUS_ADDRESS"));
  if (WithXwayland) {
    if (variableIn(env, "DISPLAY").empty()) return "KWin started without XWayland (is the xwayland package installed?)";
    setVariable("DISPLAY", variableIn(env, "DISPLAY"));
    if (!variableIn(env, "XAUTHORITY").empty()) setVariable("XAUTHORITY", variableIn(env, "XAUTHORITY"));
  }
  // Last, because the helper gets m_environment as it stands now and needs the display set above.
  return startKeyboard(QUENVAR_KWIN_KEYBOARD, {});
}

std::string TWaylandSession::startMutter(bool WithXwayland) {
  // Written by the shell before it turns into mutter, so this file alone does not show that the
  // compositor is up; the wait below looks for the socket as well.
  const std::string busFile = m_folder + "/bus";
  const std::string socket = "quenvar-wayland";
  std::string command = "echo \"$DBUS_SESSION_BUS_ADDRESS\" > " + busFile +
                        ".part && mv " + busFile + ".part " + busFile +
                        " && exec mutter --headless --wayland --virtual-monitor 1280x800 --wayland-display " + socket;
  if (!WithXwayland) command += " --no-x11";
  const std::string log = m_folder + "/compositor.log";
  m_pid = startCompositor({"dbus-run-session", "--", "sh", "-c", command},
                          {{"HOME", m_folder}, {"XDG_RUNTIME_DIR", m_runtime}, {"PATH", "/usr/local/bin:/usr/bin:/bin"}},
                          log);
  // Ready once it accepts Wayland clients and, with XWayland, has said which X display it serves.
  const std::string marker = "Using public X11 display ";
  std::string display;
  const bool ready = WaitUntil(
      [&] {
        // Ends the wait early when the compositor has ended. The check after the wait tells this
        // from success by the missing socket or display.
        if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) return true;
        if (readFile(busFile).empty() || !fs::exists(m_runtime + "/" + socket)) return false;
        if (!WithXwayland) return true;
        const std::string text = readFile(log);
        const size_t at = text.find(marker);
        if (at == std::string::npos) return false;
        // The display is what stands between the marker and the next comma, blank or line break:
        // "Using public X11 display :1, " gives ":1".
        display = text.substr(at + marker.size(), text.find_first_of(", \n", at + marker.size()) - at - marker.size());
        return true;
      },
      20);
  if (!ready || !fs::exists(m_runtime + "/" + socket) || (WithXwayland && display.empty()))
    return "mutter did not start (are the mutter, dbus and xwayland packages installed?): " +
           readFile(log).substr(0, 2000);
  // echo ended the address with a line break, which is not part of it.
  std::string bus = readFile(busFile);
  while (!bus.empty() && bus.back() == '\n') bus.pop_back();
  setVariable("DBUS_SESSION_BUS_ADDRESS", bus);
  setVariable("WAYLAND_DISPLAY", socket);
  if (WithXwayland) {
    setVariable("DISPLAY", display);
    // XWayland's access file has a varying ending, so it is looked up by its beginning. X11
    // clients need it to be let in.
    for (const auto& entry : fs::directory_iterator(m_runtime))
      if (entry.path().filename().string().rfind(".mutter-Xwaylandauth.", 0) == 0)
        setVariable("XAUTHORITY", entry.path().string());
  }

  // A headless mutter has no keyboard, and without one no client gets the focus.
  return startKeyboard(QUENVAR_GNOME_KEYBOARD, {"python3"});
}

// Starts the helper that types for Press and waits until it has printed "ready". Runner is the
// interpreter to put before the program, as in "python3 copy", or empty for a program that runs by
// itself. Returns an empty text on success.
std::string TWaylandSession::startKeyboard(const std::string& Program, const std::vector<std::string>& Runner) {
  // Run from the session's folder: the session's user may not be able to read the source or
  // build tree.
  const std::string copy = m_folder + "/" + fs::path(Program).filename().string();
  std::error_code copied;
  fs::copy_file(Program, copy, copied);
  if (copied) return "cannot copy " + Program + ": " + copied.message();
  fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  int in[2], out[2];
  // Close-on-exec keeps these ends out of the clients started later. One that held the writing end
  // would keep the helper from seeing the end of its input when stop() closes m_keysIn. The copies
  // made by dup2 do not carry the flag, so the helper keeps its standard input and output.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  m_keyboard = fork();
  if (m_keyboard == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    becomeSessionUser();
    applyEnvironment(m_environment);
    std::vector<std::string> args = Runner;
    args.push_back(copy);
    execArgs(args);
  }
  // With the helper's ends closed here, a helper that dies ends the wait in readLine at once
  // instead of after the full time.
  close(in[0]);
  close(out[1]);
  m_keysIn = in[1];
  m_keysOut = out[0];
  if (readLine(m_keysOut, 10) != "ready") return "the virtual keyboard could not be made (" + Program + ")";
  return "";
}

TWaylandSession::~TWaylandSession() {
  stop();
}

// Runs twice after a failed start, from the constructor and from the destructor. The fields are
// reset on the way, so that the second call finds no process or pipe left to deal with.
void TWaylandSession::stop() {
  if (m_keysIn >= 0) close(m_keysIn);
  if (m_keysOut >= 0) close(m_keysOut);
  m_keysIn = m_keysOut = -1;
  if (m_keyboard > 0) endProcess(m_keyboard);
  m_keyboard = -1;
  for (const int client : m_clients) {
    // Children are listed while their parent still lives: once it has ended they get another
    // parent and can no longer be found through it. The compositor's processes below are listed
    // early for the same reason.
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
  // With an error code, files that cannot be removed do not make the destructor throw.
  fs::remove_all(m_folder, ignored);
}

// Changes an existing entry in place, also one that had no value, so the list keeps one entry per
// name.
void TWaylandSession::setVariable(const std::string& Name, const std::string& Value) {
  for (auto& [name, value] : m_environment)
    if (name == Name) {
      value = Value;
      return;
    }
  m_environment.emplace_back(Name, Value);
}

// Changes come last and therefore win: DISPLAY with ":1" followed by DISPLAY without a value
// leaves it unset.
TWaylandSession::TEnvironment TWaylandSession::EnvironmentWith(const TEnvironment& Changes) const {
  TEnvironment environment = m_environment;
  environment.insert(environment.end(), Changes.begin(), Changes.end());
  return environment;
}

// Gives what the program wrote to its standard output; its error output is dropped. Seconds limits
// the reading, after which the program has 2 more seconds to exit. Text read before the time ran
// out is still returned.
TWaylandSession::TOutput TWaylandSession::Run(const std::vector<std::string>& Args, const TEnvironment& Changes,
                                              double Seconds) const {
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
  // While this end were open, the reading below would never meet the end of the output, and every
  // run would take its full time. A background child that inherited the output has the same
  // effect.
  close(fds[1]);
  TOutput output;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds);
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
  // Remembered so that stop() ends it together with its children; a caller may end it earlier.
  m_clients.push_back(pid);
  return pid;
}

void TWaylandSession::Press(const std::string& Keys) const {
  if (m_compositor != TCompositor::Sway) {
    const std::string line = Keys + "\n";
    // One combination per line, answered by one line, whose text is not looked at. Waiting for it
    // keeps a combination from being sent before the last one was answered.
    if (write(m_keysIn, line.data(), line.size()) == static_cast<ssize_t>(line.size())) readLine(m_keysOut, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return;
  }
  // One wtype per combination, which waits before typing: the compositor first moves the focus
  // to its new virtual keyboard, and keys sent at once are lost.
  std::vector<std::string> modifiers;
  std::string rest = Keys;
  // "ctrl+shift+a" gives the modifiers ctrl and shift and the key a. A plus at the very end is the
  // key itself: "ctrl++" gives ctrl and "+".
  for (size_t plus; (plus = rest.find('+')) != std::string::npos && plus + 1 < rest.size();) {
    modifiers.push_back(rest.substr(0, plus));
    rest.erase(0, plus + 1);
  }
  // For "ctrl+a" this becomes wtype -s 700 -M ctrl -k a -m ctrl: wait 700 ms, hold ctrl, type a,
  // release ctrl.
  std::vector<std::string> args{"wtype", "-s", "700"};
  for (const auto& modifier : modifiers) args.insert(args.end(), {"-M", modifier});
  args.insert(args.end(), {"-k", rest});
  for (const auto& modifier : modifiers) args.insert(args.end(), {"-m", modifier});
  Run(args);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

// On sway the window stays behind on its workspace. Elsewhere a new window takes the focus; xev is
// an X11 program, so this needs a session with XWayland.
void TWaylandSession::MoveFocusAway() const {
  if (m_compositor == TCompositor::Sway)
    Run({"swaymsg", "workspace", "2"});
  else
    Start({"xev"});
}

bool TWaylandSession::HasFocusedWindow(const TDesktopEntry& Entry) const {
  if (m_compositor == TCompositor::KWin) {
    // A KWin script prints the active window's class to KWin's log, marked by a number of its own.
    static int run = 0;
    // The log keeps the lines of earlier calls, so each call looks for its own number. The colon
    // ends the number: "quenvar-active-1: " is not found in "quenvar-active-10: ".
    const std::string marker = "quenvar-active-" + std::to_string(++run) + ": ";
    const std::string script = m_folder + "/active.js";
    std::ofstream(script) << "print(\"" << marker << "\" + (workspace.activeClient ? workspace.activeClient.resourceClass : \"\"));\n";
    // KWin runs as the session user and has to be able to read a file that root may have written.
    fs::permissions(script, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::vector<std::string> call{"gdbus", "call", "--session", "--dest", "org.kde.KWin", "--object-path", "/Scripting",
                                        "--method"};
    const auto method = [&](std::vector<std::string> Args) {
      std::vector<std::string> args = call;
      args.insert(args.end(), Args.begin(), Args.end());
      Run(args);
    };
    // KWin does not load a second script under a name in use, so the one of the last call goes
    // first. On the first call there is none, and the failure is ignored.
    method({"org.kde.kwin.Scripting.unloadScript", "quenvar-active"});
    method({"org.kde.kwin.Scripting.loadScript", script, "quenvar-active"});
    method({"org.kde.kwin.Scripting.start"});
    std::string line;
    WaitUntil(
        [&] {
          const std::string log = readFile(m_folder + "/compositor.log");
          const size_t at = log.find(marker);
          if (at == std::string::npos) return false;
          line = log.substr(at + marker.size(), log.find('\n', at) - at - marker.size());
          return true;
        },
        5);
    // Empty, and so not a match, when no window is active or nothing was printed within 5 seconds.
    return line == Entry.AppId;
  }
  if (m_compositor == TCompositor::Mutter) {
    // xdotool sees X11 windows only, so a program speaking Wayland to mutter is not found here.
    // The line break after the window's number is cut off before xprop gets it.
    std::string window = Run({"xdotool", "getactivewindow"}).Text;
    if (window.empty()) return false;
    window.pop_back();
    // WM_CLASS(STRING) = "instance", "class"
    const std::string wmClass = Run({"xprop", "-id", window, "WM_CLASS"}).Text;
    // Compares the class, the second of the two names. The comma and quote before it make the
    // whole name count, not just its ending.
    return wmClass.ends_with(", \"" + Entry.WmClass + "\"\n");
  }
  // A window is a leaf of the tree: the last "focused" before its app_id is its own.
  const std::string tree = Run({"swaymsg", "-t", "get_tree"}).Text;
  // Only Wayland windows have an app_id of their own in sway's tree, so a window that came through
  // XWayland is not found. The first match decides.
  const size_t window = tree.find("\"app_id\": \"" + Entry.AppId + "\"");
  if (window == std::string::npos) return false;
  const size_t focused = tree.rfind("\"focused\": ", window);
  const std::string yes = "\"focused\": true";
  return focused != std::string::npos && tree.compare(focused, yes.size(), yes) == 0;
}
