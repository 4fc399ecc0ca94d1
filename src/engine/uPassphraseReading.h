#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// Whether the text of a passphrase can be read back into the draws that made it. Words joined
// without a delimiter ("ab" + "a" and "a" + "ba"), a word that holds the delimiter, or a random
// digit or symbol that can pass for part of a word or of the delimiter let two different draws
// make the same text. Such passphrases are fewer than the draws, and a figure that counts the
// draws is then only an upper bound.

inline constexpr int32_t kReadOneWayOnly = std::numeric_limits<int32_t>::max();

// The fewest words of a passphrase that two different draws can make: Words are the distinct words
// after the case step, joined by Delimiter, with one random digit and one random symbol at the
// front or back of a word when Extras is set. kReadOneWayOnly when no passphrase of up to MaxWords
// words can be made twice; one of more words than the answer can be made twice too. A list whose
// words run together in more ways than the search follows gives 1: nothing is claimed for it.
int32_t FewestWordsReadTwoWays(const std::vector<std::string>& Words, std::string_view Delimiter, bool Extras,
                               int32_t MaxWords);
