// The operations only the 3D composite has: its ortho box, planarity,
// projection onto a plane and conversion to a 2D composite.

#include <memory>

#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "geometry/polylines/ZaGeCompositeCurve2dImpl.h"
#include "geometry/polylines/ZaGeCompositeCurve3d.h"
#include "geometry/polylines/ZaGeCompositeCurve3dImpl.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/curves/ZaGeExtremaUtils.h"
#include "geometry/curves/ZaGeLine3dImpl.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/surfaces/ZaGePlane.h"

namespace ZaGeCompositeCurve3dQueriesDetail {

// What planarity has learnt so far: a line of the chain and the plane.
struct PlanarState {
  ZaGeLine3dImpl line;
  bool lineFound = false;
  bool planeFound = false;
};

// A straight sub-curve `k` joins the state; false when it leaves the plane.
bool addLine(PlanarState& st, const ZaGeLine3dImpl& k, ZaGePlane& plane, const ZaGeTol& tol) {
  const ZaGeLinearEnt3dImpl& kl = k;
  if (st.planeFound) return kl.isOn(plane, tol);
  if (!st.lineFound) {
    st.line = k;
    st.lineFound = true;
    return true;
  }
  if (kl.isParallelTo(st.line, tol)) return true;
  plane.set(kl.pointOnLine(), kl.direction().crossProduct(st.line.direction()));
  st.planeFound = true;
  return plane.isOn(static_cast<const ZaGeLinearEnt3dImpl&>(st.line).pointOnLine(), tol);
}

// A curved planar sub-curve with its own plane `own` joins the state.
bool addPlane(PlanarState& st, const ZaGePlane& own, ZaGePlane& plane, const ZaGeTol& tol) {
  if (st.planeFound) return own.isCoplanarTo(plane, tol);
  plane = own;
  st.planeFound = true;
  return !st.lineFound || static_cast<const ZaGeLinearEnt3dImpl&>(st.line).isOn(plane, tol);
}

}  // namespace ZaGeCompositeCurve3dQueriesDetail

ZaGeBoundBlock3d ZaGeCompositeCurve3dImpl::orthoBoundBlock(const ZaGeCurve3d& curve, const ZaGeInterval& range) const {
  ZaGePoint3d lo;
  ZaGePoint3d hi;
  ZaGeExtremaUtils::findOrthoBoundingBox(curve, range, 1e-10, lo, hi);
  return ZaGeBoundBlock3d(lo, hi);
}

bool ZaGeCompositeCurve3dImpl::isPlanar(ZaGePlane& plane, const ZaGeTol& tol) const {
  using namespace ZaGeCompositeCurve3dQueriesDetail;
  if (m_curveList.isEmpty()) return false;
  const Span span = spanOf(m_interval);
  PlanarState st;
  for (int i = span.first; i <= span.last; ++i) {
    ZaGePlane own;
    if (!m_curveList[unsigned(i)]->isPlanar(own, tol)) return false;
    ZaGeLine3dImpl k;
    const bool ok = subImpl(i).isLinear(k, tol) ? addLine(st, k, plane, tol) : addPlane(st, own, plane, tol);
    if (!ok) return false;
  }
  if (st.lineFound && !st.planeFound) {
    const ZaGeLinearEnt3dImpl& l = st.line;
    plane.set(l.pointOnLine(), l.direction(), l.direction().perpVector());
    return true;
  }
  return st.planeFound;
}

namespace za_ge_composite3d_project_detail {

// The projection of the whole composite's NURBS form (in its own
// parameter), or null when it has none.
ZaGeEntity3d* projectNurbsForm(const ZaGeCompositeCurve3dImpl& impl, const ZaGePlane& plane,
                               const ZaGeVector3d& dir, const ZaGeTol& tol) {
  std::unique_ptr<ZaGeCompositeCurve3d> whole(
      ZaGeCompositeCurve3d::adopt(static_cast<ZaGeCompositeCurve3dImpl*>(impl.copy())));
  std::unique_ptr<ZaGeNurbCurve3d> nurb(ZaGeNurbCurve3d::convertFrom(whole.get(), tol, true));
  return nurb ? nurb->project(plane, dir, tol) : nullptr;
}

}  // namespace za_ge_composite3d_project_detail

// A sub-curve whose projection fails sends the whole composite through its
// NURBS form.
ZaGeEntity3d* ZaGeCompositeCurve3dImpl::project(const ZaGePlane& plane, const ZaGeVector3d& dir,
                                                const ZaGeTol& tol) const {
  if (m_curveList.isEmpty()) return nullptr;
  const Span span = spanOf(m_interval);
  CurveList images;
  std::unique_ptr<ZaGeEntity3d> point;
  for (int i = span.first; i <= span.last; ++i) {
    const bool clipped = (i == span.first && span.clipLow) || (i == span.last && span.clipHigh);
    std::unique_ptr<ZaGeCurve3d> piece;
    if (clipped) {
      piece.reset(ZaGeCompositeCurve3dTraits::copyCurve(*m_curveList[unsigned(i)]));
      piece->setInterval(spanInterval(span, i));
    }
    const ZaGeCurve3d& source = clipped ? *piece : *m_curveList[unsigned(i)];
    std::unique_ptr<ZaGeEntity3d> image(source.project(plane, dir, tol));
    if (!image) return za_ge_composite3d_project_detail::projectNurbsForm(*this, plane, dir, tol);
    if (image->isKindOf(ZaGe::kCurve3d)) {
      images.append(ZaSharedPtr<ZaGeCurve3d>(static_cast<ZaGeCurve3d*>(image.release())));
    } else if (image->isKindOf(ZaGe::kPointEnt3d)) {
      point = std::move(image);
    } else {
      GE_ERROR(eGeneralModelingFailure);
      return nullptr;
    }
  }
  if (!images.isEmpty()) return new ZaGeCompositeCurve3d(images);
  return point.release();
}

// A sub-curve without a 2D form gives no composite (null).
ZaGeEntity2dImpl* ZaGeCompositeCurve3dImpl::convertTo2d(const ZaGeCurve3d&, bool keepParam,
                                                        const ZaGeTol& tol) const {
  ZaGeCurve2dPtrArray curves(m_curveList.length(), 8);
  for (const auto& sub : m_curveList) {
    ZaGeEntity2d* form = sub->convertTo2d(keepParam, tol);
    if (form == nullptr || !form->isKindOf(ZaGe::kCurve2d)) {
      delete form;
      return nullptr;
    }
    curves.append(ZaSharedPtr<ZaGeCurve2d>(static_cast<ZaGeCurve2d*>(form)));
  }
  auto* result = geHeapNew<ZaGeCompositeCurve2dImpl>(curves);
  result->setInterval(m_interval);
  return result;
}
