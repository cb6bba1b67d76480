// Conversion of the 2D line, segment and ray to their 3D twins in the plane
// z = 0.
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeHeap.h"
#include "geometry/curves/ZaGeLine2dImpl.h"
#include "geometry/curves/ZaGeLine3dImpl.h"
#include "geometry/curves/ZaGeLineSeg3dImpl.h"
#include "geometry/curves/ZaGeRay3dImpl.h"

namespace {

// The target of the conversion, of the 3D twin's kind; any other kind throws.
template <class Twin>
Twin& twinOf(ZaGeCurve3dImpl& target, ZaGe::EntityId kind) {
  if (target.type() != kind) throw ZaError(eNotThatKindOfClass);
  return static_cast<Twin&>(target);
}

ZaGePoint3d linearEnt2dTo3dLift(const ZaGePoint2d& p) { return ZaGePoint3d(p.x, p.y, 0.0); }

ZaGeVector3d linearEnt2dTo3dLift(const ZaGeVector2d& v) { return ZaGeVector3d(v.x, v.y, 0.0); }

// A new twin from its pool, filled by the target form of the conversion.
template <class Twin, class Source>
ZaGeEntity3dImpl* newTwin(const Source& source) {
  Twin* twin = geHeapNew<Twin>();
  try {
    source.convertTo3d(*twin);
  } catch (...) {
    delete twin;
    throw;
  }
  return twin;
}

}  // namespace

ZaGeEntity3dImpl* ZaGeLine2dImpl::convertTo3d() const { return newTwin<ZaGeLine3dImpl>(*this); }

void ZaGeLine2dImpl::convertTo3d(ZaGeCurve3dImpl& target) const {
  twinOf<ZaGeLine3dImpl>(target, ZaGe::kLine3d).set(linearEnt2dTo3dLift(m_point), linearEnt2dTo3dLift(m_vector));
}

ZaGeEntity3dImpl* ZaGeLineSeg2dImpl::convertTo3d() const { return newTwin<ZaGeLineSeg3dImpl>(*this); }

// The 3D segment keeps the parameterisation: same point, vector and interval.
void ZaGeLineSeg2dImpl::convertTo3d(ZaGeCurve3dImpl& target) const {
  ZaGeLineSeg3dImpl& twin = twinOf<ZaGeLineSeg3dImpl>(target, ZaGe::kLineSeg3d);
  twin.set(linearEnt2dTo3dLift(m_point), linearEnt2dTo3dLift(m_vector));
  ZaGeInterval range;
  getInterval(range);
  twin.setInterval(range);
}

ZaGeEntity3dImpl* ZaGeRay2dImpl::convertTo3d() const { return newTwin<ZaGeRay3dImpl>(*this); }

// A reversed ray is set up along the opposite direction and reversed. The
// bound is then handed on, so the 3D ray covers the same points with the
// same parameters also when it is not at 0.
void ZaGeRay2dImpl::convertTo3d(ZaGeCurve3dImpl& target) const {
  ZaGeRay3dImpl& twin = twinOf<ZaGeRay3dImpl>(target, ZaGe::kRay3d);
  twin.set(linearEnt2dTo3dLift(m_point), m_reversed ? -linearEnt2dTo3dLift(m_vector) : linearEnt2dTo3dLift(m_vector));
  if (m_reversed) twin.reverseParam();
  twin.setBound(m_bound, m_reversed);
}
