// Picks on a table: cells, the row and column bands, grid lines and
// points outside, on a plain, a turned and a broken table; the content
// picked in a cell of several; and tables whose counts, merges or break
// rows point past the grid.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TablePickTestSupport.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaHandleTree.h"

namespace zatest_ZaDbTableHitTestTest {
const ZaGeVector3d kDown(0, 0, -1);

struct Pick {
  std::int32_t row = -1, column = -1, content = -1, sub = -1;
  ZaDb::TableHitItem item = ZaDb::kTableHitNone;
  bool hit = false;
};

Pick pickAt(const ZaDbTable* t, const ZaGePoint3d& at, double tol = 0.0) {
  Pick p;
  p.hit = t->hitTest(ZaGePoint3d(at.x, at.y, 5), kDown, tol, tol, p.row, p.column, p.content, p.item, &p.sub);
  return p;
}

/// A 3 x 3 table flowing down, at the origin along X: cell (r, c) spans
/// x in [2c, 2c + 2) and y in (-(r + 1), -r].
struct PlainTable : PickTable {
  double rowW = 0.0, colH = 0.0;
  PlainTable() : PickTable(3, 3) {
    table->setFlowDirection(0);
    table->setPosition(ZaGePoint3d::kOrigin);
    table->getIndicatorSize(rowW, colH);
  }
};

// The bands have the size of the lowest row's text with the margins.
TEST(ZaDbTableHitTest, IndicatorSizesComeFromTheText) {
  PlainTable p;
  EXPECT_GT(p.rowW, 0.0);
  EXPECT_GT(p.colH, 2 * p.table->vertCellMargin());
  // Known sizes are kept; cleared ones are found again.
  p.impl->indicatorRowWidth = 7.0;
  double w = 0, h = 0;
  p.table->getIndicatorSize(w, h);
  EXPECT_EQ(w, 7.0);
  p.impl->indicatorColumnHeight = 0.0;
  p.table->getIndicatorSize(w, h);
  EXPECT_NEAR(w, p.rowW, 1e-12);
  EXPECT_NEAR(h, p.colH, 1e-12);
}

// Golden picks on cells, band, grid lines and outside the table.
TEST(ZaDbTableHitTest, PicksOnAPlainTable) {
  PlainTable p;
  struct Case {
    const char* what;
    double x, y, tol;
    bool hit;
    ZaDb::TableHitItem item;
    std::int32_t row, column;
  };
  const double rw = p.rowW, ch = p.colH;
  const Case cases[] = {
      {"cell", 3, -1.5, 0, true, ZaDb::kTableHitCell, 1, 1},
      {"row band", -rw / 2, -1.5, 0, true, ZaDb::kTableHitRowIndicator, 1, 0},
      {"left of the row band", -rw * 1.5, -1.5, 0, false, ZaDb::kTableHitNone, -1, -1},
      {"column band", 3, ch / 2, 0, true, ZaDb::kTableHitColumnIndicator, 0, 1},
      {"above the column band", 3, ch * 1.5, 0, false, ZaDb::kTableHitNone, -1, -1},
      {"corner square", -rw / 2, ch / 2, 0, false, ZaDb::kTableHitNone, -1, -1},
      {"column border with tolerance", 4, -1.5, 0.1, true, ZaDb::kTableHitGridLine, -1, -1},
      {"row border with tolerance", 1, -2.02, 0.1, true, ZaDb::kTableHitGridLine, -1, -1},
      {"column border without tolerance", 4, -1.5, 0, true, ZaDb::kTableHitCell, 1, 2},
      {"row border without tolerance", 1, -1.0, 0, true, ZaDb::kTableHitCell, 1, 0},
      {"right of the table", 10, -1.5, 0, false, ZaDb::kTableHitNone, -1, -1},
      {"below the table", 3, -5, 0, false, ZaDb::kTableHitNone, -1, -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const Pick got = pickAt(p.table.get(), ZaGePoint3d(k.x, k.y, 0), k.tol);
    EXPECT_EQ(got.hit, k.hit);
    EXPECT_EQ(got.item, k.item);
    EXPECT_EQ(got.row, k.row);
    EXPECT_EQ(got.column, k.column);
  }
  // A ray in the table's plane meets nothing and writes nothing.
  std::int32_t row = 7, column = 7;
  EXPECT_FALSE(p.table->hitTest(ZaGePoint3d(3, -1.5, 0), ZaGeVector3d(1, 0, 0), 0, 0, row, column));
  EXPECT_EQ(row, 7);
  EXPECT_EQ(column, 7);
}

// A merge is reported by its top-left cell; the content index is looked
// up only for a cell of several contents.
TEST(ZaDbTableHitTest, MergesAndContents) {
  PlainTable p;
  p.table->mergeCells(1, 2, 1, 2);
  Pick got = pickAt(p.table.get(), ZaGePoint3d(5, -2.5, 0));
  EXPECT_EQ(got.item, ZaDb::kTableHitCell);
  EXPECT_EQ(got.row, 1);
  EXPECT_EQ(got.column, 1);
  EXPECT_EQ(got.content, 0);
  std::int32_t row = -1, column = -1, sub = -1;
  EXPECT_TRUE(p.table->hitTest(ZaGePoint3d(5, -2.5, 1), kDown, 0, 0, row, column, &sub));
  EXPECT_EQ(row * 10 + column, 11);
  EXPECT_EQ(sub, 0);
  p.setTexts(0, 0, 2);
  ZaGePoint3dArray second;
  ASSERT_EQ(p.table->getContentBounding(0, 0, 1, second), 1);
  const ZaGePoint3d inside((second[0].x + second[3].x) / 2, (second[0].y + second[3].y) / 2, 0);
  got = pickAt(p.table.get(), inside);
  EXPECT_EQ(got.item, ZaDb::kTableHitCell);
  EXPECT_EQ(got.content, 1);
}

// A table turned to +Y at (10, 20): columns run along +Y, rows along +X.
TEST(ZaDbTableHitTest, PicksOnATurnedTable) {
  PlainTable p;
  p.table->setPosition(ZaGePoint3d(10, 20, 0));
  p.table->setDirection(ZaGeVector3d(0, 1, 0));
  struct Case {
    double x, y;
    ZaDb::TableHitItem item;
    std::int32_t row, column;
  };
  const Case cases[] = {{11.5, 23, ZaDb::kTableHitCell, 1, 1},
                        {12.5, 25, ZaDb::kTableHitCell, 2, 2},
                        {10 - p.colH / 2, 23, ZaDb::kTableHitColumnIndicator, 0, 1},
                        {11.5, 20 - p.rowW / 2, ZaDb::kTableHitRowIndicator, 1, 0},
                        {9, 19, ZaDb::kTableHitNone, -1, -1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.x * 100 + k.y);
    const Pick got = pickAt(p.table.get(), ZaGePoint3d(k.x, k.y, 0));
    EXPECT_EQ(got.item, k.item);
    EXPECT_EQ(got.row, k.row);
    EXPECT_EQ(got.column, k.column);
  }
}

// A broken table of 6 data rows split every 2.5 units: each sub-table
// answers for its own rows, relative to its offset.
TEST(ZaDbTableHitTest, PicksOnABrokenTable) {
  PickTable p(6, 2);
  p.table->setFlowDirection(0);
  p.table->setPosition(ZaGePoint3d::kOrigin);
  for (int r = 0; r < 6; ++r) p.table->content()->setCellStyle(r, -1, ZaDbFileLiterals::kCellStyleData);
  p.impl->breakData.breakOption = 1;
  p.impl->breakData.breakHeights.setLogicalLength(1);
  p.impl->breakData.breakHeights[0].height = 2.5;
  ZaDbTableImpl::calcBreakData(p.table.get());
  const ZaArray<ZaBreakRowRange>& ranges = p.impl->breakData.rowRanges;
  ASSERT_EQ(ranges.length(), 3u);
  std::string spans;
  for (const ZaBreakRowRange& r : ranges) spans += std::to_string(r.startRow) + "-" + std::to_string(r.endRow) + " ";
  EXPECT_EQ(spans, "0-1 2-3 4-5 ");
  for (unsigned i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const ZaGePoint3d o = ZaGePoint3d::kOrigin + ranges[i].offset;
    Pick got = pickAt(p.table.get(), o + ZaGeVector3d(3, -1.5, 0));
    EXPECT_EQ(got.item, ZaDb::kTableHitCell);
    EXPECT_EQ(got.row, int(2 * i + 1));
    EXPECT_EQ(got.column, 1);
    EXPECT_EQ(got.sub, int(i));
    got = pickAt(p.table.get(), o + ZaGeVector3d(-p.impl->indicatorRowWidth / 2, -0.5, 0));
    EXPECT_EQ(got.item, ZaDb::kTableHitRowIndicator);
    EXPECT_EQ(got.row, int(2 * i));
  }
  // Between the sub-tables nothing is hit.
  const ZaGePoint3d gap = ZaGePoint3d::kOrigin + (ranges[0].offset + ranges[1].offset) / 2 + ZaGeVector3d(0, 50, 0);
  EXPECT_EQ(pickAt(p.table.get(), gap).item, ZaDb::kTableHitNone);
}

// Break rows, merges and contents that point past the grid give misses or
// clamped answers, never a read outside it.
TEST(ZaDbTableHitTest, OutOfRangeDataIsSafe) {
  PlainTable p;
  ZaDbLinkedTableDataImpl* d = p.table->content()->contentImpl();
  d->mergedRanges.append(ZaCellRange{1, 1, 40, 40});
  Pick got = pickAt(p.table.get(), ZaGePoint3d(3, -1.5, 0), 0.1);
  EXPECT_EQ(got.item, ZaDb::kTableHitCell);
  std::int32_t r = 1, c = 1;
  p.impl->getMaxMerged(r, c);
  EXPECT_NO_THROW(p.impl->isHitGridLine(p.table.get(), r, c, 0.1, 0.1, 0));
  EXPECT_FALSE(p.impl->isHitGridLine(p.table.get(), 40, 40, 0.1, 0.1, 5));
  EXPECT_EQ(p.impl->findHitContent(p.table.get(), 9, 9, ZaGePoint3d(), kDown), -1);
  EXPECT_EQ(p.impl->findHitContent(p.table.get(), -1, 0, ZaGePoint3d(), kDown), -1);
  // A degenerate direction gives no frame: a miss.
  p.impl->direction = ZaGeVector3d();
  EXPECT_EQ(pickAt(p.table.get(), ZaGePoint3d(3, -1.5, 0)).item, ZaDb::kTableHitNone);
}
// A real table read from a file: the centre of every cell picks that cell
// (its merge's top-left one), a pick beside the last column picks nothing.
TEST(ZaDbTableHitTest, PicksOnARealTable) {
  namespace fs = std::filesystem;
  const fs::path path =
      fs::path(ZA_CORPUS_DIR).parent_path() / "realworld" / "ezdxf" / "examples_dxf" / "acad_table_simple.dxf";
  if (!fs::exists(path)) GTEST_SKIP() << "drawing absent";
  TablePickRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), dwgFileBytes(path));
  ZaSmartPtr<ZaDbTable> t;
  for (ZaHandleTreeIterator it(ZaDbDatabaseImpl::getImpl(db.get())->handleTree()); !it.done() && !t; it.step()) {
    ZaSmartPtr<ZaDbObject> object = ZaDbObjectId(it.getCurrentObjectId()).openObject(ZaDb::kForRead);
    t = ZaDbTable::cast(object.get());
  }
  ASSERT_TRUE(t);
  ASSERT_EQ(t->numRows() * 10 + t->numColumns(), 33u);
  for (std::uint32_t r = 0; r < 3; ++r)
    for (std::uint32_t c = 0; c < 3; ++c) {
      SCOPED_TRACE(r * 10 + c);
      ZaGePoint3dArray q;
      t->getCellExtents(r, c, true, q);
      const Pick got = pickAt(t.get(), q[0] + (q[3] - q[0]) / 2);
      EXPECT_EQ(got.item, ZaDb::kTableHitCell);
      // The title row is one merge across the table.
      EXPECT_EQ(got.row, std::int32_t(r));
      EXPECT_EQ(got.column, r == 0 ? 0 : std::int32_t(c));
    }
  ZaGePoint3dArray q;
  t->getCellExtents(1, 2, true, q);
  EXPECT_EQ(pickAt(t.get(), q[1] + (q[1] - q[0])).item, ZaDb::kTableHitNone);
}
}  // namespace zatest_ZaDbTableHitTestTest
