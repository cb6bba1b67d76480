// Copying into a table: the whole of a grid, a range of a grid and a range
// of another table go into the table's content, empty its caches and take
// its new-table mark even when nothing fits; the general copy's errors.
#include <gtest/gtest.h>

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

}  // namespace zatest_ZaDbTableCopyTest
