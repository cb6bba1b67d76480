// The drawing extents of model and paper space, as the header keeps them.
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace zadb_dbextents {

/// The extents of the space `spaceId` without the entities of frozen
/// layers; false when none of its entities has extents.
bool spaceExtents(const ZaDbObjectId& spaceId, bool bestFit, ZaGeExtents3d& extents) {
  ZaSmartPtr<ZaDbBlockTableRecord> space = ZaDbBlockTableRecord::cast(spaceId.safeOpenObject(ZaDb::kForRead).get());
  if (!space) throw ZaError(eNotThatKindOfClass);
  const unsigned frozen = ZaDbBTROptLayersCheck::kSkipFrozen;
  const ZaResult result =
      bestFit ? ZaDbBlockTableRecordImpl::geomExtentsBestFit(space.get(), extents, frozen, ZaGeMatrix3d::kIdentity)
              : ZaDbBlockTableRecordImpl::getGeomExtents(space.get(), extents, frozen);
  return result == eOk;
}

}  // namespace zadb_dbextents

void ZaDbDatabase::updateExt(bool bestFit) {
  ZaGeExtents3d extents;
  if (zadb_dbextents::spaceExtents(modelSpaceId(), bestFit, extents)) {
    setEXTMIN(extents.minPoint());
    setEXTMAX(extents.maxPoint());
  }
  if (zadb_dbextents::spaceExtents(paperSpaceId(), bestFit, extents)) {
    setPEXTMIN(extents.minPoint());
    setPEXTMAX(extents.maxPoint());
  }
}
