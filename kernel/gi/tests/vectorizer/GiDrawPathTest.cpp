// The base vectorizer's draw path: each drawable sees its own node, whose
// parent is the node of the drawable that drew it, persistent drawables by
// id and transient ones by themselves.
#include <gtest/gtest.h>

#include <vector>

#include "gi/vectorizer/GiBaseVectorizer.h"
#include "runtime/gi/GiDrawable.h"
#include "gi/vectorizer/GiModule.h"
#include "runtime/gi/GiPathNode.h"
#include "gi/testsupport/GiTestSupport.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_GiDrawPathTest {

// What one subWorldDraw call found on the vectorizer's path. The test reads these pointers after
// draw() has returned, so it only compares them as addresses.
struct PathSeen {
  const ZaGiPathNode* node;
  const ZaGiPathNode* parent;
  ZaDbStub* id;
  const ZaGiDrawable* transient;
};

// Being persistent depends on the id alone: a null id makes the drawable transient. Reference
// counting does nothing because the instances live on the test's stack, and children are borrowed
// pointers.
class PathDrawable : public ZaGiDrawable {
 public:
  explicit PathDrawable(ZaDbStub* id) : m_id(id) {}
  void addRef() override {}
  void release() override {}
  bool isPersistent() const override { return m_id != nullptr; }
  ZaDbStub* id() const override { return m_id; }
  void setGsNode(ZaGsCache*) override {}
  ZaGsCache* gsNode() const override { return nullptr; }
  std::vector<const PathDrawable*> children;
  // Mutable because subWorldDraw, which fills it, is const.
  mutable std::vector<PathSeen> seen;

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits*) const override { return 1; }
  bool subWorldDraw(ZaGiWorldDraw* wd) const override {
    const ZaGiPathNode* node = wd->currentGiPath();
    seen.push_back({node, node ? node->parent() : nullptr, node ? node->persistentDrawableId() : nullptr,
                    node ? node->transientDrawable() : nullptr});
    // The child is drawn from inside this call, while this drawable's node is still the current
    // one; that nesting is what makes it the child's parent.
    for (const PathDrawable* child : children) wd->geometry().draw(child);
    return true;
  }
  void subViewportDraw(ZaGiViewportDraw*) const override {}

 private:
  ZaDbStub* m_id;
};

class PathVectorizer : public ZaGiBaseVectorizer {
 public:
  GiCallLog sink;
  PathVectorizer() { output().setDestGeometry(sink); }
  void addRef() override {}
  void release() override {}
};

}  // namespace zatest_GiDrawPathTest
namespace zatest_GiDrawPathTest {

TEST(GiDrawPath, NestedDrawablesSeeTheirPath) {
  ScopedRxRuntime runtime;
  zagiInitialize();
  {
    // The inner scope destroys the vectorizer, then the context it points to, before
    // zagiUninitialize runs.
    GiTestGiContext ctx;
    PathVectorizer vect;
    vect.setContext(&ctx);
    vect.beginViewVectorization();
    // A made-up address that the test only compares; it makes outer persistent, while block and
    // leaf stay transient.
    ZaDbStub* const outerId = reinterpret_cast<ZaDbStub*>(std::uintptr_t(0x10));
    PathDrawable outer(outerId), block(nullptr), leaf(nullptr);
    outer.children = {&block};
    block.children = {&leaf};
    EXPECT_EQ(vect.currentGiPath(), nullptr);
    vect.draw(&outer);
    ASSERT_EQ(outer.seen.size(), 1u);
    ASSERT_EQ(block.seen.size(), 1u);
    ASSERT_EQ(leaf.seen.size(), 1u);
    EXPECT_EQ(outer.seen[0].parent, nullptr);
    EXPECT_EQ(outer.seen[0].id, outerId);
    EXPECT_EQ(outer.seen[0].transient, nullptr);
    EXPECT_EQ(block.seen[0].parent, outer.seen[0].node);
    EXPECT_EQ(block.seen[0].transient, &block);
    EXPECT_EQ(leaf.seen[0].parent, block.seen[0].node);
    EXPECT_EQ(leaf.seen[0].transient, &leaf);
    // The path is null again, as before the draw, so each nested node was taken off.
    EXPECT_EQ(vect.currentGiPath(), nullptr);
    vect.endViewVectorization();
  }
  zagiUninitialize();
}

}  // namespace zatest_GiDrawPathTest
