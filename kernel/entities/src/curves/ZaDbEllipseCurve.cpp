// Ellipse curve queries, offsets, splitting, reversal and geometry curves.
#include <cmath>
#include <vector>

#include "entities/curves/ZaDbEllipse.h"
#include "runtime/rx/ZaError.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/basics/ZaGeInterval.h"

namespace {
// Answers curve queries on an ellipse from the arc held by its impl object, with parameters being
// ellipse angles rather than distances. Points and derivatives are computed directly from the two
// axis vectors, while lengths and open areas are left to the arc, whose ZaError exceptions become
// result codes. Splitting walks the cuts in order and trims one clone per piece. The point form of
// splitting depends on getParamAtPoint, which in turn checks its answer through getPointAtParam.
// Reversal and assignment from a geometry curve rewrite the arc in place and need write access.
constexpr double kEllCrvTwoPi = 6.283185307179586;
constexpr double kEllCrvHalfPi = 1.5707963267948966;
}  // namespace

bool ZaDbEllipse::isClosed() const {
  assertReadEnabled();
  const ZaGeEllipArc3d& a = ellipseImpl()->arc();
  return std::fabs(a.endAng() - a.startAng() - kEllCrvTwoPi) <= 1e-10;
}
ZaResult ZaDbEllipse::getStartParam(double& param) const {
  assertReadEnabled();
  param = ellipseImpl()->arc().startAng();
  return eOk;
}
ZaResult ZaDbEllipse::getEndParam(double& param) const {
  assertReadEnabled();
  param = ellipseImpl()->arc().endAng();
  return eOk;
}
ZaResult ZaDbEllipse::getStartPoint(ZaGePoint3d& point) const {
  assertReadEnabled();
  point = ellipseImpl()->arc().startPoint();
  return eOk;
}
ZaResult ZaDbEllipse::getEndPoint(ZaGePoint3d& point) const {
  assertReadEnabled();
  point = ellipseImpl()->arc().endPoint();
  return eOk;
}
ZaResult ZaDbEllipse::getPointAtParam(double param, ZaGePoint3d& point) const {
  assertReadEnabled();
  const ZaDbEllipseImpl* r = ellipseImpl();
  // The axis vectors carry the radii as their lengths, so no scaling is needed. The parameter is
  // not limited to the arc's range.
  point = r->arc().center() + r->majorAxisInt() * std::cos(param) + r->minorAxisInt() * std::sin(param);
  return eOk;
}

ZaResult ZaDbEllipse::getParamAtPoint(const ZaGePoint3d& point, double& param) const {
  assertReadEnabled();
  const ZaGeEllipArc3d& a = ellipseImpl()->arc();
  double s = a.startAng(), e = a.endAng();
  double t = 0.0;
  try {
    t = a.paramOf(point);
  } catch (const ZaError&) {
    return eInvalidInput;
  }
  // Shifts the angle by one turn towards the arc's range. On an arc from 5 to 7, an angle of 0.5
  // becomes 6.783 and is accepted.
  if (t < s - 1e-10) t += kEllCrvTwoPi;
  if (t > e + 1e-10) t -= kEllCrvTwoPi;
  param = t;
  ZaGePoint3d on;
  getPointAtParam(t, on);
  // Being in range is not enough: the point is evaluated again, because a point off the curve can
  // still yield an angle. On failure param has already been overwritten.
  bool ok = t >= s - 1e-10 && t <= e + 1e-10 && on.isEqualTo(point);
  return ok ? eOk : eInvalidInput;
}

ZaResult ZaDbEllipse::getDistAtParam(double param, double& dist) const {
  assertReadEnabled();
  const ZaGeEllipArc3d& a = ellipseImpl()->arc();
  // A parameter beyond either end is measured as that end, not refused.
  double t = std::clamp(param, a.startAng(), a.endAng());
  try {
    dist = a.length(a.startAng(), t);
  } catch (const ZaError& e) {
    return e.code();
  }
  return eOk;
}
ZaResult ZaDbEllipse::getParamAtDist(double dist, double& param) const {
  assertReadEnabled();
  try {
    const ZaGeEllipArc3d& a = ellipseImpl()->arc();
    param = a.paramAtLength(a.startAng(), dist);
  } catch (const ZaError& e) {
    return e.code();
  }
  return eOk;
}
ZaResult ZaDbEllipse::getFirstDeriv(double param, ZaGeVector3d& deriv) const {
  assertReadEnabled();
  const ZaDbEllipseImpl* r = ellipseImpl();
  // A quarter turn on, cosine becomes -sin and sine becomes cos, which is the derivative of the
  // point formula. The second derivative uses a half turn likewise.
  double t = param + kEllCrvHalfPi;
  deriv = r->majorAxisInt() * std::cos(t) + r->minorAxisInt() * std::sin(t);
  return eOk;
}
ZaResult ZaDbEllipse::getSecondDeriv(double param, ZaGeVector3d& deriv) const {
  assertReadEnabled();
  const ZaDbEllipseImpl* r = ellipseImpl();
  double t = param + 2 * kEllCrvHalfPi;
  deriv = r->majorAxisInt() * std::cos(t) + r->minorAxisInt() * std::sin(t);
  return eOk;
}
ZaResult ZaDbEllipse::getArea(double& area) const {
  const ZaGeEllipArc3d& a = ellipseImpl()->arc();
  if (isClosed()) {
    area = kEllCrvTwoPi / 2 * a.majorRadius() * a.minorRadius();
    return eOk;
  }
  try {
    return a.area(a.startAng(), a.endAng(), area) ? eOk : eNotApplicable;
  } catch (const ZaError&) {
    return eNotApplicable;
  }
}

ZaResult ZaDbEllipse::getOffsetCurves(double distance, ZaArray<ZaRxObjectPtr>& curves) const {
  ZaResult res = peOffset(distance, curves);
  // Only eNotImplementedYet leads to the general curve offset; any other result, errors included,
  // goes straight to the caller.
  if (res != eNotImplementedYet) return res;
  return ZaDbCurve::getOffsetCurvesGivenPlaneNormal(-normal(), distance, curves);
}

// ----- Splitting -----
ZaRxObjectPtr ZaDbEllipse::piece(double from, double to) const {
  // Trimming a clone leaves this ellipse's own range untouched while further pieces are cut from
  // it.
  ZaSmartPtr<ZaDbEllipse> e = ZaDbEllipse::cast(clone().get());
  e->setStartParam(from);
  e->setEndParam(to);
  return ZaRxObjectPtr(e.get());
}

ZaResult ZaDbEllipse::getSplitCurves(const ZaArray<double>& params, ZaArray<ZaRxObjectPtr>& curves) const {
  assertReadEnabled();
  const ZaGeEllipArc3d& a = ellipseImpl()->arc();
  const double s = a.startAng(), e = a.endAng();
  const bool closed = e - s >= kEllCrvTwoPi - 1e-10;
  const int n = int(params.length());
  if ((n < 2 && closed) || (n == 0 && !closed)) return eGeneralModelingFailure;
  // A closed ellipse has no natural start, so with three or more cuts the walk begins at the last
  // one: 1, 2, 4 gives 4 to 1, 1 to 2, 2 to 4. With two cuts it begins at the first, and the
  // closing piece is added after the loop.
  double cur = closed ? (n == 2 ? params[0] : params[n - 1]) : s;
  std::vector<ZaRxObjectPtr> pieces;
  std::vector<double> used;
  // Failures pass through here too, so the caller's array can receive pieces alongside an error
  // code.
  auto flush = [&](ZaResult r) {
    for (auto& p : pieces) curves.append(p);
    return r;
  };
  for (int i = 0; i < n; ++i) {
    double p = params[i];
    if (p == cur) continue;
    while (p > kEllCrvTwoPi) p -= kEllCrvTwoPi;
    if (!closed && (p < s || p > e)) {
      // An overshoot of up to 1e-6 ends the walk without error. On an arc from 0 to 3, 3.0000005
      // stops here, while 3.1 drops the last piece and fails.
      bool near = (s - 1e-6 <= p && p < e - 1e-10) || (s + 1e-10 < p && p <= e + 1e-6);
      if (near) break;
      if (!pieces.empty()) pieces.pop_back();
      return flush(eGeneralModelingFailure);
    }
    // Cuts must ascend. The first is exempt because on a closed ellipse it normally lies below the
    // starting cut.
    if (p < cur && i > 0) {
      if (std::find(used.begin(), used.end(), p) != used.end()) {
        pieces.pop_back();
      } else {
        // Drops the pieces ending at or after the offending cut, but keeps the first one. After
        // cuts 1, 2, 3 on an arc starting at 0, a cut at 1.5 leaves only 0 to 1.
        for (std::size_t k = used.size(); k-- > 1 && used[k] >= p;) pieces.pop_back();
      }
      return flush(eGeneralModelingFailure);
    }
    pieces.push_back(piece(cur, p));
    used.push_back(p);
    cur = p;
  }
  // Reached when the cuts gave no piece, for example when the only one is the start itself; the
  // result is then a whole copy.
  if (pieces.empty() && !closed) pieces.push_back(ZaRxObjectPtr(clone().get()));
  if (n == 2 && closed && params[0] != cur) pieces.push_back(piece(cur, params[0]));
  return flush(eOk);
}

ZaResult ZaDbEllipse::getSplitCurves(const ZaArray<ZaGePoint3d>& points, ZaArray<ZaRxObjectPtr>& curves) const {
  assertReadEnabled();
  const ZaGeEllipArc3d& a = ellipseImpl()->arc();
  const bool closed = a.endAng() - a.startAng() >= kEllCrvTwoPi - 1e-10;
  const int n = int(points.length());
  if ((n < 2 && closed) || (n == 0 && !closed)) return eGeneralModelingFailure;
  ZaGePoint3d ref = closed ? (n == 2 ? points[0] : points[n - 1]) : a.startPoint();
  double cur = 0.0;
  if (getParamAtPoint(ref, cur) != eOk) return eGeneralModelingFailure;
  std::vector<ZaRxObjectPtr> pieces;
  std::vector<double> used;
  auto flush = [&](ZaResult r) {
    for (auto& p : pieces) curves.append(p);
    return r;
  };
  for (int i = 0; i < n; ++i) {
    // Compares points by tolerance, where the parameter form needs exact equality. As ref moves
    // along with cur, a repeated neighbour is skipped too.
    if (points[i].isEqualTo(ref)) continue;
    double p = 0.0;
    if (getParamAtPoint(points[i], p) != eOk) {
      if (!pieces.empty()) pieces.pop_back();
      return flush(eGeneralModelingFailure);
    }
    if (p < cur && i > 0) {
      if (std::find(used.begin(), used.end(), p) != used.end()) {
        pieces.pop_back();
      } else {
        while (pieces.size() > 1) pieces.pop_back();
      }
      return flush(eGeneralModelingFailure);
    }
    pieces.push_back(piece(cur, p));
    used.push_back(p);
    cur = p;
    ref = points[i];
  }
  if (pieces.empty() && !closed) pieces.push_back(ZaRxObjectPtr(clone().get()));
  // Two equal points leave ref at points[0], so nothing is added and the split succeeds with no
  // pieces.
  if (n == 2 && closed && !points[0].isEqualTo(ref)) {
    double p0 = 0.0;
    getParamAtPoint(points[0], p0);
    pieces.push_back(piece(cur, p0));
  }
  return flush(eOk);
}

// ----- Reverse and geometry curves -----
ZaResult ZaDbEllipse::reverseCurve() {
  assertWriteEnabled();
  ZaGeEllipArc3d& a = ellipseImpl()->arc();
  ZaGeEllipArc3d rev(a);
  rev.reverseParam();
  // The values come from the reversed copy, so overwriting the arc cannot disturb its own inputs.
  a.set(rev.center(), rev.majorAxis(), rev.minorAxis(), rev.majorRadius(), rev.minorRadius(), rev.startAng(),
        rev.endAng());
  return eOk;
}

ZaResult ZaDbEllipse::getZaGeCurve(ZaGeCurve3d*& curve, double) const {
  assertReadEnabled();
  // The caller receives a new arc and must delete it; later changes to it do not reach the entity.
  curve = new ZaGeEllipArc3d(ellipseImpl()->arc());
  return eOk;
}

ZaResult ZaDbEllipse::setFromZaGeCurve(const ZaGeCurve3d& curve, const ZaGeVector3d*, double) {
  assertWriteEnabled();
  if (curve.type() != ZaGe::kEllipArc3d) return eWrongObjectType;
  const auto& g = static_cast<const ZaGeEllipArc3d&>(curve);
  double r = g.minorRadius() / g.majorRadius();
  if (r < kRatioMin) return eInvalidInput;
  ZaGeEllipArc3d& a = ellipseImpl()->arc();
  if (r <= kRatioMax) {
    a = g;
    return eOk;
  }
  // With the minor radius the longer, the axes trade places. Negating the old minor axis keeps the
  // normal, and the quarter turn keeps each point: radii 2 and 5 become 5 and 2, with parameter 0
  // now at pi/2.
  a.set(g.center(), -g.minorAxis(), g.majorAxis(), g.minorRadius(), g.majorRadius(), g.startAng() + kEllCrvHalfPi,
        g.endAng() + kEllCrvHalfPi);
  return eOk;
}
