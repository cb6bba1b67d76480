// The geometry grid a table saved for an older release refers to: one
// record per cell, carried through DWG and DXF as read.
//
//   DXF:  100 AcDbTableGeometry  90 <rows>  91 <columns>  92 <cells>
//         per cell: 93 40 41 330 94 <entries>  per entry: 10 11 43-46 95 0
#pragma once

#include <cstdint>

#include "database/object/ZaDbObject.h"
#include "database/object/ZaDbObjectImpl.h"
#include "entities/tables/ZaDbLinkedTableData.h"

/// One cell of the geometry grid.
struct ZaCellGeometry {
  std::int32_t flags = 0;
  double realValue1 = 0.0;
  double realValue2 = 0.0;
  ZaDbObjectId objectId;
  /// The entries filed; kept equal to the length of `data`.
  std::int32_t dataCount = 0;
  ZaArray<ZaCellGeometryData> data;

  void dxfOutCell(ZaDbDxfFiler* filer) const;
  void dxfInCell(ZaDbDxfFiler* filer);
};

class ZaDbTableGeometryImpl : public ZaDbObjectImpl {
 public:
  static ZaDbTableGeometryImpl* getImpl(const ZaDbObject* object);
  /// `numRows` rows of `numColumns` default cells.
  void resizeGrid();

  std::int32_t numRows = 0;
  std::int32_t numColumns = 0;
  ZaArray<ZaArray<ZaCellGeometry>> cellGeometry;
};

/// The table geometry object ("AcDbTableGeometry", record "TABLEGEOMETRY").
class ZaDbTableGeometry : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbTableGeometry);
  ZaDbTableGeometry();

  /// Counts the bytes left cannot hold, or a grid beyond the table cell
  /// limit, are eInvalidDrawing; negative counts are read as 0.
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  /// A grid or entry array shorter than its count: ZaError(eInvalidIndex).
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  ZaDbTableGeometryImpl* geometryImpl() const { return ZaDbTableGeometryImpl::getImpl(this); }
};
