// The DGN event object: reactors held once, notifications over the list as
// it was when they started, and the database's end announced to them.
#include <string>
#include <vector>

#include "DgTestModule.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgIdMapping.h"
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
/// An id map that maps nothing.
class DgEmptyIdMap : public ZaDgIdMapping {
 public:
  void addRef() override {}
  void release() override {}
  bool compute(ZaDgIdPair&) const override { return false; }
  void assign(const ZaDgIdPair&) override {}
  ZaDgDatabase* origDb() const override { return nullptr; }
  ZaDgDatabase* destDb() const override { return nullptr; }
  void setDestDb(ZaDgDatabase*) override {}
  std::int32_t deepCloneContext() const override { return 0; }
  ZaDg::DuplicateRecordCloning duplicateRecordCloning() const override { return ZaDg::kDrcNotApplicable; }
};

/// Notes each clone phase as a letter with the map and database it got.
class DgCloneReactor : public ZaDgRxEventReactor {
 public:
  void addRef() override {}
  void release() override {}
  void beginDeepClone(ZaDgDatabase* db, ZaDgIdMapping& map) override { note('B', db, map); }
  void beginWblockObjects(ZaDgDatabase* db, ZaDgIdMapping& map) override { note('W', db, map); }
  void beginDeepCloneXlation(ZaDgIdMapping& map) override { note('X', nullptr, map); }
  void endDeepClone(ZaDgIdMapping& map) override {
    note('E', nullptr, map);
    if (m_throwAtEnd) throw ZaError(eInvalidInput);
  }
  void abortDeepClone(ZaDgIdMapping& map) override { note('A', nullptr, map); }
  void note(char phase, ZaDgDatabase* db, ZaDgIdMapping& map) {
    m_phases += phase;
    m_databases.push_back(db);
    m_maps.push_back(&map);
  }
  std::string m_phases;
  std::vector<ZaDgDatabase*> m_databases;
  std::vector<ZaDgIdMapping*> m_maps;
  bool m_throwAtEnd = false;
};

TEST_F(DgRxEvent, ClonePhasesReachTheReactorsWithTheirMapAndDatabase) {
  ZaSmartPtr<ZaDgRxEventImpl> event = zadgRxEventImpl();
  DgCloneReactor first, second;
  event->addReactor(&first);
  event->addReactor(&second);
  DgEmptyIdMap map;
  ZaDgDatabasePtr db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
  event->fire_beginDeepClone(db.get(), map);
  event->fire_beginWblockObjects(db.get(), map);
  event->fire_beginDeepCloneXlation(map);
  event->fire_abortDeepClone(map);
  event->fire_endDeepClone(map);
  EXPECT_EQ(first.m_phases, "BWXAE");
  EXPECT_EQ(second.m_phases, "BWXAE");
  EXPECT_EQ(first.m_databases, (std::vector<ZaDgDatabase*>{db.get(), db.get(), nullptr, nullptr, nullptr}));
  for (ZaDgIdMapping* seen : first.m_maps) EXPECT_EQ(seen, &map);
  // A reactor's exception ends the notification and reaches the sender.
  first.m_throwAtEnd = true;
  EXPECT_ZA_ERROR(event->fire_endDeepClone(map), eInvalidInput);
  EXPECT_EQ(second.m_phases, "BWXAE");
  event->removeReactor(&first);
  event->fire_endDeepClone(map);
  EXPECT_EQ(second.m_phases, "BWXAEE");
  event->removeReactor(&second);
}
}  // namespace zatest_DgRxEventTest
