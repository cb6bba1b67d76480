#include "runtime/rx/RxDictionary.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "runtime/rx/RxDictionaryImpl.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_RxDictionaryTest {

namespace rxdictionary_test {
class Value : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(Value);
};
ZA_CONS_DEFINE_MEMBERS(Value, ZaRxObject)

// A recursive mutex that tells when another thread has to wait for it.
class ProbeMutex {
 public:
  void lock() {
    if (m_mutex.try_lock()) return;
    {
      std::lock_guard<std::mutex> guard(m_stateMutex);
      m_blocked = true;
    }
    m_blockedChanged.notify_all();
    m_mutex.lock();
  }
  void unlock() { m_mutex.unlock(); }
  // Whether a thread blocked on the mutex within a generous limit.
  bool waitForBlockedThread() {
    std::unique_lock<std::mutex> guard(m_stateMutex);
    return m_blockedChanged.wait_for(guard, std::chrono::seconds(30), [this] { return m_blocked; });
  }

 private:
  std::recursive_mutex m_mutex;
  std::mutex m_stateMutex;
  std::condition_variable m_blockedChanged;
  bool m_blocked = false;
};

class RxDictionary : public ::testing::Test {
 protected:
  ZaRxObjectPtr make() { return Value::createObject(); }
  // Keys in the order an iterator of `kind` visits them, with their ids.
  static std::wstring walk(ZaRxDictionary* dict, ZaRx::DictIterType kind) {
    std::wstring out;
    for (ZaRxDictionaryIteratorPtr it = dict->newIterator(kind); !it->done(); it->next()) {
      out += it->getKey().c_str();
      out += std::to_wstring(it->id());
    }
    return out;
  }
  ScopedRxRuntime runtime;
  ScopedRxClass<Value> value;
};
}  // namespace rxdictionary_test
using namespace rxdictionary_test;

// Catches a case rule applied to the wrong dictionary kind: the insensitive
// one must replace (keeping the first spelling), the sensitive one must keep
// both with capitals first.
TEST_F(RxDictionary, CaseRulesOfBothKinds) {
  struct Case {
    ZaRxDictionaryPtr dict;
    bool sensitive;
    std::uint32_t entries;
    const wchar_t* keyOrder;
  } cases[] = {
      {zarxCreateSyncRxDictionary(), false, 1, L"Key0"},
      {zarxCreateRxDictionary(), true, 2, L"KEY1Key0"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    ZaRxObjectPtr first = make(), second = make();
    EXPECT_TRUE(c.dict->putAt(L"Key", first).isNull());
    ZaRxObjectPtr previous = c.dict->putAt(L"KEY", second);
    EXPECT_EQ(previous.get(), c.sensitive ? nullptr : first.get());
    EXPECT_EQ(c.dict->isCaseSensitive(), c.sensitive);
    EXPECT_EQ(c.dict->numEntries(), c.entries);
    EXPECT_EQ(walk(c.dict, ZaRx::kDictKeyOrder), c.keyOrder);
    EXPECT_EQ(c.dict->getAt(L"KEY").get(), second.get());
  }
}

// Catches a case-blind search that folds other than the strings do: letters
// beyond ASCII fold through the case tables, keys still held as narrow text
// are found, and the key order is that of the lower-case code points.
TEST_F(RxDictionary, CaseBlindKeysBeyondAsciiAndNarrow) {
  ZaRxDictionaryPtr dict = zarxCreateSyncRxDictionary();
  ZaRxObjectPtr apple = make(), umlaut = make(), pear = make(), zebra = make();
  dict->putAt(L"zebra", zebra);
  dict->putAt(L"\u00C4pfel", umlaut);
  dict->putAt(ZaString("Birne"), pear);
  dict->putAt(L"apfel", apple);
  EXPECT_EQ(dict->numEntries(), 4u);
  EXPECT_EQ(dict->getAt(L"\u00E4PFEL").get(), umlaut.get());
  EXPECT_EQ(dict->getAt(ZaString("BIRNE")).get(), pear.get());
  EXPECT_EQ(dict->getAt(L"APFEL").get(), apple.get());
  EXPECT_TRUE(dict->getAt(L"apfe").isNull());
  EXPECT_EQ(walk(dict, ZaRx::kDictKeyOrder), L"apfel3Birne2zebra0\u00C4pfel1");
}

// Catches ids that follow key order or iterators that walk the wrong order.
TEST_F(RxDictionary, IdsAndIterationOrders) {
  ZaRxDictionaryPtr dict = zarxCreateRxDictionary();
  std::uint32_t ids[3] = {};
  dict->putAt(L"c", make(), &ids[0]);
  dict->putAt(L"a", make(), &ids[1]);
  dict->putAt(L"b", make(), &ids[2]);
  EXPECT_EQ(ids[0], 0u);
  EXPECT_EQ(ids[1], 1u);
  EXPECT_EQ(ids[2], 2u);
  EXPECT_EQ(walk(dict, ZaRx::kDictKeyOrder), L"a1b2c0");
  EXPECT_EQ(walk(dict, ZaRx::kDictIdOrder), L"c0a1b2");
  EXPECT_EQ(walk(dict, ZaRx::kDictReverseIdOrder), L"b2a1c0");
  EXPECT_TRUE(dict->newIterator(static_cast<ZaRx::DictIterType>(3)).isNull());
  ZaRxDictionaryIteratorPtr it = dict->newIterator(ZaRx::kDictIdOrder);
  while (it->next()) {
  }
  EXPECT_FALSE(it->next());
  EXPECT_ZA_ERROR(it->getKey(), eInvalidIndex);
  EXPECT_ZA_ERROR(it->object(), eInvalidIndex);
  EXPECT_ZA_ERROR(it->id(), eInvalidIndex);
}

// Catches ids that shift on removal, erased slots that are not reused (or
// reused in the wrong order), and a last slot left behind.
TEST_F(RxDictionary, ErasedSlotsAreReusedLastFreedFirst) {
  ZaRxDictionaryPtr dict = zarxCreateRxDictionary();
  for (const wchar_t* k : {L"c", L"a", L"b", L"d"}) dict->putAt(k, make());
  ZaRxObjectPtr removed = dict->remove(0u);
  EXPECT_EQ(removed->numRefs(), 1);
  dict->remove(L"a");
  EXPECT_EQ(dict->numEntries(), 2u);
  EXPECT_EQ(dict->idAt(L"b"), 2u);
  EXPECT_EQ(dict->idAt(L"d"), 3u);
  EXPECT_EQ(dict->keyAt(0), ZaString(L"c"));
  EXPECT_FALSE(dict->has(0u));
  EXPECT_TRUE(dict->getAt(0u).isNull());
  EXPECT_EQ(walk(dict, ZaRx::kDictIdOrder), L"b2d3");
  EXPECT_EQ(walk(dict, ZaRx::kDictReverseIdOrder), L"d3b2");
  std::uint32_t id = 99;
  dict->putAt(L"e", make(), &id);
  EXPECT_EQ(id, 1u);
  dict->putAt(L"f", make(), &id);
  EXPECT_EQ(id, 0u);
  dict->remove(L"d");  // the last slot: the array shrinks
  EXPECT_ZA_ERROR(dict->putAt(3u, make()), eKeyNotFound);
  dict->putAt(L"g", make(), &id);
  EXPECT_EQ(id, 3u);
  EXPECT_EQ(walk(dict, ZaRx::kDictKeyOrder), L"b2e1f0g3");
}

// Catches absent keys or ids that fail instead of answering, and bad ids
// that are accepted.
TEST_F(RxDictionary, AbsentKeysAndIds) {
  ZaRxDictionaryPtr dict = zarxCreateSyncRxDictionary();
  EXPECT_EQ(dict->idAt(L"x"), 0xFFFFFFFFu);
  EXPECT_TRUE(dict->getAt(L"x").isNull());
  EXPECT_TRUE(dict->remove(L"x").isNull());
  EXPECT_TRUE(dict->remove(5u).isNull());
  EXPECT_FALSE(dict->resetKey(0, L"y"));
  dict->putAt(L"a", make());
  dict->putAt(L"b", make());
  EXPECT_ZA_ERROR(dict->putAt(2u, make()), eKeyNotFound);
  EXPECT_ZA_ERROR(dict->keyAt(2), eInvalidIndex);
  dict->remove(0u);
  // Filling an erased slot by id would corrupt the free list.
  EXPECT_ZA_ERROR(dict->putAt(0u, make()), eKeyNotFound);
  ZaRxObjectPtr replacement = make();
  EXPECT_FALSE(dict->putAt(1u, replacement).isNull());
  EXPECT_EQ(dict->getAt(L"B").get(), replacement.get());
}

// Catches a renamed entry that keeps its old place in key order.
TEST_F(RxDictionary, ResetKeyMovesTheEntry) {
  ZaRxDictionaryPtr dict = zarxCreateRxDictionary();
  for (const wchar_t* k : {L"a", L"b", L"c"}) dict->putAt(k, make());
  EXPECT_TRUE(dict->resetKey(0, L"z"));
  EXPECT_EQ(walk(dict, ZaRx::kDictKeyOrder), L"b1c2z0");
  EXPECT_EQ(dict->idAt(L"z"), 0u);
  EXPECT_FALSE(dict->has(L"a"));
}

// Catches references not taken or not given back by the dictionary.
TEST_F(RxDictionary, HoldsOneReferencePerEntry) {
  ZaRxObjectPtr a = make(), b = make();
  {
    ZaRxDictionaryPtr dict = zarxCreateRxDictionary();
    dict->putAt(L"a", a);
    dict->putAt(L"b", b);
    EXPECT_EQ(a->numRefs(), 2);
    dict->putAt(L"a", b);
    EXPECT_EQ(a->numRefs(), 1);
    EXPECT_EQ(b->numRefs(), 3);
    {
      ZaRxDictionaryIteratorPtr it = dict->newIterator();
      EXPECT_EQ(dict->numRefs(), 2);
    }
    EXPECT_EQ(dict->numRefs(), 1);
    dict->removeAll();
    EXPECT_EQ(dict->numEntries(), 0u);
    EXPECT_EQ(b->numRefs(), 1);
    dict->putAt(L"c", a);
  }
  EXPECT_EQ(a->numRefs(), 1);
}

// Catches a database class dictionary that reuses or frees ids of removed
// entries in the middle.
TEST_F(RxDictionary, ClassesDictionaryNeverReusesIds) {
  ZaRxDictionaryPtr dict = ZaRxObjectImpl<ZaRxClassesDictionaryImpl, ZaRxDictionary>::createObject();
  for (const wchar_t* k : {L"A", L"B", L"C"}) dict->putAt(k, make());
  EXPECT_FALSE(dict->remove(L"a").isNull());
  EXPECT_EQ(dict->numEntries(), 3u);
  EXPECT_FALSE(dict->has(0u));
  std::uint32_t id = 0;
  dict->putAt(L"D", make(), &id);
  EXPECT_EQ(id, 3u);
  dict->remove(3u);
  dict->putAt(L"E", make(), &id);
  EXPECT_EQ(id, 3u);
}

// Catches dictionaries created before their class exists, and a factory
// that depends on registration where it must not.
TEST(RxDictionaryFactories, PlainNeedsRegistrationSyncDoesNot) {
  EXPECT_ZA_ERROR(zarxCreateRxDictionary(), eNotInitializedYet);
  ZaRxDictionaryPtr sync = zarxCreateSyncRxDictionary();
  EXPECT_FALSE(sync->isCaseSensitive());
}

// Catches an iterator that does not keep the dictionary locked against
// other threads until it is destroyed. The dictionary's mutex reports when
// the writer has to wait for it, so no timing is guessed.
TEST_F(RxDictionary, IteratorBlocksWritersOnOtherThreads) {
  using ProbeDictionary = ZaRxDictionaryImpl<ZaString::lessnocase, ProbeMutex>;
  ZaRxDictionaryPtr dict = ZaRxObjectImpl<ProbeDictionary, ZaRxDictionary>::createObject();
  ProbeMutex& mutex = *static_cast<ProbeDictionary*>(dict.get());
  std::atomic<bool> written{false};
  ZaRxObjectPtr object = make();
  ZaRxDictionaryIteratorPtr it = dict->newIterator();
  std::thread writer([&] {
    dict->putAt(L"k", object);
    written = true;
  });
  EXPECT_TRUE(mutex.waitForBlockedThread());
  EXPECT_FALSE(written.load());
  it.release();
  writer.join();
  EXPECT_TRUE(written.load());
  EXPECT_EQ(dict->numEntries(), 1u);
}

// Catches lost entries or reference counts when two threads write at once.
TEST_F(RxDictionary, ConcurrentWritersKeepEveryEntry) {
  ZaRxDictionaryPtr dict = zarxCreateSyncRxDictionary();
  ZaRxObjectPtr shared = make();
  auto writer = [&](wchar_t prefix) {
    for (int i = 0; i < 2000; ++i) {
      std::wstring key = prefix + std::to_wstring(i);
      dict->putAt(key.c_str(), shared);
      if (i % 2) dict->remove(key.c_str());
    }
  };
  std::thread t1(writer, L'x'), t2(writer, L'y');
  t1.join();
  t2.join();
  EXPECT_EQ(dict->numEntries(), 2000u);
  EXPECT_EQ(shared->numRefs(), 2001);
}

// Catches a base index that is not re-sorted after bulk loading and renames
// that overwrite an existing key.
TEST(ZaBaseDictionaryImpl, BulkLoadSortsOnLookup) {
  ZaBaseDictionaryImpl<ZaString, ZaRxObjectPtr, std::less<ZaString>, ZaRxDictionaryItemImpl> base;
  for (const wchar_t* k : {L"c", L"a", L"b"}) base.push_back(ZaRxDictionaryItemImpl(k, ZaRxObjectPtr()));
  std::uint32_t pos = 9;
  EXPECT_TRUE(base.find(ZaString(L"a"), pos));
  EXPECT_EQ(pos, 0u);
  EXPECT_FALSE(base.resetKey(L"a", L"b"));
  EXPECT_TRUE(base.resetKey(L"a", L"d"));
  EXPECT_TRUE(base.find(ZaString(L"d"), pos));
  EXPECT_EQ(pos, 2u);
  EXPECT_FALSE(base.setAt(L"aa", ZaRxObjectPtr()));
  EXPECT_TRUE(base.find(ZaString(L"aa"), pos));
  EXPECT_EQ(pos, 0u);
  EXPECT_EQ(base.size(), 4u);
}

}  // namespace zatest_RxDictionaryTest
