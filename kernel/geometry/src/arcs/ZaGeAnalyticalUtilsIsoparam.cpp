/*
 * Builds a line or a segment that follows a surface along one constant parameter. Both start at
 * the surface point where the free parameter is 0 and use the first derivative there as direction,
 * so the result matches the isoline only where the surface is straight and evenly parametrized in
 * that direction. The caller owns the returned object.
 */
#include "geometry/arcs/ZaGeAnalyticalUtils.h"

#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/surfaces/ZaGeSurfaceImpl.h"

namespace {

// The surface point at the isoline's parameter 0 and the free derivative.
void isolineStart(const ZaGeSurfaceImpl& surface, bool isConstU, double param, ZaGePoint3d& point,
                  ZaGeVector3d& direction) {
  ZaGeVector3d d[3];  // point, v derivative, u derivative
  surface.evaluate(isConstU ? ZaGePoint2d(param, 0) : ZaGePoint2d(0, param), 1, d, nullptr);
  point = ZaGePoint3d::kOrigin + d[0];
  direction = isConstU ? d[1] : d[2];
}

}  // namespace

ZaGeLine3d* ZaGeAnalyticalUtils::createIsoparamLine(const ZaGeSurfaceImpl& surface, bool isConstU, double param) {
  ZaGePoint3d point;
  ZaGeVector3d direction;
  isolineStart(surface, isConstU, param, point, direction);
  return new ZaGeLine3d(point, direction);
}

ZaGeLineSeg3d* ZaGeAnalyticalUtils::createIsoparamLineseg(const ZaGeSurfaceImpl& surface, bool isConstU,
                                                          double param, const ZaGeInterval& range) {
  ZaGePoint3d point;
  ZaGeVector3d direction;
  isolineStart(surface, isConstU, param, point, direction);
  auto* seg = new ZaGeLineSeg3d(point, direction);
  // The segment first spans parameters 0 to 1 from the base point; this moves its ends to the
  // requested range.
  seg->setInterval(range);
  return seg;
}
