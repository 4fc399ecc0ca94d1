// What a batch run maps: the built program run with the dynamic loader's report of every object it
// loads (LD_DEBUG=files), which also names the libraries opened while the program runs. The batch
// run must load no window library, no Qt and no ICU; ICU comes in only when a word needs Unicode
// case mapping. --help and --version load none of them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tAppFolder.h"

namespace {

struct TLoaderReport {
  std::set<std::string> Libraries;  // file names without their folder
  std::string ProgramErrors;        // what the program itself wrote to standard error
};

// Splits standard error into the loader's lines ("  1234:\tfile=libc.so.6 [0];  needed by ...")
// and the program's own.
TLoaderReport splitReport(const std::string& StandardError) {
  static const std::regex loaderLine(R"(^\s*\d+:\s.*)");
  static const std::regex loaded(R"(file=(\S+) \[\d+\];\s+(needed|dynamically loaded) by)");
  TLoaderReport report;
  std::istringstream lines(StandardError);
  for (std::string line; std::getline(lines, line);) {
    if (!std::regex_match(line, loaderLine)) {
      report.ProgramErrors += line + "\n";
      continue;
    }
    std::smatch match;
    if (std::regex_search(line, match, loaded))
      report.Libraries.insert(std::filesystem::path(match[1].str()).filename().string());
  }
  return report;
}

// Runs the program in App with the loader's report on, and splits what it wrote.
TLoaderReport runReportingLoads(const TAppFolder& App, const std::vector<std::string>& Args,
                                TAppFolder::TResult& Result) {
  const TScopedVariable debug("LD_DEBUG", "files");
  Result = App.Run(Args);
  return splitReport(Result.StandardError);
}

bool anyStartsWith(const std::set<std::string>& Names, const std::string& Prefix) {
  for (const auto& name : Names)
    if (name.rfind(Prefix, 0) == 0) return true;
  return false;
}

}  // namespace

TEST(LoadedLibraries, BatchRunLoadsIcuOnlyForNonAsciiCaseMapping) {
  struct {
    const char* Name;
    std::string Settings;
    const char* Line;  // every line of the list; empty: any ten characters
    bool LoadsIcu;
  } const cases[] = {
      {"DefaultCharacters", "", "", false},
      {"NonAsciiCustomCharacters",
       "UseLowerLetters=0\r\nUseUpperLetters=0\r\nUseDigits=0\r\nUseCustomChars=1\r\nCustomChars=ß\r\n", "ßßßßßßßßßß",
       false},
      {"AsciiWordsUpperCase", "GeneratorType=2\r\nNumberOfWords=2\r\nWordListName=ascii\r\nWordCase=2\r\n",
       "STREET-STREET", false},
      {"NonAsciiWordsUpperCase", "GeneratorType=2\r\nNumberOfWords=2\r\nWordListName=german\r\nWordCase=2\r\n",
       "STRASSE-STRASSE", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TAppFolder app;
    app.Write("Words/ascii.wordlist", "street\n");
    app.Write("Words/german.wordlist", "straße\n");
    app.Write("Settings.ini", "[General]\r\n" + c.Settings);
    TAppFolder::TResult result;
    const TLoaderReport report = runReportingLoads(app, {"--file", "out.txt"}, result);
    ASSERT_EQ(result.ExitCode, 0) << report.ProgramErrors;
    EXPECT_EQ(report.ProgramErrors, "");
    // The report is there at all: the C library is always loaded.
    ASSERT_TRUE(report.Libraries.count("libc.so.6")) << result.StandardError;

    EXPECT_FALSE(anyStartsWith(report.Libraries, "libquenvar_ui"));
    EXPECT_FALSE(anyStartsWith(report.Libraries, "libQt"));
    EXPECT_EQ(anyStartsWith(report.Libraries, "libicuuc"), c.LoadsIcu);
    if (!c.LoadsIcu) {
      EXPECT_FALSE(anyStartsWith(report.Libraries, "libicu"));
    }

    const std::string list = app.Read("out.txt");
    if (*c.Line) {
      std::string expected;
      for (int i = 0; i < 5; ++i) expected += std::string(c.Line) + "\r\n";
      EXPECT_EQ(list, expected);
    } else {
      EXPECT_EQ(list.size(), 5u * 12u);
    }
  }
}

TEST(LoadedLibraries, HelpAndVersionLoadNoWindowLibraryAndNoIcu) {
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    TAppFolder app;
    TAppFolder::TResult result;
    const TLoaderReport report = runReportingLoads(app, {option}, result);
    ASSERT_EQ(result.ExitCode, 0) << report.ProgramErrors;
    EXPECT_EQ(report.ProgramErrors, "");
    ASSERT_TRUE(report.Libraries.count("libc.so.6")) << result.StandardError;
    EXPECT_FALSE(anyStartsWith(report.Libraries, "libquenvar_ui"));
    EXPECT_FALSE(anyStartsWith(report.Libraries, "libQt"));
    EXPECT_FALSE(anyStartsWith(report.Libraries, "libicu"));
    EXPECT_FALSE(result.StandardOutput.empty());
  }
}
