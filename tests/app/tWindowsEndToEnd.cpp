// The windows and the clipboard end to end, under a private X server: the built program started
// the way a user starts it, driven with xdotool, read back with xclip and from its files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tAppFolder.h"
#include "tXvfb.h"

namespace {

std::vector<std::string> splitLines(const std::string& Text, const std::string& Break) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = Text.find(Break, start)) != std::string::npos; start = end + Break.size())
    lines.push_back(Text.substr(start, end - start));
  lines.push_back(Text.substr(start));
  return lines;
}

// The id of the program's main window once it is mapped, or empty.
std::string waitForWindow(const TXvfb& X, const std::string& Title) {
  std::string id;
  WaitUntil(
      [&] {
        const auto found = X.Run({"xdotool", "search", "--onlyvisible", "--name", "^" + Title + "$"});
        id = found.ExitCode == 0 ? splitLines(found.Text, "\n").front() : "";
        return !id.empty();
      },
      20);
  return id;
}

// Waits for the window titled Title, focuses it and presses Keys there. Returns the window's id,
// or empty when it never appeared.
std::string pressInWindow(const TXvfb& X, const std::string& Title, const std::string& Keys) {
  const std::string window = waitForWindow(X, Title);
  if (window.empty()) return window;
  X.Run({"xdotool", "windowfocus", "--sync", window});
  X.Run({"xdotool", "key", Keys});
  return window;
}

// The errno of opening Path for reading as the user the program runs as in AsUnprivileged runs (the
// test's own user when it is not root), or 0 when it opens.
int openErrorAsUnprivileged(const std::string& Path) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(255);
    const int fd = open(Path.c_str(), O_RDONLY);
    _exit(fd >= 0 ? 0 : errno);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The width and height of a window.
std::pair<int, int> windowSize(const TXvfb& X, const std::string& Window) {
  const auto geometry = X.Run({"xdotool", "getwindowgeometry", "--shell", Window}).Text;
  int width = 600, height = 369;
  std::istringstream values(geometry);
  for (std::string line; std::getline(values, line);) {
    if (line.rfind("WIDTH=", 0) == 0) width = std::stoi(line.substr(6));
    if (line.rfind("HEIGHT=", 0) == 0) height = std::stoi(line.substr(7));
  }
  return {width, height};
}

// What the owner of Selection offers, when it is not the formats of plain text, the password
// manager hint and the targets every owner has: one line each.
std::string targetsBeyondSecretText(const TXvfb& X, const std::string& Selection) {
  const auto targets = X.Run({"xclip", "-o", "-selection", Selection, "-t", "TARGETS"});
  if (targets.ExitCode != 0) return "(no owner)";
  const std::vector<std::string> allowed = {"TARGETS",
                                            "MULTIPLE",
                                            "TIMESTAMP",
                                            "SAVE_TARGETS",
                                            "text/plain",
                                            "text/plain;charset=utf-8",
                                            "UTF8_STRING",
                                            "STRING",
                                            "TEXT",
                                            "COMPOUND_TEXT",
                                            ""};
  std::string beyond;
  bool hinted = false;
  for (const auto& target : splitLines(targets.Text, "\n")) {
    if (target == "x-kde-passwordManagerHint")
      hinted = true;
    else if (std::find(allowed.begin(), allowed.end(), target) == allowed.end())
      beyond += target + "\n";
  }
  if (!hinted) beyond += "(no x-kde-passwordManagerHint)\n";
  if (X.Run({"xclip", "-o", "-selection", Selection, "-t", "x-kde-passwordManagerHint"}).Text != "secret")
    beyond += "(the hint is not \"secret\")\n";
  return beyond;
}

std::string settingsWith(const std::string& GeneralLines) {
  return "[General]\r\n" + GeneralLines;
}

// What a window asks of the window manager: the functions and decorations of its Motif hints, and
// whether its smallest and largest sizes are the same.
struct TFrameRequest {
  bool Read = false;
  unsigned Functions = 0;    // 1 all, 2 resize, 4 move, 8 minimise, 16 maximise, 32 close
  unsigned Decorations = 0;  // 1 all, 32 minimise button, 64 maximise button
  bool FixedSize = false;
};

TFrameRequest frameRequest(const TXvfb& X, const std::string& Window) {
  TFrameRequest request;
  // _MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = flags, functions, decorations, input mode, status
  const std::string motif = X.Run({"xprop", "-id", Window, "_MOTIF_WM_HINTS"}).Text;
  unsigned flags = 0;
  if (const size_t equals = motif.find(" = "); equals != std::string::npos) {
    std::istringstream fields(motif.substr(equals + 3));
    char comma = 0;
    fields >> std::hex >> flags >> comma >> request.Functions >> comma >> request.Decorations;
    request.Read = !fields.fail();
  }
  if (!(flags & 1)) request.Functions = 1;  // no functions given: all of them
  if (!(flags & 2)) request.Decorations = 1;
  // WM_NORMAL_HINTS: "program specified minimum size: W by H", the same for the maximum.
  const std::string sizes = X.Run({"xprop", "-id", Window, "WM_NORMAL_HINTS"}).Text;
  const auto sizeAfter = [&sizes](const std::string& What) {
    const size_t at = sizes.find(What);
    return at == std::string::npos ? std::string()
                                   : sizes.substr(at + What.size(), sizes.find('\n', at) - at - What.size());
  };
  const std::string minimum = sizeAfter("minimum size: "), maximum = sizeAfter("maximum size: ");
  request.FixedSize = !minimum.empty() && minimum == maximum;
  return request;
}

}  // namespace

TEST(WindowsEndToEnd, GenerateShowsTheListAndClosingStoresTheControls) {
  TXvfb x;
  TAppFolder app;
  app.Write("Settings.ini", settingsWith("NumberOfPasswords=7\r\nPasswordLength=12\r\n"));
  const int pid = app.Start({}, x.Display());
  const std::string window = pressInWindow(x, "Quenvar", "F5");
  ASSERT_FALSE(window.empty()) << "the main window did not appear";

  // Select the list and copy it: click into the password list, Ctrl+A, Ctrl+C.
  const auto [width, height] = windowSize(x, window);
  x.Run({"xdotool", "mousemove", "--window", window, std::to_string(width * 4 / 5), std::to_string(height / 2), "click",
         "1"});
  x.Run({"xdotool", "key", "ctrl+a", "ctrl+c"});
  std::string copied;
  WaitUntil([&] { return !(copied = x.Run({"xclip", "-o", "-selection", "clipboard"}).Text).empty(); }, 10);
  const auto lines = splitLines(copied, "\n");
  ASSERT_EQ(lines.size(), 7u) << copied;
  for (const auto& line : lines) EXPECT_EQ(line.size(), 12u) << line;

  x.Run({"xdotool", "key", "alt+F4"});
  ASSERT_EQ(WaitForExit(pid, 20), 0);
  const std::string settings = app.Read("Settings.ini");
  EXPECT_NE(settings.find("GeneratorType=1\r\nPasswordLength=12\r\nNumberOfPasswords=7\r\n"), std::string::npos)
      << settings;
  EXPECT_NE(settings.find("\r\n[Location]\r\nMain=0,"), std::string::npos) << settings;
}

TEST(WindowsEndToEnd, EveryCopyAndSelectionFromTheWindowIsSecretPlainText) {
  TXvfb x;
  TAppFolder app;
  const int pid = app.Start({}, x.Display());
  const std::string window = pressInWindow(x, "Quenvar", "F5");
  ASSERT_FALSE(window.empty()) << "the main window did not appear";
  const auto [width, height] = windowSize(x, window);
  const std::string listX = std::to_string(width * 4 / 5);

  // Another program holds both selections until the window takes them.
  const auto takeSelections = [&] {
    return std::vector<int>{x.Start({"sh", "-c", "printf other | xclip -i -quiet -selection clipboard"}),
                            x.Start({"sh", "-c", "printf other | xclip -i -quiet -selection primary"})};
  };
  const auto release = [](const std::vector<int>& Others) {
    for (const int other : Others) {
      kill(other, SIGTERM);
      waitpid(other, nullptr, 0);
    }
  };
  const auto waitForOwner = [&](const std::string& Selection) {
    return WaitUntil(
        [&] {
          const std::string text = x.Run({"xclip", "-o", "-selection", Selection}).Text;
          return !text.empty() && text != "other";
        },
        10);
  };
  const std::vector<std::string> clickInList = {"mousemove", "--window", window, listX, std::to_string(height / 2),
                                                "click",     "1"};
  struct {
    const char* Path;
    std::vector<std::vector<std::string>> Steps;
    std::vector<std::string> Selections;
  } const paths[] = {
      {"Ctrl+A, Ctrl+C in the list", {clickInList, {"key", "ctrl+a", "ctrl+c"}}, {"clipboard"}},
      {"a mouse selection in the list",
       {clickInList,
        {"mousemove", "--window", window, std::to_string(width * 7 / 10), std::to_string(height / 6), "mousedown", "1"},
        {"mousemove", "--window", window, std::to_string(width * 9 / 10), std::to_string(height / 2), "mouseup", "1"}},
       {"primary"}},
      {"Ctrl+A, Ctrl+C in the text of a number box",
       {clickInList, {"key", "shift+Tab", "shift+Tab", "ctrl+a", "ctrl+c"}},
       {"clipboard", "primary"}},
  };
  for (const auto& path : paths) {
    SCOPED_TRACE(path.Path);
    const auto others = takeSelections();
    ASSERT_TRUE(WaitUntil([&] { return x.Run({"xclip", "-o", "-selection", "primary"}).Text == "other"; }, 10));
    for (const auto& step : path.Steps) {
      std::vector<std::string> command{"xdotool"};
      command.insert(command.end(), step.begin(), step.end());
      x.Run(command);
    }
    for (const auto& selection : path.Selections) {
      EXPECT_TRUE(waitForOwner(selection)) << selection << " was not taken";
      EXPECT_EQ(targetsBeyondSecretText(x, selection), "") << selection;
    }
    release(others);
  }

  x.Run({"xdotool", "key", "alt+F4"});
  EXPECT_EQ(WaitForExit(pid, 20), 0);
}

TEST(WindowsEndToEnd, ClipboardRunLeavesThePasswordsUntilAnotherProgramTakesOver) {
  TXvfb x;
  TAppFolder app;
  const auto result = app.Run({"--clipboard"}, false, x.Display());
  ASSERT_EQ(result.ExitCode, 0) << result.StandardError;

  const std::string text = x.Run({"xclip", "-o", "-selection", "clipboard"}).Text;
  const auto lines = splitLines(text, "\r\n");
  ASSERT_EQ(lines.size(), 5u) << text;
  for (const auto& line : lines) EXPECT_EQ(line.size(), 10u) << line;
  const std::string targets = x.Run({"xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"}).Text;
  EXPECT_NE(targets.find("x-kde-passwordManagerHint"), std::string::npos) << targets;
  EXPECT_EQ(x.Run({"xclip", "-o", "-selection", "clipboard", "-t", "x-kde-passwordManagerHint"}).Text, "secret");

  ASSERT_EQ(ClipboardServersOf(app.Path("quenvar")).size(), 1u) << "the clipboard server should be running";
  const int other = x.Start({"sh", "-c", "printf other | xclip -i -quiet -selection clipboard"});
  EXPECT_TRUE(WaitUntil([&] { return ProcessesOf(app.Path("quenvar")).empty(); }, 15))
      << "the clipboard server should end once another program owns the clipboard";
  EXPECT_EQ(x.Run({"xclip", "-o", "-selection", "clipboard"}).Text, "other");
  kill(other, SIGTERM);
  waitpid(other, nullptr, 0);
}

TEST(WindowsEndToEnd, ClipboardRunWithAClearingTimeEmptiesTheClipboardAndEnds) {
  TXvfb x;
  TAppFolder app;
  const auto result = app.Run({"--clipboard", "--set", "ClearClipboardAfter=5"}, false, x.Display());
  ASSERT_EQ(result.ExitCode, 0) << result.StandardError;

  // Served as without a time, until the time is up.
  const std::string text = x.Run({"xclip", "-o", "-selection", "clipboard"}).Text;
  const auto lines = splitLines(text, "\r\n");
  ASSERT_EQ(lines.size(), 5u) << text;
  for (const auto& line : lines) EXPECT_EQ(line.size(), 10u) << line;
  ASSERT_EQ(ClipboardServersOf(app.Path("quenvar")).size(), 1u) << "the clipboard server should be running";

  EXPECT_TRUE(WaitUntil([&] { return ProcessesOf(app.Path("quenvar")).empty(); }, 30))
      << "the clipboard server should end when its time is up";
  const auto after = x.Run({"xclip", "-o", "-selection", "clipboard"});
  EXPECT_EQ(after.Text, "");
  EXPECT_NE(after.ExitCode, 0) << "no program should own the clipboard any more";
  // A time given with --set is not saved.
  EXPECT_EQ(app.Read("Settings.ini").find("ClearClipboardAfter"), std::string::npos);
}

TEST(WindowsEndToEnd, ClipboardRunJoinsThePasswordsByTheLineBreakSetting) {
  TXvfb x;
  TAppFolder app;
  const auto result =
      app.Run({"--clipboard", "--set", "LineBreak=LF", "--set", "ClearClipboardAfter=2"}, false, x.Display());
  ASSERT_EQ(result.ExitCode, 0) << result.StandardError;

  const std::string text = x.Run({"xclip", "-o", "-selection", "clipboard"}).Text;
  EXPECT_EQ(text.find('\r'), std::string::npos) << text;
  const auto lines = splitLines(text, "\n");
  ASSERT_EQ(lines.size(), 5u) << text;
  for (const auto& line : lines) EXPECT_EQ(line.size(), 10u) << line;
  EXPECT_TRUE(WaitUntil([&] { return ProcessesOf(app.Path("quenvar")).empty(); }, 30))
      << "the clipboard server should end when its time is up";
}

TEST(WindowsEndToEnd, ClipboardServerHoldsNoneOfTheCallersDescriptorsAndHidesItsMemory) {
  TXvfb x;
  TAppFolder app;
  // As `sh -c "exec 7>&1; quenvar --clipboard" | cat`: the caller's pipe on a descriptor of its own.
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
  const int inherited = fcntl(fds[1], F_DUPFD, 7);
  ASSERT_GE(inherited, 7);
  close(fds[1]);
  const auto result = app.Run({"--clipboard"}, /*AsUnprivileged=*/true, x.Display());
  close(inherited);
  ASSERT_EQ(result.ExitCode, 0) << result.StandardError;
  const auto servers = ClipboardServersOf(app.Path("quenvar"));
  ASSERT_EQ(servers.size(), 1u) << "the clipboard server should be running";

  pollfd reader{fds[0], POLLIN, 0};
  char byte;
  EXPECT_TRUE(poll(&reader, 1, 10000) == 1 && read(fds[0], &byte, 1) == 0)
      << "the pipe should reach its end once the program has exited";
  close(fds[0]);

  // Not dumpable: its own user can read neither its memory nor its environment.
  const std::string proc = "/proc/" + std::to_string(servers.front());
  // The kernel refuses either at the file's owner or at the process check behind it.
  for (const char* file : {"/mem", "/environ"}) {
    const int error = openErrorAsUnprivileged(proc + file);
    EXPECT_TRUE(error == EACCES || error == EPERM) << file << ": " << error;
  }

  kill(servers.front(), SIGTERM);
  EXPECT_TRUE(WaitUntil([&] { return ProcessesOf(app.Path("quenvar")).empty(); }, 10));
}

// The window and a batch run hold passwords: their own user can neither read their memory nor
// trace them, and they leave no core file.
TEST(WindowsEndToEnd, WindowAndBatchRunKeepTheirMemoryPrivate) {
  TXvfb x;
  TAppFolder app;
  const auto expectPrivate = [&](int Pid) {
    const std::string proc = "/proc/" + std::to_string(Pid);
    for (const char* file : {"/mem", "/environ"}) {
      const int error = openErrorAsUnprivileged(proc + file);
      EXPECT_TRUE(error == EACCES || error == EPERM) << file << ": " << error;
    }
    // "Max core file size        0                    0                    bytes"
    std::ifstream limits(proc + "/limits");
    std::string line;
    while (std::getline(limits, line) && line.rfind("Max core file size", 0) != 0) {
    }
    std::istringstream fields(line.substr(std::string("Max core file size").size()));
    std::string soft, hard;
    fields >> soft >> hard;
    EXPECT_EQ(soft + " " + hard, "0 0") << line;
  };

  const int window = app.Start({}, x.Display(), /*AsUnprivileged=*/true);
  ASSERT_FALSE(waitForWindow(x, "Quenvar").empty()) << "the main window did not appear";
  expectPrivate(window);
  kill(window, SIGTERM);
  WaitForExit(window, 10);

  // A batch run waits with its list for a reader of the pipe it writes to.
  const std::string pipe = app.Path("list");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0666), 0);
  chmod(pipe.c_str(), 0666);
  const int batch = app.Start({"--file", pipe}, "", /*AsUnprivileged=*/true);
  ASSERT_TRUE(WaitUntil([&] { return WaitsForPipeReader(batch); }, 10)) << "the batch run should wait for a reader";
  expectPrivate(batch);
  std::ifstream list(pipe);
  std::string first;
  std::getline(list, first);
  EXPECT_EQ(first.size(), 11u) << "ten characters and CR";
  EXPECT_EQ(WaitForExit(batch, 10), 0);
}

TEST(WindowsEndToEnd, FixedSizeDialogsAskTheWindowManagerForNoMinimiseOrMaximiseButton) {
  TXvfb x;
  TAppFolder app;
  // The words page without a word list: Generate warns.
  app.Write("Settings.ini", settingsWith("GeneratorType=2\r\n"));
  const int pid = app.Start({}, x.Display());
  const std::string main = waitForWindow(x, "Quenvar");
  ASSERT_FALSE(main.empty()) << "the main window did not appear";
  const TFrameRequest resizable = frameRequest(x, main);
  EXPECT_FALSE(resizable.FixedSize);
  EXPECT_TRUE(resizable.Functions & (1 | 16)) << "the main window can be maximised";

  const auto check = [&](const std::string& Title) {
    SCOPED_TRACE(Title);
    const std::string window = waitForWindow(x, Title);
    ASSERT_FALSE(window.empty()) << "the window did not appear";
    const TFrameRequest request = frameRequest(x, window);
    EXPECT_TRUE(request.Read) << "no Motif hints";
    EXPECT_EQ(request.Functions & (1 | 8 | 16), 0u) << std::hex << request.Functions;
    EXPECT_NE(request.Functions & 32, 0u) << "no close function";
    EXPECT_EQ(request.Decorations & (1 | 32 | 64), 0u) << std::hex << request.Decorations;
    EXPECT_TRUE(request.FixedSize);
    x.Run({"xdotool", "windowfocus", "--sync", window});
    x.Run({"xdotool", "key", "Escape"});
  };
  pressInWindow(x, "Quenvar", "F5");
  check("Warning");
  pressInWindow(x, "Quenvar", "shift+F1");
  check("About");
  // File menu, then its second entry (Settings).
  x.Run({"xdotool", "windowfocus", "--sync", main});
  x.Run({"xdotool", "mousemove", "--window", main, "18", "10", "click", "1"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the menu opens
  x.Run({"xdotool", "key", "Down", "Down", "Return"});
  check("Settings");
  pressInWindow(x, "Quenvar", "alt+F4");
  EXPECT_EQ(WaitForExit(pid, 20), 0);
}

// Magnified three times, the 1280x1024 screen offers 341 points of height, less than the window's
// design: the window asks for no more than the screen has, so its title and menu stay in reach.
TEST(WindowsEndToEnd, MagnifiedWindowAsksForNoMoreHeightThanTheScreenHas) {
  TXvfb x;
  TAppFolder app;
  TRunOptions options;
  options.Display = x.Display();
  options.Environment = {{"QT_SCALE_FACTOR", "3"}};
  const int pid = app.Start({}, options);
  const std::string main = waitForWindow(x, "Quenvar");
  ASSERT_FALSE(main.empty()) << "the main window did not appear";
  // "program specified minimum size: W by H" and "height: H" of the window itself.
  const std::string hints = x.Run({"xprop", "-id", main, "WM_NORMAL_HINTS"}).Text;
  const size_t minimum = hints.find("minimum size: ");
  ASSERT_NE(minimum, std::string::npos) << hints;
  const int minimumHeight = std::stoi(hints.substr(hints.find(" by ", minimum) + 4));
  EXPECT_LE(minimumHeight, 1024) << hints;
  const std::string geometry = x.Run({"xwininfo", "-id", main}).Text;
  const size_t height = geometry.find("Height: ");
  ASSERT_NE(height, std::string::npos) << geometry;
  EXPECT_LE(std::stoi(geometry.substr(height + 8)), 1024) << geometry;
  pressInWindow(x, "Quenvar", "alt+F4");
  EXPECT_EQ(WaitForExit(pid, 20), 0);
}

// Without a display the window says why, in the language it would have spoken, and how to get
// passwords all the same.
TEST(WindowsEndToEnd, WithoutADisplayTheRunSaysWhyInItsLanguage) {
  TAppFolder app;
  app.AddShippedLanguages();
  struct {
    std::vector<std::string> Arguments;
    std::string Message;
  } const cases[] = {
      {{}, "The window cannot be shown: no display (DISPLAY is not set). Use --file PATH to write a list of passwords.\n"},
      {{"--LANG=de"}, "Das Fenster kann nicht angezeigt werden: no display (DISPLAY is not set). Mit --file PFAD "
                      "schreiben Sie eine Passwortliste in eine Datei.\n"},
  };
  for (const auto& c : cases) {
    const auto result = app.Run(c.Arguments);
    EXPECT_EQ(result.ExitCode, 4);
    EXPECT_EQ(result.StandardError, "quenvar: " + c.Message);
  }
}

// The box speaks the run's language, as the message on standard error does.
TEST(WindowsEndToEnd, BatchWarningIsAlsoShownInABoxWhereADisplayIsPresent) {
  struct {
    std::vector<std::string> Language;
    std::string Title;
  } const cases[] = {{{}, "Warning"}, {{"--LANG=he"}, "אזהרה"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Title);
    TXvfb x;
    TAppFolder app;
    app.AddShippedLanguages();
    app.Write("Settings.ini", settingsWith("UseLowerLetters=0\r\nUseUpperLetters=0\r\nUseDigits=0\r\n"));
    std::vector<std::string> arguments = {"--file", "out.txt"};
    arguments.insert(arguments.end(), c.Language.begin(), c.Language.end());
    const int pid = app.Start(arguments, x.Display());
    ASSERT_FALSE(pressInWindow(x, c.Title, "Return").empty()) << "the warning box did not appear";
    EXPECT_EQ(WaitForExit(pid, 20), 1);
    EXPECT_FALSE(app.Exists("out.txt"));
  }
}

TEST(WindowsEndToEnd, SettingsThatCannotBeSavedAreReportedInABoxWhenTheWindowCloses) {
  TXvfb x;
  TAppFolder app;
  std::filesystem::create_symlink("/dev/null", app.Path("Settings.ini"));
  const int pid = app.Start({}, x.Display());
  ASSERT_FALSE(pressInWindow(x, "Quenvar", "alt+F4").empty()) << "the main window did not appear";
  ASSERT_FALSE(pressInWindow(x, "Warning", "Return").empty())
      << "the warning about the unsaved settings did not appear";
  EXPECT_EQ(WaitForExit(pid, 20), 0);
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

TEST(WindowsEndToEnd, UnreadableSettingsAreReportedAndKeptWhileTheWindowGoesOn) {
  const struct {
    const char* Name;
    std::string Bytes;
    mode_t Mode;
  } cases[] = {
      {"without permission", settingsWith("PasswordLength=20\r\n"), 0},
      {"misspelled section", "[Genral]\r\nPasswordLength=20\r\n", 0644},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TXvfb x;
    TAppFolder app;
    app.Write("Settings.ini", c.Bytes);
    ASSERT_EQ(chmod(app.Path("Settings.ini").c_str(), c.Mode), 0);
    const int pid = app.Start({}, x.Display(), /*AsUnprivileged=*/true);
    ASSERT_FALSE(pressInWindow(x, "Warning", "Return").empty()) << "the warning about the settings file did not appear";

    ASSERT_FALSE(pressInWindow(x, "Quenvar", "alt+F4").empty()) << "the main window did not appear after the warning";
    EXPECT_EQ(WaitForExit(pid, 20), 0);
    ASSERT_EQ(chmod(app.Path("Settings.ini").c_str(), 0644), 0);
    EXPECT_EQ(app.Read("Settings.ini"), c.Bytes);
  }
}

TEST(WindowsEndToEnd, LangOnTheCommandLineTranslatesTheWindows) {
  TXvfb x;
  TAppFolder app;
  app.Write("Languages/Quenvar.de.po", ReadTestData("Languages/Quenvar.de.po"));
  const int pid = app.Start({"--LANG=de"}, x.Display());
  ASSERT_FALSE(pressInWindow(x, "Quenvar auf Deutsch", "alt+F4").empty()) << "no translated main window";
  EXPECT_EQ(WaitForExit(pid, 20), 0);
}

TEST(WindowsEndToEnd, UnreadableTranslationIsReportedAndTheWindowsGoOnInEnglish) {
  TXvfb x;
  TAppFolder app;
  app.Write("Languages/Quenvar.de.po", ReadTestData("Languages/Quenvar.de.po"));
  // The folder is listed, the file is not readable.
  ASSERT_EQ(chmod(app.Path("Languages").c_str(), 0755), 0);
  ASSERT_EQ(chmod(app.Path("Languages/Quenvar.de.po").c_str(), 0), 0);
  const int pid = app.Start({"--LANG=de"}, x.Display(), /*AsUnprivileged=*/true);
  ASSERT_FALSE(pressInWindow(x, "Warning", "Return").empty())
      << "the warning about the translation file did not appear";
  // The Language menu reads the same folder: the file is not told about twice (a second box would
  // come before the main window).
  ASSERT_FALSE(pressInWindow(x, "Quenvar", "alt+F4").empty())
      << "the English main window did not appear after the warning";
  EXPECT_EQ(WaitForExit(pid, 20), 0);
}
