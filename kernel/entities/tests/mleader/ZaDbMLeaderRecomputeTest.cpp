// The multileader's layout recompute: the flags word, lines that crossed
// to the other side of the text, empty leaders, and where connection
// points land for horizontal and vertical attachment.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "EntCurveTestSupport.h"
#include "dwgio/testsupport/DxfTestSupport.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/text/ZaDbMText.h"

namespace zatest_ZaDbMLeaderRecomputeTest {
struct MLeaderRuntime : DxfRuntime {
  ScopedRxClass<ZaDbCurve> curve;
  ScopedRxClass<ZaDbMText> mtext;
  ScopedRxClass<ZaDbMLeader> mleader;
  ScopedRxClass<ZaDbMLeaderObjectContextData> data;
};

constexpr double kGap = 0.5, kLanding = 2.0;

/// Text "NOTE" 8 wide at (20,10) with one leader whose landing runs
/// along `dogleg`, its line ending at `lastVertex`.
ZaSmartPtr<ZaDbMLeader> sample(const ZaGeVector3d& dogleg, const ZaGePoint3d& lastVertex) {
  ZaSmartPtr<ZaDbMLeader> m(new ZaDbMLeader, kZaRxObjAttach);
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  ZaDbMLeaderAnnotContextImpl& c = impl->m_defaultContext;
  c.m_textHeight = 2.0;
  c.m_landingGap = kGap;
  c.m_textLeftAttachmentType = c.m_textRightAttachmentType = ZaDbMLeaderStyle::kAttachmentTopOfTop;
  impl->m_doglegLength = kLanding;
  ML_LeaderRoot root;
  root.setLastLeaderPoint(ZaGePoint3d(0, 0, 0));
  root.m_doglegDirection = dogleg;
  root.m_hasDoglegDirection = true;
  root.m_landingDistance = kLanding;
  root.m_leaderIndex = 3;
  ML_Leader line;
  line.m_points.append(lastVertex);
  line.m_leaderIndex = 3;
  root.m_leaderLines.append(line);
  c.m_leaderRoots.append(root);
  auto* text = static_cast<MLContent_Text*>(c.newContent(ZaDbMLeaderStyle::kMTextContent));
  text->m_text = L"NOTE";
  text->m_height = 2.0;
  text->m_width = 8.0;
  text->m_location = ZaGePoint3d(20, 10, 0);
  impl->m_contentType = ZaDbMLeaderStyle::kMTextContent;
  return m;
}

/// The text box the recompute measures: the laid-out width and height
/// from the location, where a top-left attached text has its top-left
/// corner. Top left, top right, bottom right, bottom left.
std::vector<ZaGePoint3d> boxOf(ZaDbMLeader* m) {
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  ZaSmartPtr<ZaDbMText> text = impl->mtext(m, &impl->m_defaultContext, false, true);
  const ZaGePoint3d at = text->location();
  const ZaGeVector3d w(text->actualWidth(), 0, 0), h(0, text->actualHeight(), 0);
  return {at, at + w, at + w - h, at - h};
}

const ML_LeaderRoot& rootOf(ZaDbMLeader* m) { return m->mleaderImpl()->m_defaultContext.m_leaderRoots[0]; }

// Catches a recompute that runs under 0x1000 or leaves the word set.
TEST(ZaDbMLeaderRecompute, KeepFlagLeavesEverything) {
  MLeaderRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = sample(ZaGeVector3d::kXAxis, ZaGePoint3d(50, -20, 0));
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  impl->m_recomputeFlags = 0x1002u;
  impl->recompute(m.get());
  EXPECT_EQ(impl->m_recomputeFlags, 0u);
  EXPECT_EQ(rootOf(m.get()).m_lastLeaderPoint, ZaGePoint3d(0, 0, 0));
  EXPECT_EQ(rootOf(m.get()).m_leaderIndex, 3);
}

// Catches connection points on the wrong side of the box or moved by the
// wrong landing, and a snap that moves the leader instead of the text.
TEST(ZaDbMLeaderRecompute, HorizontalConnectionPoints) {
  MLeaderRuntime rt;
  for (bool left : {true, false}) {
    SCOPED_TRACE(left);
    ZaSmartPtr<ZaDbMLeader> m =
        sample(left ? ZaGeVector3d::kXAxis : -ZaGeVector3d::kXAxis, ZaGePoint3d(left ? 0 : 60, -20, 0));
    const std::vector<ZaGePoint3d> box = boxOf(m.get());
    m->mleaderImpl()->recompute(m.get());
    // The corner on the leader's side, the gap and the landing further out.
    const ZaGePoint3d expected = left ? box[0] - ZaGeVector3d(kGap + kLanding, 0, 0)
                                      : box[1] + ZaGeVector3d(kGap + kLanding, 0, 0);
    EXPECT_TRUE(rootOf(m.get()).m_lastLeaderPoint.isEqualTo(expected, ZaGeTol(1e-9)));
  }
  ZaSmartPtr<ZaDbMLeader> m = sample(ZaGeVector3d::kXAxis, ZaGePoint3d(0, -20, 0));
  const ZaGePoint3d placed = boxOf(m.get())[0] - ZaGeVector3d(kGap + kLanding, 0, 0);
  ZaDbMLeaderAnnotContextImpl& c = m->mleaderImpl()->m_defaultContext;
  c.m_leaderRoots[0].m_lastLeaderPoint = placed + ZaGeVector3d(5e-5, 0, 0);
  m->mleaderImpl()->recompute(m.get());
  EXPECT_EQ(rootOf(m.get()).m_lastLeaderPoint, placed + ZaGeVector3d(5e-5, 0, 0));
  EXPECT_TRUE(c.getContent()->m_location.isEqualTo(ZaGePoint3d(20 + 5e-5, 10, 0), ZaGeTol(1e-12)));
}

// Catches a line left on a landing that points away from the text, the
// empty leader kept, and a lone leader that keeps an index other than 0.
TEST(ZaDbMLeaderRecompute, CrossedLineMovesToANewLeader) {
  MLeaderRuntime rt;
  // The landing runs right (leader left of the text) but the line ends
  // right of the text.
  ZaSmartPtr<ZaDbMLeader> m = sample(ZaGeVector3d::kXAxis, ZaGePoint3d(60, -20, 0));
  const std::vector<ZaGePoint3d> box = boxOf(m.get());
  m->mleaderImpl()->recompute(m.get());
  const ZaDbMLeaderAnnotContextImpl& c = m->mleaderImpl()->m_defaultContext;
  ASSERT_EQ(c.m_leaderRoots.length(), 1u);
  const ML_LeaderRoot& r = c.m_leaderRoots[0];
  EXPECT_TRUE(r.m_doglegDirection.isEqualTo(-ZaGeVector3d::kXAxis));
  EXPECT_TRUE(r.m_hasLastLeaderPoint);
  EXPECT_EQ(r.m_leaderIndex, 0);
  ASSERT_EQ(r.m_leaderLines.length(), 1u);
  EXPECT_EQ(r.m_leaderLines[0].m_leaderIndex, 0);
  EXPECT_EQ(r.m_leaderLines[0].m_points[0], ZaGePoint3d(60, -20, 0));
  EXPECT_TRUE(r.m_lastLeaderPoint.isEqualTo(box[1] + ZaGeVector3d(kGap + kLanding, 0, 0), ZaGeTol(1e-9)));
  // The lone line crossed left-aligned text: the text turns right-aligned
  // and moves by its width, so its box stays where it was.
  EXPECT_EQ(c.m_textAlignmentType, ZaDbMLeaderStyle::kRightAlignment);
  const auto* text = static_cast<const MLContent_Text*>(c.getContent());
  EXPECT_EQ(text->m_alignment, 3);
  EXPECT_TRUE(text->m_location.isEqualTo(box[1], ZaGeTol(1e-9)));
  // With 0x2 nothing is regrouped or switched (a lone leader still takes
  // index 0).
  ZaSmartPtr<ZaDbMLeader> kept = sample(ZaGeVector3d::kXAxis, ZaGePoint3d(60, -20, 0));
  kept->mleaderImpl()->m_recomputeFlags = 0x2u;
  kept->mleaderImpl()->recompute(kept.get());
  EXPECT_TRUE(rootOf(kept.get()).m_doglegDirection.isEqualTo(ZaGeVector3d::kXAxis));
  EXPECT_EQ(kept->mleaderImpl()->m_defaultContext.m_textAlignmentType, ZaDbMLeaderStyle::kLeftAlignment);
  EXPECT_EQ(rootOf(kept.get()).m_leaderIndex, 0);
}

// Catches a crossed line that turns the landing although the leader has
// company: with two lines on it, the crossed one moves to a leader of its
// own on the other side and the text keeps its alignment.
TEST(ZaDbMLeaderRecompute, CrossedLineOfTwoMovesAlone) {
  MLeaderRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = sample(ZaGeVector3d::kXAxis, ZaGePoint3d(0, -20, 0));
  ZaDbMLeaderAnnotContextImpl& c = m->mleaderImpl()->m_defaultContext;
  ML_Leader crossed;
  crossed.m_points.append(ZaGePoint3d(70, -20, 0));
  crossed.m_leaderIndex = 3;
  crossed.m_leaderLineIndex = 1;
  c.m_leaderRoots[0].m_leaderLines.append(crossed);
  m->mleaderImpl()->recompute(m.get());
  ASSERT_EQ(c.m_leaderRoots.length(), 2u);
  EXPECT_EQ(c.m_textAlignmentType, ZaDbMLeaderStyle::kLeftAlignment);
  int left = 0, right = 0;
  for (const ML_LeaderRoot& r : c.m_leaderRoots) {
    ASSERT_EQ(r.m_leaderLines.length(), 1u);
    EXPECT_EQ(r.m_leaderLines[0].m_leaderIndex, r.m_leaderIndex);
    const bool onLeft = r.m_doglegDirection.isEqualTo(ZaGeVector3d::kXAxis);
    EXPECT_EQ(r.m_leaderLines[0].m_points[0].x, onLeft ? 0.0 : 70.0);
    (onLeft ? left : right) += 1;
  }
  EXPECT_EQ(left, 1);
  EXPECT_EQ(right, 1);
  EXPECT_NE(c.m_leaderRoots[0].m_leaderIndex, c.m_leaderRoots[1].m_leaderIndex);
}

/// The finite coordinates of every connection point, line vertex and the
/// text location.
bool allFinite(const ZaDbMLeaderAnnotContextImpl& c) {
  auto finite = [](const ZaGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); };
  for (const ML_LeaderRoot& r : c.m_leaderRoots) {
    if (!finite(r.m_lastLeaderPoint)) return false;
    for (const ML_Leader& l : r.m_leaderLines)
      for (const ZaGePoint3d& p : l.m_points)
        if (!finite(p)) return false;
  }
  return !c.getContent() || finite(c.getContent()->m_location);
}

// Catches a hang, a crash or a leader lost on input a damaged file or a
// careless edit leaves: no leaders, a line without vertices, a vertex on
// the connection point, empty text, a zero landing direction, values out
// of range and NaN. Every case ends; the finite ones stay finite.
TEST(ZaDbMLeaderRecompute, DegenerateInputEnds) {
  MLeaderRuntime rt;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    void (*edit)(ZaDbMLeaderAnnotContextImpl&, ZaDbMLeaderImpl&);
    std::size_t roots;
    bool finite;
  };
  static double s_nan;
  s_nan = nan;
  const Case cases[] = {
      {"no leaders", [](ZaDbMLeaderAnnotContextImpl& c, ZaDbMLeaderImpl&) { c.m_leaderRoots.setLogicalLength(0); },
       0, true},
      {"line without vertices",
       [](ZaDbMLeaderAnnotContextImpl& c, ZaDbMLeaderImpl&) { c.m_leaderRoots[0].m_leaderLines[0].m_points.setLogicalLength(0); },
       1, true},
      {"leader without lines",
       [](ZaDbMLeaderAnnotContextImpl& c, ZaDbMLeaderImpl&) { c.m_leaderRoots[0].m_leaderLines.setLogicalLength(0); },
       0, true},
      {"zero-length line",
       [](ZaDbMLeaderAnnotContextImpl& c, ZaDbMLeaderImpl&) {
         c.m_leaderRoots[0].m_leaderLines[0].m_points[0] = c.m_leaderRoots[0].m_lastLeaderPoint;
       },
       1, true},
      {"empty text",
       [](ZaDbMLeaderAnnotContextImpl& c, ZaDbMLeaderImpl&) { static_cast<MLContent_Text*>(c.getContent())->m_text = L""; },
       1, true},
      {"zero landing direction",
       [](ZaDbMLeaderAnnotContextImpl& c, ZaDbMLeaderImpl&) { c.m_leaderRoots[0].m_doglegDirection = ZaGeVector3d(); },
       1, true},
      {"zero text direction",
       [](ZaDbMLeaderAnnotContextImpl& c, ZaDbMLeaderImpl&) {
         static_cast<MLContent_Text*>(c.getContent())->m_direction = ZaGeVector3d();
       },
       1, true},
      {"huge values",
       [](ZaDbMLeaderAnnotContextImpl& c, ZaDbMLeaderImpl& m) {
         c.m_landingGap = 1e300;
         m.m_doglegLength = c.m_leaderRoots[0].m_landingDistance = 1e300;
         c.m_leaderRoots[0].m_leaderLines[0].m_points[0] = ZaGePoint3d(-1e300, 1e300, 0);
       },
       1, false},
      {"NaN vertex",
       [](ZaDbMLeaderAnnotContextImpl& c, ZaDbMLeaderImpl&) {
         c.m_leaderRoots[0].m_leaderLines[0].m_points[0] = ZaGePoint3d(s_nan, s_nan, 0);
       },
       1, false},
      {"NaN text location and gap",
       [](ZaDbMLeaderAnnotContextImpl& c, ZaDbMLeaderImpl&) {
         c.getContent()->m_location = ZaGePoint3d(s_nan, 0, s_nan);
         c.m_landingGap = s_nan;
       },
       1, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    for (std::int16_t direction : {ZaDbMLeaderStyle::kAttachmentHorizontal, ZaDbMLeaderStyle::kAttachmentVertical}) {
      for (std::uint32_t flags : {0u, 0x2u, 0x8u}) {
        ZaSmartPtr<ZaDbMLeader> m = sample(ZaGeVector3d::kXAxis, ZaGePoint3d(0, -20, 0));
        ZaDbMLeaderImpl* impl = m->mleaderImpl();
        impl->m_textAttachmentDirection = direction;
        k.edit(impl->m_defaultContext, *impl);
        impl->m_recomputeFlags = flags;
        impl->recompute(m.get());
        EXPECT_EQ(impl->m_recomputeFlags, 0u);
        EXPECT_EQ(impl->m_defaultContext.m_leaderRoots.length(), k.roots);
        if (k.finite) {
          EXPECT_TRUE(allFinite(impl->m_defaultContext));
        }
      }
    }
  }
}

// Catches block content whose block does not open changing the leaders:
// the recompute answers false and leaves them where they were.
TEST(ZaDbMLeaderRecompute, UnopenedBlockLeavesLeaders) {
  MLeaderRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = sample(ZaGeVector3d::kXAxis, ZaGePoint3d(60, -20, 0));
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  ZaDbMLeaderAnnotContextImpl& c = impl->m_defaultContext;
  c.clearContent();
  c.newContent(ZaDbMLeaderStyle::kBlockContent);
  impl->m_contentType = ZaDbMLeaderStyle::kBlockContent;
  EXPECT_FALSE(impl->recompute(m.get(), &c, 0x2u));
  EXPECT_EQ(rootOf(m.get()).m_lastLeaderPoint, ZaGePoint3d(0, 0, 0));
  EXPECT_EQ(rootOf(m.get()).m_leaderIndex, 3);
}

// Catches vertical leaders placed on the sides, or without the gap.
TEST(ZaDbMLeaderRecompute, VerticalConnectionPoints) {
  MLeaderRuntime rt;
  for (bool below : {true, false}) {
    SCOPED_TRACE(below);
    ZaSmartPtr<ZaDbMLeader> m =
        sample(below ? ZaGeVector3d::kXAxis : -ZaGeVector3d::kXAxis, ZaGePoint3d(24, below ? -20 : 40, 0));
    m->mleaderImpl()->m_textAttachmentDirection = ZaDbMLeaderStyle::kAttachmentVertical;
    const std::vector<ZaGePoint3d> box = boxOf(m.get());
    m->mleaderImpl()->m_recomputeFlags = 0x2u;
    m->mleaderImpl()->recompute(m.get());
    const ZaGePoint3d bottom = box[3] + (box[2] - box[3]) * 0.5 - ZaGeVector3d(0, kGap, 0);
    const ZaGePoint3d top = box[0] + (box[1] - box[0]) * 0.5 + ZaGeVector3d(0, kGap, 0);
    EXPECT_TRUE(rootOf(m.get()).m_lastLeaderPoint.isEqualTo(below ? bottom : top, ZaGeTol(1e-9)));
    EXPECT_TRUE(m->mleaderImpl()->m_defaultContext.m_contentBasePoint.isEqualTo(bottom, ZaGeTol(1e-9)));
  }
}
// Catches a flags setter that merges instead of replacing, a switch that
// answers the new value or takes other codes, and a point kind that reads
// the wrong field or something where nothing is held.
TEST(ZaDbMLeaderRecompute, FlatInterface) {
  MLeaderRuntime rt;
  EXPECT_EQ(ZaDbMLeader_setRecomputeFlags(nullptr, 5u), 0u);
  ZaSmartPtr<ZaDbMLeader> m = sample(-ZaGeVector3d::kXAxis, ZaGePoint3d(60, -20, 0));
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  impl->m_recomputeFlags = 0x12u;
  EXPECT_EQ(ZaDbMLeader_setRecomputeFlags(m.get(), 0x4u), 0x12u);
  EXPECT_EQ(ZaDbMLeader_setRecomputeFlags(m.get(), 0u), 0x4u);
  EXPECT_EQ(impl->m_recomputeFlags, 0u);

  EXPECT_FALSE(ZaDbMLeader_setZevuBehaviour(nullptr, 0, true));
  EXPECT_FALSE(ZaDbMLeaderCompat::blockStyleRule());
  EXPECT_FALSE(ZaDbMLeader_setZevuBehaviour(nullptr, 15772, true));
  EXPECT_TRUE(ZaDbMLeader_setZevuBehaviour(nullptr, 15772, false));
  EXPECT_FALSE(ZaDbMLeaderCompat::blockStyleRule());

  ZaDbMLeaderAnnotContextImpl& c = impl->m_defaultContext;
  c.m_contentBasePoint = ZaGePoint3d(7, 8, 9);
  c.getContent()->m_normal = ZaGeVector3d(0, 0, -1);
  const struct {
    std::uint32_t kind;
    ZaGePoint3d expected;
  } rows[] = {{0, {7, 8, 9}}, {1, {0, 0, 0}}, {2, {-1, 0, 0}}, {3, {0, 0, 0}}, {4, {0, 0, 0}}, {5, {0, 0, -1}},
              {6, {0, 0, 0}}};
  for (const auto& row : rows) EXPECT_EQ(ZaDbMLeader_getPtInternal(m.get(), row.kind), row.expected) << row.kind;
  c.clearContent();
  auto* block = static_cast<MLContent_Block*>(c.newContent(ZaDbMLeaderStyle::kBlockContent));
  block->m_rotation = 0.5;
  block->m_scale3d = ZaGeScale3d(2, 3, 4);
  EXPECT_EQ(ZaDbMLeader_getPtInternal(m.get(), 3), ZaGePoint3d(0.5, 0, 0));
  EXPECT_EQ(ZaDbMLeader_getPtInternal(m.get(), 4), ZaGePoint3d(2, 3, 4));
  EXPECT_EQ(ZaDbMLeader_getPtInternal(m.get(), 5), ZaGePoint3d::kOrigin);
  c.m_leaderRoots.setLogicalLength(0);
  EXPECT_EQ(ZaDbMLeader_getPtInternal(m.get(), 2), ZaGePoint3d::kOrigin);
  EXPECT_EQ(ZaDbMLeader_getPtInternal(nullptr, 0), ZaGePoint3d::kOrigin);
}
}  // namespace zatest_ZaDbMLeaderRecomputeTest
