// The drawing aids (UCS modes, UCS icon, circle sides, snap, grid) and the
// lighting and sun of a viewport entity through the viewport protocol.
#include "database/objects/ZaDbSun.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/viewport/ZaDbViewportViewPE.h"
#include "runtime/rx/ZaError.h"

namespace zadb_vpaids {

const ZaDbViewport* viewportOf(const ZaRxObject* object) {
  // The caller holds the object; the cast's own reference ends here.
  ZaSmartPtr<ZaDbViewport> vp = ZaDbViewport::cast(object);
  if (!vp) throw ZaError_NotThatKindOfClass(object ? object->isA() : nullptr, ZaDbViewport::desc());
  return vp.get();
}

// Runs a setter, opening a viewport that is open for read for write for it.
template <class F>
void writeThrough(ZaRxObject* object, F set) {
  auto* vp = const_cast<ZaDbViewport*>(viewportOf(object));
  const bool upgrade = !vp->isWriteEnabled();
  if (upgrade) vp->upgradeOpen();
  try {
    set(vp);
  } catch (...) {
    if (upgrade) vp->downgradeOpen();
    throw;
  }
  if (upgrade) vp->downgradeOpen();
}

}  // namespace zadb_vpaids

bool ZaDbAbstractViewportDataForDbViewport::isUcsSavedWithViewport(const ZaRxObject* view) const {
  const ZaDbViewport* vp = zadb_vpaids::viewportOf(view);
  return vp->isUcsSavedWithViewport();
}
void ZaDbAbstractViewportDataForDbViewport::setUcsPerViewport(ZaRxObject* view, bool v) const {
  zadb_vpaids::writeThrough(view, [&](ZaDbViewport* vp) { vp->setUcsPerViewport(v); });
}
bool ZaDbAbstractViewportDataForDbViewport::isUcsFollowModeOn(const ZaRxObject* view) const {
  const ZaDbViewport* vp = zadb_vpaids::viewportOf(view);
  return vp->isUcsFollowModeOn();
}
void ZaDbAbstractViewportDataForDbViewport::setUcsFollowModeOn(ZaRxObject* view, bool v) const {
  zadb_vpaids::writeThrough(view, [&](ZaDbViewport* vp) { v ? vp->setUcsFollowModeOn() : vp->setUcsFollowModeOff(); });
}
bool ZaDbAbstractViewportDataForDbViewport::isUcsIconVisible(const ZaRxObject* view) const {
  const ZaDbViewport* vp = zadb_vpaids::viewportOf(view);
  return vp->isUcsIconVisible();
}
void ZaDbAbstractViewportDataForDbViewport::setUcsIconVisible(ZaRxObject* view, bool v) const {
  zadb_vpaids::writeThrough(view, [&](ZaDbViewport* vp) { v ? vp->setUcsIconVisible() : vp->setUcsIconInvisible(); });
}
bool ZaDbAbstractViewportDataForDbViewport::isUcsIconAtOrigin(const ZaRxObject* view) const {
  const ZaDbViewport* vp = zadb_vpaids::viewportOf(view);
  return vp->isUcsIconAtOrigin();
}
void ZaDbAbstractViewportDataForDbViewport::setUcsIconAtOrigin(ZaRxObject* view, bool v) const {
  zadb_vpaids::writeThrough(view, [&](ZaDbViewport* vp) { v ? vp->setUcsIconAtOrigin() : vp->setUcsIconAtCorner(); });
}
unsigned short ZaDbAbstractViewportDataForDbViewport::circleSides(const ZaRxObject* view) const {
  const ZaDbViewport* vp = zadb_vpaids::viewportOf(view);
  return vp->circleSides();
}
void ZaDbAbstractViewportDataForDbViewport::setCircleSides(ZaRxObject* view, unsigned short v) const {
  zadb_vpaids::writeThrough(view, [&](ZaDbViewport* vp) { vp->setCircleSides(v); });
}
bool ZaDbAbstractViewportDataForDbViewport::isSnapOn(const ZaRxObject* view) const {
  const ZaDbViewport* vp = zadb_vpaids::viewportOf(view);
  return vp->isSnapOn();
}
void ZaDbAbstractViewportDataForDbViewport::setSnapOn(ZaRxObject* view, bool v) const {
  zadb_vpaids::writeThrough(view, [&](ZaDbViewport* vp) { v ? vp->setSnapOn() : vp->setSnapOff(); });
}
bool ZaDbAbstractViewportDataForDbViewport::isSnapIsometric(const ZaRxObject* view) const {
  const ZaDbViewport* vp = zadb_vpaids::viewportOf(view);
  return vp->isSnapIsometric();
}
void ZaDbAbstractViewportDataForDbViewport::setSnapIsometric(ZaRxObject* view, bool v) const {
  zadb_vpaids::writeThrough(view, [&](ZaDbViewport* vp) { v ? vp->setSnapIsometric() : vp->setSnapStandard(); });
}
double ZaDbAbstractViewportDataForDbViewport::snapAngle(const ZaRxObject* view) const {
  const ZaDbViewport* vp = zadb_vpaids::viewportOf(view);
  return vp->snapAngle();
}
void ZaDbAbstractViewportDataForDbViewport::setSnapAngle(ZaRxObject* view, double v) const {
  zadb_vpaids::writeThrough(view, [&](ZaDbViewport* vp) { vp->setSnapAngle(v); });
}
ZaGePoint2d ZaDbAbstractViewportDataForDbViewport::snapBase(const ZaRxObject* view) const {
  const ZaDbViewport* vp = zadb_vpaids::viewportOf(view);
  return vp->snapBasePoint();
}
void ZaDbAbstractViewportDataForDbViewport::setSnapBase(ZaRxObject* view, const ZaGePoint2d& v) const {
  zadb_vpaids::writeThrough(view, [&](ZaDbViewport* vp) { vp->setSnapBasePoint(v); });
}
ZaGeVector2d ZaDbAbstractViewportDataForDbViewport::snapIncrement(const ZaRxObject* view) const {
  const ZaDbViewport* vp = zadb_vpaids::viewportOf(view);
  return vp->snapIncrement();
}
void ZaDbAbstractViewportDataForDbViewport::setSnapIncrement(ZaRxObject* view, const ZaGeVector2d& v) const {
  zadb_vpaids::writeThrough(view, [&](ZaDbViewport* vp) { vp->setSnapIncrement(v); });
}
short ZaDbAbstractViewportDataForDbViewport::snapIsoPair(const ZaRxObject* view) const {
  const ZaDbViewport* vp = zadb_vpaids::viewportOf(view);
  return vp->snapIsoPair();
}
void ZaDbAbstractViewportDataForDbViewport::setSnapIsoPair(ZaRxObject* view, short v) const {
  zadb_vpaids::writeThrough(view, [&](ZaDbViewport* vp) { vp->setSnapIsoPair(v); });
}
bool ZaDbAbstractViewportDataForDbViewport::isGridOn(const ZaRxObject* view) const {
  const ZaDbViewport* vp = zadb_vpaids::viewportOf(view);
  return vp->isGridOn();
}
void ZaDbAbstractViewportDataForDbViewport::setGridOn(ZaRxObject* view, bool v) const {
  zadb_vpaids::writeThrough(view, [&](ZaDbViewport* vp) { v ? vp->setGridOn() : vp->setGridOff(); });
}
ZaGeVector2d ZaDbAbstractViewportDataForDbViewport::gridIncrement(const ZaRxObject* view) const {
  const ZaDbViewport* vp = zadb_vpaids::viewportOf(view);
  return vp->gridIncrement();
}
void ZaDbAbstractViewportDataForDbViewport::setGridIncrement(ZaRxObject* view, const ZaGeVector2d& v) const {
  zadb_vpaids::writeThrough(view, [&](ZaDbViewport* vp) { vp->setGridIncrement(v); });
}
bool ZaDbAbstractViewportDataForDbViewport::isGridBoundToLimits(const ZaRxObject* view) const {
  const ZaDbViewport* vp = zadb_vpaids::viewportOf(view);
  return vp->isGridBoundToLimits();
}
void ZaDbAbstractViewportDataForDbViewport::setGridBoundToLimits(ZaRxObject* view, bool v) const {
  zadb_vpaids::writeThrough(view, [&](ZaDbViewport* vp) { vp->setGridBoundToLimits(v); });
}
bool ZaDbAbstractViewportDataForDbViewport::isGridAdaptive(const ZaRxObject* view) const {
  const ZaDbViewport* vp = zadb_vpaids::viewportOf(view);
  return vp->isGridAdaptive();
}
void ZaDbAbstractViewportDataForDbViewport::setGridAdaptive(ZaRxObject* view, bool v) const {
  zadb_vpaids::writeThrough(view, [&](ZaDbViewport* vp) { vp->setGridAdaptive(v); });
}
bool ZaDbAbstractViewportDataForDbViewport::isGridSubdivisionRestricted(const ZaRxObject* view) const {
  const ZaDbViewport* vp = zadb_vpaids::viewportOf(view);
  return vp->isGridSubdivisionRestricted();
}
void ZaDbAbstractViewportDataForDbViewport::setGridSubdivisionRestricted(ZaRxObject* view, bool v) const {
  zadb_vpaids::writeThrough(view, [&](ZaDbViewport* vp) { vp->setGridSubdivisionRestricted(v); });
}
bool ZaDbAbstractViewportDataForDbViewport::isGridFollow(const ZaRxObject* view) const {
  const ZaDbViewport* vp = zadb_vpaids::viewportOf(view);
  return vp->isGridFollow();
}
void ZaDbAbstractViewportDataForDbViewport::setGridFollow(ZaRxObject* view, bool v) const {
  zadb_vpaids::writeThrough(view, [&](ZaDbViewport* vp) { vp->setGridFollow(v); });
}
short ZaDbAbstractViewportDataForDbViewport::gridMajor(const ZaRxObject* view) const {
  const ZaDbViewport* vp = zadb_vpaids::viewportOf(view);
  return short(vp->gridMajor());
}
void ZaDbAbstractViewportDataForDbViewport::setGridMajor(ZaRxObject* view, short v) const {
  zadb_vpaids::writeThrough(view, [&](ZaDbViewport* vp) { vp->setGridMajor(std::uint16_t(v)); });
}
double ZaDbAbstractViewportDataForDbViewport::brightness(const ZaRxObject* view) const {
  const ZaDbViewport* vp = zadb_vpaids::viewportOf(view);
  return vp->brightness();
}
void ZaDbAbstractViewportDataForDbViewport::setBrightness(ZaRxObject* view, double v) const {
  zadb_vpaids::writeThrough(view, [&](ZaDbViewport* vp) { vp->setBrightness(v); });
}
double ZaDbAbstractViewportDataForDbViewport::contrast(const ZaRxObject* view) const {
  const ZaDbViewport* vp = zadb_vpaids::viewportOf(view);
  return vp->contrast();
}
void ZaDbAbstractViewportDataForDbViewport::setContrast(ZaRxObject* view, double v) const {
  zadb_vpaids::writeThrough(view, [&](ZaDbViewport* vp) { vp->setContrast(v); });
}
ZaCmColor ZaDbAbstractViewportDataForDbViewport::ambientLightColor(const ZaRxObject* view) const {
  const ZaDbViewport* vp = zadb_vpaids::viewportOf(view);
  return vp->ambientLightColor();
}
void ZaDbAbstractViewportDataForDbViewport::setAmbientLightColor(ZaRxObject* view, const ZaCmColor& v) const {
  zadb_vpaids::writeThrough(view, [&](ZaDbViewport* vp) { vp->setAmbientLightColor(v); });
}
ZaDbStub* ZaDbAbstractViewportDataForDbViewport::sunId(const ZaRxObject* view) const {
  return zadb_vpaids::viewportOf(view)->sunId();
}
ZaDbStub* ZaDbAbstractViewportDataForDbViewport::setSun(ZaRxObject* view, ZaRxObject* sun) const {
  ZaSmartPtr<ZaDbSun> asSun = ZaDbSun::cast(sun);
  ZaDbObjectId id;
  zadb_vpaids::writeThrough(view, [&](ZaDbViewport* vp) { id = vp->setSun(asSun.get()); });
  return id;
}
