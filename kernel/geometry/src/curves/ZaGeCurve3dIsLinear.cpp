// The public curve's linearity query, which needs the infinite line.
#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/curves/ZaGeCurve3dImpl.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/curves/ZaGeLine3dImpl.h"

bool ZaGeCurve3d::isLinear(ZaGeLine3d& line, const ZaGeTol& tol) const {
  auto* lineImpl = static_cast<ZaGeLine3dImpl*>(ZaGeEntity3dImpl::getImpl(&line));
  if (line.type() != ZaGe::kLine3d) {
    // The handle was given another kind through a base-class assignment:
    // give it a line again before the implementation writes to it.
    lineImpl = geHeapNew<ZaGeLine3dImpl>();
    line.connectTo(lineImpl);
  }
  return impl()->isLinear(*lineImpl, tol);
}
