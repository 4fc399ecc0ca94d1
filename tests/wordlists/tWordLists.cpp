/*
 * Exercises the word list catalogue, name resolving and loading. The fixture tests change
 * process-wide folder settings, so SetUp saves the program's folder and TearDown puts it back.
 * Those that need real files build a temporary tree with makeFolder first, then point the settings
 * or ListWordLists at it. The plain LoadWordList tests touch no setting and read prepared files
 * under kData. The last test loads the lists the build made and checks them against their own
 * headers.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "storage/uTextFile.h"
#include "wordlists/uWordLists.h"

namespace fs = std::filesystem;

namespace {

const std::string kData = QUENVAR_TEST_DATA;

// Keeps the process-wide word lists folder from leaking between tests.
class WordListsTest : public ::testing::Test {
 protected:
  void SetUp() override { m_savedFolder = GetWordListsFolder(); }
  void TearDown() override {
    // The saved folder already ends with a separator or is empty, so setting it again stores it
    // unchanged.
    SetWordListsFolder(m_savedFolder);
    SetUserWordListsFolder("");
    // m_temp stays empty in tests that never call makeFolder, and nothing is removed for them.
    if (!m_temp.empty()) fs::remove_all(m_temp);
  }

  // A fresh folder holding the given files (a name ending in "/" makes a sub-folder).
  std::string makeFolder(const std::vector<std::string>& Entries) {
    // mkdtemp overwrites the six X in place, so the string must be writable and afterwards holds
    // the real path.
    std::string pattern = (fs::temp_directory_path() / "quenvar-wordlists-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    // Call makeFolder at most once in a test: m_temp remembers one folder, and TearDown removes
    // just that one.
    m_temp = pattern;
    for (const std::string& entry : Entries) {
      // The char8_t cast makes the path constructor read the bytes as UTF-8 whatever the locale,
      // which "Äpfel.wordlist" needs.
      const fs::path path = m_temp / fs::path(reinterpret_cast<const char8_t*>(entry.c_str()));
      if (entry.ends_with("/")) {
        fs::create_directories(path);
      } else {
        // An ofstream creates no folders, so "app/english.wordlist" needs "app" made first.
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "word\n";
      }
    }
    return m_temp.string();
  }

 private:
  std::string m_savedFolder;
  fs::path m_temp;
};

}  // namespace

TEST_F(WordListsTest, FolderGetsOneSeparatorUnlessItEndsWithOne) {
  const struct {
    const char* Folder;
    const char* Stored;
  } cases[] = {
      {"", ""},
      {"/opt/quenvar/Words", "/opt/quenvar/Words/"},
      {"/opt/quenvar/Words/", "/opt/quenvar/Words/"},
      {"C:\\Quenvar\\Words\\", "C:\\Quenvar\\Words\\"},
  };
  for (const auto& c : cases) {
    SetWordListsFolder(c.Folder);
    EXPECT_EQ(GetWordListsFolder(), c.Stored) << c.Folder;
  }
}

TEST_F(WordListsTest, NameFromPathStripsOnlyTheExactExtension) {
  const struct {
    const char* Path;
    const char* Name;
  } cases[] = {
      {"/w/english.wordlist", "english"},
      {"/w/en.basic.wordlist", "en.basic"},
      {"C:\\lists\\my.wordlist", "my"},
      {"C:english.wordlist", "english"},
      {"english.wordlist", "english"},
      {"/w/x.WordList", "/w/x.WordList"},
      {"/w/x.txt", "/w/x.txt"},
      {"/w/english.wordlist.bak", "/w/english.wordlist.bak"},
      {"/w.wordlist/readme", "/w.wordlist/readme"},
  };
  // A path without the exact extension comes back whole, folder included. Where it matches, just
  // the last extension goes ("en.basic" keeps its dot), and a drive colon ends the folder part as
  // a slash does.
  for (const auto& c : cases) EXPECT_EQ(WordListNameFromPath(c.Path), c.Name) << c.Path;
}

TEST_F(WordListsTest, ResolvesANameInTheFolderAndLeavesAPathAlone) {
  // A slash or backslash makes the argument a path; a dot does not, so "en.basic" still gets the
  // folder and the extension.
  SetWordListsFolder("/opt/quenvar/Words");
  EXPECT_EQ(WordListPathFromName("english"), "/opt/quenvar/Words/english.wordlist");
  EXPECT_EQ(ResolveWordList("english"), "/opt/quenvar/Words/english.wordlist");
  EXPECT_EQ(ResolveWordList("en.basic"), "/opt/quenvar/Words/en.basic.wordlist");
  EXPECT_EQ(ResolveWordList("C:\\lists\\my.txt"), "C:\\lists\\my.txt");
  EXPECT_EQ(ResolveWordList("lists/my.txt"), "lists/my.txt");
}

TEST_F(WordListsTest, CatalogueSortsNamesWithoutRegardToCase) {
  const std::string folder = makeFolder({"b.wordlist", "A.wordlist", "c.txt", "Banana.wordlist", "apple.wordlist",
                                         "Äpfel.wordlist", "cherry.WORDLIST.bak", "en.basic.wordlist"});
  // "Äpfel" sorts as if it began with a plain a: after "A", and before "apple" because f precedes
  // p in the third place. Plain byte order would put it last, after "en.basic".
  const std::vector<std::string> expected = {"A", "Äpfel", "apple", "b", "Banana", "en.basic"};

  // The stale entry shows that the result replaces the vector's content and is not appended to it.
  std::vector<std::string> names = {"stale"};
  ListWordLists(folder, names, true);
  EXPECT_EQ(names, expected);

  // Without sorting the order is left open, so both sides are put in byte order before they are
  // compared.
  ListWordLists(folder, names, false);
  std::sort(names.begin(), names.end());
  std::vector<std::string> expectedSet = expected;
  std::sort(expectedSet.begin(), expectedSet.end());
  EXPECT_EQ(names, expectedSet);

  SetWordListsFolder(folder);
  FillWordLists(names);
  EXPECT_EQ(names, expected);
}

// The user's own lists join the program's; on a name both have, the user's list is the one used.
TEST_F(WordListsTest, TheUsersOwnListsJoinTheCatalogueAndWinOnASharedName) {
  const std::string folder =
      makeFolder({"app/english.wordlist", "app/shared.wordlist", "own/shared.wordlist", "own/Mine.wordlist"});
  SetWordListsFolder(folder + "/app");
  SetUserWordListsFolder(folder + "/own");
  std::vector<std::string> names;
  FillWordLists(names);
  // "shared" lies in both folders but is listed once, and "Mine" is sorted in among the program's
  // names, not added after them.
  EXPECT_EQ(names, (std::vector<std::string>{"english", "Mine", "shared"}));
  EXPECT_EQ(ResolveWordList("shared"), folder + "/own/shared.wordlist");
  EXPECT_EQ(ResolveWordList("Mine"), folder + "/own/Mine.wordlist");
  EXPECT_EQ(ResolveWordList("english"), folder + "/app/english.wordlist");
  // A list in neither folder is named where the program's lists are, for the message.
  EXPECT_EQ(ResolveWordList("none"), folder + "/app/none.wordlist");

  // A user folder that does not exist adds nothing and raises no error; the refill also drops
  // "Mine" and goes back to the program's "shared".
  SetUserWordListsFolder(folder + "/missing");
  FillWordLists(names);
  EXPECT_EQ(names, (std::vector<std::string>{"english", "shared"}));
}

TEST_F(WordListsTest, CatalogueSkipsSubFoldersAndFolderEntries) {
  // The trailing slash makes "dir.wordlist" a folder, so a matching extension alone is not enough
  // to be listed.
  const std::string folder = makeFolder({"top.wordlist", "sub/inner.wordlist", "dir.wordlist/"});
  std::vector<std::string> names;
  ListWordLists(folder, names, true);
  EXPECT_EQ(names, std::vector<std::string>{"top"});
}

TEST_F(WordListsTest, OtherCaseExtensionIsListedUnderItsFullPath) {
  const std::string folder = makeFolder({"Mixed.WordList"});
  std::vector<std::string> names;
  ListWordLists(folder, names, true);
  // The full path is kept because a bare "Mixed" would resolve to "Mixed.wordlist", another file
  // name where case counts. ASSERT stops the test here, since names[0] is read below.
  ASSERT_EQ(names, std::vector<std::string>{folder + "/Mixed.WordList"});

  // The entry must still resolve when the folder setting points somewhere else.
  SetWordListsFolder("/elsewhere");
  EXPECT_EQ(ResolveWordList(names[0]), names[0]);
  EXPECT_TRUE(FileExists(ResolveWordList(names[0])));
}

TEST_F(WordListsTest, MissingOrUnsetFolderGivesAnEmptyCatalogue) {
  std::vector<std::string> names = {"stale"};
  ListWordLists("/nonexistent/quenvar/Words", names, true);
  EXPECT_TRUE(names.empty());

  names = {"stale"};
  // An unset folder stays an empty string without a separator, so it must not end up listing the
  // root folder.
  SetWordListsFolder("");
  FillWordLists(names);
  EXPECT_TRUE(names.empty());
}

TEST(LoadWordList, DropsHeaderAndBlankLinesAndTrimsWords) {
  const struct {
    const char* File;
    std::vector<std::string> Words;
  } cases[] = {
      {"wordlist_hash_line_after_header.wordlist", {"apple", "###", "### spaced", "banana"}},
      {"wordlist_header_after_blank.wordlist", {"### not a header"}},
      {"wordlist_header_and_blanks_only.wordlist", {}},
      {"wordlist_indented_header.wordlist", {"### indented", "apple"}},
      {"wordlist_bom_crlf.wordlist", {"apple", "ice cream"}},
      // Only codes 0 to 32 are trimmed: DEL and the no-break space belong to the word.
      {"wordlist_control_chars_at_ends.wordlist", {"apple", "\x7fpear\x7f", "\u00A0fig\u00A0", "kiwi"}},
  };
  // Some rows expect words that start with "###", so dropping lines by that prefix alone would
  // fail here.
  for (const auto& c : cases) {
    std::vector<std::string> words = {"stale"};
    LoadWordList(kData + "/" + c.File, words);
    EXPECT_EQ(words, c.Words) << c.File;
  }
}

TEST(LoadWordList, Utf16TwinsLoadTheSameWordsAsUtf8) {
  // The smiley lies above U+FFFF: in UTF-16 it is the pair D83D DE42, which must be joined into
  // one character of four UTF-8 bytes.
  const std::vector<std::string> expected = {"Straße", "čaj", "🙂 smile", "naïve"};
  for (const char* file : {"wordlist_utf8.wordlist", "wordlist_utf16le.wordlist", "wordlist_utf16be.wordlist"}) {
    std::vector<std::string> words;
    LoadWordList(kData + "/" + file, words);
    EXPECT_EQ(words, expected) << file;
  }
}

TEST(LoadWordList, UnreadableFileRaisesAnErrorNamingIt) {
  // kData is itself a folder, so the first path exists but cannot be read as a file; the second
  // does not exist.
  for (const std::string& path : {kData, kData + "/no_such_list.wordlist"}) {
    std::vector<std::string> words = {"stale"};
    try {
      LoadWordList(path, words);
      ADD_FAILURE() << "no error for " << path;
    } catch (const EFileError& e) {
      EXPECT_EQ(e.FileName(), path);
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    // The old words must be gone even though the call threw, so a caller cannot go on with the
    // previous list.
    EXPECT_TRUE(words.empty()) << path;
  }
}

// The lists the build makes from the Debian packages: the header the build writes must be read as
// a header, and the count it states must be what the program loads.
TEST(ShippedWordLists, LoadWithTheCountTheirHeaderStatesAndNoRepeatedWord) {
  std::vector<std::string> names;
  ListWordLists(QUENVAR_WORDS_DIR, names, true);
  // Names and order are compared exactly, so a list added to the build must be added here too.
  EXPECT_EQ(names, (std::vector<std::string>{"eff_large", "eff_short", "eff_short_prefix", "german", "portuguese_br"}));

  for (const std::string& name : names) {
    const std::string path = std::string(QUENVAR_WORDS_DIR) + "/" + name + ".wordlist";
    std::vector<std::string> words;
    LoadWordList(path, words);

    // The raw lines are read separately because LoadWordList drops the header that holds the
    // count.
    const std::vector<std::string> lines = SplitLines(ReadTextFile(path));
    const auto countLine = std::find_if(lines.begin(), lines.end(),
                                        [](const std::string& line) { return line.starts_with("### Words: "); });
    ASSERT_NE(countLine, lines.end()) << name;
    // "### Words: " is 11 characters long, so the number starts at index 11; "### Words: 7776"
    // gives 7776.
    EXPECT_EQ(std::stoul(countLine->substr(11)), words.size()) << name;
    // A set keeps one copy of each word, so a repeated word makes it smaller than the vector.
    EXPECT_EQ(std::set<std::string>(words.begin(), words.end()).size(), words.size()) << name;
    EXPECT_TRUE(std::none_of(words.begin(), words.end(), [](const std::string& w) { return w.starts_with("#"); }))
        << name;
  }
  std::vector<std::string> large;
  LoadWordList(std::string(QUENVAR_WORDS_DIR) + "/eff_large.wordlist", large);
  EXPECT_EQ(large.size(), 7776u);
  EXPECT_EQ(large.front(), "abacus");
}
