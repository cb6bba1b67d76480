// The cells of a table and their contents by index: emptiness, typed
// text, formulas, the open state each operation needs, which operations
// empty the layout caches, and indexes the content does not hold.
#include <gtest/gtest.h>

#include "TableTestRuntime.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/objects/ZaDbFieldList.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/fields/ZaDbField.h"
#include "entities/fields/ZaFieldValue.h"
#include "entities/fields/ZaValue.h"
#include "entities/tables/ZaDbTable.h"
#include "entities/tables/ZaDbTableGeometry.h"

namespace zatest_ZaDbTableContentCellsTest {
namespace F = ZaDbFileLiterals;
using S = ZaDbTableStyle;

struct CellsDrawing {
  TableTestRuntime rt;
  ScopedRxClass<ZaFieldValue> fieldValue;
  ScopedRxClass<ZaDbField> field;
  ScopedRxClass<ZaDbFieldList> fieldList;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();

  CellsDrawing() { db->initialize(); }

  /// A 3 x 3 table (title, header, data) in model space whose cells hold
  /// no content.
  ZaSmartPtr<ZaDbTable> table() {
    ZaSmartPtr<ZaDbTable> t = ZaDbTable::createObject();
    ZaDbTableImpl* r = ZaDbTableImpl::getImpl(t.get());
    r->numRows = r->numColumns = 3;
    r->rowHeights.resize(3, 1.0);
    r->columnWidths.resize(3, 2.0);
    r->cells.resize(3);
    for (ZaArray<ZaCell>& row : r->cells) row.resize(3);
    r->tableStyleId = db->tablestyle();
    r->makeContent(t.get());
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    space->appendZaDbEntity(t.get());
    const ZaSmartPtr<ZaDbTableContent> c = t->content();
    int i = 0;
    for (const wchar_t* s : {F::kCellStyleTitle, F::kCellStyleHeader, F::kCellStyleData}) c->setCellStyle(i++, -1, s);
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) c->deleteContent(row, col);
    return t;
  }
};

ZaSmartPtr<ZaDbTable> reopen(ZaSmartPtr<ZaDbTable>& t, ZaDb::OpenMode mode) {
  const ZaDbObjectId id = t->objectId();
  t = nullptr;
  return ZaDbTable::cast(id.safeOpenObject(mode).get());
}

TEST(ZaDbTableContentCells, EmptyCells) {
  CellsDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table();
  EXPECT_TRUE(t->isEmpty(1, 1));
  t->createContent(1, 1, -1);
  EXPECT_TRUE(t->isEmpty(1, 1));  // a value content without text
  t->setTextString(1, 1, 0u, L"x");
  EXPECT_FALSE(t->isEmpty(1, 1));
  t->createContent(2, 2, -1);
  t->content()->contentImpl()->getCell(2, 2)->contents[0].contentType = ZaCellContent::kBlock;
  EXPECT_TRUE(t->isEmpty(2, 2));  // a block content of no block
  t->content()->contentImpl()->getCell(2, 2)->contents[0].objectId = d.db->modelSpaceId();
  EXPECT_FALSE(t->isEmpty(2, 2));
}

// Typed text on one content: a typed cell takes only text of its type, an
// untyped one never reads "1.5" as an integer; without the option the text
// is stored as it stands.
TEST(ZaDbTableContentCells, TypedTextOnAContent) {
  CellsDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table();
  t->setValue(2, 0, 0u, ZaValue(2.5));
  t->setValue(2, 0, 0u, ZaString(L"abc"), 4);
  EXPECT_DOUBLE_EQ(double(t->value(2, 0, 0u)), 2.5);
  t->setValue(2, 1, 0u, ZaString(L"1.5"), 4);
  EXPECT_EQ(t->value(2, 1, 0u).dataType(), ZaValue::kDouble);
  t->setValue(2, 2, 0u, ZaString(L"-12"), 4);
  EXPECT_EQ(t->value(2, 2, 0u).dataType(), ZaValue::kLong);
  t->setValue(1, 2, 0u, ZaString(L"-12"), 0);
  EXPECT_EQ(t->value(1, 2, 0u).dataType(), ZaValue::kString);
  EXPECT_EQ(t->textString(1, 2, 0u), ZaString(L"-12"));
}

// A formula in a cell without contents goes into content 0 whatever the
// index, and its field belongs to the table.
TEST(ZaDbTableContentCells, FormulaMakesContentZero) {
  CellsDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table();
  t->setFormula(2, 1, 5u, L"=1+2");
  ASSERT_EQ(t->numContents(2, 1), 1u);
  EXPECT_TRUE(t->hasFormula(2, 1, 0u));
  ZaSmartPtr<ZaDbObject> field = t->content()->getField(2, 1, 0, ZaDb::kForRead);
  ASSERT_TRUE(field);
  EXPECT_EQ(field->ownerId(), t->objectId());
}

// Zero rows or columns are refused before the open state; merge-all needs
// only read access; grid, colour, custom data and tool tip setters keep
// the layout caches, the others empty them.
TEST(ZaDbTableContentCells, OpenStateAndCaches) {
  CellsDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table();
  ZaSmartPtr<ZaDbTable> read = reopen(t, ZaDb::kForRead);
  for (auto size : {std::pair{0u, 5u}, std::pair{5u, 0u}}) {
    try {
      read->setSize(size.first, size.second);
      ADD_FAILURE() << "no error";
    } catch (const ZaError& e) {
      EXPECT_EQ(e.code(), eInvalidInput);
    }
  }
  EXPECT_THROW(read->setTextString(1, 1, 0u, L"x"), ZaError);
  EXPECT_NO_THROW(read->enableMergeAll(1, 1, true));
  EXPECT_TRUE(read->isMergeAllEnabled(1, 1));

  t = reopen(read, ZaDb::kForWrite);
  ZaDbTableImpl* r = ZaDbTableImpl::getImpl(t.get());
  ZaGePoint3dArray corners;
  corners.resize(4);
  ZaCmColor red;
  red.setColorIndex(1);
  const struct {
    const char* name;
    void (*op)(ZaDbTable*, const ZaCmColor&);
    bool clears;
  } cases[] = {
      {"grid colour", [](ZaDbTable* x, const ZaCmColor& c) { x->setGridColor(1, 1, S::kTop, c); }, false},
      {"content colour", [](ZaDbTable* x, const ZaCmColor& c) { x->setContentColor(1, 1, 0u, c); }, false},
      {"tool tip", [](ZaDbTable* x, const ZaCmColor&) { x->setToolTip(1, 1, L"tip"); }, false},
      {"custom data", [](ZaDbTable* x, const ZaCmColor&) { x->setCustomData(1, 1, 7); }, false},
      {"merge all", [](ZaDbTable* x, const ZaCmColor&) { x->enableMergeAll(1, 1, false); }, false},
      {"text height", [](ZaDbTable* x, const ZaCmColor&) { x->setTextHeight(1, 1, 0u, 0.5); }, true},
      {"text", [](ZaDbTable* x, const ZaCmColor&) { x->setTextString(1, 1, 0u, L"y"); }, true},
      {"margin", [](ZaDbTable* x, const ZaCmColor&) { x->setMargin(1, 1, 1 | 4, 0.2); }, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    r->extentsCache.setData(4, 0, corners);
    k.op(t.get(), red);
    EXPECT_EQ(r->extentsCache.items.count(4) == 0, k.clears);
  }
  EXPECT_EQ(t->gridColor(1, 1, S::kTop), red);
  EXPECT_EQ(t->getToolTip(1, 1), ZaString(L"tip"));
  EXPECT_EQ(t->getCustomData(1, 1), 7);
  EXPECT_DOUBLE_EQ(t->margin(1, 1, 4), 0.2);
  EXPECT_DOUBLE_EQ(t->textHeight(1, 1, 0u), 0.5);
}

// Rows, columns and contents the content lacks are refused by it, or
// read as nothing.
TEST(ZaDbTableContentCells, HostileIndexesAreRefused) {
  CellsDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table();
  t->setTextString(1, 1, 0u, L"x");
  for (int bad : {3, 1000, -7}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(t->textString(bad, 0, 0u), ZaString());
    EXPECT_THROW(t->setTextString(0, bad, 0u, L"x"), ZaError);
    EXPECT_THROW(t->setValue(bad, bad, 0u, ZaValue(1)), ZaError);
    EXPECT_THROW(t->setTextHeight(bad, 0, 0u, 1.0), ZaError);
    EXPECT_THROW(t->setGridColor(0, bad, S::kTop, ZaCmColor()), ZaError);
    EXPECT_THROW(t->numContents(bad, 0), ZaError);
  }
  EXPECT_EQ(t->textString(1, 1, 9u), ZaString());
  EXPECT_NO_THROW(t->deleteContent(1, 1, 9u));
  EXPECT_THROW(t->setTextHeight(1, 1, 9u, 1.0), ZaError);
  EXPECT_EQ(t->textString(1, 1, 0u), ZaString(L"x"));
}

// A range's visibility reaches all four edges of every cell, its colour
// only the lines named: here the outer left line and the inside vertical
// ones. A range beyond the grid is refused.
TEST(ZaDbTableContentCells, GridPropertyOfARange) {
  CellsDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table();
  ZaGridProperty p;
  p.propertyMask = 0x10 | 0x8;
  p.visibility = 1;
  p.color.setColorIndex(2);
  t->setGridProperty(ZaCellRange{1, 0, 2, 1}, S::GridLineType(8 | 16), p);
  const ZaDbTableContentImpl* c = t->content()->contentImpl();
  for (int r = 1; r <= 2; ++r)
    for (int col = 0; col <= 1; ++col)
      for (std::int32_t type : {1, 4, 8, 32}) {
        SCOPED_TRACE(testing::Message() << r << "," << col << " type " << type);
        const ZaTableGridLine* line = const_cast<ZaDbTableContentImpl*>(c)->getGridLine(r, col, type);
        EXPECT_EQ(line->visibility, 1);
        const bool coloured = type == 8 || (type == 32 && col == 0);
        EXPECT_EQ((line->overrideFlags & 0x8) != 0, coloured);
      }
  EXPECT_THROW(t->setGridProperty(ZaCellRange{1, 0, 3, 1}, S::kTop, p), ZaError);
  EXPECT_THROW(t->setGridProperty(ZaCellRange{2, 0, 1, 1}, S::kTop, p), ZaError);
  EXPECT_THROW(t->setGridProperty(ZaCellRange{-1, -1, -1, -1}, S::kTop, p), ZaError);
}

// The table's own rotation is the block reference's.
TEST(ZaDbTableContentCells, TheTablesOwnRotation) {
  CellsDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table();
  t->setRotation(0.5);
  EXPECT_DOUBLE_EQ(t->rotation(), 0.5);
}
// The table answers its content's line checks and inserts lines that
// take another line's formats: two rows inherited from the header go in
// at row 1 (the legacy grid follows when the table closes).
TEST(ZaDbTableContentCells, LinesCheckedAndInsertedWithInheritedFormats) {
  CellsDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table();
  EXPECT_TRUE(t->canInsert(1, true));
  EXPECT_TRUE(t->canDelete(1, 1, false));
  t->content()->setTextHeight(1, -1, 0.75);
  EXPECT_EQ(t->insertRowsAndInherit(1, 1, 2), 1);
  EXPECT_EQ(t->content()->numRows(), 5);
  EXPECT_DOUBLE_EQ(t->content()->textHeight(2, -1), 0.75);
  EXPECT_EQ(t->insertColumnsAndInherit(3, 2, 1), 3);
  EXPECT_EQ(t->content()->numColumns(), 4);
}
}  // namespace zatest_ZaDbTableContentCellsTest
