// The view protocol of named view and tiled viewport records: the camera,
// rendering and UCS answers both record kinds share, a named view's fixed
// answers for the settings it does not keep, and a tiled viewport's
// corners, drawing aids and UCS that falls back to the drawing's.
#pragma once

#include "database/viewport/ZaDbViewportViewPE.h"

/// The answers common to view and tiled viewport records. Objects of
/// another class throw ZaError_NotThatKindOfClass. Setters open a record
/// that is open for read for write for the call (not the UCS-by-id one).
class ZaDbAbstractViewportDataForAbstractViewTabRec : public ZaDbAbstractViewportData {
 public:
  ZA_DECLARE_MEMBERS(ZaDbAbstractViewportDataForAbstractViewTabRec);

  /// The view centre in the view plane moved by the stored view centre.
  ZaGePoint3d target(const ZaRxObject* view) const override;
  /// A zero stored direction reads as +Z.
  ZaGeVector3d direction(const ZaRxObject* view) const override;
  ZaGeVector3d upVector(const ZaRxObject* view) const override;
  double fieldWidth(const ZaRxObject* view) const override;
  double fieldHeight(const ZaRxObject* view) const override;
  bool isPerspective(const ZaRxObject* view) const override;
  ZaGeVector2d viewOffset(const ZaRxObject* view) const override;
  double viewTwist(const ZaRxObject* view) const override;
  /// Keeps the record's aspect ratio when only one field size is given.
  void setView(ZaRxObject* view, const ZaGePoint3d& target, const ZaGeVector3d& direction,
               const ZaGeVector3d& upVector, double fieldWidth, double fieldHeight, bool isPerspective,
               const ZaGeVector2d& viewOffset) const override;
  using ZaAbstractViewPE::setView;
  void setLensLength(ZaRxObject* view, double lensLength) const override;
  double lensLength(const ZaRxObject* view) const override;
  bool isFrontClipOn(const ZaRxObject* view) const override;
  void setFrontClipOn(ZaRxObject* view, bool on) const override;
  bool isBackClipOn(const ZaRxObject* view) const override;
  void setBackClipOn(ZaRxObject* view, bool on) const override;
  bool isFrontClipAtEyeOn(const ZaRxObject* view) const override;
  void setFrontClipAtEyeOn(ZaRxObject* view, bool on) const override;
  double frontClipDistance(const ZaRxObject* view) const override;
  void setFrontClipDistance(ZaRxObject* view, double distance) const override;
  double backClipDistance(const ZaRxObject* view) const override;
  void setBackClipDistance(ZaRxObject* view, double distance) const override;
  void setRenderMode(ZaRxObject* view, ZaDb::RenderMode mode) const override;
  ZaDb::RenderMode renderMode(const ZaRxObject* view) const override;
  void setVisualStyle(ZaRxObject* view, ZaDbStub* visualStyleId) const override;
  ZaDbStub* visualStyle(const ZaRxObject* view) const override;
  void setBackground(ZaRxObject* view, ZaDbStub* backgroundId) const override;
  ZaDbStub* background(const ZaRxObject* view) const override;
  bool isDefaultLightingOn(const ZaRxObject* view) const override;
  void setDefaultLightingOn(ZaRxObject* view, bool on) const override;
  ZaGiViewportTraits::DefaultLightingType defaultLightingType(const ZaRxObject* view) const override;
  void setDefaultLightingType(ZaRxObject* view, ZaGiViewportTraits::DefaultLightingType type) const override;
  bool hasUcs(const ZaRxObject*) const override { return true; }
  /// The record's orthographic type against `database`, else 0.
  ZaDb::OrthographicView orthoUcs(const ZaRxObject* view, ZaRxObject* database) const override;
  bool setUcs(ZaRxObject* view, ZaDb::OrthographicView orthoView, ZaRxObject* database) const override;
  ZaDbStub* ucsName(const ZaRxObject* view) const override;
  /// Needs the record open for write.
  bool setUcs(ZaRxObject* view, ZaDbStub* ucsId) const override;
  void getUcs(const ZaRxObject* view, ZaGePoint3d& origin, ZaGeVector3d& xAxis, ZaGeVector3d& yAxis) const override;
  void setUcs(ZaRxObject* view, const ZaGePoint3d& origin, const ZaGeVector3d& xAxis,
              const ZaGeVector3d& yAxis) const override;
  using ZaAbstractViewPE::setUcs;
  double elevation(const ZaRxObject* view) const override;
  void setElevation(ZaRxObject* view, double elevation) const override;
  double brightness(const ZaRxObject* view) const override;
  void setBrightness(ZaRxObject* view, double brightness) const override;
  double contrast(const ZaRxObject* view) const override;
  void setContrast(ZaRxObject* view, double contrast) const override;
  ZaCmColor ambientLightColor(const ZaRxObject* view) const override;
  void setAmbientLightColor(ZaRxObject* view, const ZaCmColor& color) const override;
  ZaDbStub* sunId(const ZaRxObject* view) const override;
};

/// A named view: its UCS only when saved with it; no extents, graphics
/// view, snap, grid or icon settings (the protocol's fixed answers).
class ZaDbAbstractViewportDataForDbViewTabRec : public ZaDbAbstractViewportDataForAbstractViewTabRec {
 public:
  ZA_DECLARE_MEMBERS(ZaDbAbstractViewportDataForDbViewTabRec);

  bool hasUcs(const ZaRxObject* view) const override;
  bool viewExtents(const ZaRxObject* view, ZaGeBoundBlock3d& extents) const override;
  bool isUcsSavedWithViewport(const ZaRxObject* view) const override;
  /// Off drops the view's UCS (record open for write); on does nothing.
  void setUcsPerViewport(ZaRxObject* view, bool on) const override;
  ZaGsView* gsView(const ZaRxObject*) const override { return nullptr; }
  void setGsView(ZaRxObject*, ZaGsView*) const override {}
};

/// A tiled viewport record. Without a UCS of its own (and in a database)
/// it shows the drawing's model-space UCS and elevation.
class ZaDbAbstractViewportDataForDbVpTabRec : public ZaDbAbstractViewportDataForAbstractViewTabRec {
 public:
  ZA_DECLARE_MEMBERS(ZaDbAbstractViewportDataForDbVpTabRec);

  ZaGePoint2d lowerLeftCorner(const ZaRxObject* view) const override;
  ZaGePoint2d upperRightCorner(const ZaRxObject* view) const override;
  void setViewport(ZaRxObject* view, const ZaGePoint2d& lowerLeft, const ZaGePoint2d& upperRight) const override;
  bool hasViewport(const ZaRxObject*) const override { return true; }
  bool hasUcs(const ZaRxObject*) const override { return true; }
  ZaDbStub* ucsName(const ZaRxObject* view) const override;
  void getUcs(const ZaRxObject* view, ZaGePoint3d& origin, ZaGeVector3d& xAxis, ZaGeVector3d& yAxis) const override;
  double elevation(const ZaRxObject* view) const override;
  using ZaDbAbstractViewportDataForAbstractViewTabRec::orthoUcs;
  /// 0 without a UCS of its own, else the type the record reports.
  ZaDb::OrthographicView orthoUcs(const ZaRxObject* view) const;
  /// Model space through the viewport, else the drawing limits seen
  /// through it; false when the limits are one point.
  bool viewExtents(const ZaRxObject* view, ZaGeBoundBlock3d& extents) const override;
  /// The model layout; eNoDatabase outside a database.
  ZaRxObjectPtr plotDataObject(const ZaRxObject* view, bool forWrite) const override;
  bool isUcsSavedWithViewport(const ZaRxObject* view) const override;
  void setUcsPerViewport(ZaRxObject* view, bool on) const override;
  bool isUcsFollowModeOn(const ZaRxObject* view) const override;
  void setUcsFollowModeOn(ZaRxObject* view, bool on) const override;
  unsigned short circleSides(const ZaRxObject* view) const override;
  void setCircleSides(ZaRxObject* view, unsigned short sides) const override;
  bool isGridOn(const ZaRxObject* view) const override;
  void setGridOn(ZaRxObject* view, bool on) const override;
  ZaGeVector2d gridIncrement(const ZaRxObject* view) const override;
  void setGridIncrement(ZaRxObject* view, const ZaGeVector2d& spacing) const override;
  bool isGridBoundToLimits(const ZaRxObject* view) const override;
  void setGridBoundToLimits(ZaRxObject* view, bool on) const override;
  bool isGridAdaptive(const ZaRxObject* view) const override;
  void setGridAdaptive(ZaRxObject* view, bool on) const override;
  bool isGridSubdivisionRestricted(const ZaRxObject* view) const override;
  void setGridSubdivisionRestricted(ZaRxObject* view, bool on) const override;
  bool isGridFollow(const ZaRxObject* view) const override;
  void setGridFollow(ZaRxObject* view, bool on) const override;
  short gridMajor(const ZaRxObject* view) const override;
  void setGridMajor(ZaRxObject* view, short count) const override;
  bool isUcsIconVisible(const ZaRxObject* view) const override;
  void setUcsIconVisible(ZaRxObject* view, bool on) const override;
  bool isUcsIconAtOrigin(const ZaRxObject* view) const override;
  void setUcsIconAtOrigin(ZaRxObject* view, bool on) const override;
  bool isSnapOn(const ZaRxObject* view) const override;
  void setSnapOn(ZaRxObject* view, bool on) const override;
  bool isSnapIsometric(const ZaRxObject* view) const override;
  void setSnapIsometric(ZaRxObject* view, bool on) const override;
  double snapAngle(const ZaRxObject* view) const override;
  void setSnapAngle(ZaRxObject* view, double angle) const override;
  ZaGePoint2d snapBase(const ZaRxObject* view) const override;
  void setSnapBase(ZaRxObject* view, const ZaGePoint2d& base) const override;
  ZaGeVector2d snapIncrement(const ZaRxObject* view) const override;
  void setSnapIncrement(ZaRxObject* view, const ZaGeVector2d& spacing) const override;
  short snapIsoPair(const ZaRxObject* view) const override;
  void setSnapIsoPair(ZaRxObject* view, short pair) const override;
  ZaGsView* gsView(const ZaRxObject* view) const override;
  void setGsView(ZaRxObject* view, ZaGsView* gsView) const override;
};

/// A bound block whose edges all lie along coordinate axes (or are zero)
/// marked as a box again; any other stays a parallelepiped.
void zaDbSetToBoxOrtho(ZaGeBoundBlock3d& block);

/// Registers the three classes and attaches the view record's and the
/// viewport record's implementations to their record classes under both
/// view protocols; the second detaches and unregisters them.
void zaDbRegisterViewRecordViewPE();
void zaDbUnregisterViewRecordViewPE();
