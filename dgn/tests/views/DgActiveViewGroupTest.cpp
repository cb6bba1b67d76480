// The active model, the active view group and the default model of a
// database: what each setter stores, which group a model change makes
// active, and what the reactors hear.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "DgTestModule.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDatabaseReactor.h"
#include "dgn/database/ZaDgDesignFileHeader.h"
#include "dgn/database/ZaDgRegApp.h"
#include "dgn/host/ZaDgHostAppServices.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/models/ZaDgModelTable.h"
#include "dgn/views/ZaDgViewGroup.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgActiveViewGroupTest {
using zatest_DgTestModule::DgModuleTest;

class DgActiveHost : public ZaDgHostAppServices {
 public:
  void addRef() override {}
  void release() override {}
};

/// Keeps the active properties it is told of.
class DgActiveListener : public ZaDgDatabaseReactor {
 public:
  void addRef() override {}
  void release() override {}
  void activePropertyChanged(const ZaDgDatabase*, ZaDgDatabaseActiveProperty property) override {
    heard.push_back(int(property));
  }
  std::vector<int> heard;
};

class DgActiveViewGroup : public DgModuleTest {
 protected:
  void SetUp() override {
    DgModuleTest::SetUp();
    m_db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    m_db->setAppServices(&m_host);
    ZaDgElementPtr header = ZaDgElement::cast(ZaDgDesignFileHeader::desc()->create().get());
    m_db->dbImpl()->m_designFileHeaderId = m_db->addZaDgElement(header.get());
    for (int i = 0; i < 2; ++i) {
      m_models[i] = ZaDgModel::cast(ZaDgModel::desc()->create().get());
      m_db->getModelTable()->list()->add(m_models[i].get());
      zadgModelImpl(m_models[i].get())->m_entryId = std::uint32_t(5 + i);
    }
    m_db->addReactor(&m_listener);
  }
  void TearDown() override {
    m_db->removeReactor(&m_listener);
    m_models[0] = m_models[1] = ZaDgModelPtr();
    m_db = ZaDgDatabasePtr();
    DgModuleTest::TearDown();
  }
  std::uint32_t activeEntry() const { return m_db->dbImpl()->getFileHeader(ZaDg::kForRead)->getActiveModelIndex(); }
  int codeOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const ZaError& e) {
      return e.code();
    }
    return eOk;
  }

  DgActiveHost m_host;
  DgActiveListener m_listener;
  ZaDgDatabasePtr m_db;
  ZaDgModelPtr m_models[2];
};

// Catches a model change that leaves the model's own group inactive, makes
// a group without being asked, misses the notice, or takes a null id for
// more than entry id 0.
TEST_F(DgActiveViewGroup, AModelChangeMakesAGroupShowingItActive) {
  ZaDgViewGroupTablePtr groups = zadgViewGroupTable(m_db.get());
  const ZaDgElementId own = groups->createViewGroupForModel(m_models[0].get());
  m_db->setActiveModelId(m_models[0]->elementId(), false);
  EXPECT_EQ(activeEntry(), 5u);
  EXPECT_EQ(m_db->getActiveModelId(), m_models[0]->elementId());
  EXPECT_EQ(m_db->getActiveViewGroupId(), own);
  EXPECT_EQ(m_listener.heard, std::vector<int>{1});

  const std::uint32_t groupCount = groups->count();
  m_db->setActiveModelId(m_models[1]->elementId(), false);
  EXPECT_EQ(activeEntry(), 6u);
  EXPECT_EQ(m_db->getActiveViewGroupId(), own) << "no group shows it and none is made";
  EXPECT_EQ(groups->count(), groupCount);
  m_db->setActiveModelId(m_models[1]->elementId(), true);
  ASSERT_EQ(groups->count(), groupCount + 1);
  ZaDgViewGroupPtr made = ZaDgViewGroup::cast(m_db->getActiveViewGroupId().openObject().get());
  ASSERT_FALSE(made.isNull());
  EXPECT_EQ(made->getModelId(), m_models[1]->elementId());

  m_listener.heard.clear();
  const ZaDgElementId before = m_db->getActiveViewGroupId();
  m_db->setActiveModelId(ZaDgElementId(), true);
  EXPECT_EQ(activeEntry(), 0u);
  EXPECT_EQ(m_db->getActiveViewGroupId(), before);
  EXPECT_TRUE(m_listener.heard.empty());
  EXPECT_EQ(codeOf([&] { m_db->setActiveModelId(own, false); }), eInvalidInput);
  EXPECT_EQ(activeEntry(), 0u);
}

// Catches a group setter that takes another kind of element or stays
// silent.
TEST_F(DgActiveViewGroup, TheActiveGroupIsAViewGroupOnly) {
  const ZaDgElementId own = zadgViewGroupTable(m_db.get())->createViewGroupForModel(m_models[1].get());
  m_db->setActiveViewGroupId(own);
  EXPECT_EQ(m_db->getActiveViewGroupId(), own);
  EXPECT_EQ(m_listener.heard, std::vector<int>{7});
  EXPECT_EQ(codeOf([&] { m_db->setActiveViewGroupId(m_models[0]->elementId()); }), eInvalidInput);
  EXPECT_EQ(codeOf([&] { m_db->setActiveViewGroupId(ZaDgElementId()); }), eInvalidInput);
  EXPECT_EQ(m_db->getActiveViewGroupId(), own);
}
// Catches a default model kept pointing at no model, a repair that picks
// another than the first model, and a setter that takes other elements.
TEST_F(DgActiveViewGroup, TheDefaultModelIsRepairedToTheFirstModel) {
  m_db->dbImpl()->m_headerData.setDefaultModelID(77);
  EXPECT_EQ(m_db->getDefaultModelId(), m_models[0]->elementId());
  EXPECT_EQ(m_db->dbImpl()->m_headerData.getDefaultModelID(), 5);
  EXPECT_TRUE(m_db->setDefaultModelId(m_models[1]->elementId()));
  EXPECT_EQ(m_db->getDefaultModelId(), m_models[1]->elementId());
  EXPECT_EQ(codeOf([&] { m_db->setDefaultModelId(ZaDgElementId()); }), eNullObjectId);
  const ZaDgElementId group = zadgViewGroupTable(m_db.get())->createViewGroupForModel(m_models[1].get());
  EXPECT_EQ(codeOf([&] { m_db->setDefaultModelId(group); }), eNotThatKindOfClass);
  EXPECT_EQ(m_db->dbImpl()->m_headerData.getDefaultModelID(), 6);

  ZaDgDatabasePtr empty = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
  EXPECT_TRUE(empty->getDefaultModelId().isNull());
}
// Catches a registered application added twice, one not found by its name
// afterwards, and a database without the table that cannot take one.
TEST_F(DgActiveViewGroup, RegisteredApplicationsAreAddedOncePerName) {
  EXPECT_TRUE(m_db->getRegAppTable().isNull());
  EXPECT_TRUE(m_db->newRegApp(L"Survey"));
  ZaDgRegAppTablePtr table = m_db->getRegAppTable();
  ASSERT_FALSE(table.isNull());
  EXPECT_FALSE(table->elementId().isNull());
  EXPECT_FALSE(m_db->newRegApp(L"Survey"));
  EXPECT_TRUE(m_db->newRegApp(L"Drainage"));
  EXPECT_EQ(table->getItemCount(), 2u);
  ZaDgRegAppTableRecordPtr found = ZaDgRegAppTableRecord::cast(table->getAt(L"Drainage").openObject().get());
  ASSERT_FALSE(found.isNull());
  EXPECT_STREQ(found->getName().c_str(), L"Drainage");
}
}  // namespace zatest_DgActiveViewGroupTest
