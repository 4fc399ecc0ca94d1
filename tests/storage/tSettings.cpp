/*
 * Checks TSettings against INI files on disk, along with the stricter Apply for a typed key and
 * value and the access to single generation parameters by key. Many tests start from withDefaults
 * or changed, work in a temporary folder and compare savedText with the fixture in defaultFile, so
 * one comparison covers every key that is written. Load forgives a bad value but refuses a whole
 * file it cannot decode or recognise by throwing EFileError, and returns false when there is no
 * file. Save reports trouble through its result and SaveFailure instead. Defaults are set before
 * loading, since a key the file lacks generally leaves its field alone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "storage/uSettings.h"
#include "storage/uTextFile.h"
#include "tFakeForm.h"
#include "tTestHelpers.h"

using namespace storage::test;

using namespace std::string_literals;

namespace {

// The expected text for many tests. Those that expect a difference copy it and edit the copy, so a
// new default or key has to be entered in the fixture too.
const std::string defaultFile = readFile(dataFile("settings_defaults.ini"));

// Everything a settings object would persist, as Save writes it.
std::string savedText(TSettings& settings) {
  // A folder of its own keeps this save away from the files of the calling test. Saving also
  // records an attached visible window, so the call can change the location inside settings.
  TTempDir dir;
  // Throws because the fatal ASSERT macros of GoogleTest work only in functions that return void.
  if (!settings.Save(dir / "Settings.ini")) throw std::runtime_error("cannot save settings");
  return readFile(dir / "Settings.ini");
}

TSettings withDefaults() {
  TSettings settings;
  settings.SetDefaults();
  return settings;
}

// Settings far from the defaults, to see that a failed load changes none of them.
TSettings changed() {
  TSettings settings = withDefaults();
  settings.PasswordLength = 33;
  settings.WordDelimiter = " ";
  settings.UseDigits = false;
  // The location is switched on and has bounds, so a load that wrongly cleared it would change the
  // saved text.
  settings.FormLocation.FromText("1,1,2,3,4,2");
  return settings;
}

std::string lineOf(const std::string& text, std::string_view key) {
  // The line break in front ties the match to the start of a line. Without it, a search for
  // "CustomChars=" could stop inside "UseCustomChars=". A key on the very first line is therefore
  // not found.
  const size_t at = text.find("\r\n" + std::string(key) + "=");
  if (at == std::string::npos) return "<missing>";
  // Adding 2 skips the CR LF that was matched, and the second search finds the break that ends the
  // line. If there is none, substr stops at the end of the text.
  return text.substr(at + 2, text.find("\r\n", at + 2) - at - 2);
}

TEST(Settings, SaveAfterSetDefaultsCreatesFoldersAndTheDefaultFile) {
  // Every line break of the fixture is CR LF, whatever a checkout did to it.
  ASSERT_EQ(std::count(defaultFile.begin(), defaultFile.end(), '\n'), 23);
  ASSERT_EQ(std::count(defaultFile.begin(), defaultFile.end(), '\r'), 23);
  ASSERT_TRUE(defaultFile.ends_with("\r\nMain=0\r\n"));

  TTempDir dir;
  TSettings settings = withDefaults();
  // None of the three folders exists yet, so Save has to create the whole chain.
  const std::string path = dir / "not/yet/there/Settings.ini";
  ASSERT_TRUE(settings.Save(path));
  EXPECT_EQ(readFile(path), defaultFile);
  // The folders made for the settings are the user's alone.
  for (const char* folder : {"not", "not/yet", "not/yet/there"}) {
    struct stat st {};
    ASSERT_EQ(::stat((dir / folder).c_str(), &st), 0) << folder;
    // The mask leaves the permission bits and drops the file type. 0700 lets the owner read, write
    // and enter, and gives group and others nothing.
    EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
  }
}

TEST(Settings, EmptyFileKeepsEveryDefault) {
  TTempDir dir;
  writeFile(dir / "Settings.ini", "");
  TSettings settings = withDefaults();
  EXPECT_TRUE(settings.Load(dir / "Settings.ini"));
  EXPECT_EQ(savedText(settings), defaultFile);
}

TEST(Settings, NoFileLoadsNothing) {
  TTempDir dir;
  // The folder carries the usual file name, so the second load meets something that exists but is
  // not a file.
  std::filesystem::create_directory(dir / "Settings.ini");
  TSettings settings = changed();
  const std::string before = savedText(settings);
  EXPECT_FALSE(settings.Load(dir / "missing.ini"));
  EXPECT_FALSE(settings.Load(dir / "Settings.ini"));  // a folder is no settings file
  EXPECT_EQ(savedText(settings), before);
}

TEST(Settings, UnreadableFileRaisesTheSystemsMessageAndChangesNothing) {
  TTempDir dir;
  const std::string path = dir / "Settings.ini";
  // A regular file that opens but cannot be read, even by root.
  std::filesystem::create_symlink("/proc/self/mem", path);
  TSettings settings = changed();
  const std::string before = savedText(settings);
  try {
    settings.Load(path);
    FAIL() << "an unreadable file was loaded";
  } catch (const EFileError& e) {
    // The ending is the system's text for EIO. Reading starts at offset 0 of the process's memory,
    // where nothing is mapped, so the open succeeds and the first read fails.
    EXPECT_EQ(std::string(e.what()), "Cannot read file \"" + path + "\": Input/output error");
  }
  EXPECT_EQ(savedText(settings), before);
}

// A file the program cannot understand is refused as a whole rather than read as defaults, which
// the next save would write over it; blanks alone and a file of either section are understood.
TEST(Settings, AFileThatIsNoSettingsFileRaisesAndChangesNothing) {
  const std::string notText = "Not text in UTF-8 or UTF-16 with a byte-order mark";
  const std::string noSection = "No [General] or [Location] section: not a settings file of Quenvar";
  const struct {
    const char* Name;
    // A std::string because several rows contain zero bytes, at which a C string would end. The s
    // suffix or an explicit length keeps them; in the Binary row 1 + 3 + 3 + 3 bytes make the 10.
    // There, \x7F stands in a literal of its own because the E after it would be read as another
    // hexadecimal digit.
    std::string Bytes;
    std::string Reason;  // empty when the file is understood
  } cases[] = {
      {"Utf16WithoutByteOrderMark", "[\0G\0e\0n\0e\0r\0a\0l\0]\0\r\0\n\0"s, notText},
      {"Utf32WithByteOrderMark", "\xFF\xFE\0\0[\0\0\0G\0\0\0]\0\0\0"s, notText},
      {"Binary", std::string("\x7F" "ELF\x02\x01\x01\0\0\0", 10), notText},
      {"Latin1", "[General]\r\nCustomChars=\xE9\r\n", notText},
      {"MisspelledSection", "[Genral]\r\nPasswordLength=20\r\n", noSection},
      {"KeysWithoutSection", "PasswordLength=20\r\n", noSection},
      {"Blanks", " \r\n\t\r\n", ""},
      {"SectionAlone", "[general]\r\n", ""},
      {"LocationAlone", "[Location]\r\nMain=0\r\n", ""},
      {"Utf16WithByteOrderMark", "\xFF\xFE[\0L\0o\0c\0a\0t\0i\0o\0n\0]\0"s, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TTempDir dir;
    const std::string path = dir / "Settings.ini";
    writeFile(path, c.Bytes);
    TSettings settings = changed();
    const std::string before = savedText(settings);
    // Stays empty when Load throws nothing, which is how the rows that are understood are
    // recognised below.
    std::string reason;
    try {
      settings.Load(path);
    } catch (const EFileError& e) {
      reason = e.what();
    }
    EXPECT_EQ(reason, c.Reason.empty() ? "" : "Cannot read file \"" + path + "\": " + c.Reason);
    // A file that is understood may change the settings, so they are compared with the earlier
    // state only after a refusal.
    if (!c.Reason.empty()) {
      EXPECT_EQ(savedText(settings), before);
    }
  }
}

TEST(Settings, FileWithoutPermissionRaises) {
  // The folder is opened to other users below so that the unprivileged load can reach the file.
  // Otherwise the refusal could come from the folder and not from the file's own mode of 0.
  TTempDir dir;
  ::chmod(dir.path().c_str(), 0755);
  const std::string path = dir / "Settings.ini";
  writeFile(path, "[General]\r\nPasswordLength=20\r\n");
  ::chmod(path.c_str(), 0);
  TSettings settings = changed();
  const std::string before = savedText(settings);
  // Root reads any file: the load runs without root rights.
  EXPECT_TRUE(asUnprivileged([&] {
    try {
      settings.Load(path);
      return false;
    } catch (const EFileError& e) {
      // Folds both conditions into the one result that is checked outside: the exact message and
      // unchanged settings. A load that succeeds returns false above and fails the test as well.
      return std::string(e.what()) == "Cannot read file \"" + path + "\": Permission denied" &&
             savedText(settings) == before;
    }
  }));
}

struct TValueCase {
  const char* Name;
  const char* File;
  // Turns the setting under test into text, so that numbers, flags and strings can share one table
  // and one comparison.
  std::function<std::string(const TSettings&)> Field;
  std::string Expected;
};

std::string passwordLength(const TSettings& s) {
  return std::to_string(s.PasswordLength);
}
std::string useDigits(const TSettings& s) {
  return s.UseDigits ? "true" : "false";
}
std::string wordDelimiter(const TSettings& s) {
  return s.WordDelimiter;
}
std::string customChars(const TSettings& s) {
  return s.CustomChars;
}
std::string wordListName(const TSettings& s) {
  return s.WordListName;
}
std::string languageCode(const TSettings& s) {
  return s.LanguageCode;
}
std::string clearClipboardAfter(const TSettings& s) {
  return std::to_string(s.ClearClipboardAfter);
}
std::string lineBreak(const TSettings& s) {
  return s.LineBreak == TLineBreak::LF ? "LF" : "CRLF";
}

// Names ending in Keeps expect the default: 10, true, 0 or CRLF. A flag is judged by its first
// character alone, so "1x" is true and the word "true" is false. Where quotes are understood, a
// doubled quote stands for one and text after the closing quote is dropped; LanguageCode keeps its
// quotes as plain characters.
const TValueCase valueCases[] = {
    {"IntegerNotANumberKeeps", "PasswordLength=abc", passwordLength, "10"},
    {"IntegerEmptyKeeps", "PasswordLength=", passwordLength, "10"},
    {"IntegerNegative", "PasswordLength=-3", passwordLength, "-3"},
    {"IntegerPlusSign", "PasswordLength=+12", passwordLength, "12"},
    {"IntegerOutOfRangeKeeps", "PasswordLength=2147483648", passwordLength, "10"},
    {"IntegerHexadecimalKeeps", "PasswordLength=0x10", passwordLength, "10"},
    {"IntegerWithBlanks", "  PasswordLength =  12  ", passwordLength, "12"},
    {"NamesIgnoreLetterCase", "passwordlength=12", passwordLength, "12"},
    {"BoolWordTrueIsFalse", "UseDigits=true", useDigits, "false"},
    {"BoolFirstCharacterOne", "UseDigits=1x", useDigits, "true"},
    {"BoolEmptyKeeps", "UseDigits=", useDigits, "true"},
    {"BoolZero", "UseDigits=0", useDigits, "false"},
    {"DelimiterByHand", "WordDelimiter=_", wordDelimiter, "_"},
    {"DelimiterEmpty", "WordDelimiter=", wordDelimiter, ""},
    {"DelimiterDoubledQuote", "WordDelimiter=\"a\"\"b\"", wordDelimiter, "a\"b"},
    {"DelimiterUnclosedQuote", "WordDelimiter=\"ab", wordDelimiter, "ab"},
    {"DelimiterTextAfterQuoteDropped", "WordDelimiter=\"a\"tail", wordDelimiter, "a"},
    {"DelimiterQuoteInside", "WordDelimiter=a\"b", wordDelimiter, "a\"b"},
    {"CustomCharsStripped", "CustomChars=  abc  ", customChars, "abc"},
    {"CustomCharsQuotedBlank", "CustomChars=\" \"", customChars, " "},
    {"CustomCharsQuoteInside", "CustomChars=a\"b\"", customChars, "a\"b\""},
    {"WordListNameQuoted", "WordListName=\" my list \"", wordListName, " my list "},
    {"PlainTextNotUnquoted", "LanguageCode=\"de\"", languageCode, "\"de\""},
    {"ClipboardTimeIsAnInteger", "ClearClipboardAfter=30", clearClipboardAfter, "30"},
    {"ClipboardTimeNotANumberKeeps", "ClearClipboardAfter=30s", clearClipboardAfter, "0"},
    {"LineBreakLF", "LineBreak=LF", lineBreak, "LF"},
    {"LineBreakInAnyLetterCase", "LineBreak=lf", lineBreak, "LF"},
    {"LineBreakUnknownKeeps", "LineBreak=CR", lineBreak, "CRLF"},
};

class SettingsValue : public testing::TestWithParam<TValueCase> {};

TEST_P(SettingsValue, IsReadByTheRulesOfItsType) {
  TTempDir dir;
  writeFile(dir / "Settings.ini", std::string("[General]\r\n") + GetParam().File + "\r\n");
  TSettings settings = withDefaults();
  // Load has to succeed even in the rows with an unreadable value: such a value costs its own key,
  // not the file.
  ASSERT_TRUE(settings.Load(dir / "Settings.ini"));
  EXPECT_EQ(GetParam().Field(settings), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsValue, testing::ValuesIn(valueCases), rowName);

// The form location tests have a struct of the same name with other members. The unnamed
// namespaces keep the two apart, so neither may move to a shared header as it is.
struct TTextCase {
  const char* Name;
  // A pointer to member lets the row name the field once, for setting it before the save and for
  // checking it after the load.
  std::string TSettings::*Field;
  std::string Value;
  std::string Line;
};

// WordDelimiter is quoted whenever it is not empty. The other quoted rows have a blank at an end
// or a quote at the start, which would otherwise be lost or misread. Quotes inside are doubled
// only when the value is quoted: a"b becomes "a""b" as a delimiter but stays a"b in CustomChars.
const TTextCase textCases[] = {
    {"DelimiterBlank", &TSettings::WordDelimiter, " ", "WordDelimiter=\" \""},
    {"DelimiterWithQuote", &TSettings::WordDelimiter, "a\"b", "WordDelimiter=\"a\"\"b\""},
    {"DelimiterEmpty", &TSettings::WordDelimiter, "", "WordDelimiter="},
    {"DelimiterQuoteOnly", &TSettings::WordDelimiter, "\"", "WordDelimiter=\"\"\"\""},
    {"CustomCharsBlank", &TSettings::CustomChars, " ", "CustomChars=\" \""},
    {"CustomCharsTrailingTab", &TSettings::CustomChars, "ab\t", "CustomChars=\"ab\t\""},
    {"CustomCharsLeadingQuote", &TSettings::CustomChars, "\"x", "CustomChars=\"\"\"x\""},
    {"CustomCharsInnerQuote", &TSettings::CustomChars, "a\"b", "CustomChars=a\"b"},
    {"CustomCharsBackslash", &TSettings::CustomChars, "x\\", "CustomChars=x\\"},
    {"CustomCharsUtf8", &TSettings::CustomChars, "\xC3\xA4\xE2\x82\xAC", "CustomChars=\xC3\xA4\xE2\x82\xAC"},
    {"CustomFormatLeadingBlank", &TSettings::CustomFormat, " {4-4}", "CustomFormat=\" {4-4}\""},
    {"WordListNameWithBlanks", &TSettings::WordListName, "/home/u/my words.txt", "WordListName=/home/u/my words.txt"},
    {"WordListNameTrailingBlank", &TSettings::WordListName, "list ", "WordListName=\"list \""},
    {"LanguageCode", &TSettings::LanguageCode, "de", "LanguageCode=de"},
};

class SettingsText : public testing::TestWithParam<TTextCase> {};

TEST_P(SettingsText, IsWrittenAsShownAndReadsBackUnchanged) {
  const TTextCase& c = GetParam();
  TTempDir dir;
  TSettings written = withDefaults();
  written.*c.Field = c.Value;
  ASSERT_TRUE(written.Save(dir / "Settings.ini"));
  const std::string key = c.Line.substr(0, c.Line.find('='));
  EXPECT_EQ(lineOf(readFile(dir / "Settings.ini"), key), c.Line);

  // Starting from the defaults gives the empty delimiter row its meaning: the default is "-", so
  // an empty result must have come from the file.
  TSettings read = withDefaults();
  ASSERT_TRUE(read.Load(dir / "Settings.ini"));
  EXPECT_EQ(read.*c.Field, c.Value);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsText, testing::ValuesIn(textCases), rowName);

TEST(Settings, EveryFieldIsWrittenAndReadBack) {
  TSettings written = withDefaults();
  written.LanguageCode = "de";
  written.BiDiCode = "rtl";
  written.GeneratorType = 2;
  // Written as a subtraction because 2147483648 alone does not fit a 32-bit int. Together with the
  // next line it shows that both ends of the range survive the file.
  written.PasswordLength = -2147483647 - 1;
  written.NumberOfPasswords = 2147483647;
  written.UseLowerLetters = false;
  written.UseUpperLetters = false;
  written.UseDigits = false;
  written.DoubleDigitProbability = false;
  written.NoSimilarChars = false;
  written.CustomChars = "!@#";
  written.CustomFormat = "{8-4}";
  written.UseCustomChars = true;
  written.UseCustomFormat = true;
  written.NumberOfWords = 7;
  written.WordDelimiter = "+";
  written.WordListName = "English";
  written.WordCase = 3;
  written.AddRandomDigitAndSymbol = true;
  written.FormLocation.FromText("1,-1600,200,800,500,2");
  const std::string text = savedText(written);

  // No key still holds its default: each is written from its own field.
  const auto defaults = SplitLines(defaultFile);
  const auto lines = SplitLines(text);
  // Equal counts make the shared index below valid for both lists. They hold because the keys that
  // are written only when set are left unset here.
  ASSERT_EQ(lines.size(), defaults.size());
  for (size_t i = 1; i < lines.size(); ++i) {
    if (!defaults[i].empty() && !defaults[i].starts_with('[')) {
      EXPECT_NE(lines[i], defaults[i]);
    }
  }
  EXPECT_EQ(lines.back(), "Main=1,-1600,200,800,500,2");

  TTempDir dir;
  writeFile(dir / "Settings.ini", text);
  TSettings read = withDefaults();
  ASSERT_TRUE(read.Load(dir / "Settings.ini"));
  // Saving once more and comparing the texts checks every written key at once, so a key that is
  // written but not read back would fail here.
  EXPECT_EQ(savedText(read), text);
}

TEST(Settings, ClipboardTimeIsWrittenOnlyWhenSetAndAfterTheOtherKeys) {
  for (const int32_t seconds : {0, 5, -1, 99999}) {
    SCOPED_TRACE(seconds);
    TSettings written = withDefaults();
    written.ClearClipboardAfter = seconds;
    const std::string text = savedText(written);
    std::string expected = defaultFile;
    // The store keeps any number; the places that use it bound it.
    if (seconds != 0) {
      const std::string last = "AddRandomDigitAndSymbol=0\r\n";
      // The insertion point is the position just behind the CR LF of the last regular key, so the
      // new line lands inside [General] and before the location.
      expected.insert(expected.find(last) + last.size(), "ClearClipboardAfter=" + std::to_string(seconds) + "\r\n");
    }
    EXPECT_EQ(text, expected);

    TTempDir dir;
    writeFile(dir / "Settings.ini", text);
    TSettings read = changed();
    read.ClearClipboardAfter = 7;  // a file without the key leaves the field as it was
    ASSERT_TRUE(read.Load(dir / "Settings.ini"));
    // At 0 the key is absent from the file and the 7 set above survives. Any other number replaces
    // it, including -1 and 99999.
    EXPECT_EQ(read.ClearClipboardAfter, seconds == 0 ? 7 : seconds);
  }
}

// Each class at least once is written only when on, last, so a file of defaults keeps its bytes.
TEST(Settings, EachClassAtLeastOnceIsWrittenOnlyWhenOn) {
  TSettings written = withDefaults();
  EXPECT_EQ(savedText(written), defaultFile);
  written.EachClassAtLeastOnce = true;
  std::string expected = defaultFile;
  const std::string last = "AddRandomDigitAndSymbol=0\r\n";
  expected.insert(expected.find(last) + last.size(), "EachClassAtLeastOnce=1\r\n");
  EXPECT_EQ(savedText(written), expected);
  // The key is matched in any letter case here as well, and "0" switches the flag off again.
  EXPECT_EQ(written.Apply("eachclassatleastonce=0"), TSettings::TApplyResult::Applied);
  EXPECT_FALSE(written.EachClassAtLeastOnce);
}

// The line break of password lists is written only when it is not CR LF, last, so a file of
// defaults keeps its bytes.
TEST(Settings, LineBreakIsWrittenOnlyWhenLF) {
  TSettings written = withDefaults();
  EXPECT_EQ(written.LineBreak, TLineBreak::CRLF);
  EXPECT_EQ(savedText(written), defaultFile);
  written.LineBreak = TLineBreak::LF;
  written.EachClassAtLeastOnce = true;
  std::string expected = defaultFile;
  const std::string last = "AddRandomDigitAndSymbol=0\r\n";
  // With both optional keys set, their order is fixed too: EachClassAtLeastOnce comes before
  // LineBreak.
  expected.insert(expected.find(last) + last.size(), "EachClassAtLeastOnce=1\r\nLineBreak=LF\r\n");
  const std::string text = savedText(written);
  EXPECT_EQ(text, expected);

  TTempDir dir;
  writeFile(dir / "Settings.ini", text);
  TSettings read = withDefaults();
  ASSERT_TRUE(read.Load(dir / "Settings.ini"));
  EXPECT_EQ(read.LineBreak, TLineBreak::LF);
}

// --set is typed by a person or a script: a value its key cannot take is refused and changes
// nothing, where the file would be read leniently.
struct TApplyCase {
  const char* Name;
  const char* KeyValue;
  // Tells why a value was refused, by the kind its key takes. In rows other than Applied the field
  // keeps its default.
  TSettings::TApplyResult Result;
  std::function<std::string(const TSettings&)> Field;
  std::string Expected;
};

using enum TSettings::TApplyResult;
// Several rows differ from the file reader on purpose: "true" and "10" are refused as flags here,
// while a file would read them as false and true. A number only has to fit 32 bits, so a length of
// 5000 is taken. Blanks around the key and value are dropped as in a file.
const TApplyCase applyCases[] = {
    {"Number", "PasswordLength=24", Applied, passwordLength, "24"},
    {"NumberWithSignAndBlanks", " passwordlength = -3 ", Applied, passwordLength, "-3"},
    {"NumberBeyondTheBoundsOfARun", "PasswordLength=5000", Applied, passwordLength, "5000"},
    {"SmallestNumber", "PasswordLength=-2147483648", Applied, passwordLength, "-2147483648"},
    {"NumberWithLetters", "PasswordLength=24x", NotANumber, passwordLength, "10"},
    {"EmptyNumber", "PasswordLength=", NotANumber, passwordLength, "10"},
    {"NumberBeyond32Bits", "PasswordLength=2147483648", NotANumber, passwordLength, "10"},
    {"NumberWithADecimalPoint", "PasswordLength=12.0", NotANumber, passwordLength, "10"},
    {"QuotedNumber", "PasswordLength=\"12\"", NotANumber, passwordLength, "10"},
    {"ClipboardTimeWithAUnit", "ClearClipboardAfter=30s", NotANumber, clearClipboardAfter, "0"},
    {"FlagZero", "UseDigits=0", Applied, useDigits, "false"},
    {"FlagWithBlanks", "UseDigits = 0 ", Applied, useDigits, "false"},
    {"FlagAsAWord", "UseDigits=true", NotAFlag, useDigits, "true"},
    {"FlagStartingWithZero", "UseDigits=01", NotAFlag, useDigits, "true"},
    {"FlagStartingWithOne", "UseDigits=10", NotAFlag, useDigits, "true"},
    {"EmptyFlag", "UseDigits=", NotAFlag, useDigits, "true"},
    {"EmptyText", "WordDelimiter=", Applied, wordDelimiter, ""},
    {"QuotedText", "WordDelimiter=\" + \"", Applied, wordDelimiter, " + "},
    {"TextOfAnyKind", "CustomChars=true 24x", Applied, customChars, "true 24x"},
    {"LineBreakLF", "LineBreak=LF", Applied, lineBreak, "LF"},
    {"LineBreakInAnyLetterCase", "linebreak=Lf", Applied, lineBreak, "LF"},
    {"LineBreakCR", "LineBreak=CR", NotALineBreak, lineBreak, "CRLF"},
    {"LineBreakAsEscapes", "LineBreak=\\n", NotALineBreak, lineBreak, "CRLF"},
    {"EmptyLineBreak", "LineBreak=", NotALineBreak, lineBreak, "CRLF"},
    {"UnknownKey", "PasswordLenght=24", UnknownKey, passwordLength, "10"},
    {"NoEquals", "PasswordLength", MissingEquals, passwordLength, "10"},
};

class SettingsApply : public testing::TestWithParam<TApplyCase> {};

TEST_P(SettingsApply, TakesOnlyAValueItsKeyCanHold) {
  const TApplyCase& c = GetParam();
  TSettings settings = withDefaults();
  EXPECT_EQ(settings.Apply(c.KeyValue), c.Result);
  EXPECT_EQ(c.Field(settings), c.Expected);
  // The checked field alone would not reveal a refused value that ended up in some other setting,
  // so the whole saved text is compared.
  if (c.Result != Applied) {
    EXPECT_EQ(savedText(settings), defaultFile);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsApply, testing::ValuesIn(applyCases), rowName);

TEST(Settings, ValueEndingWithABackslashDoesNotSwallowTheNextLine) {
  TSettings settings = withDefaults();
  ASSERT_TRUE(settings.Load(dataFile("settings_backslash_value.ini")));
  EXPECT_EQ(settings.CustomChars, "ab\\");
  // 7 is not the default number of words, so it must have been read from its own line and not
  // swallowed as part of the value before it.
  EXPECT_EQ(settings.NumberOfWords, 7);
}

TEST(Settings, Utf16FileIsRead) {
  TSettings settings = withDefaults();
  ASSERT_TRUE(settings.Load(dataFile("settings_utf16le_bom.ini")));
  // Texts are held as UTF-8 whatever the encoding of the file. The last four bytes are one
  // character beyond U+FFFF, which UTF-16 stores as two units, so the reader has to join such a
  // pair.
  EXPECT_EQ(settings.CustomChars, "\xC3\xA4\xC3\xB6\xC3\xBC\xE2\x82\xAC\xF0\x9F\x94\x91");
  EXPECT_EQ(settings.PasswordLength, 16);
  EXPECT_EQ(settings.FormLocation.ToText(), "1,100,100,500,400,0");
}

TEST(Settings, HandEditsAreReadAndThenGone) {
  TSettings settings = withDefaults();
  ASSERT_TRUE(settings.Load(dataFile("settings_hand_edited.ini")));
  EXPECT_EQ(settings.PasswordLength, 12);
  EXPECT_EQ(settings.WordDelimiter, "_");
  EXPECT_EQ(settings.WordCase, 0);
  EXPECT_TRUE(settings.FormLocation.Enabled());

  // The expected text is the default file with three values replaced. Anything else the
  // hand-edited file contains is not carried into the next save, and the delimiter comes out in
  // quotes.
  std::string expected = defaultFile;
  for (const auto& [from, to] :
       {std::pair{"PasswordLength=10", "PasswordLength=12"}, std::pair{"WordDelimiter=\"-\"", "WordDelimiter=\"_\""},
        std::pair{"Main=0", "Main=1,100,100,500,400,2"}})
    expected.replace(expected.find(from), std::string_view(from).size(), to);
  EXPECT_EQ(savedText(settings), expected);
}

TEST(Settings, FileWithoutLocationClearsIt) {
  TTempDir dir;
  writeFile(dir / "Settings.ini", "[General]\r\nPasswordLength=12\r\n[Location]\r\nOther=1\r\n");
  // These settings hold a location that is switched on. Unlike the other keys, a missing Main does
  // not keep the old value but resets the location to "0".
  TSettings settings = changed();
  ASSERT_TRUE(settings.Load(dir / "Settings.ini"));
  EXPECT_FALSE(settings.FormLocation.Enabled());
  EXPECT_EQ(settings.FormLocation.ToText(), "0");
  EXPECT_EQ(settings.PasswordLength, 12);
}

TEST(Settings, SaveRecordsTheVisibleWindow) {
  TSettings settings = withDefaults();
  TFakeForm form;
  settings.FormLocation.Attach(&form);
  // Visible is set directly, without telling the tracker. Save has to look at the form itself, and
  // it records the bounds although the location is switched off, hence the leading 0.
  form.Visible = true;
  form.moveTo({7, 8, 640, 480});
  EXPECT_EQ(lineOf(savedText(settings), "Main"), "Main=0,7,8,640,480,0");
}

TEST(Settings, AFailedSaveGivesTheReasonAndKeepsTheOldFile) {
  TTempDir dir;
  // A regular file that two of the paths below use as if it were a folder, so the path itself
  // cannot be followed.
  writeFile(dir / "file", "x");
  std::filesystem::create_directory(dir / "folder");
  writeFile(dir / "frozen.ini", "old");
  ::chmod((dir / "frozen.ini").c_str(), 0444);
  // Save must not write through a link to a device, nor report success for it, although writing to
  // /dev/null would raise no error.
  std::filesystem::create_symlink("/dev/null", dir / "null.ini");
  TSettings settings = withDefaults();
  const std::pair<std::string, const char*> cases[] = {
      {dir / "file/Settings.ini", "Not a directory"},     {dir / "folder", "Not a regular file"},
      {dir / "file/sub/Settings.ini", "Not a directory"}, {dir / "frozen.ini", "Permission denied"},
      {dir / "null.ini", "Not a regular file"},
  };
  for (const auto& [path, reason] : cases) {
    // Starts as true so that a Save that throws fails the next check as well, instead of passing
    // with a value it never set.
    bool saved = true;
    EXPECT_NO_THROW(saved = settings.Save(path)) << path;
    EXPECT_FALSE(saved) << path;
    EXPECT_EQ(settings.SaveFailure(), "Cannot write file \"" + path + "\": " + reason);
  }
  EXPECT_EQ(readFile(dir / "file"), "x");
  EXPECT_EQ(readFile(dir / "frozen.ini"), "old");
  // A failed save must also leave nothing of its own behind in the folder that it was given as a
  // path.
  EXPECT_TRUE(std::filesystem::is_empty(dir / "folder"));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  ASSERT_TRUE(settings.Save(dir / "new.ini"));
  // A successful save clears the reason left by the failed ones, so the text always belongs to the
  // latest call.
  EXPECT_EQ(settings.SaveFailure(), "");
}

TEST(Settings, SaveReplacesAnExistingFileKeepingItsMode) {
  TTempDir dir;
  const std::string path = dir / "Settings.ini";
  // The old content shares no line with the new file, so any remainder of it would break the
  // comparison.
  writeFile(path, std::string(2000, ';'));
  ::chmod(path.c_str(), 0600);
  TSettings settings = withDefaults();
  ASSERT_TRUE(settings.Save(path));
  EXPECT_EQ(readFile(path), defaultFile);
  EXPECT_EQ(fileMode(path), 0600u);
}

}  // namespace

// Code that handles every generation parameter alike (the window's controls) reaches each by the
// key the file gives it, in any letter case; the settings of the program's own are not parameters.
TEST(Settings, EveryGenerationParameterIsReachedByItsKey) {
  // Keys that SettingKeys lists but that are no generation parameters. A new key must either be
  // reachable through ParamValue or be added here, or the loop below fails.
  const std::vector<std::string_view> own = {"LanguageCode", "BiDiCode", "ClearClipboardAfter", "LineBreak"};
  TPwdGenParams params;
  for (const std::string_view key : SettingKeys()) {
    const bool isOwn = std::find(own.begin(), own.end(), key) != own.end();
    // An empty result marks a key that is no parameter. The check works both ways: a parameter
    // that cannot be reached fails, and so does one of the program's own settings that can.
    EXPECT_EQ(ParamValue(params, key).has_value(), !isOwn) << key;
  }
  // The type of the value has to match the kind of the setting, so the number is passed as
  // int32_t; the string "8" for the same key is refused further down.
  EXPECT_TRUE(SetParamValue(params, "passwordlength", int32_t{7}));
  EXPECT_TRUE(SetParamValue(params, "CustomChars", std::string("äö")));
  EXPECT_TRUE(SetParamValue(params, "UseDigits", false));
  EXPECT_EQ(params.PasswordLength, 7);
  EXPECT_EQ(params.CustomChars, "äö");
  EXPECT_FALSE(params.UseDigits);
  EXPECT_EQ(ParamValue(params, "PASSWORDLENGTH"), TSettingValue(int32_t{7}));
  // A value of another kind, an unknown key and a setting of the program's own change nothing.
  EXPECT_FALSE(SetParamValue(params, "PasswordLength", std::string("8")));
  EXPECT_FALSE(SetParamValue(params, "PasswordLengthX", int32_t{8}));
  EXPECT_FALSE(SetParamValue(params, "ClearClipboardAfter", int32_t{8}));
  // Still 7 after the refused calls, two of which tried to bring in an 8 under this key or one
  // much like it.
  EXPECT_EQ(params.PasswordLength, 7);
}
