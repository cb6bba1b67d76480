// A block's side of its indexes: the change iterator it owns and the
// changes of its entities that reach it.
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntity.h"
#include "database/indexes/ZaDbIndexFilterManager.h"
#include "database/indexes/ZaDbIndexUpdateData.h"

void ZaDbBlockTableRecordImpl::ChangeIteratorDeleter::operator()(ZaDbBlockChangeIteratorImpl* iterator) const {
  delete iterator;
}

void ZaDbBlockTableRecordImpl::setBlockChangeIterator(ZaDbBlockChangeIteratorImpl* iterator) {
  m_changeIterator.reset(iterator);
}

void ZaDbBlockTableRecordImpl::recvPropagateModify(ZaDbObject* self, const ZaDbObject* subObject) {
  ZaDbSymbolTableRecordImpl::recvPropagateModify(self, subObject);
  ZaDbDatabase* db = database();
  if (!db || !(db->indexingMode() & 2) || !ZaDbEntity::cast(subObject)) return;
  ZaDbBlockTableRecord* record = ZaDbBlockTableRecord::cast(self);
  if (!record || ZaDbIndexFilterManager::numIndexes(record) == 0) return;
  zaDbAddChange(zaDbGetBlockChangeIterator(record, false), subObject->objectId());
}
