// The node through which drawing passes from the vectorizer to the device:
// model and eye inputs, transforms, clip boundaries, one output.
#pragma once

#include <cstdint>

#include "gi/conveyor/GiConveyorNode.h"
#include "runtime/base/ZaArray.h"

class ZaGiDeviation;
class ZaGiXform;

/// Model input takes geometry in the coordinates of the drawable (under the
/// current stack of model transforms), eye input geometry already in eye
/// coordinates; the output delivers it in output coordinates. Clip
/// boundaries pushed on the processor become stages of its staged clipper.
/// Create it through `createObject` (class "ZaGiModelToViewProc").
class ZaGiModelToViewProc : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGiModelToViewProc);

  /// The coordinates clip stages work in.
  enum ClippingCS : std::uint32_t { kClipInEye = 0, kClipInWorld = 1, kClipInOutput = 2 };

  virtual void setDrawContext(ZaGiConveyorContext* pDrawContext) = 0;
  virtual ZaGiConveyorInput& modelInput() = 0;
  virtual ZaGiConveyorInput& eyeInput() = 0;
  virtual ZaGiConveyorOutput& output() = 0;
  virtual void setEyeToOutputTransform(const ZaGeMatrix3d& xfm) = 0;
  virtual const ZaGeMatrix3d& eyeToOutputTransform() const = 0;
  virtual void setView(const ZaGePoint3d& origin, const ZaGeVector3d& xAxis, const ZaGeVector3d& yAxis,
                       const ZaGeVector3d& zAxis) = 0;
  virtual void setWorldToEyeTransform(const ZaGeMatrix3d& xfm) = 0;
  virtual const ZaGeMatrix3d& worldToEyeTransform() const = 0;
  virtual const ZaGeMatrix3d& eyeToWorldTransform() const = 0;
  virtual const ZaGeMatrix3d& modelToEyeTransform() const = 0;
  virtual const ZaGeMatrix3d& eyeToModelTransform() const = 0;
  virtual void pushModelTransform(const ZaGeMatrix3d& xfm) = 0;
  /// Throws ZaError(eInvalidIndex) on an empty stack.
  virtual void popModelTransform() = 0;
  virtual bool isEmptyModelMatrixStack() const = 0;
  virtual const ZaGeMatrix3d& modelToWorldTransform() const = 0;
  virtual const ZaGeMatrix3d& worldToModelTransform() const = 0;
  virtual ZaGiXform& getModelToEyeXform() = 0;
  virtual ZaGiXform& getEyeToModelXform() = 0;
  virtual void pushClipBoundary(const ZaGiClipBoundary* pBoundary) = 0;
  virtual void pushClipBoundary(const ZaGiClipBoundary* pBoundary, const ZaGiAbstractClipBoundary* pClipInfo) = 0;
  /// Throws ZaError(eNotApplicable) without a clip boundary.
  virtual void popClipBoundary() = 0;
  virtual bool isClipping() const = 0;
  virtual bool isEmptyClipSet() const = 0;
  virtual void initGeometryClipStatus() = 0;
  /// 0 not clipped, 1 partly clipped, 2 clipped away.
  virtual std::uint32_t getGeometryClipStatus(bool bIgnore, bool bClear) = 0;
  virtual void setWorldDeviation(const ZaGiDeviation* pDeviation) = 0;
  virtual void setWorldDeviation(const ZaArray<double, ZaMemoryAllocator<double>>& deviations) = 0;
  virtual const ZaGiDeviation& worldDeviation() const = 0;
  virtual const ZaGiDeviation& modelDeviation() const = 0;
  virtual const ZaGiDeviation& eyeDeviation() const = 0;
  virtual void setClippingSpace(ClippingCS clipSpace) = 0;
  virtual ClippingCS currentClippingSpace() const = 0;
  virtual void enableAnalyticCurvesClipping(bool bEnable) = 0;
  virtual bool isAnalyticCurvesClippingEnabled() const = 0;
  /// Writes the clip engine's log into the file, created anew; nothing
  /// while a log is held. Throws what the system services' createFile
  /// throws.
  virtual void enableClippingDebugLog(const ZaString& fileName) = 0;
  virtual void disableClippingDebugLog() = 0;
  virtual bool isClippingDebugLogEnabled() const = 0;
  /// Section and cut-away output of planar boundaries on or off.
  virtual void switchSectioning(bool bOn) = 0;
  /// On, and some planar boundary has an output.
  virtual bool isSectioningEnabled() const = 0;
};
