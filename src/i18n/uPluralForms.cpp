/*
 * Turns a Plural-Forms header into a rule and picks the text for a number with it.
 * TPluralRule::Parse splits the header at its semicolons and hands the plural part to
 * TPluralExpression::Parse, where TParser appends nodes to a flat vector, operands first. Evaluate
 * later walks that vector down from its last node, the root. Failure travels as an empty optional
 * through parser, evaluator and FormIndex, until ChoosePluralForm and GeneralPluralForm answer it
 * with English text.
 */
#include "i18n/uPluralForms.h"

#include <algorithm>
#include <array>
#include <climits>
#include <initializer_list>

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view trimBlanks(std::string_view Text) {
  while (!Text.empty() && isBlank(Text.front())) Text.remove_prefix(1);
  while (!Text.empty() && isBlank(Text.back())) Text.remove_suffix(1);
  return Text;
}

// A decimal number that fills Text; nothing when it does not or overflows unsigned long.
std::optional<unsigned long> parseNumber(std::string_view Text) {
  if (Text.empty()) return std::nullopt;
  unsigned long value = 0;
  for (const char c : Text) {
    if (!isDigit(c)) return std::nullopt;
    const auto digit = static_cast<unsigned long>(c - '0');
    // Tested before multiplying, since unsigned arithmetic wraps silently. With a 32-bit unsigned
    // long, 429496729 can still take the digit 5, as (4294967295 - 5) / 10 is 429496729, but not
    // 6, where the quotient is 429496728.
    if (value > (ULONG_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace

// Recursive descent, one function per precedence level of C. Every recursion into a nested
// expression counts towards kMaxPluralDepth, and so does the depth of the tree it builds, which
// bounds both the parser's and the evaluator's stack.
class TPluralExpression::TParser {
 public:
  TParser(std::string_view Text, std::vector<TNode>& Nodes) : m_text(Text), m_nodes(Nodes) {}

  bool ParseAll() {
    const std::optional<size_t> root = choice();
    skipBlanks();
    // Text left over is a failure too: for "n 1", choice() succeeds with n alone and m_at stops at
    // the 1.
    return root && m_at == m_text.size();
  }

 private:
  struct TBinary {
    size_t Level;
    std::string_view Token;
    TOperator Operator;
  };
  // Level 0 binds loosest; two-character tokens come before their one-character prefixes.
  static constexpr size_t kLevels = 6;
  // If "<" stood before "<=", "n<=1" would take "<" and then fail on "=", which starts no operand.
  static constexpr std::array<TBinary, 13> kBinaryOperators{{
      {0, "||", TOperator::Or},
      {1, "&&", TOperator::And},
      {2, "==", TOperator::Equal},
      {2, "!=", TOperator::NotEqual},
      {3, "<=", TOperator::LessEqual},
      {3, ">=", TOperator::GreaterEqual},
      {3, "<", TOperator::Less},
      {3, ">", TOperator::Greater},
      {4, "+", TOperator::Add},
      {4, "-", TOperator::Subtract},
      {5, "*", TOperator::Multiply},
      {5, "/", TOperator::Divide},
      {5, "%", TOperator::Modulo},
  }};

  // Counts one level for as long as it is in scope, so that the early returns give it back too. A
  // copy would count down twice, hence none is allowed.
  class TNesting {
   public:
    explicit TNesting(size_t& Depth) : m_depth(Depth) { ++m_depth; }
    ~TNesting() { --m_depth; }
    TNesting(const TNesting&) = delete;
    TNesting& operator=(const TNesting&) = delete;

   private:
    size_t& m_depth;
  };

  void skipBlanks() {
    while (m_at < m_text.size() && isBlank(m_text[m_at])) ++m_at;
  }

  bool take(std::string_view Token) {
    skipBlanks();
    if (m_text.substr(m_at, Token.size()) != Token) return false;
    m_at += Token.size();
    return true;
  }

  // Appends a node and returns its index. The operands must be in m_nodes already, which keeps
  // children ahead of their parent. The depth is one more than the deepest operand's: in n % 10 ==
  // 1 the leaves have 1, the modulo 2 and the comparison 3.
  std::optional<size_t> add(TOperator Operator, std::initializer_list<size_t> Operands, unsigned long Value = 0) {
    TNode node{Operator, Value, {}};
    size_t depth = 1;
    size_t i = 0;
    for (const size_t operand : Operands) {
      node.Operands[i++] = operand;
      depth = std::max(depth, m_depths[operand] + 1);
    }
    // m_nesting does not see this depth, because the loop in binary() builds long chains without
    // nesting: a sum of 101 terms reaches depth 101 and is refused here, before evaluate() would
    // recurse through it.
    if (depth > kMaxPluralDepth) return std::nullopt;
    // Catches a literal divisor only; n % (1 - 1) passes and gives nothing when evaluated.
    if ((Operator == TOperator::Divide || Operator == TOperator::Modulo) &&
        m_nodes[node.Operands[1]].Operator == TOperator::Number && m_nodes[node.Operands[1]].Value == 0)
      return std::nullopt;
    m_nodes.push_back(node);
    m_depths.push_back(depth);
    return m_nodes.size() - 1;
  }

  // condition ? expression : choice, grouping to the right as in C.
  std::optional<size_t> choice() {
    const TNesting nesting(m_nesting);
    if (m_nesting > kMaxPluralDepth) return std::nullopt;
    const std::optional<size_t> condition = binary(0);
    // Without a "?" the condition is the whole result, so n != 1 passes through unchanged, and so
    // does a failure.
    if (!condition || !take("?")) return condition;
    const std::optional<size_t> yes = choice();
    if (!yes || !take(":")) return std::nullopt;
    const std::optional<size_t> no = choice();
    if (!no) return std::nullopt;
    return add(TOperator::Choice, {*condition, *yes, *no});
  }

  // Reads operands from the next tighter level and folds them to the left: 10 - 4 - 3 becomes (10
  // - 4) - 3, which is 3, not 9.
  std::optional<size_t> binary(size_t Level) {
    if (Level == kLevels) return unary();
    std::optional<size_t> left = binary(Level + 1);
    while (left) {
      const TBinary* found = nullptr;
      // The level is compared before take(), which consumes what it matches; an operator of a
      // looser level must stay in the text for the caller that handles it.
      for (const TBinary& candidate : kBinaryOperators)
        if (candidate.Level == Level && take(candidate.Token)) {
          found = &candidate;
          break;
        }
      if (!found) break;
      const std::optional<size_t> right = binary(Level + 1);
      if (!right) return std::nullopt;
      left = add(found->Operator, {*left, *right});
    }
    return left;
  }

  std::optional<size_t> unary() {
    skipBlanks();
    if (m_at == m_text.size()) return std::nullopt;
    const char c = m_text[m_at];
    if (c == '!') {
      // A run of "!" recurses without passing through choice(), so it has to count its own
      // nesting.
      const TNesting nesting(m_nesting);
      if (m_nesting > kMaxPluralDepth) return std::nullopt;
      ++m_at;
      const std::optional<size_t> operand = unary();
      if (!operand) return std::nullopt;
      return add(TOperator::Not, {*operand});
    }
    if (c == '(') {
      ++m_at;
      const std::optional<size_t> inner = choice();
      if (!inner || !take(")")) return std::nullopt;
      return inner;
    }
    if (c == 'n') {
      ++m_at;
      return add(TOperator::Variable, {});
    }
    size_t end = m_at;
    while (end < m_text.size() && isDigit(m_text[end])) ++end;
    // A character that starts no operand leaves an empty range, which parseNumber refuses; "n + )"
    // ends here.
    const std::optional<unsigned long> number = parseNumber(m_text.substr(m_at, end - m_at));
    if (!number) return std::nullopt;
    m_at = end;
    return add(TOperator::Number, {}, *number);
  }

  std::string_view m_text;
  size_t m_at = 0;
  size_t m_nesting = 0;
  std::vector<TNode>& m_nodes;
  std::vector<size_t> m_depths;  // of each node's subtree
};

std::optional<TPluralExpression> TPluralExpression::Parse(std::string_view Text) {
  TPluralExpression expression;
  TParser parser(Text, expression.m_nodes);
  if (!parser.ParseAll()) return std::nullopt;
  return expression;
}

std::optional<unsigned long> TPluralExpression::Evaluate(unsigned long N) const {
  // A successful Parse leaves at least one node, so the index does not wrap for its results.
  return evaluate(m_nodes.size() - 1, N);
}

std::optional<unsigned long> TPluralExpression::evaluate(size_t Node, unsigned long N) const {
  const TNode& node = m_nodes[Node];
  switch (node.Operator) {
    case TOperator::Number:
      return node.Value;
    case TOperator::Variable:
      return N;
    case TOperator::Not: {
      const std::optional<unsigned long> operand = evaluate(node.Operands[0], N);
      if (!operand) return std::nullopt;
      return *operand == 0 ? 1 : 0;
    }
    case TOperator::Choice: {
      const std::optional<unsigned long> condition = evaluate(node.Operands[0], N);
      if (!condition) return std::nullopt;
      // Only the chosen branch is computed: n ? 10 / n : 0 gives 0 for n = 0 instead of failing on
      // the division.
      return evaluate(node.Operands[*condition != 0 ? 1 : 2], N);
    }
    case TOperator::And:
    case TOperator::Or: {
      // Only as much is computed as decides the answer, as in C.
      const std::optional<unsigned long> left = evaluate(node.Operands[0], N);
      if (!left) return std::nullopt;
      // A nonzero left side decides Or, a zero one decides And. For 0 && x both comparisons are
      // false, hence equal, and the answer is 0 without looking at x.
      if ((*left != 0) == (node.Operator == TOperator::Or)) return *left != 0 ? 1 : 0;
      const std::optional<unsigned long> right = evaluate(node.Operands[1], N);
      if (!right) return std::nullopt;
      return *right != 0 ? 1 : 0;
    }
    default:
      break;
  }
  const std::optional<unsigned long> left = evaluate(node.Operands[0], N);
  if (!left) return std::nullopt;
  const std::optional<unsigned long> right = evaluate(node.Operands[1], N);
  if (!right) return std::nullopt;
  const unsigned long a = *left;
  const unsigned long b = *right;
  switch (node.Operator) {
    case TOperator::Multiply:
      return a * b;
    case TOperator::Divide:
      if (b == 0) return std::nullopt;
      return a / b;
    case TOperator::Modulo:
      if (b == 0) return std::nullopt;
      return a % b;
    case TOperator::Add:
      return a + b;
    // Wraps below zero: for n = 0, n - 1 is ULONG_MAX, so n - 1 > 5 holds.
    case TOperator::Subtract:
      return a - b;
    case TOperator::Less:
      return a < b ? 1 : 0;
    case TOperator::LessEqual:
      return a <= b ? 1 : 0;
    case TOperator::Greater:
      return a > b ? 1 : 0;
    case TOperator::GreaterEqual:
      return a >= b ? 1 : 0;
    case TOperator::Equal:
      return a == b ? 1 : 0;
    case TOperator::NotEqual:
      return a != b ? 1 : 0;
    default:
      return std::nullopt;
  }
}

std::optional<TPluralRule> TPluralRule::Parse(std::string_view PluralForms) {
  std::optional<unsigned long> formCount;
  std::optional<TPluralExpression> expression;
  bool sawCount = false;
  bool sawExpression = false;
  while (!PluralForms.empty()) {
    const size_t semicolon = PluralForms.find(';');
    const std::string_view part = PluralForms.substr(0, semicolon);
    // The last part may lack its semicolon. npos + 1 would be 0, which removes nothing and keeps
    // the loop running forever.
    PluralForms.remove_prefix(semicolon == std::string_view::npos ? PluralForms.size() : semicolon + 1);
    const size_t equals = part.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = trimBlanks(part.substr(0, equals));
    const std::string_view value = trimBlanks(part.substr(equals + 1));
    // The first of each counts, as gettext reads it.
    if (key == "nplurals" && !sawCount) {
      // Set even when the number turns out unusable, so a later nplurals does not replace a broken
      // first one.
      sawCount = true;
      formCount = parseNumber(value);
    } else if (key == "plural" && !sawExpression) {
      sawExpression = true;
      expression = TPluralExpression::Parse(value);
    }
  }
  if (!formCount || *formCount == 0 || !expression) return std::nullopt;
  return TPluralRule(*formCount, std::move(*expression));
}

std::optional<unsigned long> TPluralRule::FormIndex(unsigned long N) const {
  const std::optional<unsigned long> index = m_expression.Evaluate(N);
  if (!index || *index >= m_formCount) return std::nullopt;
  return index;
}

std::string ChoosePluralForm(const std::optional<TPluralRule>& Rule, const std::vector<std::string>& Forms,
                             std::string_view Singular, std::string_view Plural, unsigned long N) {
  // Forms comes from the entry and the rule from the header, so an index below FormCount can still
  // lie past the end of Forms.
  if (Rule)
    if (const std::optional<unsigned long> index = Rule->FormIndex(N);
        index && *index < Forms.size() && !Forms[*index].empty())
      return Forms[*index];
  return std::string(N == 1 ? Singular : Plural);
}

std::string GeneralPluralForm(const std::optional<TPluralRule>& Rule, const std::vector<std::string>& Forms,
                              std::string_view Plural) {
  // Parse refuses a count of 0, so the subtraction cannot wrap. With nplurals=3 and two forms, the
  // English is returned.
  if (Rule && Rule->FormCount() <= Forms.size() && !Forms[Rule->FormCount() - 1].empty())
    return Forms[Rule->FormCount() - 1];
  return std::string(Plural);
}
