// The installed program: the build installed with its own install rules into a throw-away root,
// as a package does, and run through the link in bin/ by an ordinary user with a fresh home.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tAppFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;
// The prefix the build was configured for: the folders of GNUInstallDirs and the completion's
// folder were decided for it.
const std::string kPrefix = QUENVAR_INSTALL_PREFIX;

// A folder of the install rules below the prefix, or as it stands when it is absolute.
std::string underPrefix(const std::string& Folder) {
  return Folder.starts_with('/') ? Folder : kPrefix + "/" + Folder;
}

// Every file and link below Folder, as paths relative to it; folders are not listed.
std::set<std::string> filesBelow(const fs::path& Folder) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(Folder))
    if (!entry.is_directory() || entry.is_symlink()) files.insert(entry.path().lexically_relative(Folder).string());
  return files;
}

std::string readWhole(const fs::path& File) {
  std::ifstream in(File, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + File.string());
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void writeWhole(const fs::path& File, const std::string& Bytes) {
  fs::create_directories(File.parent_path());
  std::ofstream(File, std::ios::binary) << Bytes;
}

// Hands a tree to the user the runs drop to, as if that user had made it.
void giveToNobody(const fs::path& Root) {
  if (geteuid() != 0) return;
  if (lchown(Root.c_str(), kNobody, kNobody) != 0) throw std::runtime_error("cannot chown " + Root.string());
  if (fs::is_directory(Root) && !fs::is_symlink(Root))
    for (const auto& entry : fs::recursive_directory_iterator(Root))
      if (lchown(entry.path().c_str(), kNobody, kNobody) != 0)
        throw std::runtime_error("cannot chown " + entry.path().string());
}

unsigned modeOf(const fs::path& File) {
  struct stat info {};
  return lstat(File.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// One installation per test: a temporary DESTDIR holding the tree, a work folder for the runs and
// a home folder of the ordinary user.
class InstalledQuenvar : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "quenvar-install-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    m_root = pattern;
    fs::permissions(m_root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    m_destDir = m_root / "dest";
    m_work = m_root / "work";
    m_home = m_work / "home";
    fs::create_directories(m_home);
    fs::create_directories(m_destDir);
    CopyLeakSuppressions(m_work);
    giveToNobody(m_work);

    TRunOptions install;
    install.WorkingFolder = m_root;
    install.Environment = {{"DESTDIR", m_destDir.string()}};
    const TRunResult result = RunProgram(QUENVAR_CMAKE, {"--install", QUENVAR_BUILD_DIR, "--prefix", kPrefix}, install);
    ASSERT_EQ(result.ExitCode, 0) << result.StandardOutput << result.StandardError;
  }

  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
  }

  fs::path Installed(const std::string& Folder) const { return m_destDir.string() + underPrefix(Folder); }
  fs::path AppDir() const { return Installed(QUENVAR_INSTALL_APPDIR); }
  fs::path Command() const { return Installed(QUENVAR_INSTALL_BINDIR) / "quenvar"; }

  // Runs the installed command as the ordinary user in the work folder, with the home folder as
  // HOME and XDG_CONFIG_HOME as given.
  TRunResult Run(const std::vector<std::string>& Args, const std::optional<std::string>& ConfigHome = {}) const {
    TRunOptions options;
    options.WorkingFolder = m_work;
    options.AsUnprivileged = true;
    options.Environment = {{"HOME", m_home.string()}, {"XDG_CONFIG_HOME", ConfigHome}};
    return RunProgram(Command(), Args, options);
  }

  fs::path m_root, m_destDir, m_work, m_home;
};

// The lines of a saved password list.
std::vector<std::string> savedLines(const std::string& Bytes) {
  std::vector<std::string> lines;
  for (size_t start = 0, end; start < Bytes.size(); start = end + 2) {
    end = Bytes.find("\r\n", start);
    if (end == std::string::npos) throw std::runtime_error("line without CR LF");
    lines.push_back(Bytes.substr(start, end - start));
  }
  return lines;
}

}  // namespace

TEST_F(InstalledQuenvar, EveryFileInItsPlaceAndTheProgramFindsItsDataThroughRelativeLinks) {
  // Nothing outside the prefix but the configuration folder (/etc for the prefix /usr), and in the
  // prefix only folders: the command's, the program's, share and, where the configuration lies in
  // the prefix, etc.
  const auto entriesOf = [](const fs::path& Folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder))
      names.insert(entry.path().filename().string() + (entry.is_directory() && !entry.is_symlink() ? "/" : ""));
    return names;
  };
  const auto firstFolder = [](const fs::path& Path) { return Path.relative_path().begin()->string() + "/"; };
  const std::string conf = QUENVAR_INSTALL_CONFDIR;
  const bool confInPrefix = !conf.starts_with('/');
  fs::path prefix = m_destDir;
  for (const auto& part : fs::path(kPrefix).relative_path()) {
    std::set<std::string> expected = {part.string() + "/"};
    if (prefix == m_destDir && !confInPrefix) expected.insert(firstFolder(conf));
    EXPECT_EQ(entriesOf(prefix), expected) << prefix;
    prefix /= part;
  }
  std::set<std::string> top = entriesOf(prefix);
  top.erase("share/");
  if (confInPrefix) top.erase(firstFolder(conf));
  EXPECT_EQ(top, (std::set<std::string>{"bin/", firstFolder(QUENVAR_INSTALL_APPDIR)}));
  EXPECT_EQ(filesBelow(Installed(QUENVAR_INSTALL_BINDIR)), std::set<std::string>{"quenvar"});

  // The program's folder holds the code and links to the data that every architecture shares and
  // to the configuration, so that the program finds everything beside itself as in the build tree.
  const fs::path built = fs::path(QUENVAR_EXE).parent_path();
  EXPECT_FALSE(fs::exists(built / "Storage.ini")) << "the build tree keeps the settings beside the program";
  const std::set<std::string> linked = {"Words", "Languages", "History.txt", "Storage.ini"};
  std::set<std::string> expected = linked;
  expected.insert({"quenvar", "libquenvar_ui.so"});
  EXPECT_EQ(filesBelow(AppDir()), expected);
  for (const std::string& name : linked) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(fs::is_symlink(AppDir() / name));
    EXPECT_TRUE(fs::read_symlink(AppDir() / name).is_relative());
    const fs::path home = name == "Storage.ini" ? Installed(QUENVAR_INSTALL_CONFDIR) : Installed(QUENVAR_INSTALL_DATADIR);
    EXPECT_EQ(fs::canonical(AppDir() / name), fs::canonical(home / name));
  }

  std::set<std::string> shared = {"History.txt"};
  for (const char* folder : {"Words", "Languages"})
    for (const std::string& file : filesBelow(built / folder)) shared.insert(std::string(folder) + "/" + file);
  for (const char* shipped : {"Words/eff_large.wordlist", "Languages/Quenvar.de.po", "Languages/Flags/de.png"})
    EXPECT_TRUE(shared.count(shipped)) << shipped;
  EXPECT_EQ(filesBelow(Installed(QUENVAR_INSTALL_DATADIR)), shared);
  EXPECT_EQ(filesBelow(Installed(QUENVAR_INSTALL_CONFDIR)), std::set<std::string>{"Storage.ini"});

  EXPECT_EQ(modeOf(AppDir() / "quenvar"), 0755u);
  EXPECT_EQ(modeOf(Installed(QUENVAR_INSTALL_DATADIR) / "History.txt"), 0644u);
  EXPECT_EQ(modeOf(Installed(QUENVAR_INSTALL_DATADIR) / "Words/eff_large.wordlist"), 0644u);
  EXPECT_EQ(readWhole(AppDir() / "Storage.ini"), "#USERCONFIG##APPVENDOR#/#APPNAME#\n");

  ASSERT_TRUE(fs::is_symlink(Command()));
  const fs::path target = fs::read_symlink(Command());
  EXPECT_TRUE(target.is_relative()) << target;
  EXPECT_EQ(fs::canonical(Command()), fs::canonical(AppDir() / "quenvar"));
}

// Software centres, docks and Wayland compositors find the program's files by its AppStream id: the
// menu entry, the metainfo and the icons are named after it, and each names the others by it.
TEST_F(InstalledQuenvar, MenuEntryMetainfoAndIconsCarryTheReverseDnsId) {
  const std::string id = "org.morlaq.quenvar";
  const fs::path share = Installed(QUENVAR_INSTALL_SHAREDIR);
  EXPECT_EQ(filesBelow(share / "applications"), std::set<std::string>{id + ".desktop"});
  EXPECT_EQ(filesBelow(share / "metainfo"), std::set<std::string>{id + ".metainfo.xml"});
  std::set<std::string> icons = {"scalable/apps/" + id + ".svg"};
  std::istringstream sizes(QUENVAR_ICON_SIZES);
  for (std::string size; sizes >> size;) icons.insert(size + "x" + size + "/apps/" + id + ".png");
  EXPECT_EQ(filesBelow(share / "icons/hicolor"), icons);

  // What a line of the menu entry, or the one element of the metainfo, says; "" when it is missing.
  const auto found = [](const std::string& Text, const std::string& Pattern) {
    std::smatch match;
    return std::regex_search(Text, match, std::regex(Pattern)) ? match[1].str() : std::string();
  };
  const std::string entry = readWhole(share / "applications" / (id + ".desktop"));
  EXPECT_EQ(found(entry, "(?:^|\\n)Icon=(.*)\\n"), id);
  const std::string metainfo = readWhole(share / "metainfo" / (id + ".metainfo.xml"));
  EXPECT_EQ(found(metainfo, "<id>([^<]*)</id>"), id);
  EXPECT_EQ(found(metainfo, "<launchable type=\"desktop-id\">([^<]*)</launchable>"), id + ".desktop");
}

TEST_F(InstalledQuenvar, SettingsLiveInTheUsersConfigFolder) {
  auto result = Run({"--file", "out.txt"});
  ASSERT_EQ(result.ExitCode, 0) << result.StandardError;
  EXPECT_EQ(result.StandardError, "");
  EXPECT_EQ(savedLines(readWhole(m_work / "out.txt")).size(), 5u);
  EXPECT_EQ(readWhole(m_home / ".config/Morlaq/Quenvar/Settings.ini"), ReadTestData("settings_default.ini"));
  EXPECT_FALSE(fs::exists(AppDir() / "Settings.ini"));

  const fs::path config = m_work / "xdg";
  result = Run({"--file", "out.txt"}, config.string());
  ASSERT_EQ(result.ExitCode, 0) << result.StandardError;
  EXPECT_EQ(readWhole(config / "Morlaq/Quenvar/Settings.ini"), ReadTestData("settings_default.ini"));

  // Settings found there are used; a relative XDG_CONFIG_HOME is no folder and means ~/.config.
  writeWhole(m_home / ".config/Morlaq/Quenvar/Settings.ini", "[General]\r\nNumberOfPasswords=2\r\n");
  giveToNobody(m_home);
  result = Run({"--file", "out.txt"}, "xdg");
  ASSERT_EQ(result.ExitCode, 0) << result.StandardError;
  EXPECT_EQ(savedLines(readWhole(m_work / "out.txt")).size(), 2u);
}

TEST_F(InstalledQuenvar, SettingsFolderThatCannotBeMadeIsReportedAndTheListDelivered) {
  const fs::path readOnly = m_work / "readonly";
  fs::create_directory(readOnly);
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const auto result = Run({"--file", "out.txt"}, readOnly.string());
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.StandardError, "quenvar: Cannot write file \"" +
                                      (readOnly / "Morlaq/Quenvar/Settings.ini").string() +
                                      "\": Permission denied. The settings of this run were not saved.\n");
  EXPECT_EQ(savedLines(readWhole(m_work / "out.txt")).size(), 5u);
}

TEST_F(InstalledQuenvar, FindsItsWordListsAndTranslationsBesideItself) {
  const fs::path settings = m_home / ".config/Morlaq/Quenvar/Settings.ini";
  writeWhole(settings,
             "[General]\r\nGeneratorType=2\r\nNumberOfWords=3\r\nWordDelimiter=\" \"\r\n"
             "WordListName=eff_large\r\n");
  giveToNobody(m_home);
  auto result = Run({"--file", "out.txt"});
  ASSERT_EQ(result.ExitCode, 0) << result.StandardError;
  std::set<std::string> words;
  std::istringstream list(readWhole(AppDir() / "Words/eff_large.wordlist"));
  for (std::string word; std::getline(list, word);) words.insert(word);
  const auto lines = savedLines(readWhole(m_work / "out.txt"));
  ASSERT_EQ(lines.size(), 5u);
  for (const std::string& line : lines) {
    std::istringstream tokens(line);
    int count = 0;
    for (std::string token; tokens >> token; ++count) EXPECT_TRUE(words.count(token)) << token;
    EXPECT_EQ(count, 3) << line;
  }

  writeWhole(settings, "[General]\r\nUseLowerLetters=0\r\nUseUpperLetters=0\r\nUseDigits=0\r\n");
  giveToNobody(m_home);
  result = Run({"--file", "out.txt", "--LANG=de"});
  EXPECT_EQ(result.ExitCode, 1);
  // The installed German translation of the message (a one-line msgstr).
  const std::string po = readWhole(AppDir() / "Languages/Quenvar.de.po");
  const size_t entry = po.find("#: fmain.snopasswordcharacters\n");
  ASSERT_NE(entry, std::string::npos);
  const size_t text = po.find("msgstr \"", entry) + 8;
  const std::string german = po.substr(text, po.find("\"\n", text) - text);
  EXPECT_NE(german.find("Zeichen"), std::string::npos) << german;
  EXPECT_EQ(result.StandardError, "quenvar: " + german + "\n");
}

TEST_F(InstalledQuenvar, VersionAndHelpThroughTheLink) {
  auto result = Run({"--version"});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.StandardOutput, "Quenvar " QUENVAR_VERSION "\n");
  result = Run({"--help"});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_TRUE(result.StandardOutput.starts_with("Usage: quenvar")) << result.StandardOutput;
  EXPECT_FALSE(fs::exists(m_home / ".config"));
}
