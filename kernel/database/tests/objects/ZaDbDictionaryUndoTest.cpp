// Entry changes of a dictionary in a new drawing are undone and redone one
// record at a time: insertion, replacement, removal and renaming, nested in
// a transaction that is aborted.
#include <gtest/gtest.h>

#include "database/objects/ZaDbDictionary.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "database/undo/ZaDbUndoFiler.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/object/ZaResBuf.h"
#include "database/root/ZaDbStub.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbDictionaryUndoTest {

struct UndoRuntime : CoreRuntime {
  NewDrawingClasses drawing;
  ScopedRxClass<ZaDbUndoFiler> undoFiler;
  ScopedRxClass<ZaDbXrecord> xrecord;
  // The records' data chains, which their owner updates file.
  ScopedRxClass<ZaResBuf> resBuf;
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

struct Drawing {
  UndoRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaDbObjectId dictId;
  Drawing() {
    ZaSmartPtr<ZaDbDictionary> dict(new ZaDbDictionary, kZaRxObjAttach);
    dictId = db->addZaDbObject(dict.get(), db->getNamedObjectsDictionaryId());
    ZaSmartPtr<ZaDbDictionary> nod = open(db->getNamedObjectsDictionaryId(), ZaDb::kForWrite);
    nod->setAt(L"TEST_DICT", dict.get());
  }
  static ZaSmartPtr<ZaDbDictionary> open(const ZaDbObjectId& id, ZaDb::OpenMode mode = ZaDb::kForRead) {
    return ZaDbDictionary::cast(id.safeOpenObject(mode).get());
  }
  ZaDbObjectId add(const ZaString& name) {
    ZaSmartPtr<ZaDbXrecord> rec(new ZaDbXrecord, kZaRxObjAttach);
    db->addZaDbObject(rec.get(), dictId);
    open(dictId, ZaDb::kForWrite)->setAt(name, rec.get());
    return rec->objectId();
  }
  /// The entries in name order as "name=handle".
  std::vector<std::wstring> entries() {
    std::vector<std::wstring> out;
    ZaSmartPtr<ZaDbDictionary> dict = open(dictId);
    for (auto it = dict->newIterator(); !it->done(); it->next())
      out.push_back(std::wstring(it->name().c_str()) + L"=" + std::to_wstring(std::uint64_t(it->objectId().getHandle())));
    return out;
  }
};

// Each kind of change recorded in one undo mark comes back exactly as it
// was, and redo replays it.
TEST(ZaDbDictionaryUndo, EveryKindUndoneAndRedone) {
  Drawing d;
  const ZaDbObjectId a = d.add(L"A"), b = d.add(L"B");
  const std::vector<std::wstring> before = d.entries();
  d.db->startUndoRecord();
  const ZaDbObjectId c = d.add(L"C");
  d.open(d.dictId, ZaDb::kForWrite)->remove(L"A");
  EXPECT_TRUE(d.open(d.dictId, ZaDb::kForWrite)->setName(L"B", L"Z"));
  ZaSmartPtr<ZaDbXrecord> replacement(new ZaDbXrecord, kZaRxObjAttach);
  d.db->addZaDbObject(replacement.get(), d.dictId);
  d.open(d.dictId, ZaDb::kForWrite)->setAt(L"C", replacement.get());
  replacement = nullptr;
  const std::vector<std::wstring> after = d.entries();
  ASSERT_NE(after, before);
  d.db->undo();
  EXPECT_EQ(d.entries(), before);
  EXPECT_FALSE(a.isErased());
  EXPECT_TRUE(c.isErased());
  d.db->redo();
  EXPECT_EQ(d.entries(), after);
  EXPECT_EQ(d.open(d.dictId)->getAt(L"Z"), b);
}

// An aborted outer transaction around an inner committed one takes every
// entry change back.
TEST(ZaDbDictionaryUndo, AbortedTransactionRestoresEntries) {
  Drawing d;
  d.add(L"KEEP");
  const std::vector<std::wstring> before = d.entries();
  d.db->startTransaction();
  d.add(L"OUTER");
  d.db->startTransaction();
  d.open(d.dictId, ZaDb::kForWrite)->remove(L"KEEP");
  d.add(L"INNER");
  d.db->endTransaction();
  d.db->abortTransaction();
  EXPECT_EQ(d.entries(), before);
}

}  // namespace zatest_ZaDbDictionaryUndoTest

namespace zatest_ZaDbDictionaryUndoTest {

ZaDbObjectId ownerOf(const ZaDbObjectId& id) { return static_cast<ZaDbStub*>(id)->owner(); }

// Objects that trade ids take what they own along: each entry points at
// the id its dictionary holds now, and a hand-over leaves the entries with
// the id the new object took.
TEST(ZaDbDictionaryUndo, OwnedEntriesFollowTheirDictionarysId) {
  Drawing d;
  const ZaDbObjectId first = d.dictId;
  const ZaDbObjectId a = d.add(L"A");
  ZaSmartPtr<ZaDbDictionary> other(new ZaDbDictionary, kZaRxObjAttach);
  const ZaDbObjectId second = d.db->addZaDbObject(other.get(), d.db->getNamedObjectsDictionaryId());
  ZaSmartPtr<ZaDbXrecord> rec(new ZaDbXrecord, kZaRxObjAttach);
  d.db->addZaDbObject(rec.get(), second);
  other->setAt(L"B", rec.get());
  const ZaDbObjectId b = rec->objectId();
  rec = nullptr;
  other = nullptr;
  ASSERT_EQ(ownerOf(a), first);
  ASSERT_EQ(ownerOf(b), second);
  Drawing::open(first, ZaDb::kForWrite)->swapIdWith(second);
  EXPECT_EQ(ownerOf(a), second);
  EXPECT_EQ(ownerOf(b), first);

  // The undo of the swap puts both back.
  d.db->startUndoRecord();
  Drawing::open(first, ZaDb::kForWrite)->swapIdWith(second);
  EXPECT_EQ(ownerOf(a), first);
  d.db->undo();
  EXPECT_EQ(ownerOf(a), second);
  EXPECT_EQ(ownerOf(b), first);
}

}  // namespace zatest_ZaDbDictionaryUndoTest
