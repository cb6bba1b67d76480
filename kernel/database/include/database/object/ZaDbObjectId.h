// The object id of the drawing database: a copyable reference to the id
// stub of one object, with opening, erase and validity tests, handle and
// database lookups and redirection across databases.
#pragma once

#include <cstdint>

#include "runtime/rx/RxClass.h"
#include "database/root/ZaDbHandle.h"
#include "database/root/ZaDbStub.h"
#include "runtime/base/ZaResult.h"

class ZaDbDatabase;
class ZaDbObject;

namespace ZaDb {
/// How an object is open.
enum OpenMode { kNotOpen = -1, kForRead = 0, kForWrite = 1, kForNotify = 2 };
}  // namespace ZaDb

/// One pointer to a ZaDbStub; null for the null id. Ids own nothing. Ids of
/// one database compare by stub address; ids of different databases compare
/// by the stubs they are redirected to.
class ZaDbObjectId {
 public:
  ZaDbObjectId() = default;
  ZaDbObjectId(ZaDbStub* stub) : m_Id(stub) {}

  static const ZaDbObjectId kNull;

  bool isNull() const { return m_Id == nullptr; }
  bool operator!() const { return isNull(); }
  void setNull() { m_Id = nullptr; }
  operator ZaDbStub*() const { return m_Id; }
  ZaDbStub* operator->() const { return m_Id; }
  ZaDbObjectId& operator=(ZaDbStub* stub) {
    m_Id = stub;
    return *this;
  }

  /// The database of the id's own stub; null for the null id.
  ZaRxObject* originalDatabase() const { return m_Id ? m_Id->database() : nullptr; }
  /// The database of the redirect target for a redirected id (null when no
  /// target is recorded), else that of the own stub.
  ZaDbDatabase* database() const;
  /// The handle of the redirect target for a redirected id (null handle
  /// when none is recorded); the null handle for the null id.
  ZaDbHandle getHandle() const;
  /// The own stub's handle; the null handle for the null id.
  ZaDbHandle getNonForwardedHandle() const { return m_Id ? m_Id->handle() : ZaDbHandle(); }
  /// False for the null id; true when the stub holds a reference.
  bool isValid() const;
  /// True for the null id and for a stub with either erased flag or with
  /// nothing behind it. Does not follow redirection.
  bool isErased() const;
  /// Erased itself or through its owner chain (owners are opened).
  bool isEffectivelyErased() const;
  bool objectLeftOnDisk() const { return m_Id && m_Id->hasFlag(ZaDbStub::kStubLeftOnDisk); }
  /// The object's class, reading it through its resolver when needed;
  /// ZaRxObject's class when there is no object.
  ZaRxClass* objectClass() const;
  /// A redirected id becomes its target (the null id when none is
  /// recorded); other ids are unchanged.
  void convertToRedirectedId();
  /// Binds `object` to this id's stub (see ZaDbStubExt::bindObject).
  void bindObject(ZaDbObject* object);

  /// Opens the object: eNullObjectId, eWasErased (unless `openErased`),
  /// ePermanentlyErased, eWasNotifying, eWasOpenForUndo, eWrongObjectType or
  /// the object's own refusal; `object` is null on every failure but
  /// eWrongObjectType.
  ZaResult openObject(ZaSmartPtr<ZaDbObject>& object, ZaDb::OpenMode mode, bool openErased = false) const;
  /// As above; null on any failure.
  ZaSmartPtr<ZaDbObject> openObject(ZaDb::OpenMode mode = ZaDb::kForRead, bool openErased = false) const;
  /// As above; throws ZaError_WithId(code, own stub) on any failure.
  ZaSmartPtr<ZaDbObject> safeOpenObject(ZaDb::OpenMode mode = ZaDb::kForRead, bool openErased = false) const;

  bool operator==(const ZaDbObjectId& other) const { return compareKey(other) == other.compareKey(*this); }
  bool operator!=(const ZaDbObjectId& other) const { return !(*this == other); }
  bool operator<(const ZaDbObjectId& other) const { return compareKey(other) < other.compareKey(*this); }
  bool operator>(const ZaDbObjectId& other) const { return other < *this; }
  bool operator<=(const ZaDbObjectId& other) const { return !(*this > other); }
  bool operator>=(const ZaDbObjectId& other) const { return !(*this < other); }

 private:
  /// The stub address compared against `other`: redirected when both are
  /// non-null and of different databases.
  std::uintptr_t compareKey(const ZaDbObjectId& other) const;

  ZaDbStub* m_Id = nullptr;
};

/// Whether the stub may be used during multi-threaded loading: its database
/// loads with several threads and the stub is loading or holds a reference.
bool isObjectIdMTValid(const ZaDbStub* stub);
/// Opens the object of `stub` (see ZaDbObjectId::openObject), handing out
/// the previous open mode when asked.
ZaResult zaOpenObject(ZaDbStub* stub, ZaSmartPtr<ZaDbObject>& object, ZaDb::OpenMode mode, bool openErased,
                      ZaDb::OpenMode* previous = nullptr);
