// An entity that the file version written cannot hold, replaced by the
// simpler entities the entities module explodes it into: one piece takes
// the entity's place, several go into a new anonymous block whose
// reference takes it.
#include "database/annotation/ZaDbAnnotativeObjectPE.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/database/ZaDbEntitiesServices.h"
#include "database/entity/ZaDbEntity.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "runtime/rx/ZaError.h"

namespace zadb_breaktoblock {

ZaDbDatabase* checkDb(ZaDbDatabase* db) {
  if (!db) throw ZaError(eNoDatabase);
  return db;
}

/// The entity's pieces for `version`: its explode above R12, its R12
/// decomposition at the host's R12 save deviation otherwise.
ZaArray<ZaRxObjectPtr> pieces(const ZaDbEntity* entity, ZaDb::DwgVersion version) {
  ZaDbEntitiesServices* services = zadbEntitiesServices();
  if (!services) throw ZaError(eNotThatKindOfClass);
  ZaArray<ZaRxObjectPtr> result;
  if (version > ZaDb::kDHL_1009) {
    services->Explode(entity, result);
    return result;
  }
  ZaDbDatabase* db = checkDb(entity->database());
  auto* host = dynamic_cast<ZaDbHostAppServices*>(db->appServices());
  const double deviation = host ? host->getR12SaveDeviation() : 0.0;
  ZaGeDoubleArray deviations;
  for (int i = 0; i < 5; ++i) deviations.append(deviation);
  services->ExplodeAsR12(entity, deviations, result);
  return result;
}

/// A piece that took an entity's place over with its extension dictionary
/// is no annotative object any more.
void dropAnnotation(ZaDbEntity* piece) {
  const ZaDbObjectId dictId = piece->extensionDictionary();
  if (!dictId.isValid() || dictId.isErased()) return;
  const ZaSmartPtr<ZaRxObject> x(piece->queryX(ZaDbAnnotativeObjectPE::desc()), kZaRxObjAttach);
  if (auto* pe = dynamic_cast<ZaDbAnnotativeObjectPE*>(x.get())) pe->setAnnotative(piece, false);
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dictId.openObject(ZaDb::kForWrite).get());
  if (dict) dict->remove(ZaString(ZaDbFileLiterals::kContextDataManager));
}

ZaSmartPtr<ZaDbObject> singlePiece(ZaDbEntity* entity, ZaDbEntity* piece, bool replace) {
  const bool resident = !piece->objectId().isNull();
  if (!replace && !resident) return ZaSmartPtr<ZaDbObject>(piece);
  checkDb(entity->database());
  if (resident) {
    piece->swapIdWith(entity->objectId(), false, false);
    return {};
  }
  entity->handOverTo(piece, true, true);
  dropAnnotation(piece);
  return {};
}

ZaSmartPtr<ZaDbObject> blockOfPieces(ZaDbEntity* entity, const ZaArray<ZaRxObjectPtr>& pieces, bool replace) {
  ZaDbDatabase* db = checkDb(entity->database());
  ZaSmartPtr<ZaDbObject> tableObj = db->getBlockTableId().safeOpenObject(ZaDb::kForWrite);
  auto* table = dynamic_cast<ZaDbSymbolTable*>(tableObj.get());
  if (!table) throw ZaError(eNotThatKindOfClass);
  ZaSmartPtr<ZaDbBlockTableRecord> block(new ZaDbBlockTableRecord, kZaRxObjAttach);
  block->setName(L"*X");
  const ZaDbObjectId blockId = table->add(block.get());
  for (const ZaRxObjectPtr& p : pieces)
    if (ZaSmartPtr<ZaDbEntity> piece = ZaDbEntity::cast(p.get())) block->appendZaDbEntity(piece.get());
  ZaSmartPtr<ZaDbBlockReference> ref(new ZaDbBlockReference, kZaRxObjAttach);
  ref->setPropertiesFrom(entity, true);
  ref->setBlockTableRecord(blockId);
  if (!replace) return ZaSmartPtr<ZaDbObject>(ref.get());
  ZaSmartPtr<ZaDbObject> owner;
  entity->ownerId().openObject(owner, ZaDb::kForWrite);
  entity->handOverTo(ref.get(), false, false);
  return {};
}

}  // namespace zadb_breaktoblock

ZaSmartPtr<ZaDbObject> ZaDbEntityImpl::BreakToBlock(const ZaSmartPtr<ZaDbEntity>& entity, ZaDb::DwgVersion version,
                                                    bool replace) {
  using namespace zadb_breaktoblock;
  const ZaArray<ZaRxObjectPtr> made = pieces(entity.get(), version);
  if (made.isEmpty()) {
    if (entity->isWriteEnabled()) entity->erase(true);
    return {};
  }
  if (made.length() == 1) {
    ZaSmartPtr<ZaDbEntity> piece = ZaDbEntity::cast(made[0].get());
    if (!piece) throw ZaError(eNotThatKindOfClass);
    return singlePiece(entity.get(), piece.get(), replace);
  }
  return blockOfPieces(entity.get(), made, replace);
}
