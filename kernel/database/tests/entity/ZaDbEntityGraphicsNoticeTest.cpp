// Entities tell the model of their graphics cache node when their graphics
// change (recordGraphicsModified) and when they are updated (zadbEntUpd).
#include <gtest/gtest.h>

#include "database/testsupport/DbEntityTestSupport.h"
#include "GsNeutralModel.h"
#include "database/layout/ZaGsLayoutHelperIntCache.h"

namespace zatest_ZaDbEntityGraphicsNoticeTest {
/// A model that counts the notices it gets and keeps their parent ids.
class NoticeModel : public GsNeutralModel {
 public:
  int modified = 0, modifiedGraphics = 0;
  ZaDbStub* parent = nullptr;
  using GsNeutralModel::onModified;
  void onModified(ZaGiDrawable*, ZaDbStub* p) override {
    ++modified;
    parent = p;
  }
  void onModifiedGraphics(const ZaGiDrawable*, ZaDbStub* p) override {
    ++modifiedGraphics;
    parent = p;
  }
};
}  // namespace zatest_ZaDbEntityGraphicsNoticeTest
namespace zatest_ZaDbEntityGraphicsNoticeTest {

// Catches notices not sent, sent without the owner as parent, or only
// when the flag is set, and an entity without a node that fails.
TEST(ZaDbEntityGraphicsNotice, NodeModelHearsOfChanges) {
  EntityFixture f;
  ZaStaticRxObject<NoticeModel> model;
  ZaStaticRxObject<ZaGsLayoutHelperIntCache> node;
  node.m_entries.push_back({ZaSmartPtr<ZaGsModel>(&model), false, std::this_thread::get_id(), 1});
  const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), new EntTestLine);
  EXPECT_EQ(zadbEntUpd(id), eOk);  // no node yet: nothing to tell
  EXPECT_EQ(zadbEntUpd(f.db->modelSpaceId()), eNotAnEntity);
  {
    ZaSmartPtr<EntTestLine> line = f.write<EntTestLine>(id);
    ZaDbSystemInternals::getImpl(line.get())->setGsNode(&node);
    line->recordGraphicsModified(false);
    EXPECT_EQ(model.modifiedGraphics, 1);
    EXPECT_EQ(model.parent, static_cast<ZaDbStub*>(f.db->modelSpaceId()));
  }
  EXPECT_EQ(zadbEntUpd(id), eOk);
  EXPECT_EQ(model.modified, 1);
  f.write<EntTestLine>(id)->recordGraphicsModified(true);
  EXPECT_EQ(model.modifiedGraphics, 2);
  ZaDbSystemInternals::getImpl(f.read<EntTestLine>(id).get())->setGsNode(nullptr);
  node.m_entries.clear();
}

}  // namespace zatest_ZaDbEntityGraphicsNoticeTest
