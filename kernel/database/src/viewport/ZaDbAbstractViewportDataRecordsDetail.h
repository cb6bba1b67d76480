// Shared by the view protocol implementations of view and viewport
// records: the record cast and the write-for-the-call helper.
#pragma once

#include "database/database/ZaDbDatabase.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "runtime/rx/ZaError.h"

namespace zadb_avdata {

/// The record behind `object`; ZaError_NotThatKindOfClass for another class.
/// The caller holds the object; the cast's own reference ends here.
inline ZaDbAbstractViewTableRecord* record(const ZaRxObject* object) {
  ZaSmartPtr<ZaDbAbstractViewTableRecord> rec = ZaDbAbstractViewTableRecord::cast(object);
  if (!rec) throw ZaError_NotThatKindOfClass(object ? object->isA() : nullptr, ZaDbAbstractViewTableRecord::desc());
  return rec.get();
}

/// The database behind a run-time object; null for null.
inline const ZaDbDatabase* database(const ZaRxObject* object) {
  if (!object) return nullptr;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::cast(object);
  if (!db) throw ZaError_NotThatKindOfClass(object->isA(), ZaDbDatabase::desc());
  return db.get();
}

/// Opens a record that is open for read (not for write) for write for the
/// lifetime of the enabler.
class RecordWriteEnabler {
 public:
  explicit RecordWriteEnabler(ZaDbObject* object)
      : m_object(object->isReadEnabled() && !object->isWriteEnabled() ? object : nullptr) {
    if (m_object) m_object->upgradeOpen();
  }
  ~RecordWriteEnabler() {
    if (m_object) m_object->downgradeOpen();
  }
  RecordWriteEnabler(const RecordWriteEnabler&) = delete;
  RecordWriteEnabler& operator=(const RecordWriteEnabler&) = delete;

 private:
  ZaDbObject* m_object;
};

template <class Set>
void writeThrough(ZaRxObject* object, Set set) {
  ZaDbAbstractViewTableRecord* rec = record(object);
  RecordWriteEnabler enabler(rec);
  set(rec);
}

}  // namespace zadb_avdata
