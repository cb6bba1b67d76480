// The public 3D polyline handle.
#include "geometry/polylines/ZaGePolyline3d.h"

#include "geometry/polylines/ZaGePolyline3dImpl.h"

// Forwards the public 3D polyline operations to a ZaGePolyline3dImpl on the heap. Each constructor
// connects a new object of that type, which is what makes the unchecked cast in polylineImpl
// valid. Copying and assignment work on the implementation's contents, so two handles do not come
// to share vertices.
ZaGePolyline3dImpl& ZaGePolyline3d::polylineImpl() const { return *static_cast<ZaGePolyline3dImpl*>(m_pImpl); }

ZaGePolyline3d::ZaGePolyline3d() { connectTo(geHeapNew<ZaGePolyline3dImpl>()); }

ZaGePolyline3d::ZaGePolyline3d(const ZaGePolyline3d& other) : ZaGeSplineEnt3d() {
  connectTo(geHeapNew<ZaGePolyline3dImpl>(other.polylineImpl()));
}

ZaGePolyline3d::ZaGePolyline3d(int count, const ZaGePoint3d* points) {
  connectTo(geHeapNew<ZaGePolyline3dImpl>(count, points));
}

ZaGePolyline3d::ZaGePolyline3d(const ZaGePoint3dArray& points) { connectTo(geHeapNew<ZaGePolyline3dImpl>(points)); }

ZaGePolyline3d::ZaGePolyline3d(const ZaGeKnotVector& knots, const ZaGePoint3dArray& points) {
  connectTo(geHeapNew<ZaGePolyline3dImpl>(knots, points));
}

ZaGePolyline3d::ZaGePolyline3d(const ZaGeCurve3d& curve, double approxEps) {
  // The sampling is done by the implementation's constructor, so the curve is unwrapped to its own
  // implementation first.
  connectTo(geHeapNew<ZaGePolyline3dImpl>(
      *static_cast<const ZaGeCurve3dImpl*>(ZaGeEntity3dImpl::getImpl(&curve)), approxEps));
}

ZaGePolyline3d& ZaGePolyline3d::operator=(const ZaGePolyline3d& other) {
  // Overwrites the contents of the existing implementation; the object itself stays connected.
  if (this != &other) polylineImpl() = other.polylineImpl();
  return *this;
}

int ZaGePolyline3d::numFitPoints() const { return polylineImpl().numFitPoints(); }

ZaGePoint3d ZaGePolyline3d::fitPointAt(int index) const { return polylineImpl().fitPointAt(index); }

ZaGePolyline3d& ZaGePolyline3d::setFitPointAt(int index, const ZaGePoint3d& point) {
  polylineImpl().setFitPointAt(index, point);
  return *this;
}

ZaGePoint3d ZaGePolyline3d::evalPointSeg(double param, int& segment) const {
  return polylineImpl().evalPointSeg(param, segment);
}
