// The linear recomputors' points and measurements, and the linear layout
// engine's placement, against worked cases.
#include <gtest/gtest.h>

#include <cmath>

#include "annotation/recompute/ZaAlignedRecomputorEngine.h"
#include "annotation/recompute/ZaRotatedDimRecomputor.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"

namespace zatest_ZaLinearDimRecomputorTest {
ZaSmartPtr<ZaDbDimStyleTableRecord> style() {
  return ZaSmartPtr<ZaDbDimStyleTableRecord>(new ZaDbDimStyleTableRecord, kZaRxObjAttach);
}

template <class R>
void setUp(R& r, const ZaGePoint3d& o1, const ZaGePoint3d& o2, const ZaGePoint3d& p) {
  r.m_normal = ZaGeVector3d::kZAxis;
  r.m_dimlfac = 1.0;
  r.m_xLine1Point = o1;
  r.m_xLine2Point = o2;
  r.m_defPoint = p;
}

void expectNear(const ZaGePoint3d& a, const ZaGePoint3d& b) {
  EXPECT_NEAR(a.x, b.x, 1e-9);
  EXPECT_NEAR(a.y, b.y, 1e-9);
  EXPECT_NEAR(a.z, b.z, 1e-9);
}

// Catches a dimension-line point not moved onto extension line 2, an
// oblique slant ignored, and degenerate origins that move the point.
TEST(ZaAlignedDimRecomputor, PointAndMeasurement) {
  ZaSmartPtr<ZaDbDimStyleTableRecord> s = style();
  struct Row {
    const char* name;
    ZaGePoint3d o2;
    double oblique;
    bool userText;
    ZaGePoint3d point;
    double measurement;
  } rows[] = {
      {"square", {10, 0, 0}, 0, false, {10, 4, 0}, 10},
      {"oblique 60", {10, 0, 0}, M_PI / 3, false, {10 + 4 / std::tan(M_PI / 3), 4, 0}, 10},
      {"user text, DIMTMOVE 0", {10, 0, 0}, 0, true, {3, 4, 0}, 10},
      {"coincident origins", {0, 0, 0}, 0, false, {3, 4, 0}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaRxObjectImpl<ZaAlignedDimRecomputor> r;
    setUp(r, ZaGePoint3d(0, 0, 0), row.o2, ZaGePoint3d(3, 4, 0));
    r.m_oblique = row.oblique;
    r.m_userDefTextPos = row.userText;
    r.preprocessDimPoints(s.get());
    r.updateMeasurement(s.get());
    expectNear(r.m_defPoint, row.point);
    EXPECT_NEAR(r.m_measurement, row.measurement, 1e-12);
  }
  ZaRxObjectImpl<ZaAlignedDimRecomputor> r;
  ZaGePoint3d s1, e1, s2, e2;
  r.calculateExtLinePoints(s1, e1, s2, e2, ZaGePoint3d(10, 4, 0), ZaGePoint3d(0, 0, 0), ZaGePoint3d(10, 0, 0));
  expectNear(e1, ZaGePoint3d(0, 4, 0));
}

// Catches a measurement not projected on the rotation and a point left
// off extension line 2 (also for user-positioned text).
TEST(ZaRotatedDimRecomputor, PointAndMeasurement) {
  ZaSmartPtr<ZaDbDimStyleTableRecord> s = style();
  struct Row {
    const char* name;
    ZaGePoint3d o2;
    double rotation;
    ZaGePoint3d point;
    double measurement;
  } rows[] = {
      {"horizontal", {10, 5, 0}, 0, {10, 8, 0}, 10},
      {"vertical", {10, 5, 0}, M_PI / 2, {3, 5, 0}, 5},
      {"45 degrees", {10, 0, 0}, M_PI / 4, {2.5, 7.5, 0}, 10 * std::cos(M_PI / 4)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaRxObjectImpl<ZaRotatedDimRecomputor> r;
    setUp(r, ZaGePoint3d(0, 0, 0), row.o2, ZaGePoint3d(3, 8, 0));
    r.m_rotation = row.rotation;
    r.m_userDefTextPos = true;
    r.preprocessDimPoints(s.get());
    r.updateMeasurement(s.get());
    expectNear(r.m_defPoint, row.point);
    EXPECT_NEAR(r.m_measurement, row.measurement, 1e-12);
  }
}

// Catches text and arrowheads put inside when they do not fit, a line not
// broken around centred text, and non-finite input leaking into points.
TEST(ZaAlignedRecomputorEngine, FitAndPieces) {
  ZaAlignedRecomputorEngine e;
  e.m_defPoint1 = ZaGePoint3d(0, 0, 0);
  e.m_defPoint2 = ZaGePoint3d(10, 0, 0);
  e.m_dimLinePoint = ZaGePoint3d(10, 4, 0);
  e.setAszParams(0.18, 0.18, 0.18, false, false);
  e.preprocessData(0, false, 0);
  expectNear(e.m_dimLinePoint1, ZaGePoint3d(0, 4, 0));
  e.m_textWidth = 3;
  e.m_textHeight = 1;
  e.adjustTextAndArrowsPlace(3, false);
  e.adjustTextLocation();
  e.calcDimLinesPoints(0, false);
  EXPECT_TRUE(e.m_arrowsInside);
  EXPECT_TRUE(e.m_textInside);
  EXPECT_EQ(e.m_dimLineParts, 2);
  expectNear(e.m_textPosition, ZaGePoint3d(5, 4, 0));
  expectNear(e.m_dimLine1End, ZaGePoint3d(3.5, 4, 0));
  expectNear(e.m_dimLine2Start, ZaGePoint3d(6.5, 4, 0));

  e.m_textWidth = 12;  // wider than the dimension: text goes outside
  e.adjustTextAndArrowsPlace(3, false);
  e.adjustTextLocation();
  EXPECT_FALSE(e.m_textInside);
  EXPECT_TRUE(e.m_hasTextLine);
  EXPECT_GT(e.m_textPosition.x, 10);

  ZaAlignedRecomputorEngine bad;
  bad.m_defPoint2 = ZaGePoint3d(1, 0, 0);
  bad.m_dimLinePoint = ZaGePoint3d(std::nan(""), 0, 0);
  bad.setAszParams(1e300 * 10, 0, std::nan(""), false, false);
  bad.preprocessData(std::nan(""), true, std::nan(""));
  bad.fitTextAndArrows();
  bad.calcDimLinesPoints(0, true);
  EXPECT_EQ(bad.m_arrowSize, 0.0);
}
}  // namespace zatest_ZaLinearDimRecomputorTest
