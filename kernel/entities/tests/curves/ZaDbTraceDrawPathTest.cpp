// The block a solid or trace is drawn in comes from the draw path: a
// transient block drawn around it, else its owner; an entity drawn at the
// root of a path lies in no block. Only dimension blocks ("*D...") fill.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "runtime/gi/GiPathNode.h"
#include "runtime/gi/GiWrappers.h"
#include "database/entity/ZaDbBlockTableRecord.h"

namespace zatest_ZaDbTraceDrawPathTest {

class TestPathNode : public ZaGiPathNode {
 public:
  const ZaGiPathNode* up = nullptr;
  const ZaGiDrawable* transient = nullptr;
  const ZaGiPathNode* parent() const override { return up; }
  ZaDbStub* persistentDrawableId() const override { return nullptr; }
  const ZaGiDrawable* transientDrawable() const override { return transient; }
  std::int64_t selectionMarker() const override { return 0; }
};

class PathDraw : public ZaStaticRxObject<ZaGiWrapperViewportDraw<ZaGiViewportDraw>> {
 public:
  const ZaGiPathNode* path = nullptr;
  const ZaGiPathNode* currentGiPath() const override { return path; }
};

struct PathFixture : CurveFixture {
  ScopedRxClass<ZaDbBlockTableRecord> blockRecord;
};

}  // namespace zatest_ZaDbTraceDrawPathTest
namespace zatest_ZaDbTraceDrawPathTest {

TEST(ZaDbTraceDrawPath, OwningBlockFromThePath) {
  PathFixture f;
  ZaSmartPtr<ZaDbSolid> solid = makeEnt<ZaDbSolid>();
  ZaSmartPtr<ZaDbBlockTableRecord> dimBlock = ZaDbBlockTableRecord::createObject();
  dimBlock->setName(L"*D12");
  ZaSmartPtr<ZaDbBlockTableRecord> plainBlock = ZaDbBlockTableRecord::createObject();
  plainBlock->setName(L"D12");
  GiDrawRecorder rec;
  PathDraw draw;
  draw.setDraw(&rec.viewportDraw());

  TestPathNode root, leaf;
  leaf.up = &root;
  struct Row {
    const char* name;
    const ZaGiDrawable* parentBlock;
    bool withParent;
    bool expected;
  } rows[] = {
      {"transient dimension block", dimBlock.get(), true, true},
      {"transient other block", plainBlock.get(), true, false},
      {"persistent parent: the owner (none)", nullptr, true, false},
      {"root of the path", dimBlock.get(), false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    root.transient = row.parentBlock;
    leaf.up = row.withParent ? &root : nullptr;
    draw.path = &leaf;
    EXPECT_EQ(solid->inDimensionBlock(&draw), row.expected);
  }
  draw.path = nullptr;
  EXPECT_FALSE(solid->inDimensionBlock(&draw));
  EXPECT_FALSE(solid->inDimensionBlock(nullptr));
}

}  // namespace zatest_ZaDbTraceDrawPathTest
