/*
 * Checks decoding, line splitting, locked and unlocked reading, and the two ways of writing a
 * file: WriteFileAtomically, which returns false on failure, and WriteOutputFile, which throws.
 * The write tests look at the bytes, the mode, the inode or the entries left in the folder,
 * because a write can succeed and still lose a link, a mode or the old content. Tests that need
 * other rights, limits, mounts or a second process fork a child and judge it by its exit code or
 * by what it sends through a pipe. Cases that need root are skipped without it.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <thread>

#include "storage/uTextFile.h"
#include "tTestHelpers.h"

using namespace storage::test;
using namespace std::string_literals;

namespace {

// Both texts are std::string because UTF-16 data is full of NUL bytes.
struct TDecodeCase {
  const char* Name;
  std::string Bytes;
  std::string Expected;
};

// The bytes 3D D8 00 DE are the little-endian units D83D and DE00, which give 10000 + 3D * 400 +
// 200 = 1F600 in hexadecimal, in UTF-8 F0 9F 98 80. A lone surrogate or an odd last byte becomes
// U+FFFD, that is EF BF BD. Some literals are split because a hex escape takes in all hex digits
// that follow: "\xD8" joined with "A" would be one escape.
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

// CR LF is one break, while a CR or LF alone is one of its own. In "a\r\r\nb" the first CR ends
// "a" and the CR LF ends an empty line. A break at the end closes the last line and opens no new
// one, so "\n" is a single empty line and "" is none.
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
  // A default string_view has a null data pointer, unlike the empty string in the table.
  EXPECT_TRUE(::SplitLines(std::string_view()).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitLines, testing::ValuesIn(splitCases), rowName);

TEST(ReadFileBytes, ReadsEveryByteUnchanged) {
  TTempDir dir;
  // A byte order mark, a CR LF, a NUL and an invalid UTF-8 byte: any decoding or text handling on
  // the way would change one of them.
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
  // "Name:" opens the file and "VmRSS:" comes many lines later, so both are found only if reading
  // goes on although the reported size is 0.
  EXPECT_NE(status.find("Name:"), std::string::npos);
  EXPECT_NE(status.find("VmRSS:"), std::string::npos);
}

// The error carries the path, the system's error code and the kind of access, and its message is
// put together from these three. The write message is checked on an object made directly, without
// a failing write.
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

  // Both paths can be opened for reading, and the error comes from the read itself, so a check of
  // the open call alone would miss it.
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
      // ADD_FAILURE does not leave the test, so the other path is still tried.
      ADD_FAILURE() << "no error";
    } catch (const EFileError& e) {
      EXPECT_EQ(e.ErrorCode(), failure.ErrorCode);
      EXPECT_NE(std::string(e.what()).find('"' + failure.Path + '"'), std::string::npos) << e.what();
    }
  }
}

// Links are followed to what they name: a link to a file counts, while one to a folder or to
// nothing does not. The FIFO shows that being no folder is not enough.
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

// Changes the umask for a scope. The mask belongs to the whole process, and the system call
// returns the old one while setting the new, so one call in the constructor does both.
class TUmask {
 public:
  explicit TUmask(mode_t mask) : m_old(::umask(mask)) {}
  ~TUmask() { ::umask(m_old); }

 private:
  mode_t m_old;
};

TEST(WriteFileAtomically, NewFileGetsContentAndModeFromUmask) {
  // A new file gets 0666 without the bits of the mask: 022 leaves 0644 and 077 leaves 0600.
  for (const auto& [mask, mode] : {std::pair{mode_t(022), 0644u}, std::pair{mode_t(077), 0600u}}) {
    TTempDir dir;
    TUmask umask(mask);
    ASSERT_TRUE(WriteFileAtomically(dir / "new.txt", "a\r\nb\r\n"));
    EXPECT_EQ(readFile(dir / "new.txt"), "a\r\nb\r\n");
    EXPECT_EQ(fileMode(dir / "new.txt"), mode);
    EXPECT_EQ(strayEntries(dir.path(), {"new.txt"}), std::vector<std::string>{});
  }
}

// Mode 0640 is what a new file would not get under the common umask 022, so a mode that was not
// carried over shows. Writing no bytes is a valid write that leaves an empty file.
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

// Renaming a new file onto the link's own path would replace the link and leave real.txt with the
// old bytes. The link therefore has to be resolved first.
TEST(WriteFileAtomically, WritesThroughALink) {
  TTempDir dir;
  writeFile(dir / "real.txt", "old");
  std::filesystem::create_symlink(dir / "real.txt", dir / "link.txt");
  ASSERT_TRUE(WriteFileAtomically(dir / "link.txt", "new"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.txt"));
  EXPECT_EQ(readFile(dir / "real.txt"), "new");
}

// A missing parent folder is not created, and a folder in the place of the file is left alone with
// its content.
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

TEST(WriteFileAtomically, RespectsThePermissionsOfTheFileAndItsFolder) {
  TTempDir dir;
  ::chmod(dir.path().c_str(), 0777);
  // A file the user made read-only is not replaced, although its folder would allow it.
  writeFile(dir / "frozen.ini", "old");
  ::chmod((dir / "frozen.ini").c_str(), 0444);
  // asUnprivileged throws when the rights cannot be dropped, so a false here comes from the write
  // and not from a failed setup.
  EXPECT_FALSE(asUnprivileged([&] { return WriteFileAtomically(dir / "frozen.ini", "new"); }));
  EXPECT_EQ(readFile(dir / "frozen.ini"), "old");
  // Also for root, whom the system would let write it.
  std::string failure;
  EXPECT_FALSE(WriteFileAtomically(dir / "frozen.ini", "new", &failure));
  EXPECT_EQ(failure, "Cannot write file \"" + dir / "frozen.ini" + "\": Permission denied");
  EXPECT_EQ(readFile(dir / "frozen.ini"), "old");

  // A writable file in a folder where no new file can be made is written in place.
  std::filesystem::create_directory(dir / "locked");
  writeFile(dir / "locked/open.ini", "a longer old content");
  ::chmod((dir / "locked/open.ini").c_str(), 0666);
  ::chmod((dir / "locked").c_str(), 0555);
  // Mode 0555 forbids new entries in the folder, so no temporary file can be made beside open.ini,
  // which is itself writable. absent.ini would be a new entry and has to fail.
  EXPECT_TRUE(asUnprivileged([&] { return WriteFileAtomically(dir / "locked/open.ini", "new"); }));
  EXPECT_FALSE(asUnprivileged([&] { return WriteFileAtomically(dir / "locked/absent.ini", "new"); }));
  ::chmod((dir / "locked").c_str(), 0755);
  // The new text is shorter than the old, so writing in place must also cut the file.
  EXPECT_EQ(readFile(dir / "locked/open.ini"), "new");
  EXPECT_EQ(strayEntries(dir / "locked", {"open.ini"}), std::vector<std::string>{});
  EXPECT_EQ(strayEntries(dir.path(), {"frozen.ini", "locked"}), std::vector<std::string>{});
}

TEST(WriteFileAtomically, ADanglingLinkGetsItsTargetCreated) {
  TTempDir dir;
  // The target is relative and counts from the folder of the link, not from the current folder of
  // the process.
  std::filesystem::create_symlink("target.ini", dir / "link.ini");
  ASSERT_TRUE(WriteFileAtomically(dir / "link.ini", "new"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.ini"));
  EXPECT_EQ(readFile(dir / "target.ini"), "new");
}

// Root could rename a new file over any of these, so the kind of file has to be checked before the
// write. The FIFO has no reader, and a plain open for writing would wait for one without end.
TEST(WriteFileAtomically, NeverWritesWhatIsNotARegularFile) {
  TTempDir dir;
  std::filesystem::create_symlink("/dev/null", dir / "to-null");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0666), 0);
  std::filesystem::create_symlink(dir / "fifo", dir / "to-fifo");
  std::filesystem::create_directory(dir / "folder");
  for (const char* name : {"to-null", "fifo", "to-fifo", "folder"}) {
    std::string failure;
    EXPECT_FALSE(WriteFileAtomically(dir / name, "new", &failure)) << name;
    EXPECT_EQ(failure, "Cannot write file \"" + dir / name + "\": Not a regular file");
  }
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "to-null"));
  EXPECT_EQ(strayEntries(dir.path(), {"to-null", "fifo", "to-fifo", "folder"}), std::vector<std::string>{});
}

TEST(WriteFileAtomically, RemovesTemporaryFilesThatAKilledRunLeftBehind) {
  TTempDir dir;
  // Sets the times two minutes back. AT_SYMLINK_NOFOLLOW ages the link itself; otherwise its
  // target would be changed and the link would stay fresh.
  const auto makeOld = [](const std::string& path) {
    const timespec twoMinutesAgo[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), twoMinutesAgo, AT_SYMLINK_NOFOLLOW);
  };
  writeFile(dir / "Settings.ini.tmp-Fresh1", "new");
  std::vector<std::string> kept = {"Settings.ini.tmp-Fresh1"};
  // Each of these misses the pattern in one way: too short an ending, another file's name, or a
  // character that is neither letter nor digit.
  std::vector<std::string> old = {"Settings.ini.tmp-abc", "Other.ini.tmp-Ab12Cd", "Settings.ini.tmp-Ab12C-"};
  for (const std::string& name : old) writeFile(dir / name, "old");
  std::filesystem::create_directory(dir / "Settings.ini.tmp-Fold12");
  std::filesystem::create_symlink("Other.ini.tmp-Ab12Cd", dir / "Settings.ini.tmp-Link12");
  old.insert(old.end(), {"Settings.ini.tmp-Fold12", "Settings.ini.tmp-Link12"});
  if (runningAsRoot()) {
    // Another user's file stays, also for root.
    writeFile(dir / "Settings.ini.tmp-Other1", "old");
    ::chown((dir / "Settings.ini.tmp-Other1").c_str(), kNobody, kNobody);
    old.push_back("Settings.ini.tmp-Other1");
  }
  // The list is copied before Settings.ini.tmp-Ab12Cd joins it, so that file is aged with the
  // others but is not expected to remain.
  kept.insert(kept.end(), old.begin(), old.end());
  writeFile(dir / "Settings.ini.tmp-Ab12Cd", "old");
  old.push_back("Settings.ini.tmp-Ab12Cd");
  // Ageing comes last, because writing a file sets its time afresh.
  for (const std::string& name : old) makeOld(dir / name);

  ASSERT_TRUE(WriteFileAtomically(dir / "Settings.ini", "new"));
  // Only the old regular file of exactly the pattern goes; a fresh one may belong to a run that
  // is writing it right now.
  std::sort(kept.begin(), kept.end());
  // strayEntries returns sorted names, so kept must be sorted too for the comparison.
  EXPECT_EQ(strayEntries(dir.path(), {"Settings.ini"}), kept);
}

// The two writers of the program, the settings' and the output file's, as one signature.
struct TWriter {
  const char* Name;
  std::function<bool(const std::string&, std::string_view, std::string*)> Write;
};
const TWriter writers[] = {
    {"Settings", [](const std::string& path, std::string_view bytes,
                    std::string* failure) { return WriteFileAtomically(path, bytes, failure); }},
    {"Output",
     [](const std::string& path, std::string_view bytes, std::string* failure) {
       // WriteOutputFile reports failure by throwing; the exception becomes false and a message
       // here, so that both writers can be judged by the same code.
       try {
         WriteOutputFile(path, bytes);
         return true;
       } catch (const EFileError& e) {
         *failure = e.what();
         return false;
       }
     }},
};

// Exit codes of the child that runs one failing write.
enum : int {
  kKept = 0,
  // The names below count on from 10, up to 14 for kSetUpFailed. This keeps them apart from 0 and
  // from the codes above 128 that inChild gives for a signal.
  kWriteSucceeded = 10,
  kOldBytesLost,
  kTemporaryLeft,
  kWrongReason,
  kSetUpFailed,
  kNoMount = 77
};

// Both writers go through a rename and a write in place, each stopped once by a size limit and
// once by a full disk. The old bytes must survive in all four cases, also in place, where the file
// itself is being written.
TEST(WriteFileAtomically, AFailingWriteKeepsTheOldBytesAndLeavesNoTemporaryFile) {
  struct TCase {
    const char* Name;
    bool InPlace;   // the folder forbids a new file to the unprivileged writer
    bool FullDisk;  // a tiny file system that is full; otherwise a file-size limit
    const char* Reason;
  };
  const TCase cases[] = {
      {"RenameUnderSizeLimit", false, false, "File too large"},
      {"InPlaceUnderSizeLimit", true, false, "File too large"},
      {"RenameOnFullDisk", false, true, "No space left on device"},
      {"InPlaceOnFullDisk", true, true, "No space left on device"},
  };
  // The old content fits under the limit of 4096 bytes set below and the new one does not, so the
  // write can begin and then fails partway.
  const std::string old(3000, 'o');
  const std::string bigger(20000, 'n');
  for (const TWriter& writer : writers) {
    for (const TCase& c : cases) {
      if (!runningAsRoot()) continue;  // only root can give the file to nobody and mount
      TTempDir dir;
      const std::string folder = dir / "data";
      const std::string path = folder + "/Settings.ini";
      // mkdtemp makes the outer folder 0700, so it is opened to 0755 as well; otherwise the user
      // nobody could not reach the file.
      std::filesystem::create_directory(folder);
      ::chmod(dir.path().c_str(), 0755);
      // Rights, limits and mounts changed here end with the child. It returns codes instead of
      // using EXPECT, because a failure recorded in the child's memory would never reach the
      // parent.
      const int code = inChild([&]() -> int {
        // A private tmpfs of 64 KiB, gone with the child.
        if (c.FullDisk &&
            (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
             ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0))
          return kNoMount;
        // Written after the mount, which would hide a file made in the folder before it.
        writeFile(path, old);
        // The file belongs to nobody but the folder to root, so the folder's mode decides the way
        // of writing: 0777 lets nobody make a temporary file, and 0755 leaves only the existing
        // file to write to.
        if (::chown(path.c_str(), kNobody, kNobody) != 0 || ::chmod(folder.c_str(), c.InPlace ? 0755 : 0777) != 0)
          return kSetUpFailed;
        // Fills the file system until a write gets nothing more in, so the writer finds no free
        // block.
        if (c.FullDisk) {
          const int filler = ::open((folder + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
          const std::string block(4096, 'f');
          while (::write(filler, block.data(), block.size()) > 0) {
          }
          ::close(filler);
        }
        // Only now, because mounting and giving the file away need root.
        if (!dropRoot()) return kSetUpFailed;
        if (!c.FullDisk) {
          ::signal(SIGXFSZ, SIG_IGN);
          // The system sends SIGXFSZ at this limit, which would end the child by default. With the
          // signal ignored, the write fails with an error that the writer can report.
          const rlimit limit{4096, 4096};
          if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return kSetUpFailed;
        }
        std::string failure;
        if (writer.Write(path, bigger, &failure)) return kWriteSucceeded;
        if (readFile(path) != old) return kOldBytesLost;
        // The filler is named for the full-disk cases; under the size limit it does not exist,
        // which strayEntries does not mind.
        if (!strayEntries(folder, {"Settings.ini", "filler"}).empty()) return kTemporaryLeft;
        if (failure != "Cannot write file \"" + path + "\": " + c.Reason) return kWrongReason;
        return kKept;
      });
      if (code == kNoMount) continue;  // no tmpfs can be mounted here; the size limit still runs
      EXPECT_EQ(code, kKept) << writer.Name << " " << c.Name;
    }
  }
}

TEST(WriteFileAtomically, AReaderWaitsUntilTheWriterIsDone) {
  TTempDir dir;
  const std::string path = dir / "Settings.ini";
  writeFile(path, "whole old content");
  // The test writes in place under the exclusive lock, as the program does where no temporary
  // file can be made; a reader must see neither the half-written file nor wait for nothing.
  const int writer = ::open(path.c_str(), O_RDWR);
  // An flock lock belongs to the open file, which a fork shares, and it ends when the last
  // descriptor for it is closed. The child therefore closes its copy first; otherwise it would
  // help to hold the very lock it waits for.
  ASSERT_EQ(::flock(writer, LOCK_EX), 0);
  int channel[2];
  ASSERT_EQ(::pipe(channel), 0);
  const pid_t reader = ::fork();
  if (reader == 0) {
    ::close(writer);  // the lock belongs to the parent's descriptor only
    const std::string bytes = ReadFileBytesLocked(path);
    ::_exit(::write(channel[1], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) ? 0 : 1);
  }
  ::close(channel[1]);
  // The file now reads "halfe old content", a mixture that a reader without the lock would get.
  ASSERT_EQ(::pwrite(writer, "half", 4, 0), 4);
  pollfd ready{channel[0], POLLIN, 0};
  // A result of 0 means that nothing came through the pipe within 300 milliseconds, so the child
  // is still waiting.
  EXPECT_EQ(::poll(&ready, 1, 300), 0) << "the reader did not wait for the lock";
  ASSERT_EQ(::pwrite(writer, "new content", 11, 0), 11);
  // The old text has 17 bytes and the new one 11, so the last 6 have to be cut before the lock is
  // given up by closing the file.
  ASSERT_EQ(::ftruncate(writer, 11), 0);
  ::close(writer);
  std::string seen(64, '\0');
  // The parent has closed its own writing end, so a child that ends without sending anything gives
  // an end of file here and not an endless wait.
  const ssize_t n = ::read(channel[0], seen.data(), seen.size());
  seen.resize(n > 0 ? static_cast<size_t>(n) : 0);
  EXPECT_EQ(seen, "new content");
  ::close(channel[0]);
  ::waitpid(reader, nullptr, 0);
}

// The opposite direction: the parent holds a shared lock as a reader, and the child must not
// replace or change the file until it is released. Both writers are tried by rename and in place.
TEST(WriteFileAtomically, AWriterWaitsUntilTheReaderIsDone) {
  for (const TWriter& write : writers) {
    for (const bool inPlace : {false, true}) {
      if (inPlace && !runningAsRoot()) continue;
      TTempDir dir;
      ::chmod(dir.path().c_str(), 0755);
      const std::string path = dir / "Settings.ini";
      writeFile(path, "old");
      // The file goes to nobody while the folder stays root's with mode 0755, so after dropRoot
      // the child can only write in place.
      if (inPlace) ::chown(path.c_str(), kNobody, kNobody);
      const int reader = ::open(path.c_str(), O_RDONLY);
      ASSERT_EQ(::flock(reader, LOCK_SH), 0);
      const pid_t writer = ::fork();
      if (writer == 0) {
        ::close(reader);  // the lock belongs to the parent's descriptor only
        std::string failure;
        ::_exit((!inPlace || dropRoot()) && write.Write(path, "new", &failure) ? 0 : 1);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      // With WNOHANG a result of 0 means that the child still runs. A writer that ignored the lock
      // would have finished during the pause.
      EXPECT_EQ(::waitpid(writer, nullptr, WNOHANG), 0)
          << write.Name << " did not wait for the lock, in place: " << inPlace;
      EXPECT_EQ(readFile(path), "old");
      ::close(reader);
      // Starts at -1, so a failed waitpid is not taken for a child that returned 0.
      int status = -1;
      ::waitpid(writer, &status, 0);
      EXPECT_EQ(status, 0);
      EXPECT_EQ(readFile(path), "new");
    }
  }
}

TEST(WriteOutputFile, NewFileIsPrivateAnExistingOneKeepsItsModeAndIsReplaced) {
  TTempDir dir;
  // With a mask of 0 nothing is taken away from the mode, so 0600 can only come from the writer
  // itself.
  const mode_t oldMask = ::umask(0);
  WriteOutputFile(dir / "new.txt", "a\r\n");
  ::umask(oldMask);
  EXPECT_EQ(fileMode(dir / "new.txt"), 0600u);
  EXPECT_EQ(readFile(dir / "new.txt"), "a\r\n");

  writeFile(dir / "old.txt", std::string(5000, 'x'));
  ::chmod((dir / "old.txt").c_str(), 0640);
  // The inode number tells replacing from rewriting: a rename brings in a new file with another
  // number, while writing in place keeps it.
  struct stat before {};
  ::stat((dir / "old.txt").c_str(), &before);
  WriteOutputFile(dir / "old.txt", "b\r\n");
  struct stat after {};
  ::stat((dir / "old.txt").c_str(), &after);
  EXPECT_EQ(readFile(dir / "old.txt"), "b\r\n");
  EXPECT_EQ(fileMode(dir / "old.txt"), 0640u);
  // Replaced by a new file, so that a failure halfway would have left the old one whole.
  EXPECT_NE(after.st_ino, before.st_ino);
  EXPECT_EQ(strayEntries(dir.path(), {"new.txt", "old.txt"}), std::vector<std::string>{});
}

TEST(WriteOutputFile, PipesDevicesAndDescriptorsAreWrittenDirectly) {
  TTempDir dir;
  WriteOutputFile("/dev/null", "x");
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));

  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  // Opened without blocking, because a reader would otherwise wait for a writer. With a reader in
  // place the writer can open the FIFO too, and the 16 bytes fit into its buffer, so one process
  // can play both sides.
  const int fifo = ::open((dir / "fifo").c_str(), O_RDONLY | O_NONBLOCK);
  WriteOutputFile(dir / "fifo", "through the fifo");
  std::string got(64, '\0');
  // read gives -1 on failure, which would become a huge size after the cast; the maximum with 0
  // makes it an empty string.
  got.resize(static_cast<size_t>(std::max<ssize_t>(::read(fifo, got.data(), got.size()), 0)));
  ::close(fifo);
  EXPECT_EQ(got, "through the fifo");
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo"));

  int channel[2];
  ASSERT_EQ(::pipe(channel), 0);
  // The path names a descriptor that is already open, so no temporary file can be made beside it
  // and the bytes go straight into the pipe.
  WriteOutputFile("/proc/self/fd/" + std::to_string(channel[1]), "through a pipe");
  ::close(channel[1]);
  got.assign(64, '\0');
  got.resize(static_cast<size_t>(std::max<ssize_t>(::read(channel[0], got.data(), got.size()), 0)));
  ::close(channel[0]);
  EXPECT_EQ(got, "through a pipe");

  // A file the caller opened (as "> file" does for /dev/stdout) stays the file it opened.
  writeFile(dir / "caller.txt", "old");
  const int file = ::open((dir / "caller.txt").c_str(), O_WRONLY);
  struct stat before {};
  ::fstat(file, &before);
  // An unchanged inode shows that the file was not replaced. After a rename the caller's
  // descriptor would still refer to the old file, and what it writes later would be lost from
  // view.
  WriteOutputFile("/dev/fd/" + std::to_string(file), "new");
  struct stat after {};
  ::stat((dir / "caller.txt").c_str(), &after);
  ::close(file);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(readFile(dir / "caller.txt"), "new");
  EXPECT_EQ(strayEntries(dir.path(), {"fifo", "caller.txt"}), std::vector<std::string>{});
}

// A file or link is refused when the folder is sticky and writable for everyone and its owner is
// neither the caller, here root, nor the owner of the folder. Each row that passes drops one of
// these conditions: in mode 0777 the sticky bit is absent, and in 01755 others cannot write.
TEST(WriteOutputFile, RefusesAnotherUsersFileOrLinkInASharedFolder) {
  if (!runningAsRoot()) GTEST_SKIP() << "files of another user need root to be made";
  struct TCase {
    const char* Name;
    mode_t FolderMode;
    unsigned FolderOwner;
    bool Link;       // out.txt is a link to a file of ours outside the folder
    unsigned Owner;  // of out.txt (of the link itself when Link)
    bool Refused;
  };
  const TCase cases[] = {
      {"OwnFile", 01777, 0, false, 0, false},
      {"OtherUsersFile", 01777, 0, false, kNobody, true},
      {"FileOfTheFoldersOwner", 01777, kNobody, false, kNobody, false},
      {"OtherUsersFileWithoutStickyBit", 0777, 0, false, kNobody, false},
      {"OtherUsersFileInAFolderOnlyTheyWrite", 01755, 0, false, kNobody, false},
      {"OwnLink", 01777, 0, true, 0, false},
      {"OtherUsersLink", 01777, 0, true, kNobody, true},
      {"LinkOfTheFoldersOwner", 01777, kNobody, true, kNobody, false},
  };
  for (const TCase& c : cases) {
    TTempDir dir;
    const std::string shared = dir / "shared";
    const std::string path = shared + "/out.txt";
    const std::string mine = dir / "mine.txt";
    std::filesystem::create_directory(shared);
    ASSERT_EQ(::chown(shared.c_str(), c.FolderOwner, c.FolderOwner), 0);
    ASSERT_EQ(::chmod(shared.c_str(), c.FolderMode), 0);
    writeFile(mine, "mine");
    if (c.Link) {
      std::filesystem::create_symlink(mine, path);
    } else {
      writeFile(path, "old");
      ::chmod(path.c_str(), 0666);
    }
    // lchown changes the link itself. chown would follow it and give away mine.txt, and the owner
    // of the link, which decides here, would stay root.
    ASSERT_EQ(::lchown(path.c_str(), c.Owner, c.Owner), 0);
    // Through a link the bytes land in mine.txt, so that is the file to compare before and after.
    const std::string written = c.Link ? mine : path;
    const std::string before = readFile(written);
    try {
      WriteOutputFile(path, "secret");
      EXPECT_FALSE(c.Refused) << c.Name;
      EXPECT_EQ(readFile(written), "secret") << c.Name;
    } catch (const EFileError& e) {
      EXPECT_TRUE(c.Refused) << c.Name << ": " << e.what();
      // The message names the path that was passed in, also when it is a link; the reason behind
      // it is left open.
      EXPECT_TRUE(std::string(e.what()).starts_with("Cannot write file \"" + path + "\": ")) << e.what();
      EXPECT_EQ(readFile(written), before) << c.Name;
    }
    EXPECT_EQ(strayEntries(shared, {"out.txt"}), std::vector<std::string>{}) << c.Name;
  }
}

}  // namespace
