// The named user coordinate system record: origin, axes, orthographic
// type and the base origins it keeps per orthographic view.
#pragma once

#include <utility>

#include "database/objects/ZaDbFields.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/viewport/ZaDbViewportViewInfo.h"
#include "geometry/basics/ZaGePoint3d.h"

/// Record of a named UCS.
class ZaDbUCSTableRecordImpl : public ZaDbSymbolTableRecordImpl, public ZaUCSInfo {
 public:
  /// (orthographic view 1 to 6, origin) pairs, one per view when set
  /// through `setUcsBaseOrigin`.
  std::vector<std::pair<std::int16_t, ZaGePoint3d>> m_orthoOrigins;
  /// The axes checked and repaired (ZaDbUcsAxesAudit.cpp).
  void audit(ZaAuditInfo* info) override;
  /// Without an audit report the axes are repaired silently; then the
  /// record's names as for every record.
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version,
                      ZaAuditInfo* info) override;
  using ZaDbSymbolTableRecordImpl::composeForLoad;
};

/// Checks that the axes are unit and perpendicular; repairs them when `info`
/// is null or fixes errors (a zero axis resets both to the world axes, a
/// long one is normalised, Y is made perpendicular keeping X) and reports
/// each fault for `owner` (audit lines, or host warnings without `info`;
/// nothing for a null owner). True when the axes were sound.
bool zaDbAuditUcsAxes(ZaUCSInfo& ucs, ZaAuditInfo* info, const ZaDbObject* owner);

/// A named user coordinate system.
class ZaDbUCSTableRecord : public ZaDbSymbolTableRecord {
 public:
  ZA_DECLARE_MEMBERS(ZaDbUCSTableRecord);
  ZaDbUCSTableRecord();

  ZaGePoint3d origin() const;
  void setOrigin(const ZaGePoint3d& origin);
  ZaGeVector3d xAxis() const;
  /// Stored normalised; a zero vector throws eInvalidInput.
  void setXAxis(const ZaGeVector3d& axis);
  ZaGeVector3d yAxis() const;
  void setYAxis(const ZaGeVector3d& axis);
  /// The origin kept for `view`, else the record's origin.
  ZaGePoint3d ucsBaseOrigin(int view) const;
  /// Keeps `origin` for `view`; exactly (0, 0, 0) removes the view's entry.
  void setUcsBaseOrigin(const ZaGePoint3d& origin, int view);

  /// The DWG form in file order: origin and axes; after R14 elevation,
  /// base and named UCS, orthographic type and the base origins (a hook:
  /// a count, then view and origin of each).
  template <class Self, class V>
  static void dwgFields(Self& r, V& v);
  /// The DXF groups in file order; the R12 form is their part of R12. The
  /// base UCS (written only for an orthographic UCS) and the 71/13 pairs
  /// are hooks.
  template <class Self, class V>
  static void dxfFields(Self& r, V& v);

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  /// Groups 10, 11, 12, 79, 146, 346 and the pairs 71/13.
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  /// R12 DXF: name and flags, then 10 origin, 11 X axis, 12 Y axis.
  void dxfOutFields_R12(ZaDbDxfFiler* filer) const override;
  /// Empties the base origins; the groups above, also as single
  /// coordinates (20, 30, 21 ... 32).
  ZaResult dxfInFields_R12(ZaDbDxfFiler* filer) override;

  ZaDbUCSTableRecordImpl* ucsImpl() const {
    return static_cast<ZaDbUCSTableRecordImpl*>(ZaDbSystemInternals::getImpl(this));
  }
};

namespace ZaDbUCSTableRecordFields {
inline constexpr ZaDbFieldDecl kOrigin{"origin", 10};
inline constexpr ZaDbFieldDecl kXAxis{"xAxis", 11};
inline constexpr ZaDbFieldDecl kYAxis{"yAxis", 12};
inline constexpr ZaDbFieldDecl kElevation{"elevation", 146, 0.0, ZaDb::kDHL_1500};
inline constexpr ZaDbFieldDecl kBaseUcs{"baseUcs", 0, 0.0, ZaDb::kDHL_1500};
inline constexpr ZaDbFieldDecl kNamedUcs{"namedUcs", 0, 0.0, ZaDb::kDHL_1500};
inline constexpr ZaDbFieldDecl kOrthoView{"orthoView", 79, 0.0, ZaDb::kDHL_1500};
inline constexpr ZaDbFieldDecl kOrthoOrigins{"orthoOrigins", 0, 0.0, ZaDb::kDHL_1500};
/// DXF files carry these from R13 on; R13 and R14 writers leave out a zero
/// orthographic type and elevation.
inline constexpr ZaDbFieldDecl kDxfOrthoView{"orthoView", 79, 0.0, ZaDb::kDHL_1012};
inline constexpr ZaDbFieldDecl kDxfElevation{"elevation", 146, 0.0, ZaDb::kDHL_1012};
inline constexpr ZaDbFieldDecl kDxfBaseUcs{"baseUcs", 346, 0.0, ZaDb::kDHL_1012};
/// 71 starts a base origin (its view), 13 gives its point.
inline constexpr ZaDbFieldDecl kDxfOrthoOriginView{"orthoOriginView", 71, 0.0, ZaDb::kDHL_1012};
inline constexpr ZaDbFieldDecl kDxfOrthoOrigin{"orthoOrigin", 13, 0.0, ZaDb::kDHL_1012};
}  // namespace ZaDbUCSTableRecordFields

template <class Self, class V>
void ZaDbUCSTableRecord::dwgFields(Self& r, V& v) {
  using namespace ZaDbUCSTableRecordFields;
  ZaDbUCSTableRecordImpl* impl = r.ucsImpl();
  v.point(kOrigin, impl->m_ucsOrigin);
  v.vector(kXAxis, impl->m_ucsXAxis);
  v.vector(kYAxis, impl->m_ucsYAxis);
  v.real(kElevation, impl->m_ucsElevation);
  v.hardPointer(kBaseUcs, impl->m_baseUcsId);
  v.hardPointer(kNamedUcs, impl->m_namedUcsId);
  v.i16Wide(kOrthoView, impl->m_orthoView);
  v.hook(kOrthoOrigins);
}

template <class Self, class V>
void ZaDbUCSTableRecord::dxfFields(Self& r, V& v) {
  using namespace ZaDbUCSTableRecordFields;
  ZaDbUCSTableRecordImpl* impl = r.ucsImpl();
  v.point(kOrigin, impl->m_ucsOrigin);
  v.vector(kXAxis, impl->m_ucsXAxis);
  v.vector(kYAxis, impl->m_ucsYAxis);
  v.i16Wide(kDxfOrthoView, impl->m_orthoView);
  v.real(kDxfElevation, impl->m_ucsElevation);
  v.hook(kDxfBaseUcs);
  v.hook(kDxfOrthoOriginView);
  v.hook(kDxfOrthoOrigin);
}
