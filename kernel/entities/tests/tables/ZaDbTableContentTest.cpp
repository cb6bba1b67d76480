// The table content, its formatted grid and the table geometry object:
// their records written and read back in both forms, damaged counts, and
// the conversion between the table's legacy grid and its content.
#include <gtest/gtest.h>

#include "DxfEntityTestSupport.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "entities/fields/ZaValue.h"
#include "entities/tables/ZaDbTable.h"
#include "entities/tables/ZaDbTableContent.h"
#include "entities/tables/ZaDbTableGeometry.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include <cmath>

namespace zatest_ZaDbTableContentTest {

// Builds small contents, geometry objects and tables in memory, sends them through the test filers
// or the conversion, and checks what comes out. A ContentRuntime comes first in each test, so it
// is destroyed last, after the objects that need its classes. sampleContent and sampleGeometry
// supply the grids, and shape flattens a content to one string so that two grids compare in a
// single check. One filer serves both directions: it is written, its pos goes back to 0, and it is
// read. The conversion tests fill the legacy cells directly, call makeContent and then inspect the
// content or hand it to setFromContent.
struct ContentRuntime : DxfEntityRuntime {
  // Members are constructed in this order and destroyed in reverse, so a class further down can
  // rely on those above it for its whole life.
  ScopedRxClass<ZaValue> value;
  ScopedRxClass<ZaDbLinkedData> linkedData;
  ScopedRxClass<ZaDbLinkedTableData> tableData;
  ScopedRxClass<ZaDbFormattedTableData> formatted;
  ScopedRxClass<ZaDbTableContent> content;
  ScopedRxClass<ZaDbTableGeometry> geometry;
  ScopedRxClass<ZaDbTable> table;
};

// Formats a copy, because the caller's value is const and must stay as it is.
ZaString text(const ZaValue& v) { return ZaValue(v).format(); }

/// A 3 x 2 content with texts, sizes and one merge.
ZaSmartPtr<ZaDbTableContent> sampleContent() {
  ZaSmartPtr<ZaDbTableContent> c = ZaDbTableContent::createObject();
  ZaDbTableContentImpl* r = c->contentImpl();
  // Both arrays get their length before anything is indexed, and each row sizes its own cells in
  // the loop below.
  r->columnArray.setLogicalLength(2);
  r->rowArray.setLogicalLength(3);
  for (int i = 0; i < 3; ++i) {
    r->rowArray[unsigned(i)].height = 10.0 + i;
    r->rowArray[unsigned(i)].cells.setLogicalLength(2);
    for (int j = 0; j < 2; ++j) {
      ZaCellData& cell = r->rowArray[unsigned(i)].cells[unsigned(j)];
      cell.contents.setLogicalLength(1);
      // The text names its place: row 2, column 1 gives 2 * 10 + 1 = "21", so a swapped or shifted
      // cell shows up in a comparison.
      cell.contents[0].value.set(ZaString(std::to_wstring(i * 10 + j).c_str()));
    }
  }
  r->columnArray[0].width = 30.0;
  r->columnArray[1].width = 12.5;
  // The corners are top row, left column, bottom row, right column, all inclusive: rows 1 to 2 and
  // columns 0 to 1, four cells.
  r->merge(ZaCellRange{1, 0, 2, 1});
  return c;
}

TEST(ZaDbTableContent, SizesAndStylesOfMissingRowsAndANewContent) {
  ContentRuntime rt;
  ZaSmartPtr<ZaDbTableContent> c = sampleContent();
  EXPECT_TRUE(c->tableStyleId().isNull());
  EXPECT_TRUE(c->cellStyle(0, 0).isEmpty());
  // The inner catch checks the error code and throws again. Without the second throw EXPECT_THROW
  // would see nothing leave the statement and fail.
  EXPECT_THROW(
      try { c->setCellStyle(0, 0, ZaString(L"_DATA")); } catch (const ZaError& e) {
        EXPECT_EQ(e.code(), eNotApplicable);
        throw;
      },
      ZaError);
  // Reading outside the grid answers 0.0, while writing outside it throws. The rows are 0 to 2, so
  // 3 is the first index past the end.
  EXPECT_EQ(c->rowHeight(-1), 0.0);
  EXPECT_EQ(c->rowHeight(3), 0.0);
  EXPECT_EQ(c->rowHeight(2), 12.0);
  EXPECT_EQ(c->columnWidth(1), 12.5);
  EXPECT_THROW(c->setRowHeight(3, 1.0), ZaError);
  EXPECT_THROW(c->setColumnWidth(-1, 1.0), ZaError);
  c->setRowHeight(0, 4.0);
  EXPECT_EQ(c->rowHeight(0), 4.0);
}

// For sampleContent the result starts "10.000000:0,1,11.000000:10,11," and ends
// "30.000000;12.500000;m1021". std::to_string keeps six decimals, so smaller differences in sizes
// do not show.
std::string shape(ZaDbTableContent* c) {
  const ZaDbTableContentImpl* r = c->contentImpl();
  std::string out;
  for (const ZaRowData& row : r->rowArray) {
    out += std::to_string(row.height) + ":";
    for (const ZaCellData& cell : row.cells)
      for (const ZaCellContent& content : cell.contents) {
        const ZaString s = text(content.value);
        // Narrowing to char is enough here because the sample texts hold only digits.
        for (int i = 0; i < s.getLength(); ++i) out += char(s.getAt(i));
        out += ",";
      }
  }
  for (const ZaColumnData& col : r->columnArray) out += std::to_string(col.width) + ";";
  for (const ZaCellRange& m : r->mergedRanges)
    out += "m" + std::to_string(m.topRow) + std::to_string(m.leftColumn) + std::to_string(m.bottomRow) +
           std::to_string(m.rightColumn);
  return out;
}

TEST(ZaDbTableContent, DwgObjectAndInlineFormsCarryTheSameGrid) {
  ContentRuntime rt;
  TestController ctrl;
  ctrl.version = ZaDb::kDHL_1032;
  ZaSmartPtr<ZaDbTableContent> c = sampleContent();
  TestDwgFiler object;
  object.ctrl = &ctrl;
  ASSERT_EQ(c->dwgOutFields(&object), eOk);
  // The bytes just written are read from their start, so the reader has to take the fields in
  // exactly the order the writer gave them.
  object.pos = 0;
  ZaSmartPtr<ZaDbTableContent> back = ZaDbTableContent::createObject();
  ASSERT_EQ(back->dwgInFields(&object), eOk);
  EXPECT_EQ(shape(back.get()), shape(c.get()));
  TestDwgFiler inlined;
  inlined.ctrl = &ctrl;
  // The flag selects the inline form, and the reading call below has to pass the same value to
  // expect the same layout.
  c->contentImpl()->dwgOut(&inlined, true);
  inlined.pos = 0;
  ZaSmartPtr<ZaDbTableContent> back2 = ZaDbTableContent::createObject();
  back2->contentImpl()->dwgIn(&inlined, true);
  EXPECT_EQ(shape(back2.get()), shape(c.get()));
  // The inline reader must stop exactly behind the last byte written. If it took too few or too
  // many, data following the content in the same stream would be read from the wrong place.
  EXPECT_EQ(inlined.pos, inlined.bytes.size());
}

TEST(ZaDbTableContent, DxfRecordReadsBackAndMergesAreCheckedAgainstTheirCount) {
  ContentRuntime rt;
  TestController ctrl;
  ctrl.version = ZaDb::kDHL_1032;
  ZaSmartPtr<ZaDbTableContent> c = sampleContent();
  TestDxfFiler f;
  f.ctrl = &ctrl;
  ASSERT_EQ(c->dxfOutFields(&f), eOk);
  f.pos = 0;
  ZaSmartPtr<ZaDbTableContent> back = ZaDbTableContent::createObject();
  ASSERT_EQ(back->dxfInFields(&f), eOk);
  EXPECT_EQ(shape(back.get()), shape(c.get()));

  // Ranges without their count, and a count of more than the ranges given.
  TestDxfFiler bad;
  bad.ctrl = &ctrl;
  bad.add(100).setString(ZaString(L"AcDbFormattedTableData"));
  bad.add(91).setInt32(0);
  ZaSmartPtr<ZaDbFormattedTableData> d = ZaDbFormattedTableData::createObject();
  // The comma expression first moves the filer past its group 100 and then yields its address, so
  // dxfIn meets group 91 before any group 90 has given a count.
  EXPECT_THROW(d->formattedImpl()->dxfIn((bad.pos = 1, &bad)), ZaError);
  TestDxfFiler few;
  few.ctrl = &ctrl;
  few.add(90).setInt32(2);
  // The codes 91 to 94 get the values 1 to 4, which makes one complete range although group 90
  // announced two.
  for (int code : {91, 92, 93, 94}) few.add(code).setInt32(code - 90);
  d->formattedImpl()->dxfIn(&few);
  // The length follows the announced count. The second range got no groups and keeps its default
  // value.
  ASSERT_EQ(d->formattedImpl()->mergedRanges.length(), 2u);
  EXPECT_EQ(d->formattedImpl()->mergedRanges[0], (ZaCellRange{1, 2, 3, 4}));
  EXPECT_EQ(d->formattedImpl()->mergedRanges[1], ZaCellRange());
}

// The formatted part as the drawings carry it: the table format's block,
// then the ranges, then the table style.
TEST(ZaDbTableContent, DxfFormattedPartOfARealRecord) {
  ContentRuntime rt;
  TestController ctrl;
  ctrl.version = ZaDb::kDHL_1032;
  TestDxfFiler f;
  f.ctrl = &ctrl;
  f.add(100).setString(ZaString(L"AcDbFormattedTableData"));
  f.add(300).setString(ZaString(L"TABLEFORMAT"));
  f.add(1).setString(ZaString(L"TABLEFORMAT_BEGIN"));
  // This 90 belongs to the table format's block. If the block were not consumed up to
  // TABLEFORMAT_END, the 4 would be taken as the range count instead of the 1 that follows.
  f.add(90).setInt32(4);
  f.add(170).setInt16(0);
  f.add(309).setString(ZaString(L"TABLEFORMAT_END"));
  for (auto [code, v] : {std::pair{90, 1}, {91, 0}, {92, 0}, {93, 0}, {94, 8}}) f.add(code).setInt32(v);
  f.add(100).setString(ZaString(L"AcDbTableContent"));
  ZaSmartPtr<ZaDbTableContent> c = ZaDbTableContent::createObject();
  // Moves the reader to the formatted part before dxfIn is called on it.
  ASSERT_TRUE(f.atSubclassData(ZaString(L"AcDbFormattedTableData")));
  c->formattedImpl()->dxfIn(&f);
  ASSERT_EQ(c->formattedImpl()->mergedRanges.length(), 1u);
  EXPECT_EQ(c->formattedImpl()->mergedRanges[0], (ZaCellRange{0, 0, 0, 8}));
  // The formatted part must leave the next subclass marker unread, or the reader of the following
  // part could not find its start.
  EXPECT_TRUE(f.atSubclassData(ZaString(L"AcDbTableContent")));
}

TEST(ZaDbTableContent, DwgRangeCountBeyondTheBytesIsRefused) {
  ContentRuntime rt;
  TestController ctrl;
  ctrl.version = ZaDb::kDHL_1032;
  ZaSmartPtr<ZaDbFormattedTableData> d = ZaDbFormattedTableData::createObject();
  TestDwgFiler f;
  f.ctrl = &ctrl;
  // A valid table format goes first, so the reader gets through it and fails on the range count
  // rather than earlier.
  d->formattedImpl()->tableFormat.dwgOut(&f);
  // A hundred million ranges are announced and no byte follows.
  f.wrInt32(100000000);
  f.pos = 0;
  EXPECT_THROW(d->formattedImpl()->dwgIn(&f, false), ZaError);
  // The count has to be refused before the array is sized by it, so nothing is left behind in the
  // object.
  EXPECT_TRUE(d->formattedImpl()->mergedRanges.isEmpty());
}

// --- Geometry -----------------------------------------------------------------------

ZaSmartPtr<ZaDbTableGeometry> sampleGeometry() {
  ZaSmartPtr<ZaDbTableGeometry> g = ZaDbTableGeometry::createObject();
  ZaDbTableGeometryImpl* r = g->geometryImpl();
  r->numRows = 2;
  r->numColumns = 3;
  // The counts are set before the grid is sized from them. With 2 rows and 3 columns, [1][2] below
  // is the last cell.
  r->resizeGrid();
  ZaCellGeometry& cell = r->cellGeometry[1][2];
  cell.flags = 5;
  cell.realValue1 = 1.5;
  cell.realValue2 = -2.0;
  // dataCount and the length of data are separate fields, and both are set to 1 here so that they
  // agree.
  cell.dataCount = 1;
  cell.data.setLogicalLength(1);
  cell.data[0].vector1 = ZaGeVector3d(1, 2, 3);
  cell.data[0].realValue4 = 9.0;
  cell.data[0].flags = 7;
  return g;
}

TEST(ZaDbTableGeometry, DwgRecordReadsBackEveryField) {
  ContentRuntime rt;
  TestController ctrl;
  ctrl.version = ZaDb::kDHL_1021;
  TestDwgFiler empty;
  empty.ctrl = &ctrl;
  ASSERT_EQ(ZaDbTableGeometry::createObject()->dwgOutFields(&empty), eOk);
  const std::size_t common = empty.bytes.size();
  TestDwgFiler f;
  f.ctrl = &ctrl;
  ASSERT_EQ(sampleGeometry()->dwgOutFields(&f), eOk);
  f.pos = 0;
  ZaSmartPtr<ZaDbTableGeometry> back = ZaDbTableGeometry::createObject();
  ASSERT_EQ(back->dwgInFields(&f), eOk);
  const ZaDbTableGeometryImpl* r = back->geometryImpl();
  ASSERT_EQ(r->cellGeometry.length(), 2u);
  ASSERT_EQ(r->cellGeometry[1].length(), 3u);
  const ZaCellGeometry& cell = r->cellGeometry[1][2];
  EXPECT_EQ(cell.flags, 5);
  EXPECT_EQ(cell.realValue2, -2.0);
  ASSERT_EQ(cell.data.length(), 1u);
  EXPECT_EQ(cell.data[0].vector1, ZaGeVector3d(1, 2, 3));
  EXPECT_EQ(cell.data[0].flags, 7);
  // A cell that was never touched comes back without data entries, so the entry of [1][2] did not
  // spill into its neighbours.
  EXPECT_EQ(r->cellGeometry[0][0].dataCount, 0);
  EXPECT_GT(common, 0u);

  // Counts the bytes cannot hold, and a grid of 2^31 - 1 rows without
  // columns (no cells to check against the bytes).
  const struct {
    // The first pair asks for 1000 * 1000 = 1000000 cells. The second multiplies to 0 cells, so a
    // check of the product alone would let its row count through.
    int rows, columns;
  } sizes[] = {{1000, 1000}, {0x7FFFFFFF, 0}};
  for (const auto& size : sizes) {
    TestDwgFiler bad;
    bad.ctrl = &ctrl;
    ASSERT_EQ(ZaDbTableGeometry::createObject()->dwgOutFields(&bad), eOk);
    // The record of an empty geometry ends in three 32-bit integers. Cutting 3 * 4 = 12 bytes and
    // writing three new ones changes only the counts and leaves everything before them valid.
    bad.bytes.resize(bad.bytes.size() - 12);
    for (int v : {size.rows, size.columns, 0}) bad.wrInt32(v);
    bad.pos = 0;
    EXPECT_THROW(ZaDbTableGeometry::createObject()->dwgInFields(&bad), ZaError);
  }
}

TEST(ZaDbTableGeometry, DxfSizesTheGridFromTheLastCountsAtGroup92) {
  ContentRuntime rt;
  TestController ctrl;
  ctrl.version = ZaDb::kDHL_1021;
  TestDxfFiler f;
  f.ctrl = &ctrl;
  ASSERT_EQ(sampleGeometry()->dxfOutFields(&f), eOk);
  f.pos = 0;
  ZaSmartPtr<ZaDbTableGeometry> back = ZaDbTableGeometry::createObject();
  ASSERT_EQ(back->dxfInFields(&f), eOk);
  const ZaCellGeometry& cell = back->geometryImpl()->cellGeometry[1][2];
  EXPECT_EQ(cell.realValue1, 1.5);
  ASSERT_EQ(cell.data.length(), 1u);
  EXPECT_EQ(cell.data[0].realValue4, 9.0);
  EXPECT_EQ(cell.data[0].flags, 0);  // not in DXF

  // Columns before rows; an entry whose 95 is not 0 goes on.
  TestDxfFiler g;
  g.ctrl = &ctrl;
  g.add(100).setString(ZaString(L"AcDbTableGeometry"));
  g.add(91).setInt32(1);
  g.add(90).setInt32(1);
  // The 99 disagrees with the 1 x 1 grid on purpose: the size comes from groups 90 and 91, and 92
  // only marks the point where the grid is made.
  g.add(92).setInt32(99);
  g.add(94).setInt32(1);
  g.add(43).setDouble(1.0);
  // Only a 95 with 0 closes the entry, so the 44 after this 7 still lands in the same entry as the
  // 43 before it.
  g.add(95).setInt32(7);
  g.add(44).setDouble(2.0);
  g.add(95).setInt32(0);
  ZaSmartPtr<ZaDbTableGeometry> h = ZaDbTableGeometry::createObject();
  ASSERT_EQ(h->dxfInFields(&g), eOk);
  ASSERT_EQ(h->geometryImpl()->cellGeometry.length(), 1u);
  const ZaCellGeometryData& d = h->geometryImpl()->cellGeometry[0][0].data[0];
  EXPECT_EQ(d.realValue1, 1.0);
  EXPECT_EQ(d.realValue2, 2.0);

  // 92 without counts: an empty grid; a grid of a million cells: refused.
  TestDxfFiler none;
  none.ctrl = &ctrl;
  none.add(100).setString(ZaString(L"AcDbTableGeometry"));
  none.add(92).setInt32(4);
  ZaSmartPtr<ZaDbTableGeometry> e = ZaDbTableGeometry::createObject();
  ASSERT_EQ(e->dxfInFields(&none), eOk);
  EXPECT_TRUE(e->geometryImpl()->cellGeometry.isEmpty());
  TestDxfFiler huge;
  huge.ctrl = &ctrl;
  huge.add(100).setString(ZaString(L"AcDbTableGeometry"));
  // Here 1000 * 1000 matches the 1000000 in group 92, so the refusal comes from the size and not
  // from counts that contradict each other.
  huge.add(90).setInt32(1000);
  huge.add(91).setInt32(1000);
  huge.add(92).setInt32(1000000);
  EXPECT_THROW(ZaDbTableGeometry::createObject()->dxfInFields(&huge), ZaError);
}

// --- Conversion --------------------------------------------------------------------

TEST(ZaDbTableConversion, LegacyCellsMakeTheContentAndComeBack) {
  ContentRuntime rt;
  ZaSmartPtr<ZaDbTable> t = ZaDbTable::createObject();
  ZaDbTableImpl* r = ZaDbTableImpl::getImpl(t.get());
  r->numRows = 3;
  r->numColumns = 3;
  // Fresh arrays make the appends below start at index 0, whatever sizes a new table already
  // holds.
  r->rowHeights = ZaArray<double>();
  r->columnWidths = ZaArray<double>();
  for (double v : {1.0, 2.0, 3.0}) {
    r->rowHeights.append(v);
    r->columnWidths.append(v * 10);
  }
  r->cells.resize(3);
  for (auto& row : r->cells) row.resize(3);
  r->cells[0][0].setText(ZaString(L"abc"));
  // The legacy form keeps a merge as a width on its first cell and a flag on each covered one. A
  // width of 3 from column 0 becomes a range with right column 0 + 3 - 1 = 2.
  r->cells[0][0].mergedWidth = 3;
  r->cells[0][1].mergedFlag = r->cells[0][2].mergedFlag = true;
  r->cells[0][2].setText(ZaString(L"hidden"));
  r->cells[1][1].setText(ZaString(L"x"));
  // The override's value and its mask bit are separate. The 2.5 turns up in the content as the
  // text height, and the mask is checked after the way back.
  r->cells[1][1].overrides.setValue(135, 2.5);
  r->cells[1][1].overrideMask = 0x20;
  r->cells[2][0].cellType = 2;
  r->cells[2][0].blockScale = 0.5;
  r->makeContent(t.get());
  const ZaDbTableContentImpl* c = r->content->contentImpl();
  ASSERT_EQ(c->rows(), 3);
  ASSERT_EQ(c->columns(), 3);
  EXPECT_EQ(c->rowArray[2].height, 3.0);
  EXPECT_EQ(c->columnArray[1].width, 20.0);
  ASSERT_EQ(c->mergedRanges.length(), 1u);
  EXPECT_EQ(c->mergedRanges[0], (ZaCellRange{0, 0, 0, 2}));
  // The checksum of "abc": 97 + 98 * 2 + 99 * 3.
  const ZaCellData& first = c->rowArray[0].cells[0];
  const int k = findCustomData(first.customDataItems, ZaString(L"ACAD_ROUNDTRIP_2008_CELL_CHECKSUM"));
  // The index is checked before the cast below, because a negative one would turn into a huge
  // unsigned subscript.
  ASSERT_GE(k, 0);
  // Each character counts times its position from 1, so the order matters: "cba" would give 99 +
  // 98 * 2 + 97 * 3 = 586.
  EXPECT_EQ(double(first.customDataItems[unsigned(k)].value), 590.0);
  EXPECT_EQ(c->rowArray[1].cells[1].contents[0].contentFormat.textHeight, 2.5);
  EXPECT_EQ(c->rowArray[2].cells[0].contents[0].contentType, std::uint32_t(ZaCellContent::kBlock));
  // A covered cell keeps the text the file gave it; an empty one gets no content.
  EXPECT_EQ(t->textString(0, 2), ZaString(L"hidden"));
  // The cell is covered and has no text. Its neighbour [0][2] is covered too but does have a text,
  // so being covered alone does not drop the content.
  EXPECT_TRUE(c->rowArray[0].cells[1].contents.isEmpty());

  // And back: the cells read, merges and overrides with their mask.
  ZaSmartPtr<ZaDbTable> u = ZaDbTable::createObject();
  ZaDbTableImpl* s = ZaDbTableImpl::getImpl(u.get());
  s->setFromContent(r->content.get());
  EXPECT_EQ(s->numRows, 3u);
  EXPECT_EQ(s->columnWidths[2], 30.0);
  EXPECT_EQ(s->textString(0, 0), ZaString(L"abc"));
  EXPECT_EQ(s->cells[0][0].mergedWidth, 3);
  EXPECT_TRUE(s->cells[0][2].mergedFlag);
  // The range ends in row 0, so the cell just below the merge must stay unflagged.
  EXPECT_FALSE(s->cells[1][0].mergedFlag);
  EXPECT_EQ(s->cells[1][1].overrideMask, 0x20u);
  // A block content without its block comes back as a text cell.
  EXPECT_EQ(s->cells[2][0].cellType, 1);
  EXPECT_FALSE(s->cells[2][0].value.isValid());
  // Flowing top to bottom without a table style: 6 and 0x10.
  EXPECT_EQ(s->tableValueFlags, 0x16);

  // A content without rows leaves the legacy grid as it was.
  ZaSmartPtr<ZaDbTableContent> empty = ZaDbTableContent::createObject();
  // The rows are cleared explicitly, so the case does not depend on what a new content starts
  // with.
  empty->contentImpl()->rowArray.clear();
  s->setFromContent(empty.get());
  EXPECT_EQ(s->numRows, 3u);
}

TEST(ZaDbTableConversion, AMergeReachingOutsideTheGridIsCutToIt) {
  ContentRuntime rt;
  ZaSmartPtr<ZaDbTable> t = ZaDbTable::createObject();
  ZaDbTableImpl* r = ZaDbTableImpl::getImpl(t.get());
  r->numRows = 2;
  r->numColumns = 2;
  r->rowHeights.resize(2, 1.0);
  r->columnWidths.resize(2, 1.0);
  r->cells.resize(2);
  for (auto& row : r->cells) row.resize(2);
  // From column 1 of 2 only one column is left, and likewise one row, so this merge shrinks to a
  // single cell and gives no range.
  r->cells[1][1].mergedWidth = 1000000;
  r->cells[1][1].mergedHeight = 7;
  // Five rows from row 0 are cut to the two that exist, which leaves rows 0 to 1 of column 0.
  r->cells[0][0].mergedHeight = 5;
  r->makeContent(t.get());
  const ZaDbTableContentImpl* c = r->content->contentImpl();
  ASSERT_EQ(c->mergedRanges.length(), 1u);
  EXPECT_EQ(c->mergedRanges[0], (ZaCellRange{0, 0, 1, 0}));
}
}  // namespace zatest_ZaDbTableContentTest

namespace zatest_ZaDbTableContentTest {
TEST(ZaDbTableServices, ExtentsCoverTheCellsInTheFlowDirection) {
  ContentRuntime rt;
  ZaSmartPtr<ZaDbTable> t = ZaDbTable::createObject();
  ZaDbTableImpl* r = ZaDbTableImpl::getImpl(t.get());
  r->numRows = 2;
  r->numColumns = 2;
  r->rowHeights = ZaArray<double>();
  r->columnWidths = ZaArray<double>();
  for (double v : {1.0, 3.0}) r->rowHeights.append(v);
  for (double v : {4.0, 6.0}) r->columnWidths.append(v);
  r->cells.resize(2);
  for (auto& row : r->cells) row.resize(2);
  // The legacy cells were filled directly, so the content is marked as behind them before the
  // extents are asked for.
  r->contentStale = true;
  ZaGeExtents3d down;
  ASSERT_EQ(t->getGeomExtents(down), eOk);
  // The widths add up to 4 + 6 = 10 and the heights to 1 + 3 = 4. Flowing down, the table hangs
  // below its position, so y runs from -4 to 0.
  EXPECT_EQ(down.minPoint(), ZaGePoint3d(0, -4, 0));
  EXPECT_EQ(down.maxPoint(), ZaGePoint3d(10, 0, 0));
  // Flowing bottom to top (the table's own flow direction).
  r->tableOverrideFlags |= 4;
  // The flag bit and the value are set together, and the cast fixes the stored type, since a bare
  // 1 would be an int.
  r->tableOverrideValues.setValue(3, std::int16_t(1));
  r->contentStale = true;
  ZaGeExtents3d up;
  ASSERT_EQ(t->getGeomExtents(up), eOk);
  EXPECT_EQ(up.minPoint(), ZaGePoint3d(0, 0, 0));
  EXPECT_EQ(up.maxPoint(), ZaGePoint3d(10, 4, 0));

  EXPECT_FALSE(t->isRegenerateTableSuppressed());
  t->suppressRegenerateTable(true);
  // Suppressing twice and releasing once ends unsuppressed, so the state is a plain flag and not a
  // counter.
  t->suppressRegenerateTable(true);
  EXPECT_TRUE(t->isRegenerateTableSuppressed());
  t->suppressRegenerateTable(false);
  EXPECT_FALSE(t->isRegenerateTableSuppressed());
}
}  // namespace zatest_ZaDbTableContentTest

namespace zatest_ZaDbTableContentTest {
TEST(ZaDbTableServices, TransformTurnsTheDirectionAndRefusesNonUniformScaling) {
  ContentRuntime rt;
  ZaSmartPtr<ZaDbTable> t = ZaDbTable::createObject();
  EXPECT_EQ(t->transformBy(ZaGeMatrix3d::scaling(ZaGeScale3d(2, 1, 1))), eCannotScaleNonUniformly);
  // A refused transform must leave the table as it was.
  EXPECT_EQ(t->direction(), ZaGeVector3d::kXAxis);
  ASSERT_EQ(t->transformBy(ZaGeMatrix3d::rotation(M_PI / 2, ZaGeVector3d::kZAxis)), eOk);
  // The comparison uses a tolerance because the cosine of M_PI / 2 is not exactly 0 in floating
  // point.
  EXPECT_TRUE(t->direction().isEqualTo(ZaGeVector3d::kYAxis));
  ASSERT_EQ(t->transformBy(ZaGeMatrix3d::translation(ZaGeVector3d(5, 0, 0))), eOk);
  EXPECT_TRUE(t->direction().isEqualTo(ZaGeVector3d::kYAxis));
  // The turn about the origin left the position there, so the translation alone gives (5, 0, 0).
  // The direction is a vector and does not move with it.
  EXPECT_TRUE(t->position().isEqualTo(ZaGePoint3d(5, 0, 0)));
}
}  // namespace zatest_ZaDbTableContentTest
