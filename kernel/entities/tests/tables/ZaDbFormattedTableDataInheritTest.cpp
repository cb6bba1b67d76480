// Rows and columns inserted with the formats of an existing one: what is
// copied (sizes, format records, cell styles, empty contents with their
// formats, merges inside the source) and what is not (values), which row
// is the source after the shift, and the errors.
#include <gtest/gtest.h>

#include "DxfEntityTestSupport.h"
#include "entities/fields/ZaValue.h"
#include "entities/tables/ZaDbTableContent.h"

namespace zatest_ZaDbFormattedTableDataInheritTest {

struct InheritRuntime : DxfEntityRuntime {
  ScopedRxClass<ZaValue> value;
  ScopedRxClass<ZaDbLinkedData> linkedData;
  ScopedRxClass<ZaDbLinkedTableData> tableData;
  ScopedRxClass<ZaDbFormattedTableData> formatted;
  ScopedRxClass<ZaDbTableContent> content;
};

/// A rows x columns grid whose row i is (10 + i) high with cell style id
/// 100 + i and a row format of text height i; column j is (20 + j) wide
/// with style 200 + j; cell (i, j) has one content "i.j" whose format has
/// rotation i + j / 10 and a cell format of alignment 1 + (i + j) % 9.
ZaSmartPtr<ZaDbTableContent> grid(int rows, int columns) {
  ZaSmartPtr<ZaDbTableContent> c = ZaDbTableContent::createObject();
  ZaDbTableContentImpl* d = c->contentImpl();
  d->columnArray.setLogicalLength(unsigned(columns));
  d->rowArray.setLogicalLength(unsigned(rows));
  for (int j = 0; j < columns; ++j) {
    d->columnArray[unsigned(j)].width = 20.0 + j;
    d->columnArray[unsigned(j)].cellStyleId = 200u + unsigned(j);
    d->columnArray[unsigned(j)].tableFormat.scale = 2.0 + j;
  }
  for (int i = 0; i < rows; ++i) {
    ZaRowData& row = d->rowArray[unsigned(i)];
    row.height = 10.0 + i;
    row.cellStyleId = 100u + unsigned(i);
    row.tableFormat.textHeight = i;
    row.cells.setLogicalLength(unsigned(columns));
    for (int j = 0; j < columns; ++j) {
      ZaCellData& cell = row.cells[unsigned(j)];
      cell.tableFormat.alignment = 1 + (i + j) % 9;
      cell.cellStyleId = 300u + unsigned(i * 10 + j);
      cell.contents.setLogicalLength(1);
      cell.contents[0].value.set(ZaString((std::to_wstring(i) + L"." + std::to_wstring(j)).c_str()));
      cell.contents[0].contentFormat.rotation = i + j / 10.0;
    }
  }
  return c;
}

// Two rows at row 3 from row 2 take row 2's size, format and style, and
// cells with row 2's cell formats and styles and empty contents.
TEST(ZaDbFormattedTableDataInherit, NewRowsTakeTheSourceRowsFormats) {
  InheritRuntime rt;
  ZaSmartPtr<ZaDbTableContent> c = grid(5, 3);
  EXPECT_EQ(c->insertRowAndInherit(3, 2, 2), 3);
  ZaDbTableContentImpl* d = c->contentImpl();
  ASSERT_EQ(d->rows(), 7);
  for (int r : {3, 4}) {
    SCOPED_TRACE(r);
    const ZaRowData& row = d->rowArray[unsigned(r)];
    EXPECT_DOUBLE_EQ(row.height, 12.0);
    EXPECT_EQ(row.cellStyleId, 102u);
    EXPECT_DOUBLE_EQ(row.tableFormat.textHeight, 2.0);
    for (int j = 0; j < 3; ++j) {
      const ZaCellData& cell = row.cells[unsigned(j)];
      EXPECT_EQ(cell.tableFormat.alignment, 1 + (2 + j) % 9);
      EXPECT_EQ(cell.cellStyleId, 300u + unsigned(20 + j));
      ASSERT_EQ(cell.contents.length(), 1u);
      EXPECT_DOUBLE_EQ(cell.contents[0].contentFormat.rotation, 2 + j / 10.0);
      EXPECT_TRUE(c->getText(r, j, 0).isEmpty());
    }
  }
  EXPECT_EQ(c->getText(5, 1, 0), ZaString(L"3.1"));
}

// The source after the shift, and the first new index whatever is
// inherited: a source at or after the insertion point is the row behind
// the new block, one further after an insertion at 0; none for -1 or one
// out of range.
TEST(ZaDbFormattedTableDataInherit, WhichRowIsTheSource) {
  InheritRuntime rt;
  struct Case {
    int row, inheritFrom, count;
    int first;
    double height;  // of the first new row; 0 when nothing is inherited
  };
  const Case cases[] = {
      {2, 1, 1, 2, 11.0},  {2, 2, 1, 2, 12.0}, {2, 4, 2, 2, 12.0}, {0, 0, 2, 0, 11.0},
      {0, 3, 1, 0, 11.0},  {-1, 1, 1, 5, 11.0}, {2, -1, 1, 2, 0.0}, {2, 5, 1, 2, 0.0},
      {4, 4, 3, 4, 14.0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.row << " from " << k.inheritFrom << " x" << k.count);
    ZaSmartPtr<ZaDbTableContent> c = grid(5, 2);
    EXPECT_EQ(c->insertRowAndInherit(k.row, k.inheritFrom, k.count), k.first);
    EXPECT_DOUBLE_EQ(c->contentImpl()->rowArray[unsigned(k.first)].height, k.height);
  }
  // After an insertion at 0 into one row, the shifted source lies past the
  // grid.
  ZaSmartPtr<ZaDbTableContent> single = grid(1, 2);
  EXPECT_EQ(single->insertRowAndInherit(0, 0, 1), 0);
  EXPECT_DOUBLE_EQ(single->contentImpl()->rowArray[0].height, 0.0);
  ZaSmartPtr<ZaDbTableContent> c = grid(2, 2);
  for (int count : {0, -3}) {
    EXPECT_THROW(c->insertRowAndInherit(1, 0, count), ZaError);
    EXPECT_THROW(c->insertColumnAndInherit(1, 0, count), ZaError);
  }
  EXPECT_THROW(c->insertRowAndInherit(1, 0, 1 << 30), ZaError);
  EXPECT_EQ(c->contentImpl()->rows(), 2);
  EXPECT_EQ(c->contentImpl()->columns(), 2);
}

// A column from a source column: width, format and style; a vertical merge
// inside the source column is repeated in each new column, one that spans
// the source and its neighbour is not; two contents give two empty ones.
TEST(ZaDbFormattedTableDataInherit, NewColumnsTakeTheSourceColumnAndItsMerges) {
  InheritRuntime rt;
  ZaSmartPtr<ZaDbTableContent> c = grid(5, 3);
  ZaDbTableContentImpl* d = c->contentImpl();
  d->merge(ZaCellRange{1, 1, 3, 1});
  d->merge(ZaCellRange{4, 0, 4, 1});
  d->getCell(0, 1)->contents.append(ZaCellContent());
  d->getCell(0, 1)->contents[1].contentFormat.scale = 7.0;
  EXPECT_EQ(c->insertColumnAndInherit(2, 1, 2), 2);
  ASSERT_EQ(d->columns(), 5);
  for (int j : {2, 3}) {
    SCOPED_TRACE(j);
    EXPECT_DOUBLE_EQ(d->columnArray[unsigned(j)].width, 21.0);
    EXPECT_EQ(d->columnArray[unsigned(j)].cellStyleId, 201u);
    EXPECT_DOUBLE_EQ(d->columnArray[unsigned(j)].tableFormat.scale, 3.0);
    EXPECT_TRUE(d->columnArray[unsigned(j)].name.isEmpty());
    EXPECT_EQ(d->getMergeRange(2, j), (ZaCellRange{1, j, 3, j}));
    EXPECT_EQ(d->getMergeRange(4, j), ZaCellRange());
    const ZaCellData* top = d->getCell(0, j);
    ASSERT_EQ(top->contents.length(), 2u);
    EXPECT_DOUBLE_EQ(top->contents[1].contentFormat.scale, 7.0);
    EXPECT_TRUE(c->getText(0, j, 0).isEmpty());
    EXPECT_EQ(top->cellStyleId, 301u);
  }
  EXPECT_EQ(d->getMergeRange(4, 1), (ZaCellRange{4, 0, 4, 1}));
  EXPECT_EQ(c->getText(0, 4, 0), ZaString(L"0.2"));
}

// Rows from a source row with a horizontal merge inside it repeat it; a
// merge reaching into the next row is not repeated.
TEST(ZaDbFormattedTableDataInherit, NewRowsRepeatTheSourceRowsMerges) {
  InheritRuntime rt;
  ZaSmartPtr<ZaDbTableContent> c = grid(4, 4);
  ZaDbTableContentImpl* d = c->contentImpl();
  d->merge(ZaCellRange{1, 0, 1, 1});
  d->merge(ZaCellRange{1, 2, 2, 3});
  EXPECT_EQ(c->insertRowAndInherit(2, 1, 1), 2);
  EXPECT_EQ(d->getMergeRange(2, 1), (ZaCellRange{2, 0, 2, 1}));
  EXPECT_EQ(d->getMergeRange(2, 3), (ZaCellRange{1, 2, 3, 3}));
  EXPECT_EQ(d->mergedRanges.length(), 3u);
}
}  // namespace zatest_ZaDbFormattedTableDataInheritTest
