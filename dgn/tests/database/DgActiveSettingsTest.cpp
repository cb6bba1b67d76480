// The view group a database recommends for its active model, the repair of
// the active model and view group before a write, and the line style
// record of an entry id.
#include <gtest/gtest.h>

#include "DgTestModule.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDesignFileHeader.h"
#include "dgn/host/ZaDgHostAppServices.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/models/ZaDgModelTable.h"
#include "dgn/views/ZaDgViewGroup.h"

namespace zatest_DgActiveSettingsTest {
using zatest_DgTestModule::DgModuleTest;

class DgActiveSettingsHost : public ZaDgHostAppServices {
 public:
  void addRef() override {}
  void release() override {}
};

/// A database with a header and two models of entry ids 5 and 6.
class DgActiveSettings : public DgModuleTest {
 protected:
  void SetUp() override {
    m_db->setAppServices(&m_host);
    ZaDgElementPtr header = ZaDgElement::cast(ZaDgDesignFileHeader::desc()->create().get());
    m_db->dbImpl()->m_designFileHeaderId = m_db->addZaDgElement(header.get());
    for (int i = 0; i < 2; ++i) {
      m_models[i] = ZaDgModel::cast(ZaDgModel::desc()->create().get());
      m_db->getModelTable()->list()->add(m_models[i].get());
      zadgModelImpl(m_models[i].get())->m_entryId = std::uint32_t(5 + i);
    }
  }
  void TearDown() override {
    m_models[0] = m_models[1] = ZaDgModelPtr();
    m_db = ZaDgDatabasePtr();
  }
  void setActiveIndex(std::uint32_t index) {
    m_db->dbImpl()->getFileHeader(ZaDg::kForWrite)->setActiveModelIndex(index);
  }
  ZaDgElementId groupFor(int model) {
    return zadgViewGroupTable(m_db.get())->createViewGroupForModel(m_models[model].get());
  }

  DgActiveSettingsHost m_host;
  ZaDgDatabasePtr m_db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
  ZaDgModelPtr m_models[2];
};

TEST_F(DgActiveSettings, TheRecommendedGroupShowsTheActiveModel) {
  setActiveIndex(6);
  EXPECT_TRUE(m_db->recommendActiveViewGroupId().isNull());
  const ZaDgElementId first = groupFor(0), second = groupFor(1);
  EXPECT_EQ(m_db->recommendActiveViewGroupId(), second);
  setActiveIndex(5);
  EXPECT_EQ(m_db->recommendActiveViewGroupId(), first);
  setActiveIndex(99);
  EXPECT_TRUE(m_db->recommendActiveViewGroupId().isNull());
}

TEST_F(DgActiveSettings, AWriteRepairsAnActiveModelThatIsNone) {
  setActiveIndex(6);
  ZaDgDatabaseImpl::updateActiveModelId(m_db.get());
  EXPECT_EQ(m_db->getActiveModelId(), m_models[1]->elementId());
  setActiveIndex(99);
  ZaDgDatabaseImpl::updateActiveModelId(m_db.get());
  EXPECT_EQ(m_db->getActiveModelId(), m_models[0]->elementId());
}

TEST_F(DgActiveSettings, AWriteRepairsAnActiveGroupOfAnotherModel) {
  // No active group stays so.
  setActiveIndex(6);
  ZaDgDatabaseImpl::updateActiveViewGroup(m_db.get());
  EXPECT_TRUE(m_db->getActiveViewGroupId().isNull());
  // A group of the other model gives way to one made for the active model.
  const ZaDgElementId other = groupFor(0);
  m_db->setActiveViewGroupId(other);
  ZaDgDatabaseImpl::updateActiveViewGroup(m_db.get());
  const ZaDgElementId made = m_db->getActiveViewGroupId();
  ASSERT_FALSE(made.isNull());
  EXPECT_NE(made, other);
  EXPECT_EQ(ZaDgViewGroup::cast(made.openObject(ZaDg::kForRead).get())->getModelId(), m_models[1]->elementId());
  // One that shows the active model is kept.
  ZaDgDatabaseImpl::updateActiveViewGroup(m_db.get());
  EXPECT_EQ(m_db->getActiveViewGroupId(), made);
}

TEST_F(DgActiveSettings, LineStylesByEntryIdNeedATable) {
  EXPECT_TRUE(ZaDgDatabaseImpl::getLineStyleIdByEntryId(nullptr, 7, false).isNull());
  m_db->getLineStyleTable();
  EXPECT_FALSE(ZaDgDatabaseImpl::getLineStyleIdByEntryId(m_db.get(), 7, false).isNull());
}
TEST_F(DgModuleTest, ANewDatabaseGetsAHeaderWithItsActiveSettings) {
  DgActiveSettingsHost host;
  ZaDgDatabasePtr db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
  db->setAppServices(&host);
  db->initialize();
  ZaDgDesignFileHeaderPtr header = db->dbImpl()->getFileHeader(ZaDg::kForRead);
  ASSERT_FALSE(header.isNull());
  EXPECT_EQ(header->getActiveLevelEntryId(), 0xFFFFFFFFu);
  EXPECT_EQ(header->getActiveModelIndex(), 0u);
  EXPECT_EQ(header->getActiveViewGroupId(), 0u);
  // A second run keeps the header it made.
  const ZaDgElementId first = db->dbImpl()->m_designFileHeaderId;
  db->initialize();
  EXPECT_EQ(db->dbImpl()->m_designFileHeaderId, first);
}
}  // namespace zatest_DgActiveSettingsTest
