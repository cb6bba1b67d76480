// The formatted grid and the table content: the grid of the linked table
// data with the table-level format and the merged ranges, and on top of it
// the table style that the content's cell styles name.
//
//   DXF:  ... 100 AcDbFormattedTableData  300 TABLEFORMAT <format block>
//         90 <ranges>  91 92 93 94 <top left bottom right> ...
//         100 AcDbTableContent  340 <table style>
//   DWG:  <linked table data>  <table format>  <ranges>  <table style>
#pragma once

#include "entities/tables/ZaDbLinkedTableData.h"

class ZaDbFormattedTableDataImpl : public ZaDbLinkedTableDataImpl {
 public:
  ZaDbFormattedTableDataImpl();
  static ZaDbFormattedTableDataImpl* getImpl(const ZaDbObject* object);

  /// The table format and the merged ranges; with `withLinkedData` the
  /// linked table data's embedded form first.
  void dwgOut(ZaDbDwgFiler* filer, bool withLinkedData) const;
  /// A range count the bytes left cannot hold is eInvalidDrawing.
  void dwgIn(ZaDbDwgFiler* filer, bool withLinkedData);
  /// The groups after the "AcDbFormattedTableData" marker.
  void dxfOut(ZaDbDxfFiler* filer) const;
  /// A range beyond the announced count is ZaError(eInvalidIndex).
  void dxfIn(ZaDbDxfFiler* filer);
};

/// The formatted grid ("AcDbFormattedTableData"), the base of the table
/// content.
class ZaDbFormattedTableData : public ZaDbLinkedTableData {
 public:
  ZA_DECLARE_MEMBERS(ZaDbFormattedTableData);
  ZaDbFormattedTableData();

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  ZaDbFormattedTableDataImpl* formattedImpl() const { return ZaDbFormattedTableDataImpl::getImpl(this); }

 protected:
  explicit ZaDbFormattedTableData(ZaDbObjectImpl* impl);
};

class ZaDbTableContentImpl : public ZaDbFormattedTableDataImpl {
 public:
  static ZaDbTableContentImpl* getImpl(const ZaDbObject* object);
  /// The inline form a table entity files: with `withBaseData` the
  /// formatted grid (and its linked data) first, then the table style.
  void dwgOut(ZaDbDwgFiler* filer, bool withBaseData) const;
  void dwgIn(ZaDbDwgFiler* filer, bool withBaseData);
};

/// What a table shows: the formatted grid with row heights, column widths
/// and cell styles, by the table style it names ("AcDbTableContent",
/// record "TABLECONTENT").
class ZaDbTableContent : public ZaDbFormattedTableData {
 public:
  ZA_DECLARE_MEMBERS(ZaDbTableContent);
  ZaDbTableContent();

  virtual ZaDbObjectId tableStyleId() const;
  virtual void setTableStyleId(const ZaDbObjectId& id);
  /// Row -1: the column's style; column -1: the row's; else the cell's
  /// own (empty when it has none). Empty without a table style.
  virtual ZaString cellStyle(int row, int column) const;
  /// ZaError(eNotApplicable) without a table style, eInvalidInput for a
  /// missing cell; a row takes "_DATA" for a name the style lacks.
  virtual void setCellStyle(int row, int column, const ZaString& name);
  /// 0.0 for a missing row.
  virtual double rowHeight(int row) const;
  /// ZaError(eInvalidIndex) for a missing row.
  virtual void setRowHeight(int row, double height);
  virtual double columnWidth(int column) const;
  virtual void setColumnWidth(int column, double width);

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  ZaDbTableContentImpl* contentImpl() const { return ZaDbTableContentImpl::getImpl(this); }
};
