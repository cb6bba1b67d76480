// The 2D segment chain: arc-length parametrisation over straight and
// bulged segments, lengths, parameters of points, areas and sampling.
#include "geometry/polylines/ZaGeSegmentChain2d.h"

#include <algorithm>
#include <cmath>

#include "runtime/rx/ZaError.h"
#include "polylines/ZaGeBulgeArc.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGeMatrix2d.h"
#include "polylines/ZaGePolyline2dDrawer.h"
#include "geometry/polylines/ZaGeSegmentChain2dImpl.h"

using za_ge_bulge::BulgeArc;

namespace za_ge_chain_detail {

// The angle of p on the arc, brought into [0, sweep] as far as whole turns allow.
double chainArcAngle(const BulgeArc& arc, const ZaGePoint2d& p, const ZaGeTol& tol) {
  if (p.isEqualTo(arc.center, tol)) return 0.0;
  const double twoPi = 2.0 * std::acos(-1.0);
  double a = arc.sign * (std::atan2(p.y - arc.center.y, p.x - arc.center.x) - arc.startAngle);
  if (a < 0) {
    a = -std::fmod(-a, twoPi);
    if (a < 0) a += twoPi;
  }
  if (a > arc.sweep) {
    a = arc.sweep + std::fmod(a - arc.sweep, twoPi);
    if (a > arc.sweep) a -= twoPi;
  }
  if (a < 0 && -a > std::fabs(arc.sweep - a - twoPi)) a += twoPi;
  return a;
}

bool chainOnArc(const BulgeArc& arc, const ZaGePoint2d& p, const ZaGeTol& tol) {
  if (std::fabs(p.distanceTo(arc.center) - arc.radius) > tol.equalPoint()) return false;
  const double a = chainArcAngle(arc, p, tol), slack = tol.equalPoint() / arc.radius;
  return a >= -slack && a <= arc.sweep + slack;
}

bool chainOnLine(const ZaGePoint2d& a, const ZaGePoint2d& b, const ZaGePoint2d& p, const ZaGeTol& tol, double& t) {
  const ZaGeVector2d d = b - a;
  const double len2 = d.lengthSqrd();
  t = len2 > 0 ? (p - a).dotProduct(d) / len2 : 0.0;
  const double c = std::clamp(t, 0.0, 1.0);
  return (a + d * c).distanceTo(p) <= tol.equalPoint();
}

}  // namespace za_ge_chain_detail

using namespace za_ge_chain_detail;

ZaGeSegmentChain2dImpl::ZaGeSegmentChain2dImpl(const ZaGePoint2dArray& points) : ZaGePolyline2dImpl(points) {
  if (points.isEmpty()) throw ZaError_InvalidIndex();
  m_closed = points.last().isEqualTo(points.first(), ZaGeContext::gTol);
}

ZaGeSegmentChain2dImpl::ZaGeSegmentChain2dImpl(const ZaGeCurve2dImpl& curve, double approxEps)
    : ZaGePolyline2dImpl(curve, approxEps) {
  m_closed = ZaGePolyline2dImpl::isClosed(ZaGeContext::gTol);
}

ZaGeSegmentChain2dImpl::~ZaGeSegmentChain2dImpl() = default;

bool ZaGeSegmentChain2dImpl::isKindOf(ZaGe::EntityId kind) const {
  return kind == ZaGe::kSegmentChain2d || ZaGePolyline2dImpl::isKindOf(kind);
}

ZaGe::EntityId ZaGeSegmentChain2dImpl::type() const { return ZaGe::kSegmentChain2d; }

ZaGeEntity2dImpl* ZaGeSegmentChain2dImpl::copy() const { return geHeapNew<ZaGeSegmentChain2dImpl>(*this); }

int ZaGeSegmentChain2dImpl::segmentCount() const {
  const int n = int(getVertices().length());
  return n == 0 ? 0 : (m_closed ? n : n - 1);
}

const ZaGePoint2d& ZaGeSegmentChain2dImpl::endOf(int i) const {
  const ZaGePoint2dArray& v = getVertices();
  return v[unsigned(i + 1) % v.length()];
}

bool ZaGeSegmentChain2dImpl::hasBulges() const {
  return std::any_of(m_bulges.begin(), m_bulges.end(), [](double b) { return std::fabs(b) > 1e-10; });
}

bool ZaGeSegmentChain2dImpl::isEqualTo(const ZaGeEntity2dImpl& other, const ZaGeTol& tol) const {
  if (other.type() != type()) return false;
  const auto& o = static_cast<const ZaGeSegmentChain2dImpl&>(other);
  if (o.m_bulges.length() != m_bulges.length() || o.m_closed != m_closed) return false;
  for (unsigned i = 0; i < m_bulges.length(); ++i) {
    if (std::fabs(m_bulges[i] - o.m_bulges[i]) > tol.equalPoint()) return false;
  }
  return ZaGePolyline2dImpl::isEqualTo(other, tol);
}

ZaGeEntity2dImpl& ZaGeSegmentChain2dImpl::transformBy(const ZaGeMatrix2d& m) {
  ZaGePolyline2dImpl::transformBy(m);
  ZaGePoint2d origin;
  ZaGeVector2d x, y;
  m.getCoordSystem(origin, x, y);
  if (x.x * y.y - x.y * y.x < 0) {
    for (double& b : m_bulges) b = -b;
  }
  return *this;
}

void ZaGeSegmentChain2dImpl::getInterval(ZaGeInterval& range) const {
  const ZaGePoint2dArray& v = getVertices();
  double sum = 0.0;
  for (int i = 0; i < segmentCount(); ++i) {
    const ZaGePoint2d &a = v[unsigned(i)], &b = endOf(i);
    if (a.isEqualTo(b, ZaGeContext::gTol)) continue;
    const bool arc = std::fabs(bulgeAt(i)) > ZaGeContext::gTol.equalVector() && i < int(m_bulges.length());
    sum += arc ? BulgeArc(a, b, bulgeAt(i)).length() : (b - a).length();
  }
  range.setLower(0.0);
  range.setUpper(sum);
}

double ZaGeSegmentChain2dImpl::length(double) const {
  const ZaGePoint2dArray& v = getVertices();
  if (v.isEmpty()) throw ZaError_InvalidIndex();
  double sum = 0.0;
  for (int i = 0; i < segmentCount(); ++i) {
    const ZaGePoint2d &a = v[unsigned(i)], &b = endOf(i);
    sum += std::fabs(bulgeAt(i)) > 1e-10 ? BulgeArc(a, b, bulgeAt(i)).length() : (b - a).length();
  }
  return sum;
}

bool ZaGeSegmentChain2dImpl::isClosed(const ZaGeTol&) const { return m_closed; }

// Walks the segments for the arc length `remaining`; false when it lies
// beyond the last one (remaining then holds what is left).
bool ZaGeSegmentChain2dImpl::locate(double& remaining, int& segment, ZaGePoint2d& at) const {
  const ZaGePoint2dArray& v = getVertices();
  for (int i = 0; i < segmentCount(); ++i) {
    const ZaGePoint2d &a = v[unsigned(i)], &b = endOf(i);
    const double bulge = bulgeAt(i);
    if (std::fabs(bulge) > 1e-10 && !a.isEqualTo(b, ZaGeContext::gTol)) {
      const BulgeArc arc(a, b, bulge);
      if (arc.length() >= remaining) return at = arc.at(remaining / arc.radius), segment = i, true;
      remaining -= arc.length();
      continue;
    }
    const double L = (b - a).length();
    if (L >= remaining) return at = L > 0 ? a + (b - a) * (remaining / L) : a, segment = i, true;
    remaining -= L;
  }
  return false;
}

void ZaGeSegmentChain2dImpl::evaluateWithNumSeg(double param, int, ZaGeVector2d* derivs, int& segment) const {
  if (!derivs) return;
  const ZaGePoint2dArray& v = getVertices();
  if (v.isEmpty()) throw ZaError_InvalidIndex();
  if (!std::isfinite(param)) {
    GE_ERROR(eInvalidInput);
    derivs[0] = v.last().asVector();
    segment = int(v.length()) - 1;
    return;
  }
  if (param < 0.0) {
    segment = 0;
    if (param < -ZaGeContext::gTol.equalPoint()) {
      GE_ERROR(eInvalidInput);
      derivs[0] = ZaGeVector2d();
      return;
    }
    param = 0.0;
  }
  // A closed chain wraps a parameter past its length by whole turns; the
  // turns are taken off at once so that a huge parameter ends quickly.
  ZaGeInterval range;
  getInterval(range);
  const double total = range.upperBound();
  if (m_closed && total > 0.0 && param > total) param = std::fmod(param, total);
  double remaining = param;
  ZaGePoint2d at;
  if (locate(remaining, segment, at)) {
    derivs[0] = at.asVector();
    return;
  }
  if (std::fabs(remaining) > 1e-10) GE_ERROR(eInvalidInput);
  derivs[0] = v.last().asVector();
  segment = int(v.length()) - 1;
}

double ZaGeSegmentChain2dImpl::paramOf(const ZaGeCurve2d&, const ZaGePoint2d& p, const ZaGeTol& tol) const {
  const ZaGePoint2dArray& v = getVertices();
  if (v.isEmpty()) throw ZaError_InvalidIndex();
  double total = 0.0;
  for (int i = 0; i < segmentCount(); ++i) {
    const ZaGePoint2d &a = v[unsigned(i)], &b = endOf(i);
    if (i < int(m_bulges.length()) && std::fabs(bulgeAt(i)) > 1e-10) {
      const BulgeArc arc(a, b, bulgeAt(i));
      if (chainOnArc(arc, p, tol)) return total + chainArcAngle(arc, p, tol) * arc.radius;
      total += arc.length();
      continue;
    }
    double t = 0.0;
    if (chainOnLine(a, b, p, tol, t)) return total + t * (b - a).length();
    total += (b - a).length();
  }
  if (!p.isEqualTo(v.last(), ZaGeContext::gTol)) GE_ERROR(eInvalidInput);
  return total;
}

bool ZaGeSegmentChain2dImpl::area(const ZaGeCurve2d&, double from, double to, double& value, const ZaGeTol&) const {
  ZaGeInterval r;
  getInterval(r);
  if (from == to || (from == 0.0 && to == r.upperBound())) {
    value = std::fabs(zagePolylineArea(getVertices(), m_bulges));
    return true;
  }
  ZaGePoint2dArray piece;
  ZaGeDoubleArray bulges;
  if (!extractSegments(getVertices(), m_bulges, from, to, piece, bulges)) return false;
  value = std::fabs(zagePolylineArea(piece, bulges));
  return true;
}

ZaGeCurve2dImpl& ZaGeSegmentChain2dImpl::reverseParam() {
  const int segments = segmentCount();
  ZaGePolyline2dImpl::reverseParam();
  // Segment i of the reversed chain is segment (last - i) run backwards.
  ZaGeDoubleArray reversed;
  for (int i = 0; i < segments; ++i) {
    const int from = m_closed ? (segments - 2 - i + segments) % segments : segments - 1 - i;
    reversed.append(-bulgeAt(from));
  }
  m_bulges = reversed;
  return *this;
}

void ZaGeSegmentChain2dImpl::appendSamplePoints(double from, double to, double approxEps, ZaGePoint2dArray& points,
                                                ZaGeDoubleArray* params) const {
  if (getVertices().isEmpty()) return;
  ZaGePolyline2dDrawer(*this, true).appendSamplePoints_SegmentChain(from, to, approxEps, points, params);
}

void ZaGeSegmentChain2dImpl::appendSamplePointsOptimal(int samples, ZaGePoint2dArray& points) const {
  ZaGePolyline2dDrawer(*this, true).appendSamplePointsOptimal(samples, points);
}

// ---- public handle ---------------------------------------------------------------------

ZaGeSegmentChain2dImpl& ZaGeSegmentChain2d::chainImpl() const {
  return *static_cast<ZaGeSegmentChain2dImpl*>(m_pImpl);
}
ZaGeSegmentChain2d::ZaGeSegmentChain2d() { connectTo(geHeapNew<ZaGeSegmentChain2dImpl>()); }
ZaGeSegmentChain2d::ZaGeSegmentChain2d(const ZaGeSegmentChain2d& other) : ZaGeSplineEnt2d() {
  connectTo(geHeapNew<ZaGeSegmentChain2dImpl>(other.chainImpl()));
}
ZaGeSegmentChain2d::ZaGeSegmentChain2d(const ZaGePoint2dArray& points) {
  connectTo(geHeapNew<ZaGeSegmentChain2dImpl>(points));
}
ZaGeSegmentChain2d& ZaGeSegmentChain2d::operator=(const ZaGeSegmentChain2d& other) {
  if (this != &other) chainImpl() = other.chainImpl();
  return *this;
}
ZaGePoint2dArray& ZaGeSegmentChain2d::vertices() { return chainImpl().vertices(); }
ZaGeDoubleArray& ZaGeSegmentChain2d::bulges() { return chainImpl().bulges(); }
ZaGeSegmentChain2d& ZaGeSegmentChain2d::setClosed(bool closed) {
  chainImpl().setClosed(closed);
  return *this;
}
bool ZaGeSegmentChain2d::hasBulges() const { return chainImpl().hasBulges(); }
