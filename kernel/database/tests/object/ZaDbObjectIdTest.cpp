// Object ids and their stubs: auxiliary items, opening, erase states,
// redirection and comparison.
#include "database/object/ZaDbObjectId.h"

#include <gtest/gtest.h>

#include "runtime/testsupport/RxTestRuntime.h"
#include "database/root/ZaBaseDatabaseBy.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/object/ZaDbStubExt.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbObjectIdTest {

using IdRuntime = CoreRuntime;

/// A new database and one closed object resident in it.
struct DbWithObject {
  ZaSmartPtr<ZaDbDatabase> db{new ZaDbDatabaseHelper, kZaRxObjAttach};
  CoreTestObject* obj = new CoreTestObject;
  ZaDbObjectId id;
  DbWithObject() {
    id = db->addZaDbObject(obj);
    obj->release();  // closes it; the stub keeps it
  }
};

// Catches a list out of bit order, or a removal that leaves list mode with
// one node instead of returning the value to the slot.
TEST(ZaDbStub, AuxiliaryItemsKeepBitOrder) {
  ZaDbStub stub(nullptr, ZaDbHandle(1u));
  int a = 0, b = 0, c = 0;
  stub.setData(ZaDbStub::kStubAuxRedirect, &a);
  EXPECT_TRUE(stub.hasFlag(ZaDbStub::kStubAuxSingle));
  stub.setData(ZaDbStub::kStubAuxChangeInfo, &b);
  stub.setData(ZaDbStub::kStubAuxPager, &c);
  EXPECT_FALSE(stub.hasFlag(ZaDbStub::kStubAuxSingle));
  EXPECT_EQ(stub.getData(ZaDbStub::kStubAuxChangeInfo), &b);
  EXPECT_EQ(stub.getData(ZaDbStub::kStubAuxRedirect), &a);
  EXPECT_EQ(stub.getData(ZaDbStub::kStubAuxPager), &c);
  EXPECT_EQ(stub.getData(ZaDbStub::kStubAuxRedirect, true), &a);
  EXPECT_EQ(stub.getData(ZaDbStub::kStubAuxChangeInfo, true), &b);
  EXPECT_TRUE(stub.hasFlag(ZaDbStub::kStubAuxSingle));
  EXPECT_EQ(stub.getData(ZaDbStub::kStubAuxPager), &c);
  EXPECT_EQ(stub.getData(ZaDbStub::kStubAuxRedirect), nullptr);
  stub.setData(ZaDbStub::kStubAuxPager, &a);  // overwrite in place
  EXPECT_EQ(stub.getData(ZaDbStub::kStubAuxPager, true), &a);
  EXPECT_EQ(stub.flags(), 0u);
}

// Catches null-id answers that crash or claim validity.
TEST(ZaDbObjectId, NullId) {
  IdRuntime rt;
  ZaDbObjectId id;
  ZaSmartPtr<ZaDbObject> out;
  EXPECT_EQ(id.openObject(out, ZaDb::kForRead), eNullObjectId);
  EXPECT_TRUE(out.isNull());
  EXPECT_TRUE(id.getHandle().isNull());
  EXPECT_EQ(id.objectClass(), ZaRxObject::desc());
  EXPECT_TRUE(id.isErased());
  EXPECT_FALSE(id.isValid());
  EXPECT_TRUE(id.database() == nullptr);
  try {
    id.safeOpenObject();
    ADD_FAILURE() << "no throw";
  } catch (const ZaError_WithId& e) {
    EXPECT_EQ(e.code(), eNullObjectId);
  }
}

// Catches erased objects opened without being asked for, or refused when
// asked for.
TEST(ZaDbObjectId, OpenErased) {
  IdRuntime rt;
  DbWithObject f;
  f.id->setFlag(ZaDbStub::kStubErased, true);
  ZaSmartPtr<ZaDbObject> out;
  EXPECT_EQ(f.id.openObject(out, ZaDb::kForRead), eWasErased);
  EXPECT_TRUE(out.isNull());
  EXPECT_EQ(f.id.openObject(out, ZaDb::kForWrite, true), eOk);
  EXPECT_EQ(out.get(), f.obj);
  EXPECT_TRUE(out->isWriteEnabled());
}

// Catches a stub with nothing behind it that is not marked permanently
// erased afterwards.
TEST(ZaDbObjectId, NothingBehindTheStub) {
  IdRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db(new ZaDbDatabaseHelper, kZaRxObjAttach);
  ZaDbObjectId id = db->getZaDbObjectId(ZaDbHandle(0x40u), true);
  ZaSmartPtr<ZaDbObject> out;
  EXPECT_EQ(id.openObject(out, ZaDb::kForRead, true), ePermanentlyErased);
  EXPECT_TRUE(id->hasFlag(ZaDbStub::kStubPermanentlyErased));
  EXPECT_TRUE(id.isErased());
}

// Catches a write open of a notifying object that succeeds or loses the
// object's earlier open mode, and a refusing subOpen that leaves access.
TEST(ZaDbObjectId, RefusedOpensRestoreTheMode) {
  IdRuntime rt;
  DbWithObject f;
  ZaSmartPtr<ZaDbObject> reader = f.id.safeOpenObject(ZaDb::kForRead);
  ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(f.obj);
  impl->setFlag(ZaDbObjectImpl::kNotifying, true);
  ZaSmartPtr<ZaDbObject> out;
  EXPECT_EQ(f.id.openObject(out, ZaDb::kForWrite), eWasNotifying);
  EXPECT_TRUE(out.isNull());
  EXPECT_EQ(impl->getOpenMode(), ZaDb::kForRead);
  impl->setFlag(ZaDbObjectImpl::kNotifying, false);
  f.obj->openAnswer = eLockViolation;
  EXPECT_EQ(f.id.openObject(out, ZaDb::kForWrite), eLockViolation);
  EXPECT_EQ(impl->getOpenMode(), ZaDb::kForRead);
  EXPECT_FALSE(impl->isWriteEnabled());
}

// Catches redirection that is ignored, followed during database undo, or
// consulted between ids of one database.
TEST(ZaDbObjectId, RedirectionAcrossDatabases) {
  IdRuntime rt;
  DbWithObject target;
  ZaSmartPtr<ZaDbDatabase> other(new ZaDbDatabaseHelper, kZaRxObjAttach);
  ZaDbObjectId forward = other->getZaDbObjectId(ZaDbHandle(0x77u), true);
  forward->setData(ZaDbStub::kStubAuxRedirect, static_cast<ZaDbStub*>(target.id));
  forward->setFlag(ZaDbStub::kStubRedirected, true);
  EXPECT_TRUE(forward == target.id);
  EXPECT_FALSE(forward < target.id || target.id < forward);
  EXPECT_EQ(forward.getHandle(), target.id.getHandle());
  EXPECT_EQ(forward.getNonForwardedHandle(), ZaDbHandle(0x77u));
  EXPECT_EQ(forward.database(), target.db.get());
  EXPECT_EQ(forward.openObject().get(), target.obj);
  ZaDbObjectId sameDb = other->getZaDbObjectId(ZaDbHandle(0x78u), true);
  sameDb->setData(ZaDbStub::kStubAuxRedirect, static_cast<ZaDbStub*>(forward));
  sameDb->setFlag(ZaDbStub::kStubRedirected, true);
  EXPECT_FALSE(sameDb == forward);
  ZaDbDatabaseImpl::getImpl(other.get())->setDbFlag(ZaDbDatabaseImpl::kPerformingDatabaseUndo, true);
  ZaSmartPtr<ZaDbObject> out;
  EXPECT_EQ(forward.openObject(out, ZaDb::kForRead, true), ePermanentlyErased);
}

// Catches detaching an object nobody else holds (it would be freed), or
// keeping one that others hold.
TEST(ZaDbStubExt, DetachOnlyWhenHeldElsewhere) {
  IdRuntime rt;
  DbWithObject f;
  auto* stub = static_cast<ZaDbStubExt*>(static_cast<ZaDbStub*>(f.id));
  stub->detachObject();
  EXPECT_EQ(stub->getObject(), f.obj);
  ZaSmartPtr<ZaDbObject> held(f.obj);
  stub->erasePermanently();
  EXPECT_EQ(stub->getObject(), nullptr);
  EXPECT_TRUE(stub->hasFlag(ZaDbStub::kStubPermanentlyErased));
  EXPECT_FALSE(f.obj->isDBRO());
  EXPECT_TRUE(f.id.isErased());
}

// Catches multi-threaded opens that ignore objects still on disk while
// loading, or that do not pin read objects and unpin them for write.
TEST(ZaDbObjectId, MultiThreadedModes) {
  IdRuntime rt;
  DbWithObject f;
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(f.db.get());
  impl->setMultiThreadedMode(ZaDb::kMTLoading);
  impl->setMultiThreadedLoading(true);
  f.id->setFlag(ZaDbStub::kStubLoading, true);
  ZaSmartPtr<ZaDbObject> out;
  EXPECT_EQ(f.id.openObject(out, ZaDb::kForRead), eWrongObjectType);
  f.id->setFlag(ZaDbStub::kStubLoading, false);
  impl->setMultiThreadedLoading(false);
  impl->setMultiThreadedMode(ZaDb::kMTRendering);
  const int before = f.obj->numRefs();
  EXPECT_EQ(f.id.openObject(out, ZaDb::kForRead), eOk);
  EXPECT_TRUE(f.id->isObjectLocked());
  EXPECT_EQ(f.obj->numRefs(), before + 2);  // the pin and `out`
  out.release();
  EXPECT_EQ(f.id.openObject(out, ZaDb::kForWrite), eOk);
  EXPECT_FALSE(f.id->isObjectLocked());
  out.release();
  EXPECT_EQ(f.obj->numRefs(), before);
}

// Catches an erased owner that does not make its objects effectively
// erased, an ownership cycle that never ends, and a wrong object class.
TEST(ZaDbObjectId, EffectivelyErasedThroughOwners) {
  IdRuntime rt;
  DbWithObject f;
  CoreTestObject* child = new CoreTestObject;
  ZaDbObjectId childId = f.db->addZaDbObject(child, f.id);
  child->release();
  EXPECT_EQ(childId.objectClass(), CoreTestObject::desc());
  EXPECT_FALSE(childId.isEffectivelyErased());
  f.id->setFlag(ZaDbStub::kStubErased, true);
  EXPECT_TRUE(childId.isEffectivelyErased());
  EXPECT_FALSE(childId.isErased());
  f.id->setFlag(ZaDbStub::kStubErased, false);
  f.id->setOwner(childId);  // a cycle in damaged data
  EXPECT_FALSE(childId.isEffectivelyErased());
  EXPECT_FALSE(static_cast<ZaDbStubExt*>(static_cast<ZaDbStub*>(childId))->isObjectEffectivelyErased());
}

}  // namespace zatest_ZaDbObjectIdTest
