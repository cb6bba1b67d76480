#include "runtime/rx/RxObject.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "runtime/rx/RxClass.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/rx/ZaError.h"

namespace zatest_RxObjectTest {

namespace rxobject_test {
int g_destroyed = 0;

// A concrete class that counts its destructions.
class Thing : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(Thing);
  ~Thing() override { ++g_destroyed; }
};

// A class that can be copied through copyFrom.
class Valued : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(Valued);
  void copyFrom(const ZaRxObject* other) override { value = cast(other)->value; }
  int value = 0;
};

// A Thing in C++ that answers as another registered class.
class Disguised : public Thing {
 public:
  ZaRxClass* isA() const override { return Valued::desc(); }
};

std::vector<ZaRxObject*> g_seen;
void recordDestroyed(ZaRxObject* object) { g_seen.push_back(object); }
void ignoreDestroyed(ZaRxObject*) {}

class RxObject : public ::testing::Test {
 protected:
  void SetUp() override { g_destroyed = 0; }
  ScopedRxRuntime runtime;
  ScopedRxClass<Thing> thing;
  ScopedRxClass<Valued> valued;
};

ZA_CONS_DEFINE_MEMBERS(Thing, ZaRxObject)
ZA_CONS_DEFINE_MEMBERS(Valued, ZaRxObject)
}  // namespace rxobject_test
using namespace rxobject_test;

// Catches a wrong start count, a copy that does not count, and double or
// missing deletes.
TEST_F(RxObject, CreateObjectCountsCopiesAndDeletesOnce) {
  ZaSmartPtr<Thing> a = ZaRxObjectImpl<Thing>::createObject();
  EXPECT_EQ(a->numRefs(), 1);
  {
    ZaSmartPtr<Thing> b = a;
    EXPECT_EQ(a->numRefs(), 2);
  }
  EXPECT_EQ(a->numRefs(), 1);
  a.release();
  EXPECT_TRUE(a.isNull());
  EXPECT_EQ(g_destroyed, 1);
}

// Catches a release that deletes too early or never.
TEST_F(RxObject, ReleaseDeletesOnlyFromOne) {
  Thing* p = ZaRxObjectImpl<Thing>::createObject().detach();
  p->addRef();
  p->release();
  EXPECT_EQ(p->numRefs(), 1);
  EXPECT_EQ(g_destroyed, 0);
  p->release();
  EXPECT_EQ(g_destroyed, 1);
}

// Catches counting on static objects (they would free memory they don't own).
TEST_F(RxObject, StaticObjectsIgnoreCounting) {
  {
    ZaStaticRxObject<Thing> s;
    s.addRef();
    s.release();
    s.release();
    EXPECT_EQ(s.numRefs(), 1);
    ZaRxObjectPtr held(&s);
    EXPECT_EQ(s.numRefs(), 1);
    EXPECT_EQ(g_destroyed, 0);
  }
  EXPECT_EQ(g_destroyed, 1);
}

// Catches detach/attach that add or drop references.
TEST_F(RxObject, DetachAndAttachKeepTheCount) {
  ZaSmartPtr<Thing> a = ZaRxObjectImpl<Thing>::createObject();
  Thing* raw = a.detach();
  EXPECT_TRUE(a.isNull());
  EXPECT_EQ(raw->numRefs(), 1);
  ZaSmartPtr<Thing> b;
  b.attach(raw);
  EXPECT_EQ(b.get(), raw);
  EXPECT_EQ(raw->numRefs(), 1);
  raw->addRef();
  ZaRxObjectPtr c(raw, kZaRxObjAttach);
  EXPECT_EQ(raw->numRefs(), 2);
}

// Catches a smart pointer that keeps an object of the wrong class or leaks
// the queried reference.
TEST_F(RxObject, SmartPtrQueryOfWrongClassThrowsAndStaysNull) {
  ZaSmartPtr<Thing> thing = ZaRxObjectImpl<Thing>::createObject();
  const ZaRxObject* asObject = thing.get();
  try {
    ZaSmartPtr<ZaRxClass> cls(asObject);
    ADD_FAILURE() << "no throw";
  } catch (const ZaError_NotThatKindOfClass& e) {
    EXPECT_EQ(e.code(), eNotThatKindOfClass);
  }
  ZaSmartPtr<ZaRxClass> cls(Thing::desc());
  EXPECT_ZA_ERROR(cls.assign(asObject), eNotThatKindOfClass);
  EXPECT_TRUE(cls.isNull());
  EXPECT_EQ(thing->numRefs(), 1);
  ZaSmartPtr<ZaRxClass> none(static_cast<const ZaRxObject*>(nullptr));
  EXPECT_TRUE(none.isNull());
  ZaSmartPtr<Thing> same(ZaRxObjectPtr(thing.get()));
  EXPECT_EQ(same.get(), thing.get());
  EXPECT_EQ(thing->numRefs(), 2);
}

// Catches a kind cast that trusts only the class description (a Thing
// answering as another class is still a Thing) or that casts what is no
// Thing.
TEST_F(RxObject, KindCastAsksTheClassThenTheLanguage) {
  ZaSmartPtr<Thing> thing = ZaRxObjectImpl<Thing>::createObject();
  ZaSmartPtr<Valued> valued = ZaRxObjectImpl<Valued>::createObject();
  ZaSmartPtr<Disguised> disguised = ZaRxObjectImpl<Disguised>::createObject();
  ZaRxObject* objects[] = {thing.get(), valued.get(), disguised.get(), nullptr};
  Thing* expected[] = {thing.get(), nullptr, disguised.get(), nullptr};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(zaRxKindCast<Thing>(objects[i]), expected[i]) << i;
    EXPECT_EQ(zaRxKindCast<Thing>(static_cast<const ZaRxObject*>(objects[i])), expected[i]) << i;
  }
  EXPECT_EQ(zaRxKindCast<Valued>(static_cast<ZaRxObject*>(valued.get())), valued.get());
}

// Catches x() reporting a null class as a failed cast, and x() results
// without the caller's reference.
TEST_F(RxObject, XChecksItsArgument) {
  ZaSmartPtr<Thing> thing = ZaRxObjectImpl<Thing>::createObject();
  EXPECT_ZA_ERROR(thing->x(nullptr), eInvalidInput);
  EXPECT_ZA_ERROR(thing->x(Valued::desc()), eNotThatKindOfClass);
  ZaRxObjectPtr self(thing->x(ZaRxObject::desc()), kZaRxObjAttach);
  EXPECT_EQ(self.get(), thing.get());
  EXPECT_EQ(thing->numRefs(), 2);
}

// Catches clone that skips copyFrom or leaks the new object when it fails.
TEST_F(RxObject, CloneCopiesOrFailsCleanly) {
  ZaSmartPtr<Thing> thing = ZaRxObjectImpl<Thing>::createObject();
  EXPECT_ZA_ERROR(thing->clone(), eNotApplicable);
  EXPECT_EQ(g_destroyed, 1);
  ZaSmartPtr<Valued> v = ZaRxObjectImpl<Valued>::createObject();
  v->value = 42;
  ZaSmartPtr<Valued> copy(v->clone());
  EXPECT_NE(copy.get(), v.get());
  EXPECT_EQ(copy->value, 42);
  EXPECT_EQ(copy->numRefs(), 1);
}

// Catches defaults that compare contents or claim an order.
TEST_F(RxObject, DefaultComparisons) {
  ZaSmartPtr<Valued> a = ZaRxObjectImpl<Valued>::createObject();
  ZaSmartPtr<Valued> b = ZaRxObjectImpl<Valued>::createObject();
  EXPECT_TRUE(a->isEqualTo(a));
  EXPECT_FALSE(a->isEqualTo(b));
  EXPECT_EQ(a->comparedTo(b), 2);
  EXPECT_EQ(a->comparedTo(a), 2);
}

// Catches a callback that misses static objects, fires twice, or is not
// replaced by a second registration.
TEST_F(RxObject, DestructorCallbackSeesEachObjectOnce) {
  g_seen.clear();
  zarxRegisterDestructorCallback(&ignoreDestroyed);
  zarxRegisterDestructorCallback(&recordDestroyed);
  ZaSmartPtr<Thing> counted = ZaRxObjectImpl<Thing>::createObject();
  ZaRxObject* countedAddress = counted.get();
  counted.release();
  ZaRxObject* staticAddress = nullptr;
  {
    ZaStaticRxObject<Thing> s;
    staticAddress = &s;
    s.release();
  }
  zarxUnregisterDestructorCallback();
  ZaRxObjectImpl<Thing>::createObject();
  EXPECT_EQ(g_seen, (std::vector<ZaRxObject*>{countedAddress, staticAddress}));
}

// Catches a second root class description replacing the first.
TEST_F(RxObject, RootInitTwiceFails) {
  EXPECT_ZA_ERROR(ZaRxObject::rxInit(), eExtendedError);
  EXPECT_STREQ(ZaRxObject::desc()->name().c_str(), L"ZaRxObject");
  EXPECT_EQ(ZaRxObject::desc()->myParent(), nullptr);
  EXPECT_TRUE(ZaRxObject::desc()->create().isNull());
}

// Catches lost counter updates when two threads share an object.
TEST_F(RxObject, CountingIsAtomicAcrossThreads) {
  ZaSmartPtr<Thing> shared = ZaRxObjectImpl<Thing>::createObject();
  auto churn = [&] {
    for (int i = 0; i < 200000; ++i) {
      ZaSmartPtr<Thing> copy = shared;
    }
  };
  std::thread t1(churn), t2(churn);
  t1.join();
  t2.join();
  EXPECT_EQ(shared->numRefs(), 1);
  EXPECT_EQ(g_destroyed, 0);
}

}  // namespace zatest_RxObjectTest
