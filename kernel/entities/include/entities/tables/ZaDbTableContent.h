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
  /// A cell style's values taken into the record of (row, column) as
  /// overrides where they differ from what the record holds; its grid
  /// lines and margins taken whole. The record must exist.
  void setCellStyleAsOverride(int row, int column, const ZaCellStyle& cellStyle);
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

/// Whether the line and the property agree in lineweight, visibility,
/// colour, line style and linetype, their double-line spacings within
/// 1e-10; the property's mask is not looked at.
bool compareGridLines(const ZaTableGridLine& line, const ZaGridProperty& property);
/// The members the property's mask names, copied from a line into the
/// property and from the property into a line (the table style's grid
/// property operations by cell style name).
void readGridProperty(const ZaTableGridLine& line, ZaGridProperty& property);
void writeGridProperty(ZaTableGridLine& line, const ZaGridProperty& property);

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
  // The setters (ZaDbFormattedTableDataSetters.cpp, grid lines in
  // ZaDbFormattedTableDataGridSetters.cpp). Row -1 is a column, column -1
  // a row, both the table; a content below 0 is the cell's own format. A
  // table or column level always marks its property as overridden; a row,
  // cell or content marks it only when the value differs from what the
  // level would otherwise inherit (its named cell style's, or the row's),
  // so setting the inherited value back removes the override. A missing
  // record, cell or content is ZaError(eInvalidInput), a cell whose format
  // is locked ZaError(eIsWriteProtected); a content index of 0 or more on
  // a cell without contents first makes content 0.
  virtual void setRotation(int row, int column, double value);
  virtual void setRotation(int row, int column, int content, double value);
  /// Marks the scale at every level alike.
  virtual void setScale(int row, int column, double value);
  virtual void setScale(int row, int column, int content, double value);
  virtual void setAutoScale(int row, int column, bool value);
  virtual void setAutoScale(int row, int column, int content, bool value);
  virtual void setContentColor(int row, int column, const ZaCmColor& color);
  virtual void setContentColor(int row, int column, int content, const ZaCmColor& color);
  /// A null or invalid id is ZaError(eInvalidInput).
  virtual void setTextStyle(int row, int column, const ZaDbObjectId& id);
  virtual void setTextStyle(int row, int column, int content, const ZaDbObjectId& id);
  /// A height of 0 or less is ZaError(eInvalidInput).
  virtual void setTextHeight(int row, int column, double height);
  virtual void setTextHeight(int row, int column, int content, double height);
  /// 1 to 9; a column or the table stores it without marking.
  virtual void setAlignment(int row, int column, std::int32_t alignment);
  /// A missing record is ZaError(eIsWriteProtected); the fill follows
  /// whether the colour is one.
  virtual void setBackgroundColor(int row, int column, const ZaCmColor& color);
  /// Layout 1 is the default and clears the override.
  virtual void setContentLayout(int row, int column, std::int32_t layout);
  /// Overridden where it differs from the table style's (always without
  /// one).
  virtual void setFlowDirection(std::int32_t direction);
  /// Every margin of the mask (1 top, 2 left, 4 bottom, 8 right, 16 and 32
  /// the content spacings) takes the value.
  virtual void setMargin(int row, int column, std::int32_t margins, double value);
  // The grid setters set each line of the `gridLineTypes` mask the cell
  // has, and the same line seen from the neighbour across an outer edge
  // when that one already overrides the property.
  virtual void setGridLineStyle(int row, int column, std::int32_t gridLineTypes, std::int32_t style);
  virtual void setGridLineWeight(int row, int column, std::int32_t gridLineTypes, std::int32_t weight);
  virtual void setGridLinetype(int row, int column, std::int32_t gridLineTypes, const ZaDbObjectId& id);
  virtual void setGridColor(int row, int column, std::int32_t gridLineTypes, const ZaCmColor& color);
  virtual void setGridVisibility(int row, int column, std::int32_t gridLineTypes, std::int32_t visibility);
  virtual void setGridDoubleLineSpacing(int row, int column, std::int32_t gridLineTypes, double spacing);
  /// The members of the property's mask on the lines of one record; the
  /// neighbours are left alone.
  virtual void setGridProperty(int row, int column, std::int32_t gridLineTypes, const ZaGridProperty& property);
  /// The outline and inside lines of a range, by the mask; a visibility in
  /// the property reaches all four edges of every cell of the range.
  virtual void setGridProperty(const ZaCellRange& range, std::int32_t gridLineTypes, const ZaGridProperty& property);
  /// Override bits added to a record, or to the lines of the mask; values
  /// stay as they are.
  virtual void setOverride(int row, int column, int content, std::int32_t property);
  virtual void setOverride(int row, int column, ZaDbTableStyle::GridLineType types, std::int32_t property);
  /// Clears the override and property bits of the record (and, for a cell,
  /// of its own record and its contents') and of its grid lines; the
  /// values stay.
  virtual void removeAllOverrides(int row, int column);
  using ZaDbLinkedTableData::setFieldId;
  /// Content 0 becomes a field content of `fieldId`; with option 1 the
  /// field takes the cell's format (ZaError_NotThatKindOfClass for another
  /// kind of object).
  virtual void setFieldId(int row, int column, const ZaDbObjectId& fieldId, std::int32_t option);
  /// A content other than 0 past the cell's contents is
  /// ZaError(eInvalidInput).
  virtual void setFieldId(int row, int column, int content, const ZaDbObjectId& fieldId, std::int32_t option);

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
  void setSize(int rows, int columns) override;

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  ZaDbTableContentImpl* contentImpl() const { return ZaDbTableContentImpl::getImpl(this); }

 protected:
  /// For classes that extend the content's record.
  explicit ZaDbTableContent(ZaDbObjectImpl* impl);
};
