// The staged clipper's section and cutting outputs: the endpoints that
// switch them, the emission of collected sections and the routing of what
// cutting stages remove.
#include <algorithm>
#include <cmath>

#include "clip/GiOrthoClipperExStages.h"
#include "gi/clip/GiMultiGeometryClipConnector.h"
#include "gi/clip/GiOrthoClipperExHelpers.h"
#include "gi/clip/GiOrthoClipperExImpl.h"
#include "runtime/gi/GiShellData.h"
#include "runtime/rx/ZaError.h"

namespace clipexsection_detail {
// Newell's normal of a closed polygon, unit length when not degenerate.
ZaGeVector3d polygonNormal(const std::vector<ZaGePoint3d>& p) {
  // The sum has twice the polygon's area as its length. For the unit square (0,0), (1,0), (1,1),
  // (0,1) the z terms are 0, 0, 2 and 0, giving +z after division. A degenerate or empty polygon
  // returns the zero vector instead of dividing by zero.
  ZaGeVector3d v(0, 0, 0);
  for (std::size_t i = 0; i < p.size(); ++i) {
    const ZaGePoint3d &a = p[i], &b = p[(i + 1) % p.size()];
    v += ZaGeVector3d((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
  }
  const double len = v.length();
  return len > 0.0 ? v / len : v;
}

ZaGePoint3d pointAt(const std::vector<ZaGePoint3d>& p, std::int32_t seg, double t) {
  // The polygon must hold at least one point, or the clamp range is inverted. A segment index past
  // the end becomes the last point, where no segment starts, so t is ignored there.
  const std::size_t i = std::size_t(std::clamp<std::int32_t>(seg, 0, std::int32_t(p.size()) - 1));
  if (i + 1 >= p.size()) return p[i];
  return p[i] + (p[i + 1] - p[i]) * t;
}

// Calls `emit` once per group of chains: runs of equal output index when a
// selector is given (told the index first), all chains otherwise.
template <class Chain, class Emit>
void forEachGroup(const std::vector<Chain>& chains, ZaGiMultipleClippedOutputExt* pSelector, const Emit& emit) {
  for (std::size_t first = 0; first < chains.size();) {
    std::size_t last = chains.size();
    if (pSelector) {
      // Only neighbours are grouped; the chains are not sorted. Output indices 0, 0, 1, 0
      // therefore give three calls, with output 0 selected twice. Without a selector a single call
      // covers everything, and an empty list gives no call.
      last = first + 1;
      while (last < chains.size() && chains[last].outputIndex == chains[first].outputIndex) ++last;
      pSelector->selectClipOutput(chains[first].outputIndex);
    }
    emit(first, last);
    first = last;
  }
}

// Where the loops of a planar face cross the plane: pairs of crossing
// points sorted along the line the face and the plane share.
std::vector<std::pair<ZaGePoint3d, ZaGePoint3d>> faceCrossing(const std::vector<std::vector<ZaGePoint3d>>& loops,
                                                              const ZaGiClipStages::Plane& plane) {
  std::vector<ZaGePoint3d> hits;
  for (const std::vector<ZaGePoint3d>& loop : loops)
    for (std::size_t i = 0; i < loop.size(); ++i) {
      const ZaGePoint3d &p = loop[i], &q = loop[(i + 1) % loop.size()];
      const double dp = plane.signedDistance(p), dq = plane.signedDistance(q);
      if ((dp >= 0.0) == (dq >= 0.0)) continue;  // a vertex on the plane counts on the kept side
      // The two distances lie on different sides of zero here, so their difference cannot be zero.
      // With dp = 3 and dq = -1 the crossing is at 3/4 of the way from p to q.
      hits.push_back(p + (q - p) * (dp / (dp - dq)));
    }
  std::vector<std::pair<ZaGePoint3d, ZaGePoint3d>> pairs;
  if (hits.size() < 2) return pairs;
  const ZaGeVector3d dir = hits.back() - hits.front();
  std::sort(hits.begin(), hits.end(), [&](const ZaGePoint3d& a, const ZaGePoint3d& b) {
    return (a - hits.front()).dotProduct(dir) < (b - hits.front()).dotProduct(dir);
  });
  // A closed loop changes sides an even number of times, so the sorted hits alternate between
  // entering and leaving the face. Hits at 0, 2, 3 and 5 on a face with a hole give the pairs 0-2
  // and 3-5, leaving the hole from 2 to 3 open.
  for (std::size_t i = 0; i + 1 < hits.size(); i += 2) pairs.emplace_back(hits[i], hits[i + 1]);
  return pairs;
}

bool samePoint(const ZaGePoint3d& a, const ZaGePoint3d& b) {
  // The tolerance grows with the distance from the origin, as rounding in the coordinates does:
  // 1e-9 up to a distance of 1, and 1e-6 at 1000.
  return a.distanceTo(b) <= 1e-9 * std::max(1.0, a.distanceTo(ZaGePoint3d(0, 0, 0)));
}

// Whether p lies inside the closed polygon, both seen along the axis the
// normal is closest to.
bool insidePolygon(const ZaGePoint3d& p, const std::vector<ZaGePoint3d>& poly, const ZaGeVector3d& n) {
  const double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
  const int u = az >= ax && az >= ay ? 0 : (ax >= ay ? 1 : 0), v = az >= ax && az >= ay ? 1 : 2;
  auto c = [](const ZaGePoint3d& q, int k) { return k == 0 ? q.x : (k == 1 ? q.y : q.z); };
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const double yi = c(poly[i], v), yj = c(poly[j], v);
    // The strict test on one side only makes a corner at p's height count for just one of its two
    // edges, and it skips edges level with p, which would divide by zero. Each crossing to the
    // right of p flips the result, so an odd number means inside.
    if ((yi > c(p, v)) != (yj > c(p, v)) &&
        c(p, u) < (c(poly[j], u) - c(poly[i], u)) * (c(p, v) - yi) / (yj - yi) + c(poly[i], u))
      in = !in;
  }
  return in;
}
}  // namespace clipexsection_detail

void ZaGiOrthoClipperExImpl::collectSections(const std::vector<std::vector<ZaGePoint3d>>& loops) {
  // Segments are gathered only while a section output is attached. They pile up over many faces
  // and are joined later by linkSections().
  if (!(m_flags & kSectionOutputOn)) return;
  for (std::uint32_t s = 0; s < m_stages->size(); ++s) {
    const ZaGiClipStages::Stage& stage = (*m_stages)[s];
    if (!stage.enabled || !stage.sections) continue;
    for (std::uint32_t p = 0; p < stage.planes.size(); ++p) {
      // The other shapes decide which part of the crossing is kept.
      for (const auto& seg : clipexsection_detail::faceCrossing(loops, stage.planes[p])) {
        const ZaGePoint3d ends[] = {seg.first, seg.second};
        for (const ZaGiClipStages::PolyInterval& run : engineRunsBesidePlane(s, p, ends)) {
          const ZaGePoint3d a = ZaGiClipStages::pointAtParam(ends, run.start);
          const ZaGePoint3d b = ZaGiClipStages::pointAtParam(ends, run.end);
          // Runs of no length are left out because they would add nothing to a chain and could
          // match its end again. The stage and plane indices are kept so that linking never joins
          // segments from different planes.
          if (!clipexsection_detail::samePoint(a, b)) m_sectionSegs.push_back({a, b, s, p});
        }
      }
    }
  }
}

void ZaGiOrthoClipperExImpl::linkSections() {
  using clipexsection_detail::samePoint;
  std::vector<SectionSeg> segs;
  // The swap empties the member, so each segment is linked once even when flushes follow one
  // another.
  segs.swap(m_sectionSegs);
  std::vector<bool> used(segs.size(), false);
  // Closed sections kept from an earlier flush lie before this index. They already have their hole
  // flags and take no part in the nesting test below.
  const std::size_t firstClosed = m_closedSections.size();
  for (std::size_t i = 0; i < segs.size(); ++i) {
    if (used[i]) continue;
    used[i] = true;
    std::vector<ZaGePoint3d> chain{segs[i].a, segs[i].b};
    bool closed = false;
    // The chain grows at its back, and the search repeats until a full pass adds nothing, because
    // a segment that fits the new end may stand earlier in the list.
    for (bool grown = true; grown && !closed;) {
      grown = false;
      for (std::size_t j = 0; j < segs.size() && !closed; ++j) {
        if (used[j] || segs[j].stage != segs[i].stage || segs[j].plane != segs[i].plane) continue;
        // Faces deliver their segments in either direction, so both ends are tried and the far end
        // is appended. Segments AB, CB and CA give the chain A, B, C; the last one leads back to A
        // and closes it without storing A twice.
        const bool forward = samePoint(segs[j].a, chain.back()), backward = samePoint(segs[j].b, chain.back());
        if (!forward && !backward) continue;
        used[j] = true, grown = true;
        const ZaGePoint3d& next = forward ? segs[j].b : segs[j].a;
        if (samePoint(next, chain.front())) closed = true;
        else chain.push_back(next);
      }
    }
    // A loop needs three distinct corners to bound an area. Two segments that run back over each
    // other also close, but go out as an open section.
    if (closed && chain.size() >= 3) {
      ClosedSection c;
      c.points = std::move(chain);
      c.outputIndex = std::int32_t(segs[i].stage);
      c.normal = (*m_stages)[segs[i].stage].planes[segs[i].plane].normal;
      m_closedSections.push_back(std::move(c));
    } else {
      m_openSections.push_back({std::move(chain), std::int32_t(segs[i].stage), {}});
    }
  }
  // A closed section inside an odd number of others of its plane is a hole.
  for (std::size_t i = firstClosed; i < m_closedSections.size(); ++i) {
    // Testing one point is enough as long as the sections do not cross each other. An outline has
    // depth 0, a hole in it depth 1 and an island in that hole depth 2, which is filled again.
    int depth = 0;
    for (std::size_t j = firstClosed; j < m_closedSections.size(); ++j)
      if (j != i && m_closedSections[j].outputIndex == m_closedSections[i].outputIndex &&
          m_closedSections[j].normal.isEqualTo(m_closedSections[i].normal) &&
          clipexsection_detail::insidePolygon(m_closedSections[i].points[0], m_closedSections[j].points,
                                              m_closedSections[j].normal))
        ++depth;
    m_closedSections[i].hole = depth % 2 == 1;
  }
}

bool ZaGiOrthoClipperExImpl::ConveyorClippedOutputImpl::attached() const {
  // An output without a receiver points at the shared empty geometry instead of null, so it can be
  // called without a check, and comparing the address tells whether anyone listens.
  return m_pDestGeom != &ZaGiEmptyGeometry::kVoid;
}

void ZaGiOrthoClipperExImpl::ConveyorSectionOutputImpl::setDestGeometry(ZaGiConveyorGeometry& destGeometry) {
  // The base call has to come first, since attached() judges the destination that it stores.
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

ZaGiConveyorOutput& ZaGiOrthoClipperExImpl::sectionOutput(ZaGiMultipleClippedOutputExt* pExt) {
  // The selector is replaced at every call, also by null, which turns off the split by output
  // index. It is read only when sections are flushed.
  m_pSectionOutputExt = pExt;
  return m_sectionOutput;
}

ZaGiConveyorOutput& ZaGiOrthoClipperExImpl::cuttingOutput(ZaGiMultipleClippedOutputExt* pExt) {
  m_pCuttingOutputExt = pExt;
  return m_cuttingOutput;
}

void ZaGiOrthoClipperExImpl::toggledSectionOutput(bool on) {
  setFlag(kSectionOutputOn, on);
  toggleAuxGeometryOutput(on);
}

void ZaGiOrthoClipperExImpl::toggledCuttingOutput(bool on) {
  setFlag(kGhostsOutputOn, on);
  // The engine has its own switch for ghosts, which has to follow the flag here, or removed pieces
  // would be computed for nobody or be missing.
  m_pEngine->clipSpace.setGhostsOutputEnable(on);
  toggleAuxGeometryOutput(on);
}

void ZaGiOrthoClipperExImpl::toggleAuxGeometryOutput(bool on) {
  bool changed = false;
  for (ZaGiClipStages::Stage& s : *m_stages)
    if (s.aux && s.enabled != on) s.enabled = on, changed = true;
  // Setting the same state again stops here, so syncEngineStages() and updateLink() run only when
  // a stage really changed.
  if (!changed) return;
  syncEngineStages();
  updateLink();
}

void ZaGiOrthoClipperExImpl::flushSection(bool bClosed, bool bOpened, bool bClearData) {
  // Linking comes first so that segments gathered since the last flush are part of it. With only
  // bClosed set, for example, the closed sections go out and the open ones stay stored.
  linkSections();
  std::vector<ClosedSection> closed;
  std::vector<OpenSection> open;
  const bool wanted = m_sectionOutput.attached();
  // The requested sections are moved out before the lists may be cleared, so bClearData discards
  // only those that were not asked for.
  if (wanted && bClosed) closed.swap(m_closedSections);
  if (wanted && bOpened) open.swap(m_openSections);
  // Sections not asked for stay for a later flush unless told otherwise.
  if (bClearData || !wanted) m_closedSections.clear(), m_openSections.clear();
  if (!wanted) return;
  processClosedSectionsOutput(&m_sectionOutput.destGeometry(), m_pSectionOutputExt, closed);
  processOpenedSectionsOutput(&m_sectionOutput.destGeometry(), m_pSectionOutputExt, open);
}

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
      if (!chain.hasNormal) chain.normal = clipexsection_detail::polygonNormal(chain.points), chain.hasNormal = true;
      normals.push_back(chain.normal);
      const std::int32_t n = std::int32_t(chain.points.size());
      // A negative count marks a hole in the face list, and vertices are not shared between
      // chains. A square followed by a triangular hole becomes 4, 0, 1, 2, 3, -3, 4, 5, 6.
      faces.push_back(chain.hole ? -n : n);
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
      if (pts.empty()) continue;
      // No intervals means that the chain is shown over its full length, as is the case for the
      // chains linkSections() builds.
      if (chains[c].intervals.empty()) {
        pDest->polylineProc(std::int32_t(pts.size()), pts.data(), nullptr, nullptr, -1);
        continue;
      }
      for (const SectionInterval& iv : chains[c].intervals) {
        // An interval from segment 1 at 0.5 to segment 3 at 0.25 gives the middle of segment 1,
        // points 2 and 3, and the point a quarter along segment 3. If it starts and ends in the
        // same segment, the inner loop adds nothing.
        const std::int32_t h = std::max(iv.startSeg, 0), l = std::min(iv.endSeg, std::int32_t(pts.size()) - 1);
        run.clear();
        run.push_back(clipexsection_detail::pointAt(pts, h, iv.startT));
        for (std::int32_t v = h + 1; v <= l; ++v) run.push_back(pts[std::size_t(v)]);
        run.push_back(clipexsection_detail::pointAt(pts, l, iv.endT));
        pDest->polylineProc(std::int32_t(run.size()), run.data(), nullptr, nullptr, -1);
      }
    }
  });
}

bool ZaGiOrthoClipperExImpl::isClipStageSectionable(std::uint32_t nStage) const {
  return nStage < m_stages->size() && (*m_stages)[nStage].sections;
}

bool ZaGiOrthoClipperExImpl::isClipStageCuttable(std::uint32_t nStage) const {
  return nStage < m_stages->size() && (*m_stages)[nStage].cutting;
}

bool ZaGiOrthoClipperExImpl::allStagesSectioning() const {
  // The test for an empty list is needed because all_of is true for an empty range. A cutting
  // stage counts here just like a sectioning one.
  return !m_stages->empty() && std::all_of(m_stages->begin(), m_stages->end(), [](const ZaGiClipStages::Stage& s) {
           return s.sections || s.cutting;
         });
}

bool ZaGiOrthoClipperExImpl::ghostsOn() const {
  // An attached output is not enough for ghosts: an enabled cutting stage with shapes must exist
  // too, otherwise there is nothing it could remove.
  if (!(m_flags & kGhostsOutputOn)) return false;
  return std::any_of(m_stages->begin(), m_stages->end(),
                     [](const ZaGiClipStages::Stage& s) { return s.enabled && s.cutting && s.hasShapes(); });
}

void ZaGiOrthoClipperExImpl::ghostDots(std::int32_t numPoints, const ZaGePoint3d& startPoint,
                                       const ZaGeVector3d& step,
                                       const std::vector<ZaGiClipStages::PolyInterval>& removed) {
  const double last = double(numPoints - 1), tol = 1e-9;
  // A dot on a cut end belongs to the visible row, not to the removed one.
  const auto shown = [&](double i) { return engineVisible(startPoint + step * i); };
  for (const ZaGiClipStages::PolyInterval& run : removed) {
    // Parameters 0 to 1 span the whole row, so they are scaled to dot numbers and rounded inwards.
    // With 11 dots and a run from 0.25 to 0.6, dots 3 to 6 are taken; if dot 6 on the cut is still
    // visible, the row ends at 5. The tolerance keeps a dot that rounding moved slightly off the
    // end.
    double first = std::ceil(last * run.start.t - tol), final = std::floor(last * run.end.t + tol);
    if (first <= final && shown(first)) ++first;
    if (first <= final && shown(final)) --final;
    if (first > final) continue;
    m_cuttingOutput.destGeometry().rowOfDotsProc(std::int32_t(final - first) + 1, startPoint + step * first, step);
  }
}

void ZaGiOrthoClipperExImpl::ghostWhole(const Replay& replay) {
  if (!ghostsOn()) return;
  const bool anyKept = std::any_of(m_stages->begin(), m_stages->end(), [](const ZaGiClipStages::Stage& s) {
    return s.enabled && !s.cutting && s.hasShapes();
  });
  // The whole primitive becomes a ghost only if the other stages would have kept it. That holds
  // when no such stage has shapes, or when the last box is valid and these stages hold it;
  // otherwise nothing is sent.
  if (!anyKept || (m_lastBoxValid && engineKeptStagesHold(m_lastBox))) replay(m_cuttingOutput.destGeometry());
}
