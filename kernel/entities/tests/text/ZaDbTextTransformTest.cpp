// Single-line text transformation and corner points, measured with a
// fixed-advance font: each character is one text size wide and stands from
// the baseline to the text size.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "runtime/gi/GiTextStyle.h"
#include "entities/text/ZaDbText.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "database/gicontext/ZaGiDefaultContext.h"

namespace zatest_ZaDbTextTransformTest {
// Stands in for the drawing's context when text is measured. Only textExtentsBox computes
// anything; the other overrides return empty values or do nothing, so results depend on the style
// and string alone.
class FixedAdvanceContext : public ZaGiDefaultContext {
 public:
  ZaRxObject* database() const override { return nullptr; }
  ZaSmartPtr<ZaGiDrawable> openDrawable(ZaDbStub*) override { return {}; }
  std::uint32_t paletteBackground() const override { return 0; }
  void setPlotGeneration(bool) override {}
  void setPaletteBackground(std::uint32_t) override {}
  void textExtentsBox(const ZaGiTextStyle& style, const wchar_t* msg, std::int32_t length, std::uint32_t,
                      ZaGePoint3d& min, ZaGePoint3d& max, ZaGePoint3d* end) override {
    // A negative length means the string runs to its terminator. "abcd" at text size 1 and x scale
    // 1 gives a box from (0, 0) to (4, 1); the text tests below rely on that width of 4.
    const double n = length < 0 ? double(std::wcslen(msg)) : double(length);
    const double w = n * style.textSize() * style.xScale();
    min.set(0, 0, 0);
    max.set(w, style.textSize(), 0);
    // The end point is optional, so a null pointer must be skipped.
    if (end) end->set(w, 0, 0);
  }
};
using Context = ZaStaticRxObject<FixedAdvanceContext>;

// Each test declares this before its texts, so it is destroyed after them.
struct TextFixture : CurveFixture {
  ScopedRxClass<ZaDbText> text;
};

/// "abcd" of height 1 at (1, 0, 0), left/baseline.
ZaSmartPtr<ZaDbText> sampleText() {
  auto t = makeEnt<ZaDbText>();
  t->setTextString(L"abcd");
  t->setHeight(1);
  t->setPosition(ZaGePoint3d(1, 0, 0));
  return t;
}
// Calls the implementation directly, so the caller chooses mirrorText for each call. The context
// lives only for this one call.
void transform(ZaDbText* t, const ZaGeMatrix3d& m, bool mirrorText) {
  Context ctx;
  ZaDbTextImpl::getImpl(t)->transformText(m, mirrorText, false, false, ctx, ZaGiTextStyle());
}

TEST(ZaDbTextTransform, MoveRotateScale) {
  TextFixture f;
  auto left = sampleText();
  left->setAlignmentPoint(ZaGePoint3d(7, 7, 0));
  auto right = sampleText();
  right->setHorizontalMode(ZaDb::kTextRight);
  right->setAlignmentPoint(ZaGePoint3d(5, 0, 0));
  const ZaGeMatrix3d move = ZaGeMatrix3d::translation(ZaGeVector3d(5, 0, 0));
  transform(left.get(), move, false);
  transform(right.get(), move, false);
  EXPECT_PT_NEAR(left->position(), ZaGePoint3d(6, 0, 0), 1e-12);
  EXPECT_PT_NEAR(left->alignmentPoint(), ZaGePoint3d(7, 7, 0), 1e-12);  // left/baseline keeps it
  EXPECT_PT_NEAR(right->alignmentPoint(), ZaGePoint3d(10, 0, 0), 1e-12);

  // Width factor and thickness differ in kind: the factor is a ratio and survives uniform scaling,
  // while thickness is a length and doubles along with the height.
  auto t = sampleText();
  t->setWidthFactor(0.5);
  t->setThickness(1);
  transform(t.get(), ZaGeMatrix3d::rotation(kTestPi / 2, ZaGeVector3d::kZAxis), false);
  EXPECT_NEAR(t->rotation(), kTestPi / 2, 1e-12);
  EXPECT_NEAR(t->height(), 1, 1e-12);
  EXPECT_NEAR(t->widthFactor(), 0.5, 1e-12);
  EXPECT_NEAR(t->oblique(), 0, 1e-12);
  transform(t.get(), ZaGeMatrix3d::scaling(2.0), false);
  EXPECT_NEAR(t->height(), 2, 1e-12);
  EXPECT_NEAR(t->widthFactor(), 0.5, 1e-12);
  EXPECT_NEAR(t->thickness(), 2, 1e-12);

  auto aligned = sampleText();
  aligned->setHorizontalMode(ZaDb::kTextAlign);
  // The alignment point equals the position, so the two points give no baseline direction. The
  // rotation must then stay exactly 0, although the matrix turns by 1 radian.
  aligned->setAlignmentPoint(ZaGePoint3d(1, 0, 0));
  transform(aligned.get(), ZaGeMatrix3d::rotation(1.0, ZaGeVector3d::kZAxis), false);
  EXPECT_EQ(aligned->rotation(), 0.0);
}

// Mirrored text: kept readable at the mirrored place, or mirrored itself
// when MIRRTEXT is on.
TEST(ZaDbTextTransform, Mirroring) {
  TextFixture f;
  // The plane's normal is the mirrored axis: a normal along X maps x to -x and leaves y alone.
  const ZaGeMatrix3d aboutY = ZaGeMatrix3d::mirroring(ZaGePlane(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis));
  const ZaGeMatrix3d aboutX = ZaGeMatrix3d::mirroring(ZaGePlane(ZaGePoint3d::kOrigin, ZaGeVector3d::kYAxis));
  struct Row {
    const char* name;
    ZaGeMatrix3d m;
    bool mirrorText;
    ZaGePoint3d position;
    double rotation;
    bool backward;
  } rows[] = {
      {"x to -x, readable: turned and moved left by its width", aboutY, false, {-5, 0, 0}, 0, false},
      {"x to -x, mirrored text", aboutY, true, {-1, 0, 0}, 0, true},
      {"y to -y, readable: moved down by its box", aboutX, false, {1, -1, 0}, 0, false},
  };
  // The text covers x 1 to 5 and y 0 to 1. Mirrored in x it covers -5 to -1, so readable text
  // starts at -5, while backward text keeps its mirrored start at -1. Mirrored in y the box covers
  // -1 to 0, hence y = -1.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh text for each row, because transform changes the text in place.
    auto t = sampleText();
    transform(t.get(), row.m, row.mirrorText);
    EXPECT_PT_NEAR(t->position(), row.position, 1e-12);
    EXPECT_NEAR(t->rotation(), row.rotation, 1e-12);
    EXPECT_EQ(t->isMirroredInX(), row.backward);
    EXPECT_FALSE(t->isMirroredInY());
    EXPECT_NEAR(t->height(), 1, 1e-12);
    EXPECT_NEAR(t->widthFactor(), 1, 1e-12);
    EXPECT_EQ(t->normal(), ZaGeVector3d::kZAxis);
  }
}

TEST(ZaDbTextTransform, EntityChecksAndCopy) {
  TextFixture f;
  auto t = sampleText();
  EXPECT_EQ(t->transformBy(ZaGeMatrix3d::scaling(ZaGeScale3d(1, 2, 1))), eCannotScaleNonUniformly);
  // A refused transformation must leave the text untouched, hence the exact comparison.
  EXPECT_EQ(t->position(), ZaGePoint3d(1, 0, 0));
  ZaSmartPtr<ZaDbEntity> copy;
  const ZaGeMatrix3d aboutY = ZaGeMatrix3d::mirroring(ZaGePlane(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis));
  ASSERT_EQ(t->getTransformedCopy(aboutY, copy), eOk);
  auto c = ZaDbText::cast(copy.get());
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->isMirroredInY());
  EXPECT_PT_NEAR(c->position(), ZaGePoint3d(-1, 0, 0), 1e-12);
  // The mirroring belongs to the copy only; the source keeps its flag and position.
  EXPECT_FALSE(t->isMirroredInY());
  EXPECT_EQ(t->position(), ZaGePoint3d(1, 0, 0));
}

TEST(ZaDbTextTransform, BoundingPoints) {
  TextFixture f;
  auto t = sampleText();
  Context ctx;
  // The expected values give the order: 0 upper left, 1 upper right, 2 lower left, 3 lower right,
  // seen in the text's own direction.
  ZaGePoint3d c[4];
  ZaDbTextImpl::getImpl(t.get())->getBoundingPoints(ctx, ZaGiTextStyle(), c);
  EXPECT_EQ(c[2], ZaGePoint3d(1, 0, 0));
  EXPECT_EQ(c[1], ZaGePoint3d(5, 1, 0));
  // A quarter turn about the position (1, 0) takes the lower right offset (4, 0) to (0, 4), giving
  // (1, 4), and the upper left offset (0, 1) to (-1, 0), giving (0, 0).
  t->setRotation(kTestPi / 2);
  ZaDbTextImpl::getImpl(t.get())->getBoundingPoints(ctx, ZaGiTextStyle(), c);
  EXPECT_PT_NEAR(c[3], ZaGePoint3d(1, 4, 0), 1e-12);
  EXPECT_PT_NEAR(c[0], ZaGePoint3d(0, 0, 0), 1e-12);
}

}  // namespace zatest_ZaDbTextTransformTest
