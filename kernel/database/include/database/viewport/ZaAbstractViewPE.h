// The protocol extension that reads and changes every object showing a view
// of the model (viewports, viewport records, named views, graphics views)
// in one way, with the algorithms all kinds share.
#pragma once

#include "runtime/gi/GiTraits.h"
#include "runtime/rx/RxClass.h"
#include "runtime/base/ZaArray.h"
#include "database/sysvars/ZaDbHeaderTypes.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector2d.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaDbStub;
class ZaGeBoundBlock3d;

/// Registered as "ZaAbstractViewPE"; implementations are static singletons
/// registered on the view objects' classes. Every operation takes the view
/// object first. Target, direction (target to eye), up vector, field size
/// in drawing units, lens length and view offset follow the conventions of
/// the eye coordinate system: origin at the target, Z the direction, Y the
/// up vector, X = Y x Z.
class ZaAbstractViewPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaAbstractViewPE);

  /// (0, 0), (1, 1), nothing and false: no viewport rectangle.
  virtual ZaGePoint2d lowerLeftCorner(const ZaRxObject* view) const;
  virtual ZaGePoint2d upperRightCorner(const ZaRxObject* view) const;
  virtual void setViewport(ZaRxObject* view, const ZaGePoint2d& lowerLeft, const ZaGePoint2d& upperRight) const;
  virtual bool hasViewport(const ZaRxObject* view) const;
  virtual ZaGePoint3d target(const ZaRxObject* view) const = 0;
  virtual ZaGeVector3d direction(const ZaRxObject* view) const = 0;
  virtual ZaGeVector3d upVector(const ZaRxObject* view) const = 0;
  virtual double fieldWidth(const ZaRxObject* view) const = 0;
  virtual double fieldHeight(const ZaRxObject* view) const = 0;
  virtual bool isPerspective(const ZaRxObject* view) const = 0;
  /// (0, 0) and false: no view offset.
  virtual ZaGeVector2d viewOffset(const ZaRxObject* view) const;
  virtual bool hasViewOffset(const ZaRxObject* view) const;
  virtual double viewTwist(const ZaRxObject* view) const = 0;
  virtual void setView(ZaRxObject* view, const ZaGePoint3d& target, const ZaGeVector3d& direction,
                       const ZaGeVector3d& upVector, double fieldWidth, double fieldHeight, bool isPerspective,
                       const ZaGeVector2d& viewOffset) const = 0;
  virtual void setLensLength(ZaRxObject* view, double lensLength) const = 0;
  virtual double lensLength(const ZaRxObject* view) const = 0;
  virtual bool isFrontClipOn(const ZaRxObject* view) const = 0;
  virtual void setFrontClipOn(ZaRxObject* view, bool on) const = 0;
  virtual bool isBackClipOn(const ZaRxObject* view) const = 0;
  virtual void setBackClipOn(ZaRxObject* view, bool on) const = 0;
  virtual bool isFrontClipAtEyeOn(const ZaRxObject* view) const = 0;
  virtual void setFrontClipAtEyeOn(ZaRxObject* view, bool on) const = 0;
  virtual double frontClipDistance(const ZaRxObject* view) const = 0;
  virtual void setFrontClipDistance(ZaRxObject* view, double distance) const = 0;
  virtual double backClipDistance(const ZaRxObject* view) const = 0;
  virtual void setBackClipDistance(ZaRxObject* view, double distance) const = 0;
  virtual void setRenderMode(ZaRxObject* view, ZaDb::RenderMode mode) const = 0;
  virtual ZaDb::RenderMode renderMode(const ZaRxObject* view) const = 0;
  virtual void setVisualStyle(ZaRxObject* view, ZaDbStub* visualStyleId) const = 0;
  virtual ZaDbStub* visualStyle(const ZaRxObject* view) const = 0;
  virtual void setBackground(ZaRxObject* view, ZaDbStub* backgroundId) const = 0;
  virtual ZaDbStub* background(const ZaRxObject* view) const = 0;
  /// True, nothing, two distant lights, nothing.
  virtual bool isDefaultLightingOn(const ZaRxObject* view) const;
  virtual void setDefaultLightingOn(ZaRxObject* view, bool on) const;
  virtual ZaGiViewportTraits::DefaultLightingType defaultLightingType(const ZaRxObject* view) const;
  virtual void setDefaultLightingType(ZaRxObject* view, ZaGiViewportTraits::DefaultLightingType type) const;
  /// Leaves the array, nothing.
  virtual void frozenLayers(const ZaRxObject* view, ZaArray<ZaDbStub*>& layerIds) const;
  virtual void setFrozenLayers(ZaRxObject* view, const ZaArray<ZaDbStub*>& layerIds) const;
  /// Copies the whole view of `source` (which must carry this extension,
  /// else ZaError_NotThatKindOfClass before any change) into `view`.
  virtual void setView(ZaRxObject* view, const ZaRxObject* source) const;
  /// No UCS: false, non-orthographic, false, null, false, the world axes,
  /// nothing, elevation 0, nothing, nothing.
  virtual bool hasUcs(const ZaRxObject* view) const;
  virtual ZaDb::OrthographicView orthoUcs(const ZaRxObject* view, ZaRxObject* database) const;
  virtual bool setUcs(ZaRxObject* view, ZaDb::OrthographicView orthoView, ZaRxObject* database) const;
  virtual ZaDbStub* ucsName(const ZaRxObject* view) const;
  virtual bool setUcs(ZaRxObject* view, ZaDbStub* ucsId) const;
  virtual void getUcs(const ZaRxObject* view, ZaGePoint3d& origin, ZaGeVector3d& xAxis, ZaGeVector3d& yAxis) const;
  virtual void setUcs(ZaRxObject* view, const ZaGePoint3d& origin, const ZaGeVector3d& xAxis,
                      const ZaGeVector3d& yAxis) const;
  virtual double elevation(const ZaRxObject* view) const;
  virtual void setElevation(ZaRxObject* view, double elevation) const;
  virtual void setUcs(ZaRxObject* view, const ZaRxObject* source) const;
  /// The extents of what the view shows, in its eye coordinates.
  virtual bool viewExtents(const ZaRxObject* view, ZaGeBoundBlock3d& extents) const = 0;
  /// The block as filled by the caller when `filled`, else viewExtents.
  virtual bool plotExtents(const ZaRxObject* view, ZaGeBoundBlock3d& extents, bool filled, bool filledValid,
                           const ZaGeMatrix3d* worldToEye) const;
  /// Fits the view to `extents` (eye coordinates; the view's own when null);
  /// `factor` scales the field of a parallel view. False without extents
  /// or when the field would be empty; nothing is changed then.
  virtual bool zoomExtents(ZaRxObject* view, const ZaGeBoundBlock3d* extents, double factor = 1.0) const;
  virtual ZaGeMatrix3d worldToEye(const ZaRxObject* view) const;
  virtual ZaGeMatrix3d eyeToWorld(const ZaRxObject* view) const;
  /// False, null, false, null, null.
  virtual bool isPlotting(const ZaRxObject* view) const;
  virtual ZaRxObjectPtr plotDataObject(const ZaRxObject* view, bool create) const;
  virtual bool applyPlotSettings(ZaRxObject* view, const ZaRxObject* source) const;
  virtual ZaDbStub* annotationScale(const ZaRxObject* view) const;
  virtual ZaDbStub* compatibleCopyObject(const ZaRxObject* view, ZaDbStub* id) const;

 private:
  bool zoomParallel(const ZaRxObject* view, const ZaGeBoundBlock3d& extents, double factor, ZaGePoint3d& target,
                    double& width, double& height) const;
  void zoomPerspective(ZaRxObject* view, const ZaGeBoundBlock3d& extents, ZaGePoint3d& target, double& width,
                       double& height) const;
  void copyRendering(ZaRxObject* view, const ZaAbstractViewPE& source, const ZaRxObject* sourceView) const;
  ZaGeVector2d copiedOffset(const ZaRxObject* view, const ZaAbstractViewPE& source, const ZaRxObject* sourceView) const;
};
