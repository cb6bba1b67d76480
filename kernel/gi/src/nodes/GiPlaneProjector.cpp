// The plane projector: an XY projector set to another plane, whose input
// and output are the node's own.
#include "gi/nodes/GiPlaneProjector.h"

#include "gi/nodes/GiXYProjectorImpl.h"

namespace planeprojector_detail {
// Nodes wired to input() or output() connect straight to the embedded projector, so geometry never
// passes through this class.
class Impl : public ZaGiPlaneProjector {
 public:
  ZaGiConveyorInput& input() override { return m_projector.input(); }
  ZaGiConveyorOutput& output() override { return m_projector.output(); }
  void enable() override { m_projector.enable(); }
  void disable() override { m_projector.disable(); }
  bool isEnabled() const override { return m_projector.isEnabled(); }
  void setPlane(const ZaGePlane& plane) override { m_projector.setPlane(plane); }
  const ZaGePlane& plane() const override { return m_projector.plane(); }
  const ZaGeVector3d& projectionDirection() const override { return m_projector.projectionDirection(); }

 private:
  // Held by value, so the projector lives exactly as long as this node and needs no release of its
  // own.
  ZaStaticRxObject<ZaGiXYProjectorImpl> m_projector;
};

ZaRxObjectPtr create() {
  // detach() hands over the new object's reference and the attach flag adopts it, so no extra
  // reference is left behind.
  return ZaRxObjectPtr(ZaRxObjectImpl<Impl, ZaGiPlaneProjector>::createObject().detach(), kZaRxObjAttach);
}
}  // namespace planeprojector_detail

ZA_DEFINE_MEMBERS_EX(ZaGiPlaneProjector, ZaGiConveyorNode, L"ZaGiPlaneProjector", planeprojector_detail::create)
