#include "app/uStrengthMeter.h"

#include <exception>

#include "app/uMessages.h"
#include "engine/uPassphraseReading.h"
#include "i18n/uResourceStrings.h"
#include "storage/uTextFile.h"
#include "wordlists/uWordLists.h"

namespace {

// Keeps the first message only: the one the generation run would show.
class TFirstMessage : public TMessageSink {
 public:
  void ShowWarning(const std::string& Message) override {
    if (Text.empty()) Text = Message;
  }
  std::string Text;
};

}  // namespace

TStrengthReport TStrengthMeter::Measure(const TPwdGenParams& Params) {
  if (Params.GeneratorType == 2) return measureWords(Params);
  if (Params.GeneratorType != 1) return {};

  // The same generator the run makes, with its check of the set; nothing is drawn.
  TFirstMessage message;
  const std::unique_ptr<TPwdGen> generator = CreateGenerator(Params, message);
  auto* characters = dynamic_cast<TPwdGenCharacters*>(generator.get());
  if (!characters) return {std::nullopt, message.Text, {}};
  return {CharactersStrength(*characters), {}, {}};
}

TWordListFile ReadWordListFile(const std::string& Path) {
  TWordListFile list{Path, RegularFileStamp(Path), {}, {}};
  try {
    LoadWordList(Path, list.Words);
  } catch (const std::exception& error) {
    list.Words.clear();
    list.Failure = error.what();
  }
  return list;
}

void TStrengthMeter::AcceptList(TWordListFile List) {
  forgetList();
  ++m_listLoads;
  m_words.Words = std::move(List.Words);
  m_list = std::move(List);
}

TStrengthReport TStrengthMeter::measureWords(const TPwdGenParams& Params) {
  // The checks of the generation run's word branch, in its order and with its messages.
  TFirstMessage message;
  const std::string path = WordListFileOf(Params, message);
  if (path.empty()) {
    // A list that could not be read is tried again once its name has been typed anew.
    if (m_list && !m_list->Failure.empty()) forgetList();
    return {std::nullopt, message.Text, {}};
  }
  // The list read last is kept while the name is being typed: coming back to it reads nothing. A
  // file gone since the check is read anyway, and fails as the run would.
  if (!m_list || m_list->Path != path || m_list->Stamp != RegularFileStamp(path)) {
    if (m_readListsApart) return {std::nullopt, {}, path};
    AcceptList(ReadWordListFile(path));
  }
  if (!m_list->Failure.empty()) return {std::nullopt, m_list->Failure, {}};
  if (m_words.Words.empty()) return {std::nullopt, ResString(rs::sWordListIsEmpty), {}};

  const auto wordCase = static_cast<TPwdGenCase>(Params.WordCase);
  auto known = m_wordBits.find(Params.WordCase);
  if (known == m_wordBits.end()) {
    ++m_distributionBuilds;
    known = m_wordBits.emplace(Params.WordCase, WordEntropy(m_words.Words, wordCase)).first;
  }

  m_words.NumWords = Params.NumberOfWords;
  m_words.Delimiter = Params.WordDelimiter;
  m_words.WordCase = wordCase;
  m_words.AddRandomDigitAndSymbol = Params.AddRandomDigitAndSymbol;
  const auto key = std::make_tuple(Params.WordCase, Params.WordDelimiter, Params.AddRandomDigitAndSymbol);
  auto readings = m_fewestReadTwoWays.find(key);
  if (readings == m_fewestReadTwoWays.end()) {
    ++m_readingChecks;
    const int32_t fewest = FewestWordsReadTwoWays(WordForms(m_words.Words, wordCase), Params.WordDelimiter,
                                                  Params.AddRandomDigitAndSymbol, kMostWords);
    readings = m_fewestReadTwoWays.emplace(key, fewest).first;
  }

  TStrength strength;
  strength.Bits = PassphraseBits(m_words, known->second);
  strength.UpperBound = Params.NumberOfWords >= readings->second;
  return {strength, {}, {}};
}

void TStrengthMeter::forgetList() {
  m_list.reset();
  m_words.Words.clear();
  m_wordBits.clear();
  m_fewestReadTwoWays.clear();
}
