// Element ids and stubs: the id through which DGN elements are opened, the
// DGN view of the stub that holds an element, and the factory that makes
// and frees stubs for a handle tree or a collection.
#pragma once

#include <cstdint>

#include "database/root/ZaDbStub.h"
#include "runtime/base/ZaResult.h"
#include "runtime/rx/RxObject.h"

class ZaDgElement;

namespace ZaDg {
enum OpenMode : std::int32_t { kNotOpen = -1, kForRead = 0, kForWrite = 1, kForNotify = 2 };
}  // namespace ZaDg

/// A pointer to the stub of an element; null for the null id.
class ZaDgElementId {
 public:
  static const ZaDgElementId kNull;

  ZaDgElementId() = default;
  ZaDgElementId(ZaDbStub* stub) : m_id(stub) {}

  bool isValid() const { return m_id != nullptr; }
  bool isNull() const { return m_id == nullptr; }
  bool operator!() const { return m_id == nullptr; }
  ZaDbStub* stub() const { return m_id; }
  operator ZaDbStub*() const { return m_id; }

  /// True for the null id and for erased or permanently erased stubs.
  bool isErased() const;
  /// The stub's own database (null for the null id).
  ZaRxObject* originalDatabase() const { return m_id ? m_id->database() : nullptr; }
  /// The database, after redirection.
  ZaRxObject* database() const;
  const ZaDbHandle& getNonForwardedHandle() const;
  /// The handle, after redirection.
  const ZaDbHandle& getHandle() const;
  /// The target of a redirected id (the null id when it has none).
  ZaDgElementId convertToRedirectedId() const;

  bool operator==(const ZaDgElementId& o) const;
  bool operator!=(const ZaDgElementId& o) const { return !(*this == o); }
  bool operator<(const ZaDgElementId& o) const;
  bool operator>(const ZaDgElementId& o) const { return o < *this; }
  bool operator<=(const ZaDgElementId& o) const { return !(o < *this); }
  bool operator>=(const ZaDgElementId& o) const { return !(*this < o); }

  /// Opens the element; eNullObjectId, eWasErased or eLoadFailed say why not.
  ZaResult openObject(ZaSmartPtr<ZaDgElement>& result, ZaDg::OpenMode mode, bool openErased = false) const;
  /// The element, or null when it does not open.
  ZaSmartPtr<ZaDgElement> openObject(ZaDg::OpenMode mode = ZaDg::kForRead, bool openErased = false) const;
  /// The element; throws ZaError with the failing code.
  ZaSmartPtr<ZaDgElement> safeOpenObject(ZaDg::OpenMode mode = ZaDg::kForRead, bool openErased = false) const;

 private:
  std::pair<const ZaDbStub*, const ZaDbStub*> comparedStubs(const ZaDgElementId& o) const;

  ZaDbStub* m_id = nullptr;
};

/// The open core: no redirection, erase check or locking. Writes the mode
/// the element had before into `prevMode` when given.
ZaResult zaDgOpenObject(ZaDbStub* stub, ZaSmartPtr<ZaDgElement>& result, ZaDg::OpenMode mode, bool openErased,
                        ZaDg::OpenMode* prevMode = nullptr);

class ZaMutex;
class ZaMutexPool;

/// Locks the pool mutex of an element's stub for its lifetime while a
/// database loads with several threads (mode 2) and more than one thread
/// runs; nothing for a null stub, a stub with the no-lock flag or without a
/// database.
class ZaDgMutexAutoLockId {
 public:
  ZaDgMutexAutoLockId(const ZaDbStub* stub, ZaRxObject* database);
  ~ZaDgMutexAutoLockId();
  ZaDgMutexAutoLockId(const ZaDgMutexAutoLockId&) = delete;
  ZaDgMutexAutoLockId& operator=(const ZaDgMutexAutoLockId&) = delete;
  bool isLocked() const { return m_mutex != nullptr; }

 private:
  const void* m_key = nullptr;
  ZaMutexPool* m_pool = nullptr;
  ZaMutex* m_mutex = nullptr;
};

/// The DGN view of a stub: binds and releases the element it holds.
class ZaDgStub : public ZaDbStub {
 public:
  using ZaDbStub::ZaDbStub;

  /// Holds `element`, clears both erased flags and makes the stub its id.
  void bindObject(ZaDgElement* element);
  /// Lets the element go when others still reference it; the element is then
  /// no longer database-resident.
  void detachObject();
  void erasePermanently();
};

/// Makes and frees the stubs of a DGN handle tree or collection.
class ZaDgStubFactory : public ZaDbStubFactory {
 public:
  ZaDbStub* createStub(ZaRxObject* database, const ZaDbHandle& handle) override;
  void freeStub(ZaDbStub* stub) override;
};
