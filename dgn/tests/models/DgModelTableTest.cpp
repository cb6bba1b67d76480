// Models added to the model table of a database: their entry ids above
// every id handed out before, their owner and the view group made for them.
#include <gtest/gtest.h>

#include "DgTestModule.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/host/ZaDgHostAppServices.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/models/ZaDgModelTable.h"
#include "dgn/views/ZaDgViewGroup.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgModelTableTest {
using zatest_DgTestModule::DgModuleTest;

class DgModelTableHost : public ZaDgHostAppServices {
 public:
  void addRef() override {}
  void release() override {}
};

class DgModelTable : public DgModuleTest {
 protected:
  void SetUp() override { m_db->setAppServices(&m_host); }
  void TearDown() override { m_db = ZaDgDatabasePtr(); }
  ZaDgModelPtr added(bool createViewGroup = false) {
    ZaDgModelPtr model = ZaDgModel::cast(ZaDgModel::desc()->create().get());
    m_db->getModelTable()->add(model, createViewGroup);
    return model;
  }

  DgModelTableHost m_host;
  ZaDgDatabasePtr m_db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
};

TEST_F(DgModelTable, NewModelsTakeEntryIdsAboveThoseHandedOut) {
  // A new database has handed out none: the first model is the default
  // model, entry id 0.
  ZaDgModelPtr first = added(), second = added();
  EXPECT_EQ(first->getEntryId(), 0u);
  EXPECT_EQ(second->getEntryId(), 1u);
  EXPECT_EQ(m_db->dbImpl()->getHighestModelId(), 1);
  EXPECT_EQ(first->ownerId(), m_db->getModelTable()->elementId());
  EXPECT_EQ(m_db->getModelTable()->getAt(1u), second->elementId());
  // An id handed out before stays taken although its model is gone.
  m_db->dbImpl()->setHighestModelId(9);
  EXPECT_EQ(added()->getEntryId(), 10u);
  // A highest id a model still holds gives way to the largest one.
  m_db->dbImpl()->setHighestModelId(1);
  EXPECT_EQ(added()->getEntryId(), 11u);
}

TEST_F(DgModelTable, AViewGroupIsMadeWhenAsked) {
  ZaDgModelPtr model = added(true);
  bool shown = false;
  for (ZaDgElementIteratorPtr it = zadgViewGroupTable(m_db.get())->createIterator(); !it->done(); it->step()) {
    ZaDgViewGroupPtr group = ZaDgViewGroup::cast(it->item().openObject(ZaDg::kForRead).get());
    shown = shown || (!group.isNull() && group->getModelId() == model->elementId());
  }
  EXPECT_TRUE(shown);
  EXPECT_ZA_ERROR(m_db->getModelTable()->add(ZaDgModelPtr(), false), eNullObjectPointer);
}
}  // namespace zatest_DgModelTableTest
