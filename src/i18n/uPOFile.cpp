/*
 * Reads gettext PO catalogues and looks up translations in them. ReadPOText turns a file into
 * text, converting it from the charset its header declares where that is needed. TPOFile::ReadText
 * walks the text line by line, gathers one entry at a time and hands it to addItem, which stores
 * and indexes it; the plural rule is taken from the header entry once all entries are in. Lookups
 * go through findUsable, so Translate and the plural methods agree on which entry serves a text.
 * ReadPOHeaderText is a shorter route that stops where the header ends.
 */
#include "i18n/uPOFile.h"

#include <iconv.h>

#include <cerrno>
#include <optional>

#include "storage/uAsciiText.h"
#include "storage/uTextFile.h"

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view trimBlanks(std::string_view Text) {
  while (!Text.empty() && isBlank(Text.front())) Text.remove_prefix(1);
  while (!Text.empty() && isBlank(Text.back())) Text.remove_suffix(1);
  return Text;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Calls Visit with each line of Text (ended by CR LF, LF or CR) until it returns false. The lines
// are views into Text: a catalogue is read without a copy of every line.
template <typename TVisit>
void forEachLine(std::string_view Text, TVisit&& Visit) {
  while (!Text.empty()) {
    const size_t end = Text.find_first_of("\r\n");
    if (!Visit(Text.substr(0, end))) return;
    if (end == std::string_view::npos) return;
    // CR LF has to count as one break. Taken as two, it would yield an empty line after every real
    // one, and an empty line ends an entry in ReadText.
    const size_t next = Text[end] == '\r' && end + 1 < Text.size() && Text[end + 1] == '\n' ? end + 2 : end + 1;
    Text.remove_prefix(next);
  }
}

bool isOctal(char c) {
  return c >= '0' && c <= '7';
}

// Words of a "#: " line; several references may share one line.
void addIdentifiers(std::string_view Rest, std::vector<std::string>& Identifiers) {
  size_t i = 0;
  while (i < Rest.size()) {
    while (i < Rest.size() && isBlank(Rest[i])) ++i;
    const size_t start = i;
    while (i < Rest.size() && !isBlank(Rest[i])) ++i;
    // Only blanks were left, so there is no further word.
    if (i == start) break;
    std::string identifier(Rest.substr(start, i - start));
    // Identifiers are kept with dots: "#: unit1:caption unit2:hint" adds "unit1.caption" and
    // "unit2.hint".
    for (char& c : identifier)
      if (c == ':') c = '.';
    Identifiers.push_back(std::move(identifier));
  }
}

void addFlags(std::string_view Rest, std::vector<std::string>& Flags) {
  while (!Rest.empty()) {
    const size_t comma = Rest.find(',');
    const std::string_view flag = trimBlanks(Rest.substr(0, comma));
    // Empty parts are dropped, so "fuzzy,, c-format" gives two flags.
    if (!flag.empty()) Flags.emplace_back(flag);
    if (comma == std::string_view::npos) break;
    Rest.remove_prefix(comma + 1);
  }
}

// The i of "msgstr[i]"; npos for any other keyword.
size_t pluralIndex(std::string_view Keyword) {
  constexpr std::string_view kOpen = "msgstr[";
  // The opening ends in "[", so a keyword that also ends in "]" has at least 8 characters and the
  // subtraction below cannot wrap.
  if (!Keyword.starts_with(kOpen) || !Keyword.ends_with(']')) return std::string_view::npos;
  const std::string_view digits = Keyword.substr(kOpen.size(), Keyword.size() - kOpen.size() - 1);
  // More digits than any real catalogue has forms would only risk overflow.
  if (digits.empty() || digits.size() > 3) return std::string_view::npos;
  size_t index = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::string_view::npos;
    index = index * 10 + static_cast<size_t>(c - '0');
  }
  return index;
}

bool hasFlag(const TPOFile::TItem& Item, std::string_view Flag) {
  for (const std::string& flag : Item.Flags)
    if (flag == Flag) return true;
  return false;
}

// The charset named in the header's Content-Type line; empty when there is none.
std::string declaredCharset(std::string_view Text) {
  std::vector<std::string> lines;
  ReadPOHeaderText(Text, lines);
  for (const std::string& line : lines) {
    const std::string lowered = LowerAscii(line);
    if (!lowered.starts_with("content-type:")) continue;
    const size_t start = lowered.find("charset=");
    if (start == std::string::npos) continue;
    // 8 is the length of "charset=". The position was found in the lowered copy but is used on the
    // original line, so lowering must not change the length. The value ends at a blank, a control
    // character or ";", which also cuts off the CR LF decoded from "\n".
    size_t end = start + 8;
    while (end < line.size() && static_cast<unsigned char>(line[end]) > 32 && line[end] != ';') ++end;
    return line.substr(start + 8, end - start - 8);
  }
  return {};
}

// Text converted from Charset to UTF-8; nothing when the system knows no such charset.
std::optional<std::string> convertToUtf8(std::string_view Text, const std::string& Charset) {
  const iconv_t converter = ::iconv_open("UTF-8", Charset.c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // Only a first guess at the size; the loop doubles it whenever iconv runs out of room.
  std::string out(Text.size() * 2 + 16, '\0');
  char* in = const_cast<char*>(Text.data());
  size_t inLeft = Text.size();
  size_t used = 0;
  while (inLeft > 0) {
    // Worked out afresh on each pass from the used count, because a resize may move the buffer.
    char* next = out.data() + used;
    size_t outLeft = out.size() - used;
    const size_t result = ::iconv(converter, &in, &inLeft, &next, &outLeft);
    used = static_cast<size_t>(next - out.data());
    // Any result but -1 means the whole input has been converted.
    if (result != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      // iconv has already moved in and inLeft past what it converted, so the next pass goes on
      // from there and repeats nothing.
      out.resize(out.size() * 2);
      continue;
    }
    // A byte the charset does not allow, or a character cut off at the end.
    if (out.size() - used < 3) out.resize(out.size() * 2);
    // Writes U+FFFD in place of the bad byte, then steps over that one byte. Without the step,
    // iconv would stop at the same place forever.
    out.replace(used, 3, "\xEF\xBF\xBD");
    used += 3;
    ++in;
    --inLeft;
    ::iconv(converter, nullptr, nullptr, nullptr, nullptr);
  }
  ::iconv_close(converter);
  // Cuts off the unused zero bytes at the end.
  out.resize(used);
  return out;
}

}  // namespace

// Goes through three states: looking for the empty msgid, looking for its msgstr, then collecting
// the quoted lines after it. Lines gets one element per quoted line, and the result is true once
// the msgstr is found, even if its text is empty.
bool ReadPOHeaderText(std::string_view Text, std::vector<std::string>& Lines) {
  Lines.clear();
  bool inHeader = false;
  bool inTranslation = false;
  forEachLine(Text, [&](std::string_view line) {
    if (!inHeader) {
      inHeader = line.starts_with("msgid \"\"");
    } else if (!inTranslation) {
      if (line.starts_with("msgstr \"")) {
        inTranslation = true;
        // Skips the 7 characters of "msgstr " and leaves the opening quote, which DecodePOString
        // expects to remove.
        Lines.push_back(DecodePOString(line.substr(7), "\r\n"));
      }
    } else if (line.starts_with('"')) {
      Lines.push_back(DecodePOString(line, "\r\n"));
    } else {
      // The first line that is not a string ends the header, so the rest of a long catalogue is
      // not walked.
      return false;
    }
    return true;
  });
  return inTranslation;
}

std::string ReadPOText(const std::string& FileName) {
  const std::string bytes = ReadRegularFileBytes(FileName);
  std::string text = DecodeText(bytes);
  // A byte order mark settles the encoding, so the header's charset is not consulted.
  for (const std::string_view mark : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"})
    if (bytes.starts_with(mark)) return text;
  const std::string charset = declaredCharset(text);
  // "CHARSET" is what a template says before a translator fills it in; ASCII is read as the
  // UTF-8 it is a part of, so that a file declared ASCII by mistake keeps its letters.
  for (const std::string_view unicode : {"", "UTF-8", "UTF8", "CHARSET", "ASCII", "US-ASCII"})
    if (SameTextAscii(charset, unicode)) return text;
  if (std::optional<std::string> converted = convertToUtf8(text, charset)) return std::move(*converted);
  return text;
}

std::string_view FindPOString(std::string_view Rest) {
  Rest = trimBlanks(Rest);
  // The length test keeps a single quote from serving as both ends. An empty PO string comes back
  // as its two quotes, so an empty result means that there is no string at all.
  if (Rest.size() < 2 || Rest.front() != '"' || Rest.back() != '"') return {};
  return Rest;
}

// Removes the first and last characters without checking that they are quotes; callers pass text
// in quotes. Anything shorter than two characters gives an empty string.
std::string DecodePOString(std::string_view Quoted, std::string_view LineBreak) {
  const std::string_view text = Quoted.size() >= 2 ? Quoted.substr(1, Quoted.size() - 2) : std::string_view{};
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    // A lone backslash at the end is dropped.
    if (++i == text.size()) break;
    const char c = text[i];
    switch (c) {
      case 'n':
        out += LineBreak;
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case 'a':
        out += '\a';
        break;
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'v':
        out += '\v';
        break;
      case 'x': {
        int value = 0;
        size_t digits = 0;
        // Takes two digits at most: "\x414" gives "A" followed by "4". With no digit at all, the
        // "x" stands for itself.
        while (digits < 2 && i + 1 < text.size() && hexValue(text[i + 1]) >= 0) {
          value = value * 16 + hexValue(text[++i]);
          ++digits;
        }
        if (digits == 0)
          out += 'x';
        else
          out += static_cast<char>(value);
        break;
      }
      default:
        if (isOctal(c)) {
          // Up to three digits: "\101" goes 1, 8, 65 and gives "A". A value above 255 keeps its
          // low eight bits in the cast.
          int value = c - '0';
          for (int digits = 1; digits < 3 && i + 1 < text.size() && isOctal(text[i + 1]); ++digits)
            value = value * 8 + (text[++i] - '0');
          out += static_cast<char>(value);
        } else {
          out += c;  // \" \\ \' \? and any other character stand for themselves
        }
    }
  }
  return out;
}

TPOFile::TPOFile(const std::string& FileName) {
  ReadText(ReadPOText(FileName));
}

// Replaces whatever was loaded before. The field variable says which string a continuation line
// extends, and the three flags say which keywords the current entry has had.
void TPOFile::ReadText(std::string_view Text) {
  m_items.clear();
  m_byIdentifier.clear();
  m_byOriginal.clear();

  m_pluralRule.reset();

  enum class TField { None, Original, OriginalPlural, Translation, PluralTranslation, Other };
  TItem item;
  TField field = TField::None;
  bool hasOriginal = false;
  bool hasPlural = false;
  bool hasTranslation = false;
  const auto finishItem = [&] {
    // An entry counts only with both a msgid and a translation line; otherwise it is dropped
    // together with its comments and flags.
    if (hasOriginal && hasTranslation) addItem(std::move(item));
    item = TItem{};
    field = TField::None;
    hasOriginal = hasPlural = hasTranslation = false;
  };

  forEachLine(Text, [&](std::string_view rawLine) {
    const std::string_view line = trimBlanks(rawLine);
    if (line.empty()) {
      finishItem();
      return true;
    }
    if (line.front() == '#') {
      // Comments belong to the entry that follows them.
      if (hasOriginal) finishItem();
      if (line.starts_with("#: "))
        addIdentifiers(line.substr(3), item.Identifiers);
      else if (line.starts_with("#, "))
        addFlags(line.substr(3), item.Flags);
      // Other comments, including obsolete "#~" entries, are skipped whole, and a string after a
      // comment has nothing to extend.
      field = TField::None;
      return true;
    }
    if (line.front() == '"') {
      const std::string_view quoted = FindPOString(line);
      if (quoted.empty()) return true;
      // A continuation after an ignored keyword matches none of these and is dropped. back() has
      // an element to return because PluralTranslation is set only after a push_back.
      if (field == TField::Original)
        item.Original += DecodePOString(quoted);
      else if (field == TField::OriginalPlural)
        item.OriginalPlural += DecodePOString(quoted);
      else if (field == TField::Translation)
        item.Translation += DecodePOString(quoted);
      else if (field == TField::PluralTranslation)
        item.PluralTranslations.back() += DecodePOString(quoted);
      return true;
    }
    // Stopping at a quote as well lets msgid"Text" be read without a blank in between.
    size_t keywordEnd = 0;
    while (keywordEnd < line.size() && !isBlank(line[keywordEnd]) && line[keywordEnd] != '"') ++keywordEnd;
    const std::string_view keyword = line.substr(0, keywordEnd);
    const std::string_view quoted = FindPOString(line.substr(keywordEnd));
    if (keyword == "msgid") {
      // A new msgid also ends the entry before it, for catalogues without blank lines between
      // entries.
      if (hasOriginal) finishItem();
      // hasOriginal stays false, so the msgstr that follows is ignored too and no entry comes of
      // it.
      if (quoted.empty()) {
        field = TField::Other;
        return true;
      }
      item.Original = DecodePOString(quoted);
      hasOriginal = true;
      field = TField::Original;
    } else if (keyword == "msgid_plural" && hasOriginal && !hasPlural && !hasTranslation && !quoted.empty()) {
      item.OriginalPlural = DecodePOString(quoted);
      hasPlural = true;
      field = TField::OriginalPlural;
    } else if (keyword == "msgstr" && hasOriginal && !hasPlural && !hasTranslation && !quoted.empty()) {
      item.Translation = DecodePOString(quoted);
      hasTranslation = true;
      field = TField::Translation;
    } else if (hasPlural && !quoted.empty() && pluralIndex(keyword) == item.PluralTranslations.size()) {
      // The forms in order, as msgfmt writes them; one out of order is skipped, so an index read
      // from the file never sizes anything.
      item.PluralTranslations.push_back(DecodePOString(quoted));
      // One form is enough for the entry to be kept; later ones are added to it.
      hasTranslation = true;
      field = TField::PluralTranslation;
    } else {
      // msgctxt, plural forms and anything unknown, with their continuation lines.
      field = TField::Other;
    }
    return true;
  });
  // The last entry often has no empty line after it to finish it.
  finishItem();

  // Done after the walk because the header's translation is complete only once its continuation
  // lines have been joined. Only the first entry with an empty msgid and no plural forms is looked
  // at; without a Plural-Forms line the rule stays reset.
  for (const TItem& header : m_items) {
    if (!header.Original.empty() || header.HasPluralForms()) continue;
    forEachLine(header.Translation, [&](std::string_view line) {
      constexpr std::string_view kKey = "Plural-Forms:";
      if (!StartsWithAscii(line, kKey)) return true;
      m_pluralRule = TPluralRule::Parse(line.substr(kKey.size()));
      return false;
    });
    break;
  }
}

void TPOFile::addItem(TItem&& Item) {
  // The index is where push_back will put the item. The item is moved last, since the lines before
  // still read its strings. Identifiers are lowered here just as in findUsable, and the two must
  // stay alike for lookups to match.
  const size_t index = m_items.size();
  for (const std::string& identifier : Item.Identifiers) m_byIdentifier.emplace(LowerAscii(identifier), index);
  // The header entry has an empty msgid; an empty text must not be translated into it.
  if (!Item.Original.empty()) m_byOriginal.emplace(Item.Original, index);
  m_items.push_back(std::move(Item));
}

// Tries the identifier, then the exact original, then the original without its access key, so
// "&Save" can still find "Save". A match by identifier is taken without comparing the original
// text.
const TPOFile::TItem* TPOFile::findUsable(std::string_view Identifier, std::string_view Original) const {
  const TItem* item = nullptr;
  if (const auto found = m_byIdentifier.find(LowerAscii(Identifier)); found != m_byIdentifier.end())
    item = &m_items[found->second];
  else if (const auto same = m_byOriginal.find(std::string(Original)); same != m_byOriginal.end())
    item = &m_items[same->second];
  // A catalogue made before the caption had its access key still translates it, without one.
  else if (const auto older = m_byOriginal.find(WithoutAccessKey(Original)); older != m_byOriginal.end())
    item = &m_items[older->second];
  // The first match decides: when it is flagged, the other ways of finding an entry are not tried.
  if (!item || hasFlag(*item, "fuzzy") || hasFlag(*item, "badformat")) return nullptr;
  return item;
}

std::string TPOFile::Translate(std::string_view Identifier, std::string_view Original) const {
  const TItem* item = findUsable(Identifier, Original);
  if (!item || item->HasPluralForms()) return std::string(Original);
  // An entry left untranslated gives the catalogue's own msgid, which can differ from the Original
  // passed in when the match came by identifier.
  return item->Translation.empty() ? item->Original : item->Translation;
}

// The result is empty both when no usable entry exists and when the entry has no plural forms.
std::vector<std::string> TPOFile::PluralTranslations(std::string_view Identifier, std::string_view Singular) const {
  const TItem* item = findUsable(Identifier, Singular);
  return item ? item->PluralTranslations : std::vector<std::string>{};
}

std::string TPOFile::TranslatePlural(std::string_view Identifier, std::string_view Singular, std::string_view Plural,
                                     unsigned long N) const {
  // The lookup goes by the singular because that is the msgid of a plural entry. Both source texts
  // are passed along with the forms found.
  return ChoosePluralForm(m_pluralRule, PluralTranslations(Identifier, Singular), Singular, Plural, N);
}

std::string WithoutAccessKey(std::string_view Caption) {
  std::string text;
  for (size_t i = 0; i < Caption.size(); ++i) {
    // A "&" at the very end marks no key and is kept.
    if (Caption[i] != '&' || i + 1 == Caption.size()) {
      text += Caption[i];
      continue;
    }
    // The character after "&" is copied as it is, so "R&&D" gives "R&D".
    ++i;
    // "(&S)": the whole suffix goes.
    if (i >= 2 && Caption[i - 2] == '(' && i + 1 < Caption.size() && Caption[i + 1] == ')') {
      // The "(" was copied before the "&" was seen, so it is taken back here, and the step after
      // it skips the ")". For "Open(&O)" this leaves "Open".
      text.pop_back();
      ++i;
      continue;
    }
    text += Caption[i];
  }
  return text;
}
