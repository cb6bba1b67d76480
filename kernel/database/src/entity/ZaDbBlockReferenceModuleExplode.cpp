// Exploding a block reference into free entities, done by the entities
// module that the drawing library reaches by name.
#include "runtime/rx/RxDynamicLinker.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbEntitiesServices.h"

ZaDbEntitiesServices* zadbEntitiesServices() {
  ZaRxModulePtr module = zarxLoadApp(L"KV_DbEntities");
  return dynamic_cast<ZaDbEntitiesServices*>(module.get());
}

ZaResult ZaDbBlockReference::subExplode(ZaArray<ZaRxObjectPtr>& pieces) const {
  assertReadEnabled();
  ZaSmartPtr<ZaDbObject> opened = blockTableRecord().safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbBlockTableRecord> block = opened;  // another class throws
  if (!block->explodable()) return eCannotExplodeEntity;
  ZaDbEntitiesServices* services = zadbEntitiesServices();
  return services ? services->Explode(this, pieces) : eNotImplementedYet;
}

ZaResult ZaDbBlockReference::explodeGeometry(ZaArray<ZaRxObjectPtr>& pieces) const {
  assertReadEnabled();
  ZaDbEntitiesServices* services = zadbEntitiesServices();
  return services ? services->ExplodeBlockRefGeometry(this, pieces) : eNotImplementedYet;
}
