// The hatch's dash collector: which dashes it keeps against the drawing
// deviation, where it stops, and the values an evaluation hands it.
#include <gtest/gtest.h>

#include "entities/hatch/ZaDbHatchDashTaker.h"
#include "entities/hatch/ZaDbHatchRings.h"
#include "geometry/basics/ZaGeExtents2d.h"

namespace zatest_ZaDbHatchDashTakerTest {
ZaHatchPatternLine dashLine(std::initializer_list<double> dashes) {
  ZaHatchPatternLine line;
  for (double d : dashes) line.m_dashes.append(d);
  return line;
}
}  // namespace zatest_ZaDbHatchDashTakerTest
namespace zatest_ZaDbHatchDashTakerTest {

// Catches: dots dropped as tiny dashes, dashes at the deviation kept, the
// dash-period rule ignored, or the shift not applied. Deviation 0.5, the
// shortest drawn dash of the pattern 0.2.
TEST(ZaDbHatchDashTaker, KeepsDashesLongerThanTheDeviation) {
  const struct Row {
    double deviation;
    bool dashPeriod;
    double length;
    bool kept;
  } rows[] = {
      {0.5, false, 0.0, true},  {0.5, false, 0.3, false}, {0.5, false, 0.5, false}, {0.5, false, 0.6, true},
      {0.5, true, 0.0, true},   {0.5, true, 0.1, false},  {0.5, true, 0.2, false},  {0.5, true, 0.3, true},
      {0.0, false, 0.1, true},  {1e-11, false, 0.1, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "deviation " << row.deviation << (row.dashPeriod ? " dashed" : "")
                                    << " length " << row.length);
    DashTakerHatchImpl taker(10);
    taker.setDeviation(row.deviation);
    taker.setSmallerDashPeriod(0.2);
    taker.setDashPeriod(row.dashPeriod);
    taker.setShift(ZaGeVector2d(100.0, 200.0));
    EXPECT_FALSE(taker.hasCache());
    EXPECT_TRUE(taker.dash(ZaGePoint2d(1.0, 2.0), ZaGePoint2d(1.0 + row.length, 2.0)));
    ASSERT_EQ(taker.getStartPoints().length(), row.kept ? 1u : 0u);
    EXPECT_EQ(taker.hasCache(), row.kept);
    if (!row.kept) continue;
    EXPECT_EQ(taker.getStartPoints()[0], ZaGePoint2d(101.0, 202.0));
    EXPECT_EQ(taker.getEndPoints()[0], ZaGePoint2d(101.0 + row.length, 202.0));
  }
}

// Catches: the evaluation never stopped, or stopped one dash early; a
// dash left out still counts.
TEST(ZaDbHatchDashTaker, StopsPastTheMaximumCount) {
  DashTakerHatchImpl taker(3);
  taker.setDeviation(0.5);
  EXPECT_TRUE(taker.dash(ZaGePoint2d(0, 0), ZaGePoint2d(0.1, 0)));  // left out
  EXPECT_TRUE(taker.dash(ZaGePoint2d(0, 1), ZaGePoint2d(2, 1)));
  EXPECT_TRUE(taker.dash(ZaGePoint2d(0, 2), ZaGePoint2d(2, 2)));
  EXPECT_FALSE(taker.dash(ZaGePoint2d(0, 3), ZaGePoint2d(2, 3)));
  EXPECT_EQ(taker.getStartPoints().length(), 2u);
}

TEST(ZaDbHatchDashTaker, ShortestDashAndCollectorDeviation) {
  ZaArray<ZaHatchPatternLine> lines;
  EXPECT_EQ(zaDbHatchFindSmallerDash(lines), 0.0);
  lines.append(dashLine({}));
  lines.append(dashLine({-1.0}));
  EXPECT_EQ(zaDbHatchFindSmallerDash(lines), 0.0);  // nothing drawn
  lines.append(dashLine({0.75, -0.25, 0.5}));
  EXPECT_EQ(zaDbHatchFindSmallerDash(lines), 0.5);
  lines.append(dashLine({0.0, -0.25}));
  EXPECT_EQ(zaDbHatchFindSmallerDash(lines), 0.0);  // a dot

  // A 300 x 400 box: diagonal 500, so deviations above 2.5 give none.
  const ZaGeExtents2d box(ZaGePoint2d(0, 0), ZaGePoint2d(300, 400));
  const struct Row {
    double deviation, expected;
  } rows[] = {{3.0, 0.0}, {2.5, 0.25}, {0.8, 0.8}, {0.0, 0.0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.deviation);
    EXPECT_DOUBLE_EQ(zaDbHatchDashDeviation(row.deviation, box), row.expected);
  }
  // The smaller side bounds it: 1000 x 0.5, deviation 2 -> 0.5.
  EXPECT_DOUBLE_EQ(zaDbHatchDashDeviation(2.0, ZaGeExtents2d(ZaGePoint2d(0, 0), ZaGePoint2d(1000, 0.5))), 0.5);
  EXPECT_EQ(zaDbHatchDashDeviation(1.0, ZaGeExtents2d()), 0.0);
}

// Catches: the stroke evaluation not going through the collector. A 10 x
// 10 square cut by horizontal lines 1 apart, dashes 0.95 with gaps 0.05
// from x = 0.97 on: each line gives ten dashes and a last piece 0.03 long
// (x 9.97 to 10). A deviation of 0.05 leaves that piece out; 0.02 keeps
// it, and so does 0.08, coarser than 0.005 of the box's diagonal (0.0707).
TEST(ZaDbHatchDashTaker, StrokesLeaveOutPiecesNoLongerThanTheDeviation) {
  ZaDbHatchRings::Ring square;
  square.points = {ZaGePoint2d(0, 0), ZaGePoint2d(10, 0), ZaGePoint2d(10, 10), ZaGePoint2d(0, 10)};
  ZaHatchPatternLine line = dashLine({0.95, -0.05});
  line.m_basePoint = {0.97, 0.5};
  line.m_patternOffset = {0.0, 1.0};
  ZaArray<ZaHatchPatternLine> lines;
  lines.append(line);
  const struct Row {
    double deviation;
    unsigned strokes;
  } rows[] = {{0.0, 110u}, {0.02, 110u}, {0.05, 100u}, {0.08, 110u}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.deviation);
    ZaArray<ZaGePoint2d> starts, ends;
    ASSERT_TRUE(ZaDbHatchRings::strokes({square}, lines, 100000, starts, ends, row.deviation));
    EXPECT_EQ(starts.length(), row.strokes);
  }
  // The collector's count is the density limit: 109 dashes are too many.
  ZaArray<ZaGePoint2d> starts, ends;
  EXPECT_FALSE(ZaDbHatchRings::strokes({square}, lines, 109, starts, ends, 0.0));
  EXPECT_TRUE(starts.isEmpty());
}

}  // namespace zatest_ZaDbHatchDashTakerTest
