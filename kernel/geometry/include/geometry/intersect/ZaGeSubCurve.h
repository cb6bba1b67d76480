// Pieces of a 3D curve for subdivision searches: pre-curves (a parameter
// range with a box, one per knot span of a NURBS curve), sub-curves (a range
// with, for NURBS curves, the control points cut exactly to it) and the
// separation test of two sub-curves by their control points.
#pragma once

#include "runtime/base/ZaArray.h"
#include "geometry/intersect/ZaGeBoundingCone.h"
#include "geometry/basics/ZaGeArrayView.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/nurbs/ZaGeLightNurbCurve.h"

class ZaGeAllocator;
class ZaGeCurve3d;
class ZaGeTol;

/// A piece of a curve with a box that contains it.
struct ZaGePreCurve {
  ZaGeRange range;
  ZaGeExtents3d box;

  /// Appends the pieces of `range`: one per knot span met by at least tol
  /// for a NURBS curve (boxed by the span's control points), otherwise the
  /// whole range boxed by the curve's extents.
  static void breakOnInterval(const ZaGeCurve3d& curve, const ZaGeRange& range, ZaArray<ZaGePreCurve>& out,
                              double tol);
};

/// A piece of a curve over `range`. A NURBS curve's piece carries a light
/// copy cut to the range (arrays from the allocator given to `create` or to
/// the splits, which outlive the piece); other kinds ask the curve itself.
/// Every operation takes the curve the piece was made from.
class ZaGeSubCurve {
 public:
  ZaGeLightNurbCurve light;
  ZaGeRange range;

  ZaGeSubCurve() = default;
  ZaGeSubCurve(ZaGeSubCurve&&) = default;
  ZaGeSubCurve& operator=(ZaGeSubCurve&&) = default;

  /// Throws ZaError(eInvalidInput) when a NURBS curve cannot be cut.
  static ZaGeSubCurve create(const ZaGeCurve3d& curve, const ZaGeRange& range, ZaGeAllocator& alloc);
  static ZaGeSubCurve create(const ZaGeCurve3d& curve, const ZaGePreCurve& pre, ZaGeAllocator& alloc) {
    return create(curve, pre.range, alloc);
  }

  bool hasLight() const { return light.knots.ptr != nullptr; }
  bool isAlive(double tol) const { return range.upper - range.lower > tol; }
  ZaGeExtents3d bounds(const ZaGeCurve3d& curve) const;
  /// The control points (NURBS) or the bounding points of lines and arcs
  /// (room taken from the allocator); false for other kinds.
  bool boundingPoints(const ZaGeCurve3d& curve, ZaGeArrayView<const ZaGePoint3d>& points,
                      ZaGeAllocator& alloc) const;
  /// The cone of the chords of the bounding points; false (cone reset)
  /// when there are none.
  bool tangentCone(const ZaGeCurve3d& curve, ZaGeBoundingCone& cone, ZaGeAllocator& alloc, double tol) const;
  double lengthApprox(const ZaGeCurve3d& curve) const;
  ZaGePoint3d endPoint(const ZaGeCurve3d& curve, unsigned end) const;
  /// Point and first derivative; false outside the range widened by tol.
  bool evaluate(const ZaGeCurve3d& curve, double t, ZaGePoint3d& point, ZaGeVector3d& derivative,
                double tol) const;
  /// The parameter of the piece nearest to the point, written to t; true
  /// when the point lies within the equal-point tolerance of the piece.
  bool parametrize(const ZaGeCurve3d& curve, const ZaGePoint3d& point, const ZaGeTol& tol, double& t) const;
  /// t snapped to a knot of the light copy nearby.
  double stabilizeParam(double t) const;
  /// Bits of the result: 1 the first piece is not empty, 2 the second.
  unsigned splitAt(double t, ZaGeSubCurve& first, ZaGeSubCurve& second, ZaGeAllocator& alloc, double tol) const;
  /// The parts before and after `removed`; result bits as splitAt.
  unsigned splitBy(const ZaGeRange& removed, ZaGeSubCurve& before, ZaGeSubCurve& after, ZaGeAllocator& alloc,
                   double tol) const;
  /// 1 when the pieces trace the same geometry in the same sense, -1 in the
  /// opposite sense, 0 when they differ (samples projected both ways).
  static int areSameGeom(const ZaGeSubCurve& a, const ZaGeCurve3d& curveA, const ZaGeSubCurve& b,
                         const ZaGeCurve3d& curveB, const ZaGeTol& tol, double paramTol, unsigned samples,
                         bool checkEnds);
};

class ZaGeSubdivisionUtils {
 public:
  /// Whether a plane puts a gap wider than the equal-point tolerance between
  /// the bounding points of the two pieces (false when it cannot tell).
  static bool areSeparableCurves(const ZaGeSubCurve& a, const ZaGeSubCurve& b, const ZaGeCurve3d& curveA,
                                 const ZaGeCurve3d& curveB, const ZaGeTol& tol, ZaGeAllocator& alloc);
};

/// A sub-curve with its box and the cone of its tangents, the piece of the
/// self-intersection search. The box starts empty and the cone reset.
struct ZaGeSubCurveEx {
  ZaGeSubCurve sub;
  ZaGeExtents3d box;
  ZaGeBoundingCone cone;

  ZaGeSubCurveEx() { cone.reset(); }
  /// The box of the piece and the cone of the chords of the curve's
  /// bounding points over its range; false when there are none.
  bool initBoxAndCone(const ZaGeCurve3d& curve, ZaGeAllocator& alloc, double tol);
  /// Whether the boxes are farther apart than the equal-point tolerance.
  bool isExtentsDisjoint(const ZaGeSubCurveEx& other, const ZaGeTol& tol) const;
};
