/*
 * Checks how the Plural-Forms rule of a catalogue is parsed, evaluated and used to pick a form. It
 * goes from the rules in the shipped language files to TPluralExpression, then to TPluralRule,
 * which adds the form count, and last to the functions that turn a rule and a list of forms into
 * text. Parse and evaluation report failure through an empty optional, and the form functions
 * answer that with the English text. The first suite reads the real files under
 * QUENVAR_LANGUAGES_DIR, so a changed header there shows up here.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "i18n/uPOFile.h"
#include "i18n/uPluralForms.h"

namespace {

const std::string kLanguages = QUENVAR_LANGUAGES_DIR;
// The numbers separate rules that agree on small values: 11 from 21, and 22 from 2. 101, 111 and
// 1000001 show whether a rule looks at the last digits or at the whole number.
constexpr unsigned long kNumbers[] = {0, 1, 2, 5, 11, 21, 22, 101, 111, 1000001};

// Indices is read by position without a bounds check, so it needs as many elements as kNumbers, in
// the same order. Adding a number means extending every row.
struct TLanguageCase {
  const char* Code;
  unsigned long FormCount;
  std::vector<unsigned long> Indices;  // for each of kNumbers
};

class ShippedPluralRule : public ::testing::TestWithParam<TLanguageCase> {};

// Builds the very long inputs of the malformed cases. The space is reserved at once, so 100000
// pieces do not make the string grow again and again; a Count of 0 gives an empty string.
std::string repeated(std::string_view Text, size_t Count) {
  std::string out;
  out.reserve(Text.size() * Count);
  for (size_t i = 0; i < Count; ++i) out += Text;
  return out;
}

}  // namespace

// The rule each shipped translation's header gives, read as the program reads it.
TEST_P(ShippedPluralRule, PicksTheFormOfEachNumber) {
  const TLanguageCase& c = GetParam();
  const TPOFile catalogue(kLanguages + "/Quenvar." + c.Code + ".po");
  // The rule is dereferenced below, so a header without a usable one has to stop the test here.
  ASSERT_TRUE(catalogue.PluralRule().has_value());
  EXPECT_EQ(catalogue.PluralRule()->FormCount(), c.FormCount);
  // FormIndex returns an optional, and an empty one differs from any number, so a rule that gives
  // no index fails the comparison too.
  for (size_t i = 0; i < std::size(kNumbers); ++i)
    EXPECT_EQ(catalogue.PluralRule()->FormIndex(kNumbers[i]), c.Indices[i]) << "n = " << kNumbers[i];
}

// Neighbouring rules differ in few columns. For 21 Polish gives 2 and Russian 0, the form of 1;
// for 0 French gives 0, like 1, where German gives 1.
INSTANTIATE_TEST_SUITE_P(
    Languages, ShippedPluralRule,
    ::testing::Values(
        // n:                         0  1  2  5  11 21 22 101 111 1000001
        TLanguageCase{"ar", 6, {0, 1, 2, 3, 4, 4, 4, 5, 4, 5}}, TLanguageCase{"de", 2, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1}},
        TLanguageCase{"es", 2, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1}}, TLanguageCase{"fr", 2, {0, 0, 1, 1, 1, 1, 1, 1, 1, 1}},
        TLanguageCase{"he", 2, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1}}, TLanguageCase{"it", 2, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1}},
        TLanguageCase{"ja", 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, TLanguageCase{"nl", 2, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1}},
        TLanguageCase{"pl", 3, {2, 0, 1, 2, 2, 2, 1, 2, 2, 2}},
        TLanguageCase{"pt_BR", 2, {0, 0, 1, 1, 1, 1, 1, 1, 1, 1}},
        TLanguageCase{"ru", 3, {2, 0, 1, 2, 2, 0, 1, 0, 2, 0}}, TLanguageCase{"tr", 2, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1}},
        TLanguageCase{"uk", 3, {2, 0, 1, 2, 2, 0, 1, 0, 2, 0}},
        TLanguageCase{"zh_CN", 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}),
    [](const auto& row) { return std::string(row.param.Code); });

TEST(PluralExpression, PrecedenceAssociativityAndUnsignedArithmetic) {
  // Most rows would give another value under a wrong grouping. "n - 1 - 1" for 5 is 3, and 5 if
  // grouped from the right; "17 % 5 * 2" is 4, not 17 % 10 = 7; "1 || 1 && 0" is 1, and 0 if taken
  // from left to right; "3 > 2 > 1" compares 1 > 1 and gives 0. The literal 18446744073709551615
  // needs an unsigned long of 64 bits.
  const struct {
    const char* Text;
    unsigned long N;
    unsigned long Expected;
  } cases[] = {
      {"2 + 3 * 4", 0, 14},
      {"(2 + 3) * 4", 0, 20},
      {"n - 1 - 1", 5, 3},
      {"20 / 2 / 5", 0, 2},
      {"17 % 5 * 2", 0, 4},
      {"1 ? 2 : 0 ? 3 : 4", 0, 2},  // 1 ? 2 : (0 ? 3 : 4), not (1 ? 2 : 0) ? 3 : 4
      {"n ? n == 1 ? 10 : 20 : 30", 1, 10},
      {"!n + 1", 0, 2},
      {"!!n", 7, 1},
      {"1 < 2 == 1", 0, 1},
      {"1 || 1 && 0", 0, 1},
      {"3 > 2 > 1", 0, 0},
      {"n >= 2 && n <= 4", 4, 1},
      {"n != 1", 1, 0},
      {"n - 2", 1, ULONG_MAX},  // wraps as unsigned long does in C
      {"n * 2", ULONG_MAX, ULONG_MAX - 1},
      {"18446744073709551615 + 1", 0, 0},
      {"n == 0 || 10 / n > 1", 0, 1},  // the division is never reached
      {"n && 10 % n", 0, 0},
      {"\t( ( n ) )\t", 9, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    const std::optional<TPluralExpression> expression = TPluralExpression::Parse(c.Text);
    ASSERT_TRUE(expression.has_value());
    EXPECT_EQ(expression->Evaluate(c.N), c.Expected);
  }
}

TEST(PluralExpression, DivisionByZeroReachedGivesNoValue) {
  // Both divisors depend on n, so parsing cannot refuse them. For 5 the first becomes zero, for 6
  // the second.
  const std::optional<TPluralExpression> expression = TPluralExpression::Parse("n / (n - 5) + n % (n - 6)");
  ASSERT_TRUE(expression.has_value());
  EXPECT_EQ(expression->Evaluate(5), std::nullopt);
  EXPECT_EQ(expression->Evaluate(6), std::nullopt);
  // For 7 the value is 7 / 2 + 7 % 1 = 3 + 0 = 3, so the same parsed expression still works after
  // evaluations that failed.
  EXPECT_EQ(expression->Evaluate(7), 7u / 2u + 7u % 1u);
}

TEST(PluralExpression, MalformedOrTooDeepIsUnusable) {
  // The brackets are balanced, so only the depth can make this text unusable.
  const std::string deep = repeated("(", 100000) + "n" + repeated(")", 100000);
  // A divisor that is a constant zero is refused on parsing, unlike one that depends on n. The
  // chain of 100000 additions has no brackets at all and is refused too, so the limit covers more
  // than bracket depth.
  const std::string cases[] = {
      "",
      "(n",
      "n)",
      "n +",
      "n ? 1",
      "n ? 1 :",
      "? 1 : 0",
      "n = 1",
      "n | 1",
      "n & 1",
      "-n",
      "x",
      "nn",
      "n 1",
      "1;",
      "18446744073709551616",  // one above unsigned long
      "n / 0",
      "n % (0)",
      deep,
      repeated("!", 100000) + "n",
      std::string("n").append(repeated(" + n", 100000)),
      repeated("n ? 1 : ", 100000) + "0",
  };
  for (const std::string& text : cases) {
    // Some texts are hundreds of thousands of characters long; the first 40 are enough to tell the
    // rows apart in a failure message.
    SCOPED_TRACE(text.substr(0, 40));
    EXPECT_FALSE(TPluralExpression::Parse(text).has_value());
  }
  // Nesting within the bound is fine.
  EXPECT_TRUE(TPluralExpression::Parse(repeated("(", 50) + "n" + repeated(")", 50)).has_value());
}

TEST(PluralRule, NeedsACountAndAnExpressionAndGivesOnlyIndicesBelowTheCount) {
  // Either half missing, a count that is zero, negative or no number, or a broken expression makes
  // the whole rule unusable.
  const char* const unusable[] = {
      "nplurals=2;",           "plural=(n != 1);",        "nplurals=0; plural=0;",
      "nplurals=x; plural=0;", "nplurals=2; plural=n +;", "nplurals=-1; plural=0;",
  };
  for (const char* text : unusable) EXPECT_FALSE(TPluralRule::Parse(text).has_value()) << text;

  // Blanks around the names, equals signs and semicolons are allowed, and the expression needs no
  // brackets.
  const std::optional<TPluralRule> rule = TPluralRule::Parse(" nplurals = 2 ; plural = n > 1 ? 5 : 0 ;");
  ASSERT_TRUE(rule.has_value());
  EXPECT_EQ(rule->FormCount(), 2u);
  EXPECT_EQ(rule->FormIndex(1), 0u);
  // For 2 the expression gives 5, which is not below the count of 2. No index comes back, so a
  // caller cannot read past its list of forms.
  EXPECT_EQ(rule->FormIndex(2), std::nullopt);
}

TEST(PluralForm, ChosenByTheRuleElseEnglish) {
  // For 22 the last digit is 2 and 22 % 100 is at least 20, which gives index 1; 5 goes through to
  // index 2.
  const std::optional<TPluralRule> polish =
      TPluralRule::Parse("nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);");
  // The bracket is never closed, so this optional is empty and is passed on as it is: callers need
  // not check the rule first.
  const std::optional<TPluralRule> broken = TPluralRule::Parse("nplurals=3; plural=(n==1 ? 0 : 1;");
  const std::optional<TPluralRule> overshooting = TPluralRule::Parse("nplurals=3; plural=n;");
  const std::vector<std::string> forms = {"%s znak", "%s znaki", "%s znaków"};
  const std::vector<std::string> missingMany = {"%s znak", "%s znaki", ""};
  const std::vector<std::string> none;
  const struct {
    const char* Name;
    // The rows refer to the locals above instead of copying them, so those have to be declared
    // before the table.
    const std::optional<TPluralRule>& Rule;
    const std::vector<std::string>& Forms;
    unsigned long N;
    const char* Expected;
  } cases[] = {
      {"one", polish, forms, 1, "%s znak"},
      {"few", polish, forms, 22, "%s znaki"},
      {"many", polish, forms, 5, "%s znaków"},
      {"empty form: English", polish, missingMany, 5, "%s characters"},
      {"no forms: English singular", polish, none, 1, "%s character"},
      {"no forms: English plural", polish, none, 0, "%s characters"},
      {"unusable rule: English", broken, forms, 1, "%s character"},
      {"index beyond the count: English", overshooting, forms, 3, "%s characters"},
      {"index within the count", overshooting, forms, 2, "%s znaków"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ChoosePluralForm(c.Rule, c.Forms, "%s character", "%s characters", c.N), c.Expected) << c.Name;
  // This function takes no number. With the Polish rule it gives the third form; where that one is
  // empty the result is the English plural, not another form that happens to be filled.
  EXPECT_EQ(GeneralPluralForm(polish, forms, "%s characters"), "%s znaków");
  EXPECT_EQ(GeneralPluralForm(polish, missingMany, "%s characters"), "%s characters");
  EXPECT_EQ(GeneralPluralForm(broken, forms, "%s characters"), "%s characters");
}
