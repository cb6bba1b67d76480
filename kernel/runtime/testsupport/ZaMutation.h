// The mutate-and-check loop of the tests that feed damaged copies of good
// input to a reader, with round counts that shrink under the address
// sanitizer; the breadth beyond them belongs to the fuzz targets' seeds.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>

#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest {

/// True when the tests run under the address sanitizer, where every loop
/// costs several times more.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

/// How a mutation loop damages its seed. Breadth beyond these rounds
/// belongs to the fuzz targets and their seeds.
struct Mutation {
  unsigned rounds = 500;          ///< damaged copies checked in a plain build
  unsigned sanitizedRounds = 60;  ///< the same under the address sanitizer
  unsigned seed = 1;              ///< of the random sequence, so a failure repeats
  unsigned maxEdits = 8;          ///< 1 to this many edits per copy
  std::size_t headBytes = 0;      ///< half the edits land in these first bytes (0: none)
  unsigned wordOneIn = 0;         ///< one edit in this many writes a telling 16-bit word
  unsigned cutOneIn = 0;          ///< one copy in this many is also cut short

  unsigned roundsHere() const { return kSanitized ? std::min(rounds, sanitizedRounds) : rounds; }
};

/// One damaged copy of `seed` (never empty when `seed` is not).
inline Bytes mutated(const Bytes& seed, const Mutation& m, std::mt19937& rng) {
  static const std::uint16_t kWords[] = {0, 1, 0x7FFF, 0x8000, 0xFFFF, 0xFFFE};
  Bytes d = seed;
  if (d.empty()) return d;
  for (unsigned e = 1 + rng() % std::max(1u, m.maxEdits); e > 0; --e) {
    std::size_t at = rng() % d.size();
    if (m.headBytes && rng() % 2) at = rng() % std::min(d.size(), m.headBytes);
    if (m.wordOneIn && rng() % m.wordOneIn == 0 && at + 1 < d.size()) {
      const std::uint16_t w = kWords[rng() % 6];
      d[at] = std::uint8_t(w >> 8);
      d[at + 1] = std::uint8_t(w);
    } else {
      d[at] = std::uint8_t(rng());
    }
  }
  if (m.cutOneIn && rng() % m.cutOneIn == 0) d.resize(1 + rng() % d.size());
  return d;
}

/// Runs `check` over `m.roundsHere()` damaged copies of `seed` and returns
/// how many it accepted (for example, opened and drew). The check itself
/// asserts that nothing undocumented happened; the copies repeat from
/// `m.seed`, so a failing round repeats too.
inline unsigned mutateAndCheck(const Bytes& seed, const Mutation& m, const std::function<bool(const Bytes&)>& check) {
  std::mt19937 rng(m.seed);
  unsigned accepted = 0;
  for (unsigned round = 0, n = m.roundsHere(); round < n; ++round) accepted += check(mutated(seed, m, rng)) ? 1 : 0;
  return accepted;
}

}  // namespace zatest
