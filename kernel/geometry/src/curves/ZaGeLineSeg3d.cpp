// The public 3D line segment.
#include "geometry/curves/ZaGeLineSeg3d.h"

#include <memory>

#include "geometry/curves/ZaGeLineSeg3dImpl.h"
#include "curves/ZaGeLinearHandles.h"
#include "geometry/basics/ZaGeReplay.h"

using namespace ZaGeLinearHandles;

namespace {

// Forwards calls on the public 3D segment to the implementation object that holds its data, which
// seg() fetches from the handle. Constructors allocate that object and connect it; setters change
// it in place and return the handle so that calls can be chained. seg() takes a const handle yet
// returns a modifiable object, so one helper serves queries and setters alike, and the compiler
// does not stop a const method from changing the data. joinWith can also record the operation for
// replay.
ZaGeLineSeg3dImpl& seg(const ZaGeLineSeg3d& s) { return ZaGeLinearHandles::implOf<ZaGeLineSeg3dImpl>(s); }

}  // namespace

ZaGeLineSeg3d::ZaGeLineSeg3d() { connectTo(geHeapNew<ZaGeLineSeg3dImpl>()); }

ZaGeLineSeg3d::ZaGeLineSeg3d(const ZaGeLineSeg3d& other) : ZaGeLinearEnt3d() {
  connectTo(copyImplOf<ZaGeLineSeg3dImpl>(other, ZaGe::kLineSeg3d));
}

ZaGeLineSeg3d::ZaGeLineSeg3d(const ZaGePoint3d& startPoint, const ZaGeVector3d& vector) {
  connectTo(geHeapNew<ZaGeLineSeg3dImpl>(startPoint, vector));
}

ZaGeLineSeg3d::ZaGeLineSeg3d(const ZaGePoint3d& startPoint, const ZaGePoint3d& endPoint) {
  connectTo(geHeapNew<ZaGeLineSeg3dImpl>(startPoint, endPoint));
}

ZaGeLineSeg3d* ZaGeLineSeg3d::copy() const { return new ZaGeLineSeg3d(*this); }

ZaGeLineSeg3d& ZaGeLineSeg3d::operator=(const ZaGeLineSeg3d& other) {
  assign<ZaGeLineSeg3dImpl>(*this, other, ZaGe::kLineSeg3d);
  return *this;
}

ZaGeLineSeg3d& ZaGeLineSeg3d::set(const ZaGePoint3d& startPoint, const ZaGeVector3d& vector) {
  seg(*this).set(startPoint, vector);
  return *this;
}

ZaGeLineSeg3d& ZaGeLineSeg3d::set(const ZaGePoint3d& startPoint, const ZaGePoint3d& endPoint) {
  seg(*this).set(startPoint, endPoint);
  return *this;
}

ZaGeLineSeg3d& ZaGeLineSeg3d::set(const ZaGeCurve3d& curve1, const ZaGeCurve3d& curve2,
                                  double& param1, double& param2, bool& success) {
  seg(*this).set(curve1, curve2, param1, param2, success);
  return *this;
}

ZaGeLineSeg3d& ZaGeLineSeg3d::set(const ZaGeCurve3d& curve, const ZaGePoint3d& point, double& param,
                                  bool& success) {
  seg(*this).set(curve, point, param, success);
  return *this;
}

ZaGePoint3d ZaGeLineSeg3d::startPoint() const { return seg(*this).startPoint(); }

ZaGePoint3d ZaGeLineSeg3d::endPoint() const { return seg(*this).endPoint(); }

void ZaGeLineSeg3d::getBisector(ZaGePlane& plane) const { seg(*this).getBisector(plane); }

// 0 gives the start point and 1 the end point; values outside that range extrapolate, as nothing
// clamps them.
ZaGePoint3d ZaGeLineSeg3d::baryComb(double blendCoeff) const { return seg(*this).baryComb(blendCoeff); }

double ZaGeLineSeg3d::getDistanceToVector(const ZaGePoint3d& point, const ZaGeTol& tol) const {
  return seg(*this).getDistanceToVector(point, tol);
}

// Returns this segment whether or not the two were joined, so a caller who needs to know must
// compare the end point.
ZaGeLineSeg3d& ZaGeLineSeg3d::joinWith(const ZaGeLineSeg3d& segment, const ZaGeTol& tol) {
  if (!ZaReplayManager::isOperatorEnabled(ZaGeReplayJoinWith::StaticName, nullptr)) {
    seg(*this).joinWith(seg(segment), tol);
    return *this;
  }
  // Recorded: the operator sees the inputs before and this segment after.
  std::unique_ptr<ZaGeReplayJoinWith> op(ZaGeReplayJoinWith::create(this, &segment, tol));
  // The manager gets a raw pointer while op keeps ownership, so op must live until stopOperator
  // has run.
  ZaReplayManager::startOperator(op.get());
  seg(*this).joinWith(seg(segment), tol);
  op->setResult(this, 0x1002, false);
  ZaReplayManager::stopOperator(op.get());
  return *this;
}
