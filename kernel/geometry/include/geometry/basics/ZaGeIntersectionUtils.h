// Closed-form intersections of lines with lines, planes and circles. The
// curve classes and the general intersectors call these for the cases that
// have a formula.
#pragma once

#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector2d.h"
#include "geometry/basics/ZaGeVector3d.h"

/// Stateless closed-form intersection routines. A line is a point and a
/// direction; a plane a point and a normal (or two axes whose cross product
/// is the normal). Unless a routine says otherwise, directions are expected
/// to be unit vectors. Tolerances: equalVector decides directions (parallel,
/// zero length), equalPoint decides distances. Nothing is allocated; several
/// results go to a caller's two-point array with a count, filled from index
/// 0. The routines throw nothing of their own; degenerate input is reported
/// through the return value and the flags.
class ZaGeIntersectionUtils {
 public:
  /// The crossing of two 2D lines. Parallel lines (|d1 x d2| within
  /// equalVector) give the coincident flag as the result (the second point
  /// within equalPoint of the first line) and leave `result` untouched.
  static bool intersectLines(const ZaGePoint2d& p1, const ZaGeVector2d& d1, const ZaGePoint2d& p2,
                             const ZaGeVector2d& d2, bool& coincident, ZaGePoint2d& result,
                             const ZaGeTol& tol = ZaGeContext::gTol);

  /// The meeting point of two 3D lines: the midpoint of their closest points
  /// when the lines come within equalPoint of each other; false for skew
  /// lines farther apart, `result` untouched. Parallel lines as in 2D.
  static bool intersectLines(const ZaGePoint3d& p1, const ZaGeVector3d& d1, const ZaGePoint3d& p2,
                             const ZaGeVector3d& d2, bool& coincident, ZaGePoint3d& result,
                             const ZaGeTol& tol = ZaGeContext::gTol);

  /// The crossing of a line with the plane (planePoint, planeNormal). A line
  /// parallel to the plane (|normal . direction| below equalVector) gives no
  /// point; the result is then the in-plane flag (the line point within
  /// equalPoint of the plane).
  static bool intersectLinePlane(const ZaGePoint3d& planePoint, const ZaGeVector3d& planeNormal,
                                 const ZaGePoint3d& linePoint, const ZaGeVector3d& lineDir,
                                 bool& lineInPlane, ZaGePoint3d& result,
                                 const ZaGeTol& tol = ZaGeContext::gTol);

  /// As the normal form, with normal = axis1 x axis2.
  static bool intersectLinePlane(const ZaGePoint3d& planePoint, const ZaGeVector3d& axis1,
                                 const ZaGeVector3d& axis2, const ZaGePoint3d& linePoint,
                                 const ZaGeVector3d& lineDir, bool& lineInPlane,
                                 ZaGePoint3d& result, const ZaGeTol& tol = ZaGeContext::gTol);

  /// The common line of two planes (point and normal each): true with a
  /// point of it (the midpoint of the feet of both plane points) and its unit
  /// direction n1 x n2 normalised. Parallel planes (|n1 x n2| within
  /// equalVector) give the coincident flag as the result (the second point
  /// within equalPoint of the first plane) and leave the outputs untouched.
  static bool intersectPlanes(const ZaGePoint3d& point1, const ZaGeVector3d& normal1,
                              const ZaGePoint3d& point2, const ZaGeVector3d& normal2,
                              bool& coincident, ZaGePoint3d& linePoint, ZaGeVector3d& lineDir,
                              const ZaGeTol& tol = ZaGeContext::gTol);

  /// The crossings of a 2D line (unit direction) with a circle: true with
  /// count 2, the points in the order of the line's direction (a tangent
  /// line gives two nearly equal points). When `tangentPoint` is given, the
  /// circle point whose tangent is parallel to the line and that lies within
  /// equalPoint of the line is written there and `tangent` set; a line that
  /// misses the circle by less than equalPoint then returns true with count
  /// 0. A zero direction (by ZaGeContext::gTol) returns false, with count 1
  /// and the line point when that point lies on the circle; `tangent` is
  /// then not written.
  static bool intersectLineCircle2d(const ZaGePoint2d& linePoint, const ZaGeVector2d& lineDir,
                                    const ZaGePoint2d& centre, double radius,
                                    ZaGePoint2d* tangentPoint, bool& tangent,
                                    ZaGePoint2d (&points)[2], int& count,
                                    const ZaGeTol& tol = ZaGeContext::gTol);

  /// The crossings of two full circles: count 0, 1 (touching within
  /// equalPoint) or 2. Circles with equal centres and radii set `coincident`
  /// and give count 0. False with count 0 when they do not meet.
  static bool intersectCircles(const ZaGePoint2d& center1, double radius1, const ZaGePoint2d& center2,
                               double radius2, ZaGePoint2d (&points)[2], int& count, bool& coincident,
                               const ZaGeTol& tol = ZaGeContext::gTol);

  /// The crossings of a 2D line (unit direction) with the full ellipse of
  /// centre, perpendicular unit axes, major radius and ratio major/minor:
  /// count 0, 1 (touching within equalPoint; written to `tangentPoint` when
  /// given, with `tangent` set) or 2, in the order of the line's direction.
  /// A zero radius or a non-finite ratio calls the error hook with
  /// eDegenerateGeometry and gives count 0.
  static bool intersectLineEllipse2d(const ZaGePoint2d& linePoint, const ZaGeVector2d& lineDir,
                                     const ZaGePoint2d& center, const ZaGeVector2d& majorAxis,
                                     const ZaGeVector2d& minorAxis, double majorRadius, double ratio,
                                     ZaGePoint2d* tangentPoint, bool& tangent, ZaGePoint2d (&points)[2],
                                     int& count, const ZaGeTol& tol = ZaGeContext::gTol);
};
