// The local frame of a set of contours and the clip space's cleaning of
// contours in that frame.
#include "gi/clipengine/ExClipPolyHelpers.h"

#include "geometry/basics/ZaGeContext.h"
#include "gi/clipengine/ExClipSpace.h"

namespace ExClip {

void PolyClipHelpersAttach::add(const PolygonChain& contour, const ZaGeVector3d* normal) {
  if (normal) {
    normalSum += *normal;
  } else {
    if (!(contour.flags & PolygonChain::kNormalValid)) contour.computeNormal();
    normalSum += contour.normal;
  }
  if (!(contour.flags & PolygonChain::kExtentsValid)) contour.computeExtents();
  if (extents.minPoint().x > extents.maxPoint().x) {
    extents = contour.extents;
  } else if (contour.extents.minPoint().x <= contour.extents.maxPoint().x) {
    extents.addPoint(contour.extents.minPoint());
    extents.addPoint(contour.extents.maxPoint());
  }
  ++count;
}

bool PolyClipHelpersAttach::makeNormal() {
  if (count == 0) return false;
  ZaGeVector3d n = count > 1 ? normalSum / double(count) : normalSum;
  if (!(n.length() > ZaGeContext::gTol.equalPoint())) return false;
  n.normalizeGetLength(1e-300);
  zAxis = n;
  xAxis = n.perpVector();
  yAxis = n.crossProduct(xAxis);
  frameOrigin = extents.minPoint() + (extents.maxPoint() - extents.minPoint()) * 0.5;
  return true;
}

void PolyClipHelpersAttach::toLocal(PolygonChain& contour) const {
  for (ChainElem<ClipPoint>* p = contour.first; p; p = p->next) {
    const ZaGeVector3d v = p->point - frameOrigin;
    p->point = ZaGePoint3d(v.dotProduct(xAxis), v.dotProduct(yAxis), v.dotProduct(zAxis));
  }
}

void PolyClipHelpersAttach::toWorld(PolygonChain& contour) const {
  for (ChainElem<ClipPoint>* p = contour.first; p; p = p->next) {
    const ZaGePoint3d& q = p->point;
    p->point = frameOrigin + xAxis * q.x + yAxis * q.y + zAxis * q.z;
  }
}

bool ClipSpace::cleanPolygons(PolygonChainChain& polygons, double tol) {
  if (ClipLogger* l = log()) l->saveClipSpaceCleanPolygons(polygons, tol);
  PolyClipHelpersAttach frame;
  for (const PolygonChainElem* c = polygons.first; c; c = c->next) frame.add(*c);
  if (!frame.makeNormal()) return false;
  for (PolygonChainElem* c = polygons.first; c; c = c->next) frame.toLocal(*c);
  PolygonChainChain cleaned;
  m_polygonClipper.cleanPolygons(polygons, cleaned, tol);
  const PolygonChainElem* source = polygons.first;
  for (PolygonChainElem* c = cleaned.first; c; c = c->next, source = source->next) {
    frame.toWorld(*c);
    c->setInfo(*source, 0);
  }
  polygons.removeAll();
  polygons.splice(cleaned);
  return true;
}

bool ClipSpace::cleanPolygon(PolygonChain& polygon, double tol) {
  if (ClipLogger* l = log()) l->saveClipSpaceCleanPolygon(polygon, tol);
  PolyClipHelpersAttach frame;
  frame.add(polygon);
  if (!frame.makeNormal()) return false;
  frame.toLocal(polygon);
  ChainElem<PolygonChain> cleaned;
  m_polygonClipper.cleanPolygon(polygon, cleaned, tol);
  frame.toWorld(cleaned);
  polygon.removeAll();
  polygon.splice(cleaned);
  return true;
}

}  // namespace ExClip
