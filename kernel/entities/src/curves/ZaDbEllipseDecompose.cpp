// The ellipse for drawings older than ellipses: an old-style 2D polyline of
// straight segments in the ellipse's plane, no farther from the curve than
// the save's deviation.
#include <algorithm>
#include <cmath>

#include "entities/polylines/ZaDb2dPolyline.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "entities/curves/ZaDbEllipse.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace ZaDbEllipseDecomposeDetail {
constexpr double kTwoPi = 6.283185307179586;
constexpr int kMaxSegments = 10000;

/// Segments over `sweep` of a curve of major radius `radius` whose chords
/// stay within `deviation`: the chord sagitta of the major circle bounds the
/// ellipse's, which is that circle squeezed along its minor axis.
int segmentCount(double radius, double sweep, double deviation) {
  const int least = sweep >= kTwoPi - 1e-12 ? 4 : 1;
  if (!(deviation > 0)) return 64;
  if (!(radius > deviation)) return least;
  const double step = 2.0 * std::acos(1.0 - deviation / radius);
  const double n = std::ceil(sweep / step);
  return int(std::clamp(n, double(least), double(kMaxSegments)));
}
}  // namespace ZaDbEllipseDecomposeDetail

ZaSmartPtr<ZaDb2dPolyline> ZaDbEllipseImpl::decomposeForR12(const ZaDbEllipse* ellipse, double deviation) {
  using namespace ZaDbEllipseDecomposeDetail;
  const ZaGeEllipArc3d& arc = static_cast<const ZaDbEllipseImpl*>(ZaDbSystemInternals::getImpl(ellipse))->arc();
  const ZaGeVector3d normal = arc.normal();
  double start = arc.startAng(), sweep = arc.endAng() - start;
  if (sweep <= 0) sweep += kTwoPi;
  const bool closed = sweep >= kTwoPi - 1e-12;
  const int n = segmentCount(arc.majorRadius(), sweep, deviation);
  const ZaGeMatrix3d toPlane = ZaGeMatrix3d::worldToPlane(normal);
  const double elevation = (toPlane * arc.center()).z;
  ZaSmartPtr<ZaDb2dPolyline> poly(new ZaDb2dPolyline, kZaRxObjAttach);
  poly->setPropertiesFrom(ellipse, true);
  poly->setNormal(normal);
  poly->setElevation(elevation);
  for (int i = 0; i < (closed ? n : n + 1); ++i) {
    const ZaGePoint3d p = toPlane * arc.evalPoint(start + sweep * i / n);
    ZaSmartPtr<ZaDb2dVertex> v(new ZaDb2dVertex(ZaGePoint3d(p.x, p.y, elevation)), kZaRxObjAttach);
    poly->appendVertex(v.get());
  }
  if (closed) poly->makeClosed();
  return poly;
}

ZaSmartPtr<ZaDbObject> ZaDbEllipse::decomposeForSave(ZaDb::DwgVersion version, ZaDbObjectId& replaceId,
                                                     bool& exchangeXData) {
  ZaSmartPtr<ZaDbObject> kept = ZaDbCurve::decomposeForSave(version, replaceId, exchangeXData);
  if (version > ZaDb::kDHL_1009) return kept;
  ZaDbDatabase* db = database();
  auto* host = db ? dynamic_cast<ZaDbHostAppServices*>(db->appServices()) : nullptr;
  return ZaDbEllipseImpl::decomposeForR12(this, host ? host->getR12SaveDeviation() : 0.0);
}
