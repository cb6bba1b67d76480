// Deterministic pseudo-random numbers: a pluggable 32-bit generator and the
// wrapper that turns its draws into wide integers, ranges, booleans and doubles.
#pragma once

#include <cstdint>
#include <memory>

// A source of raw 32-bit draws, each between 0 and the bound that `getRange`
// reports.
class ZaRandomGen {
 public:
  virtual ~ZaRandomGen() = default;
  // An independent copy in the same state, owned by the caller.
  virtual ZaRandomGen* clone() const = 0;
  // Restarts the sequence from `seed`.
  virtual void setSeed(std::uint32_t seed) = 0;
  virtual std::uint32_t getSeed() const = 0;
  // Writes the bound R of the draws: no draw exceeds it.
  virtual void getRange(std::uint32_t& range) const = 0;
  virtual std::uint32_t generate() = 0;
};

// The minimal-standard multiplicative congruential generator: each draw is
// the previous one times 48271 modulo 2^31 - 1. From seed 1 the draws are
// 48271, 182605794, 1291394886, ...; the seed is also the last draw.
class ZaRandomGenMinstd : public ZaRandomGen {
 public:
  // Stores the seed unchanged (a seed of 0 then draws only 0).
  explicit ZaRandomGenMinstd(std::uint32_t seed) : m_seed(seed) {}
  ZaRandomGen* clone() const override { return new ZaRandomGenMinstd(m_seed); }
  // Reduces the seed modulo 2^31 - 1; a result of 0 becomes 1000000000.
  void setSeed(std::uint32_t seed) override;
  std::uint32_t getSeed() const override { return m_seed; }
  // 2147483647, the modulus.
  void getRange(std::uint32_t& range) const override { range = kModulus; }
  std::uint32_t generate() override;

  static constexpr std::uint32_t kModulus = 2147483647;

 private:
  std::uint32_t m_seed;
};

// Derives values from a generator it owns. A wide value combines several
// draws (three for the minimal-standard generator), so the same generator
// state always gives the same values. Ranges are inclusive and take lo <= hi.
// Nothing reports errors.
class ZaRandom {
 public:
  // Takes ownership of `generator`; null means a ZaRandomGenMinstd seeded with 1.
  explicit ZaRandom(ZaRandomGen* generator = nullptr);
  // Copies continue the same sequence independently.
  ZaRandom(const ZaRandom& other);
  ZaRandom& operator=(const ZaRandom& other);
  ~ZaRandom() = default;

  ZaRandomGen* generator() { return m_generator.get(); }
  const ZaRandomGen* generator() const { return m_generator.get(); }

  // n draws d1..dn as d1·(R+1)^(n-1) + ... + dn, modulo 2^64.
  std::uint64_t genAnyInt();
  // A value in lo..hi; the full 64-bit range gives genAnyInt itself.
  std::uint64_t genUInt64(std::uint64_t lo, std::uint64_t hi);
  std::int64_t genInt64(std::int64_t lo, std::int64_t hi);
  // A value in lo..hi. The reversed range hi = lo - 1, whose size would
  // be 0, gives genAnyInt truncated to 32 bits.
  std::uint32_t genUInt(std::uint32_t lo, std::uint32_t hi);
  std::int32_t genInt(std::int32_t lo, std::int32_t hi);
  // Bit 10 of one draw.
  bool genBool();
  // A value from 0 to 1, both included.
  double genDouble();
  // lo + genDouble() · (hi - lo).
  double genDouble(double lo, double hi);

 private:
  void measureGenerator();
  std::uint64_t inRange(std::uint64_t lo, std::uint64_t size);

  std::unique_ptr<ZaRandomGen> m_generator;
  std::uint32_t m_range = 0;
  std::uint32_t m_drawsPerWideValue = 0;
};
