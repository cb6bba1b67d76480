// After the object pass of a drawing file: the spaces joined to the block
// table, the layout and anonymous blocks named apart, and every entity in the container
// of the block record that owns it; then every entity composed for the
// file's version.
#include <map>
#include <set>
#include <vector>

#include "database/entity/ZaDbBlockBegin.h"
#include "database/entity/ZaDbBlockEnd.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "dwgio/dwg/ZaDbDxfBlockNames.h"
#include "database/entity/ZaDbEntity.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/root/ZaDbFileLiterals.h"
#include "dwgio/dwg/ZaDbLoadedEntities.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "dwgio/dwg/ZaDwgFileLoader.h"

#include "database/database/ZaDbDatabaseConvert.h"
#include "database/filing/ZaDbMTLoading.h"
#include "runtime/rx/ZaError.h"
#include "dwgio/roundtrip/ZaDbHeaderRoundTrip.h"

namespace zadwg_wiring {

ZaDbSymbolTableImpl* wiringTableImpl(ZaDbSymbolTable* table) {
  return table ? dynamic_cast<ZaDbSymbolTableImpl*>(ZaDbSystemInternals::getImpl(table)) : nullptr;
}

/// Layout blocks other than the current paper space share its name in the
/// file: they take "*Paper_Space0", "*Paper_Space1" ... in table order,
/// spelt as the file spells the name ("*PAPER_SPACE0" in R14 files).
void wiringNameLayoutBlocks(ZaDbSymbolTable* table, const ZaDbObjectId& paperSpace) {
  const ZaString paperName(ZaDbFileLiterals::kBlockPaperSpace);
  int next = 0;
  std::vector<ZaDbObjectId> ids;
  for (auto it = table->newIterator(); !it->done(); it->step()) ids.push_back(it->getRecordId());
  for (const ZaDbObjectId& id : ids) {
    if (id == paperSpace) continue;
    ZaSmartPtr<ZaDbSymbolTableRecord> record = ZaDbSymbolTableRecord::cast(id.openObject(ZaDb::kForWrite).get());
    if (!record || record->getName().iCompare(paperName) != 0) continue;
    ZaString numbered;
    do {
      numbered = record->getName() + ZaString().format(L"%d", next++);
    } while (table->has(numbered));
    record->setName(numbered);
  }
}

/// A space the block table's record list leaves out joins it.
void wiringJoinSpace(ZaDbSymbolTableImpl* impl, const ZaDbObjectId& space, bool first) {
  // A damaged header may name anything: only a block record joins.
  if (space.isNull() || !dynamic_cast<ZaDbBlockTableRecord*>(zadbResidentObject(space))) return;
  if (impl->getIndexById(space) >= 0) return;
  impl->push_back(ZaSymbolTableItem(space));
  impl->needSorting();
  if (first) impl->makeRecordFirst(space);
}

}  // namespace zadwg_wiring

void ZaDwgFileLoader::wireLinetypeTable(ZaDbObject* object) {
  auto* table = dynamic_cast<ZaDbLinetypeTable*>(object);
  if (!table) return;
  ZaDbLinetypeTableImpl* impl = table->linetypeImpl();
  ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(database())->dbIds();
  // Older saves of this program listed the two records: the header's ids
  // name them, and they leave the list for their slots.
  if (impl->m_byBlock.isNull()) impl->m_byBlock = ids.linetypeByBlock;
  if (impl->m_byLayer.isNull()) impl->m_byLayer = ids.linetypeByLayer;
  const ZaDbSymbolTableCore::ItemArray listed = impl->items();
  impl->clear();
  for (std::uint32_t i = 0; i < listed.size(); ++i) {
    const ZaDbObjectId id = listed[i].getVal();
    if (id.isNull()) impl->appendUnindexed(ZaSymbolTableItem());
    else if (id != impl->m_byBlock && id != impl->m_byLayer) impl->push_back(ZaSymbolTableItem(id));
  }
  impl->needSorting();
  // The database's ids name the records the table keeps.
  if (!impl->m_byBlock.isNull()) ids.linetypeByBlock = impl->m_byBlock;
  if (!impl->m_byLayer.isNull()) ids.linetypeByLayer = impl->m_byLayer;
}

void ZaDwgFileLoader::wireBlockTable() {
  ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(database())->dbIds();
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(ids.blockTable.openObject(ZaDb::kForWrite).get());
  ZaDbSymbolTableImpl* impl = zadwg_wiring::wiringTableImpl(table.get());
  if (!impl) return;
  zadwg_wiring::wiringNameLayoutBlocks(table.get(), ids.paperSpace);
  zadwg_wiring::wiringJoinSpace(impl, ids.paperSpace, true);
  zadwg_wiring::wiringJoinSpace(impl, ids.modelSpace, true);
  table = ZaSmartPtr<ZaDbSymbolTable>();
  // Anonymous blocks stored under their kind alone take the numbered name
  // their BLOCK record gives, else their index, so that no two share one.
  try {
    zadbDxfNumberAnonymousBlocks(database(), ZaAnonymousNumbering::kByIndex);
  } catch (const ZaError&) {
    warning(L"Anonymous blocks keep the names the file gave them");
  }
}

void ZaDwgFileLoader::wireContainers() {
  // Entities by owner, in handle order; a record kept as a stand-in
  // breaks the file's entity chain, so the chain alone does not do.
  std::map<ZaDbStub*, std::vector<ZaDbObjectId>> owned;
  ZaDbDatabase* db = database();
  for (std::uint64_t handle : m_loaded) {
    ZaDbObjectId id = db->getZaDbObjectId(ZaDbHandle(handle), false);
    ZaDbEntity* entity = id.isNull() ? nullptr : dynamic_cast<ZaDbEntity*>(id->getObject());
    // The block's BLOCK and ENDBLK records belong to the block record, not
    // to its entity list.
    if (dynamic_cast<ZaDbBlockBegin*>(entity) || dynamic_cast<ZaDbBlockEnd*>(entity)) continue;
    if (entity && id->owner() && dynamic_cast<ZaDbBlockTableRecord*>(zadbResidentObject(id->owner())))
      owned[id->owner()].push_back(id);
  }
  // Every block record's chain becomes its list, also where no entity of
  // its own was read outside the chain.
  ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(db)->dbIds();
  if (auto table = ZaDbSymbolTable::cast(ids.blockTable.openObject(ZaDb::kForRead).get()))
    for (auto it = table->newIterator(); !it->done(); it->step()) owned[it->getRecordId()];
  for (const auto& [owner, entities] : owned) fillContainer(ZaDbObjectId(owner), entities);
}

void ZaDwgFileLoader::fillContainer(const ZaDbObjectId& blockId, const std::vector<ZaDbObjectId>& entities) {
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(blockId.openObject(ZaDb::kForWrite).get());
  if (!block) return;
  // The chain as read becomes the container's list; where it runs into a
  // record kept as a stand-in it ends, and the owners below give the rest.
  if (auto* impl = dynamic_cast<ZaDbBlockTableRecordImpl*>(ZaDbSystemInternals::getImpl(block.get())))
    impl->verifyContent(getAuditInfo());
  std::set<ZaDbStub*> present;
  for (auto it = block->newIterator(true, false); !it->done(); it->step(true, false))
    present.insert(static_cast<ZaDbStub*>(it->objectId()));
  for (const ZaDbObjectId& id : entities) {
    if (present.count(static_cast<ZaDbStub*>(id)) || id.isErased()) continue;
    try {
      ZaSmartPtr<ZaDbEntity> entity = ZaDbEntity::cast(id.openObject(ZaDb::kForWrite).get());
      if (entity) block->appendZaDbEntity(entity.get());
    } catch (const ZaError&) {
      warning(L"Entity its block refuses is kept outside it");
    }
  }
}

void ZaDwgFileLoader::composeLoadedObjects() {
  ZaDbDatabase* db = database();
  std::vector<ZaDbObjectId> ids;
  ids.reserve(m_loaded.size());
  for (std::uint64_t handle : m_loaded) ids.push_back(db->getZaDbObjectId(ZaDbHandle(handle), false));
  // Read on demand, the objects read so far are completed here once, the
  // later ones as they come.
  if (readsOnDemand()) m_readOnDemand.clear();
  zadbComposeLoadedEntities(*this, ZaDb::kDwg, ids, true);
  // Version defaults go in before the round trips that may override them;
  // a recovering read of R13 to R2000 keeps the header as it was read.
  if (supportsPartialLoading()) {
    ZaDb::MaintReleaseVer maint = ZaDb::MaintReleaseVer(0);
    const ZaDb::DwgVersion version = db->originalFileVersion(&maint);
    InitVarsSpecifics(db, version, maint, true);
  }
  zadbConvertAfterLoad(db, ZaDb::kDwg);
}
