#include "tAppFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {
constexpr uid_t kNobody = 65534;
}

TAppFolder::TAppFolder() {
  std::string pattern = (fs::temp_directory_path() / "quenvar-app-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  m_folder = pattern;
  // Open to everybody, so that a run without root rights can still write its files here.
  fs::permissions(m_folder, fs::perms::all);
  fs::copy_file(QUENVAR_EXE, Path("quenvar"));
  fs::permissions(Path("quenvar"), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
}

TAppFolder::~TAppFolder() {
  std::error_code ignored;
  fs::remove_all(m_folder, ignored);
}

TAppFolder::TResult TAppFolder::Run(const std::vector<std::string>& Args, bool AsUnprivileged) const {
  const std::string errorFile = Path(".stderr");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int err = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (err < 0 || dup2(err, STDERR_FILENO) < 0 || chdir(m_folder.c_str()) != 0) _exit(126);
    if (AsUnprivileged && geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(126);
    std::vector<char*> argv;
    std::string program = Path("quenvar");
    argv.push_back(program.data());
    std::vector<std::string> args = Args;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  TResult result;
  result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.StandardError = Read(".stderr");
  fs::remove(errorFile);
  return result;
}

void TAppFolder::Write(const std::string& Name, const std::string& Bytes) const {
  fs::create_directories(fs::path(Path(Name)).parent_path());
  std::ofstream(Path(Name), std::ios::binary) << Bytes;
}

std::string TAppFolder::Read(const std::string& Name) const {
  std::ifstream in(Path(Name), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + Path(Name));
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool TAppFolder::Exists(const std::string& Name) const { return fs::exists(Path(Name)); }

unsigned TAppFolder::Mode(const std::string& Name) const {
  struct stat info {};
  if (stat(Path(Name).c_str(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

std::string ReadTestData(const std::string& Name) {
  std::ifstream in(std::string(QUENVAR_TEST_DATA) + "/" + Name, std::ios::binary);
  if (!in) throw std::runtime_error("missing test data " + Name);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}
