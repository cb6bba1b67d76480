// The embranchment: every call to the main destination, then the second.
#include "gi/conveyor/GiConveyorContext.h"
#include "gi/nodes/GiConveyorEmbranchmentImpl.h"
#include "gi/nodes/GiExtAccum.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGePoint3d.h"

namespace {
ZaRxObjectPtr zaGiEmbranchmentCreate() {
  return ZaRxObjectPtr(
      ZaRxObjectImpl<ZaGiConveyorEmbranchmentImpl, ZaGiConveyorEmbranchment>::createObject().detach(),
      kZaRxObjAttach);
}
}  // namespace

ZA_DEFINE_MEMBERS_EX(ZaGiConveyorEmbranchment, ZaGiConveyorNode, L"ZaGiConveyorEmbranchment", zaGiEmbranchmentCreate)

bool ZaGiConveyorEmbranchmentImpl::isSimplifyOpt(std::uint32_t option) const {
  // Without a draw context each option reads as off.
  return m_pDrawCtx && (m_pDrawCtx->drawContextFlags() & option) != 0;
}

// Gives the sender the shortest path. With no second destination there is nothing to split and the
// result is null. With only the second one set, calls go straight to it. Only when both are real
// does this node itself take the calls.
ZaGiConveyorGeometry* ZaGiConveyorEmbranchmentImpl::optionalGeometry() {
  if (m_pSecondDest == &ZaGiEmptyGeometry::kVoid) return nullptr;
  if (m_pDestGeom == &ZaGiEmptyGeometry::kVoid) return m_pSecondDest;
  return static_cast<ZaGiGeometrySimplifier*>(this);
}

void ZaGiConveyorEmbranchmentImpl::redirect() { updateLink(); }

void ZaGiConveyorEmbranchmentImpl::nurbsProc(const ZaGeNurbCurve3d& nurbsCurve) {
  // The simplifier samples the curve and sends the polyline back through
  // this node's polylineProc, so both outputs receive it.
  if (isSimplifyOpt(0x20)) return ZaGiGeometrySimplifier::nurbsProc(nurbsCurve);
  // Without option 0x20 the curve stays exact for both outputs.
  toBoth([&](ZaGiConveyorGeometry& g) { g.nurbsProc(nurbsCurve); });
}

void ZaGiConveyorEmbranchmentImpl::textProc(const ZaGePoint3d& position, const ZaGeVector3d& direction,
                                            const ZaGeVector3d& upVector, const wchar_t* msg, std::int32_t length,
                                            bool raw, const ZaGiTextStyle* pTextStyle,
                                            const ZaGeVector3d* pExtrusion) {
  // Text is forwarded whole also when simplification is asked: the
  // simplifier does not break text down yet.
  auto plain = [&](ZaGiConveyorGeometry& g) {
    g.textProc(position, direction, upVector, msg, length, raw, pTextStyle, pExtrusion);
  };
  // Measuring needs both a context and a style, so without either the text goes on without a box.
  if (isSimplifyOpt(0x10) || !m_pDrawCtx || !pTextStyle) return toBoth(plain);
  ZaGePoint3d boxMin(1e20, 1e20, 1e20), boxMax(-1e20, -1e20, -1e20);
  ZaGeExtents3d ink(boxMin, boxMax);
  // Passing &ink makes textExtents store the measured box there before it stretches boxMin and
  // boxMax to the font's line positions.
  ZaGiExtAccum::textExtents(m_pDrawCtx, *pTextStyle, msg, length, raw ? 4 : 0, boxMin, boxMax, nullptr, &ink);
  // Equal corners mean that nothing was measured. The test uses ink because the stretched box can
  // have a size even then.
  if (ink.minPoint().isEqualTo(ink.maxPoint())) return toBoth(plain);
  const ZaGeExtents3d box(boxMin, boxMax);
  // The text is measured once here, and this node's textProc2 gives both outputs the same box.
  textProc2(position, direction, upVector, msg, length, raw, pTextStyle, pExtrusion, &box);
}

void ZaGiConveyorEmbranchmentImpl::pointCloudProc(const ZaGiPointCloud& pointCloud,
                                                  const ZaGiPointCloudFilter* pFilter) {
  toBoth([&](ZaGiConveyorGeometry& g) { g.pointCloudProc(pointCloud, pFilter); });
}
