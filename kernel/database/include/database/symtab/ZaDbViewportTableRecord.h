// The tiled viewport record: the shared view data of the abstract view
// record, the viewport rectangle in the drawing window and the drawing aids
// of the viewport (snap, grid, UCS icon, fast zoom, circle sides).
#pragma once

#include <cstdint>

#include "database/symtab/ZaDbViewTableRecord.h"
#include "geometry/basics/ZaGePoint2d.h"

class ZaGsView;
class ZaDbViewportTableRecord;

/// Record of a tiled viewport.
class ZaDbViewportTableRecordImpl : public ZaDbAbstractViewTableRecordImpl {
 public:
  /// Grid display bits: beyond the limits, adaptive, subdivision below the
  /// spacing allowed, following the UCS.
  enum GridFlags : std::uint16_t { kGridBeyondLimits = 1, kGridAdaptive = 2, kGridSubdivide = 4, kGridFollow = 8 };

  ZaDbViewportTableRecordImpl();

  ZaGePoint2d m_lowerLeft{0, 0};
  ZaGePoint2d m_upperRight{1, 1};
  ZaGePoint2d m_snapBase{0, 0};
  ZaGePoint2d m_snapIncrements{0.5, 0.5};
  ZaGePoint2d m_gridIncrements{0.5, 0.5};
  double m_snapAngle = 0.0;
  /// Values of DXF groups 68 and 69: kept and copied, never interpreted.
  std::int16_t m_group68 = 0;
  std::int16_t m_group69 = 0;
  std::uint16_t m_circleSides = 100;
  std::int16_t m_snapPair = 0;
  /// Borrowed and transient.
  ZaGsView* m_gsView = nullptr;
  bool m_fastZoom = true;
  bool m_ucsIconOn = true;
  bool m_ucsIconAtOrigin = true;
  bool m_gridOn = false;
  bool m_snapOn = false;
  bool m_isometricSnap = false;
  /// Filed from 2000 on and as bit 2 of DXF group 74; not interpreted.
  bool m_unknownFlag = false;
  std::uint16_t m_gridFlags = kGridBeyondLimits | kGridAdaptive;

  // The flags and the graphics view without open checks, for the filers,
  // copies and round trips.
  bool isFastZoom() const { return m_fastZoom; }
  void setFastZoom(bool on) { m_fastZoom = on; }
  bool isUcsIconOn() const { return m_ucsIconOn; }
  void setUcsIconOn(bool on) { m_ucsIconOn = on; }
  bool isUcsIconAtUcsOrigin() const { return m_ucsIconAtOrigin; }
  void setUcsIconAtUcsOrigin(bool on) { m_ucsIconAtOrigin = on; }
  bool isGridOn() const { return m_gridOn; }
  void setGridOn(bool on) { m_gridOn = on; }
  bool isSnapOn() const { return m_snapOn; }
  void setSnapOn(bool on) { m_snapOn = on; }
  /// The isometric snap style.
  bool getSnapStyle() const { return m_isometricSnap; }
  void setSnapStyle(bool isometric) { m_isometricSnap = isometric; }
  bool getUnknownFlag() const { return m_unknownFlag; }
  void setUnknownFlag(bool on) { m_unknownFlag = on; }
  ZaGsView* getGsView() const { return m_gsView; }
  void setGsView(ZaGsView* view) { m_gsView = view; }

  /// "*Active" in any letter case, else a name without a leading "*".
  int verifyName(const ZaString& name, bool allowAsterisk) const override;
  using ZaDbSymbolTableRecordImpl::verifyName;
  /// Corners outside 0..1 or out of order become (0, 0)..(1, 1).
  void checkTileModeCorners();
  /// The values of a new drawing; `metric` picks the metric spacing and
  /// view.
  void setDefaultVar(bool metric);
  /// The record's audit, then snap spacing above 0, grid spacing not
  /// below 0, unit and perpendicular UCS axes and a view centre within
  /// 1e100 (ZaDbViewportTableRecordAudit.cpp).
  void audit(ZaAuditInfo* info) override;
  /// Hands the record's elevation and UCS to the drawing's model space;
  /// when the UCS changed and not `fromLayout`, re-aims the records that
  /// follow the UCS (ZaDbViewportTableRecordSync.cpp).
  static void sync(ZaDbViewportTableRecord* record, bool fromLayout);
};

/// A tiled viewport of model space.
class ZaDbViewportTableRecord : public ZaDbAbstractViewTableRecord {
 public:
  ZA_DECLARE_MEMBERS(ZaDbViewportTableRecord);
  ZaDbViewportTableRecord();

  ZaGePoint2d lowerLeftCorner() const;
  /// Throws eInvalidInput for a coordinate outside 0..1.
  void setLowerLeftCorner(const ZaGePoint2d& point);
  ZaGePoint2d upperRightCorner() const;
  /// Throws eInvalidInput for a coordinate outside 0..1.
  void setUpperRightCorner(const ZaGePoint2d& point);
  ZaGePoint2d snapBase() const;
  void setSnapBase(const ZaGePoint2d& point);
  ZaGePoint2d snapIncrements() const;
  void setSnapIncrements(const ZaGePoint2d& spacing);
  ZaGePoint2d gridIncrements() const;
  void setGridIncrements(const ZaGePoint2d& spacing);
  double snapAngle() const;
  void setSnapAngle(double angle);
  unsigned short circleSides() const;
  void setCircleSides(unsigned short sides);
  short snapPair() const;
  void setSnapPair(short pair);
  bool fastZoomsEnabled() const;
  void setFastZoomsEnabled(bool on);
  bool iconEnabled() const;
  void setIconEnabled(bool on);
  bool iconAtOrigin() const;
  void setIconAtOrigin(bool on);
  bool gridEnabled() const;
  void setGridEnabled(bool on);
  bool snapEnabled() const;
  void setSnapEnabled(bool on);
  bool isometricSnapEnabled() const;
  void setIsometricSnapEnabled(bool on);
  bool ucsFollowMode() const;
  void setUcsFollowMode(bool on);
  bool isUcsSavedWithViewport() const;
  void setUcsPerViewport(bool on);
  short gridMajor() const;
  void setGridMajor(short count);
  bool isGridBoundToLimits() const;
  void setGridBoundToLimits(bool bound);
  bool isGridAdaptive() const;
  void setGridAdaptive(bool on);
  bool isGridSubdivisionRestricted() const;
  void setGridSubdivisionRestricted(bool restricted);
  bool isGridFollow() const;
  void setGridFollow(bool on);
  ZaGsView* gsView() const;
  /// Needs the record open for read only; records no undo.
  void setGsView(ZaGsView* view);

  /// The DWG form after the abstract view's, in file order: corners,
  /// drawing aids (snap angle and base in every version but 26), the UCS
  /// (after R14) and the grid display (after R2004).
  template <class Self, class V>
  static void dwgFields(Self& r, V& v);
  /// The DXF groups in file order, gated by the versions that carry them;
  /// the R12 form is their part of R12. The aspect ratio (41), the
  /// view-mode and icon words, the render mode, the base UCS (written for
  /// an orthographic UCS), the ambient colour and groups 68 and 69 (read,
  /// never written) are hooks.
  template <class Self, class V>
  static void dxfFields(Self& r, V& v);
  /// The abstract view fields, then corners, drawing aids, the UCS (after
  /// R14) and the grid display (after R2004).
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  /// R12 DXF: name and flags, placement (10 to 51) and drawing aids (71
  /// to 78; the icon word without the unknown flag). Reading clears the
  /// UCS-saved flag.
  void dxfOutFields_R12(ZaDbDxfFiler* filer) const override;
  ZaResult dxfInFields_R12(ZaDbDxfFiler* filer) override;

  /// Fits the view to the drawing's extents with a margin of 2 percent.
  void zoomExtents();
  /// The record copy, then the flags, corners, spacings and the values of
  /// groups 68 and 69; never the graphics view.
  void copyFrom(const ZaRxObject* source) override;
  /// The current viewport hands its UCS to the drawing while model space
  /// is current; a new record gets the "2dWireframe" visual style.
  void subClose() override;

  ZaDbViewportTableRecordImpl* vportImpl() const {
    return static_cast<ZaDbViewportTableRecordImpl*>(ZaDbSystemInternals::getImpl(this));
  }
};


namespace ZaDbViewportTableRecordFields {
inline constexpr ZaDbFieldDecl kLowerLeft{"lowerLeft"};
inline constexpr ZaDbFieldDecl kUpperRight{"upperRight"};
inline constexpr ZaDbFieldDecl kUcsFollow{"ucsFollow"};
inline constexpr ZaDbFieldDecl kCircleSides{"circleSides"};
inline constexpr ZaDbFieldDecl kFastZoom{"fastZoom"};
inline constexpr ZaDbFieldDecl kUcsIconOn{"ucsIconOn"};
inline constexpr ZaDbFieldDecl kUcsIconAtOrigin{"ucsIconAtOrigin"};
inline constexpr ZaDbFieldDecl kGridOn{"gridOn"};
inline constexpr ZaDbFieldDecl kGridIncrements{"gridIncrements"};
inline constexpr ZaDbFieldDecl kSnapOn{"snapOn"};
inline constexpr ZaDbFieldDecl kIsometricSnap{"isometricSnap"};
inline constexpr ZaDbFieldDecl kSnapPair{"snapPair"};
inline constexpr ZaDbFieldDecl kSnapAngle{"snapAngle"};
inline constexpr ZaDbFieldDecl kSnapBase{"snapBase"};
inline constexpr ZaDbFieldDecl kSnapIncrements{"snapIncrements"};
inline constexpr ZaDbFieldDecl kUnknownFlag{"unknownFlag", 0, 0.0, ZaDb::kDHL_1500};
inline constexpr ZaDbFieldDecl kUcsSaved{"ucsSavedWithViewport", 0, 0.0, ZaDb::kDHL_1500};
inline constexpr ZaDbFieldDecl kGridFlags{"gridFlags", 0, 0.0, ZaDb::kDHL_2100a};
inline constexpr ZaDbFieldDecl kGridMajor{"gridMajor", 0, 0.0, ZaDb::kDHL_2100a};
/// The DXF groups.
namespace Dxf {
inline constexpr ZaDbFieldDecl kLowerLeft{"lowerLeft", 10};
inline constexpr ZaDbFieldDecl kUpperRight{"upperRight", 11};
inline constexpr ZaDbFieldDecl kViewCenter{"viewCenter", 12};
inline constexpr ZaDbFieldDecl kSnapBase{"snapBase", 13};
inline constexpr ZaDbFieldDecl kSnapIncrements{"snapIncrements", 14};
inline constexpr ZaDbFieldDecl kGridIncrements{"gridIncrements", 15};
inline constexpr ZaDbFieldDecl kViewDirection{"viewDirection", 16};
inline constexpr ZaDbFieldDecl kTarget{"target", 17};
inline constexpr ZaDbFieldDecl kViewHeight = zaDbDxfAlways({"viewHeight", 40});
inline constexpr ZaDbFieldDecl kAspectRatio{"aspectRatio", 41};
inline constexpr ZaDbFieldDecl kLensLength = zaDbDxfAlways({"lensLength", 42});
inline constexpr ZaDbFieldDecl kFrontClip = zaDbDxfAlways({"frontClip", 43});
inline constexpr ZaDbFieldDecl kBackClip = zaDbDxfAlways({"backClip", 44});
inline constexpr ZaDbFieldDecl kSnapAngle = zaDbDxfAlways({"snapAngle", 50});
inline constexpr ZaDbFieldDecl kTwist = zaDbDxfAlways({"twist", 51});
inline constexpr ZaDbFieldDecl kGroup68{"group68", 68};
inline constexpr ZaDbFieldDecl kGroup69{"group69", 69};
inline constexpr ZaDbFieldDecl kViewMode{"viewMode", 71};
inline constexpr ZaDbFieldDecl kCircleSides = zaDbDxfAlways({"circleSides", 72});
inline constexpr ZaDbFieldDecl kFastZoom = zaDbDxfAlways({"fastZoom", 73});
inline constexpr ZaDbFieldDecl kIconWord{"iconWord", 74};
inline constexpr ZaDbFieldDecl kSnapOn = zaDbDxfAlways({"snapOn", 75});
inline constexpr ZaDbFieldDecl kGridOn = zaDbDxfAlways({"gridOn", 76});
inline constexpr ZaDbFieldDecl kIsometricSnap = zaDbDxfAlways({"isometricSnap", 77});
inline constexpr ZaDbFieldDecl kSnapPair = zaDbDxfAlways({"snapPair", 78});
inline constexpr ZaDbFieldDecl kRenderMode{"renderMode", 281, 0.0, ZaDb::kDHL_1500};
inline constexpr ZaDbFieldDecl kUcsSaved = zaDbDxfAlways({"ucsSavedWithViewport", 65, 0.0, ZaDb::kDHL_1500});
inline constexpr ZaDbFieldDecl kUcsOrigin = zaDbDxfDigits({"ucsOrigin", 110, 0.0, ZaDb::kDHL_1500}, 16);
inline constexpr ZaDbFieldDecl kUcsXAxis{"ucsXAxis", 111, 0.0, ZaDb::kDHL_1500};
inline constexpr ZaDbFieldDecl kUcsYAxis{"ucsYAxis", 112, 0.0, ZaDb::kDHL_1500};
inline constexpr ZaDbFieldDecl kNamedUcs{"namedUcs", 345, 0.0, ZaDb::kDHL_1500};
inline constexpr ZaDbFieldDecl kBaseUcs{"baseUcs", 346, 0.0, ZaDb::kDHL_1500};
inline constexpr ZaDbFieldDecl kUcsOrthoView = zaDbDxfAlways({"ucsOrthoView", 79, 0.0, ZaDb::kDHL_1500});
inline constexpr ZaDbFieldDecl kUcsElevation = zaDbDxfAlways({"ucsElevation", 146, 0.0, ZaDb::kDHL_1500});
inline constexpr ZaDbFieldDecl kBackground{"background", 332, 0.0, ZaDb::kDHL_2100a};
inline constexpr ZaDbFieldDecl kVisualStyle{"visualStyle", 348, 0.0, ZaDb::kDHL_2100a};
inline constexpr ZaDbFieldDecl kGridFlags = zaDbDxfAlways({"gridFlags", 60, 0.0, ZaDb::kDHL_2100a});
inline constexpr ZaDbFieldDecl kGridMajor = zaDbDxfAlways({"gridMajor", 61, 0.0, ZaDb::kDHL_2100a});
inline constexpr ZaDbFieldDecl kDefaultLightingOn = zaDbDxfAlways({"defaultLightingOn", 292, 0.0, ZaDb::kDHL_2100a});
inline constexpr ZaDbFieldDecl kDefaultLightingType =
    zaDbDxfAlways({"defaultLightingType", 282, 0.0, ZaDb::kDHL_2100a});
inline constexpr ZaDbFieldDecl kBrightness = zaDbDxfAlways({"brightness", 141, 0.0, ZaDb::kDHL_2100a});
inline constexpr ZaDbFieldDecl kContrast = zaDbDxfAlways({"contrast", 142, 0.0, ZaDb::kDHL_2100a});
inline constexpr ZaDbFieldDecl kAmbientColor{"ambientColor", 63, 0.0, ZaDb::kDHL_2100a};
inline constexpr ZaDbFieldDecl kSun{"sun", 361, 0.0, ZaDb::kDHL_2100a};
}  // namespace Dxf
}  // namespace ZaDbViewportTableRecordFields

template <class Self, class V>
void ZaDbViewportTableRecord::dwgFields(Self& r, V& v) {
  using namespace ZaDbViewportTableRecordFields;
  ZaDbViewportTableRecordImpl* impl = r.vportImpl();
  v.point2d(kLowerLeft, impl->m_lowerLeft);
  v.point2d(kUpperRight, impl->m_upperRight);
  v.bit(kUcsFollow, impl->m_view.m_viewMode, 0x08);
  v.u16(kCircleSides, impl->m_circleSides);
  v.boolean(kFastZoom, impl->m_fastZoom);
  v.boolean(kUcsIconOn, impl->m_ucsIconOn);
  v.boolean(kUcsIconAtOrigin, impl->m_ucsIconAtOrigin);
  v.boolean(kGridOn, impl->m_gridOn);
  v.point2d(kGridIncrements, impl->m_gridIncrements);
  v.boolean(kSnapOn, impl->m_snapOn);
  v.boolean(kIsometricSnap, impl->m_isometricSnap);
  v.i16(kSnapPair, impl->m_snapPair);
  if (v.filedVersion() != ZaDb::kDHL_2100a) {
    v.real(kSnapAngle, impl->m_snapAngle);
    v.point2d(kSnapBase, impl->m_snapBase);
  }
  v.point2d(kSnapIncrements, impl->m_snapIncrements);
  v.boolean(kUnknownFlag, impl->m_unknownFlag);
  v.boolean(kUcsSaved, impl->m_ucsSavedWithViewport);
  zaDbUcsInfoDwgFields(impl->m_view, v);
  v.u16(kGridFlags, impl->m_gridFlags);
  v.u16(kGridMajor, impl->m_view.m_gridMajor);
}

template <class Self, class V>
void ZaDbViewportTableRecord::dxfFields(Self& r, V& v) {
  using namespace ZaDbViewportTableRecordFields::Dxf;
  ZaDbViewportTableRecordImpl* impl = r.vportImpl();
  ZaViInfo& i = impl->m_view;
  v.point2d(kLowerLeft, impl->m_lowerLeft);
  v.point2d(kUpperRight, impl->m_upperRight);
  v.point2d(kViewCenter, i.m_viewCenter);
  v.point2d(kSnapBase, impl->m_snapBase);
  v.point2d(kSnapIncrements, impl->m_snapIncrements);
  v.point2d(kGridIncrements, impl->m_gridIncrements);
  v.vector(kViewDirection, i.m_viewDirection);
  v.point(kTarget, i.m_viewTarget);
  v.real(kViewHeight, i.m_viewHeight);
  v.hook(kAspectRatio);
  v.real(kLensLength, i.m_lensLength);
  v.real(kFrontClip, i.m_frontZ);
  v.real(kBackClip, i.m_backZ);
  v.angle(kSnapAngle, impl->m_snapAngle);
  v.angle(kTwist, i.m_twist);
  v.hook(kGroup68);
  v.hook(kGroup69);
  v.hook(kViewMode);
  v.u16(kCircleSides, impl->m_circleSides);
  v.flag1(kFastZoom, impl->m_fastZoom);
  v.hook(kIconWord);
  v.flag1(kSnapOn, impl->m_snapOn);
  v.flag1(kGridOn, impl->m_gridOn);
  v.flag1(kIsometricSnap, impl->m_isometricSnap);
  v.i16(kSnapPair, impl->m_snapPair);
  v.hook(kRenderMode);
  v.flag1(kUcsSaved, impl->m_ucsSavedWithViewport);
  v.point(kUcsOrigin, i.m_ucsOrigin);
  v.vector(kUcsXAxis, i.m_ucsXAxis);
  v.vector(kUcsYAxis, i.m_ucsYAxis);
  v.hardPointer(kNamedUcs, i.m_namedUcsId);
  v.hook(kBaseUcs);
  v.i16Wide(kUcsOrthoView, i.m_orthoView);
  v.real(kUcsElevation, i.m_ucsElevation);
  v.hardPointer(kBackground, i.m_backgroundId);
  v.hardPointer(kVisualStyle, i.m_visualStyleId);
  v.u16(kGridFlags, impl->m_gridFlags);
  v.u16(kGridMajor, i.m_gridMajor);
  v.boolean(kDefaultLightingOn, i.m_defaultLightingOn);
  v.u8(kDefaultLightingType, i.m_defaultLightingType);
  v.real(kBrightness, i.m_brightness);
  v.real(kContrast, i.m_contrast);
  v.hook(kAmbientColor);
  v.hardPointer(kSun, i.m_sunId);
}
