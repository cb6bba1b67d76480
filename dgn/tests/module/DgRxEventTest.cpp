// The DGN event object: reactors held once, notifications over the list as
// it was when they started, and the database's end announced to them.
#include <vector>

#include "DgTestModule.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/module/ZaDgServices.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgRxEventTest {
using zatest_DgTestModule::DgModuleTest;

/// Records its calls; may add or remove a reactor when told of an end.
class DgLogReactor : public ZaDgRxEventReactor {
 public:
  void addRef() override { ++m_refs; }
  void release() override { --m_refs; }
  void databaseToBeDestroyed(ZaDgDatabase* database) override {
    m_log->push_back(m_name);
    m_database = database;
    if (m_remove) zadgRxEventImpl()->removeReactor(m_remove);
    if (m_add) zadgRxEventImpl()->addReactor(m_add);
  }
  void initialDgnFileOpenComplete(ZaDgDatabase*) override { m_log->push_back(m_name + 10); }
  int m_refs = 0;
  int m_name = 0;
  std::vector<int>* m_log = nullptr;
  ZaDgDatabase* m_database = nullptr;
  ZaDgRxEventReactor* m_remove = nullptr;
  ZaDgRxEventReactor* m_add = nullptr;
};

class DgRxEvent : public DgModuleTest {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      m_reactors[i].m_name = i + 1;
      m_reactors[i].m_log = &m_log;
    }
  }
  void TearDown() override {
    for (DgLogReactor& r : m_reactors) zadgRxEventImpl()->removeReactor(&r);
  }
  DgLogReactor m_reactors[3];
  std::vector<int> m_log;
};

TEST_F(DgRxEvent, TheRegistryHoldsTheImplementation) {
  ASSERT_FALSE(zaDgRxEvent().isNull());
  EXPECT_EQ(zadgRxEventImpl()->isA(), ZaDgEditorImpl::desc());
  zadgRxEventImpl()->fire_initialDgnFileOpenComplete(nullptr);  // nobody listens
}

TEST_F(DgRxEvent, AReactorRegisteredTwiceIsHeldAndCalledOnce) {
  ZaSmartPtr<ZaDgRxEventImpl> event = zadgRxEventImpl();
  event->addReactor(&m_reactors[0]);
  event->addReactor(&m_reactors[0]);
  EXPECT_EQ(m_reactors[0].m_refs, 1);
  event->fire_initialDgnFileOpenComplete(nullptr);
  EXPECT_EQ(m_log, (std::vector<int>{11}));
  event->removeReactor(&m_reactors[0]);
  EXPECT_EQ(m_reactors[0].m_refs, 0);
}

TEST_F(DgRxEvent, ChangesDuringANotificationCountFromTheNextOne) {
  ZaSmartPtr<ZaDgRxEventImpl> event = zadgRxEventImpl();
  // The first removes the second and registers the third.
  m_reactors[0].m_remove = &m_reactors[1];
  m_reactors[0].m_add = &m_reactors[2];
  event->addReactor(&m_reactors[0]);
  event->addReactor(&m_reactors[1]);
  {
    ZaDgDatabasePtr db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    m_log.clear();
  }
  EXPECT_EQ(m_log, (std::vector<int>{1}));
  event->fire_initialDgnFileOpenComplete(nullptr);
  EXPECT_EQ(m_log, (std::vector<int>{1, 11, 13}));
}

TEST_F(DgRxEvent, TheEndOfADatabaseIsAnnouncedOnce) {
  zadgRxEventImpl()->addReactor(&m_reactors[0]);
  ZaDgDatabase* seen = nullptr;
  {
    ZaDgDatabasePtr db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    seen = db.get();
    ZaDgDatabasePtr second = db;
    second = ZaDgDatabasePtr();
    EXPECT_TRUE(m_log.empty());
  }
  EXPECT_EQ(m_log, (std::vector<int>{1}));
  EXPECT_EQ(m_reactors[0].m_database, seen);
}
}  // namespace zatest_DgRxEventTest
