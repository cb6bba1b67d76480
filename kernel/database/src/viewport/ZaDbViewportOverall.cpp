// The overall viewport of a layout: what keeps it a plain plan view, its
// repair, and the refusal to erase it while its layout is active.
#include <cmath>

#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/viewport/ZaDbViewport.h"
#include "geometry/basics/ZaGeContext.h"

// Returns a mask of what departs from a plain plan view: 1 for the view direction or the twist, 2
// for the render mode, 4 for perspective. Zero means there is nothing to repair, and is also the
// answer for null and for a viewport that is not the overall one. A tilted view with perspective
// on, in 2D optimized mode, gives 1 + 4 = 5.
int ZaDbViewportImpl::isOverallInvalid(const ZaDbViewport* viewport) {
  if (!viewport || !getImpl(viewport)->isOverallVport()) return 0;
  int bits = 0;
  if (!viewport->viewDirection().isCodirectionalTo(ZaGeVector3d::kZAxis, ZaGeContext::gTol) ||
      std::fabs(viewport->twistAngle()) > 1e-10)
    bits |= 1;
  if (viewport->renderMode() != ZaDb::k2DOptimized) bits |= 2;
  if (viewport->isPerspectiveOn()) bits |= 4;
  return bits;
}

// The bits must keep the meaning isOverallInvalid gives them. Whether the viewport is an overall
// one is tested there and not again here.
void ZaDbViewportImpl::fixOverallParams(ZaDbViewport* viewport, int bits) {
  if (!viewport || !bits) return;
  if (bits & 1) {
    viewport->setViewDirection(ZaGeVector3d::kZAxis);
    viewport->setTwistAngle(0.0);
  }
  if (bits & 2) viewport->setRenderMode(ZaDb::k2DOptimized);
  if (bits & 4) viewport->setPerspectiveOff();
}

namespace zadb_vp_overall {

// Layers drop their overrides of an erased viewport, and the extension
// dictionaries those overrides leave empty.
void removeLayerOverrides(ZaDbDatabase* db, const ZaDbObjectId& viewportId) {
  const ZaDbObjectId tableId = db->getLayerTableId();
  if (tableId.isNull()) return;
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(tableId.safeOpenObject(ZaDb::kForWrite).get());
  if (!table) return;
  for (auto it = table->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::cast(it->getRecordId().openObject().get());
    if (!layer || !layer->hasOverrides(viewportId)) continue;
    // Layers are opened for reading and upgraded only once an override for this viewport is found,
    // so the other layers are not opened for writing.
    layer->upgradeOpen();
    layer->removeViewportOverrides(viewportId);
    const ZaDbObjectId dictId = layer->extensionDictionary();
    if (dictId.isNull()) continue;
    ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dictId.safeOpenObject(ZaDb::kForWrite).get());
    if (dict && dict->numEntries() == 0) dict->erase();
  }
}

}  // namespace zadb_vp_overall

ZaResult ZaDbViewport::subErase(bool erasing) {
  ZaDbDatabase* db = database();
  // Unerasing skips this block and goes straight to the base class. The refusal comes before the
  // layers are touched, so a refused erase leaves their overrides in place.
  if (erasing && db) {
    if (ownerId() == db->getActiveLayoutBTRId() && vpImpl()->isOverallVport()) return eCannotBeErasedByCaller;
    zadb_vp_overall::removeLayerOverrides(db, objectId());
  }
  return ZaDbEntity::subErase(erasing);
}
