// The spline for drawings older than splines: a polyline of straight
// segments through samples of the curve, no farther from it than the save's
// deviation; a 2D polyline in the spline's plane, else a 3D polyline.
#include <algorithm>

#include "entities/polylines/ZaDb2dPolyline.h"
#include "entities/polylines/ZaDb3dPolyline.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "entities/curves/ZaDbSpline.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlane.h"

namespace ZaDbSplineDecomposeDetail {
/// Samples of `curve`, the closing repeat of a closed one left out.
ZaGePoint3dArray samplesOf(const ZaGeNurbCurve3d& curve, double deviation, bool closed) {
  ZaGePoint3dArray p;
  // A positive deviation lets the curve choose as many samples as its bends need; zero or less
  // means no limit is known, and a fixed number is taken.
  if (deviation > 0) {
    ZaGeInterval range;
    curve.getInterval(range);
    ZaGeDoubleArray params;
    curve.getSamplePoints(range.lowerBound(), range.upperBound(), deviation, p, params);
  } else {
    // With 5 control points this asks for 64 samples, with 20 for 160, so long splines keep eight
    // samples per control point.
    curve.getSamplePoints(std::max(64, 8 * curve.numControlPoints()), p);
  }
  // makeClosed() supplies the last segment, so keeping the repeat would add one of zero length.
  // The length test leaves a two-point result whole.
  if (closed && p.length() > 2 && p[0].isEqualTo(p[p.length() - 1])) p.setLogicalLength(p.length() - 1);
  return p;
}

ZaSmartPtr<ZaDbCurve> flatPolyline(const ZaGePoint3dArray& p, const ZaGeVector3d& normal, bool closed) {
  const ZaGeMatrix3d toPlane = ZaGeMatrix3d::worldToPlane(normal);
  ZaSmartPtr<ZaDb2dPolyline> poly(new ZaDb2dPolyline, kZaRxObjAttach);
  poly->setNormal(normal);
  // A 2D polyline has one elevation for all its vertices. The first sample's height stands for the
  // rest, which holds because the caller comes here only for a planar curve.
  const double elevation = p.isEmpty() ? 0.0 : (toPlane * p[0]).z;
  poly->setElevation(elevation);
  for (const ZaGePoint3d& q : p) {
    const ZaGePoint3d local = toPlane * q;
    // Each vertex takes plane coordinates with the shared elevation, so small height differences
    // between samples are flattened out.
    ZaSmartPtr<ZaDb2dVertex> v(new ZaDb2dVertex(ZaGePoint3d(local.x, local.y, elevation)), kZaRxObjAttach);
    poly->appendVertex(v.get());
  }
  if (closed) poly->makeClosed();
  return poly;
}

ZaSmartPtr<ZaDbCurve> spacePolyline(const ZaGePoint3dArray& p, bool closed) {
  ZaSmartPtr<ZaDb3dPolyline> poly(new ZaDb3dPolyline, kZaRxObjAttach);
  for (const ZaGePoint3d& q : p) {
    ZaSmartPtr<ZaDb3dPolylineVertex> v(new ZaDb3dPolylineVertex(q), kZaRxObjAttach);
    poly->appendVertex(v.get());
  }
  if (closed) poly->makeClosed();
  return poly;
}
}  // namespace ZaDbSplineDecomposeDetail

ZaSmartPtr<ZaDbCurve> ZaDbSpline::decomposeForR12(double deviation) const {
  using namespace ZaDbSplineDecomposeDetail;
  assertReadEnabled();
  const bool closed = isClosed();
  const ZaGePoint3dArray p = samplesOf(splineImpl()->m_curve, deviation, closed);
  ZaGePlane plane;
  ZaDb::Planarity planarity = ZaDb::kNonPlanar;
  // Only kPlanar counts as flat. Any other planarity, or a failed plane query, goes to the 3D
  // polyline, which needs no normal.
  const bool flat = getPlane(plane, planarity) == eOk && planarity == ZaDb::kPlanar;
  ZaSmartPtr<ZaDbCurve> made = flat ? flatPolyline(p, plane.normal(), closed) : spacePolyline(p, closed);
  made->setPropertiesFrom(this, true);
  return made;
}

ZaSmartPtr<ZaDbObject> ZaDbSpline::decomposeForSave(ZaDb::DwgVersion version, ZaDbObjectId& replaceId,
                                                    bool& exchangeXData) {
  // The base class runs for every version, since it receives the two reference arguments; for R12
  // just its returned object is replaced.
  ZaSmartPtr<ZaDbObject> kept = ZaDbCurve::decomposeForSave(version, replaceId, exchangeXData);
  if (version > ZaDb::kDHL_1009) return kept;
  ZaDbDatabase* db = database();
  // Without a database or this kind of host services the deviation is 0.0, which selects the fixed
  // sample count.
  auto* host = db ? dynamic_cast<ZaDbHostAppServices*>(db->appServices()) : nullptr;
  return decomposeForR12(host ? host->getR12SaveDeviation() : 0.0);
}
