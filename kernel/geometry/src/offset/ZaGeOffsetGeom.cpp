// Shapes of offset pieces: exact offsets of segments and circular arcs, and
// the cubic approximation of the offset of any other 2D curve.
#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/nurbs/ZaGeNurbCurve2d.h"
#include "offset/ZaGeOffsetChain.h"

namespace ZaGeCurveChainOffsetBuilder2dNamespace {

namespace {
// Evaluates, inverts and measures the line, arc and cubic shapes behind offset edges, and fits a
// cubic to a curve known through its points and derivatives. An OffsetEdge adds a parameter range
// to a shape it may share with others, so end points, tangents and length are computed on demand
// and an edge is trimmed by changing two numbers. The fit walks its samples from left to right,
// halves spans that miss the tolerance, and turns the accepted samples into one NURBS curve.
constexpr double kOffsetGeomPi = 3.14159265358979323846;
}

ZaGeVector2d OffsetGeom::yAxis() const {
  const ZaGeVector2d left(-x.y, x.x);
  return cw ? -left : left;
}

ZaGePoint2d OffsetGeom::eval(double t) const {
  switch (kind) {
    case kLine: return p0 + dir * t;
    case kArc: return c + x * (r * std::cos(t)) + yAxis() * (r * std::sin(t));
    case kCubic: return cubic->evalPoint(t);
  }
  return p0;
}

ZaGeVector2d OffsetGeom::deriv(double t) const {
  switch (kind) {
    case kLine: return dir;
    case kArc: return x * (-r * std::sin(t)) + yAxis() * (r * std::cos(t));
    case kCubic: {
      ZaGeVector2dArray d;
      cubic->evalPoint(t, 1, d);
      return d.isEmpty() ? ZaGeVector2d() : d[0];
    }
  }
  return dir;
}

double OffsetGeom::paramOf(const ZaGePoint2d& p, double near) const {
  switch (kind) {
    case kLine: {
      const double l2 = dir.dotProduct(dir);
      return l2 > 0 ? (p - p0).dotProduct(dir) / l2 : 0.0;
    }
    case kArc: {
      const ZaGeVector2d v = p - c;
      // Measured against yAxis, the angle grows in travel direction for clockwise arcs too. Whole
      // turns then bring it closest to near: with t = -0.5 and near = 6, round(6.5 / 6.283) is 1
      // and the result is 5.78.
      double t = std::atan2(v.dotProduct(yAxis()), v.dotProduct(x));
      const double turns = std::round((near - t) / (2 * kOffsetGeomPi));
      return t + turns * 2 * kOffsetGeomPi;
    }
    case kCubic: return cubic->paramOf(p);
  }
  return near;
}

ZaGeCurve2d* OffsetGeom::makeCurve(double lo, double hi) const {
  switch (kind) {
    case kLine: return new ZaGeLineSeg2d(eval(lo), eval(hi));
    case kArc: return new ZaGeCircArc2d(c, r, lo, hi, x, cw);
    case kCubic: {
      // The cubic is shared between pieces, so a copy is trimmed, and just when the range falls
      // inside its own by more than rounding.
      auto* piece = new ZaGeNurbCurve2d(*cubic);
      ZaGeInterval own;
      piece->getInterval(own);
      if (lo > own.lowerBound() + 1e-12 || hi < own.upperBound() - 1e-12) piece->hardTrimByParams(lo, hi);
      return piece;
    }
  }
  return nullptr;
}

double OffsetGeom::sagitta(double lo, double hi) const {
  switch (kind) {
    case kLine: return 0.0;
    case kArc: {
      const double span = std::fabs(hi - lo);
      // A quarter turn with r = 10 bulges 10 * (1 - cos(45 degrees)) = 2.93; from half a turn on
      // the diameter is the bound.
      return span >= kOffsetGeomPi ? 2 * r : r * (1 - std::cos(span / 2));
    }
    case kCubic: {
      const ZaGePoint2d a = eval(lo), b = eval(hi);
      const ZaGeVector2d chord = b - a;
      const double len = chord.length();
      double worst = 0;
      for (double f : {0.25, 0.5, 0.75}) {
        const ZaGeVector2d v = eval(lo + (hi - lo) * f) - a;
        worst = std::max(worst, len > 0 ? std::fabs(chord.crossProduct(v)) / len : v.length());
      }
      return 2 * worst;
    }
  }
  return 0.0;
}

ZaGeVector2d OffsetEdge::tangent(int index) const {
  ZaGeVector2d d = m_geom->deriv(index == 0 ? m_lo : m_hi);
  const double len = d.length();
  return len > 0 ? d / len : d;
}

ZaGePoint2d OffsetEdge::basePoint(int index, ZaGeVector2d& deriv) const {
  // A reversed input is travelled from its high parameter to its low one, so its start (index 0)
  // is at m_baseHi.
  const bool atHigh = (index == 1) != m_baseReversed;
  ZaGeVector2dArray d;
  const ZaGePoint2d p = m_baseCurve->evalPoint(atHigh ? m_baseHi : m_baseLo, 1, d);
  deriv = d.isEmpty() ? ZaGeVector2d() : d[0];
  return p;
}

bool OffsetEdge::isNormalChanged(double t) const {
  if (m_baseCurve == nullptr || !m_geom) return false;
  const ZaGeVector2d v = m_geom->deriv(t);
  ZaGeVector2dArray d;
  m_baseCurve->evalPoint(m_mapA + m_mapB * t, 1, d);
  if (d.isEmpty()) return false;
  const double dot = v.dotProduct(d[0]);
  // The base derivative follows the base's own parameter, so for a reversed input a negative dot
  // product is the expected case.
  return m_baseReversed ? dot > 0 : dot < 0;
}

double OffsetEdge::length() const {
  switch (m_geom->kind) {
    case OffsetGeom::kLine: return m_geom->dir.length() * std::fabs(m_hi - m_lo);
    case OffsetGeom::kArc: return m_geom->r * std::fabs(m_hi - m_lo);
    case OffsetGeom::kCubic: return m_geom->cubic->length(m_lo, m_hi);
  }
  return 0.0;
}

// ---- cubic approximation ----

namespace {

struct OffsetGeomSample {
  double u;
  ZaGePoint2d p;
  ZaGeVector2d d;
};

ZaGePoint2d offsetGeomBezier(const OffsetGeomSample& a, const OffsetGeomSample& b, double s) {
  const double h = b.u - a.u;
  const ZaGePoint2d q1 = a.p + a.d * (h / 3), q2 = b.p - b.d * (h / 3);
  const double m = 1 - s;
  const double w0 = m * m * m, w1 = 3 * m * m * s, w2 = 3 * m * s * s, w3 = s * s * s;
  return ZaGePoint2d(w0 * a.p.x + w1 * q1.x + w2 * q2.x + w3 * b.p.x, w0 * a.p.y + w1 * q1.y + w2 * q2.y + w3 * b.p.y);
}

}  // namespace

std::shared_ptr<ZaGeNurbCurve2d> zaGeOffsetApproximate(const ZaGeOffsetEvaluator& f, double a, double b, double tol,
                                                       int maxSpans) {
  std::vector<OffsetGeomSample> done;
  std::vector<OffsetGeomSample> todo;  // a stack, the next span at its back
  const int start = 8;
  OffsetGeomSample s;
  for (int i = start; i >= 0; --i) {
    s.u = a + (b - a) * i / start;
    if (!f(s.u, s.p, s.d)) return nullptr;
    todo.push_back(s);
  }
  done.push_back(todo.back());
  todo.pop_back();
  int spans = start;
  while (!todo.empty()) {
    // The push to done below may move the samples and end this reference, so each round has to
    // take it afresh.
    const OffsetGeomSample& from = done.back();
    const OffsetGeomSample to = todo.back();
    bool good = true;
    for (double frac : {0.25, 0.5, 0.75}) {
      OffsetGeomSample mid;
      if (!f(from.u + (to.u - from.u) * frac, mid.p, mid.d)) return nullptr;
      if (offsetGeomBezier(from, to, frac).distanceTo(mid.p) > tol) good = false;
    }
    // A span is also accepted when the budget is used up or it is too short to halve; the
    // tolerance may be missed there, but the loop ends.
    if (good || spans >= maxSpans || to.u - from.u < 1e-12 * std::max(1.0, std::fabs(b - a))) {
      done.push_back(to);
      todo.pop_back();
      continue;
    }
    OffsetGeomSample mid;
    mid.u = 0.5 * (from.u + to.u);
    if (!f(mid.u, mid.p, mid.d)) return nullptr;
    // The midpoint goes on top of the untouched end sample, so the left half is tested next and
    // the right half after it.
    todo.push_back(mid);
    ++spans;
  }
  const int n = static_cast<int>(done.size()) - 1;
  ZaGePoint2dArray cps;
  ZaGeKnotVector knots;
  // Four equal knots at the ends and three at each joint suit 3n + 1 control points: 8 spans give
  // 25 points and 29 knots. Both sides of a joint use the same derivative, which keeps the curve
  // C1.
  for (int k = 0; k < 4; ++k) knots.append(done[0].u);
  cps.append(done[0].p);
  for (int i = 0; i < n; ++i) {
    const double h = done[i + 1].u - done[i].u;
    cps.append(done[i].p + done[i].d * (h / 3));
    cps.append(done[i + 1].p - done[i + 1].d * (h / 3));
    cps.append(done[i + 1].p);
    for (int k = 0; k < (i + 1 == n ? 4 : 3); ++k) knots.append(done[i + 1].u);
  }
  return std::make_shared<ZaGeNurbCurve2d>(3, knots, cps);
}

}  // namespace ZaGeCurveChainOffsetBuilder2dNamespace
