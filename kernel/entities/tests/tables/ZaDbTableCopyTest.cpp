// Copying into a table: the whole of a grid, a range of a grid and a range
// of another table go into the table's content, empty its caches and take
// its new-table mark even when nothing fits; the general copy's errors.
#include <gtest/gtest.h>

#include <climits>

#include "TableEditTestSupport.h"

namespace zatest_ZaDbTableCopyTest {

ZaSmartPtr<ZaDbTable> newTable(int rows, int columns) {
  ZaSmartPtr<ZaDbTable> table = ZaDbTable::createObject();
  table->setSize(std::uint32_t(rows), std::uint32_t(columns));
  ZaDbTableImpl::getImpl(table.get())->setIsNewTable(true);
  return table;
}

ZaSmartPtr<ZaDbLinkedTableData> grid(int rows, int columns) {
  ZaSmartPtr<ZaDbLinkedTableData> data = ZaDbLinkedTableData::createObject();
  fillGrid(data.get(), rows, columns);
  return data;
}

// Catches a copy that leaves the table's counts behind its content, keeps
// the new-table mark, or copies cells when the target does not fit.
TEST(ZaDbTableCopy, GridsAndRangesIntoTheContent) {
  TableEditRuntime rt;
  ZaSmartPtr<ZaDbLinkedTableData> source = grid(2, 3);
  ZaSmartPtr<ZaDbTable> whole = newTable(2, 3);
  whole->copyFrom(source.get(), ZaDb::kTableCopyNone);
  EXPECT_EQ(gridTexts(whole->content().get()), "00 01 02/10 11 12");
  EXPECT_FALSE(whole->isNewTable());

  ZaSmartPtr<ZaDbTable> outside = newTable(2, 2);
  ZaGePoint3dArray corners;
  for (int i = 0; i < 4; ++i) corners.append(ZaGePoint3d(i, 0, 0));
  ZaDbTableImpl::getImpl(outside.get())->extentsCache.setData(1, 0, corners);
  ZaCellRange out;
  outside->copyFrom(source.get(), ZaDb::kTableCopyNone, {0, 0, 1, 1}, {1, 1, 2, 2}, &out);
  EXPECT_EQ(gridTexts(outside->content().get()), "- -/- -");
  EXPECT_FALSE(outside->isNewTable());
  EXPECT_TRUE(ZaDbTableImpl::getImpl(outside.get())->extentsCache.items.empty());
  EXPECT_EQ(out, ZaCellRange());

  outside->copyFrom(source.get(), ZaDb::kTableCopyExpandTarget, {0, 1, 1, 2}, {1, 1, 2, 2}, &out);
  EXPECT_EQ(gridTexts(outside->content().get()), "- - -/- 01 02/- 11 12");
  EXPECT_EQ(outside->numRows(), 3u);
  EXPECT_EQ(outside->numColumns(), 3u);

  ZaSmartPtr<ZaDbTable> other = newTable(1, 1);
  other->copyFrom(whole.get(), ZaDb::kTableCopyNone, {1, 2, 1, 2}, {0, 0, 0, 0}, nullptr);
  EXPECT_EQ(gridTexts(other->content().get()), "12");
  EXPECT_FALSE(other->isNewTable());
  EXPECT_ZA_ERROR(other->copyFrom(static_cast<const ZaDbTable*>(nullptr), ZaDb::kTableCopyNone, {0, 0, 0, 0},
                                  {0, 0, 0, 0}, nullptr),
                  eNullObjectPointer);
}

// Catches the general copy accepting no object or an object that is no
// block reference.
TEST(ZaDbTableCopy, GeneralCopyRefusesOtherObjects) {
  TableEditRuntime rt;
  ZaSmartPtr<ZaDbTable> table = newTable(1, 1);
  EXPECT_ZA_ERROR(table->copyFrom(static_cast<const ZaRxObject*>(nullptr)), eNullObjectPointer);
  ZaSmartPtr<ZaDbLine> line = ZaDbLine::createObject();
  EXPECT_ZA_ERROR(table->copyFrom(line.get()), eWrongObjectType);
}

// Catches reads outside the grid of a table as a damaged file leaves it:
// a row shorter than the others, merges outside the grid or with negative
// corners. Walking, copying and editing it visit only cells that exist and
// refuse what cannot be done.
TEST(ZaDbTableCopy, DamagedTablesAreWalkedAndCopiedSafely) {
  TableEditRuntime rt;
  ZaSmartPtr<ZaDbTable> damaged = newTable(3, 3);
  ZaSmartPtr<ZaDbTableContent> content = damaged->content();
  fillGrid(content.get(), 3, 3);
  content->tableDataImpl()->getRow(1)->cells.setLogicalLength(1);
  setMerges(content.get(), {{5, 5, 9, 9}, {-3, 0, 1, 1}, {0, 0, INT_MAX, INT_MAX}});
  const auto all = ZaDb::TableIteratorOption(ZaDb::kTableIteratorSkipMerged | ZaDb::kTableIteratorSkipReadOnlyContent |
                                             ZaDb::kTableIteratorSkipReadOnlyFormat);
  ZaDbTableIterator it(damaged.get(), {0, 0, 100, 100}, all);
  int visited = 0;
  for (; !it.done() && visited < 100; it.step()) ++visited;
  EXPECT_EQ(visited, 7);  // row 1 holds one cell
  ZaSmartPtr<ZaDbTable> target = newTable(3, 3);
  target->copyFrom(damaged.get(), ZaDb::kTableCopyNone, {0, 0, 2, 2}, {0, 0, 2, 2}, nullptr);
  EXPECT_EQ(gridTexts(target->content().get()), "00 01 02/10 - -/20 21 22");
  EXPECT_ZA_ERROR(content->deleteColumn(1, 1), eInvalidIndex);
  EXPECT_ZA_ERROR(target->copyFrom(damaged.get(), ZaDb::kTableCopyNone, {0, 0, -1, 2}, {0, 0, 2, 2}, nullptr),
                  eInvalidInput);
}

}  // namespace zatest_ZaDbTableCopyTest
