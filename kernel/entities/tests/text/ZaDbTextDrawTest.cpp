// Single-line text drawing: the drawing style and the one text call.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "runtime/gi/GiTextStyle.h"
#include "entities/text/ZaDbText.h"

namespace zatest_ZaDbTextDrawTest {
// Checks how single-line text turns its stored height, width factor and mirror flags into a
// drawing style, and how its rotation and normal give the drawing direction. Those tests call the
// implementation object directly, while the last draws a whole entity into a recorder. Each test
// declares the fixture first, so it outlives the text objects.
struct TextFixture : CurveFixture {
  ScopedRxClass<ZaDbText> text;
};

TEST(ZaDbTextDraw, DrawingStyle) {
  TextFixture f;
  struct Row {
    const char* name;
    double height, widthFactor;
    bool mirrorX, mirrorY;
    double size, xScale;
    bool backward, upsideDown;
  } rows[] = {
      {"plain", 2, 0.5, false, false, 2, 0.5, false, false},
      {"negative width draws backward", 2, -1, false, false, 2, 1, true, false},
      {"negative width undoes mirroring", 2, -1, true, false, 2, 1, false, false},
      {"zero height takes the default size", 0, 1, false, true, 0.25, 1, false, true},
      {"negative height drawn by its size", -3, 1, true, false, 3, 1, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaDbTextImpl r;
    // Set on the field, so zero and negative heights reach prepareDrawStyle without passing a
    // setter.
    r.m_height = row.height;
    r.m_widthFactor = row.widthFactor;
    r.m_oblique = 0.1;
    r.mirrorInX(row.mirrorX);
    r.mirrorInY(row.mirrorY);
    ZaGiTextStyle style;
    // The 0.25 is the fallback size, expected only for height 0; height -3 gives 3.
    r.prepareDrawStyle(style, 0.25);
    EXPECT_EQ(style.textSize(), row.size);
    EXPECT_EQ(style.xScale(), row.xScale);
    // Mirroring in x and a negative width cancel out: with both, the text is not backward.
    EXPECT_EQ(style.isBackward(), row.backward);
    EXPECT_EQ(style.isUpsideDown(), row.upsideDown);
    EXPECT_NEAR(style.obliquingAngle(), 0.1, 1e-15);
  }
}

TEST(ZaDbTextDraw, DirectionFollowsRotationAndNormal) {
  TextFixture f;
  ZaDbTextImpl r;
  r.setRotation(kTestPi / 2);
  EXPECT_PT_NEAR(r.drawDirection(), ZaGeVector3d::kYAxis, 1e-12);
  r.m_rotation = 2e16;  // out of range: drawn unrotated
  EXPECT_PT_NEAR(r.drawDirection(), ZaGeVector3d::kXAxis, 1e-12);
  r.m_rotation = 0;
  r.setNormal(ZaGeVector3d(0, 0, -1));  // the arbitrary axis turns x to -x
  // With this normal the x axis is Y cross N: (0,1,0) x (0,0,-1) = (-1,0,0).
  EXPECT_PT_NEAR(r.drawDirection(), ZaGeVector3d(-1, 0, 0), 1e-12);
}

TEST(ZaDbTextDraw, OneTextCallAtTheInsertionPoint) {
  TextFixture f;
  auto t = makeEnt<ZaDbText>();
  t->setTextString(L"Hi there");
  t->setHeight(1);
  t->setPosition(ZaGePoint3d(1, 2, 3));
  for (ZaGiRegenType type : {kZaGiStandardDisplay, kZaGiForExtents}) {
    SCOPED_TRACE(int(type));
    GiDrawRecorder rec;
    rec.regenType = type;
    EXPECT_TRUE(t->worldDraw(&rec.worldDraw()));
    const std::vector<std::string> lines = rec.geometryLines();
    ASSERT_EQ(lines.size(), 1u);
    // Matches the start of the line only, so whatever follows the string is left unchecked.
    EXPECT_EQ(lines[0].rfind("text (1,2,3) \"Hi there\"", 0), 0u) << lines[0];
  }
}

}  // namespace zatest_ZaDbTextDrawTest
