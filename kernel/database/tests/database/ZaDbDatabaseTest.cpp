// The database: life cycle, adding objects, finding them by handle and the
// handle seed.
#include "database/database/ZaDbDatabase.h"

#include <gtest/gtest.h>

#include "runtime/testsupport/RxTestRuntime.h"
#include "database/filing/ZaDbClassList.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/database/ZaDbAssocDependencyNotificationDisabler.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/object/ZaDbStubExt.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbDatabaseTest {

using DbRuntime = CoreRuntime;

ZaSmartPtr<ZaDbDatabase> newDatabase() {
  return ZaDbDatabase::createObject();
}

/// Counts goodbyes; may throw from them.
class GoodbyeReactor : public ZaStaticRxObject<ZaDbDatabaseReactor> {
 public:
  int goodbyes = 0;
  bool fail = false;
  void goodbye(const ZaDbDatabase*) override {
    ++goodbyes;
    if (fail) throw ZaError(eInvalidInput);
  }
};

/// A new object added to `db` under `handle`; the caller's reference is
/// dropped, so the stub holds the only one.
ZaDbObjectId addNew(ZaDbDatabase& db, std::uint64_t handle = 0) {
  ZaDbObject* obj = new CoreTestObject;
  ZaDbObjectId id = db.addZaDbObject(obj, ZaDbObjectId::kNull, ZaDbHandle(handle));
  obj->release();
  return id;
}

// Catches a database made as the wrong class, a wrong initial count, a
// missing own stub or a handle seed that does not start at 1.
TEST(ZaDbDatabase, FreshDatabase) {
  DbRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = newDatabase();
  ASSERT_FALSE(db.isNull());
  EXPECT_NE(dynamic_cast<ZaDbDatabaseHelper*>(db.get()), nullptr);
  EXPECT_EQ(db->numRefs(), 2);
  ZaDbStub* own = ZaDbDatabaseImpl::getImpl(db.get())->objectId();
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(own->hasFlag(ZaDbStub::kStubDatabase));
  EXPECT_TRUE(own->handle().isNull());
  EXPECT_EQ(own->getObject(), db.get());
  EXPECT_EQ(db->handseed(), ZaDbHandle(1u));
  ZaDb::MaintReleaseVer maint{};
  EXPECT_EQ(db->originalFileVersion(&maint), ZaDb::kDHL_1032);
  EXPECT_EQ(int(maint), 55);
  EXPECT_EQ(int(db->originalFileSavedByVersion(&maint)), 0);
  EXPECT_EQ(int(maint), 0);
  EXPECT_EQ(int(db->version(&maint)), 33);
  EXPECT_EQ(int(maint), 55);
  EXPECT_EQ(int(db->version()), 33);
  maint = ZaDb::MaintReleaseVer(7);
  EXPECT_EQ(int(db->lastSavedAsVersion(&maint)), 0);
  EXPECT_EQ(int(maint), 0);
  EXPECT_EQ(db->numberOfSaves(), 0);
  EXPECT_EQ(int(db->originalFileType()), -1);
  const std::uint32_t before = db->approxNumObjects();
  addNew(*db);
  EXPECT_EQ(db->approxNumObjects(), before + 1);
}

// Catches a teardown that misses the goodbye, sends it twice, or is stopped
// by a throwing reactor.
TEST(ZaDbDatabase, LastReleaseTearsDown) {
  DbRuntime rt;
  GoodbyeReactor first, second;
  first.fail = true;
  ZaDbDatabase* db = new ZaDbDatabaseHelper;
  ZaDbDatabaseImpl::getImpl(db)->addReactor(&first);
  ZaDbDatabaseImpl::getImpl(db)->addReactor(&second);
  addNew(*db);
  db->addRef();
  db->release();
  EXPECT_EQ(first.goodbyes, 0);
  db->release();  // asan reports a leak if the database survives
  EXPECT_EQ(first.goodbyes, 1);
  EXPECT_EQ(second.goodbyes, 0);  // skipped after the throw
}

// Catches objects not found again by their handle, wrong owners and stubs
// not marked as composed.
TEST(ZaDbDatabase, AddAndFindByHandle) {
  DbRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = newDatabase();
  ZaDbObjectId owner = addNew(*db);
  ZaDbObject* obj = new CoreTestObject;
  ZaDbObjectId id = db->addZaDbObject(obj, owner);
  EXPECT_EQ(id.getHandle(), ZaDbHandle(2u));
  EXPECT_EQ(db->getZaDbObjectId(ZaDbHandle(2u)), id);
  EXPECT_EQ(id.database(), db.get());
  EXPECT_EQ(obj->ownerId(), owner);
  EXPECT_EQ(obj->database(), db.get());
  EXPECT_TRUE(id->hasFlag(ZaDbStub::kStubComposed));
  EXPECT_TRUE(db->addZaDbObject(obj).isNull());  // resident already
  obj->release();
  EXPECT_EQ(id.safeOpenObject().get(), obj);
}

// Catches handle reuse and a next handle that ignores explicit handles or
// the seed.
TEST(ZaDbDatabase, HandleSeedAdvance) {
  DbRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = newDatabase();
  addNew(*db, 0x20);
  EXPECT_EQ(db->handseed(), ZaDbHandle(0x21u));
  addNew(*db, 0x10);
  EXPECT_EQ(db->handseed(), ZaDbHandle(0x21u));
  EXPECT_EQ(addNew(*db).getHandle(), ZaDbHandle(0x21u));
  ZaDbDatabaseImpl::getImpl(db.get())->raiseHandleSeed(ZaDbHandle(0x100u));
  EXPECT_EQ(addNew(*db).getHandle(), ZaDbHandle(0x100u));
  EXPECT_EQ(addNew(*db).getHandle(), ZaDbHandle(0x101u));
}

// Catches adding that changes the database on refusal.
TEST(ZaDbDatabase, AddRefusals) {
  DbRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = newDatabase();
  ZaSmartPtr<ZaDbDatabase> other = newDatabase();
  addNew(*db, 5);
  ZaSmartPtr<ZaDbObject> obj(new CoreTestObject, kZaRxObjAttach);
  EXPECT_EQ(thrownCode([&] { db->addZaDbObject(obj.get(), ZaDbObjectId::kNull, ZaDbHandle(5u)); }),
            eDuplicateHandle);
  EXPECT_FALSE(obj->isDBRO());
  EXPECT_EQ(db->handseed(), ZaDbHandle(6u));
  ZaDbSystemInternals::getImpl(obj.get())->setDatabase(other.get());
  EXPECT_EQ(thrownCode([&] { db->addZaDbObject(obj.get()); }), eWrongDatabase);
  EXPECT_TRUE(db->addZaDbObject(nullptr).isNull());
}

// Catches lookups that create stubs unasked, or accept the null handle.
TEST(ZaDbDatabase, GetIdByHandle) {
  DbRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = newDatabase();
  EXPECT_TRUE(db->getZaDbObjectId(ZaDbHandle(0x50u)).isNull());
  EXPECT_EQ(db->handseed(), ZaDbHandle(1u));
  EXPECT_TRUE(db->getZaDbObjectId(ZaDbHandle()).isNull());
  EXPECT_EQ(thrownCode([&] { db->getZaDbObjectId(ZaDbHandle(), true); }), eInvalidInput);
  ZaDbObjectId made = db->getZaDbObjectId(ZaDbHandle(0x50u), true);
  EXPECT_FALSE(made.isNull());
  EXPECT_EQ(db->handseed(), ZaDbHandle(0x51u));
  EXPECT_EQ(db->getZaDbObjectId(ZaDbHandle(0x50u)), made);
}

// Catches a reader binding that leaves the handle variable, the stub or the
// object's id unset.
TEST(ZaDbDatabase, MakeDbrBindsToHandle) {
  DbRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = newDatabase();
  ZaSmartPtr<ZaDbObject> obj(new CoreTestObject, kZaRxObjAttach);
  ZaDbHandle handle;
  zaDbMakeDBR(db.get(), obj.get(), handle);
  EXPECT_EQ(handle, ZaDbHandle(1u));
  ZaDbObjectId id = db->getZaDbObjectId(handle);
  EXPECT_EQ(id->getObject(), obj.get());
  EXPECT_EQ(obj->objectId(), id);
  EXPECT_EQ(obj->database(), db.get());
  EXPECT_TRUE(obj->ownerId().isNull());
}

// Catches an object of the abstract base that is added, or a refused one
// that leaves a stub behind.
TEST(ZaDbDatabase, BaseClassObjectsAreRefused) {
  DbRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = newDatabase();
  ZaSmartPtr<ZaDbObject> obj(new ZaDbObject, kZaRxObjAttach);
  EXPECT_EQ(thrownCode([&] { db->addZaDbObject(obj.get()); }), eNoClassId);
  EXPECT_EQ(db->handseed(), ZaDbHandle(1u));
  EXPECT_FALSE(obj->isDBRO());
}

// Catches a class entered twice, or custom classes not numbered from 500.
TEST(ZaDbClassList, AddingObjectsTracksTheirClassOnce) {
  DbRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = newDatabase();
  ZaDbClassList& list = ZaDbDatabaseImpl::getImpl(db.get())->classList();
  addNew(*db);
  addNew(*db);
  ZaDbObject* other = new CoreOtherObject;
  db->addZaDbObject(other);
  other->release();
  EXPECT_EQ(list.numEntries(), 2u);
  EXPECT_EQ(list.classNumber(L"coretestobject"), 500);
  EXPECT_EQ(list.classNumber(L"CoreOtherObject"), 501);
  EXPECT_EQ(list.classNumber(L"Absent"), 0);
  EXPECT_EQ(zaDbGetClassAt(db.get(), L"COREOTHEROBJECT").get(), CoreOtherObject::desc());
}

// Catches readers' gaps that shift later numbers, and a repeated name that
// does not move to the new number.
TEST(ZaDbClassList, ReaderNumbersAndMoves) {
  DbRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = newDatabase();
  ZaDbClassList& list = ZaDbDatabaseImpl::getImpl(db.get())->classList();
  zaDbAppendClass(db.get(), 500, CoreTestObject::desc());
  zaDbAppendClass(db.get(), 503, CoreOtherObject::desc());
  EXPECT_EQ(list.numEntries(), 4u);
  EXPECT_EQ(list.getAt(1u).get(), CoreTestObject::desc());  // fillers copy number 500
  EXPECT_EQ(list.getAt(2u).get(), CoreTestObject::desc());
  EXPECT_EQ(list.classNumber(L"CoreOtherObject"), 503);
  EXPECT_EQ(list.classNumber(L"CoreTestObject"), 500);
  zaDbAppendClass(db.get(), CoreTestObject::desc(), false);
  EXPECT_EQ(list.numEntries(), 4u);
  zaDbAppendClass(db.get(), CoreTestObject::desc(), true);
  EXPECT_EQ(list.numEntries(), 5u);
  EXPECT_EQ(list.classNumber(L"CoreTestObject"), 504);
  EXPECT_EQ(list.remove(L"CoreOtherObject").get(), CoreOtherObject::desc());
  EXPECT_EQ(list.numEntries(), 5u);  // not the last position: kept empty
  EXPECT_TRUE(list.getAt(3u).isNull());
  zaDbRemoveAllClasses(db.get());
  EXPECT_EQ(list.numEntries(), 0u);
  EXPECT_TRUE(zaDbGetClassAt(db.get(), L"CoreTestObject").isNull());
}

// Catches nested switches that do not restore what they found, a switch
// that touches other flag bits, and a null database not refused.
TEST(ZaDbDatabase, AssocNotificationSwitch) {
  DbRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = newDatabase();
  using Switch = ZaDbAssocDependencyNotificationDisabler;
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db.get());
  const bool filerEnabled = impl->hasDbFlag(ZaDbDatabaseImpl::kUndoFilerEnabled);
  EXPECT_FALSE(Switch::isDisabled(db.get()));
  {
    Switch outer(db.get(), true);
    EXPECT_TRUE(Switch::isDisabled(db.get()));
    EXPECT_TRUE(impl->hasDbFlag(0x100));
    {
      Switch inner(db.get(), false);
      EXPECT_FALSE(Switch::isDisabled(db.get()));
      Switch same(db.get(), false);
      EXPECT_FALSE(Switch::isDisabled(db.get()));
    }
    EXPECT_TRUE(Switch::isDisabled(db.get()));
  }
  EXPECT_FALSE(Switch::isDisabled(db.get()));
  EXPECT_EQ(impl->hasDbFlag(ZaDbDatabaseImpl::kUndoFilerEnabled), filerEnabled);
  EXPECT_ZA_ERROR(Switch::isDisabled(nullptr), eNoDatabase);
  EXPECT_ZA_ERROR(Switch(nullptr, true), eNoDatabase);
}

}  // namespace zatest_ZaDbDatabaseTest
