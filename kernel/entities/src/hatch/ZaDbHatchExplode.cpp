// Exploding a hatch: pattern strokes become lines, filled areas (solid and
// gradient fills, the background of a pattern, a pattern too dense to
// stroke) become 2D solids of three or four corners over convex pieces.
#include <cmath>

#include "database/object/ZaCmColor.h"
#include "entities/hatch/ZaDbHatch.h"
#include "entities/hatch/ZaDbHatchImpl.h"
#include "database/root/ZaMutexPool.h"
#include "entities/hatch/ZaDbHatchRings.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/curves/ZaDbTrace.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/tessellate/ZaGeTess2.h"

namespace ZaDbHatchExplodeDetail {
using ZaDbHatchRings::Ring;

ZaGeMatrix3d hatchToWorld(const ZaDbHatchImpl& h) {
  ZaGeMatrix3d m;
  // The lift along Z is applied in the hatch's own plane, before the plane is turned to its
  // normal. With elevation 5 and a tilted normal, the pieces move 5 units along that normal.
  if (std::fabs(h.m_elevation) > 1e-10) m.setToTranslation(ZaGeVector3d(0.0, 0.0, h.m_elevation));
  if (h.m_normal.isEqualTo(ZaGeVector3d::kZAxis)) return m;
  return ZaGeMatrix3d::planeToWorld(h.m_normal) * m;
}

// Carries what every exploded piece needs: the source of its properties, the transform, the normal
// and an optional colour. The colour is a borrowed pointer, so its target must outlive the calls
// that use it.
struct Output {
  const ZaDbHatch* hatch;
  ZaGeMatrix3d toWorld;
  ZaGeVector3d normal;
  const ZaCmColor* color;  // null: the hatch's own
  ZaArray<ZaRxObjectPtr>& pieces;

  ZaGePoint3d world(const ZaGePoint2d& p) const { return ZaGePoint3d(p.x, p.y, 0.0).transformBy(toWorld); }
  void add(ZaDbEntity* entity) {
    // Copying the properties also sets the hatch's colour, so the override has to come afterwards.
    entity->setPropertiesFrom(hatch);
    if (color) entity->setColor(*color);
    pieces.append(ZaRxObjectPtr(entity));
  }
  /// A 2D solid over three or four points in outline order; its corners
  /// run 0, 1, 3, 2 along the outline.
  void solid(const ZaGePoint2d* p, int n) {
    ZaSmartPtr<ZaDbSolid> s(new ZaDbSolid, kZaRxObjAttach);
    s->setNormal(normal);
    s->setPointAt(0, world(p[0]));
    s->setPointAt(1, world(p[1]));
    s->setPointAt(3, world(p[2]));
    // A triangle repeats its third point here, giving a solid with two coincident corners.
    s->setPointAt(2, world(p[n == 4 ? 3 : 2]));
    add(s.get());
  }
};

/// A convex piece cut into quadrilaterals and a last triangle, fanned from
/// its first corner.
void convexPiece(const ZaGeTess2::Contour* piece, Output& out) {
  std::vector<ZaGePoint2d> pts;
  const ZaGeTess2::Vertex* v = piece->head;
  if (!v) return;
  do {
    pts.push_back(v->point());
    v = v->next;
  } while (v != piece->head);
  // Each step uses two more outline edges. Five points give the quadrilateral 0, 1, 2, 3 and then
  // the triangle 0, 3, 4; fewer than three points give nothing.
  for (std::size_t i = 1; i + 1 < pts.size(); i += 2) {
    const bool quad = i + 2 < pts.size();
    const ZaGePoint2d facet[4] = {pts[0], pts[i], pts[i + 1], quad ? pts[i + 2] : pts[i + 1]};
    out.solid(facet, quad ? 4 : 3);
  }
}

/// Ring `outer` with the rings directly inside it, broken into convex pieces.
void filledArea(const std::vector<Ring>& rings, std::size_t outer, Output& out) {
  std::vector<ZaGePoint2d> points;
  std::vector<std::vector<int>> contours;
  for (std::size_t i = 0; i < rings.size(); ++i) {
    if (i != outer && rings[i].parent != int(outer)) continue;
    std::vector<int>& c = contours.emplace_back();
    for (const ZaGePoint2d& p : rings[i].points) {
      c.push_back(int(points.size()));
      points.push_back(p);
    }
    // Keeps the outer contour first whatever its place in the ring list. If rings 0 and 1 lie in
    // ring 2, the order 0, 1, 2 becomes 2, 1, 0.
    if (i == outer) std::swap(contours.front(), contours.back());
  }
  ZaGeTess2::OptimizedHolder holder(1024, 64);
  ZaGeTess2::Contour* chain = nullptr;
  for (const std::vector<int>& c : contours) {
    // The contours refer to points by index into this array, so it must be complete before its
    // address is taken.
    ZaGeTess2::Contour* ring = ZaGeTess2::Contour::create(points.data(), true, holder);
    for (int index : c) ring->addVertex(index, 0u);
    if (chain) chain->lastContour()->nextContour = ring;
    else chain = ring;
  }
  for (const ZaGeTess2::Contour* piece = chain->breakToConvex(0, 0.0); piece; piece = piece->nextContour)
    convexPiece(piece, out);
}

void filledAreas(const std::vector<Ring>& rings, Output& out) {
  // Even depths are filled and odd ones are holes. An island at depth 2 is not a direct child of
  // the ring at depth 0, so it gets its own call.
  for (std::size_t i = 0; i < rings.size(); ++i)
    if (rings[i].depth % 2 == 0) filledArea(rings, i, out);
}
}  // namespace ZaDbHatchExplodeDetail

ZaResult ZaDbHatch::explodeGeometry(ZaArray<ZaRxObjectPtr>& pieces) const { return subExplode(pieces); }

ZaResult ZaDbHatch::subExplode(ZaArray<ZaRxObjectPtr>& pieces) const {
  using namespace ZaDbHatchExplodeDetail;
  assertReadEnabled();
  const ZaDbHatchImpl& h = *hatchImpl();
  const std::vector<Ring> rings =
      ZaDbHatchRings::selectByStyle(ZaDbHatchRings::flatten(h, ZaDbHatchRings::defaultDeviation(h)), h.m_hatchStyle);
  ZaMutexAutoLockPtr lock(&h, database());
  // Must run before m_tooDense and the stroke arrays are looked at below, as evaluating the
  // pattern is what settles them. Solid fills have no strokes to evaluate.
  if (!h.m_solidFill && !h.m_cacheValid) evaluateStrokes();
  Output out{this, hatchToWorld(h), h.m_normal, nullptr, pieces};
  ZaCmColor fill;
  // A solid has a single colour, so the gradient is reduced to its middle value. A one-colour
  // gradient keeps the hatch's own colour.
  if (h.m_gradient && h.m_gradientColors.length() != 1) {
    fill.setColor(h.gradientColorAt(0.5).color());
    out.color = &fill;
  }
  if (h.m_solidFill || h.m_tooDense) {
    filledAreas(rings, out);
    return eOk;
  }
  const ZaCmColor background = backgroundColor();
  if (background.colorMethod() != ZaCmEntityColor::kNone) {
    out.color = &background;
    filledAreas(rings, out);
    // Returns to the hatch's colour, so that the pattern lines do not take on the background's.
    out.color = nullptr;
  }
  // Starts and ends are parallel arrays: entry i of both makes one line.
  for (unsigned i = 0; i < h.m_strokeStarts.length(); ++i) {
    ZaSmartPtr<ZaDbLine> line(new ZaDbLine(out.world(h.m_strokeStarts[i]), out.world(h.m_strokeEnds[i])), kZaRxObjAttach);
    out.add(line.get());
  }
  return eOk;
}
