// On-demand mutexes, the counter-dependent mutex and the mutex array.
#include "runtime/base/ZaMutex.h"

#include "runtime/base/ThreadsCounter.h"
#include "runtime/base/ZaMutexArray.h"

ZaMutex ZaMutexPtr::s_mt;

pthread_mutex_t* zaNewRecursiveMutex() {
  auto* m = new pthread_mutex_t;
  pthread_mutexattr_t a;
  pthread_mutexattr_init(&a);
  pthread_mutexattr_settype(&a, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(m, &a);
  pthread_mutexattr_destroy(&a);
  return m;
}

void zaDeleteMutex(pthread_mutex_t* m) {
  if (m == nullptr) return;
  pthread_mutex_destroy(m);
  delete m;
}

namespace {

pthread_mutex_t* createOnce(pthread_mutex_t*& slot) {
  pthread_mutex_t* m = __atomic_load_n(&slot, __ATOMIC_ACQUIRE);
  if (m == nullptr) {
    m = zaNewRecursiveMutex();
    __atomic_store_n(&slot, m, __ATOMIC_RELEASE);
  }
  return m;
}

}  // namespace

pthread_mutex_t* ZaMutexPtr::create() {
  // With one thread counted nobody can race the creation.
  if (!zaThreadsCounter()) return createOnce(m_pMutex);
  ZaMutexAutoLock lock(s_mt);
  return createOnce(m_pMutex);
}

void ZaMutexPtr::clear() {
  zaDeleteMutex(m_pMutex);
  m_pMutex = nullptr;
}

void ZaMutexAux::lock() {
  if (zaThreadsCounter()) pthread_mutex_lock(get());
}

void ZaMutexAux::unlock() {
  if (zaThreadsCounter()) pthread_mutex_unlock(get());
}

ZaMutexArray::~ZaMutexArray() { resize(0); }

void ZaMutexArray::resize(unsigned int count) {
  const unsigned int old = m_mutexes.length();
  if (count > old) {
    m_mutexes.reserve(count);
    for (unsigned int i = old; i < count; ++i) m_mutexes.append(zaNewRecursiveMutex());
    return;
  }
  for (unsigned int i = count; i < old; ++i) {
    zaDeleteMutex(m_mutexes[i]);
    m_mutexes[i] = nullptr;
  }
  m_mutexes.resize(count);
}
