// The translated windows as a screen reader reads them: the built program started under a private
// X server with the shipped translations beside it, its accessible objects read from a private
// accessibility bus, keys typed with xdotool.
#include <gtest/gtest.h>

#include <algorithm>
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
        // As a screen reader says a caption: without the "&" that marks its access key.
        std::string spoken;
        for (size_t i = 0; i < msgstr.size(); ++i) {
          if (msgstr[i] == '&' && i + 1 < msgstr.size()) ++i;
          spoken += msgstr[i];
        }
        file.Texts[identifier] = spoken;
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

// The objects that say they have the keyboard focus: the control first, then any part of it that
// says so too (a combo box's text field). The current page tab always says so; it is the control
// only when nothing else is. Panes (fillers) that hand their focus to a control, or stand behind
// one, are passed over, as a screen reader does.
std::vector<const TAccessible*> focusedObjects(const TAccessibleTree& Tree) {
  std::vector<const TAccessible*> focused;
  const TAccessible* tab = nullptr;
  for (const auto& node : Tree) {
    if (!node.Has("focused") || node.Role == "filler") continue;
    if (node.Role == "page tab")
      tab = &node;
    else if (node.Parent >= 0 && Tree[static_cast<size_t>(node.Parent)].Has("focused"))
      focused.push_back(&node);
    else
      focused.insert(focused.begin(), &node);
  }
  if (focused.empty() && tab) focused.push_back(tab);
  return focused;
}

// Presses Tab in the main window until the focus comes back to a control it had: at each step,
// the focused objects as the screen reader read them, the control first.
std::vector<std::vector<TAccessible>> tabThrough(const TXvfb& X, const TScreenReader& Reader, int Pid) {
  const auto key = [](const TAccessible& Node) {
    return Node.Role + "|" + Node.Name + "|" + std::to_string(Node.X) + "," + std::to_string(Node.Y);
  };
  std::vector<std::vector<TAccessible>> steps;
  std::set<std::string> seen;
  std::string previous;
  for (int step = 0; step < 40; ++step) {
    pressInMainWindow(X, Pid, "Tab");
    std::vector<TAccessible> focused;
    // The screen reader learns of the move a moment after the key.
    WaitUntil(
        [&] {
          const TAccessibleTree tree = Reader.Read(Pid);
          const auto objects = focusedObjects(tree);
          if (objects.empty() || key(*objects.front()) == previous) return false;
          focused.clear();
          for (const TAccessible* object : objects) focused.push_back(*object);
          return true;
        },
        10);
    if (focused.empty()) {
      ADD_FAILURE() << "Tab did not move the focus from " << previous;
      break;
    }
    previous = key(focused.front());
    if (!seen.insert(previous).second) break;
    steps.push_back(focused);
  }
  return steps;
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
  // The menu's own items speak German as well.
  EXPECT_TRUE(offered.count(text("ulanguages.soriginalenglish")));
  EXPECT_TRUE(offered.count(text("ulanguages.sautodetect")));
  EXPECT_EQ(checkedNames(languageItems), std::set<std::string>{text("ulanguages.sautodetect")});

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

TEST(ScreenReaderEndToEnd, EveryControlIsNamedInEnglishAndGerman) {
  TXvfb x;
  TScreenReader reader(x);
  TAppFolder app;
  app.AddShippedLanguages();
  const TTranslationFile german = readTranslationFile(app.Path("Languages/Quenvar.de.po"));
  // The controls as a screen reader reads them: by their own names and, where a label names them,
  // by that label's text.
  struct TText {
    const char* Identifier = nullptr;
    const char* English = "";
  };
  const TText passwordLength{"tformmain.label_passwordlength.caption", "Password length:"},
      customChars{"tformmain.label_usecustomchars.caption", "Use custom characters:"},
      customFormat{"tformmain.label_usecustomformat.caption", "Use custom format:"},
      numWords{"tformmain.label_numwords.caption", "Number of words:"},
      delimiter{"tformmain.label_worddelimiter.caption", "Word delimiter:"},
      wordList{"tformmain.label_wordlistname.caption", "Word list:"},
      numberOfPasswords{"tformmain.label7.caption", "Number of passwords:"};
  const struct {
    const char* Role;
    TText Name;
    TText Label;
  } controls[] = {
      // Named by their tool tips, and the password list by a text of its own.
      {"check box", {"tformmain.cb_usecustomchars.hint", "Use custom characters"}, {}},
      {"check box", {"tformmain.cb_usecustomformat.hint", "Use custom format"}, {}},
      {"push button", {"tformmain.speedbutton_selectwordlistfile.hint", "Select a word list file"}, {}},
      {"text", {"fmain.sgeneratedpasswords", "Generated passwords"}, {}},
      // Named by their labels: the empty combo boxes too, where a filled one is named by its text.
      {"spin button", passwordLength, passwordLength},
      {"text", customChars, customChars},
      {"combo box", customFormat, customFormat},
      {"spin button", numWords, numWords},
      {"text", delimiter, delimiter},
      {"combo box", wordList, wordList},
      {"spin button", numberOfPasswords, numberOfPasswords},
      {"check box",
       {"tformmain.cb_usedigits.caption", " 1234567890"},
       {"tformmain.label_usedigits.caption", "Use digits:"}},
      {"combo box", {"upasswordgenerator.soriginal", "Original"}, {"tformmain.label_wordcase.caption", "Word case:"}},
  };
  // English on the characters page, German on the words page.
  for (const char* language : {"en", "de"}) {
    SCOPED_TRACE(language);
    app.Write("Settings.ini",
              std::string("[General]\r\nGeneratorType=") + (language == std::string("en") ? "1" : "2") + "\r\n");
    // The shipped text, English where the translation has none.
    const auto text = [&](const TText& Text) {
      const auto found = Text.Identifier ? german.Texts.find(Text.Identifier) : german.Texts.end();
      return std::string(language) == "de" && found != german.Texts.end() ? found->second : std::string(Text.English);
    };
    const int pid = app.Start({std::string("--LANG=") + language}, x.Display());
    const TAccessibleTree tree = reader.Read(pid);
    ASSERT_FALSE(tree.empty()) << "the program offers nothing on the accessibility bus";
    for (const auto& control : controls) {
      const std::string name = text(control.Name);
      const auto found = FindAll(tree, control.Role, name);
      EXPECT_EQ(found.size(), 1u) << control.Role << " \"" << name << "\"";
      if (found.size() == 1) {
        EXPECT_EQ(found.front()->LabelledBy, text(control.Label)) << control.Role << " \"" << name << "\"";
      }
    }
    // Tab takes the focus through every control of the page shown and those below it, and the
    // screen reader names each, and each part of it that has the focus with it.
    bool reachedList = false;
    for (const auto& focused : tabThrough(x, reader, pid)) {
      for (const TAccessible& object : focused)
        EXPECT_FALSE(object.Name.empty()) << "a " << object.Role << " without a name, in a " << focused.front().Role
                                          << " named \"" << focused.front().Name << "\"";
      reachedList = reachedList || focused.front().Name == text({"fmain.sgeneratedpasswords", "Generated passwords"});
    }
    EXPECT_TRUE(reachedList) << "Tab never reached the password list";
    pressInMainWindow(x, pid, "alt+F4");
    EXPECT_EQ(WaitForExit(pid, 20), 0);
  }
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
