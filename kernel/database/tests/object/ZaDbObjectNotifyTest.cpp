// Object notices: the order of a close after writing, reactor lists,
// suppression of database notices, overrules and the goodbye of the last
// release.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/testsupport/RxTestRuntime.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/database/ZaDbDatabase.h"
#include "database/testsupport/ZaDbTestDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/object/ZaDbObject.h"
#include "database/object/ZaDbObjectOverrule.h"
#include "database/object/ZaDbObjectReactor.h"
#include "database/object/ZaResBuf.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbObjectNotifyTest {

using Log = std::vector<std::string>;

struct NotifyRuntime {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaDbObject> object;
  ScopedRxClass<CoreTestObject> testObject;
  ScopedRxClass<ZaDbDatabase> database;
  ScopedRxClass<ZaDbDatabaseReactor> dbReactor;
  ScopedRxClass<ZaDbObjectReactor> reactor;
  ScopedRxClass<ZaDbObjectOverrule> objectOverrule;
  ScopedRxClass<ZaDbPropertiesOverrule> propertiesOverrule;
  ScopedRxClass<ZaResBuf> resBuf;
};

/// Logs every notice with the prefix "t:".
class LogReactor : public ZaStaticRxObject<ZaDbObjectReactor> {
 public:
  explicit LogReactor(Log& log) : m_log(log) {}
  void copied(const ZaDbObject*, const ZaDbObject*) override { m_log.push_back("t:copied"); }
  void erased(const ZaDbObject*, bool e) override { m_log.push_back(e ? "t:erased" : "t:unerased"); }
  void goodbye(const ZaDbObject*) override { m_log.push_back("t:goodbye"); }
  void openedForModify(const ZaDbObject*) override { m_log.push_back("t:openedForModify"); }
  void modified(const ZaDbObject*) override { m_log.push_back("t:modified"); }
  void modifiedGraphics(const ZaDbObject*) override { m_log.push_back("t:modifiedGraphics"); }
  void modifiedXData(const ZaDbObject*) override { m_log.push_back("t:modifiedXData"); }
  void objectClosed(const ZaDbObjectId&) override { m_log.push_back("t:objectClosed"); }

 private:
  Log& m_log;
};

/// Logs the database notices with the prefix "db:".
class LogDbReactor : public ZaStaticRxObject<ZaDbDatabaseReactor> {
 public:
  explicit LogDbReactor(Log& log) : m_log(log) {}
  void objectAppended(const ZaDbDatabase*, const ZaDbObject*) override { m_log.push_back("db:appended"); }
  void objectOpenedForModify(const ZaDbDatabase*, const ZaDbObject*) override {
    m_log.push_back("db:openedForModify");
  }
  void objectModified(const ZaDbDatabase*, const ZaDbObject*) override { m_log.push_back("db:modified"); }
  void objectErased(const ZaDbDatabase*, const ZaDbObject*, bool) override { m_log.push_back("db:erased"); }

 private:
  Log& m_log;
};

/// A database object that logs the notices it gets as a persistent reactor
/// ("p:") and the changes its sub-objects report ("owner:").
class Watcher : public CoreTestObject {
 public:
  static Log* log;
  void openedForModify(const ZaDbObject*) override { log->push_back("p:openedForModify"); }
  void erased(const ZaDbObject*, bool) override { log->push_back("p:erased"); }
  void modified(const ZaDbObject*) override { log->push_back("p:modified"); }
  void modifiedXData(const ZaDbObject*) override { log->push_back("p:modifiedXData"); }
  void objectClosed(const ZaDbObjectId&) override { log->push_back("p:objectClosed"); }
  void recvPropagateModify(const ZaDbObject*) override { log->push_back("owner:recv"); }
};
Log* Watcher::log = nullptr;

/// A database with one closed watcher object; adds more closed objects.
struct DbFixture {
  NotifyRuntime rt;
  Log log;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  DbFixture() {
    zaTestKeepErasedObjects(db.get());  // erased objects stay for the checks
    Watcher::log = &log;
  }
  ZaDbObjectId add(ZaDbObject* obj, const ZaDbObjectId& owner = ZaDbObjectId::kNull) {
    ZaDbObjectId id = db->addZaDbObject(obj, owner);
    obj->release();
    log.clear();
    return id;
  }
};

// Notices of a new object's close after writing out of their fixed order,
// missing or doubled.
TEST(ZaDbObjectNotify, CloseOfANewObjectAnnouncesInOrder) {
  DbFixture f;
  ZaDbObjectId owner = f.add(new Watcher);
  ZaDbObjectId watcher = f.add(new Watcher);
  LogReactor reactor(f.log);
  LogDbReactor dbReactor(f.log);
  ZaDbDatabaseImpl::getImpl(f.db.get())->addReactor(&dbReactor);
  auto* obj = new CoreTestObject;
  ZaDbObjectId id = f.db->addZaDbObject(obj, owner);
  obj->addReactor(&reactor);
  obj->addPersistentReactor(watcher);
  obj->addPersistentReactor(id);  // itself: never told
  ZaSmartPtr<ZaResBuf> chain = ZaResBuf::newRb(1001);
  chain->setString(L"APP");
  obj->setXData(chain);
  ASSERT_EQ(obj->erase(true), eOk);
  f.log.clear();
  obj->release();
  EXPECT_EQ(f.log, (Log{"t:openedForModify", "p:openedForModify", "db:openedForModify", "db:appended", "t:erased",
                        "p:erased", "t:modifiedXData", "p:modifiedXData", "t:modified", "p:modified", "db:erased",
                        "owner:recv", "t:objectClosed", "p:objectClosed"}));
  EXPECT_TRUE(static_cast<ZaDbStub*>(id)->hasFlag(ZaDbStub::kStubModified));
  ZaDbDatabaseImpl::getImpl(f.db.get())->removeReactor(&dbReactor);
  f.db = ZaSmartPtr<ZaDbDatabase>();  // goodbyes while the reactors live
}

// An opening that only reads, or a first write that is not announced, or
// database reactors told while suppressed.
TEST(ZaDbObjectNotify, FirstWriteOfAnOpening) {
  DbFixture f;
  ZaDbObjectId id = f.add(new CoreTestObject);
  LogReactor reactor(f.log);
  LogDbReactor dbReactor(f.log);
  ZaDbDatabaseImpl::getImpl(f.db.get())->addReactor(&dbReactor);
  {
    ZaSmartPtr<ZaDbObject> obj = id.openObject(ZaDb::kForRead);
    obj->addReactor(&reactor);
  }
  EXPECT_TRUE(f.log.empty());
  {
    ZaSmartPtr<ZaDbObject> obj = id.openObject(ZaDb::kForWrite);
    obj->assertWriteEnabled();
    obj->assertWriteEnabled();
    EXPECT_EQ(f.log, (Log{"t:openedForModify", "db:openedForModify"}));
  }
  EXPECT_EQ(f.log, (Log{"t:openedForModify", "db:openedForModify", "t:modified", "db:modified", "t:objectClosed"}));
  f.log.clear();
  zadbSetDbNotificationSuppression(true);
  id.openObject(ZaDb::kForWrite)->assertWriteEnabled();
  zadbSetDbNotificationSuppression(false);
  EXPECT_EQ(f.log, (Log{"t:openedForModify", "t:modified", "t:objectClosed"}));
  ZaDbDatabaseImpl::getImpl(f.db.get())->removeReactor(&dbReactor);
  f.db = ZaSmartPtr<ZaDbDatabase>();  // goodbyes while the reactors live
}

// Each opening announced in the wrong order, twice, or when nothing changed:
// reading, upgrading, downgrading, erasing and un-erasing.
TEST(ZaDbObjectNotify, OpeningsAndTheirNotices) {
  struct Case {
    const char* name;
    bool startErased;
    void (*run)(const ZaDbObjectId& id);
    Log expected;
  };
  const Case cases[] = {
      {"read", false, [](const ZaDbObjectId& id) { id.openObject(ZaDb::kForRead); }, {}},
      {"upgrade, write, downgrade", false,
       [](const ZaDbObjectId& id) {
         ZaSmartPtr<ZaDbObject> obj = id.openObject(ZaDb::kForRead);
         obj->upgradeOpen();
         obj->assertWriteEnabled();
         obj->downgradeOpen();
         EXPECT_FALSE(obj->isWriteEnabled());
       },
       {"t:openedForModify", "db:openedForModify", "t:modified", "db:modified", "t:objectClosed"}},
      {"erase", false, [](const ZaDbObjectId& id) { EXPECT_EQ(id.openObject(ZaDb::kForWrite)->erase(), eOk); },
       {"t:openedForModify", "db:openedForModify", "t:erased", "t:modified", "db:erased", "t:objectClosed"}},
      {"unerase", true,
       [](const ZaDbObjectId& id) { EXPECT_EQ(id.openObject(ZaDb::kForWrite, true)->erase(false), eOk); },
       {"t:openedForModify", "db:openedForModify", "t:unerased", "t:modified", "db:erased", "t:objectClosed"}},
      {"erase an erased object", true,
       [](const ZaDbObjectId& id) { EXPECT_EQ(id.openObject(ZaDb::kForWrite, true)->erase(true), eOk); }, {}},
  };
  for (const Case& c : cases) {
    DbFixture f;
    ZaDbObjectId id = f.add(new CoreTestObject);
    if (c.startErased) id.openObject(ZaDb::kForWrite)->erase();
    LogReactor reactor(f.log);
    LogDbReactor dbReactor(f.log);
    id.openObject(ZaDb::kForRead, true)->addReactor(&reactor);
    ZaDbDatabaseImpl::getImpl(f.db.get())->addReactor(&dbReactor);
    f.log.clear();
    c.run(id);
    EXPECT_EQ(f.log, c.expected) << c.name;
    bool toggled = std::find(c.expected.begin(), c.expected.end(), "db:erased") != c.expected.end();
    EXPECT_EQ(id.isErased(), c.startErased != toggled) << c.name;
    ZaDbDatabaseImpl::getImpl(f.db.get())->removeReactor(&dbReactor);
    f.db = ZaSmartPtr<ZaDbDatabase>();
  }
}

/// Removes itself and `victim` at its first modified notice.
class RemovingReactor : public ZaStaticRxObject<ZaDbObjectReactor> {
 public:
  int calls = 0;
  const ZaDbObject* target = nullptr;
  ZaDbObjectReactor* victim = nullptr;
  void modified(const ZaDbObject*) override {
    ++calls;
    target->removeReactor(this);
    target->removeReactor(victim);
  }
};

class CountingReactor : public ZaStaticRxObject<ZaDbObjectReactor> {
 public:
  int calls = 0;
  void modified(const ZaDbObject*) override { ++calls; }
};

// Reactors removed during a notice still called from a stale list.
TEST(ZaDbObjectNotify, ReactorsRemovedDuringANotice) {
  NotifyRuntime rt;
  auto* obj = new CoreTestObject;
  RemovingReactor first;
  CountingReactor second;
  first.target = obj;
  first.victim = &second;
  obj->addReactor(&first);
  obj->addReactor(&first);  // no duplicate
  obj->addReactor(&second);
  EXPECT_EQ(obj->getTransientReactors().size(), 2u);
  ZaDbSystemInternals::getImpl(obj)->fire_modified(obj);
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 0);
  EXPECT_TRUE(obj->getTransientReactors().isEmpty());
  obj->release();
}

/// A reactor of a class of its own.
class NotifyTestDerivedReactor : public ZaDbObjectReactor {
 public:
  ZA_DECLARE_MEMBERS(NotifyTestDerivedReactor);
};
ZA_NO_CONS_DEFINE_MEMBERS(NotifyTestDerivedReactor, ZaDbObjectReactor)

// findReactor matching derived classes, or a repeated persistent reactor
// marking the object modified.
TEST(ZaDbObjectNotify, FindReactorAndRepeatedPersistentReactor) {
  DbFixture f;
  ScopedRxClass<NotifyTestDerivedReactor> derived;
  ZaDbObjectId id = f.add(new CoreTestObject);
  ZaDbObjectId other = f.add(new CoreTestObject);
  ZaSmartPtr<ZaDbObject> obj = id.openObject(ZaDb::kForWrite);
  ZaStaticRxObject<NotifyTestDerivedReactor> reactor;
  obj->addReactor(&reactor);
  EXPECT_EQ(ZaDbObjectReactor::findReactor(obj.get(), NotifyTestDerivedReactor::desc()), &reactor);
  EXPECT_EQ(ZaDbObjectReactor::findReactor(obj.get(), ZaDbObjectReactor::desc()), nullptr);
  obj->addPersistentReactor(other);
  obj.release();
  obj = id.openObject(ZaDb::kForWrite);
  obj->addPersistentReactor(other);
  EXPECT_FALSE(obj->isModified());
  EXPECT_TRUE(obj->hasPersistentReactor(other));
  obj->removePersistentReactor(other);
  EXPECT_FALSE(obj->hasPersistentReactor(other));
  EXPECT_TRUE(obj->isModified());
  obj.release();
  f.db = ZaSmartPtr<ZaDbDatabase>();
}

/// Counts its calls; may refuse erasing and may apply to nothing.
class TestObjectOverrule : public ZaStaticRxObject<ZaDbObjectOverrule> {
 public:
  int closes = 0, opens = 0;
  ZaResult eraseAnswer = eOk, openAnswer = eOk;
  bool applies = true;
  bool isApplicable(const ZaRxObject*) const override { return applies; }
  ZaResult open(ZaDbObject* subject, ZaDb::OpenMode mode) override {
    ++opens;
    return openAnswer != eOk ? openAnswer : ZaDbObjectOverrule::open(subject, mode);
  }
  ZaResult close(ZaDbObject* subject) override {
    ++closes;
    return ZaDbObjectOverrule::close(subject);
  }
  ZaResult erase(ZaDbObject* subject, bool erasing) override {
    return eraseAnswer != eOk ? eraseAnswer : ZaDbObjectOverrule::erase(subject, erasing);
  }
};

class TestPropertiesOverrule : public ZaStaticRxObject<ZaDbPropertiesOverrule> {
 public:
  bool isApplicable(const ZaRxObject*) const override { return true; }
  ZaResult getClassID(const ZaDbObject*, void* out) override {
    *static_cast<int*>(out) = 7;
    return eOk;
  }
};

// Overrules skipped, called while overruling is off, or a refusal that
// still changes the erased state.
TEST(ZaDbObjectNotify, ObjectAndPropertiesOverrules) {
  DbFixture f;
  ZaDbObjectId id = f.add(new CoreTestObject);
  TestObjectOverrule overrule;
  TestPropertiesOverrule properties;
  ASSERT_EQ(ZaRxOverrule::addOverrule(ZaDbObject::desc(), &overrule), eOk);
  ASSERT_EQ(ZaRxOverrule::addOverrule(ZaDbObject::desc(), &properties), eOk);
  int clsid = 0;
  id.openObject(ZaDb::kForRead);
  EXPECT_EQ(overrule.closes, 0);
  EXPECT_EQ(id.openObject(ZaDb::kForRead)->getClassID(&clsid), eNotImplementedYet);
  ZaRxOverrule::setIsOverruling(true);
  EXPECT_EQ(id.openObject(ZaDb::kForRead)->getClassID(&clsid), eOk);
  EXPECT_EQ(clsid, 7);
  EXPECT_EQ(overrule.closes, 1);
  EXPECT_EQ(overrule.opens, 1);
  // An open the overrule refuses leaves the object closed.
  overrule.openAnswer = eWasOpenForWrite;
  ZaSmartPtr<ZaDbObject> refused;
  EXPECT_EQ(id.openObject(refused, ZaDb::kForRead), eWasOpenForWrite);
  EXPECT_TRUE(refused.isNull());
  overrule.openAnswer = eOk;
  overrule.eraseAnswer = eCannotBeErasedByCaller;
  EXPECT_EQ(id.openObject(ZaDb::kForWrite)->erase(), eCannotBeErasedByCaller);
  EXPECT_FALSE(id.isErased());
  overrule.eraseAnswer = eOk;
  overrule.applies = false;
  EXPECT_EQ(id.openObject(ZaDb::kForWrite)->erase(), eOk);
  EXPECT_TRUE(id.isErased());
  EXPECT_EQ(overrule.closes, 2);
  ZaRxOverrule::setIsOverruling(false);
  ZaRxOverrule::removeOverrule(ZaDbObject::desc(), &overrule);
  ZaRxOverrule::removeOverrule(ZaDbObject::desc(), &properties);
}

class ThrowingGoodbye : public ZaStaticRxObject<ZaDbObjectReactor> {
 public:
  int calls = 0;
  void goodbye(const ZaDbObject* object) override {
    ++calls;
    object->assertReadEnabled();
    throw ZaError(eInvalidInput);
  }
};

// The last release without goodbye, with the object not readable in it,
// or letting a reactor's exception escape.
TEST(ZaDbObjectNotify, GoodbyeOfTheLastRelease) {
  NotifyRuntime rt;
  auto* obj = new CoreTestObject;
  ThrowingGoodbye reactor;
  obj->addReactor(&reactor);
  EXPECT_NO_THROW(obj->release());
  EXPECT_EQ(reactor.calls, 1);
}

}  // namespace zatest_ZaDbObjectNotifyTest
