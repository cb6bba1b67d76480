// The colour object: one full colour (method, index or true colour, colour
// and book names) stored in the database so that other objects can refer
// to it.
#pragma once

#include "database/object/ZaCmColor.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/object/ZaDbObject.h"

class ZaDbColor;

/// Record of a colour object; a new one holds "by layer" with no names.
class ZaDbColorImpl : public ZaDbObjectImpl {
 public:
  ZaCmColor m_color;

  // The colour's own conversion steps, called by the overrides below.
  /// Before a DWG save to AC1015 or older, whose colour field holds only an
  /// index: the full colour goes into the "ACAD" extended data as the
  /// section 1000 "DBColXD", 1070 nearest index, 1071 packed colour, 1000
  /// dictionary key, right after the application name.
  void decomposeForSave(ZaDbColor* object, ZaDb::SaveType type, ZaDb::DwgVersion version);
  /// After loading: takes the section out again and restores the colour
  /// and its names. A section cut short or of other group types is left
  /// as it is, with the colour unchanged.
  void composeForLoad(ZaDbColor* object, ZaDb::SaveType type, ZaDb::DwgVersion version);
  using ZaDbObjectImpl::composeForLoad;
  /// The object part (once per save pass), then the colour's own.
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType type, ZaDb::DwgVersion version) override;
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType type, ZaDb::DwgVersion version) override;
};

/// Holds one colour. Reading needs read access, setting write access
/// (errors of the object base otherwise).
class ZaDbColor : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbColor);
  ZaDbColor() : ZaDbObject(new ZaDbColorImpl) {}

  const ZaCmColor& cmColor() const;
  /// Copies the colour with its names.
  void setColor(const ZaCmColor& color);
  ZaCmEntityColor entityColor() const { return cmColor().entityColor(); }

  /// The colour in the form of ZaCmColor::dwgIn / dwgOut (an index before
  /// AC1018, the full colour from then on).
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  /// Group 100, then for filers after AC1015 the colour's groups 62, 420
  /// and 430. Reading without the subclass leaves the colour unchanged;
  /// with it the colour starts "by layer".
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

 private:
  ZaDbColorImpl* colorImpl() const { return static_cast<ZaDbColorImpl*>(ZaDbSystemInternals::getImpl(this)); }
};
