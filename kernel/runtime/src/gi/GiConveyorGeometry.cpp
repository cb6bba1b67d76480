// The defaults of the conveyor geometry that add a direction to a point.
#include "runtime/gi/GiConveyorGeometry.h"

#include "gi/GiRawTriples.h"

namespace {
// Base point plus direction, as the point the two-point forms take.
ZaGiRawTriple zaGiConveyorThroughPoint(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) {
  return ZaGiRaw::addScaled(ZaGiRaw::triple(basePoint), 1.0, ZaGiRaw::triple(direction));
}
}  // namespace

void ZaGiConveyorGeometry::xlineProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) {
  const ZaGiRawTriple second = zaGiConveyorThroughPoint(basePoint, direction);
  xlineProc(basePoint, *ZaGiRaw::points(&second));
}

void ZaGiConveyorGeometry::rayProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) {
  const ZaGiRawTriple second = zaGiConveyorThroughPoint(basePoint, direction);
  rayProc(basePoint, *ZaGiRaw::points(&second));
}
