#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

#include "runtime/base/ThreadsCounter.h"
#include "runtime/rx/ZaError.h"
#include "runtime/base/ZaMutex.h"
#include "runtime/base/ZaMutexArray.h"

namespace zatest_ZaMutexTest {

// Whether another thread finds `m` locked.
bool lockedElsewhere(pthread_mutex_t* m) {
  int rc = 0;
  std::thread t([&] {
    rc = pthread_mutex_trylock(m);
    if (rc == 0) pthread_mutex_unlock(m);
  });
  t.join();
  return rc == EBUSY;
}

// Raises the thread count for one scope.
struct ExtraThread {
  ExtraThread() { zaThreadsCounter().incrementCount(); }
  ~ExtraThread() { zaThreadsCounter().decrementCount(); }
};

struct InspectableAux : ZaMutexAux {
  pthread_mutex_t* raw() const { return m_pMutex; }
};

// Catches a non-recursive mutex (the second lock would deadlock) and an
// unlock count that leaves it held.
TEST(ZaMutex, RecursiveLocking) {
  ZaMutex m;
  {
    ZaMutexAutoLock outer(m);
    ZaMutexAutoLock inner(m);
  }
  bool done = false;
  std::thread t([&] {
    ZaMutexAutoLock other(m);
    done = true;
  });
  t.join();
  EXPECT_TRUE(done);

  ZaMutexPtr p;
  pthread_mutex_t* raw = p.get();
  EXPECT_EQ(p.get(), raw);  // created once
  pthread_mutex_lock(raw);
  pthread_mutex_lock(raw);
  pthread_mutex_unlock(raw);
  EXPECT_TRUE(lockedElsewhere(raw));
  pthread_mutex_unlock(raw);
  EXPECT_FALSE(lockedElsewhere(raw));
}

// Catches a scope lock that locks twice on a repeated request, unlocks a
// mutex it never locked, or touches a null mutex.
TEST(ZaMutex, PtrAutoLockIgnoresRepeatsAndNull) {
  { ZaMutexPtrAutoLock none(nullptr); none.set(true); none.unlock(); }
  ZaMutexPtr p;
  {
    ZaMutexPtrAutoLock lock(p.get());
    lock.set(true);  // already locked: no second lock
    EXPECT_TRUE(lockedElsewhere(p.get()));
    lock.unlock();
    EXPECT_FALSE(lockedElsewhere(p.get()));
    lock.unlock();  // not locked: no unlock
    lock.lock();
  }
  EXPECT_FALSE(lockedElsewhere(p.get()));
}

// Catches ZaMutexAux locking (or even creating its mutex) while one thread
// is counted, and not locking once more are counted.
TEST(ZaMutex, AuxLocksOnlyWithSeveralThreads) {
  InspectableAux aux;
  aux.lock();
  aux.unlock();
  EXPECT_EQ(aux.raw(), nullptr);
  ExtraThread extra;
  aux.lock();
  ASSERT_NE(aux.raw(), nullptr);
  EXPECT_TRUE(lockedElsewhere(aux.raw()));
  aux.unlock();
  EXPECT_FALSE(lockedElsewhere(aux.raw()));
}

// Catches slots that are not created or destroyed with the array (leaks show
// under the address sanitizer) and indexes past the end that are accepted.
TEST(ZaMutexArray, ResizeAndIndex) {
  ZaMutexArray a;
  a.resize(3);
  ASSERT_EQ(a.length(), 3u);
  EXPECT_NE(a[0], a[2]);
  pthread_mutex_lock(a[2]);
  pthread_mutex_lock(a[2]);  // recursive
  pthread_mutex_unlock(a[2]);
  pthread_mutex_unlock(a[2]);
  a.resize(1);
  EXPECT_EQ(a.length(), 1u);
  EXPECT_THROW(a[1], ZaError_InvalidIndex);
  const ZaMutexArray& ca = a;
  EXPECT_NE(ca[0], nullptr);
}

}  // namespace zatest_ZaMutexTest
