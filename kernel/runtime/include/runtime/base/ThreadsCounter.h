// The process-wide thread counter: how many threads run kernel work, which
// worker threads are registered with which attribute masks, and who is told
// when they come and go.
//
// The count starts at 1 (the main thread). While it is 1, ZaMutexAux and the
// pooled allocators skip their locks. Without a thread-pool service nothing
// raises it; code that starts worker threads calls `incrementCount` and then
// `increaseProc` with their ids, and `decrementCount` and `decreaseProc` when
// they finish.
#pragma once

#include <cstdint>

#include "runtime/base/ZaMutex.h"

class ZaRxThreadPoolService;

/// Told when worker threads are registered, unregistered, started and
/// stopped. Not a run-time object: the counter holds it through
/// `addRef`/`release`. Thread ids are the low 32 bits of zaGetCurrentThreadId.
class ThreadsCounterReactor {
 public:
  virtual void addRef() = 0;
  virtual void release() = 0;
  virtual void increase(unsigned int nThreads, const unsigned int* aThreads, unsigned int nThreadAttributes) = 0;
  virtual void decrease(unsigned int nThreads, const unsigned int* aThreads, unsigned int nThreadAttributes) = 0;
  virtual void startThread(unsigned int /*nThreadId*/, unsigned int /*nThreadAttributes*/) {}
  virtual void stopThread(unsigned int /*nThreadId*/, unsigned int /*nThreadAttributes*/) {}
  virtual ~ThreadsCounterReactor() = default;
};

/// The counter itself (one instance, from zaThreadsCounter). Its mutex guards
/// the reactor list and the thread map only; reactors are called after it is
/// released, from a snapshot that holds a reference to each.
class ThreadsCounter : public ZaNonCopyable {
 public:
  using MainThreadFunc = void (*)(void* data);
  using ExecuteMainThreadFunc = void (*)(MainThreadFunc action, void* data);

  /// True while more than one thread is counted.
  explicit operator bool() const { return count() > 1; }
  int count() const { return m_count; }
  /// Atomic steps of the count; each returns the new value.
  int incrementCount() { return ++m_count; }
  int decrementCount() { return --m_count; }

  ExecuteMainThreadFunc getMainThreadExecutor() const { return m_executeMainThreadFunc; }
  /// Installs `f` (null removes it) and returns the one installed before.
  ExecuteMainThreadFunc setMainThreadExecutor(ExecuteMainThreadFunc f);
  ZaRxThreadPoolService* getThreadPoolService() const { return m_pThreadPoolService; }
  void setThreadPoolService(ZaRxThreadPoolService* s) { m_pThreadPoolService = s; }

  /// Appends `r` and takes a reference; false when it is already listed.
  bool addReactor(ThreadsCounterReactor* r);
  /// Unlists `r` and releases it; false when it was not listed.
  bool removeReactor(ThreadsCounterReactor* r);
  bool hasReactor(ThreadsCounterReactor* r) const;
  unsigned int nReactors() const;

  /// Registers the ids with `nThreadAttributes` (nothing when `nThreads` is
  /// 0), then calls `increase` on every reactor. Throws ZaError(eOutOfMemory)
  /// when the snapshot cannot be made.
  void increaseProc(unsigned int nThreads, const unsigned int* aThreads, unsigned int nThreadAttributes);
  /// Unregisters the ids, then calls `decrease` with the mask of the last one
  /// found. Throws ZaError(eNullPtr) when ids are given but none was ever
  /// registered.
  void decreaseProc(unsigned int nThreads, const unsigned int* aThreads);
  /// Called on a worker thread itself: tells every reactor with the thread's
  /// mask (0 when unregistered). Throws ZaError(eNullPtr) when reactors exist
  /// but no thread was ever registered.
  void startThreadProc();
  void stopThreadProc();
  /// Whether `nThreadId` is registered; its mask (0 when not) goes to `pMask`.
  bool hasThreadProc(unsigned int nThreadId, unsigned int* pMask = nullptr) const;

 private:
  struct ThreadNotice;
  bool collectThreadNotice(ThreadNotice& notice);

 protected:
  ThreadsCounter();
  ~ThreadsCounter() = default;

  struct ReactorNode {
    ThreadsCounterReactor* reactor;
    ReactorNode* next;
  };
  struct ThreadMap;

  ZaRefCounter m_count;
  ExecuteMainThreadFunc m_executeMainThreadFunc = nullptr;
  ZaRxThreadPoolService* m_pThreadPoolService = nullptr;
  mutable ZaMutex m_mutex;
  ReactorNode* m_pReactors = nullptr;
  ThreadMap* m_pThreadMap = nullptr;
};

/// The process-wide counter.
ThreadsCounter& zaThreadsCounter();

/// Runs `action(data)` on the main thread when it can. With `bExecuteHere`
/// set and one thread counted, runs it here and returns false. Otherwise a
/// registered executor gets it (true). With no executor it runs here when
/// `bExecuteHere` is set, else not at all; both give false.
bool zaExecuteMainThreadAction(ThreadsCounter::MainThreadFunc action, void* data, bool bExecuteHere);

/// The platform's handle of the calling thread; counter keys use its low 32 bits.
std::uint64_t zaGetCurrentThreadId();
/// Gives the processor to another thread.
void zaThreadYield();
/// Forgets every registered thread (runtime shut-down).
void zaCleanupThreadsCounter();
