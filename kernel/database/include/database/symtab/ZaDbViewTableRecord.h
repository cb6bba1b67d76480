// Named views: the abstract view record that views and tiled viewports
// share (camera, UCS, render and lighting settings) and the view record.
#pragma once

#include "runtime/gi/GiTraits.h"
#include "database/objects/ZaDbFields.h"
#include "database/sysvars/ZaDbHeaderTypes.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/viewport/ZaDbViewportViewInfo.h"

class ZaDbDatabase;

/// Record of the view fields common to views and tiled viewports.
class ZaDbAbstractViewTableRecordImpl : public ZaDbSymbolTableRecordImpl {
 public:
  ZaViInfo m_view;
  double m_viewWidth = 1.0;
  bool m_ucsSavedWithViewport = false;
  /// The record's audit, the view fields (`ZaViInfo::auditViInfo`) and a
  /// view width not above 0 (set to 1 when fixing).
  void audit(ZaAuditInfo* info) override;
  virtual bool isModelView() const { return true; }
  virtual bool isViewTableRecord() const { return false; }
  bool isUcsSavedWithViewport() const { return m_ucsSavedWithViewport; }
  void setUcsSavedWithViewport(bool on) { m_ucsSavedWithViewport = on; }
  /// No check: the record's `setWidth` refuses negative widths.
  void setViewWidth(double width) { m_viewWidth = width; }
  /// Named views keep their UCS; tiled viewports are left alone.
  void enableUcsSavedWithViewportForDbViewTableRecord() {
    if (isViewTableRecord()) m_ucsSavedWithViewport = true;
  }
};

/// The origin and axes of the orthographic UCS `view` of model space
/// (paper space) from the drawing's base UCS. eNoDatabase without a
/// database, eInvalidInput for a view outside top..right.
void zadbUCSBASE(const ZaDbDatabase* db, ZaDb::OrthographicView view, ZaGePoint3d& origin, ZaGeVector3d& xAxis,
                 ZaGeVector3d& yAxis);
void zadbPUCSBASE(const ZaDbDatabase* db, ZaDb::OrthographicView view, ZaGePoint3d& origin, ZaGeVector3d& xAxis,
                  ZaGeVector3d& yAxis);

/// The base of view and tiled viewport records.
class ZaDbAbstractViewTableRecord : public ZaDbSymbolTableRecord {
 public:
  ZA_DECLARE_MEMBERS(ZaDbAbstractViewTableRecord);
  ZaDbAbstractViewTableRecord();

  ZaGePoint2d centerPoint() const;
  void setCenterPoint(const ZaGePoint2d& point);
  double height() const;
  void setHeight(double height);
  double width() const;
  void setWidth(double width);
  ZaGePoint3d target() const;
  void setTarget(const ZaGePoint3d& target);
  ZaGeVector3d viewDirection() const;
  void setViewDirection(const ZaGeVector3d& direction);
  double lensLength() const;
  void setLensLength(double length);
  /// A mode above 6 is stored as 0.
  void setRenderMode(int mode);
  ZaDb::RenderMode renderMode() const;
  // ----- Camera, rendering and UCS (ZaDbAbstractViewTableRecordAccess.cpp) -----
  double viewTwist() const;
  void setViewTwist(double angle);
  double frontClipDistance() const;
  void setFrontClipDistance(double distance);
  double backClipDistance() const;
  void setBackClipDistance(double distance);
  bool perspectiveEnabled() const;
  void setPerspectiveEnabled(bool on);
  bool frontClipEnabled() const;
  void setFrontClipEnabled(bool on);
  bool backClipEnabled() const;
  void setBackClipEnabled(bool on);
  bool frontClipAtEye() const;
  void setFrontClipAtEye(bool on);
  double elevation() const;
  void setElevation(double elevation);
  ZaDbObjectId background() const;
  void setBackground(const ZaDbObjectId& id);
  ZaDbObjectId visualStyle() const;
  void setVisualStyle(const ZaDbObjectId& id);
  bool isDefaultLightingOn() const;
  void setDefaultLightingOn(bool on);
  ZaGiViewportTraits::DefaultLightingType defaultLightingType() const;
  void setDefaultLightingType(ZaGiViewportTraits::DefaultLightingType type);
  double brightness() const;
  void setBrightness(double brightness);
  double contrast() const;
  void setContrast(double contrast);
  ZaCmColor ambientLightColor() const;
  void setAmbientLightColor(const ZaCmColor& color);
  ZaDbObjectId sunId() const;
  /// Tone-operator parameters kept in the record's extension dictionary.
  void toneOperatorParameters(ZaGiToneOperatorParameters& params) const;
  void setToneOperatorParameters(const ZaGiToneOperatorParameters& params);
  /// Throws eBadUCS for a named view whose UCS is not saved with it.
  void getUcs(ZaGePoint3d& origin, ZaGeVector3d& xAxis, ZaGeVector3d& yAxis) const;
  /// Null for a named view whose UCS is not saved with it.
  ZaDbObjectId ucsName() const;
  /// Axes normalised; eInvalidAxis when they are not perpendicular. Clears
  /// the named and base UCS and the orthographic type.
  void setUcs(const ZaGePoint3d& origin, const ZaGeVector3d& xAxis, const ZaGeVector3d& yAxis);
  /// The orthographic UCS of `view` from the base UCS of the record's
  /// database (of `db` only for a record outside any database).
  void setUcs(ZaDb::OrthographicView view, const ZaDbDatabase* db);
  /// The UCS of a UCS table record, kept as the named UCS.
  void setUcs(const ZaDbObjectId& ucsId);
  void setUcsToWorld();
  /// Writes the stored orthographic type; true when it is 1 to 6 and the
  /// record's base UCS is that of the database's space.
  bool isUcsOrthographic(ZaDb::OrthographicView& view, const ZaDbDatabase* db) const;
  /// Takes the UCS-saved flag and the view width beyond the record copy.
  void copyFrom(const ZaRxObject* source) override;

  /// The DWG form after the record base's, in file order: view height and
  /// width, then the camera, clipping, render mode (after R14) and
  /// lighting (after R2004) fields.
  template <class Self, class V>
  static void dwgFields(Self& r, V& v);
  /// Record fields, view height and width, then the camera, clipping,
  /// render mode (after R14) and lighting (after R2004) fields.
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;

  ZaDbAbstractViewTableRecordImpl* viewImpl() const {
    return static_cast<ZaDbAbstractViewTableRecordImpl*>(ZaDbSystemInternals::getImpl(this));
  }

 protected:
  explicit ZaDbAbstractViewTableRecord(ZaDbAbstractViewTableRecordImpl* impl);
};

/// Record of a named view; flag bit 1 marks a paper-space view.
class ZaDbViewTableRecordImpl : public ZaDbAbstractViewTableRecordImpl {
 public:
  bool m_cameraPlottable = false;
  ZaDbObjectId m_liveSectionId;
  /// The camera object that mirrors the view; never filed.
  ZaDbObjectId m_cameraId;
  /// The record's audit, then a paper-space view's lens other than 50
  /// (set to 50 when fixing).
  void audit(ZaAuditInfo* info) override;
  bool isModelView() const override { return !testFlag(1); }
  bool isViewTableRecord() const override { return true; }
  /// DWG saves of R2004 and older keep the fields those versions lack in
  /// the round-trip xrecord (ZaDbViewTableRecordXData.cpp).
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  /// Takes the kept fields back out of the round-trip xrecord, then gives
  /// the view the visual style of its render mode.
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  using ZaDbAbstractViewTableRecordImpl::composeForLoad;
  /// Takes back the fields kept in the round-trip record and drops what
  /// is left of it.
  void takeRoundTripRecord(ZaDbObject* object, ZaDb::DwgVersion version);
};

/// A named view.
class ZaDbViewTableRecord : public ZaDbAbstractViewTableRecord {
 public:
  ZA_DECLARE_MEMBERS(ZaDbViewTableRecord);
  ZaDbViewTableRecord();

  bool isPaperspaceView() const;
  void setIsPaperspaceView(bool paper);
  bool isUcsAssociatedToView() const;
  void disassociateUcsFromView();
  bool isCameraPlottable() const;
  void setIsCameraPlottable(bool plottable);
  ZaDbObjectId liveSection() const;
  void setLiveSection(const ZaDbObjectId& id);
  ZaDbObjectId camera() const;
  void setCamera(const ZaDbObjectId& id);
  // ----- View information and thumbnail (ZaDbViewTableRecordXData.cpp) -----
  ZaString getCategoryName() const;
  void setCategoryName(const ZaString& name);
  ZaString getLayerState() const;
  /// An empty name clears the layer state.
  void setLayerState(const ZaString& name);
  ZaDbObjectId getLayout() const;
  /// A null id clears the layout.
  void setLayout(const ZaDbObjectId& layout);
  bool isViewAssociatedToViewport() const;
  void setViewAssociatedToViewport(bool associated);
  void getThumbnail(ZaBinaryData& data) const;
  /// Chunks of at most 127 bytes; empty data clears the thumbnail.
  void setThumbnail(const ZaBinaryData& data);
  /// R12 DXF: name and flags, 40, 10, 41, 11, 12, 42 (50 for paper
  /// space), 43, 44, 50 and 71.
  void dxfOutFields_R12(ZaDbDxfFiler* filer) const override;
  ZaResult dxfInFields_R12(ZaDbDxfFiler* filer) override;
  /// Closing an erased view that was changed erases its camera.
  void subClose() override;
  /// The records exchange their camera ids when the other is a view.
  void subSwapIdWith(const ZaDbObjectId& otherId, bool swapXData, bool swapExtDict) override;

  /// The view's own DWG fields in file order: paper-space flag; after R14
  /// the UCS saved with the view (its fields only when saved); after
  /// R2004 camera plottable and the live section.
  template <class Self, class V>
  static void dwgFields(Self& r, V& v);
  /// The DXF groups in file order, gated by the versions that carry them;
  /// the R12 form is their part of R12. The lens (50 for a paper-space
  /// view), the view-mode word and the render mode are hooks. Writers give
  /// the UCS groups only for a view that saves its UCS; readers take them
  /// wherever they are.
  template <class Self, class V>
  static void dxfFields(Self& r, V& v);
  /// Paper-space flag; after R14 the UCS saved with the view; after
  /// R2004 camera plottable and the live section.
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  /// A paper-space view's lens is written as 50 (the host is warned).
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  ZaDbViewTableRecordImpl* namedViewImpl() const {
    return static_cast<ZaDbViewTableRecordImpl*>(ZaDbSystemInternals::getImpl(this));
  }
};

namespace ZaDbViewTableRecordFields {
inline constexpr ZaDbFieldDecl kViewHeight{"viewHeight"};
inline constexpr ZaDbFieldDecl kViewWidth{"viewWidth"};
inline constexpr ZaDbFieldDecl kViewCenter{"viewCenter"};
inline constexpr ZaDbFieldDecl kTarget{"target"};
inline constexpr ZaDbFieldDecl kViewDirection{"viewDirection"};
inline constexpr ZaDbFieldDecl kTwist{"twist"};
inline constexpr ZaDbFieldDecl kLensLength{"lensLength"};
inline constexpr ZaDbFieldDecl kFrontClip{"frontClip"};
inline constexpr ZaDbFieldDecl kBackClip{"backClip"};
inline constexpr ZaDbFieldDecl kPerspective{"perspective"};
inline constexpr ZaDbFieldDecl kFrontClipOn{"frontClipOn"};
inline constexpr ZaDbFieldDecl kBackClipOn{"backClipOn"};
inline constexpr ZaDbFieldDecl kFrontClipAtEye{"frontClipAtEye"};
inline constexpr ZaDbFieldDecl kRenderMode{"renderMode", 0, 0.0, ZaDb::kDHL_1500};
inline constexpr ZaDbFieldDecl kBackground{"background", 0, 0.0, ZaDb::kDHL_2100a};
inline constexpr ZaDbFieldDecl kVisualStyle{"visualStyle", 0, 0.0, ZaDb::kDHL_2100a};
inline constexpr ZaDbFieldDecl kDefaultLightingOn{"defaultLightingOn", 0, 0.0, ZaDb::kDHL_2100a};
inline constexpr ZaDbFieldDecl kDefaultLightingType{"defaultLightingType", 0, 0.0, ZaDb::kDHL_2100a};
inline constexpr ZaDbFieldDecl kBrightness{"brightness", 0, 0.0, ZaDb::kDHL_2100a};
inline constexpr ZaDbFieldDecl kContrast{"contrast", 0, 0.0, ZaDb::kDHL_2100a};
inline constexpr ZaDbFieldDecl kAmbientColor{"ambientColor", 0, 0.0, ZaDb::kDHL_2100a};
inline constexpr ZaDbFieldDecl kSun{"sun", 0, 0.0, ZaDb::kDHL_2100a};
/// The named view's own.
inline constexpr ZaDbFieldDecl kPaperspace{"paperspace"};
inline constexpr ZaDbFieldDecl kUcsSaved{"ucsSavedWithView", 0, 0.0, ZaDb::kDHL_1500};
inline constexpr ZaDbFieldDecl kCameraPlottable{"cameraPlottable", 0, 0.0, ZaDb::kDHL_2100a};
inline constexpr ZaDbFieldDecl kLiveSection{"liveSection", 0, 0.0, ZaDb::kDHL_2100a};
/// The UCS saved with a view or tiled viewport (DWG after R14).
inline constexpr ZaDbFieldDecl kUcsOrigin{"ucsOrigin", 0, 0.0, ZaDb::kDHL_1500};
inline constexpr ZaDbFieldDecl kUcsXAxis{"ucsXAxis", 0, 0.0, ZaDb::kDHL_1500};
inline constexpr ZaDbFieldDecl kUcsYAxis{"ucsYAxis", 0, 0.0, ZaDb::kDHL_1500};
inline constexpr ZaDbFieldDecl kUcsElevation{"ucsElevation", 0, 0.0, ZaDb::kDHL_1500};
inline constexpr ZaDbFieldDecl kUcsOrthoView{"ucsOrthoView", 0, 0.0, ZaDb::kDHL_1500};
inline constexpr ZaDbFieldDecl kNamedUcs{"namedUcs", 0, 0.0, ZaDb::kDHL_1500};
inline constexpr ZaDbFieldDecl kBaseUcs{"baseUcs", 0, 0.0, ZaDb::kDHL_1500};
/// The named view's DXF groups.
namespace Dxf {
inline constexpr ZaDbFieldDecl kViewHeight = zaDbDxfAlways({"viewHeight", 40});
inline constexpr ZaDbFieldDecl kViewCenter{"viewCenter", 10};
inline constexpr ZaDbFieldDecl kViewWidth = zaDbDxfAlways({"viewWidth", 41});
inline constexpr ZaDbFieldDecl kViewDirection{"viewDirection", 11};
inline constexpr ZaDbFieldDecl kTarget{"target", 12, 0.0, ZaDb::kDHL_1005};
inline constexpr ZaDbFieldDecl kLensLength{"lensLength", 42, 0.0, ZaDb::kDHL_1005};
inline constexpr ZaDbFieldDecl kFrontClip = zaDbDxfAlways({"frontClip", 43, 0.0, ZaDb::kDHL_1005});
inline constexpr ZaDbFieldDecl kBackClip = zaDbDxfAlways({"backClip", 44, 0.0, ZaDb::kDHL_1005});
inline constexpr ZaDbFieldDecl kTwist = zaDbDxfAlways({"twist", 50, 0.0, ZaDb::kDHL_1005});
inline constexpr ZaDbFieldDecl kSun{"sun", 361, 0.0, ZaDb::kDHL_2400a};
inline constexpr ZaDbFieldDecl kViewMode{"viewMode", 71, 0.0, ZaDb::kDHL_1005};
inline constexpr ZaDbFieldDecl kRenderMode{"renderMode", 281, 0.0, ZaDb::kDHL_1500};
inline constexpr ZaDbFieldDecl kUcsSaved = zaDbDxfAlways({"ucsSavedWithView", 72, 0.0, ZaDb::kDHL_1500});
inline constexpr ZaDbFieldDecl kCameraPlottable = zaDbDxfAlways({"cameraPlottable", 73, 0.0, ZaDb::kDHL_2100a});
inline constexpr ZaDbFieldDecl kBackground{"background", 332, 0.0, ZaDb::kDHL_2100a};
inline constexpr ZaDbFieldDecl kLiveSection{"liveSection", 334, 0.0, ZaDb::kDHL_2100a};
inline constexpr ZaDbFieldDecl kVisualStyle{"visualStyle", 348, 0.0, ZaDb::kDHL_2100a};
inline constexpr ZaDbFieldDecl kUcsOrigin = zaDbDxfDigits({"ucsOrigin", 110, 0.0, ZaDb::kDHL_1500}, 16);
inline constexpr ZaDbFieldDecl kUcsXAxis{"ucsXAxis", 111, 0.0, ZaDb::kDHL_1500};
inline constexpr ZaDbFieldDecl kUcsYAxis{"ucsYAxis", 112, 0.0, ZaDb::kDHL_1500};
inline constexpr ZaDbFieldDecl kUcsOrthoView = zaDbDxfAlways({"ucsOrthoView", 79, 0.0, ZaDb::kDHL_1500});
inline constexpr ZaDbFieldDecl kUcsElevation = zaDbDxfAlways({"ucsElevation", 146, 0.0, ZaDb::kDHL_1500});
inline constexpr ZaDbFieldDecl kNamedUcs{"namedUcs", 345, 0.0, ZaDb::kDHL_1500};
inline constexpr ZaDbFieldDecl kBaseUcs{"baseUcs", 346, 0.0, ZaDb::kDHL_1500};
}  // namespace Dxf
}  // namespace ZaDbViewTableRecordFields

/// The DWG fields of a saved UCS, shared by views and tiled viewports.
template <class U, class V>
void zaDbUcsInfoDwgFields(U& u, V& v) {
  using namespace ZaDbViewTableRecordFields;
  v.point(kUcsOrigin, u.m_ucsOrigin);
  v.vector(kUcsXAxis, u.m_ucsXAxis);
  v.vector(kUcsYAxis, u.m_ucsYAxis);
  v.real(kUcsElevation, u.m_ucsElevation);
  v.i16Wide(kUcsOrthoView, u.m_orthoView);
  v.hardPointer(kNamedUcs, u.m_namedUcsId);
  v.hardPointer(kBaseUcs, u.m_baseUcsId);
}

template <class Self, class V>
void ZaDbAbstractViewTableRecord::dwgFields(Self& r, V& v) {
  using namespace ZaDbViewTableRecordFields;
  ZaDbAbstractViewTableRecordImpl* impl = r.viewImpl();
  ZaViInfo& i = impl->m_view;
  v.real(kViewHeight, i.m_viewHeight);
  v.real(kViewWidth, impl->m_viewWidth);
  v.point2d(kViewCenter, i.m_viewCenter);
  v.point(kTarget, i.m_viewTarget);
  v.vector(kViewDirection, i.m_viewDirection);
  v.real(kTwist, i.m_twist);
  v.real(kLensLength, i.m_lensLength);
  v.real(kFrontClip, i.m_frontZ);
  v.real(kBackClip, i.m_backZ);
  v.bit(kPerspective, i.m_viewMode, 0x01);
  v.bit(kFrontClipOn, i.m_viewMode, 0x02);
  v.bit(kBackClipOn, i.m_viewMode, 0x04);
  v.bit(kFrontClipAtEye, i.m_viewMode, 0x10);
  v.u8(kRenderMode, i.m_renderMode);
  v.softPointer(kBackground, i.m_backgroundId);
  v.hardPointer(kVisualStyle, i.m_visualStyleId);
  v.boolean(kDefaultLightingOn, i.m_defaultLightingOn);
  v.u8(kDefaultLightingType, i.m_defaultLightingType);
  v.real(kBrightness, i.m_brightness);
  v.real(kContrast, i.m_contrast);
  v.color(kAmbientColor, i.m_ambientColor);
  v.hardOwnership(kSun, i.m_sunId);
}

template <class Self, class V>
void ZaDbViewTableRecord::dwgFields(Self& r, V& v) {
  using namespace ZaDbViewTableRecordFields;
  ZaDbViewTableRecordImpl* impl = r.namedViewImpl();
  v.bit(kPaperspace, impl->m_flags, 0x01);
  v.boolean(kUcsSaved, impl->m_ucsSavedWithViewport);
  if (impl->m_ucsSavedWithViewport) zaDbUcsInfoDwgFields(impl->m_view, v);
  v.boolean(kCameraPlottable, impl->m_cameraPlottable);
  v.softPointer(kLiveSection, impl->m_liveSectionId);
}

template <class Self, class V>
void ZaDbViewTableRecord::dxfFields(Self& r, V& v) {
  using namespace ZaDbViewTableRecordFields::Dxf;
  ZaDbViewTableRecordImpl* impl = r.namedViewImpl();
  ZaViInfo& i = impl->m_view;
  v.real(kViewHeight, i.m_viewHeight);
  v.point2d(kViewCenter, i.m_viewCenter);
  v.real(kViewWidth, impl->m_viewWidth);
  v.vector(kViewDirection, i.m_viewDirection);
  v.point(kTarget, i.m_viewTarget);
  v.hook(kLensLength);
  v.real(kFrontClip, i.m_frontZ);
  v.real(kBackClip, i.m_backZ);
  v.angle(kTwist, i.m_twist);
  v.hardPointer(kSun, i.m_sunId);
  v.hook(kViewMode);
  v.hook(kRenderMode);
  v.boolean(kUcsSaved, impl->m_ucsSavedWithViewport);
  v.boolean(kCameraPlottable, impl->m_cameraPlottable);
  v.hardPointer(kBackground, i.m_backgroundId);
  v.hardPointer(kLiveSection, impl->m_liveSectionId);
  v.hardPointer(kVisualStyle, i.m_visualStyleId);
  if (std::is_const_v<Self> && !impl->m_ucsSavedWithViewport) return;
  v.optionalPoint(kUcsOrigin, i.m_ucsOrigin);
  v.optionalVector(kUcsXAxis, i.m_ucsXAxis);
  v.optionalVector(kUcsYAxis, i.m_ucsYAxis);
  v.i16Wide(kUcsOrthoView, i.m_orthoView);
  v.real(kUcsElevation, i.m_ucsElevation);
  v.hardPointer(kNamedUcs, i.m_namedUcsId);
  v.hardPointer(kBaseUcs, i.m_baseUcsId);
}
