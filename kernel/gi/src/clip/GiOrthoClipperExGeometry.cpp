// The staged clipper's geometry calls: measure, classify, then pass whole,
// drop, or cut.
#include "clip/GiClipLoops.h"
#include "gi/clipengine/ExClipHoleCut.h"
#include "gi/clip/GiOrthoClipperExHelpers.h"
#include "gi/clip/GiOrthoClipperExImpl.h"
#include "runtime/gi/GiRasterImage.h"
#include "runtime/gi/GiShellData.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include "runtime/color/ZaCmEntityColor.h"
#include "runtime/color/ZaCmTransparency.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"

namespace {
ZaGeExtents3d zaGiClipEmptyBox() { return {ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20)}; }

}  // namespace

bool ZaGiOrthoClipperExImpl::needClip(const Replay& replay) {
  m_lastBoxValid = false;
  const bool active = (m_flags & kHasStages) && ((m_flags & kEmptyClipSet) || (!(m_flags & kDisabled) && hasActiveShape()));
  if (!active) {
    m_flags |= kStatusInside;
    replay(*m_pDestGeom);
    return false;
  }
  if (m_flags & kEmptyClipSet) {
    m_flags |= kStatusOutside;
    return false;
  }
  return true;
}

bool ZaGiOrthoClipperExImpl::mustClip(const Replay& replay, bool exact) {
  if (!needClip(replay)) return false;
  if (m_flags & kSkipExtents) return true;
  m_pExtAccum->resetExtents(zaGiClipEmptyBox());
  replay(m_extAccumConnector.destGeometry());
  ZaGeExtents3d box;
  if (!m_pExtAccum->getExtents(box)) return true;
  m_lastBox = box;
  m_lastBoxValid = true;
  return wrapCheckExtents(engineBoxClass(box, exact), replay);
}

int ZaGiOrthoClipperExImpl::engineBoxClass(const ZaGeExtents3d& box, bool exact) const {
  unsigned short flags = exact ? ExClip::ClipSpace::kCheckPrecise : 0;
  if (m_flags & kGhostsOutputOn) flags |= ExClip::ClipSpace::kCheckGhosts;
  return m_pEngine->clipSpace.checkAABBClip(box, flags);
}

bool ZaGiOrthoClipperExImpl::wrapCheckExtents(int result, const Replay& replay) {
  switch (result) {
    case 1:  // inside
      m_flags |= kStatusInside;
      replay(*m_pDestGeom);
      return false;
    case 2:  // removed by cutting stages only
      m_flags |= kStatusOutside;
      replay(m_cuttingOutput.destGeometry());
      return false;
    case 0:  // outside
      m_flags |= kStatusOutside;
      return false;
    default:  // across a boundary
      return true;
  }
}

void ZaGiOrthoClipperExImpl::emitPolyline(const std::vector<ZaGePoint3d>& points, const ZaGeVector3d* pNormal,
                                          const ZaGeVector3d* pExtrusion, std::int64_t marker) {
  m_pDestGeom->polylineProc(std::int32_t(points.size()), points.data(), pNormal, pExtrusion, marker);
}

void ZaGiOrthoClipperExImpl::polylineOut(std::int32_t numPoints, const ZaGePoint3d* vertexList) {
  polylineProc(numPoints, vertexList, nullptr, nullptr, -1);
}

void ZaGiOrthoClipperExImpl::polygonOut(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                        const ZaGeVector3d* pNormal) {
  polygonProc(numPoints, vertexList, pNormal, nullptr);
}

void ZaGiOrthoClipperExImpl::polygonProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                         const ZaGeVector3d* pNormal, const ZaGeVector3d* pExtrusion) {
  if (!vertexList) return;
  // A closing point that repeats the first is not a corner of its own.
  const std::int32_t received = numPoints;
  while (numPoints > 1 && vertexList[numPoints - 1].isEqualTo(vertexList[0])) --numPoints;
  if (numPoints < 3) return polylineProc(numPoints, vertexList, pNormal, pExtrusion, -1);
  if (!mustClip([&](ZaGiConveyorGeometry& g) { g.polygonProc(received, vertexList, pNormal, pExtrusion); })) return;
  m_flags |= kStatusCrossing;
  if (pExtrusion && !pExtrusion->isZeroLength()) return clipExtrudedPolygon(numPoints, vertexList, *pExtrusion);
  if (m_flags & kSectionOutputOn) collectSections({std::vector<ZaGePoint3d>(vertexList, vertexList + numPoints)});
  cutPolygon(numPoints, vertexList, pNormal, pExtrusion);
}

// A prism cut as a shell: its top and its far end may lie beyond planes
// that its base does not cross. Only the bottom, the top and the edge from
// each top corner back down are drawn.
void ZaGiOrthoClipperExImpl::clipExtrudedPolygon(std::int32_t n, const ZaGePoint3d* points,
                                                 const ZaGeVector3d& extrusion) {
  std::vector<ZaGePoint3d> vertices(points, points + n);
  for (std::int32_t i = 0; i < n; ++i) vertices.push_back(points[i] + extrusion);
  std::vector<std::int32_t> faces{n};
  std::vector<std::uint8_t> visible(std::size_t(n), 1);
  for (std::int32_t i = 0; i < n; ++i) faces.push_back(i);
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t j = (i + 1) % n;
    faces.insert(faces.end(), {4, i, j, j + n, i + n});
    visible.insert(visible.end(), {0, 0, 0, 1});
  }
  faces.push_back(n);
  for (std::int32_t i = 2 * n - 1; i >= n; --i) faces.push_back(i);
  visible.insert(visible.end(), std::size_t(n), 1);
  ZaGiEdgeData edges;
  edges.setVisibility(visible.data());
  shellProc(2 * n, vertices.data(), std::int32_t(faces.size()), faces.data(), &edges, nullptr, nullptr);
}

void ZaGiOrthoClipperExImpl::clipFace(std::int32_t n, const ZaGePoint3d* points, const ZaGeVector3d* pNormal) {
  if (m_flags & kSectionOutputOn) collectSections({std::vector<ZaGePoint3d>(points, points + n)});
  cutPolygon(n, points, pNormal, nullptr);
}

void ZaGiOrthoClipperExImpl::cutPolygon(std::int32_t n, const ZaGePoint3d* points, const ZaGeVector3d* pNormal,
                                        const ZaGeVector3d* pExtrusion) {
  std::vector<std::vector<ZaGePoint3d>> removed;
  for (const auto& piece : enginePolygonPieces(points, n, ghostsOn() ? &removed : nullptr))
    m_pDestGeom->polygonProc(std::int32_t(piece.size()), piece.data(), pNormal, pExtrusion);
  ZaGiConveyorGeometry& ghosts = m_cuttingOutput.destGeometry();
  for (const auto& piece : removed) ghosts.polygonProc(std::int32_t(piece.size()), piece.data(), pNormal, pExtrusion);
}



void ZaGiOrthoClipperExImpl::nurbsProc(const ZaGeNurbCurve3d& nurbsCurve) {
  // The control polygon's box holds the curve: measuring it is enough.
  ClipExNurbsProcFuncAdapt adapt(nurbsCurve, &m_extAccumConnector.destGeometry());
  const bool measured = mustClip([&](ZaGiConveyorGeometry& g) { adapt.passGeom(g); });
  if (!measured) return;
  if ((m_flags & kAnalyticCurves) &&
      clipNurbs(nurbsCurve, [&](ZaGiConveyorGeometry& g) { g.nurbsProc(nurbsCurve); }))
    return;
  m_flags |= kStatusCrossing;
  ZaGiGeometrySimplifier::nurbsProc(nurbsCurve);
}

namespace clipexnurbs_detail {
/// The parameter between two of different state where the state changes,
/// to the last bit the bisection reaches.
template <class State>
double crossingBetween(double a, double b, int stateAtA, const State& state) {
  for (int i = 0; i < 60 && a != b; ++i) {
    const double m = (a + b) / 2;
    if (m == a || m == b) break;
    (state(m) == stateAtA ? a : b) = m;
  }
  return (a + b) / 2;
}
}  // namespace clipexnurbs_detail

bool ZaGiOrthoClipperExImpl::clipNurbs(const ZaGeNurbCurve3d& curve, const Replay& replay) {
  const double t0 = curve.startParam(), t1 = curve.endParam();
  if (curve.numControlPoints() < 2 || !(t1 > t0) || !std::isfinite(t1 - t0)) return false;
  // 0 visible, 1 removed by a cutting stage only, 2 gone.
  const bool ghosts = ghostsOn();
  const auto state = [&](double t) {
    const int s = m_pEngine->clipSpace.checkPointClip(curve.evalPoint(t), ghosts);
    return s == 1 ? 0 : (s == 2 ? 1 : 2);
  };
  const int samples = std::clamp(8 * curve.numControlPoints(), 64, 4096);
  std::vector<double> cuts{t0};
  const int startState = state(t0);
  int prev = startState;
  double prevT = t0;
  for (int i = 1; i <= samples; ++i) {
    const double t = i == samples ? t1 : t0 + (t1 - t0) * i / samples;
    const int now = state(t);
    if (now != prev) cuts.push_back(clipexnurbs_detail::crossingBetween(prevT, t, prev, state));
    prev = now, prevT = t;
  }
  if (cuts.size() == 1) {
    passWhole(startState == 0, replay);
    return true;
  }
  m_flags |= kStatusCrossing;
  cuts.push_back(t1);
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    if (!(cuts[i + 1] > cuts[i])) continue;
    const int pieceState = state((cuts[i] + cuts[i + 1]) / 2);
    if (pieceState == 2) continue;
    ZaGeNurbCurve3d piece(curve);
    piece.hardTrimByParams(cuts[i], cuts[i + 1]);
    (pieceState == 0 ? *m_pDestGeom : m_cuttingOutput.destGeometry()).nurbsProc(piece);
  }
  return true;
}

namespace clipeximage_detail {
using ZaGiClipLoops::Loop;

// The image's boundary in pixel coordinates: the whole image without
// points, the rectangle two points span, else the points; points that are
// not finite are left out.
Loop pixelBoundary(const ZaGePoint2d* uv, std::uint32_t n, double w, double h) {
  if (n == 0 || !uv) return {{0, 0}, {0, h}, {w, h}, {w, 0}};
  Loop loop;
  for (std::uint32_t i = 0; i < n; ++i)
    if (std::isfinite(uv[i].x) && std::isfinite(uv[i].y)) loop.push_back(uv[i]);
  if (n == 2 && loop.size() == 2) return {uv[0], {uv[0].x, uv[1].y}, uv[1], {uv[1].x, uv[0].y}};
  return loop;
}

/// The boundary's loops sorted into outer loops and holes.
struct ImageRegion {
  std::vector<Loop> outer, holes;
  double area() const {
    double a = 0.0;
    for (const Loop& l : outer) a += ZaGiClipLoops::area(l);
    for (const Loop& l : holes) a -= ZaGiClipLoops::area(l);
    return a;
  }
};

ImageRegion imageRegion(const Loop& boundary) {
  const std::vector<Loop> loops = ZaGiClipLoops::uncombine(boundary, ZaGeContext::gTol.equalPoint());
  const std::vector<bool> holes = ZaGiClipLoops::holes(loops);
  ImageRegion region;
  for (std::size_t i = 0; i < loops.size(); ++i) (holes[i] ? region.holes : region.outer).push_back(loops[i]);
  return region;
}

/// A boundary contour in pixel coordinates.
Loop pixelContour(const std::vector<ZaGePoint3d>& world, const ZaGeMatrix3d& toPixels) {
  Loop c;
  for (const ZaGePoint3d& p : world) {
    const ZaGePoint3d q = toPixels * p;
    c.emplace_back(q.x, q.y);
  }
  return c;
}

/// The kept parts of the region's outer loops (cut in the world, each its
/// outer loop and then its holes) in pixel coordinates, with the region's
/// holes and their own taken out. The holes are taken out by the engine's
/// hole cutter rather than by its polygon clippers: a boundary may carry
/// tens of thousands of holes, and the loops that its splitting leaves
/// touch and share edges.
using WorldParts = std::vector<std::vector<std::vector<ZaGePoint3d>>>;
std::vector<Loop> pixelPieces(const WorldParts& parts, const ImageRegion& region, const ZaGeMatrix3d& toPixels) {
  std::vector<Loop> pieces;
  ExClip::HoleCutter regionHoles;
  regionHoles.addHoles(region.holes);
  for (const auto& part : parts) {
    std::vector<ZaGePoint3d> flat;
    for (const ZaGePoint2d& p : pixelContour(part[0], toPixels)) flat.emplace_back(p.x, p.y, 0.0);
    ExClip::HoleCutter partHoles;
    if (part.size() > 1) {
      partHoles = regionHoles;
      for (std::size_t k = 1; k < part.size(); ++k) partHoles.addHole(pixelContour(part[k], toPixels));
    }
    const ExClip::HoleCutter& cutBy = part.size() > 1 ? partHoles : regionHoles;
    const auto left = cutBy.isEmpty() ? std::vector<std::vector<ZaGePoint3d>>{flat} : cutBy.cut(flat);
    for (const auto& l : left) {
      Loop loop;
      for (const ZaGePoint3d& p : l) loop.emplace_back(p.x, p.y);
      // One turning sense for all pieces, so that joined pieces fill as their union.
      if (ZaGiClipLoops::signedArea(loop) < 0.0) std::reverse(loop.begin(), loop.end());
      pieces.push_back(std::move(loop));
    }
  }
  return pieces;
}

double totalArea(const std::vector<Loop>& pieces) {
  double a = 0.0;
  for (const Loop& l : pieces) a += ZaGiClipLoops::area(l);
  return a;
}
}  // namespace clipeximage_detail

void ZaGiOrthoClipperExImpl::rasterImageProc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                                             const ZaGiRasterImage* pImage, const ZaGePoint2d* uvBoundary,
                                             std::uint32_t numBoundPts, bool transparency, double brightness,
                                             double contrast, double fade) {
  using namespace clipeximage_detail;
  auto replay = [&](ZaGiConveyorGeometry& g) {
    g.rasterImageProc(origin, u, v, pImage, uvBoundary, numBoundPts, transparency, brightness, contrast, fade);
  };
  if (!mustClip(replay)) return;
  const double w = pImage ? pImage->pixelWidth() : 0.0, h = pImage ? pImage->pixelHeight() : 0.0;
  // Pixel space: x along u, y along -v, origin at the centre of the top-left pixel.
  ZaGeMatrix3d toWorld;
  toWorld.setCoordSystem(origin + u * 0.5 + v * (h - 0.5), u, -v, u.crossProduct(v));
  if (!pImage || toWorld.isSingular()) return replay(*m_pDestGeom);  // nothing to cut by
  const ZaGeMatrix3d toPixels = toWorld.inverse();
  const ImageRegion region = imageRegion(pixelBoundary(uvBoundary, numBoundPts, w, h));
  LoopParts keptParts, removedParts;
  const bool ghosts = ghostsOn();
  for (const Loop& outer : region.outer) {
    std::vector<ZaGePoint3d> world;
    for (const ZaGePoint2d& p : outer) world.push_back(toWorld * ZaGePoint3d(p.x, p.y, 0));
    engineLoopParts(world, keptParts, ghosts ? &removedParts : nullptr);
  }
  const std::vector<Loop> pieces = pixelPieces(keptParts, region, toPixels);
  const double whole = region.area();
  if (pieces.empty() || std::fabs(totalArea(pieces) - whole) <= 1e-9 * whole) return passWhole(!pieces.empty(), replay);
  m_flags |= kStatusCrossing;
  // The pieces joined into one boundary where they can be: one image per
  // loop left. The holes are cut out of the pieces already, so no loop left
  // is a hole, even where it touches another.
  const auto emit = [&](ZaGiConveyorGeometry& dest, std::vector<Loop> kept) {
    ZaGiClipLoops::combine(kept, ZaGeContext::gTol.equalPoint());
    for (std::size_t i = 0; i < kept.size(); ++i) {
      dest.rasterImageProc(origin, u, v, pImage, kept[i].data(), std::uint32_t(kept[i].size()), transparency,
                           brightness, contrast, fade);
    }
  };
  emit(*m_pDestGeom, pieces);
  std::vector<Loop> removed = pixelPieces(removedParts, region, toPixels);
  if (!removed.empty()) emit(m_cuttingOutput.destGeometry(), std::move(removed));
}

void ZaGiOrthoClipperExImpl::metafileProc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                                          const ZaGiMetafile* pMetafile, bool dcAligned, bool allowClipping) {
  m_pDestGeom->metafileProc(origin, u, v, pMetafile, dcAligned, allowClipping);
}

void ZaGiOrthoClipperExImpl::setExtentsProc(const ZaGePoint3d* points, bool transform) {
  m_pDestGeom->setExtentsProc(points, transform);
}

// The query is answered here and goes no further: what lies downstream
// only ever sees what this clipper lets through. The block is tested
// exactly against the stages.
void ZaGiOrthoClipperExImpl::conveyorBoundaryInfoProc(const ZaGeBoundBlock3d& boundBlock, std::uint32_t& outputFlags) {
  const bool active = (m_flags & kHasStages) && ((m_flags & kEmptyClipSet) || (!(m_flags & kDisabled) && hasActiveShape()));
  if (!active) return;
  if (m_flags & kEmptyClipSet) {
    outputFlags |= 0x18;
    return;
  }
  ZaGePoint3d base;
  ZaGeVector3d d1, d2, d3;
  boundBlock.get(base, d1, d2, d3);
  const ExClip::ClipOBB box{base, d1, d2, d3};
  const int answer = m_pEngine->clipSpace.checkOBBClip(box, ExClip::ClipSpace::kCheckPrecise);
  if (answer < 0) outputFlags |= 8;
  else if (answer != 1) outputFlags |= 0x18;
}

