#include <gtest/gtest.h>

#include <cstring>

#include "gi/vectorizer/GiTextExtentsCache.h"
#include "runtime/gi/GiTextStyle.h"

namespace zatest_GiTextExtentsCacheTest {

ZaGiTextExtentsKey keyOf(const wchar_t* text) {
  ZaGiTextExtentsKey k;
  k.text = text;
  k.calculateHash();
  return k;
}

ZaGiTextExtentsValue valueOf(double x) { return {{0, 0}, {x, 1}, {x, 0}}; }

// Catches a hash that drifts from the documented byte order (expected value
// computed once with python3 over the same bytes).
TEST(GiTextExtentsKey, HashIsFnv1aOverTheDocumentedBytes) {
  ZaGiTextExtentsKey k;
  const double doubles[5] = {2.5, 0.8, 0.0, 1.0, 0.0};
  const std::uint32_t extentsFlags = 5, codePage = 0;
  const std::uint16_t styleFlags = 0x21;
  std::memcpy(k.block, doubles, sizeof doubles);
  std::memcpy(k.block + 40, &extentsFlags, 4);
  std::memcpy(k.block + 44, &styleFlags, 2);
  std::memcpy(k.block + 46, &codePage, 4);
  k.text = L"AB";
  k.fontFileName = L"f.ttf";
  k.typeface = L"Arial";
  k.bigFontFileName = L"not hashed";
  k.ttfFlags = 0x02000000;
  k.calculateHash();
  EXPECT_EQ(k.hash, 0xd1e777aae15be979ull);
}

// Catches keys that ignore the text length rules or the caller's flags.
TEST(GiTextExtentsKey, KeyFromStyle) {
  ZaGiTextStyle style;
  const ZaGiTextExtentsKey all = ZaGiTextExtentsKey::fromStyle(style, L"abc", -1, 0);
  EXPECT_EQ(all.text, L"abc");
  EXPECT_EQ(ZaGiTextExtentsKey::fromStyle(style, L"abc", 2, 0).text, L"ab");
  EXPECT_EQ(ZaGiTextExtentsKey::fromStyle(style, L"a\0c", 3, 0).text, L"a");
  EXPECT_EQ(ZaGiTextExtentsKey::fromStyle(style, L"abc", 3, 0), all);
  const ZaGiTextExtentsKey flagged = ZaGiTextExtentsKey::fromStyle(style, L"abc", -1, 1);
  EXPECT_FALSE(flagged == all);
  style.setStyleName(L"Other");
  EXPECT_FALSE(ZaGiTextExtentsKey::fromStyle(style, L"abc", -1, 0) == all);  // compared though not hashed
}

// Catches eviction of the wrong entry, a lookup that does not refresh an
// entry, and capacity changes that keep too much.
TEST(GiTextExtentsLruCache, EvictsTheLeastRecentlyUsed) {
  ZaGiTextExtentsLruCache cache(2);
  ZaGiTextExtentsValue v;
  cache.add(keyOf(L"a"), valueOf(1));
  cache.add(keyOf(L"b"), valueOf(2));
  ASSERT_TRUE(cache.get(keyOf(L"a"), v));  // "b" is now the oldest
  cache.add(keyOf(L"c"), valueOf(3));
  EXPECT_FALSE(cache.get(keyOf(L"b"), v));
  ASSERT_TRUE(cache.get(keyOf(L"a"), v));
  EXPECT_EQ(v.max.x, 1);
  cache.add(keyOf(L"a"), valueOf(4));  // replaces, no second entry
  EXPECT_EQ(cache.size(), 2u);
  ASSERT_TRUE(cache.get(keyOf(L"a"), v));
  EXPECT_EQ(v.endPos.x, 4);
  cache.setCapacity(1);
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_TRUE(cache.get(keyOf(L"a"), v));
  cache.setCapacity(0);
  cache.add(keyOf(L"d"), valueOf(5));
  EXPECT_EQ(cache.size(), 0u);
}

// Catches a process cache with another starting capacity or one whose
// capacity does not bound it.
TEST(GiTextExtentsLruCache, ProcessCacheCapacity) {
  EXPECT_EQ(zagiGetTextExtentsCacheCapacity(), 2000u);
  zagiSetTextExtentsCacheCapacity(1);
  zagiSetCachedTextExtents(keyOf(L"x"), valueOf(1));
  zagiSetCachedTextExtents(keyOf(L"y"), valueOf(2));
  ZaGiTextExtentsValue v;
  EXPECT_FALSE(zagiGetCachedTextExtents(keyOf(L"x"), v));
  EXPECT_TRUE(zagiGetCachedTextExtents(keyOf(L"y"), v));
  EXPECT_EQ(zagiGetTextExtentsCacheCapacity(), 1u);
  zagiSetTextExtentsCacheCapacity(2000);
}

}  // namespace zatest_GiTextExtentsCacheTest
namespace zatest_GiTextExtentsCacheTest {

}  // namespace zatest_GiTextExtentsCacheTest
