/*
 * Checks how a language is picked from a saved code, the command line and the locale variables,
 * and which text direction follows from it. Most tests walk a table of cases and add the case name
 * or code to a failure, so one bad row doesn't hide the others. The environment belongs to the
 * whole process, so the tests that depend on it share a fixture that clears the locale variables
 * first and restores them afterwards. The direction tests pass fixed codes and do without it.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "i18n/uLanguages.h"
#include "i18n/uPOFile.h"
#include "i18n/uTranslationKit.h"
#include "tIcuLoaded.h"

namespace {

using TArgs = std::vector<std::string>;

// Runs each test with the locale environment it asks for, and puts the real one back.
class TranslationKitTest : public ::testing::Test {
 protected:
  // Stores the values in the order of kVariables, because TearDown pairs them by index. An unset
  // variable becomes nullopt, which keeps it apart from one set to an empty string.
  void SetUp() override {
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      // The text is copied before unsetenv, since the pointer from getenv may not survive a change
      // to the environment.
      m_saved.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
  }
  void TearDown() override {
    for (size_t i = 0; i < std::size(kVariables); ++i) {
      if (m_saved[i])
        setenv(kVariables[i], m_saved[i]->c_str(), 1);
      else
        unsetenv(kVariables[i]);
    }
  }
  // Each value: nullptr leaves the variable unset.
  static void setLocale(const char* All, const char* Messages, const char* Lang) {
    // The order must match kVariables. A null also clears what an earlier case of the same test
    // has set, while an empty string is set as such, so both kinds of missing value can be tested.
    const char* values[] = {All, Messages, Lang};
    for (size_t i = 0; i < std::size(kVariables); ++i) {
      if (values[i])
        setenv(kVariables[i], values[i], 1);
      else
        unsetenv(kVariables[i]);
    }
  }

  // SetUp, TearDown and setLocale loop over this array by its size, so a new name needs a matching
  // value in setLocale, or its loop would read past the end of its own array.
  static constexpr const char* kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

 private:
  // Parallel to kVariables.
  std::vector<std::optional<std::string>> m_saved;
};

}  // namespace

// The last --LANG that has a value wins, then LC_ALL, LC_MESSAGES and LANG, and en_US if none of
// them decides. The fallback is the language without its country and modifier: "sr_RS.UTF-8@latin"
// gives "sr_RS@latin" and "sr". A code without a country, such as "de", has an empty fallback.
TEST_F(TranslationKitTest, DetectionOrder) {
  const struct {
    const char* Name;
    // A bare switch takes the next argument as its value, whatever that looks like: "--LANG"
    // followed by "--LANG=de" gives the language "--LANG=de". With nothing after it, the switch is
    // ignored and an earlier one still counts.
    TArgs Arguments;
    // An empty value, C, C.UTF-8 or POSIX passes the choice on to the next variable, so LC_ALL "C"
    // and LC_MESSAGES "POSIX" leave it to LANG.
    const char* All;
    const char* Messages;
    const char* Lang;
    const char* ExpectedLang;
    const char* ExpectedFallback;  // after DetectLanguage
  } cases[] = {
      {"ArgumentWithEquals", {"--LANG=de"}, "fr_FR.UTF-8", nullptr, "es_ES.UTF-8", "de", ""},
      // Files are named by language and country; the character set of a locale name is no part of it.
      {"CharsetDropped", {}, nullptr, nullptr, "pt_BR.UTF-8", "pt_BR", "pt"},
      {"CharsetDroppedModifierKept", {}, nullptr, nullptr, "sr_RS.UTF-8@latin", "sr_RS@latin", "sr"},
      {"CharsetOfAnArgumentDropped", {"--LANG=zh_CN.GB18030"}, nullptr, nullptr, nullptr, "zh_CN", "zh"},
      {"ArgumentAndValue", {"--LANG", "pt_BR"}, nullptr, nullptr, "es_ES", "pt_BR", "pt"},
      {"SwitchInAnyCase", {"--lang=ar", "--Lang", "he"}, nullptr, nullptr, nullptr, "he", ""},
      {"LastArgumentWins",
       {"--LANG", "de", "--file", "out.txt", "--LANG=fr_CA"},
       nullptr,
       nullptr,
       nullptr,
       "fr_CA",
       "fr"},
      {"ValueIsSkipped", {"--LANG", "--LANG=de"}, nullptr, nullptr, nullptr, "--LANG=de", ""},
      {"SwitchAsLastArgumentIgnored", {"--LANG=de", "--LANG"}, nullptr, nullptr, nullptr, "de", ""},
      {"LoneSwitchFallsToEnvironment", {"--LANG"}, nullptr, nullptr, "es_ES.UTF-8", "es_ES", "es"},
      {"EmptyValueFallsToEnvironment", {"--LANG="}, nullptr, nullptr, "es_ES", "es_ES", "es"},
      {"OtherArgumentsIgnored", {"--file", "out.txt", "--LANGUAGE=de", "-LANG=de"}, nullptr, nullptr, "it", "it", ""},
      {"LcAllFirst", {}, "fr_FR.UTF-8", "de_DE.UTF-8", "es_ES.UTF-8", "fr_FR", "fr"},
      {"LcMessagesBeforeLang", {}, nullptr, "de_DE.UTF-8", "es_ES.UTF-8", "de_DE", "de"},
      {"EmptyCountsAsUnset", {}, "", "", "ja_JP.UTF-8", "ja_JP", "ja"},
      {"CAndPosixCountAsEmpty", {}, "C", "POSIX", "uk_UA.UTF-8", "uk_UA", "uk"},
      {"CWithCharsetCountsAsEmpty", {}, "C.UTF-8", nullptr, "nl_NL@euro", "nl_NL@euro", "nl"},
      {"NothingGivesAmericanEnglish", {}, nullptr, nullptr, nullptr, "en_US", "en"},
      {"OnlyCGivesAmericanEnglish", {}, "C", nullptr, "POSIX", "en_US", "en"},
  };
  for (const auto& c : cases) {
    setLocale(c.All, c.Messages, c.Lang);
    // The stale texts show that both results are overwritten, even where the fallback has to come
    // out empty.
    std::string lang = "stale", fallback = "stale";
    EXPECT_TRUE(DetectLanguage(c.Arguments, lang, fallback)) << c.Name;
    EXPECT_EQ(lang, c.ExpectedLang) << c.Name;
    EXPECT_EQ(fallback, c.ExpectedFallback) << c.Name;
  }
}

// For the same "de_DE", DetectLanguage gives the fallback "de". This function only clears it,
// which the stale start value makes visible.
TEST_F(TranslationKitTest, DetectLanguageIDsLeavesTheFallbackToTheSystemStep) {
  setLocale(nullptr, nullptr, "de_DE.UTF-8");
  std::string lang, fallback = "stale";
  EXPECT_TRUE(DetectLanguageIDs({}, lang, fallback));
  EXPECT_EQ(lang, "de_DE");
  EXPECT_EQ(fallback, "");
}

// An empty code or AUTOMATIC runs the detection, and the other codes here skip it. DEFAULT turns
// translation off and leaves both languages empty, even with "--LANG=ar" and LANG "he_IL" present.
// An explicit "pt_BR" is taken as it is, with "pt" as its fallback.
TEST_F(TranslationKitTest, SavedCodeDecidesBeforeDetection) {
  const struct {
    const char* Name;
    const char* LanguageCode;
    const char* BiDiCode;
    TArgs Arguments;
    const char* Lang;  // environment
    // Empty codes are stored as AUTOMATIC and AUTO, but a code that was given keeps its spelling:
    // "automatic" stays in lower case.
    const char* StoredCode;
    const char* StoredBiDi;
    bool Translate;
    const char* ExpectedLang;
    const char* ExpectedFallback;
  } cases[] = {
      {"EmptyIsAutomatic", "", "", {"--LANG=de"}, "fr_FR", "AUTOMATIC", "AUTO", true, "de", ""},
      {"AutomaticInAnyCase", "automatic", "ltr", {}, "fr_FR", "automatic", "ltr", true, "fr_FR", "fr"},
      {"DefaultWinsOverArgumentAndEnvironment",
       "DEFAULT",
       "AUTO",
       {"--LANG=ar"},
       "he_IL",
       "DEFAULT",
       "AUTO",
       false,
       "",
       ""},
      {"DefaultInAnyCase", "Default", "", {}, "ar_EG", "Default", "AUTO", false, "", ""},
      {"ExplicitCodeWinsOverArgumentAndEnvironment",
       "pt_BR",
       "",
       {"--LANG=de"},
       "fr_FR",
       "pt_BR",
       "AUTO",
       true,
       "pt_BR",
       "pt"},
      {"ExplicitCodeWithoutBase", "de", "", {}, nullptr, "de", "AUTO", true, "de", ""},
  };
  for (const auto& c : cases) {
    setLocale(nullptr, nullptr, c.Lang);
    const TTranslationChoice choice = ChooseTranslation(c.LanguageCode, c.BiDiCode, c.Arguments);
    EXPECT_EQ(choice.LanguageCode, c.StoredCode) << c.Name;
    EXPECT_EQ(choice.BiDiCode, c.StoredBiDi) << c.Name;
    EXPECT_EQ(choice.Translate, c.Translate) << c.Name;
    EXPECT_EQ(choice.Lang, c.ExpectedLang) << c.Name;
    EXPECT_EQ(choice.FallbackLang, c.ExpectedFallback) << c.Name;
    // The direction goes by the language in use, so for DEFAULT this is empty and not the word
    // DEFAULT.
    EXPECT_EQ(choice.DirectionCode, c.ExpectedLang) << c.Name;
  }
}

// Region, script or modifier can overrule the language: "az" is left to right but "az_IR" is not,
// and "sd" is right to left but "sd_IN@devanagari" is not. Letter case, a hyphen for the
// underscore and a character set change nothing. Empty or unknown text counts as left to right.
TEST(TextDirection, ByTheScriptOfTheLanguageInItsRegion) {
  const struct {
    const char* Code;
    bool RightToLeft;
  } cases[] = {
      {"ar", true},
      {"he", true},
      {"yi", true},
      {"dv", true},
      {"ps", true},
      {"fa", true},
      {"ks", true},
      {"sd", true},
      {"ug", true},
      {"ur", true},
      {"az_IR", true},
      {"pa_PK", true},
      {"ku_IQ", true},
      {"ku_IR", true},
      {"az", false},
      {"az_AZ", false},
      {"tk", false},
      {"pa_IN", false},
      {"ku_TR", false},
      {"ku", false},
      {"AR_eg", true},
      {"ar-EG", true},
      {"ur_PK.UTF-8", true},
      {"he_IL.UTF-8@euro", true},
      {"sd_IN@devanagari", false},
      {"ks_IN@devanagari", false},
      {"pa_Arab", true},
      {"en_US", false},
      {"de_DE.UTF-8", false},
      {"ja", false},
      {"zh_CN", false},
      {"", false},
      {"C", false},
      {"x", false},
      {"not a language", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsRightToLeftLanguage(c.Code), c.RightToLeft) << c.Code;
}

TEST(TextDirection, DirectionCodeRules) {
  using enum TTextDirection;
  const struct {
    const char* Name;
    const char* LanguageCode;
    const char* BiDiCode;
    // nullopt means that the direction is not to be touched. An unknown code such as "BOTH" is
    // thus not the same as AUTO, which would give right to left for "ar".
    std::optional<TTextDirection> Expected;
  } cases[] = {
      {"ArabicAuto", "ar", "AUTO", RightToLeft},       {"ArabicEmptyIsAuto", "ar", "", RightToLeft},
      {"ArabicLtr", "ar", "LTR", LeftToRight},         {"EnglishRtl", "en", "rtl", RightToLeft},
      {"DefaultAuto", "DEFAULT", "auto", LeftToRight}, {"DefaultRtl", "DEFAULT", "RTL", RightToLeft},
      {"GermanAuto", "de", "Auto", LeftToRight},       {"OtherCodeLeavesItAlone", "ar", "BOTH", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ChooseTextDirection(ChooseTranslation(c.LanguageCode, c.BiDiCode, {})), c.Expected) << c.Name;
}

// The direction needs only the detected code, here first from an argument that beats LANG, then
// from LANG alone.
TEST_F(TranslationKitTest, DetectedRightToLeftLanguageWithoutAFile) {
  setLocale(nullptr, nullptr, "en_GB.UTF-8");
  const TTranslationChoice choice = ChooseTranslation("AUTOMATIC", "AUTO", {"--LANG", "fa_IR"});
  EXPECT_EQ(ChooseTextDirection(choice), TTextDirection::RightToLeft);
  setLocale(nullptr, nullptr, "ar_EG.UTF-8");
  EXPECT_EQ(ChooseTextDirection(ChooseTranslation("AUTOMATIC", "AUTO", {})), TTextDirection::RightToLeft);
}

// A fresh process, so that no other test has loaded ICU before: choosing the language and
// reading catalogues need none, only the text direction does.
TEST(TextDirectionDeathTest, OnlyTheDirectionLoadsIcu) {
  // This style starts the test program anew for the statement. A plain fork would inherit the
  // libraries that the parent has already loaded.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string data = QUENVAR_TEST_DATA;
  // The exit code names the first step that failed: 1 if ICU was there at the start, 2 if choosing
  // or reading loaded it, 3 for a wrong direction, 4 if the direction came without ICU. Later
  // checks run only while the code is 0, so they can't replace an earlier one. _Exit runs no exit
  // handlers, hence the flush before it.
  EXPECT_EXIT(
      {
        int code = IcuLoaded() ? 1 : 0;
        const TTranslationChoice choice = ChooseTranslation("", "", {"--LANG=ar"});
        TLanguageInfo info;
        ReadLanguageInfo(data + "/po_header_after_comments_fuzzy.pt_BR.po", info);
        const TPOFile catalogue(data + "/po_escapes.de.po");
        if (code == 0 && IcuLoaded()) code = 2;
        if (code == 0 && ChooseTextDirection(choice) != TTextDirection::RightToLeft) code = 3;
        if (code == 0 && !IcuLoaded()) code = 4;
        std::fflush(nullptr);
        std::_Exit(code);
      },
      ::testing::ExitedWithCode(0), "");
}
