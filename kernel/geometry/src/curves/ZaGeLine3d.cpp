// The public infinite 3D line and the static coordinate axes.
#include "geometry/curves/ZaGeLine3d.h"

#include "geometry/curves/ZaGeLine3dImpl.h"
#include "curves/ZaGeLinearHandles.h"
#include "geometry/basics/ZaGeStaticImpl.h"

using namespace ZaGeLinearHandles;

namespace {

// The storage of an axis implementation. It is built in place and destroyed
// only by the public axis that owns it, so no static destructor runs twice
// and nothing returns to a pool.
template <int Axis>
ZaGeEntity3dImpl* staticAxisImpl(const ZaGeLine3dImpl& axis) {
  using StaticLineImpl = ZaGeStaticImpl<ZaGeLine3dImpl>;
  alignas(StaticLineImpl) static unsigned char storage[sizeof(StaticLineImpl)];
  return new (storage) StaticLineImpl(axis);
}

}  // namespace

// The axes' implementation objects come first: the public axes copy them,
// and only within one file is the order of construction fixed.
const ZaGeLine3dImpl ZaGeLine3dImpl::kXAxis(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis);
const ZaGeLine3dImpl ZaGeLine3dImpl::kYAxis(ZaGePoint3d::kOrigin, ZaGeVector3d::kYAxis);
const ZaGeLine3dImpl ZaGeLine3dImpl::kZAxis(ZaGePoint3d::kOrigin, ZaGeVector3d::kZAxis);

const ZaGeLine3d ZaGeLine3d::kXAxis(staticAxisImpl<0>(ZaGeLine3dImpl::kXAxis));
const ZaGeLine3d ZaGeLine3d::kYAxis(staticAxisImpl<1>(ZaGeLine3dImpl::kYAxis));
const ZaGeLine3d ZaGeLine3d::kZAxis(staticAxisImpl<2>(ZaGeLine3dImpl::kZAxis));

ZaGeLine3d::ZaGeLine3d() { connectTo(geHeapNew<ZaGeLine3dImpl>()); }

ZaGeLine3d::ZaGeLine3d(const ZaGeLine3d& other) : ZaGeLinearEnt3d() {
  connectTo(copyImplOf<ZaGeLine3dImpl>(other, ZaGe::kLine3d));
}

ZaGeLine3d::ZaGeLine3d(const ZaGePoint3d& point, const ZaGeVector3d& vector) {
  connectTo(geHeapNew<ZaGeLine3dImpl>(point, vector));
}

ZaGeLine3d::ZaGeLine3d(const ZaGePoint3d& point1, const ZaGePoint3d& point2) {
  connectTo(geHeapNew<ZaGeLine3dImpl>(point1, point2));
}

ZaGeLine3d::ZaGeLine3d(ZaGeEntity3dImpl* impl) { connectTo(impl); }

ZaGeLine3d* ZaGeLine3d::copy() const { return new ZaGeLine3d(*this); }

ZaGeLine3d& ZaGeLine3d::operator=(const ZaGeLine3d& other) {
  assign<ZaGeLine3dImpl>(*this, other, ZaGe::kLine3d);
  return *this;
}

ZaGeLine3d& ZaGeLine3d::set(const ZaGePoint3d& point, const ZaGeVector3d& vector) {
  implOf<ZaGeLine3dImpl>(*this).set(point, vector);
  return *this;
}

ZaGeLine3d& ZaGeLine3d::set(const ZaGePoint3d& point1, const ZaGePoint3d& point2) {
  implOf<ZaGeLine3dImpl>(*this).set(point1, point2);
  return *this;
}
