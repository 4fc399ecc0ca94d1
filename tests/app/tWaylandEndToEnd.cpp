// The windows and the clipboard end to end on real Wayland compositors running headless: the
// built program started in the session as a user starts it, driven with a virtual keyboard and
// read back by other programs of the session (wl-paste, xclip).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <string>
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
  return options;
}

bool running(int Pid) {
  return waitpid(Pid, nullptr, WNOHANG) == 0;
}

// What wl-paste reads of the clipboard ("") or the primary selection ("--primary"): the text, and
// the formats offered beyond plain text and the password manager hint, which must be "secret".
struct TSelection {
  std::string Text;
  std::string Problems;
};

TSelection readSelection(const TWaylandSession& Session, const std::string& Which) {
  std::vector<std::string> paste{"wl-paste", "-n"};
  if (!Which.empty()) paste.push_back(Which);
  TSelection selection;
  selection.Text = Session.Run(paste).Text;
  std::vector<std::string> types = paste;
  types.push_back("--list-types");
  bool hinted = false;
  std::string list = Session.Run(types).Text;
  for (size_t start = 0, end; start < list.size(); start = end + 1) {
    end = list.find('\n', start);
    if (end == std::string::npos) end = list.size();
    const std::string type = list.substr(start, end - start);
    if (type == "x-kde-passwordManagerHint")
      hinted = true;
    else if (type != "text/plain" && type != "text/plain;charset=utf-8")
      selection.Problems += type + "\n";
  }
  std::vector<std::string> hint = paste;
  hint.insert(hint.end(), {"-t", "x-kde-passwordManagerHint"});
  if (!hinted || Session.Run(hint).Text != "secret") selection.Problems += "(no secret hint)\n";
  return selection;
}

size_t lineCount(const std::string& Text) {
  return Text.empty() ? 0 : 1 + static_cast<size_t>(std::count(Text.begin(), Text.end(), '\n'));
}

}  // namespace

TEST(WaylandEndToEnd, WindowCopiesAndSelectsSecretPlainTextAndGoesOn) {
  TWaylandSession session(TCompositor::Sway);
  ASSERT_EQ(session.Failure(), "");
  TAppFolder app;
  const int pid = app.Start({}, inSession(session));
  ASSERT_TRUE(WaitUntil([&] { return session.HasWindow("quenvar"); }, 20)) << "the main window did not appear";

  // Generate, go back from the first control to the list, select it all and copy it.
  for (const char* keys : {"F5", "shift+Tab", "ctrl+a", "ctrl+c"}) session.Press(keys);
  TSelection clipboard;
  WaitUntil([&] { return lineCount((clipboard = readSelection(session, "")).Text) == 5; }, 10);
  EXPECT_EQ(lineCount(clipboard.Text), 5u) << clipboard.Text;
  EXPECT_EQ(clipboard.Problems, "");
  ASSERT_TRUE(running(pid)) << "the window ended on its copy";

  // A selection made with the keyboard becomes the primary selection.
  session.Press("shift+Up");
  TSelection primary;
  WaitUntil([&] { return lineCount((primary = readSelection(session, "--primary")).Text) == 4; }, 10);
  EXPECT_EQ(lineCount(primary.Text), 4u) << primary.Text;
  EXPECT_EQ(primary.Problems, "");
  ASSERT_TRUE(running(pid)) << "the window ended on its selection";

  session.Press("alt+F4");
  EXPECT_EQ(WaitForExit(pid, 20), 0);
}

// sway offers data-control: the clipboard server needs neither a window nor the focus, whether
// XWayland runs, Qt is told to use Wayland, or there is no X server at all.
TEST(WaylandEndToEnd, ClipboardRunDeliversOnSwayUntilAnotherProgramTakesOver) {
  const struct {
    const char* Environment;
    bool WithXwayland;
    TWaylandSession::TEnvironment Changes;
  } rows[] = {
      {"XWayland", true, {}},
      {"QT_QPA_PLATFORM=wayland", true, {{"QT_QPA_PLATFORM", "wayland"}}},
      {"no X server", false, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Environment);
    TWaylandSession session(TCompositor::Sway, row.WithXwayland);
    ASSERT_EQ(session.Failure(), "");
    TAppFolder app;
    const auto result = app.Run({"--clipboard"}, inSession(session, row.Changes));
    ASSERT_EQ(result.ExitCode, 0) << result.StandardError;
    const TSelection clipboard = readSelection(session, "");
    EXPECT_EQ(lineCount(clipboard.Text), 5u) << clipboard.Text;
    EXPECT_EQ(clipboard.Text.find("\r\n"), 10u) << "lines are joined by CR LF";
    EXPECT_EQ(clipboard.Problems, "");

    ASSERT_EQ(ClipboardServersOf(app.Path("quenvar")).size(), 1u) << "the clipboard server should be running";
    const int other = session.Start({"wl-copy", "--foreground", "other"});
    EXPECT_TRUE(WaitUntil([&] { return ClipboardServersOf(app.Path("quenvar")).empty(); }, 10))
        << "the clipboard server should end once another program owns the clipboard";
    EXPECT_EQ(session.Run({"wl-paste", "-n"}).Text, "other");
    kill(other, SIGTERM);
  }
}

TEST(WaylandEndToEnd, ClipboardRunWithAClearingTimeEmptiesTheClipboardOnSway) {
  TWaylandSession session(TCompositor::Sway);
  ASSERT_EQ(session.Failure(), "");
  TAppFolder app;
  const auto result = app.Run({"--clipboard", "--set", "ClearClipboardAfter=2"}, inSession(session));
  ASSERT_EQ(result.ExitCode, 0) << result.StandardError;
  EXPECT_EQ(lineCount(session.Run({"wl-paste", "-n"}).Text), 5u);
  EXPECT_TRUE(WaitUntil([&] { return ClipboardServersOf(app.Path("quenvar")).empty(); }, 10))
      << "the clipboard server should end when its time is up";
  const auto after = session.Run({"wl-paste", "-n"});
  EXPECT_NE(after.ExitCode, 0) << "the clipboard should be empty, not: " << after.Text;
}

// With no compositor to reach and no X display, nothing can take the clipboard: the run says why
// and fails, and leaves no server behind.
TEST(WaylandEndToEnd, ClipboardRunThatCannotTakeTheClipboardFailsAndSaysWhy) {
  TWaylandSession session(TCompositor::Sway, /*WithXwayland=*/false);
  ASSERT_EQ(session.Failure(), "");
  TAppFolder app;
  const auto result = app.Run({"--clipboard"}, inSession(session, {{"WAYLAND_DISPLAY", "wayland-none"}}));
  EXPECT_EQ(result.ExitCode, 2);
  EXPECT_NE(result.StandardError.find("no Wayland compositor"), std::string::npos) << result.StandardError;
  EXPECT_TRUE(ClipboardServersOf(app.Path("quenvar")).empty());
}
