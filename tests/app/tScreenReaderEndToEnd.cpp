// The translated windows as a screen reader reads them: the built program started under a private
// X server with the shipped translations beside it, its accessible objects read from a private
// accessibility bus, keys typed with xdotool.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tAppFolder.h"
#include "tScreenReader.h"
#include "tXvfb.h"

namespace {

// What a shipped translation file says: the translated text by identifier, and the header fields.
struct TTranslationFile {
  std::map<std::string, std::string> Texts;
  std::map<std::string, std::string> Header;
};

// The text of a quoted line of a translation file, its C escapes resolved.
std::string quotedText(const std::string& Line) {
  const size_t first = Line.find('"'), last = Line.rfind('"');
  std::string text;
  for (size_t i = first + 1; i < last; ++i) {
    if (Line[i] != '\\' || i + 1 == last) {
      text += Line[i];
      continue;
    }
    const char escaped = Line[++i];
    text += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
  }
  return text;
}

TTranslationFile readTranslationFile(const std::string& Path) {
  TTranslationFile file;
  std::ifstream in(Path);
  std::string identifier, msgid, msgstr, *current = nullptr;
  const auto finish = [&] {
    if (current == &msgstr) {
      if (msgid.empty()) {
        std::istringstream fields(msgstr);
        for (std::string field; std::getline(fields, field);)
          if (const size_t colon = field.find(": "); colon != std::string::npos)
            file.Header[field.substr(0, colon)] = field.substr(colon + 2);
      } else if (!identifier.empty()) {
        file.Texts[identifier] = msgstr;
      }
    }
    identifier.clear(), msgid.clear(), msgstr.clear(), current = nullptr;
  };
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("#: ", 0) == 0) {
      finish();
      identifier = line.substr(3);
    } else if (line.rfind("msgid ", 0) == 0) {
      if (current == &msgstr) finish();
      msgid = quotedText(line), current = &msgid;
    } else if (line.rfind("msgstr ", 0) == 0) {
      msgstr = quotedText(line), current = &msgstr;
    } else if (line.rfind('"', 0) == 0 && current) {
      *current += quotedText(line);
    }
  }
  finish();
  return file;
}

// What the menu shows for each shipped translation file.
std::set<std::string> shippedLanguageCaptions(const TAppFolder& App) {
  std::set<std::string> captions;
  for (const auto& entry : std::filesystem::directory_iterator(App.Path("Languages")))
    if (entry.path().extension() == ".po") {
      const auto header = readTranslationFile(entry.path().string()).Header;
      captions.insert(header.at("X-Language-Name") + " - " + header.at("X-Language-Name-Native"));
    }
  return captions;
}

std::vector<std::string> namesOf(const std::vector<const TAccessible*>& Nodes) {
  std::vector<std::string> names;
  for (const TAccessible* node : Nodes) names.push_back(node->Name);
  return names;
}

// The entries of the menu bar's menu named Caption, separators left out.
std::vector<const TAccessible*> menuItems(const TAccessibleTree& Tree, const std::string& Caption) {
  std::vector<const TAccessible*> items;
  for (const TAccessible* bar : FindAll(Tree, "menu bar"))
    for (const TAccessible* menu : ChildrenOf(Tree, *bar))
      if (menu->Name == Caption)
        for (const TAccessible* popup : ChildrenOf(Tree, *menu))
          for (const TAccessible* item : ChildrenOf(Tree, *popup))
            if (item->Role == "menu item") items.push_back(item);
  return items;
}

std::vector<std::string> menuBarNames(const TAccessibleTree& Tree) {
  const auto bars = FindAll(Tree, "menu bar");
  return bars.size() == 1 ? namesOf(ChildrenOf(Tree, *bars.front())) : std::vector<std::string>{};
}

std::set<std::string> checkedNames(const std::vector<const TAccessible*>& Items) {
  std::set<std::string> names;
  for (const TAccessible* item : Items)
    if (item->Has("checked")) names.insert(item->Name);
  return names;
}

// The program's windows (dialogs and boxes included) as the screen reader lists them.
std::vector<const TAccessible*> windowsOf(const TAccessibleTree& Tree) {
  std::vector<const TAccessible*> windows;
  for (const auto& node : Tree)
    if (node.Parent == 0) windows.push_back(&node);
  return windows;
}

// Focuses the program's main window and presses Keys there.
void pressInMainWindow(const TXvfb& X, int Pid, const std::string& Keys) {
  const auto found = X.Run({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(Pid)});
  const std::string window = found.Text.substr(0, found.Text.find('\n'));
  ASSERT_FALSE(window.empty()) << "the program shows no window";
  X.Run({"xdotool", "windowfocus", "--sync", window});
  X.Run({"xdotool", "key", Keys});
}

}  // namespace

TEST(ScreenReaderEndToEnd, GermanWindowAndQtSaveDialogReadInGerman) {
  TXvfb x;
  TScreenReader reader(x);
  TAppFolder app;
  app.AddShippedLanguages();
  const TTranslationFile german = readTranslationFile(app.Path("Languages/Quenvar.de.po"));
  const auto text = [&](const std::string& Identifier) { return german.Texts.at(Identifier); };
  const int pid = app.Start({"--LANG=de"}, x.Display());
  const TAccessibleTree tree = reader.Read(pid);
  ASSERT_FALSE(tree.empty()) << "the program offers nothing on the accessibility bus";

  // One label and one check box of each tab page, whether the page is shown or not.
  const struct {
    const char* Role;
    const char* Identifier;
  } controls[] = {
      {"frame", "tformmain.caption"},
      {"page tab", "tformmain.tabsheet_characters.caption"},
      {"page tab", "tformmain.tabsheet_words.caption"},
      {"label", "tformmain.label_passwordlength.caption"},
      {"check box", "tformmain.cb_usedigits.caption"},
      {"label", "tformmain.label_numwords.caption"},
      {"check box", "tformmain.checkbox_addrandomdigitandsymbol.caption"},
      {"push button", "tformmain.actiongenerate.caption"},
  };
  for (const auto& control : controls)
    EXPECT_EQ(FindAll(tree, control.Role, text(control.Identifier)).size(), 1u)
        << control.Role << " \"" << text(control.Identifier) << "\" (" << control.Identifier << ")";
  EXPECT_EQ(menuBarNames(tree),
            (std::vector<std::string>{text("tformmain.mi_file.caption"), text("tformmain.mi_actions.caption"),
                                      text("tformmain.mi_language.caption"), text("tformmain.mi_helpmenu.caption")}));

  // Every shipped language is offered; the language was detected from --LANG, not picked, so the
  // automatic choice is the one checked.
  const auto languageItems = menuItems(tree, text("tformmain.mi_language.caption"));
  const auto names = namesOf(languageItems);
  std::set<std::string> offered(names.begin(), names.end());
  const std::set<std::string> shipped = shippedLanguageCaptions(app);
  ASSERT_EQ(shipped.size(), 14u);
  ASSERT_TRUE(shipped.count("German - Deutsch"));
  for (const auto& caption : shipped) EXPECT_TRUE(offered.count(caption)) << caption;
  EXPECT_TRUE(offered.count("Original (English)"));
  EXPECT_TRUE(offered.count("Autodetect"));
  EXPECT_EQ(checkedNames(languageItems), std::set<std::string>{"Autodetect"});

  // Qt's own save dialog speaks German too.
  pressInMainWindow(x, pid, "ctrl+s");
  const auto buttonsOfDialog = [](const TAccessibleTree& Tree) {
    std::set<std::string> buttons;
    for (const TAccessible* window : windowsOf(Tree))
      if (window->Role == "dialog")
        for (const TAccessible* button : FindAll(Tree, "push button"))
          if (IsWithin(Tree, *button, *window)) buttons.insert(button->Name);
    return buttons;
  };
  std::set<std::string> buttons;
  EXPECT_TRUE(WaitUntil(
      [&] {
        buttons = buttonsOfDialog(reader.Read(pid));
        return buttons.count("Speichern") && buttons.count("Abbrechen");
      },
      20))
      << "no save dialog with the buttons Speichern and Abbrechen";
  x.Run({"xdotool", "key", "Escape"});
  EXPECT_TRUE(WaitUntil([&] { return windowsOf(reader.Read(pid)).size() == 1; }, 20)) << "the dialog did not close";
  pressInMainWindow(x, pid, "alt+F4");
  EXPECT_EQ(WaitForExit(pid, 20), 0);
}

TEST(ScreenReaderEndToEnd, ArabicWindowIsLaidOutRightToLeft) {
  TXvfb x;
  TScreenReader reader(x);
  TAppFolder app;
  app.AddShippedLanguages();
  const struct {
    const char* Language;
    bool ListOnTheLeft;
  } cases[] = {{"ar", true}, {"de", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Language);
    const int pid = app.Start({std::string("--LANG=") + c.Language}, x.Display());
    const TAccessibleTree tree = reader.Read(pid);
    ASSERT_FALSE(tree.empty()) << "the program offers nothing on the accessibility bus";
    // The password list is the one text box of several lines.
    std::vector<const TAccessible*> lists;
    for (const TAccessible* box : FindAll(tree, "text"))
      if (box->Has("multi-line")) lists.push_back(box);
    const auto tabs = FindAll(tree, "page tab list");
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_EQ(tabs.size(), 1u);
    const TAccessible &list = *lists.front(), &parameters = *tabs.front();
    ASSERT_GT(list.Width, 0);
    if (c.ListOnTheLeft)
      EXPECT_LE(list.X + list.Width, parameters.X) << "list at " << list.X << ", parameters at " << parameters.X;
    else
      EXPECT_GE(list.X, parameters.X + parameters.Width) << "list at " << list.X << ", parameters at " << parameters.X;
    pressInMainWindow(x, pid, "alt+F4");
    EXPECT_EQ(WaitForExit(pid, 20), 0);
  }
}

TEST(ScreenReaderEndToEnd, LanguagePickedInTheMenuIsStoredAndTakesOverAtTheNextStart) {
  TXvfb x;
  TScreenReader reader(x);
  TAppFolder app;
  app.AddShippedLanguages();
  const TTranslationFile german = readTranslationFile(app.Path("Languages/Quenvar.de.po"));
  // An English user.
  const TScopedVariable all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", "en_US.UTF-8");

  int pid = app.Start({}, x.Display());
  TAccessibleTree tree = reader.Read(pid);
  ASSERT_EQ(menuBarNames(tree), (std::vector<std::string>{"File", "Actions", "Language", "Help"}));
  ASSERT_TRUE(reader.Activate(pid, "menu item", "German - Deutsch"));
  std::string message;
  EXPECT_TRUE(WaitUntil(
      [&] {
        for (const auto& node : reader.Read(pid))
          if (node.Role == "label" && node.Name.find("Language: German - Deutsch") != std::string::npos)
            message = node.Name;
        return !message.empty();
      },
      20))
      << "no box names the language";
  EXPECT_NE(message.find("restart"), std::string::npos) << message;
  EXPECT_TRUE(reader.Activate(pid, "push button", "OK"));
  EXPECT_TRUE(WaitUntil([&] { return windowsOf(reader.Read(pid)).size() == 1; }, 20)) << "the box did not close";
  pressInMainWindow(x, pid, "alt+F4");
  ASSERT_EQ(WaitForExit(pid, 20), 0);
  EXPECT_NE(app.Read("Settings.ini").find("\r\nLanguageCode=de\r\n"), std::string::npos) << app.Read("Settings.ini");

  pid = app.Start({}, x.Display());
  tree = reader.Read(pid);
  const std::string languageMenu = german.Texts.at("tformmain.mi_language.caption");
  EXPECT_EQ(menuBarNames(tree), (std::vector<std::string>{german.Texts.at("tformmain.mi_file.caption"),
                                                          german.Texts.at("tformmain.mi_actions.caption"), languageMenu,
                                                          german.Texts.at("tformmain.mi_helpmenu.caption")}));
  EXPECT_EQ(checkedNames(menuItems(tree, languageMenu)), std::set<std::string>{"German - Deutsch"});
  pressInMainWindow(x, pid, "alt+F4");
  EXPECT_EQ(WaitForExit(pid, 20), 0);
}
