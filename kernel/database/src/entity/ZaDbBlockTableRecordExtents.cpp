// The extents of a block: the box around its entities relative to the base
// point, plain or measured in another coordinate system, optionally without
// the entities of frozen layers or of layers that are off.
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"

ZaDbBTROptLayersCheck::ZaDbBTROptLayersCheck(unsigned options)
    : m_options(options & (kSkipFrozen | kSkipOff)), m_needCheck(m_options != 0) {}

bool ZaDbBTROptLayersCheck::check(const ZaDbObject* object) {
  if (!m_needCheck) return true;
  return check(dynamic_cast<const ZaDbEntity*>(object));
}

bool ZaDbBTROptLayersCheck::check(const ZaDbEntity* entity) {
  if (!entity) return false;
  if (!m_needCheck) return true;
  const ZaDbObjectId layer = entity->layerId();
  if (layer != m_lastLayer) {
    auto found = m_cache.find(static_cast<ZaDbStub*>(layer));
    m_lastStatus = found != m_cache.end() ? found->second : (m_cache[layer] = statusOf(layer));
    m_lastLayer = layer;
  }
  return m_lastStatus == 0;
}

unsigned ZaDbBTROptLayersCheck::statusOf(const ZaDbObjectId& layerId) const {
  ZaSmartPtr<ZaDbObject> object;
  if (layerId.isNull() || layerId.openObject(object, ZaDb::kForRead) != eOk) return 0;
  ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::cast(object.get());
  if (!layer) return 0;
  unsigned status = 0;
  if ((m_options & kSkipFrozen) && layer->isFrozen()) status |= kSkipFrozen;
  if ((m_options & kSkipOff) && layer->isOff()) status |= kSkipOff;
  return status;
}

namespace zadb_btrextents {

/// Marks the block's extents as being computed for the guard's lifetime;
/// `entered` is false when they already were further up the call chain.
struct ExtentsMark {
  bool& flag;
  const bool entered;
  explicit ExtentsMark(bool& f) : flag(f), entered(!f) { flag = true; }
  ~ExtentsMark() {
    if (entered) flag = false;
  }
  ExtentsMark(const ExtentsMark&) = delete;
  ExtentsMark& operator=(const ExtentsMark&) = delete;
};

/// Block coordinates made relative to the base point.
void fromBasePoint(ZaGeExtents3d& extents, const ZaGePoint3d& origin) {
  if (origin.isEqualTo(ZaGePoint3d::kOrigin)) return;
  const ZaGeVector3d shift = origin.asVector();
  extents.set(extents.minPoint() - shift, extents.maxPoint() - shift);
}

/// One entity measured in the system `m`.
ZaResult bestFitOf(const ZaDbEntity* entity, const ZaGeMatrix3d& m, bool identity, ZaGeExtents3d& one) {
  if (const auto* ref = dynamic_cast<const ZaDbBlockReference*>(entity)) return ref->geomExtentsBestFit(one, m);
  if (identity) return entity->getGeomExtents(one);
  ZaSmartPtr<ZaDbEntity> copy;
  const ZaResult result = entity->getTransformedCopy(m, copy);
  if (result != eOk) return result;
  return copy ? copy->getGeomExtents(one) : eInvalidExtents;
}

}  // namespace zadb_btrextents

// An entity that does not open contributes nothing: a damaged entity leaves
// the rest of the block measured.
ZaResult ZaDbBlockTableRecordImpl::getGeomExtents(const ZaDbBlockTableRecord* record, ZaGeExtents3d& extents,
                                                  unsigned layerOptions) {
  record->assertReadEnabled();
  ZaDbBlockTableRecordImpl* impl = record->blockImpl();
  zadb_btrextents::ExtentsMark mark(impl->m_extentsInProgress);
  if (!mark.entered) return eInvalidExtents;
  extents = ZaGeExtents3d();
  ZaDbBTROptLayersCheck layers(layerOptions);
  ZaResult result = eInvalidExtents;
  for (auto it = record->newIterator(true, true); !it->done(); it->step(true, true)) {
    ZaSmartPtr<ZaDbEntity> entity = it->entity(ZaDb::kForRead, false);
    ZaGeExtents3d one;
    if (!entity || !layers.check(entity.get()) || entity->getGeomExtents(one) != eOk) continue;
    extents.addExt(one);
    result = eOk;
  }
  if (result == eOk) zadb_btrextents::fromBasePoint(extents, impl->m_origin);
  return result;
}

// The block is marked as for the plain extents, so that an entity that
// reaches back into its own block (the overall viewport of a layout) leaves
// itself out here too. Any entity measured makes the result eOk: one
// without extents at the end of the list does not undo the others.
ZaResult ZaDbBlockTableRecordImpl::geomExtentsBestFit(const ZaDbBlockTableRecord* record, ZaGeExtents3d& extents,
                                                      unsigned layerOptions, const ZaGeMatrix3d& m) {
  record->assertReadEnabled();
  ZaDbBlockTableRecordImpl* impl = record->blockImpl();
  zadb_btrextents::ExtentsMark mark(impl->m_extentsInProgress);
  if (!mark.entered) return eInvalidExtents;
  extents = ZaGeExtents3d();
  const bool identity = m.isEqualTo(ZaGeMatrix3d::kIdentity);
  ZaDbBTROptLayersCheck layers(layerOptions);
  ZaResult result = eInvalidExtents;
  for (auto it = record->newIterator(true, true); !it->done(); it->step(true, true)) {
    ZaSmartPtr<ZaDbEntity> entity = it->entity(ZaDb::kForRead, false);
    ZaGeExtents3d one;
    if (!entity || !layers.check(entity.get())) continue;
    if (zadb_btrextents::bestFitOf(entity.get(), m, identity, one) != eOk) continue;
    extents.addExt(one);
    result = eOk;
  }
  if (result == eOk) zadb_btrextents::fromBasePoint(extents, impl->m_origin);
  return result;
}

ZaResult ZaDbBlockTableRecord::getGeomExtents(ZaGeExtents3d& extents) const {
  return ZaDbBlockTableRecordImpl::getGeomExtents(this, extents, 0);
}

ZaResult ZaDbBlockTableRecord::geomExtentsBestFit(ZaGeExtents3d& extents, const ZaGeMatrix3d& m) const {
  return ZaDbBlockTableRecordImpl::geomExtentsBestFit(this, extents, 0, m);
}
