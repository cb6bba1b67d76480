// The grid of a table: rows, columns and cells, each cell with zero or more
// contents (a typed value, a field or a block with attribute values), the
// format overrides of every level, custom data, merged ranges, cell states
// and the anchors of ranges linked to outside data.
//
//   DXF:  100 AcDbLinkedTableData  90 <columns>  300 COLUMN ...  91 <rows>
//         301 ROW  1 LINKEDTABLEDATAROW_BEGIN  90 <cells>  300 CELL ...
//         92 <fields>  360 <field>...
#pragma once

#include <cstdint>

#include "database/objects/ZaDbTableStyle.h"
#include "entities/fields/ZaValue.h"
#include "entities/tables/ZaDbLinkedData.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaDbDwgFiler;
class ZaDbDxfFiler;
class ZaDbLinkedTableData;
class ZaDbDataLink;
namespace ZaDb {
enum UpdateDirection : std::int32_t;
enum UpdateOption : std::int32_t;
}  // namespace ZaDb

/// The expression code of a formula with its cell references rewritten
/// after `rowDelta` rows at `row` and `columnDelta` columns at `column`
/// were inserted (or, negative, deleted); a deleted reference becomes
/// "#ERR".
ZaString correctFormula(const ZaString& code, int row, int rowDelta, int column, int columnDelta);

/// A rectangular range of cells; all -1 is no range.
struct ZaCellRange {
  int topRow = -1;
  int leftColumn = -1;
  int bottomRow = -1;
  int rightColumn = -1;
  bool operator==(const ZaCellRange& o) const {
    return topRow == o.topRow && leftColumn == o.leftColumn && bottomRow == o.bottomRow && rightColumn == o.rightColumn;
  }
  bool operator!=(const ZaCellRange& o) const { return !(*this == o); }
};

/// A named custom data item; keys compare exactly.
struct ZaCustomData {
  ZaString key;
  ZaValue value;
  void dwgOut(ZaDbDwgFiler* filer) const;
  void dwgIn(ZaDbDwgFiler* filer);
};
/// The index of the first item of that key, -1 when there is none.
int findCustomData(const ZaArray<ZaCustomData>& items, const ZaString& key);

/// One attribute value of a block content.
struct ZaAttrContent {
  ZaString value;
  ZaDbObjectId attDefId;
  /// 1-based position of the attribute definition within the block.
  std::int32_t index = 0;
};

/// One content of a cell.
struct ZaCellContent {
  enum Type : std::uint32_t { kValue = 1, kField = 2, kBlock = 4 };
  std::uint32_t contentType = kValue;
  /// The value (a value content) or the field's cached value.
  ZaValue value;
  /// The field (a field content) or the block table record (a block one).
  ZaDbObjectId objectId;
  std::int32_t hasContentFormat = 1;
  /// Only the content-format part is filed.
  ZaCellStyle contentFormat;
  ZaArray<ZaAttrContent> attributes;

  void dwgOutCONTENTFORMAT(ZaDbDwgFiler* filer) const;
  void dwgInCONTENTFORMAT(ZaDbDwgFiler* filer);
};

/// One item of a cell's geometry cache, kept for the table content.
struct ZaCellGeometryData {
  ZaGeVector3d vector1;
  ZaGeVector3d vector2;
  double realValue1 = 0.0;
  double realValue2 = 0.0;
  double realValue3 = 0.0;
  double realValue4 = 0.0;
  std::int32_t flags = 0;
  void dwgOut(ZaDbDwgFiler* filer) const;
  void dwgIn(ZaDbDwgFiler* filer);
  /// Groups 10, 11, 43 to 46 and the end marker 95 0; `flags` stays out.
  void dxfOut(ZaDbDxfFiler* filer) const;
  void dxfIn(ZaDbDxfFiler* filer);
};

/// One cell.
struct ZaCellData {
  std::uint32_t state = 0;
  ZaString toolTip;
  std::int32_t customData = 0;
  ZaArray<ZaCustomData> customDataItems;
  /// Nonzero on the anchor (top-left cell) of a linked range.
  std::uint32_t linkFlags = 0;
  ZaDbObjectId dataLinkId;
  std::int32_t linkedRowCount = 0;
  std::int32_t linkedColumnCount = 0;
  std::int32_t linkExtra = 0;
  /// Field contents counted when the cell is read from DWG.
  std::int32_t fieldContentCount = 0;
  ZaArray<ZaCellContent> contents;
  ZaCellStyle tableFormat;
  // The geometry cache of the table content, kept and filed as read.
  std::uint32_t geometryPresent = 0;
  std::uint32_t geometryFlags = 0;
  std::uint32_t geometryCount = 0;
  double geometryValueA = 0.0;
  double geometryValueB = 0.0;
  ZaDbObjectId geometryOwnerId;
  /// The cell's named cell style in the table style; 0 is none.
  std::uint32_t cellStyleId = 0;
  ZaArray<ZaCellGeometryData> geometry;
  /// 3 while a circular field reference has been found.
  std::int16_t calcState = 0;

  void dwgOut(ZaDbDwgFiler* filer) const;
  void dwgIn(ZaDbDwgFiler* filer);
};

struct ZaRowData {
  ZaArray<ZaCellData> cells;
  ZaCellStyle tableFormat;
  std::int32_t customData = 0;
  ZaArray<ZaCustomData> customDataItems;
  std::uint32_t cellStyleId = 0;
  double height = 0.0;
};

struct ZaColumnData {
  ZaString name;
  std::int32_t customData = 0;
  ZaArray<ZaCustomData> customDataItems;
  ZaCellStyle tableFormat;
  std::uint32_t cellStyleId = 0;
  double width = 1.0;
};

namespace ZaDb {
/// Bits of a cell's state.
enum CellState : std::uint32_t {
  kCellStateNone = 0,
  kCellStateContentLocked = 0x1,
  kCellStateContentReadOnly = 0x2,
  kCellStateLinked = 0x4,
  kCellStateContentModifiedAfterUpdate = 0x8,
  kCellStateFormatLocked = 0x10,
  kCellStateFormatReadOnly = 0x20,
  kCellStateFormatModifiedAfterUpdate = 0x40,
};

/// What a copy of cells takes along; each bit leaves something out, but
/// for the first (the target may grow to take the source range) and the
/// last four.
enum TableCopyOption : std::uint32_t {
  kTableCopyNone = 0,
  kTableCopyExpandTarget = 0x1,
  kTableCopySkipContents = 0x2,
  kTableCopySkipValues = 0x4,
  /// Field contents naming no field; with kTableCopySkipAllFields every one.
  kTableCopySkipFieldsWithoutId = 0x8,
  kTableCopySkipAllFields = 0x10,
  kTableCopySkipBlockContents = 0x20,
  kTableCopySkipLinks = 0x40,
  /// Source cells whose style resolves to "_TITLE" or "_HEADER".
  kTableCopySkipTitleHeaderCells = 0x80,
  kTableCopySkipDataCells = 0x100,
  kTableCopySkipFormats = 0x200,
  kTableCopySkipCellStyles = 0x400,
  kTableCopySkipStates = 0x1000,
  kTableCopySkipContentFormats = 0x2000,
  kTableCopySkipMerges = 0x10000,
  /// Formats also onto cells marked as changed since their last update.
  kTableCopyForceFormats = 0x200000,
  /// Contents also onto cells marked as changed since their last update.
  kTableCopyForceContents = 0x400000,
  kTableCopyRowHeights = 0x1000000,
  kTableCopyColumnWidths = 0x2000000,
};
}  // namespace ZaDb

class ZaDbLinkedTableDataImpl : public ZaDbLinkedDataImpl {
 public:
  /// The most cells a record read from a file may hold.
  static constexpr std::uint32_t kMaxCells = 1u << 18;

  ZaDbLinkedTableDataImpl();
  static ZaDbLinkedTableDataImpl* getImpl(const ZaDbObject* object);

  int rows() const { return int(rowArray.length()); }
  int numRows() const { return rows(); }
  /// The cells of row 0; 0 without rows.
  int columns() const { return rowArray.isEmpty() ? 0 : int(rowArray[0].cells.length()); }
  int numColumns() const { return columns(); }
  /// Null out of range. The pointers stay valid until the grid changes.
  ZaRowData* getRow(int row);
  const ZaRowData* getRow(int row) const;
  ZaCellData* getCell(int row, int column);
  const ZaCellData* getCell(int row, int column) const;
  ZaColumnData* getColumnData(int column);
  const ZaColumnData* getColumnData(int column) const;

  /// The first stored range holding the cell when it lies inside the grid,
  /// else all -1.
  ZaCellRange getMergeRange(int row, int column) const;
  void merge(const ZaCellRange& range);
  /// Removes the stored ranges of the same top, bottom and left whose right
  /// column is not left of the range's.
  void unmerge(const ZaCellRange& range);
  bool isMerged(int row, int column) const;
  bool isLinkedCell(int row, int column) const;
  /// The anchor of the linked range holding the cell, with the indices
  /// moved to it; null when the cell is not linked or no anchor is found.
  ZaCellData* getMainLinkedCell(int& row, int& column);
  /// Whether the format may change; with `mark`, an editable linked cell
  /// is marked as changed since its last update.
  bool isFormatEditable(int row, int column, bool mark);

  /// The cell's own style id, else its column's, else its row's.
  std::uint32_t cellStyleId(int row, int column) const;
  /// The style name by the table style; empty without one. Open failures
  /// of the table style propagate.
  ZaString cellStyle(int row, int column, bool resolve) const;
  /// ZaError(eNotApplicable) without a table style, eInvalidInput for a
  /// missing cell or the table level.
  void setCellStyle(int row, int column, const ZaString& name);
  /// The format record of the table, a column (-1, c), a row (r, -1), a
  /// content or a cell; null when missing.
  ZaCellStyle* getStyleData(int row, int column, int content);
  ZaTableGridLine* getGridLines(int row, int column);
  ZaTableGridLine* getGridLine(int row, int column, std::int32_t type);
  /// The neighbour's line on the same edge, the indices moved to it.
  ZaTableGridLine* getAdjoiningLine(int& row, int& column, std::int32_t type);
  /// 2 (horizontal inside), 16 (vertical inside) or 0 for a cell edge.
  std::int32_t insideGridLineType(int row, int column, std::int32_t type) const;

  /// The field contents' ids into `fieldIdArray`.
  void collectFields();
  /// Whether the content of the cell is a field whose code holds an
  /// expression.
  bool hasFormula(const ZaCellData* cell, unsigned content) const;
  /// Rewrites the cell references of every formula after `delta` rows (or
  /// columns) were inserted (or, negative, deleted) at `index`.
  void correctFormulas(int index, int delta, bool isRow);
  /// Every formula field of `fieldIdArray` and its children evaluated
  /// automatically; ids that do not open are skipped.
  void setFormulaEvaluationOption();
  /// Gives attribute values without a definition id the id of the block's
  /// attribute definition of their index.
  void attributeCheck(int row, int column);
  /// No content, one block or field content, or one value content whose
  /// value holds nothing.
  bool isContentEmpty(int row, int column) const;
  /// `endColumn` (or `endRow`) -1 is the last one.
  bool isRowEmpty(int row, int startColumn, int endColumn) const;
  bool isColumnEmpty(int column, int startRow, int endRow) const;

  // Structure (ZaDbLinkedTableDataStructure.cpp).
  /// Rows and columns cut or added with default records; a smaller grid
  /// loses every merged range. More cells than a table holds is
  /// ZaError(eInvalidInput).
  void setSize(int rows, int cols);
  /// Whether inserting at `row` (`col`) keeps every linked range whole.
  bool canInsertRow(int row, int cols);
  bool canInsertCol(int col, int rows);
  /// A missing cell, or an unlocked one without contents.
  bool canDelete(int row, int col) const;
  bool canDeleteRow(int row, int cols) const;
  bool canDeleteCol(int col, int rows) const;
  /// Makes the target range of `data` as large as the source range: rows
  /// and columns inserted after it take the format of the one before;
  /// surplus columns go at its right edge where they can be deleted.
  void resize(const ZaCellRange& source, const ZaCellRange& target, ZaDbLinkedTableData* data);
  /// The cells of `from` in `source` onto `to` (see the object's copyFrom);
  /// a target that does not fit grows through `resizer` when one is given.
  void copyFrom(const ZaDbLinkedTableData* source, std::uint32_t option, const ZaCellRange& from,
                const ZaCellRange& to, ZaCellRange* out, ZaDbLinkedTableData* resizer);
  void copyCells(const ZaDbLinkedTableDataImpl& source, std::uint32_t option, const ZaCellRange& from,
                 const ZaCellRange& to);

  /// The grid after the linked data's fields; with `embedded` (inside a
  /// table entity's record) the linked data's own fields first.
  void dwgOut(ZaDbDwgFiler* filer, bool embedded) const;
  /// Counts are checked against the bytes left before anything is sized.
  ZaResult dwgIn(ZaDbDwgFiler* filer, bool embedded);
  void dxfOut(ZaDbDxfFiler* filer) const;
  void dxfIn(ZaDbDxfFiler* filer);
  /// Before a save to an earlier version: the drawing's field list made
  /// when missing and every cell's table format marked for full filing.
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;

  /// Holds the table style of a grid open for read while a ScopedTableStyle
  /// lives; a copy of the grid holds nothing.
  class StyleSlot {
   public:
    StyleSlot() = default;
    StyleSlot(const StyleSlot&) {}
    StyleSlot& operator=(const StyleSlot&) { return *this; }
    ZaSmartPtr<ZaDbTableStyle> style;
  };
  /// Keeps the grid's table style open for the guard's life, so that the
  /// many format look-ups of one layout pass find it held. Does nothing
  /// when a style is held already or the grid names none.
  class ScopedTableStyle {
   public:
    explicit ScopedTableStyle(const ZaDbObject* data);
    ~ScopedTableStyle();
    ScopedTableStyle(const ScopedTableStyle&) = delete;
    ScopedTableStyle& operator=(const ScopedTableStyle&) = delete;

   private:
    ZaDbLinkedTableDataImpl* m_filled = nullptr;
  };
  /// The style a guard holds when it is this grid's; else the style opened
  /// for read (ZaError_NotThatKindOfClass for another kind of object).
  /// Null for a null id.
  ZaSmartPtr<ZaDbTableStyle> heldTableStyle() const;
  mutable StyleSlot styleCache;

  ZaDbObjectId tableStyleId;
  ZaArray<ZaRowData> rowArray;
  ZaArray<ZaColumnData> columnArray;
  ZaArray<ZaDbObjectId> fieldIdArray;
  ZaCellStyle tableFormat;
  ZaArray<ZaCellRange> mergedRanges;
  ZaArray<ZaDbObjectId> evaluatingFieldIds;

 private:
  /// The table style opened for read; null without one.
  ZaSmartPtr<ZaDbTableStyle> tableStyle() const;
};

/// The table grid object ("AcDbLinkedTableData"), the base of the table
/// content. A new object holds one row of one default cell.
class ZaDbLinkedTableData : public ZaDbLinkedData {
 public:
  ZA_DECLARE_MEMBERS(ZaDbLinkedTableData);
  ZaDbLinkedTableData();

  virtual int numColumns() const;
  virtual ZaString getColumnName(int column) const;
  virtual void setColumnName(int column, const ZaString& name);
  virtual int numRows() const;
  virtual bool isContentEditable(int row, int column) const;
  virtual ZaDb::CellState cellState(int row, int column) const;
  /// Keeps the linked bit as it was; ZaError(eInvalidInput) without a cell.
  virtual void setCellState(int row, int column, ZaDb::CellState state);
  virtual ZaString getToolTip(int row, int column) const;
  virtual void setToolTip(int row, int column, const ZaString& tip);
  virtual std::int32_t getCustomData(int row, int column) const;
  /// ZaError(eInvalidInput) at the table level or for a missing cell.
  virtual void setCustomData(int row, int column, std::int32_t data);
  /// ZaError(eInvalidInput) for a missing column, row or cell.
  virtual ZaValue getCustomData(int row, int column, const ZaString& key) const;
  /// A null value removes the item.
  virtual void setCustomData(int row, int column, const ZaString& key, const ZaValue* value);

  // Contents of a cell, by 0-based index. Bad addresses are
  // ZaError(eInvalidInput); locked contents ZaError(eIsWriteProtected).
  virtual unsigned numContents(int row, int column) const;
  /// Inserts a value content before `index` (appends for -1 or past the
  /// end); answers its index. ZaError(eInvalidIndex) for other negative
  /// indices.
  virtual unsigned createContent(int row, int column, int index);
  /// Moves a content to `to`, the contents between moving over by one.
  virtual void moveContent(int row, int column, int from, int to);
  virtual void deleteContent(int row, int column, unsigned content);
  /// Every content of the cell.
  virtual void deleteContent(int row, int column);
  /// Every content of each editable cell of the range; others are skipped.
  virtual void deleteContent(const ZaCellRange& range);
  virtual std::uint32_t contentType(int row, int column, unsigned content) const;
  /// The data and unit type of the content's format; 512 and 0 without
  /// the content.
  virtual void getDataType(int row, int column, unsigned content, ZaValue::DataType& type,
                           ZaValue::UnitType& unit) const;
  /// Converts the value (unless the content holds a formula) and sets the
  /// format's types; a content past the end changes nothing.
  virtual void setDataType(int row, int column, unsigned content, ZaValue::DataType type, ZaValue::UnitType unit);
  virtual ZaString dataFormat(int row, int column, unsigned content) const;
  /// Needs an editable format; a value content's value takes the format.
  virtual void setDataFormat(int row, int column, unsigned content, const ZaString& format);
  /// The value, or a field content's field value when that is valid.
  virtual ZaValue getValue(int row, int column, unsigned content) const;
  /// A field content's field evaluated first (a field met again while it
  /// is evaluated gives "####"); 0x8 in `option` gives plain text for
  /// MText, with 0x2 also commas as full stops.
  virtual ZaValue getValue(int row, int column, unsigned content, ZaValue::FormatOption option) const;
  /// A text holding field codes becomes a field content.
  virtual void setValue(int row, int column, unsigned content, const ZaValue& value);
  /// The value's text (the cached text of a field content).
  virtual ZaString getText(int row, int column, unsigned content) const;
  virtual ZaString getText(int row, int column, unsigned content, ZaValue::FormatOption option) const;
  /// A text holding field codes becomes a field content.
  virtual void setText(int row, int column, unsigned content, const ZaString& text);
  virtual ZaDbObjectId getFieldId(int row, int column, unsigned content) const;
  virtual void setFieldId(int row, int column, unsigned content, const ZaDbObjectId& fieldId);
  /// A field content whose field holds an expression.
  virtual bool hasFormula(int row, int column, unsigned content) const;
  /// The expression of a formula ("(A1+B1)"); empty without one.
  /// ZaError(eInvalidInput) for a missing cell or content.
  virtual ZaString getFormula(int row, int column, unsigned content) const;
  /// Text starting with "=" (once format codes are removed) becomes a
  /// formula field in the table style's drawing; other text, or a grid
  /// without a table style, is stored as text.
  virtual void setFormula(int row, int column, unsigned content, const ZaString& text);
  /// The content's field opened in `mode`; null for none.
  virtual ZaSmartPtr<ZaDbObject> getField(int row, int column, unsigned content, ZaDb::OpenMode mode) const;
  virtual ZaDbObjectId getBlockTableRecordId(int row, int column, unsigned content) const;
  /// The content becomes a block content with an attribute value for each
  /// attribute definition of the block that is not constant.
  virtual void setBlockTableRecordId(int row, int column, unsigned content, const ZaDbObjectId& blockId);
  /// The value kept for the attribute definition, else its default text.
  virtual ZaString getBlockAttributeValue(int row, int column, unsigned content, const ZaDbObjectId& attDefId) const;
  /// ZaError(eNotApplicable) for a content that is not a block.
  virtual void setBlockAttributeValue(int row, int column, unsigned content, const ZaDbObjectId& attDefId,
                                      const ZaString& text);
  virtual bool isLinked(int row, int column) const;
  // Structure (ZaDbLinkedTableDataStructure.cpp). Merged ranges follow
  // the cells they cover and formulas are told about inserted and deleted
  // lines; more cells than a table holds is ZaError(eInvalidInput).
  /// New rows and columns are default ones; shrinking drops every merge.
  virtual void setSize(int rows, int columns);
  /// Answers the index of the first new row (column). A count below 1 is
  /// ZaError(eInvalidInput), as is an insertion inside a linked range; a
  /// negative index or one past the end appends.
  virtual int appendRow(int count);
  virtual int insertRow(int row, int count);
  /// A count past the end stops at the end; deleting every row (column),
  /// or a start outside the grid, is ZaError(eInvalidInput).
  virtual void deleteRow(int row, int count);
  virtual int appendColumn(int count);
  virtual int insertColumn(int column, int count);
  virtual void deleteColumn(int column, int count);
  /// Whether an insertion at `index` keeps every linked range whole.
  virtual bool canInsert(int index, bool row) const;
  /// False for the only row (column) and for lines holding linked cells.
  virtual bool canDelete(int index, int count, bool row) const;
  /// No rows, columns, fields or merges; the style and table format stay.
  virtual void clear();
  using ZaDbLinkedData::copyFrom;
  /// The source's table format and style, then its whole grid onto the
  /// same cells. A null source is ZaError(eNullObjectPointer).
  virtual void copyFrom(const ZaDbLinkedTableData* source, ZaDb::TableCopyOption option);
  /// The cells of `sourceRange` onto `targetRange`. A target of another
  /// shape or outside the grid gets nothing, unless kTableCopyExpandTarget
  /// resizes the grid first; `outRange` receives the target range. A range
  /// with negative or crossed corners is ZaError(eInvalidInput); source
  /// cells past the source grid are not copied.
  virtual void copyFrom(const ZaDbLinkedTableData* source, ZaDb::TableCopyOption option,
                        const ZaCellRange& sourceRange, const ZaCellRange& targetRange, ZaCellRange* outRange);

  // Ranges bound to data links (ZaDbLinkedTableDataLinks.cpp). The anchor
  // is a range's top-left cell; an update from the source fits the grid to
  // the link's content and copies it in, one towards the source copies the
  // range into the content.
  virtual ZaDbObjectId getDataLink(int row, int column) const;
  virtual ZaSmartPtr<ZaDbDataLink> getDataLink(int row, int column, ZaDb::OpenMode mode) const;
  /// Appends the links of the range's anchors; 0, changing nothing, for a
  /// range outside the grid; else the array's length.
  virtual int getDataLink(const ZaCellRange& range, ZaArray<ZaDbObjectId>& ids) const;
  /// A null id is eInvalidInput, an object that is no link eNotThatKindOfClass;
  /// a cell inside another range (or a range overlapping one) is left alone.
  virtual void setDataLink(int row, int column, const ZaDbObjectId& linkId, bool update);
  virtual void setDataLink(const ZaCellRange& range, const ZaDbObjectId& linkId, bool update);
  /// All -1 for a cell of no range.
  virtual ZaCellRange getDataLinkRange(int row, int column) const;
  /// The range's cells keep their contents as ordinary cells.
  virtual void removeDataLink(int row, int column);
  virtual void removeDataLink();
  virtual void updateDataLink(int row, int column, ZaDb::UpdateDirection direction, ZaDb::UpdateOption options);
  /// Every range, from the last anchor in row order to the first.
  virtual void updateDataLink(ZaDb::UpdateDirection direction, ZaDb::UpdateOption options);

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  ZaDbLinkedTableDataImpl* tableDataImpl() const { return ZaDbLinkedTableDataImpl::getImpl(this); }

 protected:
  explicit ZaDbLinkedTableData(ZaDbObjectImpl* impl);
};
