// The 2D chain offset builder: intake of input curves, the driver and the
// result accessors. Joining is in ZaGeOffsetJoin.cpp, trimming and
// components in ZaGeOffsetTrim.cpp.
#include "geometry/offset/ZaGeCurveChainOffsetBuilder2d.h"

#include <algorithm>
#include <cmath>

#include "runtime/rx/ZaError.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/polylines/ZaGeCompositeCurve2d.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/nurbs/ZaGeNurbCurve2d.h"
#include "offset/ZaGeOffsetChain.h"
#include "geometry/polylines/ZaGePolyline2d.h"
#include "geometry/curves/ZaGeLineSeg2d.h"

namespace ZaGeCurveChainOffsetBuilder2dNamespace {

bool zaGeOffsetConnectEdges(OffsetEdgeChain& chain, ZaGe::OffsetCrvExtType type, double minAngle);
// The result is passed on by buildOffset as the number of components; a negative one means
// failure.
int zaGeOffsetTrimAndGroup(OffsetEdgeChain& chain);

namespace {

// A quarter turn counter-clockwise: (1, 0) becomes (0, 1).
ZaGeVector2d chainOffsetLeft(const ZaGeVector2d& v) { return ZaGeVector2d(-v.y, v.x); }

// Offset point and derivative of a base curve at u by s to the left of
// its parameter direction.
bool chainOffsetEval(const ZaGeCurve2d& base, double s, double u, ZaGePoint2d& p, ZaGeVector2d& d) {
  ZaGeVector2dArray der;
  const ZaGePoint2d b = base.evalPoint(u, 2, der);
  if (der.length() < 2) return false;
  const ZaGeVector2d d1 = der[0], d2 = der[1];
  const double len = d1.length();
  // The negated comparison also turns away a NaN length; a point without a tangent has no normal
  // to offset along.
  if (!(len > 1e-14) || !std::isfinite(len)) return false;
  const ZaGeVector2d n = chainOffsetLeft(d1) / len;
  // The derivative of the unit tangent, turned left. On a counter-clockwise circle of radius 2
  // with s = 0.5 it shortens the derivative from 2 to 1.5, matching the smaller radius.
  const ZaGeVector2d dn = chainOffsetLeft(d2 / len - d1 * (d1.dotProduct(d2) / (len * len * len)));
  p = b + n * s;
  d = d1 + dn * s;
  return true;
}

}  // namespace

// The orientation set here lasts only for a closed input run without evaluation; buildOffset
// replaces it otherwise.
OffsetEdgeChain::OffsetEdgeChain(double distance, bool isPositiveDirectionLeft, const ZaGeTol& tol)
    : m_offsetDist(distance),
      m_isPositiveDirectionLeft(isPositiveDirectionLeft),
      m_orientation(!isPositiveDirectionLeft),
      m_tol(tol),
      m_geomTol(ZaGeContext::gTol) {}

OffsetEdgeChain::~OffsetEdgeChain() = default;

// Builds the offset of one piece, running in the travel direction, with its parameter range in
// outLo and outHi. Lines and arcs are offset exactly, other kinds by a cubic approximation. Null
// means the piece has no offset, such as an arc shrunk to nothing.
std::shared_ptr<OffsetGeom> OffsetEdgeChain::offsetCurve(const ZaGeCurve2d& base, double lo, double hi,
                                                         bool reversed, double& outLo, double& outHi) const {
  // sTravel offsets to the left of the travel direction, s to the left of
  // the base curve's parameter direction.
  const double sTravel = m_isPositiveDirectionLeft ? m_offsetDist : -m_offsetDist;
  const double s = reversed ? -sTravel : sTravel;
  auto geom = std::make_shared<OffsetGeom>();
  if (base.type() == ZaGe::kLineSeg2d) {
    // Swapping the ends for a reversed piece makes v point along the travel, so the shift uses
    // sTravel and not s.
    const ZaGePoint2d a = base.evalPoint(reversed ? hi : lo), b = base.evalPoint(reversed ? lo : hi);
    const ZaGeVector2d v = b - a;
    if (!(v.length() > 0)) return nullptr;
    const ZaGeVector2d shift = chainOffsetLeft(v / v.length()) * sTravel;
    geom->kind = OffsetGeom::kLine;
    geom->p0 = a + shift;
    geom->dir = v;
    outLo = 0;
    outHi = 1;
    return geom;
  }
  if (base.type() == ZaGe::kCircArc2d) {
    const auto& arc = static_cast<const ZaGeCircArc2d&>(base);
    // Travelling an arc backwards flips its turning sense. The left of a counter-clockwise arc
    // faces the centre: radius 5 with sTravel = 2 gives 3, and 7 when clockwise.
    const bool cw = arc.isClockWise() != reversed;
    const double radius = cw ? arc.radius() + sTravel : arc.radius() - sTravel;
    if (radius < m_tol.equalPoint()) return nullptr;
    const ZaGeVector2d x = base.evalPoint(reversed ? hi : lo) - arc.center();
    if (!(x.length() > 0)) return nullptr;
    geom->kind = OffsetGeom::kArc;
    geom->c = arc.center();
    geom->r = radius;
    geom->x = x / x.length();
    geom->cw = cw;
    // The range restarts at 0 at the travel start, where x points, and keeps the width of the base
    // range.
    outLo = 0;
    outHi = hi - lo;
    return geom;
  }
  // For a reversed piece u runs forward while the base is read at lo + hi - u, so the derivative
  // changes sign. s is used here because chainOffsetEval works in the base's own direction.
  ZaGeOffsetEvaluator f = [&base, s, lo, hi, reversed](double u, ZaGePoint2d& p, ZaGeVector2d& d) {
    if (!chainOffsetEval(base, s, reversed ? lo + hi - u : u, p, d)) return false;
    if (reversed) d = -d;
    return true;
  };
  geom->kind = OffsetGeom::kCubic;
  geom->cubic = zaGeOffsetApproximate(f, lo, hi, std::max(m_tol.equalPoint(), 1e-9), 4096);
  if (!geom->cubic) return nullptr;
  outLo = lo;
  outHi = hi;
  return geom;
}

// Splits polylines and composites recursively and hands single curves to takePiece. Returns false
// for a null curve, a bad range or a length below tolerance.
bool OffsetEdgeChain::addOffsetEdge(const ZaGeCurve2d* curve, double lo, double hi, bool reversed) {
  if (curve == nullptr || !std::isfinite(lo) || !std::isfinite(hi) || hi < lo) return false;
  if (curve->length(lo, hi, m_tol.equalPoint()) < m_tol.equalPoint()) return false;
  if (curve->type() == ZaGe::kPolyline2d) {
    const auto& poly = static_cast<const ZaGePolyline2d&>(*curve);
    for (int i = 0; i + 1 < poly.numFitPoints(); ++i) {
      // The segments are owned by the chain through the edges' base list.
      m_ownedBases.push_back(std::make_unique<ZaGeLineSeg2d>(poly.fitPointAt(i), poly.fitPointAt(i + 1)));
      // The address stays good while m_ownedBases grows, since the vector moves the unique_ptrs
      // and not the segments.
      const ZaGeCurve2d* seg = m_ownedBases.back().get();
      ZaGeInterval own;
      seg->getInterval(own);
      // The result is ignored on purpose of going on: a segment too short to offset does not stop
      // the others.
      addOffsetEdge(seg, own.lowerBound(), own.upperBound(), reversed);
    }
    return true;
  }
  if (curve->type() == ZaGe::kCompositeCrv2d) {
    // The parts are not copied, and the edges point straight at them, so the composite must
    // outlive the chain.
    for (const auto& sub : static_cast<const ZaGeCompositeCurve2d&>(*curve).getCurveList()) {
      ZaGeInterval own;
      sub->getInterval(own);
      addOffsetEdge(sub.get(), own.lowerBound(), own.upperBound(), reversed);
    }
    return true;
  }
  return takePiece(curve, lo, hi, reversed);
}

// Appends one edge with its offset geometry, its base range and the linear map from offset to base
// parameter. The base is kept as a plain pointer and not owned.
bool OffsetEdgeChain::takePiece(const ZaGeCurve2d* curve, double lo, double hi, bool reversed) {
  auto edge = std::make_unique<OffsetEdge>();
  double offLo = 0, offHi = 0;
  edge->m_geom = offsetCurve(*curve, lo, hi, reversed, offLo, offHi);
  edge->m_baseCurve = curve;
  edge->m_baseLo = lo;
  edge->m_baseHi = hi;
  edge->m_baseReversed = reversed;
  edge->m_source = m_sources++;
  // A piece without an offset still enters the list as a dead edge, so its base counts in the
  // closure and orientation tests and in the return pass. buildOffset drops it later.
  if (!edge->m_geom) {
    edge->m_alive = false;
    m_offsetEdges.push_back(std::move(edge));
    return true;
  }
  edge->m_lo = offLo;
  edge->m_hi = offHi;
  // Base parameter of an offset parameter, in travel direction.
  const double span = offHi - offLo;
  // base = m_mapA + m_mapB * offset. A line over 2 .. 6 with offset range 0 .. 1 gets 2 + 4t; an
  // arc over 1 .. 3 travelled backwards gets 3 - t, from 3 at t = 0 to 1 at t = 2. An empty span
  // maps to one end.
  const double scale = span > 0 ? (hi - lo) / span : 0.0;
  edge->m_mapB = reversed ? -scale : scale;
  edge->m_mapA = reversed ? hi - edge->m_mapB * offLo : lo - edge->m_mapB * offLo;
  // A cubic keeps the base's own range, so the map is written without rounding: t itself, or 8 - t
  // for a reversed piece over 2 .. 6.
  if (edge->m_geom->kind == OffsetGeom::kCubic) {
    edge->m_mapA = reversed ? lo + hi : 0.0;
    edge->m_mapB = reversed ? -1.0 : 1.0;
  }
  addToExtents(*edge);
  m_offsetEdges.push_back(std::move(edge));
  return true;
}

// Grows the chain's box by points on the edge: the two ends for a line, 17 samples for other
// kinds. The edge must have geometry, so takePiece returns before this for a dead one.
void OffsetEdgeChain::addToExtents(const OffsetEdge& edge) {
  const int steps = edge.m_geom->kind == OffsetGeom::kLine ? 1 : 16;
  for (int i = 0; i <= steps; ++i) {
    const ZaGePoint2d p = edge.m_geom->eval(edge.m_lo + (edge.m_hi - edge.m_lo) * i / steps);
    m_extMin.set(std::min(m_extMin.x, p.x), std::min(m_extMin.y, p.y));
    m_extMax.set(std::max(m_extMax.x, p.x), std::max(m_extMax.y, p.y));
  }
}

bool OffsetEdgeChain::isInputContourClosed() const {
  if (m_offsetEdges.empty()) return false;
  const OffsetEdge& f = *m_offsetEdges.front();
  const OffsetEdge& l = *m_offsetEdges.back();
  ZaGeVector2d d;
  // Compares the outer ends of the chain both ways round. Two pieces that merely follow one
  // another already share one pair of ends, so with two edges both pairs must meet: two half
  // circles are closed, two sides of an angle are not.
  const bool c = f.basePoint(1, d).isEqualTo(l.basePoint(0, d), m_tol);
  const bool o = f.basePoint(0, d).isEqualTo(l.basePoint(1, d), m_tol);
  return m_offsetEdges.size() == 2 ? (c && o) : (c || o);
}

// The orientation of a closed input: counter-clockwise when the area its
// pieces enclose in travel order is positive.
bool OffsetEdgeChain::evalOrientation() {
  // Sums the cross products of successive sample points, which is twice the signed area. The unit
  // square walked counter-clockwise from the origin gives 0 + 1 + 1 + 0 = 2. A zero or non-finite
  // sum has no orientation and makes buildOffset fail.
  double twiceArea = 0;
  ZaGePoint2d prev;
  bool first = true;
  for (const auto& edge : m_offsetEdges) {
    const int steps = edge->m_baseCurve->type() == ZaGe::kLineSeg2d ? 1 : 64;
    for (int i = 0; i <= steps; ++i) {
      double t = edge->m_baseLo + (edge->m_baseHi - edge->m_baseLo) * i / steps;
      // Samples must follow the travel direction, or a reversed piece would spoil the sum.
      if (edge->m_baseReversed) t = edge->m_baseLo + edge->m_baseHi - t;
      const ZaGePoint2d p = edge->m_baseCurve->evalPoint(t);
      if (!first) twiceArea += prev.x * p.y - p.x * prev.y;
      prev = p;
      first = false;
    }
  }
  if (!std::isfinite(twiceArea) || twiceArea == 0) return false;
  m_orientation = twiceArea > 0;
  return true;
}

OffsetEdge* OffsetEdgeChain::nextEdge(size_t index) const {
  if (m_offsetEdges.empty()) return nullptr;
  return m_offsetEdges[(index + 1) % m_offsetEdges.size()].get();
}

void OffsetEdgeChain::insertConnector(size_t afterIndex, std::unique_ptr<OffsetEdge> connector) {
  // A connector after the last edge goes to slot 0, the same gap in a closed chain, but it moves
  // the other indices up by one. The chain must not be empty.
  const size_t at = (afterIndex + 1) % m_offsetEdges.size();
  addToExtents(*connector);
  m_offsetEdges.insert(m_offsetEdges.begin() + static_cast<std::ptrdiff_t>(at), std::move(connector));
}

// Destroys the dead edges and keeps the order of the rest. Plain pointers to dead edges are
// invalid afterwards, so this comes before the components are formed.
void OffsetEdgeChain::removeDeadEdges() {
  m_offsetEdges.erase(std::remove_if(m_offsetEdges.begin(), m_offsetEdges.end(),
                                     [](const std::unique_ptr<OffsetEdge>& e) { return !e->m_alive; }),
                      m_offsetEdges.end());
}

// Runs the steps in a fixed order: close the chain, settle its orientation, connect the edges,
// drop the dead ones, then trim and group. Returns the number of components, or a negative value
// on failure.
int OffsetEdgeChain::buildOffset(ZaGe::OffsetCrvExtType type, double minAngle, bool evalOrient) {
  m_type = type;
  if (!std::isfinite(m_offsetDist)) return -1;
  if (std::none_of(m_offsetEdges.begin(), m_offsetEdges.end(), [](const auto& e) { return e->m_alive; })) return -1;
  m_inputClosed = isInputContourClosed();
  if (!m_inputClosed) {
    // The return pass makes the chain a closed band around the input.
    for (size_t i = m_offsetEdges.size(); i-- > 0;) {
      // Refers to the edge object and not its slot, so it survives the push_back in takePiece.
      // Walking down from the old size visits the original edges only.
      const OffsetEdge& e = *m_offsetEdges[i];
      // Flipping the direction puts the return edge on the other side of the input, as the offset
      // is taken relative to the travel.
      takePiece(e.m_baseCurve, e.m_baseLo, e.m_baseHi, !e.m_baseReversed);
      m_offsetEdges.back()->m_backward = true;
    }
    // With left positive and distance 2, the band goes out on the left and comes back on the
    // right, which is clockwise, so the orientation is false. A negative distance swaps the sides
    // and the sense.
    m_orientation = m_isPositiveDirectionLeft ? m_offsetDist < 0 : m_offsetDist > 0;
  } else if (evalOrient && !evalOrientation()) {
    return -1;
  }
  if (!zaGeOffsetConnectEdges(*this, type, minAngle)) return -1;
  removeDeadEdges();
  return zaGeOffsetTrimAndGroup(*this);
}

// Appends the edges as they stand at the call. Before buildOffset these are the accepted pieces in
// the order added, with polylines and composites already split.
void OffsetEdgeChain::getInputData(ZaArray<const ZaGeCurve2d*>& curves, ZaArray<ZaGeInterval>& intervals,
                                   ZaArray<bool>& reversed) const {
  for (const auto& e : m_offsetEdges) {
    curves.append(e->m_baseCurve);
    intervals.append(ZaGeInterval(e->m_baseLo, e->m_baseHi));
    reversed.append(e->m_baseReversed);
  }
}

// Makes the curves of a component on first request and keeps them, so later calls return the same
// pointers. The chain owns them until releaseCompCurves gives them away.
ZaArray<ZaGeCurve2d*> OffsetEdgeChain::compCurves(unsigned index) {
  if (index >= m_components.size()) throw ZaErrorByCodeAndMessage(eInvalidInput, "Invalid component index");
  if (m_resultCurves.size() < m_components.size()) m_resultCurves.resize(m_components.size());
  auto& made = m_resultCurves[index];
  if (made.empty()) {
    for (const OffsetEdge* e : m_components[index]) made.emplace_back(e->m_geom->makeCurve(e->m_lo, e->m_hi));
  }
  ZaArray<ZaGeCurve2d*> out;
  for (const auto& c : made) out.append(c.get());
  return out;
}

ZaArray<ZaGeCurve2d*> OffsetEdgeChain::releaseCompCurves(unsigned index) {
  ZaArray<ZaGeCurve2d*> out = compCurves(index);
  // Ownership has to be given up before the list is cleared, or the clear would delete the curves
  // just returned. Clearing the component as well makes a later request return nothing instead of
  // building the curves again.
  for (auto& c : m_resultCurves[index]) c.release();
  m_resultCurves[index].clear();
  m_components[index].clear();
  return out;
}

// ---- builder ----

CurveChainOffsetBuilder2d::CurveChainOffsetBuilder2d(double distance, bool isPositiveDirectionLeft,
                                                     const ZaGeTol& tol)
    : m_chain(std::make_unique<OffsetEdgeChain>(distance, isPositiveDirectionLeft, tol)), m_tol(tol) {}

CurveChainOffsetBuilder2d::~CurveChainOffsetBuilder2d() = default;

CurveChainOffsetBuilder2d& CurveChainOffsetBuilder2d::setTolerance(const ZaGeTol& tol) {
  m_tol = tol;
  return *this;
}
// Only stored here and read by run(), as are the extension type and the orientation switch, so
// these may be set before or after addCurve but must come before run().
CurveChainOffsetBuilder2d& CurveChainOffsetBuilder2d::setMinAngleForContinuation(double radians) {
  m_minAngle = radians;
  return *this;
}
CurveChainOffsetBuilder2d& CurveChainOffsetBuilder2d::setCurveExtType(ZaGe::OffsetCrvExtType type) {
  m_curveExtType = type;
  return *this;
}
CurveChainOffsetBuilder2d& CurveChainOffsetBuilder2d::setNeedEvalOrientation(bool on) {
  m_needEvalOrientation = on;
  return *this;
}

// Without a range the curve's own interval is used. Null curves and unbounded ranges are skipped
// silently. The curve is not copied and must stay alive while the builder uses it.
void CurveChainOffsetBuilder2d::addCurve(const ZaGeCurve2d* curve, const ZaGeInterval* range, bool reversed) {
  if (curve == nullptr) return;
  ZaGeInterval own;
  if (range != nullptr) {
    own = *range;
  } else {
    curve->getInterval(own);
  }
  if (!own.isBounded()) return;
  m_chain->addOffsetEdge(curve, own.lowerBound(), own.upperBound(), reversed);
}

bool CurveChainOffsetBuilder2d::run() {
  if (!m_canRun) {
    throw ZaErrorByCodeAndMessage(eGeneralModelingFailure, "Can't call CurveChainOffsetBuilder2d twice");
  }
  // Cleared before the work starts, so a failed run cannot be repeated either: buildOffset has by
  // then changed the edge list.
  m_canRun = false;
  const int n = m_chain->buildOffset(m_curveExtType, m_minAngle, m_needEvalOrientation);
  // On failure the count is the largest unsigned value, so check the result of run() before
  // looping over components. Zero components still count as success.
  m_componentsNum = n < 0 ? 0xFFFFFFFFu : static_cast<unsigned>(n);
  return n >= 0;
}

// The curves remain the builder's; use releaseCompCurves to keep them beyond its life.
ZaArray<ZaGeCurve2d*> CurveChainOffsetBuilder2d::getCompCurves(unsigned index) const {
  return m_chain->compCurves(index);
}

ZaArray<ZaGeInterval> CurveChainOffsetBuilder2d::getIntervals(unsigned index) const {
  ZaArray<ZaGeInterval> out;
  for (const ZaGeCurve2d* c : m_chain->compCurves(index)) {
    ZaGeInterval own;
    c->getInterval(own);
    out.append(own);
  }
  return out;
}

// Gives one false per curve of the component, so the array matches getCompCurves in length.
ZaArray<bool> CurveChainOffsetBuilder2d::getReverseFlags(unsigned index) const {
  ZaArray<bool> out;
  for (ZaGeCurve2d* curve : m_chain->compCurves(index)) {
    (void)curve;
    out.append(false);
  }
  return out;
}

// The caller must delete the returned curves. The component is empty afterwards, also for
// getIntervals and getReverseFlags.
ZaArray<ZaGeCurve2d*> CurveChainOffsetBuilder2d::releaseCompCurves(unsigned index) {
  return m_chain->releaseCompCurves(index);
}

void CurveChainOffsetBuilder2d::getInputData(ZaArray<const ZaGeCurve2d*>& curves, ZaArray<ZaGeInterval>& intervals,
                                             ZaArray<bool>& reversed) const {
  m_chain->getInputData(curves, intervals, reversed);
}

}  // namespace ZaGeCurveChainOffsetBuilder2dNamespace
