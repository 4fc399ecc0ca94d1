/*
 * Checks how a translation file is identified and described. The language code comes from the file
 * name and the other details from the header entry, and ReadLanguageInfo joins the two: without a
 * code it gives up before opening the file, otherwise it reads the header. Sample files come from
 * a data folder fixed at build time, while the name rules and the header parser run on literal
 * texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "i18n/uLanguages.h"
#include "i18n/uPOFile.h"
#include "storage/uTextFile.h"

namespace {

const std::string kData = QUENVAR_TEST_DATA;

// Returns the entry even when the result is not the expected one, so callers can also look at what
// a rejected file leaves behind.
TLanguageInfo infoOf(const std::string& Name, bool ExpectedResult = true) {
  TLanguageInfo info;
  EXPECT_EQ(ReadLanguageInfo(kData + "/" + Name, info), ExpectedResult) << Name;
  return info;
}

}  // namespace

TEST(Languages, ExtractLanguageCode) {
  // The code is the part between the last two dots of the bare file name, so "a.b.c.po" gives "c".
  // The folder must be cut off first, at a slash or a backslash, or the dot in "my.folder" would
  // be taken for the one before the code.
  const struct {
    const char* FileName;
    const char* Code;
  } cases[] = {
      {"Quenvar.pt_BR.po", "pt_BR"},
      {"/opt/quenvar/Languages/Quenvar.de.po", "de"},
      {"a.b.c.po", "c"},
      {"Quenvar.de.PO", "de"},
      {"Quenvar.de.Po", "de"},
      {"Quenvar.po", ""},
      {"Quenvar.de.pot", ""},
      {"Quenvar.de.po.bak", ""},
      {"Quenvar.de", ""},
      {"Quenvar..po", ""},
      {".de.po", "de"},
      {"/opt/my.folder/Quenvar.po", ""},
      {"C:\\My.Folder\\Quenvar.po", ""},
      {"/opt/folder.po", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ExtractLanguageCode(c.FileName), c.Code) << c.FileName;
}

TEST(Languages, HeaderAfterCommentsAndAFuzzyFlag) {
  const TLanguageInfo info = infoOf("po_header_after_comments_fuzzy.pt_BR.po");
  EXPECT_EQ(info.FileName, kData + "/po_header_after_comments_fuzzy.pt_BR.po");
  EXPECT_EQ(info.Code, "pt_BR");
  EXPECT_EQ(info.Language, "pt_BR");
  EXPECT_EQ(info.LanguageName, "Portuguese");
  EXPECT_EQ(info.LanguageNameNative, "Português");
  EXPECT_EQ(info.Country, "BR");
  EXPECT_EQ(info.CountryName, "Brazil");
  EXPECT_EQ(info.Translators, "Ana Souza, João Lima");
  // Reading a file leaves the flag empty. The path needs the flags folder, which only
  // LoadLanguages is given.
  EXPECT_EQ(info.FlagFileName, "");
}

TEST(Languages, HeaderKeysInAnyCaseTrimmedAndLastOneWins) {
  const TLanguageInfo info = infoOf("po_header_lowercase_key.fr.po");
  EXPECT_EQ(info.Language, "fr");
  EXPECT_EQ(info.LanguageName, "French");
  EXPECT_EQ(info.LanguageNameNative, "Français");
  EXPECT_EQ(info.Country, "FR");
  EXPECT_EQ(info.CountryName, "République française");
  EXPECT_EQ(info.Translators, "");
}

TEST(Languages, HeaderOverContinuationLines) {
  const TLanguageInfo info = infoOf("po_continuation_lines.de.po");
  EXPECT_EQ(info.LanguageName, "German");
  EXPECT_EQ(info.LanguageNameNative, "Deutsch");
}

TEST(Languages, HeaderInTheCharsetItDeclares) {
  EXPECT_EQ(infoOf("po_latin1_charset.fr.po").LanguageNameNative, "Français");
}

TEST(Languages, FilesLeftOut) {
  // No header entry: the file is read and found wanting.
  EXPECT_EQ(infoOf("po_no_header.de.po", false).Code, "de");
  // No code in the name: left out even with a complete header, and the file is not opened.
  const TLanguageInfo noCode = infoOf("po_no_code.po", false);
  EXPECT_EQ(noCode.Code, "");
  EXPECT_EQ(noCode.LanguageName, "");
  TLanguageInfo info;
  info.LanguageName = "left over";
  // The file does not exist and still no error is raised, which shows that a name without a code
  // is rejected before any opening. The old name in the entry must be cleared all the same.
  EXPECT_FALSE(ReadLanguageInfo(kData + "/missing/Quenvar.po", info));
  EXPECT_EQ(info.LanguageName, "");
}

TEST(Languages, UnreadableFileRaisesAnErrorNamingIt) {
  const std::string path = kData + "/missing.de.po";
  TLanguageInfo info;
  try {
    ReadLanguageInfo(path, info);
    ADD_FAILURE() << "no error";
  } catch (const EFileError& error) {
    EXPECT_EQ(error.FileName(), path);
  }
}

TEST(Languages, ReadPOHeaderTakesTheFirstEmptyMsgidOnly) {
  // The msgstr line gives the first element and each continuation line one more, so a header
  // starting with msgstr "" yields a leading empty string. The escape \n becomes CR LF, and a
  // second empty msgid is ignored.
  const struct {
    const char* Name;
    const char* Text;
    bool Result;
    std::vector<std::string> Lines;
  } cases[] = {
      {"OneLine", "msgid \"\"\nmsgstr \"Language: de\\n\"\n", true, {"Language: de\r\n"}},
      {"Continued",
       "msgid \"\"\nmsgstr \"\"\n\"A: 1\\n\"\n\"B: \\\"2\\\"\\tx\\n\"\n\nmsgid \"\"\nmsgstr \"C: 3\"",
       true,
       {"", "A: 1\r\n", "B: \"2\"\tx\r\n"}},
      {"ScanEndsAtTheFirstOtherLine", "msgid \"\"\nmsgstr \"\"\n\"A: 1\"\n#, fuzzy\n\"B: 2\"", true, {"", "A: 1"}},
      {"LinesBetweenMsgidAndMsgstrSkipped", "msgid \"\"\n\"continued id\"\n# note\nmsgstr \"A: 1\"", true, {"A: 1"}},
      {"KeywordsMustBeLowerCase", "MSGID \"\"\nmsgstr \"A: 1\"\nmsgid \"\"\nMsgstr \"B: 2\"\n", false, {}},
      {"KeywordsMustStartTheLine", " msgid \"\"\nmsgstr \"A: 1\"\n", false, {}},
      {"NoMsgstr", "msgid \"\"\n", false, {}},
      {"Empty", "", false, {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines{"left over"};
    EXPECT_EQ(ReadPOHeaderText(c.Text, lines), c.Result) << c.Name;
    EXPECT_EQ(lines, c.Lines) << c.Name;
  }
}

TEST(Languages, FileNameRules) {
  EXPECT_EQ(BuildFlagFileName("/opt/q/Languages/Flags", "BR"), "/opt/q/Languages/Flags/br.png");
  EXPECT_EQ(BuildFlagFileName("/opt/q/Languages/Flags/", "pt-Br"), "/opt/q/Languages/Flags/pt-br.png");
  // Only ASCII letters are lowered, so Ä stays as it is. A folder that already ends in a backslash
  // gets no further separator.
  EXPECT_EQ(BuildFlagFileName("C:\\Q\\Flags\\", "ÄT"), "C:\\Q\\Flags\\Ät.png");
  EXPECT_EQ(BuildUnitTranslationFileName("/opt/q/Languages/Qt", "qtbase", "pt_BR"),
            "/opt/q/Languages/Qt/qtbase.pt_BR.po");
  EXPECT_EQ(BuildUnitTranslationFileName("/opt/q/Languages/Qt/", "qtbase", ""), "/opt/q/Languages/Qt/qtbase..po");

  // The base is what precedes the first underscore, so "sr_RS_latin" gives "sr". It is empty when
  // there is no underscore or nothing before it, and a hyphen does not count as one.
  const struct {
    const char* Code;
    const char* Base;
  } bases[] = {{"pt_BR", "pt"}, {"de_DE.UTF-8", "de"}, {"de", ""}, {"_BR", ""}, {"pt-BR", ""},
               {"", ""},        {"sr_RS_latin", "sr"}};
  for (const auto& c : bases) EXPECT_EQ(ExtractBaseLanguage(c.Code), c.Base) << c.Code;
}
