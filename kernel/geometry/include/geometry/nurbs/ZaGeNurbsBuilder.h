// Exact NURBS forms of straight segments, polylines, ellipses, circles and
// elliptical arcs, the middle control point of a rational quadratic arc
// span, and the cubic Bezier span through two points with end tangents.
#pragma once

#include "geometry/basics/ZaGeDoubleArray.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeTol.h"

class ZaGeCurve2d;
class ZaGeCurve3d;
class ZaGeInterval;
class ZaGeNurbCurve2d;
class ZaGeNurbCurve3d;

/// Static constructions of NURBS curves. Results are new curves owned by the
/// caller, stored through the out parameter; a false result leaves the out
/// parameters as they were. Every knot vector made here carries
/// ZaGeKnotVector::globalKnotTolerance.
class ZaGeNurbsBuilder {
 public:
  /// Degree 1 over [startParam, endParam]; nothing is checked. Always true.
  static bool createLineSegment3d(const ZaGePoint3d& start, const ZaGePoint3d& end, ZaGeNurbCurve3d*& out,
                                  double startParam = 0.0, double endParam = 1.0);
  /// Degree 1 through the vertices with chord-length knots; false for fewer
  /// than 2 vertices.
  static bool createPolyline3d(const ZaGePoint3dArray& vertices, ZaGeNurbCurve3d*& out, bool periodic,
                               const ZaGeTol& tol);
  /// The intersection of the end tangents; the chord midpoint when the chord
  /// is shorter than tol.equalVector() or the tangents are parallel.
  static ZaGePoint3d getSplineArcMidControlPoint(const ZaGePoint3d& p0, const ZaGePoint3d& p1,
                                                 const ZaGeVector3d& t0, const ZaGeVector3d& t1,
                                                 const ZaGeTol& tol);
  /// The rational quadratic form of the arc of center + cos a * major + sin a
  /// * minor over [startAngle, endAngle]; false when start exceeds end.
  static bool createEllipticalArc3d(const ZaGePoint3d& center, const ZaGeVector3d& major, const ZaGeVector3d& minor,
                                    double startAngle, double endAngle, int& degree, ZaGeDoubleArray& knots,
                                    ZaGePoint3dArray& controlPoints, ZaGeDoubleArray& weights, bool& closed,
                                    const ZaGeTol& tol, int minSpans = 1);
  /// The curve form of the rational arc. The non-rational interpolation
  /// (interpolate set) is not available: it reports eNotImplementedYet
  /// through the error hook and returns false.
  static bool createEllipticalArc3d(const ZaGePoint3d& center, const ZaGeVector3d& major, const ZaGeVector3d& minor,
                                    double startAngle, double endAngle, ZaGeNurbCurve3d*& out, const ZaGeTol& tol,
                                    bool interpolate = false, int minSpans = 1);
  /// The full ellipse: degree 2, 9 control points, knots over [0, 2 pi]. Always true.
  static bool createEllipse3d(const ZaGePoint3d& center, const ZaGeVector3d& major, const ZaGeVector3d& minor,
                              ZaGeNurbCurve3d*& out, const ZaGeTol& tol);
  static bool createCircle3d(const ZaGePoint3d& center, const ZaGeVector3d& normal, double radius,
                             ZaGeNurbCurve3d*& out, const ZaGeTol& tol);
  /// Points P0, P0 + L/3 T0, P1 - L/3 T1, P1 (L the interval length, -1 when
  /// unbounded); four copies of each interval bound are added around `knots`.
  static void createCubicBezierCurve(const ZaGePoint3d& p0, const ZaGePoint3d& p1, const ZaGeVector3d& t0,
                                     const ZaGeVector3d& t1, const ZaGeInterval& interval, ZaGeKnotVector& knots,
                                     ZaGePoint3dArray& points);

  /// A new NURBS curve (owned by the caller) for `curve` over `interval`
  /// cut to the curve's own: a copy of a NURBS curve with that interval, the
  /// exact forms of segments, polylines, arcs (rational, in the angle; with
  /// `sameParametrization` an interpolation in the arc's own parameter) and
  /// composites of these (pieces joined), and for every other kind the
  /// Hermite interpolation within tol.equalPoint. Null for a null curve,
  /// ranges that do not meet or a failed interpolation. A 3D composite asked
  /// for more than its own interval throws ZaError(eNotImplementedYet).
  static ZaGeNurbCurve3d* convert(const ZaGeCurve3d* curve, const ZaGeInterval& interval, const ZaGeTol& tol,
                                  bool sameParametrization);
  static ZaGeNurbCurve3d* convert(const ZaGeCurve3d* curve, const ZaGeTol& tol, bool sameParametrization);
  /// The 2D forms: a 2D NURBS curve is copied and cut to the interval; other
  /// kinds go through their 3D form in z = 0.
  static ZaGeNurbCurve2d* convert(const ZaGeCurve2d* curve, const ZaGeInterval& interval, const ZaGeTol& tol,
                                  bool sameParametrization);
  static ZaGeNurbCurve2d* convert(const ZaGeCurve2d* curve, const ZaGeTol& tol, bool sameParametrization);
  /// The clamped cubic through points and first derivatives of the curve at
  /// parameters chosen adaptively over `interval` (an open side at the
  /// curve's bound, else at -+1e10), such that the result stays within
  /// tol.equalPoint of the curve at equal parameters. Null when the budget
  /// of spans runs out or a span gets too short without meeting the
  /// tolerance, unless `ignorePrecision` accepts such spans. The
  /// split-at-discontinuities request is not available and is ignored.
  static ZaGeNurbCurve3d* interpolate(const ZaGeCurve3d* curve, const ZaGeInterval& interval, const ZaGeTol& tol,
                                      bool splitAtDiscontinuities, bool ignorePrecision);
};
