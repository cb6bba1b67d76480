// The table's cell properties by row kind, by cell and by edge: the
// table's operations on its content and the record's twins on the legacy
// grid, the table-level overrides and the table style.
#include <gtest/gtest.h>

#include "TableTestRuntime.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/fields/ZaValue.h"
#include "entities/tables/ZaDbTable.h"
#include "entities/tables/ZaDbTableGeometry.h"
#include "entities/text/ZaDbAttributeDefinition.h"

namespace zatest_ZaDbTableCellPropsTest {
namespace F = ZaDbFileLiterals;
using S = ZaDbTableStyle;

ZaCmColor aci(std::int16_t index) {
  ZaCmColor c;
  c.setColorIndex(index);
  return c;
}

struct CellDrawing : TableTestDrawing {
  ZaSmartPtr<ZaDbTableStyle> style() const {
    return ZaDbTableStyle::cast(db->tablestyle().safeOpenObject(ZaDb::kForRead).get());
  }
};

ZaDbTableImpl* impl(const ZaSmartPtr<ZaDbTable>& t) { return ZaDbTableImpl::getImpl(t.get()); }

// Data rows are every "_DATA" row from the first one on; a table without
// one changes nothing, and a kind without a row reads the table style.
TEST(ZaDbTableCellProps, RowKindGridLinesReachTheirRows) {
  CellDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table(7, 2,
                                    {F::kCellStyleTitle, F::kCellStyleHeader, F::kCellStyleData, F::kCellStyleData,
                                     F::kCellStyleData, F::kCellStyleData, F::kCellStyleTitle});
  const ZaSmartPtr<ZaDbTableContent> c = t->content();
  t->setGridColor(aci(3), S::kBottom, S::kDataRow);
  for (int r = 0; r < 7; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(c->gridColor(r, -1, S::kBottom) == aci(3), r >= 2 && r <= 5);
  }
  EXPECT_EQ(t->gridColor(S::kBottom, S::kDataRow), aci(3));
  t->setGridVisibility(ZaDb::kInvisible, S::kTop, S::kTitleRow | S::kHeaderRow);
  EXPECT_EQ(t->gridVisibility(S::kTop, S::kTitleRow), ZaDb::kInvisible);
  EXPECT_EQ(t->gridVisibility(S::kTop, S::kHeaderRow), ZaDb::kInvisible);

  ZaSmartPtr<ZaDbTable> labels = d.table(2, 1, {F::kCellStyleTitle, F::kCellStyleTitle});
  labels->setGridColor(aci(4), S::kBottom, S::kDataRow);
  for (int r = 0; r < 2; ++r) EXPECT_NE(labels->content()->gridColor(r, -1, S::kBottom), aci(4));
  // No "_HEADER" row: the table style's colour.
  EXPECT_EQ(labels->gridColor(S::kTop, S::kHeaderRow), d.style()->gridColor(S::kTop, S::kHeaderRow));
}

// The legacy row-kind lines: key 112 + 2 holds the data rows' bottom
// visibility while it differs from the style's.
TEST(ZaDbTableCellProps, LegacyRowKindLinesKeepOnlyWhatDiffersFromTheStyle) {
  CellDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table(3, 2, {F::kCellStyleTitle, F::kCellStyleHeader});
  ZaDbTableImpl* r = impl(t);
  ZaTableVariant v;
  r->setGridVisibility(ZaDb::kInvisible, S::kBottom, S::kDataRow);
  ASSERT_TRUE(r->tableOverrideValues.getValue(114, v));
  EXPECT_EQ(v.as<bool>(), std::optional<bool>(false));
  EXPECT_EQ(r->gridVisibility(S::kBottom, S::kDataRow), ZaDb::kInvisible);
  r->setGridVisibility(ZaDb::Visibility(d.style()->gridVisibility(S::kBottom, S::kDataRow)), S::kBottom, S::kDataRow);
  EXPECT_FALSE(r->tableOverrideValues.isOverrided(114));

  // Title lines: 40 + the line's bit index, for each line of the mask.
  r->setGridColor(aci(2), S::kLeft | S::kRight, S::kTitleRow);
  EXPECT_TRUE(r->tableOverrideValues.isOverrided(43));
  EXPECT_TRUE(r->tableOverrideValues.isOverrided(45));
  EXPECT_FALSE(r->tableOverrideValues.isOverrided(40));
  EXPECT_EQ(r->gridColor(S::kRight, S::kTitleRow), aci(2));
  ZaArray<std::uint32_t> keys;
  EXPECT_TRUE(r->tableStyleOverrides(keys));
  EXPECT_EQ(keys.length(), 2u);
}

// The content's overrides of a cell as legacy keys: alignment first, then
// the edges top, right, bottom, left.
TEST(ZaDbTableCellProps, CellOverridesAsLegacyKeys) {
  CellDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table(3, 3, {F::kCellStyleTitle, F::kCellStyleHeader});
  ZaArray<std::uint32_t> keys;
  EXPECT_FALSE(t->cellStyleOverrides(2, 1, keys));
  t->setAlignment(2u, 1u, 5);
  t->setGridColor(2u, 1u, ZaDb::kLeftMask, aci(1));
  keys.append(7);
  EXPECT_TRUE(t->cellStyleOverrides(2, 1, keys));
  ASSERT_EQ(keys.length(), 3u);
  EXPECT_EQ(keys[1], 130u);
  EXPECT_EQ(keys[2], 139u);
  t->clearCellOverrides(2, 1);
  keys.clear();
  EXPECT_FALSE(t->cellStyleOverrides(2, 1, keys));
  // The value stays in the record, which no longer overrides the row's.
  EXPECT_EQ(t->content()->contentImpl()->getCell(2, 1)->tableFormat.alignment, 5);
  EXPECT_EQ(t->alignment(2u, 1u), t->content()->alignment(2, -1));
}

// Options 0 and 1 clear the table and its rows, 2 the rows and the cells,
// 3 nothing; the values stay.
TEST(ZaDbTableCellProps, ClearingTableStyleOverrides) {
  CellDrawing d;
  for (std::int32_t option : {0, 1, 2, 3}) {
    SCOPED_TRACE(option);
    ZaSmartPtr<ZaDbTable> t = d.table(3, 2, {F::kCellStyleTitle, F::kCellStyleHeader});
    ZaDbTableImpl* r = impl(t);
    r->tableOverrideValues.setValue(15, ZaTableVariant(std::int16_t(5)));
    r->getCell(2, 1)->overrides.setValue(130, ZaTableVariant(std::int16_t(5)));
    t->setAlignment(5, S::kDataRow);
    t->setAlignment(2u, 1u, 9);
    t->clearTableStyleOverrides(option);
    const bool table = option == 0 || option == 1, cells = option == 2;
    const ZaCellData* cell = t->content()->contentImpl()->getCell(2, 1);
    EXPECT_EQ(r->tableOverrideValues.isOverrided(15), !table);
    EXPECT_EQ(r->getCell(2, 1)->overrides.isOverrided(130), !cells);
    EXPECT_EQ((t->content()->getOverride(2, -1, 0) & 0x10) != 0, option == 3);
    EXPECT_EQ((cell->tableFormat.overrideFlags & 0x10) != 0, !cells);
    EXPECT_EQ(cell->tableFormat.alignment, 9);
  }
}

// Kinds of cells on both models, and a kind given to empty cells only.
TEST(ZaDbTableCellProps, CellTypes) {
  CellDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table(3, 3, {F::kCellStyleTitle, F::kCellStyleHeader});
  const ZaSmartPtr<ZaDbTableContent> c = t->content();
  EXPECT_EQ(t->cellType(2, 0), ZaDb::kTextCell);
  c->createContent(2, 1, -1);
  c->createContent(2, 1, -1);
  EXPECT_EQ(t->cellType(2, 1), ZaDb::kMultipleContentCell);
  c->deleteContent(2, 2);
  t->setCellType(2, 2, ZaDb::kBlockCell);
  EXPECT_EQ(c->contentType(2, 2, 0), std::uint32_t(ZaCellContent::kBlock));
  EXPECT_TRUE(c->getBlockTableRecordId(2, 2, 0).isNull());
  t->setTextString(1u, 0u, ZaString(L"kept"));
  t->setCellType(1, 0, ZaDb::kBlockCell);
  EXPECT_EQ(t->cellType(1, 0), ZaDb::kTextCell);
  EXPECT_EQ(t->rowType(0), 2);
  EXPECT_EQ(t->rowType(1), 4);
  EXPECT_EQ(t->rowType(2), 1);

  ZaDbTableImpl* r = impl(t);
  r->setCellType(2, 0, ZaDb::kBlockCell);
  EXPECT_TRUE(r->getCell(2, 0)->autoScale);
  EXPECT_EQ(r->cellType(2, 0), ZaDb::kBlockCell);
  EXPECT_EQ(r->cellType(9, 0), ZaDb::kUnknownCell);
  EXPECT_THROW(r->setCellType(2, 0, ZaDb::kMultipleContentCell), ZaError);
  EXPECT_THROW(r->setCellType(9, 0, ZaDb::kTextCell), ZaError);
}

// Quarter turns within 1e-10; anything else is 0 on the content and
// unknown on the legacy grid. "\U+" escapes become their characters.
TEST(ZaDbTableCellProps, TextRotationAndEscapes) {
  CellDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table(2, 2, {F::kCellStyleTitle});
  ZaDbTableImpl* r = impl(t);
  const struct {
    double angle;
    ZaDb::RotationAngle content, legacy;
  } cases[] = {{0.0, ZaDb::kDegrees000, ZaDb::kDegrees000},
               {1.5707963267948966, ZaDb::kDegrees090, ZaDb::kDegrees090},
               {-3.141592653589793, ZaDb::kDegrees180, ZaDb::kDegrees180},
               {4.71238898038469, ZaDb::kDegrees270, ZaDb::kDegrees270},
               {1.0, ZaDb::kDegrees000, ZaDb::kDegreesUnknown}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.angle);
    t->setRotation(1, 1, 0u, k.angle);
    r->getCell(1, 1)->rotation = k.angle;
    EXPECT_EQ(t->textRotation(1, 1), k.content);
    EXPECT_EQ(r->textRotation(1, 1), k.legacy);
  }
  t->setTextRotation(1, 0, ZaDb::kDegrees270);
  EXPECT_NEAR(t->content()->rotation(1, 0), 4.71238898038469, 1e-12);
  EXPECT_THROW(r->setTextRotation(1, 0, ZaDb::RotationAngle(4)), ZaError);

  t->setTextString(1u, 0u, ZaString(L"x\\U+0041y"));
  EXPECT_EQ(t->content()->getText(1, 0, 0), ZaString(L"xAy"));
  t->setTextString(1u, 0u, ZaString(L"\\u+0041"));
  EXPECT_EQ(t->content()->getText(1, 0, 0), ZaString(L"\\u+0041"));
}

// Cell properties the legacy cell holds itself, with the defaults of a
// missing cell or one of the other kind, and what a covered cell keeps.
TEST(ZaDbTableCellProps, LegacyCellHeldProperties) {
  CellDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table(3, 3, {F::kCellStyleTitle});
  ZaDbTableImpl* r = impl(t);
  EXPECT_DOUBLE_EQ(r->blockScale(1, 1), 1.0);
  EXPECT_DOUBLE_EQ(r->blockRotation(1, 1), 0.0);
  EXPECT_TRUE(r->isAutoScale(1, 1));
  EXPECT_TRUE(r->blockTableRecordId(1, 1).isNull());
  EXPECT_EQ(r->textString(9, 9), ZaString());
  EXPECT_THROW(r->setBlockScale(1, 1, 2.0), ZaError);
  EXPECT_THROW(r->setTextString(9, 0, L"x"), ZaError);
  r->getCell(2, 2)->mergedFlag = true;
  r->getCell(2, 2)->setText(L"before");
  EXPECT_NO_THROW(r->setTextString(2, 2, L"after"));
  EXPECT_EQ(r->textString(2, 2), ZaString(L"before"));

  r->getCell(1, 1)->attrDefs.append(ZaTableAttrDef{d.db->modelSpaceId(), 1, L"old"});
  r->getCell(1, 1)->cellType = ZaDb::kBlockCell;
  r->setBlockAttributeValue(1, 1, d.db->modelSpaceId(), L"new");
  ZaString text;
  r->getBlockAttributeValue(1, 1, d.db->modelSpaceId(), text);
  EXPECT_EQ(text, ZaString(L"new"));
  EXPECT_THROW(r->getBlockAttributeValue(1, 1, d.db->tablestyle(), text), ZaError);
  r->getCell(1, 1)->setText(L"value");
  r->deleteCellContent(1, 1);
  EXPECT_EQ(r->cellType(1, 1), ZaDb::kTextCell);
  EXPECT_TRUE(r->getCell(1, 1)->attrDefs.isEmpty());
  EXPECT_EQ(r->getCell(1, 1)->getText(), ZaString(L"value"));
}

// A block cell takes an entry for each attribute definition that is not
// constant, numbered from 1.
TEST(ZaDbTableCellProps, LegacyBlockCellTakesVariableAttributes) {
  CellDrawing d;
  ScopedRxClass<ZaDbText> text;
  ScopedRxClass<ZaDbAttributeDefinition> attdef;
  ZaSmartPtr<ZaDbTable> t = d.table(2, 2, {F::kCellStyleTitle});
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::createObject();
  block->setName(L"TAGS");
  {
    ZaSmartPtr<ZaDbBlockTable> blocks =
        ZaDbBlockTable::cast(d.db->getBlockTableId().safeOpenObject(ZaDb::kForWrite).get());
    blocks->add(block.get());
  }
  for (auto [tag, constant] : {std::pair{L"A", true}, std::pair{L"B", false}, std::pair{L"C", false}}) {
    ZaSmartPtr<ZaDbAttributeDefinition> def = ZaDbAttributeDefinition::createObject();
    def->setTag(tag);
    def->setTextString(ZaString(tag) + L"-text");
    def->setConstant(constant);
    block->appendZaDbEntity(def.get());
  }
  ZaDbTableImpl* r = impl(t);
  r->setCellType(1, 1, ZaDb::kBlockCell);
  r->setBlockTableRecordId(1, 1, block->objectId(), false);
  const ZaCell* cell = r->getCell(1, 1);
  ASSERT_EQ(cell->attrDefs.length(), 2u);
  EXPECT_EQ(cell->attrDefs[0].index, 1);
  EXPECT_EQ(cell->attrDefs[1].index, 2);
  EXPECT_EQ(cell->attrDefs[0].text, ZaString(L"B-text"));
  EXPECT_FALSE(cell->autoScale);
  EXPECT_THROW(r->setBlockTableRecordId(1, 1, ZaDbObjectId(), true), ZaError);
  EXPECT_THROW(r->setBlockTableRecordId(1, 0, block->objectId(), true), ZaError);  // a text cell
}

// Edge overrides of the legacy grid: stored where the value differs from
// the row kind's, the shared edge kept once and read from either side.
TEST(ZaDbTableCellProps, LegacyEdgesAreSharedAndClearedAtTheRowValue) {
  CellDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table(4, 3, {F::kCellStyleTitle, F::kCellStyleHeader});
  ZaDbTableImpl* r = impl(t);
  r->setGridColor(2, 1, 2, aci(1));  // the right edge, shared with (2, 2)
  EXPECT_TRUE(r->getCell(2, 1)->overrides.isOverrided(137));
  EXPECT_EQ(r->gridColor(2, 2, 8), aci(1));
  r->setGridLineWeight(2, 2, 8, ZaDb::kLnWt030);  // the same edge from the right
  EXPECT_TRUE(r->getCell(2, 1)->overrides.isOverrided(141));
  EXPECT_EQ(r->gridLineWeight(2, 1, 2), ZaDb::kLnWt030);

  r->setGridColor(3, 0, 0x5, aci(4));
  EXPECT_TRUE(r->getCell(3, 0)->overrides.isOverrided(136));
  EXPECT_TRUE(r->getCell(3, 0)->overrides.isOverrided(138));
  EXPECT_FALSE(r->getCell(3, 0)->overrides.isOverrided(137));
  EXPECT_FALSE(r->getCell(3, 0)->overrides.isOverrided(139));
  ZaDbTableStyle::RowType kind;
  const ZaDbTableStyle::GridLineType bottom = r->getGridLineType(3, 0, 4, kind);
  r->setGridColor(3, 0, 4, r->gridColor(bottom, kind));
  EXPECT_FALSE(r->getCell(3, 0)->overrides.isOverrided(138));

  r->setGridVisibility(1, 1, 4, ZaDb::kInvisible);
  EXPECT_EQ(r->gridVisibility(2, 1, 1), ZaDb::kInvisible);
  EXPECT_EQ(r->gridColor(9, 9, 1), ZaCmColor());
  EXPECT_EQ(r->gridLineWeight(9, 9, 1), ZaDb::kLnWtByBlock);
  EXPECT_THROW(r->setGridColor(9, 0, 1, aci(1)), ZaError);
}

// Legacy properties through the row kind: the cell's key only while it
// differs from the row's value.
TEST(ZaDbTableCellProps, LegacyCellKeysFollowTheRowKind) {
  CellDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table(3, 2, {F::kCellStyleTitle, F::kCellStyleHeader});
  ZaDbTableImpl* r = impl(t);
  const std::int32_t rowAlignment = r->alignmentOfRow(1);
  r->setAlignment(2, 0, rowAlignment == 9 ? 8 : 9);
  EXPECT_TRUE(r->getCell(2, 0)->overrides.isOverrided(130));
  EXPECT_NE(r->alignment(2, 0), rowAlignment);
  r->setAlignment(2, 0, rowAlignment);
  EXPECT_FALSE(r->getCell(2, 0)->overrides.isOverrided(130));
  EXPECT_EQ(r->getCell(2, 0)->overrideMask & 1u, 0u);
  r->setTextHeight(2, 1, r->textHeightOfRow(1) + 1e-12);
  EXPECT_FALSE(r->getCell(2, 1)->overrides.isOverrided(135));
  r->setContentColor(2, 1, aci(5));
  EXPECT_EQ(r->contentColor(2, 1), aci(5));
  EXPECT_EQ(r->contentColor(9, 9), r->contentColorOfRow(r->rowType(9)));
}

// Out of the grid the content refuses, and the public getters of the
// content raise its error rather than read past the grid.
TEST(ZaDbTableCellProps, HostileIndexesAreRefused) {
  CellDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table(2, 2, {F::kCellStyleTitle});
  for (std::uint32_t bad : {2u, 1000u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(t->alignment(bad, 0u), ZaError);
    EXPECT_THROW(t->setAlignment(0u, bad, 5), ZaError);
    EXPECT_THROW(t->setContentColor(bad, 0u, aci(1)), ZaError);
    EXPECT_THROW(t->gridColor(bad, 0u, ZaDb::kTopMask), ZaError);
    EXPECT_THROW(t->setGridColor(0u, bad, ZaDb::kTopMask, aci(1)), ZaError);
    EXPECT_THROW(t->setTextString(bad, 0u, ZaString(L"x")), ZaError);
    EXPECT_EQ(t->rowType(bad), 0);
  }
}
}  // namespace zatest_ZaDbTableCellPropsTest
