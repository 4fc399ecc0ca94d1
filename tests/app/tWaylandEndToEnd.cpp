// The windows and the clipboard end to end on real Wayland compositors running headless: the
// built program started in the session as a user starts it, driven with a virtual keyboard and
// read back by other programs of the session (wl-paste, xclip).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tAppFolder.h"
#include "tWaylandSession.h"
#include "tXvfb.h"

namespace {

using TCompositor = TWaylandSession::TCompositor;

TRunOptions inSession(const TWaylandSession& Session, const TWaylandSession::TEnvironment& Changes = {}) {
  TRunOptions options;
  options.AsUnprivileged = true;
  options.Environment = Session.EnvironmentWith(Changes);
  // A sanitizer build records whole allocation stacks, so that the leak suppressions can tell
  // Mesa's driver, which the fast unwinder does not reach, from the program. Other builds ignore it.
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  const std::string given = sanitizer && *sanitizer ? std::string(sanitizer) + ":" : "";
  options.Environment.emplace_back("ASAN_OPTIONS", given + "fast_unwind_on_malloc=0");
  return options;
}

// The built menu entry, by whose names the desktop matches the window to it; read once, as the
// tests poll with it.
const TWaylandSession::TDesktopEntry& quenvarEntry() {
  static const TWaylandSession::TDesktopEntry entry = [] {
    std::ifstream file(QUENVAR_DESKTOP_FILE);
    std::ostringstream text;
    text << file.rdbuf();
    std::smatch wmClass;
    const std::string lines = text.str();
    std::regex_search(lines, wmClass, std::regex("(?:^|\\n)StartupWMClass=(.*)\\n"));
    return TWaylandSession::TDesktopEntry{std::filesystem::path(QUENVAR_DESKTOP_FILE).stem().string(),
                                          wmClass[1].str()};
  }();
  return entry;
}

bool running(int Pid) {
  return waitpid(Pid, nullptr, WNOHANG) == 0;
}

// What wl-paste with Args prints. KWin never answers a reader of an empty clipboard: a reader that
// waits longer than a moment has found nothing.
TWaylandSession::TOutput paste(const TWaylandSession& Session, std::vector<std::string> Args) {
  Args.insert(Args.begin(), "wl-paste");
  return Session.Run(Args, {}, 2);
}

// What wl-paste reads of the clipboard ("") or the primary selection ("--primary"): the text, and
// the formats offered beyond plain text and the password manager hint, which must be "secret".
struct TSelection {
  std::string Text;
  std::string Problems;
};

// The names of plain text, and the X11 selection targets that a compositor passes on from an X11
// owner (XWayland), which every owner has.
const std::string kPlainText[] = {
    "text/plain",  "text/plain;charset=utf-8", "UTF8_STRING", "STRING", "TEXT", "TARGETS", "MULTIPLE", "TIMESTAMP",
    "SAVE_TARGETS"};

TSelection readSelection(const TWaylandSession& Session, const std::string& Which) {
  std::vector<std::string> args{"-n"};
  if (!Which.empty()) args.push_back(Which);
  TSelection selection;
  selection.Text = paste(Session, args).Text;
  std::vector<std::string> types = args;
  types.push_back("--list-types");
  bool hinted = false;
  std::string list = paste(Session, types).Text;
  for (size_t start = 0, end; start < list.size(); start = end + 1) {
    end = list.find('\n', start);
    if (end == std::string::npos) end = list.size();
    const std::string type = list.substr(start, end - start);
    if (type == "x-kde-passwordManagerHint")
      hinted = true;
    else if (std::find(std::begin(kPlainText), std::end(kPlainText), type) == std::end(kPlainText))
      selection.Problems += type + "\n";
  }
  std::vector<std::string> hint = args;
  hint.insert(hint.end(), {"-t", "x-kde-passwordManagerHint"});
  if (!hinted || paste(Session, hint).Text != "secret") selection.Problems += "(no secret hint)\n";
  return selection;
}

// Settings.ini with Text, which the program, running as the session's user, may replace.
void writeSettings(const TAppFolder& App, const std::string& Text) {
  App.Write("Settings.ini", Text);
  std::filesystem::permissions(App.Path("Settings.ini"), std::filesystem::perms::all);
}

const char* nameOf(TCompositor Compositor) {
  switch (Compositor) {
    case TCompositor::Sway:
      return "sway";
    case TCompositor::Mutter:
      return "mutter";
    case TCompositor::KWin:
      break;
  }
  return "KWin";
}

size_t lineCount(const std::string& Text) {
  return Text.empty() ? 0 : 1 + static_cast<size_t>(std::count(Text.begin(), Text.end(), '\n'));
}

}  // namespace

// On sway and KWin the window speaks Wayland; on GNOME, which keeps what a Wayland window copied
// once the window has lost the focus, it goes through XWayland. Either way every copy and selection is
// secret plain text for Wayland programs, the window goes on, and a copy leaves the clipboard in
// time after the focus has moved to another window.
TEST(WaylandEndToEnd, WindowCopiesSecretPlainTextAndClearsItAfterTheFocusMovedAway) {
  for (const TCompositor compositor : {TCompositor::Sway, TCompositor::Mutter, TCompositor::KWin}) {
    SCOPED_TRACE(nameOf(compositor));
    TWaylandSession session(compositor);
    ASSERT_EQ(session.Failure(), "");
    TAppFolder app;
    writeSettings(app, "[General]\r\nClearClipboardAfter=3\r\n");
    // Generate, go on from Generate, where the keyboard starts, to the list, select it all and copy it. A loaded
    // compositor may report the new window active a moment before it passes it keys: a window
    // whose keys were all lost is started anew, twice at most.
    int pid = -1;
    TSelection clipboard;
    for (int attempt = 0; attempt < 3 && lineCount(clipboard.Text) != 5; ++attempt) {
      if (pid > 0) {
        ASSERT_TRUE(running(pid)) << "the window ended on its copy";
        kill(pid, SIGTERM);
        WaitForExit(pid, 10);
      }
      pid = app.Start({}, inSession(session));
      ASSERT_TRUE(WaitUntil([&] { return session.HasFocusedWindow(quenvarEntry()); }, 20))
          << "the main window did not appear";
      for (const char* keys : {"F5", "Tab", "ctrl+a", "ctrl+c"}) session.Press(keys);
      WaitUntil([&] { return lineCount((clipboard = readSelection(session, "")).Text) == 5; }, 10);
    }
    EXPECT_EQ(lineCount(clipboard.Text), 5u) << clipboard.Text;
    EXPECT_EQ(clipboard.Problems, "");
    ASSERT_TRUE(running(pid)) << "the window ended on its copy";

    // A selection made with the keyboard becomes the primary selection.
    session.Press("shift+Up");
    TSelection primary;
    WaitUntil([&] { return lineCount((primary = readSelection(session, "--primary")).Text) == 4; }, 10);
    EXPECT_EQ(lineCount(primary.Text), 4u) << primary.Text;
    EXPECT_EQ(primary.Problems, "");

    session.MoveFocusAway();
    EXPECT_TRUE(WaitUntil([&] { return !session.HasFocusedWindow(quenvarEntry()); }, 10));
    EXPECT_TRUE(WaitUntil(
        [&] {
          return paste(session, {"-n"}).ExitCode != 0 && paste(session, {"-n", "--primary"}).ExitCode != 0;
        },
        10))
        << "still on the clipboard: " << paste(session, {"-n"}).Text;
    ASSERT_TRUE(running(pid)) << "the window ended";
    kill(pid, SIGTERM);
    WaitForExit(pid, 10);
  }
}

// The clipboard server needs neither a window nor the focus where the compositor offers
// data-control (sway, KWin); on GNOME it goes through XWayland, or without one takes the focus for a
// moment with a small window. Either way the run returns once the text is on the clipboard.
TEST(WaylandEndToEnd, ClipboardRunDeliversUntilAnotherProgramTakesOver) {
  const struct {
    TCompositor Compositor;
    const char* Environment;
    bool WithXwayland;
    TWaylandSession::TEnvironment Changes;
  } rows[] = {
      {TCompositor::Sway, "XWayland", true, {}},
      {TCompositor::Sway, "QT_QPA_PLATFORM=wayland", true, {{"QT_QPA_PLATFORM", "wayland"}}},
      {TCompositor::Sway, "no X server", false, {}},
      {TCompositor::Mutter, "XWayland", true, {}},
      {TCompositor::Mutter, "QT_QPA_PLATFORM=wayland", true, {{"QT_QPA_PLATFORM", "wayland"}}},
      {TCompositor::Mutter, "no X server", false, {}},
      {TCompositor::KWin, "XWayland", true, {}},
      {TCompositor::KWin, "QT_QPA_PLATFORM=wayland", true, {{"QT_QPA_PLATFORM", "wayland"}}},
      {TCompositor::KWin, "no X server", false, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(nameOf(row.Compositor)) + ", " + row.Environment);
    TWaylandSession session(row.Compositor, row.WithXwayland);
    ASSERT_EQ(session.Failure(), "");
    // Another program's text first: GNOME takes a new one only with a newer serial of the focus.
    // On GNOME wl-copy and wl-paste each take the focus for a moment: one at a time.
    // On a loaded machine GNOME may refuse a copy whose focus came too late: copy again then.
    bool copied = false;
    for (int attempt = 0; attempt < 3 && !copied; ++attempt) {
      session.Start({"wl-copy", "--foreground", "before"});
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      copied = WaitUntil([&] { return paste(session, {"-n"}).Text == "before"; }, 6);
    }
    ASSERT_TRUE(copied) << "another program's text never reached the clipboard";
    TAppFolder app;
    const auto result = app.Run({"--clipboard"}, inSession(session, row.Changes));
    ASSERT_EQ(result.ExitCode, 0) << result.StandardError;
    const TSelection clipboard = readSelection(session, "");
    EXPECT_EQ(lineCount(clipboard.Text), 5u) << clipboard.Text;
    EXPECT_EQ(clipboard.Text.find("\r\n"), 10u) << "lines are joined by CR LF";
    EXPECT_EQ(clipboard.Problems, "");
    if (row.WithXwayland) {
      // X11 programs read it too, once one of them has the focus as a user's paste target has
      // (sway and KWin pass the clipboard to XWayland only then).
      session.Start({"xev"});
      std::string x11;
      WaitUntil(
          [&] {
            return (x11 = session.Run({"xclip", "-o", "-selection", "clipboard"}).Text) == clipboard.Text;
          },
          10);
      EXPECT_EQ(x11, clipboard.Text) << "as read by xclip";
    }

    ASSERT_EQ(ClipboardServersOf(app.Path("quenvar")).size(), 1u) << "the clipboard server should be running";
    const int other = session.Start({"wl-copy", "--foreground", "other"});
    EXPECT_TRUE(WaitUntil([&] { return ClipboardServersOf(app.Path("quenvar")).empty(); }, 10))
        << "the clipboard server should end once another program owns the clipboard";
    EXPECT_EQ(paste(session, {"-n"}).Text, "other");
    kill(other, SIGTERM);
  }
}

TEST(WaylandEndToEnd, ClipboardRunWithAClearingTimeEmptiesTheClipboard) {
  const struct {
    TCompositor Compositor;
    bool WithXwayland;
  } rows[] = {
      {TCompositor::Sway, true}, {TCompositor::Mutter, true}, {TCompositor::Mutter, false}, {TCompositor::KWin, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(nameOf(row.Compositor)) + (row.WithXwayland ? ", XWayland" : ", no X server"));
    TWaylandSession session(row.Compositor, row.WithXwayland);
    ASSERT_EQ(session.Failure(), "");
    TAppFolder app;
    const auto result = app.Run({"--clipboard", "--set", "ClearClipboardAfter=2"}, inSession(session));
    ASSERT_EQ(result.ExitCode, 0) << result.StandardError;
    EXPECT_EQ(lineCount(paste(session, {"-n"}).Text), 5u);
    EXPECT_TRUE(WaitUntil([&] { return ClipboardServersOf(app.Path("quenvar")).empty(); }, 10))
        << "the clipboard server should end when its time is up";
    // Empty, or (GNOME without XWayland, which puts back a copy of what its owner last offered)
    // holding empty text.
    EXPECT_EQ(paste(session, {"-n"}).Text, "");
  }
}

// With no compositor to reach and no X display, nothing can take the clipboard: the run says why
// and fails, and leaves no server behind.
TEST(WaylandEndToEnd, ClipboardRunThatCannotTakeTheClipboardFailsAndSaysWhy) {
  TWaylandSession session(TCompositor::Sway, /*WithXwayland=*/false);
  ASSERT_EQ(session.Failure(), "");
  TAppFolder app;
  const auto result = app.Run({"--clipboard"}, inSession(session, {{"WAYLAND_DISPLAY", "wayland-none"}}));
  EXPECT_EQ(result.ExitCode, 2);
  EXPECT_NE(result.StandardError.find("cannot connect to the Wayland compositor wayland-none"), std::string::npos)
      << result.StandardError;
  EXPECT_TRUE(ClipboardServersOf(app.Path("quenvar")).empty());
}

// The compositor places windows and tells no client where: the remembered position is kept for
// the next start on X11, even where the remembered size would not fit the screen there, while the
// size the window had is recorded.
TEST(WaylandEndToEnd, WindowKeepsTheRememberedPositionItCannotKnow) {
  TWaylandSession session(TCompositor::Sway);
  ASSERT_EQ(session.Failure(), "");
  TAppFolder app;
  writeSettings(app, "[General]\r\n[Location]\r\nMain=1,333,222,1200,700,0\r\n");
  const int pid = app.Start({}, inSession(session));
  ASSERT_TRUE(WaitUntil([&] { return session.HasFocusedWindow(quenvarEntry()); }, 20)) << "the main window did not appear";
  // Used for a while, so that the compositor has configured the window.
  for (const char* keys : {"F5", "F5", "alt+F4"}) session.Press(keys);
  ASSERT_EQ(WaitForExit(pid, 20), 0);
  const std::string settings = app.Read("Settings.ini");
  EXPECT_NE(settings.find("\r\nMain=1,333,222,"), std::string::npos) << settings;
}
