#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// gettext's plural rules: how many forms a language has, and which one a number takes.

// Deeper nesting makes an expression unusable, so that a hostile header cannot exhaust the stack;
// the deepest rule in use (Arabic) nests about a dozen levels.
inline constexpr size_t kMaxPluralDepth = 100;

// The C-like expression of a Plural-Forms header: the variable n, unsigned decimal literals,
// parentheses and ! * / % + - < <= > >= == != && || ?: with C's precedence, computed in unsigned
// long as gettext does.
class TPluralExpression {
 public:
  // Nothing when Text is malformed, nests deeper than kMaxPluralDepth or divides by a literal zero.
  static std::optional<TPluralExpression> Parse(std::string_view Text);

  // Nothing when a division or modulo by zero is reached.
  std::optional<unsigned long> Evaluate(unsigned long N) const;

 private:
  enum class TOperator {
    Number,
    Variable,
    Not,
    Multiply,
    Divide,
    Modulo,
    Add,
    Subtract,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    Equal,
    NotEqual,
    And,
    Or,
    Choice
  };
  struct TNode {
    TOperator Operator;
    unsigned long Value = 0;  // a number's
    size_t Operands[3] = {};  // indices into m_nodes
  };
  class TParser;

  std::optional<unsigned long> evaluate(size_t Node, unsigned long N) const;

  std::vector<TNode> m_nodes;  // operands before the nodes that use them; the root is last
};

// A header's "nplurals=N; plural=EXPR;".
class TPluralRule {
 public:
  // Nothing when either part is missing or malformed, or N is 0.
  static std::optional<TPluralRule> Parse(std::string_view PluralForms);

  unsigned long FormCount() const { return m_formCount; }
  // Nothing when the expression divides by zero for N or gives no index below FormCount.
  std::optional<unsigned long> FormIndex(unsigned long N) const;

 private:
  TPluralRule(unsigned long FormCount, TPluralExpression Expression)
      : m_formCount(FormCount), m_expression(std::move(Expression)) {}

  unsigned long m_formCount;
  TPluralExpression m_expression;
};

// The form for N among translated Forms as Rule picks it. Without a rule, or where the rule gives
// no index or its form is missing or empty, the English: Singular for 1, else Plural. A catalogue
// whose rule is unusable thus shows these messages in English rather than guess its forms.
std::string ChoosePluralForm(const std::optional<TPluralRule>& Rule, const std::vector<std::string>& Forms,
                             std::string_view Singular, std::string_view Plural, unsigned long N);

// The form for the most numbers: the last one, which gettext's rules keep for the general plural.
// The English Plural when Rule or that form is missing.
std::string GeneralPluralForm(const std::optional<TPluralRule>& Rule, const std::vector<std::string>& Forms,
                              std::string_view Plural);
