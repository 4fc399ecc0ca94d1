/*
 * Runs a built program in child processes inside a temporary folder, so that tests can check its
 * exit code, output and files from outside. The constructor fills the folder and the destructor
 * deletes it. Run goes through RunProgram, which blocks until the child ends, while Start returns
 * at once with the process id; both prepare the child between fork and exec and end in
 * execProgram. The helpers at the end look up processes in /proc, read fixtures and change
 * environment variables for a limited time.
 */
#include "tAppFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {
constexpr uid_t kNobody = 65534;
}

TAppFolder::TAppFolder() {
  // mkdtemp replaces the six X in place, so it needs a writable string, which then holds the real
  // path.
  std::string pattern = (fs::temp_directory_path() / "quenvar-app-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  m_folder = pattern;
  // Open to everybody, so that a run without root rights can still write its files here.
  fs::permissions(m_folder, fs::perms::all);
  // The program with what the build puts beside it: the window library, Words, History.txt.
  const fs::path built = fs::path(QUENVAR_EXE).parent_path();
  for (const char* name : {"quenvar", "libquenvar_ui.so", "History.txt"}) fs::copy_file(built / name, Path(name));
  fs::copy(built / "Words", Path("Words"), fs::copy_options::recursive);
  // Mode 0755: a child that has switched to kNobody must be able to load and execute the copies,
  // whatever the build's own modes are.
  const auto readableByAll = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(Path("quenvar"), readableByAll);
  CopyLeakSuppressions(m_folder);
  fs::permissions(Path("libquenvar_ui.so"), readableByAll);
}

TAppFolder::~TAppFolder() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor, which
  // would end the test program.
  fs::remove_all(m_folder, ignored);
}

namespace {

// In the child, in the working folder: the environment of a run, then exec. Never returns.
[[noreturn]] void execProgram(const std::string& Program, const std::vector<std::string>& Args,
                              const std::string& Display, const TRunOptions::TEnvironment& Environment = {}) {
  // The current path is already the run's working folder, since callers chdir first; the file is
  // there only if CopyLeakSuppressions could copy it.
  const std::string suppressions = fs::current_path() / ".lsan.supp";
  if (fs::exists(suppressions))
    setenv("LSAN_OPTIONS", ("suppressions=" + suppressions + ":print_suppressions=0").c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("QT_QPA_PLATFORM");
  if (Display.empty())
    unsetenv("DISPLAY");
  else
    setenv("DISPLAY", Display.c_str(), 1);
  // Applied last, so an entry here wins over Display and the settings above.
  for (const auto& [name, value] : Environment)
    value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
  std::vector<std::string> args{Program};
  args.insert(args.end(), Args.begin(), Args.end());
  std::vector<char*> argv;
  // The pointers lead into args, which must not grow after this point.
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  execv(Program.c_str(), argv.data());
  // Reached only when execv fails. _exit skips the exit handlers and stream buffers the child
  // inherited from the test program.
  _exit(127);
}

}  // namespace

namespace {

std::string readWhole(const std::string& FileName) {
  std::ifstream in(FileName, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + FileName);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

// The child writes to files rather than pipes, so the parent can simply wait: no amount of output
// can block the child on a full pipe.
TRunResult RunProgram(const std::string& Program, const std::vector<std::string>& Args, const TRunOptions& Options) {
  const std::string outputFile = Options.WorkingFolder + "/.stdout";
  const std::string errorFile = Options.WorkingFolder + "/.stderr";
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // Opened before the chdir, so a relative WorkingFolder is resolved only once, and before root
    // rights are dropped, so the capture also works in a folder kNobody cannot write to.
    const int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const int err = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (out < 0 || err < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0 ||
        chdir(Options.WorkingFolder.c_str()) != 0)
      _exit(126);
    // The group goes first: after setuid the process no longer has the right to change it.
    if (Options.AsUnprivileged && geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(126);
    execProgram(Program, Args, Options.Display, Options.Environment);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  TRunResult result;
  // A child killed by a signal gives 128 plus its number, as in a shell: SIGKILL (9) becomes 137.
  result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.StandardOutput = readWhole(outputFile);
  result.StandardError = readWhole(errorFile);
  fs::remove(outputFile);
  fs::remove(errorFile);
  return result;
}

void CopyLeakSuppressions(const std::string& Folder) {
  const char* options = std::getenv("LSAN_OPTIONS");
  if (!options) return;
  const std::string text = options;
  const size_t start = text.find("suppressions=");
  if (start == std::string::npos) return;
  const size_t from = start + std::string("suppressions=").size();
  // For "suppressions=/a/b.supp:print_suppressions=0", from is 13 and the colon is at 22, which
  // leaves the 9 characters "/a/b.supp". Without a colon the rest of the text is taken.
  const std::string file = text.substr(from, text.find(':', from) - from);
  const std::string copy = Folder + "/.lsan.supp";
  std::error_code ignored;
  fs::copy_file(file, copy, ignored);
  fs::permissions(copy, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, ignored);
}

TAppFolder::TResult TAppFolder::Run(const std::vector<std::string>& Args, bool AsUnprivileged,
                                    const std::string& Display) const {
  TRunOptions options;
  options.WorkingFolder = m_folder;
  options.AsUnprivileged = AsUnprivileged;
  options.Display = Display;
  return RunProgram(Path("quenvar"), Args, options);
}

int TAppFolder::Start(const std::vector<std::string>& Args, const std::string& Display, bool AsUnprivileged) const {
  TRunOptions options;
  options.Display = Display;
  options.AsUnprivileged = AsUnprivileged;
  return Start(Args, options);
}

// Output is not captured, and a failed setup or exec shows only as exit code 126 or 127 of the
// child. The caller has to wait for the returned process, or it stays a zombie.
int TAppFolder::Start(const std::vector<std::string>& Args, const TRunOptions& Options) const {
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    if (chdir(m_folder.c_str()) != 0) _exit(126);
    if (Options.AsUnprivileged && geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(126);
    setenv("HOME", m_folder.c_str(), 1);
    execProgram(Path("quenvar"), Args, Options.Display, Options.Environment);
  }
  return pid;
}

TAppFolder::TResult TAppFolder::Run(const std::vector<std::string>& Args, TRunOptions Options) const {
  // Overrides any WorkingFolder the caller has set.
  Options.WorkingFolder = m_folder;
  return RunProgram(Path("quenvar"), Args, Options);
}

void TAppFolder::AddShippedLanguages() const {
  fs::copy(fs::path(QUENVAR_EXE).parent_path() / "Languages", Path("Languages"), fs::copy_options::recursive);
}

void TAppFolder::Write(const std::string& Name, const std::string& Bytes) const {
  fs::create_directories(fs::path(Path(Name)).parent_path());
  std::ofstream(Path(Name), std::ios::binary) << Bytes;
}

std::string TAppFolder::Read(const std::string& Name) const {
  return readWhole(Path(Name));
}

bool TAppFolder::Exists(const std::string& Name) const {
  return fs::exists(Path(Name));
}

unsigned TAppFolder::Mode(const std::string& Name) const {
  struct stat info {};
  if (stat(Path(Name).c_str(), &info) != 0) return 0;
  // Keeps the permission, set-id and sticky bits and drops the file type. A missing file also
  // gives 0.
  return info.st_mode & 07777;
}

std::vector<int> ProcessesOf(const std::string& Program) {
  std::vector<int> pids;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream cmdline(entry.path() / "cmdline", std::ios::binary);
    std::string first;
    // Arguments in cmdline are separated by NUL, so this reads argv[0], the path execProgram
    // passed. A process that has ended meanwhile leaves it empty.
    std::getline(cmdline, first, '\0');
    if (first == Program) pids.push_back(std::stoi(name));
  }
  return pids;
}

// Qt may briefly fork a helper (the D-Bus launcher), which shares the server's name until it runs
// its own program; it leads no session.
std::vector<int> ClipboardServersOf(const std::string& Program) {
  std::vector<int> servers;
  for (const int pid : ProcessesOf(Program))
    if (getsid(pid) == pid) servers.push_back(pid);
  return servers;
}

std::string ReadTestData(const std::string& Name) {
  std::ifstream in(std::string(QUENVAR_TEST_DATA) + "/" + Name, std::ios::binary);
  if (!in) throw std::runtime_error("missing test data " + Name);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TScopedVariable::TScopedVariable(const char* Name, const char* Value) : m_name(Name) {
  // Copied before the change, as setenv may invalidate the pointer. m_old stays without a value if
  // the variable was unset, which the destructor tells apart from an empty one.
  if (const char* old = std::getenv(Name)) m_old = old;
  if (Value)
    setenv(Name, Value, 1);
  else
    unsetenv(Name);
}

TScopedVariable::~TScopedVariable() {
  if (m_old)
    setenv(m_name, m_old->c_str(), 1);
  else
    unsetenv(m_name);
}

bool WaitsForPipeReader(int Pid) {
  // wchan names the kernel function the process sleeps in; for a process that is gone the text
  // stays empty and the answer is false.
  std::ifstream wchan("/proc/" + std::to_string(Pid) + "/wchan");
  std::string waiting;
  std::getline(wchan, waiting);
  return waiting.find("fifo") != std::string::npos || waiting.find("pipe") != std::string::npos ||
         waiting.find("partner") != std::string::npos;
}
