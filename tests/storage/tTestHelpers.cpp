/*
 * Gives the storage tests temporary folders, scoped environment variables, plain file access and
 * child processes with fewer rights. The two classes undo their change in the destructor, while
 * the file functions throw when a step fails, so a broken setup is not taken for a result.
 * asUnprivileged builds on inChild and dropRoot, since a process that gave up root cannot take it
 * back.
 */
#include "tTestHelpers.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace storage::test {

// mkdtemp writes the final name over the X characters, so it needs a writable buffer.
TTempDir::TTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quenvar-storage-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  m_path = pattern;
}

TTempDir::~TTempDir() {
  // The error_code overloads keep file system errors from throwing out of the destructor.
  std::error_code error;
  // Tests may take permissions away; give them back so that everything can be removed.
  for (auto it = std::filesystem::recursive_directory_iterator(m_path, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    if (it->is_directory(error) && !it->is_symlink(error))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                   error);
  std::filesystem::remove_all(m_path, error);
}

TEnvVar::TEnvVar(std::string name, std::optional<std::string> value) : m_name(std::move(name)) {
  // The old value is copied before the change, which may invalidate the pointer from getenv. An
  // unset variable leaves m_old empty and is later unset again, not set to "".
  if (const char* old = std::getenv(m_name.c_str())) m_old = old;
  if (value)
    ::setenv(m_name.c_str(), value->c_str(), 1);
  else
    ::unsetenv(m_name.c_str());
}

TEnvVar::~TEnvVar() {
  if (m_old)
    ::setenv(m_name.c_str(), m_old->c_str(), 1);
  else
    ::unsetenv(m_name.c_str());
}

void writeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::string dataFile(std::string_view name) {
  return std::string(QUENVAR_TEST_DATA) + "/" + std::string(name);
}

unsigned fileMode(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) throw std::runtime_error("cannot stat " + path);
  return st.st_mode & 07777;
}

bool runningAsRoot() {
  return ::geteuid() == 0;
}

// _exit leaves out the exit handlers and stream flushing inherited from the parent. Death by a
// signal gives 128 plus its number, so signal 9 gives 137.
int inChild(const std::function<int()>& Action) {
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) ::_exit(Action());
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool dropRoot() {
  // The group goes first, because after setuid the right to change it is gone.
  return !runningAsRoot() || (::setgid(kNobody) == 0 && ::setuid(kNobody) == 0);
}

bool asUnprivileged(const std::function<bool()>& Action) {
  if (!runningAsRoot()) return Action();
  // Code 0 stands for true, 1 for false and 2 for rights that could not be dropped; a signal gives
  // more than 128 and throws too.
  const int code = inChild([&] { return !dropRoot() ? 2 : Action() ? 0 : 1; });
  if (code >= 2) throw std::runtime_error("the unprivileged run failed");
  return code == 0;
}

std::vector<std::string> strayEntries(const std::filesystem::path& folder, const std::vector<std::string>& expected) {
  std::vector<std::string> stray;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (std::find(expected.begin(), expected.end(), name) == expected.end()) stray.push_back(name);
  }
  std::sort(stray.begin(), stray.end());
  return stray;
}

}  // namespace storage::test
