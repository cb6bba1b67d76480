// The orthogonal clipper interfaces: nodes that clip geometry to prisms, a
// 2D boundary in the XY plane extruded along Z between optional limits.
#pragma once

#include <cstdint>

#include "gi/clipengine/ExClipTypes.h"
#include "gi/conveyor/GiConveyorNode.h"
#include "runtime/base/ZaArray.h"

class ZaStreamBuf;

class ZaGeExtents3d;
class ZaGePoint2d;
class ZaGePoint3d;
class ZaGeVector3d;
class ZaGiDeviation;
class ZaGiMultipleClippedOutputExt;

/// One boundary with Z limits. Two points stand for the axis-aligned
/// rectangle of which they are opposite corners; no points and both limits
/// off clip nothing, and the node then takes itself out of the chain. An
/// unset lower limit reads back as minus the largest double, an unset upper
/// one as the largest double.
class ZaGiOrthoClipper : public ZaGiConveyorNode {
 public:
  ZA_DECLARE_MEMBERS(ZaGiOrthoClipper);

  virtual void set(std::uint32_t nPoints, const ZaGePoint2d* points, bool bClipLowerZ, double dLowerZ,
                   bool bClipUpperZ, double dUpperZ) = 0;
  virtual void set(const ZaArray<ZaGePoint2d, ZaMemoryAllocator<ZaGePoint2d>>& points, bool bClipLowerZ,
                   double dLowerZ, bool bClipUpperZ, double dUpperZ) = 0;
  virtual void get(ZaArray<ZaGePoint2d, ZaMemoryAllocator<ZaGePoint2d>>& points, bool& bClipLowerZ, double& dLowerZ,
                   bool& bClipUpperZ, double& dUpperZ) const = 0;
  virtual void setDeviation(const ZaArray<double, ZaMemoryAllocator<double>>& deviations) = 0;
  virtual void setDeviation(const ZaGiDeviation* pDeviation) = 0;
  virtual void setDrawContext(ZaGiConveyorContext* pDrawContext) = 0;
};

/// The staged clipper: a stack of clip stages, each a set of contours and
/// clipping planes; geometry is visible only where every enabled stage lets
/// it through. Create it through `createObject` (class
/// "ZaGiOrthoClipperEx"; the class "ZaGiExtAccum" must be registered too).
class ZaGiOrthoClipperEx : public ZaGiOrthoClipper {
 public:
  ZA_DECLARE_MEMBERS(ZaGiOrthoClipperEx);

  /// How the contours of a stage are sorted into outer contours and holes.
  enum CountsClassify : std::uint32_t {
    kCCDontClassify = 0,
    kCCClassifyByInclusion = 1,
    kCCClassifyBySign = 2,
  };

  /// Flags of the stage-pushing calls.
  /// kCSCutting: what the stage removes goes to the cutting output.
  /// kCSAuxGeometry (with kCSSections or kCSCutting): the stage is active
  /// only while a section or cutting output is attached.
  enum ClipStageFlags : std::uint32_t {
    kCSDisabled = 0x01,
    kCSInverted = 0x02,
    kCSSections = 0x04,
    kCSCutting = 0x08,
    kCSAuxGeometry = 0x10,
  };

  enum ClipLimit : std::uint32_t { kClipLimitMemory = 0 };

  /// A clipping plane of a stage as read back: the side the normal points
  /// to stays; `mark` is 0 for an ordinary plane, 1 for the front and 2 for
  /// the back clipping plane.
  struct ClipPlane {
    ZaGePoint3d origin{0.0, 0.0, 0.0};
    ZaGeVector3d normal{0.0, 0.0, 0.0};
    std::int32_t mark = 0;
    ExClip::TolOverride clipTolerance;
    ExClip::TolOverride sectionTolerance;
  };

  using ZaGiOrthoClipper::get;
  using ZaGiOrthoClipper::set;

  /// Replaces all stages by one stage of one contour and Z limits.
  virtual void set(bool bInverted, std::uint32_t nPoints, const ZaGePoint2d* points, bool bClipLowerZ,
                   double dLowerZ, bool bClipUpperZ, double dUpperZ) = 0;
  virtual void get(bool& bInverted, ZaArray<ZaGePoint2d, ZaMemoryAllocator<ZaGePoint2d>>& points, bool& bClipLowerZ,
                   double& dLowerZ, bool& bClipUpperZ, double& dUpperZ) const = 0;
  virtual bool isEmpty() const = 0;
  virtual bool isInverted() const = 0;
  virtual bool isSingleClipStage() const = 0;
  virtual bool isEmptyClipSet() const = 0;
  virtual void enableAnalyticCurvesClipping(bool bEnable) = 0;
  virtual bool isAnalyticCurvesClippingEnabled() const = 0;
  virtual void enable() = 0;
  virtual void disable() = 0;
  virtual bool enabled() const = 0;
  /// Only `kClipLimitMemory`; other limits throw ZaError(eInvalidIndex).
  virtual void setLimit(ClipLimit clipLimit, std::uint32_t nLimit) = 0;
  virtual std::uint32_t getLimit(ClipLimit clipLimit) const = 0;
  /// Pushes a stage of 2D contours: `counts` holds `nCounts` point counts
  /// (signed for `kCCClassifyBySign`); a two-point contour is the rectangle
  /// its points span, shorter ones are ignored. Each of the `nPlanes`
  /// planes keeps the side its normal points to. `pXform`, when given,
  /// carries contours and planes into the clipper's coordinates.
  virtual void pushClipStage(std::uint32_t nCounts, const std::int32_t* counts, std::uint32_t nPoints,
                             const ZaGePoint2d* points, std::uint32_t flags, CountsClassify classify,
                             const ZaGeMatrix3d* pXform, std::uint32_t nPlanes, const ZaGePoint3d* planeOrigins,
                             const ZaGeVector3d* planeNormals) = 0;
  /// Pushes a stage from a drawing clip boundary: its points as one
  /// contour (two points: a rectangle), its back and front clipping as
  /// planes. The abstract boundary is not read yet.
  virtual void pushClipStage(const ZaGiClipBoundary* pBoundary, const ZaGiAbstractClipBoundary* pClipInfo,
                             const ZaGeMatrix3d* pXform) = 0;
  /// False when there is no stage.
  virtual bool popClipStage() = 0;
  virtual void clearClipping(bool bClearAll = false) = 0;
  virtual std::uint32_t numClipStages() const = 0;
  /// Stage indices at or past `numClipStages` throw ZaError(eInvalidIndex).
  virtual void enableClipStage(std::uint32_t nStage, bool bEnable) = 0;
  virtual bool isClipStageEnabled(std::uint32_t nStage) const = 0;
  /// 8 when something was cut, 16 when everything was outside, 0 otherwise.
  virtual std::uint32_t clipStatus() const = 0;
  virtual void clearClipStatus() = 0;
  /// 1 visible, 0 partly visible, -1 invisible.
  virtual int checkPointVisibility(const ZaGePoint3d& pt) const = 0;
  virtual int checkExtentsVisibility(const ZaGeExtents3d& extents) const = 0;
  virtual void setSkipExtentsCheck(bool bSet) = 0;
  virtual void setTextsNoClip(bool bSet) = 0;
  /// The section endpoint; `pExt` (may be null) is told, before each group
  /// of sections, which stage output they belong to.
  virtual ZaGiConveyorOutput& sectionOutput(ZaGiMultipleClippedOutputExt* pExt) = 0;
  /// The cutting endpoint: what cutting stages remove, while attached.
  virtual ZaGiConveyorOutput& cuttingOutput(ZaGiMultipleClippedOutputExt* pExt) = 0;
  /// Emits the collected sections to the section endpoint and releases
  /// them (all of them with `bClearData`).
  virtual void flushSection(bool bClosed, bool bOpened, bool bClearData) = 0;
  /// Starts the clip engine's log into `pStream` (kept, never owned or
  /// closed; nothing when null or a log is active).
  virtual void enableLogging(ZaStreamBuf* pStream) = 0;
  virtual void disableLogging() = 0;
  virtual bool isLoggingEnabled() const = 0;
};
