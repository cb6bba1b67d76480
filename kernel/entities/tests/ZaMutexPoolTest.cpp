// The per-object mutex pool: counts of nested holds, the built-in entry of
// a bucket reused, bucket arithmetic, and locks that hold nothing.
#include <gtest/gtest.h>

#include "ZaMutexPool.h"

TEST(ZaMutexPool, CountsBucketsAndBuiltInEntry) {
  ZaMutexPool pool;
  alignas(16) static char keys[97 * 16 * 2];
  EXPECT_EQ(pool.bucketOf(keys + 16), (pool.bucketOf(keys) + 1) % 97);
  EXPECT_EQ(pool.bucketOf(keys + 97 * 16), pool.bucketOf(keys));
  EXPECT_EQ(pool.get(nullptr), nullptr);

  ZaMutex* first = pool.get(keys);
  EXPECT_EQ(pool.get(keys), first);  // nested: counted twice
  pool.release(keys);
  EXPECT_EQ(pool.size(), 1u);
  pool.release(keys);
  EXPECT_EQ(pool.size(), 0u);
  // The next key of that bucket reuses the built-in entry and its mutex.
  EXPECT_EQ(pool.get(keys + 97 * 16), first);
  ZaMutex* other = pool.get(keys);
  EXPECT_NE(other, first);
  EXPECT_EQ(pool.size(), 2u);
  pool.release(keys);
  pool.release(keys + 97 * 16);
  pool.release(keys + 5);  // never held: nothing happens
  EXPECT_EQ(pool.size(), 0u);

  {
    ZaMutexAutoLockPtr held(keys, pool, true);
    ZaMutexAutoLockPtr nested(keys, pool, true);
    EXPECT_TRUE(held.holds());
    EXPECT_EQ(pool.size(), 1u);
    nested.unlock();
    EXPECT_EQ(pool.size(), 1u);
  }
  EXPECT_EQ(pool.size(), 0u);
  ZaMutexAutoLockPtr idle(keys, nullptr);
  EXPECT_FALSE(idle.holds());
  ZaMutexAutoLockPtr inactive(keys, pool, false);
  EXPECT_FALSE(inactive.holds());
  pool.get(keys);
  pool.clear();
  EXPECT_EQ(pool.size(), 0u);
}
