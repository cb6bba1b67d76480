// An object id that may point into an external reference: the record's own
// id for a local record, else the reference's block record and the record's
// handle inside the referenced drawing. Filed as a brace group:
//
//   102 {AcDbXrefObjectId  330 <id>  90 <low word>  91 <high word>  102 }
//
// where the words are those of the handle with its eight bytes reversed.
#pragma once

#include "runtime/rx/RxObject.h"
#include "database/root/ZaDbHandle.h"
#include "database/object/ZaDbObjectId.h"

class ZaResBuf;
class ZaDbDatabase;

class ZaDbXrefObjectId {
 public:
  ZaDbXrefObjectId() = default;
  ZaDbXrefObjectId(const ZaDbObjectId& id, const ZaDbHandle& xrefHandle = ZaDbHandle()) : m_id(id), m_handle(xrefHandle) {}
  bool isXref() const { return !m_handle.isNull(); }
  bool isValid() const { return m_id.isValid(); }
  bool isNull() const { return m_id.isNull(); }
  const ZaDbObjectId& id() const { return m_id; }
  const ZaDbHandle& xrefHandle() const { return m_handle; }
  /// The record's id: the id itself for a local record; for one inside a
  /// reference, the object of the handle in the drawing the reference
  /// block (loaded first when it was never processed) has attached, else
  /// null.
  ZaDbObjectId resolveObjectId() const;
  /// The brace group as a new chain.
  ZaSmartPtr<ZaResBuf> serializeToResbuf() const;
  /// Reads the group that `at` opens (its items in any order up to the
  /// closing "}"); ZaError(eInvalidResBuf) at another group code or brace
  /// string, with the value unchanged. Returns the item after the closing
  /// one; a chain that ends without it leaves the value as it was and
  /// gives null.
  ZaSmartPtr<ZaResBuf> serializeFromResbuf(const ZaResBuf* at, ZaDbDatabase* db);
  /// Moves `cursor` to the next opening item of a group (null without
  /// one) and `end` to that group's closing item (null when unclosed).
  static void seekToResbuf(ZaSmartPtr<ZaResBuf>& cursor, ZaSmartPtr<ZaResBuf>& end);

 private:
  ZaDbObjectId m_id;
  ZaDbHandle m_handle;
};
