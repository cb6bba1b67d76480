// Planar clipping utilities: point and polygon predicates, repairs of
// self-intersecting polygons, polygon clipping by half-planes and
// half-spaces, prism sections, and segment clipping by polygons and faces.
#pragma once

#include "runtime/base/ZaArray.h"
#include "geometry/basics/ZaGeDoubleArray.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeTol.h"

class ZaGeLineSeg2d;
class ZaGeMatrix3d;
class ZaGePlane;

/// Free functions; none keeps state. Polygons are closed implicitly (the
/// last vertex joins the first, no repeated first vertex).
namespace ZaGeClipUtils {

using Point2dArray = ZaArray<ZaGePoint2d, ZaMemoryAllocator<ZaGePoint2d>>;
using Point3dArray = ZaArray<ZaGePoint3d, ZaMemoryAllocator<ZaGePoint3d>>;
using PolyPolygon2d = ZaArray<Point2dArray>;
using PolyPolygon3d = ZaArray<Point3dArray>;

// ---- predicates and repairs ----

/// 2 on the boundary (within tol.equalPoint), 1 inside, 0 outside; an
/// empty polygon gives 0.
int isPointBelongPoly(const ZaGePoint2d& point, const ZaGePoint2d* vertices, unsigned count, const ZaGeTol& tol);
/// The polygon of the points the indices name; an index outside the points
/// throws ZaError_InvalidIndex.
int isPointBelongPoly(const ZaGePoint2d& point, const ZaArray<int>& indices, const Point2dArray& points,
                      const ZaGeTol& tol);
/// Whether two non-adjacent edges meet (touching and collinear overlap
/// count); fewer than 4 vertices never do. The 3D form tests the XY
/// projection.
bool isPolygonSelfItersections(const ZaGePoint2d* vertices, unsigned count, const ZaGeTol& tol);
bool isPolygonSelfItersections(const ZaGePoint3d* vertices, unsigned count, const ZaGeTol& tol);
/// The intersection of two simple polygons when it is one contour of at
/// least 3 vertices (stored in `out`); false otherwise, `out` untouched.
bool clipClosedPolylineBySimplePolygon(const ZaGePoint2d* a, unsigned countA, const ZaGePoint2d* b,
                                       unsigned countB, Point2dArray& out);
/// The polygon's even-odd area as triangles: `faces` gets 3, i, j, k per
/// triangle into `vertices` (z = 0 carried through `transform`). Returns
/// the triangle count.
unsigned fixPolygonSelfIntersections(const ZaGePoint2d* vertices, unsigned count, ZaArray<int>& faces,
                                     Point3dArray& outVertices, const ZaGeMatrix3d& transform);
unsigned fixPolygonSelfIntersections(const ZaGePoint2d* vertices, unsigned count, ZaArray<int>& faces,
                                     Point2dArray& outVertices);
/// Inserts the crossing points of the polygon [first, first + count) into
/// both crossing edges until none is left; returns the new count. When the
/// count would pass 4 times the given one, the points are restored and the
/// given count returned.
unsigned fixPolygonSelfIntersections(Point3dArray& points, unsigned first, unsigned count, const ZaGeTol& tol,
                                     ZaGeVector3d normal, bool computeNormal);

// ---- half-planes and half-spaces (the side the normal points to is kept) ----

/// Cuts the segment to the kept side: false when it is wholly kept (points
/// untouched); true when it was cut, or removed (both points the origin).
bool clipLineSeg(ZaGePoint3d& start, ZaGePoint3d& end, const ZaGePoint3d& planePoint, const ZaGeVector3d& normal,
                 const ZaGeTol& tol);
void clipConvexPolygonByHalfSpace(const Point3dArray& polygon, Point3dArray& out, const ZaGePoint3d& planePoint,
                                  const ZaGeVector3d& normal, const ZaGeTol& tol);
void clipConvexPolygonByHalfPlane(const ZaGePoint2d* vertices, unsigned count, Point2dArray& out,
                                  const ZaGePoint2d& linePoint, const ZaGeVector2d& normal, const ZaGeTol& tol);
/// The kept pieces of a simple polygon; true when anything was cut away.
/// A polygon wholly kept becomes the one result (false); one wholly
/// removed leaves the result as it was (true).
bool clipSimplePolygonByHalfPlane(const Point2dArray& polygon, PolyPolygon2d& result, const ZaGePoint2d& linePoint,
                                  const ZaGeVector2d& normal, const ZaGeTol& tol);
bool clipSimplePolyPolygonByHalfPlane(const PolyPolygon2d& polygons, PolyPolygon2d& result,
                                      const ZaGePoint2d& linePoint, const ZaGeVector2d& normal, const ZaGeTol& tol);
bool clipSimplePolygonByHalfSpace(const Point3dArray& polygon, PolyPolygon3d& result, const ZaGePoint3d& planePoint,
                                  const ZaGeVector3d& normal, const ZaGeTol& tol);
bool clipSimplePolyPolygonByHalfSpace(const PolyPolygon3d& polygons, PolyPolygon3d& result,
                                      const ZaGePoint3d& planePoint, const ZaGeVector3d& normal, const ZaGeTol& tol);

/// The section of the prism over the boundary (extruded along local Z) by
/// the plane, seen through m. Two boundary points are the corners of a
/// rectangle and give four points.
void getPrismSection(const ZaGePoint2d* boundary, unsigned count, Point2dArray& out, const ZaGePlane& plane,
                     const ZaGeMatrix3d& m);
/// The section limited to front <= z <= back along the prism axis (each
/// side only when given); empty when the plane lies outside the band.
void getTruncatedPrismSection(const ZaGePoint2d* boundary, unsigned count, Point2dArray& out, const ZaGePlane& plane,
                              const ZaGeMatrix3d& m, bool hasFront, double front, bool hasBack, double back,
                              const ZaGeTol& tol);

// ---- segments ----

/// Orders points by their distance from the segment's start.
class LineSegPtComparer {
 public:
  LineSegPtComparer(const ZaGePoint2d& start, const ZaGePoint2d& end) : m_start(start), m_end(end) {}
  bool operator()(const ZaGePoint2d& a, const ZaGePoint2d& b) const;

 private:
  ZaGePoint2d m_start;
  ZaGePoint2d m_end;
};

/// Appends the pieces of the segment inside the polygon, each running away
/// from the segment's start; true when the segment meets the boundary or
/// lies wholly outside.
bool clipLineSegByPolygon(const ZaGeLineSeg2d& segment, const Point2dArray& polygon, ZaArray<ZaGeLineSeg2d>& out,
                          const ZaGeTol& tol);
/// The pieces inside a face (loop 0 outer, the others holes); `out` is
/// cleared first.
void clipLineSegByFace(const ZaGeLineSeg2d& segment, const PolyPolygon2d& face, ZaArray<ZaGeLineSeg2d>& out,
                       const ZaGeTol& tol);

}  // namespace ZaGeClipUtils
