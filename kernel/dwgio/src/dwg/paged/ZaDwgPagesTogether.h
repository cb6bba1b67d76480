// Pages of a paged section decoded on several threads: each thread takes
// the next page not yet taken, with a state of its own; the error of the
// first failing page in page order is thrown, as a read on one thread
// would meet it.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <vector>

#include "runtime/rx/ZaError.h"

namespace zadwg_pagestogether {

/// Calls `decode(k, state)` for k = 0 to `count` - 1 on up to `threads`
/// threads (the calling one among them); `State` is made once per thread.
template <class State, class Decode>
void forEachPage(std::size_t count, unsigned threads, Decode decode) {
  std::atomic<std::size_t> next{0};
  std::mutex failureLock;
  std::size_t failedAt = count;
  std::optional<ZaError> failure;
  auto fail = [&](std::size_t k, const ZaError& e) {
    std::lock_guard<std::mutex> lock(failureLock);
    if (k >= failedAt) return;
    failedAt = k;
    failure.emplace(e);
  };
  auto work = [&] {
    State state;
    for (std::size_t k = next++; k < count; k = next++) {
      try {
        decode(k, state);
      } catch (const ZaError& e) {
        fail(k, e);
      } catch (const std::bad_alloc&) {
        fail(k, ZaError(eOutOfMemory));
      }
    }
  };
  {
    std::vector<std::jthread> workers;
    const std::size_t n = std::min<std::size_t>(threads, count);
    for (std::size_t t = 1; t < n; ++t) workers.emplace_back(work);
    work();
  }
  if (failure) throw *failure;
}

}  // namespace zadwg_pagestogether
