// The model section: a transform into the section plane, a basic
// orthogonal clipper and the transform back, linked once for good.
#include "gi/clip/GiModelSection.h"

#include "gi/clip/GiClipBoundary.h"
#include "gi/clip/GiOrthoClipperImpl.h"
#include "gi/nodes/GiXformImpl.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace modelsection_detail {
// Boundary and transform changes touch only the nodes' settings, not their links. The enabled flag
// is only stored and reported: no method here stops or reroutes geometry because of it.
class Impl : public ZaGiModelSection {
 public:
  Impl() {
    m_clipper.input().addSourceNode(m_toSection.output());
    m_fromSection.input().addSourceNode(m_clipper.output());
  }
  // Unlinks from the output end back while the member nodes still exist, so none stays registered
  // as a source of another.
  ~Impl() override {
    m_fromSection.input().removeSourceNode(m_clipper.output());
    m_clipper.input().removeSourceNode(m_toSection.output());
  }
  ZaGiConveyorInput& input() override { return m_toSection.input(); }
  ZaGiConveyorOutput& output() override { return m_fromSection.output(); }
  void setDrawContext(ZaGiConveyorContext* pDrawContext) override {
    m_toSection.setDrawContext(pDrawContext);
    m_clipper.setDrawContext(pDrawContext);
    m_fromSection.setDrawContext(pDrawContext);
  }
  void set(const ZaGiClipBoundary* pBoundary) override;
  void setModelToWorld(const ZaGeMatrix3d& modelToWorld) override;
  bool enabled() const override { return m_bEnabled; }
  void setEnabled(bool bEnabled) override { m_bEnabled = bEnabled; }

 private:
  bool m_bEnabled = false;
  ZaGeVector3d m_normal = ZaGeVector3d::kZAxis;
  ZaStaticRxObject<ZaGiXformImpl> m_toSection;
  ZaStaticRxObject<ZaGiOrthoClipperImpl> m_clipper;
  ZaStaticRxObject<ZaGiXformImpl> m_fromSection;
};
}  // namespace modelsection_detail

// A null boundary only clears the flag and leaves the nodes as they are. Any other boundary resets
// the transform to identity, so setModelToWorld has to follow set, not precede it.
void modelsection_detail::Impl::set(const ZaGiClipBoundary* pBoundary) {
  if (!pBoundary) {
    setEnabled(false);
    return;
  }
  m_normal = pBoundary->m_vNormal;
  // Back becomes the clipper's lower Z limit and front its upper one.
  m_clipper.set(pBoundary->m_Points, pBoundary->m_bClippingBack, pBoundary->m_dBackClipZ,
                pBoundary->m_bClippingFront, pBoundary->m_dFrontClipZ);
  setModelToWorld(ZaGeMatrix3d::kIdentity);
}

// Applies modelToWorld first and then turns the section normal onto Z, so Z limits are measured
// along the normal. With a Z normal and a move by (0,0,5), a model point at z = 1 is clipped at z
// = 6 and returned to z = 1.
void modelsection_detail::Impl::setModelToWorld(const ZaGeMatrix3d& modelToWorld) {
  const ZaGeMatrix3d x =
      m_normal.isEqualTo(ZaGeVector3d::kZAxis) ? modelToWorld : ZaGeMatrix3d::worldToPlane(m_normal) * modelToWorld;
  m_toSection.setTransform(x);
  m_fromSection.setTransform(x.inverse());
  setEnabled(true);
}

namespace modelsection_detail {
ZaRxObjectPtr create() {
  return ZaRxObjectPtr(ZaRxObjectImpl<Impl, ZaGiModelSection>::createObject().detach(), kZaRxObjAttach);
}
}  // namespace modelsection_detail

ZA_DEFINE_MEMBERS_EX(ZaGiModelSection, ZaGiConveyorNode, L"ZaGiModelSection", modelsection_detail::create)
