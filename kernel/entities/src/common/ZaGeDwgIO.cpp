// DWG records of geometry objects.
#include "entities/common/ZaGeDwgIO.h"

#include <algorithm>
#include <cmath>

#include "database/filing/ZaDbDwgFiler.h"
#include "runtime/rx/ZaError.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"

namespace ZaGeDwgIODetail {
// Reads and writes geometry as untagged DWG values, so every reader must follow its writer's order
// exactly. The readers collect values in locals and set the target at the end; a value that cannot
// be right gives eMakeMeProxy, with the target unchanged and the filer part-way through the
// record. Versions above kDHL_1024 carry one more double after circular and elliptical arcs,
// written as 0 and checked on reading. loadGeCurve3d and writeGeCurve3d wrap four of the curve
// kinds with a presence flag and a type number that select the matching pair.
bool hasReserved(const ZaDbDwgFiler* filer) { return filer->dwgVersion() > ZaDb::kDHL_1024; }
/// Reads the reserved value of newer files; false when it is not 0.
bool reservedZero(ZaDbDwgFiler* filer) { return !hasReserved(filer) || std::fabs(filer->rdDouble()) <= 1e-10; }

// The three numbers in front of each array of a NURBS record: the elements that follow, the
// allocated length and the growth step.
struct ArrayHead {
  std::int32_t count = 0, length = 0, grow = 0;
};
// Takes the numbers as they come; the caller must pass them to headValid before using the count.
ArrayHead readHead(ZaDbDwgFiler* filer) {
  ArrayHead h;
  h.count = filer->rdInt32();
  h.length = filer->rdInt32();
  h.grow = filer->rdInt32();
  return h;
}
// The count also stands for the allocated length, so 5 knots give 5, 5, 8. That meets headValid,
// and the constant step meets the reader's demand that all three arrays have the same one.
void writeHead(ZaDbDwgFiler* filer, std::int32_t count) {
  filer->wrInt32(count);
  filer->wrInt32(count);
  filer->wrInt32(8);
}
// An empty array with 0 and 0 passes; a count of 5 with a length of 4, or a negative count, does
// not. The growth step is left to the NURBS reader, which compares it between arrays.
bool headValid(const ArrayHead& h) { return h.count >= 0 && h.count <= h.length; }
}  // namespace ZaGeDwgIODetail

using namespace ZaGeDwgIODetail;

// Goes row by row through a local matrix, so the caller's matrix changes only when all 16 values
// are in.
ZaResult ZaGeDwgIO::inFields(ZaDbDwgFiler* filer, ZaGeMatrix3d& matrix) {
  ZaGeMatrix3d m;
  for (unsigned r = 0; r < 4; ++r)
    for (unsigned c = 0; c < 4; ++c) m[r][c] = filer->rdDouble();
  matrix = m;
  return eOk;
}
// Sixteen doubles, row by row, the same for every file version.
void ZaGeDwgIO::outFields(ZaDbDwgFiler* filer, const ZaGeMatrix3d& matrix) {
  for (unsigned r = 0; r < 4; ++r)
    for (unsigned c = 0; c < 4; ++c) filer->wrDouble(matrix[r][c]);
}

// The second triple is the vector from start to end, not the end point. With start (1,2,3) and
// vector (3,4,0) the segment ends at (4,6,3).
ZaResult ZaGeDwgIO::inFields(ZaDbDwgFiler* filer, ZaGeLineSeg3d& segment) {
  const ZaGePoint3d start = filer->rdPoint3d();
  const ZaGeVector3d v = filer->rdVector3d();
  segment.set(start, start + v);
  return eOk;
}
// Subtracts the points to get the vector that inFields adds back; writing the end point itself
// would move the end of the segment on loading.
void ZaGeDwgIO::outFields(ZaDbDwgFiler* filer, const ZaGeLineSeg3d& segment) {
  filer->wrPoint3d(segment.startPoint());
  filer->wrVector3d(segment.endPoint() - segment.startPoint());
}

// A point and a direction, accepted as read. Infinite lines have no case in loadGeCurve3d, so this
// pair serves direct calls.
ZaResult ZaGeDwgIO::inFields(ZaDbDwgFiler* filer, ZaGeLine3d& line) {
  const ZaGePoint3d p = filer->rdPoint3d();
  const ZaGeVector3d d = filer->rdVector3d();
  line = ZaGeLine3d(p, d);
  return eOk;
}
void ZaGeDwgIO::outFields(ZaDbDwgFiler* filer, const ZaGeLine3d& line) {
  filer->wrPoint3d(line.pointOnLine());
  filer->wrVector3d(line.direction());
}

ZaResult ZaGeDwgIO::inFields(ZaDbDwgFiler* filer, ZaGeCircArc3d& arc) {
  const ZaGePoint3d center = filer->rdPoint3d();
  const ZaGeVector3d normal = filer->rdVector3d(), ref = filer->rdVector3d();
  const double radius = filer->rdDouble();
  // Written as a negated comparison so that NaN is refused along with zero and negative radii.
  if (!(radius > 0.0)) return eMakeMeProxy;
  const double start = filer->rdDouble(), end = filer->rdDouble();
  // The reserved value is the last of the record and is read before arc.set, so a wrong one leaves
  // the arc as it was.
  if (!reservedZero(filer)) return eMakeMeProxy;
  arc.set(center, normal, ref, radius, start, end);
  return eOk;
}
void ZaGeDwgIO::outFields(ZaDbDwgFiler* filer, const ZaGeCircArc3d& arc) {
  filer->wrPoint3d(arc.center());
  filer->wrVector3d(arc.normal());
  filer->wrVector3d(arc.refVec());
  filer->wrDouble(arc.radius());
  filer->wrDouble(arc.startAng());
  filer->wrDouble(arc.endAng());
  // Depends on the filer's version just as the reader does; writing it for an older version would
  // push the values that follow out of place.
  if (hasReserved(filer)) filer->wrDouble(0.0);
}

// Each radius is checked as soon as it is read, so a bad major radius stops the read before the
// minor one is taken. Their relative size is not checked here.
ZaResult ZaGeDwgIO::inFields(ZaDbDwgFiler* filer, ZaGeEllipArc3d& arc) {
  const ZaGePoint3d center = filer->rdPoint3d();
  const ZaGeVector3d major = filer->rdVector3d(), minor = filer->rdVector3d();
  const double majorRadius = filer->rdDouble();
  if (!(majorRadius > 0.0)) return eMakeMeProxy;
  const double minorRadius = filer->rdDouble();
  if (!(minorRadius > 0.0)) return eMakeMeProxy;
  const double start = filer->rdDouble(), end = filer->rdDouble();
  if (!reservedZero(filer)) return eMakeMeProxy;
  arc.set(center, major, minor, majorRadius, minorRadius, start, end);
  return eOk;
}
void ZaGeDwgIO::outFields(ZaDbDwgFiler* filer, const ZaGeEllipArc3d& arc) {
  filer->wrPoint3d(arc.center());
  filer->wrVector3d(arc.majorAxis());
  filer->wrVector3d(arc.minorAxis());
  filer->wrDouble(arc.majorRadius());
  filer->wrDouble(arc.minorRadius());
  filer->wrDouble(arc.startAng());
  filer->wrDouble(arc.endAng());
  if (hasReserved(filer)) filer->wrDouble(0.0);
}

ZaResult ZaGeDwgIO::inFields(ZaDbDwgFiler* filer, ZaGeNurbCurve3d& curve) {
  const bool evalMode = filer->rdBool();
  // The writer puts false here; a record with true is refused.
  if (filer->rdBool()) return eMakeMeProxy;
  const std::int32_t degree = filer->rdInt32();
  const double knotTol = filer->rdDouble();
  const ArrayHead k = readHead(filer);
  if (!headValid(k)) return eMakeMeProxy;
  ZaGeKnotVector knots(knotTol);
  // The cap limits the memory set aside up front and not the number of knots read: a count of
  // 1000000 reserves 65535 and lets append grow the rest.
  knots.getArray().setPhysicalLength(unsigned(std::min(k.count, 65535)));
  for (std::int32_t i = 0; i < k.count; ++i) knots.append(filer->rdDouble());
  const ArrayHead w = readHead(filer);
  // The weights must have the growth step of the knots, as must the points below. A weight count
  // of 0 is accepted.
  if (!headValid(w) || w.grow != k.grow) return eMakeMeProxy;
  ZaGeDoubleArray weights;
  weights.setPhysicalLength(unsigned(std::min(w.count, 65535)));
  for (std::int32_t i = 0; i < w.count; ++i) weights.append(filer->rdDouble());
  const ArrayHead c = readHead(filer);
  if (!headValid(c) || c.grow != k.grow) return eMakeMeProxy;
  ZaGePoint3dArray points;
  points.setPhysicalLength(unsigned(std::min(c.count, 65535)));
  for (std::int32_t i = 0; i < c.count; ++i) points.append(filer->rdPoint3d());
  // Reached once all three arrays are complete, so a refused head leaves the curve as it was. The
  // evaluation mode was read first but is applied last, to the new definition.
  curve.set(degree, knots, points, weights, false);
  curve.setEvalMode(evalMode);
  return eOk;
}

void ZaGeDwgIO::outFields(ZaDbDwgFiler* filer, const ZaGeNurbCurve3d& curve) {
  int degree = 0;
  bool rational = false, periodic = false;
  ZaGeKnotVector knots;
  ZaGePoint3dArray points;
  ZaGeDoubleArray weights;
  curve.getDefinitionData(degree, rational, periodic, knots, points, weights);
  filer->wrBool(curve.evalMode());
  filer->wrBool(false);
  filer->wrInt32(degree);
  filer->wrDouble(knots.tolerance());
  // Knots, weights and points each follow their own head, in the order in which the reader asks
  // for them.
  writeHead(filer, knots.length());
  for (int i = 0; i < knots.length(); ++i) filer->wrDouble(knots[i]);
  writeHead(filer, std::int32_t(weights.length()));
  for (unsigned i = 0; i < weights.length(); ++i) filer->wrDouble(weights[i]);
  writeHead(filer, std::int32_t(points.length()));
  for (unsigned i = 0; i < points.length(); ++i) filer->wrPoint3d(points[i]);
}

namespace ZaGeDwgIODetail {
// Hands the new curve to the shared pointer before reading, so it is released even if the read
// throws. After eMakeMeProxy the target therefore holds a default curve, and callers must go by
// the result and not by the pointer.
template <class T>
ZaResult loadInto(ZaDbDwgFiler* filer, ZaSharedPtr<ZaGeCurve3d>& target) {
  T* curve = new T;
  target = ZaSharedPtr<ZaGeCurve3d>(curve);
  return ZaGeDwgIO::inFields(filer, *curve);
}
}  // namespace ZaGeDwgIODetail

// A false flag is a valid record of no curve: the result is eOk with a null pointer. An unknown
// type number gives eMakeMeProxy, also with a null pointer.
ZaResult ZaGeDwgIO::loadGeCurve3d(ZaDbDwgFiler* filer, ZaSharedPtr<ZaGeCurve3d>& curve) {
  curve = ZaSharedPtr<ZaGeCurve3d>();
  if (!filer->rdBool()) return eOk;
  switch (filer->rdInt32()) {
    case ZaGe::kCircArc3d: return loadInto<ZaGeCircArc3d>(filer, curve);
    case ZaGe::kEllipArc3d: return loadInto<ZaGeEllipArc3d>(filer, curve);
    case ZaGe::kLineSeg3d: return loadInto<ZaGeLineSeg3d>(filer, curve);
    case ZaGe::kNurbCurve3d: return loadInto<ZaGeNurbCurve3d>(filer, curve);
    default: return eMakeMeProxy;
  }
}

void ZaGeDwgIO::writeGeCurve3d(ZaDbDwgFiler* filer, const ZaSharedPtr<ZaGeCurve3d>& curve) {
  filer->wrBool(!curve.isNull());
  if (curve.isNull()) return;
  // The type number chooses the static_cast below as well as the reader on loading, so a new kind
  // needs a case in both switches.
  const ZaGe::EntityId kind = curve->type();
  filer->wrInt32(std::int32_t(kind));
  switch (kind) {
    case ZaGe::kCircArc3d: outFields(filer, static_cast<const ZaGeCircArc3d&>(*curve)); return;
    case ZaGe::kEllipArc3d: outFields(filer, static_cast<const ZaGeEllipArc3d&>(*curve)); return;
    case ZaGe::kLineSeg3d: outFields(filer, static_cast<const ZaGeLineSeg3d&>(*curve)); return;
    case ZaGe::kNurbCurve3d: outFields(filer, static_cast<const ZaGeNurbCurve3d&>(*curve)); return;
    // A curve of another kind cannot be stored, and the exception tells the caller so instead of
    // leaving the record without its data.
    default: throw ZaError(eNotImplementedYet);
  }
}
