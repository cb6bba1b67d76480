// Fit data of a NURBS curve derived from its NURBS form, and dropping fit
// data so that they can be derived again on demand.
#include "geometry/basics/ZaGeContext.h"
#include "geometry/nurbs/ZaGeNurbCurve3dImpl.h"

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

