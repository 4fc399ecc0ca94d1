#include "engine/uPassphraseReading.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>

#include "engine/uPasswordGenerator.h"

// A passphrase is read as the generator writes it: a front gap, then words with an inner gap
// between each two and a back gap after the last. A gap is the delimiter (inner gaps only) with
// the random digit and symbol that landed at the sides of the words around it; the text of each
// gap is what tells placements apart, as the strength figure counts them. Two readings of one
// text are two paths through that grammar that read the same bytes; the search follows both at
// once, byte by byte, and keeps the difference of their word counts, since only readings with
// the same number of words are passphrases of one setting. Where both readings stand at the same
// point they go alike until a point with more than one way on (a fork: the end of a word or gap
// that can also go on); the search jumps from one such point to the next forks.

namespace {

using TExtras = uint8_t;  // which of the random digit and symbol a text holds
constexpr TExtras kDigit = 1;
constexpr TExtras kSymbol = 2;
constexpr int32_t kUnreachable = std::numeric_limits<int32_t>::max() / 4;
// Product states looked at before the search gives up on a list; far above what real lists need.
constexpr int64_t kSearchSteps = 500'000;

// The strings that begin with the same Depth bytes: a range of a set's sorted strings, named by
// its first one.
struct TNode {
  uint32_t Lo = 0;
  uint32_t Hi = 0;
  uint32_t Depth = 0;
};

// Distinct strings in byte order, each with the extras it holds; its nodes form a trie without
// storing one.
class TStringSet {
 public:
  void Add(std::string Text, TExtras Extras) { m_items.emplace_back(std::move(Text), Extras); }

  // Merges equal strings; false when two equal strings hold different extras.
  bool Seal() {
    std::sort(m_items.begin(), m_items.end());
    const auto sameText = [](const auto& A, const auto& B) { return A.first == B.first; };
    if (std::adjacent_find(m_items.begin(), m_items.end(), sameText) != m_items.end()) {
      m_items.erase(std::unique(m_items.begin(), m_items.end()), m_items.end());
      if (std::adjacent_find(m_items.begin(), m_items.end(), sameText) != m_items.end()) return false;
    }
    return true;
  }

  uint32_t Size() const { return static_cast<uint32_t>(m_items.size()); }
  const std::string& Text(uint32_t Index) const { return m_items[Index].first; }
  TNode Root() const { return {0, Size(), 0}; }
  bool Ends(TNode Node) const { return Node.Lo < Node.Hi && Text(Node.Lo).size() == Node.Depth; }
  TExtras ExtrasOf(TNode Node) const { return m_items[Node.Lo].second; }

  // The node of the string at Index itself.
  TNode NodeOf(uint32_t Index) const {
    const std::string& text = Text(Index);
    const uint32_t hi = firstFrom(Index, Size(), [&](uint32_t I) { return !Text(I).starts_with(text); });
    return {Index, hi, static_cast<uint32_t>(text.size())};
  }

  // Extras of the strings that begin at Node and end somewhere below it, as a set of bits 1 << extras.
  unsigned ExtrasBelow(TNode Node) const {
    unsigned found = 0;
    for (uint32_t i = Node.Lo; i < Node.Hi; ++i) found |= 1u << m_items[i].second;
    return found;
  }

  std::optional<TNode> Child(TNode Node, unsigned char Byte) const {
    const uint32_t begin = longerFrom(Node);
    const uint32_t lo = firstFrom(begin, Node.Hi, [&](uint32_t I) { return byteAt(I, Node.Depth) >= Byte; });
    if (lo == Node.Hi || byteAt(lo, Node.Depth) != Byte) return std::nullopt;
    return TNode{lo, runEnd(lo, Node), Node.Depth + 1};
  }

  template <typename TVisit>
  void ForEachChild(TNode Node, TVisit&& Visit) const {
    for (uint32_t lo = longerFrom(Node); lo < Node.Hi;) {
      const uint32_t hi = runEnd(lo, Node);
      Visit(byteAt(lo, Node.Depth), TNode{lo, hi, Node.Depth + 1});
      lo = hi;
    }
  }

 private:
  unsigned char byteAt(uint32_t Index, uint32_t Depth) const {
    return static_cast<unsigned char>(m_items[Index].first[Depth]);
  }
  // The first string below Node that goes on past it.
  uint32_t longerFrom(TNode Node) const { return Node.Lo + (Ends(Node) ? 1 : 0); }
  // The end of the strings from Lo that share Lo's byte after Node.
  uint32_t runEnd(uint32_t Lo, TNode Node) const {
    const unsigned char byte = byteAt(Lo, Node.Depth);
    return firstFrom(Lo, Node.Hi, [&](uint32_t I) { return byteAt(I, Node.Depth) != byte; });
  }
  // The first index in [Lo, Hi) where Holds, false before it and true from it on, is true.
  template <typename TPredicate>
  static uint32_t firstFrom(uint32_t Lo, uint32_t Hi, TPredicate Holds) {
    while (Lo < Hi) {
      const uint32_t middle = Lo + (Hi - Lo) / 2;
      if (Holds(middle))
        Hi = middle;
      else
        Lo = middle + 1;
    }
    return Lo;
  }

  std::vector<std::pair<std::string, TExtras>> m_items;
};

enum class TPart : uint8_t { Front, Word, Inner, Back, End };

// A point of one reading: inside the front gap, a word, an inner gap or the back gap, or past the
// end. Extras are those placed before it; for a gap, those placed before the gap.
struct TState {
  TPart Part = TPart::End;
  TExtras Extras = 0;
  TNode Node;

  bool operator==(const TState& Other) const {
    return Part == Other.Part && Extras == Other.Extras && Node.Lo == Other.Node.Lo &&
           Node.Depth == Other.Node.Depth;
  }
  bool Below(const TState& Other) const {
    return Part == Other.Part && Extras == Other.Extras && Node.Lo >= Other.Node.Lo && Node.Lo < Other.Node.Hi;
  }
};

size_t hashOf(const TState& State) {
  size_t hash = static_cast<size_t>(State.Part) | static_cast<size_t>(State.Extras) << 3;
  hash = hash * 0x9E3779B97F4A7C15ull ^ State.Node.Lo;
  return hash * 0x9E3779B97F4A7C15ull ^ State.Node.Depth;
}

// A state reached without reading, with the words ended on the way.
struct TReach {
  TState State;
  int32_t Words = 0;
};

class TGrammar {
 public:
  TGrammar(const std::vector<std::string>& Words, std::string_view Delimiter, bool Extras)
      : m_allExtras(Extras ? kDigit | kSymbol : 0) {
    for (const std::string& word : Words) {
      if (word.empty()) m_usable = false;  // an empty word would be a text of its own in no text
      m_words.Add(word, 0);
    }
    const std::string delimiter(Delimiter);
    for (TExtras extras = 0; extras <= m_allExtras; ++extras)
      for (const std::string& arrangement : arrangements(extras)) {
        m_front.Add(arrangement, extras);
        for (TExtras before = 0; before <= m_allExtras; ++before) {
          if (extras & before) continue;
          // The extras may sit behind the word before and in front of the word after.
          for (size_t split = 0; split <= arrangement.size(); ++split)
            m_inner[before].Add(arrangement.substr(0, split) + delimiter + arrangement.substr(split), extras);
          if ((before | extras) == m_allExtras) m_back[before].Add(arrangement, extras);
        }
      }
    for (TStringSet* set : sets()) m_usable = set->Seal() && m_usable;
  }

  bool Usable() const { return m_usable && m_words.Size() > 0; }
  TExtras AllExtras() const { return m_allExtras; }
  const TStringSet& Words() const { return m_words; }

  const TStringSet& SetOf(const TState& State) const {
    switch (State.Part) {
      case TPart::Front:
        return m_front;
      case TPart::Word:
        return m_words;
      case TPart::Inner:
        return m_inner[State.Extras];
      default:
        return m_back[State.Extras];
    }
  }
  TState Start() const { return root(TPart::Front, 0); }
  TState WordRoot(TExtras Extras) const { return root(TPart::Word, Extras); }

  // Every state reached from State without reading: the end of a word, of a gap, of the text.
  void Closure(const TState& State, int32_t Words, std::vector<TReach>& Out) const {
    Out.push_back({State, Words});
    if (State.Part == TPart::End) return;
    const TStringSet& set = SetOf(State);
    if (!set.Ends(State.Node)) return;
    switch (State.Part) {
      case TPart::Word:
        AfterWord(State.Extras, Words + 1, Out);
        break;
      case TPart::Front:
      case TPart::Inner:
        Closure(WordRoot(State.Extras | set.ExtrasOf(State.Node)), Words, Out);
        break;
      default:
        Out.push_back({TState{}, Words});  // the back gap holds what the extras still lacked
    }
  }

  // The states a word's end leads to, Words counting that word.
  void AfterWord(TExtras Extras, int32_t Words, std::vector<TReach>& Out) const {
    Closure(root(TPart::Inner, Extras), Words, Out);
    Closure(root(TPart::Back, Extras), Words, Out);
  }

  // The bytes both states read on, with the state each reaches.
  template <typename TVisit>
  void ForEachCommonByte(const TState& A, const TState& B, TVisit&& Visit) const {
    const TStringSet& setB = SetOf(B);
    SetOf(A).ForEachChild(A.Node, [&](unsigned char Byte, TNode NodeA) {
      if (const std::optional<TNode> nodeB = setB.Child(B.Node, Byte))
        Visit(TState{A.Part, A.Extras, NodeA}, TState{B.Part, B.Extras, *nodeB});
    });
  }

  // The fewest words ended on the way from State to the start of a word with Extras placed.
  int32_t WordsToWordStart(const TState& State, TExtras Extras) const {
    const auto within = [&](TExtras Placed) { return (Placed & ~Extras) == 0; };
    switch (State.Part) {
      case TPart::Word:
        return within(State.Extras) ? 1 : kUnreachable;
      case TPart::Front:
      case TPart::Inner: {
        const unsigned below = SetOf(State).ExtrasBelow(State.Node);
        int32_t fewest = kUnreachable;
        for (TExtras extras = 0; extras <= m_allExtras; ++extras) {
          if (!(below & 1u << extras)) continue;
          const TExtras placed = State.Extras | extras;
          if (placed == Extras) return 0;
          if (within(placed)) fewest = 1;
        }
        return fewest;
      }
      default:
        return kUnreachable;
    }
  }

  // The fewest words still to end from State to the end of a text.
  static int32_t WordsToEnd(const TState& State) { return State.Part == TPart::Back ? 0 : 1; }

 private:
  TState root(TPart Part, TExtras Extras) const {
    TState state{Part, Extras, {}};
    state.Node = SetOf(state).Root();
    return state;
  }
  std::vector<TStringSet*> sets() {
    std::vector<TStringSet*> all = {&m_words, &m_front};
    for (TStringSet& set : m_inner) all.push_back(&set);
    for (TStringSet& set : m_back) all.push_back(&set);
    return all;
  }
  // Every order of the extras of a set, as text: "", a digit, a symbol, or both either way round.
  static std::vector<std::string> arrangements(TExtras Extras) {
    const std::vector<std::string_view> digits = DrawableCharacters(DigitChars);
    const std::vector<std::string_view> symbols = DrawableCharacters(SymbolChars);
    std::vector<std::string> texts;
    if (Extras == 0) texts.emplace_back();
    if (Extras == kDigit) texts.assign(digits.begin(), digits.end());
    if (Extras == kSymbol) texts.assign(symbols.begin(), symbols.end());
    if (Extras == (kDigit | kSymbol))
      for (std::string_view digit : digits)
        for (std::string_view symbol : symbols) {
          texts.push_back(std::string(digit) + std::string(symbol));
          texts.push_back(std::string(symbol) + std::string(digit));
        }
    return texts;
  }

  TExtras m_allExtras;
  bool m_usable = true;
  TStringSet m_words;
  TStringSet m_front;
  std::array<TStringSet, 4> m_inner;  // by the extras placed before the gap
  std::array<TStringSet, 4> m_back;
};

// Where the two readings part: a state with more than one way on (the end of a word or a gap),
// and the first bytes they read apart.
struct TMove {
  TState A, B;
  int32_t WordsA = 0;
  int32_t WordsB = 0;
};
struct TFork {
  TState At;
  std::vector<TMove> Moves;
};

// Forks at the same part of a text with the same extras placed, in the order of their strings. The
// end of any word is a group of one fork that names no word.
struct TForkGroup {
  TPart Part = TPart::Word;
  TExtras Extras = 0;
  bool AnyWordEnd = false;
  std::vector<TFork> Forks;
};

void addMoves(const TGrammar& Grammar, const TReach& A, const TReach& B, std::vector<TMove>& Moves) {
  if (A.State == B.State || A.State.Part == TPart::End || B.State.Part == TPart::End) return;
  Grammar.ForEachCommonByte(A.State, B.State, [&](const TState& NextA, const TState& NextB) {
    Moves.push_back({NextA, NextB, A.Words, B.Words});
  });
}

void addPairs(const TGrammar& Grammar, const std::vector<TReach>& Reach, TFork& Fork) {
  for (const TReach& a : Reach)
    for (const TReach& b : Reach) addMoves(Grammar, a, b, Fork.Moves);
}

// Forks of more moves than Steps allows are not all made; Steps is left below 0 then.
std::vector<TForkGroup> forkGroupsOf(const TGrammar& Grammar, int64_t& Steps) {
  std::vector<TForkGroup> groups;
  const auto keep = [&](TForkGroup Group) {
    if (!Group.Forks.empty()) groups.push_back(std::move(Group));
  };
  std::vector<TReach> reach;
  for (TExtras extras = 0; extras <= Grammar.AllExtras(); ++extras) {
    // At the end of any word: the gaps that may follow it read the same bytes.
    reach.clear();
    Grammar.AfterWord(extras, 1, reach);
    TFork anyEnd{{TPart::Word, extras, Grammar.Words().Root()}, {}};
    addPairs(Grammar, reach, anyEnd);
    if (!anyEnd.Moves.empty()) keep({TPart::Word, extras, true, {std::move(anyEnd)}});

    // A word that goes on where a gap begins ("cat" in "cats" and "cat" + "s").
    TForkGroup prefixWords{TPart::Word, extras, false, {}};
    const TStringSet& words = Grammar.Words();
    for (uint32_t i = 0; i + 1 < words.Size() && Steps >= 0; ++i) {
      if (!words.Text(i + 1).starts_with(words.Text(i))) continue;
      TFork fork{{TPart::Word, extras, words.NodeOf(i)}, {}};
      for (const TReach& other : reach) {
        addMoves(Grammar, {fork.At, 0}, other, fork.Moves);
        addMoves(Grammar, other, {fork.At, 0}, fork.Moves);
      }
      Steps -= static_cast<int64_t>(fork.Moves.size()) + 1;
      if (!fork.Moves.empty()) prefixWords.Forks.push_back(std::move(fork));
    }
    keep(std::move(prefixWords));

    // A gap that ends where a longer one goes on ("-" and "-5"), and the next word begins alike.
    for (const TPart part : {TPart::Front, TPart::Inner}) {
      if (part == TPart::Front && extras != 0) continue;
      TForkGroup gapForks{part, extras, false, {}};
      const TStringSet& gaps = Grammar.SetOf({part, extras, {}});
      for (uint32_t i = 0; i + 1 < gaps.Size(); ++i) {
        if (!gaps.Text(i + 1).starts_with(gaps.Text(i))) continue;
        TFork fork{{part, extras, gaps.NodeOf(i)}, {}};
        reach.clear();
        Grammar.Closure(fork.At, 0, reach);
        addPairs(Grammar, reach, fork);
        if (!fork.Moves.empty()) gapForks.Forks.push_back(std::move(fork));
      }
      keep(std::move(gapForks));
    }
  }
  return groups;
}

// Both readings at once. A text needs as many words as the reading with more of them has ended,
// and a byte ends at most one word of each, so the search takes the states by that count, a bucket
// per count: the first two readings that end alike have the fewest words.
class TTwoReadings {
 public:
  TTwoReadings(const TGrammar& Grammar, int32_t MaxWords)
      : m_grammar(Grammar),
        m_stepsLeft(kSearchSteps),
        m_groups(forkGroupsOf(Grammar, m_stepsLeft)),
        m_maxWords(MaxWords),
        m_buckets(MaxWords + 1) {}

  int32_t FewestWords() {
    push({true, m_grammar.Start(), m_grammar.Start(), 0}, 0);
    if (m_stepsLeft < 0) return 1;
    for (int32_t words = 0; words <= m_maxWords && words < m_fewest; ++words) {
      std::vector<TItem>& bucket = m_buckets[words];
      for (size_t i = 0; i < bucket.size() && words < m_fewest; ++i) {
        const TItem item = bucket[i];
        if (m_best.at(item) < words) continue;  // reached with fewer words since
        if (item.Together)
          fork(item, words);
        else
          readOn(item, words);
        if (m_stepsLeft < 0) return 1;
      }
      std::vector<TItem>().swap(bucket);
    }
    return m_fewest;
  }

 private:
  // Together: both readings are at A and go alike until a fork.
  struct TItem {
    bool Together = false;
    TState A, B;
    int32_t Delta = 0;  // words the first reading has ended less those of the second
    bool operator==(const TItem& Other) const = default;
  };
  struct THash {
    size_t operator()(const TItem& Item) const {
      return (hashOf(Item.A) * 31 + hashOf(Item.B)) * 0x9E3779B97F4A7C15ull ^
             static_cast<size_t>(Item.Delta * 2 + Item.Together);
    }
  };
  // The words each reading has ended.
  struct TCounts {
    int32_t A = 0;
    int32_t B = 0;
  };
  static TCounts countsOf(int32_t Words, int32_t Delta) {
    const int32_t a = Delta >= 0 ? Words : Words + Delta;
    return {a, a - Delta};
  }

  void push(const TItem& Item, int32_t Words) {
    if (--m_stepsLeft < 0 || Words > m_maxWords) return;
    auto [known, added] = m_best.try_emplace(Item, Words);
    if (!added) {
      if (known->second <= Words) return;
      known->second = Words;
    }
    m_buckets[Words].push_back(Item);
  }

  // Both readings read one more byte and reach A and B.
  void advance(const TState& A, const TState& B, TCounts Counts) {
    const int32_t words = std::max(Counts.A, Counts.B);
    const int32_t delta = Counts.A - Counts.B;
    if (A == B) {
      if (delta == 0)
        found(words + TGrammar::WordsToEnd(A));  // met again: the rest of the text reads alike
      else
        push({true, A, A, delta}, words);
    } else {
      push({false, A, B, delta}, words);
    }
  }

  // The words both readings end, going alike from From, before a fork of Group other than those
  // below From.
  int32_t wordsToGroup(const TState& From, const TForkGroup& Group, const std::array<int32_t, 4>& ToWordStart) const {
    const bool wordWithExtras = From.Part == TPart::Word && From.Extras == Group.Extras;
    switch (Group.Part) {
      case TPart::Word:
        return Group.AnyWordEnd && wordWithExtras ? 0 : ToWordStart[Group.Extras];
      case TPart::Front:
        return kUnreachable;
      default:
        return wordWithExtras ? 1 : ToWordStart[Group.Extras] + 1;  // a word ends, the gap begins
    }
  }

  void fork(const TItem& Item, int32_t Words) {
    std::array<int32_t, 4> toWordStart{};
    for (TExtras extras = 0; extras <= m_grammar.AllExtras(); ++extras)
      toWordStart[extras] = m_grammar.WordsToWordStart(Item.A, extras);
    const TState& from = Item.A;
    for (size_t g = 0; g < m_groups.size(); ++g) {
      const TForkGroup& group = m_groups[g];
      // The forks whose strings begin with what From has read are 0 words away.
      auto first = group.Forks.end(), last = group.Forks.end();
      if (!group.AnyWordEnd && from.Part == group.Part && from.Extras == group.Extras) {
        const auto lo = [](const TFork& Fork, uint32_t Lo) { return Fork.At.Node.Lo < Lo; };
        first = std::lower_bound(group.Forks.begin(), group.Forks.end(), from.Node.Lo, lo);
        last = std::lower_bound(first, group.Forks.end(), from.Node.Hi, lo);
      }
      if (first == group.Forks.begin() && last == group.Forks.end()) {
        expandGroup(g, Item, Words, 0);
        continue;
      }
      for (auto fork = first; fork != last; ++fork) expandFork(*fork, Item, Words, 0);
      const int32_t others = wordsToGroup(from, group, toWordStart);
      if (others < kUnreachable) expandGroup(g, Item, Words, others);
    }
  }

  void expandGroup(size_t Group, const TItem& Item, int32_t Words, int32_t Before) {
    // Going alike to every fork of a group gives the same states whatever the way there.
    auto [known, added] = m_groupsExpanded.try_emplace({Group, Item.Delta}, Words + Before);
    if (!added) {
      if (known->second <= Words + Before) return;
      known->second = Words + Before;
    }
    for (const TFork& fork : m_groups[Group].Forks) expandFork(fork, Item, Words, Before);
  }

  void expandFork(const TFork& Fork, const TItem& Item, int32_t Words, int32_t Before) {
    const TCounts counts = countsOf(Words, Item.Delta);
    for (const TMove& move : Fork.Moves)
      advance(move.A, move.B, {counts.A + Before + move.WordsA, counts.B + Before + move.WordsB});
  }

  void readOn(const TItem& Item, int32_t Words) {
    const TCounts counts = countsOf(Words, Item.Delta);
    m_reachA.clear();
    m_reachB.clear();
    m_grammar.Closure(Item.A, 0, m_reachA);
    m_grammar.Closure(Item.B, 0, m_reachB);
    for (const TReach& a : m_reachA)
      for (const TReach& b : m_reachB) {
        --m_stepsLeft;
        const TCounts next{counts.A + a.Words, counts.B + b.Words};
        if (a.State.Part == TPart::End || b.State.Part == TPart::End) {
          if (a.State.Part == b.State.Part && next.A == next.B) found(next.A);
          continue;
        }
        m_grammar.ForEachCommonByte(a.State, b.State,
                                    [&](const TState& NextA, const TState& NextB) { advance(NextA, NextB, next); });
      }
  }

  void found(int32_t Words) {
    if (Words <= m_maxWords) m_fewest = std::min(m_fewest, Words);
  }

  struct TGroupHash {
    size_t operator()(const std::pair<size_t, int32_t>& Key) const {
      return Key.first * 0x9E3779B97F4A7C15ull ^ static_cast<size_t>(Key.second);
    }
  };

  const TGrammar& m_grammar;
  int64_t m_stepsLeft;
  const std::vector<TForkGroup> m_groups;
  const int32_t m_maxWords;
  std::vector<std::vector<TItem>> m_buckets;
  std::unordered_map<TItem, int32_t, THash> m_best;
  std::unordered_map<std::pair<size_t, int32_t>, int32_t, TGroupHash> m_groupsExpanded;
  std::vector<TReach> m_reachA, m_reachB;
  int32_t m_fewest = kReadOneWayOnly;
};

}  // namespace

int32_t FewestWordsReadTwoWays(const std::vector<std::string>& Words, std::string_view Delimiter, bool Extras,
                               int32_t MaxWords) {
  if (Words.empty() || MaxWords < 1) return kReadOneWayOnly;
  const TGrammar grammar(Words, Delimiter, Extras);
  if (!grammar.Usable()) return 1;
  return TTwoReadings(grammar, MaxWords).FewestWords();
}
