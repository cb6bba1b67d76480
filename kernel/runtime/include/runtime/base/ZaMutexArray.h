// A growable set of recursive mutexes, one per slot, for loaders that lock
// parts of a file independently.
#pragma once

#include "runtime/base/ZaArray.h"
#include "runtime/base/ZaMutex.h"

/// An array of heap-allocated recursive mutexes: each is created when its
/// slot is added and destroyed when its slot is removed. The array owns its
/// mutexes, so it cannot be copied.
class ZaMutexArray : public ZaNonCopyable {
 public:
  ZaMutexArray() = default;
  ~ZaMutexArray();
  /// Adds or removes slots to reach `count`; throws ZaError(eOutOfMemory) or
  /// std::bad_alloc when memory runs out (slots added so far stay).
  void resize(unsigned int count);
  unsigned int length() const { return m_mutexes.length(); }
  /// The mutex of slot `i`; throws ZaError_InvalidIndex past the end.
  pthread_mutex_t* operator[](unsigned int i) { return m_mutexes[i]; }
  pthread_mutex_t* operator[](unsigned int i) const { return m_mutexes[i]; }

 private:
  ZaArray<pthread_mutex_t*, ZaMemoryAllocator<pthread_mutex_t*>> m_mutexes;
};
