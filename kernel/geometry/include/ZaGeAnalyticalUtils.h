// Closed-form extents and bounding control points of circular and
// elliptical arcs.
#pragma once

#include "ZaGeArrayView.h"
#include "ZaGeExtents3d.h"
#include "ZaGePoint3d.h"
#include "ZaGeVector3d.h"

class ZaGeCurve3d;
class ZaGeMatrix3d;

/// Static functions only; none reports errors: too little room in a view
/// or a sweep beyond a limit gives false or an untouched view.
class ZaGeAnalyticalUtils {
 public:
  /// C + a cos(t) major + b sin(t) minor.
  static ZaGePoint3d evalEllipse(const ZaGePoint3d& center, const ZaGeVector3d& major, const ZaGeVector3d& minor,
                                 double a, double b, double angle);
  /// The exact axis-aligned box of the arc between the two angles, after
  /// `transform` when one is given (the axes need not stay perpendicular).
  static ZaGeExtents3d getEllipseGeomExtents(const ZaGePoint3d& center, const ZaGeVector3d& major,
                                             const ZaGeVector3d& minor, double a, double b, double start,
                                             double end, const ZaGeMatrix3d* transform = nullptr);
  /// The angles of P(t) = C + cos(t) X + sin(t) Y in [start, end] where a
  /// coordinate is extreme, after the two end angles; at most 8 values.
  /// A view with room for fewer than 8 is left untouched.
  static void getCircleGeomExtentsExtrema(const ZaGeVector3d& x, const ZaGeVector3d& y, double start, double end,
                                          ZaGeArrayView<double>& angles, const ZaGeMatrix3d* transform = nullptr);
  /// Bounding polygon of the arc over [range.lower, range.upper] split into
  /// 1 to 4 equal parts: 2m+1 points written to `points`, which must have
  /// room for 9; the count becomes 2m+1.
  static bool getArbitraryEllipArcControlPoints(const ZaGeRange& range, const ZaGePoint3d& center,
                                                const ZaGeVector3d& x, const ZaGeVector3d& y,
                                                ZaGeArrayView<ZaGePoint3d>& points);
  /// Bounding points of the piece [range.lower, range.upper] of a line,
  /// ray, segment (its two end points) or circular or elliptical arc (as
  /// getArbitraryEllipArcControlPoints). Minimal version: the points go
  /// into the caller's view (room for 9), and other kinds give false.
  static bool getControlPoints(const ZaGeCurve3d& curve, const ZaGeRange& range, ZaGeArrayView<ZaGePoint3d>& points);
  /// The three bounding points of an arc of at most 0.55*pi; false for a
  /// longer arc or a view of at most two places.
  static bool getEllipArcControlPoints(const ZaGeRange& range, const ZaGePoint3d& center, const ZaGeVector3d& x,
                                       const ZaGeVector3d& y, ZaGeArrayView<ZaGePoint3d>& points);
};
