// Entities tell the model of their graphics cache node when their graphics
// change (recordGraphicsModified) and when they are updated (zadbEntUpd).
#include <gtest/gtest.h>

#include "DbEntityTestSupport.h"
#include "GsModel.h"
#include "ZaGsLayoutHelperIntCache.h"

namespace zatest_ZaDbEntityGraphicsNoticeTest {
/// A model that counts the notices it gets and keeps their parent ids.
class NoticeModel : public ZaGsModel {
 public:
  // The two counts are kept apart so the test can tell a recordGraphicsModified notice from a
  // zadbEntUpd one; a notice sent through the wrong callback shows up in the wrong count.
  int modified = 0, modifiedGraphics = 0;
  // Holds the parent of the latest notice only, since both counting callbacks overwrite it.
  ZaDbStub* parent = nullptr;
  void setOpenDrawableFn(ZaGsOpenDrawableFn) override {}
  void onAdded(ZaGiDrawable*, ZaGiDrawable*) override {}
  void onAdded(ZaGiDrawable*, ZaDbStub*) override {}
  // Not counted: an update notice that passed its parent as a drawable would leave modified at 0
  // and fail the test. Only the overload that takes the parent as a stub counts.
  void onModified(ZaGiDrawable*, ZaGiDrawable*) override {}
  void onModified(ZaGiDrawable*, ZaDbStub* p) override {
    ++modified;
    parent = p;
  }
  void onModifiedGraphics(const ZaGiDrawable*, ZaDbStub* p) override {
    ++modifiedGraphics;
    parent = p;
  }
  void onErased(ZaGiDrawable*, ZaGiDrawable*) override {}
  void onErased(ZaGiDrawable*, ZaDbStub*) override {}
  void onUnerased(ZaGiDrawable*, ZaGiDrawable*) override {}
  void onUnerased(ZaGiDrawable*, ZaDbStub*) override {}
  // From here on the overrides do nothing or return fixed values, so calls to them leave the
  // counts and the parent as they are.
  void invalidate(InvalidationHint) override {}
  void invalidate(ZaGsView*) override {}
  void invalidateVisible(ZaGsDevice*) override {}
  void setTransform(const ZaGeMatrix3d&) override {}
  ZaGeMatrix3d transform() const override { return ZaGeMatrix3d(); }
  void highlight(const ZaGiPathNode&, bool, std::uint32_t, const ZaGsView*) override {}
  void highlight(const ZaGiPathNode&, const std::int64_t*, std::uint32_t, bool, std::uint32_t,
                 const ZaGsView*) override {}
  void hide(const ZaGiPathNode&, bool, bool, const ZaGsView*) override {}
  void hide(const ZaGiPathNode&, const std::int64_t*, std::uint32_t, bool, bool, const ZaGsView*) override {}
  void externalTransform(const ZaGiPathNode&, bool, const ZaGeMatrix3d&, const ZaGsView*) override {}
  void externalTransform(const ZaGiPathNode&, const std::int64_t*, std::uint32_t, bool, const ZaGeMatrix3d&,
                         const ZaGsView*) override {}
  bool getExternalTransform(const ZaGiPathNode&, ZaGeMatrix3d&, const ZaGsView*) const override { return false; }
  void setRenderType(RenderType) override {}
  RenderType renderType() const override { return kMain; }
  void setRenderModeOverride(int) override {}
  int renderModeOverride() const override { return 0; }
  void setViewClippingOverride(bool) override {}
  bool viewClippingOverride() const override { return false; }
  void setBackground(ZaDbStub*) override {}
  ZaDbStub* background() const override { return nullptr; }
  void setVisualStyle(ZaDbStub*) override {}
  ZaDbStub* visualStyle() const override { return nullptr; }
  void setVisualStyle(const ZaGiVisualStyle&) override {}
  bool visualStyle(ZaGiVisualStyle&) const override { return false; }
  void addModelReactor(ZaGsModelReactor*) override {}
  void removeModelReactor(ZaGsModelReactor*) override {}
  void setEnableSectioning(bool) override {}
  bool isSectioningEnabled() const override { return false; }
  bool setSectioning(const ZaGePoint3d*, std::uint32_t, const ZaGeVector3d&) override { return false; }
  bool setSectioning(const ZaGePoint3d*, std::uint32_t, const ZaGeVector3d&, double, double) override { return false; }
  void setSectioningVisualStyle(ZaDbStub*) override {}
  void setEnableLinetypes(bool) override {}
  bool isLinetypesEnabled() const override { return false; }
  void setSelectable(bool) override {}
  bool isSelectable() const override { return true; }
  void setEnableViewExtentsCalculation(bool) override {}
  bool isViewExtentsCalculationEnabled() const override { return false; }
  void setEnableLightsInBlocks(bool) override {}
  bool isLightsInBlocksEnabled() const override { return false; }
  void setViewSectioningOverride(bool) override {}
  bool viewSectioningOverride() const override { return false; }
};
}  // namespace zatest_ZaDbEntityGraphicsNoticeTest
using namespace zatest_ZaDbEntityGraphicsNoticeTest;

// Catches notices not sent, sent without the owner as parent, or only
// when the flag is set, and an entity without a node that fails.
TEST(ZaDbEntityGraphicsNotice, NodeModelHearsOfChanges) {
  EntityFixture f;
  // Locals are destroyed in reverse order, so the node goes first, then the model, and the fixture
  // with its database last. The line therefore outlives the node it points to, which is why the
  // test detaches it at the end.
  ZaStaticRxObject<NoticeModel> model;
  ZaStaticRxObject<ZaGsLayoutHelperIntCache> node;
  // The cache is filled by hand with a single entry, holding the model and the id of the running
  // thread.
  node.m_entries.push_back({ZaSmartPtr<ZaGsModel>(&model), false, std::this_thread::get_id(), 1});
  // Model space becomes the owner of the line, and so the parent that the notices are expected to
  // carry.
  const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), new EntTestLine);
  EXPECT_EQ(zadbEntUpd(id), eOk);  // no node yet: nothing to tell
  // The model space block is an object of the database but not an entity, so the call reports this
  // through its result.
  EXPECT_EQ(zadbEntUpd(f.db->modelSpaceId()), eNotAnEntity);
  {
    // The inner block limits the life of this write pointer, so it is gone before zadbEntUpd is
    // called on the same id.
    ZaSmartPtr<EntTestLine> line = f.write<EntTestLine>(id);
    ZaDbSystemInternals::getImpl(line.get())->setGsNode(&node);
    // The notice is expected even with false; the call with true further down must add exactly one
    // more.
    line->recordGraphicsModified(false);
    EXPECT_EQ(model.modifiedGraphics, 1);
    EXPECT_EQ(model.parent, static_cast<ZaDbStub*>(f.db->modelSpaceId()));
  }
  EXPECT_EQ(zadbEntUpd(id), eOk);
  // One, not two: the first zadbEntUpd ran before the node was attached and reached no model.
  EXPECT_EQ(model.modified, 1);
  // The temporary pointer is destroyed at the end of this statement, so a further notice sent on
  // its release would also be in the count checked next. A total of 2 also shows that zadbEntUpd
  // added nothing to modifiedGraphics.
  f.write<EntTestLine>(id)->recordGraphicsModified(true);
  EXPECT_EQ(model.modifiedGraphics, 2);
  // The line must let go of the node while the node still exists, or it would keep a dangling
  // pointer until the database is destroyed.
  ZaDbSystemInternals::getImpl(f.read<EntTestLine>(id).get())->setGsNode(nullptr);
  // Drops the node's smart pointer to the model while both objects are still alive.
  node.m_entries.clear();
}
