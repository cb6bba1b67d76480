// The DXF blocks of cell styles: a style written and read back whole, and
// the readers' rules for blocks that do not start where expected, surplus
// margins, grid lines announced late or of no known type, and background
// colours of no colour.
#include <gtest/gtest.h>

#include "database/objects/ZaDbTableStyle.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "database/object/ZaResBuf.h"

namespace zatest_ZaDbCellStyleDxfTest {

struct CellStyleRuntime : CoreRuntime {
  ScopedRxClass<ZaResBuf> resBuf;
};

/// A filer holding `items` as (code, value) pairs of strings, integers and
/// reals.
struct Items {
  TestDxfFiler f;
  TestController ctrl;
  Items() { f.ctrl = &ctrl; }
  Items& s(int code, const wchar_t* v) {
    f.add(code).setString(ZaString(v));
    return *this;
  }
  Items& i(int code, std::int32_t v) {
    if (code >= 170 && code < 180) f.add(code).setInt16(std::int16_t(v));
    else f.add(code).setInt32(v);
    return *this;
  }
  Items& d(int code, double v) {
    f.add(code).setDouble(v);
    return *this;
  }
};

// Catches a field the TABLEFORMAT writer and reader do not walk alike.
TEST(ZaCellStyleDxf, TableFormatRoundTrip) {
  CellStyleRuntime rt;
  ZaCellStyle s;
  s.formatKind = 2;
  s.hasFormatData = 1;
  s.overrideFlags = 0x4200;
  s.cellFlags = 0x100;
  s.backgroundColor.setColorIndex(3);
  s.contentLayout = 2;
  s.alignment = 5;
  s.format = L"%lu2";
  s.textHeight = 2.5;
  s.hasMargins = 2;
  s.margins[4] = 0.75;
  s.getGridLine(32)->isSet = true;
  s.getGridLine(32)->lineWeight = 50;
  s.getGridLine(32)->visibility = 1;
  s.getGridLine(2)->isSet = true;
  s.getGridLine(2)->doubleLineSpacing = 0.5;
  Items out;
  s.dxfOutTABLEFORMAT(&out.f);
  out.f.pos = 1;  // past TABLEFORMAT_BEGIN, as the callers read it
  ZaCellStyle back;
  back.dxfInTABLEFORMAT(&out.f);
  EXPECT_EQ(out.f.pos, out.f.items.size());
  EXPECT_EQ(back.formatKind, 2);
  EXPECT_EQ(back.overrideFlags, 0x4200);
  EXPECT_EQ(back.cellFlags, 0x100);
  EXPECT_EQ(back.backgroundColor.colorIndex(), 3);
  EXPECT_TRUE(back.backgroundFill);
  EXPECT_EQ(back.contentLayout, 2);
  EXPECT_EQ(back.alignment, 5);
  EXPECT_EQ(back.format, ZaString(L"%lu2"));
  EXPECT_DOUBLE_EQ(back.textHeight, 2.5);
  // A margin flag of 2 writes the margins to DXF (DWG only for 1).
  EXPECT_DOUBLE_EQ(back.margins[4], 0.75);
  EXPECT_TRUE(back.getGridLine(32)->isSet);
  EXPECT_EQ(back.getGridLine(32)->lineWeight, 50);
  EXPECT_EQ(back.getGridLine(32)->visibility, 1);
  EXPECT_DOUBLE_EQ(back.getGridLine(2)->doubleLineSpacing, 0.5);
  EXPECT_FALSE(back.getGridLine(1)->isSet);
  // Without format data only the type and the flag are written.
  ZaCellStyle bare;
  Items small;
  bare.dxfOutTABLEFORMAT(&small.f);
  EXPECT_EQ(small.f.codes(), (std::vector<int>{1, 90, 170, 309}));
}

// Catches surplus margins overwriting the style, a grid block before any
// type taken for a line, and an unknown type making a seventh line.
TEST(ZaCellStyleDxf, ReaderRules) {
  CellStyleRuntime rt;
  Items in;
  in.i(170, 1).s(301, L"MARGIN").s(1, L"CELLMARGIN_BEGIN");
  for (int k = 0; k < 8; ++k) in.d(40, 1.0 + k);
  in.s(309, L"CELLMARGIN_END");
  in.s(302, L"GRIDFORMAT").s(1, L"GRIDFORMAT_BEGIN").i(92, 99).s(309, L"GRIDFORMAT_END");
  in.i(95, 64).s(302, L"GRIDFORMAT").s(1, L"GRIDFORMAT_BEGIN").i(92, 98).s(309, L"GRIDFORMAT_END");
  in.i(95, 8).s(302, L"GRIDFORMAT").s(1, L"GRIDFORMAT_BEGIN").i(92, 30).i(93, 7).s(309, L"GRIDFORMAT_END");
  in.i(93, 3).s(309, L"TABLEFORMAT_END").i(90, 77);
  ZaCellStyle s;
  s.dxfInTABLEFORMAT(&in.f);
  for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(s.margins[k], 1.0 + k) << k;
  for (const ZaTableGridLine& line : s.gridLines) {
    SCOPED_TRACE(line.gridLineType);
    EXPECT_EQ(line.isSet, line.gridLineType == 8);
    EXPECT_EQ(line.lineWeight, line.gridLineType == 8 ? 30 : -2);
  }
  EXPECT_EQ(s.getGridLine(8)->visibility, 1);
  EXPECT_EQ(s.contentLayout, 3);
  // The block ends at its end marker: the group after it is left unread.
  EXPECT_EQ(in.f.items[in.f.pos]->restype(), 90);
}

// Catches inner blocks read without their opening marker, and a colour
// of no colour that switches the fill off.
TEST(ZaCellStyleDxf, OpeningRuleAndBackground) {
  CellStyleRuntime rt;
  Items wrong;
  wrong.i(90, 5);
  ZaContentFormat c;
  c.dxfInCONTENTFORMAT(&wrong.f);
  EXPECT_EQ(c.propertyFlags, 0);
  EXPECT_EQ(wrong.f.pos, 0u);  // pushed back
  Items other;
  other.s(1, L"SOMETHING_BEGIN").i(90, 5);
  c.dxfInCONTENTFORMAT(&other.f);
  EXPECT_EQ(c.propertyFlags, 0);
  EXPECT_EQ(other.f.pos, 1u);  // the word is consumed
  ZaCellStyle s;
  s.backgroundFill = true;
  Items none;
  ZaCmColor noColor;
  noColor.setColorMethod(ZaCmEntityColor::kNone);
  noColor.dxfOut(&none.f, 0);
  none.s(309, L"TABLEFORMAT_END");
  s.dxfInTABLEFORMAT(&none.f);
  EXPECT_TRUE(s.backgroundFill);
  ZaCellStyle named;
  named.cellStyleId = 101;
  named.cellClass = 2;
  named.name = L"Parts";
  Items styleBlock;
  named.dxfOut(&styleBlock.f);
  styleBlock.f.pos = 1;
  ZaCellStyle back;
  back.dxfIn(&styleBlock.f);
  EXPECT_EQ(back.cellStyleId, 101);
  EXPECT_EQ(back.cellClass, 2);
  EXPECT_EQ(back.name, ZaString(L"Parts"));
}
}  // namespace zatest_ZaDbCellStyleDxfTest
