// The drawn outline of an entity for the in-memory selection view: its
// polylines and polygons in world coordinates when that is all it draws,
// and a point on each curve it draws.
#pragma once

#include <vector>

#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "gi/simplifier/GiPolyline.h"
#include "gi/vectorizer/GiFastExtCalc.h"

class ZaDbEntity;

/// One drawn run of points; a polygon is closed.
struct ZaDbSelectionPath {
  std::vector<ZaGePoint3d> points;
  bool closed = false;
};

/// Measures like the extents calculator and keeps the polylines and
/// polygons drawn, in world coordinates. Any other primitive (curves, text,
/// shells, clip boundaries, stated extents) or a thickness makes the
/// outline inexact. An entity that draws only lines and curves (circles,
/// arcs, elliptical arcs, splines, polylines without widths) without
/// thickness leaves a point on
/// each of them, so that the caller can judge it by its own geometry;
/// otherwise the caller tests the entity's box.
class ZaDbSelectionOutline : public ZaGiFastExtCalc {
 public:
#define ZA_GI_PRIMITIVE(ret, name, params, args) \
  ret name params override {                     \
    collect args;                                \
    return ZaGiFastExtCalc::name args;           \
  }
#define ZA_GI_DEFAULT(value) = value
#include "runtime/gi/GiGeometryPrimitives.def"
  using ZaGiFastExtCalc::polypoint;
  void polypoint(std::int32_t n, const ZaGePoint3d* v, const ZaCmEntityColor* c, const ZaCmTransparency* t,
                 const ZaGeVector3d* normals, const std::int64_t* markers, std::int32_t size) override {
    m_exact = m_curvesOnly = false;
    ZaGiFastExtCalc::polypoint(n, v, c, t, normals, markers, size);
  }
  void rowOfDots(std::int32_t n, const ZaGePoint3d& start, const ZaGeVector3d& step) override {
    m_exact = m_curvesOnly = false;
    ZaGiFastExtCalc::rowOfDots(n, start, step);
  }
  void setExtents(const ZaGePoint3d* extents) override {
    m_exact = m_curvesOnly = false;
    ZaGiFastExtCalc::setExtents(extents);
  }

  /// Draws the entity (open for read); true when its outline is exact.
  bool measure(const ZaDbEntity* entity);
  const std::vector<ZaDbSelectionPath>& paths() const { return m_paths; }
  /// Whether the entity drew only lines and curves, each leaving a point.
  bool curvesOnly() const { return m_curvesOnly && !m_anchors.empty(); }
  /// A point on each line and curve drawn, in world coordinates.
  const std::vector<ZaGePoint3d>& anchors() const { return m_anchors; }

 private:
  template <class... A>
  void collect(const A&...) {
    m_exact = m_curvesOnly = false;
  }
  void collect(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal) {
    anchor(center + normal.perpVector().normal() * radius);
  }
  void collect(const ZaGePoint3d& first, const ZaGePoint3d&, const ZaGePoint3d&) { anchor(first); }
  void collect(const ZaGePoint3d& center, double radius, const ZaGeVector3d&, const ZaGeVector3d& start, double,
               ZaGiArcType) {
    anchor(center + start.normal() * radius);
  }
  void collect(const ZaGePoint3d& start, const ZaGePoint3d&, const ZaGePoint3d&, ZaGiArcType) { anchor(start); }
  void collect(const ZaGeNurbCurve3d& curve) { anchor(curve.startPoint()); }
  void collect(const ZaGiPolyline& polyline, std::uint32_t fromIndex, std::uint32_t numSegs);
  void collect(const ZaGeEllipArc3d& arc, const ZaGePoint3d* ends, ZaGiArcType) {
    anchor(ends ? ends[0] : arc.startPoint());
  }
  void collect(std::int32_t n, const ZaGePoint3d* points, const ZaGeVector3d*, std::int64_t) { keep(n, points, false); }
  void collect(std::int32_t n, const ZaGePoint3d* points) { keep(n, points, true); }
  // A nested drawable's own primitives come through here one by one.
  void collect(const ZaGiDrawable*) {}
  void keep(std::int32_t n, const ZaGePoint3d* points, bool closed);
  /// Notes a point of a drawn curve; the outline is no longer exact.
  void anchor(const ZaGePoint3d& point);

  std::vector<ZaDbSelectionPath> m_paths;
  std::vector<ZaGePoint3d> m_anchors;
  bool m_exact = true;
  bool m_curvesOnly = true;
};
