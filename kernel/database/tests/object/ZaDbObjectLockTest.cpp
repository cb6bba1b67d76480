// Opening and closing objects of a database in multi-threaded mode 2 run
// under the per-id lock of the database's lock pool, and only then.
#include <gtest/gtest.h>

#include "database/testsupport/DbEntityTestSupport.h"
#include "runtime/base/ThreadsCounter.h"
#include "database/root/ZaMutexPool.h"

/// An entity that notes how many pool entries are in use while it is
/// opened and closed.
class LockProbeEnt : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(LockProbeEnt);
  mutable std::size_t inOpen = 99, inClose = 99;
  ZaResult subOpen(ZaDb::OpenMode mode) override {
    inOpen = zadbMutexPool(database())->numEntries();
    return ZaDbEntity::subOpen(mode);
  }
  void subClose() override {
    inClose = zadbMutexPool(database())->numEntries();
    ZaDbEntity::subClose();
  }
};

namespace zatest_ZaDbObjectLockTest {
ZaRxObjectPtr makeLockProbe() { return ZaRxObjectPtr(new LockProbeEnt, kZaRxObjAttach); }

/// Counts one more running thread for its lifetime.
struct ExtraThread {
  ExtraThread() { zaThreadsCounter().incrementCount(); }
  ~ExtraThread() { zaThreadsCounter().decrementCount(); }
};
}  // namespace zatest_ZaDbObjectLockTest
using namespace zatest_ZaDbObjectLockTest;

ZA_DEFINE_MEMBERS_EX(LockProbeEnt, ZaDbEntity, L"LockProbeEnt", makeLockProbe)

// Catches an open or close left unguarded in mode 2 with several threads,
// a lock taken in another mode or with one thread, and a pool entry that
// outlives the open or the close.
TEST(ZaDbObjectLock, OpenAndCloseUnderThePerIdLock) {
  EntityFixture f;
  ScopedRxClass<LockProbeEnt> probeClass;
  const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), new LockProbeEnt);
  const struct {
    const char* name;
    bool rendering, twoThreads;
    std::size_t held;
  } rows[] = {
      {"single-threaded mode", false, true, 0},
      {"mode 2, one thread", true, false, 0},
      {"mode 2, two threads", true, true, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.rendering) f.db->setMultiThreadedMode(ZaDb::kMTRendering);
    {
      std::unique_ptr<ExtraThread> extra(row.twoThreads ? new ExtraThread : nullptr);
      ZaSmartPtr<ZaDbObject> opened;
      ASSERT_EQ(id.openObject(opened, ZaDb::kForWrite), eOk);
      auto* probe = static_cast<LockProbeEnt*>(opened.get());
      EXPECT_EQ(probe->inOpen, row.held);
      EXPECT_EQ(zadbMutexPool(f.db.get())->numEntries(), 0u);  // released after the open
      opened = nullptr;                                        // the close
      ZaSmartPtr<LockProbeEnt> again = LockProbeEnt::cast(id.safeOpenObject().get());
      EXPECT_EQ(again->inClose, row.held);
    }
    EXPECT_EQ(zadbMutexPool(f.db.get())->numEntries(), 0u);
    if (row.rendering) f.db->setMultiThreadedMode(ZaDb::kSTMode);
  }
}
