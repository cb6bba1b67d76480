// Per-object locks without a mutex in every object: a pool hands out one
// recursive mutex per key (an address), made on first use and dropped when
// the last holder lets go; ZaMutexAutoLockPtr holds one for a scope.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ZaMutex.h"

class ZaDbDatabase;

class ZaMutexPool {
 public:
  struct SData {
    ZaMutex* mutex = nullptr;
    std::int32_t count = 0;
  };

  ZaMutexPool();
  ~ZaMutexPool();
  ZaMutexPool(const ZaMutexPool&) = delete;
  ZaMutexPool& operator=(const ZaMutexPool&) = delete;

  /// Sizes the table to 97 buckets, making those that are missing.
  void initialize();
  /// Drops every entry and its mutex; the buckets stay.
  void clear();
  /// The key's mutex, made on first use, its count raised; null for a null
  /// key. The caller locks it outside the bucket.
  ZaMutex* get(const void* key);
  /// Counts the key down; at 0 its entry goes (the built-in entry of a
  /// bucket keeps its mutex for the next key).
  void release(const void* key);
  /// The bucket of a key: the low 32 bits of the address shifted by 4,
  /// modulo the bucket count.
  std::uint32_t bucketOf(const void* key) const;
  /// The number of keys held (for checks).
  std::size_t size() const;

 private:
  struct Entry;
  struct Bucket;
  std::vector<std::unique_ptr<Bucket>> m_buckets;
};

/// The scoped lock on an object's pool mutex. It locks only while more than
/// one thread runs and the database is in multi-threaded mode 2; otherwise
/// it holds nothing.
class ZaMutexAutoLockPtr {
 public:
  ZaMutexAutoLockPtr(const void* key, ZaDbDatabase* database);
  /// The same on a given pool, when `active`.
  ZaMutexAutoLockPtr(const void* key, ZaMutexPool& pool, bool active);
  ~ZaMutexAutoLockPtr() { unlock(); }
  ZaMutexAutoLockPtr(const ZaMutexAutoLockPtr&) = delete;
  ZaMutexAutoLockPtr& operator=(const ZaMutexAutoLockPtr&) = delete;
  /// Unlocks and releases the key; nothing when none is held.
  void unlock();
  bool holds() const { return m_key != nullptr; }

 private:
  const void* m_key = nullptr;
  ZaMutex* m_mutex = nullptr;
  ZaMutexPool* m_pool = nullptr;
};

/// The pool of the databases' objects.
/// TODO-INTEGRATION: one pool per database once the database holds it.
ZaMutexPool& zaDbMutexPool();
