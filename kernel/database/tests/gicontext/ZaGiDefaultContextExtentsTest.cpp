// Text and shape extents of the default context: the boxes the font draws
// for extents, the pen's end, and mirroring left to the caller.
#include <gtest/gtest.h>

#include "database/testsupport/FontTestSupport.h"
#include "gi/vectorizer/GiTextExtentsCache.h"
#include "runtime/gi/GiTextStyle.h"
#include "GiTextTestContext.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaGiDefaultContextExtentsTest {
// Above 1: 'A' moves right 1, 'C' goes up 1 and back, ' ' moves right 1
// with the pen up.
ZaSmartPtr<ZaShxFont> unitFont() {
  return programFont({{L'A', {0x10, 0}}, {L'C', {0x14, 0x1C, 0}}, {L' ', {2, 0x10, 0}}}, 1);
}

ZaGiTextStyle sizedStyle(ZaFont* font, double size) {
  ZaGiTextStyle style;
  style.setFontObjects(font, nullptr);
  style.setShxFont(true);
  style.setTextSize(size);
  style.setTrackingPercent(1.0);
  return style;
}

TEST(ZaGiDefaultContextExtents, TextBoxAndEnd) {
  FontRuntime rt;
  auto font = unitFont();
  struct Row {
    const wchar_t* text;
    double width;
    bool backward, upsideDown;
    ZaGePoint3d min, max, end;
  } rows[] = {
      {L"AA", 1, false, false, {0, 0, 0}, {4, 0, 0}, {4, 0, 0}},
      {L"AC", 1, false, false, {0, 0, 0}, {2, 2, 0}, {2, 0, 0}},
      {L"AA", 2, false, false, {0, 0, 0}, {8, 0, 0}, {8, 0, 0}},
      // Mirroring is the caller's: the box stays the plain one.
      {L"AC", 1, true, true, {0, 0, 0}, {2, 2, 0}, {2, 0, 0}},
      // Nothing drawn: both corners at the origin, the pen moved on.
      {L" ", 1, false, false, {0, 0, 0}, {0, 0, 0}, {2, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    ZaGiTextStyle style = sizedStyle(font.get(), 2.0);
    style.setXScale(row.width);
    style.setBackward(row.backward);
    style.setUpsideDown(row.upsideDown);
    Context ctx;
    ZaGePoint3d min(9, 9, 9), max(9, 9, 9), end(9, 9, 9);
    ctx.textExtentsBox(style, row.text, -1, 0, min, max, &end);
    EXPECT_TRUE(min.isEqualTo(row.min)) << min.x << "," << min.y << "," << min.z;
    EXPECT_TRUE(max.isEqualTo(row.max)) << max.x << "," << max.y << "," << max.z;
    EXPECT_TRUE(end.isEqualTo(row.end)) << end.x << "," << end.y << "," << end.z;
  }
}

TEST(ZaGiDefaultContextExtents, ShapeBoxAndNoFont) {
  FontRuntime rt;
  auto font = unitFont();
  ZaGiTextStyle style = sizedStyle(font.get(), 2.0);
  style.setBackward(true);
  Context ctx;
  ZaGePoint3d min(9, 9, 9), max(9, 9, 9);
  ctx.shapeExtentsBox(style, L'C', min, max);
  EXPECT_TRUE(min.isEqualTo(ZaGePoint3d(0, 0, 0)));
  EXPECT_TRUE(max.isEqualTo(ZaGePoint3d(0, 2, 0)));
  ZaGiTextStyle none;
  none.setFontObjects(nullptr, nullptr);
  ctx.textExtentsBox(none, L"A", 1, 0, min, max);
  EXPECT_TRUE(min.isEqualTo(ZaGePoint3d::kOrigin));
  EXPECT_TRUE(max.isEqualTo(ZaGePoint3d::kOrigin));
}

// Catches measurements of fonts loaded from files that are not
// remembered, and fonts known by no file name (whose key would not tell
// them apart) remembered under an empty name.
TEST(ZaGiDefaultContextExtents, MeasurementsOfFileFontsRemembered) {
  FontRuntime rt;
  auto named = unitFont();
  named->setFileName(L"zatest-unit-extents.shx");
  auto unnamed = unitFont();
  for (ZaShxFont* font : {named.get(), unnamed.get()}) {
    const ZaGiTextStyle style = sizedStyle(font, 2.0);
    Context ctx;
    ZaGePoint3d min, max, end;
    ctx.textExtentsBox(style, L"ACA", -1, 0, min, max, &end);
    ZaGiTextExtentsValue value;
    const bool cached = zagiGetCachedTextExtents(ZaGiTextExtentsKey::fromStyle(style, L"ACA", -1, 0), value);
    EXPECT_EQ(cached, font == named.get());
    if (!cached) continue;
    EXPECT_EQ(value.max, ZaGePoint2d(max.x, max.y));
    EXPECT_EQ(value.endPos, ZaGePoint2d(end.x, end.y));
    ZaGePoint3d again;
    ctx.textExtentsBox(style, L"ACA", -1, 0, min, again);
    EXPECT_TRUE(again.isEqualTo(max));
  }
}
}  // namespace zatest_ZaGiDefaultContextExtentsTest
