/*
 * Builds the text of a PO template by gathering English texts and writing them after a fixed
 * header. Resource strings are added directly; window texts arrive through a recording translator
 * while each window is constructed. Both fill the same TTemplate, which merges equal texts, so the
 * resource strings come first in the output.
 */
#include "ui/uPotTemplate.h"

#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "i18n/uResourceStrings.h"
#include "i18n/uTranslationKit.h"
#include "storage/uAsciiText.h"
#include "ui/fAbout.h"
#include "ui/fMain.h"
#include "ui/fSettings.h"

namespace {

struct TEntry {
  std::string English;  // the singular of an entry with plural forms
  std::string EnglishPlural;
  std::vector<std::string> Identifiers;
};

// Collects the entries in first-seen order, merging those of the same English text.
class TTemplate {
 public:
  // The map offers the index the next entry would get. A new text is appended at that index; a
  // repeated one finds its earlier index and only gains an identifier, so the plural given first
  // stays.
  void Add(std::string_view Identifier, std::string_view English, std::string_view EnglishPlural = {}) {
    const auto [found, added] = m_indexOf.try_emplace(std::string(English), m_entries.size());
    if (added) m_entries.push_back({std::string(English), std::string(EnglishPlural), {}});
    m_entries[found->second].Identifiers.emplace_back(Identifier);
  }
  const std::vector<TEntry>& Entries() const { return m_entries; }

 private:
  std::vector<TEntry> m_entries;
  // Holds positions in m_entries, not pointers, as the vector may move its entries when it grows.
  std::map<std::string, size_t> m_indexOf;
};

// Answers every offer with the English text and writes the offer down.
class TRecordingTranslator : public TAbstractTranslator {
 public:
  explicit TRecordingTranslator(TTemplate& Template) : m_template(Template) {}
  // Handing back the English text unchanged leaves the window as designed. The method is const,
  // yet it can record because the template is held by reference.
  std::string TranslateString(std::string_view Identifier, std::string_view Content) const override {
    m_template.Add(LowerAscii(Identifier), Content);
    return std::string(Content);
  }

 private:
  TTemplate& m_template;
};

// Puts Text in quotes as a PO string, so a"b becomes "a\"b". Other bytes, UTF-8 sequences
// included, pass through unchanged.
std::string quoted(std::string_view Text) {
  std::string out = "\"";
  for (const char c : Text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  return out + '"';
}

// The entry with the empty msgid is the PO header; its msgstr carries the fields.
constexpr std::string_view kHeader =
    "# Translation template of Quenvar. Copy it to Quenvar.<code>.po, fill in the header and\n"
    "# translate every msgstr; keep each %s where the sentence needs it. An entry with msgid_plural\n"
    "# takes one msgstr[i] for each form that the header's Plural-Forms gives the language.\n"
    "msgid \"\"\n"
    "msgstr \"\"\n"
    "\"Project-Id-Version: Quenvar\\n\"\n"
    "\"Language: \\n\"\n"
    "\"MIME-Version: 1.0\\n\"\n"
    "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
    "\"Content-Transfer-Encoding: 8bit\\n\"\n"
    "\"Plural-Forms: nplurals=INTEGER; plural=EXPRESSION;\\n\"\n";

}  // namespace

std::string BuildPotTemplate() {
  TTemplate entries;
  for (const TResourceString& text : ResourceStrings()) {
    // With plural forms, English holds the plural text and the singular becomes the msgid.
    if (text.HasPluralForms())
      entries.Add(text.Identifier, text.EnglishSingular, text.English);
    else
      entries.Add(text.Identifier, text.English);
  }

  SetCurrentTranslator(std::make_unique<TRecordingTranslator>(entries));
  { TFormMain window; }
  { TFormAbout window; }
  { TFormSettings window; }
  // The recorder refers to the local entries, so it must be uninstalled before this function
  // returns. No translator is current afterwards.
  SetCurrentTranslator(nullptr);

  std::string pot(kHeader);
  for (const TEntry& entry : entries.Entries()) {
    // The text so far ends in a line break, so this one leaves a blank line between entries.
    pot += "\n#:";
    for (const std::string& identifier : entry.Identifiers) pot += ' ' + identifier;
    // msgfmt --check-format then holds each translation to the placeholders of the original.
    if (entry.English.find("%s") != std::string::npos) pot += "\n#, c-format";
    pot += "\nmsgid " + quoted(entry.English);
    if (entry.EnglishPlural.empty())
      pot += "\nmsgstr \"\"\n";
    else
      pot += "\nmsgid_plural " + quoted(entry.EnglishPlural) + "\nmsgstr[0] \"\"\nmsgstr[1] \"\"\n";
  }
  return pot;
}
