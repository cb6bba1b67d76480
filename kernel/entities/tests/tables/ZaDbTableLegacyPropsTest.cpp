// The legacy grid's table-wide and row-kind properties: the keys each
// setter writes, values equal to the style's removing their key, and the
// arguments refused.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "TablePickTestSupport.h"

namespace zatest_ZaDbTableLegacyPropsTest {

// Runs the setters of ZaDbTableImpl on small tables and reads back the override list, the flag
// words and the getters. Row kinds are passed as a bit mask in which 1 is data, 2 is title and 4
// is header. The first test pins which keys a setter stores, the second that restoring the style's
// value takes them out again, and the third that a refused call leaves the list empty. All three
// compare through keysOf, which keeps the list's own order, so the order in which keys are stored
// is checked as well.
std::vector<std::uint32_t> keysOf(const ZaDbTableImpl* t) {
  std::vector<std::uint32_t> keys;
  for (const ZaPropertyValuePair& p : t->tableOverrideValues.pairs()) keys.push_back(p.key);
  return keys;
}

// Keys after one setter on a table without overrides; values are chosen to
// differ from the drawing's default style.
TEST(ZaDbTableLegacyProps, SettersWriteTheKeysOfTheirKinds) {
  struct Case {
    const char* what;
    std::function<void(ZaDbTableImpl*)> set;
    // Order matters: a setter given several kinds stores data first, then header, then title, so
    // mask 7 for the content colour gives 8, 7, 6.
    std::vector<std::uint32_t> keys;
  };
  ZaCmColor red;
  red.setColorIndex(1);
  const Case cases[] = {
      {"horizontal margin", [](ZaDbTableImpl* t) { t->setHorzCellMargin(0.5); }, {4}},
      {"vertical margin", [](ZaDbTableImpl* t) { t->setVertCellMargin(0.5); }, {5}},
      {"flow", [](ZaDbTableImpl* t) { t->setFlowDirection(1); }, {3}},
      {"title", [](ZaDbTableImpl* t) { t->suppressTitleRow(true); }, {1}},
      {"header", [](ZaDbTableImpl* t) { t->suppressHeaderRow(true); }, {2}},
      {"colour, all kinds", [&](ZaDbTableImpl* t) { t->setContentColor(red, 7); }, {8, 7, 6}},
      {"none, data and title", [](ZaDbTableImpl* t) { t->setBackgroundColorNone(false, 3); }, {11, 9}},
      {"background, header", [&](ZaDbTableImpl* t) { t->setBackgroundColor(red, 4); }, {13}},
      {"alignment, data", [](ZaDbTableImpl* t) { t->setAlignment(9, 1); }, {17}},
      {"text height, header and title", [](ZaDbTableImpl* t) { t->setTextHeight(2.5, 6); }, {22, 21}},
      {"lineweight, lines 1 and 4 of the title",
       [](ZaDbTableImpl* t) { t->setGridLineWeight(ZaDb::kLnWt200, 5, 2); },
       {70, 72}},
      {"lineweight, line 32 of the data rows", [](ZaDbTableImpl* t) { t->setGridLineWeight(ZaDb::kLnWt200, 32, 1); },
       {87}},
      {"no kind", [](ZaDbTableImpl* t) { t->setTextHeight(2.5, 0); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PickTable g(3, 2);
    g.impl->tableOverrideValues.clear();
    c.set(g.impl);
    EXPECT_EQ(keysOf(g.impl), c.keys);
  }
}

// Each getter answers the value set; setting the style's value again
// removes the key and its flag bit.
TEST(ZaDbTableLegacyProps, StyleValuesRemoveTheirKeys) {
  PickTable g(3, 2);
  ZaDbTableImpl* t = g.impl;
  t->tableOverrideValues.clear();
  const ZaSmartPtr<ZaDbTableStyle> style = t->getTableStylePtr();
  ASSERT_TRUE(style);
  t->setTextHeight(2.5, 1);
  EXPECT_EQ(t->textHeightOfRow(1), 2.5);
  // The 1e-11 offset shows that values are compared with a tolerance: a height this close to the
  // style's still counts as equal and drops the key.
  t->setTextHeight(style->textHeight(ZaDbTableStyle::kDataRow) + 1e-11, 1);
  t->setHorzCellMargin(0.5);
  EXPECT_EQ(t->horzCellMargin(), 0.5);
  // Key 4 owns bit 3, key minus one. An exact match also proves that the text height's bit has
  // gone.
  EXPECT_EQ(t->tableOverrideFlags, 1u << 3);
  t->setHorzCellMargin(style->horzCellMargin());
  t->setFlowDirection(1);
  EXPECT_EQ(t->flowDirection(), 1);
  t->setFlowDirection(style->flowDirection());
  t->setAlignment(9, 7);
  EXPECT_EQ(t->alignmentOfRow(4), 9);
  t->setAlignment(style->alignment(ZaDbTableStyle::kHeaderRow), 4);
  // Mask 7 stored 17, 16 and 15; restoring the header alone removes 16 and leaves the others in
  // place.
  EXPECT_EQ(keysOf(t), (std::vector<std::uint32_t>{17, 15}));
  t->setAlignment(style->alignment(ZaDbTableStyle::kDataRow), 1);
  t->setAlignment(style->alignment(ZaDbTableStyle::kTitleRow), 2);
  // 63 selects all six lines and 7 all three kinds, which makes 18 keys.
  t->setGridLineWeight(ZaDb::kLnWt200, 63, 7);
  EXPECT_EQ(t->gridLineWeight(ZaDbTableStyle::kBottom, ZaDbTableStyle::kHeaderRow), ZaDb::kLnWt200);
  EXPECT_NE(t->borderLineWeightOverrideFlags, 0u);
  // The style can hold a different weight for each line and kind, so each of the 18 pairs is
  // restored with its own value.
  for (std::uint32_t line = 1; line < 64; line <<= 1)
    for (std::int32_t kind : {1, 2, 4})
      t->setGridLineWeight(ZaDb::LineWeight(style->gridLineWeight(ZaDbTableStyle::GridLineType(line),
                                                                  ZaDbTableStyle::RowType(kind))),
                           line, std::uint32_t(kind));
  EXPECT_TRUE(keysOf(t).empty());
  EXPECT_EQ(t->tableOverrideFlags, 0u);
  EXPECT_EQ(t->borderLineWeightOverrideFlags, 0u);

  // The header's override marks a difference from the style, whatever it
  // holds.
  const bool styled = style->isHeaderSuppressed();
  t->suppressHeaderRow(!styled);
  EXPECT_EQ(t->isHeaderSuppressed(), !styled);
  t->suppressHeaderRow(styled);
  EXPECT_EQ(t->isHeaderSuppressed(), styled);
  EXPECT_TRUE(keysOf(t).empty());
}

TEST(ZaDbTableLegacyProps, InvalidArgumentsChangeNothing) {
  // Kind mask 9 joins the valid data bit with the unknown bit 8, and the whole call is refused
  // instead of applying the valid part.
  const std::function<void(ZaDbTableImpl*)> calls[] = {
      [](ZaDbTableImpl* t) { t->setTextHeight(0.0, 1); },
      [](ZaDbTableImpl* t) { t->setTextHeight(1.0, 8); },
      [](ZaDbTableImpl* t) { t->setAlignment(10, 1); },
      [](ZaDbTableImpl* t) { t->setAlignment(1, 8); },
      [](ZaDbTableImpl* t) { t->setFlowDirection(2); },
      [](ZaDbTableImpl* t) { t->setHorzCellMargin(-0.1); },
      [](ZaDbTableImpl* t) { t->setVertCellMargin(-0.1); },
      [](ZaDbTableImpl* t) { t->setTextStyle(ZaDbObjectId(), 1); },
      [](ZaDbTableImpl* t) { t->setContentColor(ZaCmColor(), 9); },
  };
  for (const auto& call : calls) {
    PickTable g(3, 2);
    g.impl->tableOverrideValues.clear();
    try {
      call(g.impl);
      ADD_FAILURE() << "accepted";
    } catch (const ZaError& e) {
      EXPECT_EQ(e.code(), eInvalidInput);
    }
    // Checked after the throw, so a setter that stored a key before validating would fail here.
    EXPECT_TRUE(keysOf(g.impl).empty());
  }
}
}  // namespace zatest_ZaDbTableLegacyPropsTest
