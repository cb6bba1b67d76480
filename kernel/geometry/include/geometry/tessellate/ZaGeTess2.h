// The pooled contour triangulator: a planar polygon (an outer contour and
// hole contours over an indexed point array) broken into convex pieces, its
// vertices and contours handed out by a memory holder and released all at
// once with it. Vertices hold point indices; no coordinate is copied.
#pragma once

#include <vector>

#include "runtime/base/ZaArray.h"

class ZaGePoint2d;
class ZaGeTol;

namespace ZaGeTess2 {

class Contour;

/// One corner of a contour's ring; `edgeWord` belongs to the edge from this
/// vertex to the next (0 on edges the triangulator makes).
struct Vertex {
  Contour* owner;
  Vertex* next;
  Vertex* prev;
  int index;
  unsigned edgeWord;

  ZaGePoint2d point() const;
  /// 2 convex (clockwise ring), 1 reflex, 3 straight.
  int edgesType() const;
};

struct LocalVert {
  double x;
  double y;
};

struct Intersection {
  const Vertex* vertex;
  double param;
};
using IntersectionArray = ZaArray<Intersection>;

/// The source of vertices and contours.
class MemoryHolder {
 public:
  virtual Vertex* newVertex() = 0;
  virtual void deleteVertex(Vertex* v) = 0;
  virtual Contour* newContour() = 0;
  virtual void deleteContour(Contour* c) = 0;
  virtual ~MemoryHolder() = default;
};

/// Hands out vertices and contours from blocks of fixed size; nothing is
/// freed before the holder goes (std::bad_alloc when the heap has none).
class OptimizedHolder : public MemoryHolder {
 public:
  OptimizedHolder(unsigned vertexBlockSize, unsigned contourBlockSize);
  OptimizedHolder(const OptimizedHolder&) = delete;
  OptimizedHolder& operator=(const OptimizedHolder&) = delete;
  ~OptimizedHolder() override;
  Vertex* newVertex() override;
  void deleteVertex(Vertex*) override {}
  Contour* newContour() override;
  void deleteContour(Contour*) override {}

 private:
  std::vector<Vertex*> m_vertexBlocks;
  std::vector<Contour*> m_contourBlocks;
  unsigned m_vertexBlockSize;
  unsigned m_verticesUsed = 0;
  unsigned m_contourBlockSize;
  unsigned m_contoursUsed = 0;
};

/// A ring of vertices chained to the next contour: the first contour is the
/// outer boundary, the others holes; after breakToConvex the chain holds
/// the convex pieces (a piece with `undecided` set may still be concave).
class Contour {
 public:
  MemoryHolder* holder = nullptr;
  Vertex* head = nullptr;
  Contour* nextContour = nullptr;
  const void* points = nullptr;
  bool is2d : 1 = false;
  bool clockwise : 1 = false;
  bool undecided : 1 = false;
  double tolerance = 0.0;

  static Contour* create(const void* points, bool is2d, MemoryHolder& holder);
  ZaGePoint2d pointAt(int index) const;
  int numVertices() const;

  void addVertex(Vertex* v);
  Vertex* addVertex(int index, unsigned edgeWord);
  void removeVertex(Vertex* v);
  void delVertex(Vertex* v);
  void inverse();
  void concatContours(Vertex* a, Contour* other, Vertex* b);
  void splitPolygon(Vertex* a, Vertex* b);
  Contour* copy(int all) const;
  void removeEqualVertexes(const ZaGeTol& tol);
  double squareValue(double* tolOut, double tolParam, bool relative) const;
  double squareTolerance(double tolParam, bool relative) const;
  void checkClockwiseOriented(int chain, double tolParam);
  double calcMaxCoordValue(double& size) const;
  Contour* lastContour() const;
  bool isInside(const ZaGePoint2d& point) const;
  static bool isIncomming(const Vertex* x, const Vertex* y);

  /// Flags bit 1 works on a copy of the chain, bit 4 skips normalize;
  /// `value` sets the tolerance (see breakToConvex). Returns the result
  /// chain's first contour.
  Contour* breakToConvex(unsigned flags, double value);
  bool normalize(double size, double value);
  void breakToConvex2(double size);
  bool intersections(const Vertex* a, const Vertex* b, IntersectionArray& list, bool all) const;
  bool intersections_lv(const Vertex* a, const LocalVert& p, IntersectionArray& list, bool all) const;
  bool splitOnCoincidentPoint();

 private:
  bool crossings(const Vertex* a, const ZaGePoint2d& far, int farIndex, IntersectionArray& list, bool all) const;
  void unlink(Contour* c);
  bool joinFirstHole(double reach, IntersectionArray& list);
  bool splitOnce(double reach, IntersectionArray& list);
};

/// The crossing test of the segment A-B against the edge C-D with L the
/// squared segment length and e the squared tolerance; t receives the
/// crossing's position along the segment whenever it is computed.
bool intersection(const ZaGePoint2d& a, const ZaGePoint2d& b, const ZaGePoint2d& c, const ZaGePoint2d& d, double& t,
                  double L, double e);

}  // namespace ZaGeTess2
