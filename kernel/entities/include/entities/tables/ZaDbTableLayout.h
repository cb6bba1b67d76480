// Measuring a table's cells and sizing its rows and columns: what each
// cell's content needs and the entity that stands for it in the table
// block, kept in a layout cache of one entry per cell.
//
// Cell coordinates: x to the right, y up. Rows flowing top to bottom put a
// cell's origin at its top-left corner (positions inside have negative
// y); rows flowing bottom to top put it at the bottom-left corner. Sizes
// are in the table's own units, before its scale, rotation and direction.
#pragma once

#include <cstdint>

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntity.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "runtime/base/ZaArray.h"

class ZaDbBlockReference;
class ZaDbTable;
class ZaDbTableContent;

/// The measured state of one cell, or of one content of a cell.
struct ZaCellCalcCache {
  /// Covered by a merge (not the range's top-left cell): never measured.
  bool isMerged = false;
  /// Something to place.
  bool hasContent = false;
  /// The text's style is vertical.
  bool isVerticalText = false;
  /// The block content is scaled to fit.
  bool isAutoScale = false;
  /// The room needed, the margins included (a content measured on its own:
  /// without them).
  double height = 0.0;
  double width = 0.0;
  /// The block content's scale; 0 for a block the layout placing it fits.
  double scale = 1.0;
  /// The text, the block reference, or for a cell of several contents the
  /// reference to the anonymous block that holds them all.
  ZaSmartPtr<ZaDbEntity> entity;
  /// The entity's location (text) or position (block) from the cell's
  /// origin; z is 0.
  ZaGeVector3d contentOffset;
  /// A cell of several contents: the anonymous block that holds them,
  /// outside the drawing.
  ZaSmartPtr<ZaDbBlockTableRecord> contentsBlock;

  void set(double w, double h, bool content, bool covered) {
    width = w;
    height = h;
    hasContent = content;
    isMerged = covered;
  }
};

/// The layout cache of one table: a row of cell entries per table row.
class ZaTableCache {
 public:
  /// `rows` rows of `columns` entries; entries already there keep their
  /// fields.
  void resize(int rows, int columns);
  void clear() { m_rows.clear(); }
  int rows() const { return int(m_rows.length()); }
  /// The entries of `row`; 0 outside the cache.
  int columns(int row) const;
  /// The entry; ZaError(eInvalidIndex) outside the cache.
  ZaCellCalcCache& cell(int row, int column);
  const ZaCellCalcCache& cell(int row, int column) const;
  bool isMerged(int row, int column) const { return cell(row, column).isMerged; }

 private:
  ZaArray<ZaArray<ZaCellCalcCache>> m_rows;
};

/// The measurers and the sizing of a table (ZaDbTableMeasure.cpp and
/// ZaDbTableSizing.cpp). Row and column are cell indices; `width` and
/// `height` the room a cell offers: its column width and row height,
/// summed over its merge. A content index of -1 measures the whole cell
/// (content 0, margins and position included); 0 or more measures that
/// content alone, without margins.
namespace ZaDbTableLayout {
/// Twice the cell's left margin, twice its top margin.
double horzCellMargin(const ZaDbTableContent* content, int row, int column);
double vertCellMargin(const ZaDbTableContent* content, int row, int column);
/// The quarter turns of a content's rotation: 1, 2 or 3 for a whole
/// quarter, half or three quarters turn, 0 otherwise.
int textRotation(const ZaDbTableContent* content, int row, int column, int contentIndex);
/// 1 text, 2 block, 3 several contents.
int cellType(const ZaDbTableContent* content, int row, int column);
/// Covered by a merge, not its top-left cell.
bool isCovered(const ZaDbTableContent* content, int row, int column);

/// A text cell or content: a multiline text wrapped to the room, the
/// size it needs (one text height across the text's direction) and its
/// location by the cell's alignment.
void calcTextCell(const ZaDbTable* table, int row, int column, double width, double height, ZaCellCalcCache& cache,
                  int contentIndex);
/// A block cell or content: a reference of the block at the origin with
/// its attributes, turned by the content's rotation. An auto-scaled whole
/// cell gets the scale that fits the block into the room and asks for one
/// text line only.
void calcBlockCell(const ZaDbTable* table, int row, int column, double width, double height, ZaCellCalcCache& cache,
                   int contentIndex);
/// Where an entity of extents [min, max] goes so that it sits in a room of
/// `width` by `height` by the cell's alignment and margins.
ZaGePoint3d getInsertPoint(const ZaDbTable* table, int row, int column, double width, double height,
                           const ZaGePoint3d& min, const ZaGePoint3d& max);
/// The reference scaled uniformly by `scale` and put at `position`, its
/// attributes moved along.
void setBlkRefProperty(ZaDbBlockReference* reference, const ZaGePoint3d& position, double scale);

/// Every cell's grid size (summed over merges) with the merge flags.
void calcCellGridsOnly(const ZaDbTable* table, ZaTableCache& cache);
/// The grid pass, then every cell not covered measured; true when any cell
/// needs more than 1e-10 beyond its grid size in either direction. A table
/// dragged without a dragged cache stops after the grid (false); in the
/// dragged cache the texts are measured again in place.
bool calcCells(const ZaDbTable* table, ZaTableCache& cache);
/// Rows, then columns, grown to what their measured cells need (a merge
/// shares the growth out evenly over its rows or columns); true when any
/// size changed.
bool adjustRowColumnSize(ZaDbTable* table, ZaTableCache& cache);
/// The measuring pass and, when a cell needs more room, the growth and
/// (unless the table is dragged) a second pass over the grown grid.
void sizeTable(ZaDbTable* table, ZaTableCache& cache);
/// The rows (columns) a merge anchored at the cell spans, when the cache
/// marks the cell below (to the right) as covered; else 1.
int getMergedHeight(int row, int column, const ZaTableCache& cache, const ZaDbTableContent* content);
int getMergedWidth(int row, int column, const ZaTableCache& cache, const ZaDbTableContent* content);
}  // namespace ZaDbTableLayout
