// The table iterator: the order of cells, rows and columns forwards and
// backwards, ranges checked and cut to the source, the filters over a
// table and over table data, seeking, and the counted iterators of the
// registered class.
#include <gtest/gtest.h>

#include <climits>

#include "TableEditTestSupport.h"

namespace zatest_ZaDbTableIteratorTest {

/// The positions from the current one to the end.
std::string walk(ZaDbTableIterator& it) {
  std::string out;
  for (int guard = 0; !it.done() && guard < 1000; ++guard, it.step())
    out += "(" + std::to_string(it.getRow()) + "," + std::to_string(it.getColumn()) + ")";
  return out;
}

// Catches a wrong order, a missed last cell, the other index not kept on
// the first row step, columns winning over rows, and a crossed range
// iterated.
TEST(ZaDbTableIterator, OrderOfCellsRowsAndColumns) {
  TableEditRuntime rt;
  using O = ZaDb::TableIteratorOption;
  const struct {
    ZaCellRange range;
    std::int32_t option;
    const char* positions;
  } cases[] = {
      {{0, 0, 2, 1}, 0, "(0,0)(0,1)(1,0)(1,1)(2,0)(2,1)"},
      {{0, 0, 2, 1}, ZaDb::kTableIteratorReverseOrder, "(2,1)(2,0)(1,1)(1,0)(0,1)(0,0)"},
      {{1, 2, 3, 4}, ZaDb::kTableIteratorIterateRows, "(1,2)(2,-1)(3,-1)"},
      {{1, 2, 3, 4}, ZaDb::kTableIteratorIterateRows | ZaDb::kTableIteratorReverseOrder, "(3,4)(2,-1)(1,-1)"},
      {{1, 2, 3, 4}, ZaDb::kTableIteratorIterateColumns, "(1,2)(-1,3)(-1,4)"},
      {{1, 2, 3, 3}, ZaDb::kTableIteratorIterateRows | ZaDb::kTableIteratorIterateColumns, "(1,2)(2,-1)(3,-1)"},
      {{3, 0, 1, 1}, 0, ""},
      {{0, -1, 1, 1}, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.positions);
    ZaDbTableIterator it(c.range, O(c.option));
    EXPECT_EQ(walk(it), c.positions);
    // A done iterator stays done; a step still answers true.
    EXPECT_TRUE(it.step());
    EXPECT_TRUE(it.done());
  }
}

// Catches the range not cut to the source, a range past the grid iterated
// outside it, and a source without cells walked at (0, 0).
TEST(ZaDbTableIterator, RangesCutToTheSource) {
  TableEditRuntime rt;
  ZaSmartPtr<ZaDbTable> table = ZaDbTable::createObject();
  table->setSize(4, 3);
  ZaDbTableIterator cut(table.get(), {0, 0, 10, 10}, ZaDb::kTableIteratorIterateRows);
  EXPECT_EQ(walk(cut), "(0,0)(1,-1)(2,-1)(3,-1)");
  ZaDbTableIterator whole(table.get());
  EXPECT_EQ(whole.getCell().row, 0);
  EXPECT_EQ(walk(whole).size(), std::string("(0,0)").size() * 12);
  ZaDbTableIterator past(table.get(), {5, 0, 6, 2}, ZaDb::kTableIteratorNone);
  EXPECT_TRUE(past.done());
  ZaSmartPtr<ZaDbLinkedTableData> empty = ZaDbLinkedTableData::createObject();
  empty->clear();
  ZaDbTableIterator none(empty.get());
  EXPECT_TRUE(none.done());
  ZaDbTableIterator far(empty.get(), {0, 0, INT_MAX, INT_MAX}, ZaDb::kTableIteratorNone);
  EXPECT_TRUE(far.done());
}

// Catches covered cells of a merge visited, the anchor skipped, and locked
// cells let through, over a table and over table data alike.
TEST(ZaDbTableIterator, FiltersOverTablesAndData) {
  TableEditRuntime rt;
  ZaSmartPtr<ZaDbTable> table = ZaDbTable::createObject();
  table->setSize(4, 4);
  ZaSmartPtr<ZaDbTableContent> content = table->content();
  content->tableDataImpl()->merge({1, 1, 2, 2});
  content->tableDataImpl()->getCell(0, 1)->state = ZaDb::kCellStateContentLocked;
  content->tableDataImpl()->getCell(0, 2)->state = ZaDb::kCellStateFormatReadOnly;
  const ZaCellRange top{0, 0, 2, 3};
  for (const ZaDbLinkedTableData* data : {static_cast<const ZaDbLinkedTableData*>(nullptr),
                                          static_cast<const ZaDbLinkedTableData*>(content.get())}) {
    SCOPED_TRACE(data ? "data" : "table");
    auto make = [&](std::int32_t option) {
      const auto o = ZaDb::TableIteratorOption(option);
      return data ? ZaDbTableIterator::createObject(data, top, o) : ZaDbTableIterator::createObject(table.get(), top, o);
    };
    ZaSmartPtr<ZaDbTableIterator> merged = make(ZaDb::kTableIteratorSkipMerged);
    EXPECT_EQ(walk(*merged), "(0,0)(0,1)(0,2)(0,3)(1,0)(1,1)(1,3)(2,0)(2,3)");
    ZaSmartPtr<ZaDbTableIterator> content1 = make(ZaDb::kTableIteratorSkipReadOnlyContent);
    EXPECT_EQ(walk(*content1).substr(0, 15), "(0,0)(0,2)(0,3)");
    ZaSmartPtr<ZaDbTableIterator> format = make(ZaDb::kTableIteratorSkipReadOnlyFormat);
    EXPECT_EQ(walk(*format).substr(0, 15), "(0,0)(0,1)(0,3)");
    // Seeking a locked cell keeps the position.
    ZaSmartPtr<ZaDbTableIterator> seeking = make(ZaDb::kTableIteratorSkipReadOnlyContent);
    EXPECT_TRUE(seeking->seek({2, 2}));
    EXPECT_FALSE(seeking->seek({0, 1}));
    EXPECT_EQ(seeking->getRow(), 2);
    EXPECT_EQ(seeking->getColumn(), 2);
    EXPECT_FALSE(seeking->seek({3, 0}));
  }
}

// Catches a row seek outside the range that leaves the iterator on the
// range, and start() not putting a done iterator back.
TEST(ZaDbTableIterator, SeekAndStart) {
  TableEditRuntime rt;
  ZaDbTableIterator rows({1, 0, 3, 2}, ZaDb::kTableIteratorIterateRows);
  EXPECT_TRUE(rows.seek({2, 7}));
  EXPECT_EQ(rows.getRow(), 2);
  EXPECT_EQ(rows.getColumn(), -1);
  EXPECT_FALSE(rows.seek({4, 0}));
  EXPECT_TRUE(rows.done());
  rows.start();
  EXPECT_EQ(walk(rows), "(1,0)(2,-1)(3,-1)");
  ZaDbTableIterator columns({1, 0, 3, 2}, ZaDb::kTableIteratorIterateColumns);
  EXPECT_FALSE(columns.seek({0, 3}));
  EXPECT_TRUE(columns.done());
}

// Catches counted iterators made without the class, of another class, or
// started where the forms say they stand at (0, 0).
TEST(ZaDbTableIterator, CountedIteratorsOfTheClass) {
  {
    TableEditRuntime rt;
    ZaSmartPtr<ZaDbTableIterator> it = ZaDbTableIterator::createObject({2, 1, 3, 2}, ZaDb::kTableIteratorNone);
    EXPECT_EQ(it->getRow(), 0);
    EXPECT_EQ(it->getColumn(), 0);
    it->start();
    EXPECT_EQ(walk(*it), "(2,1)(2,2)(3,1)(3,2)");
    EXPECT_EQ(it->isA(), ZaDbTableIterator::desc());
    EXPECT_ZA_ERROR(ZaDbTableIterator::rxInit(), eExtendedError);
  }
  EXPECT_ZA_ERROR(ZaDbTableIterator::createObject(ZaCellRange{0, 0, 1, 1}), eNotInitializedYet);
  EXPECT_ZA_ERROR(ZaDbTableIterator::rxUninit(), eNotInitializedYet);
}

// Catches a table's iterators that do not start on its first cell, miss
// its last, or take a null range for an empty one instead of the whole
// table.
TEST(ZaDbTableIterator, TheTablesOwnIterators) {
  TableEditRuntime rt;
  ZaSmartPtr<ZaDbTable> table = ZaDbTable::createObject();
  table->setSize(2, 2);
  ZaSmartPtr<ZaDbTableIterator> all = table->getIterator();
  EXPECT_EQ(walk(*all), "(0,0)(0,1)(1,0)(1,1)");
  ZaSmartPtr<ZaDbTableIterator> whole = table->getIterator(nullptr, ZaDb::kTableIteratorReverseOrder);
  EXPECT_EQ(walk(*whole), "(1,1)(1,0)(0,1)(0,0)");
  const ZaCellRange column{0, 1, 1, 1};
  ZaSmartPtr<ZaDbTableIterator> part = table->getIterator(&column, ZaDb::kTableIteratorNone);
  EXPECT_EQ(walk(*part), "(0,1)(1,1)");
}

}  // namespace zatest_ZaDbTableIteratorTest
