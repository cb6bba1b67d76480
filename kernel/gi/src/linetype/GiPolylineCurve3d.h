// A 3D point-list polyline as a curve, so that the linetype applier can
// walk it: vertex i sits at parameter i, segment i spans [i, i + 1].
#pragma once

#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/curves/ZaGeCurve3dImpl.h"
#include "geometry/basics/ZaGeDoubleArray.h"

/// The implementation: points and cumulative lengths, exact arc lengths.
class ZaGiPolylineCurve3dImpl : public ZaGeCurve3dImpl {
 public:
  ZA_GEHEAP_OPERATORS(ZaGiPolylineCurve3dImpl)
  ZaGiPolylineCurve3dImpl() = default;
  ZaGiPolylineCurve3dImpl(const ZaGiPolylineCurve3dImpl&) = default;

  /// Keeps the buffers' capacity, so refilling does not allocate.
  void set(std::uint32_t numPoints, const ZaGePoint3d* points);
  const ZaGePoint3dArray& points() const { return m_points; }
  /// The segment holding `param`, clamped to the existing segments.
  std::uint32_t segmentAt(double param) const;

  bool isKindOf(ZaGe::EntityId kind) const override { return kind == ZaGe::kPolyline3d || ZaGeCurve3dImpl::isKindOf(kind); }
  ZaGe::EntityId type() const override { return ZaGe::kPolyline3d; }
  ZaGeEntity3dImpl* copy() const override { return geHeapNew<ZaGiPolylineCurve3dImpl>(*this); }
  void getInterval(ZaGeInterval& range) const override;
  void evaluate(double param, int order, ZaGeVector3d* values) const override;
  double length(double fromParam, double toParam, double tol) const override;
  double length(double tol) const override;
  double paramAtLength(double datumParam, double length, bool forward, double tol) const override;

 private:
  double lengthAt(double param) const;
  ZaGePoint3dArray m_points;
  ZaGeDoubleArray m_cumulative;
};

/// The handle.
class ZaGiPolylineCurve3d : public ZaGeCurve3d {
 public:
  ZaGiPolylineCurve3d() { connectTo(geHeapNew<ZaGiPolylineCurve3dImpl>()); }
  ZaGiPolylineCurve3d(const ZaGiPolylineCurve3d&) = delete;
  ZaGiPolylineCurve3d& operator=(const ZaGiPolylineCurve3d&) = delete;

  void set(std::uint32_t numPoints, const ZaGePoint3d* points) { polyImpl()->set(numPoints, points); }
  const ZaGePoint3dArray& points() const { return polyImpl()->points(); }
  std::uint32_t segmentAt(double param) const { return polyImpl()->segmentAt(param); }

 private:
  ZaGiPolylineCurve3dImpl* polyImpl() const { return static_cast<ZaGiPolylineCurve3dImpl*>(impl()); }
};
