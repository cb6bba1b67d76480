// Fit data of a NURBS curve derived from its NURBS form, and dropping fit
// data so that they can be derived again on demand.
#include "ZaGeContext.h"
#include "ZaGeNurbCurve3dImpl.h"

void ZaGeNurbCurve3dImpl::fitCurrent() const {
  if (!hasFitData() && m_lazyFitData) self().buildFitData(m_fitKnotParametrization);
}

bool ZaGeNurbCurve3dImpl::purgeFitDataInternal(bool keepLazy) {
  const bool lazy = keepLazy && (m_lazyFitData || hasFitData());
  m_lazyFitData = lazy;
  if (!hasFitData()) return false;
  current();
  m_lazyFitData = lazy;
  clearFitFields();
  return true;
}

// The points at the distinct knots inside the domain are those a cubic
// interpolation through them reproduces exactly for curves of degree 3 or
// less; the end derivatives are the clamped cubic's end tangents.
bool ZaGeNurbCurve3dImpl::buildFitData(ZaGe::ZaGeKnotParameterization kp) {
  if (!isValid() || !hasNurbsData()) return false;
  lazyValidation();
  clearFitFields();
  const double s = startKnotParam(), e = endKnotParam();
  ZaArray<double> distinct;
  m_knots.getDistinctKnots(distinct);
  ZaGeVector3d d[2];
  evaluate(s, 1, d);
  m_fitPoints.append(ZaGePoint3d::kOrigin + d[0]);
  if (!d[1].isZeroLength(ZaGeContext::gTol)) {
    m_startTangent = d[1];
    m_implFlags.implFlagStartTgDefined = true;
  }
  for (const double u : distinct) {
    if (u > s && u < e) m_fitPoints.append(evalPoint(u));
  }
  evaluate(e, 1, d);
  m_fitPoints.append(ZaGePoint3d::kOrigin + d[0]);
  if (!d[1].isZeroLength(ZaGeContext::gTol)) {
    m_endTangent = d[1];
    m_implFlags.implFlagEndTgDefined = true;
  }
  m_fitKnotParametrization = ZaGe::ZaGeKnotParameterization(int(kp) & 63);
  return true;
}
