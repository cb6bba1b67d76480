// A chain of curves as one curve, parameterised by arc length, so that
// one linetype pattern runs on across the segments of a polyline while
// each piece keeps its own kind (line or exact arc).
#pragma once

#include <vector>

#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/curves/ZaGeCurve3dImpl.h"
#include "geometry/basics/ZaGeDoubleArray.h"

/// The implementation: the components (not owned) and their cumulative
/// lengths. Parameter p lies in component i when the lengths before i sum
/// to at most p.
class ZaGiCompositeCurve3dImpl : public ZaGeCurve3dImpl {
 public:
  ZA_GEHEAP_OPERATORS(ZaGiCompositeCurve3dImpl)
  ZaGiCompositeCurve3dImpl() = default;
  ZaGiCompositeCurve3dImpl(const ZaGiCompositeCurve3dImpl&) = default;

  void clear();
  void append(const ZaGeCurve3d* pCurve);
  std::uint32_t numCurves() const { return std::uint32_t(m_curves.size()); }
  const ZaGeCurve3d& curveAt(std::uint32_t i) const;
  /// Component and its own parameter at `param`. At a joint the later
  /// component is chosen, or the earlier one when `preferEarlier`.
  std::uint32_t localParam(double param, double& local, bool preferEarlier = false) const;

  bool isKindOf(ZaGe::EntityId kind) const override {
    return kind == ZaGe::kCompositeCrv3d || ZaGeCurve3dImpl::isKindOf(kind);
  }
  ZaGe::EntityId type() const override { return ZaGe::kCompositeCrv3d; }
  ZaGeEntity3dImpl* copy() const override { return geHeapNew<ZaGiCompositeCurve3dImpl>(*this); }
  void getInterval(ZaGeInterval& range) const override;
  void evaluate(double param, int order, ZaGeVector3d* values) const override;
  double length(double fromParam, double toParam, double) const override { return std::fabs(toParam - fromParam); }
  double length(double) const override { return m_cumulative.empty() ? 0.0 : m_cumulative.back(); }
  double paramAtLength(double datumParam, double length, bool forward, double) const override {
    return forward ? datumParam + length : datumParam - length;
  }

 private:
  std::vector<const ZaGeCurve3d*> m_curves;
  std::vector<double> m_cumulative;  // lengths up to the end of each component
};

/// The handle.
class ZaGiCompositeCurve3d : public ZaGeCurve3d {
 public:
  ZaGiCompositeCurve3d() { connectTo(geHeapNew<ZaGiCompositeCurve3dImpl>()); }
  ZaGiCompositeCurve3d(const ZaGiCompositeCurve3d&) = delete;
  ZaGiCompositeCurve3d& operator=(const ZaGiCompositeCurve3d&) = delete;
  ZaGiCompositeCurve3dImpl& chain() const { return *static_cast<ZaGiCompositeCurve3dImpl*>(impl()); }
};
