// The generic projection of a point onto a curve: the closest point of any
// 3D curve, found through its evaluator alone.
#pragma once

#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector2d.h"

class ZaGeCurve3d;
class ZaGeInterval;

/// MINIMAL VERSION: the curve forms only, searched by sampling and a
/// safeguarded Newton refinement (no control-polygon bounds). The search
/// covers `range` (the curve's interval when null): a bounded range in 64
/// equal steps; a periodic curve over one period where the range is open;
/// an open side of any other curve at parameters 2^-6 .. 2^60 away from the
/// finite end (or from 0). Every loop has a fixed limit, so non-finite input
/// ends with a non-finite answer, never a hang. Errors of the curve's own
/// queries (isPeriodic, evaluate) pass through.
class ZaGeProjectionUtils {
 public:
  /// The closest point of the curve to `point` within the range, its
  /// parameter written to `param`. `relaxed` (a looser bound in a full
  /// search) does not change this search.
  static ZaGePoint3d closestPointToGeneric(const ZaGeCurve3d& curve, const ZaGePoint3d& point, double& param,
                                           const ZaGeInterval* range, bool relaxed, const ZaGeTol& tol);
  /// The parameter of the closest point (the relaxed search).
  static double paramOfGeneric(const ZaGeCurve3d& curve, const ZaGePoint3d& point, const ZaGeInterval* range,
                               const ZaGeTol& tol);
  /// paramOfGeneric, and whether the closest point lies strictly within
  /// equalPoint of `point`.
  static bool isOnGeneric(const ZaGeCurve3d& curve, const ZaGePoint3d& point, double& param,
                          const ZaGeInterval* range, const ZaGeTol& tol);
  /// The angle in [start, end] of the point of the ellipse
  /// (axes.x cos t, axes.y sin t) nearest to `point`. Stateless; no failure
  /// is reported (a zero semi-axis is the caller's to avoid).
  static double findEllipseClosestPoint(const ZaGeVector2d& axes, const ZaGeVector2d& point, double start,
                                        double end);
};
