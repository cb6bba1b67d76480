// The context through which conveyor nodes reach the drawing state of the
// vectorizer that drives the conveyor.
#pragma once

#include <cstdint>

#include "runtime/gi/Gi.h"

class ZaGiSubEntityTraits;
class ZaGiSubEntityTraitsData;
class ZaGiViewport;
class ZaGiDeviation;
class ZaGiDrawableDesc;
class ZaGsView;

/// Implemented by the vectorizer and by wrappers around another context.
/// Nodes read and write the current traits through `subEntityTraits` and
/// make the change effective downstream with `onTraitsModified`.
class ZaGiConveyorContext {
 public:
  virtual ~ZaGiConveyorContext() = default;

  virtual ZaGiContext& giContext() const = 0;
  virtual ZaGiSubEntityTraits& subEntityTraits() const = 0;
  virtual const ZaGiSubEntityTraitsData& effectiveTraits() const = 0;
  virtual void setEffectiveTraits(const ZaGiSubEntityTraitsData& traits, const ZaGeVector3d* fillNormal = nullptr) = 0;
  virtual bool effectivelyVisible() const = 0;
  virtual const ZaGiDrawableDesc* currentDrawableDesc() const = 0;
  virtual const ZaGiDrawable* currentDrawable() const = 0;
  /// May be null.
  virtual const ZaGiViewport* giViewport() const = 0;
  /// Null outside a view.
  virtual const ZaGsView* gsView() const = 0;
  virtual void onTraitsModified() = 0;
  /// Told before text is drawn; does nothing by default.
  virtual void onTextProcessing(const ZaGePoint3d& /*position*/, const ZaGeVector3d& /*u*/,
                                const ZaGeVector3d& /*v*/) {}
  virtual bool regenAbort() const = 0;
  virtual const ZaGiPathNode* currentGiPath() const = 0;
  virtual const ZaGiDeviation& worldDeviation() const = 0;
  virtual const ZaGiDeviation& modelDeviation() const = 0;
  virtual const ZaGiDeviation& eyeDeviation() const = 0;
  virtual ZaGeMatrix3d getModelToWorldTransform() const = 0;
  virtual ZaGeMatrix3d getWorldToModelTransform() const = 0;
  /// Null by default.
  virtual const ZaGiLineweightOverride* currentLineweightOverride() const { return nullptr; }
  /// Bit 0x10 asks for text to be simplified, bit 0x20 for NURBS curves.
  virtual std::uint32_t drawContextFlags() const = 0;
  /// 1.0 by default.
  virtual double annotationScale() const { return 1.0; }
};
