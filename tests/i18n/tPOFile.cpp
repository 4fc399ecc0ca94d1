/*
 * Checks how a gettext PO catalogue is parsed and then asked for translations. A parameterised
 * suite makes one lookup per row in a fixture file, while the tests after it use ReadText with
 * inline text where line ends, blanks or broken syntax matter, and inspect Items() where the
 * parsed entries themselves count. Ordinary entries are asked for through Translate and entries
 * with plural forms through TranslatePlural; both give back the caller's English when no usable
 * entry is found. Each test builds its own catalogue, so the tests share only the fixture
 * directory and may run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "i18n/uPOFile.h"
#include "storage/uTextFile.h"

namespace {

// The build must define the macro as a string literal without a trailing slash, since the tests
// append "/" and the file name. Rows hold bare file names and are joined to this path inside the
// test body, after static initialisation.
const std::string kData = QUENVAR_TEST_DATA;

// Name becomes the suffix of the test's name, so it must be unique and made of letters, digits or
// underscores. An empty Original leaves the identifier as the only way to reach the entry.
struct TTranslateCase {
  const char* Name;
  const char* File;
  const char* Identifier;
  const char* Original;
  const char* Expected;
};

class POFileTranslate : public ::testing::TestWithParam<TTranslateCase> {};

}  // namespace

TEST_P(POFileTranslate, GivesTheTranslationOrTheOriginal) {
  const TTranslateCase& c = GetParam();
  const TPOFile catalogue(kData + "/" + c.File);
  EXPECT_EQ(catalogue.Translate(c.Identifier, c.Original), c.Expected);
}

// Together the rows fix the order of a lookup: identifier first, ignoring case, then English text,
// then the caller's text unchanged. "Digits" alone gives "Ziffern", but with the identifier
// TFORMMAIN.LABEL_COUNT.CAPTION it gives "Anzahl der Ziffern". An entry found with an empty
// translation answers with its own msgid: the caller passes "Version %s" and gets "Version".
INSTANTIATE_TEST_SUITE_P(
    Fixtures, POFileTranslate,
    ::testing::Values(
        TTranslateCase{"FuzzyEntryKeepsEnglish", "po_fuzzy_entry.de.po", "TFORMMAIN.CAPTION", "Password generator",
                       "Password generator"},
        TTranslateCase{"FuzzyAmongOtherFlags", "po_fuzzy_entry.de.po", "TFORMMAIN.BB_GENERATE.CAPTION", "Generate",
                       "Generate"},
        TTranslateCase{"BadFormatKeepsEnglish", "po_fuzzy_entry.de.po", "fmain.swordlistfilenotfound",
                       "Word list file not found: %s", "Word list file not found: %s"},
        TTranslateCase{"CFormatFlagAlone", "po_fuzzy_entry.de.po", "TFORMMAIN.BB_COPY.CAPTION", "Copy", "Kopieren"},
        TTranslateCase{"NoHeader", "po_no_header.de.po", "TFORMMAIN.BB_SAVE.CAPTION", "Save", "Speichern"},
        TTranslateCase{"Utf16ByteOrderMarkWinsOverDeclaredCharset", "po_utf16le_bom_crlf.de.po",
                       "TFORMMAIN.BB_SAVE.CAPTION", "Save", "Sichern unter „Wörter“"},
        TTranslateCase{"IdentifierIgnoresCase", "po_identifier_versus_msgid.de.po", "TFORMMAIN.CB_USEDIGITS.CAPTION",
                       "Digits", "Ziffern"},
        TTranslateCase{"IdentifierWinsOverText", "po_identifier_versus_msgid.de.po", "TFORMMAIN.LABEL_COUNT.CAPTION",
                       "Digits", "Anzahl der Ziffern"},
        TTranslateCase{"IdentifierWinsOverAChangedText", "po_identifier_versus_msgid.de.po",
                       "TFORMMAIN.LABEL_COUNT.CAPTION", "Number of digits", "Anzahl der Ziffern"},
        TTranslateCase{"UnknownIdentifierFallsBackToText", "po_identifier_versus_msgid.de.po",
                       "TFORMSETTINGS.CB_DIGITS.CAPTION", "Digits", "Ziffern"},
        TTranslateCase{"NeitherIdentifierNorText", "po_identifier_versus_msgid.de.po", "TFORMMAIN.NEW.CAPTION",
                       "New text", "New text"},
        TTranslateCase{"EmptyTranslationGivesTheEntrysOwnText", "po_identifier_versus_msgid.de.po",
                       "TFORMABOUT.LABEL_VERSION.CAPTION", "Version %s", "Version"},
        TTranslateCase{"ColonInReferenceReadAsDot", "po_identifier_versus_msgid.de.po", "fmain.sfoundduplicated",
                       "Found duplicates", "Mindestens ein doppeltes Kennwort gefunden:"},
        TTranslateCase{"EscapedQuotes", "po_escapes.de.po", "escapes.quotes", "", "Sag \"hallo\""},
        TTranslateCase{"EscapedLineBreakAndTab", "po_escapes.de.po", "x", "One\nTwo\tTab", "Eins\nZwei\tTab"},
        TTranslateCase{"EscapedBackslash", "po_escapes.de.po", "x", "C:\\Words", "C:\\Wörter"},
        TTranslateCase{"OctalHexAndUnknownEscapes", "po_escapes.de.po", "escapes.numeric", "", "ABC-qx"},
        TTranslateCase{"ContinuationLinesJoined", "po_continuation_lines.de.po", "x",
                       "Selected parameters do not allow any characters to be used for generation of passwords.",
                       "Die gewählten Einstellungen lassen keine Zeichen zu, aus denen Kennwörter erzeugt werden "
                       "könnten."},
        TTranslateCase{"UnterminatedQuoteLosesOnlyItsEntry", "po_malformed_lines.de.po", "TFORMMAIN.BB_COPY.CAPTION",
                       "Copy", "Copy"},
        TTranslateCase{"EntryWithoutTranslation", "po_malformed_lines.de.po", "TFORMMAIN.BB_SAVE.CAPTION", "Save",
                       "Save"},
        TTranslateCase{"ContextSkippedSecondTranslationIgnored", "po_malformed_lines.de.po",
                       "TFORMMAIN.BB_CLEAR.CAPTION", "Clear", "Leerenfortgesetzt"},
        TTranslateCase{"ObsoleteEntryUnused", "po_malformed_lines.de.po", "x", "Old", "Old"},
        TTranslateCase{"PluralEntryUnused", "po_malformed_lines.de.po", "TFORMMAIN.BB_PLURAL.CAPTION", "%s password",
                       "%s password"},
        TTranslateCase{"EntryAfterTheDamageRead", "po_malformed_lines.de.po", "TFORMMAIN.BB_GENERATE.CAPTION",
                       "Generate", "Erzeugen"}),
    [](const auto& row) { return std::string(row.param.Name); });

// The second line of the caption entry continues its one-line msgstr "Quen".
TEST(POFile, ContinuationOfAOneLineString) {
  const TPOFile catalogue(kData + "/po_continuation_lines.de.po");
  EXPECT_EQ(catalogue.Translate("TFORMMAIN.CAPTION", "x"), "Quenvar");
  // An assertion that stops the test, because index 2 below would be out of range in a shorter
  // list.
  ASSERT_EQ(catalogue.Items().size(), 3u);
  EXPECT_EQ(catalogue.Items()[2].Translation, "Quenvar");
}

TEST(POFile, EmptyTextIsNeverTranslatedIntoTheHeader) {
  // A PO header is the entry with the empty msgid, so a plain text lookup of "" would show the
  // header lines as a caption.
  const TPOFile catalogue(kData + "/po_fuzzy_entry.de.po");
  EXPECT_EQ(catalogue.Translate("TFORMMAIN.EDIT_EMPTY.TEXT", ""), "");
}

TEST(POFile, SeveralReferencesOnOneLineAndLeadingBlanks) {
  TPOFile catalogue;
  // The first line ends in CR LF, the others in LF, and the last has no line end, so the final
  // msgstr must be stored when the text runs out. No blank line parts the entries: the "#:" after
  // a msgstr has to start the second one.
  catalogue.ReadText(
      "#: tformmain.mi_copy.caption  tformmain.actioncopy.caption\r\n"
      "#,   fuzzy  \n"
      "#, c-format\n"
      "  msgid \"Copy\"\n"
      "msgstr \"Kopieren\"  \n"
      "#: TFormMain.BB_Save.Caption\n"
      "msgid \"Save\"\n"
      "msgstr \"Speichern\"");
  ASSERT_EQ(catalogue.Items().size(), 2u);
  const TPOFile::TItem& copy = catalogue.Items()[0];
  EXPECT_EQ(copy.Identifiers, (std::vector<std::string>{"tformmain.mi_copy.caption", "tformmain.actioncopy.caption"}));
  // Flags from two "#," lines add up in one entry; if the second line replaced the first, "fuzzy"
  // would be lost and the lookup below would give "Kopieren".
  EXPECT_EQ(copy.Flags, (std::vector<std::string>{"fuzzy", "c-format"}));
  EXPECT_EQ(catalogue.Translate("TFORMMAIN.ACTIONCOPY.CAPTION", "Copy"), "Copy");
  EXPECT_EQ(catalogue.Translate("tformmain.bb_save.caption", "x"), "Speichern");
}

// The entries xgettext writes for the menu entry and the metainfo: a translator's note and file:line
// references, read as identifiers like any others, beside the program's entries.
TEST(POFile, ExtractedCommentsAndFileLineReferences) {
  TPOFile catalogue;
  catalogue.ReadText(
      "#: fmain.sfilterwordlist\n"
      "msgid \"Word list\"\n"
      "msgstr \"Wortlisten\"\n"
      "\n"
      "#. Translators: words a menu search finds Quenvar by, each followed by a semicolon.\n"
      "#: dist/org.morlaq.quenvar.desktop.in:9 dist/org.morlaq.quenvar.metainfo.xml.in:10\n"
      "msgid \"password;passphrase;\"\n"
      "msgstr \"Passwort;Passphrase;\"\n");
  ASSERT_EQ(catalogue.Items().size(), 2u);
  // The colon before the line number is stored as a dot, so "in:9" is found as "in.9".
  EXPECT_EQ(catalogue.Items()[1].Identifiers,
            (std::vector<std::string>{"dist/org.morlaq.quenvar.desktop.in.9", "dist/org.morlaq.quenvar.metainfo.xml.in.10"}));
  EXPECT_EQ(catalogue.Translate("FMAIN.SFILTERWORDLIST", "Word list"), "Wortlisten");
  EXPECT_EQ(catalogue.Translate("dist/org.morlaq.quenvar.desktop.in.9", ""), "Passwort;Passphrase;");
}

TEST(POFile, LinesEndedByCrLfLfOrCrAlone) {
  TPOFile catalogue;
  // Entry a uses CR alone, even before its continuation line, so "\r\r" is a line end plus a blank
  // line. Entry b has CR LF, which must count as one line end, and c uses LF with a final CR.
  catalogue.ReadText(
      "#: a\rmsgid \"A\"\rmsgstr \"\"\r\"1\"\r\r#: b\r\nmsgid \"B\"\r\nmsgstr \"2\"\n\n#: c\nmsgid \"C\"\nmsgstr "
      "\"3\"\r");
  EXPECT_EQ(catalogue.Translate("a", ""), "1");
  EXPECT_EQ(catalogue.Translate("b", ""), "2");
  EXPECT_EQ(catalogue.Translate("c", ""), "3");
  EXPECT_EQ(catalogue.Items().size(), 3u);
}

TEST(POFile, ReadingAgainReplacesTheCatalogue) {
  TPOFile catalogue(kData + "/po_no_header.de.po");
  // The new text has no "#:" line, so "Sichern" is found by its msgid although an identifier is
  // given. An old entry left behind could still answer for that identifier.
  catalogue.ReadText("msgid \"Save\"\nmsgstr \"Sichern\"\n");
  EXPECT_EQ(catalogue.Translate("TFORMMAIN.BB_SAVE.CAPTION", "Save"), "Sichern");
  EXPECT_EQ(catalogue.Translate("TFORMMAIN.BB_COPY.CAPTION", "Copy"), "Copy");
}

TEST(POFile, DeclaredCharsetConvertedToUtf8) {
  // Every lookup passes "x" as the text, so an expected value can only come through the
  // identifier. In Latin-1 "ÿ" is the byte 0xFF, which a signed char holds as -1.
  const struct {
    const char* File;
    const char* Identifier;
    const char* Expected;
  } cases[] = {
      {"po_latin1_charset.fr.po", "TFORMMAIN.BB_SAVE.CAPTION", "Enregistrer sous « Mots »"},
      {"po_latin1_charset.fr.po", "TFORMMAIN.BB_CLEAR.CAPTION", "Effacer ÿ"},
      // A charset the system does not know leaves the text as UTF-8.
      {"po_unknown_charset.fr.po", "TFORMMAIN.BB_SAVE.CAPTION", "Enregistrer sous « Mots »"},
      // A byte the charset does not allow becomes U+FFFD; the rest is converted.
      {"po_greek_charset_invalid_byte.el.po", "TFORMMAIN.BB_CLEAR.CAPTION", "Καθαρισμός \uFFFD"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TPOFile(kData + "/" + c.File).Translate(c.Identifier, "x"), c.Expected) << c.File;
}

TEST(POFile, UnreadableFileRaisesAnErrorNamingIt) {
  // The second path is the fixture directory itself. On Linux a directory can be opened as a
  // stream and fails only on reading, so a check of the open alone would miss it.
  for (const std::string& path : {kData + "/missing.de.po", kData}) {
    try {
      const TPOFile catalogue(path);
      ADD_FAILURE() << "no error for " << path;
    } catch (const EFileError& error) {
      EXPECT_EQ(error.FileName(), path);
      EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
  }
}

TEST(POFile, DecodesCEscapes) {
  // Quoted includes the outer quotes, and LineBreak is what the \n escape turns into. Octal
  // escapes take at most three digits and hex escapes at most two: \1011 is \101 = 65 = "A"
  // followed by "1", and \x414 is "A" followed by "4". \x without a hex digit loses only its
  // backslash, and a lone backslash at the end is dropped.
  const struct {
    const char* Quoted;
    const char* LineBreak;
    std::string Expected;
  } cases[] = {
      {R"("plain")", "\n", "plain"},
      {R"("")", "\n", ""},
      {R"("a\nb")", "\r\n", "a\r\nb"},
      {R"("\r\a\b\f\v")", "\n", "\r\a\b\f\v"},
      {R"("\'\?\"\\")", "\n", "'?\"\\"},
      {R"("\1011\x414\xg")", "\n", "A1A4xg"},
      {R"("\1x\377")", "\n", std::string("\1x\377")},
      {R"("trailing\")", "\n", "trailing"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodePOString(c.Quoted, c.LineBreak), c.Expected) << c.Quoted;
}

TEST(POFile, PluralEntriesLookedUpByNumber) {
  const TPOFile catalogue(kData + "/po_plural_entries.pl.po");
  ASSERT_TRUE(catalogue.PluralRule().has_value());
  // The Polish forms go by the number: 1 takes the first, 22 the second, 12 and 0 the third. Where
  // an entry is fuzzy, absent, without a plural or lacks a filled form for N, the English pair
  // answers: Singular for 1, otherwise Plural. The gap concerns single forms only, so
  // test.outoforder is translated for 2 and English for 5.
  const struct {
    const char* Identifier;
    const char* Singular;
    const char* Plural;
    unsigned long N;
    const char* Expected;
  } cases[] = {
      {"FSETTINGS.SCLEARCLIPBOARDAFTER", "x", "xs", 1, "Wyczyść schowek po %s sekundzie"},
      {"fsettings.sclearclipboardafter", "x", "xs", 2, "Wyczyść schowek po %s sekundach"},
      {"fsettings.sclearclipboardafter", "x", "xs", 5, "Wyczyść schowek po %s sekundach"},
      {"", "%s character", "%s characters", 1, "%s znak"},
      {"", "%s character", "%s characters", 22, "%s znaki"},
      {"", "%s character", "%s characters", 12, "%s znaków"},
      {"", "%s character", "%s characters", 0, "%s znaków"},
      {"test.fuzzy", "%s word", "%s words", 5, "%s words"},
      {"test.outoforder", "%s file", "%s files", 2, "%s pliki"},
      {"test.outoforder", "%s file", "%s files", 5, "%s files"},
      {"test.emptyform", "%s letter", "%s letters", 3, "%s letters"},
      {"test.emptyform", "%s letter", "%s letters", 1, "%s litera"},
      {"test.singular", "%s digit", "%s digits", 5, "%s digits"},
      {"test.plainmsgstr", "%s line", "%s lines", 1, "%s line"},
      {"test.missing", "%s row", "%s rows", 1, "%s row"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(catalogue.TranslatePlural(c.Identifier, c.Singular, c.Plural, c.N), c.Expected)
        << c.Identifier << " " << c.Singular << " n = " << c.N;

  // Each kind of entry answers only the lookup of its kind; the entries around stay readable.
  EXPECT_EQ(catalogue.Translate("test.singular", "%s digits"), "%s cyfr");
  // The singular text of a plural entry finds nothing here, since Translate has no number to
  // choose a form by.
  EXPECT_EQ(catalogue.Translate("", "%s character"), "%s character");
  EXPECT_EQ(catalogue.Translate("tformmain.bb_generate.caption", "Generate"), "Generuj");
  const TPOFile::TItem& clear = catalogue.Items()[1];
  EXPECT_EQ(clear.OriginalPlural, "Clear the clipboard after %s seconds");
  EXPECT_EQ(clear.PluralTranslations.size(), 3u);
}

TEST(POFile, UnusablePluralRuleLeavesOnlyPluralEntriesInEnglish) {
  const TPOFile catalogue(kData + "/po_plural_forms_unusable.pl.po");
  EXPECT_FALSE(catalogue.PluralRule().has_value());
  // Without a rule the number still picks between the two English texts, here 1 and then 2.
  EXPECT_EQ(catalogue.TranslatePlural("fsettings.sclearclipboardafter", "after %s second", "after %s seconds", 1),
            "after %s second");
  EXPECT_EQ(catalogue.TranslatePlural("fsettings.sclearclipboardafter", "after %s second", "after %s seconds", 2),
            "after %s seconds");
  EXPECT_EQ(catalogue.Translate("tformmain.bb_generate.caption", "Generate"), "Generuj");

  // A hostile header costs its rule only.
  TPOFile hostile;
  // A parser that recurses once per parenthesis without a depth limit could exhaust the stack on
  // 100000 of them and end the whole test run. The escaped \n closes the header line inside the
  // msgstr.
  hostile.ReadText("msgid \"\"\nmsgstr \"Plural-Forms: nplurals=2; plural=" + std::string(100000, '(') +
                   "n\\n\"\n\n#: a\nmsgid \"A\"\nmsgstr \"B\"\n");
  EXPECT_FALSE(hostile.PluralRule().has_value());
  EXPECT_EQ(hostile.Translate("a", "A"), "B");
}

TEST(POFile, CaptionsAreSaidWithoutTheirAccessKeyAndFoundByTheirOlderText) {
  // A bracketed key such as "(&S)" goes with its brackets, while text after it, like the
  // full-width colon, stays. "&&" stands for one real ampersand, and an "&" with nothing after it
  // is kept. "(&)" names no key, so its brackets remain.
  const struct {
    const char* Caption;
    const char* Said;
  } cases[] = {
      {"&Save", "Save"},       {"Ca&ncel", "Cancel"},   {"保存(&S)", "保存"}, {"単語数(&B)：", "単語数："},
      {"A && B", "A & B"},     {"trailing&", "trailing&"}, {"(&)", "()"},   {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(WithoutAccessKey(c.Caption), c.Said) << c.Caption;

  // A catalogue made before the caption had its key still translates it, by its text.
  TPOFile catalogue;
  catalogue.ReadText("msgid \"Cancel\"\nmsgstr \"Abbrechen\"\n\nmsgid \"&Save\"\nmsgstr \"&Speichern\"\n");
  // "Ca&ncel" has no entry of its own and is found as "Cancel".
  EXPECT_EQ(catalogue.Translate("tformsettings.bb_cancel.caption", "Ca&ncel"), "Abbrechen");
  // The exact text has an entry, so the translation arrives with its own access key.
  EXPECT_EQ(catalogue.Translate("tformsettings.bb_save.caption", "&Save"), "&Speichern");
  // When both spellings fail, the caption comes back with its "&", so the key still works in
  // English.
  EXPECT_EQ(catalogue.Translate("x", "&Open"), "&Open");
}
