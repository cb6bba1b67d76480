// Common object data in DWG and DXF, copying, partial undo records, the
// hand-over of an identity and the extension dictionary.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/testsupport/RxTestRuntime.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/root/ZaAuditInfo.h"
#include "database/database/ZaDbDatabase.h"
#include "database/testsupport/ZaDbTestDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/object/ZaDbObject.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/filing/ZaFlatFiler.h"
#include "database/object/ZaResBuf.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbObjectFilingTest {

struct FilingRuntime {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaDbObject> object;
  ScopedRxClass<CoreTestObject> testObject;
  ScopedRxClass<ZaDbDatabase> database;
  ScopedRxClass<ZaDbObjectReactor> reactor;
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaDbDictionaryIterator> iterator;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
  ScopedRxClass<ZaDbDxfFiler> dxfFiler;
  ScopedRxClass<ZaFlatFiler> flatFiler;
};

/// A database of closed objects, reached by id.
struct Fixture {
  FilingRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  TestController ctrl;
  Fixture() {
    zaTestKeepErasedObjects(db.get());  // erased objects stay for the checks
    ctrl.db = db.get();
  }
  ZaDbObjectId add(ZaDbObject* obj = new CoreTestObject) {
    ZaDbObjectId id = db->addZaDbObject(obj);
    obj->release();
    return id;
  }
  ZaSmartPtr<ZaDbObject> write(const ZaDbObjectId& id) { return id.safeOpenObject(ZaDb::kForWrite, true); }
  static ZaDbObjectImpl* impl(const ZaSmartPtr<ZaDbObject>& obj) { return ZaDbSystemInternals::getImpl(obj.get()); }
};

using Ids = std::vector<ZaDbObjectId>;
Ids reactorsOf(const ZaSmartPtr<ZaDbObject>& obj) {
  ZaArray<ZaDbObjectId> list = obj->getPersistentReactors();
  return Ids(list.begin(), list.end());
}

ZaSmartPtr<ZaResBuf> xdataChain(const wchar_t* app, std::int16_t value) {
  ZaSmartPtr<ZaResBuf> chain = ZaResBuf::newRb(1001);
  chain->setString(app);
  chain->setNext(ZaResBuf::newRb(1070))->setInt16(value);
  return chain;
}

// Version gates of the DWG common data: presence bool, erased dictionary
// saved as absent only after R2000, data-storage bool only after R2010.
TEST(ZaDbObjectFiling, DwgCommonDataByVersion) {
  Fixture f;
  ZaDbObjectId reactor = f.add(), dict = f.add(), id = f.add();
  struct Case {
    ZaDb::DwgVersion version;
    bool dictErased;
    std::size_t bytes;  // owner 8, count 4, reactor 8, then the version's fields
  };
  for (Case c : {Case{ZaDb::kDHL_1015, false, 28}, Case{ZaDb::kDHL_1015, true, 28}, Case{ZaDb::kDHL_1800a, false, 29},
                 Case{ZaDb::kDHL_1800a, true, 21}, Case{ZaDb::kDHL_1032, false, 30}}) {
    f.write(dict)->erase(c.dictErased);
    ZaSmartPtr<ZaDbObject> obj = f.write(id);
    obj->addPersistentReactor(reactor);
    Fixture::impl(obj)->setExtDictionaryId(dict);
    f.ctrl.version = c.version;
    TestDwgFiler out;
    out.ctrl = &f.ctrl;
    ASSERT_EQ(obj->dwgOutFields(&out), eOk);
    EXPECT_EQ(out.bytes.size(), c.bytes) << c.version;
    ZaSmartPtr<ZaDbObject> copy = f.write(f.add());
    TestDwgFiler in;
    in.ctrl = &f.ctrl;
    in.bytes = out.bytes;
    ASSERT_EQ(copy->dwgInFields(&in), eOk);
    EXPECT_EQ(reactorsOf(copy), Ids{reactor}) << c.version;
    bool dropped = c.dictErased && c.version > ZaDb::kDHL_1015;
    EXPECT_EQ(Fixture::impl(copy)->extDictionaryId(), dropped ? ZaDbObjectId() : dict) << c.version;
  }
}

/// A file filer whose ids are the raw addresses its bytes hold, as an
/// in-memory stream of damaged bytes gives them.
class RawAddressFilerBase : public TestDwgFilerBase {
 public:
  ZaDbObjectId rdSoftPointerId() override {
    return ZaDbObjectId(reinterpret_cast<ZaDbStub*>(std::uintptr_t(rd<std::uint64_t>())));
  }
};

// An object outside any database reads reactor ids it cannot reach: they
// are dropped without being looked at.
TEST(ZaDbObjectFiling, FileReadOutsideADatabaseDropsReactorIds) {
  FilingRuntime rt;
  ZaSmartPtr<ZaDbObject> obj = ZaSmartPtr<ZaDbObject>(new CoreTestObject, kZaRxObjAttach);
  TestController ctrl;
  ctrl.version = ZaDb::kDHL_1015;
  ZaStaticRxObject<RawAddressFilerBase> in;
  in.ctrl = &ctrl;
  in.wr<std::uint64_t>(0x18);  // owner
  in.wr<std::int32_t>(2);
  in.wr<std::uint64_t>(0x10);
  in.wr<std::uint64_t>(0x20);
  in.wr<std::uint64_t>(0);  // extension dictionary
  EXPECT_EQ(obj->dwgInFields(&in), eOk);
  EXPECT_TRUE(obj->getPersistentReactors().isEmpty());
  EXPECT_TRUE(obj->ownerId().isNull());
}

// DXF common groups written for objects without an id, or reactor and
// dictionary groups in the wrong order.
TEST(ZaDbObjectFiling, DxfCommonGroups) {
  Fixture f;
  TestDxfFiler none;
  auto* outside = new CoreTestObject;
  outside->dxfOutFields(&none);
  outside->release();
  EXPECT_TRUE(none.items.empty());
  ZaDbObjectId reactor = f.add(), dict = f.add(), id = f.add();
  ZaSmartPtr<ZaDbObject> obj = f.write(id);
  obj->addPersistentReactor(reactor);
  Fixture::impl(obj)->setExtDictionaryId(dict);
  TestDxfFiler out;
  out.ctrl = &f.ctrl;
  obj->dxfOutFields(&out);
  EXPECT_EQ(out.codes(), (std::vector<int>{5, 102, 330, 102, 102, 360, 102, 330}));
  EXPECT_EQ(out.items[1]->getString(), ZaString(L"{ACAD_REACTORS"));
  EXPECT_EQ(out.items[4]->getString(), ZaString(L"{ACAD_XDICTIONARY"));
}

// Null and repeated reactor ids kept by file loads, nested braces ending
// the reactor group early, or the first subclass marker swallowed.
TEST(ZaDbObjectFiling, DxfReactorGroupByFilerType) {
  Fixture f;
  ZaDbObjectId a = f.add(), b = f.add(), owner = f.add();
  struct Case {
    ZaDb::FilerType type;
    Ids expected;
  };
  for (const Case& c : {Case{ZaDb::kFileFiler, {a, b}}, Case{ZaDb::kCopyFiler, {a, ZaDbObjectId(), a, b}}}) {
    TestDxfFiler in;
    in.ctrl = &f.ctrl;
    in.type = c.type;
    in.wrString(102, L"{ACAD_REACTORS");
    in.wrObjectId(330, a);
    in.wrObjectId(330, ZaDbObjectId());
    in.wrObjectId(330, a);
    in.wrString(102, L"{OTHER");
    in.wrString(102, L"}");
    in.wrObjectId(330, b);
    in.wrString(102, L"}");
    in.wrObjectId(330, owner);
    in.wrString(100, L"AcDbSomething");
    ZaSmartPtr<ZaDbObject> obj = f.write(f.add());
    ASSERT_EQ(obj->dxfInFields(&in), eOk);
    EXPECT_EQ(reactorsOf(obj), c.expected) << c.type;
    EXPECT_EQ(obj->ownerId(), owner);
    EXPECT_EQ(in.pos, in.items.size() - 1);
  }
}

class CopiedReactor : public ZaStaticRxObject<ZaDbObjectReactor> {
 public:
  int copies = 0;
  void copied(const ZaDbObject*, const ZaDbObject*) override { ++copies; }
};

// A copy taking the source's reactors or owner, staying silent, or
// accepting a null source.
TEST(ZaDbObjectFiling, CopyKeepsTheDestinationsReactors) {
  Fixture f;
  ZaDbObjectId r1 = f.add(), r2 = f.add();
  ZaDbObjectId owner = f.add();
  ZaSmartPtr<ZaDbObject> source = f.write(f.add());
  ZaSmartPtr<ZaDbObject> target = f.write(f.add());
  source->setOwnerId(owner);
  source->addPersistentReactor(r1);
  target->addPersistentReactor(r2);
  CopiedReactor reactor;
  source->addReactor(&reactor);
  target->copyFrom(source.get());
  EXPECT_EQ(reactorsOf(target), Ids{r2});
  EXPECT_TRUE(target->ownerId().isNull());  // a copy filer carries no owner
  EXPECT_EQ(reactor.copies, 1);
  EXPECT_EQ(thrownCode([&] { target->copyFrom(nullptr); }), eNullObjectPointer);
  EXPECT_EQ(thrownCode([&] { target->copyFrom(f.db.get()); }), eWrongObjectType);
  source->removeReactor(&reactor);
}

// Partial records played back wrongly: append undo not marking the
// undo-append flag, reactor records not reversed, foreign classes accepted.
TEST(ZaDbObjectFiling, PartialUndoRecords) {
  Fixture f;
  ZaDbObjectId reactor = f.add(), id = f.add();
  ZaSmartPtr<ZaDbObject> obj = f.write(id);
  obj->addPersistentReactor(reactor);
  ZaSmartPtr<ZaDbDwgFiler> undo = zadbCreateCopyFiler(f.db.get());
  ZaDbObjectImpl* impl = Fixture::impl(obj);
  impl->wrAppendUndo(undo.get(), true);
  zaDbWrUndoClass(undo.get(), ZaDbObject::desc());
  undo->wrInt16(13);
  undo->wrSoftPointerId(reactor);
  zaDbWrUndoClass(undo.get(), ZaDbObject::desc());
  undo->wrInt16(99);
  undo->seek(0, ZaDb::kSeekFromStart);
  for (int i = 0; i < 3; ++i) obj->applyPartialUndo(undo.get(), zaDbRdUndoClass(undo.get()));
  EXPECT_TRUE(impl->hasFlag(ZaDbObjectImpl::kUndoAppend));
  EXPECT_TRUE(obj->isErased());
  EXPECT_FALSE(obj->hasPersistentReactor(reactor));
  EXPECT_EQ(thrownCode([&] { obj->applyPartialUndo(undo.get(), ZaDbDictionary::desc()); }), eNotThatKindOfClass);
}

// The old object keeping its id or reactors after a hand-over, the stub
// still holding it, or a replacement that is in a database accepted.
TEST(ZaDbObjectFiling, HandOverTo) {
  Fixture f;
  ZaDbObjectId reactor = f.add(), id = f.add();
  ZaSmartPtr<ZaDbObject> old = f.write(id);
  old->addPersistentReactor(reactor);
  ZaSmartPtr<ZaDbObject> other = f.write(f.add());
  EXPECT_EQ(thrownCode([&] { old->handOverTo(other.get()); }), eIllegalReplacement);
  ZaSmartPtr<ZaDbObject> fresh(new CoreTestObject, kZaRxObjAttach);
  fresh->setXData(xdataChain(L"NEW", 2));
  old->handOverTo(fresh.get(), false, false);
  EXPECT_TRUE(old->objectId().isNull());
  EXPECT_TRUE(old->isNewObject());
  EXPECT_TRUE(old->getPersistentReactors().isEmpty());
  EXPECT_EQ(fresh->objectId(), id);
  EXPECT_EQ(reactorsOf(fresh), Ids{reactor});
  EXPECT_TRUE(fresh->hasXData(L"NEW"));
  EXPECT_EQ(static_cast<ZaDbStub*>(id)->getObject(), fresh.get());
}

// A second dictionary made instead of reviving the erased one, an erased
// dictionary reported, or a dictionary with entries released.
TEST(ZaDbObjectFiling, ExtensionDictionary) {
  Fixture f;
  auto* outside = new CoreTestObject;
  bool threwResult = false;
  try {
    outside->createExtensionDictionary();
  } catch (ZaResult r) {
    threwResult = r == eNoDatabase;
  }
  EXPECT_TRUE(threwResult);
  EXPECT_TRUE(outside->releaseExtensionDictionary());
  outside->release();
  ZaDbObjectId id = f.add();
  ZaSmartPtr<ZaDbObject> obj = f.write(id);
  EXPECT_TRUE(obj->releaseExtensionDictionary());
  obj->createExtensionDictionary();
  ZaDbObjectId dict = obj->extensionDictionary();
  ASSERT_FALSE(dict.isNull());
  obj->createExtensionDictionary();
  EXPECT_EQ(obj->extensionDictionary(), dict);
  obj.release();
  ZaSmartPtr<ZaDbDictionary> d = ZaDbDictionary::cast(f.write(dict).get());
  EXPECT_TRUE(d->isTreatElementsAsHard());
  EXPECT_EQ(d->ownerId(), id);
  d->setAt(L"ENTRY", f.write(f.add()).get());
  d.release();
  obj = id.safeOpenObject(ZaDb::kForRead);
  EXPECT_FALSE(obj->releaseExtensionDictionary());
  f.write(dict)->erase(true);
  EXPECT_TRUE(obj->extensionDictionary().isNull());
  EXPECT_EQ(Fixture::impl(obj)->extDictionaryId(), dict);
  EXPECT_EQ(thrownCode([&] { obj->createExtensionDictionary(); }), eOk);  // revives: no write needed
  EXPECT_EQ(obj->extensionDictionary(), dict);
  EXPECT_EQ(ZaDbDictionary::cast(dict.safeOpenObject().get())->numEntries(), 0u);
  EXPECT_TRUE(obj->releaseExtensionDictionary());
  EXPECT_TRUE(dict.isErased());
}

/// Counts the lines printed.
class CountingAudit : public ZaAuditInfo {
 public:
  int lines = 0;
  void printError(const ZaString&, const ZaString&, const ZaString&, const ZaString&) override { ++lines; }
};

// A second xrecord made under the same name, the merge style of a new one
// overwritten, or a dictionary of another owner left as it was.
TEST(ZaDbObjectFiling, XrecordsAndTheOwnerOfTheDictionary) {
  Fixture f;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ZaDbObjectId id = f.add();
  ZaSmartPtr<ZaDbObject> obj = f.write(id);
  ZaDbObjectId first = obj->createXrecord(L"DATA", ZaDb::kDrcReplace)->objectId();
  EXPECT_EQ(ZaDbXrecord::cast(first.safeOpenObject().get())->mergeStyle(), ZaDb::kDrcIgnore);
  ZaSmartPtr<ZaDbXrecord> again = obj->createXrecord(L"data", ZaDb::kDrcReplace);
  EXPECT_EQ(again->objectId(), first);
  EXPECT_EQ(again->mergeStyle(), ZaDb::kDrcReplace);
  again.release();
  ZaDbObjectId dict = obj->extensionDictionary();
  f.write(dict)->setOwnerId(f.add());
  CountingAudit audit;
  ZaSmartPtr<ZaDbObject> repaired = Fixture::impl(obj)->safeXDictionary(&audit);
  ASSERT_FALSE(repaired.isNull());
  EXPECT_EQ(repaired->ownerId(), id);
  EXPECT_EQ(audit.lines, 1);
  EXPECT_EQ(audit.numErrors(), 1);
  EXPECT_EQ(audit.numFixes(), 1);
}

// Swapped ids not reaching the stubs, data moved that was to stay, a second
// swap not restoring the first, or objects of two databases swapped.
TEST(ZaDbObjectFiling, SwapIdWith) {
  Fixture f;
  ZaDbObjectId a = f.add(), b = f.add(), dictA = f.add(), dictB = f.add();
  ZaSmartPtr<ZaDbObject> objA = f.write(a);
  ZaDbObject* first = objA.get();
  Fixture::impl(objA)->setExtDictionaryId(dictA);
  Fixture::impl(f.write(b))->setExtDictionaryId(dictB);
  ZaDbObject* second = static_cast<ZaDbObject*>(static_cast<ZaDbStub*>(b)->getObject());
  objA->swapIdWith(b);
  EXPECT_EQ(static_cast<ZaDbStub*>(a)->getObject(), second);
  EXPECT_EQ(static_cast<ZaDbStub*>(b)->getObject(), first);
  EXPECT_EQ(objA->objectId(), b);
  EXPECT_EQ(Fixture::impl(objA)->extDictionaryId(), dictA);
  objA->swapIdWith(a, false, true);
  EXPECT_EQ(objA->objectId(), a);
  EXPECT_EQ(Fixture::impl(objA)->extDictionaryId(), dictB);
  objA->swapIdWith(b, false, true);
  objA->swapIdWith(a, false, true);
  EXPECT_EQ(Fixture::impl(objA)->extDictionaryId(), dictB);
  EXPECT_EQ(static_cast<ZaDbStub*>(a)->getObject(), first);
  ZaSmartPtr<ZaDbDatabase> otherDb = ZaDbDatabase::createObject();
  auto* stranger = new CoreTestObject;
  ZaDbObjectId strangerId = otherDb->addZaDbObject(stranger);
  stranger->release();
  EXPECT_EQ(thrownCode([&] { objA->swapIdWith(strangerId); }), eWrongDatabase);
  EXPECT_EQ(thrownCode([&] { objA->swapIdWith(ZaDbObjectId()); }), eNoDatabase);
}

/// Stands for the block-begin marker, which a DXF pass may write only once.
class FilingTestBlockBegin : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(FilingTestBlockBegin);
};
ZA_NO_CONS_DEFINE_MEMBERS_NAMED(FilingTestBlockBegin, ZaDbObject, L"AcDbBlockBegin")

// A DXF save of an object still open for write, a second write of an object
// in one pass, or a block marker written twice without an error.
TEST(ZaDbObjectFiling, DxfOutOncePerPass) {
  Fixture f;
  ScopedRxClass<FilingTestBlockBegin> blockBegin;
  ZaDbObjectId id = f.add();
  TestDxfFiler out;
  out.ctrl = &f.ctrl;
  EXPECT_EQ(thrownCode([&] { f.write(id)->dxfOut(&out); }), eOk);  // not modified yet: written
  ZaSmartPtr<ZaDbObject> writing = f.write(id);
  writing->assertWriteEnabled();
  EXPECT_EQ(thrownCode([&] { writing->dxfOut(&out); }), eWasOpenForWrite);
  writing.release();
  std::size_t before = out.items.size();
  id.safeOpenObject()->dxfOut(&out);
  EXPECT_EQ(out.items.size(), before);  // once per pass
  static_cast<ZaDbStub*>(id)->setFlag(ZaDbStub::kStubSaveReached, false);
  id.safeOpenObject()->dxfOut(&out);
  EXPECT_EQ(out.codes().size(), before + 3);  // 0, 5, 330
  ZaDbObjectId marker = f.add(new FilingTestBlockBegin);
  marker.safeOpenObject()->dxfOut(&out);
  EXPECT_EQ(thrownCode([&] { marker.safeOpenObject()->dxfOut(&out); }), eDwgNeedsRecovery);
}

// Id translation played back without passing the object's references
// through the map, or changing ids the map does not name.
TEST(ZaDbObjectFiling, IdTranslationUndo) {
  Fixture f;
  ZaDbObjectId a = f.add(), b = f.add(), kept = f.add(), owner = f.add(), newOwner = f.add();
  ZaSmartPtr<ZaDbObject> obj = f.write(f.add());
  obj->setOwnerId(owner);
  obj->addPersistentReactor(a);
  obj->addPersistentReactor(kept);
  ZaSmartPtr<ZaDbDwgFiler> record = zadbCreateCopyFiler(f.db.get());
  wrObjectXlateUndo(record.get());
  for (const ZaDbObjectId& id : {a, b, owner, newOwner, ZaDbObjectId()}) record->wrSoftPointerId(id);
  record->seek(0, ZaDb::kSeekFromStart);
  obj->applyPartialUndo(record.get(), zaDbRdUndoClass(record.get()));
  EXPECT_EQ(reactorsOf(obj), (Ids{b, kept}));
  EXPECT_EQ(obj->ownerId(), newOwner);
}

// A class of the database answering an automation class id, or writing
// through the pointer while it has none.
TEST(ZaDbObjectFiling, NoClassProvidesAnAutomationClassId) {
  Fixture f;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ZaSmartPtr<ZaDbObject> objects[] = {f.write(f.add()), ZaDbDictionary::createObject(), ZaDbXrecord::createObject(),
                                      f.db};
  for (const auto& object : objects) {
    unsigned char clsid[16] = {7};
    EXPECT_EQ(object->getClassID(clsid), eNotImplementedYet) << object->isA()->name().c_str();
    EXPECT_EQ(clsid[0], 7);
  }
}

}  // namespace zatest_ZaDbObjectFilingTest
