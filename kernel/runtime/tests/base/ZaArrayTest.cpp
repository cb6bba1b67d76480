#include <gtest/gtest.h>

#include "runtime/testsupport/ZaTestSupport.h"

#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "runtime/base/ZaArray.h"
#include "runtime/rx/ZaError.h"
#include "runtime/base/ZaVector.h"

namespace zatest_ZaArrayTest {

using IntArray = ZaArray<int, ZaMemoryAllocator<int>>;

const ZaArrayBuffer* headerOf(const void* element0) {
  return reinterpret_cast<const ZaArrayBuffer*>(static_cast<const char*>(element0) - 16);
}

int refsOf(const void* element0) { return __atomic_load_n(&headerOf(element0)->refs, __ATOMIC_SEQ_CST); }

// An element that counts its live instances and its constructions.
struct Counted {
  static int live;
  static int constructed;
  int v = 0;
  Counted() { ++live; ++constructed; }
  Counted(int x) : v(x) { ++live; ++constructed; }
  Counted(const Counted& o) : v(o.v) { ++live; ++constructed; }
  Counted& operator=(const Counted&) = default;
  ~Counted() { --live; }
  bool operator==(const Counted& o) const { return v == o.v; }
};
int Counted::live = 0;
int Counted::constructed = 0;

// An element whose copy fails once a budget of copies is spent.
struct Fragile {
  static int budget;
  static int live;
  int v;
  Fragile(int x) : v(x) { ++live; }
  Fragile(const Fragile& o) : v(o.v) {
    if (budget-- == 0) throw ZaError(eOutOfMemory);
    ++live;
  }
  Fragile& operator=(const Fragile&) = default;
  ~Fragile() { --live; }
};
int Fragile::budget = 1000;
int Fragile::live = 0;

IntArray make(std::initializer_list<int> values) {
  IntArray a;
  for (int v : values) a.push_back(v);
  return a;
}

std::vector<int> items(const IntArray& a) { return std::vector<int>(a.begin(), a.end()); }

// Catches a wrong header layout or an empty buffer that is not shared, not
// counted or not {10000, -200, 0, 0}.
TEST(ZaArray, EmptyArraysShareTheStaticBuffer) {
  const ZaArrayBuffer& e = ZaArrayBuffer::g_empty_array_buffer;
  EXPECT_EQ(e.growBy, -200);
  EXPECT_EQ(e.allocated, 0u);
  EXPECT_EQ(e.length, 0u);
  const int before = refsOf(&e + 1);
  EXPECT_GE(before, 10000);
  {
    IntArray a, b;
    EXPECT_EQ(headerOf(a.getPtr()), &e);
    EXPECT_EQ(refsOf(&e + 1), before + 2);
    EXPECT_TRUE(a.referenced());
    EXPECT_EQ(a.data(), nullptr);
    EXPECT_EQ(a.begin(), nullptr);
    a.push_back(1);
    EXPECT_NE(headerOf(a.getPtr()), &e);
    EXPECT_EQ(a.growLength(), -200);
    EXPECT_EQ(refsOf(&e + 1), before + 1);
  }
  EXPECT_EQ(refsOf(&e + 1), before);
}

// Catches copies that deep-copy, writes that leak into a sharing copy, and
// buffers destroyed twice or never.
TEST(ZaArray, CopiesShareAndWritesUnshare) {
  Counted::live = 0;
  {
    ZaArray<Counted> a;
    a.append(Counted(1));
    a.append(Counted(2));
    ZaArray<Counted> b = a;
    EXPECT_EQ(a.getPtr(), b.getPtr());
    EXPECT_EQ(refsOf(a.getPtr()), 2);
    EXPECT_EQ(Counted::live, 2);
    b[0].v = 9;  // unshares b
    EXPECT_NE(a.getPtr(), b.getPtr());
    EXPECT_EQ(a[0].v, 1);
    EXPECT_EQ(b[0].v, 9);
    EXPECT_EQ(Counted::live, 4);
    EXPECT_EQ(refsOf(a.getPtr()), 1);
    ZaArray<Counted> c = std::move(b);
    EXPECT_TRUE(b.isEmpty());
    const ZaArray<Counted>& self = a;
  a = self;  // self-assignment keeps the buffer alive
    EXPECT_EQ(a[1].v, 2);
    a = c;
    EXPECT_EQ(Counted::live, 2);
    EXPECT_EQ(refsOf(a.getPtr()), 2);
  }
  EXPECT_EQ(Counted::live, 0);
}

// Catches a wrong growth rule: tripling from the -200 default, rounding to a
// positive grow length, the 0 -> 8 default and percentage growth.
TEST(ZaArray, GrowthPolicies) {
  struct Case {
    unsigned physical;
    int grow;
    bool defaultCtor;
    std::vector<unsigned> capacities;  // after each push
  };
  const Case cases[] = {
      {0, 0, true, {1, 3, 3, 9, 9, 9, 9, 9, 9, 27}},
      {0, 0, false, {8, 8, 8, 8, 8, 8, 8, 8, 16}},
      {2, 5, false, {2, 2, 5, 5, 5, 10}},
      {2, -50, false, {2, 2, 3, 4, 6, 6, 9}},
  };
  for (const Case& c : cases) {
    IntArray a = c.defaultCtor ? IntArray() : IntArray(c.physical, c.grow);
    std::vector<unsigned> got;
    for (std::size_t i = 0; i < c.capacities.size(); ++i) {
      a.push_back(int(i));
      got.push_back(a.physicalLength());
    }
    EXPECT_EQ(got, c.capacities) << "grow " << c.grow;
    for (unsigned i = 0; i < a.length(); ++i) EXPECT_EQ(a[i], int(i));
  }
}

// Catches index checks that are missing, use the wrong error, or change the
// array before throwing.
TEST(ZaArray, IndexErrors) {
  IntArray a = make({1, 2, 3});
  IntArray empty;
  const IntArray& ca = a;
  int* p = a.begin();
  const std::pair<ZaResult, std::function<void()>> cases[] = {
      {eInvalidIndex, [&] { (void)ca[3]; }},
      {eInvalidIndex, [&] { a.setAt(3, 0); }},
      {eInvalidIndex, [&] { a.insertAt(4, 0); }},
      {eInvalidIndex, [&] { a.removeAt(3); }},
      {eInvalidIndex, [&] { a.removeSubArray(3, 3); }},
      {eInvalidIndex, [&] { a.removeSubArray(1, 0); }},
      {eInvalidIndex, [&] { a.removeSubArray(0, 3); }},
      {eInvalidIndex, [&] { a.swap(0, 3); }},
      {eInvalidIndex, [&] { (void)empty.last(); }},
      {eInvalidIndex, [&] { (void)a.contains(1, 3); }},
      {eInvalidInput, [&] { a.insert(p, p + 2, p + 1); }},
      {eInvalidInput, [&] { a.insert(p + 4, 0); }},
  };
  for (const auto& [code, f] : cases) EXPECT_EQ(thrownCode(f), code);
  EXPECT_THROW((void)ca.at(7), ZaError_InvalidIndex);
  EXPECT_EQ(items(a), (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(empty.contains(1, 5));
  empty.removeLast();
  EXPECT_TRUE(empty.isEmpty());
}

// Catches wrong shifting in insertion and removal, and an own element or
// own range that dangles when the buffer grows.
TEST(ZaArray, InsertAndRemove) {
  IntArray a = make({1, 2, 3});
  a.insertAt(3, 4);  // index equal to the length appends
  a.insertAt(0, 0);
  a.insert(a.begin() + 2, 2, 7);
  EXPECT_EQ(items(a), (std::vector<int>{0, 1, 7, 7, 2, 3, 4}));
  a.removeSubArray(2, 3);
  a.removeAt(0);
  EXPECT_TRUE(a.remove(3));
  EXPECT_FALSE(a.remove(3));
  EXPECT_EQ(items(a), (std::vector<int>{1, 2, 4}));
  a.append(a);
  a.insert(a.begin() + 1, a.begin() + 3, a.end());
  EXPECT_EQ(items(a), (std::vector<int>{1, 1, 2, 4, 2, 4, 1, 2, 4}));
  a.reverse().swap(0, 8);
  EXPECT_EQ(items(a), (std::vector<int>{1, 2, 1, 4, 2, 4, 2, 1, 4}));
  unsigned at = 0;
  EXPECT_TRUE(a.find(4, at, 4));
  EXPECT_EQ(at, 5u);

  IntArray full(2, 2);
  full.push_back(5);
  full.push_back(6);
  full.push_back(full[0]);  // full: the source lies in the buffer that grows
  EXPECT_EQ(items(full), (std::vector<int>{5, 6, 5}));
}

// Catches capacity changes where none are due and elements kept past a cut.
TEST(ZaArray, CapacityOperations) {
  IntArray a(10, 4);
  for (int i = 0; i < 6; ++i) a.push_back(i);
  a.reserve(5);
  EXPECT_EQ(a.physicalLength(), 10u);
  a.setPhysicalLength(4);
  EXPECT_EQ(a.physicalLength(), 4u);
  EXPECT_EQ(items(a), (std::vector<int>{0, 1, 2, 3}));
  a.resize(2);
  EXPECT_EQ(a.physicalLength(), 4u);
  a.clear();
  EXPECT_EQ(a.physicalLength(), 4u);
  EXPECT_EQ(a.length(), 0u);
  a.setPhysicalLength(0);
  EXPECT_EQ(headerOf(a.getPtr()), &ZaArrayBuffer::g_empty_array_buffer);
  a.resize(3, 7);
  EXPECT_EQ(items(a), (std::vector<int>{7, 7, 7}));
  IntArray shared = a;
  shared.setGrowLength(6);
  EXPECT_EQ(a.growLength(), -200);
  EXPECT_EQ(shared.growLength(), 6);
  ZaArray<int, ZaClrMemAllocator<int>> zeroed;
  zeroed.resize(4);
  EXPECT_EQ(zeroed[3], 0);
}

// Catches a new buffer or element copies leaked (seen by the leak checker),
// or a sharing array changed, when an element's copy fails while unsharing.
TEST(ZaArray, FailedElementCopyLeavesArraysIntact) {
  Fragile::live = 0;
  {
    ZaArray<Fragile> a(4);
    for (int i = 0; i < 3; ++i) a.appendMove(Fragile(i));
    ZaArray<Fragile> b = a;
    const int before = Fragile::live;
    Fragile::budget = 1;  // the second element's copy fails
    EXPECT_EQ(thrownCode([&] { b[0].v = 5; }), eOutOfMemory);
    Fragile::budget = 1000;
    EXPECT_EQ(Fragile::live, before);
    EXPECT_EQ(a.getPtr(), b.getPtr());
    EXPECT_EQ(b[2].v, 2);
  }
  EXPECT_EQ(Fragile::live, 0);
}

// Catches an object policy that skips constructors or destructors, and a raw
// policy that calls them.
TEST(ZaArray, ObjectAndRawPolicies) {
  Counted::live = Counted::constructed = 0;
  {
    ZaArray<Counted> objects;
    objects.resize(5);
    EXPECT_EQ(Counted::live, 5);
    objects.resize(2);
    EXPECT_EQ(Counted::live, 2);
    ZaArray<Counted> copy = objects;
    copy.removeAt(1);  // unshares: copies two, then destroys one
    EXPECT_EQ(Counted::live, 3);
  }
  EXPECT_EQ(Counted::live, 0);
  Counted::constructed = 0;
  {
    ZaArray<Counted, ZaMemoryAllocator<Counted>> raw;
    raw.resize(100);
    raw.setPhysicalLength(10);
    raw.push_back(Counted(3));  // the argument itself is the only object built
  }
  EXPECT_EQ(Counted::constructed, 1);
  EXPECT_EQ(Counted::live, 0);  // only the argument was destroyed, no raw slot
}

// Catches a buffer size that wraps or an allocation failure that is not
// reported as eOutOfMemory, and an array changed by the failure.
TEST(ZaArray, SizeOverflowIsOutOfMemory) {
  struct Huge {
    char bytes[std::size_t(1) << 33];
  };
  ZaArray<Huge, ZaMemoryAllocator<Huge>> wraps;  // 2^31 * 2^33 bytes wraps to 0
  EXPECT_EQ(thrownCode([&] { wraps.resize(1u << 31); }), eOutOfMemory);
  EXPECT_TRUE(wraps.isEmpty());
  struct Big {
    char bytes[1 << 24];
  };
  ZaArray<Big, ZaMemoryAllocator<Big>> tooBig;  // 2^48 bytes: beyond any heap
  EXPECT_EQ(thrownCode([&] { tooBig.setPhysicalLength(1u << 24); }), eOutOfMemory);
  EXPECT_EQ(tooBig.physicalLength(), 0u);
}

// Catches non-atomic reference counting: copies made and dropped on two
// threads must leave the count at 1 and free the buffer once.
TEST(ZaArray, SharedCountsAcrossThreads) {
  Counted::live = 0;
  {
    ZaArray<Counted> a;
    a.append(Counted(1));
    auto work = [&a] {
      for (int i = 0; i < 100000; ++i) {
        ZaArray<Counted> copy = a;
        ZaArray<Counted> other;
        other = copy;
      }
    };
    std::thread t1(work), t2(work);
    t1.join();
    t2.join();
    EXPECT_EQ(refsOf(a.getPtr()), 1);
    EXPECT_EQ(Counted::live, 1);
  }
  EXPECT_EQ(Counted::live, 0);
}

// Catches a vector that shares storage on copy, grows by the wrong rule or
// leaks elements.
TEST(ZaVector, DeepCopiesAndGrowth) {
  Counted::live = 0;
  {
    ZaVector<Counted> v;
    std::vector<unsigned> caps;
    for (int i = 0; i < 4; ++i) {
      v.push_back(Counted(i));
      caps.push_back(v.physicalLength());
    }
    EXPECT_EQ(caps, (std::vector<unsigned>{1, 3, 3, 9}));
    ZaVector<Counted> w = v;
    w[0].v = 8;
    EXPECT_EQ(v[0].v, 0);
    w.insert(w.begin() + 1, w[3]);
    w.removeAt(0);
    EXPECT_EQ(w[0].v, 3);
    EXPECT_EQ(w.last().v, 3);
    EXPECT_THROW(w[5], ZaError_InvalidIndex);
    EXPECT_EQ(Counted::live, 8);
    w.setPhysicalLength(2);
    EXPECT_EQ(Counted::live, 6);
  }
  EXPECT_EQ(Counted::live, 0);
  ZaVector<int, ZaMemoryAllocator<int>> raw;
  raw.resize(5, 4);
  raw.removeAt(4);
  EXPECT_EQ(raw.length(), 4u);
  EXPECT_EQ(raw[3], 4);
}

}  // namespace zatest_ZaArrayTest
