// The minimal-standard generator and the values ZaRandom derives from draws.
#include "runtime/base/ZaRandom.h"

void ZaRandomGenMinstd::setSeed(std::uint32_t seed) {
  m_seed = seed % kModulus;
  if (m_seed == 0) {
    m_seed = 1000000000;
  }
}

std::uint32_t ZaRandomGenMinstd::generate() {
  m_seed = static_cast<std::uint32_t>(std::uint64_t(m_seed) * 48271 % kModulus);
  return m_seed;
}

ZaRandom::ZaRandom(ZaRandomGen* generator)
    : m_generator(generator != nullptr ? generator : new ZaRandomGenMinstd(1)) {
  measureGenerator();
}

ZaRandom::ZaRandom(const ZaRandom& other)
    : m_generator(other.m_generator->clone()),
      m_range(other.m_range),
      m_drawsPerWideValue(other.m_drawsPerWideValue) {}

ZaRandom& ZaRandom::operator=(const ZaRandom& other) {
  if (this != &other) {
    m_generator.reset(other.m_generator->clone());
    m_range = other.m_range;
    m_drawsPerWideValue = other.m_drawsPerWideValue;
  }
  return *this;
}

// Counts how many draws fit in 64 bits, at least two. A generator that can
// only draw 0 gets two as well: combining more would never end the count.
void ZaRandom::measureGenerator() {
  m_generator->getRange(m_range);
  m_drawsPerWideValue = 2;
  if (m_range == 0) {
    return;
  }
  const std::uint64_t base = std::uint64_t(m_range) + 1;
  const std::uint64_t limit = UINT64_MAX / base;
  std::uint64_t v = 0;
  for (;;) {
    v = v * base + m_range;
    if (v >= limit) {
      break;
    }
    ++m_drawsPerWideValue;
  }
}

std::uint64_t ZaRandom::genAnyInt() {
  const std::uint64_t base = std::uint64_t(m_range) + 1;
  std::uint64_t v = m_generator->generate();
  for (std::uint32_t i = 1; i < m_drawsPerWideValue; ++i) {
    v = v * base + m_generator->generate();
  }
  return v;
}

// A size of 0 stands for all 2^64 values.
std::uint64_t ZaRandom::inRange(std::uint64_t lo, std::uint64_t size) {
  const std::uint64_t v = genAnyInt();
  return size == 0 ? v : lo + v % size;
}

std::uint64_t ZaRandom::genUInt64(std::uint64_t lo, std::uint64_t hi) { return inRange(lo, hi - lo + 1); }

std::int64_t ZaRandom::genInt64(std::int64_t lo, std::int64_t hi) {
  const std::uint64_t ulo = static_cast<std::uint64_t>(lo);
  return static_cast<std::int64_t>(inRange(ulo, static_cast<std::uint64_t>(hi) - ulo + 1));
}

std::uint32_t ZaRandom::genUInt(std::uint32_t lo, std::uint32_t hi) {
  return static_cast<std::uint32_t>(inRange(lo, std::uint64_t(hi) - std::uint64_t(lo) + 1));
}

std::int32_t ZaRandom::genInt(std::int32_t lo, std::int32_t hi) {
  const std::uint64_t ulo = static_cast<std::uint64_t>(std::int64_t(lo));
  const std::uint64_t uhi = static_cast<std::uint64_t>(std::int64_t(hi));
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(inRange(ulo, uhi - ulo + 1)));
}

bool ZaRandom::genBool() { return (m_generator->generate() >> 10 & 1) != 0; }

double ZaRandom::genDouble() {
  const std::int64_t v = static_cast<std::int64_t>(genAnyInt() & ~(std::uint64_t(1) << 63));
  return static_cast<double>(v) * 0x1p-63;
}

double ZaRandom::genDouble(double lo, double hi) { return lo + genDouble() * (hi - lo); }
