/*
 * Puts a database object through its life: its answers while it belongs to no database, its
 * open-mode checks, erasing and ownership, the close hook, extended data, names and the save
 * version. Each test first builds an ObjectRuntime, because the classes have to be registered
 * before objects are made. Tests that need a resident object get one from residentObject, which
 * takes an extra reference, so the opener's release closes the object and one more release gives
 * up the extra reference. Objects outside a database need just one release.
 */
#include "database/object/ZaDbObject.h"

#include <gtest/gtest.h>

#include "runtime/testsupport/RxTestRuntime.h"
#include "database/testsupport/ZaDbTestDatabase.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "database/object/ZaResBuf.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbObjectTest {

/// Counts its close hook and can refuse erasing.
class TestObject : public ZaDbObject {
 public:
  int closes = 0;
  // With eOk an erase goes through; with another value erase() hands that value back and leaves
  // the erased state alone.
  ZaResult eraseAnswer = eOk;
  void subClose() override { ++closes; }
  ZaResult subErase(bool) override { return eraseAnswer; }
};

// Members are built in order and destroyed in reverse, so the runtime must stay first: the classes
// register after it is up and leave before it goes down.
struct ObjectRuntime {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaDbObject> object;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbDatabase> database;
};

/// A new object made database-resident under `handle` of `db`.
TestObject* residentObject(TestDatabase& db, std::uint64_t handle) {
  auto* obj = new TestObject;
  ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(obj);
  impl->setObjectId(db.add(handle));
  impl->setDatabase(&db);
  // Raises the count from 1 to 2, so the object outlives its closing release and its state can
  // still be read afterwards.
  impl->addRef();  // the stub's reference
  return obj;
}

// Objects outside a database answering as if resident.
TEST(ZaDbObject, NewObjectOutsideADatabase) {
  ObjectRuntime rt;
  TestObject* obj = new TestObject;
  EXPECT_TRUE(obj->objectId().isNull());
  EXPECT_TRUE(obj->ownerId().isNull());
  EXPECT_FALSE(obj->isDBRO());
  EXPECT_EQ(obj->erase(), eNoDatabase);
  // Outside a database there is no open mode to enforce, so the write check passes.
  EXPECT_NO_THROW(obj->assertWriteEnabled());
  EXPECT_EQ(thrownCode([&] { obj->setOwnerId(ZaDbObjectId()); }), eNotInDatabase);
  char buffer[4] = {1, 2, 3, 4};
  EXPECT_EQ(obj->getClassID(buffer), eNotImplementedYet);
  EXPECT_EQ(buffer[0], 1);
  obj->release();
}

// Access checks letting a read-only object be written, or refusing reads.
TEST(ZaDbObject, AccessChecks) {
  ObjectRuntime rt;
  TestDatabase db;
  TestObject* obj = residentObject(db, 0x50);
  ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(obj);
  impl->setOpenMode(ZaDb::kNotOpen);
  EXPECT_EQ(thrownCode([&] { obj->objectId(); }), eNotOpenForRead);
  EXPECT_EQ(thrownCode([&] { obj->assertNotifyEnabled(); }), eInvalidOpenState);
  impl->setOpenMode(ZaDb::kForRead);
  EXPECT_EQ(obj->getDbHandle(), ZaDbHandle(0x50u));
  EXPECT_EQ(thrownCode([&] { obj->assertWriteEnabled(); }), eNotOpenForWrite);
  impl->setOpenMode(ZaDb::kForWrite);
  // A write check that passes also marks the object modified, which is why the next line holds
  // although nothing was changed.
  obj->assertWriteEnabled();
  EXPECT_TRUE(obj->isModified());
  obj->release();  // closes
  obj->release();  // the stub's reference
}

// Erasing twice, refusals changing state, and the owner changing the
// graphics flag.
TEST(ZaDbObject, EraseAndOwner) {
  ObjectRuntime rt;
  TestDatabase db;
  TestObject* obj = residentObject(db, 0x60);
  EXPECT_EQ(obj->erase(true), eOk);
  EXPECT_TRUE(obj->isErased());
  // Erasing an already erased object is no error.
  EXPECT_EQ(obj->erase(true), eOk);
  obj->eraseAnswer = eWasErased;
  EXPECT_EQ(obj->erase(false), eWasErased);
  EXPECT_TRUE(obj->isErased());
  ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(obj);
  // Both flags are cleared so that the checks below see just what setOwnerId sets.
  impl->setFlag(ZaDbObjectImpl::kModifiedGraphics, false);
  impl->setModified(false);
  ZaDbObjectId owner = db.add(0x61);
  obj->setOwnerId(owner);
  EXPECT_EQ(obj->ownerId(), owner);
  EXPECT_FALSE(impl->hasFlag(ZaDbObjectImpl::kModifiedGraphics));
  EXPECT_TRUE(impl->hasFlag(ZaDbObjectImpl::kModifiedItself));
  obj->release();
  obj->release();
}

// The close hook running on every release instead of the last opener's.
TEST(ZaDbObject, CloseRunsOnceForTheLastOpener) {
  ObjectRuntime rt;
  TestDatabase db;
  TestObject* obj = residentObject(db, 0x70);
  obj->addRef();  // a second opener
  // Three references are held here: the first opener's, the second's and the stub's. This release
  // leaves two and must not close; the next leaves the stub's alone and runs the hook.
  obj->release();
  EXPECT_EQ(obj->closes, 0);
  obj->release();
  EXPECT_EQ(obj->closes, 1);
  EXPECT_EQ(ZaDbSystemInternals::getImpl(obj)->getOpenMode(), ZaDb::kNotOpen);
  EXPECT_FALSE(obj->isNewObject());
  ZaDbSystemInternals::getImpl(obj)->setOpenMode(ZaDb::kForRead);
  obj->release();
}

// Extended data of the object: names without case, and nothing for none.
TEST(ZaDbObject, ExtendedData) {
  ObjectRuntime rt;
  TestObject* obj = new TestObject;
  EXPECT_TRUE(obj->xData().isNull());
  // An empty name asks whether there is extended data of any application, so the same call answers
  // true once the chain is set.
  EXPECT_FALSE(obj->hasXData(ZaString()));
  ZaSmartPtr<ZaResBuf> chain = ZaResBuf::newRb(1001);
  chain->setString(L"APP");
  // setNext returns the node just linked, so the 3 lands in the 1070 node, not in the 1001 node.
  chain->setNext(ZaResBuf::newRb(1070))->setInt16(3);
  obj->setXData(chain);
  EXPECT_TRUE(obj->hasXData(L"app"));
  EXPECT_TRUE(obj->hasXData(ZaString()));
  EXPECT_TRUE(zadbCompareRbChains(obj->xData(L"APP"), chain));
  TestDxfFiler out;
  zadbDxfOutXData(&out, obj);
  EXPECT_EQ(out.codes(), (std::vector<int>{1001, 1070}));
  obj->release();
}

// Names in messages and generated names.
TEST(ZaDbObject, Names) {
  ObjectRuntime rt;
  TestDatabase db;
  TestObject* obj = residentObject(db, 0x1A);
  EXPECT_EQ(zaDbGetObjectName(nullptr), ZaString(L"Null"));
  EXPECT_EQ(zaDbGetObjectIdName(ZaDbObjectId()), ZaString(L"(0)"));
  EXPECT_EQ(zaDbGetObjectName(obj), ZaString(L"AcDbObject(1A)"));
  EXPECT_EQ(zaDbGenerateName(5u, nullptr), ZaString(L"$KV_AUDIT_GENERATED_5"));
  // A number is appended as it stands, while an id is appended as its handle in parentheses, in
  // hexadecimal.
  EXPECT_EQ(zaDbGenerateName(obj->objectId(), nullptr), ZaString(L"$KV_AUDIT_GENERATED_(1A)"));
  obj->release();
  obj->release();
}

// The save-version override ignored, or applied to newer files.
TEST(ZaDbObject, SaveVersionOverride) {
  ObjectRuntime rt;
  TestObject* obj = new TestObject;
  TestController ctrl;
  ctrl.version = ZaDb::kDHL_1009;
  TestDxfFiler r12;
  r12.ctrl = &ctrl;
  EXPECT_EQ(obj->getObjectSaveVersion(&r12), ZaDb::kDHL_1009);
  // The override only lifts the version: a 1009 filer now yields 1012, while a 1015 filer keeps
  // 1015.
  ZaDbSystemInternals::getImpl(obj)->setFlag(ZaDbObjectImpl::kSaveVersionOverride, true);
  EXPECT_EQ(obj->getObjectSaveVersion(&r12), ZaDb::kDHL_1012);
  ctrl.version = ZaDb::kDHL_1015;
  EXPECT_EQ(obj->getObjectSaveVersion(&r12), ZaDb::kDHL_1015);
  // ObjectRuntime has already registered this class, so a second registration is refused.
  EXPECT_EQ(thrownCode([] { ZaDbObject::rxInit(); }), eExtendedError);
  obj->release();
}

}  // namespace zatest_ZaDbObjectTest
