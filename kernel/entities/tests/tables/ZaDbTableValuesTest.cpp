// Cell values, typed text, data types and formats, the merge queries by
// cell and the break settings of a table, on the content and on the
// legacy grid.
#include <gtest/gtest.h>

#include "TableTestRuntime.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/fields/ZaValue.h"
#include "entities/tables/ZaDbTable.h"
#include "entities/tables/ZaDbTableGeometry.h"

namespace zatest_ZaDbTableValuesTest {
namespace F = ZaDbFileLiterals;
using S = ZaDbTableStyle;

struct ValueDrawing {
  TableTestRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();

  ValueDrawing() { db->initialize(); }

  /// A 4 x 3 table of empty cells (title, header, two data rows) in model
  /// space; the cells hold no content.
  ZaSmartPtr<ZaDbTable> table() {
    ZaSmartPtr<ZaDbTable> t = ZaDbTable::createObject();
    ZaDbTableImpl* r = ZaDbTableImpl::getImpl(t.get());
    r->numRows = 4;
    r->numColumns = 3;
    r->rowHeights.resize(4, 1.0);
    r->columnWidths.resize(3, 2.0);
    r->cells.resize(4);
    for (ZaArray<ZaCell>& row : r->cells) row.resize(3);
    r->tableStyleId = db->tablestyle();
    r->makeContent(t.get());
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    space->appendZaDbEntity(t.get());
    const ZaSmartPtr<ZaDbTableContent> c = t->content();
    int i = 0;
    for (const wchar_t* s : {F::kCellStyleTitle, F::kCellStyleHeader, F::kCellStyleData, F::kCellStyleData})
      c->setCellStyle(i++, -1, s);
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 3; ++col) c->deleteContent(row, col);
    return t;
  }
};

// Typed text (parse option 4): into a cell without a data type the first
// type of the order that takes it, into a typed cell only its own type;
// without the option the text is stored as it stands.
TEST(ZaDbTableValues, TypedTextTakesTheCellsTypeOrTheFirstThatFits) {
  ValueDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table();
  const struct {
    const char* name;
    const wchar_t* text;
    std::int32_t option;
    ZaValue::DataType want;
  } cases[] = {
      {"signs and digits", L"123", 4, ZaValue::kLong},
      {"negative", L"-12", 4, ZaValue::kLong},
      {"a decimal point is no integer", L"1.5", 4, ZaValue::kDouble},
      {"as text", L"123", 0, ZaValue::kString},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    t->resetValue(2, 0);
    t->setValue(2u, 0u, ZaString(k.text), k.option);
    EXPECT_EQ(t->value(2u, 0u).dataType(), k.want);
  }
  // A letter keeps the text from being tried as an integer.
  t->resetValue(2, 0);
  t->setValue(2u, 0u, ZaString(L"12a"), 4);
  EXPECT_NE(t->value(2u, 0u).dataType(), ZaValue::kLong);
  // A real number takes a number, and nothing else.
  t->resetValue(2, 1);
  t->setValue(2u, 1u, ZaValue(2.5));
  t->setValue(2u, 1u, ZaString(L"abc"), 4);
  EXPECT_EQ(t->value(2u, 1u).dataType(), ZaValue::kDouble);
  EXPECT_DOUBLE_EQ(double(t->value(2u, 1u)), 2.5);
  t->setValue(2u, 1u, ZaString(L"7"), 4);
  EXPECT_DOUBLE_EQ(double(t->value(2u, 1u)), 7.0);
}

// Values and formats of a cell, and its last content removed by a reset.
TEST(ZaDbTableValues, ValuesAndFormatsOfACell) {
  ValueDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table();
  t->setValue(3u, 2u, ZaValue(5));
  EXPECT_EQ(int(t->value(3u, 2u)), 5);
  t->setFormat(3u, 2u, L"%lu2%pr2");
  EXPECT_EQ(t->format(3u, 2u), ZaString(L"%lu2%pr2"));
  ZaValue::DataType type = ZaValue::kUnknown;
  ZaValue::UnitType unit = ZaValue::kAngle;
  t->setDataType(3u, 2u, ZaValue::kDouble, ZaValue::kDistance);
  t->getDataType(3u, 2u, type, unit);
  EXPECT_EQ(type, ZaValue::kDouble);
  EXPECT_EQ(unit, ZaValue::kDistance);
  t->createContent(3, 2, -1);
  EXPECT_EQ(t->numContents(3, 2), 2u);
  t->resetValue(3u, 2u);
  EXPECT_EQ(t->numContents(3, 2), 1u);
  // Converted to the data type set.
  EXPECT_DOUBLE_EQ(double(t->value(3u, 2u)), 5.0);

  // The table-wide forms by row kind answer nothing and change nothing.
  type = ZaValue::kOpaque;
  unit = ZaValue::kArea;
  t->getDataType(type, unit, S::kDataRow);
  EXPECT_EQ(type, ZaValue::kOpaque);
  EXPECT_EQ(unit, ZaValue::kArea);
  t->setFormat(ZaString(L"%lu6"));
  EXPECT_EQ(t->format(S::kDataRow), ZaString());
}

// The legacy twins: the value's type as the cell's key 148, the row
// kind's format where the cell has none, the defaults of a missing cell.
TEST(ZaDbTableValues, LegacyValuesAndFormats) {
  ValueDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table();
  ZaDbTableImpl* r = ZaDbTableImpl::getImpl(t.get());
  r->setValue(2, 1, ZaValue(2.5));
  ZaTableVariant v;
  ASSERT_TRUE(r->getCell(2, 1)->overrides.getValue(148, v));
  EXPECT_EQ(v.as<std::int16_t>(), std::optional<std::int16_t>(ZaValue::kDouble));
  r->setValue(2, 2, ZaString(L"12"), 4);
  EXPECT_EQ(r->value(2, 2).dataType(), ZaValue::kString);
  EXPECT_EQ(r->value(9, 9).dataType(), ZaValue::kUnknown);

  ZaFormatData data;
  data.dataType = ZaValue::kLong;
  data.unitType = ZaValue::kCurrency;
  data.format = L"%lu2";
  r->tableOverrideValues.setValue(26, ZaTableVariant(data));
  EXPECT_EQ(r->format(2, 0), ZaString(L"%lu2"));
  r->setFormat(2, 0, L"%pr3");
  EXPECT_EQ(r->format(2, 0), ZaString(L"%pr3"));
  ZaValue::DataType type = ZaValue::kUnknown;
  ZaValue::UnitType unit = ZaValue::kUnitless;
  r->getDataType(type, unit, S::kDataRow);
  EXPECT_EQ(type, ZaValue::kLong);
  EXPECT_EQ(unit, ZaValue::kCurrency);
  r->resetValue(2, 1);
  EXPECT_FALSE(r->value(2, 1).isValid());
  EXPECT_EQ(r->format(9, 9), ZaString());
  EXPECT_EQ(r->mergedHeight(9, 9), 0u);
  EXPECT_FALSE(r->mergedFlag(9, 9));
}

// A cell a merge covers is 0 high and wide and flagged; its top-left cell
// spans the merge; a cell outside every merge spans itself.
TEST(ZaDbTableValues, MergeQueriesByCell) {
  ValueDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table();
  t->content()->contentImpl()->merge(ZaCellRange{1, 0, 3, 1});
  const struct {
    std::uint32_t row, column, height, width;
    bool flag;
  } cases[] = {{1, 0, 3, 2, false}, {2, 1, 0, 0, true}, {1, 1, 0, 0, true}, {0, 2, 1, 1, false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.row << "," << k.column);
    EXPECT_EQ(t->mergedHeight(k.row, k.column), k.height);
    EXPECT_EQ(t->mergedWidth(k.row, k.column), k.width);
    EXPECT_EQ(t->mergedFlag(k.row, k.column), k.flag);
  }
}

// The break settings: one bit for breaking, entries grown on demand, and
// a negative spacing refused before the open state is looked at.
TEST(ZaDbTableValues, BreakSettings) {
  ValueDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table();
  t->setBreakOption(9);
  t->enableBreak(false);
  EXPECT_EQ(t->breakOption(), 8);
  EXPECT_FALSE(t->isBreakEnabled());
  t->enableBreak(true);
  EXPECT_EQ(t->breakOption(), 9);
  t->setBreakFlowDirection(ZaDb::kTableBreakFlowLeft);
  EXPECT_EQ(t->breakFlowDirection(), ZaDb::kTableBreakFlowLeft);

  t->setBreakHeight(0, 5.0);
  t->setBreakHeight(3, 7.0);
  const ZaArray<ZaBreakHeight>& h = t->breakData().breakHeights;
  ASSERT_EQ(h.length(), 4u);
  EXPECT_DOUBLE_EQ(h[1].height, ZaBreakHeight().height);
  EXPECT_EQ(h[2].flags, ZaBreakHeight().flags);
  EXPECT_DOUBLE_EQ(t->breakHeight(3), 7.0);
  EXPECT_DOUBLE_EQ(t->breakHeight(5), 0.0);
  t->setBreakOffset(1, ZaGeVector3d(1, 2, 0));
  EXPECT_EQ(t->breakOffset(1), ZaGeVector3d(1, 2, 0));
  EXPECT_EQ(h[1].flags & 1, 1);
  EXPECT_EQ(t->breakOffset(5), ZaGeVector3d(0, 0, 0));

  t->setBreakSpacing(0.5);
  EXPECT_THROW(t->setBreakSpacing(-0.1), ZaError);
  EXPECT_DOUBLE_EQ(t->breakSpacing(), 0.5);
  const ZaDbObjectId id = t->objectId();
  t = nullptr;
  ZaSmartPtr<ZaDbTable> read = ZaDbTable::cast(id.safeOpenObject(ZaDb::kForRead).get());
  try {
    read->setBreakSpacing(-1.0);
    ADD_FAILURE() << "no error";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eInvalidInput);
  }
}
}  // namespace zatest_ZaDbTableValuesTest
