// Bounding control points of curve pieces with room from an allocator:
// lines and arcs as before, NURBS pieces cut to the range, polyline pieces.
#include <new>

#include "geometry/basics/ZaGeAllocator.h"
#include "geometry/arcs/ZaGeAnalyticalUtils.h"
#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/nurbs/ZaGeLightNurbCurve.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/polylines/ZaGePolyline3d.h"

namespace za_ge_analytical_cp_detail {

// Builds the points in raw allocator memory with placement new. The storage belongs to the
// allocator, so callers must not delete it.
ZaGePoint3d* cpTakePoints(ZaGeAllocator& alloc, unsigned count) {
  auto* p = static_cast<ZaGePoint3d*>(alloc.alloc1(count * sizeof(ZaGePoint3d)));
  for (unsigned i = 0; i < count; ++i) new (p + i) ZaGePoint3d();
  return p;
}

bool cpOfNurbs(const ZaGeNurbCurve3d& curve, const ZaGeRange& range, ZaGeArrayView<ZaGePoint3d>& points,
                        ZaGeAllocator& alloc) {
  ZaGeLightNurbCurve whole, piece;
  whole.borrowFrom(curve);
  if (!whole.cutInterval(range, piece, alloc, 1e-9) || piece.points.count == 0) return false;
  // The piece's positions are copied into an array of their own for the caller; weights are not
  // passed on.
  ZaGePoint3d* out = cpTakePoints(alloc, piece.points.count);
  for (unsigned i = 0; i < piece.points.count; ++i) out[i] = piece.points[i];
  points = ZaGeArrayView<ZaGePoint3d>(out, piece.points.count);
  return true;
}

bool cpOfPolyline(const ZaGePolyline3d& curve, const ZaGeRange& range, ZaGeArrayView<ZaGePoint3d>& points,
                           ZaGeAllocator& alloc) {
  const ZaGeKnotVector& k = curve.knots();
  const double tk = k.tolerance();
  int first = 0, last = k.length() - 1;
  while (first < k.length() && !(k[first] > range.lower + tk)) ++first;
  while (last >= 0 && !(k[last] < range.upper - tk)) --last;
  // Counts the knots inside the range by more than the tolerance, so a vertex at a range end is
  // not repeated. For knots 0, 1, 2, 3 and the range [0.5, 2.5], first is 1 and last is 2, giving
  // 4 points in all. For [1.2, 1.8] last falls below first, and just the two range ends remain.
  const int inner = last >= first ? last - first + 1 : 0;
  ZaGePoint3d* out = cpTakePoints(alloc, unsigned(inner + 2));
  out[0] = curve.evalPoint(range.lower);
  // Knot indices are used directly as fit point indices, so this relies on the two running in
  // step.
  for (int i = 0; i < inner; ++i) out[i + 1] = curve.fitPointAt(first + i);
  out[inner + 1] = curve.evalPoint(range.upper);
  points = ZaGeArrayView<ZaGePoint3d>(out, unsigned(inner + 2));
  return true;
}

}  // namespace za_ge_analytical_cp_detail

using namespace za_ge_analytical_cp_detail;

bool ZaGeAnalyticalUtils::getControlPoints(const ZaGeCurve3d& curve, const ZaGeRange& range,
                                           ZaGeArrayView<ZaGePoint3d>& points, ZaGeAllocator& alloc) {
  const ZaGe::EntityId kind = curve.type();
  if (kind == ZaGe::kNurbCurve3d) {
    return cpOfNurbs(static_cast<const ZaGeNurbCurve3d&>(curve), range, points, alloc);
  }
  if (kind == ZaGe::kPolyline3d) {
    return cpOfPolyline(static_cast<const ZaGePolyline3d&>(curve), range, points, alloc);
  }
  // Nine points are the largest need of the overload called next: four arc pieces with shared
  // joints.
  ZaGeArrayView<ZaGePoint3d> room(cpTakePoints(alloc, 9), 9);
  if (!getControlPoints(curve, range, room)) return false;
  // The caller's view is replaced only on success, and the count now tells how many points were
  // written.
  points = room;
  return true;
}
