// The block table: the spaces the drawing names, the exchange of the
// current paper space, and the indexed names of anonymous and layout blocks.
#include <utility>

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaDbFileLiterals.h"
#include "symtab/ZaDbSymbolTableRx.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "runtime/rx/ZaError.h"

ZA_DB_SYMTAB_SLOT_MEMBERS(ZaDbBlockTable, ZaDbSymbolTable, 48)
ZaDbBlockTable::ZaDbBlockTable() : ZaDbSymbolTable(new ZaDbBlockTableImpl) {}
ZaSmartPtr<ZaDbBlockTableRecord> ZaDbBlockTable::getRecord(const ZaString& name, ZaDb::OpenMode mode,
                                                           bool allowErased) const {
  return ZaDbBlockTableRecord::cast(getAt(name, mode, allowErased).get());
}
ZaDbBlockTableImpl::ZaDbBlockTableImpl()
    : ZaDbSymbolTableImplOf<ZaDbBlockTableRecord>(ZaDbFileLiterals::kBlockTableRecordDxfName) {}

namespace zadb_blocktable {
/// The drawing of `table` when it is that drawing's block table.
ZaDbDatabase* blockTableDatabase(const ZaDbBlockTable* table) {
  table->assertReadEnabled();
  ZaDbDatabase* db = table->database();
  return db && db->getBlockTableId() == table->objectId() ? db : nullptr;
}

ZaSmartPtr<ZaDbBlockTableRecord> openBlock(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(id.safeOpenObject(ZaDb::kForWrite, true).get());
  if (!block) throw ZaError(eNotThatKindOfClass);
  return block;
}

/// "*Paper_Space<n>" with the first n from `start` that no record other
/// than `except` carries.
ZaString freePaperName(const ZaDbBlockTableImpl* table, int start, const ZaDbObjectId& except) {
  ZaString name;
  for (int n = start;; ++n) {
    name.format(L"%ls%d", ZaDbFileLiterals::kBlockPaperSpace, n);
    const ZaDbObjectId holder = table->getRecordAt(name, false);
    if (holder.isNull() || holder == except) return name;
  }
}
}  // namespace zadb_blocktable

ZaDbObjectId ZaDbBlockTable::getModelSpaceId() const {
  ZaDbDatabase* db = zadb_blocktable::blockTableDatabase(this);
  return db ? db->modelSpaceId() : ZaDbObjectId();
}
ZaDbObjectId ZaDbBlockTable::getPaperSpaceId() const {
  ZaDbDatabase* db = zadb_blocktable::blockTableDatabase(this);
  return db ? db->paperSpaceId() : ZaDbObjectId();
}

int ZaDbBlockTableImpl::recordNumberAt(int position) const {
  if (position < 0 || std::uint32_t(position) >= items().size()) return -1;
  ZaDbDatabase* db = database();
  const ZaDbObjectId model = db ? db->modelSpaceId() : ZaDbObjectId(), paper = db ? db->paperSpaceId() : ZaDbObjectId();
  int number = 0;
  for (std::uint32_t i = 0; i < std::uint32_t(position); ++i) {
    const ZaDbObjectId id = items()[i].getVal();
    if (id.isNull() || (id != model && id != paper)) ++number;
  }
  return number;
}

namespace zadb_blocktable {
/// A name that already carries its kind and a number ("*U7",
/// "*Paper_Space3"), as a file gives them.
bool carriesIndex(const ZaString& name) {
  ZaString stored = name, full;
  return ZaDbBlockTableRecordImpl::verifyNameWithIndex(stored, full, ZaDb::kDHL_CURRENT) &&
         stored.getLength() < name.getLength();
}
}  // namespace zadb_blocktable

// Records that do not open are passed over, and only those that change
// are opened for write; a new name another record holds is not given. The
// index is sorted again at the next lookup, from the names as they now are.
void ZaDbBlockTableImpl::updateAnonymousBlocks(bool eraseUnreferenced, bool keepIndexedNames) {
  for (std::uint32_t i = 0; i < items().size(); ++i) {
    const ZaDbObjectId id = items()[i].getVal();
    ZaSmartPtr<ZaDbObject> object;
    if (id.isNull() || id.openObject(object, ZaDb::kForRead, true) != eOk) continue;
    ZaSmartPtr<ZaDbBlockTableRecord> record = ZaDbBlockTableRecord::cast(object.get());
    if (!record) continue;
    const bool referenced = static_cast<ZaDbStub*>(id)->hasFlag(ZaDbStub::kStubHardReferenced);
    const bool erase = eraseUnreferenced && record->isAnonymous() && !referenced && !record->isErased();
    const ZaString& now = record->blockImpl()->name();
    const ZaString next = keepIndexedNames && zadb_blocktable::carriesIndex(now)
                              ? now
                              : record->blockImpl()->nameWithIndexAt(this, recordNumberAt(int(i)));
    const ZaDbObjectId holder = next == now ? id : getRecordAt(next, true);
    const bool rename = next != now && (holder.isNull() || holder == id);
    if (!erase && !rename) continue;
    record->upgradeOpen();
    if (rename) {
      record->blockImpl()->setKeyName(next);
      needSorting();  // the next lookup of a name sees this one
    }
    if (erase) record->erase();
  }
  needSorting();
}

// The two records are renamed without the name checks: between the two
// steps each would hold the other's name. The table records no undo of
// its own; the records opened for write do.
void ZaDbBlockTableImpl::swapPaperSpaceId(ZaDbBlockTable* table, const ZaDbObjectId& id) {
  table->assertReadEnabled();
  ZaDbDatabase* db = table->database();
  if (!db) throw ZaError(eNoDatabase);
  ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(db)->dbIds();
  const int found = id.isNull() ? -1 : getIndexById(id);
  if (found < 0 || id == ids.modelSpace) throw ZaError(eInvalidDrawing);
  if (id == ids.paperSpace) return;
  ZaSmartPtr<ZaDbBlockTableRecord> next = zadb_blocktable::openBlock(id);
  if (!ids.paperSpace.isNull()) {
    ZaSmartPtr<ZaDbBlockTableRecord> former = zadb_blocktable::openBlock(ids.paperSpace);
    former->recordImpl()->setKeyName(zadb_blocktable::freePaperName(this, found, id));
    const int formerIndex = getIndexById(ids.paperSpace);
    if (formerIndex >= 0) std::swap(items()[std::uint32_t(found)], items()[std::uint32_t(formerIndex)]);
  }
  next->recordImpl()->setKeyName(ZaDbFileLiterals::kBlockPaperSpace);
  needSorting();
  ids.paperSpace = id;
}
