// The extents calculator of inverted clips and the measure of one object
// with it.
#include "database/entity/ZaGiFastExtCalcForSpatialFilter.h"

#include "database/entity/ZaDbSpatialFilter.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "runtime/rx/ZaError.h"

// Each transform goes to the base class, but only the first is kept, since deeper pushes belong to
// nested content and must not replace it.
void ZaGiFastExtCalcForSpatialFilter::pushModelTransform(const ZaGeMatrix3d& xfm) {
  ZaGiFastExtCalc::pushModelTransform(xfm);
  if (m_transformRecorded) return;
  m_transform = xfm;  // while a block reference draws its block: its block transform
  m_transformRecorded = true;
}

// The flag tells the outermost call from the calls made while it draws, so the clip boundary is
// added once, for the measured object itself and not for its nested parts.
void ZaGiFastExtCalcForSpatialFilter::draw(const ZaGiDrawable* drawable) {
  const bool nested = m_nested;
  m_nested = true;
  ZaGiFastExtCalc::draw(drawable);
  m_nested = nested;
  if (!nested) addClipBoundary(drawable);
}

/// Each boundary point from clip space to the current world coordinates,
/// as a one-point polyline; a two-point boundary gives its rectangle.
void ZaGiFastExtCalcForSpatialFilter::addClipBoundary(const ZaGiDrawable* drawable) {
  ZaSmartPtr<ZaDbSpatialFilter> filter = ZaDbSpatialFilter::getFilter(dynamic_cast<const ZaDbObject*>(drawable),
                                                                      ZaDb::kForRead);
  if (!filter) return;
  ZaGiClipBoundary clip;
  bool enabled = false;
  filter->getDefinition(clip, enabled, false);
  // Read from right to left: out of clip space, through the stored inverse block transform, then
  // by the recorded transform to the world.
  const ZaGeMatrix3d toWorld = m_transform * clip.m_xInverseBlockRefXForm * clip.m_xToClipSpace.inverse();
  auto add = [&](const ZaGePoint2d& p) {
    const ZaGePoint3d q = toWorld * ZaGePoint3d(p.x, p.y, 0.0);
    polyline(1, &q, nullptr, -1);
  };
  const ZaGePoint2dArray& b = clip.m_Points;
  if (b.length() != 2) {
    for (const ZaGePoint2d& p : b) add(p);
    return;
  }
  // Points (0,0) and (4,2) give the corners (0,0), (0,2), (4,2) and (4,0). All four are needed,
  // since a rotation can make any of them the outermost.
  for (const ZaGePoint2d& c : {b[0], ZaGePoint2d(b[0].x, b[1].y), b[1], ZaGePoint2d(b[1].x, b[0].y)}) add(c);
}

void ZaGiFastExtCalcForSpatialFilter::getExtents(ZaGeExtents3d& extents) const {
  ZaGiFastExtCalc::getExtents(extents);
  // Nothing drawn leaves invalid extents; a single point at the origin takes their place so that
  // the growth below has numbers to work on.
  if (!extents.isValidExtents()) extents.set(ZaGePoint3d::kOrigin, ZaGePoint3d::kOrigin);
  // The box grows by 5% of its size on each side: 0 to 100 becomes -5 to 105.
  const ZaGeVector3d grow =
      m_infinite ? ZaGeVector3d(1e10, 1e10, 1e10) : (extents.maxPoint() - extents.minPoint()) * 0.05;
  extents.set(extents.minPoint() - grow, extents.maxPoint() + grow);
}

template <>
bool getObjectExtents<ZaGiFastExtCalcForSpatialFilter>(const ZaDbObject* object, ZaGeExtents3d& extents) {
  object->assertReadEnabled();
  ZaStaticRxObject<ZaGiContextForDbDatabase> context;
  // The context needs its database and the calculator its context before anything is drawn.
  context.setDatabase(object->database(), false);
  ZaStaticRxObject<ZaGiFastExtCalcForSpatialFilter> calc;
  calc.setContext(&context);
  calc.draw(object);
  calc.getExtents(extents);
  return extents.isValidExtents();
}
