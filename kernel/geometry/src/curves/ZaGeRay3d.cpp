// The public 3D ray.
#include "geometry/curves/ZaGeRay3d.h"

#include "curves/ZaGeLinearHandles.h"
#include "geometry/curves/ZaGeRay3dImpl.h"

using namespace ZaGeLinearHandles;

ZaGeRay3d::ZaGeRay3d() { connectTo(geHeapNew<ZaGeRay3dImpl>()); }

ZaGeRay3d::ZaGeRay3d(const ZaGeRay3d& other) : ZaGeLinearEnt3d() {
  connectTo(copyImplOf<ZaGeRay3dImpl>(other, ZaGe::kRay3d));
}

ZaGeRay3d::ZaGeRay3d(const ZaGePoint3d& point, const ZaGeVector3d& vector) {
  connectTo(geHeapNew<ZaGeRay3dImpl>(point, vector));
}

ZaGeRay3d::ZaGeRay3d(const ZaGePoint3d& point1, const ZaGePoint3d& point2) {
  connectTo(geHeapNew<ZaGeRay3dImpl>(point1, point2));
}

ZaGeRay3d* ZaGeRay3d::copy() const { return new ZaGeRay3d(*this); }

ZaGeRay3d& ZaGeRay3d::operator=(const ZaGeRay3d& other) {
  assign<ZaGeRay3dImpl>(*this, other, ZaGe::kRay3d);
  return *this;
}

ZaGeRay3d& ZaGeRay3d::set(const ZaGePoint3d& point, const ZaGeVector3d& vector) {
  implOf<ZaGeRay3dImpl>(*this).set(point, vector);
  return *this;
}

ZaGeRay3d& ZaGeRay3d::set(const ZaGePoint3d& point1, const ZaGePoint3d& point2) {
  implOf<ZaGeRay3dImpl>(*this).set(point1, point2);
  return *this;
}
