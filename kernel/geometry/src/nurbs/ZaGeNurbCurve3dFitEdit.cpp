// Edits of the fit points of a NURBS curve: replace, insert and remove one.
#include <algorithm>

#include "geometry/basics/ZaGeContext.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3dImpl.h"

bool ZaGeNurbCurve3dImpl::setFitPointAt(int i, const ZaGePoint3d& p) {
  if (i < 0 || i >= numFitPoints()) return false;
  m_fitPart.clear();
  // An unchanged point counts as success and spares the recomputation, although the parts have
  // been cleared by then.
  if (m_fitPoints[unsigned(i)].isEqualTo(p, ZaGeContext::gTol)) return true;
  purgeNurbsData();
  ZaGePoint3dArray points = m_fitPoints;
  points[unsigned(i)] = p;
  setFitPoints(points);
  return true;
}

bool ZaGeNurbCurve3dImpl::addFitPointAt(int i, const ZaGePoint3d& p) {
  m_fitPart.clear();
  const int n = numFitPoints();
  if (n == 0 || i < 0 || i > n) return false;
  // A point equal to the one at i, or to the last when appending, is accepted without being
  // inserted, since a repeated point would give a chord step of zero.
  if (m_fitPoints[unsigned(i == n ? n - 1 : i)].isEqualTo(p, m_fitTolerance)) return true;
  if (m_fitKnotParametrization == ZaGe::kCustomParameterization) {
    // Custom knots need one more value for the new point, halfway between its neighbours. For a
    // cubic, i = 2 gives b = 5; i = 0 is treated as 1 to stay behind the repeated start knots.
    const int b = std::max(i, 1) + m_degree;
    if (b >= 1 && b < m_knots.length()) m_knots.insertAt(b, 0.5 * (m_knots[b - 1] + m_knots[b]));
  }
  purgeNurbsData();
  m_fitPoints.insertAt(unsigned(i), p);
  // Both end tangents are reset, whichever position the point was added at.
  m_startTangent = m_endTangent = ZaGeVector3d();
  return true;
}

bool ZaGeNurbCurve3dImpl::deleteFitPointAt(int i) {
  m_fitPart.clear();
  if (i < 0 || i >= numFitPoints()) return false;
  purgeNurbsData();
  m_fitPoints.removeAt(unsigned(i));
  return true;
}

// ---- public handle ---------------------------------------------------------------------

bool ZaGeNurbCurve3d::setFitPointAt(int i, const ZaGePoint3d& p) { return nurbImpl().setFitPointAt(i, p); }
bool ZaGeNurbCurve3d::addFitPointAt(int i, const ZaGePoint3d& p) { return nurbImpl().addFitPointAt(i, p); }
bool ZaGeNurbCurve3d::deleteFitPointAt(int i) { return nurbImpl().deleteFitPointAt(i); }
