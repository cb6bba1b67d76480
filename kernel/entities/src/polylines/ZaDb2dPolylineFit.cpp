// 2D polyline fitting: straightening, biarc curve fitting and B-spline
// fitting, all in the entity coordinates of the vertices' x and y.
#include <cmath>
#include <vector>

#include "entities/polylines/ZaDb2dPolyline.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeTol.h"

namespace {
// Turns straight polyline segments into arcs or a sampled spline, and undoes that, by adding and
// dropping vertices in the polyline's list. Curve fitting takes a direction at the points, from
// stored tangents or from neighbouring points, then splits a segment into two arcs that meet at an
// inserted vertex. Spline fitting marks the drawn vertices as control points and inserts sampled
// points behind the first; a negative segment count also runs arcs through those samples. Vertex
// type bits tell drawn points from added ones, which is how straightening knows what to drop.
constexpr double kFitPi = 3.141592653589793;
constexpr double kFitTwoPi = 6.283185307179586;

double zaFitCross(const ZaGeVector2d& a, const ZaGeVector2d& b) { return a.x * b.y - a.y * b.x; }
double zaFitAngle(const ZaGeVector2d& a, const ZaGeVector2d& b) {
  return std::atan2(std::fabs(zaFitCross(a, b)), a.x * b.x + a.y * b.y);
}
ZaGeVector2d zaFitTurn(const ZaGeVector2d& v, double a) {
  return ZaGeVector2d(v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a));
}
double zaFitCcwAngle(const ZaGeVector2d& u, const ZaGeVector2d& v) {
  double a = std::atan2(zaFitCross(u, v), u.x * v.x + u.y * v.y);
  return a < 0 ? a + kFitTwoPi : a;
}

/// The tangent of the circle through three points at one of them.
bool zaFitCircleTangent(const std::vector<ZaGePoint2d>& pts, bool closed, unsigned index, int dir, ZaGeVector2d& tg,
                        int chord) {
  const int n = int(pts.size()), i = int(index);
  if (n <= 2) return false;
  // An open polyline needs two more points on the walked side: of 5 points, forward works up to
  // index 2 and backward from index 2. On false, tg is left unchanged.
  if (!closed && ((dir == -1 && (i < 2 || i > n - 1)) || (dir == 1 && i > n - 3))) return false;
  const ZaGePoint2d &a = pts[std::size_t(i)], &b = pts[std::size_t((n + i + dir) % n)],
                    &c = pts[std::size_t((n + i + 2 * dir) % n)];
  if (a.isEqualTo(b) || b.isEqualTo(c)) return false;
  const ZaGeVector2d ab = b - a, bc = c - b, ac = c - a;
  const double sigma = zaFitCross(ab, ac) > 0 ? -1.0 : 1.0;
  // Law of sines: bc lies opposite the angle at a. For (0,0), (1,0), (1,1) that angle is 45
  // degrees, the radius 0.707, and the first chord turns 45 degrees clockwise to (1,-1). Points in
  // line give an unbounded radius, so the chord itself becomes the tangent.
  const double radius = bc.length() / (2 * std::sin(zaFitAngle(ab, ac)));
  const ZaGeVector2d v = chord == 0 ? ab : bc;
  const double alpha = std::acos(std::clamp(0.5 * v.length() / radius, -1.0, 1.0));
  tg = zaFitTurn(v, (kFitPi / 2 - alpha) * sigma);
  if (dir == -1) tg = -tg;
  return true;
}

/// Turn weights: the sine of the turn at the point before each index.
std::vector<double> zaFitWeights(const std::vector<ZaGePoint2d>& p, bool closed) {
  const std::size_t n = p.size();
  std::vector<double> w(n, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    if (!closed && i < 2) continue;
    std::size_t prev = (i + n - 1) % n, prev2 = (i + n - 2) % n;
    ZaGeVector2d u1 = p[prev] - p[prev2], u2 = p[i] - p[prev];
    if (u1.isZeroLength() || u2.isZeroLength()) continue;
    w[i] = std::fabs(zaFitCross(u1.normal(), u2.normal()));
  }
  return w;
}

// Direction of the curve at point i, not normalised. An end point, or one that coincides with a
// neighbour, uses the circle through the points on its other side. If that fails the result is a
// zero vector, and zaFitBiarc then leaves the adjoining segments straight.
ZaGeVector2d zaFitTangent(const std::vector<ZaGePoint2d>& p, const std::vector<double>& w, bool closed,
                          std::size_t i) {
  const std::size_t n = p.size(), prev = i == 0 ? n - 1 : i - 1, next = i + 1 == n ? 0 : i + 1;
  ZaGeVector2d vin = !closed && i == 0 ? ZaGeVector2d(0, 0) : p[i] - p[prev];
  ZaGeVector2d vout = !closed && i + 1 == n ? ZaGeVector2d(0, 0) : p[next] - p[i];
  const double lin = vin.normalizeGetLength(1e-300), lout = vout.normalizeGetLength(1e-300);
  ZaGeVector2d tg(0, 0);
  if (std::fabs(lin) <= 1e-10) {
    if (std::fabs(lout) > 1e-10) zaFitCircleTangent(p, closed, unsigned(i), 1, tg, 0);
  } else if (std::fabs(lout) <= 1e-10) {
    zaFitCircleTangent(p, closed, unsigned(i), -1, tg, 0);
  } else {
    // These are the turns at the next and the previous point; a sharper turn ahead pulls the
    // tangent towards the incoming direction. In an open (0,0), (1,0), (1,1), (0,1) at index 1 the
    // turn behind is missing and counts as 1, so the result is (1,1).
    double wn = w[(i + 2) % n], wp = w[i];
    if (std::fabs(wn) <= 1e-10 && std::fabs(wp) <= 1e-10) {
      zaFitCircleTangent(p, closed, unsigned(prev), 1, tg, 1);
    } else {
      if (std::fabs(wn) <= 1e-10) wn = 1;
      if (std::fabs(wp) <= 1e-10) wp = 1;
      tg = vin * (wn * lout) + vout * (wp * lin);
    }
  }
  return tg;
}

/// The biarc of one segment: joint, bulges and arc lengths; false when the
/// segment stays straight.
struct ZaFitBiarc {
  ZaGePoint2d joint;
  double b1 = 0, b2 = 0, len1 = 0, len2 = 0;
};

bool zaFitBiarc(const ZaGePoint2d& p, const ZaGePoint2d& q, const ZaGeVector2d& t1, const ZaGeVector2d& t2,
                ZaFitBiarc& out) {
  const ZaGeVector2d c = q - p;
  const double len = c.length();
  if (len <= 1e-10 || t1.isZeroLength() || t2.isZeroLength()) return false;
  double a1 = zaFitAngle(c, t1), a2 = zaFitAngle(c, t2);
  for (double a : {a1, a2})
    if (std::fabs(a) <= 1e-6 || std::fabs(a - kFitPi) <= 1e-6) return false;
  // Tangents on the same side of the chord give an S of two opposite arcs; on different sides, two
  // arcs that bend the same way.
  const bool s1 = zaFitCross(c, t1) > 0, s2 = zaFitCross(c, t2) > 0;
  double th1 = 0, th2 = 0, r1 = 0, r2 = 0;
  if (s1 == s2) {
    // Equal angles mean parallel tangent lines, so the triangle of the other branch would have no
    // apex and divide by zero. With length 4 and 30 degrees, both arcs get radius 2 and sweep 60
    // degrees.
    if (std::fabs(a1 - a2) <= 1e-10) {
      out.joint = p + c / 2;
      th1 = th2 = kFitPi - 2 * (kFitPi / 2 - a1);
      r1 = r2 = 0.25 * len / std::cos(kFitPi / 2 - a1);
    } else {
      a2 = kFitPi - a2;
      // The tangent lines meet on the other side of the chord, so supplementary angles apply: 60
      // and 30 degrees become 60 and 150, then 120 and 30.
      if (a1 + a2 > kFitPi) {
        a1 = kFitPi - a1;
        a2 = kFitPi - a2;
      }
      const double g = kFitPi - (a1 + a2), d1 = len * std::sin(a2) / std::sin(g), d2 = len * std::sin(a1) / std::sin(g);
      // The joint lies on the bisector of the apex angle at the geometric mean of both tangent
      // lengths. This makes the two part triangles similar, so the circles touch there with a
      // common tangent. Each radius is that of a circle touching its tangent line and passing
      // through the joint.
      const double dm = std::sqrt(d1 * d2), h = g / 2;
      r1 = (d1 * d1 + dm * dm - 2 * d1 * dm * std::cos(h)) / (2 * dm * std::sin(h));
      r2 = (d2 * d2 + dm * dm - 2 * d2 * dm * std::cos(h)) / (2 * dm * std::sin(h));
      const ZaGeVector2d n1 = zaFitTurn(t1, s1 ? -kFitPi / 2 : kFitPi / 2).normal();
      const ZaGeVector2d n2 = zaFitTurn(t2, s2 ? kFitPi / 2 : -kFitPi / 2).normal();
      const ZaGePoint2d c1 = p + n1 * r1, c2 = q + n2 * r2;
      const ZaGeVector2d d = c2 - c1;
      out.joint = c1 + d * (r1 / (r1 + r2));
      th1 = zaFitCcwAngle(d, -n1);
      th2 = zaFitCcwAngle(d, n2);
      if (!s1) {
        th1 = kFitTwoPi - th1;
        th2 = kFitTwoPi - th2;
      }
    }
  } else {
    // Using half of each angle makes the curve parallel to the chord at the joint. Length 2 with
    // two right angles gives a semicircle of radius 1 in two halves.
    const double h1 = a1 / 2, h2 = a2 / 2, g = kFitPi - (h1 + h2);
    const double e1 = len * std::sin(h2) / std::sin(g), e2 = len * std::sin(h1) / std::sin(g);
    out.joint = p + zaFitTurn(c / len, s1 ? h1 : -h1) * e1;
    th1 = a1;
    th2 = a2;
    r1 = e1 * std::sin(kFitPi / 2 - h1) / std::sin(a1);
    r2 = e2 * std::sin(kFitPi / 2 - h2) / std::sin(a2);
  }
  // A bulge is the tangent of a quarter of the sweep, positive for counterclockwise. Leaving to
  // the left of the chord means turning right, hence the minus.
  out.b1 = std::tan(th1 / 4) * (s1 ? -1 : 1);
  out.b2 = std::tan(th2 / 4) * (s2 ? 1 : -1);
  out.len1 = r1 * th1;
  out.len2 = r2 * th2;
  return true;
}

/// A point of the B-spline of degree `d` over `knots` and `ctl` (de Boor).
ZaGePoint2d zaFitDeBoor(int d, const std::vector<double>& knots, const std::vector<ZaGePoint2d>& ctl, double t) {
  // Finds the knot span of t; the size limit keeps t at the end of the range in the last span.
  int k = d;
  while (k + 1 < int(ctl.size()) && t >= knots[std::size_t(k + 1)]) ++k;
  std::vector<ZaGePoint2d> v(ctl.begin() + (k - d), ctl.begin() + (k + 1));
  for (int r = 1; r <= d; ++r) {
    // Runs downwards because v[j - 1] must still hold the value of the previous round. Repeated
    // knots give an empty span, where the factor is 0 instead of a division by zero.
    for (int j = d; j >= r; --j) {
      const double lo = knots[std::size_t(k - d + j)], hi = knots[std::size_t(k + 1 + j - r)];
      const double a = hi - lo > 0 ? (t - lo) / (hi - lo) : 0.0;
      v[std::size_t(j)] = v[std::size_t(j - 1)] + (v[std::size_t(j)] - v[std::size_t(j - 1)]) * a;
    }
  }
  return v[std::size_t(d)];
}
}  // namespace

// ----- Vertex helpers -----
std::vector<ZaSmartPtr<ZaDb2dVertex>> ZaDb2dPolyline::openVertices(ZaDb::OpenMode mode) const {
  // Vertices are gathered up front, so callers can insert and drop entries without disturbing a
  // running iterator.
  std::vector<ZaSmartPtr<ZaDb2dVertex>> out;
  for (ZaSmartPtr<ZaDbObjectIterator> it = polyImpl()->newIterator(); !it->done(); it->step())
    if (ZaSmartPtr<ZaDb2dVertex> v = ZaDb2dVertex::cast(it->entity(mode).get())) out.push_back(v);
  return out;
}

void ZaDb2dPolyline::dropVertex(ZaDb2dVertex* v) {
  if (v->isDBRO()) v->erase();
  // The list hands its reference over with the entry.
  else if (polyImpl()->remove(v)) v->release();
}

void ZaDb2dPolyline::removeVertices() {
  assertWriteEnabled();
  for (auto& v : openVertices(ZaDb::kForWrite)) dropVertex(v.get());
}

// ----- Straightening -----
void ZaDb2dPolyline::straightenImpl(bool clearBulges) {
  assertWriteEnabled();
  ZaDb2dVertex* kept = nullptr;
  std::vector<ZaSmartPtr<ZaDb2dVertex>> vertices = openVertices(ZaDb::kForWrite);
  for (auto& v : vertices) {
    const ZaDb::Vertex2dType type = v->vertexType();
    if (type == ZaDb::k2dCurveFitVertex || type == ZaDb::k2dSplineFitVertex) {
      // Curve fitting moved the old end width to the inserted vertex, so it is handed back: a
      // taper from 0 to 2 split at 1 ends at 2 again.
      if (kept) kept->setEndWidth(v->endWidth());
      dropVertex(v.get());
      continue;
    }
    if (clearBulges) v->setBulge(0.0);
    v->setVertexType(ZaDb::k2dVertex);
    kept = v.get();
  }
  polyImpl()->setPolyType(ZaDb::k2dSimplePoly);
}

void ZaDb2dPolyline::straighten() { straightenImpl(true); }

// ----- Curve fitting -----
ZaResult ZaDb2dPolyline::curveFit() { return curveFitImpl(false); }

ZaResult ZaDb2dPolyline::curveFitImpl(bool splineFitOnly) {
  if (!splineFitOnly) straighten();
  assertWriteEnabled();
  const ZaDb::Vertex2dType wanted = splineFitOnly ? ZaDb::k2dSplineFitVertex : ZaDb::k2dVertex;
  std::vector<ZaSmartPtr<ZaDb2dVertex>> taken;
  std::vector<ZaGePoint2d> pts;
  std::vector<ZaGeVector2d> tangents;
  std::size_t distinct = 0;
  for (auto& v : openVertices(ZaDb::kForWrite)) {
    if (v->vertexType() != wanted) continue;
    ZaGePoint2d p(v->position().x, v->position().y);
    if (pts.empty() || !p.isEqualTo(pts.back())) ++distinct;
    pts.push_back(p);
    tangents.push_back(v->isTangentUsed() ? ZaGeVector2d(std::cos(v->tangent()), std::sin(v->tangent()))
                                          : ZaGeVector2d(0, 0));
    taken.push_back(v);
  }
  polyImpl()->m_flags |= ZaDb2dPolylineImpl::kCurveFitAdded;
  if (distinct <= 2) return eOk;
  const bool closed = isClosed();
  const std::vector<double> weights = zaFitWeights(pts, closed);
  for (std::size_t i = 0; i < pts.size(); ++i)
    if (!taken[i]->isTangentUsed()) tangents[i] = zaFitTangent(pts, weights, closed, i);
  // The start point is repeated so that the loop also covers the closing segment.
  if (closed) {
    pts.push_back(pts.front());
    tangents.push_back(tangents.front());
  }
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    ZaFitBiarc arc;
    if (!zaFitBiarc(pts[i], pts[i + 1], tangents[i], tangents[i + 1], arc)) continue;
    ZaDb2dVertex* v = taken[i].get();
    const double sw = v->startWidth(), ew = v->endWidth();
    // The taper is shared out by arc length: from 0 to 2 with arcs of 1 and 3, the joint gets 0.5.
    const double w = sw + (ew - sw) * arc.len1 / (arc.len1 + arc.len2);
    v->setEndWidth(w);
    v->setBulge(arc.b1);
    ZaSmartPtr<ZaDb2dVertex> fit = ZaDb2dVertex::cast(v->clone().get());
    fit->setPosition(ZaGePoint3d(arc.joint.x, arc.joint.y, polyImpl()->m_elevation));
    fit->setVertexType(ZaDb::k2dCurveFitVertex);
    fit->setStartWidth(w);
    fit->setEndWidth(ew);
    fit->setBulge(arc.b2);
    insertVertexAt(v, fit.get());
  }
  return eOk;
}

// ----- Spline fitting -----
ZaResult ZaDb2dPolyline::splineFit(ZaDb::Poly2dType type, std::int16_t segments) {
  assertWriteEnabled();
  const bool thenCurveFit = segments < 0;
  const int segs = std::abs(int(segments));
  const int d = type == ZaDb::k2dQuadSplinePoly ? 2 : type == ZaDb::k2dCubicSplinePoly ? 3 : 0;
  // No samples can be taken with fewer than one per span.
  if (!d || segs == 0) return eInvalidInput;
  std::vector<ZaGePoint2d> ctl;
  double sw = 0, ew = 0;
  ZaDb2dVertex* first = nullptr;
  // Kept open: the samples go in after the first of them.
  const std::vector<ZaSmartPtr<ZaDb2dVertex>> vertices = openVertices(ZaDb::kForWrite);
  for (auto& v : vertices) {
    const std::uint8_t flags = v->vertexImpl()->m_flags;
    if (flags & (ZaDb2dVertexImpl::kCurveFit | ZaDb2dVertexImpl::kSplineFit)) {
      dropVertex(v.get());
      continue;
    }
    if (!first) {
      first = v.get();
      sw = v->startWidth();
    } else {
      ew = v->endWidth();
    }
    v->setBulge(0.0);
    v->vertexImpl()->m_flags |= ZaDb2dVertexImpl::kSplineCtl;
    ctl.emplace_back(v->position().x, v->position().y);
  }
  if (ctl.size() <= 2) {
    straighten();
    return eNotApplicable;
  }
  const bool closed = isClosed();
  const int n0 = int(ctl.size());
  std::vector<double> knots;
  int samples = 0;
  if (!closed) {
    int m = n0 - d - 1;
    // This happens for a cubic with three points; doubling the second one gives the four that the
    // degree needs.
    if (m < 0) {
      ctl.insert(ctl.begin() + 2, ctl[1]);
      m = 0;
    }
    // Repeated end knots pin the curve to the outer control points. Five points of degree 2 give
    // 0, 0, 0, 1/3, 2/3, 1, 1, 1.
    knots.assign(std::size_t(d + 1), 0.0);
    for (int k = 0; k < m; ++k) knots.push_back(double(k + 1) / (m + 1));
    knots.insert(knots.end(), std::size_t(d + 1), 1.0);
    samples = (int(ctl.size()) - d) * segs + 1;
  } else {
    // Repeating the first d points over evenly spaced knots closes the curve smoothly. Four points
    // of degree 2 give 9 knots, sampled from 2/9 to 6/9.
    for (int k = 0; k < d; ++k) ctl.push_back(ctl[std::size_t(k)]);
    const int kk = 2 * d + n0 + 1;
    for (int k = 0; k < kk; ++k) knots.push_back(double(k) / kk);
    samples = segs * n0;
  }
  polyImpl()->m_flags &= std::int16_t(~ZaDb2dPolylineImpl::kCurveFitAdded);
  polyImpl()->setPolyType(type);
  const double lo = knots[std::size_t(d)], hi = knots[ctl.size()];
  std::vector<ZaGePoint2d> pts;
  for (int i = 0; i < samples; ++i)
    pts.push_back(zaFitDeBoor(d, knots, ctl, samples == 1 ? lo : lo + (hi - lo) * i / (samples - 1)));
  if (ctl.front().isEqualTo(ctl.back())) pts.push_back(pts.front());
  double total = 0;
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) total += pts[i].distanceTo(pts[i + 1]);
  // Samples all in one place get the start width.
  const double widthSlope = total > 0 ? (ew - sw) / total : 0.0;
  double along = 0;
  const ZaDb2dVertex* after = first;
  ZaSmartPtr<ZaDb2dVertex> added;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    ZaSmartPtr<ZaDb2dVertex> v(new ZaDb2dVertex(ZaGePoint3d(pts[i].x, pts[i].y, polyImpl()->m_elevation)),
                               kZaRxObjAttach);
    // Widths grow with the distance covered: from 0 to 2 over a length of 10, a sample 5 along
    // starts at 1.
    v->setStartWidth(sw + widthSlope * along);
    if (i + 1 < pts.size()) along += pts[i].distanceTo(pts[i + 1]);
    v->setEndWidth(sw + widthSlope * along);
    v->vertexImpl()->m_flags = ZaDb2dVertexImpl::kSplineFit;
    const ZaDbObjectId id = insertVertexAt(after, v.get());
    // A vertex added to a database is closed there; reopen it to insert after.
    added = id.isNull() ? v : ZaDb2dVertex::cast(id.safeOpenObject(ZaDb::kForRead).get());
    after = added.get();
  }
  return thenCurveFit ? curveFitImpl(true) : eOk;
}

ZaResult ZaDb2dPolyline::splineFit() {
  assertWriteEnabled();
  ZaDbDatabase* db = database();
  if (!db) return eNoDatabase;
  const std::int16_t type = ZaDbDatabaseImpl::getImpl(db)->getSPLINETYPE();
  if (type != 5 && type != 6) return eInvalidInput;
  return splineFit(type == 5 ? ZaDb::k2dQuadSplinePoly : ZaDb::k2dCubicSplinePoly,
                   ZaDbDatabaseImpl::getImpl(db)->getSPLINESEGS());
}

ZaResult ZaDb2dPolyline::convertToPolyType(ZaDb::Poly2dType type) {
  switch (type) {
    case ZaDb::k2dSimplePoly: straightenImpl(false); return eOk;
    case ZaDb::k2dFitCurvePoly: straighten(); return curveFit();
    case ZaDb::k2dQuadSplinePoly:
    case ZaDb::k2dCubicSplinePoly: {
      // Straightening first returns the end widths of fitted vertices to the drawn ones; splineFit
      // drops fitted vertices without doing that.
      straighten();
      ZaDbDatabase* db = database();
      return splineFit(type, db ? ZaDbDatabaseImpl::getImpl(db)->getSPLINESEGS() : std::int16_t(8));
    }
  }
  throw ZaError(eInvalidInput);
}
