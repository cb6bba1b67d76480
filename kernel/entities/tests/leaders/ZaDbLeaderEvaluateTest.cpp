// A classic leader following its annotation: the last vertex placed next
// to a text on the side the leader comes from (the text's attachment
// switched to that side), at a block's position, and the annotation's
// erasure and return.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "database/entity/ZaDbBlockReference.h"
#include "entities/dimensions/ZaDbFcf.h"
#include "entities/leaders/ZaDbLeader.h"
#include "entities/text/ZaDbMText.h"

namespace zatest_ZaDbLeaderEvaluateTest {
struct EvaluateFixture : CurveFixture {
  ScopedRxClass<ZaDbMText> mtext;
  ScopedRxClass<ZaDbFcf> fcf;
  ScopedRxClass<ZaDbLeader> leader;
  ScopedRxClass<ZaDbEvalWatcherPE> watcherBase;
  ScopedRxClass<ZaDbLeaderWatcherPE> watcherClass;
  EvaluateFixture() { ZaDbLeaderWatcherPE::attach(); }
  ~EvaluateFixture() {
    db = nullptr;
    ZaDbLeaderWatcherPE::detach();
  }

  ZaDbObjectId leaderTo(const ZaDbObjectId& annotation) {
    auto* l = new ZaDbLeader;
    l->appendVertex(ZaGePoint3d(0, 0, 0));
    l->appendVertex(ZaGePoint3d(10, 0, 0));
    const ZaDbObjectId id = db->append(db->modelSpaceId(), l);
    write<ZaDbLeader>(id)->attachAnnotation(annotation);
    return id;
  }
};

// Catches the attachment left on the far side, the vertex put on the
// text's old corner or without the gap, and the hook side kept.
TEST(ZaDbLeaderEvaluate, TextLeftOfTheLeaderSwitchesSides) {
  EvaluateFixture f;
  auto* text = new ZaDbMText;
  text->setContents(L"NOTE");
  text->setTextHeight(2.0);
  text->setLocation(ZaGePoint3d(-30, 5, 0));
  text->setAttachment(ZaDbMText::kTopLeft);
  const ZaDbObjectId textId = f.db->append(f.db->modelSpaceId(), text);
  const ZaDbObjectId id = f.leaderTo(textId);
  ZaSmartPtr<ZaDbLeader> l = f.write<ZaDbLeader>(id);
  l->leaderImpl()->m_default.hookDirSameAsHorizon = false;
  l->setDimgap(0.5);
  ASSERT_EQ(l->evaluateLeader(), eOk);
  ZaSmartPtr<ZaDbMText> t = f.read<ZaDbMText>(textId);
  EXPECT_EQ(t->attachment(), ZaDbMText::kTopRight);
  EXPECT_TRUE(l->lastVertex().isEqualTo(t->location() + ZaGeVector3d(0.5, 0, 0)));
  EXPECT_TRUE(l->leaderImpl()->m_default.hookDirSameAsHorizon);
  EXPECT_GT(l->annoHeight(), 0.0);
  EXPECT_EQ(l->numVertices(), 2);
}

// Catches a block leader measured like a text, an erased annotation kept,
// and its return without the kind and id.
TEST(ZaDbLeaderEvaluate, BlockAnnotationAndErasure) {
  EvaluateFixture f;
  const ZaDbObjectId block = f.db->addBlock(L"Tag");
  auto* ref = new ZaDbBlockReference;
  ref->setBlockTableRecord(block);
  ref->setPosition(ZaGePoint3d(20, 3, 0));
  const ZaDbObjectId refId = f.db->append(f.db->modelSpaceId(), ref);
  const ZaDbObjectId id = f.leaderTo(refId);
  {
    ZaSmartPtr<ZaDbLeader> l = f.write<ZaDbLeader>(id);
    EXPECT_EQ(l->annoType(), ZaDbLeader::kAnnoBlock);
    l->setAnnotationOffset(ZaGeVector3d(1, 1, 0));
    f.write<ZaDbBlockReference>(refId)->setPosition(ZaGePoint3d(30, 3, 0));
    ASSERT_EQ(l->evaluateLeader(), eOk);
    // The insert offset keeps the vertex where the block had it: (10,0)
    // less (20,3), from the new position, plus the annotation offset.
    EXPECT_TRUE(l->lastVertex().isEqualTo(ZaGePoint3d(21, 1, 0)));
    EXPECT_FALSE(l->hasHookLine());
  }
  // Moved while the leader is closed: the leader follows by itself.
  f.write<ZaDbBlockReference>(refId)->setPosition(ZaGePoint3d(40, 3, 0));
  EXPECT_TRUE(f.read<ZaDbLeader>(id)->lastVertex().isEqualTo(ZaGePoint3d(31, 1, 0)));
  f.write<ZaDbBlockReference>(refId)->erase();
  EXPECT_EQ(f.read<ZaDbLeader>(id)->annoType(), ZaDbLeader::kAnnoNone);
  EXPECT_TRUE(f.read<ZaDbLeader>(id)->annotationObjId().isNull());
  EXPECT_EQ(f.write<ZaDbLeader>(id)->evaluateLeader(), eNotApplicable);
  f.write<ZaDbBlockReference>(refId)->erase(false);
  EXPECT_EQ(f.read<ZaDbLeader>(id)->annoType(), ZaDbLeader::kAnnoBlock);
  EXPECT_EQ(f.read<ZaDbLeader>(id)->annotationObjId(), refId);
}

// Catches the frame of a negative gap left out, drawn open, or grown by
// another amount than the gap: each corner of the text's box moves 0.5
// outwards along and across the text.
TEST(ZaDbLeaderEvaluate, NegativeGapFramesTheText) {
  EvaluateFixture f;
  auto* text = new ZaDbMText;
  text->setContents(L"NOTE");
  text->setTextHeight(2.0);
  text->setLocation(ZaGePoint3d(20, 5, 0));
  const ZaDbObjectId textId = f.db->append(f.db->modelSpaceId(), text);
  const ZaDbObjectId id = f.leaderTo(textId);
  ZaSmartPtr<ZaDbLeader> l = f.write<ZaDbLeader>(id);
  l->setDimgap(-0.5);
  ZaGePoint3dArray box;
  f.read<ZaDbMText>(textId)->getActualBoundingPoints(box);
  ASSERT_EQ(box.length(), 4u);
  GiDrawRecorder rec;
  rec.drawTop(l.get());
  const std::vector<std::string> log = rec.geometryLines();
  ASSERT_FALSE(log.empty());
  const std::string frame = log.back();
  EXPECT_EQ(frame.rfind("polyline (", 0), 0u) << frame;
  const ZaGeVector3d out[4] = {{-0.5, 0.5, 0}, {0.5, 0.5, 0}, {0.5, -0.5, 0}, {-0.5, -0.5, 0}};
  const unsigned order[5] = {0, 1, 3, 2, 0};
  std::string expected;
  for (unsigned i = 0; i < 5; ++i) {
    const unsigned c = order[i];
    expected += rec.point(box[c] + out[i % 4]) + (i < 4 ? " " : "");
  }
  EXPECT_NE(frame.find(expected), std::string::npos) << frame << "\n" << expected;
}
}  // namespace zatest_ZaDbLeaderEvaluateTest
