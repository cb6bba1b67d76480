// The kernel's locks: recursive POSIX mutexes, created eagerly or on first
// use, and a mutex that locks only while more than one thread is counted.
//
// Platform errors of the mutex calls are not reported.
#pragma once

#include <pthread.h>

#include "runtime/base/ZaInterlocked.h"

/// Base that forbids copying.
class ZaNonCopyable {
 protected:
  ZaNonCopyable() = default;
  ~ZaNonCopyable() = default;

 public:
  ZaNonCopyable(const ZaNonCopyable&) = delete;
  ZaNonCopyable& operator=(const ZaNonCopyable&) = delete;
};

/// A recursive mutex: the thread that holds it may lock it again; every lock
/// needs its unlock.
class ZaMutex : public ZaNonCopyable {
 public:
  ZaMutex() {
    pthread_mutexattr_t a;
    pthread_mutexattr_init(&a);
    pthread_mutexattr_settype(&a, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m_mutex, &a);
    pthread_mutexattr_destroy(&a);
  }
  ~ZaMutex() { pthread_mutex_destroy(&m_mutex); }
  void lock() { pthread_mutex_lock(&m_mutex); }
  void unlock() { pthread_mutex_unlock(&m_mutex); }

 private:
  pthread_mutex_t m_mutex;
};

/// Holds a ZaMutex locked for its own lifetime.
class ZaMutexAutoLock : public ZaNonCopyable {
 public:
  explicit ZaMutexAutoLock(ZaMutex& m) : m_mutex(m) { m_mutex.lock(); }
  ~ZaMutexAutoLock() { m_mutex.unlock(); }

 private:
  ZaMutex& m_mutex;
};

/// Creates a recursive mutex on the heap; throws std::bad_alloc.
pthread_mutex_t* zaNewRecursiveMutex();
/// Destroys and frees a mutex from zaNewRecursiveMutex; null is ignored.
void zaDeleteMutex(pthread_mutex_t* m);

/// A recursive mutex created on first use, for objects that are usually used
/// by one thread. While more than one thread is counted, creation is
/// serialised by `s_mt`; otherwise it takes no lock.
class ZaMutexPtr : public ZaNonCopyable {
 public:
  ZaMutexPtr() = default;
  ~ZaMutexPtr() { zaDeleteMutex(m_pMutex); }
  /// The mutex, created first when missing; throws std::bad_alloc.
  pthread_mutex_t* get() {
    pthread_mutex_t* m = __atomic_load_n(&m_pMutex, __ATOMIC_ACQUIRE);
    return m != nullptr ? m : create();
  }
  /// Creates the mutex unless another call already did; returns it.
  pthread_mutex_t* create();
  /// Destroys the mutex; the next `get` creates a new one.
  void clear();

  static ZaMutex s_mt;

 protected:
  pthread_mutex_t* m_pMutex = nullptr;
};

/// Locks a mutex that may be null (then every operation does nothing); a
/// repeated lock or unlock request is ignored. Unlocks on destruction.
class ZaMutexPtrAutoLock : public ZaNonCopyable {
 public:
  explicit ZaMutexPtrAutoLock(pthread_mutex_t* m) : m_pMutex(m) { lock(); }
  ~ZaMutexPtrAutoLock() { unlock(); }
  void lock() { set(true); }
  void unlock() { set(false); }
  void set(bool locked) {
    if (m_pMutex == nullptr || m_bLocked == locked) return;
    m_bLocked = locked;
    if (locked) {
      pthread_mutex_lock(m_pMutex);
    } else {
      pthread_mutex_unlock(m_pMutex);
    }
  }

 private:
  pthread_mutex_t* m_pMutex;
  bool m_bLocked = false;
};

/// A mutex that locks and unlocks only while the thread counter counts more
/// than one thread; while it counts one, the mutex is neither touched nor
/// created.
class ZaMutexAux : public ZaMutexPtr {
 public:
  void lock();
  void unlock();
};

/// A 32-bit integer read and written only through the interlocked functions.
class ZaVolatile {
 public:
  ZaVolatile(int v = 0) : m_value(v) {}
  ZaVolatile& operator=(int v) {
    ZaInterlockedExchange(&m_value, v);
    return *this;
  }
  operator int() const { return ZaInterlockedExchangeAdd(const_cast<volatile int*>(&m_value), 0); }

 private:
  volatile int m_value;
};
