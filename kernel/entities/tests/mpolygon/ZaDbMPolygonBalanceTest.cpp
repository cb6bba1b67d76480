// Balancing an MPolygon's loops: loops that no longer cross come back into
// the fill after the loops enclosing them, and the display balance moves
// the fill loops running against their level of the nesting aside.
#include <gtest/gtest.h>

#include "database/testsupport/DbEntityTestSupport.h"
#include "entities/mpolygon/ZaDbMPolygon.h"
#include "geometry/polylines/ZaGeSegmentChain2d.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbMPolygonBalanceTest {

struct MPolygonBalance : ::testing::Test {
  ScopedRxClass<ZaDbHatch> hatch;
  ScopedRxClass<ZaDbMPolygon> mpolygon;
};

/// A square loop of side `size` at (x, y), counter-clockwise unless asked.
ZaDbHatchImpl::Loop square(double x, double y, double size, bool clockwise = false) {
  const ZaGePoint2d ccw[4] = {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
  ZaDbHatchImpl::Loop loop(ZaDbHatch::kPolyline);
  auto chain = std::make_unique<ZaGeSegmentChain2d>();
  for (int i = 0; i < 4; ++i) {
    chain->vertices().append(ccw[clockwise ? 3 - i : i]);
    chain->bulges().append(0.0);
  }
  chain->setClosed(true);
  loop.setChain(std::move(chain));
  return loop;
}

/// The first vertex of each fill loop, then of each excluded loop.
std::vector<ZaGePoint2d> firsts(const ZaArray<ZaDbHatchImpl::Loop>& loops) {
  std::vector<ZaGePoint2d> out;
  for (const ZaDbHatchImpl::Loop& l : loops) out.push_back(l.chain()->vertices()[0]);
  return out;
}

TEST_F(MPolygonBalance, FreedExcludedLoopReturnsAfterTheLoopsEnclosingIt) {
  ZaDbMPolygon m;
  ZaDbHatchImpl& h = *m.mpolygonImpl()->hatchImpl();
  h.m_loops.append(square(0, 0, 10));
  h.m_loops.append(square(20, 0, 10));
  h.m_loops.append(square(40, 0, 10));
  m.mpolygonImpl()->m_excludedLoops.append(square(3, 3, 4, true));  // inside the first, crossing nothing
  m.mpolygonImpl()->m_excludedLoops.append(square(29, 5, 2, true));  // crosses the second
  ASSERT_EQ(m.balanceTree(), eOk);
  // One loop encloses the island: it goes in at position 1, not at the end.
  EXPECT_EQ(firsts(h.m_loops), (std::vector<ZaGePoint2d>{{0, 0}, {3, 7}, {20, 0}, {40, 0}}));
  EXPECT_EQ(firsts(m.mpolygonImpl()->m_excludedLoops), (std::vector<ZaGePoint2d>{{29, 7}}));
  EXPECT_FALSE(m.isBalanced());
  ASSERT_EQ(m.removeMPolygonLoopAt(2), eOk);  // the loop it crossed goes
  ASSERT_EQ(m.balanceTree(), eOk);
  EXPECT_TRUE(m.isBalanced());
  EXPECT_EQ(h.m_loops.length(), 4u);
}

TEST_F(MPolygonBalance, DisplayMovesLoopsRunningAgainstTheirLevelAside) {
  ZaDbMPolygon m;
  ZaDbHatchImpl& h = *m.mpolygonImpl()->hatchImpl();
  h.m_loops.append(square(0, 0, 10));             // top level, counter-clockwise: right
  h.m_loops.append(square(2, 2, 6));              // its island runs the same way: wrong
  h.m_loops.append(square(4, 4, 2, true));        // below a wrong loop, clockwise is still right
  h.m_loops.append(square(20, 0, 10, true));      // top level, clockwise: wrong
  h.m_loops.append(square(22, 2, 6));             // below a wrong loop, counter-clockwise is right
  h.m_loops.append(square(24, 4, 2));             // below that, counter-clockwise: wrong
  ASSERT_EQ(m.balanceDisplay(), eOk);
  EXPECT_EQ(firsts(h.m_loops), (std::vector<ZaGePoint2d>{{0, 0}, {4, 6}, {22, 2}}));
  // Listed in the order the nesting is walked; no loop is turned.
  EXPECT_EQ(firsts(m.mpolygonImpl()->m_excludedLoops),
            (std::vector<ZaGePoint2d>{{2, 2}, {20, 10}, {24, 4}}));
  ZaDbMPolygon::loopDir dir = ZaDbMPolygon::kLoopIgnored;
  ASSERT_EQ(m.getLoopDirection(4, dir), eOk);
  EXPECT_EQ(dir, ZaDbMPolygon::kLoopClockwise);
  EXPECT_FALSE(m.isBalanced());
}

TEST_F(MPolygonBalance, DisplayOfABalancedOrEmptyMPolygonChangesNothing) {
  ZaDbMPolygon empty;
  EXPECT_EQ(empty.balanceDisplay(), eOk);
  EXPECT_EQ(empty.numMPolygonLoops(), 0);
  ZaDbMPolygon m;
  ZaDbHatchImpl& h = *m.mpolygonImpl()->hatchImpl();
  h.m_loops.append(square(0, 0, 10));
  h.m_loops.append(square(2, 2, 6, true));
  ASSERT_EQ(m.balanceDisplay(), eOk);
  EXPECT_TRUE(m.isBalanced());
  EXPECT_EQ(firsts(h.m_loops), (std::vector<ZaGePoint2d>{{0, 0}, {2, 8}}));
}
}  // namespace zatest_ZaDbMPolygonBalanceTest
