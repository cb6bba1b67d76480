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
