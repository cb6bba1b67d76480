// The view protocol of viewports: `ZaDbAbstractViewportData` extends the
// abstract-view protocol with what viewports carry beyond a camera (the
// link to a graphics view), and `ZaDbAbstractViewportDataForDbViewport`
// reads and writes a viewport entity through it, so that a graphics view
// can be set up from a viewport without knowing its class.
#pragma once

#include "database/viewport/ZaAbstractViewPE.h"
#include "database/object/ZaCmColor.h"

class ZaGiToneOperatorParameters;
class ZaGsView;

/// The view protocol of objects that keep a viewport's settings. Every
/// operation takes the object first; the protocol holds no state.
class ZaDbAbstractViewportData : public ZaAbstractViewPE {
 public:
  ZA_DECLARE_MEMBERS(ZaDbAbstractViewportData);
  /// Every object of this protocol has a view offset.
  bool hasViewOffset(const ZaRxObject*) const override { return true; }
  virtual ZaGsView* gsView(const ZaRxObject* view) const = 0;
  virtual void setGsView(ZaRxObject* view, ZaGsView* gsView) const = 0;
  /// Copies the drawing aids (UCS per viewport and follow, UCS icon, circle
  /// sides, snap, grid) and the lighting (brightness, contrast, ambient
  /// colour) of `source`, read through its own protocol, into `destination`.
  /// Throws ZaError_NotThatKindOfClass when `source` has no such protocol.
  virtual void setProps(ZaRxObject* destination, const ZaRxObject* source) const;
  /// For a graphics view that plots: the render mode and visual style of
  /// the source's shade plot (hidden lines plot as kHidden); false when
  /// the view does not plot, the source has no plot data or plots as
  /// shown.
  bool applyPlotSettings(ZaRxObject* view, const ZaRxObject* source) const override;
  /// The id standing for `id` in the object's database: the id itself when
  /// it is of that database; for a visual style of another drawing the
  /// same-named style of the object's database (null when it has none);
  /// null otherwise. ZaError_NotThatKindOfClass for an object that is not
  /// a database object.
  ZaDbStub* compatibleCopyObject(const ZaRxObject* view, ZaDbStub* id) const override;
  // Settings only some viewports keep (ZaDbAbstractViewportDataSlots.cpp):
  // the answers of an object without them, whose setters change nothing.
  virtual bool isUcsSavedWithViewport(const ZaRxObject* view) const;
  virtual void setUcsPerViewport(ZaRxObject* view, bool on) const;
  virtual bool isUcsFollowModeOn(const ZaRxObject* view) const;
  virtual void setUcsFollowModeOn(ZaRxObject* view, bool on) const;
  virtual unsigned short circleSides(const ZaRxObject* view) const;
  virtual void setCircleSides(ZaRxObject* view, unsigned short sides) const;
  virtual bool isGridOn(const ZaRxObject* view) const;
  virtual void setGridOn(ZaRxObject* view, bool on) const;
  virtual ZaGeVector2d gridIncrement(const ZaRxObject* view) const;
  virtual void setGridIncrement(ZaRxObject* view, const ZaGeVector2d& spacing) const;
  virtual bool isGridBoundToLimits(const ZaRxObject* view) const;
  virtual void setGridBoundToLimits(ZaRxObject* view, bool on) const;
  virtual bool isGridAdaptive(const ZaRxObject* view) const;
  virtual void setGridAdaptive(ZaRxObject* view, bool on) const;
  virtual bool isGridSubdivisionRestricted(const ZaRxObject* view) const;
  virtual void setGridSubdivisionRestricted(ZaRxObject* view, bool on) const;
  virtual bool isGridFollow(const ZaRxObject* view) const;
  virtual void setGridFollow(ZaRxObject* view, bool on) const;
  virtual short gridMajor(const ZaRxObject* view) const;
  virtual void setGridMajor(ZaRxObject* view, short count) const;
  virtual bool isUcsIconVisible(const ZaRxObject* view) const;
  virtual void setUcsIconVisible(ZaRxObject* view, bool on) const;
  virtual bool isUcsIconAtOrigin(const ZaRxObject* view) const;
  virtual void setUcsIconAtOrigin(ZaRxObject* view, bool on) const;
  virtual bool isSnapOn(const ZaRxObject* view) const;
  virtual void setSnapOn(ZaRxObject* view, bool on) const;
  virtual bool isSnapIsometric(const ZaRxObject* view) const;
  virtual void setSnapIsometric(ZaRxObject* view, bool on) const;
  virtual double snapAngle(const ZaRxObject* view) const;
  virtual void setSnapAngle(ZaRxObject* view, double angle) const;
  virtual ZaGePoint2d snapBase(const ZaRxObject* view) const;
  virtual void setSnapBase(ZaRxObject* view, const ZaGePoint2d& base) const;
  virtual ZaGeVector2d snapIncrement(const ZaRxObject* view) const;
  virtual void setSnapIncrement(ZaRxObject* view, const ZaGeVector2d& spacing) const;
  virtual short snapIsoPair(const ZaRxObject* view) const;
  virtual void setSnapIsoPair(ZaRxObject* view, short pair) const;
  virtual double brightness(const ZaRxObject* view) const;
  virtual void setBrightness(ZaRxObject* view, double brightness) const;
  virtual double contrast(const ZaRxObject* view) const;
  virtual void setContrast(ZaRxObject* view, double contrast) const;
  virtual ZaCmColor ambientLightColor(const ZaRxObject* view) const;
  virtual void setAmbientLightColor(ZaRxObject* view, const ZaCmColor& color) const;
  virtual ZaDbStub* sunId(const ZaRxObject* view) const;
  /// Makes `sun` the object's sun and answers its id; null and nothing
  /// changed for an object without one.
  virtual ZaDbStub* setSun(ZaRxObject* view, ZaRxObject* sun) const;
  /// The view-cube display setting (NAVVCUBEDISPLAY) kept in the object's
  /// "ACAD_NAV_VCDISPLAY" extended data: 3 without it.
  virtual int navvcubedisplay(const ZaRxObject* view) const;
  /// eOutOfRange outside 0..3; the object must be open for write.
  virtual ZaResult setNavvcubedisplay(ZaRxObject* view, int value) const;
  /// The tone-operator parameters in the object's xrecords
  /// (ZaDbToneOperators.h); setting needs the object open for write.
  virtual void toneOperatorParameters(const ZaRxObject* view, ZaGiToneOperatorParameters& params) const;
  virtual void setToneOperatorParameters(ZaRxObject* view, const ZaGiToneOperatorParameters& params) const;
};

/// The view protocol of `ZaDbViewport`. Objects that are no viewport throw
/// ZaError_NotThatKindOfClass; errors of the viewport's setters pass
/// through (a field height that stays 0 fails at the view height, after
/// direction and target were written). Setters open a viewport that is
/// open for read for write for the call.
class ZaDbAbstractViewportDataForDbViewport : public ZaDbAbstractViewportData {
 public:
  ZA_DECLARE_MEMBERS(ZaDbAbstractViewportDataForDbViewport);

  ZaGePoint3d target(const ZaRxObject* view) const override;
  /// A stored zero direction reads as +Z.
  ZaGeVector3d direction(const ZaRxObject* view) const override;
  ZaGeVector3d upVector(const ZaRxObject* view) const override;
  double fieldWidth(const ZaRxObject* view) const override;
  double fieldHeight(const ZaRxObject* view) const override;
  bool isPerspective(const ZaRxObject* view) const override;
  ZaGeVector2d viewOffset(const ZaRxObject* view) const override;
  double viewTwist(const ZaRxObject* view) const override;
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
  void frozenLayers(const ZaRxObject* view, ZaArray<ZaDbStub*>& layerIds) const override;
  /// The list replaces the old one; an empty list thaws every layer.
  void setFrozenLayers(ZaRxObject* view, const ZaArray<ZaDbStub*>& layerIds) const override;
  bool hasUcs(const ZaRxObject*) const override { return true; }
  ZaDbStub* ucsName(const ZaRxObject* view) const override;
  void getUcs(const ZaRxObject* view, ZaGePoint3d& origin, ZaGeVector3d& xAxis, ZaGeVector3d& yAxis) const override;
  void setUcs(ZaRxObject* view, const ZaGePoint3d& origin, const ZaGeVector3d& xAxis,
              const ZaGeVector3d& yAxis) const override;
  /// The viewport's orthographic UCS of the drawing's base UCS and its
  /// named UCS; true once the viewport took it (its errors pass through).
  bool setUcs(ZaRxObject* view, ZaDb::OrthographicView orthoView, ZaRxObject* database) const override;
  bool setUcs(ZaRxObject* view, ZaDbStub* ucsId) const override;
  /// The stored orthographic type of a viewport that keeps its own UCS,
  /// whether or not its base is the drawing's now; none otherwise.
  ZaDb::OrthographicView orthoUcs(const ZaRxObject* view, ZaRxObject* database) const override;
  using ZaAbstractViewPE::setUcs;
  double elevation(const ZaRxObject* view) const override;
  void setElevation(ZaRxObject* view, double elevation) const override;
  /// What the viewport shows (paper space for the overall viewport, else
  /// model space), measured through the graphics system; without a result
  /// the layout's extents. Always true.
  bool viewExtents(const ZaRxObject* view, ZaGeBoundBlock3d& extents) const override;
  /// The view extents (or the caller's when `filled`); the overall viewport
  /// adds the paper rectangles of the layout's other viewports.
  bool plotExtents(const ZaRxObject* view, ZaGeBoundBlock3d& extents, bool filled, bool filledValid,
                   const ZaGeMatrix3d* worldToEye) const override;
  /// The sheet's own viewport plots with its layout (opened with
  /// `forWrite`), the others with themselves; null outside a block.
  ZaRxObjectPtr plotDataObject(const ZaRxObject* view, bool forWrite) const override;
  /// The id of the viewport's annotation scale entry (its unique
  /// identifier); null without a scale and for a null object.
  ZaDbStub* annotationScale(const ZaRxObject* view) const override;
  ZaGsView* gsView(const ZaRxObject* view) const override;
  void setGsView(ZaRxObject* view, ZaGsView* gsView) const override;
  // Drawing aids and lighting of the viewport (ZaDbViewportViewAids.cpp).
  bool isUcsSavedWithViewport(const ZaRxObject* view) const override;
  void setUcsPerViewport(ZaRxObject* view, bool value) const override;
  bool isUcsFollowModeOn(const ZaRxObject* view) const override;
  void setUcsFollowModeOn(ZaRxObject* view, bool value) const override;
  bool isUcsIconVisible(const ZaRxObject* view) const override;
  void setUcsIconVisible(ZaRxObject* view, bool value) const override;
  bool isUcsIconAtOrigin(const ZaRxObject* view) const override;
  void setUcsIconAtOrigin(ZaRxObject* view, bool value) const override;
  unsigned short circleSides(const ZaRxObject* view) const override;
  void setCircleSides(ZaRxObject* view, unsigned short value) const override;
  bool isSnapOn(const ZaRxObject* view) const override;
  void setSnapOn(ZaRxObject* view, bool value) const override;
  bool isSnapIsometric(const ZaRxObject* view) const override;
  void setSnapIsometric(ZaRxObject* view, bool value) const override;
  double snapAngle(const ZaRxObject* view) const override;
  void setSnapAngle(ZaRxObject* view, double value) const override;
  ZaGePoint2d snapBase(const ZaRxObject* view) const override;
  void setSnapBase(ZaRxObject* view, const ZaGePoint2d& value) const override;
  ZaGeVector2d snapIncrement(const ZaRxObject* view) const override;
  void setSnapIncrement(ZaRxObject* view, const ZaGeVector2d& value) const override;
  short snapIsoPair(const ZaRxObject* view) const override;
  void setSnapIsoPair(ZaRxObject* view, short value) const override;
  bool isGridOn(const ZaRxObject* view) const override;
  void setGridOn(ZaRxObject* view, bool value) const override;
  ZaGeVector2d gridIncrement(const ZaRxObject* view) const override;
  void setGridIncrement(ZaRxObject* view, const ZaGeVector2d& value) const override;
  bool isGridBoundToLimits(const ZaRxObject* view) const override;
  void setGridBoundToLimits(ZaRxObject* view, bool value) const override;
  bool isGridAdaptive(const ZaRxObject* view) const override;
  void setGridAdaptive(ZaRxObject* view, bool value) const override;
  bool isGridSubdivisionRestricted(const ZaRxObject* view) const override;
  void setGridSubdivisionRestricted(ZaRxObject* view, bool value) const override;
  bool isGridFollow(const ZaRxObject* view) const override;
  void setGridFollow(ZaRxObject* view, bool value) const override;
  short gridMajor(const ZaRxObject* view) const override;
  void setGridMajor(ZaRxObject* view, short value) const override;
  double brightness(const ZaRxObject* view) const override;
  void setBrightness(ZaRxObject* view, double value) const override;
  double contrast(const ZaRxObject* view) const override;
  void setContrast(ZaRxObject* view, double value) const override;
  ZaCmColor ambientLightColor(const ZaRxObject* view) const override;
  void setAmbientLightColor(ZaRxObject* view, const ZaCmColor& value) const override;
  ZaDbStub* sunId(const ZaRxObject* view) const override;
  /// The viewport's `setSun` with `sun` when it is a sun, else with none.
  ZaDbStub* setSun(ZaRxObject* view, ZaRxObject* sun) const override;
};

/// Registers the two protocol classes and attaches the viewport's
/// implementation to `ZaDbViewport` under both protocols; the second
/// detaches and unregisters them.
void zaDbRegisterViewportViewPE();
void zaDbUnregisterViewportViewPE();

class ZaDbObjectId;
class ZaDbViewport;

/// The extents of `drawableId` in a temporary graphics view set up like the
/// view-protocol object `object` (eye coordinates); `worldToEye` receives
/// the view's matrix. Throws ZaError(eNoDatabase) for an object outside a
/// database; false when nothing was measured, also while the graphics
/// system is not loaded (`worldToEye` left as it was then).
bool zadbAbstractViewportDataViewExtents(const ZaRxObject* object, ZaGeBoundBlock3d& extents,
                                         ZaGeMatrix3d& worldToEye, const ZaDbObjectId& drawableId);
/// The same for a viewport entity: the paper-space block for the overall
/// viewport, else the model-space block.
bool zadbAbstractViewportDataForDbViewportViewExtents(const ZaDbViewport* viewport, ZaGeBoundBlock3d& extents,
                                                      ZaGeMatrix3d& worldToEye);
/// The geometric extents of the viewport's layout (the model layout for a
/// floating viewport) transformed by `worldToEye`; unchanged when the
/// layout has none.
void zadbAbstractViewportDataForDbViewportSetLimits(const ZaDbViewport* viewport, ZaGeBoundBlock3d& extents,
                                                   const ZaGeMatrix3d& worldToEye);
/// When `candidate` is the overall viewport of its layout, adds the paper
/// rectangles of the layout's other viewports (those visible or on),
/// transformed by `worldToEye` (else `view`'s of `object`), to `extents`;
/// `valid` tells whether `extents` holds anything. False when the layout
/// does not open, true otherwise.
bool zadbExtendPlotExtentsForOverallViewport(const ZaAbstractViewPE* view, const ZaRxObject* object,
                                             const ZaRxObject* candidate, ZaGeBoundBlock3d& extents, bool& valid,
                                             const ZaGeMatrix3d* worldToEye);
