// The table entity's records: a new table's defaults, the DWG legacy
// layout and the DXF record written and read back, the format overrides
// that only newer files carry, and counts a record cannot hold.
#include <gtest/gtest.h>

#include "DxfEntityTestSupport.h"
#include "TablePickTestSupport.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "entities/fields/ZaValue.h"
#include "entities/tables/ZaDbTable.h"

namespace zatest_ZaDbTableFilingTest {

struct TableRuntime : DxfEntityRuntime {
  ScopedRxClass<ZaValue> value;
  ScopedRxClass<ZaDbTable> table;
};

ZaDbTableImpl* implOf(ZaDbTable* t) { return ZaDbTableImpl::getImpl(t); }

/// A 2 x 3 table with texts, sizes and a few overrides of each kind.
ZaSmartPtr<ZaDbTable> sampleTable() {
  ZaSmartPtr<ZaDbTable> t = ZaDbTable::createObject();
  ZaDbTableImpl* r = implOf(t.get());
  r->numRows = 2;
  r->numColumns = 3;
  r->rowHeights = ZaArray<double>();
  for (double h : {11.0, 9.0}) r->rowHeights.append(h);
  r->columnWidths = ZaArray<double>();
  for (double w : {152.0, 40.5, 7.25}) r->columnWidths.append(w);
  r->cells.resize(2);
  for (int row = 0; row < 2; ++row) {
    r->cells[row].resize(3);
    for (int c = 0; c < 3; ++c) r->cells[row][c].setText(ZaString(L"r") + ZaString(std::to_wstring(row * 3 + c).c_str()));
  }
  r->cells[0][0].mergedWidth = 3;
  r->cells[0][1].mergedFlag = r->cells[0][2].mergedFlag = true;
  // Title suppressed (1), header suppressed (2, implied by its bit),
  // horizontal margin (4), data text height (23), title format (24).
  r->tableOverrideFlags = (1u << 0) | (1u << 1) | (1u << 3) | (1u << 22) | (1u << 23);
  r->tableOverrideValues.setValue(1, true);
  r->tableOverrideValues.setValue(2, true);
  r->tableOverrideValues.setValue(4, 0.06);
  r->tableOverrideValues.setValue(23, 2.5);
  r->tableOverrideValues.setValue(24, ZaFormatData{2, 1, ZaString(L"%lu2")});
  // Lineweight of the header group's grid bit 1 (77), visibility of the
  // data group's grid bit 0 (112).
  r->borderLineWeightOverrideFlags = 1u << 7;
  r->tableOverrideValues.setValue(77, std::int16_t(35));
  r->borderVisibilityOverrideFlags = 1u << 12;
  r->tableOverrideValues.setValue(112, false);
  // A cell override: alignment and the own bottom edge's lineweight.
  ZaCell& cell = r->cells[1][2];
  cell.edgeOverrideFlags = 4;
  cell.overrideMask = 0x1 | (1u << 12);
  cell.overrides.setValue(130, std::int16_t(5));
  cell.overrides.setValue(142, std::int16_t(50));
  // The grid is what a file gave: the content is made from it on demand.
  r->contentStale = true;
  return t;
}

template <class T>
T valueOf(const ZaTableOverrideList& list, std::uint32_t key) {
  ZaTableVariant v;
  EXPECT_TRUE(list.getValue(key, v)) << key;
  return v.as<T>().value_or(T());
}

void expectSampleRead(ZaDbTable* t, bool formats) {
  EXPECT_EQ(t->numRows(), 2u);
  EXPECT_EQ(t->numColumns(), 3u);
  EXPECT_DOUBLE_EQ(t->height(), 20.0);
  EXPECT_DOUBLE_EQ(t->width(), 199.75);
  EXPECT_EQ(t->textString(1, 2), ZaString(L"r5"));
  EXPECT_EQ(t->textString(0, 0), ZaString(L"r0"));
  EXPECT_TRUE(t->textString(2, 0).isEmpty());
  EXPECT_FALSE(t->isNewTable());
  const ZaDbTableImpl* r = implOf(t);
  EXPECT_EQ(r->cells[0][0].mergedWidth, 3);
  EXPECT_TRUE(r->cells[0][2].mergedFlag);
  EXPECT_TRUE(valueOf<bool>(r->tableOverrideValues, 1));
  EXPECT_TRUE(valueOf<bool>(r->tableOverrideValues, 2));
  EXPECT_DOUBLE_EQ(valueOf<double>(r->tableOverrideValues, 4), 0.06);
  EXPECT_DOUBLE_EQ(valueOf<double>(r->tableOverrideValues, 23), 2.5);
  EXPECT_EQ(valueOf<std::int16_t>(r->tableOverrideValues, 77), 35);
  EXPECT_FALSE(valueOf<bool>(r->tableOverrideValues, 112));
  if (formats) {
    EXPECT_EQ(valueOf<ZaFormatData>(r->tableOverrideValues, 24).format, ZaString(L"%lu2"));
  }
  EXPECT_EQ(valueOf<std::int16_t>(r->cells[1][2].overrides, 130), 5);
  EXPECT_EQ(valueOf<std::int16_t>(r->cells[1][2].overrides, 142), 50);
}

TEST(ZaDbTableFiling, NewTableHasItsDefaults) {
  TableRuntime rt;
  ZaSmartPtr<ZaDbTable> t = ZaDbTable::createObject();
  const ZaDbTableImpl* r = implOf(t.get());
  EXPECT_EQ(r->cells.size(), 1u);
  EXPECT_EQ(r->cells[0].size(), 1u);
  EXPECT_EQ(r->cells[0][0].cellType, 1);
  EXPECT_EQ(r->cells[0][0].mergedWidth, 1);
  EXPECT_DOUBLE_EQ(r->cells[0][0].blockScale, 1.0);
  EXPECT_EQ(r->rowHeights.size(), 1u);
  EXPECT_EQ(r->columnWidths.size(), 1u);
  EXPECT_EQ(t->numRows(), 0u);
  EXPECT_EQ(t->direction(), ZaGeVector3d::kXAxis);
  EXPECT_EQ(r->keptShort, 38);
  EXPECT_TRUE(r->keptFlag);
  EXPECT_TRUE(t->isNewTable());
  EXPECT_EQ(ZaDbTable::desc()->dxfName(), ZaString(L"ACAD_TABLE"));
}

TEST(ZaDbTableFiling, MaskLookups) {
  EXPECT_EQ(getTableOverrideByMask(0x2000000), 26u);
  EXPECT_EQ(getTableOverrideByMask(0x4000000), 0u);
  EXPECT_EQ(getCellOverrideByMask(1u << 17), 147u);
  // Edges 1 and 2 own, edge 4 virtual, edge 8 absent: only the top and
  // right values stay.
  EXPECT_EQ(overrideGridFlags(0x7, 0x4, 0x3FFFF), 0x3FFFFu & ~0x11100u & ~0x22200u);
}

class ZaDbTableDwgFiling : public ::testing::TestWithParam<ZaDb::DwgVersion> {};

TEST_P(ZaDbTableDwgFiling, LegacyLayoutWritesAndReadsBack) {
  TableRuntime rt;
  TestController ctrl;
  ctrl.version = GetParam();
  ZaSmartPtr<ZaDbTable> t = sampleTable();
  TestDwgFiler out;
  out.ctrl = &ctrl;
  out.type = ZaDb::kCopyFiler;
  ASSERT_EQ(t->dwgOutFields(&out), eOk);
  TestDwgFiler in;
  in.ctrl = &ctrl;
  in.type = ZaDb::kCopyFiler;
  in.bytes = out.bytes;
  ZaSmartPtr<ZaDbTable> back = ZaDbTable::createObject();
  ASSERT_EQ(back->dwgInFields(&in), eOk);
  EXPECT_EQ(in.bytesLeft(), 0u);
  const bool formats = GetParam() > ZaDb::kDHL_1800;
  expectSampleRead(back.get(), formats);
  // An R2004 record carries no format values even with their bits set.
  ZaTableVariant unused;
  EXPECT_EQ(implOf(back.get())->tableOverrideValues.getValue(24, unused), formats);
}

INSTANTIATE_TEST_SUITE_P(Versions, ZaDbTableDwgFiling, ::testing::Values(ZaDb::kDHL_1800, ZaDb::kDHL_1021));

TEST(ZaDbTableFiling, DwgCountsBeyondTheRecordAreRefused) {
  TableRuntime rt;
  TestController ctrl;
  ctrl.version = ZaDb::kDHL_1800;
  ZaSmartPtr<ZaDbTable> t = ZaDbTable::createObject();
  implOf(t.get())->numRows = implOf(t.get())->numColumns = 0;
  implOf(t.get())->contentStale = true;
  TestDwgFiler out;
  out.ctrl = &ctrl;
  out.type = ZaDb::kCopyFiler;
  ASSERT_EQ(t->dwgOutFields(&out), eOk);
  // The empty grid ends in the two counts and the four absent override
  // blocks (one byte each here).
  const std::size_t rowsAt = out.bytes.size() - 4 - 4;
  for (std::uint32_t rows : {1000000u, 0x7FFFFFFFu, 3u}) {
    SCOPED_TRACE(rows);
    TestDwgFiler in;
    in.ctrl = &ctrl;
    in.type = ZaDb::kCopyFiler;
    in.bytes = out.bytes;
    for (int b = 0; b < 4; ++b) in.bytes[rowsAt + b] = std::uint8_t(rows >> (8 * b));
    in.bytes[rowsAt - 4] = 7;  // seven columns
    ZaSmartPtr<ZaDbTable> back = ZaDbTable::createObject();
    try {
      back->dwgInFields(&in);
      ADD_FAILURE() << "read a grid the record cannot hold";
    } catch (const ZaError& e) {
      EXPECT_TRUE(e.code() == eInvalidDrawing || e.code() == eEndOfFile) << int(e.code());
    }
  }
}

class ZaDbTableDxfFiling : public ::testing::TestWithParam<ZaDb::DwgVersion> {};

TEST_P(ZaDbTableDxfFiling, RecordWritesAndReadsBack) {
  TableRuntime rt;
  TestController ctrl;
  ctrl.version = GetParam();
  ZaSmartPtr<ZaDbTable> t = sampleTable();
  TestDxfFiler f;
  f.ctrl = &ctrl;
  f.type = ZaDb::kCopyFiler;
  ASSERT_EQ(t->dxfOutFields(&f), eOk);
  f.pos = 0;
  ZaSmartPtr<ZaDbTable> back = ZaDbTable::createObject();
  ASSERT_EQ(back->dxfInFields(&f), eOk);
  expectSampleRead(back.get(), GetParam() > ZaDb::kDHL_1800);
}

// Catches a table read through a bag filer whose content waits for a later
// access instead of matching the legacy grid when the read returns.
TEST(ZaDbTableFiling, BagFilerReadMakesTheContentAtOnce) {
  TableRuntime rt;
  TestController ctrl;
  ctrl.version = ZaDb::kDHL_1032;
  ZaSmartPtr<ZaDbTable> t = sampleTable();
  TestDxfFiler f;
  f.ctrl = &ctrl;
  f.type = ZaDb::kBagFiler;
  ASSERT_EQ(t->dxfOutFields(&f), eOk);
  f.pos = 0;
  ZaSmartPtr<ZaDbTable> back = ZaDbTable::createObject();
  ASSERT_EQ(back->dxfInFields(&f), eOk);
  EXPECT_FALSE(implOf(back.get())->contentStale);
  EXPECT_EQ(implOf(back.get())->content->contentImpl()->rows(), 2);
  EXPECT_EQ(implOf(back.get())->content->contentImpl()->columns(), 3);
}

INSTANTIATE_TEST_SUITE_P(Versions, ZaDbTableDxfFiling, ::testing::Values(ZaDb::kDHL_1800, ZaDb::kDHL_1032));

TEST(ZaDbTableFiling, DxfOversizedGridIsRefused) {
  TableRuntime rt;
  TestController ctrl;
  ctrl.version = ZaDb::kDHL_1032;
  ZaSmartPtr<ZaDbTable> t = sampleTable();
  TestDxfFiler f;
  f.ctrl = &ctrl;
  f.type = ZaDb::kCopyFiler;
  ASSERT_EQ(t->dxfOutFields(&f), eOk);
  for (const auto& rb : f.items)
    if (rb->restype() == 91) {
      rb->setInt32(0x7FFFFFFF);
      break;
    }
  f.pos = 0;
  ZaSmartPtr<ZaDbTable> back = ZaDbTable::createObject();
  EXPECT_EQ(back->dxfInFields(&f), eInvalidDrawing);
  // Counts without cells: 2.5 million cells, and no rows but 0x7FFFFFFF
  // columns (no cells, yet a grid no table can hold).
  for (const auto& [rows, columns] : {std::pair{838863, 3}, std::pair{0, 0x7FFFFFFF}}) {
    SCOPED_TRACE(columns);
    ZaSmartPtr<ZaDbTable> empty = ZaDbTable::createObject();
    implOf(empty.get())->numRows = implOf(empty.get())->numColumns = 0;
    TestDxfFiler late;
    late.ctrl = &ctrl;
    late.type = ZaDb::kCopyFiler;
    ASSERT_EQ(empty->dxfOutFields(&late), eOk);
    for (const auto& rb : late.items)
      if (rb->restype() == 91 || rb->restype() == 92) rb->setInt32(rb->restype() == 91 ? rows : columns);
    ZaSmartPtr<ZaDbTable> again = ZaDbTable::createObject();
    EXPECT_EQ(again->dxfInFields(&late), eInvalidDrawing);
  }
}
// Catches a copy that keeps the original's block (rebuilding it would
// change the other table) or does not enter itself in its data links once
// in a drawing, and reads of other kinds that drop the block.
TEST(ZaDbTableFiling, CopyReadHasNoBlockAndPendingLinkTargets) {
  PickTable g(2, 2);
  ASSERT_EQ(g.table->recomputeTableBlock(true), eOk);
  const ZaDbObjectId block = g.table->blockTableRecord();
  ASSERT_FALSE(block.isNull());
  const struct Case {
    ZaDb::FilerType type;
    bool keepsBlock, pending;
  } cases[] = {
      {ZaDb::kCopyFiler, false, true},
      {ZaDb::kUndoFiler, true, false},
      {ZaDb::kDeepCloneFiler, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.type));
    TestController ctrl;
    ctrl.version = ZaDb::kDHL_1032;
    ctrl.db = g.db.get();
    TestDwgFiler f;
    f.ctrl = &ctrl;
    f.type = c.type;
    ASSERT_EQ(g.table->dwgOutFields(&f), eOk);
    f.pos = 0;
    ZaSmartPtr<ZaDbTable> back = ZaDbTable::createObject();
    ASSERT_EQ(back->dwgInFields(&f), eOk);
    EXPECT_EQ(back->blockTableRecord() == block, c.keepsBlock);
    EXPECT_EQ(implOf(back.get())->dataLinkTargetsPending, c.pending);
    EXPECT_EQ(back->content()->numRows(), 2);
  }
}

}  // namespace zatest_ZaDbTableFilingTest
