// Mutexes by address for objects reached from several threads: a hash from
// a key (an object, its id stub) to a mutex and a use count; an entry
// lives only while a thread holds or waits for its key.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/base/ZaMutex.h"

class ZaDbDatabase;
class ZaDbStub;

/// The lock pool of one database. A new pool has no buckets; initialize
/// gives it 97. Each bucket's list is guarded by the bucket's own mutex;
/// the first key of a bucket takes a slot built into the bucket, whose
/// mutex stays for the next key that takes the slot.
class ZaMutexPool {
 public:
  ZaMutexPool();
  ~ZaMutexPool();
  ZaMutexPool(const ZaMutexPool&) = delete;
  ZaMutexPool& operator=(const ZaMutexPool&) = delete;

  /// 97 buckets (a running pool keeps its entries).
  void initialize();
  /// Empties every bucket; the buckets stay.
  void clear();
  /// The key's mutex after adding one use; null for a null key or a pool
  /// without buckets. The caller locks it.
  ZaMutex* get(const void* key);
  /// Removes one use; at none the entry goes.
  void release(const void* key);
  std::size_t numBuckets() const { return m_buckets.size(); }
  /// Entries in use, for tests.
  std::size_t numEntries() const;

  struct Bucket;

 private:
  Bucket* bucketOf(const void* key) const;
  std::vector<std::unique_ptr<Bucket>> m_buckets;
};

/// Locks the pool mutex of `key` for its lifetime, only while more than
/// one thread runs and the database is in multi-threaded mode 2; nothing
/// without a database.
class ZaMutexAutoLockPtr {
 public:
  ZaMutexAutoLockPtr(const void* key, const ZaDbDatabase* db);
  ~ZaMutexAutoLockPtr();
  ZaMutexAutoLockPtr(const ZaMutexAutoLockPtr&) = delete;
  ZaMutexAutoLockPtr& operator=(const ZaMutexAutoLockPtr&) = delete;
  bool isLocked() const { return m_mutex != nullptr; }

 private:
  const void* m_key = nullptr;
  ZaMutexPool* m_pool = nullptr;
  ZaMutex* m_mutex = nullptr;
};

/// Locks the pool mutex of an object id for its lifetime, under the same
/// conditions as ZaMutexAutoLockPtr; nothing for a stub that carries the
/// no-lock flag or without a database.
class ZaMutexAutoLockId {
 public:
  ZaMutexAutoLockId(const ZaDbStub* stub, const ZaDbDatabase* db);
  ZaMutexAutoLockId(const ZaMutexAutoLockId&) = delete;
  ZaMutexAutoLockId& operator=(const ZaMutexAutoLockId&) = delete;
  bool isLocked() const { return m_lock && m_lock->isLocked(); }

 private:
  std::unique_ptr<ZaMutexAutoLockPtr> m_lock;
};

/// The database's lock pool.
ZaMutexPool* zadbMutexPool(const ZaDbDatabase* db);
