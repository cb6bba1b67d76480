// The paper-space viewport entity ("VIEWPORT"): a window on a paper sheet
// (centre, width, height in paper units) that shows a model-space view
// (target, direction, view centre, view height, twist, lens, clipping), with
// the settings that travel with that view (UCS, snap and grid, frozen
// layers, render and shade-plot modes, lighting, clip entity).
//
// A DXF record becomes a viewport like this:
//
//   0 VIEWPORT ... 100 AcDbViewport   10 5.5  20 4.25  30 0   40 10  41 7.5
//   68 1  69 2  12 3  22 4  17 0 27 0 37 0  45 15  51 0  90 32864  341 2F
//
// gives a viewport centred at (5.5, 4.25) of 10 x 7.5 paper units, second
// in its layout, on, showing 15 drawing units high around model point
// (3, 4), with layer 2F frozen in it (status 32864 = 0x8060).
#pragma once

#include <cstdint>

#include "runtime/base/ZaArray.h"
#include "database/object/ZaCmColor.h"
#include "database/entity/ZaDbEntity.h"
#include "database/sysvars/ZaDbHeaderTypes.h"
#include "database/viewport/ZaDbViewportViewInfo.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGeVector2d.h"

class ZaDbXrefObjectId;
class ZaGsView;
class ZaGiToneOperatorParameters;
class ZaAuditInfo;
class ZaResBuf;
class ZaDbAnnotationScale;
class ZaDbSun;
namespace zadb_mview {
struct Record;
}
class ZaDbViewport;

using ZaDbObjectIdArray = ZaArray<ZaDbObjectId>;

/// Record of a viewport: the entity data, the view record, then the
/// viewport's own fields. Status bits are those of DXF group 90.
class ZaDbViewportImpl : public ZaDbEntityImpl, public ZaViInfo {
 public:
  enum Status : std::uint32_t {
    kPerspective = 0x1,
    kFrontClip = 0x2,
    kBackClip = 0x4,
    kUcsFollow = 0x8,
    kFrontClipNotAtEye = 0x10,
    kUcsIcon = 0x20,
    kUcsAtOrigin = 0x40,
    kFastZoom = 0x80,
    kSnapOn = 0x100,
    kGridOn = 0x200,
    kSnapIso = 0x400,
    kHiddenInPlot = 0x800,
    kZoomLocking = 0x4000,
    kAlways = 0x8000,
    kNonRectClip = 0x10000,
    kOff = 0x20000,
    kGridBeyondLimits = 0x40000,
    kGridAdaptive = 0x80000,
    kGridSubdivisionAllowed = 0x100000,
    kGridFollow = 0x200000,
  };
  static constexpr std::uint32_t kDefaultStatus = 0x88060;

  ZaDbViewportImpl();
  static ZaDbViewportImpl* getImpl(const ZaDbViewport* viewport);
  /// The viewport's record in the VX table (older DWG files).
  ZaDbObjectId vxTableRecordId() const { return m_vxTableRecordId; }
  static void setVxTableRecordId(ZaDbViewport* viewport, const ZaDbObjectId& id);

  bool bit(std::uint32_t mask) const { return (m_status & mask) != 0; }
  void setBit(std::uint32_t mask, bool value) { m_status = value ? m_status | mask : m_status & ~mask; }
  bool isOff() const { return bit(kOff); }
  void setOff(bool value) { setBit(kOff, value); }
  bool getFrontClipAtEye() const { return !bit(kFrontClipNotAtEye); }
  void setFrontClipAtEye(bool value) { setBit(kFrontClipNotAtEye, !value); }
  // One getter and setter per status bit, without open checks.
  bool getPerspective() const { return bit(kPerspective); }
  void setPerspective(bool value) { setBit(kPerspective, value); }
  bool getBackClip() const { return bit(kBackClip); }
  void setBackClip(bool value) { setBit(kBackClip, value); }
  bool getFrontClip() const { return bit(kFrontClip); }
  void setFrontClip(bool value) { setBit(kFrontClip, value); }
  bool getUcsFollow() const { return bit(kUcsFollow); }
  void setUcsFollow(bool value) { setBit(kUcsFollow, value); }
  bool getUcsIcon() const { return bit(kUcsIcon); }
  void setUcsIcon(bool value) { setBit(kUcsIcon, value); }
  bool isUcsAtOrigin() const { return bit(kUcsAtOrigin); }
  void setUcsAtOrigin(bool value) { setBit(kUcsAtOrigin, value); }
  bool isFastZoom() const { return bit(kFastZoom); }
  void setFastZoom(bool value) { setBit(kFastZoom, value); }
  bool isSnapOn() const { return bit(kSnapOn); }
  void setSnapOn(bool value) { setBit(kSnapOn, value); }
  bool isGridOn() const { return bit(kGridOn); }
  void setGridOn(bool value) { setBit(kGridOn, value); }
  bool isSnapStyleIso() const { return bit(kSnapIso); }
  void setSnapStyleIso(bool value) { setBit(kSnapIso, value); }
  bool isHiddenInPlot() const { return bit(kHiddenInPlot); }
  void setHiddenInPlot(bool value) { setBit(kHiddenInPlot, value); }
  bool getZoomLocking() const { return bit(kZoomLocking); }
  void setZoomLocking(bool value) { setBit(kZoomLocking, value); }
  bool getAlways() const { return bit(kAlways); }
  void setAlways(bool value) { setBit(kAlways, value); }
  bool isNonRectClip() const { return bit(kNonRectClip); }
  void setNonRectClip(bool value) { setBit(kNonRectClip, value); }

  /// The viewport's 1-based position in its layout's viewport list (the
  /// overall viewport is 1); -1 when unlisted, and -1 for a switched-off
  /// floating viewport unless `checkLayout`.
  std::int16_t number(bool checkLayout) const;
  /// DXF group 68: 0 when off, else the rank among the viewports that are
  /// on in the layout's activity order (-1 beyond MAXACTVP).
  std::int16_t statusField() const;
  /// Whether this is the first viewport of its paper layout's list.
  bool isOverallVport() const;
  /// The layout of the block `ownerId`; null when the block does not open.
  static ZaDbObjectId layoutId(const ZaDbObjectId& ownerId);
  /// Paper-space UCS and PELEVATION from the viewport (repairing an invalid
  /// overall viewport first); a changed UCS is copied into the layout.
  static void syncPs(ZaDbViewport* viewport, bool unused);
  /// Model-space UCS and ELEVATION from the viewport; unless `noReaim`, a
  /// changed UCS re-aims the unlocked UCS-following floating viewports.
  static void syncMs(ZaDbViewport* viewport, bool noReaim);
  /// What makes an overall viewport invalid: 1 a view that is not a plan
  /// view (direction +Z, no twist), 2 a render mode, 4 perspective; 0 for
  /// null or for any other viewport.
  static int isOverallInvalid(const ZaDbViewport* viewport);
  /// Repairs those parts through the setters (open for write).
  static void fixOverallParams(ZaDbViewport* viewport, int bits);
  /// Repairs a view object (anything with the view protocol) that shows
  /// the overall viewport: a plan view of the stored target moved by the
  /// view centre, parallel, and render mode 0, for the bits that need it.
  /// Nothing for a null view or a valid viewport.
  static void fixOverallParams(ZaRxObject* view, const ZaDbViewport* viewport);
  /// A null visual style becomes the "2dWireframe" entry of the database's
  /// visual styles; a drawing without them leaves it null.
  static void defaultVisualStyle(ZaDbViewport* viewport, ZaDbDatabase* db);

  // ----- The MVIEW record of R14 and older files -----
  /// A new chain: 1001 "ACAD" and the MVIEW record of the stored fields;
  /// frozen layers that open as layer records by handle or by name.
  ZaSmartPtr<ZaResBuf> getZevuMviewXdata(bool handles) const;
  /// The stored extended data with the MVIEW record merged in when `include`.
  ZaSmartPtr<ZaResBuf> prepareXDataResBuf(bool include, const ZaString& appName, bool handles) const;
  /// Queries of "ACAD" (any case) or of all applications show the record.
  ZaSmartPtr<ZaResBuf> xData(const ZaString& appName, bool handles) const override;
  /// A record in the chain is applied to the fields and not stored; a
  /// malformed one is dropped with everything after it.
  void setXData(const ZaResBuf* chain, bool handles, std::uint16_t maxBlockBytes, bool appAsId,
                bool throwOnOverflow) override;
  /// The result-buffer filer always gets extended data: the stored data
  /// with the MVIEW record (layers by handle); other filers the stored.
  void dxfOutXData(ZaDbDxfFiler* filer) override;
  bool hasXData(ZaDb::DwgVersion version, ZaDb::FilerType type) const override;
  /// Writes the items in order by the kind of their codes (a layer item by
  /// the name of the layer its handle names, or not at all); the first
  /// item of another kind ends the writing.
  static void dxfOutXdataResBuf(ZaDbDxfFiler* filer, const ZaResBuf* chain);
  /// R14 and older: the MVIEW record joins the stored "ACAD" data.
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  /// A stored MVIEW record is applied through the setters and removed.
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  using ZaDbEntityImpl::composeForLoad;

  /// Checks sizes, snap increments, the saved UCS, the clip flag and the
  /// frozen layers (ids that name no layer are dropped when fixing).
  void audit(ZaAuditInfo* info) override;

  ZaDbObjectId m_headerId;
  ZaDbObjectId m_vxTableRecordId;
  ZaGePoint3d m_centerPoint;
  double m_width = 0.0;
  double m_height = 0.0;
  ZaGePoint2d m_snapBase;
  ZaGeVector2d m_snapIncrement{0.5, 0.5};
  ZaGeVector2d m_gridIncrement{0.0, 0.0};
  double m_snapAngle = 0.0;
  std::uint16_t m_circleSides = 100;
  ZaDbObjectIdArray m_frozenLayers;
  ZaDbObjectId m_clipEntityId;
  std::uint32_t m_status = kDefaultStatus;
  ZaString m_plotStyleSheet;
  ZaString m_effectivePlotStyleSheet;
  bool m_ucsPerViewport = true;
  bool m_ucsFlag74 = false;
  std::int16_t m_snapIsoPair = 0;
  std::int16_t m_loadedStatus = -1;
  std::int16_t m_loadedNumber = -1;
  std::int16_t m_shadePlot = 0;
  bool m_pendingAddToLayout = false;
  ZaGsView* m_gsView = nullptr;

 private:
  /// The record's values into the stored fields (no setter rules); the
  /// frozen layers are replaced unless the ids are in flux.
  void applyMview(const zadb_mview::Record& record, bool handles);
  int auditSizes(ZaAuditInfo* info, bool fix);
  int auditSnap(ZaAuditInfo* info, bool fix);
  int auditUcs(ZaAuditInfo* info, bool fix);
  int auditFrozenLayers(bool fix);
};

/// A paper-space viewport. Getters need read access and setters write
/// access; sizes below 1e-50 and non-positive scales throw
/// ZaError(eInvalidInput) and keep the old value.
class ZaDbViewport : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(ZaDbViewport);
  ZaDbViewport();

  enum ShadePlotType { kAsDisplayed = 0, kWireframe = 1, kHidden = 2, kRendered = 3, kVisualStyle = 4, kRenderPreset = 5 };
  enum StandardScaleType {
    kScaleToFit, kCustomScale, k1_1, k1_2, k1_4, k1_5, k1_8, k1_10, k1_16, k1_20, k1_30, k1_40, k1_50, k1_100,
    k2_1, k4_1, k8_1, k10_1, k100_1, k1_128in_1ft, k1_64in_1ft, k1_32in_1ft, k1_16in_1ft, k3_32in_1ft,
    k1_8in_1ft, k3_16in_1ft, k1_4in_1ft, k3_8in_1ft, k1_2in_1ft, k3_4in_1ft, k1in_1ft, k1and1_2in_1ft,
    k3in_1ft, k6in_1ft, k1ft_1ft
  };

  // ----- Placement on paper -----
  ZaGePoint3d centerPoint() const;
  void setCenterPoint(const ZaGePoint3d& p);
  double width() const;
  void setWidth(double w);
  double height() const;
  void setHeight(double h);

  // ----- The model-space view -----
  ZaGePoint3d viewTarget() const;
  void setViewTarget(const ZaGePoint3d& p);
  ZaGeVector3d viewDirection() const;
  void setViewDirection(const ZaGeVector3d& v);
  double viewHeight() const;
  void setViewHeight(double h);
  ZaGePoint2d viewCenter() const;
  void setViewCenter(const ZaGePoint2d& p);
  double twistAngle() const;
  void setTwistAngle(double a);
  double lensLength() const;
  void setLensLength(double l);
  double frontClipDistance() const;
  void setFrontClipDistance(double d);
  double backClipDistance() const;
  void setBackClipDistance(double d);

  // ----- Status word flags -----
  bool isPerspectiveOn() const;
  void setPerspectiveOn();
  void setPerspectiveOff();
  bool isFrontClipOn() const;
  void setFrontClipOn();
  void setFrontClipOff();
  bool isBackClipOn() const;
  void setBackClipOn();
  void setBackClipOff();
  bool isFrontClipAtEyeOn() const;
  void setFrontClipAtEyeOn();
  void setFrontClipAtEyeOff();
  bool isUcsFollowModeOn() const;
  void setUcsFollowModeOn();
  void setUcsFollowModeOff();
  bool isUcsIconVisible() const;
  void setUcsIconVisible();
  void setUcsIconInvisible();
  bool isUcsIconAtOrigin() const;
  void setUcsIconAtOrigin();
  void setUcsIconAtCorner();
  bool isFastZoomOn() const;
  void setFastZoomOn();
  void setFastZoomOff();
  bool isSnapOn() const;
  void setSnapOn();
  void setSnapOff();
  bool isGridOn() const;
  void setGridOn();
  void setGridOff();
  bool isSnapIsometric() const;
  void setSnapIsometric();
  void setSnapStandard();
  bool hiddenLinesRemoved() const;
  void removeHiddenLines();
  void showHiddenLines();
  bool isLocked() const;
  void setLocked();
  void setUnlocked();
  /// The always flag; `setTransparent` and `setOpaque` change nothing.
  bool isTransparent() const;
  void setTransparent();
  void setOpaque();
  bool isNonRectClipOn() const;
  void setNonRectClipOn();
  void setNonRectClipOff();
  bool isGridBoundToLimits() const;
  void setGridBoundToLimits(bool value);
  bool isGridAdaptive() const;
  void setGridAdaptive(bool value);
  bool isGridSubdivisionRestricted() const;
  void setGridSubdivisionRestricted(bool value);
  bool isGridFollow() const;
  void setGridFollow(bool value);
  /// On and not switched off.
  bool isOn() const;
  /// The number in the layout (DXF group 69); -1 for a floating viewport
  /// that is off.
  std::int16_t number() const;
  /// Clears the off bit; a viewport its layout does not list yet is marked
  /// to be added at its next close. Nothing happens when it is on.
  void setOn();
  /// Sets the off bit; nothing happens when it is off.
  void setOff();
  /// Throws ZaError(eNotImplementedYet) after the read check.
  void updateDisplay() const;

  // ----- Drawing aids -----
  std::uint16_t circleSides() const;
  void setCircleSides(std::uint16_t n);
  double snapAngle() const;
  void setSnapAngle(double a);
  ZaGePoint2d snapBasePoint() const;
  void setSnapBasePoint(const ZaGePoint2d& p);
  ZaGeVector2d snapIncrement() const;
  /// A component below 1e-13 drops the call silently.
  void setSnapIncrement(const ZaGeVector2d& v);
  std::int16_t snapIsoPair() const;
  void setSnapIsoPair(std::int16_t pair);
  ZaGeVector2d gridIncrement() const;
  void setGridIncrement(const ZaGeVector2d& v);
  std::uint16_t gridMajor() const;
  void setGridMajor(std::uint16_t n);

  // ----- Frozen layers -----
  bool isLayerFrozenInViewport(const ZaDbObjectId& layer) const;
  /// Appends the ids of the list whose objects are not erased.
  void getFrozenLayerList(ZaDbObjectIdArray& out) const;
  /// Appends the ids the list does not hold yet, in the given order.
  void freezeLayersInViewport(const ZaDbObjectIdArray& layers);
  void thawLayersInViewport(const ZaDbObjectIdArray& layers);
  void thawAllLayersInViewport();

  // ----- Plot, shading, clip -----
  ZaString plotStyleSheet() const;
  void setPlotStyleSheet(const ZaString& name);
  ZaString effectivePlotStyleSheet() const;
  ZaDbObjectId nonRectClipEntityId() const;
  void setNonRectClipEntityId(const ZaDbObjectId& id);
  /// Refits the viewport to the clip entity's extents: the sheet rectangle
  /// becomes the extents, and a parallel view keeps showing the same model
  /// area per paper unit. Nothing while the database loads; eInvalidInput
  /// for a viewport with one side of zero length.
  void applyClipBoundary(const ZaDbEntity* clipEntity);
  // ----- View associations (xrecord "ASDK_XREC_VIEWS") -----
  /// The model view: a view record, possibly of an external reference.
  /// ZaError(eInvalidObjectId) for an invalid id; eInvalidXrefObjectId or
  /// eUnableToSetViewAssociation when it is no view record.
  void setModelView(const ZaDbXrefObjectId& view);
  /// Null without one; ZaError(eUnableToGetViewAssociation) when the flag
  /// is set but the value is missing.
  ZaDbXrefObjectId getModelView() const;
  void removeModelView();
  /// Applies the model view to this viewport; result codes only.
  ZaResult syncModelView();
  /// A view record (ZaError(eInvalidObjectId) otherwise).
  void setSheetView(const ZaDbObjectId& id);
  ZaDbObjectId getSheetView() const;
  void removeSheetView();
  /// A block reference (ZaError(eInvalidObjectId) otherwise).
  void setLabelBlock(ZaDbObjectId id);
  ZaDbObjectId getLabelBlock() const;
  void removeLabelBlock();

  /// The clip entity changed: the viewport is refitted (not while undoing).
  void modified(const ZaDbObject* object) override;
  /// The clip entity erased or unerased: the viewport follows.
  void erased(const ZaDbObject* object, bool erasing) override;
  ZaDb::RenderMode renderMode() const;
  /// A mode above 6 is stored as 0.
  void setRenderMode(ZaDb::RenderMode mode);
  ShadePlotType shadePlot() const;
  ZaResult setShadePlot(ShadePlotType type);
  ZaResult setShadePlot(ShadePlotType type, const ZaDbObjectId& id);
  ZaDbObjectId shadePlotId() const;
  /// Whether the viewport plots as wireframe: by its shade plot object
  /// when it names one (see zadbShadePlotDrawsWireframe), else when its
  /// render mode is 2D optimized or wireframe. `plotAsRaster` is the
  /// opposite.
  bool plotWireframe() const;
  bool plotAsRaster() const;
  ZaDbObjectId background() const;
  void setBackground(const ZaDbObjectId& id);
  ZaDbObjectId visualStyle() const;
  /// The full visual style of a viewport is its view's; the face and edge
  /// styles are the entity's own.
  ZaResult setVisualStyle(const ZaDbObjectId& id, VisualStyleType type = kFullVisualStyle,
                          bool doSubents = true) override;
  bool isDefaultLightingOn() const;
  void setDefaultLightingOn(bool on);
  std::uint8_t defaultLightingType() const;
  void setDefaultLightingType(std::uint8_t type);
  double brightness() const;
  void setBrightness(double b);
  double contrast() const;
  void setContrast(double c);
  ZaCmColor ambientLightColor() const;
  void setAmbientLightColor(const ZaCmColor& c);
  ZaDbObjectId sunId() const;
  /// Adds `sun` to the viewport's database, owned by the viewport, as its
  /// sun and answers the new id (null for a null sun, which leaves the
  /// viewport without one). eNoDatabase for a viewport outside a
  /// database; eAlreadyInDb for a sun that is in one already. The sun it
  /// replaces, when the viewport owned it, is erased.
  ZaDbObjectId setSun(ZaDbSun* sun);
  /// Tone-operator parameters kept in the viewport's extension dictionary.
  void toneOperatorParameters(ZaGiToneOperatorParameters& params) const;
  void setToneOperatorParameters(const ZaGiToneOperatorParameters& params);

  // ----- UCS -----
  void getUcs(ZaGePoint3d& origin, ZaGeVector3d& xAxis, ZaGeVector3d& yAxis) const;
  /// Normalises both axes; axes that are not perpendicular throw
  /// ZaError(eInvalidAxis) and change nothing.
  void setUcs(const ZaGePoint3d& origin, const ZaGeVector3d& xAxis, const ZaGeVector3d& yAxis);
  /// The orthographic UCS `view` of the drawing's base UCS: the paper-space
  /// base (PUCSBASE) for the sheet's own viewport, the model-space base
  /// (UCSBASE) for the others. `db` serves only a viewport outside a
  /// database. eNoDatabase without one, eInvalidInput for a view outside
  /// top..right; the UCS is unchanged then (src/ZaDbViewportUcs.cpp).
  void setUcs(ZaDb::OrthographicView view, const ZaDbDatabase* db);
  /// The origin and axes of a UCS record, which becomes the UCS's name. An
  /// id that does not open (erased included) throws, another class throws
  /// ZaError_NotThatKindOfClass; the UCS is unchanged then.
  void setUcs(const ZaDbObjectId& ucsId);
  /// `view` receives the stored orthographic type; true when it is top to
  /// right and was taken from the base UCS the drawing has now.
  bool isUcsOrthographic(ZaDb::OrthographicView& view, const ZaDbDatabase* db) const;
  void setUcsToWorld();
  ZaDbObjectId ucsName() const;
  double elevation() const;
  void setElevation(double e);
  bool isUcsSavedWithViewport() const;
  void setUcsPerViewport(bool value);

  // ----- Scales -----
  /// a / b that never overflows: 0 when a is exactly 0; a / b when b is
  /// not 0 and the binary exponents differ by at most 996; else 1e300,
  /// negative when exactly one of a and b is negative.
  static double safeDivide(double a, double b);
  /// Height over view height through safeDivide.
  double customScale() const;
  void setCustomScale(double scale);
  /// The first standard scale equal to the ratio; kCustomScale for none.
  StandardScaleType standardScale() const;
  /// Types 2 to 34 set the view height; 0 zooms to the extents; 1 changes
  /// nothing; any other value throws ZaError(eInvalidInput).
  void setStandardScale(StandardScaleType type);
  /// Fits the view to what it shows, with a margin factor of 1.02, through
  /// the viewport's view protocol.
  void zoomExtents();

  // ----- Annotation scale -----
  /// The context of the database's annotation-scale collection named like
  /// the scale list entry of the viewport's annotation scale record (a
  /// context of its own bound to the entry when the collection lacks the
  /// name); null without a database or record.
  ZaSmartPtr<ZaDbAnnotationScale> annotationScale() const;
  /// The first scale list entry of the scale's name becomes the viewport's
  /// annotation scale and the annotation-scale reactors are told;
  /// eInvalidInput when the list has no such name. The same name again
  /// changes nothing and tells no one.
  ZaResult setAnnotationScale(const ZaDbAnnotationScale* scale);

  // ----- Graphics link and transforms -----
  ZaGsView* gsView() const;
  void setGsView(ZaGsView* view);
  /// Model-space world to paper-space world through this viewport's view:
  /// a similarity that takes the view centre to the centre point, model +Y
  /// of the twisted view upwards, scaled by height over view height.
  ZaGeMatrix3d msWcsToPsWcs() const;

  // ----- Explode (src/ZaDbViewportExplode.cpp) -----
  /// What the viewport shows of model space as paper-space entities, cut
  /// by its boundary, without the layers frozen in it; entities of the
  /// `ignoreClipping` classes that the boundary cuts stay whole.
  /// eCannotExplodeEntity for a viewport outside a database and for the
  /// overall viewport; eNotImplementedYet without the entities module.
  ZaResult explodeGeometry(ZaArray<ZaRxObjectPtr>& pieces) const;
  ZaResult explodeGeometry(ZaArray<ZaRxObjectPtr>& pieces, const ZaArray<ZaRxClass*>& ignoreClipping) const;
  /// Model-space world to the eye frame of the view (target at the origin,
  /// the view direction along +Z, the twisted up vector along +Y).
  ZaGeMatrix3d worldToEye() const;

  // ----- Filing -----
  /// The overall viewport of the active layout cannot be erased
  /// (eCannotBeErasedByCaller); erasing removes the layers' overrides of
  /// the viewport.
  ZaResult subErase(bool erasing) override;
  /// Outside loading, in a paper block: a new viewport joins its layout;
  /// a modified active viewport synchronises the UCS; the clip entity
  /// follows the erase state; a new viewport gets the "2dWireframe" style.
  void subClose() override;

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  ZaResult dxfInFields_R12(ZaDbDxfFiler* filer) override;
  void dxfOutFields_R12(ZaDbDxfFiler* filer) const override;

 protected:
  /// Snap and grid increments of the database's measurement and the
  /// default visual style; throws ZaError(eNoDatabase) without a database.
  void subSetDatabaseDefaults(ZaDbDatabase* db, bool) override;
  /// Only uniformly scaled orthogonal transforms (eCannotScaleNonUniformly).
  ZaResult subGetTransformedCopy(const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& copy) const override;
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
  /// The entity's attributes; viewport traits also get the visual style,
  /// sun, background, default lighting, ambient colour, brightness and
  /// contrast, a render settings shade plot and the tone operators
  /// (src/ZaDbViewportTraits.cpp).
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override;
  ZaResult subGetGeomExtents(ZaGeExtents3d& extents) const override;
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;

 private:
  ZaDbViewportImpl* vpImpl() const { return static_cast<ZaDbViewportImpl*>(entityImpl()); }
  void setStatusBit(std::uint32_t mask, bool value);
  void eraseReplacedSun(const ZaDbObjectId& replaced);
  bool dxfInItem(ZaDbDxfFiler* filer, int code);
  bool dxfInViewItem(ZaDbDxfFiler* filer, int code);
  bool dxfInSettingItem(ZaDbDxfFiler* filer, int code);
  void dxfOutView(ZaDbDxfFiler* filer) const;
  void dxfOutSettings(ZaDbDxfFiler* filer) const;
  void dwgOutView(ZaDbDwgFiler* filer) const;
  void dwgInView(ZaDbDwgFiler* filer);
  void dwgOutLighting(ZaDbDwgFiler* filer) const;
  void dwgInLighting(ZaDbDwgFiler* filer);
  /// The entity header id when owned by the paper-space block, else null.
  ZaDbObjectId filedHeaderId() const;
  void afterDxfRead(ZaDbDxfFiler* filer);
};

/// The scale of a standard type (2 to 34); 0 for the others.
double zaDbViewportStandardScale(int type);

/// Saving for versions that keep no per-scale visibility (above R12 DWG or
/// R14 up to R2013, save fidelity on): a viewport with an annotation scale,
/// other than the overall one, freezes every layer that stands for another
/// annotation scale. Layers already frozen are not added twice.
void zaDbFreezeAnnoScaleLayers(ZaDbViewport* viewport, ZaDb::SaveType saveType, ZaDb::DwgVersion version);
