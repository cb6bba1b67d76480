// The view and UCS information accessors against the view record's own
// accessors over the same fields, the view mode bits and word, and the
// render mode clamp.
#include <gtest/gtest.h>

#include <functional>

#include "database/testsupport/ZaDbTableTestClasses.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "database/viewport/ZaDbViewportViewInfo.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaViInfoAccessTest {
// Exercises two routes to the same view data: a view table record's public accessors and the
// ZaViInfo held in its implementation object. One test writes through the record and reads through
// ZaViInfo, and the next writes through ZaViInfo and reads through the record, so a field mapped
// wrongly on either side shows up. The last test needs no record or runtime and checks the raw
// view mode byte of a standalone ZaViInfo.
struct ViRuntime : DrawingRuntimeClasses {
  // Members are constructed in declaration order and destroyed in reverse, so the more basic
  // record classes stay ahead of the view record that builds on them.
  ScopedRxClass<ZaDbSymbolTableRecord> record;
  ScopedRxClass<ZaDbAbstractViewTableRecord> abstractView;
  ScopedRxClass<ZaDbViewTableRecord> view;
};

// Values set through the record read back the same through the record's
// view information.
TEST(ZaViInfoAccess, GettersMatchTheRecord) {
  // Declared before the record so that it is destroyed after it.
  ViRuntime rt;
  ZaSmartPtr<ZaDbViewTableRecord> rec = ZaDbViewTableRecord::createObject();
  rec->setCenterPoint(ZaGePoint2d(3, 4));
  rec->setHeight(7.5);
  rec->setTarget(ZaGePoint3d(1, 2, 3));
  rec->setViewDirection(ZaGeVector3d(0, -1, 1));
  rec->setLensLength(35.0);
  rec->setViewTwist(0.25);
  rec->setFrontClipDistance(2.0);
  rec->setBackClipDistance(-3.0);
  rec->setFrontClipEnabled(true);
  rec->setElevation(4.5);
  // The axes are the world X and Y turned 90 degrees about Z, so swapped axes or ones left at the
  // world directions would not match.
  rec->setUcs(ZaGePoint3d(5, 6, 7), ZaGeVector3d(0, 1, 0), ZaGeVector3d(-1, 0, 0));
  // A reference, not a copy: it reads the record's live state and must not be used after rec
  // releases the record.
  const ZaViInfo& vi = rec->viewImpl()->m_view;
  EXPECT_TRUE(vi.getViewCenter().isEqualTo(rec->centerPoint()));
  EXPECT_EQ(vi.getViewHeight(), rec->height());
  EXPECT_TRUE(vi.getTarget().isEqualTo(rec->target()));
  EXPECT_TRUE(vi.getDirFromTarget().isEqualTo(rec->viewDirection()));
  EXPECT_EQ(vi.getLensLength(), rec->lensLength());
  EXPECT_EQ(vi.getTwistAngle(), rec->viewTwist());
  EXPECT_EQ(vi.getFrontZ(), rec->frontClipDistance());
  EXPECT_EQ(vi.getBackZ(), rec->backClipDistance());
  EXPECT_EQ(vi.isFrontClipEnabled(), rec->frontClipEnabled());
  EXPECT_EQ(vi.isBackClipEnabled(), rec->backClipEnabled());
  EXPECT_EQ(vi.isPerspective(), rec->perspectiveEnabled());
  EXPECT_EQ(vi.isFrontClipAtEyeOn(), rec->frontClipAtEye());
  EXPECT_EQ(vi.getUcsElevation(), rec->elevation());
  ZaGePoint3d origin;
  ZaGeVector3d x, y;
  rec->getUcs(origin, x, y);
  EXPECT_TRUE(vi.getUcsOrigin().isEqualTo(origin));
  EXPECT_TRUE(vi.getUcsXAxisDir().isEqualTo(x));
  EXPECT_TRUE(vi.getUcsYAxisDir().isEqualTo(y));
  EXPECT_EQ(vi.getNamedUcsId(), rec->ucsName());
  // Setting the UCS from an explicit origin and axes leaves it non-orthographic and without a base
  // UCS.
  EXPECT_EQ(vi.getUcsOrthoViewType(), ZaDb::kNonOrthoView);
  EXPECT_TRUE(vi.getBaseUcsId().isNull());
}

// Each setter stores its field as the record's getter then sees it.
TEST(ZaViInfoAccess, SettersSeenByTheRecord) {
  struct Row {
    // Writes through the view information only; check then gets the record as const and can only
    // read it.
    std::function<void(ZaViInfo&)> set;
    std::function<bool(const ZaDbViewTableRecord&)> check;
  };
  // Front clip at eye is set to false because a new ZaViInfo starts with it on, so true would
  // prove nothing. Render mode 4 is stored as given, while 7 is out of range and reads back as 0.
  const Row cases[] = {
      {[](auto& v) { v.setViewCenter(ZaGePoint2d(1, -1)); },
       [](auto& r) { return r.centerPoint().isEqualTo(ZaGePoint2d(1, -1)); }},
      {[](auto& v) { v.setViewHeight(9); }, [](auto& r) { return r.height() == 9; }},
      {[](auto& v) { v.setTarget(ZaGePoint3d(1, 1, 1)); },
       [](auto& r) { return r.target().isEqualTo(ZaGePoint3d(1, 1, 1)); }},
      {[](auto& v) { v.setDirFromTarget(ZaGeVector3d(1, 0, 0)); },
       [](auto& r) { return r.viewDirection().isEqualTo(ZaGeVector3d(1, 0, 0)); }},
      {[](auto& v) { v.setLensLength(85); }, [](auto& r) { return r.lensLength() == 85; }},
      {[](auto& v) { v.setFrontZ(6); }, [](auto& r) { return r.frontClipDistance() == 6; }},
      {[](auto& v) { v.setBackZ(-6); }, [](auto& r) { return r.backClipDistance() == -6; }},
      {[](auto& v) { v.setTwistAngle(1.5); }, [](auto& r) { return r.viewTwist() == 1.5; }},
      {[](auto& v) { v.setUcsElevation(2); }, [](auto& r) { return r.elevation() == 2; }},
      {[](auto& v) { v.setPerspective(true); }, [](auto& r) { return r.perspectiveEnabled(); }},
      {[](auto& v) { v.setBackClipEnabled(true); }, [](auto& r) { return r.backClipEnabled(); }},
      {[](auto& v) { v.setFrontClipAtEyeOn(false); }, [](auto& r) { return !r.frontClipAtEye(); }},
      {[](auto& v) { v.setRenderMode(4); }, [](auto& r) { return r.renderMode() == ZaDb::RenderMode(4); }},
      {[](auto& v) { v.setRenderMode(7); }, [](auto& r) { return r.renderMode() == ZaDb::RenderMode(0); }},
  };
  ViRuntime rt;
  for (const Row& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    // A new record for each row keeps a value set by an earlier row from satisfying a later check.
    ZaSmartPtr<ZaDbViewTableRecord> rec = ZaDbViewTableRecord::createObject();
    c.set(rec->viewImpl()->m_view);
    EXPECT_TRUE(c.check(*rec));
  }
}

// The view mode word flips bit 16 of the byte both ways and keeps only
// the low eight bits of what it is given.
TEST(ZaViInfoAccess, ViewModeWord) {
  struct Row {
    short word;
    std::uint8_t byte;
    // Differs from word only when word has bits above the low eight.
    short readBack;
  };
  // Storing is the low byte with bit 0x10 inverted, and reading inverts it again. For 0x1234 the
  // low byte 0x34 is stored as 0x24 and reads back as 0x34.
  const Row cases[] = {
      {0, 0x10, 0},          {0x10, 0x00, 0x10}, {0x0F, 0x1F, 0x0F},
      {0x1F, 0x0F, 0x1F},    {0xE0, 0xF0, 0xE0}, {0x1234, 0x24, 0x34},
  };
  for (const Row& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    ZaViInfo vi;
    vi.setViewMode(c.word);
    EXPECT_EQ(vi.m_viewMode, c.byte);
    EXPECT_EQ(vi.getViewMode(), c.readBack);
  }
  ZaViInfo fresh;
  // The new byte is 0x10, not zero; the inverted bit makes it read as word 0, with front clip at
  // eye on.
  EXPECT_EQ(fresh.getViewMode(), 0);
  EXPECT_TRUE(fresh.isFrontClipAtEyeOn());
  fresh.setUcsFollowMode(true);
  EXPECT_TRUE(fresh.isUcsFollowMode());
  // UCS follow is bit 0x08, which is not inverted: 0x10 plus 0x08 gives 0x18.
  EXPECT_EQ(fresh.m_viewMode, 0x18);
  fresh.setUcsFollowMode(false);
  // Turning follow off clears just its own bit and leaves the front clip bit set.
  EXPECT_EQ(fresh.m_viewMode, 0x10);
}
}  // namespace zatest_ZaViInfoAccessTest
