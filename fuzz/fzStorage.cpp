// Storage.ini with any content: the folder decided is the expansion of its text by the
// straightforward rules (tExpansionReference.h), and the linear expansions give exactly what those
// give. Environment, home folder and names are fixed, with "#" and "%" in inserted values so that
// the rule that inserted text is never scanned again is put to the test.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>

#include "fzFiles.h"
#include "storage/uShellFolders.h"
#include "storage/uStorage.h"
#include "storage/uTextFile.h"
#include "tExpansionReference.h"

namespace {

const std::string vendor = "Mor#laq";
const std::string app = "Quen%var";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  ::clearenv();
  ::setenv("PATH", path.c_str(), 1);  // for the sanitizers' symbolizer
  ::setenv("HOME", "/fuzz/ho#me%QV_A%", 1);
  ::setenv("XDG_CONFIG_HOME", "/nonexistent-quenvar-fuzz", 1);
  ::setenv("QV_A", "alpha", 1);
  ::setenv("QV_PERCENT", "50%", 1);
  ::setenv("QV_MACRO", "#APPNAME#", 1);
  ::setenv("QV_EMPTY", "", 1);
  ::setenv("Q", "%QV_A%", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  using namespace storage::test;
  const std::string bytes(reinterpret_cast<const char*>(Data), Size);

  fuzz::check(ExpandFolderMacros(bytes, vendor, app) == referenceExpandFolderMacros(bytes, vendor, app),
              "macros expand as by the straightforward rules");
  fuzz::check(ExpandEnvironmentVariables(bytes) == referenceExpandEnvironmentVariables(bytes),
              "variables expand as by the straightforward rules");

  const std::string appDir = fuzz::workFolder();
  fuzz::writeFile("Storage.ini", bytes);
  fuzz::check(storage::ResolveStorageIn(appDir, "Storage.ini", vendor, app), "the file is found");

  std::string expected = DecodeText(bytes);
  while (!expected.empty() && (expected.back() == '\r' || expected.back() == '\n')) expected.pop_back();
  if (!expected.empty()) expected = referenceExpandFolderMacros(expected, vendor, app);
  if (!expected.empty()) expected = referenceExpandEnvironmentVariables(expected);
  if (expected.find('\0') != std::string::npos) expected.clear();
  expected = IncludeTrailingBackslash(expected.empty() ? appDir : expected);
  fuzz::check(StorageFolder() == expected, "the storage folder is the expanded text, or the program's folder");
  return 0;
}
