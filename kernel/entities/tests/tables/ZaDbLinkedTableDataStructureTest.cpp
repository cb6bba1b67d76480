// The table grid's structure: rows and columns appended, inserted and
// deleted with the merged ranges following their cells, the checks that
// guard linked ranges, and the copy of cell ranges with its options,
// including ranges and merges far outside the grid.
#include <gtest/gtest.h>

#include <climits>

#include "TableEditTestSupport.h"
#include "database/database/ZaDbDatabase.h"
#include "entities/tables/ZaDbTableContent.h"

namespace zatest_ZaDbLinkedTableDataStructureTest {

ZaSmartPtr<ZaDbLinkedTableData> grid(int rows, int columns) {
  ZaSmartPtr<ZaDbLinkedTableData> data = ZaDbLinkedTableData::createObject();
  fillGrid(data.get(), rows, columns);
  return data;
}

// Catches counts below 1 accepted, the wrong first index answered, and
// new rows without the table style's "_DATA" style.
TEST(ZaDbLinkedTableDataStructure, AppendRowsAndColumns) {
  TableEditRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize();
  const ZaDbObjectId styleId = db->tablestyle();
  ZaSmartPtr<ZaDbLinkedTableData> data = grid(3, 2);
  EXPECT_ZA_ERROR(data->appendRow(0), eInvalidInput);
  EXPECT_ZA_ERROR(data->appendColumn(-1), eInvalidInput);
  data->tableDataImpl()->tableStyleId = styleId;
  EXPECT_EQ(data->appendRow(2), 3);
  EXPECT_EQ(gridTexts(data.get()), "00 01/10 11/20 21/- -/- -");
  const std::uint32_t dataId = data->tableDataImpl()->getRow(3)->cellStyleId;
  EXPECT_NE(dataId, 0u);
  EXPECT_EQ(data->tableDataImpl()->getRow(4)->cellStyleId, dataId);
  EXPECT_EQ(data->tableDataImpl()->getRow(4)->tableFormat.formatKind, 2);
  EXPECT_EQ(data->appendColumn(1), 2);
  EXPECT_EQ(gridTexts(data.get()), "00 01 -/10 11 -/20 21 -/- - -/- - -");
  EXPECT_EQ(data->tableDataImpl()->getColumnData(2)->tableFormat.formatKind, 3);
  EXPECT_EQ(data->tableDataImpl()->getColumnData(2)->width, 1.0);
}

// Catches an insertion at the end not appending, rows landing at the wrong
// index, and merged ranges that do not follow the rows they cover (a range
// reaching across the insertion point grows, wherever it begins).
TEST(ZaDbLinkedTableDataStructure, InsertRowsAndColumnsMoveMerges) {
  TableEditRuntime rt;
  for (int at : {-1, 3}) {
    ZaSmartPtr<ZaDbLinkedTableData> data = grid(3, 1);
    EXPECT_EQ(data->insertRow(at, 1), 3);
    EXPECT_EQ(gridTexts(data.get()), "00/10/20/-");
  }
  ZaSmartPtr<ZaDbLinkedTableData> data = grid(6, 3);
  setMerges(data.get(), {{1, 0, 3, 0}, {0, 1, 3, 1}, {2, 2, 3, 2}});
  EXPECT_EQ(data->insertRow(2, 1), 2);
  EXPECT_EQ(gridTexts(data.get()), "00 01 02/10 11 12/- - -/20 21 22/30 31 32/40 41 42/50 51 52");
  EXPECT_EQ(mergeTexts(data.get()), "1,0-4,0 0,1-4,1 3,2-4,2");
  EXPECT_EQ(data->insertColumn(1, 2), 1);
  EXPECT_EQ(data->numColumns(), 5);
  EXPECT_EQ(mergeTexts(data.get()), "1,0-4,0 0,3-4,3 3,4-4,4");
  EXPECT_ZA_ERROR(data->insertColumn(1, 0), eInvalidInput);
}

// Catches an insertion that splits a linked range, and the anchor row
// refused.
TEST(ZaDbLinkedTableDataStructure, InsertionKeepsLinkedRangesWhole) {
  TableEditRuntime rt;
  ZaSmartPtr<ZaDbLinkedTableData> data = grid(4, 2);
  ZaDbLinkedTableDataImpl* d = data->tableDataImpl();
  ZaCellData* anchor = d->getCell(1, 0);
  anchor->linkFlags = 1;
  anchor->linkedRowCount = 2;
  anchor->linkedColumnCount = 2;
  for (int r = 1; r <= 2; ++r)
    for (int c = 0; c < 2; ++c) d->getCell(r, c)->state |= ZaDb::kCellStateLinked;
  EXPECT_FALSE(data->canInsert(2, true));
  EXPECT_ZA_ERROR(data->insertRow(2, 1), eInvalidInput);
  EXPECT_TRUE(data->canInsert(1, true));
  EXPECT_EQ(data->insertRow(1, 1), 1);
  EXPECT_FALSE(data->canDelete(2, 1, true));
  EXPECT_TRUE(data->canDelete(0, 2, true));
  EXPECT_FALSE(data->canDelete(0, 1, false));
  ZaSmartPtr<ZaDbLinkedTableData> single = grid(1, 3);
  EXPECT_FALSE(single->canDelete(0, 1, true));
  // Counts past the grid look only at the lines that exist.
  EXPECT_TRUE(grid(3, 3)->canDelete(1, INT_MAX, true));
}

// Catches deleting every row allowed, a count past the end not stopping at
// it, and merged ranges that lose the wrong rows (a range whose first rows
// go starts at the first row that stays).
TEST(ZaDbLinkedTableDataStructure, DeleteRowsAndColumnsCutMerges) {
  TableEditRuntime rt;
  ZaSmartPtr<ZaDbLinkedTableData> four = grid(4, 1);
  EXPECT_ZA_ERROR(four->deleteRow(0, 4), eInvalidInput);
  EXPECT_ZA_ERROR(four->deleteRow(4, 1), eInvalidInput);
  EXPECT_ZA_ERROR(four->deleteRow(-1, 1), eInvalidInput);
  four->deleteRow(1, 100);
  EXPECT_EQ(gridTexts(four.get()), "00");
  ZaSmartPtr<ZaDbLinkedTableData> data = grid(7, 4);
  setMerges(data.get(), {{0, 0, 4, 0}, {2, 1, 2, 1}, {5, 2, 6, 2}, {2, 3, 5, 3}});
  data->deleteRow(1, 2);
  EXPECT_EQ(gridTexts(data.get()), "00 01 02 03/30 31 32 33/40 41 42 43/50 51 52 53/60 61 62 63");
  EXPECT_EQ(mergeTexts(data.get()), "0,0-2,0 3,2-4,2 1,3-3,3");
  data->deleteColumn(0, 2);
  EXPECT_EQ(gridTexts(data.get()), "02 03/32 33/42 43/52 53/62 63");
  EXPECT_EQ(mergeTexts(data.get()), "3,0-4,0 1,1-3,1");
  EXPECT_ZA_ERROR(data->deleteColumn(0, 2), eInvalidInput);
}

// Catches merges kept when the grid shrinks, lost when it grows, and a
// clear that leaves records.
TEST(ZaDbLinkedTableDataStructure, SetSizeAndClear) {
  TableEditRuntime rt;
  ZaSmartPtr<ZaDbLinkedTableData> data = grid(3, 3);
  setMerges(data.get(), {{0, 0, 1, 1}});
  data->setSize(4, 4);
  EXPECT_EQ(mergeTexts(data.get()), "0,0-1,1");
  EXPECT_EQ(gridTexts(data.get()), "00 01 02 -/10 11 12 -/20 21 22 -/- - - -");
  data->setSize(2, 2);
  EXPECT_EQ(mergeTexts(data.get()), "");
  EXPECT_ZA_ERROR(data->setSize(1 << 10, 1 << 10), eInvalidInput);
  data->clear();
  EXPECT_EQ(data->numRows(), 0);
  EXPECT_EQ(data->numColumns(), 0);
}

// Catches a copy into a range of another shape without the grow bit, the
// grid not sized to exactly the target's corner plus the source's shape
// with it, and merges not moved with the cells.
TEST(ZaDbLinkedTableDataStructure, CopyRangesFitOrGrow) {
  TableEditRuntime rt;
  ZaSmartPtr<ZaDbLinkedTableData> source = grid(2, 2);
  setMerges(source.get(), {{0, 0, 0, 1}});
  ZaSmartPtr<ZaDbLinkedTableData> target = ZaDbLinkedTableData::createObject();
  target->setSize(5, 5);
  setMerges(target.get(), {{3, 3, 4, 4}});
  const ZaCellRange from{0, 0, 1, 1};
  ZaCellRange out;
  target->copyFrom(source.get(), ZaDb::kTableCopyNone, from, {0, 0, 2, 2}, &out);
  EXPECT_EQ(out, ZaCellRange());
  EXPECT_EQ(gridTexts(target.get()), "- - - - -/- - - - -/- - - - -/- - - - -/- - - - -");
  target->copyFrom(source.get(), ZaDb::kTableCopyExpandTarget, from, {1, 1, 3, 3}, &out);
  EXPECT_EQ(out, (ZaCellRange{1, 1, 3, 3}));
  EXPECT_EQ(gridTexts(target.get()), "- - -/- 00 01/- 10 11");
  EXPECT_EQ(mergeTexts(target.get()), "1,1-1,2");
  target->copyFrom(source.get(), ZaDb::kTableCopySkipMerges, from, {0, 0, 1, 1}, nullptr);
  EXPECT_EQ(gridTexts(target.get()), "00 01 -/10 11 01/- 10 11");
  EXPECT_EQ(mergeTexts(target.get()), "1,1-1,2");
}

// Catches a copy that grows its target through a resizer without the
// inheriting insertions: the new rows and columns must take the formats,
// styles, sizes, content formats and one-line merges of the last line of
// the target range, not only its row or column record.
TEST(ZaDbLinkedTableDataStructure, CopyGrowsThroughTheResizersInheritingInsertions) {
  TableEditRuntime rt;
  ZaSmartPtr<ZaDbTableContent> content = ZaDbTableContent::createObject();
  fillGrid(content.get(), 2, 2);
  ZaDbLinkedTableDataImpl* d = content->tableDataImpl();
  ZaRowData* row = d->getRow(1);
  row->tableFormat.textHeight = 0.4;
  row->height = 3.0;
  row->cellStyleId = 7;
  d->getColumnData(1)->width = 2.5;
  d->getCell(1, 0)->tableFormat.alignment = 5;
  d->getCell(1, 0)->cellStyleId = 9;
  d->getCell(1, 1)->contents[0].contentFormat.textHeight = 0.9;
  d->getCell(0, 1)->tableFormat.rotation = 0.3;
  setMerges(content.get(), {{1, 0, 1, 1}});
  ZaSmartPtr<ZaDbLinkedTableData> source = grid(4, 3);
  const auto option = std::uint32_t(ZaDb::kTableCopyExpandTarget | ZaDb::kTableCopySkipFormats |
                                    ZaDb::kTableCopySkipCellStyles | ZaDb::kTableCopySkipMerges |
                                    ZaDb::kTableCopySkipContentFormats);
  d->copyFrom(source.get(), option, {0, 0, 3, 2}, {0, 0, 1, 1}, nullptr, content.get());
  EXPECT_EQ(gridTexts(content.get()), "00 01 02/10 11 12/20 21 22/30 31 32");
  EXPECT_EQ(mergeTexts(content.get()), "1,0-1,1 2,0-2,1 3,0-3,1");
  for (int r = 2; r < 4; ++r) {
    SCOPED_TRACE(r);
    EXPECT_DOUBLE_EQ(d->getRow(r)->tableFormat.textHeight, 0.4);
    EXPECT_DOUBLE_EQ(d->getRow(r)->height, 3.0);
    EXPECT_EQ(d->getRow(r)->cellStyleId, 7u);
    EXPECT_EQ(d->getCell(r, 0)->tableFormat.alignment, 5);
    EXPECT_EQ(d->getCell(r, 0)->cellStyleId, 9u);
    EXPECT_DOUBLE_EQ(d->getCell(r, 1)->contents[0].contentFormat.textHeight, 0.9);
  }
  EXPECT_DOUBLE_EQ(d->getColumnData(2)->width, 2.5);
  EXPECT_DOUBLE_EQ(d->getCell(0, 2)->tableFormat.rotation, 0.3);
}

// Catches the option bits of states, links and changed cells read the
// wrong way round.
TEST(ZaDbLinkedTableDataStructure, CopyOptionsForStatesLinksAndChangedCells) {
  TableEditRuntime rt;
  ZaSmartPtr<ZaDbLinkedTableData> source = grid(1, 2);
  ZaCellData* linked = source->tableDataImpl()->getCell(0, 0);
  linked->state = ZaDb::kCellStateLinked | ZaDb::kCellStateContentLocked;
  linked->linkedRowCount = 1;
  const ZaCellRange cells{0, 0, 0, 1};
  struct Case {
    const char* name;
    std::uint32_t option, targetState;
    std::uint32_t state0;
    std::string texts;
  } cases[] = {
      {"states copied", 0, 0, ZaDb::kCellStateLinked | ZaDb::kCellStateContentLocked, "00 01"},
      {"states kept, link still marked", ZaDb::kTableCopySkipStates, ZaDb::kCellStateFormatLocked,
       ZaDb::kCellStateFormatLocked | ZaDb::kCellStateLinked, "00 01"},
      {"states and links kept", ZaDb::kTableCopySkipStates | ZaDb::kTableCopySkipLinks, 0, 0, "00 01"},
      {"changed cells keep contents", ZaDb::kTableCopySkipStates, ZaDb::kCellStateContentModifiedAfterUpdate,
       ZaDb::kCellStateContentModifiedAfterUpdate | ZaDb::kCellStateLinked, "- -"},
      {"changed cells forced", ZaDb::kTableCopySkipStates | ZaDb::kTableCopyForceContents,
       ZaDb::kCellStateContentModifiedAfterUpdate, ZaDb::kCellStateLinked, "00 01"},
      {"no contents", ZaDb::kTableCopySkipContents, 0, ZaDb::kCellStateLinked | ZaDb::kCellStateContentLocked, "- -"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZaSmartPtr<ZaDbLinkedTableData> target = ZaDbLinkedTableData::createObject();
    target->setSize(1, 2);
    for (int j = 0; j < 2; ++j) target->tableDataImpl()->getCell(0, j)->state = c.targetState;
    target->copyFrom(source.get(), ZaDb::TableCopyOption(c.option), cells, cells, nullptr);
    EXPECT_EQ(target->tableDataImpl()->getCell(0, 0)->state, c.state0);
    EXPECT_EQ(gridTexts(target.get()), c.texts);
  }
}

// Catches reads past the grids and integer overflow on ranges a damaged
// file or a careless caller gives: the copy visits only cells that exist,
// corners far away neither wrap nor allocate, and merges at the int limit
// survive insertions and deletions.
TEST(ZaDbLinkedTableDataStructure, HostileRangesAndMerges) {
  TableEditRuntime rt;
  ZaSmartPtr<ZaDbLinkedTableData> source = grid(2, 2);
  ZaSmartPtr<ZaDbLinkedTableData> target = grid(2, 2);
  const ZaCellRange huge{0, 0, INT_MAX, INT_MAX};
  target->copyFrom(source.get(), ZaDb::kTableCopyNone, huge, huge, nullptr);
  EXPECT_EQ(gridTexts(target.get()), "00 01/10 11");
  EXPECT_ZA_ERROR(target->copyFrom(source.get(), ZaDb::kTableCopyExpandTarget, huge, huge, nullptr), eInvalidInput);
  EXPECT_ZA_ERROR(target->copyFrom(source.get(), ZaDb::kTableCopyNone, ZaCellRange(), huge, nullptr), eInvalidInput);
  EXPECT_ZA_ERROR(target->copyFrom(nullptr, ZaDb::kTableCopyNone), eNullObjectPointer);
  // Source cells past the source grid are not copied; the others are.
  target->copyFrom(source.get(), ZaDb::kTableCopyNone, {1, 1, 2, 2}, {0, 0, 1, 1}, nullptr);
  EXPECT_EQ(gridTexts(target.get()), "11 01/10 11");
  setMerges(target.get(), {{INT_MAX - 1, 0, INT_MAX, 1}, {-5, -5, INT_MIN, 1}});
  target->insertRow(1, 3);
  target->deleteRow(1, 2);
  EXPECT_EQ(target->numRows(), 3);
  EXPECT_ZA_ERROR(target->appendRow(INT_MAX), eInvalidInput);
  // A grid copied onto itself reads what it held before the copy.
  ZaSmartPtr<ZaDbLinkedTableData> self = grid(1, 3);
  self->copyFrom(self.get(), ZaDb::kTableCopyNone, {0, 0, 0, 1}, {0, 1, 0, 2}, nullptr);
  EXPECT_EQ(gridTexts(self.get()), "00 00 01");
}

}  // namespace zatest_ZaDbLinkedTableDataStructureTest
