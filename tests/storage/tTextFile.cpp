#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>

#include "storage/uTextFile.h"
#include "tTestHelpers.h"

using namespace storage::test;
using namespace std::string_literals;

namespace {

struct TDecodeCase {
  const char* Name;
  std::string Bytes;
  std::string Expected;
};

const TDecodeCase decodeCases[] = {
    {"Utf8Unchanged", "h\xC3\xA9llo\r\n", "h\xC3\xA9llo\r\n"},
    {"Utf8BomSkipped", "\xEF\xBB\xBFh\xC3\xA9", "h\xC3\xA9"},
    {"Utf8BomOnly", "\xEF\xBB\xBF", ""},
    {"InvalidUtf8PassesThrough", "\xFF\x41\xC3", "\xFF\x41\xC3"},
    // "A", euro sign, CR LF, U+1F600 as a surrogate pair.
    {"Utf16Le",
     "\xFF\xFE"
     "A\0\xAC\x20\r\0\n\0\x3D\xD8\x00\xDE"s,
     "A\xE2\x82\xAC\r\n\xF0\x9F\x98\x80"},
    {"Utf16Be",
     "\xFE\xFF"
     "\0A\x20\xAC\0\r\0\n\xD8\x3D\xDE\x00"s,
     "A\xE2\x82\xAC\r\n\xF0\x9F\x98\x80"},
    {"Utf16BomOnly", "\xFF\xFE", ""},
    {"LoneHighSurrogateThenLetter",
     "\xFF\xFE\x3D\xD8"
     "A\0"s,
     "\xEF\xBF\xBD"
     "A"},
    {"LoneLowSurrogate",
     "\xFF\xFE\x00\xDE"
     "B\0"s,
     "\xEF\xBF\xBD"
     "B"},
    {"HighSurrogateAtEnd",
     "\xFF\xFE"
     "A\0\x3D\xD8"s,
     "A\xEF\xBF\xBD"},
    {"OddTrailingByte",
     "\xFF\xFE"
     "A\0B"s,
     "A\xEF\xBF\xBD"},
    {"NulCharacterKept",
     "\xFF\xFE\0\0"
     "A\0"s,
     "\0A"s},
};

class DecodeText : public testing::TestWithParam<TDecodeCase> {};

TEST_P(DecodeText, GivesUtf8) {
  EXPECT_EQ(::DecodeText(GetParam().Bytes), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DecodeText, testing::ValuesIn(decodeCases), rowName);

struct TSplitCase {
  const char* Name;
  std::string Text;
  std::vector<std::string> Lines;
};

const TSplitCase splitCases[] = {
    {"Empty", "", {}},
    {"OneLineNoBreak", "abc", {"abc"}},
    {"FinalBreakAddsNoLine", "abc\r\n", {"abc"}},
    {"FinalCrAddsNoLine", "abc\r", {"abc"}},
    {"MixedBreaks", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
    {"OnlyABreak", "\n", {""}},
    {"EmptyLinesKept", "a\n\nb\r\n\r\nc", {"a", "", "b", "", "c"}},
    {"CrBeforeCrLf", "a\r\r\nb", {"a", "", "b"}},
    {"LfCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}},
    {"BlanksKept", " a \t\nb ", {" a \t", "b "}},
};

class SplitLines : public testing::TestWithParam<TSplitCase> {};

TEST_P(SplitLines, SplitsAtEveryKindOfBreak) {
  EXPECT_EQ(::SplitLines(GetParam().Text), GetParam().Lines);
}

TEST(SplitLinesOfNothing, GivesNoLines) {
  EXPECT_TRUE(::SplitLines(std::string_view()).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitLines, testing::ValuesIn(splitCases), rowName);

TEST(ReadFileBytes, ReadsEveryByteUnchanged) {
  TTempDir dir;
  const std::string bytes =
      "\xEF\xBB\xBF"
      "a\r\n\0b\xFF"s;
  writeFile(dir / "f.bin", bytes);
  EXPECT_EQ(ReadFileBytes(dir / "f.bin"), bytes);
  writeFile(dir / "empty", "");
  EXPECT_EQ(ReadFileBytes(dir / "empty"), "");
}

TEST(ReadFileBytes, ReadsFilesThatReportNoSize) {
  // Files under /proc report size 0 but have content.
  const std::string status = ReadFileBytes("/proc/self/status");
  EXPECT_NE(status.find("Name:"), std::string::npos);
  EXPECT_NE(status.find("VmRSS:"), std::string::npos);
}

TEST(ReadFileBytes, FailuresNameTheFileAndTheReason) {
  TTempDir dir;
  const std::string missing = dir / "missing.ini";
  try {
    ReadFileBytes(missing);
    FAIL() << "a missing file was read";
  } catch (const EFileError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot read file \"" + missing + "\": No such file or directory");
    EXPECT_EQ(e.FileName(), missing);
    EXPECT_EQ(e.ErrorCode(), ENOENT);
    EXPECT_EQ(e.Access(), EFileError::TAccess::Read);
  }
  EXPECT_STREQ(EFileError("/x/out.txt", EACCES, EFileError::TAccess::Write).what(),
               "Cannot write file \"/x/out.txt\": Permission denied");

  struct {
    std::string Path;
    int ErrorCode;
  } const failures[] = {
      {dir.path(), EISDIR},
      // A regular file that exists and opens but cannot be read, even by root.
      {"/proc/self/mem", EIO},
  };
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.Path);
    try {
      ReadTextFile(failure.Path);
      ADD_FAILURE() << "no error";
    } catch (const EFileError& e) {
      EXPECT_EQ(e.ErrorCode(), failure.ErrorCode);
      EXPECT_NE(std::string(e.what()).find('"' + failure.Path + '"'), std::string::npos) << e.what();
    }
  }
}

TEST(FileExists, CountsOnlyRegularFilesFollowingLinks) {
  TTempDir dir;
  writeFile(dir / "file", "x");
  writeFile(dir / "empty", "");
  std::filesystem::create_directory(dir / "folder");
  std::filesystem::create_symlink(dir / "file", dir / "link-to-file");
  std::filesystem::create_symlink(dir / "folder", dir / "link-to-folder");
  std::filesystem::create_symlink(dir / "gone", dir / "dangling-link");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);

  const std::pair<const char*, bool> cases[] = {
      {"file", true},     {"empty", true},           {"link-to-file", true},
      {"folder", false},  {"link-to-folder", false}, {"dangling-link", false},
      {"missing", false}, {"fifo", false},
  };
  for (const auto& [name, exists] : cases) EXPECT_EQ(FileExists(dir / name), exists) << name;
}

// Entries of a folder other than the ones named, such as a temporary file left behind.
std::vector<std::string> strayEntries(const std::filesystem::path& folder, const std::vector<std::string>& expected) {
  std::vector<std::string> stray;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (std::find(expected.begin(), expected.end(), name) == expected.end()) stray.push_back(name);
  }
  return stray;
}

class TUmask {
 public:
  explicit TUmask(mode_t mask) : m_old(::umask(mask)) {}
  ~TUmask() { ::umask(m_old); }

 private:
  mode_t m_old;
};

TEST(WriteFileAtomically, NewFileGetsContentAndModeFromUmask) {
  for (const auto& [mask, mode] : {std::pair{mode_t(022), 0644u}, std::pair{mode_t(077), 0600u}}) {
    TTempDir dir;
    TUmask umask(mask);
    ASSERT_TRUE(WriteFileAtomically(dir / "new.txt", "a\r\nb\r\n"));
    EXPECT_EQ(readFile(dir / "new.txt"), "a\r\nb\r\n");
    EXPECT_EQ(fileMode(dir / "new.txt"), mode);
    EXPECT_EQ(strayEntries(dir.path(), {"new.txt"}), std::vector<std::string>{});
  }
}

TEST(WriteFileAtomically, ReplacesAnExistingFileKeepingItsMode) {
  TTempDir dir;
  writeFile(dir / "old.txt", "a much longer old content that must not survive");
  ::chmod((dir / "old.txt").c_str(), 0640);
  ASSERT_TRUE(WriteFileAtomically(dir / "old.txt", "new"));
  EXPECT_EQ(readFile(dir / "old.txt"), "new");
  EXPECT_EQ(fileMode(dir / "old.txt"), 0640u);
  ASSERT_TRUE(WriteFileAtomically(dir / "old.txt", ""));
  EXPECT_EQ(readFile(dir / "old.txt"), "");
  EXPECT_EQ(strayEntries(dir.path(), {"old.txt"}), std::vector<std::string>{});
}

TEST(WriteFileAtomically, WritesThroughALink) {
  TTempDir dir;
  writeFile(dir / "real.txt", "old");
  std::filesystem::create_symlink(dir / "real.txt", dir / "link.txt");
  ASSERT_TRUE(WriteFileAtomically(dir / "link.txt", "new"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.txt"));
  EXPECT_EQ(readFile(dir / "real.txt"), "new");
}

TEST(WriteFileAtomically, FailureReturnsFalseAndLeavesNothingBehind) {
  TTempDir dir;
  std::filesystem::create_directory(dir / "folder");
  writeFile(dir / "folder/inside", "kept");
  EXPECT_FALSE(WriteFileAtomically(dir / "missing/f.txt", "x"));
  EXPECT_FALSE(WriteFileAtomically(dir / "folder", "x"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
  EXPECT_EQ(readFile(dir / "folder/inside"), "kept");
  EXPECT_EQ(strayEntries(dir.path(), {"folder"}), std::vector<std::string>{});
}

// Runs Action as an unprivileged user (in a child process when the tests run as root), so that
// file permissions apply; returns what Action returned.
bool asUnprivileged(const std::function<bool()>& Action) {
  if (!runningAsRoot()) return Action();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    ::_exit(Action() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 2) << "the unprivileged run failed";
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(WriteFileAtomically, RespectsThePermissionsOfTheFileAndItsFolder) {
  TTempDir dir;
  ::chmod(dir.path().c_str(), 0777);
  // A file the user made read-only is not replaced, although its folder would allow it.
  writeFile(dir / "frozen.ini", "old");
  ::chmod((dir / "frozen.ini").c_str(), 0444);
  EXPECT_FALSE(asUnprivileged([&] { return WriteFileAtomically(dir / "frozen.ini", "new"); }));
  EXPECT_EQ(readFile(dir / "frozen.ini"), "old");

  // A writable file in a folder where no new file can be made is written in place.
  std::filesystem::create_directory(dir / "locked");
  writeFile(dir / "locked/open.ini", "a longer old content");
  ::chmod((dir / "locked/open.ini").c_str(), 0666);
  ::chmod((dir / "locked").c_str(), 0555);
  EXPECT_TRUE(asUnprivileged([&] { return WriteFileAtomically(dir / "locked/open.ini", "new"); }));
  EXPECT_FALSE(asUnprivileged([&] { return WriteFileAtomically(dir / "locked/absent.ini", "new"); }));
  ::chmod((dir / "locked").c_str(), 0755);
  EXPECT_EQ(readFile(dir / "locked/open.ini"), "new");
  EXPECT_EQ(strayEntries(dir / "locked", {"open.ini"}), std::vector<std::string>{});
  EXPECT_EQ(strayEntries(dir.path(), {"frozen.ini", "locked"}), std::vector<std::string>{});
}

TEST(WriteFileAtomically, ADanglingLinkGetsItsTargetCreated) {
  TTempDir dir;
  std::filesystem::create_symlink("target.ini", dir / "link.ini");
  ASSERT_TRUE(WriteFileAtomically(dir / "link.ini", "new"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.ini"));
  EXPECT_EQ(readFile(dir / "target.ini"), "new");
}

}  // namespace
