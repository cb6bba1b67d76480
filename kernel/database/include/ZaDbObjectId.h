// The object id of the drawing database: a copyable reference to the id
// stub of one object.
#pragma once

#include "ZaDbHandle.h"
#include "ZaDbStub.h"

// TODO-INTEGRATION: MINIMAL VERSION holding only what the value layer
// (result buffers, filers, extended data) uses: null test, handle, stub and
// database. The database core completes it (open, erase state, redirection).

/// One pointer to a ZaDbStub; null for the null id. Ids compare by stub.
class ZaDbObjectId {
 public:
  ZaDbObjectId() = default;
  ZaDbObjectId(ZaDbStub* stub) : m_Id(stub) {}

  static const ZaDbObjectId kNull;

  bool isNull() const { return m_Id == nullptr; }
  void setNull() { m_Id = nullptr; }
  /// The handle of the stub; the null handle for the null id.
  ZaDbHandle getHandle() const { return m_Id ? m_Id->handle() : ZaDbHandle(); }
  /// The database of the id's own stub; null for the null id.
  ZaRxObject* originalDatabase() const { return m_Id ? m_Id->database() : nullptr; }
  operator ZaDbStub*() const { return m_Id; }

  bool operator==(const ZaDbObjectId& other) const { return m_Id == other.m_Id; }
  bool operator!=(const ZaDbObjectId& other) const { return m_Id != other.m_Id; }
  bool operator<(const ZaDbObjectId& other) const { return m_Id < other.m_Id; }

 private:
  ZaDbStub* m_Id = nullptr;
};
