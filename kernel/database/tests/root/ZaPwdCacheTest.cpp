// The host's password cache: order, duplicates, iterators that read the
// list in place, and one cache per host however many threads ask first.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "database/database/ZaDbHostAppServices.h"
#include "database/root/ZaPwdCache.h"

namespace zatest_ZaPwdCacheTest {

std::vector<ZaString> walk(ZaPwdCache& cache) {
  std::vector<ZaString> out;
  for (ZaSmartPtr<ZaPwdIterator> it = cache.newIterator(); !it->done(); it->next()) {
    ZaString password;
    it->get(password);
    out.push_back(password);
  }
  return out;
}

}  // namespace zatest_ZaPwdCacheTest
namespace zatest_ZaPwdCacheTest {

// Passwords in the order added, duplicates kept; an iterator made before
// an addition sees it, and past the end leaves the argument as it was.
TEST(PasswordCache, OrderDuplicatesAndLiveIterators) {
  ZaSmartPtr<ZaPwdCache> cache = ZaPwdCacheImpl::createObject();
  ZaSmartPtr<ZaPwdIterator> early = cache->newIterator();
  EXPECT_TRUE(early->done());
  cache->add(L"b");
  cache->add(L"a");
  cache->add(L"b");
  EXPECT_EQ(walk(*cache), (std::vector<ZaString>{L"b", L"a", L"b"}));
  EXPECT_FALSE(early->done());
  for (int i = 0; i < 3; ++i) early->next();
  ZaString kept = L"unchanged";
  early->get(kept);
  EXPECT_EQ(kept, ZaString(L"unchanged"));
  cache->add(L"c");
  EXPECT_FALSE(early->done());
  early->get(kept);
  EXPECT_EQ(kept, ZaString(L"c"));
}

// Every call returns the host's one cache, also when threads ask first at
// the same time.
TEST(PasswordCache, OnePerHost) {
  ZaStaticRxObject<ZaDbHostAppServices> host;
  std::vector<ZaPwdCache*> seen(8, nullptr);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&, i] { seen[i] = host.getPasswordCache(); });
  for (std::thread& t : threads) t.join();
  ASSERT_NE(seen[0], nullptr);
  for (ZaPwdCache* cache : seen) EXPECT_EQ(cache, seen[0]);
  EXPECT_EQ(host.getPasswordCache(), seen[0]);
}

}  // namespace zatest_ZaPwdCacheTest
