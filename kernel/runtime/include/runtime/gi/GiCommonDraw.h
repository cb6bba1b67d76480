// The drawing contexts handed to a drawable: the operations shared by world
// and viewport drawing, and the two kinds.
#pragma once

#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiSubEntityTraits.h"

/// Operations shared by the world and viewport drawing contexts.
class ZaGiCommonDraw : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGiCommonDraw);

  virtual ZaGiRegenType regenType() const = 0;
  virtual bool regenAbort() const = 0;
  virtual ZaGiSubEntityTraits& subEntityTraits() const = 0;
  virtual ZaGiGeometry& rawGeometry() const = 0;
  virtual bool isDragging() const = 0;
  /// The tessellation deviation of kind `deviationType` at `pointOnCurve`.
  virtual double deviation(const ZaGiDeviationType deviationType, const ZaGePoint3d& pointOnCurve) const = 0;
  virtual std::uint32_t numberOfIsolines() const = 0;
  virtual ZaGiContext* context() const = 0;
  /// Null by default.
  virtual const ZaGiPathNode* currentGiPath() const;
  /// Bit 1 (value 2) of the context's displaySilhouettes; false without a context.
  virtual bool displayModelerSilhouettes() const;
};

/// Context for view-independent drawing.
class ZaGiWorldDraw : public ZaGiCommonDraw {
 public:
  ZA_DECLARE_MEMBERS(ZaGiWorldDraw);

  virtual ZaGiWorldGeometry& geometry() const = 0;
};

/// Context for view-dependent drawing.
class ZaGiViewportDraw : public ZaGiCommonDraw {
 public:
  ZA_DECLARE_MEMBERS(ZaGiViewportDraw);

  virtual ZaGiViewport& viewport() const = 0;
  virtual ZaGiViewportGeometry& geometry() const = 0;
  virtual std::uint32_t sequenceNumber() const = 0;
  virtual bool isValidId(const std::uint32_t viewportId) const = 0;
  virtual ZaDbStub* viewportObjectId() const = 0;
};
