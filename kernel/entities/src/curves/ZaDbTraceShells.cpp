// The shells a trace or solid draws: the flat outline (a triangle, a
// quadrilateral or a crossed quadrilateral split at its crossing) and the
// prism of a thick one.
#include <cmath>

#include "entities/curves/ZaDbTrace.h"
#include "geometry/surfaces/ZaGeCalculatePlane.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/basics/ZaGePoint2d.h"

namespace {
// The value is used as a row number in kZaTrFlat and kZaTrThick, so the order here must match the
// order of the rows in both tables.
enum class ZaTrShape { kTriangle, kQuad, kCrossOn03, kCrossOn01 };

/// Runs of equal edge markers: the marker and how many edges carry it.
using ZaTrMarkerRuns = std::vector<std::pair<std::int64_t, int>>;

// Each face in `faces` is a vertex count followed by that many vertex indices.
struct ZaTrTable {
  std::vector<std::int32_t> faces;
  // Length of the base at the front of `faces`, counts included: 4 for one triangle, 5 for a
  // quadrilateral, 8 for the two triangles of a crossed outline.
  std::size_t base;
  std::vector<std::uint8_t> visibility;
  // Expanded, the runs must give one marker per face edge, as `visibility` has one flag per face
  // edge. The prism on a quadrilateral has 6 faces of 4 edges: 4 single markers and a run of 20
  // make 24.
  ZaTrMarkerRuns markers;
};

// Flat shells.
const ZaTrTable kZaTrFlat[] = {
    {{3, 1, 0, 2}, 4, {1, 1, 0}, {{1, 1}, {2, 1}, {3, 1}}},
    {{4, 0, 1, 2, 3}, 5, {1, 1, 1, 1}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
    {{3, 0, 1, 4, 3, 4, 2, 3}, 8, {1, 1, 1, 1, 1, 1}, {{1, 1}, {2, 1}, {3, 1}, {2, 1}, {4, 1}, {3, 1}}},
    {{3, 0, 4, 3, 3, 4, 1, 2}, 8, {1, 1, 1, 1, 1, 1}, {{1, 1}, {2, 1}, {3, 1}, {1, 1}, {4, 1}, {2, 1}}},
};
// Prisms: the base first, then the sides and the top.
const ZaTrTable kZaTrThick[] = {
    {{3, 0, 1, 2, 4, 0, 1, 5, 4, 4, 0, 2, 6, 4, 3, 4, 5, 6}, 4, {1, 0, 1, 0, 1, 1, 1, 0, 1, 1, 0, 0, 0, 0},
     {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {-1, 10}}},
    {{4, 0, 1, 2, 3, 4, 0, 1, 5, 4, 4, 4, 5, 6, 7, 4, 2, 3, 7, 6, 4, 0, 3, 7, 4, 4, 1, 2, 6, 5},
     5,
     {1, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0},
     {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {-1, 20}}},
    {{3, 0, 1, 8, 3, 8, 2, 3, 4, 0, 8, 9, 4, 4, 0, 1, 5, 4, 4, 1, 8, 9, 5, 4, 8, 2, 6, 9, 4, 2, 3, 7, 6,
      4, 3, 8, 9, 7, 3, 4, 5, 9, 3, 6, 7, 9},
     8,
     {1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 0, 1, 0, 1, 1, 1, 0,
      0, 0},
     {{1, 1}, {2, 1}, {3, 1}, {-1, 15}, {2, 1}, {-1, 3}, {4, 1}, {-1, 3}, {3, 1}, {-1, 9}}},
    {{3, 0, 8, 3, 3, 8, 1, 2, 4, 0, 8, 9, 4, 4, 8, 3, 7, 9, 4, 3, 0, 4, 7, 3, 4, 9, 7, 3, 9, 5, 6, 4, 8, 1,
      5, 9, 4, 1, 2, 6, 5, 4, 2, 8, 9, 6},
     8,
     {1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0,
      0, 1},
     {{2, 1}, {3, 1}, {1, 1}, {2, 1}, {4, 1}, {3, 1}, {-1, 20}, {3, 1}, {-1, 9}}},
};

/// The crossing of a quadrilateral outline, if any, and where it lies.
ZaTrShape zaTrCrossing(const std::vector<ZaGePoint3d>& p, ZaGePoint3d& crossing) {
  ZaGeVector3d n;
  // Points that define no plane still need a basis to project on, so the Z axis stands in.
  if (geCalculateNormal(p.data(), unsigned(p.size()), &n) != ZaGe::kConditionOk) n = ZaGeVector3d::kZAxis;
  ZaGeVector3d u = n.perpVector(), v = n.crossProduct(u).normal();
  ZaGePoint2d q[4];
  for (int i = 0; i < 4; ++i) q[i].set(u.dotProduct(p[i].asVector()), v.dotProduct(p[i].asVector()));
  ZaGePoint2d x;
  // Diagonals that meet mean the sides do not cross, which settles the common convex case first.
  if (ZaGeLineSeg2d(q[0], q[2]).intersectWith(ZaGeLineSeg2d(q[1], q[3]), x)) return ZaTrShape::kQuad;
  ZaGeLineSeg2d s03(q[0], q[3]);
  if (s03.intersectWith(ZaGeLineSeg2d(q[1], q[2]), x)) {
    // The 2D hit serves only as a ratio along side 0-3, so the crossing lies on that side in
    // space. With (0,0), (1,0), (0,1), (1,1) the ratio is 0.5 and the crossing (0.5,0.5).
    crossing = p[0] + (p[3] - p[0]) * (q[0].distanceTo(x) / q[0].distanceTo(q[3]));
    return ZaTrShape::kCrossOn03;
  }
  ZaGeLineSeg2d s01(q[0], q[1]);
  if (s01.intersectWith(ZaGeLineSeg2d(q[2], q[3]), x)) {
    crossing = p[0] + (p[1] - p[0]) * (q[0].distanceTo(x) / q[0].distanceTo(q[1]));
    return ZaTrShape::kCrossOn01;
  }
  // A dented outline ends here: neither its diagonals nor its opposite sides meet.
  return ZaTrShape::kQuad;
}

// True when two neighbouring corners coincide; the outline then has a side of no length and a flat
// shell skips the crossing search.
bool zaTrFlatQuadPlain(const std::vector<ZaGePoint3d>& p) {
  return p[0].isEqualTo(p[3]) || p[1].isEqualTo(p[2]) || p[0].isEqualTo(p[1]) || p[3].isEqualTo(p[2]);
}
}  // namespace

ZaDbTraceShells ZaDbTraceImpl::shells() const {
  ZaDbTraceShells out;
  out.vertices = outline();
  // The sign is ignored here, so a negative thickness still gives a prism, raised against the
  // normal.
  const bool thick = std::fabs(m_thickness) > 1e-10;
  ZaTrShape shape = ZaTrShape::kTriangle;
  ZaGePoint3d crossing;
  if (out.vertices.size() == 4)
    shape = !thick && zaTrFlatQuadPlain(out.vertices) ? ZaTrShape::kQuad : zaTrCrossing(out.vertices, crossing);
  const ZaTrTable& t = (thick ? kZaTrThick : kZaTrFlat)[int(shape)];
  const bool crossed = shape == ZaTrShape::kCrossOn03 || shape == ZaTrShape::kCrossOn01;
  if (thick) {
    // A triangle is padded to four vertices so that the raised copies start at index 4 for every
    // prism, as the table expects.
    out.vertices.resize(4);
    ZaGeVector3d h = m_normal * m_thickness;
    for (int i = 0; i < 4; ++i) out.vertices.push_back(out.vertices[i] + h);
    if (crossed) {
      // The order matters: the prism rows name the crossing 8 and its raised copy 9.
      out.vertices.push_back(crossing);
      out.vertices.push_back(crossing + h);
    }
  } else if (crossed) {
    // Becomes index 4, right after the four corners.
    out.vertices.push_back(crossing);
  }
  out.faces = t.faces;
  out.baseEntries = t.base;
  out.visibility = t.visibility;
  for (const auto& [marker, count] : t.markers) out.markers.insert(out.markers.end(), std::size_t(count), marker);
  return out;
}
