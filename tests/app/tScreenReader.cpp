/*
 * Starts a private D-Bus session bus in a child process and uses a Python helper to read and
 * operate the accessible objects of other programs. The constructor forks the bus, learns its
 * address through a pipe, exports that address and only then runs the helper to enable
 * accessibility. Read turns the helper's tab-separated lines into a flat vector whose elements
 * refer to their parents by index, and the free functions at the end search that vector. Stopping
 * ends the process group, then restores the environment and removes the runtime folder.
 */
#include "tScreenReader.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// The processes of a process group that have not ended yet.
std::vector<int> liveMembersOf(int Group) {
  std::vector<int> members;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    // A process can end between the folder listing and this read; it is then skipped like one that
    // has ended.
    if (!std::getline(stat, line)) continue;
    // pid (command) state ppid pgrp ...: the command may hold spaces and brackets.
    std::istringstream fields(line.substr(line.rfind(')') + 1));
    std::string state;
    int parent = 0, group = 0;
    // Zombies do not count as live: the group's leader stays one until stop() reaps it, so
    // counting it would keep the wait there from succeeding.
    if (fields >> state >> parent >> group && group == Group && state != "Z") members.push_back(std::stoi(name));
  }
  return members;
}

std::string unescaped(const std::string& Text) {
  std::string text;
  for (size_t i = 0; i < Text.size(); ++i) {
    // A lone backslash at the end of the text has nothing to escape and is kept as it is.
    if (Text[i] != '\\' || i + 1 == Text.size()) {
      text += Text[i];
      continue;
    }
    switch (Text[++i]) {
      case 't':
        text += '\t';
        break;
      case 'n':
        text += '\n';
        break;
      case 'r':
        text += '\r';
        break;
      default:
        text += Text[i];
    }
  }
  return text;
}

std::vector<std::string> split(const std::string& Text, char Separator) {
  std::vector<std::string> parts;
  std::istringstream in(Text);
  for (std::string part; std::getline(in, part, Separator);) parts.push_back(part);
  // getline reports no empty part after a final separator, so it is added here. A line from the
  // helper with an empty last field would otherwise give six fields instead of seven, and Read
  // would throw.
  if (!Text.empty() && Text.back() == Separator) parts.emplace_back();
  return parts;
}

}  // namespace

TScreenReader::TScreenReader(const TXvfb& X) : m_x(X) {
  if (const char* previous = std::getenv("DBUS_SESSION_BUS_ADDRESS")) m_previousAddress = previous;
  std::string pattern = (fs::temp_directory_path() / "quenvar-a11y-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  m_runtimeFolder = pattern;

  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  m_group = fork();
  if (m_group < 0) throw std::runtime_error("fork failed");
  if (m_group == 0) {
    // The child becomes leader of a new group whose id is its own pid, so m_group names both the
    // process and the group.
    setpgid(0, 0);
    close(fds[0]);
    const int devNull = open("/dev/null", O_RDWR);
    dup2(devNull, STDIN_FILENO);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    // The accessibility bus launcher puts its socket in the runtime folder and its address on this
    // display; settings stay in memory, so no settings service is started.
    setenv("DISPLAY", X.Display().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", m_runtimeFolder.c_str(), 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    const std::string printAddress = "--print-address=" + std::to_string(fds[1]);
    execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", printAddress.c_str(), nullptr);
    // Reached only when exec fails. Exiting closes the pipe's last write end, so the parent reads
    // end of file and finds the address empty.
    _exit(127);
  }
  // Also here, so that nothing the bus starts escapes the group before the child got to it.
  setpgid(m_group, m_group);
  // While the parent held its own write end open, the read loop below could never see end of file.
  close(fds[1]);
  std::string address;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') address += c;
  close(fds[0]);
  if (address.empty()) {
    // The destructor does not run for an object whose constructor throws, so the cleanup is called
    // by hand.
    stop();
    throw std::runtime_error("the session bus did not start (is the dbus package installed?)");
  }
  setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  unsetenv("AT_SPI_BUS_ADDRESS");
  if (const auto enabled = runHelper({"enable"}); enabled.ExitCode != 0) {
    stop();
    throw std::runtime_error("the accessibility bus did not start (are at-spi2-core and python3-pyatspi installed?)");
  }
}

TScreenReader::~TScreenReader() {
  stop();
}

void TScreenReader::stop() {
  if (m_group > 0) {
    // A negative pid signals the whole group, which includes what the bus has started.
    kill(-m_group, SIGTERM);
    if (!WaitUntil([&] { return liveMembersOf(m_group).empty(); }, 10)) kill(-m_group, SIGKILL);
    // Reaping comes last: until then the leader's pid, and with it the group id, cannot be reused.
    waitpid(m_group, nullptr, 0);
    m_group = -1;
  }
  if (m_previousAddress)
    setenv("DBUS_SESSION_BUS_ADDRESS", m_previousAddress->c_str(), 1);
  else
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
  std::error_code ignored;
  if (!m_runtimeFolder.empty()) fs::remove_all(m_runtimeFolder, ignored);
  m_runtimeFolder.clear();
}

TXvfb::TOutput TScreenReader::runHelper(const std::vector<std::string>& Args) const {
  // The system's own interpreter: the accessibility bindings are installed for it.
  std::vector<std::string> command{"/usr/bin/python3", QUENVAR_ACCESSIBLE_TREE};
  command.insert(command.end(), Args.begin(), Args.end());
  return m_x.Run(command);
}

TAccessibleTree TScreenReader::Read(int Pid, double Seconds) const {
  const auto dump = runHelper({"dump", std::to_string(Pid), std::to_string(Seconds)});
  TAccessibleTree tree;
  if (dump.ExitCode != 0) return tree;
  std::istringstream lines(dump.Text);
  for (std::string line; std::getline(lines, line);) {
    // Splitting comes before unescaping, so a tab inside a name, written as \t, does not count as
    // a separator.
    const auto fields = split(line, '\t');
    if (fields.size() != 7) throw std::runtime_error("unexpected line from the accessibility helper: " + line);
    TAccessible node;
    node.Parent = std::stoi(fields[1]);
    node.Role = fields[2];
    node.Name = unescaped(fields[3]);
    std::istringstream(fields[4]) >> node.X >> node.Y >> node.Width >> node.Height;
    for (const auto& state : split(fields[5], ','))
      if (!state.empty()) node.States.insert(state);
    node.LabelledBy = unescaped(fields[6]);
    tree.push_back(std::move(node));
  }
  return tree;
}

bool TScreenReader::Activate(int Pid, const std::string& Role, const std::string& Name) const {
  return runHelper({"activate", std::to_string(Pid), Role, Name}).ExitCode == 0;
}

std::vector<const TAccessible*> FindAll(const TAccessibleTree& Tree, const std::string& Role, const std::string& Name) {
  std::vector<const TAccessible*> found;
  // The pointers refer to elements of Tree and are valid only while it lives unchanged.
  for (const auto& node : Tree)
    if (node.Role == Role && (Name.empty() || node.Name == Name)) found.push_back(&node);
  return found;
}

std::vector<const TAccessible*> ChildrenOf(const TAccessibleTree& Tree, const TAccessible& Node) {
  // The index comes from the address, so Node must be an element of Tree itself, not a copy.
  const int index = static_cast<int>(&Node - Tree.data());
  std::vector<const TAccessible*> children;
  for (const auto& node : Tree)
    if (node.Parent == index) children.push_back(&node);
  return children;
}

bool IsWithin(const TAccessibleTree& Tree, const TAccessible& Node, const TAccessible& Ancestor) {
  // Climbs by parent index and compares addresses, so two nodes with equal contents are still told
  // apart.
  for (const TAccessible* node = &Node;; node = &Tree[static_cast<size_t>(node->Parent)]) {
    if (node == &Ancestor) return true;
    if (node->Parent < 0) return false;
  }
}
