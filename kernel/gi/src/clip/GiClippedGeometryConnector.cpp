// The clipped-geometry connector and the two clipped-geometry outputs.
#include "gi/clip/GiClippedGeometryConnector.h"

#include "runtime/rx/ZaError.h"

namespace {
// Decides where geometry goes: nowhere, through the attached clipped-geometry output, or straight
// to the destination. The setters record a flag or a pointer and then call sync, which works out
// one state from all of them, and actualGeometry only looks that state up. The connector is also
// the interface from which the attached output gets its context and destination, taken from an
// external interface when one is set.
ZaRxObjectPtr zaGiClippedConnectorCreate() {
  return ZaRxObjectPtr(
      ZaRxObjectImpl<ZaGiClippedGeometryConnectorImpl, ZaGiClippedGeometryConnectorImpl>::createObject().detach(),
      kZaRxObjAttach);
}
}  // namespace

ZA_DEFINE_MEMBERS_EX(ZaGiClippedGeometryConnector, ZaGiConveyorNode, L"ZaGiClippedGeometryConnector",
                     zaGiClippedConnectorCreate)

ZaGiClippedGeometryConnectorImpl::~ZaGiClippedGeometryConnectorImpl() {
  if (m_pOutput) m_pOutput->release();
}

// The order of the tests sets the priority: disabling wins over everything, and a skipped or
// absent output wins over the draw context. The output gets the geometry only when a draw context
// is set too.
void ZaGiClippedGeometryConnectorImpl::sync() {
  if (isGeometryOutputDisabled()) return resetState(kStateNothing);
  if (isClippedGeometryOutputSkipping() || !m_pOutput) return resetState(kStateOutput);
  resetState(m_pDrawContext ? kStateAuxGeom : kStateOutput);
}

ZaGiConveyorGeometry& ZaGiClippedGeometryConnectorImpl::actualGeometry() {
  switch (m_state) {
    case kStateNothing: return ZaGiEmptyGeometry::kVoid;
    case kStateAuxGeom: return *m_pOutput;
    default: return *m_pDestGeom;
  }
}

void ZaGiClippedGeometryConnectorImpl::setClippedGeometryOutput(ZaGiClippedGeometryOutput* pOutput) {
  // The connector holds one reference on its output. Setting the same output again leaves the
  // count alone but still renews the interface and the section bit below.
  if (pOutput != m_pOutput) {
    if (m_pOutput) m_pOutput->release();
    m_pOutput = pOutput;
    if (pOutput) pOutput->addRef();
  }
  if (!pOutput) {
    m_flags &= ~std::uint32_t(kOutputIsSection);
    return sync();
  }
  pOutput->setClippedGeometryOutputInterface(this);
  const bool section = ZaGiSectionGeometryOutput::desc() && pOutput->isKindOf(ZaGiSectionGeometryOutput::desc());
  m_flags = section ? (m_flags | kOutputIsSection) : (m_flags & ~std::uint32_t(kOutputIsSection));
  sync();
}

void ZaGiClippedGeometryConnectorImpl::setDrawContext(ZaGiConveyorContext* pDrawContext) {
  m_pDrawContext = pDrawContext;
  sync();
}

void ZaGiClippedGeometryConnectorImpl::setExternalClippedGeometryOutputInterface(
    ZaGiClippedGeometryOutput::ClippedGeometryOutputInterface* pInterface) {
  m_pExternalInterface = pInterface;
  sync();
}

void ZaGiClippedGeometryConnectorImpl::setClippedGeometryOutputSkip(bool bSkip) {
  m_flags = bSkip ? (m_flags | kSkipOutput) : (m_flags & ~std::uint32_t(kSkipOutput));
  sync();
}

void ZaGiClippedGeometryConnectorImpl::disableGeometryOutput(bool bDisable) {
  m_flags = bDisable ? (m_flags | kOutputDisabled) : (m_flags & ~std::uint32_t(kOutputDisabled));
  sync();
}

bool ZaGiClippedGeometryConnectorImpl::isClosedSectionsOutputEnabled() const {
  // setClippedGeometryOutput sets this bit only for a non-null output and clears it with a null
  // one, so m_pOutput is used here untested.
  if (m_flags & kOutputIsSection) return (m_pOutput->flags() & ZaGiClippedGeometryOutput::kClosedSections) != 0;
  return m_pOutput != nullptr;
}

bool ZaGiClippedGeometryConnectorImpl::isOpenedSectionsOutputEnabled() const {
  if (m_flags & kOutputIsSection) return (m_pOutput->flags() & ZaGiClippedGeometryOutput::kOpenedSections) != 0;
  return m_pOutput != nullptr;
}

ZaGiConveyorGeometry& ZaGiClippedGeometryConnectorImpl::destinationGeometry() {
  return m_pExternalInterface ? m_pExternalInterface->destinationGeometry() : *m_pDestGeom;
}

ZaGiConveyorContext* ZaGiClippedGeometryConnectorImpl::conveyorContext() {
  return m_pExternalInterface ? m_pExternalInterface->conveyorContext() : m_pDrawContext;
}
