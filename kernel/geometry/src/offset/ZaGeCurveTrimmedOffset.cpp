// The generic trimmed offsets of the curve bases: a 2D curve through the
// chain offset builder, a 3D curve carried into the coordinates of its plane,
// offset there and carried back.
#include <memory>

#include "runtime/rx/ZaError.h"
#include "geometry/polylines/ZaGeCompositeCurve2d.h"
#include "geometry/polylines/ZaGeCompositeCurve3d.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/curves/ZaGeCurve2dImpl.h"
#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/curves/ZaGeCurve3dImpl.h"
#include "geometry/offset/ZaGeCurveChainOffsetBuilder2d.h"
#include "geometry/basics/ZaGeEntity2d.h"
#include "geometry/basics/ZaGeEntity3d.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/nurbs/ZaGeNurbCurve2d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/nurbs/ZaGeNurbsBuilder.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/polylines/ZaGePolyline2d.h"
#include "geometry/polylines/ZaGePolyline3d.h"

ZaResult ZaGeCurve2dImpl::getTrimmedOffset(const ZaGeCurve2d& curve, double distance,
                                           ZaGeCurve2dPtrArray& offsetCurves, ZaGe::OffsetCrvExtType extType,
                                           const ZaGeTol& tol) const {
  using ZaGeCurveChainOffsetBuilder2dNamespace::CurveChainOffsetBuilder2d;
  // Cleared before anything can fail, so old results never remain next to an error code.
  offsetCurves.clear();
  // The true makes a positive distance offset to the left of the curve's direction. The builder
  // lives only for this call, so the plain pointer to curve is sufficient.
  CurveChainOffsetBuilder2d builder(distance, true, tol);
  builder.setCurveExtType(extType);
  ZaGeInterval range;
  getInterval(range);
  builder.addCurve(&curve, &range, false);
  if (!builder.run()) return eInvalidOffset;
  // A composite or polyline gives one composite per component, other kinds give their pieces
  // singly. Two components of 3 and 1 pieces become 2 curves in the first case and 4 in the
  // second.
  const bool wrapped = curve.type() == ZaGe::kCompositeCrv2d || curve.type() == ZaGe::kPolyline2d;
  for (unsigned i = 0; i < builder.getComponentsNum(); ++i) {
    ZaGeCurve2dPtrArray pieces;
    // releaseCompCurves hands over ownership, and the shared pointers take it up at once. With
    // getCompCurves the builder would delete the same curves again.
    for (ZaGeCurve2d* piece : builder.releaseCompCurves(i)) pieces.append(ZaSharedPtr<ZaGeCurve2d>(piece));
    if (!wrapped) {
      for (const auto& piece : pieces) offsetCurves.append(piece);
    } else if (!pieces.isEmpty()) {
      offsetCurves.append(ZaSharedPtr<ZaGeCurve2d>(new ZaGeCompositeCurve2d(pieces)));
    }
  }
  return eOk;
}

namespace ZaGeCurveTrimmedOffsetDetail {

// Keeps degree, knots and weights and drops z from the control points, so the curve must already
// lie in the plane z = 0. The caller owns the result.
ZaGeCurve2d* flatNurbs(const ZaGeNurbCurve3d& nurbs) {
  int degree = 0;
  bool rational = false, periodic = false;
  ZaGeKnotVector knots;
  ZaGePoint3dArray points;
  ZaGeDoubleArray weights;
  nurbs.getDefinitionData(degree, rational, periodic, knots, points, weights);
  ZaGePoint2dArray flat;
  for (const ZaGePoint3d& p : points) flat.append(ZaGePoint2d(p.x, p.y));
  if (rational) return new ZaGeNurbCurve2d(degree, knots, flat, weights, periodic);
  return new ZaGeNurbCurve2d(degree, knots, flat, periodic);
}

// Declared ahead because flatten and flatComposite call each other for nested composites.
ZaGeCurve2d* flatten(const ZaGeCurve3d& curve, const ZaGeTol& tol);

ZaGeCurve2d* flatComposite(const ZaGeCompositeCurve3d& composite, const ZaGeTol& tol) {
  ZaGeCurve2dPtrArray flat;
  for (const auto& sub : composite.getCurveList()) {
    ZaGeCurve2d* piece = flatten(*sub, tol);
    // One part without a 2D form fails the whole composite; the parts flattened so far are freed
    // with the array.
    if (piece == nullptr) return nullptr;
    flat.append(ZaSharedPtr<ZaGeCurve2d>(piece));
  }
  return new ZaGeCompositeCurve2d(flat);
}

// A curve lying in the plane z = 0 as a 2D curve (null when it has none).
ZaGeCurve2d* flatten(const ZaGeCurve3d& curve, const ZaGeTol& tol) {
  // These kinds are rebuilt directly from their own data. Other kinds try convertTo2d first and
  // then a NURBS conversion, and null is returned when that gives nothing either.
  switch (curve.type()) {
    case ZaGe::kNurbCurve3d: return flatNurbs(static_cast<const ZaGeNurbCurve3d&>(curve));
    case ZaGe::kCompositeCrv3d: return flatComposite(static_cast<const ZaGeCompositeCurve3d&>(curve), tol);
    case ZaGe::kPolyline3d: {
      const auto& poly = static_cast<const ZaGePolyline3d&>(curve);
      ZaGePoint2dArray flat;
      for (int i = 0; i < poly.numFitPoints(); ++i) flat.append(ZaGePoint2d(poly.fitPointAt(i).x, poly.fitPointAt(i).y));
      return new ZaGePolyline2d(flat);
    }
    default: break;
  }
  try {
    std::unique_ptr<ZaGeEntity2d> form(curve.convertTo2d(true, tol));
    // The kind is checked before the cast, and release() passes ownership to the caller. A form
    // that is not a curve is freed by the unique_ptr.
    if (form && form->isKindOf(ZaGe::kCurve2d)) return static_cast<ZaGeCurve2d*>(form.release());
  } catch (const ZaError&) {
    // Kinds without a 2D form go through their NURBS form.
  }
  std::unique_ptr<ZaGeNurbCurve3d> nurbs(ZaGeNurbsBuilder::convert(&curve, tol, true));
  return nurbs ? flatNurbs(*nurbs) : nullptr;
}

// Asks a query that kinds without it report through the error hook.
template <typename Query>
bool answers(Query query) {
  // A thrown error counts as a plain no, which lets the caller go on to its next test.
  try {
    return query();
  } catch (const ZaError&) {
    return false;
  }
}

}  // namespace ZaGeCurveTrimmedOffsetDetail

// Finds a plane frame for the curve, moves a copy into it, offsets that in 2D and moves the pieces
// back. A positive distance lies to the left of the curve as seen with planeNormal pointing at the
// viewer.
ZaResult ZaGeCurve3dImpl::getTrimmedOffset(const ZaGeCurve3d& curve, double distance, const ZaGeVector3d& planeNormal,
                                           ZaGeCurve3dPtrArray& offsetCurves, ZaGe::OffsetCrvExtType extType,
                                           const ZaGeTol& tol) const {
  using namespace ZaGeCurveTrimmedOffsetDetail;
  offsetCurves.clear();
  ZaGePoint3d origin;
  ZaGeVector3d xAxis, yAxis;
  ZaGeLine3d line;
  ZaGePlane plane;
  // Tested before planarity because a line lies in many planes: planeNormal has to choose one, and
  // it must be perpendicular to the line.
  if (answers([&] { return curve.isLinear(line, tol); })) {
    if (!planeNormal.isPerpendicularTo(line.direction(), tol)) return eNonCoplanarGeometry;
    origin = line.pointOnLine();
    xAxis = line.direction().normal();
    // Normal cross direction points to the left of the line, so the 2D left matches the 3D left.
    yAxis = planeNormal.normal().crossProduct(xAxis);
  } else if (answers([&] { return curve.isPlanar(plane, tol); })) {
    const ZaGeVector3d n = plane.normal();
    if (!n.isParallelTo(planeNormal, tol)) return eInvalidInput;
    // The frame below follows the plane's own normal. When that opposes planeNormal, left and
    // right trade places, so a distance of 2 becomes -2.
    if (n.dotProduct(planeNormal) < 0) distance = -distance;
    plane.getCoordSystem(origin, xAxis, yAxis);
    xAxis = xAxis.normal();
    // Rebuilt from the normal instead of taken from getCoordSystem, so that x cross y gives n and
    // the frame is right-handed.
    yAxis = n.normal().crossProduct(xAxis);
  } else {
    return eNonCoplanarGeometry;
  }
  ZaGeMatrix3d fromPlane;
  fromPlane.setCoordSystem(origin, xAxis, yAxis, xAxis.crossProduct(yAxis));
  // The input is const, so the transform is applied to a copy.
  std::unique_ptr<ZaGeCurve3d> local(static_cast<ZaGeCurve3d*>(curve.copy()));
  // The inverse takes the curve from its plane to z = 0, as flatten requires; fromPlane later
  // brings the results back.
  local->transformBy(fromPlane.inverse());
  std::unique_ptr<ZaGeCurve2d> flat(flatten(*local, tol));
  if (!flat) return eInvalidInput;
  ZaGeCurve2dPtrArray pieces;
  const ZaResult r = flat->getTrimmedOffset(distance, pieces, extType, tol);
  // Passes the 2D result code on unchanged; offsetCurves is still empty at this point.
  if (r != eOk) return r;
  for (const auto& piece : pieces) {
    std::unique_ptr<ZaGeEntity3d> form(piece->convertTo3d());
    if (!form || !form->isKindOf(ZaGe::kCurve3d)) return eInvalidInput;
    form->transformBy(fromPlane);
    // The shared pointer takes over the curve once it is back in its plane.
    offsetCurves.append(ZaSharedPtr<ZaGeCurve3d>(static_cast<ZaGeCurve3d*>(form.release())));
  }
  return eOk;
}
