// Closed-form extents and bounding control points of circular and
// elliptical arcs, and the open, closed and pole properties of surfaces.
#pragma once

#include "geometry/basics/ZaGe.h"
#include "geometry/basics/ZaGeArrayView.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeTol.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaGeInterval;
class ZaGeLine3d;
class ZaGeLineSeg3d;
class ZaGeSurfaceImpl;
class ZaGeAllocator;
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
  /// The same with room from the allocator (which owns the points), and
  /// further kinds: a NURBS curve gives the control points of its piece cut
  /// to the range, a polyline the range's end points with the vertices
  /// between them.
  static bool getControlPoints(const ZaGeCurve3d& curve, const ZaGeRange& range, ZaGeArrayView<ZaGePoint3d>& points,
                               ZaGeAllocator& alloc);
  /// The three bounding points of an arc of at most 0.55*pi; false for a
  /// longer arc or a view of at most two places.
  static bool getEllipArcControlPoints(const ZaGeRange& range, const ZaGePoint3d& center, const ZaGeVector3d& x,
                                       const ZaGeVector3d& y, ZaGeArrayView<ZaGePoint3d>& points);
  /// The line through the surface point at (param, 0) along the v
  /// derivative there (isConstU), or at (0, param) along the u derivative.
  static ZaGeLine3d* createIsoparamLine(const ZaGeSurfaceImpl& surface, bool isConstU, double param);
  /// The same point and direction as a segment whose parameter interval is
  /// `range`, so that its parameter is the surface's free parameter.
  static ZaGeLineSeg3d* createIsoparamLineseg(const ZaGeSurfaceImpl& surface, bool isConstU, double param,
                                              const ZaGeInterval& range);
  /// The properties of the surface in u (`propsU`) and v (`propsV`), judged
  /// from six samples along each boundary: open or closed (periodic when
  /// the derivatives across the seam agree) under tol, and the boundaries
  /// that collapse into a point under 1e-10. False, the outputs untouched,
  /// for a null surface or an envelope not bounded on all four sides.
  /// MINIMAL VERSION: the rational bit waits for the NURBS surface class
  /// and is never set.
  static bool calculateGeSurfaceProp(const ZaGeSurfaceImpl* surface, ZaGe::NurbSurfaceProperties& propsU,
                                     ZaGe::NurbSurfaceProperties& propsV, const ZaGeTol& tol);
};
