#pragma once
#include <cstdint>

// The program's only source of randomness: the operating system's secure generator.
// Draws are exactly uniform; there is no seed and no fallback to a weaker generator.
// Only the user-interface thread draws, so the source keeps no lock.

// 0 .. n-1, each with probability exactly 1/n. n below 1 is a caller error (std::invalid_argument).
int32_t RandomBelow(int32_t n);

// true when RandomBelow(2) gives 0.
bool RandomBoolean();

// min(a, b) .. max(a, b), both included; the order of the arguments does not matter. One draw.
int32_t RandomBetween(int32_t a, int32_t b);

// Repeated draws in 0 .. n-1 with the same bound: exactly RandomBelow(n) each, with the rejection
// limit worked out once. For generators that draw thousands of times from one set.
class TUniformBelow {
 public:
  explicit TUniformBelow(uint32_t n);
  uint32_t operator()() const;

 private:
  uint32_t m_n;
  uint32_t m_limit;
};

// Where the raw 32-bit values come from. Tests install a scripted source; nullptr restores the
// system generator. Returns the source that was installed before.
class TRandomSource {
 public:
  virtual ~TRandomSource() = default;
  virtual uint32_t NextUInt32() = 0;
};
TRandomSource* SetRandomSource(TRandomSource* Source);
