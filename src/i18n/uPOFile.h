#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "i18n/uPluralForms.h"

// A catalogue of translations read from a GNU gettext PO file. Reading never fails on content:
// lines it does not understand are skipped one by one, and an entry it cannot complete gives no
// translation, so a damaged file only leaves texts in English.
class TPOFile {
 public:
  struct TItem {
    std::vector<std::string> Identifiers;         // from the "#: " lines, ":" read as "."
    std::string Original;                         // msgid
    std::string Translation;                      // msgstr
    std::vector<std::string> Flags;               // from the "#, " lines
    std::string OriginalPlural;                   // msgid_plural
    std::vector<std::string> PluralTranslations;  // msgstr[0], msgstr[1]... in this order

    // An entry with msgid_plural takes only msgstr[i], one without takes only msgstr.
    bool HasPluralForms() const { return !PluralTranslations.empty(); }
  };

  TPOFile() = default;
  // Reads the file's text as ReadPOText gives it. A file that cannot be opened or read raises
  // EFileError naming it.
  explicit TPOFile(const std::string& FileName);

  // Replaces the catalogue with the entries of Text.
  void ReadText(std::string_view Text);

  // The entry whose identifier equals Identifier without regard to ASCII case, else the first
  // entry whose msgid equals Original. No entry, or one flagged "fuzzy" or "badformat", gives
  // Original; an entry with an empty msgstr gives its own msgid; otherwise its msgstr. An Original
  // with an access key ("&Save") also finds the entry of its text without one ("Save"). An entry
  // with plural forms answers only TranslatePlural, and gives Original here.
  std::string Translate(std::string_view Identifier, std::string_view Original) const;

  // The text for the number N of the message whose English forms are Singular and Plural, found as
  // Translate finds it (by msgid Singular): the msgstr[i] that the header's rule picks for N. The
  // English form for N (ChoosePluralForm) when the entry is missing, unusable or has no plural
  // forms, or the catalogue has no usable rule.
  std::string TranslatePlural(std::string_view Identifier, std::string_view Singular, std::string_view Plural,
                              unsigned long N) const;

  // The msgstr[i] of the entry TranslatePlural uses; empty when it would answer in English for
  // want of an entry.
  std::vector<std::string> PluralTranslations(std::string_view Identifier, std::string_view Singular) const;

  // The header's Plural-Forms rule; nothing when the header has none or it is unusable.
  const std::optional<TPluralRule>& PluralRule() const { return m_pluralRule; }

  const std::vector<TItem>& Items() const { return m_items; }

 private:
  void addItem(TItem&& Item);
  // The entry that answers for Identifier or Original, if it is usable (not fuzzy or badformat).
  const TItem* findUsable(std::string_view Identifier, std::string_view Original) const;

  std::vector<TItem> m_items;
  std::unordered_map<std::string, size_t> m_byIdentifier;  // lower-case identifier
  std::unordered_map<std::string, size_t> m_byOriginal;
  std::optional<TPluralRule> m_pluralRule;
};

// A caption as a screen reader should say it: without its access key marker, "&Save" or the
// "(&S)" that follows a caption in Japanese and Chinese; "&&" is a plain "&".
std::string WithoutAccessKey(std::string_view Caption);

// The text of one quoted PO string with its C escapes decoded (\n becomes LineBreak; a backslash
// before a character that is no escape is dropped; octal and hex escapes give the byte they
// name). Quoted runs from the opening to the closing
// double quote, both included.
std::string DecodePOString(std::string_view Quoted, std::string_view LineBreak = "\n");

// The quoted string that a PO line holds after its keyword (blanks allowed around it), from the
// first double quote to the last one; empty when the line holds no such string.
std::string_view FindPOString(std::string_view Rest);

// The text of a PO file as UTF-8: UTF-16 and UTF-8 by byte-order mark, else in the charset its
// header's Content-Type declares (UTF-8 when it declares none or one the system cannot convert;
// bytes invalid in the declared charset become U+FFFD). A file that cannot be read, is no regular
// file or is larger than kMaxReadableFileBytes raises EFileError naming it and why.
std::string ReadPOText(const std::string& FileName);

// The lines of the header entry (the msgstr of the first `msgid ""` line), one per quoted line,
// escapes decoded with \n as CR LF. `msgid ""` and `msgstr "` count only at the start of a line,
// in lower case. False, with Lines empty, when the text has no such entry.
bool ReadPOHeaderText(std::string_view Text, std::vector<std::string>& Lines);
