// DXF records of geometry objects.
#include "entities/common/ZaGeDxfIO.h"

#include <algorithm>
#include <cmath>

#include "database/filing/ZaDbDxfFiler.h"
#include "runtime/rx/ZaError.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"

namespace ZaGeDxfIODetail {
// Reads and writes geometry as DXF groups whose codes give just the value's type: 10 for points
// and vectors, 40 for doubles, 90 for integers, 70 and 290 for flags. Meaning comes from position,
// so readers and writers must keep the same order. The small read helpers take one group each and
// return false at the end of the data or on another code, which the readers turn into eMakeMeProxy
// before touching their target. loadGeCurve3d and writeGeCurve3d add a presence flag and a type
// number around four curve kinds.
bool hasReserved(const ZaDbDxfFiler* filer) { return filer->dwgVersion() > ZaDb::kDHL_1024; }
/// Advances to the next group; false at the end or for another code.
bool next(ZaDbDxfFiler* filer, int code) { return !filer->atEOF() && filer->nextItem() == code; }
// On false the value is untouched, but a group with another code has been taken from the filer and
// is not pushed back.
bool readDouble(ZaDbDxfFiler* filer, double& value) {
  if (!next(filer, 40)) return false;
  value = filer->rdDouble();
  return true;
}
bool readPoint(ZaDbDxfFiler* filer, ZaGePoint3d& p) {
  if (!next(filer, 10)) return false;
  filer->rdPoint3d(p);
  return true;
}
// Vectors use code 10 like points, so the code cannot tell the two apart; a swapped order would go
// unnoticed.
bool readVector(ZaDbDxfFiler* filer, ZaGeVector3d& v) {
  if (!next(filer, 10)) return false;
  filer->rdVector3d(v);
  return true;
}
bool readInt(ZaDbDxfFiler* filer, std::int32_t& value) {
  if (!next(filer, 90)) return false;
  value = filer->rdInt32();
  return true;
}
/// Count, allocated length and growth step; false when the count is
/// negative or above the length.
bool readHead(ZaDbDxfFiler* filer, std::int32_t& count, std::int32_t& grow) {
  // The tests run from left to right, so the three numbers are taken in their written order and
  // reading stops at the first that is absent. The length is checked against the count and then
  // dropped.
  std::int32_t length = 0;
  if (!readInt(filer, count) || !readInt(filer, length) || !readInt(filer, grow)) return false;
  return count >= 0 && count <= length;
}
// Repeats the count as the allocated length, so 4 points give 4, 4, 8 and pass readHead.
void writeHead(ZaDbDxfFiler* filer, std::int32_t count) {
  filer->wrInt32(90, count);
  filer->wrInt32(90, count);
  filer->wrInt32(90, 8);
}
/// Center, two axes, two radii (both above 0) and two angles.
bool readArcCore(ZaDbDxfFiler* filer, ZaGePoint3d& c, ZaGeVector3d& a, ZaGeVector3d& b, double* r, int radii,
                 double& start, double& end) {
  // The number of radii comes from the caller, 1 for a circular and 2 for an elliptical arc, and
  // the array r must have room for that many. For a circular arc the two vectors are the normal
  // and the reference vector.
  if (!readPoint(filer, c) || !readVector(filer, a) || !readVector(filer, b)) return false;
  for (int i = 0; i < radii; ++i)
    if (!readDouble(filer, r[i]) || !(r[i] > 0.0)) return false;
  // The start angle comes first; && keeps that order and skips the end angle when the start is
  // absent.
  return readDouble(filer, start) && readDouble(filer, end);
}
}  // namespace ZaGeDxfIODetail

using namespace ZaGeDxfIODetail;

ZaResult ZaGeDxfIO::inFields(ZaDbDxfFiler* filer, ZaGeMatrix3d& matrix) {
  ZaGeMatrix3d m;
  for (unsigned r = 0; r < 4; ++r)
    for (unsigned c = 0; c < 4; ++c)
      if (!readDouble(filer, m[r][c])) return eMakeMeProxy;
  // Reached after all 16 values; an absent one returns earlier, and the caller's matrix keeps its
  // contents.
  matrix = m;
  return eOk;
}
void ZaGeDxfIO::outFields(ZaDbDxfFiler* filer, const ZaGeMatrix3d& matrix) {
  for (unsigned r = 0; r < 4; ++r)
    for (unsigned c = 0; c < 4; ++c) filer->wrDouble(40, matrix[r][c], -1);
}

// Start point and the vector to the end, both under code 10. A point (2,0,0) followed by a vector
// (0,5,0) gives a segment that ends at (2,5,0).
ZaResult ZaGeDxfIO::inFields(ZaDbDxfFiler* filer, ZaGeLineSeg3d& segment) {
  ZaGePoint3d p;
  ZaGeVector3d v;
  if (!readPoint(filer, p) || !readVector(filer, v)) return eMakeMeProxy;
  segment.set(p, p + v);
  return eOk;
}
// The difference goes out as a vector to match the reader, which adds it to the start point.
void ZaGeDxfIO::outFields(ZaDbDxfFiler* filer, const ZaGeLineSeg3d& segment) {
  filer->wrPoint3d(10, segment.startPoint(), -1);
  filer->wrVector3d(10, segment.endPoint() - segment.startPoint(), -1);
}

// The same two groups as for a segment, but the second is a direction and is not added to the
// point. Nothing in the groups tells the two records apart, so the caller must know which one it
// reads.
ZaResult ZaGeDxfIO::inFields(ZaDbDxfFiler* filer, ZaGeLine3d& line) {
  ZaGePoint3d p;
  ZaGeVector3d v;
  if (!readPoint(filer, p) || !readVector(filer, v)) return eMakeMeProxy;
  line = ZaGeLine3d(p, v);
  return eOk;
}
void ZaGeDxfIO::outFields(ZaDbDxfFiler* filer, const ZaGeLine3d& line) {
  filer->wrPoint3d(10, line.pointOnLine(), -1);
  filer->wrVector3d(10, line.direction(), -1);
}

ZaResult ZaGeDxfIO::inFields(ZaDbDxfFiler* filer, ZaGeCircArc3d& arc) {
  ZaGePoint3d c;
  ZaGeVector3d normal, ref;
  double radius = 0, start = 0, end = 0, reserved = 0;
  if (!readArcCore(filer, c, normal, ref, &radius, 1, start, end)) return eMakeMeProxy;
  // For newer versions the reserved group is required here: an absent one fails the read just as a
  // value above 1e-10 does.
  if (hasReserved(filer) && (!readDouble(filer, reserved) || std::fabs(reserved) > 1e-10)) return eMakeMeProxy;
  arc.set(c, normal, ref, radius, start, end);
  return eOk;
}
void ZaGeDxfIO::outFields(ZaDbDxfFiler* filer, const ZaGeCircArc3d& arc) {
  filer->wrPoint3d(10, arc.center(), -1);
  filer->wrVector3d(10, arc.normal(), -1);
  filer->wrVector3d(10, arc.refVec(), -1);
  // Radius, start angle and end angle in the order in which readArcCore takes them.
  for (double d : {arc.radius(), arc.startAng(), arc.endAng()}) filer->wrDouble(40, d, -1);
  if (hasReserved(filer)) filer->wrDouble(40, 0.0, -1);
}

ZaResult ZaGeDxfIO::inFields(ZaDbDxfFiler* filer, ZaGeEllipArc3d& arc) {
  ZaGePoint3d c;
  ZaGeVector3d major, minor;
  double radii[2] = {0, 0}, start = 0, end = 0;
  if (!readArcCore(filer, c, major, minor, radii, 2, start, end)) return eMakeMeProxy;
  if (hasReserved(filer)) {
    if (filer->atEOF()) return eMakeMeProxy;
    const int code = filer->nextItem();
    // The elliptical arc may lack its reserved group. A 290, the code with which loadGeCurve3d
    // starts a curve, then belongs to the next record and is pushed back for its reader. Another
    // code, or a 40 whose value is not 0 within 1e-10, is refused.
    if (code == 290) filer->pushBackItem();
    else if (code != 40 || std::fabs(filer->rdDouble()) > 1e-10) return eMakeMeProxy;
  }
  arc.set(c, major, minor, radii[0], radii[1], start, end);
  return eOk;
}
void ZaGeDxfIO::outFields(ZaDbDxfFiler* filer, const ZaGeEllipArc3d& arc) {
  filer->wrPoint3d(10, arc.center(), -1);
  filer->wrVector3d(10, arc.majorAxis(), -1);
  filer->wrVector3d(10, arc.minorAxis(), -1);
  // Both radii come before the angles, as the reader takes all radii in one loop.
  for (double d : {arc.majorRadius(), arc.minorRadius(), arc.startAng(), arc.endAng()}) filer->wrDouble(40, d, -1);
  if (hasReserved(filer)) filer->wrDouble(40, 0.0, -1);
}

ZaResult ZaGeDxfIO::inFields(ZaDbDxfFiler* filer, ZaGeNurbCurve3d& curve) {
  if (!next(filer, 70)) return eMakeMeProxy;
  const bool evalMode = filer->rdInt16() != 0;
  // The second flag is written as 0, and a record with another value is refused.
  if (!next(filer, 70) || filer->rdInt16() != 0) return eMakeMeProxy;
  std::int32_t degree = 0, count = 0, grow = 0, knotGrow = 0;
  double tol = 0;
  // The growth step of the knots gets a variable of its own, because count and grow are reused for
  // the weights and points and each later step is compared with this one.
  if (!readInt(filer, degree) || !readDouble(filer, tol) || !readHead(filer, count, knotGrow)) return eMakeMeProxy;
  ZaGeKnotVector knots(tol);
  // The array grows as knots arrive and nothing is reserved from the count, so a count larger than
  // the data fails at the first absent group.
  for (std::int32_t i = 0; i < count; ++i) {
    double k = 0;
    if (!readDouble(filer, k)) return eMakeMeProxy;
    knots.append(k);
  }
  // From here count means the number of weights; 0 is valid and goes straight on to the points.
  if (!readHead(filer, count, grow) || grow != knotGrow) return eMakeMeProxy;
  ZaGeDoubleArray weights;
  for (std::int32_t i = 0; i < count; ++i) {
    double w = 0;
    if (!readDouble(filer, w)) return eMakeMeProxy;
    weights.append(w);
  }
  if (!readHead(filer, count, grow) || grow != knotGrow) return eMakeMeProxy;
  ZaGePoint3dArray points;
  for (std::int32_t i = 0; i < count; ++i) {
    ZaGePoint3d p;
    if (!readPoint(filer, p)) return eMakeMeProxy;
    points.append(p);
  }
  // The curve is set after the last point, so a failure in one of the arrays leaves it unchanged.
  curve.set(degree, knots, points, weights, false);
  curve.setEvalMode(evalMode);
  return eOk;
}

void ZaGeDxfIO::outFields(ZaDbDxfFiler* filer, const ZaGeNurbCurve3d& curve) {
  int degree = 0;
  bool rational = false, periodic = false;
  ZaGeKnotVector knots;
  ZaGePoint3dArray points;
  ZaGeDoubleArray weights;
  curve.getDefinitionData(degree, rational, periodic, knots, points, weights);
  // The two flags share code 70, and the reader tells them apart by order: the evaluation mode
  // first, then the constant 0.
  filer->wrInt16(70, curve.evalMode() ? 1 : 0);
  filer->wrInt16(70, 0);
  filer->wrInt32(90, degree);
  filer->wrDouble(40, knots.tolerance(), -1);
  // Each head stands right before its array, and all three carry the same growth step, which the
  // reader insists on.
  writeHead(filer, knots.length());
  for (int i = 0; i < knots.length(); ++i) filer->wrDouble(40, knots[i], -1);
  writeHead(filer, std::int32_t(weights.length()));
  for (unsigned i = 0; i < weights.length(); ++i) filer->wrDouble(40, weights[i], -1);
  writeHead(filer, std::int32_t(points.length()));
  for (unsigned i = 0; i < points.length(); ++i) filer->wrPoint3d(10, points[i], -1);
}

namespace ZaGeDxfIODetail {
// The shared pointer owns the curve from the start, so a failed or interrupted read does not leak
// it. The target then points to a curve still in its default state, which makes the returned
// result the thing to test.
template <class T>
ZaResult loadInto(ZaDbDxfFiler* filer, ZaSharedPtr<ZaGeCurve3d>& target) {
  T* curve = new T;
  target = ZaSharedPtr<ZaGeCurve3d>(curve);
  return ZaGeDxfIO::inFields(filer, *curve);
}
}  // namespace ZaGeDxfIODetail

// Unlike the DWG loader, this one can fail on the flag itself, when the next group is not a 290.
// The pointer is reset once the flag says that a curve follows.
ZaResult ZaGeDxfIO::loadGeCurve3d(ZaDbDxfFiler* filer, ZaSharedPtr<ZaGeCurve3d>& curve) {
  if (!next(filer, 290)) return eMakeMeProxy;
  if (!filer->rdBool()) return eOk;
  curve = ZaSharedPtr<ZaGeCurve3d>();
  if (!next(filer, 90)) return eMakeMeProxy;
  switch (filer->rdUInt32()) {
    case ZaGe::kCircArc3d: return loadInto<ZaGeCircArc3d>(filer, curve);
    case ZaGe::kEllipArc3d: return loadInto<ZaGeEllipArc3d>(filer, curve);
    case ZaGe::kLineSeg3d: return loadInto<ZaGeLineSeg3d>(filer, curve);
    case ZaGe::kNurbCurve3d: return loadInto<ZaGeNurbCurve3d>(filer, curve);
    default: return eMakeMeProxy;
  }
}

// A null pointer is a valid value and takes one group, the flag with false. For a curve the type
// number must come before its data, as the loader needs it to choose the class.
void ZaGeDxfIO::writeGeCurve3d(ZaDbDxfFiler* filer, const ZaSharedPtr<ZaGeCurve3d>& curve) {
  filer->wrBool(290, !curve.isNull());
  if (curve.isNull()) return;
  const ZaGe::EntityId kind = curve->type();
  filer->wrUInt32(90, std::uint32_t(kind));
  switch (kind) {
    case ZaGe::kCircArc3d: outFields(filer, static_cast<const ZaGeCircArc3d&>(*curve)); return;
    case ZaGe::kEllipArc3d: outFields(filer, static_cast<const ZaGeEllipArc3d&>(*curve)); return;
    case ZaGe::kLineSeg3d: outFields(filer, static_cast<const ZaGeLineSeg3d&>(*curve)); return;
    case ZaGe::kNurbCurve3d: outFields(filer, static_cast<const ZaGeNurbCurve3d&>(*curve)); return;
    // Infinite lines end up here too: they have their own outFields, but no case in this switch or
    // in the loader's.
    default: throw ZaError(eNotImplementedYet);
  }
}
