#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A real Wayland compositor running headless for end-to-end tests, with XWayland where asked. It
// runs as an unprivileged user (nobody when the tests run as root: sway refuses root) with a
// runtime folder of its own, so that its sockets never meet another test's. Clients started
// through it run as the same user in the session's environment. The destructor ends the
// compositor and everything it or the test started in it, by process id.
class TWaylandSession {
 public:
  // sway (wlroots) with wtype for keys; GNOME's mutter with a keyboard made through its
  // RemoteDesktop D-Bus API (gnome_keyboard.py); KDE's KWin with one made through its fake-input
  // protocol (kwin_keyboard).
  enum class TCompositor { Sway, Mutter, KWin };

  explicit TWaylandSession(TCompositor Compositor, bool WithXwayland = true);
  ~TWaylandSession();
  TWaylandSession(const TWaylandSession&) = delete;
  TWaylandSession& operator=(const TWaylandSession&) = delete;

  // Empty once the compositor accepts clients; otherwise why it could not start.
  const std::string& Failure() const { return m_failure; }

  // What a client of the session sees: its runtime folder, WAYLAND_DISPLAY, DISPLAY (XWayland
  // only), a dead session bus (so no Qt program starts one that outlives the test) and a HOME.
  using TEnvironment = std::vector<std::pair<std::string, std::optional<std::string>>>;
  const TEnvironment& Environment() const { return m_environment; }
  // The same with these variables set or, where the value is missing, removed.
  TEnvironment EnvironmentWith(const TEnvironment& Changes) const;

  struct TOutput {
    int ExitCode = -1;
    std::string Text;
  };
  // Runs a client (wl-paste, xclip, ...) to its end, up to Seconds; returns its standard output.
  TOutput Run(const std::vector<std::string>& Args, const TEnvironment& Changes = {}, double Seconds = 10) const;
  // Starts a client in the background; it is ended with the session unless the test ends it.
  int Start(const std::vector<std::string>& Args, const TEnvironment& Changes = {}) const;
  // Presses one key combination on a virtual keyboard ("F5", "ctrl+c", "shift+Down") and waits
  // until the compositor has delivered it.
  void Press(const std::string& Keys) const;
  // Gives the focus to something else: another workspace on sway, a new X11 window elsewhere.
  void MoveFocusAway() const;
  // What a desktop matches a window to its menu entry by: a Wayland window's app_id is the entry's
  // name without ".desktop", an X11 window's class (of WM_CLASS) the entry's StartupWMClass.
  struct TDesktopEntry {
    std::string AppId;
    std::string WmClass;
  };
  // Whether a window that the desktop matches to Entry has the focus: on sway and KWin a Wayland
  // window, on mutter an X11 one (through XWayland).
  bool HasFocusedWindow(const TDesktopEntry& Entry) const;

 private:
  std::string startSway(bool WithXwayland);
  std::string startMutter(bool WithXwayland);
  std::string startKWin(bool WithXwayland);
  // Starts Program (after Runner) as a keyboard that reads key combinations a line and answers.
  std::string startKeyboard(const std::string& Program, const std::vector<std::string>& Runner);
  // What the environment of the compositor's first program, written to EnvFile, says; empty when
  // the compositor ended first.
  std::string waitForEnvironment(const std::string& EnvFile) const;
  void setVariable(const std::string& Name, const std::string& Value);
  void stop();

  TCompositor m_compositor;
  std::string m_folder;
  std::string m_runtime;
  std::string m_failure;
  int m_pid = -1;
  // mutter's or KWin's keyboard: its process, and the pipes that send it keys and read its answers.
  int m_keyboard = -1;
  int m_keysIn = -1;
  int m_keysOut = -1;
  TEnvironment m_environment;
  mutable std::vector<int> m_clients;
};
