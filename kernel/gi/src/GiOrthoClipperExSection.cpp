// The staged clipper's section and cutting outputs: the endpoints that
// switch them, the emission of collected sections and the routing of what
// cutting stages remove.
#include <algorithm>

#include "GiClipSpace.h"
#include "GiMultiGeometryClipConnector.h"
#include "GiOrthoClipperExImpl.h"
#include "GiShellData.h"
#include "ZaError.h"

namespace clipexsection_detail {
// Newell's normal of a closed polygon, unit length when not degenerate.
ZaGeVector3d polygonNormal(const std::vector<ZaGePoint3d>& p) {
  ZaGeVector3d v(0, 0, 0);
  for (std::size_t i = 0; i < p.size(); ++i) {
    // The modulo joins the last point back to the first, so the caller passes the loop without
    // repeating its start point.
    const ZaGePoint3d &a = p[i], &b = p[(i + 1) % p.size()];
    // The sum's length is twice the enclosed area. The unit square (0,0), (1,0), (1,1), (0,1)
    // gives z = 0 + 0 + 2 + 0 = 2, so a counterclockwise loop seen from above gets (0,0,1).
    v += ZaGeVector3d((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
  }
  const double len = v.length();
  // An empty, collinear or coincident loop sums to zero and is returned as the zero vector, which
  // avoids dividing by zero.
  return len > 0.0 ? v / len : v;
}

// Point at fraction t of segment seg. An index out of range is clamped, and at the last point,
// where no segment starts, t is ignored. The list must hold at least one point, or the clamp range
// is invalid.
ZaGePoint3d pointAt(const std::vector<ZaGePoint3d>& p, std::int32_t seg, double t) {
  const std::size_t i = std::size_t(std::clamp<std::int32_t>(seg, 0, std::int32_t(p.size()) - 1));
  if (i + 1 >= p.size()) return p[i];
  return p[i] + (p[i + 1] - p[i]) * t;
}

// Calls `emit` once per group of chains: runs of equal output index when a
// selector is given (told the index first), all chains otherwise.
template <class Chain, class Emit>
void forEachGroup(const std::vector<Chain>& chains, ZaGiMultipleClippedOutputExt* pSelector, const Emit& emit) {
  // The header has no increment because the body moves `first` to the end of the group. An empty
  // list neither selects nor emits.
  for (std::size_t first = 0; first < chains.size();) {
    std::size_t last = chains.size();
    if (pSelector) {
      // Only neighbours are compared, so output indices 1, 1, 2, 1 form three groups and the
      // selector hears 1, 2, 1.
      last = first + 1;
      while (last < chains.size() && chains[last].outputIndex == chains[first].outputIndex) ++last;
      // Selecting has to come before emit, so that the group's geometry arrives after the switch.
      pSelector->selectClipOutput(chains[first].outputIndex);
    }
    emit(first, last);
    first = last;
  }
}
}  // namespace clipexsection_detail

// Compares addresses: an output counts as attached when its destination is something other than
// the shared void geometry.
bool ZaGiOrthoClipperExImpl::ConveyorClippedOutputImpl::attached() const {
  return m_pDestGeom != &ZaGiEmptyGeometry::kVoid;
}

void ZaGiOrthoClipperExImpl::ConveyorSectionOutputImpl::setDestGeometry(ZaGiConveyorGeometry& destGeometry) {
  // The destination goes in first because attached() judges the stored one. Asked earlier, it
  // would report the previous state.
  ConveyorClippedOutputImpl::setDestGeometry(destGeometry);
  m_owner.toggledSectionOutput(attached());
}

void ZaGiOrthoClipperExImpl::ConveyorCuttingOutputImpl::setDestGeometry(ZaGiConveyorGeometry& destGeometry) {
  ConveyorClippedOutputImpl::setDestGeometry(destGeometry);
  m_owner.toggledCuttingOutput(attached());
}

ZaGiConveyorGeometry& ZaGiOrthoClipperExImpl::ClippedGeometryOutputInterface::destinationGeometry() {
  return *m_owner.m_pDestGeom;
}

ZaGiConveyorContext* ZaGiOrthoClipperExImpl::ClippedGeometryOutputInterface::conveyorContext() {
  return m_owner.drawContext();
}

// The selector is only stored here; flushSection hands it to the emitters later. Each call
// replaces the previous one, and null makes every flush emit its closed sections as one shell.
ZaGiConveyorOutput& ZaGiOrthoClipperExImpl::sectionOutput(ZaGiMultipleClippedOutputExt* pExt) {
  m_pSectionOutputExt = pExt;
  return m_sectionOutput;
}

// Fetching the endpoint switches nothing on. That happens when a destination is set on it.
ZaGiConveyorOutput& ZaGiOrthoClipperExImpl::cuttingOutput(ZaGiMultipleClippedOutputExt* pExt) {
  m_pCuttingOutputExt = pExt;
  return m_cuttingOutput;
}

void ZaGiOrthoClipperExImpl::toggledSectionOutput(bool on) {
  // The flag is in place before the stages change, so updateLink already runs with the new state.
  setFlag(kSectionOutputOn, on);
  toggleAuxGeometryOutput(on);
}

void ZaGiOrthoClipperExImpl::toggledCuttingOutput(bool on) {
  setFlag(kGhostsOutputOn, on);
  toggleAuxGeometryOutput(on);
}

void ZaGiOrthoClipperExImpl::toggleAuxGeometryOutput(bool on) {
  bool changed = false;
  for (ZaGiClipSpace::Stage& s : *m_stages)
    if (s.aux && s.enabled != on) s.enabled = on, changed = true;
  // Relinking is skipped when every auxiliary stage already had the requested state.
  if (changed) updateLink();
}

// Emits the requested kinds of collected sections and decides what becomes of the rest. With
// bClosed alone, closed chains are emitted and open ones wait; adding bClearData drops the open
// ones. With no destination attached, both lists are discarded whatever the flags say.
void ZaGiOrthoClipperExImpl::flushSection(bool bClosed, bool bOpened, bool bClearData) {
  std::vector<ClosedSection> closed;
  std::vector<OpenSection> open;
  const bool wanted = m_sectionOutput.attached();
  // Swapping empties the member before any output call runs, so the emitters work on local lists.
  if (wanted && bClosed) closed.swap(m_closedSections);
  if (wanted && bOpened) open.swap(m_openSections);
  // Sections not asked for stay for a later flush unless told otherwise.
  if (bClearData || !wanted) m_closedSections.clear(), m_openSections.clear();
  if (!wanted) return;
  processClosedSectionsOutput(&m_sectionOutput.destGeometry(), m_pSectionOutputExt, closed);
  processOpenedSectionsOutput(&m_sectionOutput.destGeometry(), m_pSectionOutputExt, open);
}

// Turns each group of closed chains into one shell with a face normal per chain. Chains share no
// vertices, so a 4-point outline followed by a 3-point hole gives the face list 4,0,1,2,3,-3,4,5,6
// and two normals.
void ZaGiOrthoClipperExImpl::processClosedSectionsOutput(ZaGiConveyorGeometry* pDest,
                                                         ZaGiMultipleClippedOutputExt* pSelector,
                                                         std::vector<ClosedSection>& chains) {
  if (!pDest) return;
  std::vector<ZaGePoint3d> vertices;
  std::vector<std::int32_t> faces;
  std::vector<ZaGeVector3d> normals;
  clipexsection_detail::forEachGroup(chains, pSelector, [&](std::size_t first, std::size_t last) {
    vertices.clear(), faces.clear(), normals.clear();
    for (std::size_t c = first; c < last; ++c) {
      ClosedSection& chain = chains[c];
      // A normal supplied with the chain is kept; a computed one is stored back with its flag.
      if (!chain.hasNormal) chain.normal = clipexsection_detail::polygonNormal(chain.points), chain.hasNormal = true;
      normals.push_back(chain.normal);
      const std::int32_t n = std::int32_t(chain.points.size());
      // A negative count marks a hole in the face before it, so a hole chain has to follow its
      // outline.
      faces.push_back(chain.hole ? -n : n);
      // The index is the vertex count before the push; the comma operator guarantees that order.
      for (const ZaGePoint3d& p : chain.points) faces.push_back(std::int32_t(vertices.size())), vertices.push_back(p);
    }
    ZaGiFaceData faceData;
    faceData.setNormals(normals.empty() ? nullptr : normals.data());
    pDest->shellProc(std::int32_t(vertices.size()), vertices.empty() ? nullptr : vertices.data(),
                     std::int32_t(faces.size()), faces.empty() ? nullptr : faces.data(), nullptr, &faceData, nullptr);
  });
}

void ZaGiOrthoClipperExImpl::processOpenedSectionsOutput(ZaGiConveyorGeometry* pDest,
                                                         ZaGiMultipleClippedOutputExt* pSelector,
                                                         const std::vector<OpenSection>& chains) {
  if (!pDest) return;
  std::vector<ZaGePoint3d> run;
  clipexsection_detail::forEachGroup(chains, pSelector, [&](std::size_t first, std::size_t last) {
    for (std::size_t c = first; c < last; ++c) {
      const std::vector<ZaGePoint3d>& pts = chains[c].points;
      // pointAt needs at least one point, so empty chains are dropped here.
      if (pts.empty()) continue;
      // No intervals means the chain is visible over its whole length.
      if (chains[c].intervals.empty()) {
        pDest->polylineProc(std::int32_t(pts.size()), pts.data(), nullptr, nullptr, -1);
        continue;
      }
      for (const SectionInterval& iv : chains[c].intervals) {
        // Both ends are held inside the chain. From segment 1 at 0.5 to segment 3 at 0.25, the run
        // is the middle of 1-2, vertices 2 and 3, then a quarter of the way along 3-4.
        const std::int32_t h = std::max(iv.startSeg, 0), l = std::min(iv.endSeg, std::int32_t(pts.size()) - 1);
        run.clear();
        run.push_back(clipexsection_detail::pointAt(pts, h, iv.startT));
        for (std::int32_t v = h + 1; v <= l; ++v) run.push_back(pts[std::size_t(v)]);
        // With endT 0 this repeats vertex l, which the loop has just added when l is above h.
        run.push_back(clipexsection_detail::pointAt(pts, l, iv.endT));
        pDest->polylineProc(std::int32_t(run.size()), run.data(), nullptr, nullptr, -1);
      }
    }
  });
}

// Removed geometry is wanted only while the cutting output is attached and an enabled cutting
// stage has shapes.
bool ZaGiOrthoClipperExImpl::ghostsOn() const {
  if (!(m_flags & kGhostsOutputOn)) return false;
  return std::any_of(m_stages->begin(), m_stages->end(),
                     [](const ZaGiClipSpace::Stage& s) { return s.enabled && s.cutting && s.hasShapes(); });
}

// Copies the stages that still limit removed geometry: what a cutting stage takes away must pass
// the ordinary ones before it is shown.
std::vector<ZaGiClipSpace::Stage> ZaGiOrthoClipperExImpl::keptStages() const {
  std::vector<ZaGiClipSpace::Stage> kept;
  for (const ZaGiClipSpace::Stage& s : *m_stages)
    if (s.enabled && !s.cutting && s.hasShapes()) kept.push_back(s);
  return kept;
}

// Replays a fully removed primitive to the cutting output. Nothing is clipped here, so with
// ordinary stages present it is sent only if its box is known to lie inside them.
void ZaGiOrthoClipperExImpl::ghostWhole(const Replay& replay) {
  if (!ghostsOn()) return;
  const std::vector<ZaGiClipSpace::Stage> kept = keptStages();
  if (kept.empty() || (m_lastBoxValid && ZaGiClipSpace::classify(kept, m_lastBox) == ZaGiClipSpace::BoxClass::kInside))
    replay(m_cuttingOutput.destGeometry());
}

void ZaGiOrthoClipperExImpl::ghostRuns(const ZaGePoint3d* points, const std::vector<ZaGiClipSpace::PolyInterval>& outside,
                                       const ZaGeVector3d* pNormal, std::int64_t baseMarker) {
  if (!ghostsOn()) return;
  const std::vector<ZaGiClipSpace::Stage> kept = keptStages();
  ZaGiConveyorGeometry& dest = m_cuttingOutput.destGeometry();
  std::vector<ZaGePoint3d> run;
  for (const ZaGiClipSpace::PolyInterval& iv : outside) {
    run.clear();
    run.push_back(ZaGiClipSpace::pointAtParam(points, iv.start));
    for (std::int32_t v = iv.start.seg + 1; v <= iv.end.seg; ++v) run.push_back(points[v]);
    run.push_back(ZaGiClipSpace::pointAtParam(points, iv.end));
    // The marker advances to the segment where the run starts: base 100 and segment 3 give 103. A
    // negative base stays -1.
    const std::int64_t marker = baseMarker < 0 ? -1 : baseMarker + iv.start.seg;
    if (kept.empty()) {
      dest.polylineProc(std::int32_t(run.size()), run.data(), pNormal, nullptr, marker);
      continue;
    }
    // The ordinary stages may split a run into several pieces or leave none.
    for (const std::vector<ZaGePoint3d>& piece : ZaGiClipSpace::clipPolyline(kept, run.data(), std::int32_t(run.size())))
      dest.polylineProc(std::int32_t(piece.size()), piece.data(), pNormal, nullptr, marker);
  }
}
