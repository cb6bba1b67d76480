// The table entity: a block reference to the table block the drawing keeps,
// with the legacy cell grid (row heights, column widths, cells and their
// override lists) that DXF files and DWG files up to R2007 carry.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/object/ZaCmColor.h"
#include "database/object/ZaDbObjectReactor.h"
#include "entities/fields/ZaValue.h"
#include "entities/tables/ZaDbTableContent.h"
#include "entities/tables/ZaDbTableCellEnums.h"
#include "entities/tables/ZaDbTableHitTest.h"
#include "entities/tables/ZaTableVariant.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaDbDwgFiler;
class ZaDbDxfFiler;
class ZaDbTableIterator;
namespace ZaDb {
enum TableIteratorOption : std::int32_t;
}
class ZaDbTableStyle;
class ZaDbTableTemplate;
class ZaResBuf;
class ZaTableCache;


struct ZaPropertyValuePair {
  std::uint32_t key = 0;
  ZaTableVariant value;
};

/// Override values keyed by override number, at most one pair per key.
class ZaTableOverrideList {
 public:
  void setValue(std::uint32_t key, const ZaTableVariant& value);
  bool getValue(std::uint32_t key, ZaTableVariant& value) const;
  void removeValue(std::uint32_t key);
  bool isOverrided(std::uint32_t key) const;
  const ZaArray<ZaPropertyValuePair>& pairs() const { return m_pairs; }
  void clear() { m_pairs.clear(); }

 private:
  ZaArray<ZaPropertyValuePair> m_pairs;
};

/// An attribute value of a block cell.
struct ZaTableAttrDef {
  ZaDbObjectId attDefId;
  std::int16_t index = 0;
  ZaString text;
};

/// A legacy cell: kind, merge data, content and property overrides.
class ZaCell {
 public:
  /// 1 text cell, 2 block cell.
  std::int32_t cellType = 1;
  std::uint32_t edgeOverrideFlags = 0;
  std::uint8_t virtualEdgeFlags = 0;
  /// Set on every cell of a merged range but its top-left one.
  bool mergedFlag = false;
  bool autoScale = false;
  std::int32_t mergedWidth = 1;
  std::int32_t mergedHeight = 1;
  double rotation = 0.0;
  /// Text cell: its field; block cell: its block table record.
  ZaDbObjectId contentId;
  double blockScale = 1.0;
  ZaArray<ZaTableAttrDef> attrDefs;
  /// Bit k-130 for each overridden key k (130 to 147).
  std::uint32_t overrideMask = 0;
  std::uint32_t extendedFlags = 0;
  ZaValue value;
  ZaTableOverrideList overrides;

  /// The value formatted without a drawing.
  ZaString getText() const;
  void setText(const ZaString& text);
  /// The content of `other`: kind, auto scale, rotation, value, field or
  /// block, block scale, and the attribute values of a block cell. Merge
  /// data, flags and overrides stay.
  void setContent(const ZaCell& other);

  /// The bit of every key held added to `overrideMask`; no bit is cleared.
  void updateFlagOverrides();
  /// The keys of the edge values held by the neighbours across the
  /// virtual edges (top, right, bottom, left; colour, lineweight,
  /// visibility) whose bits are set, then every key held, in stored order.
  void getOverrides(ZaArray<std::uint32_t>& keys) const;

  /// The checksum of a text kept for older releases: the sum of each
  /// character as a signed byte times its position from 1.
  static double roundTripChecksum(const ZaString& text);
  /// The cell's checksum, override flags, extended flags and value.
  void getRoudtripData(double& checksum, std::uint32_t& overrideFlags, std::uint32_t& extended,
                       ZaSmartPtr<ZaResBuf>& chain) const;
  /// The extended flags and value when `checksum` is the current text's;
  /// the override flags when their low 18 bits are the current ones.
  void setRoudtripData(double checksum, std::uint32_t overrideFlags, std::uint32_t extended,
                       const ZaSmartPtr<ZaResBuf>& chain);

  void dwgIn(ZaDbDwgFiler* filer);
  void dwgOut(ZaDbDwgFiler* filer) const;
  /// Reads one cell whose group 171 is current; true when it stopped at
  /// the next cell's 171 (left current), false at the end of the data.
  bool dxfIn(ZaDbDxfFiler* filer, ZaDbDatabase* db);
  void dxfOut(ZaDbDxfFiler* filer) const;
};

/// The lowest override number among the set bits of `mask`, 0 for none.
std::uint32_t getTableOverrideByMask(std::uint32_t mask);
std::uint32_t getCellOverrideByMask(std::uint32_t mask);
/// The bit of an override number in its flag field, the shift taken
/// modulo 32: table-wide 1 to 26, border colour 40, lineweight 70 and
/// visibility 100 on, cell 130 on.
std::uint32_t getMaskTableOverride(std::uint32_t key);
std::uint32_t getMaskBorderColorOverride(std::uint32_t key);
std::uint32_t getMaskBorderLineWeightOverride(std::uint32_t key);
std::uint32_t getMaskBorderVisibilityOverride(std::uint32_t key);
std::uint32_t getMaskCellOverride(std::uint32_t key);
/// The lowest border override among bits 0 to 17 of `mask`, 0 for none.
std::uint32_t getBorderColorOverrideByMask(std::uint32_t mask);
std::uint32_t getBorderLineWeightOverrideByMask(std::uint32_t mask);
std::uint32_t getBorderVisibilityOverrideByMask(std::uint32_t mask);
/// Cell edges 1 top, 2 right, 4 bottom, 8 left: the opposite one (1 for
/// any other value).
std::uint32_t getAdjoiningEdge(std::uint32_t edge);
/// Kinds of an edge property.
enum TypeCellEdgeKey : std::int32_t { kEdgeColor = 0, kEdgeLineWeight = 1, kEdgeVisibility = 2 };
/// The cell override number of an edge's property: 136 colour, 140
/// lineweight, 144 visibility (0 for another kind), plus 0 top, 1 right,
/// 2 bottom, 3 left (0 for another edge).
std::uint32_t getGridOverrideKey(std::uint32_t edge, std::int32_t kind);
/// The mask without the edge values this cell does not itself store.
std::uint32_t overrideGridFlags(std::uint32_t edgeFlags, std::uint32_t virtualFlags, std::uint32_t mask);

/// The manual settings of one sub-table of a broken table.
struct ZaBreakHeight {
  ZaGeVector3d offset;
  double height = 0.0;
  /// Bit 0: `offset` was set; the other bits are kept as read.
  std::int32_t flags = 2;
};

/// The rows of one sub-table as the break calculation found them.
struct ZaBreakRowRange {
  /// From the table's position.
  ZaGeVector3d offset;
  std::int32_t startRow = 0;
  std::int32_t endRow = 0;
  /// The sub-table's height with the label rows it repeats.
  double height = 0.0;
};

class ZaDbTable;

/// How a table breaks into sub-tables, and the sub-tables last found;
/// option 0 is a table not broken.
struct ZaBreakData {
  std::int32_t breakOption = 0;
  std::int32_t flowDirection = 1;
  /// Grown to n + 1 entries by a setting of sub-table n.
  ZaArray<ZaBreakHeight> breakHeights;
  double breakSpacing = 0.99;
  ZaArray<ZaBreakRowRange> rowRanges;
  /// The second and later sub-tables that splitting added to the owner.
  ZaArray<ZaDbObjectId> subTableIds;
  /// The first sub-table of a split, outside the drawing.
  ZaSmartPtr<ZaDbTable> firstSubTable;
  /// Filed with the settings, kept as read.
  std::int32_t reserved1 = 0;
  std::int32_t reserved2 = 0;
  /// The default settings, no sub-tables; the first sub-table stays.
  void clear();
};

/// One sub-table of a broken table, as reported to callers.
struct ZaDbSubTable {
  /// The table's position plus the sub-table's offset.
  ZaGePoint3d position;
  double height = 0.0;
};

class ZaDbObjectIterator;
struct ZaTableBlockItem;
struct ZaCellCalcCache;

/// Record of a table: the block reference's, the style, direction, the
/// legacy representation and the table content.
class ZaDbTableImpl : public ZaDbBlockReferenceImpl {
 public:
  ZaDbTableImpl();
  ~ZaDbTableImpl() override;
  ZaDbTableImpl(const ZaDbTableImpl&) = delete;
  ZaDbTableImpl& operator=(const ZaDbTableImpl&) = delete;

  /// The frame of a rebuilt grid in the table's plane: columns advance
  /// along `horizontal`, rows along `vertical`; `rotation` turns content
  /// offsets and text directions into the table's direction.
  struct GridData {
    /// `direction` in the table's plane; `bottomToTop` for rows that flow
    /// upwards.
    GridData(ZaDbDatabase* db, bool bottomToTop, const ZaGeVector3d& direction);
    ZaDbObjectId defpointsLayerId;
    ZaGeVector3d horizontal = ZaGeVector3d::kXAxis;
    ZaGeVector3d vertical = -ZaGeVector3d::kYAxis;
    double angle = 0.0;
    ZaGeMatrix3d rotation;
    /// A point of the builder's frame (x along the row, y up from the
    /// table's top) in the table's plane.
    ZaGePoint3d place(const ZaGePoint3d& p) const;
  };

  /// Puts the entities of one rebuild into the table block: while the
  /// block holds old entities each new one takes over the identity of the
  /// next old one, in storage order; the rest are appended.
  class BlockEnts {
   public:
    explicit BlockEnts(ZaDbBlockTableRecord* block);
    ZaDbObjectId setEntity(ZaDbEntity* entity);
    /// A 2D solid with the properties of `source` and `color` over the
    /// parallelogram of `corner`, `u` and `v`.
    ZaDbObjectId addSolid(const ZaDbEntity* source, const ZaCmColor& color, const ZaGePoint3d& corner,
                          const ZaGeVector3d& u, const ZaGeVector3d& v);
    /// Erases the old entities not taken over, then transforms every
    /// entity of the block by `m` unless it is the identity.
    void finish(const ZaGeMatrix3d& m);

   private:
    void start();
    ZaDbObjectId append(ZaDbEntity* entity);
    ZaDbBlockTableRecord* m_block;
    ZaSmartPtr<ZaDbObjectIterator> m_iterator;
  };
  /// The properties of one generated grid line.
  struct GridLineProp {
    std::int32_t lineWeight = -3;
    ZaDbObjectId linetypeId;
    ZaCmColor color;
    ZaDbObjectId layerId;
    /// The edge is invisible: the line is still made, on the layer for
    /// invisible lines.
    bool invisible = false;
  };
  /// The vertical line that the same grid line of the next row may
  /// extend: `kind` 0 none, 1 single, 2 double; the array index of the
  /// single line (of the second line of a pair) and of a pair's first.
  struct VerticalGrid {
    std::int32_t kind = 0;
    std::int32_t lineIndex = 0;
    std::int32_t firstLineIndex = 0;
  };
  /// Equal lineweight, colour, linetype and layer: `line` may be extended
  /// by a piece with the properties `prop`.
  static bool isTheSameProperty(const ZaDbEntity* line, const GridLineProp& prop);
  /// A line outside the drawing with the table's properties, then the
  /// layer, lineweight, colour and linetype of `prop`.
  static ZaSmartPtr<ZaDbEntity> createLineWithProp(const ZaDbTable* table, const ZaGePoint3d& start,
                                                   const ZaGePoint3d& end, const GridLineProp& prop);
  /// The properties of the line of edge `type` (1, 2, 4, 8, 16, 32) of a
  /// cell (ZaDbTableGridLines.cpp): invisible lines go on
  /// `invisibleLayer` with lineweight 0 and colour 8, the others on the
  /// table's layer; the table's linetype where the edge names none.
  static void getGridProp(const ZaDbTable* table, int row, int column, std::int32_t type,
                          const ZaDbObjectId& invisibleLayer, GridLineProp& prop);
  /// The style (1 single, 2 double) of the line `join` that line `line`
  /// of a cell meets.
  std::int32_t getJoinGridLineStyle(int row, int column, std::int32_t line, std::int32_t join) const;
  static ZaDbTableImpl* getImpl(const class ZaDbTable* table);
  /// The table style open for read; a table in a drawing whose style does
  /// not open first takes the drawing's current one (its open error when
  /// that does not open either). Null for a table outside a drawing
  /// without a style that opens.
  ZaSmartPtr<ZaDbTableStyle> getTableStylePtr();
  ZaSmartPtr<ZaDbTableContent> getContentPtr() const { return content; }
  std::int32_t breakOption() const { return breakData.breakOption; }
  /// A table is never clipped by a spatial filter.
  bool applyClipBoundary(ZaGiCommonDraw*, ZaGiGeometry&) const override { return false; }

  /// The least width of each column and height of each row the cells
  /// need; valid once every row and column was measured since the last
  /// edit that was not a mere size change.
  struct MinSizeCache {
    bool valid = false;
    bool keepOnSizeChange = true;
    ZaArray<double> minWidths;
    ZaArray<double> minHeights;
    /// Zeroes for `rows` and `columns`; not valid.
    void resize(int rows, int columns);
    bool isValid() const { return valid; }
    void setValid() { valid = true; }
    /// Not valid, unless `sizeOnly` and the cache is kept on size changes.
    void invalidate(bool sizeOnly) {
      if (!sizeOnly || !keepOnSizeChange) valid = false;
    }
    /// False for an index beyond the arrays.
    bool getMinWidth(int column, double& out) const;
    bool getMinHeight(int row, double& out) const;
    /// The column's and row's minimum raised to the cell's size; an index
    /// beyond the arrays is ZaError(eInvalidIndex), changing nothing.
    void update(int row, int column, double width, double height);
  };
  MinSizeCache minSizeCache;

  /// The four corners of a cell in the table's plane and the sub-table
  /// that holds it (0 for a table not broken).
  struct CellExtentsItem {
    ZaGePoint2d corners[4];
    std::int32_t subTableIndex = 0;
    /// Points 0 to 3 of `points`, z dropped; fewer than four points are
    /// ZaError(eInvalidInput), changing nothing.
    void set(std::int32_t index, const ZaGePoint3dArray& points);
    /// The four corners with z 0.
    void get(std::int32_t& index, ZaGePoint3dArray& points) const;
  };
  /// The corners of the cells found since the last edit, by the key
  /// row x column count + column.
  struct CellExtentsCache {
    std::map<std::int32_t, CellExtentsItem> items;
    void setData(std::int32_t key, std::int32_t index, const ZaGePoint3dArray& points);
    /// False, and the outputs untouched, for a key not stored.
    bool getData(std::int32_t key, std::int32_t& index, ZaGePoint3dArray& points) const;
    void clear() { items.clear(); }
  };
  CellExtentsCache extentsCache;

  /// After an edit of the table: the cell corners and the minimum sizes
  /// found again, the sizes kept when the edit only changed sizes.
  void clearCache(bool sizeOnly) {
    minSizeCache.invalidate(sizeOnly);
    extentsCache.clear();
  }
  /// The sizes of the editing indicators' bands, found again when the row
  /// band's width or the column band's height is 0.
  double indicatorTextHeight = 0.0;
  double indicatorColumnHeight = 0.0;
  double indicatorRowWidth = 0.0;
  double indicatorColHeight() const { return indicatorColumnHeight; }
  void clearIndicatorSize() { indicatorTextHeight = indicatorColumnHeight = indicatorRowWidth = 0.0; }
  /// The colours of the editing indicators: both bands' fill (the host's),
  /// the labels and their separators, the selection marks and frame, the
  /// corner marks and the frame of linked ranges. Each highlight draw sets
  /// them anew.
  ZaCmEntityColor indicatorFillColor, indicatorTextColor, selectionColor, linkCornerColor, linkFrameColor;
  /// The layout cache a dragged table's block rebuilds reuse; none while
  /// the table is not dragged (ZaDbTableRecompute.cpp).
  std::unique_ptr<ZaTableCache> tableCache;
  /// A new empty cache in place of the one there was.
  void createDraggedCache();
  void clearDraggedCache();
  /// The other table's minimum sizes; with null, its own fully invalidated.
  void copyCache(const ZaDbTableImpl* other);
  /// The cell's merge range, the cell alone outside a merge; false for a
  /// cell a merge covers that is not its top-left cell.
  static bool getRange(const ZaDbTableContent* content, int row, int column, ZaCellRange& range);
  /// The minimum sizes of a block of cells into the cache, not marking it
  /// valid (ZaDbTableSizing.cpp): text measured with no room, blocks and
  /// several contents in their merge's room.
  static void updateMinValues(const ZaDbTable* table, int firstRow, int rowCount, int firstColumn, int columnCount);
  /// Every cell measured and the cache valid, unless it already is.
  static void updateMinValuesCache(const ZaDbTable* table);
  /// From the valid cache (an index beyond it is ZaError(eInvalidIndex)),
  /// else the column or row measured on its own.
  static double minimumColumnWidth(const ZaDbTable* table, int column);
  static double minimumRowHeight(const ZaDbTable* table, int row);
  /// A cell of several contents (ZaDbTableMultiContent.cpp): each content
  /// measured alone, arranged by the cell's content layout and gathered
  /// into an anonymous block that one reference inserts; `contents`, when
  /// given, gets each content's measure with its place in that block.
  static void calcMultipleContentCell(const ZaDbTable* table, int row, int column, double width, double height,
                                      ZaCellCalcCache& cache, ZaArray<ZaCellCalcCache>* contents);
  /// The minimum width and height of a cell of several contents.
  static void calcMultipleContentCellMin(const ZaDbTable* table, int row, int column, double width, double height,
                                         ZaCellCalcCache& cache);

  /// The cell, or null outside the grid.
  ZaCell* getCell(std::uint32_t row, std::uint32_t column);
  const ZaCell* getCell(std::uint32_t row, std::uint32_t column) const;
  /// A copy of the cell; false outside the grid.
  bool getCell(std::uint32_t row, std::uint32_t column, ZaCell& cell) const;
  /// The neighbour across `edge` (the cell itself for a value that is no
  /// edge); null outside the grid.
  ZaCell* getAdjoiningCell(std::uint32_t row, std::uint32_t column, std::uint32_t edge);

  // Keeping the legacy overrides consistent (ZaDbTableOverrides.cpp). An
  // edge set in both a cell's edge flags and its virtual edge flags keeps
  // its properties in the neighbour, under the opposite edge's key.
  /// The four table flag fields and every cell's override bits rebuilt
  /// from the values held, once the values of missing rows are dropped.
  void updateFlagOverrides();
  /// The title, header and data row values dropped where those rows are
  /// suppressed or missing.
  void correctValueOverrides();
  /// Every cell's override bits cleared, then set for each virtual edge
  /// whose neighbour holds the property.
  void adjustCellFlags();
  /// An edge property stored where its edge keeps it: in the neighbour for
  /// a virtual edge, else in the cell, the neighbour's opposite edge then
  /// made virtual. `clearEgdeProperty` removes it the same way.
  void setEgdeProperty(std::uint32_t row, std::uint32_t column, std::uint32_t edge, std::int32_t kind,
                       const ZaTableVariant& value);
  void clearEgdeProperty(std::uint32_t row, std::uint32_t column, std::uint32_t edge, std::int32_t kind);

  ZaDbObjectId tableStyleId;
  ZaGeVector3d direction = ZaGeVector3d::kXAxis;
  ZaArray<double> columnWidths;
  ZaArray<double> rowHeights;
  std::int32_t tableValueFlags = 0;
  std::uint32_t numColumns = 0;
  std::uint32_t numRows = 0;
  std::uint32_t tableOverrideFlags = 0;
  std::uint32_t borderColorOverrideFlags = 0;
  std::uint32_t borderLineWeightOverrideFlags = 0;
  std::uint32_t borderVisibilityOverrideFlags = 0;
  ZaTableOverrideList tableOverrideValues;
  ZaArray<ZaArray<ZaCell>> cells;
  std::uint8_t keptByte = 0;
  bool keptFlag = true;
  std::int16_t keptShort = 38;
  ZaDbObjectId keptObjectId;
  std::int32_t keptLong = 0;
  std::int32_t keptLong2013 = 0;
  /// One bit per state of the table; a table is made new.
  enum StateFlag : std::uint8_t {
    kSubSelection = 1,
    kNewTable = 2,
    kClonedBlock = 4,
    kHighlighted = 8,
    kDragging = 0x10,
    kSuppressRegenerate = 0x20,
    kBreakingSubTable = 0x40
  };
  std::uint8_t stateFlags = kNewTable;
  bool hasState(StateFlag flag) const { return (stateFlags & flag) != 0; }
  /// Sets or clears the one bit.
  void setState(StateFlag flag, bool on) {
    stateFlags = std::uint8_t(on ? stateFlags | flag : stateFlags & ~flag);
  }
  /// Cells are sub-selected.
  bool hasSubSelection() const { return hasState(kSubSelection); }
  void setHasSubSelection(bool on) { setState(kSubSelection, on); }
  /// Made in memory and not closed since, nor read from a file.
  bool isNewTable() const { return hasState(kNewTable); }
  void setIsNewTable(bool on) { setState(kNewTable, on); }
  /// The table block was cloned with the table.
  bool hasClonedBlock() const { return hasState(kClonedBlock); }
  void setHasClonedBlock(bool on) { setState(kClonedBlock, on); }
  bool isHighlighted() const { return hasState(kHighlighted); }
  void setIsHighlighted(bool on) { setState(kHighlighted, on); }
  /// Drawn while dragged.
  bool isDragging() const { return hasState(kDragging); }
  void setIsDragging(bool on) { setState(kDragging, on); }
  /// The table block is not rebuilt.
  bool isSuppressRegenarate() const { return hasState(kSuppressRegenerate); }
  void setIsSuppressRegenarate(bool on) { setState(kSuppressRegenerate, on); }
  /// A sub-table that splitting a broken table made.
  bool isBreakingSubTable() const { return hasState(kBreakingSubTable); }
  void setBreakingSubTable(bool on) { setState(kBreakingSubTable, on); }
  ZaBreakData breakData;
  /// The content copy and the geometry object of a save for an older
  /// release.
  ZaDbObjectId roundTripContentId;
  ZaDbObjectId geometryId;
  ZaSmartPtr<ZaDbTableContent> content;
  /// The table block of a table outside a database.
  ZaSmartPtr<ZaDbBlockTableRecord> heldBlockRecord;
  /// A table-wide property changed the layout: the table block is rebuilt
  /// when the table closes, unless its regeneration is suppressed.
  bool layoutChanged = false;
  /// The table's next close enters it in the targets of the links its
  /// cells use: set when a copy, translation or clone filer read it, or a
  /// link was bound while the table had no id.
  bool dataLinkTargetsPending = false;
  /// With an id and targets pending: the table joins its links' targets
  /// (ZaDbTableDataLink.cpp).
  void enterPendingLinkTargets(const ZaDbTable* table);
  /// The legacy grid was read after the content was last made from it:
  /// the content is made again when it is next asked for.
  bool contentStale = false;

  /// The title row (0 or -1), the header row (0, 1 or -1), the first data
  /// row (or -1) of a content by the row styles; a row of one kind, -1 for
  /// none or several kinds.
  static int getTitleRow(const ZaDbTableContent* content);
  static int getHeaderRow(const ZaDbTableContent* content);
  static int getDataRow(const ZaDbTableContent* content);
  static int getRowByType(const ZaDbTableContent* content, int rowType);
  /// Row type of a legacy row: 2 title, 4 header, 1 data.
  int rowType(std::uint32_t row) const;
  bool isTitleSuppressed() const;
  bool isHeaderSuppressed() const;
  /// The title and header overrides set where the rows differ from the
  /// style's, removed where they agree.
  void keepSuppression(bool titleSuppressed, bool headerSuppressed);
  /// The content from the legacy grid: sizes, cell styles by row type,
  /// values, fields, blocks with attribute values, the cell's own format
  /// overrides, text checksums and merges.
  void makeContent(ZaDbTable* table);
  /// The scale of each auto-scaled block cell, as the block cell's layout
  /// fits its block into the cell.
  void fitBlockScales(ZaDbTableContentImpl& data);
  /// The legacy grid from `from`; a content without rows or columns
  /// changes nothing.
  void setFromContent(const ZaDbTableContent* from);
  /// The table geometry object of a save for an older release, made once
  /// in the table's database.
  void makeTableGeometryData(ZaDbTable* table);
  /// The drawing's current table style for the table and its content;
  /// nothing without a database.
  void setDefaultTableStyle(ZaDbDatabase* db);
  /// The table block rebuilt from the content in `db`: a new "*T" block
  /// when the table has none that opens; sets the table value flags.
  ZaResult recomputeTableBlock(ZaDbTable* table, ZaDbDatabase* db, bool force);
  /// The legacy grid reset to the legacy counts of default cells; the
  /// sizes kept, new ones 0.
  ZaResult generateLayout();
  /// The block reference's audit, then a table style that does not open:
  /// one error, fixed by the drawing's current table style.
  void audit(ZaAuditInfo* info) override;

  /// Before a save for an older release: the plain block reference of the
  /// table block, under the table's handle with its extended data and
  /// extension dictionary, for releases without tables (and R2000 without
  /// SAVEROUNDTRIP); else the legacy grid from the content and, with
  /// SAVEROUNDTRIP, the round-trip xrecord (ZaDbTableRoundTrip.cpp).
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  /// After a load: the text coding of older files, then the round-trip
  /// xrecord read back; the content comes from the copy it holds or from
  /// the legacy grid, and the xrecord goes once it is no longer needed.
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  using ZaDbBlockReferenceImpl::composeForLoad;
  /// A DXF load composes the table too: its content comes from the legacy
  /// cells and the round-trip copy, not from its attribute list.
  bool composesDespiteItsList() const override { return true; }
  /// The break data, the content copy and the geometry of the 2008
  /// section whose marker is `rb`; the item where the section ends. A DWG
  /// load tells its filer controller that the table owns the two objects.
  const ZaResBuf* read2008RoundTripData(const ZaResBuf* rb, ZaDb::SaveType saveType, ZaBreakData& breakData);
  /// The formats and cell values of the older section whose marker is
  /// `rb`; `cellsRead` when the cells' data table was of the grid's size.
  const ZaResBuf* read2007RoundTripData(const ZaResBuf* rb, bool& cellsRead);
  /// Text cells without a field, their text decoded again for the code
  /// pages of their fonts.
  void correctTextCoding(ZaDbTable* table);
  /// Breaking into sub-tables (ZaDbTableBreak.cpp). A label row: a title
  /// or header row whose merges over several rows hold such rows only.
  static bool isLabelRow(const ZaDbTable* table, int row);
  /// The label rows repeated at the top and at the bottom of sub-tables.
  static void getTopBottomLabels(const ZaDbTable* table, int& top, int& bottom);
  static void heightLabelRows(const ZaDbTable* table, double& top, double& bottom);
  /// The last row of the group of rows that vertical merges tie to `row`.
  static int getLastNoMergedRow(const ZaDbTable* table, int row);
  /// Sums of the content's row heights and column widths; 0 for none.
  static double heightRows(const ZaDbTable* table, int first, int last);
  static double widthCols(const ZaDbTable* table, int first, int last);
  /// With breaking enabled, the break data's row ranges anew: each
  /// sub-table's rows, height and offset from the table's position.
  static void calcBreakData(ZaDbTable* table);
  /// With breaking enabled, a table entity per row range of `data`: the
  /// first held in its `firstSubTable` outside the drawing, the others
  /// appended to the table's owner block and listed in its `subTableIds`;
  /// each takes its rows, the top labels above all but the first and the
  /// bottom labels below all but the last, and gets its block. With
  /// `firstOnly` the first alone is made.
  static void splitTable(ZaDbTable* table, ZaBreakData& data, bool firstOnly);
  /// The content the older cell model describes: with breaking enabled and
  /// several row ranges in `data`, the first sub-table's (`splitTable` with
  /// `firstOnly`), else the table's own.
  static ZaSmartPtr<ZaDbTableContent> legacySource(ZaDbTable* table, ZaBreakData& data, bool firstOnly);
  /// Before a writer of the older cell model: the legacy grid made again
  /// from `legacySource`. The split works on a copy of the break data, so
  /// the sub-tables a save's conversion made stay listed.
  static void fillLegacyForWrite(const ZaDbTable* table);
  /// Whether a file of `version` holds the plain block reference in the
  /// table's place.
  static bool savesAsBlockReference(const ZaDbObject* table, ZaDb::SaveType saveType, ZaDb::DwgVersion version);
  /// A block reference of the table's block with the table's placement
  /// and entity properties, not yet in the drawing.
  static ZaSmartPtr<ZaDbBlockReference> plainBlockReference(const ZaDbTable* table);
  /// Whether the save's conversion is running the block reference's step
  /// on the table (the table replaces itself afterwards).
  bool isConvertingForSave() const { return convertingForSave; }
  // The legacy grid's twins of the table's row, column and merge edits
  // (ZaDbTableEditing.cpp). Indices past the grid and deleting the last
  // row or column are ZaError(eInvalidInput), checked before anything
  // changes.
  void insertColumns(std::uint32_t column, double width, std::uint32_t count);
  void deleteColumns(std::uint32_t column, std::uint32_t count);
  void insertRows(std::uint32_t row, double height, std::uint32_t count);
  void deleteRows(std::uint32_t row, std::uint32_t count);
  /// A top-left cell that lies inside another merge changes nothing.
  void mergeCells(std::uint32_t minRow, std::uint32_t maxRow, std::uint32_t minColumn, std::uint32_t maxColumn);
  /// The top-left cell must start a merge.
  void unmergeCells(std::uint32_t minRow, std::uint32_t maxRow, std::uint32_t minColumn, std::uint32_t maxColumn);
  /// The range of the merge holding the cell, into the outs given.
  bool isMergedCell(std::uint32_t row, std::uint32_t column, std::uint32_t* minRow, std::uint32_t* maxRow,
                    std::uint32_t* minColumn, std::uint32_t* maxColumn) const;
  // Cell geometry (ZaDbTableCellExtents.cpp).
  /// The corners top-left, top-right, bottom-left, bottom-right of the
  /// cell (its merge's box for a top-left cell) in the table's plane;
  /// answers the sub-table holding it.
  std::int32_t getCellExtents(const ZaDbTable* table, std::uint32_t row, std::uint32_t column,
                              ZaGePoint3dArray& points);
  /// From the table's plane (x along the columns, y 0 at the first row
  /// edge) to world.
  ZaGeMatrix3d tableTranform(const ZaDbTable* table, std::int32_t flow) const;
  // Contents, picks, the sub-selection and the editing indicators
  // (ZaDbTableContentBounds.cpp, ZaDbTableHitTest.cpp,
  // ZaDbTableSubSelection.cpp, ZaDbTableIndicators.cpp).
  /// `point` moved by both offsets in the table's plane frame, turned by
  /// the table's rotation about Z and moved to the table's position (and
  /// the sub-table's offset); the rotation into `rotation` when given.
  ZaGePoint3d contentAttachmentPoint(const ZaDbTable* table, const ZaGePoint3d& point, const ZaGeVector3d& offset1,
                                     const ZaGeVector3d& offset2, std::int32_t subTable, double* rotation) const;
  /// The four corners of content `content` of the cell from a fresh layout
  /// (points left as they are for a content that is no text or block);
  /// answers the cell's sub-table. A content index past the laid-out
  /// contents is ZaError(eInvalidIndex).
  std::int32_t getContentBounding(const ZaDbTable* table, std::uint32_t row, std::uint32_t column,
                                  std::int32_t content, ZaGePoint3dArray& points);
  /// Value contents without a format of their own take their content's
  /// data format.
  void correctDataFormat();
  /// After a round-trip content was copied into `to`: the legacy formats
  /// written again onto every cell whose format is locked (the lock is
  /// lifted while they are written and kept). Nothing when `to` and the
  /// legacy grid differ in size.
  void copyLockedFormat(ZaDbTable* table, ZaDbTableContent* to);
  /// The border grid lines of the merge covering (i, j), in the legacy
  /// values of the merge's first row.
  void copyLockedMergeBorder(std::uint32_t i, std::uint32_t j, ZaCellStyle& format) const;
  /// The pick ray through `point` along `view` on the cells: true for a
  /// cell; a row (column) alone inside the row (column) band. Stores the
  /// pick in `lastHitPoint`, relative to the sub-table hit.
  bool hitTest(const ZaDbTable* table, const ZaGePoint3d& point, const ZaGeVector3d& view, double xTol, double yTol,
               std::int32_t& row, std::int32_t& column, std::int32_t& subTable);
  /// Whether `lastHitPoint` lies on a border of the cell (its merge's).
  bool isHitGridLine(const ZaDbTable* table, std::int32_t row, std::int32_t column, double xTol, double yTol,
                     std::int32_t subTable) const;
  /// The content of the cell under the pick ray, -1 for none.
  std::int32_t findHitContent(const ZaDbTable* table, std::int32_t row, std::int32_t column, const ZaGePoint3d& point,
                              const ZaGeVector3d& view);
  /// A merged cell moved to its merge's top-left (bottom-right) cell.
  void getMinMerged(std::int32_t& row, std::int32_t& column) const;
  void getMaxMerged(std::int32_t& row, std::int32_t& column) const;
  /// The rectangle stored sorted and grown once by the merges touching it.
  void setSubSelection(std::int32_t row1, std::int32_t row2, std::int32_t column1, std::int32_t column2);
  /// The band sizes of the editing indicators, found when not yet known
  /// (ZaDbTableIndicators.cpp).
  void updateBaseIndicatorSize(const ZaDbTable* table);
  /// The editing indicators drawn after the table block of a highlighted
  /// table; false without a database.
  bool drawHighlighting(const ZaDbTable* table, ZaGiWorldDraw* wd);
  /// Top row, bottom row, left column, right column; transient, never
  /// filed.
  std::int32_t subSelection[4] = {-1, -1, -1, -1};
  std::int32_t subSelectionSubTable = 0;
  ZaGePoint3d lastHitPoint;
  /// The first close of a new table: row styles and the title merge.
  static void subCloseNewTable(ZaDbTable* table);


  // The legacy twins of the table's cell interface (ZaDbTableCellProps.cpp,
  // ZaDbTableValues.cpp): they read and write `cells`, the table-level
  // overrides and the table style only. A setter's cell that is missing
  // or of the wrong kind is ZaError(eInvalidInput); a getter's gives the
  // row kind's value or the default.
  /// The row kind's override key of a grid line, else the table style's.
  ZaCmColor gridColor(ZaDbTableStyle::GridLineType line, ZaDbTableStyle::RowType rowType);
  ZaDb::Visibility gridVisibility(ZaDbTableStyle::GridLineType line, ZaDbTableStyle::RowType rowType);
  ZaDb::LineWeight gridLineWeight(ZaDbTableStyle::GridLineType line, ZaDbTableStyle::RowType rowType);
  /// Each line of each kind stored where it differs from the style's,
  /// removed where it agrees.
  void setGridColor(const ZaCmColor& color, std::int32_t lines, std::int32_t rowTypes);
  void setGridVisibility(ZaDb::Visibility visibility, std::int32_t lines, std::int32_t rowTypes);
  bool tableStyleOverrides(ZaArray<std::uint32_t>& keys) const;
  void clearTableStyleOverrides(std::int32_t option);
  bool cellStyleOverrides(std::uint32_t row, std::uint32_t column, ZaArray<std::uint32_t>& keys) const;
  /// The row kind of the content's row style: 2 title, 4 header, 1 data.
  std::int32_t rowTypeContent(std::uint32_t row) const;
  /// The grid line type of a cell edge, with the row kind that decides it.
  ZaDbTableStyle::GridLineType getGridLineType(std::uint32_t row, std::uint32_t column, std::uint32_t edge,
                                               ZaDbTableStyle::RowType& rowType) const;
  ZaDb::CellType cellType(std::uint32_t row, std::uint32_t column) const;
  void setCellType(std::uint32_t row, std::uint32_t column, ZaDb::CellType type);
  /// The row kind's value of a cell property: its table-level override,
  /// else the table style's.
  std::int32_t alignmentOfRow(std::int32_t rowType);
  // Table-wide and row-kind setters (ZaDbTableLegacyProps.cpp): the value
  // is kept under its key where it differs from the style's and the key
  // removed where it agrees, the table's flag bit in step; row kinds are
  // handled data, header, title. A row-kind set above 7, a negative
  // margin, a flow other than 0 and 1, an alignment above 9, a null or
  // stale text style and a height of 0 or less are ZaError(eInvalidInput).
  double horzCellMargin();
  double vertCellMargin();
  void setHorzCellMargin(double margin);
  void setVertCellMargin(double margin);
  std::int32_t flowDirection();
  void setFlowDirection(std::int32_t flow);
  void suppressTitleRow(bool suppress);
  /// The override only marks a value that differs from the style's.
  void suppressHeaderRow(bool suppress);
  void setAlignment(std::int32_t alignment, std::uint32_t rowTypes);
  void setBackgroundColorNone(bool none, std::uint32_t rowTypes);
  void setBackgroundColor(const ZaCmColor& color, std::uint32_t rowTypes);
  void setContentColor(const ZaCmColor& color, std::uint32_t rowTypes);
  void setTextStyle(const ZaDbObjectId& id, std::uint32_t rowTypes);
  void setTextHeight(double height, std::uint32_t rowTypes);
  /// Each line type of the set within each row kind; nothing validated.
  void setGridLineWeight(ZaDb::LineWeight weight, std::uint32_t lines, std::uint32_t rowTypes);
  bool isBackgroundColorNoneOfRow(std::int32_t rowType);
  ZaCmColor backgroundColorOfRow(std::int32_t rowType);
  ZaCmColor contentColorOfRow(std::int32_t rowType);
  ZaDbObjectId textStyleOfRow(std::int32_t rowType);
  double textHeightOfRow(std::int32_t rowType);
  std::int32_t alignment(std::uint32_t row, std::uint32_t column);
  void setAlignment(std::uint32_t row, std::uint32_t column, std::int32_t alignment);
  bool isBackgroundColorNone(std::uint32_t row, std::uint32_t column);
  void setBackgroundColorNone(std::uint32_t row, std::uint32_t column, bool none);
  ZaCmColor backgroundColor(std::uint32_t row, std::uint32_t column);
  void setBackgroundColor(std::uint32_t row, std::uint32_t column, const ZaCmColor& color);
  ZaCmColor contentColor(std::uint32_t row, std::uint32_t column);
  void setContentColor(std::uint32_t row, std::uint32_t column, const ZaCmColor& color);
  ZaDbObjectId textStyle(std::uint32_t row, std::uint32_t column);
  void setTextStyle(std::uint32_t row, std::uint32_t column, const ZaDbObjectId& id);
  double textHeight(std::uint32_t row, std::uint32_t column);
  void setTextHeight(std::uint32_t row, std::uint32_t column, double height);
  ZaString textString(std::uint32_t row, std::uint32_t column) const;
  /// A cell a merge covers keeps its text.
  void setTextString(std::uint32_t row, std::uint32_t column, const ZaString& text);
  ZaDbObjectId fieldId(std::uint32_t row, std::uint32_t column) const;
  void setFieldId(std::uint32_t row, std::uint32_t column, const ZaDbObjectId& id);
  /// -1 for a rotation that is no quarter turn, or no text cell.
  ZaDb::RotationAngle textRotation(std::uint32_t row, std::uint32_t column) const;
  void setTextRotation(std::uint32_t row, std::uint32_t column, ZaDb::RotationAngle angle);
  bool isAutoScale(std::uint32_t row, std::uint32_t column) const;
  void setAutoScale(std::uint32_t row, std::uint32_t column, bool autoScale);
  ZaDbObjectId blockTableRecordId(std::uint32_t row, std::uint32_t column) const;
  /// The block's attribute definitions that are not constant become the
  /// cell's attribute values, numbered from 1; a cell a merge covers stays.
  void setBlockTableRecordId(std::uint32_t row, std::uint32_t column, const ZaDbObjectId& id, bool autoFit);
  double blockScale(std::uint32_t row, std::uint32_t column) const;
  void setBlockScale(std::uint32_t row, std::uint32_t column, double scale);
  double blockRotation(std::uint32_t row, std::uint32_t column) const;
  void setBlockRotation(std::uint32_t row, std::uint32_t column, double radians);
  void getBlockAttributeValue(std::uint32_t row, std::uint32_t column, const ZaDbObjectId& attDefId,
                              ZaString& text) const;
  void setBlockAttributeValue(std::uint32_t row, std::uint32_t column, const ZaDbObjectId& attDefId,
                              const ZaString& text);
  /// The cell made an empty text cell; its value and auto scale stay.
  void deleteCellContent(std::uint32_t row, std::uint32_t column);
  ZaCmColor gridColor(std::uint32_t row, std::uint32_t column, std::uint32_t edge);
  ZaDb::Visibility gridVisibility(std::uint32_t row, std::uint32_t column, std::uint32_t edge);
  ZaDb::LineWeight gridLineWeight(std::uint32_t row, std::uint32_t column, std::uint32_t edge);
  void setGridColor(std::uint32_t row, std::uint32_t column, std::uint32_t edges, const ZaCmColor& color);
  void setGridVisibility(std::uint32_t row, std::uint32_t column, std::uint32_t edges, ZaDb::Visibility visibility);
  void setGridLineWeight(std::uint32_t row, std::uint32_t column, std::uint32_t edges, ZaDb::LineWeight weight);
  /// Before a save that files the legacy grid: the alignment the content
  /// gives each cell a merge does not cover, and the colour, lineweight and
  /// visibility of each of its edges, kept as the cell's overrides where
  /// they differ from the row kind's.
  void copyCellFormatsFromContent(const ZaDbTableContent* from);
  // Values (ZaDbTableValues.cpp).
  void getDataType(ZaValue::DataType& type, ZaValue::UnitType& unit, ZaDbTableStyle::RowType rowType);
  ZaString format(ZaDbTableStyle::RowType rowType);
  void getDataType(std::uint32_t row, std::uint32_t column, ZaValue::DataType& type, ZaValue::UnitType& unit) const;
  ZaValue value(std::uint32_t row, std::uint32_t column) const;
  /// The value, and its data type as the cell's key 148.
  void setValue(std::uint32_t row, std::uint32_t column, const ZaValue& value);
  void setValue(std::uint32_t row, std::uint32_t column, const ZaString& text, std::int32_t parseOption);
  void resetValue(std::uint32_t row, std::uint32_t column);
  /// The cell's own format, else its row kind's.
  ZaString format(std::uint32_t row, std::uint32_t column);
  void setFormat(std::uint32_t row, std::uint32_t column, const ZaString& format);
  std::uint32_t mergedHeight(std::uint32_t row, std::uint32_t column) const;
  std::uint32_t mergedWidth(std::uint32_t row, std::uint32_t column) const;
  bool mergedFlag(std::uint32_t row, std::uint32_t column) const;

 private:
  /// Hands the table's identity, extended data and extension dictionary
  /// over to a block reference that reads the table's insert of its block.
  static void replaceByBlockReference(ZaDbTable* table);
  void keep2008RoundTrip(ZaDbTable* table, ZaDb::SaveType saveType, ZaDb::DwgVersion version);
  void keepPre2007RoundTrip(ZaDbTable* table);
  bool readCellRows(const ZaDbObjectId& dataId);
  void composeRoundTrip(ZaDbTable* table, ZaDb::SaveType saveType, bool legacyFirst, bool recomposed);
  void composeContent(ZaDbTable* table, ZaDb::SaveType saveType, bool legacyFirst, bool fragmented,
                      const ZaBreakData& local);

  /// Set while the save's conversion runs the block reference's step on
  /// the table: the table then replaces itself, and the replacement hook
  /// of ZaDbTable::decomposeForSave stays quiet.
  bool convertingForSave = false;
};

/// A table. It shows the table block it references; the legacy grid gives
/// its rows, columns, sizes and cell texts.
class ZaDbTable : public ZaDbBlockReference {
 public:
  ZA_DECLARE_MEMBERS(ZaDbTable);
  ZaDbTable();

  ZaDbObjectId tableStyle() const;
  ZaGeVector3d direction() const;
  std::uint32_t numRows() const;
  std::uint32_t numColumns() const;
  /// 0 outside the grid.
  double rowHeight(std::uint32_t row) const;
  double columnWidth(std::uint32_t column) const;
  /// Sums of the row heights and column widths.
  double height() const;
  double width() const;
  /// The text of the cell's first content; empty outside the grid.
  ZaString textString(std::uint32_t row, std::uint32_t column) const;
  bool isNewTable() const;
  /// The table content; made from the legacy grid when that was read last.
  ZaSmartPtr<ZaDbTableContent> content() const;
  const ZaBreakData& breakData() const;

  /// Legacy layout up to R2007; the content layout (R2010 on) files the
  /// content inline, then the direction and the break data. A content
  /// layout that fails to read reports eNotImplementedYet.
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  /// The block reference's groups, then the legacy record of "AcDbTable".
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  /// The cells' corners: the table's position, its width along its
  /// direction and its height in the direction its rows flow; a broken
  /// table's, each sub-table's with the label rows it repeats.
  ZaResult subGetGeomExtents(ZaGeExtents3d& extents) const override;
  /// With breaking on, the sub-tables the break calculation finds, in
  /// order, and their number; 0 and `subTables` untouched with it off.
  int getSubTablesInfo(ZaArray<ZaDbSubTable>& subTables) const;
  /// An iterator over every cell of the table (ZaDbTableIterator.cpp).
  ZaSmartPtr<ZaDbTableIterator> getIterator() const;
  /// An iterator over `range` (null: the whole table) with `option`.
  ZaSmartPtr<ZaDbTableIterator> getIterator(const ZaCellRange* range, ZaDb::TableIteratorOption option) const;
  /// The table captured into `tableTemplate` with what `option` selects
  /// (ZaDbTableTemplate.cpp); the capture's result is not reported. A null
  /// template is ZaError(eNullObjectPointer).
  void createTemplate(ZaDbTableTemplate* tableTemplate, ZaDb::TableCopyOption option) const;
  /// The block reference's pieces: the entities of the table block.
  ZaResult subExplode(ZaArray<ZaRxObjectPtr>& pieces) const override;
  /// A change of the highlight marks the graphics modified.
  ZaResult subHighlight(bool highlight) const override;
  /// Erasing takes the highlight off.
  ZaResult subErase(bool erasing) override;
  /// A copy made for writing objects out into another drawing refers to no
  /// table block: the copy builds its own.
  ZaSmartPtr<ZaDbObject> subWblockClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const override;
  /// A copy notes whether its table block was copied along; only then
  /// does it keep that block when it closes. ZaError of the open when the
  /// source table does not open.
  void appendToOwner(ZaDbIdPair& pair, ZaDbObject* owner, ZaDbIdMapping& mapping) override;
  /// A change of the table's own style that matters to its layout reaches
  /// the table's watcher; nothing while the drawing loads or converts, nor
  /// while the style is undone.
  void modified(const ZaDbObject* object) override;
  /// The block reference's copy; the minimum sizes of a table copied from
  /// another come along without measuring again.
  void copyFrom(const ZaRxObject* source) override;
  // Copies into the content (ZaDbTableCopy.cpp): the table must be open
  // for write; its caches are emptied and it is no longer new, even when
  // nothing fits. Errors of the content's copy pass through.
  /// The whole grid of `source` onto the same cells.
  void copyFrom(const ZaDbLinkedTableData* source, ZaDb::TableCopyOption option);
  /// A range of cells (see ZaDbLinkedTableData::copyFrom).
  void copyFrom(const ZaDbLinkedTableData* source, ZaDb::TableCopyOption option, const ZaCellRange& sourceRange,
                const ZaCellRange& targetRange, ZaCellRange* outRange);
  /// A range of another table's content; a null table is
  /// ZaError(eNullObjectPointer).
  void copyFrom(const ZaDbTable* source, ZaDb::TableCopyOption option, const ZaCellRange& sourceRange,
                const ZaCellRange& targetRange, ZaCellRange* outRange);
  /// A table in a drawing shows the block it refers to; one outside a
  /// drawing the block it holds, built when it is first drawn.
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
  void subViewportDraw(ZaGiViewportDraw* vd) const override;
  /// eCannotScaleNonUniformly for a matrix that is not uniformly scaled
  /// and orthogonal; else the table is placed anew: position, direction and
  /// normal from the matrix, a scale put into its sizes, margins, text
  /// heights and block scales, and a mirror turned into a table that still
  /// reads the right way over the mirrored ground.
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;
  /// A clone transformed as above; the clone is handed out only on eOk.
  ZaResult subGetTransformedCopy(const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& copy) const override;
  /// For R12, R14 DXF and R2000 without SAVEROUNDTRIP, the plain block
  /// reference of the table block that takes the table's place in the
  /// file, for a writer that meets the table unconverted; null for the
  /// releases that keep the table and during the save's own conversion,
  /// which replaces the table itself.
  using ZaDbBlockReference::decomposeForSave;
  ZaSmartPtr<ZaDbObject> decomposeForSave(ZaDb::SaveType saveType, ZaDb::DwgVersion version, ZaDbObjectId& replaceId,
                                          bool& exchangeXData) override;
  /// Rebuilds the table block from the content. Unless forced, nothing
  /// happens while regeneration is suppressed or the graphics did not
  /// change. eInvalidInput for a style id that is not valid or no
  /// database to find it in; eOk without a rebuild for a new table
  /// without a style.
  virtual ZaResult recomputeTableBlock(bool forceUpdate = true);
  /// Does nothing: the content lays the table out.
  virtual ZaResult generateLayout();
  // Picks, the sub-selection, the indicators' size and content bounds
  // (ZaDbTableHitTest.cpp, ZaDbTableSubSelection.cpp,
  // ZaDbTableIndicators.cpp, ZaDbTableContentBounds.cpp); none of them
  // opens the table for write.
  /// True for a cell, reported as its merge's top-left cell.
  virtual bool hitTest(const ZaGePoint3d& point, const ZaGeVector3d& view, double xTol, double yTol,
                       std::int32_t& row, std::int32_t& column, std::int32_t* subTable = nullptr) const;
  /// Also the bands, grid lines (with a tolerance) and the content picked
  /// in a cell of several.
  virtual bool hitTest(const ZaGePoint3d& point, const ZaGeVector3d& view, double xTol, double yTol,
                       std::int32_t& row, std::int32_t& column, std::int32_t& content, ZaDb::TableHitItem& hitItem,
                       std::int32_t* subTable = nullptr) const;
  /// eSubSelectionSetEmpty on a miss, unless outside picks give cell (0, 0).
  virtual ZaResult select(const ZaGePoint3d& point, const ZaGeVector3d& view, const ZaGeVector3d& unused, double xTol,
                          double yTol, bool allowOutside, bool unusedFlag, std::int32_t& row, std::int32_t& column,
                          ZaArray<ZaDbFullSubentPath>* paths = nullptr) const;
  /// The cells between a first pick on a cell and a second anywhere;
  /// eOutOfRange when the first misses.
  virtual ZaResult selectSubRegion(const ZaGePoint3d& point1, const ZaGePoint3d& point2, const ZaGeVector3d& view,
                                   const ZaGeVector3d& unused, double xTol, double yTol, ZaDb::SelectType type,
                                   bool flag1, bool flag2, std::int32_t& rowMin, std::int32_t& rowMax,
                                   std::int32_t& columnMin, std::int32_t& columnMax,
                                   ZaArray<ZaDbFullSubentPath>* paths = nullptr) const;
  /// Always 1.
  virtual bool reselectSubRegion(ZaArray<ZaDbFullSubentPath>& paths) const;
  /// eSubSelectionSetEmpty, all four -1, without a sub-selection.
  virtual ZaResult getSubSelection(std::int32_t& rowMin, std::int32_t& rowMax, std::int32_t& columnMin,
                                   std::int32_t& columnMax, std::int32_t* subTable = nullptr) const;
  virtual ZaResult setSubSelection(const ZaCellRange& range, std::int32_t subTable = 0);
  /// eInvalidInput for a negative index or one past the grid, leaving no
  /// sub-selection.
  virtual ZaResult setSubSelection(std::int32_t rowMin, std::int32_t rowMax, std::int32_t columnMin,
                                   std::int32_t columnMax, std::int32_t subTable = 0);
  virtual void clearSubSelection();
  virtual bool hasSubSelection() const;
  /// The cell one step away (ZaDb::TableSelectDirection); eInvalidInput at
  /// the grid's edge, row and column unchanged.
  virtual ZaResult select_next_cell(std::int32_t direction, std::int32_t& row, std::int32_t& column,
                                    ZaArray<ZaDbFullSubentPath>* paths = nullptr, bool unused = false) const;
  /// The default range without a sub-selection.
  ZaCellRange getSubSelection(std::int32_t* subTable = nullptr) const;
  /// The row band's width and the column band's height of the editing
  /// indicators.
  void getIndicatorSize(double& rowWidth, double& columnHeight) const;
  /// The corners of one content of the cell (top-left, top-right,
  /// bottom-left, bottom-right) and its index; the cell's inner extents and
  /// -1 for a cell of fewer than two contents or an index past them. A cell
  /// outside the grid is ZaError(eInvalidInput).
  int getContentBounding(std::uint32_t row, std::uint32_t column, std::int32_t content,
                         ZaGePoint3dArray& points) const;
  // The table-wide properties (ZaDbTableProperties.cpp), on the content.
  // A row kind is 1 data, 2 title or 4 header: the first row of that kind
  // by its row style; a kind without a row gives the default (alignment
  // 1, no background, a by-layer colour, no text style, height 0, the
  // table style's lineweight).
  void setDirection(const ZaGeVector3d& direction);
  /// The content's table style; an id that is not valid is eInvalidInput,
  /// checked first. The table moves from the old style's reactors to the
  /// new one's; a style that does not open is passed over.
  void setTableStyle(const ZaDbObjectId& id);
  /// The content resized, rows (columns) added at the end like the last
  /// one and removed from the end; 0 is eInvalidInput.
  void setNumRows(std::uint32_t rows);
  void setNumColumns(std::uint32_t columns);
  void setSize(std::uint32_t rows, std::uint32_t columns);
  // The row-kind setters: `rowTypes` is a set of kinds (2 title, 4 header,
  // 1 every data row); a kind without a row is passed over, other bits are
  // ignored. The value goes into the row-level format of each such row.
  void setAlignment(std::int32_t alignment, std::uint32_t rowTypes);
  /// True takes the background colour off; false leaves it as it is.
  void setBackgroundColorNone(bool none, std::uint32_t rowTypes);
  void setBackgroundColor(const ZaCmColor& color, std::uint32_t rowTypes);
  void setContentColor(const ZaCmColor& color, std::uint32_t rowTypes);
  void setTextStyle(const ZaDbObjectId& id, std::uint32_t rowTypes);
  void setTextHeight(double height, std::uint32_t rowTypes);
  /// Every grid line type of the set `gridLineTypes` gets the weight.
  void setGridLineWeight(std::int32_t weight, std::uint32_t gridLineTypes, std::uint32_t rowTypes);
  /// Sizes of 0 or less are eInvalidInput, checked first.
  void setColumnWidth(std::uint32_t column, double width);
  void setColumnWidth(double width);
  void setRowHeight(std::uint32_t row, double height);
  void setRowHeight(double height);
  /// Every column (row) scaled to make up `width` (`height`), or an empty
  /// table's shared out evenly.
  void setWidth(double width);
  void setHeight(double height);
  /// The table-level left (top) margin; setting it sets the right (bottom)
  /// one too.
  double horzCellMargin() const;
  double vertCellMargin() const;
  void setHorzCellMargin(double margin);
  void setVertCellMargin(double margin);
  /// 0 top to bottom, 1 bottom to top; a change moves the insertion point
  /// by the table's height so that the table stays where it is.
  std::int32_t flowDirection() const;
  void setFlowDirection(std::int32_t flow);
  /// Row 0 is no "_TITLE" row; no "_HEADER" row where one belongs.
  bool isTitleSuppressed() const;
  bool isHeaderSuppressed() const;
  /// The rows relabelled: none is added or removed.
  void suppressTitleRow(bool suppress);
  void suppressHeaderRow(bool suppress);
  std::int32_t alignment(int rowType) const;
  bool isBackgroundColorNone(int rowType) const;
  ZaCmColor backgroundColor(int rowType) const;
  ZaCmColor contentColor(int rowType) const;
  ZaDbObjectId textStyle(int rowType) const;
  double textHeight(int rowType) const;
  std::int32_t gridLineWeight(std::int32_t gridLineType, int rowType) const;
  /// After a table-wide property changed: the table block rebuilt, not
  /// while the drawing loads or an undo plays back.
  void subClose() override;
  /// Whether the table block is kept as it is when the table changes.
  bool isRegenerateTableSuppressed() const;
  void suppressRegenerateTable(bool suppress);
  /// Rows flow bottom to top when the content's table format says so.
  bool flowsBottomToTop() const;
  /// The least width of a column, height of a row, width and height of the
  /// table that the cells' contents need; beyond the grid, one table-wide
  /// text height (four thirds of it for a row) and twice the margin.
  double minimumColumnWidth(std::uint32_t column) const;
  double minimumRowHeight(std::uint32_t row) const;
  double minimumTableWidth() const;
  double minimumTableHeight() const;
  // Row, column and merge edits on the content (ZaDbTableEditing.cpp).
  // Bad arguments are ZaError(eInvalidInput), found before the write
  // check and before anything changes.
  /// A width within 1e-10 of 0 is refused.
  virtual void insertColumns(std::uint32_t column, double width, std::uint32_t count = 1);
  virtual void deleteColumns(std::uint32_t column, std::uint32_t count = 1);
  virtual void insertRows(std::uint32_t row, double height, std::uint32_t count = 1);
  virtual void deleteRows(std::uint32_t row, std::uint32_t count = 1);
  /// A merge already at a corner is replaced when it lies inside the range
  /// and refused when it reaches outside it.
  virtual void mergeCells(std::uint32_t minRow, std::uint32_t maxRow, std::uint32_t minColumn, std::uint32_t maxColumn);
  /// Every merge holding a cell of the range, in either index order.
  virtual void unmergeCells(std::uint32_t minRow, std::uint32_t maxRow, std::uint32_t minColumn,
                            std::uint32_t maxColumn);
  /// False, with the outs untouched, for a cell no merge holds.
  virtual bool isMergedCell(std::uint32_t row, std::uint32_t column, std::uint32_t* minRow = nullptr,
                            std::uint32_t* maxRow = nullptr, std::uint32_t* minColumn = nullptr,
                            std::uint32_t* maxColumn = nullptr) const;
  /// The cell's four corners in world (top-left, top-right, bottom-left,
  /// bottom-right); without `outer` shrunk by the cell margins.
  virtual void getCellExtents(std::uint32_t row, std::uint32_t column, bool outer, ZaGePoint3dArray& points) const;
  /// Where the cell's alignment anchors its content, in world.
  virtual ZaGePoint3d attachmentPoint(std::uint32_t row, std::uint32_t column) const;
  /// Where content `index` of the cell is attached, from the cell's
  /// layout of its contents; the cell's own attachment point for a cell
  /// without such a content, a cell a merge covers, or a content laid out
  /// as empty (ZaDbTableContentBounds.cpp).
  virtual ZaGePoint3d attachmentPoint(std::uint32_t row, std::uint32_t column, std::uint32_t index) const;

  // Data links (ZaDbTableDataLink.cpp): the content's, with the links'
  // target lists kept in step and the grid's sizes taken over.
  void setDataLink(int row, int column, const ZaDbObjectId& linkId, bool update);
  void setDataLink(const ZaCellRange& range, const ZaDbObjectId& linkId, bool update);
  ZaDbObjectId getDataLink(int row, int column) const;
  ZaCellRange getDataLinkRange(int row, int column) const;
  void removeDataLink(int row, int column);
  void removeDataLink();
  void updateDataLink(int row, int column, ZaDb::UpdateDirection direction, ZaDb::UpdateOption options);
  void updateDataLink(ZaDb::UpdateDirection direction, ZaDb::UpdateOption options);

  // The cell interface (ZaDbTableCellProps.cpp, ZaDbTableValues.cpp and
  // ZaDbTableContentCells.cpp): each reads or writes the table's content;
  // ZaDbTableImpl's twins of the same names work on the legacy grid. A
  // getter needs the table open for read, a setter open for write; most
  // setters empty the layout caches first. Row kinds: 1 data, 2 title,
  // 4 header; the content raises its own errors for indexes it lacks.
  /// The first row of the kind's row-level line, else the table style's.
  ZaCmColor gridColor(ZaDbTableStyle::GridLineType line, ZaDbTableStyle::RowType rowType) const;
  ZaDb::Visibility gridVisibility(ZaDbTableStyle::GridLineType line, ZaDbTableStyle::RowType rowType) const;
  /// The row-level lines of `lines` of the title row, the header row and
  /// every "_DATA" row from the first one on.
  void setGridColor(const ZaCmColor& color, std::int32_t lines, std::int32_t rowTypes);
  void setGridVisibility(ZaDb::Visibility visibility, std::int32_t lines, std::int32_t rowTypes);
  /// The legacy table-level override keys, the legacy grid made from the
  /// content first; true, and none, without a table style.
  bool tableStyleOverrides(ZaArray<std::uint32_t>& keys);
  void clearTableStyleOverrides(std::int32_t option);
  /// Appends the legacy keys of the cell's content-level overrides; true
  /// when `keys` is not empty afterwards.
  bool cellStyleOverrides(std::uint32_t row, std::uint32_t column, ZaArray<std::uint32_t>& keys) const;
  void clearCellOverrides(std::uint32_t row, std::uint32_t column);
  /// By the row's style: 2 "_TITLE", 4 "_HEADER", 1 "_DATA", else 0.
  std::int32_t rowType(std::uint32_t row) const;
  ZaDb::CellType cellType(std::uint32_t row, std::uint32_t column) const;
  /// Gives an empty cell a content of that kind; a cell with content stays.
  void setCellType(std::uint32_t row, std::uint32_t column, ZaDb::CellType type);
  std::int32_t alignment(std::uint32_t row, std::uint32_t column) const;
  void setAlignment(std::uint32_t row, std::uint32_t column, std::int32_t alignment);
  bool isBackgroundColorNone(std::uint32_t row, std::uint32_t column) const;
  void setBackgroundColorNone(std::uint32_t row, std::uint32_t column, bool none);
  ZaCmColor backgroundColor(std::uint32_t row, std::uint32_t column) const;
  void setBackgroundColor(std::uint32_t row, std::uint32_t column, const ZaCmColor& color);
  ZaCmColor contentColor(std::uint32_t row, std::uint32_t column) const;
  void setContentColor(std::uint32_t row, std::uint32_t column, const ZaCmColor& color);
  /// A text holding "\U+" escapes stores their characters.
  void setTextString(std::uint32_t row, std::uint32_t column, const ZaString& text);
  ZaDbObjectId fieldId(std::uint32_t row, std::uint32_t column) const;
  void setFieldId(std::uint32_t row, std::uint32_t column, const ZaDbObjectId& id);
  ZaDbObjectId textStyle(std::uint32_t row, std::uint32_t column) const;
  void setTextStyle(std::uint32_t row, std::uint32_t column, const ZaDbObjectId& id);
  double textHeight(std::uint32_t row, std::uint32_t column) const;
  void setTextHeight(std::uint32_t row, std::uint32_t column, double height);
  /// A rotation that is no quarter turn within 1e-10 is 0.
  ZaDb::RotationAngle textRotation(std::uint32_t row, std::uint32_t column) const;
  /// A value other than 0 to 3 sets 0 radians.
  void setTextRotation(std::uint32_t row, std::uint32_t column, ZaDb::RotationAngle angle);
  bool isAutoScale(std::uint32_t row, std::uint32_t column) const;
  void setAutoScale(std::uint32_t row, std::uint32_t column, bool autoScale);
  ZaDbObjectId blockTableRecordId(std::uint32_t row, std::uint32_t column) const;
  void setBlockTableRecordId(std::uint32_t row, std::uint32_t column, const ZaDbObjectId& id, bool autoFit);
  double blockScale(std::uint32_t row, std::uint32_t column) const;
  void setBlockScale(std::uint32_t row, std::uint32_t column, double scale);
  double blockRotation(std::uint32_t row, std::uint32_t column) const;
  void setBlockRotation(std::uint32_t row, std::uint32_t column, double radians);
  void getBlockAttributeValue(std::uint32_t row, std::uint32_t column, const ZaDbObjectId& attDefId,
                              ZaString& text) const;
  void setBlockAttributeValue(std::uint32_t row, std::uint32_t column, const ZaDbObjectId& attDefId,
                              const ZaString& text);
  void deleteCellContent(std::uint32_t row, std::uint32_t column);
  /// One cell edge, or a mask of edges for the setters, as grid lines.
  ZaCmColor gridColor(std::uint32_t row, std::uint32_t column, ZaDb::CellEdgeMask edge) const;
  void setGridColor(std::uint32_t row, std::uint32_t column, ZaDb::CellEdgeMask edges, const ZaCmColor& color);
  ZaDb::Visibility gridVisibility(std::uint32_t row, std::uint32_t column, ZaDb::CellEdgeMask edge) const;
  void setGridVisibility(std::uint32_t row, std::uint32_t column, ZaDb::CellEdgeMask edges,
                         ZaDb::Visibility visibility);
  ZaDb::LineWeight gridLineWeight(std::uint32_t row, std::uint32_t column, ZaDb::CellEdgeMask edge) const;
  void setGridLineWeight(std::uint32_t row, std::uint32_t column, ZaDb::CellEdgeMask edges,
                         ZaDb::LineWeight weight);

  // Values, data types and formats (ZaDbTableValues.cpp). The table-wide
  // forms by row kind answer nothing and change nothing on the content.
  void getDataType(ZaValue::DataType& type, ZaValue::UnitType& unit, ZaDbTableStyle::RowType rowType) const;
  void setDataType(ZaValue::DataType type, ZaValue::UnitType unit);
  void setDataType(ZaValue::DataType type, ZaValue::UnitType unit, std::int32_t rowTypes);
  ZaString format(ZaDbTableStyle::RowType rowType) const;
  void setFormat(const ZaString& format);
  void setFormat(const ZaString& format, std::int32_t rowTypes);
  void getDataType(std::uint32_t row, std::uint32_t column, ZaValue::DataType& type, ZaValue::UnitType& unit) const;
  void setDataType(std::uint32_t row, std::uint32_t column, ZaValue::DataType type, ZaValue::UnitType unit);
  ZaValue value(std::uint32_t row, std::uint32_t column) const;
  void setValue(std::uint32_t row, std::uint32_t column, const ZaValue& value);
  /// Bit 4 of `parseOption` parses the text into the cell's data type, or
  /// without one the first type that takes it; else, or when none does,
  /// the text is stored as text.
  void setValue(std::uint32_t row, std::uint32_t column, const ZaString& text, std::int32_t parseOption);
  /// The cell's last content removed.
  void resetValue(std::uint32_t row, std::uint32_t column);
  ZaString format(std::uint32_t row, std::uint32_t column) const;
  void setFormat(std::uint32_t row, std::uint32_t column, const ZaString& format);
  /// The rows (columns) of the merge the cell starts, 1 for a cell not
  /// merged, 0 for one a merge covers.
  std::uint32_t mergedHeight(std::uint32_t row, std::uint32_t column) const;
  std::uint32_t mergedWidth(std::uint32_t row, std::uint32_t column) const;
  /// A cell a merge covers that is not its top-left cell.
  bool mergedFlag(std::uint32_t row, std::uint32_t column) const;
  bool isBreakEnabled() const;
  void enableBreak(bool enable);
  std::int32_t breakOption() const;
  void setBreakOption(std::int32_t option);
  ZaDb::TableBreakFlowDirection breakFlowDirection() const;
  void setBreakFlowDirection(ZaDb::TableBreakFlowDirection direction);
  double breakSpacing() const;
  /// A negative spacing is ZaError(eInvalidInput), checked first.
  void setBreakSpacing(double spacing);
  /// 0 (the zero vector) past the entries; the setters grow the entries.
  double breakHeight(std::uint32_t index) const;
  void setBreakHeight(std::uint32_t index, double height);
  ZaGeVector3d breakOffset(std::uint32_t index) const;
  void setBreakOffset(std::uint32_t index, const ZaGeVector3d& offset);

  // Contents of a cell by index (ZaDbTableContentCells.cpp), passed to the
  // content unchanged.
  bool isEmpty(int row, int column) const;
  ZaCellRange getMergeRange(int row, int column) const;
  bool isContentEditable(int row, int column) const;
  bool isFormatEditable(int row, int column) const;
  bool isLinked(int row, int column) const;
  ZaDb::CellState cellState(int row, int column) const;
  void setCellState(int row, int column, ZaDb::CellState state);
  /// Whether lines can go in before (out from) `index` without splitting a
  /// linked range; rows when `rows`, else columns.
  bool canInsert(int index, bool rows) const;
  bool canDelete(int index, int count, bool rows) const;
  /// `count` rows (columns) at `row` (`column`) taking the formats of line
  /// `inheritFrom`; answers the first new line.
  int insertRowsAndInherit(int row, int inheritFrom, int count);
  int insertColumnsAndInherit(int column, int inheritFrom, int count);
  unsigned numContents(int row, int column) const;
  unsigned createContent(int row, int column, int index);
  void moveContent(int row, int column, int from, int to);
  void deleteContent(int row, int column);
  void deleteContent(int row, int column, unsigned content);
  void deleteContent(const ZaCellRange& range);
  std::uint32_t contentType(int row, int column) const;
  std::uint32_t contentType(int row, int column, unsigned content) const;
  ZaValue value(int row, int column, unsigned content) const;
  ZaValue value(int row, int column, unsigned content, ZaValue::FormatOption option) const;
  void setValue(int row, int column, unsigned content, const ZaValue& value);
  void setValue(int row, int column, unsigned content, const ZaValue& value, std::int32_t parseOption);
  /// As the cell form of `setValue` with a text, on one content.
  void setValue(int row, int column, unsigned content, const ZaString& text, std::int32_t parseOption);
  ZaString dataFormat(int row, int column) const;
  ZaString dataFormat(int row, int column, unsigned content) const;
  void setDataFormat(int row, int column, const ZaString& format);
  void setDataFormat(int row, int column, unsigned content, const ZaString& format);
  ZaString textString(int row, int column, unsigned content) const;
  ZaString textString(int row, int column, unsigned content, ZaValue::FormatOption option) const;
  ZaString textString(int row, int column, ZaValue::FormatOption option) const;
  void setTextString(int row, int column, unsigned content, const ZaString& text);
  bool hasFormula(int row, int column, unsigned content) const;
  ZaString getFormula(int row, int column, unsigned content) const;
  /// A cell without contents gets content 0, which takes the formula; the
  /// formula's field is the table's, and its value's type and format go
  /// into the content.
  void setFormula(int row, int column, unsigned content, const ZaString& formula);
  ZaDbObjectId fieldId(int row, int column, unsigned content) const;
  /// The field becomes the table's.
  void setFieldId(int row, int column, unsigned content, const ZaDbObjectId& id, std::int32_t cellOption);
  ZaDbObjectId blockTableRecordId(int row, int column, unsigned content) const;
  void setBlockTableRecordId(int row, int column, unsigned content, const ZaDbObjectId& id, bool autoFit);
  ZaString getBlockAttributeValue(int row, int column, unsigned content, const ZaDbObjectId& attDefId) const;
  void setBlockAttributeValue(int row, int column, unsigned content, const ZaDbObjectId& attDefId,
                              const ZaString& text);
  std::int32_t getCustomData(int row, int column) const;
  void setCustomData(int row, int column, std::int32_t data);
  ZaValue getCustomData(int row, int column, const ZaString& key) const;
  void setCustomData(int row, int column, const ZaString& key, const ZaValue* value);
  ZaString cellStyle(int row, int column) const;
  void setCellStyle(int row, int column, const ZaString& name);
  double margin(int row, int column, std::int32_t margin) const;
  ZaCmColor contentColor(int row, int column, unsigned content) const;
  ZaDbObjectId textStyle(int row, int column, unsigned content) const;
  double textHeight(int row, int column, unsigned content) const;
  double rotation(int row, int column, unsigned content) const;
  bool isAutoScale(int row, int column, unsigned content) const;
  double scale(int row, int column, unsigned content) const;
  void getDataType(int row, int column, unsigned content, ZaValue::DataType& type, ZaValue::UnitType& unit) const;
  void setDataType(int row, int column, unsigned content, ZaValue::DataType type, ZaValue::UnitType unit);
  std::int32_t contentLayout(int row, int column) const;
  std::int32_t getOverride(int row, int column, int content) const;
  std::int32_t getOverride(int row, int column, ZaDbTableStyle::GridLineType line) const;
  ZaDb::LineWeight gridLineWeight(int row, int column, ZaDbTableStyle::GridLineType line) const;
  ZaCmColor gridColor(int row, int column, ZaDbTableStyle::GridLineType line) const;
  ZaDb::Visibility gridVisibility(int row, int column, ZaDbTableStyle::GridLineType line) const;
  std::int32_t gridLineStyle(int row, int column, ZaDbTableStyle::GridLineType line) const;
  ZaDbObjectId gridLinetype(int row, int column, ZaDbTableStyle::GridLineType line) const;
  double gridDoubleLineSpacing(int row, int column, ZaDbTableStyle::GridLineType line) const;
  void getGridProperty(int row, int column, ZaDbTableStyle::GridLineType line, ZaGridProperty& property) const;
  // The content's setters below store a value in the cell's (content's)
  // format record and mark it overridden; the grid setters reach the
  // lines of every type in the mask `lines` and keep the line across the
  // edge that overrides the same property in step. None of the grid
  // setters empties the layout caches.
  void setContentColor(int row, int column, unsigned content, const ZaCmColor& color);
  void setTextStyle(int row, int column, unsigned content, const ZaDbObjectId& id);
  void setTextHeight(int row, int column, unsigned content, double height);
  void setRotation(int row, int column, unsigned content, double angle);
  void setAutoScale(int row, int column, unsigned content, bool autoScale);
  void setScale(int row, int column, unsigned content, double scale);
  void setMargin(int row, int column, std::int32_t margins, double value);
  void setContentLayout(int row, int column, std::int32_t layout);
  bool isMergeAllEnabled(int row, int column) const;
  /// Needs only read access and leaves the caches.
  void enableMergeAll(int row, int column, bool enable);
  void setOverride(int row, int column, int content, std::int32_t properties);
  void setOverride(int row, int column, ZaDbTableStyle::GridLineType lines, std::int32_t properties);
  /// Every override flag of the cell, its contents and its lines cleared;
  /// the values stay.
  void removeAllOverrides(int row, int column);
  void setGridLineWeight(int row, int column, ZaDbTableStyle::GridLineType lines, ZaDb::LineWeight weight);
  void setGridColor(int row, int column, ZaDbTableStyle::GridLineType lines, const ZaCmColor& color);
  void setGridVisibility(int row, int column, ZaDbTableStyle::GridLineType lines, ZaDb::Visibility visibility);
  void setGridLineStyle(int row, int column, ZaDbTableStyle::GridLineType lines, std::int32_t style);
  void setGridLinetype(int row, int column, ZaDbTableStyle::GridLineType lines, const ZaDbObjectId& linetype);
  void setGridDoubleLineSpacing(int row, int column, ZaDbTableStyle::GridLineType lines, double spacing);
  void setGridProperty(int row, int column, ZaDbTableStyle::GridLineType lines, const ZaGridProperty& property);
  /// A visibility hides or shows all four edges of every cell of the
  /// range; the other members reach the lines of `lines` around and, for
  /// the inside types, between its cells.
  void setGridProperty(const ZaCellRange& range, ZaDbTableStyle::GridLineType lines, const ZaGridProperty& property);
  ZaString getColumnName(int column) const;
  void setColumnName(int column, const ZaString& name);
  ZaString getToolTip(int row, int column) const;
  void setToolTip(int row, int column, const ZaString& tip);
  using ZaDbBlockReference::rotation;
  /// The block reference's rotation.
  void setRotation(double angle) override;

  /// Most cells a table read from a file may hold.
  static constexpr std::uint64_t kMaxCells = 1u << 18;

 protected:
  friend class ZaDbTableImpl;
  ZaDbTableImpl* tableImpl() const { return static_cast<ZaDbTableImpl*>(refImpl()); }
};

/// What a table does when its table style changes: it is marked modified,
/// so that closing it rebuilds its table block.
class ZaDbTableWatcherPE : public ZaDbEvalWatcherPE {
 public:
  ZA_DECLARE_MEMBERS(ZaDbTableWatcherPE);
  /// `watcher` is the table (ZaError_NotThatKindOfClass for another
  /// object); a table open for notify only is opened for write by its id,
  /// and left alone when that fails.
  void modified(ZaDbObject* watcher, const ZaDbObject* subject) override;
  /// The one watcher put on the table class, or taken off.
  static void attach();
  static void detach();
};
