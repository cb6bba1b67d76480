// Conversion of the 2D line, segment and ray to their 3D twins in the plane
// z = 0.
//
// MINIMAL VERSION: the 3D straight curves are not part of this library yet.
// The target kind is checked (a wrong kind throws
// ZaError(eNotThatKindOfClass)); filling a target of the right kind, and
// making a new 3D twin, report themselves through the not-implemented error
// ("convertTo3d") until the 3D lines are present, when this file passes
// point and direction (and the segment's interval, the reversed ray's
// reversal) to the target's set.
#include "ZaGeCurve3dImpl.h"
#include "ZaGeLine2dImpl.h"
#include "ZaError.h"

namespace {

void requireKind(const ZaGeCurve3dImpl& target, ZaGe::EntityId kind) {
  if (target.type() != kind) throw ZaError(eNotThatKindOfClass);
}

}  // namespace

ZaGeEntity3dImpl* ZaGeLine2dImpl::convertTo3d() const {
  notImplemented("convertTo3d");
  return nullptr;
}

void ZaGeLine2dImpl::convertTo3d(ZaGeCurve3dImpl& target) const {
  requireKind(target, ZaGe::kLine3d);
  notImplemented("convertTo3d");
}

ZaGeEntity3dImpl* ZaGeLineSeg2dImpl::convertTo3d() const {
  notImplemented("convertTo3d");
  return nullptr;
}

void ZaGeLineSeg2dImpl::convertTo3d(ZaGeCurve3dImpl& target) const {
  requireKind(target, ZaGe::kLineSeg3d);
  notImplemented("convertTo3d");
}

ZaGeEntity3dImpl* ZaGeRay2dImpl::convertTo3d() const {
  notImplemented("convertTo3d");
  return nullptr;
}

void ZaGeRay2dImpl::convertTo3d(ZaGeCurve3dImpl& target) const {
  requireKind(target, ZaGe::kRay3d);
  notImplemented("convertTo3d");
}
