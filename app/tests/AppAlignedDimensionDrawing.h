// The real-world drawing of one aligned dimension stored without a block
// (qcad's dimaligned000.dxf), which the recompute, break and
// associativity tests edit.
#pragma once

#include <filesystem>

#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"

inline std::filesystem::path zaAppAlignedDimensionDrawing() {
  return std::filesystem::path(ZA_CORPUS_DIR) / ".." / "realworld" / "qcad" / "support" / "data" / "tests" /
         "dimaligned" / "dimaligned000.dxf";
}

/// The last aligned dimension of the model space of `db`; null when none.
inline ZaDbObjectId zaAppAlignedDimensionOf(ZaDbDatabase* db) {
  ZaDbObjectId dimId;
  ZaSmartPtr<ZaDbBlockTableRecord> space =
      ZaDbBlockTableRecord::cast(db->getModelSpaceId().openObject(ZaDb::kForRead).get());
  for (ZaSmartPtr<ZaDbObjectIterator> it = space->newIterator(); !it->done(); it->step())
    if (ZaDbAlignedDimension::cast(it->entity().get())) dimId = it->objectId();
  return dimId;
}
