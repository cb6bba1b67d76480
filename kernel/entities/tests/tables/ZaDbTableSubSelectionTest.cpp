// The sub-selection of a table: stored sorted and grown over merges,
// checked against the grid, read back in both forms, extended by a second
// pick and stepped cell by cell.
#include <gtest/gtest.h>

#include <vector>

#include "TablePickTestSupport.h"
#include "database/entity/ZaDbSubentId.h"

namespace zatest_ZaDbTableSubSelectionTest {
// Drives a table's sub-selection in three ways: setting a range by index, picking cells with a
// ray, and stepping from a cell in a direction. Picks start above the sheet at z = 1 and look
// along this vector to hit the table in its plane. Each test merges cells along the way, so the
// order of merges and calls decides the expected ranges. Out parameters are preset to odd values
// where a call must leave them alone.
const ZaGeVector3d kDown(0, 0, -1);

/// 5 x 5 cells flowing down from the origin, columns 2 wide, rows 1 high.
struct Grid : PickTable {
  Grid() : PickTable(5, 5) {
    table->setFlowDirection(0);
    // Cell (r, c) then covers x from 2c to 2c + 2 and y from -r down to -r - 1, so a pick at (3,
    // -1.5) lands in row 1, column 1.
    table->setPosition(ZaGePoint3d::kOrigin);
  }
  std::vector<std::int32_t> stored() const {
    std::int32_t a = 0, b = 0, c = 0, d = 0;
    table->getSubSelection(a, b, c, d);
    return {a, b, c, d};
  }
};

TEST(ZaDbTableSubSelection, SettingSortsGrowsAndChecks) {
  Grid g;
  std::int32_t a = 0, b = 0, c = 0, d = 0, sub = 9;
  // With nothing selected the four indices are overwritten with -1, but the sub-table number stays
  // 9.
  EXPECT_EQ(g.table->getSubSelection(a, b, c, d, &sub), eSubSelectionSetEmpty);
  EXPECT_EQ((std::vector<std::int32_t>{a, b, c, d}), (std::vector<std::int32_t>{-1, -1, -1, -1}));
  EXPECT_EQ(sub, 9);
  EXPECT_EQ(g.table->getSubSelection(&sub), ZaCellRange());
  // Rows come first, then columns, and either pair may be reversed: 3, 1 and 4, 2 become rows 1 to
  // 3 and columns 2 to 4. The range form below orders them top, left, bottom, right.
  ASSERT_EQ(g.table->setSubSelection(3, 1, 4, 2, 2), eOk);
  EXPECT_EQ(g.stored(), (std::vector<std::int32_t>{1, 3, 2, 4}));
  const ZaCellRange range = g.table->getSubSelection(&sub);
  EXPECT_EQ(range, (ZaCellRange{1, 2, 3, 4}));
  EXPECT_EQ(sub, 2);
  // A merge that touches the rectangle widens it once.
  g.table->mergeCells(3, 4, 0, 1);
  // Rows 2 to 3 of column 1 meet the merge over rows 3 to 4 and columns 0 to 1, which gives rows 2
  // to 4 and columns 0 to 1.
  ASSERT_EQ(g.table->setSubSelection(ZaCellRange{2, 1, 3, 1}, 1), eOk);
  EXPECT_EQ(g.stored(), (std::vector<std::int32_t>{2, 4, 0, 1}));
  EXPECT_TRUE(g.table->hasSubSelection());
  struct Bad {
    std::int32_t r0, r1, c0, c1;
  };
  for (const Bad& k : {Bad{0, 5, 0, 0}, Bad{0, 0, 0, 5}, Bad{-1, 0, 0, 0}, Bad{6, 1, 6, 1}, Bad{5, 0, 1, 1}}) {
    SCOPED_TRACE(k.r0 * 1000 + k.r1 * 100 + k.c0 * 10 + k.c1);
    // A cell is selected first so that a kept selection can be told from a cleared one after the
    // refusal.
    ASSERT_EQ(g.table->setSubSelection(1, 1, 1, 1), eOk);
    EXPECT_EQ(g.table->setSubSelection(k.r0, k.r1, k.c0, k.c1), eInvalidInput);
    // A negative index changes nothing; a range past the grid clears.
    EXPECT_EQ(g.table->hasSubSelection(), k.r0 < 0);
  }
  g.table->clearSubSelection();
  EXPECT_FALSE(g.table->hasSubSelection());
  EXPECT_EQ(g.impl->subSelectionSubTable, 0);
}

TEST(ZaDbTableSubSelection, SelectAndSelectSubRegion) {
  Grid g;
  std::int32_t row = -1, column = -1;
  ZaArray<ZaDbFullSubentPath> paths;
  EXPECT_EQ(g.table->select(ZaGePoint3d(3, -1.5, 1), kDown, ZaGeVector3d(), 0, 0, false, false, row, column, &paths),
            eOk);
  EXPECT_EQ(row * 10 + column, 11);
  ASSERT_EQ(paths.length(), 1u);
  EXPECT_EQ(paths[0].objectIds()[0], g.table->objectId());
  EXPECT_EQ(g.table->select(ZaGePoint3d(50, 50, 1), kDown, ZaGeVector3d(), 0, 0, false, false, row, column),
            eSubSelectionSetEmpty);
  // With the first flag true, the same miss falls back to cell (0, 0) instead of reporting an
  // empty selection.
  EXPECT_EQ(g.table->select(ZaGePoint3d(50, 50, 1), kDown, ZaGeVector3d(), 0, 0, true, false, row, column), eOk);
  EXPECT_EQ(row * 10 + column, 0);
  g.table->mergeCells(3, 4, 3, 4);
  struct Case {
    const char* what;
    double x, y;
    ZaResult es;
    std::int32_t r0, r1, c0, c1;
  };
  // The first pick is on cell (2, 1).
  const Case cases[] = {
      {"a merged cell", 7, -3.5, eOk, 2, 4, 1, 4},
      {"above left", -5, 5, eOk, 0, 2, 0, 1},
      {"below right", 20, -20, eOk, 2, 4, 1, 4},
      {"right, beside row 0", 20, -0.5, eOk, 0, 2, 1, 4},
      {"above, over column 3", 7, 5, eOk, 0, 2, 1, 3},
      {"below left, no rule", -5, -20, eOk, 7, 7, 7, 7},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::int32_t r0 = 7, r1 = 7, c0 = 7, c1 = 7;
    const ZaResult es = g.table->selectSubRegion(ZaGePoint3d(3, -2.5, 1), ZaGePoint3d(k.x, k.y, 1), kDown,
                                                 ZaGeVector3d(), 0, 0, ZaDb::kWindow, false, false, r0, r1, c0, c1);
    // 7 lies outside the grid and marks the pick that must be refused; the result stored in its
    // row is not read.
    if (k.r0 == 7) {
      EXPECT_EQ(es, eOutOfRange);
      continue;
    }
    EXPECT_EQ(es, k.es);
    EXPECT_EQ((std::vector<std::int32_t>{r0, r1, c0, c1}), (std::vector<std::int32_t>{k.r0, k.r1, k.c0, k.c1}));
  }
  std::int32_t r0 = 7, r1 = 7, c0 = 7, c1 = 7;
  // The first pick is not moved to an edge: off the table it is refused although the second hits a
  // cell, and r0 keeps 7.
  EXPECT_EQ(g.table->selectSubRegion(ZaGePoint3d(50, 50, 1), ZaGePoint3d(3, -2.5, 1), kDown, ZaGeVector3d(), 0, 0,
                                     ZaDb::kWindow, false, false, r0, r1, c0, c1),
            eOutOfRange);
  EXPECT_EQ(r0, 7);
  EXPECT_TRUE(g.table->reselectSubRegion(paths));
}

TEST(ZaDbTableSubSelection, SteppingFromCellToCell) {
  Grid g;
  g.table->mergeCells(2, 3, 1, 1);
  g.table->mergeCells(4, 4, 0, 1);
  struct Case {
    std::int32_t direction, row, column;
    ZaResult es;
    std::int32_t toRow, toColumn;
  };
  // A step leaves the whole merged cell and lands on the top left cell of the one it enters: down
  // from (2, 1) it passes row 3 and reports the merge in row 4 as (4, 0). Next column runs on from
  // (1, 4) to (2, 0), while previous column from (2, 0) gives (1, 0).
  const Case cases[] = {
      {ZaDb::kTableSelectPreviousColumn, 2, 0, eOk, 1, 0},
      {ZaDb::kTableSelectPreviousColumn, 0, 0, eInvalidInput, 0, 0},
      {ZaDb::kTableSelectNextRow, 2, 1, eOk, 4, 0},
      {ZaDb::kTableSelectNextRow, 4, 3, eInvalidInput, 4, 3},
      {ZaDb::kTableSelectPreviousRow, 3, 1, eOk, 1, 1},
      {ZaDb::kTableSelectPreviousRow, 0, 2, eInvalidInput, 0, 2},
      {ZaDb::kTableSelectNextColumn, 1, 4, eOk, 2, 0},
      {ZaDb::kTableSelectNextColumn, 2, 0, eOk, 2, 1},
      {ZaDb::kTableSelectNextColumn, 4, 4, eInvalidInput, 4, 4},
      {ZaDb::kTableSelectNextColumn, -1, 0, eInvalidInput, -1, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.direction * 100 + k.row * 10 + k.column);
    std::int32_t row = k.row, column = k.column;
    ZaArray<ZaDbFullSubentPath> paths;
    EXPECT_EQ(g.table->select_next_cell(k.direction, row, column, &paths), k.es);
    EXPECT_EQ(row, k.toRow);
    EXPECT_EQ(column, k.toColumn);
    // A step refused at the grid's edge still yields the path of the cell it stayed on; the start
    // at row -1 yields none.
    EXPECT_EQ(paths.length(), k.row < 0 ? 0u : 1u);
  }
}
}  // namespace zatest_ZaDbTableSubSelectionTest
