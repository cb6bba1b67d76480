// Fit data derived from the NURBS form of a curve, through its cubic form.
#include <memory>

#include "geometry/basics/ZaGeContext.h"
#include "geometry/nurbs/ZaGeLightNurbsUtils.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3dImpl.h"
#include "geometry/nurbs/ZaGeNurbsBuilder.h"

namespace za_ge_fit_from_nurbs_detail {

// Appends cubic piece `c` (clamped) after a chain that ends at its start.
void appendPiece(const ZaGeNurbCurve3d& c, ZaGeKnotVector& knots, ZaGePoint3dArray& points) {
  // A clamped cubic piece starts with four equal knots, which the chain already has from its own
  // end, so copying starts at index 4 and leaves out the last knot too. A single-span piece over
  // [a, b] has 8 knots and 4 points, and adds b three times and 3 points. Knots and points thus
  // grow by the same number, and the caller adds the one closing knot.
  for (int i = 4; i <= c.numKnots() - 2; ++i) knots.append(c.knotAt(i));
  for (int i = 1; i < c.numControlPoints(); ++i) points.append(c.controlPointAt(i));
}

}  // namespace za_ge_fit_from_nurbs_detail

// Degrees below 3 are raised exactly. A degree above 3 is replaced by one cubic interpolation per
// span between distinct knots, within 1e-6, so there the result only approximates this curve. On a
// false return `cubic` holds the clamped copy in its old degree.
bool ZaGeNurbCurve3dImpl::makeCubicForm(ZaGeNurbCurve3dImpl& cubic) const {
  // Clamped, so that the end control points are the end points.
  cubic.copyFrom(*this, false);
  cubic.clampIfNeeded();
  if (m_degree < 3) {
    cubic.elevateDegree(3 - m_degree);
    return true;
  }
  if (m_degree == 3) return true;
  ZaGeNurbCurve3d whole;
  whole.nurbImpl().copyFrom(cubic, false);
  ZaArray<double> u;
  cubic.m_knots.getDistinctKnots(u);
  ZaGeKnotVector knots(cubic.m_knots.tolerance());
  ZaGePoint3dArray points;
  // Four copies of the first knot clamp the start; appendPiece then gives three per joint and the
  // line after the loop adds the fourth at the end. Spans 0, 1, 2 of one Bezier piece each give 4
  // + 3 + 3 + 1 = 11 knots for 1 + 3 + 3 = 7 points, which is points + degree + 1.
  for (int i = 0; i < 4; ++i) knots.append(u[0]);
  points.append(cubic.m_controlPoints[0]);
  for (unsigned k = 1; k < u.length(); ++k) {
    std::unique_ptr<ZaGeNurbCurve3d> piece(
        ZaGeNurbsBuilder::interpolate(&whole, ZaGeInterval(u[k - 1], u[k]), ZaGeTol(1e-6), false, false));
    if (!piece) return false;
    za_ge_fit_from_nurbs_detail::appendPiece(*piece, knots, points);
  }
  knots.append(u[u.length() - 1]);
  ZaGeNurbCurve3dImpl made(m_implFlags.implFlagIs3d ? 3 : 2);
  made.set(3, knots, points, ZaGeDoubleArray(), false, false);
  cubic.copyFrom(made, false);
  return true;
}

// One piece of fit data per stretch between knots of multiplicity 3; none
// for a curve without such knots, and none when a split fails.
bool ZaGeNurbCurve3dImpl::fitPartsOfKinks(const ZaGeNurbCurve3dImpl& cubic, ZaArray<GeFitData>& parts) const {
  ZaArray<double> u;
  ZaArray<int> mult;
  cubic.m_knots.getDistinctKnots(u, &mult);
  std::unique_ptr<ZaGeCurve3d> rest;
  const ZaGeNurbCurve3dImpl* current = &cubic;
  const auto record = [&parts](ZaGeCurve3d& piece, ZaGe::ZaGeKnotParameterization kp) {
    auto& impl = static_cast<ZaGeNurbCurve3d&>(piece).nurbImpl();
    impl.buildFitData(kp);
    GeFitData part;
    part.partFitPoints = impl.m_fitPoints;
    part.partFitTolerance = impl.m_fitTolerance;
    part.partTgExist = impl.m_implFlags.implFlagStartTgDefined || impl.m_implFlags.implFlagEndTgDefined;
    part.partStartTangent = impl.m_startTangent;
    part.partEndTangent = impl.m_endTangent;
    part.partKnots = impl.m_knots;
    parts.append(part);
  };
  // The first and last distinct knots are the curve ends, so only interior ones can split. In a
  // cubic a triple knot leaves only continuity of position. A source of degree above 3 has one at
  // each former span boundary, because appendPiece puts it there.
  for (unsigned j = 1; j + 1 < u.length(); ++j) {
    if (mult[j] != 3) continue;
    ZaGeCurve3d *left = nullptr, *right = nullptr;
    current->getSplitCurves(u[j], left, right);
    std::unique_ptr<ZaGeCurve3d> l(left), r(right);
    if (!l || !r) {
      parts.clear();
      return false;
    }
    record(*l, ZaGe::kCustomParameterization);
    // `current` may point into the old `rest`, which this move destroys, so the split above must
    // be finished and `current` must be set anew right after.
    rest = std::move(r);
    current = &static_cast<ZaGeNurbCurve3d&>(*rest).nurbImpl();
  }
  if (rest) record(*rest, ZaGe::kChord);
  return true;
}

bool ZaGeNurbCurve3dImpl::buildFitData(ZaGe::ZaGeKnotParameterization kp) {
  if (!isValid() || !hasNurbsData()) return false;
  lazyValidation();
  ZaGeNurbCurve3dImpl cubic(m_implFlags.implFlagIs3d ? 3 : 2);
  if (!makeCubicForm(cubic)) return false;
  ZaArray<GeFitData> parts;
  fitPartsOfKinks(cubic, parts);
  // The old fit fields go only now, so each failing return above leaves them as they were. The
  // tangent flags start out false here and are raised below only for an end with a usable
  // direction.
  clearFitFields();
  m_fitPart = parts;
  ZaArray<double> u;
  cubic.m_knots.getDistinctKnots(u);
  const ZaGePoint3dArray& P = cubic.m_controlPoints;
  const unsigned n = P.length();
  m_fitPoints.append(P[0]);
  // The ends come from the control points because the form is clamped; interior fit points are
  // curve points at the distinct knots. Knots 0 0 0 0 1 2 2 2 2 give P[0], the point at 1, and
  // P[4].
  for (unsigned j = 1; j + 1 < u.length(); ++j) m_fitPoints.append(cubic.evalPoint(u[j]));
  m_fitPoints.append(P[n - 1]);
  const ZaGeKnotVector& k = cubic.m_knots;
  const ZaGeVector3d d0 = P[1] - P[0], d1 = P[n - 1] - P[n - 2];
  if (!d0.isZeroLength(ZaGeContext::gTol)) {
    m_implFlags.implFlagStartTgDefined = true;
    // The end derivative of a clamped cubic is 3 / (first span length) times the first control
    // leg. A leg of (1, 0, 0) over a span of 0.5 gives (6, 0, 0). The end tangent uses the last
    // span, k[n] - k[n-1], in the same way.
    m_startTangent = d0 * (3.0 / (k[4] - k[3]));
  }
  if (!d1.isZeroLength(ZaGeContext::gTol)) {
    m_implFlags.implFlagEndTgDefined = true;
    m_endTangent = d1 * (3.0 / (k[int(n)] - k[int(n) - 1]));
  }
  m_fitKnotParametrization = ZaGe::ZaGeKnotParameterization(int(kp) & 63);
  return true;
}
