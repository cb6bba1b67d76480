// A view of a curve whose arc lengths are multiplied by a factor, with the
// same parameters: the linetype applier measures a wide arc's pattern
// along a larger radius through it.
#pragma once

#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/curves/ZaGeCurve3dImpl.h"

/// The implementation: every query but length goes to the viewed curve.
class ZaGiLengthScaledCurve3dImpl : public ZaGeCurve3dImpl {
 public:
  ZA_GEHEAP_OPERATORS(ZaGiLengthScaledCurve3dImpl)
  ZaGiLengthScaledCurve3dImpl() = default;
  ZaGiLengthScaledCurve3dImpl(const ZaGiLengthScaledCurve3dImpl&) = default;

  void set(const ZaGeCurve3d* pCurve, double factor) {
    m_pCurve = pCurve;
    m_factor = factor > 0.0 ? factor : 1.0;
  }
  ZaGeEntity3dImpl* copy() const override { return geHeapNew<ZaGiLengthScaledCurve3dImpl>(*this); }
  void getInterval(ZaGeInterval& range) const override { m_pCurve->getInterval(range); }
  void evaluate(double param, int order, ZaGeVector3d* values) const override;
  bool isClosed(const ZaGeTol& tol) const override { return m_pCurve->isClosed(tol); }
  double length(double fromParam, double toParam, double tol) const override {
    return m_pCurve->length(fromParam, toParam, tol) * m_factor;
  }
  double length(double tol) const override { return m_pCurve->length(tol) * m_factor; }
  double paramAtLength(double datumParam, double length, bool forward, double tol) const override {
    return m_pCurve->paramAtLength(datumParam, length / m_factor, forward, tol);
  }

 private:
  const ZaGeCurve3d* m_pCurve = nullptr;
  double m_factor = 1.0;
};

/// The handle; the viewed curve must outlive its use.
class ZaGiLengthScaledCurve3d : public ZaGeCurve3d {
 public:
  ZaGiLengthScaledCurve3d() { connectTo(geHeapNew<ZaGiLengthScaledCurve3dImpl>()); }
  ZaGiLengthScaledCurve3d(const ZaGiLengthScaledCurve3d&) = delete;
  ZaGiLengthScaledCurve3d& operator=(const ZaGiLengthScaledCurve3d&) = delete;
  void set(const ZaGeCurve3d* pCurve, double factor) {
    static_cast<ZaGiLengthScaledCurve3dImpl*>(impl())->set(pCurve, factor);
  }
};
