// The batch mode's language end to end: the translation asked for on the command line, read from
// the application folder's Languages folder only when the run has something to say.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tAppFolder.h"

namespace {

// With these three character sets off no password can be made, so a batch run has to fail with a
// message, and the tests look at the language of that message.
const std::string kNoCharacters = "UseLowerLetters=0\r\nUseUpperLetters=0\r\nUseDigits=0\r\n";
const std::string kEnglish =
    "quenvar: Selected parameters do not allow any characters to be used for generation of passwords.\n";
const std::string kGerman =
    "quenvar: Die gewählten Parameter erlauben keine Zeichen für die Erzeugung von Passwörtern.\n";

}  // namespace

// German is the only translation put in the folder, so a run asking for French, like one without
// the folder, falls back to English. It does so silently: standard error must equal the message
// exactly. LanguageCode=DEFAULT in the settings keeps English even against --LANG=de.
TEST(BatchTranslation, MessageInTheLanguageAskedFor) {
  const struct {
    const char* Name;
    std::string MoreSettings;
    std::vector<std::string> Args;
    bool WithLanguages;
    const std::string& Expected;
  } cases[] = {
      {"LangWithEquals", "", {"--file", "out.txt", "--LANG=de"}, true, kGerman},
      {"LangAsTwoArguments", "", {"--file", "out.txt", "--lang", "de_DE.UTF-8"}, true, kGerman},
      {"SavedLanguage", "LanguageCode=de\r\n", {"--file", "out.txt"}, true, kGerman},
      {"DefaultWinsOverTheCommandLine", "LanguageCode=DEFAULT\r\n", {"--file", "out.txt", "--LANG=de"}, true, kEnglish},
      {"NoLanguagesFolder", "", {"--file", "out.txt", "--LANG=de"}, false, kEnglish},
      {"NoFileForTheLanguage", "", {"--file", "out.txt", "--LANG=fr"}, true, kEnglish},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TAppFolder app;
    if (c.WithLanguages) app.Write("Languages/Quenvar.de.po", ReadTestData("Languages/Quenvar.de.po"));
    // MoreSettings continues the [General] section, which works because kNoCharacters ends with a
    // line break.
    app.Write("Settings.ini", "[General]\r\n" + kNoCharacters + c.MoreSettings);
    const auto result = app.Run(c.Args);
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.StandardError, c.Expected);
    EXPECT_FALSE(app.Exists("out.txt"));
  }
}

TEST(BatchTranslation, UnreadableTranslationIsToldAndTheRunGoesOnInEnglish) {
  const struct {
    const char* Name;
    const char* Reason;
  } cases[] = {{"without permission", "Permission denied"}, {"3 GB", "Too large (3.0 GB; at most 64 MB are read)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TAppFolder app;
    app.Write("Languages/Quenvar.de.po", ReadTestData("Languages/Quenvar.de.po"));
    // truncate() extends the file to 3 * 2^30 bytes, reported as 3.0 GB. The 3 is an off_t before
    // the shift because the result does not fit a 32-bit int.
    if (std::string(c.Name) == "3 GB")
      ASSERT_EQ(truncate(app.Path("Languages/Quenvar.de.po").c_str(), off_t{3} << 30), 0);
    else
      ASSERT_EQ(chmod(app.Path("Languages/Quenvar.de.po").c_str(), 0), 0);
    app.Write("Settings.ini", "[General]\r\n" + kNoCharacters);
    // Root can read a file of mode 0, so the run needs a user without privileges for the
    // "Permission denied" case to arise.
    const auto result = app.Run({"--file", "out.txt", "--LANG=de"}, /*AsUnprivileged=*/true);
    EXPECT_EQ(result.ExitCode, 1);
    const size_t failure = result.StandardError.find(app.Path("Languages/Quenvar.de.po"));
    EXPECT_NE(failure, std::string::npos) << result.StandardError;
    EXPECT_NE(result.StandardError.find(c.Reason), std::string::npos) << result.StandardError;
    // The warning about the file comes first, then the run's own message in English.
    EXPECT_GT(result.StandardError.find(kEnglish), failure) << result.StandardError;
  }
}

// No Settings.ini is written here, so the run makes passwords with its defaults and ends with 0.
// The translation is present but closed to the unprivileged user, and so an empty standard error
// shows that the run did not try to read it.
TEST(BatchTranslation, RunWithNothingToSayReadsNoTranslation) {
  TAppFolder app;
  // Reading this file would be told on standard error.
  app.Write("Languages/Quenvar.de.po", ReadTestData("Languages/Quenvar.de.po"));
  ASSERT_EQ(chmod(app.Path("Languages/Quenvar.de.po").c_str(), 0), 0);
  const auto result = app.Run({"--file", "out.txt", "--LANG=de"}, /*AsUnprivileged=*/true);
  EXPECT_EQ(result.ExitCode, 0) << result.StandardError;
  EXPECT_EQ(result.StandardError, "");
  EXPECT_TRUE(app.Exists("out.txt"));
}
