// Drawing the hatch: filled shells with their holes for solid and gradient
// fills and for patterns too dense to stroke, pattern strokes as two-point
// polylines, the boundary for the extents pass; and the hatch's area.
#include <cmath>

#include <set>
#include <utility>

#include "GiCommonDraw.h"
#include "GiShellData.h"
#include "GiVertexData.h"
#include "ZaDbHatchGradientMesh.h"
#include "fonts/ZaTrueTypeGlyph.h"
#include "ZaCmColor.h"
#include "ZaDbDatabase.h"
#include "ZaDbDatabaseImpl.h"
#include "ZaDbHatch.h"
#include "ZaDbHatchImpl.h"
#include "ZaDbHatchRings.h"
#include "ZaDbHatchScaleContextData.h"
#include "ZaDbEntityContextData.h"
#include "ZaDbViewport.h"
#include "ZaDbHostAppServices.h"
#include "ZaGeExtents3d.h"
#include "ZaGeMatrix3d.h"

namespace ZaDbHatchDrawDetail {
// Draws a hatch from its boundary loops, which are flattened into rings, filtered by hatch style
// and then drawn as a filled shell, a gradient shell or pattern strokes. World draw and viewport
// draw meet in drawFill; an annotative hatch takes the viewport route and uses the pattern of that
// viewport's scale when it has one. The points stay in the plane of the hatch, and a pushed model
// transform carries them to world space. Strokes of the hatch's own pattern are computed by
// evaluateStrokes and kept in the impl behind m_cacheValid, where the line data getters read them
// too.
constexpr std::uint32_t kDefaultMaxDensity = 100000;

// The elevation shift applies first, along the hatch's own Z, and the turn into the plane of the
// normal follows. With elevation 5 and a normal along world X, the hatch origin lands at (5, 0,
// 0). In the opposite order the shift would run along world Z.
ZaGeMatrix3d ecs2Wcs(const ZaDbHatchImpl& h) {
  ZaGeMatrix3d m;
  if (std::fabs(h.m_elevation) > 1e-10) m.setToTranslation(ZaGeVector3d(0.0, 0.0, h.m_elevation));
  if (h.m_normal.isEqualTo(ZaGeVector3d::kZAxis)) return m;
  return ZaGeMatrix3d::planeToWorld(h.m_normal) * m;
}

// Null when the hatch is in no database or the services are of another type; callers then use
// kDefaultMaxDensity and give no warning.
ZaDbHostAppServices* hostOf(const ZaDbHatch* hatch) {
  ZaDbDatabase* db = hatch->database();
  return db ? dynamic_cast<ZaDbHostAppServices*>(db->appServices()) : nullptr;
}

std::vector<ZaGePoint3d> lifted(const std::vector<ZaGePoint2d>& pts) {
  std::vector<ZaGePoint3d> out;
  out.reserve(pts.size());
  for (const ZaGePoint2d& p : pts) out.emplace_back(p.x, p.y, 0.0);
  return out;
}

/// Appends ring `r` to the shell as a face (count n) or a hole (count -n).
void addToShell(const ZaDbHatchRings::Ring& r, bool hole, std::vector<ZaGePoint3d>& verts,
                std::vector<std::int32_t>& faces) {
  const auto n = std::int32_t(r.points.size());
  faces.push_back(hole ? -n : n);
  for (const ZaGePoint2d& p : r.points) {
    // The index is taken before the vertex is appended, so it names the vertex added next. A
    // square with a triangular hole gives the list 4, 0, 1, 2, 3, -3, 4, 5, 6.
    faces.push_back(std::int32_t(verts.size()));
    verts.emplace_back(p.x, p.y, 0.0);
  }
}

/// The face list of the fill: each filled ring followed by the rings
/// directly inside it.
void fillFaces(const std::vector<ZaDbHatchRings::Ring>& rings, std::vector<ZaGePoint3d>& verts,
               std::vector<std::int32_t>& faces) {
  for (std::size_t i = 0; i < rings.size(); ++i) {
    // Rings at even depth are filled and those at odd depth are holes. With three nested rings,
    // depth 0 is a face with depth 1 as its hole, and depth 2 starts a new face, an island inside
    // that hole.
    if (rings[i].depth % 2 != 0) continue;
    addToShell(rings[i], false, verts, faces);
    // The parent field is an index into this same vector, so reordering or removing rings without
    // renumbering the parents would attach holes to the wrong face.
    for (const ZaDbHatchRings::Ring& hole : rings)
      if (hole.parent == int(i)) addToShell(hole, true, verts, faces);
  }
}

void drawShell(const ZaGiCommonDraw* wd, ZaGiGeometry& g, const std::vector<ZaDbHatchRings::Ring>& rings) {
  std::vector<ZaGePoint3d> verts;
  std::vector<std::int32_t> faces;
  fillFaces(rings, verts, faces);
  if (verts.empty()) return;
  // Filling is switched on for this one shell; the fill type is afterwards set to never, not to
  // the value it had before.
  wd->subEntityTraits().setFillType(kZaGiFillAlways);
  g.shell(std::int32_t(verts.size()), verts.data(), std::int32_t(faces.size()), faces.data(), nullptr, nullptr,
          nullptr);
  wd->subEntityTraits().setFillType(kZaGiFillNever);
}

/// The fill as triangles; an edge is visible where it runs along a ring.
ZaSharedPtr<ZaGeShellData> triangleShell(const std::vector<ZaDbHatchRings::Ring>& rings) {
  ZaSharedPtr<ZaGeShellData> shell(new ZaGeShellData);
  std::vector<std::int32_t> faces;
  fillFaces(rings, shell->points, faces);
  std::set<std::pair<std::int32_t, std::int32_t>> outline;
  // The list is walked face by face: a signed count, then that many indices. The absolute value
  // drops the sign that marks a hole, so hole edges enter the outline as well.
  for (std::size_t at = 0; at < faces.size(); at += std::size_t(std::abs(faces[at])) + 1) {
    const std::int32_t n = std::abs(faces[at]);
    for (std::int32_t i = 0; i < n; ++i) {
      const std::int32_t a = faces[at + 1 + std::size_t(i)], b = faces[at + 1 + std::size_t((i + 1) % n)];
      // Each edge is stored with the smaller index first, so ring edge 3-0 is found again when a
      // triangle runs it as 0-3.
      outline.emplace(std::min(a, b), std::max(a, b));
    }
  }
  triangulateFaceList(shell->points, faces, shell->faces);
  // Each triangle takes four entries, its count and three indices, and yields three flags in edge
  // order. A square cut along 0-2 gives triangle 0, 1, 2 the flags 1, 1, 0, because the diagonal
  // is not in the outline. This needs the triangles to keep the vertex numbers of the rings.
  for (std::size_t at = 0; at + 3 < shell->faces.size(); at += 4)
    for (std::size_t i = 0; i < 3; ++i) {
      const std::int32_t a = shell->faces[at + 1 + i], b = shell->faces[at + 1 + (i + 1) % 3];
      shell->edgeVisibility.push_back(outline.count({std::min(a, b), std::max(a, b)}) ? 1 : 0);
    }
  return shell;
}

/// The gradient as a shell of triangles with a colour at every vertex.
void drawGradientShell(const ZaGiCommonDraw* wd, ZaGiGeometry& g, const ZaDbHatchImpl& h,
                       const std::vector<ZaDbHatchRings::Ring>& rings) {
  ZaSharedPtr<ZaGeShellData> shell = triangleShell(rings);
  if (shell->faces.empty()) return;
  std::uint8_t a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
  h.gradientEnds(a, b);
  // This has to run before the vertex data is set up, since the colours handed to the shell call
  // are read from the shell processed here.
  processGradientHatch(shell, h.m_gradientName, h.m_gradientShift, h.m_patternAngle, a[0], a[1], a[2], b[0], b[1],
                       b[2]);
  ZaGiVertexData vertexData;
  vertexData.setTrueColors(shell->trueColors.data());
  ZaGiEdgeData edgeData;
  edgeData.setVisibility(shell->edgeVisibility.data());
  wd->subEntityTraits().setTrueColor(h.m_gradientColors.isEmpty() ? ZaCmEntityColor()
                                                                   : h.m_gradientColors[0].entityColor());
  wd->subEntityTraits().setFillType(kZaGiFillAlways);
  g.shell(std::int32_t(shell->points.size()), shell->points.data(), std::int32_t(shell->faces.size()),
          shell->faces.data(), &edgeData, nullptr, &vertexData);
  wd->subEntityTraits().setFillType(kZaGiFillNever);
}

/// Whether the gradient can be coloured: its name is one of the kinds and
/// it has both colours (one stored colour fills the hatch in that colour).
bool rampable(const ZaDbHatchImpl& h) {
  ZaGradient::GradientType type = ZaGradient::kUnknown;
  bool inverted = false;
  ZaGradient::getGradientType(h.m_gradientName, type, inverted);
  // An empty colour list passes too; drawGradientShell then relies on gradientEnds for both end
  // colours.
  return type != ZaGradient::kUnknown && h.m_gradientColors.length() != 1;
}

void drawStrokes(const ZaGiCommonDraw* wd, ZaGiGeometry& g, const ZaArray<ZaGePoint2d>& starts,
                 const ZaArray<ZaGePoint2d>& ends) {
  for (unsigned i = 0; i < starts.length() && i < ends.length(); ++i) {
    const ZaGePoint3d pts[2] = {ZaGePoint3d(starts[i].x, starts[i].y, 0.0), ZaGePoint3d(ends[i].x, ends[i].y, 0.0)};
    // Markers count from 1, so for cached strokes marker 7 belongs to the line that
    // getHatchLineDataAt returns for index 6.
    wd->subEntityTraits().setSelectionMarker(std::int64_t(i) + 1);
    g.polyline(2, pts, nullptr, -1);
  }
}

// The rings are not filtered by hatch style here, and outlines are enough, because the extents
// depend on the boundary points alone. subGetGeomExtents works from the same rings.
void drawForExtents(ZaGiWorldDraw* wd, const ZaDbHatchImpl& h) {
  for (const ZaDbHatchRings::Ring& r : ZaDbHatchRings::flatten(h, ZaDbHatchRings::defaultDeviation(h))) {
    std::vector<ZaGePoint3d> pts = lifted(r.points);
    wd->geometry().polygon(std::int32_t(pts.size()), pts.data());
  }
}

double deviationOf(const ZaGiCommonDraw* wd, const ZaDbHatchImpl& h) {
  const double fallback = ZaDbHatchRings::defaultDeviation(h);
  // The deviation is asked for at the point of the hatch plane nearest the world origin, not at
  // the hatch's boundary.
  const double d = wd->deviation(kZaGiMaxDevForCurve, ZaGePoint3d::kOrigin + h.m_normal * h.m_elevation);
  // An answer that is not finite or is close to zero gives the fallback, and a coarse one is
  // capped at a hundred times the fallback. With a fallback of 0.01, an answer of 0.2 is kept and
  // an answer of 5 becomes 1.
  return std::isfinite(d) && d > 1e-10 ? std::min(d, fallback * 100.0) : fallback;
}
/// The data of the viewport's annotation scale (the current one outside a
/// layout viewport); null when the hatch has none for it.
ZaSmartPtr<ZaDbHatchScaleContextData> scaleDataFor(const ZaDbHatch* hatch, const ZaGiViewportDraw* vd) {
  ZaSmartPtr<ZaDbViewport> viewport;
  if (ZaDbStub* stub = vd->viewportObjectId()) {
    ZaSmartPtr<ZaDbObject> object;
    // An object that cannot be opened or is not a viewport leaves the pointer null, and the lookup
    // below runs as it does without a viewport.
    if (ZaDbObjectId(stub).openObject(object, ZaDb::kForRead) == eOk) viewport = ZaDbViewport::cast(object.get());
  }
  return ZaDbHatchScaleContextData::cast(zadbEntityContextData(hatch, viewport.get()).get());
}

/// Strokes of a pattern of one annotation scale; false when too dense.
bool scaledStrokes(const ZaDbHatch* hatch, const std::vector<ZaDbHatchRings::Ring>& rings,
                   const ZaArray<ZaHatchPatternLine>& lines, ZaArray<ZaGePoint2d>& starts, ZaArray<ZaGePoint2d>& ends) {
  ZaDbHostAppServices* host = hostOf(hatch);
  const std::uint32_t maxDensity = host ? host->getMAXHATCHDENSITY() : kDefaultMaxDensity;
  // The strokes go to the caller's arrays and not to the impl's cache, so viewports of different
  // scales do not overwrite each other's lines or those the line data getters return. When the
  // limit is exceeded the arrays come back empty.
  const bool fits = ZaDbHatchRings::strokes(rings, lines, maxDensity, starts, ends);
  if (!fits && host) host->warning(eHatchTooDense, hatch->objectId());
  return fits;
}
}  // namespace ZaDbHatchDrawDetail

using namespace ZaDbHatchDrawDetail;

bool ZaDbHatch::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  ZaDbHatchImpl& h = *hatchImpl();
  // An annotative hatch draws per viewport, except for the extents.
  if (h.isAnnotativeByXdata() && wd->regenType() != kZaGiForExtents) return false;
  // TODO-INTEGRATION: the draw context's database when the hatch has none.
  ZaDbDatabase* db = database();
  // With fill mode off the hatch counts as drawn although nothing is output. The extents pass is
  // exempt, so the hatch keeps its size.
  if (wd->regenType() != kZaGiForExtents && db && !ZaDbDatabaseImpl::getImpl(db)->getFILLMODE()) return true;
  // This push needs the pop at the end, so no early return belongs between the two.
  wd->geometry().pushModelTransform(ecs2Wcs(h));
  if (wd->regenType() == kZaGiForExtents) drawForExtents(wd, h);
  else drawFill(wd, wd->geometry());
  wd->geometry().popModelTransform();
  return true;
}

void ZaDbHatch::subViewportDraw(ZaGiViewportDraw* vd) const {
  assertReadEnabled();
  if (!hatchImpl()->isAnnotativeByXdata()) return;  // the world draw drew it
  ZaDbDatabase* db = database();
  if (db && !ZaDbDatabaseImpl::getImpl(db)->getFILLMODE()) return;
  ZaSmartPtr<ZaDbHatchScaleContextData> data = scaleDataFor(this, vd);
  vd->geometry().pushModelTransform(ecs2Wcs(*hatchImpl()));
  // The pattern is passed by address out of the scale data, which the local smart pointer keeps
  // alive during the call. An empty pattern is passed as null, and drawFill then uses the hatch's
  // own pattern.
  drawFill(vd, vd->geometry(), data && data->hatchPattern().length() ? &data->hatchPattern() : nullptr);
  vd->geometry().popModelTransform();
}

// Draws in order of precedence: a gradient that can be coloured, then a plain fill for solid or
// too dense hatches, then the background and the strokes over it. A null scaled pattern selects
// the cached strokes.
void ZaDbHatch::drawFill(const ZaGiCommonDraw* wd, ZaGiGeometry& g, const ZaArray<ZaHatchPatternLine>* scaled) const {
  ZaDbHatchImpl& h = *hatchImpl();
  const std::vector<ZaDbHatchRings::Ring> rings =
      ZaDbHatchRings::selectByStyle(ZaDbHatchRings::flatten(h, deviationOf(wd, h)), h.m_hatchStyle);
  ZaArray<ZaGePoint2d> starts, ends;
  bool tooDense = false;
  if (!h.m_solidFill && scaled) {
    tooDense = !scaledStrokes(this, rings, *scaled, starts, ends);
  } else {
    if (!h.m_solidFill && !h.m_cacheValid) evaluateStrokes(rings);
    tooDense = h.m_tooDense;
  }
  if (h.m_gradient && rampable(h)) return drawGradientShell(wd, g, h, rings);
  // A gradient that cannot be ramped, by its name or for having a single colour, is drawn in its
  // first colour.
  if (h.m_gradient && !h.m_gradientColors.isEmpty())
    wd->subEntityTraits().setTrueColor(h.m_gradientColors[0].entityColor());
  if (h.m_solidFill || tooDense) return drawShell(wd, g, rings);
  const ZaCmColor background = backgroundColor();
  if (background.colorMethod() != ZaCmEntityColor::kNone) {
    // The entity's colour is kept and put back after the background shell, otherwise the strokes
    // would take the background colour and vanish into it.
    const ZaCmEntityColor own = wd->subEntityTraits().trueColor();
    wd->subEntityTraits().setTrueColor(ZaCmEntityColor(background.red(), background.green(), background.blue()));
    drawShell(wd, g, rings);
    wd->subEntityTraits().setTrueColor(own);
  }
  if (scaled) drawStrokes(wd, g, starts, ends);
  else drawStrokes(wd, g, h.m_strokeStarts, h.m_strokeEnds);
}

// Fills the cache in the impl although the method is const. The strokes are cut by the rings
// passed in, so the caller must already have applied the hatch style.
void ZaDbHatch::evaluateStrokes(const std::vector<ZaDbHatchRings::Ring>& rings) const {
  ZaDbHatchImpl& h = *hatchImpl();
  // The cache is marked valid even when the pattern proves too dense, so the evaluation and its
  // warning are not repeated at each draw until the cache is cleared.
  h.m_cacheValid = true;
  h.m_tooDense = false;
  if (!h.m_lineGeneration) {
    h.m_strokeStarts.clear();
    h.m_strokeEnds.clear();
    return;
  }
  ZaDbHostAppServices* host = hostOf(this);
  const std::uint32_t maxDensity = host ? host->getMAXHATCHDENSITY() : kDefaultMaxDensity;
  h.m_tooDense = !ZaDbHatchRings::strokes(rings, h.getHatchPattern(false), maxDensity, h.m_strokeStarts,
                                          h.m_strokeEnds);
  if (h.m_tooDense && host) host->warning(eHatchTooDense, objectId());
}

ZaResult ZaDbHatch::getArea(double& area) const {
  assertReadEnabled();
  const ZaDbHatchImpl& h = *hatchImpl();
  // The area uses a hundredth of the default deviation, so that curved edges are followed more
  // closely than for drawing.
  std::vector<ZaDbHatchRings::Ring> rings = ZaDbHatchRings::flatten(h, ZaDbHatchRings::defaultDeviation(h) * 1e-2);
  unsigned counted = 0;  // duplicate loops are left out of the area
  for (const ZaDbHatchImpl::Loop& loop : h.m_loops) counted += loop.isDuplicate() ? 0 : 1;
  // Flattening must give one ring for each loop that is not a duplicate: three loops with one
  // duplicate need two rings. Any other count is reported as an error, and the caller's area stays
  // unchanged.
  if (rings.size() != counted) return eInvalidInput;
  area = ZaDbHatchRings::area(ZaDbHatchRings::selectByStyle(std::move(rings), h.m_hatchStyle));
  return eOk;
}

// ----- Line data -----

void ZaDbHatch::evaluateIfNeeded() const {
  const ZaDbHatchImpl& h = *hatchImpl();
  if (h.m_cacheValid) return;
  // Without a draw context the rings take the default deviation instead of the one a view asks
  // for.
  evaluateStrokes(ZaDbHatchRings::selectByStyle(ZaDbHatchRings::flatten(h, ZaDbHatchRings::defaultDeviation(h)),
                                                h.m_hatchStyle));
}

int ZaDbHatch::numHatchLines() const {
  assertReadEnabled();
  // A solid hatch has no lines and answers 0, whereas the two getters below throw for it.
  if (hatchImpl()->m_solidFill) return 0;
  evaluateIfNeeded();
  return int(hatchImpl()->m_strokeStarts.length());
}

void ZaDbHatch::getHatchLineDataAt(int index, ZaGePoint2d& start, ZaGePoint2d& end) const {
  assertReadEnabled();
  if (hatchImpl()->m_solidFill) throw ZaError(eInvalidInput);
  evaluateIfNeeded();
  const ZaDbHatchImpl& h = *hatchImpl();
  if (index < 0 || index >= int(h.m_strokeStarts.length())) throw ZaError_InvalidIndex();
  start = h.m_strokeStarts[index];
  end = h.m_strokeEnds[index];
}

void ZaDbHatch::getHatchLinesData(ZaArray<ZaGePoint2d>& starts, ZaArray<ZaGePoint2d>& ends) const {
  assertReadEnabled();
  if (hatchImpl()->m_solidFill) throw ZaError(eInvalidInput);
  evaluateIfNeeded();
  starts = hatchImpl()->m_strokeStarts;
  ends = hatchImpl()->m_strokeEnds;
}

ZaResult ZaDbHatch::subGetGeomExtents(ZaGeExtents3d& extents) const {
  assertReadEnabled();
  const ZaDbHatchImpl& h = *hatchImpl();
  const ZaGeMatrix3d toWorld = ecs2Wcs(h);
  ZaGeExtents3d box;
  // Each point is moved to world space before it enters the box, since turning a finished box of
  // the hatch plane could give a larger one than the hatch needs.
  for (const ZaDbHatchRings::Ring& r : ZaDbHatchRings::flatten(h, ZaDbHatchRings::defaultDeviation(h)))
    for (const ZaGePoint2d& p : r.points) box.addPoint(ZaGePoint3d(p.x, p.y, 0.0).transformBy(toWorld));
  // Without any boundary point the box stays invalid, and the caller's extents are left as they
  // were.
  if (!box.isValidExtents()) return eInvalidExtents;
  extents = box;
  return eOk;
}
