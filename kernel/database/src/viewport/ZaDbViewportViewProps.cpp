// Copying the drawing aids and lighting of one viewport-like object into
// another through the viewport protocol.
#include "database/viewport/ZaDbViewportViewPE.h"
#include "runtime/rx/ZaError.h"

namespace zadb_vpprops {

void copyAids(const ZaDbAbstractViewportData& to, ZaRxObject* dst, const ZaDbAbstractViewportData& from,
              const ZaRxObject* src) {
  to.setUcsPerViewport(dst, from.isUcsSavedWithViewport(src));
  to.setUcsFollowModeOn(dst, from.isUcsFollowModeOn(src));
  to.setUcsIconVisible(dst, from.isUcsIconVisible(src));
  to.setUcsIconAtOrigin(dst, from.isUcsIconAtOrigin(src));
  to.setCircleSides(dst, from.circleSides(src));
  to.setSnapOn(dst, from.isSnapOn(src));
  to.setSnapIsometric(dst, from.isSnapIsometric(src));
  to.setSnapAngle(dst, from.snapAngle(src));
  to.setSnapBase(dst, from.snapBase(src));
  to.setSnapIncrement(dst, from.snapIncrement(src));
  to.setSnapIsoPair(dst, from.snapIsoPair(src));
}

void copyGridAndLight(const ZaDbAbstractViewportData& to, ZaRxObject* dst, const ZaDbAbstractViewportData& from,
                      const ZaRxObject* src) {
  to.setGridOn(dst, from.isGridOn(src));
  to.setGridIncrement(dst, from.gridIncrement(src));
  to.setGridBoundToLimits(dst, from.isGridBoundToLimits(src));
  to.setGridAdaptive(dst, from.isGridAdaptive(src));
  to.setGridSubdivisionRestricted(dst, from.isGridSubdivisionRestricted(src));
  to.setGridFollow(dst, from.isGridFollow(src));
  to.setGridMajor(dst, from.gridMajor(src));
  to.setBrightness(dst, from.brightness(src));
  to.setContrast(dst, from.contrast(src));
  to.setAmbientLightColor(dst, from.ambientLightColor(src));
}

}  // namespace zadb_vpprops

void ZaDbAbstractViewportData::setProps(ZaRxObject* destination, const ZaRxObject* source) const {
  const ZaRxObjectPtr ext(source->queryX(ZaDbAbstractViewportData::desc()), kZaRxObjAttach);
  const auto* from = dynamic_cast<const ZaDbAbstractViewportData*>(ext.get());
  if (!from) throw ZaError_NotThatKindOfClass(source->isA(), ZaDbAbstractViewportData::desc());
  zadb_vpprops::copyAids(*this, destination, *from, source);
  zadb_vpprops::copyGridAndLight(*this, destination, *from, source);
}
