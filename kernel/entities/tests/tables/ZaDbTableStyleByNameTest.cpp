// The table style's cell styles by name: the table-level style under
// "Table", the defaults of a missing style, masks of grid lines and
// margins, and the comparison of cell styles.
#include <gtest/gtest.h>

#include "DxfEntityTestSupport.h"
#include "database/objects/ZaDbTableStyle.h"
#include "runtime/rx/ZaError.h"

namespace zatest_ZaDbTableStyleByNameTest {

struct StyleFixture {
  DxfEntityRuntime rt;
  ScopedRxClass<ZaDbTableStyle> tableStyle;
  ZaSmartPtr<ZaDbTableStyle> style = ZaDbTableStyle::createObject();
};

TEST(ZaDbTableStyleByName, TableLevelAndMissingStyles) {
  StyleFixture f;
  ZaDbTableStyle* s = f.style.get();
  s->setAlignment(7, L"Table");
  EXPECT_EQ(s->alignment(L"Table"), 7);
  EXPECT_EQ(s->alignment(L""), 7);
  EXPECT_EQ(s->alignment(L"_DATA"), 2);
  EXPECT_EQ(s->cellStyleId(L"Table"), 0);
  EXPECT_EQ(s->cellStyleId(L"_HEADER"), 2);
  EXPECT_EQ(s->cellStyleName(1), ZaString(L"_TITLE"));
  EXPECT_TRUE(s->cellStyleName(99).isEmpty());
  EXPECT_EQ(s->styleImpl()->findStyle(L"Table"), -1);
  EXPECT_TRUE(s->isMergeAllEnabled(L"_TITLE"));
  s->enableMergeAll(false, L"_TITLE");
  EXPECT_FALSE(s->isMergeAllEnabled(L"_TITLE"));

  // Defaults of a style that is not there; its setters change nothing.
  const ZaString missing(L"Nowhere");
  s->setAlignment(4, missing);
  s->setCellClass(9, missing);
  EXPECT_EQ(s->alignment(missing), 1);
  EXPECT_EQ(s->textHeight(missing), 0.0);
  EXPECT_EQ(s->color(missing).colorMethod(), ZaCmEntityColor::kNone);
  EXPECT_EQ(s->gridColor(ZaDbTableStyle::kTop, missing).colorMethod(), ZaCmEntityColor::kByLayer);
  EXPECT_EQ(s->gridLineWeight(ZaDbTableStyle::kTop, missing), -3);
  EXPECT_EQ(s->gridLineStyle(ZaDbTableStyle::kTop, missing), 1);
  EXPECT_EQ(s->cellClass(missing), 0);
  std::int32_t type = -1, unit = -1;
  s->getDataType(type, unit, missing);
  EXPECT_EQ(type, -1);
  s->getDataType(type, unit, L"_DATA");
  EXPECT_EQ(type, 4);

  ZaArray<ZaString> names;
  names.append(ZaString(L"first"));
  EXPECT_EQ(s->getCellStyles(names), 3);
  ASSERT_EQ(names.length(), 4u);
  EXPECT_EQ(names[3], ZaString(L"_HEADER"));
}

TEST(ZaDbTableStyleByName, GridLinesAndMarginsByMask) {
  StyleFixture f;
  ZaDbTableStyle* s = f.style.get();
  EXPECT_THROW(s->setGridColor(ZaCmColor(ZaCmEntityColor::kByLayer), 64, L"Nowhere"), ZaError);
  ZaCmColor red;
  red.setColorIndex(1);
  s->setGridColor(red, 5, L"_DATA");
  for (auto [type, changed] : {std::pair{ZaDbTableStyle::kTop, true}, {ZaDbTableStyle::kInsideHorz, false},
                               {ZaDbTableStyle::kBottom, true}, {ZaDbTableStyle::kRight, false}})
    EXPECT_EQ(s->gridColor(type, L"_DATA") == red, changed) << type;
  EXPECT_EQ(s->gridLineWeight(ZaDbTableStyle::GridLineType(3), L"_DATA"), -3);

  s->setGridDoubleLineSpacing(0.2, 32, L"_HEADER");
  EXPECT_EQ(s->gridDoubleLineSpacing(ZaDbTableStyle::kRight, L"_HEADER"), 0.2);
  EXPECT_EQ(s->gridDoubleLineSpacing(ZaDbTableStyle::kLeft, L"_HEADER"), 0.045);

  const ZaCellStyle& data = *s->styleImpl()->getCellStyle(L"_DATA");
  EXPECT_EQ(data.hasMargins, 0);
  s->setMargin(3, 0.1, L"_DATA");
  EXPECT_EQ(data.margins[0], 0.1);
  EXPECT_EQ(data.margins[1], 0.1);
  EXPECT_EQ(data.margins[2], 0.06);
  EXPECT_EQ(data.hasMargins, 1);
  EXPECT_EQ(s->margin(2, L"_DATA"), 0.1);
  EXPECT_EQ(s->margin(3, L"_DATA"), 0.0);
}

TEST(ZaDbTableStyleByName, CellStylesCompareByTheirFormats) {
  ZaCellStyle a, b;
  a.name = L"one";
  b.name = L"two";
  b.cellClass = 2;
  b.margins[0] = 1.0;
  b.rotation = 1e-11;
  EXPECT_TRUE(a.isEqualTo(b));
  b.gridLines[4].color.setColorIndex(3);
  EXPECT_FALSE(a.isEqualTo(b));
  b.gridLines[4] = a.gridLines[4];
  b.gridLines[4].doubleLineSpacing += 1e-11;
  EXPECT_TRUE(a.isEqualTo(b));
  b.textHeight += 1e-12;
  EXPECT_FALSE(a.isEqualTo(b));
}
}  // namespace zatest_ZaDbTableStyleByNameTest
