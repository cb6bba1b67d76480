// A conveyor context that answers every query by asking another one, for
// subclasses that change one or two answers.
#pragma once

#include "gi/conveyor/GiConveyorContext.h"

/// Forwards every query to the wrapped context, except `annotationScale`,
/// which answers the interface default 1.0. The wrapped context is not
/// owned; whoever embeds the wrapper sets it before the first query.
class ZaGiConveyorContextWrapper : public ZaGiConveyorContext {
 public:
  explicit ZaGiConveyorContextWrapper(ZaGiConveyorContext* pWrapped = nullptr) : m_pWrappedContext(pWrapped) {}

  void setWrappedContext(ZaGiConveyorContext* pWrapped) { m_pWrappedContext = pWrapped; }
  ZaGiConveyorContext* wrappedContext() const { return m_pWrappedContext; }

  ZaGiContext& giContext() const override;
  ZaGiSubEntityTraits& subEntityTraits() const override;
  const ZaGiSubEntityTraitsData& effectiveTraits() const override;
  void setEffectiveTraits(const ZaGiSubEntityTraitsData& traits, const ZaGeVector3d* fillNormal = nullptr) override;
  bool effectivelyVisible() const override;
  const ZaGiDrawableDesc* currentDrawableDesc() const override;
  const ZaGiDrawable* currentDrawable() const override;
  const ZaGiViewport* giViewport() const override;
  const ZaGsView* gsView() const override;
  void onTraitsModified() override;
  void onTextProcessing(const ZaGePoint3d& position, const ZaGeVector3d& u, const ZaGeVector3d& v) override;
  bool regenAbort() const override;
  const ZaGiPathNode* currentGiPath() const override;
  const ZaGiDeviation& worldDeviation() const override;
  const ZaGiDeviation& modelDeviation() const override;
  const ZaGiDeviation& eyeDeviation() const override;
  ZaGeMatrix3d getModelToWorldTransform() const override;
  ZaGeMatrix3d getWorldToModelTransform() const override;
  const ZaGiLineweightOverride* currentLineweightOverride() const override;
  std::uint32_t drawContextFlags() const override;

 protected:
  ZaGiConveyorContext* m_pWrappedContext;
};
