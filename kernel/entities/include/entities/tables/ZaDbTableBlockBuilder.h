// The table block rebuilt from a table's content: per row the cell
// backgrounds and contents, then the grid lines, in the table's plane with
// the top-left corner at the origin, rows going down and columns right.
// Formats resolve from the content (content, cell, row, column, table) and
// then from the cell style of the table style that the cell names; grid
// lines take the content's grid properties by the edge rules
// (ZaDbTableGridLines.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "database/entity/ZaDbBlockReference.h"
#include "database/object/ZaCmColor.h"
#include "entities/tables/ZaDbTable.h"
#include "entities/tables/ZaDbTableContent.h"
#include "geometry/basics/ZaGePoint3d.h"

class ZaDbTableStyle;
class ZaGeExtents3d;
class ZaTableCache;

/// One entity of the table block.
struct ZaTableBlockItem {
  enum Kind { kLine, kSolid, kText, kBlock };
  Kind kind = kLine;
  /// Line: its ends; solid: the top-left corner and the bottom-right one;
  /// text and block: the location.
  ZaGePoint3d start, end;
  ZaCmColor color{ZaCmEntityColor::kByBlock};
  std::int32_t lineWeight = -2;
  /// Line: its linetype; null for the table's own.
  ZaDbObjectId linetypeId;
  /// Line: the edge is invisible; the line goes on the layer for
  /// invisible lines, the others on the table's.
  bool invisible = false;
  /// Text: its contents, attachment (1 to 9), height, width and style.
  ZaString text;
  ZaDbObjectId textStyleId;
  std::int32_t attachment = 1;
  double height = 0.0;
  double width = 0.0;
  /// Block: the block table record and its scale; the reference at the
  /// origin, turned and with its attributes, to be scaled and placed.
  ZaDbObjectId blockId;
  double scale = 1.0;
  ZaSmartPtr<ZaDbBlockReference> blockReference;
  /// A measured text or the reference of a cell's several contents, taken
  /// from the layout cache, and the anonymous block of those contents
  /// while it is outside the drawing.
  ZaSmartPtr<ZaDbEntity> entity;
  ZaSmartPtr<ZaDbBlockTableRecord> contentsBlock;
  std::int32_t row = -1, column = -1;
};

/// The resolved line of one cell edge (grid line type 1, 2, 4, 8, 16, 32):
/// an invisible edge has lineweight 0 and colour 8.
struct ZaTableEdge {
  bool visible = true;
  ZaCmColor color{ZaCmEntityColor::kByBlock};
  std::int32_t lineWeight = -2;
  /// Null for the table's own linetype.
  ZaDbObjectId linetypeId;
  /// Two parallel lines `spacing` apart instead of one.
  bool doubleLine = false;
  double spacing = 0.045;
  bool operator==(const ZaTableEdge& o) const {
    return visible == o.visible && color == o.color && lineWeight == o.lineWeight && linetypeId == o.linetypeId &&
           doubleLine == o.doubleLine && (!doubleLine || spacing == o.spacing);
  }
};

class ZaTableBlockBuilder {
 public:
  /// `style` may be null: the content's own formats and the defaults then
  /// apply.
  ZaTableBlockBuilder(const ZaDbTableContent* content, const ZaDbTableStyle* style);

  /// A table broken into sub-tables: each after the first starts at its
  /// row range's position with the top label rows, each but the last ends
  /// with the bottom label rows. `breaks` must outlive the builder.
  void setBreaks(const ZaBreakData& breaks, int topLabels, int bottomLabels);
  /// The measured cells: a text and a cell of several contents are shown
  /// by the entity measured for them at its offset from the cell's corner
  /// (without a cache, texts are made from the content's formats).
  /// `cache` must outlive the builder.
  void setCache(const ZaTableCache* cache) { m_cache = cache; }
  /// A dragged table: its grid lines only, no backgrounds or contents.
  void setDragging(bool dragging) { m_dragging = dragging; }

  /// Backgrounds and contents row by row, then the horizontal and the
  /// vertical grid lines; nothing for a content without rows or columns.
  ZaArray<ZaTableBlockItem> build() const;

  /// The properties of the line of edge `type` of a cell as the content
  /// gives them: an outer edge inherits a by-block lineweight or colour
  /// and a missing linetype it does not override from the neighbour's
  /// edge across it; an inside line takes the cell's own edge for a
  /// property either side overrides, and is hidden when either side
  /// hides it between cells of one cell style. `doubleLine` and `spacing`
  /// are those of the edge itself.
  ZaTableEdge lineProperties(int row, int column, std::int32_t type) const;
  /// The style (1 single, 2 double) of the line `join` that the line
  /// `line` of a cell meets: the joining edge's own when it overrides its
  /// style, else that of the left or right edge (horizontal lines) or of
  /// the top or bottom edge (vertical lines).
  std::int32_t joinStyle(int row, int column, std::int32_t line, std::int32_t join) const;
  /// The resolved formats of a cell.
  std::int32_t alignment(int row, int column) const;
  double textHeight(int row, int column) const;
  ZaDbObjectId textStyle(int row, int column) const;
  /// Margin 1 top, 2 left, 4 bottom, 8 right.
  double margin(int row, int column, std::int32_t which) const;
  ZaCmColor backgroundColor(int row, int column) const;
  /// The scale that fits the block of the block cell into the room its
  /// cell (its merge) leaves inside the margins; 1 for another cell.
  double fitScale(int row, int column) const;
  /// Where an entity of extents [min, max] goes so that it sits in a room
  /// of w by h by the cell's alignment and margins, from the cell's
  /// top-left corner.
  ZaGePoint3d insertPoint(int row, int column, double w, double h, const ZaGePoint3d& min,
                          const ZaGePoint3d& max) const;
  /// A double piece of edge `type` (1 top, 4 bottom, 8 left, 32 right) of
  /// a cell: on entry p1 = p3 is its start and p2 = p4 its end; on return
  /// (p1, p2) is the line on the side of the row above (the column to the
  /// left) and (p3, p4) the other, their ends moved to meet the double
  /// lines they cross.
  void trimDouble(int row, int column, std::int32_t type, ZaGePoint3d& p1, ZaGePoint3d& p2, ZaGePoint3d& p3,
                  ZaGePoint3d& p4) const;
  /// A single piece of edge `type` of a cell trimmed or extended to the
  /// double lines it meets.
  void trimSingle(int row, int column, std::int32_t type, ZaGePoint3d& start, ZaGePoint3d& end) const;

 private:
  /// The format records of a cell from the nearest level out; the style's
  /// cell style last (null without a style).
  struct Levels {
    const ZaContentFormat* content = nullptr;
    const ZaCellStyle* records[4] = {nullptr, nullptr, nullptr, nullptr};
    const ZaCellStyle* style = nullptr;
  };
  Levels levelsOf(int row, int column) const;
  /// The anchor's merged extent, 1 x 1 for a cell outside every merge.
  void spanOf(int row, int column, int& rows, int& columns) const;
  bool isCovered(int row, int column) const;
  /// The merge holding the cell; false for a cell outside every merge.
  bool mergeOf(int row, int column, ZaCellRange& merge) const;
  /// The style of edge `type` of a cell inside the grid (1 outside it),
  /// whether it is double, and half its spacing. (The style of the line a
  /// line joins, `joinStyle`, is that of the joining edge for every join
  /// the trimming asks about.)
  std::int32_t lineStyle(int row, int column, std::int32_t type) const;
  bool isDouble(int row, int column, std::int32_t type) const;
  double half(int row, int column, std::int32_t type) const;
  /// The grid lines made so far and, per column's left line and the
  /// table's right edge, the vertical line the next row may extend.
  struct Lines {
    ZaArray<ZaTableBlockItem> horizontal, vertical;
    std::vector<ZaDbTableImpl::VerticalGrid> state;
  };
  /// The top lines of a row's cells and their left lines from the row's
  /// top-left corner, then the table's right edge; the row's top-right
  /// corner.
  ZaGePoint3d makeRow(int row, const ZaGePoint3d& corner, Lines& lines) const;
  void addTopLine(int row, int column, int kind, const ZaGePoint3d& at, int& t1, int& t2, Lines& lines) const;
  void addLeftLine(int row, int column, const ZaGePoint3d& at, Lines& lines) const;
  void addRightVerticalLine(int row, const ZaGePoint3d& corner, Lines& lines) const;
  /// The bottom lines of a row from its bottom-left corner.
  void addBottomHorLines(int row, const ZaGePoint3d& corner, Lines& lines) const;
  double widthOf(int column, int count) const;
  double heightOf(int row, int count) const;
  /// The rows of one sub-table, in order, and its top-left corner.
  struct Part {
    ZaGePoint3d origin;
    std::vector<int> rows;
  };
  ZaArray<Part> parts() const;
  void addRowContent(int row, double left, double top, ZaArray<ZaTableBlockItem>& out) const;
  /// The measured entity of a text or of several contents; false for a
  /// block cell and for a cell without a measure.
  bool addMeasured(int row, int column, double left, double top, ZaArray<ZaTableBlockItem>& out) const;
  /// A block content in a room of w by h: scaled (or fitted), turned and
  /// placed by its block's extents; the location from the cell's corner.
  void placeBlock(int row, int column, double w, double h, const ZaCellContent& content,
                  ZaTableBlockItem& item) const;
  double fitScale(int row, int column, double w, double h, const ZaGeExtents3d& extents) const;
  void addLines(const Part& part, Lines& lines) const;

  const ZaDbTableContent* m_content;
  const ZaDbTableContentImpl* m_data;
  const ZaDbTableStyle* m_style;
  const ZaBreakData* m_breaks = nullptr;
  const ZaTableCache* m_cache = nullptr;
  int m_topLabels = 0, m_bottomLabels = 0;
  bool m_dragging = false;
};
