// Spline splitting at parameters or points, and reversal.
#include <cmath>
#include <memory>

#include "entities/curves/ZaDbSpline.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGeInterval.h"

// Cuts a spline into new spline entities at parameters, at points on the curve or at its corners,
// and reverses it in place. The public splits and the explode step all end in splitAt, which cuts
// a copy of the curve and makes each part an entity through pieceOf. Parameters must come in
// ascending order. A piece keeps the fit type if the source has it and the cut curve still holds
// fit points.
ZaRxObjectPtr ZaDbSpline::pieceOf(const ZaGeNurbCurve3d& curve) const {
  ZaSmartPtr<ZaDbSpline> piece(new ZaDbSpline, kZaRxObjAttach);
  piece->splineImpl()->m_curve = curve;
  piece->splineImpl()->invalidate();
  piece->splineImpl()->setType(type() == kFitPoints && curve.numFitPoints() > 0 ? 0 : 1);
  piece->setPropertiesFrom(this, true);
  return ZaRxObjectPtr(piece.get());
}

// Each cut hands out the part before t and keeps the part after it as the rest to cut. With a
// range of 0 to 10 and parameters 3 and 7, the pieces are 0 to 3, 3 to 7 and, after the loop, 7 to
// 10.
ZaResult ZaDbSpline::splitAt(const std::vector<double>& params, ZaArray<ZaRxObjectPtr>& curves) const {
  const ZaGeNurbCurve3d& own = splineImpl()->m_curve;
  if (params.empty()) return eGeneralModelingFailure;
  if ((type() == kFitPoints && own.numFitPoints() == 0) || (type() == kControlPoints && own.numControlPoints() == 0))
    return eDegenerateGeometry;
  std::unique_ptr<ZaGeNurbCurve3d> work(new ZaGeNurbCurve3d(own));
  ZaGeInterval range;
  own.getInterval(range);
  const double kt = own.knots().tolerance(), lower = range.lowerBound(), upper = range.upperBound();
  ZaArray<ZaRxObjectPtr> pieces;
  // On a failure part way, the caller still gets the pieces cut so far, without the uncut rest.
  auto handOut = [&](ZaResult r) {
    for (unsigned i = 0; i < pieces.length(); ++i) curves.append(pieces[i]);
    return r;
  };
  for (std::size_t i = 0; i < params.size(); ++i) {
    const double t = params[i];
    if (t < lower) return eGeneralModelingFailure;
    if (t < lower + kt) continue;
    if (t > upper) return handOut(eGeneralModelingFailure);
    if (t > upper - kt) break;
    if (i > 0 && std::fabs(t - params[i - 1]) <= 1e-10) continue;
    if (i + 1 < params.size() && params[i + 1] < t - 1e-10) return handOut(eGeneralModelingFailure);
    // The rest starts at the last cut, so a parameter within 1e-6 of that cut stops the loop.
    if (t - 1e-6 < work->startParam() || t + 1e-6 > work->endParam()) break;
    ZaGeCurve3d *first = nullptr, *second = nullptr;
    work->getSplitCurves(t, first, second);
    std::unique_ptr<ZaGeCurve3d> a(first), b(second);
    if (!a && !b) break;
    if (a && b) pieces.append(pieceOf(static_cast<const ZaGeNurbCurve3d&>(*a)));
    work.reset(static_cast<ZaGeNurbCurve3d*>(b ? b.release() : a.release()));
  }
  pieces.append(pieceOf(*work));
  return handOut(eOk);
}

ZaResult ZaDbSpline::getSplitCurves(const ZaArray<double>& params, ZaArray<ZaRxObjectPtr>& curves) const {
  assertReadEnabled();
  return splitAt(std::vector<double>(params.begin(), params.end()), curves);
}

ZaResult ZaDbSpline::getSplitCurves(const ZaArray<ZaGePoint3d>& points, ZaArray<ZaRxObjectPtr>& curves) const {
  assertReadEnabled();
  const ZaGeNurbCurve3d& c = splineImpl()->m_curve;
  if (points.isEmpty()) return eGeneralModelingFailure;
  ZaGeInterval range;
  c.getInterval(range);
  std::vector<double> params;
  for (unsigned i = 0; i < points.length(); ++i) {
    const double t = c.paramOf(points[i]);
    if (t < range.lowerBound() - 1e-10 || t > range.upperBound() + 1e-10) return eGeneralModelingFailure;
    if (c.evalPoint(t).distanceTo(points[i]) > 1e-6) return eGeneralModelingFailure;
    // The order of the points is kept, so they must follow the direction of the curve.
    params.push_back(t);
  }
  return splitAt(params, curves);
}

ZaResult ZaDbSpline::reverseCurve() {
  assertWriteEnabled();
  splineImpl()->m_curve.reverseParam();
  splineImpl()->invalidate();
  return eOk;
}

ZaResult ZaDbSpline::subExplode(ZaArray<ZaRxObjectPtr>& pieces) const {
  assertReadEnabled();
  const ZaGeNurbCurve3d& c = splineImpl()->m_curve;
  const ZaGeKnotVector& knots = c.knots();
  const int p = c.degree(), n = c.numControlPoints();
  std::vector<double> corners;
  int index = 0;
  while (index < knots.length()) {
    const int m = knots.multiplicityAt(index);
    const int last = index + m - 1;
    if (index > 0 && last < knots.length() - 1 && m >= p) {
      // At an inner knot of multiplicity p the curve passes through control point last - p. For p
      // = 3 and knots 0 0 0 0 1 1 1 2 2 2 2, knot 1 ends at index 6, giving control point 3.
      const int at = last - p;
      if (at >= 0 && at + 1 < n) {
        const ZaGePoint3d P = c.controlPointAt(at);
        int a = at - 1;
        while (a > 0 && c.controlPointAt(a).isEqualTo(P)) --a;
        const ZaGePoint3d A = c.controlPointAt(std::max(a, 0)), B = c.controlPointAt(at + 1);
        if (!(B - A).isParallelTo(P - A)) corners.push_back(knots[index]);
      }
    }
    index = last + 1;
  }
  if (corners.empty()) return eNotApplicable;
  splitAt(corners, pieces);
  return eOk;
}
