// Preparation of the numeric curve-curve search: the curves it searches and
// the meeting points known before it runs (ends of one curve on the other
// and, in the extended mode, range ends and knots lying on the other curve).
#include "geometry/intersect/ZaGeCurvesGenericIntersectorInitializer.h"

#include <algorithm>
#include <cmath>

#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/intersect/ZaGeCurvesGenericIntersector.h"
#include "intersect/ZaGeCurvesIntersectorDetail.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/curves/ZaGeSplineEnt3d.h"
#include "geometry/basics/ZaGeVector3d.h"

namespace za_ge_generic_cc_init_detail {

// Prepares a ZaGeCurvesGenericIntersector for its search. initCurves first hands over both curves,
// copying one whose interval differs from the wanted range, then cuts infinite lines down to the
// neighbourhood of the other curve, and last collects meeting points known in advance. m_work
// holds the ranges after that cut and m_boxes the bounds used to reject end points cheaply, so
// both must be filled before points are collected. If the cut leaves nothing of a line, no points
// are collected.
bool isInfiniteLinear(const ZaGeCurve3d* c) { return c->type() == ZaGe::kLine3d || c->type() == ZaGe::kRay3d; }

bool isUnbounded(const ZaGeRange& r) { return r.lower < -1e99 || r.upper > 1e99; }

ZaGeInterval asInterval(const ZaGeRange& r) { return za_ge_curves_intersector_detail::toInterval(r); }

// Spans the whole range of double, so boxContains accepts every finite point and an unbounded
// curve is never ruled out by its box.
ZaGeExtents3d allSpace() {
  const double m = 1.7976931348623157e308;
  return ZaGeExtents3d(ZaGePoint3d(-m, -m, -m), ZaGePoint3d(m, m, m));
}

// The box is widened by eq on all sides, so a point within tolerance of a curve touching the box
// face is not lost.
bool boxContains(const ZaGeExtents3d& box, const ZaGePoint3d& p, double eq) {
  const ZaGePoint3d &lo = box.minPoint(), &hi = box.maxPoint();
  return lo.x - eq <= p.x && p.x <= hi.x + eq && lo.y - eq <= p.y && p.y <= hi.y + eq && lo.z - eq <= p.z &&
         p.z <= hi.z + eq;
}

}  // namespace za_ge_generic_cc_init_detail

using namespace za_ge_generic_cc_init_detail;
using za_ge_curves_intersector_detail::isStraightOrConic;
using za_ge_curves_intersector_detail::parameterTolerance;

ZaGeCurvesGenericIntersectorInitializer::ZaGeCurvesGenericIntersectorInitializer(
    ZaGeCurvesGenericIntersector& intersector, const ZaGeTol& tol, bool detectSelfIntersections)
    : m_intersector(intersector), m_tol(tol), m_detectSelfIntersections(detectSelfIntersections) {
  m_intersections.setPhysicalLength(8).setGrowLength(8);
  m_intersector.setTolerance(tol, ZaGeKnotVector::globalKnotTolerance);
}

// m_points holds raw pointers owned by this object, so they must not be deleted elsewhere.
ZaGeCurvesGenericIntersectorInitializer::~ZaGeCurvesGenericIntersectorInitializer() {
  for (unsigned k = 0; k < m_points.length(); ++k) delete m_points[k];
}

const ZaGeCurve3d* ZaGeCurvesGenericIntersectorInitializer::setCurves(const ZaGeCurve3d* const curves[2],
                                                                     const ZaGeRange* const ranges[2],
                                                                     bool unboundedMode, int i) {
  const ZaGeCurve3d* c = curves[i];
  ZaGeInterval own(1e-12);
  c->getInterval(own);
  const ZaGeInterval wanted = asInterval(*ranges[i]);
  if (!(own.isEqualAtLower(wanted) && own.isEqualAtUpper(wanted)) && c->type() != ZaGe::kLine3d) {
    // setInterval changes the curve it is called on, so it is applied to a copy and the caller's
    // curve keeps its interval.
    m_ownedCurves[i].reset(static_cast<ZaGeCurve3d*>(c->copy()));
    if (!isInfiniteLinear(m_ownedCurves[i].get())) {
      if (unboundedMode) {
        m_ownedCurves[i]->setInterval();
      } else {
        m_ownedCurves[i]->setInterval(wanted);
      }
    }
    c = m_ownedCurves[i].get();
  }
  m_intersector.setCurve(unsigned(i), c, *ranges[i], false);
  m_paramTol[i] = parameterTolerance(*ranges[i]);
  m_canSelfIntersect[i] = !isStraightOrConic(c->type());
  m_boxes[i] = isUnbounded(*ranges[i]) ? allSpace() : c->getGeomExtents(wanted);
  return c;
}

// Replaces the range of a line or ray by a window around the other curve's box. Returns false when
// the window and the given range have practically nothing in common.
bool ZaGeCurvesGenericIntersectorInitializer::clipInfiniteLines(const ZaGeRange* const ranges[2]) {
  for (int i = 0; i < 2; ++i) {
    const int o = 1 - i;
    if (!isInfiniteLinear(m_curves[i])) continue;
    // Two unbounded lines offer no finite box to clip against, so this one keeps its range.
    if (isInfiniteLinear(m_curves[o]) && isUnbounded(*ranges[o])) continue;
    // The parameter runs along the stored, not normalised, direction.
    const ZaGeVector3d dir = m_curves[i]->evalPoint(1.0) - m_curves[i]->evalPoint(0.0);
    const ZaGeExtents3d b = m_curves[o]->getGeomExtents(asInterval(*ranges[o]));
    const ZaGePoint3d c = b.minPoint() + (b.maxPoint() - b.minPoint()) * 0.5;
    const double t = m_curves[i]->paramOf(m_curves[i]->closestPointTo(c, ZaGeContext::gTol), ZaGeContext::gTol);
    const double len = dir.isZeroLength(ZaGeContext::gTol) ? 1.0 : dir.length();
    // Half the box diagonal around the point closest to the centre already covers the part of the
    // line inside the box; 0.75 adds a margin. Dividing by the direction's length converts to
    // parameters: a diagonal of 4, a length of 2 and t = 5 give h = 1.5 and the window [3.5, 6.5].
    const double h = 0.75 * b.minPoint().distanceTo(b.maxPoint()) / len;
    const double hi = std::min(ranges[i]->upper, t + h), lo = std::max(ranges[i]->lower, t - h);
    if (!(hi - lo >= 1e-10)) return false;
    m_work[i] = ZaGeRange(lo, hi);
    // Overrides the range that setCurves passed on, so the search and m_work agree.
    m_intersector.setCurve(unsigned(i), m_curves[i], m_work[i], false);
    m_paramTol[i] = parameterTolerance(m_work[i]);
    m_canSelfIntersect[i] = !isStraightOrConic(m_curves[i]->type());
  }
  return true;
}

void ZaGeCurvesGenericIntersectorInitializer::initCurves(const ZaGeCurve3d* const curves[2],
                                                         const ZaGeRange* const ranges[2], bool unboundedMode,
                                                         bool extendedAlgorithm) {
  m_curves[0] = curves[0];
  m_curves[1] = curves[1];
  for (int i = 0; i < 2; ++i) setCurves(curves, ranges, unboundedMode, i);
  // The full ranges are the starting value; clipInfiniteLines overwrites only the entries it
  // shortens.
  m_work[0] = *ranges[0];
  m_work[1] = *ranges[1];
  if (!clipInfiniteLines(ranges)) return;
  if (extendedAlgorithm) {
    collectSpecialPoints();
  } else {
    collectEndPoints();
  }
}

void ZaGeCurvesGenericIntersectorInitializer::collectEndPoints() {
  // An infinite range has no end points to evaluate.
  if (isUnbounded(m_work[0]) || isUnbounded(m_work[1])) return;
  const double eq = m_tol.equalPoint();
  ZaGePoint3d e[2][2];
  for (int i = 0; i < 2; ++i) {
    e[i][0] = m_curves[i]->evalPoint(m_work[i].lower);
    e[i][1] = m_curves[i]->evalPoint(m_work[i].upper);
  }
  // Marks ends that meet an end of the other curve. The second pass skips them, since projecting
  // them again would add the same meeting with a slightly different parameter.
  bool shared[2][2] = {{false, false}, {false, false}};
  for (int a = 0; a < 2; ++a) {
    for (int b = 0; b < 2; ++b) {
      if (e[0][a].distanceTo(e[1][b]) > eq) continue;
      shared[0][a] = shared[1][b] = true;
      // Takes the exact range bounds as parameters. With ranges [0, 2] and [5, 9], a = 1 and b = 0
      // give the pair (2, 5).
      const double p0 = a == 0 ? m_work[0].lower : m_work[0].upper, p1 = b == 0 ? m_work[1].lower : m_work[1].upper;
      addInheritedPoint(p0, p1, e[0][a], false, true);
      m_intersections.append(ZaGeCurvesIntersection().createPoint(p0, p1));
    }
  }
  for (int i = 0; i < 2; ++i) {
    const int o = 1 - i;
    const ZaGeInterval io = asInterval(m_work[o]);
    for (int j = 0; j < 2; ++j) {
      // The box test comes before paramOf to spare the projection for ends that are clearly away
      // from the other curve.
      if (shared[i][j] || !boxContains(m_boxes[o], e[i][j], eq)) continue;
      const double t = m_curves[o]->paramOf(e[i][j], &io, m_tol);
      // A parameter alone does not prove that the end lies on the curve, so the point is evaluated
      // there and its distance checked.
      if (m_curves[o]->evalPoint(t).distanceTo(e[i][j]) > eq) continue;
      const double own = j == 0 ? m_work[i].lower : m_work[i].upper;
      // Parameters are stored with curve 0 first. For an end of curve 1 at 9 that falls on curve 0
      // at 1.3, the pair is (1.3, 9).
      const double p0 = i == 0 ? own : t, p1 = i == 0 ? t : own;
      addInheritedPoint(p0, p1, e[i][j], false, true);
      m_intersections.append(ZaGeCurvesIntersection().createPoint(p0, p1));
    }
  }
}
