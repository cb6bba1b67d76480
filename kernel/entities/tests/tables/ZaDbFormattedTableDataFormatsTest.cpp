// The formats of a table content as they apply: the levels a property is
// looked up at, the table style's cell styles behind them, the defaults
// without a table style, and the lines on both sides of an edge.
#include <gtest/gtest.h>

#include "DxfEntityTestSupport.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbTableStyle.h"
#include "entities/fields/ZaValue.h"
#include "entities/tables/ZaDbTableContent.h"
#include "runtime/rx/ZaError.h"

namespace zatest_ZaDbFormattedTableDataFormatsTest {

struct FormatsRuntime : DxfEntityRuntime {
  ScopedRxClass<ZaValue> value;
  ScopedRxClass<ZaDbLinkedData> linkedData;
  ScopedRxClass<ZaDbLinkedTableData> tableData;
  ScopedRxClass<ZaDbFormattedTableData> formatted;
  ScopedRxClass<ZaDbTableContent> content;
  ScopedRxClass<ZaDbTableStyle> tableStyle;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  FormatsRuntime() { db->initialize(); }

  ZaSmartPtr<ZaDbTableStyle> style(ZaDb::OpenMode mode = ZaDb::kForWrite) {
    return ZaDbTableStyle::cast(db->tablestyle().openObject(mode).get());
  }
  ZaCellStyle& cellStyle(ZaDbTableStyle* s, const wchar_t* name) {
    for (ZaCellStyle& c : s->styleImpl()->cellStyles)
      if (c.name == ZaString(name)) return c;
    throw ZaError(eKeyNotFound);
  }
};

/// Rows "_TITLE", "_DATA", "_DATA" of two columns, one content a cell.
ZaSmartPtr<ZaDbTableContent> grid(const ZaDbObjectId& style) {
  ZaSmartPtr<ZaDbTableContent> c = ZaDbTableContent::createObject();
  ZaDbTableContentImpl* r = c->contentImpl();
  r->columnArray.setLogicalLength(2);
  r->rowArray.setLogicalLength(3);
  for (ZaRowData& row : r->rowArray) {
    row.cells.setLogicalLength(2);
    for (ZaCellData& cell : row.cells) cell.contents.setLogicalLength(1);
  }
  r->tableStyleId = style;
  if (style.isNull()) return c;
  r->setCellStyle(0, -1, L"_TITLE");
  r->setCellStyle(1, -1, L"_DATA");
  r->setCellStyle(2, -1, L"_DATA");
  return c;
}

template <typename F>
ZaResult errorOf(F f) {
  try {
    f();
  } catch (const ZaError& e) {
    return e.code();
  }
  return eOk;
}

TEST(ZaDbFormattedTableDataFormats, WithoutATableStyleTheDefaultsApply) {
  FormatsRuntime rt;
  ZaSmartPtr<ZaDbTableContent> c = grid(ZaDbObjectId());
  EXPECT_EQ(c->rotation(1, 1), 0.0);
  EXPECT_EQ(c->textHeight(1, 1), 0.18);
  EXPECT_EQ(c->contentColor(1, 1).colorMethod(), ZaCmEntityColor::kByBlock);
  EXPECT_EQ(c->alignment(1, 1), 1);
  EXPECT_EQ(c->backgroundColor(1, 1).colorMethod(), ZaCmEntityColor::kNone);
  EXPECT_EQ(c->margin(1, 1, 2), 0.06);
  EXPECT_EQ(c->flowDirection(), 0);
  EXPECT_EQ(c->gridLineStyle(1, 1, 1), 1);
  EXPECT_EQ(c->gridVisibility(1, 1, 8), 0);
  EXPECT_EQ(c->gridLineWeight(1, 1, 4), -2);
  EXPECT_EQ(c->gridColor(1, 1, 32).colorMethod(), ZaCmEntityColor::kByBlock);
  EXPECT_EQ(c->gridDoubleLineSpacing(1, 1, 1), 0.045);
  // Missing records.
  EXPECT_EQ(errorOf([&] { c->rotation(5, 0); }), eInvalidInput);
  EXPECT_EQ(errorOf([&] { c->alignment(0, 7); }), eInvalidInput);
  EXPECT_EQ(errorOf([&] { c->backgroundColor(9, 9); }), eIsWriteProtected);
  EXPECT_EQ(errorOf([&] { c->gridColor(9, 0, 1); }), eInvalidInput);
  EXPECT_TRUE(c->textStyle(9, 9).isNull());
  EXPECT_FALSE(c->isAutoScale(9, 9));
  EXPECT_EQ(c->contentLayout(9, 9), 1);
  EXPECT_EQ(c->getOverride(9, 9, 0), 0);
}

// Rotation, text height, colours, alignment: a content over its cell, a
// row over a column, and a cell with a style of its own sees neither.
TEST(ZaDbFormattedTableDataFormats, LevelsAreLookedUpNearestFirst) {
  FormatsRuntime rt;
  {
    ZaSmartPtr<ZaDbTableStyle> s = rt.style();
    rt.cellStyle(s.get(), L"_DATA").rotation = 0.5;
    rt.cellStyle(s.get(), L"_DATA").alignment = 5;
    rt.cellStyle(s.get(), L"_TITLE").textHeight = 0.4;
  }
  ZaSmartPtr<ZaDbTableContent> c = grid(rt.db->tablestyle());
  ZaDbTableContentImpl* r = c->contentImpl();
  // The row and the column both set a rotation; the row wins.
  r->rowArray[1].tableFormat.rotation = 0.25;
  r->rowArray[1].tableFormat.propertyFlags |= 0x4;
  r->columnArray[1].tableFormat.rotation = 0.75;
  r->columnArray[1].tableFormat.propertyFlags |= 0x4;
  EXPECT_EQ(c->rotation(1, 1), 0.25);
  EXPECT_EQ(c->rotation(2, 1), 0.75);
  EXPECT_EQ(c->rotation(2, 0), 0.5);
  // A column unset gives its own value; a row unset its cell style's.
  EXPECT_EQ(c->rotation(-1, 0), 0.0);
  EXPECT_EQ(c->rotation(2, -1), 0.5);
  EXPECT_EQ(c->textHeight(0, -1), 0.4);
  // A cell with its own style keeps to the style.
  r->rowArray[1].cells[1].cellStyleId = r->rowArray[0].cellStyleId;
  EXPECT_EQ(c->rotation(1, 1), 0.0);
  EXPECT_EQ(c->textHeight(1, 1), 0.4);
  // The content's colour over the cell's.
  ZaCellData& cell = r->rowArray[2].cells[0];
  cell.tableFormat.contentColor = ZaCmColor(ZaCmEntityColor::kByLayer);
  cell.tableFormat.propertyFlags |= 0x20;
  EXPECT_EQ(c->contentColor(2, 0).colorMethod(), ZaCmEntityColor::kByLayer);
  cell.contents[0].contentFormat.contentColor.setColorIndex(3);
  cell.contents[0].contentFormat.overrideFlags |= 0x20;
  EXPECT_EQ(c->contentColor(2, 0).colorIndex(), 3);
  // Alignment ignores contents and sees a row only through its overrides.
  EXPECT_EQ(c->alignment(2, 0), 5);
  r->rowArray[2].tableFormat.alignment = 9;
  r->rowArray[2].tableFormat.propertyFlags |= 0x10;
  EXPECT_EQ(c->alignment(2, 0), 5);
  r->rowArray[2].tableFormat.overrideFlags |= 0x10;
  EXPECT_EQ(c->alignment(2, 0), 9);
  // Margins: a column's is not seen, the table's is, ahead of the row's.
  r->columnArray[0].tableFormat.margins[1] = 1.0;
  r->columnArray[0].tableFormat.overrideFlags |= 0x400;
  EXPECT_NE(c->margin(2, 0, 2), 1.0);
  r->rowArray[2].tableFormat.margins[1] = 2.0;
  r->rowArray[2].tableFormat.overrideFlags |= 0x400;
  EXPECT_EQ(c->margin(2, 0, 2), 2.0);
  r->tableFormat.margins[1] = 3.0;
  r->tableFormat.overrideFlags |= 0x400;
  EXPECT_EQ(c->margin(2, 0, 2), 3.0);
}

// An edge between cells of one style takes the style's inside line; an
// edge between styles is double when either side's is, and hidden only
// when both sides hide it.
TEST(ZaDbFormattedTableDataFormats, EdgesWeighBothSides) {
  FormatsRuntime rt;
  {
    ZaSmartPtr<ZaDbTableStyle> s = rt.style();
    ZaCellStyle& data = rt.cellStyle(s.get(), L"_DATA");
    ZaCellStyle& title = rt.cellStyle(s.get(), L"_TITLE");
    data.gridLines[ZaCellStyle::getGridIndexByType(2)].lineStyle = 2;
    title.gridLines[ZaCellStyle::getGridIndexByType(4)].lineStyle = 2;
    title.gridLines[ZaCellStyle::getGridIndexByType(4)].visibility = 1;
    data.gridLines[ZaCellStyle::getGridIndexByType(1)].visibility = 1;
    data.gridLines[ZaCellStyle::getGridIndexByType(2)].visibility = 1;
  }
  ZaSmartPtr<ZaDbTableContent> c = grid(rt.db->tablestyle());
  // Rows 1 and 2 share "_DATA": their edge is the inside line, double.
  EXPECT_EQ(c->gridLineStyle(2, 0, 1), 2);
  // Title over data: the title's bottom is double, the data's top single.
  EXPECT_EQ(c->gridLineStyle(1, 0, 1), 2);
  // Hidden on both sides of the title's bottom edge.
  EXPECT_EQ(c->gridVisibility(1, 0, 1), 1);
  // The data's top edge at row 2 is the inside line, hidden on both sides.
  EXPECT_EQ(c->gridVisibility(2, 0, 1), 1);
  // The neighbour's own override wins over the table style.
  c->contentImpl()->getGridLine(0, 0, 4)->visibility = 0;
  c->contentImpl()->getGridLine(0, 0, 4)->overrideFlags |= 0x10;
  EXPECT_EQ(c->gridVisibility(1, 0, 1), 0);
  ZaGridProperty p;
  p.propertyMask = 0x1 | 0x10;
  c->getGridProperty(2, 0, 1, p);
  EXPECT_EQ(p.lineStyle, 2);
  EXPECT_EQ(p.visibility, 1);
  EXPECT_EQ(p.lineWeight, -2);
}

}  // namespace zatest_ZaDbFormattedTableDataFormatsTest
