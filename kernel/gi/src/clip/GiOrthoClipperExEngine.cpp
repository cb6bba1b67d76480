// The staged clipper's stages held by the clip engine: pushed and popped
// with them, active while they are enabled, and logged when logging is on.
#include "clip/GiOrthoClipperExEngine.h"

#include "clip/GiOrthoClipperExStages.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/basics/ZaGeContext.h"
#include "gi/clipengine/ExClipSpace.h"
#include "runtime/rx/ZaError.h"

namespace {
// The offset is minus the normal times the origin, so a point q lies on the plane where normal·q
// plus the offset is zero. Origin (0,0,5) with normal (0,0,1) gives -5, and q = (3,4,5) then gives
// 5 - 5 = 0.
ExClip::Plane zaGiEnginePlane(const ZaGiClipStages::Plane& p) {
  return {p.origin, p.normal, -p.normal.dotProduct(p.origin.asVector())};
}

// A contour without area is left out; answers how many went in.
int zaGiEngineAppendContours(ExClip::ClipSpace& space, ExClip::ClipPoly* shape, const ZaGiClipStages::Stage& stage,
                             bool holes) {
  const ExClip::ClipPoly::PolyType type = stage.inverted ? ExClip::ClipPoly::kInverted : ExClip::ClipPoly::kOrdinary;
  int added = 0;
  for (const ZaGiClipStages::Contour& c : stage.contours) {
    if (c.hole != holes) continue;
    ExClip::Polygon2d contour{c.points.data(), std::uint32_t(c.points.size())};
    ZaResult status = eOk;
    contour.precompute(nullptr, true, &status);
    if (status == eOk && space.appendPolygon(shape, contour, type)) ++added;
  }
  return added;
}
}  // namespace

// Builds one engine plane per stage plane and one polygon shape for all contours together, and
// pushes them in that order. The result goes to the back of m_engineStages, whose indices are
// matched with those of m_stages, so both lists must grow and shrink together.
void ZaGiOrthoClipperExImpl::mirrorStage(const ZaGiClipStages::Stage& stage) {
  ExClip::ClipSpace& space = m_pEngine->clipSpace;
  // Held by pointer because stage.poly points at polyLink inside the same object: the address must
  // stay put when m_engineStages grows.
  auto mirrored = std::make_unique<EngineStage>();
  // Sized once, before any link is taken: the next pointers and stage.planes point into this
  // vector, and a later growth would leave them dangling.
  mirrored->planeLinks.resize(stage.planes.size());
  for (std::size_t i = 0; i < stage.planes.size(); ++i) {
    ExClip::ClipPlane* shape = space.createClipPlane();
    space.setClipPlane(shape, zaGiEnginePlane(stage.planes[i]), nullptr);
    space.setGhostsGeneration(shape, stage.cutting);
    space.pushShape(shape);
    mirrored->planeLinks[i].shape = shape;
    if (i) mirrored->planeLinks[i - 1].next = &mirrored->planeLinks[i];
  }
  if (!stage.planes.empty()) mirrored->stage.planes = &mirrored->planeLinks[0];
  if (!stage.contours.empty()) {
    ExClip::ClipPoly* shape = space.createClipPoly();
    // Outer contours first: the first one fixes the shape's frame.
    const int added = zaGiEngineAppendContours(space, shape, stage, false);
    // When neither outer contours nor holes went in, the shape is deleted without having been
    // pushed. polyLink.shape then stays null, which is what the other methods test before they
    // touch the polygon.
    if (added + zaGiEngineAppendContours(space, shape, stage, true) == 0) {
      space.deleteShape(shape);
    } else {
      space.setGhostsGeneration(shape, stage.cutting);
      space.pushShape(shape);
      mirrored->polyLink.shape = shape;
      mirrored->stage.poly = &mirrored->polyLink;
    }
  }
  m_engineStages.push_back(std::move(mirrored));
  // A new EngineStage starts as active, so this call is what switches off the shapes of a stage
  // that is disabled. It reaches the new entry only if the stage is already in m_stages.
  syncEngineStages();
}

// Derives the flags of the newest stage anew from its plane marks. Mark 1 counts on the first
// plane only, mark 2 on any plane: marks 1,0,2 set both flags, marks 0,1 set neither.
void ZaGiOrthoClipperExImpl::markEnginePlanes() {
  if (m_engineStages.empty() || m_stages->empty()) return;
  const ZaGiClipStages::Stage& stage = m_stages->back();
  std::uint8_t& flags = m_engineStages.back()->stage.flags;
  flags = 0;
  if (!stage.planes.empty() && stage.planes[0].mark == 1) flags |= ExClip::ClipStage::kFrontPlane;
  for (const ZaGiClipStages::Plane& p : stage.planes)
    if (p.mark == 2) flags |= ExClip::ClipStage::kBackPlane;
}

// Pops in the reverse of the order mirrorStage pushed: planes P0, P1 and polygon C leave as C, P1,
// P0. The shapes go before the entry does, since the links in it are what names them. m_stages is
// left to the caller.
void ZaGiOrthoClipperExImpl::dropMirroredStage() {
  if (m_engineStages.empty()) return;
  ExClip::ClipSpace& space = m_pEngine->clipSpace;
  EngineStage& last = *m_engineStages.back();
  if (last.polyLink.shape) space.popShape(last.polyLink.shape, true);
  for (auto it = last.planeLinks.rbegin(); it != last.planeLinks.rend(); ++it) space.popShape(it->shape, true);
  m_engineStages.pop_back();
}

void ZaGiOrthoClipperExImpl::syncEngineStages() {
  ExClip::ClipSpace& space = m_pEngine->clipSpace;
  for (std::size_t i = 0; i < m_engineStages.size() && i < m_stages->size(); ++i) {
    EngineStage& e = *m_engineStages[i];
    const bool on = (*m_stages)[i].enabled;
    // The flag remembers the state last given to the engine, so shapes are switched only on a
    // change. Code that switches shapes for a moment must put them back itself, because this test
    // would not notice the difference.
    if (e.active == on) continue;
    e.active = on;
    for (const ExClip::ClipShapeLink& l : e.planeLinks) on ? space.activateShape(l.shape) : space.deactivateShape(l.shape);
    if (e.polyLink.shape) on ? space.activateShape(e.polyLink.shape) : space.deactivateShape(e.polyLink.shape);
  }
}

bool ZaGiOrthoClipperExImpl::engineVisible(const ZaGePoint3d& p) const {
  return m_pEngine->clipSpace.checkPointClip(p, false) == 1;
}

// Cuts the arc about c with half axes a and b over t0 to t1 and gives the kept parameter ranges.
// False covers three cases: refused input and nothing kept, both with inside empty, and everything
// kept, with one run in inside.
bool ZaGiOrthoClipperExImpl::engineConicRuns(const ZaGePoint3d& c, const ZaGeVector3d& a, const ZaGeVector3d& b,
                                             double t0, double t1,
                                             std::vector<std::pair<double, double>>& inside,
                                             std::vector<std::pair<double, double>>* pRemoved) const {
  inside.clear();
  if (pRemoved) pRemoved->clear();
  const double ra = a.length(), rb = b.length();
  // The tests are written as negations so that a NaN is refused too. The range may be a full turn
  // at most, with 1e-9 to spare for rounding: 0 to 7 is refused.
  if (!(t1 > t0) || !(t1 - t0 <= 2 * 3.14159265358979323846 + 1e-9) || !(ra > 0.0) || !(rb > 0.0)) return false;
  const ZaGeEllipArc3d conic(c, a / ra, b / rb, ra, rb, t0, t1);
  ExClip::ClipSpace& space = m_pEngine->clipSpace;
  ExClip::ClipIntervalChain runs, removed;
  space.clipCurve(&conic, runs, pRemoved ? &removed : nullptr, true);
  const auto ranges = [&](ExClip::ClipIntervalChain& chain, std::vector<std::pair<double, double>>& to) {
    for (const ExClip::ClipIntervalElem* run = chain.first; run; run = run->next) {
      // A run without a from or to parameter is open at that end and reaches the end of the range.
      // Over 0 to 3, a run with no from and a to of 1.2 becomes (0, 1.2).
      const double a0 = run->from ? run->from->param : t0, a1 = run->to ? run->to->param : t1;
      if (a1 > a0) to.emplace_back(a0, a1);
    }
    chain.removeAll();
  };
  ranges(runs, inside);
  if (pRemoved) ranges(removed, *pRemoved);
  // Cut when something is left out; one run over the whole range is no cut.
  const bool whole = inside.size() == 1 && inside[0].first == t0 && inside[0].second - inside[0].first >= t1 - t0;
  // Over 0 to 3, a single run (0, 3) answers false, and (0, 1.2) answers true.
  return !inside.empty() && !whole;
}

// Splits the polyline into kept intervals and the gaps between them, and answers true only when
// there are some of both. The gaps are worked out from the kept runs, which must therefore come in
// order along the polyline; pRemoved is filled from the engine's own removed runs instead.
bool ZaGiOrthoClipperExImpl::enginePolylineRuns(const ZaGePoint3d* points, std::int32_t count,
                                                std::vector<ZaGiClipStages::PolyInterval>& inside,
                                                std::vector<ZaGiClipStages::PolyInterval>& outside,
                                                std::vector<ZaGiClipStages::PolyInterval>* pRemoved) const {
  inside.clear();
  outside.clear();
  if (pRemoved) pRemoved->clear();
  if (count < 2) return false;
  ExClip::ClipSpace& space = m_pEngine->clipSpace;
  ExClip::ClipIntervalChain runs, removed;
  // The engine is given the number of segments, not of points.
  space.clipLineSegment(unsigned(count - 1), points, runs, pRemoved ? &removed : nullptr);
  // A position is a segment index and a fraction along that segment. Four points have segments 0
  // to 2, so the last position is {2, 1.0}.
  const ZaGiClipStages::PolyParam first{0, 0.0}, last{count - 2, 1.0};
  const auto at = [](const ExClip::TPtr<ExClip::ClipParam>& p, const ZaGiClipStages::PolyParam& open) {
    return p ? ZaGiClipStages::PolyParam{p->segment, p->param} : open;
  };
  if (pRemoved) {
    for (const ExClip::ClipIntervalElem* run = removed.first; run; run = run->next) {
      const ZaGiClipStages::PolyInterval cut{at(run->from, first), at(run->to, last)};
      if (cut.start.seg != cut.end.seg || cut.start.t != cut.end.t) pRemoved->push_back(cut);
    }
    removed.removeAll();
  }
  const auto same = [](const ZaGiClipStages::PolyParam& a, const ZaGiClipStages::PolyParam& b) {
    return a.seg == b.seg && a.t == b.t;
  };
  // Holds the end of the last kept run, from which the next gap starts. With four points and one
  // run from {0, 0.5} to {1, 0.25}, outside gets {0, 0} to {0, 0.5} and {1, 0.25} to {2, 1}.
  ZaGiClipStages::PolyParam from = first;
  for (const ExClip::ClipIntervalElem* run = runs.first; run; run = run->next) {
    const ZaGiClipStages::PolyInterval kept{at(run->from, first), at(run->to, last)};
    if (!same(from, kept.start)) outside.push_back({from, kept.start});
    if (!same(kept.start, kept.end)) inside.push_back(kept);
    from = kept.end;
  }
  if (!same(from, last)) outside.push_back({from, last});
  runs.removeAll();
  return !inside.empty() && !outside.empty();
}

// Clips the segment between ends[0] and ends[1] by every active shape except the given plane,
// which is switched off for the call. The plane must be active again on each way out, since
// syncEngineStages would take it to be so.
std::vector<ZaGiClipStages::PolyInterval> ZaGiOrthoClipperExImpl::engineRunsBesidePlane(std::uint32_t nStage,
                                                                                      std::uint32_t nPlane,
                                                                                      const ZaGePoint3d* ends) {
  std::vector<ZaGiClipStages::PolyInterval> inside, outside;
  ExClip::ClipShape* plane = nullptr;
  // An index out of range leaves plane null, and the segment is then clipped by all active shapes.
  if (nStage < m_engineStages.size() && nPlane < m_engineStages[nStage]->planeLinks.size())
    plane = m_engineStages[nStage]->planeLinks[nPlane].shape;
  ExClip::ClipSpace& space = m_pEngine->clipSpace;
  const bool wasActive = plane && plane->isActive();
  if (wasActive) space.deactivateShape(plane);
  try {
    enginePolylineRuns(ends, 2, inside, outside);
  } catch (...) {
    if (wasActive) space.activateShape(plane);
    throw;
  }
  if (wasActive) space.activateShape(plane);
  return inside;
}

// Tells whether the box lies wholly inside what the stages that do not cut leave visible. The
// shapes of the cutting stages are switched off while the box is checked.
bool ZaGiOrthoClipperExImpl::engineKeptStagesHold(const ZaGeExtents3d& box) {
  ExClip::ClipSpace& space = m_pEngine->clipSpace;
  std::vector<ExClip::ClipShape*> off;
  for (std::size_t i = 0; i < m_engineStages.size() && i < m_stages->size(); ++i) {
    if (!(*m_stages)[i].cutting) continue;
    EngineStage& e = *m_engineStages[i];
    for (const ExClip::ClipShapeLink& l : e.planeLinks) off.push_back(l.shape);
    if (e.polyLink.shape) off.push_back(e.polyLink.shape);
  }
  // Shapes that are off already are taken from the list; otherwise the restoring loops would
  // switch on those of disabled stages.
  std::erase_if(off, [](const ExClip::ClipShape* s) { return !s->isActive(); });
  for (ExClip::ClipShape* s : off) space.deactivateShape(s);
  int answer = 0;
  try {
    answer = space.checkAABBClip(box, ExClip::ClipSpace::kCheckPrecise);
  } catch (...) {
    for (ExClip::ClipShape* s : off) space.activateShape(s);
    throw;
  }
  for (ExClip::ClipShape* s : off) space.activateShape(s);
  // Only 1 means wholly inside; a box that is outside or crosses a boundary answers false.
  return answer == 1;
}

// The reference stays good while other stages are pushed, and ends when its own stage is dropped.
const ExClip::ClipStage& ZaGiOrthoClipperExImpl::engineStage(std::uint32_t nStage) const {
  if (nStage >= m_engineStages.size()) throw ZaError(eInvalidIndex);
  return m_engineStages[nStage]->stage;
}

void ZaGiOrthoClipperExImpl::enableLogging(ZaStreamBuf* pStream) { m_pEngine->clipSpace.activateLog(pStream); }

void ZaGiOrthoClipperExImpl::disableLogging() { m_pEngine->clipSpace.deactivateLog(); }

bool ZaGiOrthoClipperExImpl::isLoggingEnabled() const {
  return m_pEngine->clipSpace.logger() != nullptr;
}

namespace {
// Moves the contours of `from` up to, not including, `to` into `dst`.
void zaGiEngineMoveContours(ExClip::PolygonChainChain& src, ExClip::PolygonChainElem* from,
                            ExClip::PolygonChainElem* to, ExClip::PolygonChainChain& dst) {
  for (ExClip::PolygonChainElem* c = from; c != to;) {
    // Read before the move, because appending c to the other chain gives it new neighbours.
    ExClip::PolygonChainElem* next = c->next;
    src.unlink(c);  // keeps its count, which append adds again
    dst.append(c);
    // A count of 1 is still 1 after unlink and 2 after append, and is brought back to 1 here.
    --c->refs;
    c = next;
  }
}

void zaGiEngineAppendPiece(const ExClip::PolygonChain& contour, std::vector<std::vector<ZaGePoint3d>>& out) {
  std::vector<ZaGePoint3d> piece;
  for (const ExClip::ClipPointElem* p = contour.first; p; p = p->next) piece.push_back(p->point);
  if (piece.size() >= 3) out.push_back(std::move(piece));
}
}  // namespace

namespace {
// Each outer contour with the holes that follow it goes out as one polygon,
// joined to its holes along bridges; holes before the first outer contour
// belong to none and are left out. The chain ends empty.
void zaGiEnginePieces(ExClip::ClipSpace& space, ExClip::PolygonChainChain& polygons,
                      std::vector<std::vector<ZaGePoint3d>>& out) {
  // Each pass takes the first contour whatever its kind, plus the holes after it, so the chain
  // shrinks every time. O1 H1 H2 O2 splits into O1 H1 H2 and O2; in H0 O1, H0 forms a group of its
  // own that is dropped.
  while (!polygons.isEmpty()) {
    ExClip::PolygonChainElem* end = polygons.first->next;
    while (end && (end->flags & ExClip::PolygonChain::kFurtherContour)) end = end->next;
    ExClip::PolygonChainChain part;
    zaGiEngineMoveContours(polygons, polygons.first, end, part);
    if (!(part.first->flags & ExClip::PolygonChain::kFurtherContour)) {
      if (part.first != part.last) space.combinePolygons(part, ZaGeContext::gTol);
      zaGiEngineAppendPiece(*part.first, out);
    }
    part.removeAll();
  }
}
}  // namespace

namespace {
// Each outer contour with the holes that follow it is one part; holes
// before the first outer contour belong to none and are left out. The
// chain ends empty.
void zaGiEngineParts(ExClip::PolygonChainChain& polygons, std::vector<std::vector<std::vector<ZaGePoint3d>>>& out) {
  std::vector<std::vector<ZaGePoint3d>>* part = nullptr;
  for (const ExClip::PolygonChainElem* c = polygons.first; c; c = c->next) {
    if (!(c->flags & ExClip::PolygonChain::kFurtherContour)) {
      part = &out.emplace_back();
      zaGiEngineAppendPiece(*c, *part);
      // An outer contour of fewer than three points is taken back, and the null part makes the
      // holes after it drop out as well.
      if (part->empty()) out.pop_back(), part = nullptr;
    } else if (part) {
      zaGiEngineAppendPiece(*c, *part);
    }
  }
  polygons.removeAll();
}
}  // namespace

// Adds to kept and pRemoved without clearing them, so a caller can gather the parts of several
// loops. Holes stay separate contours here, behind the outer contour of their part.
void ZaGiOrthoClipperExImpl::engineLoopParts(const std::vector<ZaGePoint3d>& loop, LoopParts& kept,
                                             LoopParts* pRemoved) const {
  if (loop.size() < 3) return;
  ExClip::ClipSpace& space = m_pEngine->clipSpace;
  ExClip::PolygonChainChain polygons, removed;
  ExClip::PolygonChainElem* input = space.newPolygon();
  polygons.append(input);
  for (const ZaGePoint3d& q : loop) {
    ExClip::ClipPointElem* p = space.newPoint();
    p->point = q;
    input->append(p);
  }
  try {
    // The chain is clipped in place: it goes in with the input loop and comes out with the kept
    // contours.
    space.clipPolygon(polygons, pRemoved ? &removed : nullptr);
    zaGiEngineParts(polygons, kept);
    if (pRemoved) zaGiEngineParts(removed, *pRemoved);
  } catch (...) {
    polygons.removeAll();
    removed.removeAll();
    throw;
  }
}

// Unlike engineLoopParts, joins holes to their outer contour, so each piece can be drawn as a
// single polygon. pRemoved is added to, not cleared; null points or fewer than three give no
// pieces.
std::vector<std::vector<ZaGePoint3d>> ZaGiOrthoClipperExImpl::enginePolygonPieces(
    const ZaGePoint3d* points, std::int32_t count, std::vector<std::vector<ZaGePoint3d>>* pRemoved) const {
  std::vector<std::vector<ZaGePoint3d>> out;
  if (!points || count < 3) return out;
  ExClip::ClipSpace& space = m_pEngine->clipSpace;
  ExClip::PolygonChainChain polygons, removed;
  ExClip::PolygonChainElem* input = space.newPolygon();
  polygons.append(input);
  for (std::int32_t i = 0; i < count; ++i) {
    ExClip::ClipPointElem* p = space.newPoint();
    p->point = points[i];
    input->append(p);
  }
  try {
    space.clipPolygon(polygons, pRemoved ? &removed : nullptr);
    zaGiEnginePieces(space, polygons, out);
    if (pRemoved) zaGiEnginePieces(space, removed, *pRemoved);
  } catch (...) {
    polygons.removeAll();
    removed.removeAll();
    throw;
  }
  return out;
}
