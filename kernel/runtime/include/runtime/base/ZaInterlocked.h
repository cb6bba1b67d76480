// Atomic operations on 32-bit counters, all with full barriers.
//
// Reference counts of run-time objects, string blocks and array buffers
// change only through these functions.
#pragma once

#include <cstdint>

/// Adds `addend` and returns the value held before.
inline int ZaInterlockedExchangeAdd(volatile int* p, int addend) {
  return __atomic_fetch_add(p, addend, __ATOMIC_SEQ_CST);
}
/// Increments and returns the new value.
inline int ZaInterlockedIncrement(volatile int* p) {
  return __atomic_add_fetch(p, 1, __ATOMIC_SEQ_CST);
}
/// Decrements and returns the new value.
inline int ZaInterlockedDecrement(volatile int* p) {
  return __atomic_sub_fetch(p, 1, __ATOMIC_SEQ_CST);
}
/// Stores `value` and returns the value held before.
inline int ZaInterlockedExchange(volatile int* p, int value) {
  return __atomic_exchange_n(p, value, __ATOMIC_SEQ_CST);
}

/// A signed 32-bit counter with atomic access; starts at -1.
class ZaRefCounter {
 public:
  ZaRefCounter() = default;
  ZaRefCounter& operator=(int v) {
    m_count = 0;
    ZaInterlockedExchange(&m_count, v);
    return *this;
  }
  operator int() const { return ZaInterlockedExchangeAdd(const_cast<volatile int*>(&m_count), 0); }
  int operator++() { return ZaInterlockedIncrement(&m_count); }
  int operator--() { return ZaInterlockedDecrement(&m_count); }

 private:
  volatile int m_count = -1;
};
