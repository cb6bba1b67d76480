// The audit's repair filers and the rewrite of one object through them.
#include "database/filing/ZaDbRepairFilers.h"

#include <cmath>

#include "database/object/ZaDbObject.h"
#include "database/object/ZaDbObjectImpl.h"

namespace {
/// Magnitudes from here on are taken for damage, never for drawing data.
constexpr double kAbsurd = 1e100;
/// A scale factor this close to zero would collapse the object.
constexpr double kNoScale = 1e-10;
}  // namespace

double ZaDbDoubleFixFiler::fixed(double value) { return std::fabs(value) >= kAbsurd ? 0.0 : value; }

double ZaDbDoubleFixFiler::fixedScale(double value) {
  // Written so that a NaN, which fails both comparisons, becomes 1 too.
  const bool usable = (value > kNoScale || value < -kNoScale) && std::fabs(value) < kAbsurd;
  return usable ? value : 1.0;
}

ZaGePoint2d ZaDbDoubleFixFiler::rdPoint2d() {
  ZaGePoint2d p = ZaDbDwgCopyFilerForClone::rdPoint2d();
  return ZaGePoint2d(fixed(p.x), fixed(p.y));
}

ZaGePoint3d ZaDbDoubleFixFiler::rdPoint3d() {
  ZaGePoint3d p = ZaDbDwgCopyFilerForClone::rdPoint3d();
  return ZaGePoint3d(fixed(p.x), fixed(p.y), fixed(p.z));
}

ZaGeVector2d ZaDbDoubleFixFiler::rdVector2d() {
  ZaGeVector2d v = ZaDbDwgCopyFilerForClone::rdVector2d();
  return ZaGeVector2d(fixed(v.x), fixed(v.y));
}

ZaGeVector3d ZaDbDoubleFixFiler::rdVector3d() {
  ZaGeVector3d v = ZaDbDwgCopyFilerForClone::rdVector3d();
  return ZaGeVector3d(fixed(v.x), fixed(v.y), fixed(v.z));
}

ZaGeScale3d ZaDbDoubleFixFiler::rdScale3d() {
  ZaGeScale3d s = ZaDbDwgCopyFilerForClone::rdScale3d();
  return ZaGeScale3d(fixedScale(s.sx), fixedScale(s.sy), fixedScale(s.sz));
}

void zadbRefileObject(ZaDbObject* object, ZaDbDwgFiler& filer) {
  ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(object);
  const bool graphics = impl->hasFlag(ZaDbObjectImpl::kModifiedGraphics);
  filer.seek(0, ZaDb::kSeekFromStart);
  object->dwgOut(&filer);
  filer.seek(0, ZaDb::kSeekFromStart);
  object->dwgIn(&filer);
  impl->setFlag(ZaDbObjectImpl::kModifiedGraphics, graphics);
}

void zadbRemoveOwnershipId(ZaDbObject* object, const ZaDbObjectId& id) {
  ZaStaticRxObject<ZaDbIdRemoveFiler> filer(object->database(), id);
  zadbRefileObject(object, filer);
}

void zadbFixInvalidDoubles(ZaDbObject* object) {
  ZaStaticRxObject<ZaDbDoubleFixFiler> filer(object->database());
  zadbRefileObject(object, filer);
}
