// A broken table split into table entities: each sub-table's rows with the
// repeated labels, its place, and where the sub-tables go.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "TablePickTestSupport.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "dwgio/testsupport/DxfTestSupport.h"

namespace zatest_ZaDbTableSplitTest {

/// Seven rows: a title, five data rows and a header at the bottom, so that
/// one label row is repeated at either end; column 0 names each row.
struct SplitTable : PickTable {
  SplitTable() : PickTable(7, 2) {
    const ZaSmartPtr<ZaDbTableContent> c = table->content();
    for (int r = 1; r < 6; ++r) c->setCellStyle(r, -1, ZaDbFileLiterals::kCellStyleData);
    c->setCellStyle(6, -1, ZaDbFileLiterals::kCellStyleHeader);
    for (int r = 0; r < 7; ++r) {
      ZaCellData* cell = this->cell(r, 0);
      cell->contents.setLogicalLength(1);
      cell->contents[0].value.set(ZaString(std::to_wstring(r).c_str()));
    }
    ZaBreakData& b = impl->breakData;
    b.breakOption = ZaDb::kTableBreakEnableBreaking | ZaDb::kTableBreakRepeatTopLabels |
                    ZaDb::kTableBreakRepeatBottomLabels;
    const int ranges[3][2] = {{0, 2}, {3, 4}, {5, 6}};
    for (int i = 0; i < 3; ++i) {
      ZaBreakRowRange range;
      range.startRow = ranges[i][0];
      range.endRow = ranges[i][1];
      range.offset = ZaGeVector3d(10.0 * i, 0, 0);
      b.rowRanges.append(range);
    }
    table->setPosition(ZaGePoint3d(1, 2, 0));
  }
};

std::string rowNames(const ZaDbTable* t) {
  std::string names;
  for (std::uint32_t r = 0; r < t->numRows(); ++r) {
    const ZaString text = t->content()->getText(int(r), 0, 0);
    for (int i = 0; i < text.getLength(); ++i) names += char(text.getAt(i));
  }
  return names;
}

TEST(ZaDbTableSplit, SubTablesTakeTheirRowsAndTheRepeatedLabels) {
  SplitTable g;
  ZaBreakData& b = g.impl->breakData;
  ZaDbTableImpl::splitTable(g.table.get(), b, false);
  ASSERT_TRUE(b.firstSubTable);
  ASSERT_EQ(b.subTableIds.size(), 2);
  EXPECT_FALSE(b.firstSubTable->isDBRO());
  std::vector<ZaSmartPtr<ZaDbTable>> subs{b.firstSubTable};
  for (const ZaDbObjectId& id : b.subTableIds) {
    subs.push_back(ZaDbTable::cast(id.safeOpenObject(ZaDb::kForRead).get()));
    ASSERT_TRUE(subs.back());
    EXPECT_EQ(subs.back()->ownerId(), g.db->modelSpaceId());
  }
  const char* expected[] = {"0126", "0346", "056"};
  for (std::size_t i = 0; i < subs.size(); ++i) {
    SCOPED_TRACE(i);
    const ZaDbTable* s = subs[i].get();
    EXPECT_EQ(rowNames(s), expected[i]);
    EXPECT_EQ(s->numColumns(), 2u);
    EXPECT_EQ(ZaDbTableImpl::getImpl(s)->numRows, std::uint32_t(std::string(expected[i]).size()));
    EXPECT_TRUE(s->position().isEqualTo(ZaGePoint3d(1.0 + 10.0 * double(i), 2, 0)));
    EXPECT_EQ(s->content()->tableStyleId(), g.table->content()->tableStyleId());
    EXPECT_TRUE(ZaDbTableImpl::getImpl(s)->isBreakingSubTable());
    EXPECT_FALSE(ZaDbTableImpl::getImpl(s)->isNewTable());
  }
}

TEST(ZaDbTableSplit, FirstOnlyAndBreakingOff) {
  SplitTable g;
  ZaBreakData& b = g.impl->breakData;
  b.subTableIds.append(ZaDbObjectId());
  ZaDbTableImpl::splitTable(g.table.get(), b, true);
  ASSERT_TRUE(b.firstSubTable);
  EXPECT_EQ(rowNames(b.firstSubTable.get()), "0126");
  EXPECT_TRUE(b.subTableIds.isEmpty());

  SplitTable off;
  off.impl->breakData.breakOption = 0;
  ZaDbTableImpl::splitTable(off.table.get(), off.impl->breakData, false);
  EXPECT_FALSE(off.impl->breakData.firstSubTable);
}

/// The first column of the older cell model, row by row.
std::string legacyNames(const ZaDbTableImpl* t) {
  std::string names;
  for (std::uint32_t r = 0; r < t->numRows; ++r) {
    const ZaString text = t->cells[r][0].getText();
    for (int i = 0; i < text.getLength(); ++i) names += char(text.getAt(i));
  }
  return names;
}

// Catches a DXF writer that files the whole of a broken table as the older
// model (the file must describe the first sub-table), one that splits for
// a bag filer, and a writer's split that drops the sub-tables a save's
// conversion listed.
TEST(ZaDbTableSplit, DxfWriterFilesTheFirstSubTable) {
  for (const ZaDb::FilerType type : {ZaDb::kCopyFiler, ZaDb::kBagFiler}) {
    SCOPED_TRACE(int(type));
    SplitTable g;
    g.impl->setFromContent(g.table->content().get());
    g.impl->breakData.subTableIds.append(g.db->modelSpaceId());
    TestController ctrl;
    ctrl.version = ZaDb::kDHL_1032;
    TestDxfFiler f;
    f.ctrl = &ctrl;
    f.type = type;
    ASSERT_EQ(g.table->dxfOutFields(&f), eOk);
    EXPECT_EQ(legacyNames(g.impl), type == ZaDb::kBagFiler ? "0123456" : "0126");
    EXPECT_EQ(g.impl->breakData.subTableIds.size(), 1);
    EXPECT_EQ(g.table->content()->numRows(), 7);
  }
}

// Catches the older DWG layout written from a legacy grid whose size no
// longer matches the content, and a grid rebuilt while the sizes agree.
TEST(ZaDbTableSplit, LegacyDwgWriterFollowsAResizedContent) {
  SplitTable g;
  g.impl->setFromContent(g.table->content().get());
  TestController ctrl;
  ctrl.version = ZaDb::kDHL_1800;
  TestDwgFiler same;
  same.ctrl = &ctrl;
  ASSERT_EQ(g.table->dwgOutFields(&same), eOk);
  EXPECT_EQ(legacyNames(g.impl), "0123456");
  g.table->content()->deleteRow(3, 1);
  TestDwgFiler resized;
  resized.ctrl = &ctrl;
  ASSERT_EQ(g.table->dwgOutFields(&resized), eOk);
  EXPECT_EQ(legacyNames(g.impl), "0126");
}

// Catches a save to DXF that keeps a broken table whole in the older model,
// leaves out the later sub-tables, or files no 2008 round-trip data for it.
TEST(ZaDbTableSplit, DxfSaveSplitsTheTableIntoItsOwner) {
  SplitTable g;
  for (int r = 0; r < 7; ++r) g.table->content()->setRowHeight(r, 1.0);
  g.impl->breakData.breakHeights.setLogicalLength(1);
  g.impl->breakData.breakHeights[0].height = 3.5;
  g.impl->decomposeForSave(g.table.get(), ZaDb::kDxf, ZaDb::kDHL_1032);
  const ZaBreakData& b = g.impl->breakData;
  ASSERT_GT(b.rowRanges.size(), 1);
  ASSERT_EQ(b.subTableIds.size(), b.rowRanges.size() - 1);
  ASSERT_TRUE(b.firstSubTable);
  EXPECT_EQ(legacyNames(g.impl), rowNames(b.firstSubTable.get()));
  EXPECT_EQ(g.impl->numRows, b.firstSubTable->numRows());
  for (const ZaDbObjectId& id : b.subTableIds) {
    ZaSmartPtr<ZaDbTable> sub = ZaDbTable::cast(id.safeOpenObject(ZaDb::kForRead).get());
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->ownerId(), g.db->modelSpaceId());
  }
  EXPECT_FALSE(g.impl->roundTripContentId.isNull());
}
/// The tables of the drawing's model space.
int modelSpaceTables(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbBlockTableRecord> space =
      ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForRead).get());
  int tables = 0;
  for (ZaSmartPtr<ZaDbObjectIterator> it = space->newIterator(); !it->done(); it->step())
    if (ZaDbTable::cast(it->entity(ZaDb::kForRead, false).get())) ++tables;
  return tables;
}

// Catches a DXF save that leaves its sub-tables in the drawing it saved or
// writes a file without them, and a table that, composed after the read,
// keeps its sub-tables beside it or comes back without its rows and break
// settings. (The DXF loader leaves tables as read, since they hold a list
// of attributes; the test composes the table as a load should.)
TEST(ZaDbTableSplit, DxfSaveCarriesTheSubTablesAndTheirTableTakesThemBack) {
  SplitTable g;
  for (int r = 0; r < 7; ++r) g.table->content()->setRowHeight(r, 1.0);
  g.impl->breakData.breakHeights.setLogicalLength(1);
  g.impl->breakData.breakHeights[0].height = 3.5;
  g.table.release();
  const std::string dxf = dxfBytesOf(g.db.get(), ZaDbDxfContents(), ZaDb::kDxf, ZaDb::kDHL_1032);
  EXPECT_EQ(modelSpaceTables(g.db.get()), 1);
  // Entities: a group 0 line, then the record name.
  std::size_t inFile = 0;
  std::istringstream lines(dxf);
  std::string line, before;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "ACAD_TABLE" && before == "  0") ++inFile;
    before = line;
  }
  EXPECT_EQ(inFile, 5u);
  ZaSmartPtr<ZaDbDatabase> back = ZaDbDatabase::createObject();
  readDrawing(back.get(), dxf);
  ZaSmartPtr<ZaDbBlockTableRecord> space =
      ZaDbBlockTableRecord::cast(back->modelSpaceId().safeOpenObject(ZaDb::kForRead).get());
  ZaSmartPtr<ZaDbTable> t = ZaDbTable::cast(space->newIterator()->entity(ZaDb::kForWrite, false).get());
  space.release();
  ASSERT_TRUE(t);
  static_cast<ZaDbStub*>(t->objectId())->setFlag(ZaDbStub::kStubComposed, false);
  t->composeForLoad(ZaDb::kDxf, ZaDb::kDHL_1032, nullptr);
  EXPECT_EQ(modelSpaceTables(back.get()), 1);
  EXPECT_EQ(t->content()->numRows(), 7);
  EXPECT_TRUE(t->isBreakEnabled());
}
}  // namespace zatest_ZaDbTableSplitTest
