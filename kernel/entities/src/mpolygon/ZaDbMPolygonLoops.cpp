// Loops put into and taken out of an MPolygon as point and bulge lists or
// simple boundary entities, each new loop checked for crossing itself and
// the loops already there; loop directions read and set.
#include <cmath>
#include <map>

#include "entities/curves/ZaDbCircle.h"
#include "entities/polylines/ZaDb2dPolyline.h"
#include "entities/mpolygon/ZaDbMPolygon.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/polylines/ZaGePolyline2dImpl.h"
#include "geometry/polylines/ZaGeSegmentChain2d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "runtime/rx/ZaError.h"

namespace ZaDbMPolygonLoopsDetail {
using Points = ZaArray<ZaGePoint2d>;
using Bulges = ZaArray<double>;

/// One edge of a loop: its ends, bulge and box.
struct Edge {
  ZaGePoint2d a, b;
  // Exactly 0.0 marks a straight edge. edgesOf sets it for bulges within the tolerance, so
  // edgesCross can compare without one.
  double bulge = 0.0;
  // For an arc this box covers the curve itself, which may reach well beyond the box of its two
  // ends.
  ZaGeExtents2d box;
};

// Two boxes are apart when a gap wider than tol lies between them in x or y. With tol 0.1, a box
// ending at x = 1 overlaps one starting at 1.05 (1.05 - 0.1 is not above 1) but not one starting
// at 1.2.
bool overlap(const ZaGeExtents2d& p, const ZaGeExtents2d& q, double tol) {
  return !(p.minPoint().x - tol > q.maxPoint().x || q.minPoint().x - tol > p.maxPoint().x ||
           p.minPoint().y - tol > q.maxPoint().y || q.minPoint().y - tol > p.maxPoint().y);
}

/// The edges of a loop with their boxes (bulge 0 once the bulges run out);
/// edges whose box is not valid are left out.
template <class P, class B>
std::vector<Edge> edgesOf(const P& v, const B& b, double tol) {
  std::vector<Edge> edges;
  for (unsigned i = 0; i < v.length(); ++i) {
    Edge e{v[i], v[(i + 1) % v.length()], i < b.length() ? b[i] : 0.0, {}};
    // An arc whose ends coincide has no defined radius, so it is handled as a straight edge of no
    // length.
    if (std::fabs(e.bulge) > tol && !e.a.isEqualTo(e.b)) {
      ZaGeCircArc2d(e.a, e.b, e.bulge).getGeomExtents(e.box);
    } else {
      e.bulge = 0.0;
      e.box.addPoint(e.a);
      e.box.addPoint(e.b);
    }
    if (e.box.isValidExtents()) edges.push_back(e);
  }
  return edges;
}

// The box of a whole loop, used to rule loops out before their edges are compared. An empty edge
// list adds no points, which is why the callers test the box for validity.
ZaGeExtents2d boxOf(const std::vector<Edge>& edges) {
  ZaGeExtents2d box;
  for (const Edge& e : edges) {
    box.addPoint(e.box.minPoint());
    box.addPoint(e.box.maxPoint());
  }
  return box;
}

// Neighbouring edges meet at their common vertex, and separate loops may touch at a vertex. This
// test lets edgesCross discount such meetings.
bool isEnd(const ZaGePoint2d& p, const Edge& e, const Edge& f, const ZaGeTol& tol) {
  return p.isEqualTo(e.a, tol) || p.isEqualTo(e.b, tol) || p.isEqualTo(f.a, tol) || p.isEqualTo(f.b, tol);
}

/// Whether two edges meet anywhere but at their end points.
bool edgesCross(const Edge& e, const Edge& f, const ZaGeTol& tol) {
  int n = 0;
  ZaGePoint2d p1, p2;
  if (e.bulge == 0.0 && f.bulge == 0.0) {
    // A straight edge of no length has no direction to intersect with and counts as not crossing.
    if (e.a.isEqualTo(e.b, tol) || f.a.isEqualTo(f.b, tol)) return false;
    return ZaGeLineSeg2d(f.a, f.b).intersectWith(ZaGeLineSeg2d(e.a, e.b), p1, tol) && !isEnd(p1, e, f, tol);
  }
  if (f.bulge != 0.0 && e.bulge != 0.0) {
    if (!ZaGeCircArc2d(f.a, f.b, f.bulge).intersectWith(ZaGeCircArc2d(e.a, e.b, e.bulge), n, p1, p2, tol)) return false;
  } else {
    // Exactly one of the two edges is an arc here, so they are sorted into arc and line whichever
    // way round they came.
    const Edge& arc = f.bulge != 0.0 ? f : e;
    const Edge& line = f.bulge != 0.0 ? e : f;
    if (line.a.isEqualTo(line.b, tol)) return false;
    if (!ZaGeCircArc2d(arc.a, arc.b, arc.bulge).intersectWith(ZaGeLineSeg2d(line.a, line.b), n, p1, p2, tol))
      return false;
  }
  if (n == 0) return false;
  // Each meeting point must be an end point for the pair to pass. Two arcs that share both ends
  // give n = 2 and do not cross; if the second point lies inside an edge, they do. With n = 1, p2
  // is not looked at.
  return !(isEnd(p1, e, f, tol) && (n < 2 || isEnd(p2, e, f, tol)));
}

/// Whether the new loop `v`, `b` crosses one of `loops` other than `skip`.
template <class P, class B>
bool crossesExistingLoops(const ZaArray<ZaDbHatchImpl::Loop>& loops, const P& v, const B& b, double t,
                          const ZaDbHatchImpl::Loop* skip) {
  const ZaGeTol tol(t, t);
  const std::vector<Edge> mine = edgesOf(v, b, t);
  const ZaGeExtents2d box = boxOf(mine);
  // A new loop without edges has no valid box and crosses nothing.
  if (loops.isEmpty() || !box.isValidExtents()) return false;
  for (const ZaDbHatchImpl::Loop& loop : loops) {
    // The loop to skip is recognised by its address, so skip has to point at the element in the
    // array itself; a copy would not be recognised.
    if (&loop == skip || !loop.chain()) continue;
    const std::vector<Edge> theirs = edgesOf(loop.chain()->vertices(), loop.chain()->bulges(), t);
    const ZaGeExtents2d other = boxOf(theirs);
    if (!other.isValidExtents() || !overlap(other, box, t)) continue;
    for (const Edge& e : theirs) {
      // Edges that miss the box of the new loop are dropped before the pairwise comparison, which
      // otherwise costs the product of both edge counts.
      if (!overlap(e.box, box, t)) continue;
      for (const Edge& f : mine)
        if (overlap(f.box, e.box, t) && edgesCross(e, f, tol)) return true;
    }
  }
  return false;
}

/// A polyline loop of `v` and `b`, a last vertex equal to the first dropped.
ZaDbHatchImpl::Loop polylineLoop(Points v, Bulges b) {
  // A closing point is removed together with its bulge: five points and five bulges become four of
  // each. A shorter bulge list is left alone, and the missing entries count as 0 in edgesOf.
  if (v.length() > 1 && v.last().isEqualTo(v.first())) {
    v.removeLast();
    if (b.length() > v.length()) b.setLogicalLength(v.length());
  }
  ZaDbHatchImpl::Loop loop(ZaDbHatch::kPolyline);
  auto chain = std::make_unique<ZaGeSegmentChain2d>();
  for (const ZaGePoint2d& p : v) chain->vertices().append(p);
  for (double x : b) chain->bulges().append(x);
  chain->setClosed(true);
  loop.setChain(std::move(chain));
  return loop;
}

// Builds the loop as it would be stored, puts it alone into a list and tests it against that list
// with nothing skipped. Adjacent edges do not count as crossing, because their shared vertex is an
// end point of both.
bool isLoopSelfIntersecting(const Points& v, const Bulges& b, double tol) {
  if (v.isEmpty()) return false;
  ZaArray<ZaDbHatchImpl::Loop> self;
  self.append(polylineLoop(v, b));
  const ZaDbHatchImpl::Loop& loop = self[0];
  return crossesExistingLoops(self, loop.chain()->vertices(), loop.chain()->bulges(), tol, nullptr);
}

// Reverses the direction but keeps the first vertex: A B C D becomes A D C B. Bulges belong to the
// edge that starts at their vertex, so that list is reversed completely: AB, BC, CD, DA becomes
// DA, CD, BC, AB. Each sign is then changed, because the arcs are travelled backwards.
template <class P, class B>
void invertLoop(P& v, B& b) {
  const unsigned n = v.length();
  // With one or two vertices the order stays the same, and only the bulges are changed.
  if (n > 2) std::reverse(v.begin() + 1, v.end());
  if (b.isEmpty()) return;
  std::reverse(b.begin(), b.begin() + std::min(b.length(), n));
  // A bulge list longer than the vertex list has its first extra entry matched to the new first
  // bulge.
  if (b.length() > n) b[n] = b[0];
  for (double& x : b) x = -x;
}

/// A boundary seen from the other side of the plane runs the other way:
/// its arcs keep their side only with the bulges negated.
void turnBulges(Bulges& b, const ZaGeVector3d& from, const ZaGeVector3d& to) {
  if (from.dotProduct(to) >= 0.0) return;
  for (double& x : b) x = -x;
}

// Makes the bulge list as long as the vertex list, except that an empty list stays empty and so
// still means no arcs. Three bulges for five vertices get two zeros appended; seven are cut to
// five.
Bulges fitted(const Bulges& b, unsigned count) {
  Bulges out = b;
  if (!out.isEmpty() && out.length() != count) {
    if (out.length() > count) out.setLogicalLength(count);
    while (out.length() < count) out.append(0.0);
  }
  return out;
}
}  // namespace ZaDbMPolygonLoopsDetail

using namespace ZaDbMPolygonLoopsDetail;

// The kept outlines and the hatch's strokes are both derived from the loops, so both have to go
// when the loops change.
void ZaDbMPolygonImpl::clearCaches() {
  m_edgeCache.setLogicalLength(0);
  hatchImpl()->clearStrokeCache();
}

// Tests the new loop against itself, the fill loops and the excluded loops. skip may lie in either
// list, since it is compared by address, and is null when no loop is being replaced.
bool ZaDbMPolygonImpl::refusesLoop(const ZaArray<ZaGePoint2d>& v, const ZaArray<double>& b, double tol,
                                   const ZaDbHatchImpl::Loop* skip) const {
  return isLoopSelfIntersecting(v, b, tol) || crossesExistingLoops(hatchImpl()->m_loops, v, b, tol, skip) ||
         crossesExistingLoops(m_excludedLoops, v, b, tol, skip);
}

// Compares the chain with the given list at a fixed tolerance of 1e-6. It does not test whether
// the chain crosses itself.
bool ZaDbMPolygonImpl::crossesOthers(const ZaArray<ZaDbHatchImpl::Loop>& loops, ZaGeSegmentChain2d& chain,
                                     const ZaDbHatchImpl::Loop* skip) const {
  return crossesExistingLoops(loops, chain.vertices(), chain.bulges(), 1e-6, skip);
}

ZaResult ZaDbMPolygonImpl::insertLoop(int index, const ZaArray<ZaGePoint2d>& v, const ZaArray<double>& b,
                                      bool toFillList, bool checkCrossings, double tol,
                                      const ZaDbHatchImpl::Loop* skip) {
  // The test comes before the caches and lists are touched, so a refused loop changes nothing.
  if (checkCrossings && refusesLoop(v, b, tol, skip)) return eAmbiguousInput;
  clearCaches();
  const int fills = int(hatchImpl()->m_loops.length());
  // The index counts fill loops first. With 2 fill loops and 3 excluded ones, index 2 goes to the
  // end of the fill list if toFillList is set and otherwise to the front of the excluded list;
  // index 3 goes to excluded position 1 either way.
  if (!toFillList || (!m_excludedLoops.isEmpty() && index > fills)) {
    // The index must fall within the excluded list or directly at its end. The multiple
    // replacement catches this exception and treats it as a refusal.
    if (index - fills < 0 || index - fills > int(m_excludedLoops.length())) throw ZaError(eInvalidIndex);
    m_excludedLoops.insertAt(unsigned(index - fills), polylineLoop(v, b));
  } else {
    m_hatch->insertLoopAt(index, ZaDbHatch::kPolyline, v, b);
  }
  return eOk;
}

// The new loop becomes the last in combined order, so it joins the excluded list as soon as that
// list has an entry, and the fill list otherwise. The caches are cleared even when the loop is
// then refused.
ZaResult ZaDbMPolygon::appendMPolygonLoop(const ZaArray<ZaGePoint2d>& vertices, const ZaArray<double>& bulges,
                                          bool checkCrossings, double tol) {
  assertWriteEnabled();
  ZaDbMPolygonImpl& m = *mpolygonImpl();
  m.clearCaches();
  if (checkCrossings && m.refusesLoop(vertices, bulges, tol, nullptr)) return eAmbiguousInput;
  const ZaArray<double> b = fitted(bulges, vertices.length());
  if (m.m_excludedLoops.isEmpty())
    m.m_hatch->appendLoop(ZaDbHatch::kPolyline, vertices, b);
  else
    m.m_excludedLoops.append(polylineLoop(vertices, b));
  return eOk;
}

ZaResult ZaDbMPolygon::insertMPolygonLoopAt(int index, const ZaArray<ZaGePoint2d>& vertices,
                                            const ZaArray<double>& bulges, bool checkCrossings, double tol) {
  assertWriteEnabled();
  // An index equal to the number of loops is allowed and means insertion at the end.
  if (index < 0 || index > numMPolygonLoops()) return eInvalidIndex;
  return mpolygonImpl()->insertLoop(index, vertices, bulges, true, checkCrossings, tol, nullptr);
}

ZaResult ZaDbMPolygon::replaceMPolygonLoopAt(int index, const ZaArray<ZaGePoint2d>& vertices,
                                             const ZaArray<double>& bulges, bool checkCrossings, double tol) {
  assertWriteEnabled();
  if (index < 0 || index >= numMPolygonLoops()) return eInvalidIndex;
  // The new loop goes into the list that holds the old one, so replacing an excluded loop does not
  // turn it into a fill loop.
  const bool fill = index < int(mpolygonImpl()->hatchImpl()->m_loops.length());
  // The old loop is still present during the crossing test and is skipped, because the new one may
  // well overlap it. The new loop goes in ahead of it, so a refusal leaves the old loop in its
  // place.
  const ZaResult r = mpolygonImpl()->insertLoop(index, vertices, bulges, fill, checkCrossings, tol, &loopAt(index));
  if (r != eOk) return r;
  // The insertion has moved the old loop up by one.
  return removeMPolygonLoopAt(index + 1);
}

namespace ZaDbMPolygonLoopsDetail {
/// One loop of a multiple replacement.
struct Replacement {
  int index = 0;
  // Which list the loop came from, noted before the removals change the number of fill loops.
  bool fill = false;
  // Points into the caller's lists, as bulges does, so a Replacement must not outlive the call
  // that made it.
  const ZaArray<ZaGePoint2d>* vertices = nullptr;
  const ZaArray<double>* bulges = nullptr;
};

/// Puts a saved loop back at its own index.
void putBack(ZaDbMPolygonImpl& m, int index, const ZaDbHatchImpl::Loop& loop) {
  const int fills = int(m.hatchImpl()->m_loops.length());
  if (index > fills)
    m.m_excludedLoops.insertAt(unsigned(index - fills), loop);
  else
    m.hatchImpl()->m_loops.insertAt(unsigned(index), loop);
}
}  // namespace ZaDbMPolygonLoopsDetail

// Replaces several loops together: the old ones are removed first, so the new loops are tested
// against the remaining ones and each other, not against those they replace. Indices refer to the
// state before the call.
ZaResult ZaDbMPolygon::replaceMPolygonLoopAt(const ZaArray<std::int32_t>& indices,
                                             const ZaArray<ZaArray<ZaGePoint2d>>& vertexLists,
                                             const ZaArray<ZaArray<double>>& bulgeLists,
                                             ZaArray<std::int32_t>& rejected, bool checkCrossings, double tol) {
  assertWriteEnabled();
  if (indices.isEmpty() || indices.length() != vertexLists.length() || indices.length() != bulgeLists.length())
    return eInvalidInput;
  rejected.setLogicalLength(0);
  ZaDbMPolygonImpl& m = *mpolygonImpl();
  // The map sorts by index, which the removal and insertion below depend on. For an index given
  // twice, emplace keeps the first entry and ignores the second.
  std::map<int, Replacement> byIndex;
  for (unsigned i = 0; i < indices.length(); ++i) {
    // The indices are checked in this pass, before the first loop is removed, so a bad one leaves
    // the MPolygon unchanged.
    if (indices[i] < 0 || indices[i] >= numMPolygonLoops()) return eInvalidIndex;
    byIndex.emplace(indices[i], Replacement{indices[i], indices[i] < int(m.hatchImpl()->m_loops.length()),
                                            &vertexLists[i], &bulgeLists[i]});
  }
  std::map<int, ZaDbHatchImpl::Loop> saved;
  // Removal runs from the highest index down, so the lower indices stay valid: to replace 1 and 3,
  // loop 3 goes first and then 1. Insertion then runs upward, 1 before 3, so each new loop lands
  // at its final index.
  for (auto it = byIndex.rbegin(); it != byIndex.rend(); ++it) {
    saved.emplace(it->first, loopAt(it->first));
    removeMPolygonLoopAt(it->first);
  }
  std::vector<int> inserted;
  for (const auto& [index, r] : byIndex) {
    // The result starts as a refusal, so an exception from insertLoop ends in the same branch as a
    // crossing.
    ZaResult result = eAmbiguousInput;
    try {
      result = m.insertLoop(index, *r.vertices, *r.bulges, r.fill, checkCrossings, tol, nullptr);
    } catch (const ZaError&) {
    }
    if (result == eOk) {
      inserted.push_back(index);
      continue;
    }
    // Holds the MPolygon index of the first loop refused; the loops after it are not tried.
    rejected.append(index);
    // The new loops are taken out from the highest index down, again so that the remaining indices
    // stay valid.
    for (auto it = inserted.rbegin(); it != inserted.rend(); ++it) removeMPolygonLoopAt(*it);
    for (const auto& [at, loop] : saved) putBack(m, at, loop);
    m.clearCaches();
    return eAmbiguousInput;
  }
  return eOk;
}

// The index runs over the fill loops and then the excluded ones. The caches are cleared before the
// index is tested, so they are gone even when it is invalid.
ZaResult ZaDbMPolygon::removeMPolygonLoopAt(int index) {
  assertWriteEnabled();
  ZaDbMPolygonImpl& m = *mpolygonImpl();
  m.clearCaches();
  if (index < 0 || index >= numMPolygonLoops()) return eInvalidIndex;
  const int fills = int(m.hatchImpl()->m_loops.length());
  if (index < fills)
    m.m_hatch->removeLoopAt(index);
  else
    m.m_excludedLoops.removeAt(unsigned(index - fills));
  return eOk;
}

// Fills an MPolygon that has no loops yet, and takes either the whole set or nothing. Entries are
// appended to rejected without clearing it, and the final test looks at the whole list, so it
// should be passed in empty.
ZaResult ZaDbMPolygon::createLoops(const ZaArray<ZaArray<ZaGePoint2d>>& vertexLists,
                                   const ZaArray<ZaArray<double>>& bulgeLists, ZaArray<std::int32_t>& rejected,
                                   bool checkCrossings, double tol) {
  if (vertexLists.isEmpty() || vertexLists.length() != bulgeLists.length()) return eInvalidInput;
  if (numMPolygonLoops() > 0) return eAmbiguousInput;
  assertWriteEnabled();
  ZaDbMPolygonImpl& m = *mpolygonImpl();
  m.clearCaches();
  ZaArray<ZaDbHatchImpl::Loop> accepted;
  for (unsigned i = 0; i < vertexLists.length(); ++i) {
    const ZaArray<ZaGePoint2d>& v = vertexLists[i];
    const ZaArray<double>& b = bulgeLists[i];
    // Unlike appendMPolygonLoop, this wants exactly one bulge per vertex. A loop is compared with
    // those accepted so far, so one that crosses just a rejected loop is still accepted.
    if (v.isEmpty() || b.length() != v.length() ||
        (checkCrossings && (isLoopSelfIntersecting(v, b, tol) || crossesExistingLoops(accepted, v, b, tol, nullptr))))
      rejected.append(std::int32_t(i));
    else
      accepted.append(polylineLoop(v, b));
  }
  if (!rejected.isEmpty()) return checkCrossings ? eAmbiguousInput : eInvalidInput;
  // The loops are stored in a single step after the whole set has passed, and all of them become
  // fill loops.
  m.hatchImpl()->m_loops = accepted;
  return eOk;
}

ZaResult ZaDbMPolygon::appendLoopFromBoundary(const ZaDbCircle* circle, bool checkCrossings, double tol) {
  const ZaDbHatchImpl& h = *mpolygonImpl()->hatchImpl();
  const ZaGePlane plane(ZaGePoint3d::kOrigin + h.m_normal * h.m_elevation, h.m_normal);
  // Puts the centre into the coordinates of the MPolygon's plane; its distance from the plane is
  // dropped with z.
  const ZaGePoint3d c3 = ZaGeMatrix3d::worldToPlane(plane) * circle->center();
  const ZaGePoint2d c(c3.x, c3.y);
  const double r = circle->radius();
  ZaArray<ZaGePoint2d> v;
  // The circle becomes two half circles. Centre (10, 5) and radius 2 give the vertices (12, 5) and
  // (8, 5). A bulge is the tangent of a quarter of the arc's angle, so 180 degrees gives tan 45° =
  // 1.
  v.append(c + ZaGeVector2d(r, 0.0));
  v.append(c - ZaGeVector2d(r, 0.0));
  ZaArray<double> b;
  b.append(1.0);
  b.append(1.0);
  return appendMPolygonLoop(v, b, checkCrossings, tol);
}

void ZaDbMPolygonImpl::transformToOcs(ZaArray<ZaGePoint2d>& vertices, const ZaGeVector3d& normal,
                                      double elevation) const {
  const ZaDbHatchImpl& h = *hatchImpl();
  // Planes with the same normal have the same axes and differ in elevation alone, which does not
  // affect x and y, so the points can stay.
  if (normal == h.m_normal) return;
  const ZaGeMatrix3d toWorld =
      ZaGeMatrix3d::planeToWorld(ZaGePlane(ZaGePoint3d::kOrigin + normal * elevation, normal));
  const ZaGeMatrix3d toPlane =
      ZaGeMatrix3d::worldToPlane(ZaGePlane(ZaGePoint3d::kOrigin + h.m_normal * h.m_elevation, h.m_normal));
  // Each point goes from its own plane to the world and on into the MPolygon's plane, where
  // dropping z projects it at a right angle.
  for (ZaGePoint2d& p : vertices) {
    const ZaGePoint3d q = toPlane * (toWorld * ZaGePoint3d(p.x, p.y, 0.0));
    p.set(q.x, q.y);
  }
}

// The points and bulges of a boundary have to be converted together: mirrored points with
// unchanged bulges would curve the arcs to the wrong side.
void ZaDbMPolygonImpl::bringIntoPlane(ZaArray<ZaGePoint2d>& vertices, ZaArray<double>& bulges,
                                      const ZaGeVector3d& normal, double elevation) const {
  transformToOcs(vertices, normal, elevation);
  turnBulges(bulges, normal, hatchImpl()->m_normal);
}

// Gives code outside this file the same tests for a list of its own, without looking at the loops
// this MPolygon holds.
bool ZaDbMPolygonImpl::crossesItselfOrAny(const ZaArray<ZaDbHatchImpl::Loop>& loops, const ZaArray<ZaGePoint2d>& v,
                                          const ZaArray<double>& b, double tol) {
  return isLoopSelfIntersecting(v, b, tol) || crossesExistingLoops(loops, v, b, tol, nullptr);
}

ZaDbHatchImpl::Loop ZaDbMPolygonImpl::makePolylineLoop(const ZaArray<ZaGePoint2d>& v, const ZaArray<double>& b) {
  return polylineLoop(v, b);
}

// Whether the polyline is marked closed is not asked; the loop made from it is closed. A repeated
// last point is dealt with where the loop is built.
ZaResult ZaDbMPolygon::appendLoopFromBoundary(const ZaDbPolyline* polyline, bool checkCrossings, double tol) {
  ZaArray<ZaGePoint2d> v;
  ZaArray<double> b;
  for (unsigned i = 0; i < polyline->numVerts(); ++i) {
    ZaGePoint2d p;
    polyline->getPointAt(i, p);
    v.append(p);
    b.append(polyline->getBulgeAt(i));
  }
  mpolygonImpl()->bringIntoPlane(v, b, polyline->normal(), polyline->elevation());
  return appendMPolygonLoop(v, b, checkCrossings, tol);
}

ZaResult ZaDbMPolygon::appendLoopFromBoundary(const ZaDb2dPolyline* polyline, bool checkCrossings, double tol) {
  ZaArray<ZaGePoint2d> v;
  ZaArray<double> b;
  for (ZaSmartPtr<ZaDbObjectIterator> it = polyline->vertexIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDb2dVertex> vertex = ZaDb2dVertex::cast(it->entity().get());
    // Items that are not 2D vertices are passed over.
    if (!vertex) continue;
    const ZaGePoint3d p = vertex->position();
    v.append(ZaGePoint2d(p.x, p.y));
    b.append(vertex->bulge());
  }
  mpolygonImpl()->bringIntoPlane(v, b, polyline->normal(), polyline->elevation());
  return appendMPolygonLoop(v, b, checkCrossings, tol);
}

ZaResult ZaDbMPolygon::getLoopDirection(int index, loopDir& direction) const {
  assertReadEnabled();
  if (index < 0 || index >= numMPolygonLoops()) return eInvalidInput;
  const ZaDbHatchImpl::Loop& loop = loopAt(index);
  // The ignored mark takes precedence, so the geometry of such a loop is not consulted.
  if (loop.m_ignored) {
    direction = kLoopIgnored;
    return eOk;
  }
  const double area = loop.chain() ? zagePolylineArea(loop.chain()->vertices(), loop.chain()->bulges()) : 0.0;
  // The area is signed and positive for a counterclockwise loop. Zero counts as clockwise, which
  // covers a loop without a chain.
  direction = area <= 0.0 ? kLoopClockwise : kLoopCounterClockwise;
  return eOk;
}

ZaResult ZaDbMPolygon::setLoopDirection(int index, loopDir direction) {
  assertWriteEnabled();
  if (index < 0 || index >= numMPolygonLoops()) return eInvalidInput;
  auto& loop = const_cast<ZaDbHatchImpl::Loop&>(loopAt(index));
  if (direction == kLoopIgnored) {
    // Marks the loop and leaves its vertices in their present order.
    loop.m_ignored = 1;
    return eOk;
  }
  // The mark has to be cleared before the direction is asked for; otherwise getLoopDirection would
  // answer kLoopIgnored, and the loop would be inverted whatever its true direction.
  loop.m_ignored = 0;
  loopDir now = kLoopCounterClockwise;
  getLoopDirection(index, now);
  if (now != direction && loop.chain()) invertLoop(loop.chain()->vertices(), loop.chain()->bulges());
  return eOk;
}
