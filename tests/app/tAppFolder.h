#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

// What one run of a program left: its exit code and what it wrote.
struct TRunResult {
  int ExitCode = -1;
  std::string StandardOutput;
  std::string StandardError;
};

struct TRunOptions {
  using TEnvironment = std::vector<std::pair<std::string, std::optional<std::string>>>;
  std::string WorkingFolder;  // also holds the captured output while the program runs
  // Variables to set, or to remove where the value is missing, after Display is applied.
  TEnvironment Environment;
  bool AsUnprivileged = false;  // drops root rights in the child, so that file permissions apply
  std::string Display;          // none when empty
};

// Runs Program to its end the way a script does, without a display unless one is named.
TRunResult RunProgram(const std::string& Program, const std::vector<std::string>& Args, const TRunOptions& Options);

// Copies the leak checker's suppressions into Folder, where a run without root rights reads them.
void CopyLeakSuppressions(const std::string& Folder);

// A throw-away application folder holding a copy of the built program, for running it end to end
// the way a user or a script does.
class TAppFolder {
 public:
  TAppFolder();
  ~TAppFolder();
  TAppFolder(const TAppFolder&) = delete;
  TAppFolder& operator=(const TAppFolder&) = delete;

  using TResult = TRunResult;
  // Runs the program in the folder (also its working folder) without a display, unless Display
  // names one. AsUnprivileged drops root rights in the child so that file permissions apply.
  TResult Run(const std::vector<std::string>& Args, bool AsUnprivileged = false, const std::string& Display = "") const;
  // Runs the program in the folder with Options (its working folder is the folder).
  TResult Run(const std::vector<std::string>& Args, TRunOptions Options) const;
  // Starts the program in the background with the given display; returns its process id.
  int Start(const std::vector<std::string>& Args, const std::string& Display, bool AsUnprivileged = false) const;
  int Start(const std::vector<std::string>& Args, const TRunOptions& Options) const;

  // Copies the translations and flags that the build puts beside the program into the folder.
  void AddShippedLanguages() const;

  std::string Path(const std::string& Name) const { return m_folder + "/" + Name; }
  void Write(const std::string& Name, const std::string& Bytes) const;
  std::string Read(const std::string& Name) const;
  bool Exists(const std::string& Name) const;
  unsigned Mode(const std::string& Name) const;

 private:
  std::string m_folder;
};

// Sets an environment variable of the test, and of the programs it starts, while it lives; a
// null Value removes the variable.
class TScopedVariable {
 public:
  TScopedVariable(const char* Name, const char* Value);
  ~TScopedVariable();
  TScopedVariable(const TScopedVariable&) = delete;
  TScopedVariable& operator=(const TScopedVariable&) = delete;

 private:
  const char* m_name;
  std::optional<std::string> m_old;
};

// Whether the process Pid waits in the opening of a pipe, or a write to it, for a reader.
bool WaitsForPipeReader(int Pid);

// Processes whose command line starts with Program (the clipboard server keeps its parent's).
std::vector<int> ProcessesOf(const std::string& Program);
// The clipboard servers started from the program at Program: each leads a session of its own.
std::vector<int> ClipboardServersOf(const std::string& Program);

// A fixture file of this test folder.
std::string ReadTestData(const std::string& Name);
