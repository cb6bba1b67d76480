// Bounding questions of the geometry library: boxes of point sets, ranges
// along directions, separation, cull bytes, polygon areas and small
// operations on parameter intervals and boxes; generic curve and surface
// extents and handedness by sampling.
#pragma once

#include "runtime/base/ZaArray.h"
#include "geometry/basics/ZaGeArrayView.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/basics/ZaGeMatrix2d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeUvBox.h"

class ZaGeCurve2d;
class ZaGeCurve2dImpl;
class ZaGeCurve3d;
class ZaGeCurve3dImpl;
class ZaGePlanarEnt;
class ZaGeSurface;
class ZaGeSurfaceImpl;

/// Static bounding helpers. A frame matrix maps a local frame to world
/// coordinates; point boxes take it as orthonormal. Degenerate input has a
/// defined answer (inverted boxes, empty ranges, zero bytes); the surface
/// operations report through ZaError or the error hook as each says.
class ZaGeBoundingUtils {
 public:
  /// Box of the points, in the frame when given. No points: min +DBL_MAX,
  /// max -DBL_MAX.
  static ZaGeExtents3d boundingBoxOfPoints(ZaGeArrayView<const ZaGePoint3d> points,
                                           const ZaGeMatrix3d* frame = nullptr);
  static ZaGeExtents3d boundingBoxOfPoints(ZaGeArrayView<const ZaGePoint3d> points, int start, int count,
                                           const ZaGeMatrix3d* frame = nullptr);
  static ZaGeExtents3d boundingBoxOfPoints(ZaGeMatrixView<const ZaGePoint3d> points, int rowStart,
                                           int colStart, int rowCount, int colCount,
                                           const ZaGeMatrix3d* frame = nullptr);
  static ZaGeExtents3d boundingBoxOfPoints(const ZaArray<ZaGePoint3d>& points,
                                           const ZaGeMatrix3d* frame = nullptr);
  static ZaGeExtents2d boundingBoxOfPoints2d(ZaGeArrayView<const ZaGePoint3d> points,
                                             const ZaGeMatrix3d* frame = nullptr);

  /// [min p.dir, max p.dir]; the empty range (1e100, -1e100) for no points.
  static ZaGeRange getRangeAlong(ZaGeArrayView<const ZaGePoint3d> points, const ZaGeVector3d& dir);
  /// Minimum of p.dir over a sub-block, 1e100 when it is empty.
  static double getMinAlong(ZaGeMatrixView<const ZaGePoint3d> points, int rowStart, int colStart,
                            int rowCount, int colCount, const ZaGeVector3d& dir);
  /// Largest distance from q to a point of the sub-block; 0 when empty.
  static double maxDistanceTo(ZaGeMatrixView<const ZaGePoint3d> points, int rowStart, int colStart,
                              int rowCount, int colCount, const ZaGePoint3d& q);
  /// Whether some direction puts a gap wider than tol between the sets.
  /// Either set empty: false.
  static bool arePointSetsSeparable(ZaGeArrayView<const ZaGePoint3d> a, ZaGeArrayView<const ZaGePoint3d> b,
                                    ZaGeArrayView<const ZaGeVector3d> dirs, double tol);

  /// One byte per point: bit set per side of the box the point lies beyond.
  static void computeBoxCullInfoForPoints(const ZaGePoint3d* points, int count, const ZaGeExtents3d& box,
                                          unsigned char* out);
  /// byte[i] = AND of bytes i .. i+window-1; the last window-1 bytes become 0.
  static void andCullInfoFixedWindow(unsigned char* bytes, int length, int window);
  static void andCullInfoSeparate(unsigned char* bytes, const unsigned char* other, int length);

  /// Half the shoelace sum; closes the polygon unless `closed` says the last
  /// point repeats the first. Positive counter-clockwise.
  static double calcPolygonSignedArea(ZaGeArrayView<const ZaGePoint2d> points, bool closed);

  /// max(0, larger lower - smaller upper).
  static double distanceBetweenIntervals(const ZaGeRange& a, const ZaGeRange& b);

  /// Chord sums over n equal parameter steps from range.lower to range.upper
  /// (n + 1 points); n < 1 gives 0. A reversed range walks backwards.
  static double lengthApproxCurve(const ZaGeCurve2d& curve, const ZaGeRange& range, int n);
  static double lengthApproxCurve(const ZaGeCurve2dImpl& curve, const ZaGeRange& range, int n);
  static double lengthApproxCurve(const ZaGeCurve3d& curve, const ZaGeRange& range, int n);
  static double lengthApproxCurve(const ZaGeCurve3dImpl& curve, const ZaGeRange& range, int n);
  /// The 3D chords of S(C(t)) over the curve's range.
  static double lengthApproxCurveOnSurf(const ZaGeCurve2d& uvCurve, const ZaGeSurface& surface,
                                        const ZaGeRange& range, int n);
  /// The 3D chords of S over the straight parameter segment from..to.
  static double distanceApproxOnSurf(const ZaGePoint2d& from, const ZaGePoint2d& to, const ZaGeSurface& surface,
                                     int n);
  /// The lengths along u and along v of that walk, each step averaging the
  /// two opposite sides of its parameter cell.
  static void distancesApproxOnSurfIso(const ZaGePoint2d& from, const ZaGePoint2d& to, const ZaGeSurface& surface,
                                       int n, double& uLength, double& vLength);

  /// Gaps in parameter space; 0 inside or overlapping.
  static double distanceToInterval(const ZaGeRange& range, double x);
  static double distanceToUvBox(const ZaGeRange& u, const ZaGeRange& v, const ZaGePoint2d& p);
  static double distanceToUvBoxLinf(const ZaGeRange& u, const ZaGeRange& v, const ZaGePoint2d& p);
  static double distanceBetweenUvBoxes(const ZaGeRange& u1, const ZaGeRange& v1, const ZaGeRange& u2,
                                       const ZaGeRange& v2);
  static double distanceBetweenUvBoxesLinf(const ZaGeRange& u1, const ZaGeRange& v1, const ZaGeRange& u2,
                                           const ZaGeRange& v2);
  /// Nearest and farthest distance from p to the box; the forms ending in 2
  /// give squares.
  static double minDistanceBetween2(const ZaGePoint2d& p, const ZaGeExtents2d& box);
  static double minDistanceBetween(const ZaGePoint2d& p, const ZaGeExtents2d& box);
  static double maxDistanceBetween2(const ZaGePoint2d& p, const ZaGeExtents2d& box);
  static double maxDistanceBetween(const ZaGePoint2d& p, const ZaGeExtents2d& box);

  /// Rough gaps measured along the geometry with two chord steps: for
  /// ordering candidates, not for measuring.
  static double distanceToIntervalOnCurve(const ZaGeRange& range, double t, const ZaGeCurve3d& curve);
  static double distanceBetweenIntervalsOnCurve(const ZaGeRange& a, const ZaGeRange& b, const ZaGeCurve3d& curve);
  static double distanceToUvBoxOnSurface(const ZaGeRange& u, const ZaGeRange& v, const ZaGePoint2d& p,
                                         const ZaGeSurface& surface);
  static double distanceBetweenUvBoxesOnSurface(const ZaGeRange& u1, const ZaGeRange& v1, const ZaGeRange& u2,
                                                const ZaGeRange& v2, const ZaGeSurface& surface);

  /// Unbounded sides take the reference's bound, else the given value.
  static void makeFinite(ZaGeInterval& interval, const ZaGeInterval& reference, double lower, double upper);
  static void makeFinite(ZaGeUvBox& box, const ZaGeUvBox& reference, double uLower, double uUpper,
                         double vLower, double vUpper);
  /// A bounded interval shorter than minLength widened to it inside domain.
  static ZaGeInterval thickenIntervalIfSingular(const ZaGeInterval& interval, const ZaGeInterval& domain,
                                                double minLength);
  static ZaGeUvBox thickenUvboxIfSingular(const ZaGeUvBox& box, const ZaGeUvBox& domain,
                                          const ZaGeVector2d& minLengths);
  /// The interval limited to `limits`; an unbounded interval gives `limits`.
  static ZaGeInterval clampInterval(const ZaGeInterval& interval, const ZaGeInterval& limits);
  static ZaGeUvBox clampUvBox(const ZaGeUvBox& box, const ZaGeUvBox& limits);

  /// Extents of the curve's samples (deviation 1e-5) over the request cut
  /// by the curve's interval, in the frame when given. On a periodic curve
  /// (ZaGePeriodUtils::isCurvePeriodic: arcs with 2*pi) a bounded request is
  /// first moved by whole periods next to the interval's middle. A request
  /// that misses the interval throws ZaError(eInvalidInput); a periodic
  /// curve whose period is not positive throws ZaError
  /// (eGeneralModelingFailure).
  static ZaGeExtents3d getGeomExtentsGeneric(const ZaGeCurve3dImpl& curve, const ZaGeInterval& range,
                                             const ZaGeMatrix3d* frame = nullptr);
  static ZaGeExtents3d getGeomExtentsGeneric(const ZaGeCurve3d& curve, const ZaGeInterval& range,
                                             const ZaGeMatrix3d* frame = nullptr);
  /// The 2D forms, with a 2D frame.
  static ZaGeExtents2d getGeomExtentsGeneric(const ZaGeCurve2dImpl& curve, const ZaGeInterval& range,
                                             const ZaGeMatrix2d* frame = nullptr);
  static ZaGeExtents2d getGeomExtentsGeneric(const ZaGeCurve2d& curve, const ZaGeInterval& range,
                                             const ZaGeMatrix2d* frame = nullptr);
  /// The parameter box that the 12 edges of `box` cut out of the plane; false,
  /// with `result` untouched, when the plane misses the box.
  static bool estimateUvBox(const ZaGePlanarEnt& plane, const ZaGeExtents3d& box, ZaGeUvBox& result,
                            const ZaGeTol& tol);
  /// Extents of the surface sampled on an 11 x 11 grid over the envelope cut
  /// by a bounded request, in the frame when given. In a periodic direction
  /// (ZaGePeriodUtils::isSurfacePeriodic with a positive period) the
  /// request may meet the envelope after a shift by whole periods. A request
  /// that misses the envelope throws ZaError(eInvalidInput).
  static ZaGeExtents3d getGeomExtentsGeneric(const ZaGeSurfaceImpl& surface, const ZaGeUvBox& box,
                                             const ZaGeMatrix3d* frame = nullptr);
  static ZaGeExtents3d getGeomExtentsGeneric(const ZaGeSurface& surface, const ZaGeUvBox& box,
                                             const ZaGeMatrix3d* frame = nullptr);
  /// Whether the normal points against Su x Sv at the best of five samples.
  static bool isLeftHandedGeneric(const ZaGeSurfaceImpl& surface);
  static bool isLeftHandedGeneric(const ZaGeSurface& surface);
};
