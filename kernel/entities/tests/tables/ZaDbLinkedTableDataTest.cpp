// The table grid object and the cell style map: the grid's addressing
// rules, its DWG and DXF records written and read back in the versions
// that carry them, the field list rule, the DXF order of the cell style
// map, and counts a record cannot hold.
#include <gtest/gtest.h>

#include <sstream>

#include "DxfEntityTestSupport.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "entities/fields/ZaValue.h"
#include "entities/tables/ZaDbCellStyleMap.h"
#include "entities/tables/ZaDbLinkedTableData.h"

namespace zatest_ZaDbLinkedTableDataTest {

struct TableDataRuntime : DxfEntityRuntime {
  ScopedRxClass<ZaValue> value;
  ScopedRxClass<ZaDbLinkedData> linkedData;
  ScopedRxClass<ZaDbLinkedTableData> tableData;
  ScopedRxClass<ZaDbCellStyleMap> map;
};

ZaDbLinkedTableDataImpl* implOf(ZaDbLinkedTableData* t) { return t->tableDataImpl(); }

std::string narrow(const ZaString& s) {
  std::string out;
  for (int i = 0; i < s.getLength(); ++i) out += char(s.getAt(i) < 128 ? s.getAt(i) : '?');
  return out;
}

/// A content's format files only its content-format part.
void dumpContentFormat(std::ostream& o, const ZaContentFormat& s) {
  o << " content{" << s.propertyFlags << ',' << s.valueFlags << ',' << s.dataType << ',' << s.unitType << ','
    << narrow(s.format) << ',' << s.rotation << ',' << s.scale << ',' << s.alignment << ','
    << s.contentColor.colorIndex() << ',' << s.textHeight << '}';
}

void dumpStyle(std::ostream& o, const ZaCellStyle& s) {
  o << " fmt{" << s.formatKind << ',' << s.hasFormatData << ',' << s.overrideFlags << ',' << s.cellFlags << ','
    << s.backgroundColor.colorIndex() << ',' << s.contentLayout << ',' << s.propertyFlags << ',' << s.valueFlags << ','
    << s.dataType << ',' << s.unitType << ',' << narrow(s.format) << ',' << s.rotation << ',' << s.scale << ','
    << s.alignment << ',' << s.contentColor.colorIndex() << ',' << s.textHeight << ',' << s.hasMargins;
  for (double m : s.margins) o << ',' << m;
  for (const ZaTableGridLine& l : s.gridLines)
    if (l.isSet) o << " line" << l.gridLineType << ':' << l.lineWeight << ',' << l.visibility << ',' << l.lineStyle;
  o << '}';
}

void dumpItems(std::ostream& o, const ZaArray<ZaCustomData>& items) {
  for (const ZaCustomData& i : items) o << " [" << narrow(i.key) << '=' << narrow(ZaValue(i.value).format()) << ']';
}

/// Every filed member of the grid, as text.
std::string dump(ZaDbLinkedTableData* t) {
  const ZaDbLinkedTableDataImpl* r = implOf(t);
  std::ostringstream o;
  o << narrow(r->name) << '|' << narrow(r->description) << " cols " << r->columnArray.length() << '\n';
  for (const ZaColumnData& c : r->columnArray) {
    o << "col " << narrow(c.name) << ' ' << c.customData << ' ' << c.cellStyleId << ' ' << c.width;
    dumpItems(o, c.customDataItems);
    dumpStyle(o, c.tableFormat);
    o << '\n';
  }
  for (const ZaRowData& row : r->rowArray) {
    o << "row " << row.customData << ' ' << row.cellStyleId << ' ' << row.height;
    dumpItems(o, row.customDataItems);
    dumpStyle(o, row.tableFormat);
    o << '\n';
    for (const ZaCellData& c : row.cells) {
      o << " cell " << c.state << ' ' << narrow(c.toolTip) << ' ' << c.customData << ' ' << c.linkFlags << ' '
        << c.linkedRowCount << ' ' << c.linkedColumnCount << ' ' << c.linkExtra << ' ' << c.cellStyleId << ' '
        << c.geometryPresent << ' ' << c.geometryFlags << ' ' << c.geometryValueA << ' ' << c.geometryValueB;
      dumpItems(o, c.customDataItems);
      dumpStyle(o, c.tableFormat);
      for (const ZaCellContent& k : c.contents) {
        o << "\n  content " << k.contentType << ' ' << narrow(ZaValue(k.value).format()) << ' ' << k.hasContentFormat;
        for (const ZaAttrContent& a : k.attributes) o << " att " << narrow(a.value) << '@' << a.index;
        dumpContentFormat(o, k.contentFormat);
      }
      o << '\n';
    }
  }
  return o.str();
}

/// A 2 x 3 grid with a text and a number, a block content with two
/// attributes, a linked anchor, custom data and format overrides.
ZaSmartPtr<ZaDbLinkedTableData> sampleGrid() {
  ZaSmartPtr<ZaDbLinkedTableData> t = ZaDbLinkedTableData::createObject();
  ZaDbLinkedTableDataImpl* r = implOf(t.get());
  r->name = L"Parts";
  r->description = L"bill of material";
  r->columnArray.setLogicalLength(3);
  r->rowArray.setLogicalLength(2);
  for (ZaRowData& row : r->rowArray) row.cells.setLogicalLength(3);
  r->columnArray[1].name = L"Qty";
  r->columnArray[1].width = 40.5;
  r->columnArray[2].cellStyleId = 101;
  r->rowArray[1].height = 9.25;
  r->rowArray[0].tableFormat.formatKind = 2;
  t->setText(0, 0, 0, ZaString(L"Title"));
  t->setValue(1, 1, 0, ZaValue(42));
  ZaValue checksum(1127.0);
  t->setCustomData(1, 0, ZaString(L"CHECKSUM"), &checksum);
  ZaCellData& block = r->rowArray[1].cells[2];
  block.contents.setLogicalLength(1);
  block.contents[0].contentType = ZaCellContent::kBlock;
  block.contents[0].hasContentFormat = 0;
  block.contents[0].attributes.setLogicalLength(2);
  block.contents[0].attributes[0].value = L"A";
  block.contents[0].attributes[0].index = 7;
  block.contents[0].attributes[1].value = L"B";
  block.contents[0].attributes[1].index = 9;
  ZaCellData& anchor = r->rowArray[0].cells[1];
  anchor.linkFlags = 3;
  anchor.linkedRowCount = 2;
  anchor.linkedColumnCount = 1;
  anchor.linkExtra = 5;
  anchor.state = ZaDb::kCellStateLinked;
  anchor.toolTip = L"tip";
  ZaCellStyle& f = r->rowArray[0].cells[0].tableFormat;
  f.hasFormatData = 1;
  f.hasMargins = 1;
  f.margins[2] = 0.5;
  f.alignment = 5;
  f.getGridLine(32)->isSet = true;
  f.getGridLine(32)->lineWeight = 50;
  r->rowArray[0].cells[2].geometryPresent = 1;
  r->rowArray[0].cells[2].geometryFlags = 5;
  r->rowArray[0].cells[2].geometryValueA = 2.5;
  return t;
}

// The expected text of the sample after a read: attribute positions
// replace the stored indices, a link flag of 3 stays 3.
void expectSampleBack(ZaDbLinkedTableData* back) {
  const ZaDbLinkedTableDataImpl* r = implOf(back);
  ASSERT_EQ(back->numRows(), 2);
  ASSERT_EQ(back->numColumns(), 3);
  EXPECT_EQ(back->getText(0, 0, 0), ZaString(L"Title"));
  EXPECT_EQ(back->getText(1, 1, 0), ZaString(L"42"));
  EXPECT_EQ(r->rowArray[1].cells[2].contents[0].attributes[0].index, 1);
  EXPECT_EQ(r->rowArray[1].cells[2].contents[0].attributes[1].index, 2);
  EXPECT_EQ(r->rowArray[0].cells[1].linkFlags, 3u);
  EXPECT_DOUBLE_EQ(r->rowArray[0].cells[0].tableFormat.margins[2], 0.5);
  EXPECT_TRUE(r->rowArray[0].cells[0].tableFormat.gridLines[ZaCellStyle::getGridIndexByType(32)].isSet);
  EXPECT_FALSE(r->rowArray[0].cells[0].tableFormat.gridLines[ZaCellStyle::getGridIndexByType(1)].isSet);
}

/// The sample with the attribute indices a read gives back.
std::string expectedDump(ZaDbLinkedTableData* t) {
  ZaCellContent& c = implOf(t)->rowArray[1].cells[2].contents[0];
  c.attributes[0].index = 1;
  c.attributes[1].index = 2;
  return dump(t);
}

// --- The grid's rules -------------------------------------------------------

// Catches a wrong start state and addresses that reach outside the grid.
TEST(ZaDbLinkedTableData, NewGridAndAddressing) {
  TableDataRuntime rt;
  ZaSmartPtr<ZaDbLinkedTableData> t = ZaDbLinkedTableData::createObject();
  ZaDbLinkedTableDataImpl* r = implOf(t.get());
  EXPECT_EQ(t->numRows(), 1);
  EXPECT_EQ(t->numColumns(), 1);
  ASSERT_NE(r->getCell(0, 0), nullptr);
  EXPECT_EQ(r->getCell(0, 0)->state, 0u);
  EXPECT_TRUE(r->getCell(0, 0)->contents.isEmpty());
  for (auto [row, column] : {std::pair{-1, 0}, {0, -1}, {1, 0}, {0, 1}}) {
    SCOPED_TRACE(row * 10 + column);
    EXPECT_EQ(r->getCell(row, column), nullptr);
  }
  r->rowArray.clear();
  EXPECT_EQ(t->numColumns(), 0);
  EXPECT_EQ(ZaDbLinkedTableData::desc()->name(), ZaString(L"AcDbLinkedTableData"));
  EXPECT_TRUE(ZaDbLinkedTableData::desc()->dxfName().isEmpty());
}

// Catches a state setter that links or unlinks cells, and format marking
// of locked cells.
TEST(ZaDbLinkedTableData, StateKeepsTheLinkBit) {
  TableDataRuntime rt;
  ZaSmartPtr<ZaDbLinkedTableData> t = sampleGrid();
  ZaDbLinkedTableDataImpl* r = implOf(t.get());
  t->setCellState(0, 1, ZaDb::kCellStateNone);
  EXPECT_EQ(t->cellState(0, 1), ZaDb::kCellStateLinked);
  t->setCellState(0, 0, ZaDb::kCellStateLinked);
  EXPECT_EQ(t->cellState(0, 0), ZaDb::kCellStateNone);
  EXPECT_TRUE(r->isFormatEditable(0, 1, true));
  EXPECT_EQ(t->cellState(0, 1), ZaDb::CellState(0x44));
  t->setCellState(0, 1, ZaDb::kCellStateFormatLocked);
  EXPECT_FALSE(r->isFormatEditable(0, 1, true));
  EXPECT_EQ(t->cellState(0, 1), ZaDb::CellState(0x14));
  EXPECT_THROW(t->setCellState(5, 0, ZaDb::kCellStateNone), ZaError);
  // The anchor of the linked range is found from a cell below it.
  r->rowArray[1].cells[1].state = ZaDb::kCellStateLinked;
  int row = 1, column = 1;
  EXPECT_EQ(r->getMainLinkedCell(row, column), &r->rowArray[0].cells[1]);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(column, 1);
}

// Catches merged ranges reported beyond the grid and the unmerge rule.
TEST(ZaDbLinkedTableData, MergedRanges) {
  TableDataRuntime rt;
  ZaSmartPtr<ZaDbLinkedTableData> t = sampleGrid();
  ZaDbLinkedTableDataImpl* r = implOf(t.get());
  r->merge(ZaCellRange{0, 0, 5, 1});
  EXPECT_TRUE(r->isMerged(1, 1));
  EXPECT_EQ(r->getMergeRange(1, 1), ZaCellRange());
  r->merge(ZaCellRange{0, 1, 1, 2});
  r->unmerge(ZaCellRange{0, 1, 1, 3});
  EXPECT_EQ(r->mergedRanges.length(), 2u);
  r->unmerge(ZaCellRange{0, 1, 1, 1});
  EXPECT_EQ(r->mergedRanges.length(), 1u);
  r->mergedRanges.clear();
  r->merge(ZaCellRange{0, 0, 1, 1});
  EXPECT_EQ(r->getMergeRange(1, 0), (ZaCellRange{0, 0, 1, 1}));
}

// Catches custom data kept twice under one key and levels without data.
TEST(ZaDbLinkedTableData, CustomData) {
  TableDataRuntime rt;
  ZaSmartPtr<ZaDbLinkedTableData> t = sampleGrid();
  const ZaString key(L"k");
  t->setCustomData(0, 0, key, nullptr);
  EXPECT_TRUE(implOf(t.get())->getCell(0, 0)->customDataItems.isEmpty());
  ZaValue one(1), two(2);
  t->setCustomData(0, 0, key, &one);
  t->setCustomData(0, 0, key, &two);
  ASSERT_EQ(implOf(t.get())->getCell(0, 0)->customDataItems.length(), 1u);
  EXPECT_EQ(int(t->getCustomData(0, 0, key)), 2);
  t->setCustomData(0, 0, key, nullptr);
  EXPECT_TRUE(implOf(t.get())->getCell(0, 0)->customDataItems.isEmpty());
  EXPECT_EQ(t->getCustomData(-1, -1), 0);
  EXPECT_THROW(t->setCustomData(-1, -1, 3), ZaError);
  EXPECT_THROW(t->getCustomData(-1, -1, key), ZaError);
  t->setCustomData(-1, 2, 7);
  EXPECT_EQ(t->getCustomData(-1, 2), 7);
}

// Catches wrong neighbours of grid edges.
TEST(ZaDbLinkedTableData, GridLineNeighbours) {
  TableDataRuntime rt;
  ZaSmartPtr<ZaDbLinkedTableData> t = sampleGrid();
  ZaDbLinkedTableDataImpl* r = implOf(t.get());
  EXPECT_EQ(r->insideGridLineType(1, 0, 8), 0);
  EXPECT_EQ(r->insideGridLineType(1, 1, 8), 16);
  EXPECT_EQ(r->insideGridLineType(0, 1, 1), 0);
  int row = 0, column = 2;
  EXPECT_EQ(r->getAdjoiningLine(row, column, 32), nullptr);
  EXPECT_EQ(column, 2);
  column = 1;
  EXPECT_EQ(r->getAdjoiningLine(row, column, 32), r->rowArray[0].cells[2].tableFormat.getGridLine(8));
  EXPECT_EQ(column, 2);
}

// Catches a content list that loses or misplaces contents.
TEST(ZaDbLinkedTableData, Contents) {
  TableDataRuntime rt;
  ZaSmartPtr<ZaDbLinkedTableData> t = sampleGrid();
  EXPECT_EQ(t->numContents(0, 0), 1u);
  EXPECT_EQ(t->createContent(0, 0, 0), 0u);
  EXPECT_EQ(t->getText(0, 0, 1), ZaString(L"Title"));
  EXPECT_EQ(t->createContent(0, 0, 99), 2u);
  t->deleteContent(0, 0, 0);
  EXPECT_EQ(t->getText(0, 0, 0), ZaString(L"Title"));
  EXPECT_EQ(t->contentType(1, 2, 0), std::uint32_t(ZaCellContent::kBlock));
  EXPECT_EQ(t->contentType(1, 0, 0), std::uint32_t(ZaCellContent::kValue));
  EXPECT_EQ(t->contentType(9, 0, 0), 0u);
  EXPECT_THROW(t->numContents(9, 9), ZaError);
  t->setCellState(1, 1, ZaDb::kCellStateContentLocked);
  EXPECT_THROW(t->setValue(1, 1, 0, ZaValue(3)), ZaError);
  // A changed linked cell is marked as changed since its update.
  t->setText(0, 1, 0, ZaString(L"x"));
  EXPECT_NE(t->cellState(0, 1) & ZaDb::kCellStateContentModifiedAfterUpdate, 0u);
}

// --- DWG ------------------------------------------------------------------------

class ZaDbLinkedTableDataDwg : public ::testing::TestWithParam<ZaDb::DwgVersion> {};

// Catches any field the DWG writer and reader do not walk alike.
TEST_P(ZaDbLinkedTableDataDwg, RoundTripKeepsTheGrid) {
  TableDataRuntime rt;
  TestController ctrl;
  ctrl.version = GetParam();
  ZaSmartPtr<ZaDbLinkedTableData> t = sampleGrid();
  TestDwgFiler out;
  out.ctrl = &ctrl;
  ASSERT_EQ(t->dwgOutFields(&out), eOk);
  TestDwgFiler in;
  in.ctrl = &ctrl;
  in.bytes = out.bytes;
  ZaSmartPtr<ZaDbLinkedTableData> back = ZaDbLinkedTableData::createObject();
  ASSERT_EQ(back->dwgInFields(&in), eOk);
  EXPECT_EQ(in.bytesLeft(), 0u);
  expectSampleBack(back.get());
  EXPECT_EQ(dump(back.get()), expectedDump(t.get()));
}

// Catches the field list written into a table's record where the file
// leaves it out (an R2010 file), or left out where it belongs.
TEST_P(ZaDbLinkedTableDataDwg, FieldListRule) {
  TableDataRuntime rt;
  TestController ctrl;
  ctrl.version = GetParam();
  ZaSmartPtr<ZaDbLinkedTableData> t = sampleGrid();
  implOf(t.get())->rowArray[0].cells[0].contents[0].contentType = ZaCellContent::kField;
  for (bool embedded : {false, true}) {
    SCOPED_TRACE(embedded);
    TestDwgFiler out;
    out.ctrl = &ctrl;
    implOf(t.get())->dwgOut(&out, embedded);
    TestDwgFiler in;
    in.ctrl = &ctrl;
    in.bytes = out.bytes;
    ZaSmartPtr<ZaDbLinkedTableData> back = ZaDbLinkedTableData::createObject();
    implOf(back.get())->dwgIn(&in, embedded);
    const bool listed = !embedded || GetParam() > ZaDb::kDHL_1024;
    EXPECT_EQ(implOf(back.get())->fieldIdArray.length(), listed ? 1u : 0u);
    EXPECT_EQ(implOf(back.get())->name, embedded ? ZaString(L"Parts") : ZaString());
    EXPECT_EQ(implOf(back.get())->rowArray[0].cells[0].fieldContentCount, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, ZaDbLinkedTableDataDwg,
                         ::testing::Values(ZaDb::kDHL_1021, ZaDb::kDHL_1024, ZaDb::kDHL_1032));

// Catches counts that size the grid before the stream is known to hold it.
TEST(ZaDbLinkedTableDataDwgLimits, CountsBeyondTheRecordAreRefused) {
  TableDataRuntime rt;
  TestController ctrl;
  ZaSmartPtr<ZaDbLinkedTableData> t = ZaDbLinkedTableData::createObject();
  implOf(t.get())->rowArray.clear();
  implOf(t.get())->columnArray.clear();
  TestDwgFiler out;
  out.ctrl = &ctrl;
  ASSERT_EQ(t->dwgOutFields(&out), eOk);
  // Ends in the column, row and field counts, four bytes each.
  const std::size_t columnsAt = out.bytes.size() - 12;
  for (std::size_t at : {columnsAt, columnsAt + 4, columnsAt + 8}) {
    for (std::uint32_t n : {1000000u, 0x7FFFFFFFu}) {
      SCOPED_TRACE(at * 1000 + n);
      TestDwgFiler in;
      in.ctrl = &ctrl;
      in.bytes = out.bytes;
      for (int b = 0; b < 4; ++b) in.bytes[at + b] = std::uint8_t(n >> (8 * b));
      ZaSmartPtr<ZaDbLinkedTableData> back = ZaDbLinkedTableData::createObject();
      EXPECT_THROW(back->dwgInFields(&in), ZaError);
    }
  }
}

// --- DXF ------------------------------------------------------------------------

class ZaDbLinkedTableDataDxf : public ::testing::TestWithParam<ZaDb::DwgVersion> {};

// Catches any group the DXF writer and reader do not walk alike.
TEST_P(ZaDbLinkedTableDataDxf, RoundTripKeepsTheGrid) {
  TableDataRuntime rt;
  TestController ctrl;
  ctrl.version = GetParam();
  ZaSmartPtr<ZaDbLinkedTableData> t = sampleGrid();
  TestDxfFiler f;
  f.ctrl = &ctrl;
  ASSERT_EQ(t->dxfOutFields(&f), eOk);
  int rows = 0, cells = 0;
  for (const auto& rb : f.items) {
    if (rb->restype() == 301 && rb->getString() == ZaString(L"ROW")) ++rows;
    if (rb->restype() == 300 && rb->getString() == ZaString(L"CELL")) ++cells;
  }
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(cells, 6);
  f.pos = 0;
  ZaSmartPtr<ZaDbLinkedTableData> back = ZaDbLinkedTableData::createObject();
  ASSERT_EQ(back->dxfInFields(&f), eOk);
  expectSampleBack(back.get());
  EXPECT_EQ(dump(back.get()), expectedDump(t.get()));
}

INSTANTIATE_TEST_SUITE_P(Versions, ZaDbLinkedTableDataDxf,
                         ::testing::Values(ZaDb::kDHL_1021, ZaDb::kDHL_1024, ZaDb::kDHL_1032));

// Catches oversized counts and records beyond the declared ones.
TEST(ZaDbLinkedTableDataDxfLimits, BadCountsAreRefused) {
  TableDataRuntime rt;
  TestController ctrl;
  struct Case {
    int code;
    std::int32_t value;
    bool invalidDrawing;
  };
  // 90 columns, 91 rows (object level, the first of each), a cell count
  // of one in a row that holds three cells.
  for (const Case& c : {Case{90, 0x7FFFFFFF, true}, Case{91, -5, true}, Case{92, 1 << 30, true}}) {
    SCOPED_TRACE(c.code);
    ZaSmartPtr<ZaDbLinkedTableData> t = sampleGrid();
    TestDxfFiler f;
    f.ctrl = &ctrl;
    ASSERT_EQ(t->dxfOutFields(&f), eOk);
    // The object-level count: the first 90, the 91 before the first row,
    // the last 92.
    std::size_t at = 0;
    for (std::size_t i = 0; i < f.items.size(); ++i) {
      if (f.items[i]->restype() != c.code) continue;
      const bool beforeRow = i + 1 < f.items.size() && f.items[i + 1]->restype() == 301 &&
                             f.items[i + 1]->getString() == ZaString(L"ROW");
      if (c.code == 92 || (c.code == 91 && beforeRow) || (c.code == 90 && at == 0)) at = i;
    }
    ASSERT_NE(at, 0u);
    f.items[at]->setInt32(c.value);
    f.pos = 0;
    ZaSmartPtr<ZaDbLinkedTableData> back = ZaDbLinkedTableData::createObject();
    EXPECT_EQ(back->dxfInFields(&f), eInvalidDrawing);
  }
  ZaSmartPtr<ZaDbLinkedTableData> t = sampleGrid();
  TestDxfFiler f;
  f.ctrl = &ctrl;
  ASSERT_EQ(t->dxfOutFields(&f), eOk);
  // The first row's cell count.
  for (std::size_t i = 1; i < f.items.size(); ++i)
    if (f.items[i - 1]->restype() == 1 && f.items[i - 1]->getString() == ZaString(L"LINKEDTABLEDATAROW_BEGIN")) {
      f.items[i]->setInt32(1);
      break;
    }
  ZaSmartPtr<ZaDbLinkedTableData> back = ZaDbLinkedTableData::createObject();
  EXPECT_THROW(back->dxfInFields(&f), ZaError);
}

// --- The cell style map -------------------------------------------------------

ZaSmartPtr<ZaDbCellStyleMap> mapOf(std::initializer_list<const wchar_t*> names) {
  ZaSmartPtr<ZaDbCellStyleMap> map = ZaDbCellStyleMap::createObject();
  std::int32_t id = 101;
  for (const wchar_t* name : names) {
    ZaCellStyle s;
    s.name = name;
    // The standard styles' ids are those of real files.
    const ZaString n(name);
    s.cellStyleId = n == ZaString(L"_TITLE") ? 1 : n == ZaString(L"_HEADER") ? 2 : n == ZaString(L"_DATA") ? 3 : id++;
    s.cellClass = 1;
    s.hasFormatData = 1;
    s.alignment = s.cellStyleId % 9;
    map->mapImpl()->cellStyles.append(s);
  }
  return map;
}

std::vector<std::string> namesOf(const ZaDbCellStyleMap* map) {
  std::vector<std::string> out;
  for (const ZaCellStyle& s : map->mapImpl()->cellStyles) out.push_back(narrow(s.name));
  return out;
}

// Catches a reader that leaves the styles in file order, so that every
// DXF round trip turned the list one place further, and one that trusts
// the order of the standard styles over their ids.
TEST(ZaDbCellStyleMap, DxfOrderRoundTrips) {
  TableDataRuntime rt;
  TestController ctrl;
  const std::vector<std::string> list{"_DATA", "_TITLE", "_HEADER", "Extra"};
  ZaSmartPtr<ZaDbCellStyleMap> map = mapOf({L"_DATA", L"_TITLE", L"_HEADER", L"Extra"});
  TestDxfFiler f;
  f.ctrl = &ctrl;
  ASSERT_EQ(map->dxfOutFields(&f), eOk);
  std::vector<std::string> written;
  for (std::size_t i = 1; i < f.items.size(); ++i)
    if (f.items[i]->restype() == 300 && f.items[i - 1]->restype() == 91) written.push_back(narrow(f.items[i]->getString()));
  EXPECT_EQ(written, (std::vector<std::string>{"_TITLE", "_HEADER", "_DATA", "Extra"}));
  f.pos = 0;
  ZaSmartPtr<ZaDbCellStyleMap> back = ZaDbCellStyleMap::createObject();
  ASSERT_EQ(back->dxfInFields(&f), eOk);
  EXPECT_EQ(namesOf(back.get()), list);
  EXPECT_EQ(back->mapImpl()->cellStyles[3].alignment, map->mapImpl()->cellStyles[3].alignment);
  // Standard styles found in another order take their places by id.
  ZaSmartPtr<ZaDbCellStyleMap> turned = mapOf({L"_TITLE", L"_HEADER", L"_DATA"});
  TestDwgFiler turnedOut;
  turnedOut.ctrl = &ctrl;
  ASSERT_EQ(turned->dwgOutFields(&turnedOut), eOk);
  TestDwgFiler turnedIn;
  turnedIn.ctrl = &ctrl;
  turnedIn.bytes = turnedOut.bytes;
  ZaSmartPtr<ZaDbCellStyleMap> placed = ZaDbCellStyleMap::createObject();
  ASSERT_EQ(placed->dwgInFields(&turnedIn), eOk);
  EXPECT_EQ(namesOf(placed.get()), (std::vector<std::string>{"_DATA", "_TITLE", "_HEADER"}));
  // Two styles go in list order and come back so.
  ZaSmartPtr<ZaDbCellStyleMap> small = mapOf({L"A", L"B"});
  TestDxfFiler g;
  g.ctrl = &ctrl;
  ASSERT_EQ(small->dxfOutFields(&g), eOk);
  g.pos = 0;
  ZaSmartPtr<ZaDbCellStyleMap> smallBack = ZaDbCellStyleMap::createObject();
  ASSERT_EQ(smallBack->dxfInFields(&g), eOk);
  EXPECT_EQ(namesOf(smallBack.get()), (std::vector<std::string>{"A", "B"}));
}

// Catches fields the DWG form drops, and a style count the stream cannot
// hold.
TEST(ZaDbCellStyleMap, DwgRoundTripAndLimits) {
  TableDataRuntime rt;
  TestController ctrl;
  ZaSmartPtr<ZaDbCellStyleMap> map = mapOf({L"_DATA", L"_TITLE", L"_HEADER"});
  map->mapImpl()->cellStyles[1].getGridLine(4)->isSet = true;
  map->mapImpl()->cellStyles[1].getGridLine(4)->lineWeight = 35;
  TestDwgFiler out;
  out.ctrl = &ctrl;
  ASSERT_EQ(map->dwgOutFields(&out), eOk);
  TestDwgFiler in;
  in.ctrl = &ctrl;
  in.bytes = out.bytes;
  ZaSmartPtr<ZaDbCellStyleMap> back = ZaDbCellStyleMap::createObject();
  ASSERT_EQ(back->dwgInFields(&in), eOk);
  EXPECT_EQ(namesOf(back.get()), namesOf(map.get()));
  for (unsigned i = 0; i < 3; ++i) {
    std::ostringstream a, b;
    dumpStyle(a, map->mapImpl()->cellStyles[i]);
    dumpStyle(b, back->mapImpl()->cellStyles[i]);
    EXPECT_EQ(a.str(), b.str()) << i;
    EXPECT_EQ(back->mapImpl()->cellStyles[i].cellStyleId, map->mapImpl()->cellStyles[i].cellStyleId);
  }
  TestDwgFiler bad;
  bad.ctrl = &ctrl;
  bad.bytes = out.bytes;
  ZaSmartPtr<ZaDbCellStyleMap> empty = ZaDbCellStyleMap::createObject();
  TestDwgFiler head;
  head.ctrl = &ctrl;
  ASSERT_EQ(empty->dwgOutFields(&head), eOk);
  const std::size_t countAt = head.bytes.size() - 4;
  for (int b = 0; b < 4; ++b) bad.bytes[countAt + b] = 0x7F;
  ZaSmartPtr<ZaDbCellStyleMap> refused = ZaDbCellStyleMap::createObject();
  EXPECT_THROW(refused->dwgInFields(&bad), ZaError);
}
}  // namespace zatest_ZaDbLinkedTableDataTest
