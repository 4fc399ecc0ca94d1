#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "engine/uRandomUtils.h"
#include "tScriptedRandom.h"

namespace {

// Pearson's chi-square statistic of observed counts against a uniform expectation.
double chiSquare(const std::vector<int>& Counts, int Draws) {
  const double expected = static_cast<double>(Draws) / static_cast<double>(Counts.size());
  double sum = 0;
  for (const int count : Counts) sum += (count - expected) * (count - expected) / expected;
  return sum;
}

// An upper bound that a uniform source exceeds with probability far below one in a million
// (Wilson-Hilferty approximation at z = 5).
double chiSquareBound(double DegreesOfFreedom) {
  const double k = DegreesOfFreedom;
  const double z = 5.0;
  return k * std::pow(1 - 2 / (9 * k) + z * std::sqrt(2 / (9 * k)), 3);
}

}  // namespace

TEST(RandomBelow, IsUniformOnTheSystemSource) {
  for (const int n : {2, 7, 10, 63, 1000}) {
    const int draws = 2000 * n > 400000 ? 400000 : 2000 * n;
    std::vector<int> counts(static_cast<size_t>(n));
    for (int i = 0; i < draws; ++i) {
      const int value = RandomBelow(n);
      ASSERT_GE(value, 0);
      ASSERT_LT(value, n);
      ++counts[static_cast<size_t>(value)];
    }
    EXPECT_LT(chiSquare(counts, draws), chiSquareBound(n - 1)) << "n = " << n;
  }
}

TEST(RandomBelow, LargeBoundCoversTheWholeRangeEvenly) {
  // 3 * 2^29 is not a power of two and rejects a quarter of all raw values; its top and bottom
  // thirds must be hit equally often.
  const int32_t n = 3 * (1 << 29);
  const int draws = 300000;
  std::vector<int> thirds(3);
  for (int i = 0; i < draws; ++i) ++thirds[static_cast<size_t>(RandomBelow(n) / (1 << 29))];
  EXPECT_LT(chiSquare(thirds, draws), chiSquareBound(2));
}

TEST(RandomBelow, RejectsValuesThatWouldBiasTheRemainder) {
  // For n = 3 the limit is 2^32 - 1: the single raw value 0xFFFFFFFF is discarded.
  TScriptedRandom script({0xFFFFFFFFu, 0xFFFFFFFEu});
  EXPECT_EQ(RandomBelow(3), static_cast<int32_t>(0xFFFFFFFEu % 3));
  EXPECT_EQ(script.Drawn(), 2u);
}

TEST(RandomBelow, OneAlwaysGivesZeroAndBelowOneIsRefused) {
  TScriptedRandom script({12345u});
  EXPECT_EQ(RandomBelow(1), 0);
  EXPECT_THROW(RandomBelow(0), std::invalid_argument);
  EXPECT_THROW(RandomBelow(-5), std::invalid_argument);
}

TEST(RandomBetween, OrderOfBoundsDoesNotMatterAndBothAreIncluded) {
  for (const auto& [a, b] : std::vector<std::pair<int, int>>{{2, 5}, {5, 2}}) {
    std::map<int, int> seen;
    for (int i = 0; i < 40000; ++i) ++seen[RandomBetween(a, b)];
    ASSERT_EQ(seen.size(), 4u) << a << ", " << b;
    EXPECT_EQ(seen.begin()->first, 2);
    EXPECT_EQ(seen.rbegin()->first, 5);
    std::vector<int> counts;
    for (const auto& [value, count] : seen) counts.push_back(count);
    EXPECT_LT(chiSquare(counts, 40000), chiSquareBound(3));
  }
}

TEST(RandomBetween, EqualBoundsStillMakeOneDraw) {
  TScriptedRandom script({99u, 7u});
  EXPECT_EQ(RandomBetween(3, 3), 3);
  EXPECT_EQ(script.Drawn(), 1u);
  EXPECT_EQ(RandomBetween(0, 0), 0);
}

TEST(RandomBetween, FullIntegerRangeDoesNotOverflow) {
  TScriptedRandom script({0u, 0xFFFFFFFFu});
  EXPECT_EQ(RandomBetween(INT32_MIN, INT32_MAX), INT32_MIN);
  EXPECT_EQ(RandomBetween(INT32_MAX, INT32_MIN), INT32_MAX);
}

TEST(RandomBoolean, ZeroIsTrueAndItIsFair) {
  {
    TScriptedRandom script({0u, 1u});
    EXPECT_TRUE(RandomBoolean());
    EXPECT_FALSE(RandomBoolean());
  }
  int trues = 0;
  const int draws = 100000;
  for (int i = 0; i < draws; ++i) trues += RandomBoolean() ? 1 : 0;
  EXPECT_LT(chiSquare({trues, draws - trues}, draws), chiSquareBound(1));
}
