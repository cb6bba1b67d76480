// The table style's cell styles by name: the table-level style under
// "Table", the defaults of a missing style, masks of grid lines and
// margins, and the comparison of cell styles.
#include <gtest/gtest.h>

#include "DxfEntityTestSupport.h"
#include "database/objects/ZaDbTableStyle.h"
#include "entities/tables/ZaDbTableContent.h"
#include "runtime/rx/ZaError.h"

namespace zatest_ZaDbTableStyleByNameTest {

// Reads and writes a table style's cell formats by style name, then compares two free-standing
// cell styles. A value is set on one style, line or margin and read back beside a neighbour that
// must keep its own. Tests build a new fixture for their style, but the grid property hooks are
// static and outlive it, so the test that uses them clears them again. The fixture's member order
// matters: runtime and class registration come up before the style and go away after it.
struct StyleFixture {
  DxfEntityRuntime rt;
  ScopedRxClass<ZaDbTableStyle> tableStyle;
  ZaSmartPtr<ZaDbTableStyle> style = ZaDbTableStyle::createObject();
};

TEST(ZaDbTableStyleByName, TableLevelAndMissingStyles) {
  StyleFixture f;
  ZaDbTableStyle* s = f.style.get();
  // A write at table level must not reach the named styles, so _DATA still reads 2. The
  // table-level style has id 0 yet is not among the styles findStyle searches, hence the -1 below.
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
  // Both start at -1 to show whether the getter wrote to them: a missing style leaves the type
  // alone, while _DATA sets it to 4.
  std::int32_t type = -1, unit = -1;
  s->getDataType(type, unit, missing);
  EXPECT_EQ(type, -1);
  s->getDataType(type, unit, L"_DATA");
  EXPECT_EQ(type, 4);

  // The names are appended and the count added is returned, so one name already there plus three
  // gives length 4.
  ZaArray<ZaString> names;
  names.append(ZaString(L"first"));
  EXPECT_EQ(s->getCellStyles(names), 3);
  ASSERT_EQ(names.length(), 4u);
  EXPECT_EQ(names[3], ZaString(L"_HEADER"));
}

TEST(ZaDbTableStyleByName, GridLinesAndMarginsByMask) {
  StyleFixture f;
  ZaDbTableStyle* s = f.style.get();
  // A mask has six bits, 1 to 32. 64 is refused even for a missing style, so an unknown name does
  // not hide a bad mask.
  EXPECT_THROW(s->setGridColor(ZaCmColor(ZaCmEntityColor::kByLayer), 64, L"Nowhere"), ZaError);
  ZaCmColor red;
  red.setColorIndex(1);
  s->setGridColor(red, 5, L"_DATA");
  for (auto [type, changed] : {std::pair{ZaDbTableStyle::kTop, true}, {ZaDbTableStyle::kInsideHorz, false},
                               {ZaDbTableStyle::kBottom, true}, {ZaDbTableStyle::kRight, false}})
    EXPECT_EQ(s->gridColor(type, L"_DATA") == red, changed) << type;
  // 3 combines two bits and names no single line, so the reader gives -3, as it does for a missing
  // style.
  EXPECT_EQ(s->gridLineWeight(ZaDbTableStyle::GridLineType(3), L"_DATA"), -3);

  s->setGridDoubleLineSpacing(0.2, 32, L"_HEADER");
  EXPECT_EQ(s->gridDoubleLineSpacing(ZaDbTableStyle::kRight, L"_HEADER"), 0.2);
  EXPECT_EQ(s->gridDoubleLineSpacing(ZaDbTableStyle::kLeft, L"_HEADER"), 0.045);

  const ZaCellStyle& data = *s->styleImpl()->getCellStyle(L"_DATA");
  EXPECT_EQ(data.hasMargins, 0);
  // 3 is 1 + 2 and fills the first two margins; the third keeps 0.06, and the write turns
  // hasMargins on. Reading takes one bit: 2 gives 0.1, but 3 gives 0.0.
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
  // Text height gets no leeway: 1e-12, less than the spacing change just accepted, makes the
  // styles differ.
  b.textHeight += 1e-12;
  EXPECT_FALSE(a.isEqualTo(b));
}
// A grid property by cell style name moves only the members its mask
// names: into every line of the types given, out of the one line asked
// for; a missing style changes nothing, and without the copies installed
// both are refused.
TEST(ZaDbTableStyleByName, GridPropertyByName) {
  StyleFixture f;
  ZaDbTableStyle* s = f.style.get();
  ZaGridProperty in;
  // Five members are filled, but the mask covers weight, visibility and spacing; line style 2 and
  // colour 3 must stay behind.
  in.propertyMask = 0x2 | 0x10 | 0x20;
  in.lineWeight = 50;
  in.visibility = 1;
  in.doubleLineSpacing = 0.25;
  in.lineStyle = 2;
  in.color.setColorIndex(3);
  // The hooks are static, so they are cleared first to make the refusal independent of what ran
  // before.
  ZaDbTableStyle::setGridPropertyHooks(nullptr, nullptr);
  try {
    s->setGridProperty(in, 5, L"_DATA");
    ADD_FAILURE() << "accepted without the copies";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eNotInitializedYet);
  }
  ZaDbTableStyle::setGridPropertyHooks(&readGridProperty, &writeGridProperty);
  s->setGridProperty(in, 5, L"_DATA");
  s->setGridProperty(in, 63, L"Nowhere");
  EXPECT_THROW(s->setGridProperty(in, 64, L"_DATA"), ZaError);
  struct Line {
    ZaDbTableStyle::GridLineType type;
    std::int32_t weight, visibility, style;
    double spacing;
  };
  // Mask 5 is 1 + 4, top and bottom; the inside horizontal line must still show its values from
  // before the write.
  const Line lines[] = {
      {ZaDbTableStyle::kTop, 50, 1, 1, 0.25},
      {ZaDbTableStyle::kInsideHorz, -2, 0, 1, 0.045},
      {ZaDbTableStyle::kBottom, 50, 1, 1, 0.25},
  };
  for (const Line& l : lines) {
    SCOPED_TRACE(int(l.type));
    EXPECT_EQ(s->gridLineWeight(l.type, L"_DATA"), l.weight);
    EXPECT_EQ(s->gridVisibility(l.type, L"_DATA"), l.visibility);
    EXPECT_EQ(s->gridLineStyle(l.type, L"_DATA"), l.style);
    EXPECT_EQ(s->gridDoubleLineSpacing(l.type, L"_DATA"), l.spacing);
    EXPECT_EQ(s->gridColor(l.type, L"_DATA"), s->gridColor(l.type, L"_HEADER"));
  }
  ZaGridProperty out;
  out.propertyMask = 0x2 | 0x8;
  // Visibility is not in this mask, so the preset 7 must survive the read.
  out.visibility = 7;
  s->getGridProperty(out, ZaDbTableStyle::kBottom, L"_DATA");
  EXPECT_EQ(out.lineWeight, 50);
  EXPECT_EQ(out.color, s->gridColor(ZaDbTableStyle::kBottom, L"_DATA"));
  EXPECT_EQ(out.visibility, 7);
  ZaGridProperty untouched = out;
  untouched.propertyMask = 0x3F;
  s->getGridProperty(untouched, ZaDbTableStyle::kBottom, L"Nowhere");
  EXPECT_EQ(untouched.lineWeight, 50);
  EXPECT_EQ(untouched.visibility, 7);
  ZaDbTableStyle::setGridPropertyHooks(nullptr, nullptr);
}
}  // namespace zatest_ZaDbTableStyleByNameTest
