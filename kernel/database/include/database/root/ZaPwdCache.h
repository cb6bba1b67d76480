// The host's cache of passwords that opened protected drawings.
#pragma once

#include "runtime/rx/RxObject.h"
#include "runtime/base/ZaArray.h"
#include "runtime/text/ZaString.h"

/// Walks the passwords of a cache in the order they were added, reading
/// the cache's list in place (it sees passwords added after it was made);
/// it must not outlive its cache.
class ZaPwdIterator : public ZaRxObject {
 public:
  /// True at or past the end of the list as it is now.
  virtual bool done() = 0;
  virtual void next() = 0;
  /// The password at the position; `password` unchanged past the end.
  virtual void get(ZaString& password) = 0;
};

/// Passwords that proved right, kept in memory for as long as their owner
/// (the host) lives, in the order added; duplicates allowed. Never written
/// anywhere. Adding and walking take no lock.
class ZaPwdCache : public ZaRxObject {
 public:
  virtual void add(const ZaString& password) = 0;
  virtual ZaSmartPtr<ZaPwdIterator> newIterator() = 0;
};

using ZaPwdList = ZaArray<ZaString>;

class ZaPwdCacheImpl : public ZaPwdCache {
 public:
  /// A new, empty cache.
  static ZaSmartPtr<ZaPwdCache> createObject();
  void add(const ZaString& password) override;
  ZaSmartPtr<ZaPwdIterator> newIterator() override;

 private:
  ZaPwdList m_passwords;
};

class ZaPwdIteratorImpl : public ZaPwdIterator {
 public:
  /// Binds the iterator to `list` (not held).
  void init(const ZaPwdList* list) { m_list = list; }
  bool done() override;
  void next() override { ++m_position; }
  void get(ZaString& password) override;

 private:
  int m_position = 0;
  const ZaPwdList* m_list = nullptr;
};
