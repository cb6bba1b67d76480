// The public surface-property query over the analysis utilities.
#include "geometry/arcs/ZaGeAnalyticalUtils.h"
#include "geometry/surfaces/ZaGeCalculatePlane.h"
#include "geometry/surfaces/ZaGeSurface.h"

bool geSurfaceProp(const ZaGeSurface& surface, ZaGe::NurbSurfaceProperties& propsU,
                   ZaGe::NurbSurfaceProperties& propsV, const ZaGeTol& tol) {
  const auto* impl = static_cast<const ZaGeSurfaceImpl*>(ZaGeEntity3dImpl::getImpl(&surface));
  return ZaGeAnalyticalUtils::calculateGeSurfaceProp(impl, propsU, propsV, tol);
}
