// The concrete thread counter: its thread map and the reactor snapshot.
#pragma once

#include <map>

#include "runtime/base/ThreadsCounter.h"
#include "runtime/base/ZaArray.h"

/// Release policy of a holding pointer: drops the reference it took.
template <class T>
struct TObjRelease {
  static void release(T* p) {
    if (p != nullptr) p->release();
  }
};

/// A pointer that takes a reference (`addRef`) when set and gives it back
/// through the release policy when dropped.
template <class T, class R = TObjRelease<T>>
class TPtr {
 public:
  TPtr() = default;
  explicit TPtr(T* p) : m_p(p) { addRef(); }
  TPtr(const TPtr& o) : m_p(o.m_p) { addRef(); }
  ~TPtr() { R::release(m_p); }
  TPtr& operator=(const TPtr& o) {
    TPtr copy(o);
    std::swap(m_p, copy.m_p);
    return *this;
  }
  T* operator->() const { return m_p; }
  T* get() const { return m_p; }

 private:
  void addRef() {
    if (m_p != nullptr) m_p->addRef();
  }
  T* m_p = nullptr;
};

using ThreadsCounterReactorPtr = TPtr<ThreadsCounterReactor>;
using ThreadsCounterReactorArray = ZaArray<ThreadsCounterReactorPtr>;

struct ThreadsCounter::ThreadMap {
  std::map<unsigned int, unsigned int> masks;
};

/// The one counter instance; at exit it releases its reactors and forgets
/// its thread map.
class ThreadsCounterImpl : public ThreadsCounter {
 public:
  ThreadsCounterImpl() = default;
  ~ThreadsCounterImpl();
  /// Refills `reactors` with every listed reactor, each with a reference
  /// taken; the caller holds the counter's mutex. Throws ZaError(eOutOfMemory).
  void getReactors(ThreadsCounterReactorArray& reactors) const;
  /// Releases and unlists every reactor.
  void clearReactors();
  /// Destroys the thread map.
  void cleanupThreadMap();
  ThreadMap& threadMap();
};
