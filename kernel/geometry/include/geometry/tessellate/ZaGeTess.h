// The contour triangulator: a planar polygon given as an outer contour and
// hole contours over an indexed point array is cleaned and oriented, its
// holes are bridged into the outer contour, and the result is split along
// diagonals from reflex vertices into convex pieces that the caller fans
// into triangles. Vertices hold point indices; no coordinate is copied.
#pragma once

#include "runtime/rx/RxObject.h"
#include "runtime/base/ZaArray.h"

class ZaGePoint2d;
class ZaGeTol;

namespace ZaGeTess {

class Contour;
using ContourPtr = ZaSmartPtr<Contour>;

/// One node of a contour's cycle.
struct Vertex {
  Contour* contour = nullptr;
  Vertex* next = nullptr;
  Vertex* prev = nullptr;
  int index = 0;
  /// Caller data carried with the vertex and the edge that starts at it.
  unsigned data = 0;

  ZaGePoint2d point() const;
  /// 2 when the turn at the vertex is positive, 1 negative, 3 straight.
  int edgesType() const;
};

/// A free point, the far end of a probe.
struct LocalVert {
  double x;
  double y;
};

/// A crossed edge (by its start vertex) and the crossing's parameter along
/// the probe (0 at its start, 1 at its end).
struct Intersection {
  Vertex* vertex;
  double param;
};
using IntersectionArray = ZaArray<Intersection>;

/// A cycle of vertices, linked into a chain by `next`: the first contour is
/// the outer boundary and the others holes; after breakToConvex the chain
/// holds the convex pieces. Reference counted; the caller's point array
/// (ZaGePoint2d, or ZaGePoint3d of which x and y are used) must outlive it.
class Contour : public ZaRxObject {
 public:
  enum Flags : unsigned char { kPoints2d = 1, kClockwise = 2, kUnresolved = 4, kHoleRetried = 8 };

  /// A new empty contour over the points (std::bad_alloc when none is had).
  static ContourPtr create(const void* points, bool is2d);
  ~Contour() override;

  Vertex* head() const { return m_head; }
  const ContourPtr& nextContour() const { return m_next; }
  void setNextContour(const ContourPtr& next) { m_next = next; }
  unsigned char flags() const { return m_flags; }
  void setFlags(unsigned char flags) { m_flags = flags; }
  double tolerance() const { return m_tolerance; }
  void setTolerance(double tol) { m_tolerance = tol; }
  int numVertices() const;
  ZaGePoint2d pointAt(int index) const;

  // ---- editing ----
  void addVertex(Vertex* v);
  Vertex* addVertex(int index, unsigned data);
  void removeVertex(Vertex* v);
  void delVertex(Vertex* v);
  ContourPtr lastContour();
  /// New contours with the same points, kind, orientation flag and
  /// vertices: the whole chain, or only this contour when `all` is false.
  ContourPtr copy(bool all) const;
  /// Reverses the cycle, keeping each edge's data with its edge.
  void inverse();
  /// Joins `other` into this contour by a two-way bridge from-to.
  void concatContours(Vertex* from, Contour* other, Vertex* to);
  /// Splits along the diagonal from-to; the piece through `to` becomes the
  /// next contour of the chain.
  void splitPolygon(Vertex* from, Vertex* to);
  /// Merges consecutive vertices whose points are equal within tol, on
  /// every contour of the chain.
  void removeEqualVertexes(const ZaGeTol& tol);
  /// The larger of the first contour's box diagonal (written to `diagonal`)
  /// and its largest absolute coordinate.
  double calcMaxCoordValue(double& diagonal) const;
  bool isInside(const ZaGePoint2d& point) const;

  // ---- orientation ----
  /// Half the shoelace sum about the head (relative) or the origin;
  /// positive for a clockwise contour. `areaTol` receives squareTolerance.
  double squareValue(double* areaTol, double tol, bool relative) const;
  double squareTolerance(double tol, bool relative) const;
  /// Sets kClockwise from the area, or kUnresolved when the area is within
  /// its tolerance; on the chain when `all`. Returns the last area.
  double checkClockwiseOriented(bool all, double tol);

  // ---- crossings ----
  static bool isIncomming(const Vertex* a, const Vertex* b);
  static bool intersection(const ZaGePoint2d& a, const ZaGePoint2d& b, double len2, const ZaGePoint2d& c,
                           const ZaGePoint2d& d, double& t, double tol2);
  bool intersections(const Vertex* from, const Vertex* to, IntersectionArray& list, bool all) const;
  bool intersections_lv(const Vertex* v, const LocalVert& point, IntersectionArray& list, bool all) const;

  // ---- decomposition ----
  /// Option bit 0 works on a copy of the chain, bit 2 skips normalize. The
  /// result chain holds the convex pieces; a piece with kUnresolved or
  /// kHoleRetried marks a partial result.
  ContourPtr breakToConvex(int options, double tol);
  bool normalize(double size, double tol);
  void breakToConvex2(double size);
  bool splitOnCoincidentPoint();

 protected:
  Contour(const void* points, bool is2d);

 private:
  bool crossesEdges(const ZaGePoint2d& a, const ZaGePoint2d& b, int skip1, int skip2, IntersectionArray& list,
                    bool all) const;
  bool joinFirstHole(double size, IntersectionArray& list);
  bool splitOnce(double size, IntersectionArray& list);

  Vertex* m_head = nullptr;
  ContourPtr m_next;
  const void* m_points;
  unsigned char m_flags;
  double m_tolerance = 0.0;
};

/// The far end of a diagonal from v, given the crossings of a probe from
/// v in `list`; null when there is none.
Vertex* chooseEndVertex(const Contour& contour, Vertex* v, IntersectionArray& list, bool all);

}  // namespace ZaGeTess
