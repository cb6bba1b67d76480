// The prism clip engine: a closed XY boundary polygon extruded between an
// optional lower and upper Z limit, and the queries the prism intersector
// asks of it (pieces of a polyline inside, a point inside, the parameter
// ranges of a line inside). Pieces go to a receiver (`ZaGiClip::Reactor`).
//
// Example: the boundary (0,0)-(10,5) (two points: a rectangle) cuts the
// segment (-5,2,0)-(5,2,0) to (0,2,0)-(5,2,0): the reactor gets two
// `addVertex` calls and one `end`, and `clipPolyline` answers 0 (cut).
#pragma once

#include <cstdint>

#include "runtime/base/ZaArray.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector2d.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaGiConveyorGeometry;

namespace ZaGiClip {

class Environment;

/// One node of a circular vertex list; refers to a point held elsewhere.
struct Vertex {
  Vertex* next = nullptr;
  const double* point = nullptr;  // x and y of a 2D or 3D point
  std::int32_t index = -1;
  double x() const { return point[0]; }
  double y() const { return point[1]; }
};

/// Receives the crossings of a line with a loop.
class Intersections {
 public:
  virtual void addIntersection(double t, double boundaryParam, const Vertex* vertex) = 0;

 protected:
  ~Intersections() = default;
};

/// Receives clipped output; lives on the caller's stack.
class Reactor {
 public:
  virtual void addVertex(const ZaGePoint3d& point, std::int32_t index) = 0;
  /// Closes the current piece.
  virtual void end() = 0;
  virtual void addVertex(const ZaGePoint2d& point) { addVertex(ZaGePoint3d(point.x, point.y, 0.0), -1); }
  virtual void addHole(const class Loop&) {}
  virtual void drawPoint(const ZaGePoint3d& point, std::int32_t index) {
    addVertex(point, index);
    end();
  }

 protected:
  ~Reactor() = default;
};

/// A circular list of vertices over a caller's point array, which must
/// outlive the loop. Moving a loop keeps its links; it is not copyable.
class Loop {
 public:
  Loop() = default;
  Loop(Loop&&) noexcept = default;
  Loop& operator=(Loop&&) noexcept = default;
  Loop(const Loop&) = delete;
  Loop& operator=(const Loop&) = delete;

  /// Bit 0 of `flags`: the points are `ZaGePoint3d`, else `ZaGePoint2d`.
  void set(std::int32_t count, const void* points, std::uint32_t flags);
  /// Links the vertices into one circle.
  void build_list();
  void build_list(Vertex* first, Vertex* last);
  void clear() { m_vertices.clear(); }
  /// The same points in reverse order.
  Loop inverse() const;
  /// True when the loop runs clockwise.
  bool calcOrientation() const;
  /// Empty loop: min (1e20, 1e20), max (-1e20, -1e20).
  void calcExtents(ZaGeExtents2d& extents) const;
  std::int32_t vertexCount() const { return static_cast<std::int32_t>(m_vertices.length()); }
  bool isEmpty() const { return m_vertices.isEmpty(); }
  const Vertex* firstVertex() const { return m_vertices.isEmpty() ? nullptr : m_vertices.getPtr(); }
  Vertex* append(const double* point, std::int32_t index);

  /// Crossings of origin + t * dir with `count` vertices from `first`,
  /// tMin <= t < tMax, reported to `sink`.
  static void intersections(const Environment& env, const ZaGePoint2d& origin, const ZaGeVector2d& dir, double tMin,
                            double tMax, std::int32_t count, const Vertex* first, Intersections& sink);
  /// Even-odd point test along the boundary's extents diagonal; fills the
  /// environment's parameter list.
  static bool inside(Environment& env, const ZaGePoint2d& point, std::int32_t count, const Vertex* first);
  bool inside(Environment& env, const ZaGePoint2d& point) const;
  /// -1 nothing inside; -2 the narrowed [t0, t1] lies inside; otherwise the
  /// number of crossings stored in the environment's parameters.
  int intersectSegment(Environment& env, const ZaGePoint3d& origin, const ZaGeVector3d& dir, double& t0,
                       double& t1) const;
  /// 0 cut (the inside pieces went to the reactor), 1 wholly inside (sent
  /// whole), 2 wholly outside (nothing sent).
  int clipPolyline(Environment& env, std::int32_t count, const ZaGePoint3d* points, Reactor& reactor) const;

 private:
  bool clipPoint(Environment& env, const ZaGePoint3d& point, Reactor& reactor) const;
  ZaArray<Vertex> m_vertices;
};

/// The prism and the scratch state of its queries.
class Environment : public Intersections {
 public:
  static constexpr double kNoLimit = 1.7976931348623157e308;

  Environment();
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

  /// Shares the array. A single point throws ZaError(eInvalidInput) before
  /// anything changes; no points leave only the Z limits.
  void setBoundary(const ZaGePoint2dArray& points, double zMin, double zMax, double tol);
  /// Copies the points first.
  void setBoundary(std::int32_t count, const ZaGePoint2d* points, double zMin, double zMax, double tol);
  /// One side of a Liang-Barsky slab: narrows [t0, t1] of origin + t * dir
  /// against `bound`; false when nothing remains.
  static bool orthoClip(double origin, double dir, double bound, double& t0, double& t1, bool upper, double tol);
  /// Keeps the parameters sorted; the boundary parameter is not used.
  void addIntersection(double t, double boundaryParam, const Vertex* vertex) override;

  bool hasBoundary() const { return !m_boundary.isEmpty(); }
  bool isRectangle() const { return m_boundary.length() == 2; }
  bool hasZMin() const { return m_zMin > -kNoLimit; }
  bool hasZMax() const { return m_zMax < kNoLimit; }
  /// Whether a point lies inside (rectangle strict, Z within tolerance).
  bool pointInside(const ZaGePoint3d& p);

  ZaGePoint2dArray m_boundary;
  ZaGePoint2d m_rectCorners[2];
  double m_zMin = -kNoLimit;
  double m_zMax = kNoLimit;
  ZaGePoint2d m_extMin;
  ZaGePoint2d m_extMax;
  ZaGeVector2d m_size{1.0, 1.0};
  double m_tol = 1e-10;
  double m_xyTol = 1e-10;
  double m_zTol = 0.0;
  Loop m_cwLoop;
  Loop m_ccwLoop;
  ZaArray<double> m_params;
};

/// Common base of the output reactors.
class BaseClipReactor : public Reactor {
 protected:
  ~BaseClipReactor() = default;
};

/// Gathers each piece and sends it to the destination as one polyline;
/// the marker of a piece is the base marker plus the index of the segment
/// it starts on (a negative base marker passes unchanged).
class PolylineClipReactor : public BaseClipReactor {
 public:
  PolylineClipReactor(ZaGiConveyorGeometry& dest, ZaGePoint3dArray& buffer, const ZaGeVector3d* pNormal,
                      const ZaGeVector3d* pExtrusion, std::int64_t baseMarker)
      : m_dest(dest), m_buffer(buffer), m_pNormal(pNormal), m_pExtrusion(pExtrusion), m_baseMarker(baseMarker) {}
  void addVertex(const ZaGePoint3d& point, std::int32_t index) override;
  using Reactor::addVertex;
  void end() override;
  void drawPoint(const ZaGePoint3d& point, std::int32_t index) override;

 protected:
  void append(const ZaGePoint3d& point, std::int32_t index);

 private:
  ZaGiConveyorGeometry& m_dest;
  ZaGePoint3dArray& m_buffer;
  const ZaGeVector3d* m_pNormal;
  const ZaGeVector3d* m_pExtrusion;
  std::int32_t m_firstIndex = -1;
  std::int64_t m_baseMarker;
};

/// As its base, with every gathered point moved to one Z.
class PolylineClipReactorMoveZ final : public PolylineClipReactor {
 public:
  PolylineClipReactorMoveZ(ZaGiConveyorGeometry& dest, ZaGePoint3dArray& buffer, const ZaGeVector3d* pNormal,
                           const ZaGeVector3d* pExtrusion, std::int64_t baseMarker, double z)
      : PolylineClipReactor(dest, buffer, pNormal, pExtrusion, baseMarker), m_z(z) {}
  void addVertex(const ZaGePoint3d& point, std::int32_t index) override {
    append(ZaGePoint3d(point.x, point.y, m_z), index);
  }
  using Reactor::addVertex;

 private:
  double m_z;
};

/// Classifies without output.
class EmptyClipReactor final : public Reactor {
 public:
  void addVertex(const ZaGePoint3d&, std::int32_t) override {}
  using Reactor::addVertex;
  void end() override {}
};

}  // namespace ZaGiClip
