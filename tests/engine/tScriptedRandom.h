#pragma once
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <vector>

#include "engine/uRandomUtils.h"

// Replaces the system generator with a fixed sequence of raw 32-bit values while in scope.
// A value below the rejection limit of a draw gives value mod n, so small values script the
// draws directly: RandomBetween(1, n) with value k gives k + 1, RandomBoolean with 0 gives true.
class TScriptedRandom : public TRandomSource {
 public:
  explicit TScriptedRandom(std::vector<uint32_t> Values) : m_values(Values.begin(), Values.end()) {
    m_previous = SetRandomSource(this);
  }
  ~TScriptedRandom() override { SetRandomSource(m_previous); }
  TScriptedRandom(const TScriptedRandom&) = delete;
  TScriptedRandom& operator=(const TScriptedRandom&) = delete;

  uint32_t NextUInt32() override {
    if (m_values.empty()) throw std::logic_error("scripted random values used up");
    const uint32_t value = m_values.front();
    m_values.pop_front();
    ++m_drawn;
    return value;
  }
  size_t Remaining() const { return m_values.size(); }
  size_t Drawn() const { return m_drawn; }

 private:
  std::deque<uint32_t> m_values;
  size_t m_drawn = 0;
  TRandomSource* m_previous = nullptr;
};
