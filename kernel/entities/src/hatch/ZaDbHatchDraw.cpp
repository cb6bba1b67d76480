// Drawing the hatch: filled shells with their holes for solid and gradient
// fills and for patterns too dense to stroke, pattern strokes as two-point
// polylines, the boundary for the extents pass; and the hatch's area.
#include <cmath>

#include <algorithm>
#include <set>
#include <utility>

#include "runtime/gi/GiCommonDraw.h"
#include "gi/clip/GiClipBoundary.h"
#include "gi/simplifier/GiGeometrySimplifier.h"
#include "runtime/gi/GiShellData.h"
#include "runtime/gi/GiVertexData.h"
#include "entities/hatch/ZaDbHatchGradientMesh.h"
#include "database/fonts/ZaTrueTypeGlyph.h"
#include "database/object/ZaCmColor.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/hatch/ZaDbHatch.h"
#include "entities/hatch/ZaDbHatchImpl.h"
#include "entities/hatch/ZaDbHatchRings.h"
#include "entities/hatch/ZaDbHatchScaleContextData.h"
#include "database/annotation/ZaDbAnnotationContext.h"
#include "database/entity/ZaDbEntityContextData.h"
#include "geometry/clip/ZaGeClipUtils.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "database/gicontext/ZaGiDefaultContext.h"
#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiPathNode.h"
#include "database/database/ZaDbHostAppServices.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "database/root/ZaMutexPool.h"

namespace ZaDbHatchDrawDetail {
constexpr std::uint32_t kDefaultMaxDensity = 100000;

ZaGeMatrix3d ecs2Wcs(const ZaDbHatchImpl& h) {
  ZaGeMatrix3d m;
  if (std::fabs(h.m_elevation) > 1e-10) m.setToTranslation(ZaGeVector3d(0.0, 0.0, h.m_elevation));
  if (h.m_normal.isEqualTo(ZaGeVector3d::kZAxis)) return m;
  return ZaGeMatrix3d::planeToWorld(h.m_normal) * m;
}

/// Strokes one hatch may have: ten per unit of the density setting.
std::uint32_t strokeLimit(ZaDbHostAppServices* host) {
  const std::uint64_t density = host ? host->getMAXHATCHDENSITY() : kDefaultMaxDensity;
  return std::uint32_t(std::min<std::uint64_t>(density * 10, 0xFFFFFFFFu));
}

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
    faces.push_back(std::int32_t(verts.size()));
    verts.emplace_back(p.x, p.y, 0.0);
  }
}

/// The face list of the fill: each filled ring followed by the rings
/// directly inside it.
void fillFaces(const std::vector<ZaDbHatchRings::Ring>& rings, std::vector<ZaGePoint3d>& verts,
               std::vector<std::int32_t>& faces) {
  for (std::size_t i = 0; i < rings.size(); ++i) {
    if (rings[i].depth % 2 != 0) continue;
    addToShell(rings[i], false, verts, faces);
    for (const ZaDbHatchRings::Ring& hole : rings)
      if (hole.parent == int(i)) addToShell(hole, true, verts, faces);
  }
}

/// The fill as one face list: each filled ring with its holes.
ZaSharedPtr<ZaGeShellData> plainShell(const std::vector<ZaDbHatchRings::Ring>& rings) {
  ZaSharedPtr<ZaGeShellData> shell(new ZaGeShellData);
  fillFaces(rings, shell->points, shell->faces);
  return shell;
}

void drawShell(const ZaGiCommonDraw* wd, ZaGiGeometry& g, const ZaGeShellData& shell) {
  if (shell.points.empty()) return;
  wd->subEntityTraits().setFillType(kZaGiFillAlways);
  g.shell(std::int32_t(shell.points.size()), shell.points.data(), std::int32_t(shell.faces.size()),
          shell.faces.data(), nullptr, nullptr, nullptr);
  wd->subEntityTraits().setFillType(kZaGiFillNever);
}

/// The fill as triangles; an edge is visible where it runs along a ring.
ZaSharedPtr<ZaGeShellData> triangleShell(const std::vector<ZaDbHatchRings::Ring>& rings) {
  ZaSharedPtr<ZaGeShellData> shell(new ZaGeShellData);
  std::vector<std::int32_t> faces;
  fillFaces(rings, shell->points, faces);
  std::set<std::pair<std::int32_t, std::int32_t>> outline;
  for (std::size_t at = 0; at < faces.size(); at += std::size_t(std::abs(faces[at])) + 1) {
    const std::int32_t n = std::abs(faces[at]);
    for (std::int32_t i = 0; i < n; ++i) {
      const std::int32_t a = faces[at + 1 + std::size_t(i)], b = faces[at + 1 + std::size_t((i + 1) % n)];
      outline.emplace(std::min(a, b), std::max(a, b));
    }
  }
  triangulateFaceList(shell->points, faces, shell->faces);
  for (std::size_t at = 0; at + 3 < shell->faces.size(); at += 4)
    for (std::size_t i = 0; i < 3; ++i) {
      const std::int32_t a = shell->faces[at + 1 + i], b = shell->faces[at + 1 + (i + 1) % 3];
      shell->edgeVisibility.push_back(outline.count({std::min(a, b), std::max(a, b)}) ? 1 : 0);
    }
  return shell;
}

/// The gradient as a shell of triangles with a colour at every vertex.
/// The fill as triangles with a colour per vertex.
ZaSharedPtr<ZaGeShellData> gradientShell(const ZaDbHatchImpl& h, const std::vector<ZaDbHatchRings::Ring>& rings) {
  ZaSharedPtr<ZaGeShellData> shell = triangleShell(rings);
  if (shell->faces.empty()) return shell;
  std::uint8_t a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
  h.gradientEnds(a, b);
  processGradientHatch(shell, h.m_gradientName, h.m_gradientShift, h.m_patternAngle, a[0], a[1], a[2], b[0], b[1],
                       b[2]);
  return shell;
}

/// The shell of the fill: for the hatch's own loops (`cacheable`) the kept
/// one, made and kept on first use; otherwise made for this draw only.
ZaSharedPtr<ZaGeShellData> fillShell(ZaDbHatchImpl& h, const std::vector<ZaDbHatchRings::Ring>& rings,
                                     bool gradient, bool cacheable) {
  if (cacheable && !h.m_shell.isNull()) return h.m_shell;
  ZaSharedPtr<ZaGeShellData> shell = gradient ? gradientShell(h, rings) : plainShell(rings);
  if (cacheable) h.m_shell = shell;
  return shell;
}

void drawGradientShell(const ZaGiCommonDraw* wd, ZaGiGeometry& g, const ZaDbHatchImpl& h,
                       const ZaGeShellData& shell) {
  if (shell.faces.empty()) return;
  ZaGiVertexData vertexData;
  vertexData.setTrueColors(shell.trueColors.data());
  ZaGiEdgeData edgeData;
  edgeData.setVisibility(shell.edgeVisibility.data());
  wd->subEntityTraits().setTrueColor(h.m_gradientColors.isEmpty() ? ZaCmEntityColor()
                                                                   : h.m_gradientColors[0].entityColor());
  wd->subEntityTraits().setFillType(kZaGiFillAlways);
  g.shell(std::int32_t(shell.points.size()), shell.points.data(), std::int32_t(shell.faces.size()),
          shell.faces.data(), &edgeData, nullptr, &vertexData);
  wd->subEntityTraits().setFillType(kZaGiFillNever);
}

/// Whether the gradient can be coloured: its name is one of the kinds and
/// it has both colours (one stored colour fills the hatch in that colour).
bool rampable(const ZaDbHatchImpl& h) {
  ZaGradient::GradientType type = ZaGradient::kUnknown;
  bool inverted = false;
  ZaGradient::getGradientType(h.m_gradientName, type, inverted);
  return type != ZaGradient::kUnknown && h.m_gradientColors.length() != 1;
}

void drawStrokes(const ZaGiCommonDraw* wd, ZaGiGeometry& g, const ZaArray<ZaGePoint2d>& starts,
                 const ZaArray<ZaGePoint2d>& ends) {
  for (unsigned i = 0; i < starts.length() && i < ends.length(); ++i) {
    const ZaGePoint3d pts[2] = {ZaGePoint3d(starts[i].x, starts[i].y, 0.0), ZaGePoint3d(ends[i].x, ends[i].y, 0.0)};
    wd->subEntityTraits().setSelectionMarker(std::int64_t(i) + 1);
    g.polyline(2, pts, nullptr, -1);
  }
}

void drawForExtents(ZaGiWorldDraw* wd, const ZaDbHatchImpl& h) {
  for (const ZaDbHatchRings::Ring& r : ZaDbHatchRings::flatten(h, ZaDbHatchRings::defaultDeviation(h))) {
    std::vector<ZaGePoint3d> pts = lifted(r.points);
    wd->geometry().polygon(std::int32_t(pts.size()), pts.data());
  }
}

/// The chord height for the rings of a draw: the drawing deviation, kept
/// within a hundred times the hatch's own.
double flatteningDeviation(const ZaDbHatchImpl& h, double drawDeviation) {
  const double fallback = ZaDbHatchRings::defaultDeviation(h);
  return drawDeviation > 1e-10 ? std::min(drawDeviation, fallback * 100.0) : fallback;
}
/// The data of the view's annotation scale, or the default data where the
/// drawing shows every scale; false when the hatch is not shown in the view.
bool scaleDataFor(const ZaDbHatch* hatch, const ZaGiViewportDraw* vd, ZaSmartPtr<ZaDbHatchScaleContextData>& data) {
  ZaSmartPtr<ZaDbAnnotScaleObjectContextData> found;
  if (!zadbGetContextDataAndScale(vd, hatch, found, nullptr, false)) return false;
  data = ZaDbHatchScaleContextData::cast(found.get());
  return true;
}

/// The lines turned by `angle` about the origin.
ZaArray<ZaHatchPatternLine> turnedLines(ZaArray<ZaHatchPatternLine> lines, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  auto turn = [&](auto& p) {
    const double x = p.x, y = p.y;
    p.x = c * x - s * y;
    p.y = s * x + c * y;
  };
  for (ZaHatchPatternLine& l : lines) {
    l.m_dLineAngle += angle;
    turn(l.m_basePoint);
    turn(l.m_patternOffset);
  }
  return lines;
}

/// How far a layout viewport's view turns the pattern of an annotative
/// hatch with scale data: the angle of the scale's pattern base direction
/// in the viewport's eye, about the view direction, less the pattern angle
/// (the view from behind takes both negated). 0 in model space, for
/// user-defined patterns and for views along no hatch normal.
double viewportAngleOffset(const ZaGiViewportDraw* vd, const ZaDbHatchImpl& h, ZaDbHatchScaleContextData* data,
                           ZaDbDatabase* db) {
  if (!data || !db || ZaDbDatabaseImpl::getImpl(db)->getTILEMODE() || h.m_patternType == ZaDbHatch::kUserDefined)
    return 0.0;
  const ZaGiViewport& vp = vd->viewport();
  const ZaGeVector3d dir = vp.viewDir();
  double sign = 1.0;
  if (!dir.isCodirectionalTo(h.m_normal)) {
    if (!dir.isCodirectionalTo(-h.m_normal)) return 0.0;
    sign = -1.0;
  }
  ZaGeVector3d base = data->patternBaseAngle() * sign;
  base.transformBy(vp.getWorldToEyeTransform());
  return sign * ZaGeVector3d::kXAxis.angleTo(base, dir) - h.m_patternAngle;
}

/// Strokes of a pattern of one annotation scale; false when too dense.
bool scaledStrokes(const ZaDbHatch* hatch, double deviation, const std::vector<ZaDbHatchRings::Ring>& rings,
                   const ZaArray<ZaHatchPatternLine>& lines, ZaArray<ZaGePoint2d>& starts, ZaArray<ZaGePoint2d>& ends) {
  ZaDbHostAppServices* host = hostOf(hatch);
  const bool fits =
      ZaDbHatchRings::strokes(rings, lines, strokeLimit(host), starts, ends, deviation, hatch->database() != nullptr);
  if (!fits && host) host->warning(eHatchTooDense, hatch->objectId());
  return fits;
}
}  // namespace ZaDbHatchDrawDetail


namespace ZaDbHatchDrawDetail {
/// Draw flags: set around stroke output and the deviation query; asked by
/// the caller to test the clip boundary first; set while that boundary is
/// pushed; set by the pipeline when it leaves nothing visible; set around
/// shells (with 0x8 more for gradients).
constexpr std::uint32_t kStrokeDrawFlag = 0x2, kClipTestFlag = 0x20000, kClipPushedFlag = 0x40000,
                        kClippedAwayFlag = 0x80000, kShellDrawFlags = 0x1000010, kGradientShellDrawFlags = 0x1000018;
/// Polygons up to this size are tested for crossing edges before they are
/// drawn as plain polygons; larger ones are drawn as shells.
constexpr std::size_t kMaxPolygonTestPoints = 4096;

ZaDbDatabase* hatchContextDatabase(const ZaGiCommonDraw* wd) {
  ZaGiContext* c = wd->context();
  return c ? dynamic_cast<ZaDbDatabase*>(c->database()) : nullptr;
}

ZaDbHostAppServices* hostOfDatabase(ZaDbDatabase* db) {
  return db ? dynamic_cast<ZaDbHostAppServices*>(db->appServices()) : nullptr;
}

ZaDbHatchScaleContextDataImpl* dataImpl(ZaDbHatchScaleContextData* data) {
  return data ? static_cast<ZaDbHatchScaleContextDataImpl*>(ZaDbSystemInternals::getImpl(data)) : nullptr;
}

/// The loops a draw works from: those of the annotation scale where it has
/// as many loops as the hatch and the loop has a boundary.
std::vector<const ZaDbHatchImpl::Loop*> drawLoops(const ZaDbHatchImpl& h, ZaDbHatchScaleContextData* data) {
  const ZaDbHatchScaleContextDataImpl* d = dataImpl(data);
  const bool useData = d && d->m_loops.length() == h.m_loops.length();
  std::vector<const ZaDbHatchImpl::Loop*> loops;
  for (unsigned i = 0; i < h.m_loops.length(); ++i) {
    const ZaDbHatchImpl::Loop* loop = useData && d->m_loops[i].hasBoundary() ? &d->m_loops[i] : &h.m_loops[i];
    if (!(h.m_solidFill && ZaDbHatchImpl::loopIsCircleAnd2Segments(*loop))) loops.push_back(loop);
  }
  return loops;
}

/// The drawing deviation in hatch units, 0 when the context gives none.
double rawDeviation(const ZaGiCommonDraw* wd, const ZaDbHatchImpl& h) {
  ZaGiDrawFlagsHelper flags(&wd->subEntityTraits(), kStrokeDrawFlag);
  const double d = wd->deviation(kZaGiMaxDevForCurve, ZaGePoint3d::kOrigin + h.m_normal * h.m_elevation);
  return std::isfinite(d) && std::fabs(d) > 1e-10 ? d : 0.0;
}

/// Drops cached strokes built for a coarser deviation (or for another
/// deviation while plotting); a draw without a deviation keeps them.
void refreshForDeviation(const ZaGiCommonDraw* wd, ZaDbHatchImpl& h, double dev, ZaDbHatchScaleContextData* data) {
  if (dev == 0.0) return;
  const double cached = std::fabs(h.m_cacheDeviation) > 1e-10 ? h.m_cacheDeviation : 0.0;
  const bool plotting = std::fabs(cached - dev) > 1e-10 && wd->context() && wd->context()->isPlotGeneration();
  const bool filled = h.m_solidFill || h.m_tooDense;
  const bool empty = !data && (filled ? h.m_shell.isNull() || h.m_shell->points.empty() : h.m_strokeStarts.isEmpty());
  if (!(cached > dev || cached == 0.0 || (dev > cached && h.m_gradient && h.m_tooDense) || plotting || empty)) return;
  h.clearStrokeCache();
  h.m_cacheDeviation = dev;
  if (data) data->setEvaluateHatch(true);
}

/// Whether the drawable of a path node is a hatch (read through its id when
/// it is persistent).
bool pathNodeIsHatch(const ZaGiPathNode& node) {
  if (const ZaGiDrawable* d = node.transientDrawable()) return dynamic_cast<const ZaDbHatch*>(d) != nullptr;
  ZaDbStub* id = node.persistentDrawableId();
  if (id == nullptr) return true;
  const ZaRxClass* cls = ZaDbObjectId(id).objectClass();
  return cls != nullptr && cls->isDerivedFrom(ZaDbHatch::desc());
}

/// The depth of the current path: the nodes above the current one, and
/// that one when `countCurrent`; 3 when the current drawable is not a
/// hatch, so that nothing is reported for it.
unsigned giPathSize(const ZaGiCommonDraw* wd, bool countCurrent) {
  const ZaGiPathNode* node = wd->currentGiPath();
  if (node == nullptr) return 0;
  if (!pathNodeIsHatch(*node)) return 3;
  unsigned n = countCurrent ? 1u : 0u;
  for (const ZaGiPathNode* up = node->parent(); up != nullptr; up = up->parent()) ++n;
  return n;
}

/// Reports the box of the loops as the drawable's extents, so that a
/// hatch that drew nothing still counts for zoom extents, unless it is
/// drawn deeper than two levels into the path.
void reportExtents(const ZaGiCommonDraw* wd, const std::vector<ZaDbHatchRings::Ring>& rings, bool countCurrent) {
  auto* world = ZaGiWorldDraw::cast(wd).get();
  if (!world || giPathSize(wd, countCurrent) > 2) return;
  ZaGeExtents3d box;
  for (const ZaDbHatchRings::Ring& r : rings)
    for (const ZaGePoint2d& p : r.points) box.addPoint(ZaGePoint3d(p.x, p.y, 0.0));
  if (!box.isValidExtents()) return;
  const ZaGePoint3d corners[2] = {box.minPoint(), box.maxPoint()};
  world->geometry().setExtents(corners);
}

/// The extents of a fill without a shell: a too dense pattern reports the
/// box its evaluation found, any other fill the box of its loops.
void reportShelllessExtents(const ZaGiCommonDraw* wd, const ZaDbHatchImpl& h, bool tooDense) {
  if (!tooDense || !h.m_fillExtents.isValidExtents())
    return reportExtents(wd, ZaDbHatchRings::flatten(h, ZaDbHatchRings::defaultDeviation(h)), true);
  auto* world = ZaGiWorldDraw::cast(wd).get();
  if (!world || giPathSize(wd, true) > 2) return;
  const ZaGePoint3d corners[2] = {ZaGePoint3d(h.m_fillExtents.minPoint().x, h.m_fillExtents.minPoint().y, 0.0),
                                  ZaGePoint3d(h.m_fillExtents.maxPoint().x, h.m_fillExtents.maxPoint().y, 0.0)};
  world->geometry().setExtents(corners);
}

/// Pushes the box of the loops as a clip boundary: true when the pipeline
/// finds nothing of it visible (or refuses the boundary).
bool clippedAway(const ZaGiCommonDraw* wd, const ZaDbHatchImpl& h, const std::vector<ZaDbHatchRings::Ring>& rings) {
  ZaGeExtents2d box;
  for (const ZaDbHatchRings::Ring& r : rings)
    for (const ZaGePoint2d& p : r.points) box.addPoint(p);
  if (!box.isValidExtents()) return false;
  ZaGiClipBoundary cb;
  cb.m_vNormal = h.m_normal;
  cb.m_ptPoint = ZaGePoint3d(0.0, 0.0, h.m_elevation);
  cb.m_Points.append(box.minPoint());
  cb.m_Points.append(box.maxPoint());
  cb.m_xToClipSpace = ecs2Wcs(h).inverse();
  ZaGiSubEntityTraits& traits = wd->subEntityTraits();
  try {
    traits.setDrawFlags(traits.drawFlags() | kClipPushedFlag);
    wd->rawGeometry().pushClipBoundary(&cb);
    traits.setDrawFlags(traits.drawFlags() & ~kClipPushedFlag);
  } catch (const ZaError&) {
    traits.setDrawFlags(traits.drawFlags() & ~kClipPushedFlag);
    return true;
  }
  const bool away = (traits.drawFlags() & kClippedAwayFlag) != 0;
  wd->rawGeometry().popClipBoundary();
  return away;
}

/// The fill as plain polygons when the context asks for them: one polygon
/// for one loop, a shell without edge data for several. True when that
/// replaces the ordinary shell (mode 1).
bool drawAsPolygons(const ZaGiCommonDraw* wd, ZaGiGeometry& g, const ZaDbHatchImpl& h,
                    const std::vector<ZaDbHatchRings::Ring>& rings) {
  auto* ctx = dynamic_cast<ZaGiDefaultContext*>(wd->context());
  const ZaGiDefaultContext::SolidHatchAsPolygonMode mode = ctx ? ctx->hatchAsPolygon() : ZaGiDefaultContext::kHatchAsPolygonOff;
  if (mode == ZaGiDefaultContext::kHatchAsPolygonOff || rings.empty()) return false;
  for (const ZaDbHatchRings::Ring& r : rings)
    if (r.points.size() > kMaxPolygonTestPoints ||
        ZaGeClipUtils::isPolygonSelfItersections(r.points.data(), unsigned(r.points.size()), ZaGeContext::gTol))
      return false;
  for (const ZaDbHatchImpl::Loop& loop : h.m_loops)
    if (loop.isTextBox() || (h.m_hatchStyle != 0 && (loop.m_flags & ZaDbHatch::kExternal) && rings.size() > 1))
      return false;
  if (rings.size() == 1) {
    const std::vector<ZaGePoint3d> pts = lifted(rings[0].points);
    g.polygon(std::int32_t(pts.size()), pts.data());
  } else {
    std::vector<ZaGePoint3d> verts;
    std::vector<std::int32_t> faces;
    fillFaces(rings, verts, faces);
    g.shell(std::int32_t(verts.size()), verts.data(), std::int32_t(faces.size()), faces.data(), nullptr, nullptr,
            nullptr);
  }
  return mode == ZaGiDefaultContext::kHatchAsPolygonOn;
}

/// The strokes get the continuous linetype unless the host keeps the
/// hatch's own (HPLINETYPE).
void strokeLinetype(const ZaGiCommonDraw* wd) {
  ZaDbDatabase* db = hatchContextDatabase(wd);
  ZaDbHostAppServices* host = hostOfDatabase(db);
  if (!db || (host && host->getHPLINETYPE() != 0)) return;
  const ZaDbObjectId continuous = db->linetypeIdOf(ZaDbFileLiterals::kLinetypeContinuous);
  if (!continuous.isNull()) wd->subEntityTraits().setLineType(continuous);
}

/// Exploding a solid gradient draws it as a plain solid fill: for the one
/// draw the hatch goes without its gradient flag and shell, and gets them
/// back afterwards together with its cached deviation.
class GradientDataSaver {
 public:
  GradientDataSaver(ZaDbHatchImpl& h, bool active) : m_active(active), m_h(h), m_deviation(h.m_cacheDeviation) {
    if (!m_active) return;
    m_savedShell = h.m_shell;
    h.m_shell = ZaSharedPtr<ZaGeShellData>();
    h.m_gradient = false;
  }
  ~GradientDataSaver() {
    if (!m_active) return;
    m_h.m_shell = m_savedShell;
    m_h.m_gradient = true;
    m_h.m_cacheDeviation = m_deviation;
  }
  GradientDataSaver(const GradientDataSaver&) = delete;
  GradientDataSaver& operator=(const GradientDataSaver&) = delete;

 private:
  bool m_active;
  ZaSharedPtr<ZaGeShellData> m_savedShell;
  ZaDbHatchImpl& m_h;
  double m_deviation;
};

/// Fill-object mode, unless the traits are sectionable or the hatch's
/// drawing has HPNEWDRAW off (strokes then go out as polylines).
bool fillObjectMode(const ZaGiCommonDraw* wd, ZaDbDatabase* own) {
  if (wd->subEntityTraits().sectionable()) return false;
  ZaDbHostAppServices* host = hostOfDatabase(own);
  return !(own && host && !host->getHPNEWDRAW());
}

/// Before a fill-object draw: a stale cache is reset, and settled at once
/// where no stroking is due (line generation off, more loops than half of
/// HPMAXCONTOURPOINTS, a "_SOLID" name without lines, which fills).
/// Returns the too-dense flag.
bool prepareFillObject(ZaDbHatchImpl& h, ZaDbHostAppServices* host) {
  if (h.m_cacheValid) return h.m_tooDense;
  h.m_tooDense = false;
  h.m_strokeStarts.clear();
  h.m_strokeEnds.clear();
  const std::uint32_t maxContour = host ? host->getHPMAXCONTOURPOINTS() : 0;
  const bool overContour = maxContour != 0 && h.m_loops.length() > maxContour / 2;
  h.m_tooDense = !overContour && h.m_patternLines.isEmpty() && h.m_patternName == ZaString(L"_SOLID");
  h.m_cacheValid = !h.m_lineGeneration || overContour || h.m_tooDense;
  return h.m_tooDense;
}

/// The pattern through a fill object: evaluated by the pipeline when the
/// cache is stale, else redrawn from it. A settled cache without strokes
/// reports the loops' box as extents.
void drawPatternFillObject(const ZaGiCommonDraw* wd, ZaGiGeometry& g, ZaDbHatchImpl& h,
                           const std::vector<ZaDbHatchRings::Ring>& rings, const ZaDbHatch* hatch) {
  strokeLinetype(wd);
  if (h.m_cacheValid) {
    if (!h.m_strokeStarts.isEmpty()) return h.drawCachedStrokesGi(g, wd->subEntityTraits());
    if (std::any_of(h.m_loops.begin(), h.m_loops.end(), [](const auto& l) { return !l.isTextBox(); }))
      reportExtents(wd, rings, false);
    return;
  }
  ZaDbDatabase* db = hatchContextDatabase(wd);
  ZaDbHostAppServices* host = hostOfDatabase(db);
  const std::uint32_t density = host ? host->getMAXHATCHDENSITY() : kDefaultMaxDensity;
  h.evaluateNonSolidHatchGi(g, wd->subEntityTraits(), density, 0.0, hatch->database());
  if (h.m_tooDense && (host = hostOf(hatch)) != nullptr) host->warning(eHatchTooDense, hatch->objectId());
}
}  // namespace ZaDbHatchDrawDetail

using namespace ZaDbHatchDrawDetail;

bool ZaDbHatch::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  ZaDbHatchImpl& h = *hatchImpl();
  if (wd->regenType() == kZaGiForExtents) {
    wd->geometry().pushModelTransform(ecs2Wcs(h));
    drawForExtents(wd, h);
    wd->geometry().popModelTransform();
    return true;
  }
  ZaDbDatabase* db = database() ? database() : hatchContextDatabase(wd);
  if (db && !ZaDbDatabaseImpl::getImpl(db)->getFILLMODE()) return true;
  // A hatch with per-scale data draws per viewport; one only marked
  // annotative has none and draws here as it is.
  if (h.isAnnotative()) return false;
  // Drawing writes the stroke cache: one draw of a hatch at a time.
  ZaMutexAutoLockPtr lock(&h, database());
  wd->geometry().pushModelTransform(ecs2Wcs(h));
  drawFill(wd, wd->geometry());
  wd->geometry().popModelTransform();
  return true;
}

void ZaDbHatch::subViewportDraw(ZaGiViewportDraw* vd) const {
  assertReadEnabled();
  if (!hatchImpl()->isAnnotative()) return;  // the world draw drew it
  ZaDbDatabase* db = database() ? database() : hatchContextDatabase(vd);
  if (db && !ZaDbDatabaseImpl::getImpl(db)->getFILLMODE()) return;
  ZaMutexAutoLockPtr lock(hatchImpl(), database());
  ZaSmartPtr<ZaDbHatchScaleContextData> data;
  if (!scaleDataFor(this, vd, data)) return;
  const double angleOffset = viewportAngleOffset(vd, *hatchImpl(), data.get(), db);
  vd->geometry().pushModelTransform(ecs2Wcs(*hatchImpl()));
  drawFill(vd, vd->geometry(), data.get(), angleOffset);
  vd->geometry().popModelTransform();
}

void ZaDbHatch::drawFill(const ZaGiCommonDraw* wd, ZaGiGeometry& g, ZaDbHatchScaleContextData* data,
                         double angleOffset) const {
  ZaDbHatchImpl& h = *hatchImpl();
  const double dev = rawDeviation(wd, h);
  const std::vector<ZaDbHatchRings::Ring> rings = ZaDbHatchRings::selectByStyle(
      ZaDbHatchRings::flatten(drawLoops(h, data), flatteningDeviation(h, dev)), h.m_hatchStyle);
  if ((wd->subEntityTraits().drawFlags() & kClipTestFlag) && clippedAway(wd, h, rings)) return;
  GradientDataSaver gradientSaver(h, h.m_solidFill && h.m_gradient && wd->regenType() == kZaGiForExplode);
  refreshForDeviation(wd, h, dev, data);
  // A pattern of the hatch's own is stroked by the pipeline through a fill
  // object; per-scale patterns and the polyline mode are stroked here.
  const bool fillObject = !data && !h.m_solidFill && fillObjectMode(wd, database());
  ZaArray<ZaGePoint2d> starts, ends;
  const bool tooDense = fillObject ? prepareFillObject(h, hostOf(this))
                                   : !h.m_solidFill && !drawStrokesOf(rings, data, starts, ends, angleOffset);
  if (rings.empty()) {
    if (!(h.m_hatchStyle == kIgnore && std::any_of(h.m_loops.begin(), h.m_loops.end(), [](const auto& l) {
          return (l.m_flags & kOutermost) != 0;
        })))
      reportShelllessExtents(wd, h, tooDense);
    return;
  }
  // Exploding turns a gradient into a plain solid fill.
  const bool gradient = h.m_gradient && wd->regenType() != kZaGiForExplode;
  // The kept shell is that of the hatch's own loops as it normally draws.
  const bool cacheable = !data && gradient == h.m_gradient;
  if (gradient && rampable(h)) {
    ZaGiDrawFlagsHelper flags(&wd->subEntityTraits(), kGradientShellDrawFlags);
    return drawGradientShell(wd, g, h, *fillShell(h, rings, true, cacheable));
  }
  if (gradient && !h.m_gradientColors.isEmpty())
    wd->subEntityTraits().setTrueColor(h.m_gradientColors[0].entityColor());
  if (h.m_solidFill || tooDense) {
    ZaGiDrawFlagsHelper flags(&wd->subEntityTraits(), kShellDrawFlags);
    if (!drawAsPolygons(wd, g, h, rings)) drawShell(wd, g, *fillShell(h, rings, false, cacheable));
    return;
  }
  const ZaCmColor background = backgroundColor();
  if (background.colorMethod() != ZaCmEntityColor::kNone) {
    ZaGiDrawFlagsHelper flags(&wd->subEntityTraits(), kShellDrawFlags);
    const ZaCmEntityColor own = wd->subEntityTraits().trueColor();
    wd->subEntityTraits().setTrueColor(ZaCmEntityColor(background.red(), background.green(), background.blue()));
    drawShell(wd, g, *fillShell(h, rings, false, cacheable));
    wd->subEntityTraits().setTrueColor(own);
  }
  if (fillObject) return drawPatternFillObject(wd, g, h, rings, this);
  if (starts.isEmpty()) {
    const bool someNotText = std::any_of(h.m_loops.begin(), h.m_loops.end(), [](const auto& l) { return !l.isTextBox(); });
    if (someNotText) reportExtents(wd, rings, false);
    return;
  }
  strokeLinetype(wd);
  ZaGiDrawFlagsHelper flags(&wd->subEntityTraits(), kStrokeDrawFlag);
  drawStrokes(wd, g, starts, ends);
}

bool ZaDbHatch::drawStrokesOf(const std::vector<ZaDbHatchRings::Ring>& rings,
                              ZaDbHatchScaleContextData* data, ZaArray<ZaGePoint2d>& starts,
                              ZaArray<ZaGePoint2d>& ends, double angleOffset) const {
  ZaDbHatchImpl& h = *hatchImpl();
  ZaDbHatchScaleContextDataImpl* d = dataImpl(data);
  if (!d || d->m_lines.isEmpty()) {
    if (!h.m_cacheValid) evaluateStrokes();
    starts = h.m_strokeStarts;
    ends = h.m_strokeEnds;
    return !h.m_tooDense;
  }
  // A turned view is stroked for this draw only: the scale's cache holds
  // the unturned strokes.
  if (std::fabs(angleOffset) > 1e-10)
    return scaledStrokes(this, h.m_cacheDeviation, rings, turnedLines(d->m_lines, -angleOffset), starts, ends);
  if (d->m_linesValid && d->m_linesRevision == h.m_strokeRevision) {
    starts = d->m_starts;
    ends = d->m_ends;
    return true;
  }
  if (!scaledStrokes(this, h.m_cacheDeviation, rings, d->m_lines, starts, ends)) return false;
  data->setHatchLinesData(starts, ends);
  d->m_linesRevision = h.m_strokeRevision;
  return true;
}

void ZaDbHatch::evaluateStrokes() const {
  ZaDbHatchImpl& h = *hatchImpl();
  h.m_cacheValid = true;
  h.m_tooDense = false;
  if (!h.m_lineGeneration) {
    h.m_strokeStarts.clear();
    h.m_strokeEnds.clear();
    return;
  }
  h.m_strokeStarts.clear();
  h.m_strokeEnds.clear();
  ZaDbHostAppServices* host = hostOf(this);
  // More loops than half the contour limit: no strokes and no shell.
  const std::uint32_t maxContour = host ? host->getHPMAXCONTOURPOINTS() : 0;
  if (maxContour != 0 && h.m_loops.length() > maxContour / 2) return;
  if (h.m_patternLines.isEmpty() && h.m_patternName == ZaString(L"_SOLID")) {
    h.m_tooDense = true;  // filled as a shell
    return;
  }
  // A hatch in a drawing keeps the lines through the boundary's vertices.
  h.m_tooDense = !h.evaluatePatternLoops(host ? host->getMAXHATCHDENSITY() : kDefaultMaxDensity, database());
  if (h.m_tooDense && host) host->warning(eHatchTooDense, objectId());
}

bool ZaDbHatch::removeLinesData() {
  if (hatchImpl()->m_solidFill) return false;
  ZaMutexAutoLockPtr lock(hatchImpl(), database());
  hatchImpl()->clearStrokeCache();
  return true;
}

ZaResult ZaDbHatch::getArea(double& area) const {
  assertReadEnabled();
  const ZaDbHatchImpl& h = *hatchImpl();
  std::vector<ZaDbHatchImpl::Loop> reordered;
  std::vector<const ZaDbHatchImpl::Loop*> loops;
  if (!ZaDbHatchRings::orderedLoops(h, ZaDbHatchRings::areaDeviation(h), reordered, loops)) return eInvalidInput;
  std::vector<ZaDbHatchRings::Ring> rings = ZaDbHatchRings::flatten(loops, ZaDbHatchRings::defaultDeviation(h) * 1e-2);
  unsigned counted = 0;  // duplicate loops are left out of the area
  for (const ZaDbHatchImpl::Loop& loop : h.m_loops) counted += loop.isDuplicate() ? 0 : 1;
  if (counted == 0 || rings.size() != counted) return eInvalidInput;
  // A loop that crosses itself has no area; loops that cross each other
  // are measured as the fill covers them.
  bool crossing = false;
  if (!ZaDbHatchRings::checkCrossings(rings, crossing)) return eInvalidInput;
  rings = ZaDbHatchRings::selectByStyle(std::move(rings), h.m_hatchStyle);
  area = crossing ? ZaDbHatchRings::evenOddArea(rings) : ZaDbHatchRings::area(rings);
  return eOk;
}

// ----- Line data -----

void ZaDbHatch::evaluateIfNeeded() const {
  const ZaDbHatchImpl& h = *hatchImpl();
  if (h.m_cacheValid) return;
  evaluateStrokes();
}

void ZaDbHatch::currentLines(ZaArray<ZaGePoint2d>& starts, ZaArray<ZaGePoint2d>& ends) const {
  ZaMutexAutoLockPtr lock(hatchImpl(), database());
  ZaSmartPtr<ZaDbHatchScaleContextData> data =
      ZaDbHatchScaleContextData::cast(zadbEntityContextData(this, nullptr).get());
  if (data && (data->isDefaultContextData() || data->hatchPattern().isEmpty())) data = nullptr;
  if (!data) {
    evaluateIfNeeded();
    starts = hatchImpl()->m_strokeStarts;
    ends = hatchImpl()->m_strokeEnds;
    return;
  }
  const ZaDbHatchImpl& h = *hatchImpl();
  const std::vector<ZaDbHatchRings::Ring> rings = ZaDbHatchRings::selectByStyle(
      ZaDbHatchRings::flatten(drawLoops(h, data.get()), ZaDbHatchRings::defaultDeviation(h)), h.m_hatchStyle);
  if (!drawStrokesOf(rings, data.get(), starts, ends)) starts.clear(), ends.clear();
}

int ZaDbHatch::numHatchLines() const {
  assertReadEnabled();
  if (hatchImpl()->m_solidFill) return 0;
  ZaArray<ZaGePoint2d> starts, ends;
  currentLines(starts, ends);
  return int(starts.length());
}

void ZaDbHatch::getHatchLineDataAt(int index, ZaGePoint2d& start, ZaGePoint2d& end) const {
  assertReadEnabled();
  if (hatchImpl()->m_solidFill) throw ZaError(eInvalidInput);
  ZaArray<ZaGePoint2d> starts, ends;
  currentLines(starts, ends);
  if (index < 0 || index >= int(starts.length()) || index >= int(ends.length())) throw ZaError_InvalidIndex();
  start = starts[index];
  end = ends[index];
}

void ZaDbHatch::getHatchLinesData(ZaArray<ZaGePoint2d>& starts, ZaArray<ZaGePoint2d>& ends) const {
  assertReadEnabled();
  if (hatchImpl()->m_solidFill) throw ZaError(eInvalidInput);
  currentLines(starts, ends);
}

ZaResult ZaDbHatch::subGetGeomExtents(ZaGeExtents3d& extents) const {
  assertReadEnabled();
  const ZaDbHatchImpl& h = *hatchImpl();
  const ZaGeMatrix3d toWorld = ecs2Wcs(h);
  ZaGeExtents3d box;
  for (const ZaDbHatchRings::Ring& r : ZaDbHatchRings::flatten(h, ZaDbHatchRings::defaultDeviation(h)))
    for (const ZaGePoint2d& p : r.points) box.addPoint(ZaGePoint3d(p.x, p.y, 0.0).transformBy(toWorld));
  if (!box.isValidExtents()) return eInvalidExtents;
  extents = box;
  return eOk;
}
