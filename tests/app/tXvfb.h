#pragma once
#include <string>
#include <vector>

// A private X server for end-to-end tests of the windows and the clipboard, started with -noreset
// so that it survives its clients coming and going.
class TXvfb {
 public:
  TXvfb();
  ~TXvfb();
  TXvfb(const TXvfb&) = delete;
  TXvfb& operator=(const TXvfb&) = delete;

  const std::string& Display() const { return m_display; }

  // Runs an X client (xdotool, xclip, ...) on this display; returns its standard output, or
  // nothing when it failed.
  struct TOutput {
    int ExitCode = -1;
    std::string Text;
  };
  TOutput Run(const std::vector<std::string>& Args) const;
  // Starts an X client in the background on this display; returns its process id.
  int Start(const std::vector<std::string>& Args) const;

 private:
  int m_pid = -1;
  std::string m_display;
};

// Waits up to Seconds for the process to end; returns its exit code, or -1 if it did not end
// (it is then killed).
int WaitForExit(int Pid, double Seconds);

// Polls Condition every 50 ms for up to Seconds.
template <typename Condition>
bool WaitUntil(Condition condition, double Seconds);

#include <chrono>
#include <thread>

template <typename Condition>
bool WaitUntil(Condition condition, double Seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return condition();
}
