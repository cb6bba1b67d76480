// The drawn outline of an entity for the in-memory selection view: its
// polylines and polygons in world coordinates when that is all it draws.
#pragma once

#include <vector>

#include "geometry/basics/ZaGePoint3d.h"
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
/// outline inexact: the caller then tests the entity's box instead.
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
    m_exact = false;
    ZaGiFastExtCalc::polypoint(n, v, c, t, normals, markers, size);
  }
  void rowOfDots(std::int32_t n, const ZaGePoint3d& start, const ZaGeVector3d& step) override {
    m_exact = false;
    ZaGiFastExtCalc::rowOfDots(n, start, step);
  }
  void setExtents(const ZaGePoint3d* extents) override {
    m_exact = false;
    ZaGiFastExtCalc::setExtents(extents);
  }

  /// Draws the entity (open for read); true when its outline is exact.
  bool measure(const ZaDbEntity* entity);
  const std::vector<ZaDbSelectionPath>& paths() const { return m_paths; }

 private:
  template <class... A>
  void collect(const A&...) {
    m_exact = false;
  }
  void collect(std::int32_t n, const ZaGePoint3d* points, const ZaGeVector3d*, std::int64_t) { keep(n, points, false); }
  void collect(std::int32_t n, const ZaGePoint3d* points) { keep(n, points, true); }
  // A nested drawable's own primitives come through here one by one.
  void collect(const ZaGiDrawable*) {}
  void keep(std::int32_t n, const ZaGePoint3d* points, bool closed);

  std::vector<ZaDbSelectionPath> m_paths;
  bool m_exact = true;
};
