/*
 * Turns raw 32-bit values into exactly uniform integers in a requested range. Raw values come from
 * nextUInt32, which asks the installed source if there is one and otherwise takes four bytes from
 * a block filled by getrandom. TUniformBelow draws again when a raw value would favour small
 * results, so one result may use up several raw values. The block and the installed source are
 * globals shared by all callers.
 */
#include "engine/uRandomUtils.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// Bytes are fetched from the kernel in blocks, and every byte of a block is handed out once.
class TSystemRandom {
 public:
  uint32_t next() {
    if (m_pos + sizeof(uint32_t) > m_block.size()) refill();
    uint32_t value;
    std::memcpy(&value, m_block.data() + m_pos, sizeof value);
    m_pos += sizeof value;
    return value;
  }

 private:
  void refill() {
    size_t filled = 0;
    while (filled < m_block.size()) {
      // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
      // goes on until the block is full.
      const ssize_t got = getrandom(m_block.data() + filled, m_block.size() - filled, 0);
      if (got < 0) {
        if (errno == EINTR) continue;
        throw std::runtime_error(std::string("The system's secure random number generator failed: ") +
                                 std::strerror(errno));
      }
      filled += static_cast<size_t>(got);
    }
    m_pos = 0;
  }

  std::array<unsigned char, 4096> m_block{};
  // Starting at the end marks the block as used up: the first next() refills it, and the initial
  // zeros are never handed out.
  size_t m_pos = m_block.size();
};

TSystemRandom systemRandom;
TRandomSource* installedSource = nullptr;

uint32_t nextUInt32() {
  return installedSource ? installedSource->NextUInt32() : systemRandom.next();
}

}  // namespace

TUniformBelow::TUniformBelow(uint32_t n) : m_n(n), m_limit(0) {
  if (n == 0) throw std::invalid_argument("a random draw needs a bound of at least 1");
  const uint64_t range = uint64_t{1} << 32;
  // For n = 10, 2^32 mod 10 is 6, so the limit is 4294967290 and the six raw values from there up
  // are rejected.
  m_limit = static_cast<uint32_t>(range - range % n);
}

uint32_t TUniformBelow::operator()() const {
  // m_limit is 2^32 - (2^32 mod n) taken modulo 2^32: 0 stands for 2^32 (n divides 2^32), when
  // no raw value is rejected.
  for (;;) {
    const uint32_t value = nextUInt32();
    if (m_limit == 0 || value < m_limit) return value % m_n;
  }
}

namespace {

// Uniform in 0 .. n-1 for 1 <= n <= 2^32.
uint32_t uniformBelow(uint64_t n) {
  // Reached only for n = 2^32, the full span of RandomBetween, which does not fit the uint32_t
  // bound.
  if (n > UINT32_MAX) return nextUInt32();
  return TUniformBelow(static_cast<uint32_t>(n))();
}

}  // namespace

int32_t RandomBelow(int32_t n) {
  if (n < 1) throw std::invalid_argument("RandomBelow needs a bound of at least 1");
  return static_cast<int32_t>(uniformBelow(static_cast<uint64_t>(n)));
}

bool RandomBoolean() {
  return RandomBelow(2) == 0;
}

int32_t RandomBetween(int32_t a, int32_t b) {
  // Widened to 64 bits because hi - lo + 1 can overflow int32_t.
  const int64_t lo = a < b ? a : b;
  const int64_t hi = a < b ? b : a;
  return static_cast<int32_t>(lo + uniformBelow(static_cast<uint64_t>(hi - lo + 1)));
}

TRandomSource* SetRandomSource(TRandomSource* Source) {
  TRandomSource* previous = installedSource;
  installedSource = Source;
  return previous;
}
