// The lock pool and the database's multi-threaded modes.
#include <gtest/gtest.h>

#include "database/testsupport/DbEntityTestSupport.h"
#include "database/root/ZaMutexPool.h"

namespace zatest_ZaMutexPoolTest {

// Null keys and a pool without buckets give nothing; one key's mutex is
// shared by its users and goes with the last release; the built-in slot's
// mutex serves the next key of its bucket.
TEST(ZaMutexPool, EntriesLiveWhileUsed) {
  ZaMutexPool pool;
  static char keys[97 * 16 + 16];
  char* aligned = keys + (16 - reinterpret_cast<std::uintptr_t>(keys) % 16) % 16;
  char& a = aligned[0];
  EXPECT_EQ(pool.get(&a), nullptr);
  pool.initialize();
  EXPECT_EQ(pool.numBuckets(), 97u);
  EXPECT_EQ(pool.get(nullptr), nullptr);
  ZaMutex* first = pool.get(&a);
  EXPECT_EQ(pool.get(&a), first);
  pool.release(&a);
  EXPECT_EQ(pool.numEntries(), 1u);
  pool.release(&a);
  EXPECT_EQ(pool.numEntries(), 0u);
  // A key 97 * 16 bytes further falls into the same bucket.
  const char* other = aligned + 97 * 16;
  EXPECT_EQ(pool.get(other), first);
  pool.release(other);
  pool.clear();
  EXPECT_EQ(pool.numBuckets(), 97u);
  EXPECT_EQ(pool.numEntries(), 0u);
}

// Mode 2 asked twice needs two requests to leave; leaving empties the
// pool; locks are taken only in mode 2 with more than one thread.
TEST(ZaMutexPool, DatabaseModes) {
  EntityFixture f;
  ZaDbDatabase* db = f.db.get();
  int key = 0;
  EXPECT_FALSE(ZaMutexAutoLockPtr(&key, db).isLocked());
  db->setMultiThreadedMode(ZaDb::kMTRendering);
  db->setMultiThreadedMode(ZaDb::kMTRendering);
  db->setMultiThreadedMode(ZaDb::kSTMode);
  EXPECT_EQ(db->multiThreadedMode(), ZaDb::kMTRendering);
  EXPECT_EQ(zadbMutexPool(db)->numBuckets(), 97u);
  EXPECT_FALSE(ZaMutexAutoLockPtr(&key, db).isLocked());  // one thread runs
  zadbMutexPool(db)->get(&key);
  db->setMultiThreadedMode(ZaDb::kSTMode);
  EXPECT_EQ(db->multiThreadedMode(), ZaDb::kSTMode);
  EXPECT_EQ(zadbMutexPool(db)->numEntries(), 0u);
  db->setMultiThreadedMode(ZaDb::kMTLoading);
  db->setMultiThreadedMode(ZaDb::kSTMode);
  EXPECT_FALSE(db->isMultiThreadedMode());
}

}  // namespace zatest_ZaMutexPoolTest
