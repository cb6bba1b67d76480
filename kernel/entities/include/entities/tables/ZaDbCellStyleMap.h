// The cell style map ("CELLSTYLEMAP"): a list of named cell styles that
// carries a table style's cell styles through files of earlier versions.
//
//   100 AcDbCellStyleMap  90 3
//   300 CELLSTYLE  1 TABLEFORMAT_BEGIN ... 309 TABLEFORMAT_END
//                  1 CELLSTYLE_BEGIN 90 1 91 1 300 _TITLE 309 CELLSTYLE_END ...
#pragma once

#include "database/object/ZaDbObject.h"
#include "database/object/ZaDbObjectImpl.h"
#include "database/objects/ZaDbTableStyle.h"

class ZaDbCellStyleMapImpl : public ZaDbObjectImpl {
 public:
  /// In the order of the table style's list: data, title, header, then
  /// the others.
  ZaArray<ZaCellStyle> cellStyles;
};

class ZaDbCellStyleMap : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbCellStyleMap);
  ZaDbCellStyleMap();

  // The DWG record lists the styles in the list's order, the DXF record
  // the first three as title, header, data (the list's elements 1, 2, 0).
  // Real DWG files hold either order, so the readers put the standard
  // styles back by their ids 1 (title), 2 (header) and 3 (data).
  /// Count-checked against the bytes left.
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  /// A map holding a copy of `styles` (null while the class is not
  /// registered), and the styles of a map (false for another object): the
  /// table style's hooks for its saves and loads.
  static ZaSmartPtr<ZaDbObject> makeFor(const ZaArray<ZaCellStyle>& styles);
  static bool stylesOf(const ZaDbObject* object, ZaArray<ZaCellStyle>& styles);

  ZaDbCellStyleMapImpl* mapImpl() const {
    return static_cast<ZaDbCellStyleMapImpl*>(ZaDbSystemInternals::getImpl(this));
  }
};
