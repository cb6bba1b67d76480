// The abstract-view protocol of graphics views: code that sets up, zooms,
// copies and plots views treats a graphics view like a drawing viewport.
#pragma once

#include "database/viewport/ZaAbstractViewPE.h"

/// Registered on `ZaGsView` under `ZaAbstractViewPE` by the graphics-system
/// module. Lens, clipping, render mode, visual style, background and
/// default lighting are the view implementation's (`ZaGsViewImpl`); view
/// extents are a vectorize view's.
class ZaAbstractViewPeForGsView : public ZaAbstractViewPE {
 public:
  ZA_DECLARE_MEMBERS(ZaAbstractViewPeForGsView);

  ZaGePoint2d lowerLeftCorner(const ZaRxObject* view) const override;
  ZaGePoint2d upperRightCorner(const ZaRxObject* view) const override;
  void setViewport(ZaRxObject* view, const ZaGePoint2d& lowerLeft, const ZaGePoint2d& upperRight) const override;
  bool hasViewport(const ZaRxObject*) const override { return true; }
  ZaGePoint3d target(const ZaRxObject* view) const override;
  ZaGeVector3d direction(const ZaRxObject* view) const override;
  ZaGeVector3d upVector(const ZaRxObject* view) const override;
  double fieldWidth(const ZaRxObject* view) const override;
  double fieldHeight(const ZaRxObject* view) const override;
  bool isPerspective(const ZaRxObject* view) const override;
  double viewTwist(const ZaRxObject* view) const override;
  /// The eye is target + direction, pulled in to 1e-7 of the target's depth
  /// when the direction is tiny against it. The view offset is not used.
  void setView(ZaRxObject* view, const ZaGePoint3d& target, const ZaGeVector3d& direction,
               const ZaGeVector3d& upVector, double fieldWidth, double fieldHeight, bool isPerspective,
               const ZaGeVector2d& viewOffset) const override;
  void setLensLength(ZaRxObject* view, double lensLength) const override;
  double lensLength(const ZaRxObject* view) const override;
  bool isFrontClipOn(const ZaRxObject* view) const override;
  void setFrontClipOn(ZaRxObject* view, bool on) const override;
  bool isBackClipOn(const ZaRxObject* view) const override;
  void setBackClipOn(ZaRxObject* view, bool on) const override;
  bool isFrontClipAtEyeOn(const ZaRxObject*) const override { return false; }
  void setFrontClipAtEyeOn(ZaRxObject*, bool) const override {}
  double frontClipDistance(const ZaRxObject* view) const override;
  void setFrontClipDistance(ZaRxObject* view, double distance) const override;
  double backClipDistance(const ZaRxObject* view) const override;
  void setBackClipDistance(ZaRxObject* view, double distance) const override;
  /// Modes 0 to 6; others leave the view as it is.
  void setRenderMode(ZaRxObject* view, ZaDb::RenderMode mode) const override;
  /// 1 to 6 as they are, anything else 0.
  ZaDb::RenderMode renderMode(const ZaRxObject* view) const override;
  void setVisualStyle(ZaRxObject* view, ZaDbStub* visualStyleId) const override;
  ZaDbStub* visualStyle(const ZaRxObject* view) const override;
  void setBackground(ZaRxObject* view, ZaDbStub* backgroundId) const override;
  ZaDbStub* background(const ZaRxObject* view) const override;
  bool isDefaultLightingOn(const ZaRxObject* view) const override;
  void setDefaultLightingOn(ZaRxObject* view, bool on) const override;
  /// A user-defined type becomes two distant lights both ways.
  ZaGiViewportTraits::DefaultLightingType defaultLightingType(const ZaRxObject* view) const override;
  void setDefaultLightingType(ZaRxObject* view, ZaGiViewportTraits::DefaultLightingType type) const override;
  /// Thaws every layer, then freezes those of the array.
  void setFrozenLayers(ZaRxObject* view, const ZaArray<ZaDbStub*>& layerIds) const override;
  /// The common copy; a source clipping at its eye puts the front plane at
  /// its eye's distance.
  void setView(ZaRxObject* view, const ZaRxObject* source) const override;
  bool viewExtents(const ZaRxObject* view, ZaGeBoundBlock3d& extents) const override;
  bool plotExtents(const ZaRxObject* view, ZaGeBoundBlock3d& extents, bool filled, bool filledValid,
                   const ZaGeMatrix3d* worldToEye) const override;
  ZaGeMatrix3d worldToEye(const ZaRxObject* view) const override;
  bool isPlotting(const ZaRxObject* view) const override;
  /// Only from a source that is no graphics view, through its own protocol.
  bool applyPlotSettings(ZaRxObject* view, const ZaRxObject* source) const override;
  ZaDbStub* compatibleCopyObject(const ZaRxObject* view, ZaDbStub* id) const override;
};

/// Registers the class and attaches its one instance to `ZaGsView` when
/// both classes it joins are registered; `zagsDetachAbstractViewPE` undoes
/// what was done.
void zagsAttachAbstractViewPE();
void zagsDetachAbstractViewPE();
