// The PO reader on any bytes. The catalogue read from the file equals the one read from the text the
// file decodes to; Translate and TranslatePlural find the first entry by identifier in any case,
// else the first by msgid, and answer as that entry and the header's plural rule allow; the header
// reader gives the same answer for the file and its text. The same bytes also fill a well-formed header, whose fields
// the language reader and whose text the catalogue must give back exactly.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "fzFiles.h"
#include "i18n/uLanguages.h"
#include "i18n/uPOFile.h"

namespace {

using TItem = TPOFile::TItem;

std::string lowerAscii(std::string_view Text) {
  std::string out(Text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string upperAscii(std::string_view Text) {
  std::string out(Text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool sameItems(const std::vector<TItem>& A, const std::vector<TItem>& B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i)
    if (A[i].Identifiers != B[i].Identifiers || A[i].Original != B[i].Original ||
        A[i].Translation != B[i].Translation || A[i].Flags != B[i].Flags ||
        A[i].OriginalPlural != B[i].OriginalPlural || A[i].PluralTranslations != B[i].PluralTranslations)
      return false;
  return true;
}

bool usable(const TItem& Item) {
  for (const std::string& flag : Item.Flags)
    if (flag == "fuzzy" || flag == "badformat") return false;
  return true;
}

std::string expectedTranslation(const TItem* Found, std::string_view Original) {
  if (!Found || !usable(*Found) || Found->HasPluralForms()) return std::string(Original);
  return Found->Translation.empty() ? Found->Original : Found->Translation;
}

// The msgstr[i] the header's rule picks for N, else the English singular for 1 and plural otherwise.
std::string expectedPlural(const TPOFile& Catalogue, const TItem* Found, std::string_view Singular, unsigned long N) {
  if (Found && usable(*Found) && Found->HasPluralForms() && Catalogue.PluralRule())
    if (const std::optional<unsigned long> index = Catalogue.PluralRule()->FormIndex(N);
        index && *index < Found->PluralTranslations.size() && !Found->PluralTranslations[*index].empty())
      return Found->PluralTranslations[*index];
  return N == 1 ? std::string(Singular) : "many";
}

void checkTranslatePlural(const TPOFile& Catalogue, const TItem* Found, std::string_view Identifier,
                          std::string_view Singular) {
  for (const unsigned long n : {0ul, 1ul, 2ul, 5ul, 22ul, 111ul}) {
    fuzz::check(
        Catalogue.TranslatePlural(Identifier, Singular, "many", n) == expectedPlural(Catalogue, Found, Singular, n),
        "a plural lookup gives the rule's form or the English");
  }
  fuzz::check(Catalogue.PluralTranslations(Identifier, Singular) ==
                  (Found && usable(*Found) ? Found->PluralTranslations : std::vector<std::string>{}),
              "the forms of the entry that answers");
}

void checkTranslate(const TPOFile& Catalogue) {
  const std::vector<TItem>& items = Catalogue.Items();
  std::unordered_map<std::string, const TItem*> byIdentifier, byOriginal;
  for (const TItem& item : items) {
    for (const std::string& identifier : item.Identifiers) {
      fuzz::check(!identifier.empty() && identifier.find(':') == std::string::npos,
                  "an identifier is a non-empty word with \":\" read as \".\"");
      byIdentifier.emplace(lowerAscii(identifier), &item);
    }
    if (!item.Original.empty()) byOriginal.emplace(item.Original, &item);
  }
  for (const TItem& item : items) {
    for (const std::string& identifier : item.Identifiers) {
      const TItem* found = byIdentifier.at(lowerAscii(identifier));
      for (const std::string_view original : {std::string_view(item.Original), std::string_view("Quenvar")}) {
        const std::string expected = expectedTranslation(found, original);
        fuzz::check(Catalogue.Translate(identifier, original) == expected, "the first entry of an identifier answers");
        fuzz::check(Catalogue.Translate(upperAscii(identifier), original) == expected, "identifiers match in any case");
        // Only an entry without msgid (a header given a reference) can answer a text with nothing.
        if (!original.empty() && !found->Original.empty())
          fuzz::check(!Catalogue.Translate(identifier, original).empty(), "a text is never translated to nothing");
      }
    }
    for (const std::string& identifier : item.Identifiers)
      checkTranslatePlural(Catalogue, byIdentifier.at(lowerAscii(identifier)), identifier, "one");
    if (item.Original.empty()) continue;
    checkTranslatePlural(Catalogue, byOriginal.at(item.Original), "", item.Original);
    // No identifier is empty, so "" finds the entry by its msgid alone.
    const std::string translated = Catalogue.Translate("", item.Original);
    fuzz::check(translated == expectedTranslation(byOriginal.at(item.Original), item.Original),
                "the first entry of a msgid answers");
    fuzz::check(!translated.empty(), "a text is never translated to nothing");
  }
  fuzz::check(Catalogue.Translate("", "") == "", "an empty text stays empty");
}

// Bytes as the body of a quoted PO string: quotes, backslashes and control bytes escaped.
std::string encodePOString(std::string_view Text) {
  static const char digits[] = "01234567";
  std::string out = "\"";
  for (const char c : Text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      out += '\\';
      out += digits[byte >> 6];
      out += digits[(byte >> 3) & 7];
      out += digits[byte & 7];
    } else {
      out += c;
    }
  }
  return out + "\\n\"";
}

std::string_view trimControls(std::string_view Text) {
  while (!Text.empty() && static_cast<unsigned char>(Text.front()) < 33) Text.remove_prefix(1);
  while (!Text.empty() && static_cast<unsigned char>(Text.back()) < 33) Text.remove_suffix(1);
  return Text;
}

// A header whose field values are the lines of Bytes; the first byte picks the key case and
// whether comments and a fuzzy flag come first.
void checkWellFormedHeader(std::string_view Bytes) {
  const bool lowerKeys = !Bytes.empty() && (Bytes[0] & 1);
  const bool comments = !Bytes.empty() && (Bytes[0] & 2);
  std::array<std::string_view, 6> values{};
  for (size_t i = 0; i < values.size() && !Bytes.empty(); ++i) {
    const size_t end = Bytes.find('\n');
    values[i] = Bytes.substr(0, end);
    Bytes.remove_prefix(end == std::string_view::npos ? Bytes.size() : end + 1);
  }
  static const std::array<std::string_view, 6> keys{
      "Language:", "X-Language-Name:", "X-Language-Name-Native:", "X-Country:", "X-Country-Name:", "X-Translators:"};
  std::string file = comments ? "# Translators' notes\n#, fuzzy\n" : "";
  file += "msgid \"\"\nmsgstr \"\"\n";
  std::string headerText;
  std::vector<std::string> expectedLines{""};
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string line = (lowerKeys ? lowerAscii(keys[i]) : std::string(keys[i])) + " " + std::string(values[i]);
    file += encodePOString(line) + "\n";
    headerText += line + "\n";
    expectedLines.push_back(line + "\r\n");
  }
  file += "\n#: TFORMMAIN.CAPTION\nmsgid \"Quenvar\"\nmsgstr \"Q\"\n";

  std::vector<std::string> lines;
  fuzz::check(ReadPOHeaderText(file, lines) && lines == expectedLines, "the header reader reads every header line");
  TPOFile catalogue;
  catalogue.ReadText(file);
  fuzz::check(catalogue.Items().size() == 2 && catalogue.Items()[0].Original.empty() &&
                  catalogue.Items()[0].Translation == headerText,
              "the catalogue reads the header as its reader does");
  fuzz::check(catalogue.Translate("tformmain.caption", "Quenvar") == "Q", "the entry after the header is read");

  const std::string path = fuzz::writeFile("header.xx.po", file);
  TLanguageInfo info;
  fuzz::check(ReadLanguageInfo(path, info), "a header is found");
  const std::array<const std::string*, 6> fields{&info.Language, &info.LanguageName, &info.LanguageNameNative,
                                                 &info.Country,  &info.CountryName,  &info.Translators};
  for (size_t i = 0; i < fields.size(); ++i)
    fuzz::check(*fields[i] == trimControls(values[i]), "a header field is its value without blanks around it");
  fuzz::check(info.Code == "xx", "the code comes from the file name");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view bytes(reinterpret_cast<const char*>(Data), Size);

  const std::string path = fuzz::writeFile("input.de.po", bytes);
  const std::string text = ReadPOText(path);
  TPOFile fromText;
  fromText.ReadText(text);
  const TPOFile fromFile(path);
  fuzz::check(sameItems(fromText.Items(), fromFile.Items()), "the file reads as its text");
  checkTranslate(fromText);

  TPOFile fromBytes;
  fromBytes.ReadText(bytes);
  checkTranslate(fromBytes);

  std::vector<std::string> textLines, fileLines;
  const bool hasHeader = ReadPOHeaderText(text, textLines);
  fuzz::check(hasHeader || textLines.empty(), "no header gives no lines");
  fuzz::check(ReadPOHeader(path, fileLines) == hasHeader && fileLines == textLines, "the file's header is its text's");
  TLanguageInfo info;
  fuzz::check(ReadLanguageInfo(path, info) == hasHeader && info.Code == "de", "a language is a file with a header");

  checkWellFormedHeader(bytes);
  return 0;
}
