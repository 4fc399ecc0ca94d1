#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace storage::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TTempDir {
 public:
  TTempDir();
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;
  const std::string& path() const { return m_path; }
  std::string operator/(std::string_view name) const { return m_path + "/" + std::string(name); }

 private:
  std::string m_path;
};

// Sets (or, given nothing, unsets) an environment variable and puts the old value back.
class TEnvVar {
 public:
  TEnvVar(std::string name, std::optional<std::string> value);
  ~TEnvVar();
  TEnvVar(const TEnvVar&) = delete;
  TEnvVar& operator=(const TEnvVar&) = delete;

 private:
  std::string m_name;
  std::optional<std::string> m_old;
};

void writeFile(const std::string& path, std::string_view bytes);
std::string readFile(const std::string& path);
std::string dataFile(std::string_view name);
unsigned fileMode(const std::string& path);
bool runningAsRoot();

// Runs Action in a forked child, so that what it changes in the process (its user, its limits,
// its mounts) stays there, and returns what Action returned as the child's exit code.
int inChild(const std::function<int()>& Action);
// In a child: drops root rights to the user nobody, so that file permissions apply. True when
// done or when not running as root.
bool dropRoot();
constexpr unsigned kNobody = 65534;
// Runs Action as an unprivileged user (in a child process when the tests run as root); returns
// what Action returned.
bool asUnprivileged(const std::function<bool()>& Action);

// Entries of a folder other than the ones named, such as a temporary file left behind.
std::vector<std::string> strayEntries(const std::filesystem::path& folder, const std::vector<std::string>& expected);

// Test names for INSTANTIATE_TEST_SUITE_P from the Name of each row.
inline constexpr auto rowName = [](const auto& row) { return std::string(row.param.Name); };

}  // namespace storage::test
