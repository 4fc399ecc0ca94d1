/*
 * Checks the opening of files and addresses by running real shell scripts as the launcher and
 * reading the records they leave in a temporary folder. A script is either passed by path to
 * info::ShellOpenWith or named xdg-open and put first in PATH for ShellOpen and
 * ShellOpenWithMessage. The launcher is waited for only during a given moment: if it ends in time,
 * its status is the result, and if not, the call succeeds and a failure can be reported later.
 * Tests of the second kind poll for files or reports, since these arrive after the call has
 * returned.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "i18n/uResourceStrings.h"
#include "info/uShellUtils.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Scripts exit at once, so a long moment only guards against a slow machine.
constexpr std::chrono::milliseconds kPatient = 60s;

// Owns a fresh folder and deletes it with its contents. Declare it before a TCurrentFolder or
// TPathPrefix that points into it, so that those are undone first.
class TTempFolder {
 public:
  TTempFolder() {
    // mkdtemp replaces the six X characters in place, so it needs a writable string, and the real
    // path is known only afterwards.
    std::string pattern = (fs::temp_directory_path() / "quenvar-shell-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
  }
  ~TTempFolder() {
    // The overload with an error code doesn't throw on a failed removal; an exception leaving the
    // destructor would end the whole test program.
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
  }
  const fs::path& Path() const { return m_path; }
  std::string operator/(const std::string& Name) const { return (m_path / Name).string(); }

 private:
  fs::path m_path;
};

// The file is closed on return, which matters for scripts: a system may refuse to run a file that
// is still open for writing.
void writeFile(const std::string& Path, const std::string& Text) {
  std::ofstream file(Path, std::ios::binary);
  file << Text;
}

// A missing file gives an empty string, so a launcher that left no record shows up as a failed
// comparison.
std::string readFile(const std::string& Path) {
  std::ifstream file(Path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Launchers are small scripts that keep their records beside themselves.
std::string writeScript(const std::string& Path, const std::string& Body) {
  // $0 holds the path by which the script was started, so "here" doesn't depend on the working
  // folder. The execute permission comes from the chmod that follows, not from writeFile.
  writeFile(Path, "#!/bin/sh\nhere=$(dirname \"$0\")\n" + Body + "\n");
  ::chmod(Path.c_str(), 0755);
  return Path;
}

// Writes each argument on a line of "record" and, like xdg-open, fails on an argument that looks
// like an option.
std::string recordingLauncher(const std::string& Path) {
  // The record is appended to, so a test with several targets must remove it in between or expect
  // all the lines. Each argument is quoted, which keeps a name with spaces on one line.
  return writeScript(Path,
                     "for a; do printf '%s\\n' \"$a\" >> \"$here/record\"; done\n"
                     "case \"$1\" in -*) exit 1;; esac");
}

// Tries the condition at least once, then every 10 ms until about 30 s have passed. The steady
// clock keeps the limit independent of changes to the system time.
bool eventually(const std::function<bool()>& Condition) {
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!Condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// Changes the working folder of the whole process for one scope, for targets given as relative
// paths. The old folder is read in the initialiser, before the body switches.
class TCurrentFolder {
 public:
  explicit TCurrentFolder(const fs::path& Folder) : m_saved(fs::current_path()) { fs::current_path(Folder); }
  ~TCurrentFolder() { fs::current_path(m_saved); }

 private:
  fs::path m_saved;
};

// The folder goes in front, so its xdg-open is found before an installed one. The rest of PATH
// stays, because the scripts themselves call programs such as dirname, touch and sleep.
class TPathPrefix {
 public:
  explicit TPathPrefix(const std::string& Folder) {
    const char* path = std::getenv("PATH");
    m_saved = path ? path : "";
    ::setenv("PATH", (Folder + ":" + m_saved).c_str(), 1);
  }
  ~TPathPrefix() { ::setenv("PATH", m_saved.c_str(), 1); }

 private:
  std::string m_saved;
};

TEST(ShellOpen, PassesTheTargetIntactAsOneArgumentWithoutAShell) {
  TTempFolder folder;
  const std::string launcher = recordingLauncher(folder / "launcher");
  const std::string document = folder / "History.txt";
  const std::string nonAscii = folder / "Пароль ü 密码 (1).txt";
  writeFile(document, "x");
  writeFile(nonAscii, "x");
  // A shell reading this address would run the touch command and create "injected", so the absence
  // of that file at the end shows that no shell did.
  const std::string injection = "https://quenvar.morlaq.org/?q=a&b;$(touch " + (folder / "injected") + ")";
  const std::string targets[] = {
      document, nonAscii, folder.Path().string(), injection, "mailto:support@morlaq.org?subject=Quenvar",
  };
  for (const std::string& target : targets) {
    SCOPED_TRACE(target);
    // Without this, the second target would find the line of the first one in the record as well.
    fs::remove(folder / "record");
    EXPECT_TRUE(info::ShellOpenWith(launcher, target, kPatient));
    EXPECT_EQ(readFile(folder / "record"), target + "\n");
  }
  EXPECT_FALSE(fs::exists(folder / "injected"));
}

TEST(ShellOpen, TargetBeginningWithADashIsNotTakenForAnOption) {
  TTempFolder folder;
  const std::string launcher = recordingLauncher(folder / "launcher");
  writeFile(folder / "--help", "x");
  // The target is a relative name, so it exists only from inside this folder. The launcher fails
  // on a leading dash, hence the file has to arrive as "./--help".
  TCurrentFolder inside(folder.Path());
  EXPECT_TRUE(info::ShellOpenWith(launcher, "--help", kPatient));
  EXPECT_EQ(readFile(folder / "record"), "./--help\n");
}

TEST(ShellOpen, ResultIsTheLauncherExitStatus) {
  TTempFolder folder;
  const std::string target = folder.Path().string();
  // Written without writeScript, so it lacks the execute permission, and its "exit 0" must not
  // count.
  writeFile(folder / "not-executable", "#!/bin/sh\nexit 0\n");
  struct TCase {
    const char* Name;
    std::string Launcher;
    bool Expected;
  } cases[] = {
      {"exit 0", writeScript(folder / "ok", "exit 0"), true},
      {"exit 1", writeScript(folder / "fails", "exit 1"), false},
      {"exit 4", writeScript(folder / "action-failed", "exit 4"), false},
      {"killed", writeScript(folder / "killed", "kill -9 $$"), false},
      {"not executable", folder / "not-executable", false},
      {"missing", folder / "no-such-launcher", false},
      {"not in PATH", "quenvar-no-such-launcher", false},
  };
  // All these launchers end or fail to start within the patient moment, so the result is final:
  // true for status 0, false for another status, a signal or a failed start.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(info::ShellOpenWith(c.Launcher, target, kPatient), c.Expected);
  }
}

TEST(ShellOpen, MissingLocalTargetFailsWithoutStartingTheLauncher) {
  TTempFolder folder;
  const std::string launcher = writeScript(folder / "launcher", "touch \"$here/started\"");
  // The last target is this name followed by a null character and ".bak". Code that stopped at the
  // null would find the existing file and start the launcher.
  const std::string existing = folder / "exists.txt";
  writeFile(existing, "x");
  // The link itself exists but what it points to doesn't, so it has to count as missing.
  fs::create_symlink(folder / "gone", folder / "dangling");
  const std::string targets[] = {
      folder / "missing.txt",
      "quenvar-missing-relative.txt",
      "-quenvar-missing",
      "C:\\Quenvar\\History.txt",
      folder / "dangling",
      "",
      existing + std::string("\0.bak", 5),
  };
  for (const std::string& target : targets) {
    SCOPED_TRACE(target);
    EXPECT_FALSE(info::ShellOpenWith(launcher, target, kPatient));
  }
  EXPECT_FALSE(fs::exists(folder / "started"));
}

TEST(ShellOpen, LauncherStillRunningCountsAsSuccessAndIsReapedLater) {
  TTempFolder folder;
  // Ends with a failure status, but only once released, long after the moment.
  const std::string launcher = writeScript(folder / "slow",
                                           "echo $$ > \"$here/pid.tmp\" && mv \"$here/pid.tmp\" \"$here/pid\"\n"
                                           "while [ ! -e \"$here/release\" ]; do sleep 0.05; done\n"
                                           "exit 1");
  // After 100 ms the script is still waiting for "release", so the call returns true although the
  // script will end with status 1.
  EXPECT_TRUE(info::ShellOpenWith(launcher, folder.Path().string(), 100ms));

  // The script renames the finished file to "pid", so once that name exists the number is complete
  // and stoi can't meet an empty file.
  ASSERT_TRUE(eventually([&] { return fs::exists(folder / "pid"); }));
  const pid_t pid = std::stoi(readFile(folder / "pid"));
  writeFile(folder / "release", "");
  // A zombie still answers kill(pid, 0); a reaped process does not.
  EXPECT_TRUE(eventually([&] { return ::kill(pid, 0) == -1 && errno == ESRCH; }));
}

TEST(ShellOpen, LauncherGetsNullStreamsAndNoneOfOurDescriptors) {
  TTempFolder folder;
  const int ours = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(ours, 0);
  // dup2 leaves close-on-exec off on the copy, so the launcher would inherit 77 unless the
  // starting code prevents it. The fixed number tells the script where to look.
  ASSERT_EQ(::dup2(ours, 77), 77);
  // $$ stays the process number of the script even inside a command substitution. The links are
  // therefore those of the script, not of readlink, whose own output is a pipe.
  const std::string launcher =
      writeScript(folder / "launcher",
                  "streams=\"$(readlink /proc/$$/fd/0) $(readlink /proc/$$/fd/1) $(readlink /proc/$$/fd/2)\"\n"
                  "[ -e /proc/$$/fd/77 ] && streams=\"$streams leaked\"\n"
                  "printf '%s\\n' \"$streams\" > \"$here/record\"");
  const bool opened = info::ShellOpenWith(launcher, folder.Path().string(), kPatient);
  ::close(77);
  ::close(ours);
  EXPECT_TRUE(opened);
  EXPECT_EQ(readFile(folder / "record"), "/dev/null /dev/null /dev/null\n");
}

TEST(ShellOpen, OpensThroughXdgOpenFoundInPath) {
  TTempFolder folder;
  fs::create_directory(folder / "bin");
  recordingLauncher(folder / "bin/xdg-open");
  const std::string document = folder / "History.txt";
  writeFile(document, "x");
  TPathPrefix path(folder / "bin");

  EXPECT_TRUE(ShellOpen(document));
  int warnings = 0;
  EXPECT_TRUE(ShellOpenWithMessage(document, [&](const std::string&) { ++warnings; }));
  EXPECT_EQ(warnings, 0);
  // Both calls append to the same record, hence the document twice.
  EXPECT_EQ(readFile(folder / "bin/record"), document + "\n" + document + "\n");
}

// xdg-open without a browser gives up only after two seconds or so: a launcher that fails after
// the moment is reported then, once; one that ends well, or is still running, is not.
TEST(ShellOpen, LauncherFailingAfterTheMomentIsReportedThen) {
  TTempFolder folder;
  const struct {
    const char* Name;
    const char* Body;
    // Only an exit with a failure status is reported late. A signal after the moment is not,
    // although within the moment it makes the call return false.
    bool Reported;
  } cases[] = {
      {"gives up", "exit 3", true},
      {"opens", "exit 0", false},
      {"killed", "kill -TERM $$", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The script creates this file after its sleep, just before it ends. Waiting for it makes the
    // 300 ms below start near the end of the launcher, not at the call.
    const fs::path ending = folder / (std::string(c.Name) + ".ending");
    const std::string launcher =
        writeScript(folder / c.Name, "sleep 0.3; touch \"$here/" + ending.filename().string() + "\"; " + c.Body);
    // The count may be raised on another thread while this one polls it.
    std::atomic<int> reports = 0;
    EXPECT_TRUE(info::ShellOpenWith(launcher, folder.Path().string(), 50ms, [&] { ++reports; }));
    ASSERT_TRUE(eventually([&] { return fs::exists(ending); }));
    if (c.Reported) {
      EXPECT_TRUE(eventually([&] { return reports > 0; }));
    }
    std::this_thread::sleep_for(300ms);  // time enough for a wrong or a second report
    EXPECT_EQ(reports, c.Reported ? 1 : 0);
  }
}

TEST(ShellOpenWithMessage, LaterFailureGetsTheSameWarningOnTheWatchingThread) {
  TTempFolder folder;
  fs::create_directory(folder / "bin");
  // The script has to outlast the moment that ShellOpenWithMessage allows. Otherwise the failure
  // would go to the first callback and the call would return false.
  writeScript(folder / "bin/xdg-open", "sleep 1.5; exit 4");
  TPathPrefix path(folder / "bin");
  std::mutex guard;
  std::vector<std::string> now, later;
  const std::string address = "https://quenvar.morlaq.org/help";
  EXPECT_TRUE(ShellOpenWithMessage(
      address, [&](const std::string& text) { now.push_back(text); },
      [&](const std::string& text) {
        // This callback runs on the watching thread while the test reads the list. The first
        // callback runs during the call, so its list needs no lock.
        const std::lock_guard lock(guard);
        later.push_back(text);
      }));
  EXPECT_TRUE(now.empty());
  ASSERT_TRUE(eventually([&] {
    const std::lock_guard lock(guard);
    return !later.empty();
  }));
  const std::lock_guard lock(guard);
  EXPECT_EQ(later, std::vector<std::string>{"Could not open the following address:\r\n\r\n" + address});
}

TEST(ShellOpenWithMessage, FailureWarnsWithTheTargetExactlyAsPassedNamingFilesAndAddressesApart) {
  // The second path has a "..", which must appear in the message unresolved.
  const std::string targets[] = {"/nonexistent/Пароль ü/History.txt", "./no/../such file.txt"};
  for (const std::string& target : targets) {
    SCOPED_TRACE(target);
    std::vector<std::string> warnings;
    EXPECT_FALSE(ShellOpenWithMessage(target, [&](const std::string& text) { warnings.push_back(text); }));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Could not open the following file:\r\n\r\n" + target);
  }

  // An address that the launcher could not open is named as an address.
  TTempFolder folder;
  fs::create_directory(folder / "bin");
  writeScript(folder / "bin/xdg-open", "exit 4");
  {
    // The inner scope restores PATH before the translated text is tried.
    TPathPrefix path(folder / "bin");
    for (const std::string address : {"https://quenvar.morlaq.org/help", "mailto:help@morlaq.org"}) {
      std::vector<std::string> warnings;
      EXPECT_FALSE(ShellOpenWithMessage(address, [&](const std::string& text) { warnings.push_back(text); }));
      EXPECT_EQ(warnings, std::vector<std::string>{"Could not open the following address:\r\n\r\n" + address});
    }
  }

  ASSERT_TRUE(SetResString(rs::sShellOpenFileError, "Impossible d’ouvrir le fichier suivant :"));
  std::string warning;
  ShellOpenWithMessage(targets[0], [&](const std::string& text) { warning = text; });
  // The texts are shared by the whole program, so they are reset before the check and later tests
  // get the English ones.
  ResetResStrings();
  EXPECT_EQ(warning, "Impossible d’ouvrir le fichier suivant :\r\n\r\n" + targets[0]);
}

}  // namespace
