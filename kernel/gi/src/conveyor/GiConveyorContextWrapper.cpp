/*
 * Presents another conveyor context as its own: each call defined here goes to m_pWrappedContext
 * with the same arguments, and any result comes back unchanged. Nothing is cached or altered on
 * the way, so callers see the wrapped context's current state. The pointer is used without a test,
 * so it has to be set before the first call.
 */
#include "gi/conveyor/GiConveyorContextWrapper.h"

#include "geometry/basics/ZaGeMatrix3d.h"

ZaGiContext& ZaGiConveyorContextWrapper::giContext() const { return m_pWrappedContext->giContext(); }
// The reference leads to the wrapped context's own traits, so a change made through it is made
// there, and onTraitsModified reports it to that same context.
ZaGiSubEntityTraits& ZaGiConveyorContextWrapper::subEntityTraits() const {
  return m_pWrappedContext->subEntityTraits();
}
const ZaGiSubEntityTraitsData& ZaGiConveyorContextWrapper::effectiveTraits() const {
  return m_pWrappedContext->effectiveTraits();
}
// fillNormal is handed on as it is, null included.
void ZaGiConveyorContextWrapper::setEffectiveTraits(const ZaGiSubEntityTraitsData& traits,
                                                    const ZaGeVector3d* fillNormal) {
  m_pWrappedContext->setEffectiveTraits(traits, fillNormal);
}
bool ZaGiConveyorContextWrapper::effectivelyVisible() const { return m_pWrappedContext->effectivelyVisible(); }
const ZaGiDrawableDesc* ZaGiConveyorContextWrapper::currentDrawableDesc() const {
  return m_pWrappedContext->currentDrawableDesc();
}
const ZaGiDrawable* ZaGiConveyorContextWrapper::currentDrawable() const {
  return m_pWrappedContext->currentDrawable();
}
const ZaGiViewport* ZaGiConveyorContextWrapper::giViewport() const { return m_pWrappedContext->giViewport(); }
const ZaGsView* ZaGiConveyorContextWrapper::gsView() const { return m_pWrappedContext->gsView(); }
void ZaGiConveyorContextWrapper::onTraitsModified() { m_pWrappedContext->onTraitsModified(); }
void ZaGiConveyorContextWrapper::onTextProcessing(const ZaGePoint3d& position, const ZaGeVector3d& u,
                                                  const ZaGeVector3d& v) {
  m_pWrappedContext->onTextProcessing(position, u, v);
}
// Asked afresh on every call, so an abort raised during a long drawing is seen at the next query.
bool ZaGiConveyorContextWrapper::regenAbort() const { return m_pWrappedContext->regenAbort(); }
const ZaGiPathNode* ZaGiConveyorContextWrapper::currentGiPath() const { return m_pWrappedContext->currentGiPath(); }
const ZaGiDeviation& ZaGiConveyorContextWrapper::worldDeviation() const {
  return m_pWrappedContext->worldDeviation();
}
const ZaGiDeviation& ZaGiConveyorContextWrapper::modelDeviation() const {
  return m_pWrappedContext->modelDeviation();
}
const ZaGiDeviation& ZaGiConveyorContextWrapper::eyeDeviation() const { return m_pWrappedContext->eyeDeviation(); }
// Returned by value: a matrix kept by the caller does not follow later changes of the transform.
ZaGeMatrix3d ZaGiConveyorContextWrapper::getModelToWorldTransform() const {
  return m_pWrappedContext->getModelToWorldTransform();
}
ZaGeMatrix3d ZaGiConveyorContextWrapper::getWorldToModelTransform() const {
  return m_pWrappedContext->getWorldToModelTransform();
}
const ZaGiLineweightOverride* ZaGiConveyorContextWrapper::currentLineweightOverride() const {
  return m_pWrappedContext->currentLineweightOverride();
}
std::uint32_t ZaGiConveyorContextWrapper::drawContextFlags() const { return m_pWrappedContext->drawContextFlags(); }
