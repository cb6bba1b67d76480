// The formatted grid and the table content: the grid of the linked table
// data with the table-level format and the merged ranges, and on top of it
// the table style that the content's cell styles name.
//
//   DXF:  ... 100 AcDbFormattedTableData  300 TABLEFORMAT <format block>
//         90 <ranges>  91 92 93 94 <top left bottom right> ...
//         100 AcDbTableContent  340 <table style>
//   DWG:  <linked table data>  <table format>  <ranges>  <table style>
#pragma once

#include "database/objects/ZaDbTableStyle.h"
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

/// Several properties of a grid line at once: those whose bits (1 line
/// style, 2 lineweight, 4 linetype, 8 colour, 0x10 visibility, 0x20
/// double-line spacing) are in `propertyMask`.
struct ZaGridProperty {
  std::int32_t propertyMask = 0;
  std::int32_t lineStyle = 1;
  std::int32_t lineWeight = -2;
  ZaDbObjectId linetypeId;
  ZaCmColor color{ZaCmEntityColor::kByBlock};
  std::int32_t visibility = 0;
  double doubleLineSpacing = 0.045;
};

/// The formatted grid ("AcDbFormattedTableData"), the base of the table
/// content.
class ZaDbFormattedTableData : public ZaDbLinkedTableData {
 public:
  ZA_DECLARE_MEMBERS(ZaDbFormattedTableData);
  ZaDbFormattedTableData();

  // The formats that apply (ZaDbFormattedTableDataFormats.cpp): row -1 is
  // a column, column -1 a row, both the table. A property comes from the
  // nearest level that sets it: a content, its cell, then (for a cell
  // without a style of its own) its row and its column, and last the cell
  // style the table style gives; without a table style the defaults
  // apply. Rotation, text height, content colour, text style, alignment
  // and margins of a missing record are eInvalidInput; the background
  // colour's is eIsWriteProtected; text style gives null, auto scale false.
  /// A cell whose format no lock bit holds.
  virtual bool isFormatEditable(int row, int column) const;
  virtual double rotation(int row, int column) const;
  virtual double rotation(int row, int column, int content) const;
  virtual double scale(int row, int column) const;
  virtual double scale(int row, int column, int content) const;
  virtual bool isAutoScale(int row, int column) const;
  virtual bool isAutoScale(int row, int column, int content) const;
  /// 1 to 9, 1 top left to 9 bottom right.
  virtual std::int32_t alignment(int row, int column) const;
  virtual ZaCmColor contentColor(int row, int column) const;
  virtual ZaCmColor contentColor(int row, int column, int content) const;
  virtual ZaDbObjectId textStyle(int row, int column) const;
  virtual ZaDbObjectId textStyle(int row, int column, int content) const;
  virtual double textHeight(int row, int column) const;
  virtual double textHeight(int row, int column, int content) const;
  virtual ZaCmColor backgroundColor(int row, int column) const;
  virtual std::int32_t contentLayout(int row, int column) const;
  /// 0 top to bottom, 1 bottom to top.
  virtual std::int32_t flowDirection() const;
  /// Margin 1 top, 2 left, 4 bottom, 8 right, 16 and 32 the spacing of
  /// contents.
  virtual double margin(int row, int column, std::int32_t margin) const;
  // An edge's line (ZaDbFormattedTableDataGrid.cpp), grid line type 1 top,
  // 2 inside horizontal, 4 bottom, 8 left, 16 inside vertical, 32 right:
  // its own override, the neighbour's across the edge, the row's, then
  // the table style's lines of the cells on both sides. A missing line is
  // eInvalidInput.
  /// 1 single, 2 double.
  virtual std::int32_t gridLineStyle(int row, int column, std::int32_t type) const;
  virtual std::int32_t gridLineWeight(int row, int column, std::int32_t type) const;
  virtual ZaDbObjectId gridLinetype(int row, int column, std::int32_t type) const;
  virtual ZaCmColor gridColor(int row, int column, std::int32_t type) const;
  /// 0 visible, 1 invisible: hidden only when both sides hide it.
  virtual std::int32_t gridVisibility(int row, int column, std::int32_t type) const;
  virtual double gridDoubleLineSpacing(int row, int column, std::int32_t type) const;
  /// The members of `propertyMask`; nothing for a missing line.
  virtual void getGridProperty(int row, int column, std::int32_t type, ZaGridProperty& property) const;
  /// The override flags of a format record or of a grid line; 0 without.
  virtual std::int32_t getOverride(int row, int column, int content) const;
  virtual std::int32_t getOverride(int row, int column, ZaDbTableStyle::GridLineType type) const;
  // Rows and columns inserted with the formats of an existing one
  // (ZaDbFormattedTableDataInherit.cpp): its size, format and cell style,
  // its cells' formats and cell styles with one empty content per content,
  // and its merges that span just that row or column; no values. A source
  // of -1 or out of range inherits nothing. A count below 1 is
  // ZaError(eInvalidInput); the insertion's own errors pass through.
  // Both answer the index of the first new row or column.
  /// A source at or after the insertion point is the row right behind the
  /// new ones (one further after an insertion at row 0).
  virtual int insertRowAndInherit(int row, int inheritFrom, int count);
  virtual int insertColumnAndInherit(int column, int inheritFrom, int count);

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
  /// New rows copy the last row's height and style, new columns the last
  /// column's width and style, with empty cells; rows and columns go from
  /// the end, with the merges that reach beyond the grid. A count of 0, or
  /// more cells than a table may hold, is ZaError(eInvalidInput).
  virtual void setSize(int rows, int columns);

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  ZaDbTableContentImpl* contentImpl() const { return ZaDbTableContentImpl::getImpl(this); }
};
