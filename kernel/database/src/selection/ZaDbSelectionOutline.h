// The drawn outline of an entity for the in-memory selection view: the
// lines and curves it draws as polylines, the areas it fills (hatch loops,
// solids, shells) and the boxes of its text, all in world coordinates,
// including what its nested drawables (a block reference's entities) draw.
#pragma once

#include <vector>

#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "gi/simplifier/GiPolyline.h"
#include "gi/vectorizer/GiFastExtCalc.h"

class ZaDbEntity;
class ZaGeCurve3d;

/// One drawn run of points; a polygon is closed.
struct ZaDbSelectionPath {
  std::vector<ZaGePoint3d> points;
  bool closed = false;
  /// The selection marker it was drawn under.
  std::int64_t marker = 0;
};

/// A filled area: its rings, even-odd (a hatch's holes are rings too).
struct ZaDbSelectionArea {
  std::vector<std::vector<ZaGePoint3d>> rings;
  /// The drawable whose polygons these are; -1 for one shell or text box.
  int drawable = -1;
  /// The selection marker each ring was drawn under, one per ring.
  std::vector<std::int64_t> markers;

  void add(std::vector<ZaGePoint3d> ring, std::int64_t marker) {
    rings.push_back(std::move(ring));
    markers.push_back(marker);
  }
};

/// Measures like the extents calculator (which draws a hatch as the
/// polygons of its loops) and keeps what is drawn, in world coordinates.
/// An entity that only states its extents there (a face, a solid, a
/// leader) is drawn again as it shows, its viewport drawing included:
/// lines, polylines and curves become paths (curves flattened to the
/// deviation given), polygons and shells become filled areas, text becomes
/// the filled box of its characters placed along the text's own axes.
/// Meshes become their faces, and the marked edges of shells and meshes
/// paths of their own; points and dots become paths of one point.
/// Infinite lines, clip boundaries, stated extents (as shown too),
/// polylines with widths, any thickness and
/// more than about a million points make the outline inexact, and the
/// caller falls back to the entity's box. Each path and area keeps the
/// selection marker it was drawn under: the traits' marker, one per
/// segment of a `pline` (its index plus 1) and of a `polyline` given a
/// marker (that marker plus the segment's index), the markers of a shell's
/// or mesh's edge and face data and of each point of a `polypoint`; each
/// polygon of a fill keeps its own. An entity that draws only lines and
/// curves also leaves a point on each of them, so that the caller can
/// judge it by its own intersections instead.
class ZaDbSelectionOutline : public ZaGiFastExtCalc {
 public:
  // Each nested drawable (the `draw` primitive) fills its own areas: the
  // loops of one hatch make holes in each other, two solids of a block do
  // not.
#define ZA_GI_PRIMITIVE(ret, name, params, args) \
  ret name params override {                     \
    const DrawableScope scope(*this, #name);     \
    collect args;                                \
    return ZaGiFastExtCalc::name args;           \
  }
#define ZA_GI_DEFAULT(value) = value
#include "runtime/gi/GiGeometryPrimitives.def"
  using ZaGiFastExtCalc::polypoint;
  void polypoint(std::int32_t n, const ZaGePoint3d* v, const ZaCmEntityColor* c, const ZaCmTransparency* t,
                 const ZaGeVector3d* normals, const std::int64_t* markers, std::int32_t size) override {
    keepPoints(n, v, markers);
    ZaGiFastExtCalc::polypoint(n, v, c, t, normals, markers, size);
  }
  void rowOfDots(std::int32_t n, const ZaGePoint3d& start, const ZaGeVector3d& step) override;
  void setExtents(const ZaGePoint3d* extents) override {
    m_stated = true;
    inexact();
    ZaGiFastExtCalc::setExtents(extents);
  }
  void setSelectionMarker(std::int64_t marker) override { m_marker = marker; }
  ZaGiRegenType regenType() const override { return m_shown ? kZaGiStandardDisplay : kZaGiForExtents; }
  // As a section does, the outline asks for plain geometry: a pattern
  // hatch draws its strokes as marked lines instead of a fill object.
  bool sectionable() const override { return m_shown; }

  /// Draws the entity (open for read), under `modelToWorld` when given,
  /// with curves flattened to `deviation` world units; true when its outline
  /// is exact and not empty.
  bool measure(const ZaDbEntity* entity, double deviation, const ZaGeMatrix3d* modelToWorld = nullptr);
  /// Draws the entity as it shows, for the marked pieces of what it draws
  /// (a hatch's pattern lines); true when its outline is exact and not
  /// empty.
  bool measureShown(const ZaDbEntity* entity, double deviation, const ZaGeMatrix3d* modelToWorld = nullptr);
  const std::vector<ZaDbSelectionPath>& paths() const { return m_paths; }
  const std::vector<ZaDbSelectionArea>& areas() const { return m_areas; }
  /// Whether the entity drew only lines and curves (at least one curve),
  /// each leaving a point.
  bool curvesOnly() const { return m_curvesOnly && m_hasCurves && !m_anchors.empty(); }
  /// A point on each line and curve drawn, in world coordinates.
  const std::vector<ZaGePoint3d>& anchors() const { return m_anchors; }

 private:
  /// Opens a drawable of its own for the `draw` primitive while it runs.
  class DrawableScope {
   public:
    DrawableScope(ZaDbSelectionOutline& outline, const char* primitive);
    ~DrawableScope();
    DrawableScope(const DrawableScope&) = delete;
    DrawableScope& operator=(const DrawableScope&) = delete;

   private:
    ZaDbSelectionOutline* m_outline = nullptr;
  };

  template <class... A>
  void collect(const A&...) {
    inexact();
  }
  void collect(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal);
  void collect(const ZaGePoint3d& first, const ZaGePoint3d& second, const ZaGePoint3d& third);
  void collect(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal, const ZaGeVector3d& start,
               double sweep, ZaGiArcType);
  void collect(const ZaGePoint3d& start, const ZaGePoint3d& point, const ZaGePoint3d& end, ZaGiArcType);
  void collect(const ZaGeNurbCurve3d& curve);
  void collect(const ZaGiPolyline& polyline, std::uint32_t fromIndex, std::uint32_t numSegs);
  void collect(const ZaGeEllipArc3d& arc, const ZaGePoint3d* ends, ZaGiArcType);
  void collect(std::int32_t n, const ZaGePoint3d* points, const ZaGeVector3d*, std::int64_t marker);
  void collect(std::int32_t n, const ZaGePoint3d* points) { keepArea(n, points); }
  void collect(std::int32_t n, const ZaGePoint3d* points, std::int32_t faceListSize, const std::int32_t* faces,
               const ZaGiEdgeData* edges, const ZaGiFaceData* faceData, const ZaGiVertexData*);
  void collect(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* points, const ZaGiEdgeData* edges,
               const ZaGiFaceData* faceData, const ZaGiVertexData*);
  void collect(const ZaGePoint3d& position, const ZaGeVector3d& normal, const ZaGeVector3d& direction, double height,
               double width, double oblique, const ZaString& msg);
  void collect(const ZaGePoint3d& position, const ZaGeVector3d& normal, const ZaGeVector3d& direction,
               const wchar_t* msg, std::int32_t length, bool raw, const ZaGiTextStyle* style);
  void collect(const ZaGePoint3d points[2]);
  // A nested drawable's own primitives come through here one by one.
  void collect(const ZaGiDrawable*) {}
  void collect() {}

  void inexact() { m_exact = m_curvesOnly = false; }
  void keep(std::int32_t n, const ZaGePoint3d* points, bool closed);
  /// As keep, under a marker of its own.
  void keepMarked(std::int32_t n, const ZaGePoint3d* points, std::int64_t marker);
  /// A marked edge of a shell or mesh as a path of its own; nothing for
  /// no marker (-1).
  void keepEdge(const ZaGePoint3d& from, const ZaGePoint3d& to, std::int64_t marker);
  void keepArea(std::int32_t n, const ZaGePoint3d* points);
  /// Points as paths of one point each, under their own markers when given.
  void keepPoints(std::int32_t n, const ZaGePoint3d* points, const std::int64_t* markers);
  /// One draw of the entity in the current regeneration kind.
  bool drawOnce(const ZaDbEntity* entity, double deviation, const ZaGeMatrix3d* modelToWorld);
  /// Flattens a bounded curve in model coordinates into a path, with
  /// `segments` chords.
  void flatten(const ZaGeCurve3d& curve, int segments);
  /// The chords that keep a circle of this radius within the deviation
  /// over `sweep` radians.
  int arcSegments(double radius, double sweep) const;
  void keepWorld(std::vector<ZaGePoint3d> points, bool closed, std::int64_t marker);
  /// A filled ring in model coordinates; empty past the cap on points.
  std::vector<ZaGePoint3d> ringOf(std::int32_t n, const ZaGePoint3d* points);
  /// Counts `n` more points; false (and inexact) past the cap.
  bool room(std::size_t n);

  std::vector<ZaDbSelectionPath> m_paths;
  std::vector<ZaDbSelectionArea> m_areas;
  std::vector<ZaGePoint3d> m_anchors;
  /// The drawables being drawn, innermost last, and the count so far.
  std::vector<int> m_drawables;
  int m_drawableCount = 0;
  std::size_t m_points = 0;
  double m_deviation = 0.0;
  std::int64_t m_marker = 0;
  bool m_exact = true;
  bool m_curvesOnly = true;
  bool m_hasCurves = false;
  /// Whether the entity stated its extents, and whether it draws as shown.
  bool m_stated = false;
  bool m_shown = false;
};
