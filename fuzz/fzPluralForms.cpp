// gettext's plural expressions on any bytes. Parsing never overflows the stack; an expression that
// parses keeps its value in parentheses, gives its truth reversed after "!", and as a header's rule
// gives its value as the index when it is below nplurals, no index otherwise.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fzFiles.h"
#include "i18n/uPluralForms.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string text(reinterpret_cast<const char*>(Data), Size);
  const std::optional<TPluralExpression> expression = TPluralExpression::Parse(text);
  // A header's rule ends its expression at the first ";".
  const bool hasSemicolon = text.find(';') != std::string::npos;
  const std::optional<TPluralRule> rule = TPluralRule::Parse("nplurals=3; plural=" + text + ";");
  if (!hasSemicolon) fuzz::check(rule.has_value() == expression.has_value(), "a rule is usable with its expression");
  if (!expression) return 0;

  // One level deeper may pass the nesting bound; only what parses is compared.
  const std::optional<TPluralExpression> grouped = TPluralExpression::Parse("(" + text + ")");
  const std::optional<TPluralExpression> negated = TPluralExpression::Parse("!(" + text + ")");
  for (const unsigned long n : {0ul, 1ul, 2ul, 5ul, 11ul, 21ul, 101ul, 1000001ul, ULONG_MAX}) {
    const std::optional<unsigned long> value = expression->Evaluate(n);
    if (grouped) fuzz::check(grouped->Evaluate(n) == value, "parentheses keep the value");
    if (negated) {
      const std::optional<unsigned long> reversed = negated->Evaluate(n);
      fuzz::check(reversed.has_value() == value.has_value() && (!value || *reversed == (*value == 0 ? 1u : 0u)),
                  "! reverses the truth");
    }
    if (rule) {
      const std::optional<unsigned long> index = rule->FormIndex(n);
      fuzz::check(index == (value && *value < 3 ? value : std::nullopt),
                  "the rule gives the value as an index below 3");
    }
  }
  return 0;
}
