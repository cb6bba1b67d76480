// The process-wide thread counter, its reactors and the main-thread hook.
#include "runtime/base/ThreadsCounter.h"

#include <sched.h>

#include "base/ThreadsCounterImpl.h"
#include "runtime/rx/ZaError.h"

namespace {

ThreadsCounterImpl& counterImpl() {
  static ThreadsCounterImpl s_counter;
  return s_counter;
}

unsigned int currentThreadKey() { return static_cast<unsigned int>(zaGetCurrentThreadId()); }

}  // namespace

ThreadsCounter::ThreadsCounter() { m_count = 1; }

ThreadsCounter::ExecuteMainThreadFunc ThreadsCounter::setMainThreadExecutor(ExecuteMainThreadFunc f) {
  ExecuteMainThreadFunc previous = m_executeMainThreadFunc;
  m_executeMainThreadFunc = f;
  return previous;
}

bool ThreadsCounter::addReactor(ThreadsCounterReactor* r) {
  ZaMutexAutoLock lock(m_mutex);
  ReactorNode** tail = &m_pReactors;
  for (; *tail != nullptr; tail = &(*tail)->next) {
    if ((*tail)->reactor == r) return false;
  }
  *tail = new ReactorNode{r, nullptr};
  r->addRef();
  return true;
}

bool ThreadsCounter::removeReactor(ThreadsCounterReactor* r) {
  ZaMutexAutoLock lock(m_mutex);
  for (ReactorNode** link = &m_pReactors; *link != nullptr; link = &(*link)->next) {
    ReactorNode* node = *link;
    if (node->reactor == r) {
      *link = node->next;
      r->release();
      delete node;
      return true;
    }
  }
  return false;
}

bool ThreadsCounter::hasReactor(ThreadsCounterReactor* r) const {
  ZaMutexAutoLock lock(m_mutex);
  for (const ReactorNode* node = m_pReactors; node != nullptr; node = node->next) {
    if (node->reactor == r) return true;
  }
  return false;
}

unsigned int ThreadsCounter::nReactors() const {
  ZaMutexAutoLock lock(m_mutex);
  unsigned int n = 0;
  for (const ReactorNode* node = m_pReactors; node != nullptr; node = node->next) ++n;
  return n;
}

void ThreadsCounter::increaseProc(unsigned int nThreads, const unsigned int* aThreads, unsigned int nThreadAttributes) {
  ThreadsCounterReactorArray reactors;
  {
    ZaMutexAutoLock lock(m_mutex);
    auto& impl = static_cast<ThreadsCounterImpl&>(*this);
    if (nThreads != 0) {
      auto& masks = impl.threadMap().masks;
      for (unsigned int i = 0; i < nThreads; ++i) masks[aThreads[i]] = nThreadAttributes;
    }
    impl.getReactors(reactors);
  }
  for (const ThreadsCounterReactorPtr& r : reactors) r->increase(nThreads, aThreads, nThreadAttributes);
}

void ThreadsCounter::decreaseProc(unsigned int nThreads, const unsigned int* aThreads) {
  ThreadsCounterReactorArray reactors;
  unsigned int mask = 0;
  {
    ZaMutexAutoLock lock(m_mutex);
    if (nThreads != 0) {
      if (m_pThreadMap == nullptr) throw ZaError(eNullPtr);
      auto& masks = m_pThreadMap->masks;
      for (unsigned int i = 0; i < nThreads; ++i) {
        auto it = masks.find(aThreads[i]);
        if (it == masks.end()) continue;
        mask = it->second;
        masks.erase(it);
      }
    }
    static_cast<ThreadsCounterImpl&>(*this).getReactors(reactors);
  }
  for (const ThreadsCounterReactorPtr& r : reactors) r->decrease(nThreads, aThreads, mask);
}

// The calling thread's key and mask plus a snapshot of the reactors; empty
// when no reactor is listed.
struct ThreadsCounter::ThreadNotice {
  unsigned int id = 0;
  unsigned int mask = 0;
  ThreadsCounterReactorArray reactors;
};

// What a worker thread's start or stop tells the reactors: its key, its
// registered mask and the reactors listed now. False when none is listed.
bool ThreadsCounter::collectThreadNotice(ThreadNotice& notice) {
  notice.id = currentThreadKey();
  ZaMutexAutoLock lock(m_mutex);
  if (m_pReactors == nullptr) return false;
  if (m_pThreadMap == nullptr) throw ZaError(eNullPtr);
  hasThreadProc(notice.id, &notice.mask);
  static_cast<ThreadsCounterImpl&>(*this).getReactors(notice.reactors);
  return true;
}

void ThreadsCounter::startThreadProc() {
  ThreadNotice notice;
  if (!collectThreadNotice(notice)) return;
  for (const ThreadsCounterReactorPtr& r : notice.reactors) r->startThread(notice.id, notice.mask);
}

void ThreadsCounter::stopThreadProc() {
  ThreadNotice notice;
  if (!collectThreadNotice(notice)) return;
  for (const ThreadsCounterReactorPtr& r : notice.reactors) r->stopThread(notice.id, notice.mask);
}

bool ThreadsCounter::hasThreadProc(unsigned int nThreadId, unsigned int* pMask) const {
  ZaMutexAutoLock lock(m_mutex);
  unsigned int mask = 0;
  bool found = false;
  if (m_pThreadMap != nullptr) {
    auto it = m_pThreadMap->masks.find(nThreadId);
    found = it != m_pThreadMap->masks.end();
    if (found) mask = it->second;
  }
  if (pMask != nullptr) *pMask = mask;
  return found;
}

ThreadsCounterImpl::~ThreadsCounterImpl() {
  clearReactors();
  cleanupThreadMap();
}

void ThreadsCounterImpl::getReactors(ThreadsCounterReactorArray& reactors) const {
  reactors.clear();
  for (const ReactorNode* node = m_pReactors; node != nullptr; node = node->next) {
    reactors.append(ThreadsCounterReactorPtr(node->reactor));
  }
}

void ThreadsCounterImpl::clearReactors() {
  ZaMutexAutoLock lock(m_mutex);
  while (m_pReactors != nullptr) {
    ReactorNode* node = m_pReactors;
    m_pReactors = node->next;
    node->reactor->release();
    delete node;
  }
}

void ThreadsCounterImpl::cleanupThreadMap() {
  ZaMutexAutoLock lock(m_mutex);
  delete m_pThreadMap;
  m_pThreadMap = nullptr;
}

ThreadsCounter::ThreadMap& ThreadsCounterImpl::threadMap() {
  if (m_pThreadMap == nullptr) m_pThreadMap = new ThreadMap;
  return *m_pThreadMap;
}

ThreadsCounter& zaThreadsCounter() { return counterImpl(); }

bool zaExecuteMainThreadAction(ThreadsCounter::MainThreadFunc action, void* data, bool bExecuteHere) {
  ThreadsCounter& counter = zaThreadsCounter();
  if (bExecuteHere && !counter) {
    action(data);
    return false;
  }
  if (ThreadsCounter::ExecuteMainThreadFunc execute = counter.getMainThreadExecutor()) {
    execute(action, data);
    return true;
  }
  if (bExecuteHere) action(data);
  return false;
}

std::uint64_t zaGetCurrentThreadId() { return static_cast<std::uint64_t>(pthread_self()); }

void zaThreadYield() { sched_yield(); }

void zaCleanupThreadsCounter() { counterImpl().cleanupThreadMap(); }
