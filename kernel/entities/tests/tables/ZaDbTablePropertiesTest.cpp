// The table-wide properties: resizing the table, moving it to another
// table style and the setters that reach every row of a kind.
#include <gtest/gtest.h>

#include <array>

#include "TableTestRuntime.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/fields/ZaValue.h"
#include "entities/tables/ZaDbTable.h"
#include "entities/tables/ZaDbTableGeometry.h"

namespace zatest_ZaDbTablePropertiesTest {
namespace F = ZaDbFileLiterals;

using PropertyDrawing = TableTestDrawing;

// Resizing keeps the cells that stay, copies the last row's and column's
// sizes into new ones, drops merges beyond the grid and refuses 0.
TEST(ZaDbTableProperties, ResizingTheTable) {
  PropertyDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table(3, 2, {F::kCellStyleTitle, F::kCellStyleHeader});
  ZaSmartPtr<ZaDbTableContent> c = t->content();
  c->setRowHeight(2, 1.5);
  c->setColumnWidth(1, 3.0);
  c->setText(2, 1, 0, L"kept");
  c->contentImpl()->merge(ZaCellRange{0, 0, 0, 1});
  c->contentImpl()->merge(ZaCellRange{1, 0, 2, 0});

  t->setNumRows(5);
  EXPECT_EQ(t->numRows(), 5u);
  EXPECT_EQ(c->contentImpl()->rows(), 5);
  EXPECT_DOUBLE_EQ(c->rowHeight(4), 1.5);
  EXPECT_EQ(c->cellStyle(4, -1), ZaString(F::kCellStyleData));
  EXPECT_EQ(c->getText(2, 1, 0), ZaString(L"kept"));
  EXPECT_EQ(c->contentImpl()->getRow(4)->cells.length(), 2u);

  t->setNumColumns(4);
  EXPECT_EQ(t->numColumns(), 4u);
  EXPECT_DOUBLE_EQ(c->columnWidth(3), 3.0);
  for (int r = 0; r < 5; ++r) EXPECT_EQ(c->contentImpl()->getRow(r)->cells.length(), 4u);

  t->setSize(2, 1);
  EXPECT_EQ(t->numRows(), 2u);
  EXPECT_EQ(t->numColumns(), 1u);
  EXPECT_TRUE(c->contentImpl()->mergedRanges.isEmpty());
  EXPECT_DOUBLE_EQ(t->content()->columnWidth(0), 2.0);

  for (auto resize : {+[](ZaDbTable* x) { x->setNumRows(0); }, +[](ZaDbTable* x) { x->setNumColumns(0); },
                      +[](ZaDbTable* x) { x->setSize(1u << 10, 1u << 10); }})
    EXPECT_THROW(resize(t.get()), ZaError);
  EXPECT_EQ(t->numRows(), 2u);
}

// The new style goes to the content and takes the table among its
// reactors; the old one lets it go. An id that is not valid is refused.
TEST(ZaDbTableProperties, MovingToAnotherTableStyle) {
  PropertyDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table(2, 2, {F::kCellStyleTitle});
  const ZaDbObjectId first = d.db->tablestyle();
  t->setTableStyle(first);
  ZaDbObjectId second;
  {
    ZaSmartPtr<ZaDbTableStyle> style = ZaDbTableStyle::createObject();
    ZaSmartPtr<ZaDbObject> dict = d.db->getTableStyleDictionaryId().safeOpenObject(ZaDb::kForWrite);
    d.db->addZaDbObject(style.get(), dict->objectId());
    second = ZaDbDictionary::cast(dict.get())->setAt(L"Second", style.get());
  }
  t->setTableStyle(second);
  EXPECT_EQ(t->tableStyle(), second);
  EXPECT_EQ(t->content()->tableStyleId(), second);
  auto holds = [&](const ZaDbObjectId& id) {
    ZaSmartPtr<ZaDbObject> s = id.safeOpenObject(ZaDb::kForRead);
    for (const ZaDbObjectId& r : s->getPersistentReactors())
      if (r == t->objectId()) return true;
    return false;
  };
  EXPECT_TRUE(holds(second));
  EXPECT_FALSE(holds(first));
  EXPECT_THROW(t->setTableStyle(ZaDbObjectId()), ZaError);
  EXPECT_EQ(t->tableStyle(), second);
}

// Each kind reaches its rows only: the title row, the header row, and every
// "_DATA" row, passing over rows of another style between them.
TEST(ZaDbTableProperties, RowKindSettersReachTheirRows) {
  PropertyDrawing d;
  ZaSmartPtr<ZaDbTable> t =
      d.table(5, 2, {F::kCellStyleTitle, F::kCellStyleHeader, F::kCellStyleData, F::kCellStyleHeader});
  const ZaSmartPtr<ZaDbTableContent> c = t->content();
  struct Case {
    std::uint32_t kinds;
    std::array<bool, 5> reached;
  };
  const Case cases[] = {{2, {true, false, false, false, false}},
                        {4, {false, true, false, false, false}},
                        {1, {false, false, true, false, true}},
                        {7, {true, true, true, false, true}},
                        {8, {false, false, false, false, false}}};
  double h = 0.5;
  for (const Case& k : cases) {
    h += 0.25;
    std::array<double, 5> before{};
    for (int r = 0; r < 5; ++r) before[std::size_t(r)] = c->textHeight(r, -1);
    t->setTextHeight(h, k.kinds);
    t->setAlignment(int(k.kinds % 9) + 1, k.kinds);
    for (int r = 0; r < 5; ++r) {
      SCOPED_TRACE(testing::Message() << "kinds " << k.kinds << " row " << r);
      EXPECT_DOUBLE_EQ(c->textHeight(r, -1), k.reached[std::size_t(r)] ? h : before[std::size_t(r)]);
    }
  }
  EXPECT_DOUBLE_EQ(t->textHeight(1), 1.5);
  EXPECT_EQ(t->alignment(4), 8);
}

// Colours, background, text style and lineweights, read back through the
// row-kind getters; a grid line type outside the set keeps its weight.
TEST(ZaDbTableProperties, RowFormatsReadBackByKind) {
  PropertyDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table(3, 2, {F::kCellStyleTitle, F::kCellStyleHeader});
  ZaCmColor red;
  red.setColorIndex(1);
  t->setContentColor(red, 2 | 1);
  EXPECT_EQ(t->contentColor(2), red);
  EXPECT_EQ(t->contentColor(1), red);
  EXPECT_NE(t->contentColor(4), red);

  t->setBackgroundColor(red, 4);
  EXPECT_EQ(t->backgroundColor(4), red);
  EXPECT_FALSE(t->isBackgroundColorNone(4));
  t->setBackgroundColorNone(false, 4);
  EXPECT_EQ(t->backgroundColor(4), red);
  t->setBackgroundColorNone(true, 4);
  EXPECT_TRUE(t->isBackgroundColorNone(4));

  const ZaDbObjectId standard = d.db->getTextStyleStandardId();
  t->setTextStyle(standard, 7);
  for (int kind : {1, 2, 4}) EXPECT_EQ(t->textStyle(kind), standard);

  const std::int32_t inside = t->gridLineWeight(2, 1);
  t->setGridLineWeight(50, 1 | 4, 1);
  EXPECT_EQ(t->gridLineWeight(1, 1), 50);
  EXPECT_EQ(t->gridLineWeight(4, 1), 50);
  EXPECT_EQ(t->gridLineWeight(2, 1), inside);
  EXPECT_NE(t->gridLineWeight(1, 2), 50);
}
}  // namespace zatest_ZaDbTablePropertiesTest
