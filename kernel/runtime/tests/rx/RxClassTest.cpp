#include "runtime/rx/RxClass.h"

#include <gtest/gtest.h>

#include "runtime/rx/RxClassImpl.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxMember.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_RxClassTest {

namespace rxclass_test {
// Base <- Derived, an unrelated Other, an abstract extension class Ext.
class Base : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(Base);
};
class Derived : public Base {
 public:
  ZA_DECLARE_MEMBERS(Derived);
};
class Other : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(Other);
};
class Ext : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(Ext);
  int tag = 0;
};
class Module : public ZaRxModule {
 public:
  void* sysData() override { return nullptr; }
  void deleteModule() override {}
  void initApp() override {}
  void uninitApp() override {}
  ZaString moduleName() const override { return ZaString(); }
};

ZA_CONS_DEFINE_MEMBERS(Base, ZaRxObject)
ZA_CONS_DEFINE_MEMBERS(Derived, Base)
ZA_CONS_DEFINE_MEMBERS(Other, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(Ext, ZaRxObject)

ZaSmartPtr<Ext> newExt(int tag) {
  ZaSmartPtr<Ext> e = ZaRxObjectImpl<Ext>::createObject();
  e->tag = tag;
  return e;
}

class RxClass : public ::testing::Test {
 protected:
  ScopedRxRuntime runtime;
  ScopedRxClass<Base> base;
  ScopedRxClass<Derived> derived;
  ScopedRxClass<Other> other;
  ScopedRxClass<Ext> ext;
};
}  // namespace rxclass_test
using namespace rxclass_test;

// Catches classes missing from the dictionary, case-sensitive lookup, and a
// duplicate name that keeps the old description.
TEST_F(RxClass, RegistrationUsesCaseInsensitiveNames) {
  ZaRxDictionary* classes = runtime.classes();
  EXPECT_EQ(classes->getAt(L"DERIVED").get(), Derived::desc());
  EXPECT_FALSE(classes->has(L"ZaRxObject"));
  ZaRxClass* first = newZaRxClass(L"CaseClass", Base::desc());
  ZaRxClass* second = newZaRxClass(L"CASECLASS", Base::desc());
  EXPECT_EQ(classes->getAt(L"caseclass").get(), second);
  EXPECT_EQ(first->numRefs(), 1);
  EXPECT_EQ(second->numRefs(), 2);
  deleteZaRxClass(first);
  EXPECT_FALSE(classes->has(L"CaseClass"));
  deleteZaRxClass(second);
  deleteZaRxClass(nullptr);
}

// Catches boilerplate that re-registers, unregisters twice or creates
// before registration.
TEST_F(RxClass, BoilerplateLifecycleErrors) {
  EXPECT_ZA_ERROR(Base::rxInit(), eExtendedError);
  Other::rxUninit();
  EXPECT_EQ(Other::desc(), nullptr);
  EXPECT_ZA_ERROR(Other::rxUninit(), eNotInitializedYet);
  EXPECT_ZA_ERROR(Other::createObject(), eNotInitializedYet);
  EXPECT_FALSE(runtime.classes()->has(L"Other"));
  Other::rxInit();
  ZaSmartPtr<Other> o = Other::createObject();
  EXPECT_EQ(o->isA(), Other::desc());
  EXPECT_EQ(o->numRefs(), 1);
  EXPECT_EQ(Ext::desc()->constructor(), nullptr);
  EXPECT_ZA_ERROR(Ext::createObject(), eNotApplicable);
  EXPECT_EQ(Base::desc()->constructor(), &Base::pseudoConstructor);
}

// Catches a wrong parent walk in isDerivedFrom and isKindOf.
TEST_F(RxClass, DerivationFollowsTheParentChain) {
  struct Case {
    ZaRxClass* cls;
    ZaRxClass* of;
    bool expected;
  } cases[] = {
      {Derived::desc(), Derived::desc(), true}, {Derived::desc(), Base::desc(), true},
      {Derived::desc(), ZaRxObject::desc(), true}, {Base::desc(), Derived::desc(), false},
      {Derived::desc(), Other::desc(), false}, {Derived::desc(), nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    EXPECT_EQ(c.cls->isDerivedFrom(c.of), c.expected);
  }
  ZaSmartPtr<Derived> d = Derived::createObject();
  EXPECT_TRUE(d->isKindOf(Base::desc()));
  EXPECT_FALSE(d->isKindOf(Other::desc()));
  EXPECT_TRUE(Base::desc()->isKindOf(ZaRxClass::desc()));
}

// Catches extensions not found through parents, not hidden by a derived
// registration, or found by getX on the wrong class.
TEST_F(RxClass, QueryFindsExtensionsThroughParents) {
  ZaSmartPtr<Ext> onBase = newExt(1), onDerived = newExt(2);
  Base::desc()->addX(Ext::desc(), onBase);
  ZaSmartPtr<Derived> d = Derived::createObject();
  ZaSmartPtr<Base> b = Base::createObject();
  EXPECT_TRUE(Derived::desc()->getX(Ext::desc()).isNull());
  EXPECT_EQ(ZaSmartPtr<Ext>(d.get())->tag, 1);
  Derived::desc()->addX(Ext::desc(), onDerived);
  EXPECT_EQ(ZaSmartPtr<Ext>(d.get())->tag, 2);
  EXPECT_EQ(ZaSmartPtr<Ext>(b.get())->tag, 1);
  EXPECT_EQ(d->queryX(nullptr), nullptr);
  EXPECT_EQ(d->numRefs(), 1);
  EXPECT_EQ(onBase->numRefs(), 2);
  Base::desc()->delX(Ext::desc());
  Derived::desc()->delX(Ext::desc());
  EXPECT_EQ(onBase->numRefs(), 1);
  EXPECT_ZA_ERROR(ZaSmartPtr<Ext>(b.get()), eNotThatKindOfClass);
}

// Catches addX that duplicates entries, returns the wrong previous object
// or leaks references; and delX through a null object.
TEST_F(RxClass, AddXReplacesAndReturnsThePrevious) {
  ZaRxClass* cls = Other::desc();
  ZaSmartPtr<Ext> first = newExt(1), second = newExt(2);
  EXPECT_TRUE(cls->addX(Ext::desc(), first).isNull());
  EXPECT_EQ(cls->addX(Ext::desc(), first).get(), first.get());
  EXPECT_EQ(first->numRefs(), 2);
  EXPECT_EQ(cls->addX(Ext::desc(), second).get(), first.get());
  EXPECT_EQ(first->numRefs(), 1);
  EXPECT_EQ(cls->getX(Ext::desc()).get(), second.get());
  EXPECT_EQ(cls->addX(Ext::desc(), nullptr).get(), second.get());
  EXPECT_TRUE(cls->getX(Ext::desc()).isNull());
  EXPECT_TRUE(cls->delX(Ext::desc()).isNull());
  EXPECT_EQ(second->numRefs(), 1);
  // Entries left on a class are released when the class goes.
  cls->addX(Ext::desc(), second);
  Other::rxUninit();
  EXPECT_EQ(second->numRefs(), 1);
  Other::rxInit();
}

// Catches cast that throws or answers for unrelated objects.
TEST_F(RxClass, CastOfUnrelatedObjectIsNull) {
  ZaSmartPtr<Other> o = Other::createObject();
  ZaSmartPtr<Derived> d = Derived::createObject();
  EXPECT_TRUE(Base::cast(o).isNull());
  EXPECT_TRUE(Base::cast(nullptr).isNull());
  EXPECT_EQ(Base::cast(d).get(), d.get());
  EXPECT_EQ(d->numRefs(), 1);
  EXPECT_EQ(o->numRefs(), 1);
}

// Catches lost fields, versions not narrowed to 16 bits, and a null
// pseudo-constructor that crashes instead of failing.
TEST_F(RxClass, NewClassKeepsItsRecord) {
  ZaRxClass* cls = newZaRxClass(L"Recorded", Base::desc(), nullptr, 0x10019, 0x20003, 7, L"RECORDED",
                                L"App", nullptr, 9);
  EXPECT_EQ(cls->getClassVersion(), 0x19);
  int maint = -1;
  EXPECT_EQ(cls->getClassVersion(&maint), 0x19);
  EXPECT_EQ(maint, 3);
  EXPECT_EQ(cls->proxyFlags(), 7u);
  EXPECT_EQ(cls->customFlags(), 9u);
  EXPECT_EQ(cls->dxfName(), ZaString(L"RECORDED"));
  EXPECT_EQ(cls->appName(), ZaString(L"App"));
  EXPECT_EQ(cls->myParent(), Base::desc());
  EXPECT_EQ(cls->module(), nullptr);
  EXPECT_ZA_ERROR(cls->create(), eNotApplicable);
  cls->setConstructor(nullptr);
  EXPECT_TRUE(cls->create().isNull());
  EXPECT_EQ(Base::desc()->numRefs(), 2);  // outside module loading the parent is not locked
  deleteZaRxClass(cls);
}

// Catches a lock that ignores the parent's module or locks the class's own.
TEST_F(RxClass, LockParentHoldsForeignModule) {
  ZaSmartPtr<Module> mine = ZaRxObjectImpl<Module>::createObject();
  ZaSmartPtr<Module> theirs = ZaRxObjectImpl<Module>::createObject();
  ZaRxClass* parent = newZaRxClass(L"FromTheirs", Base::desc());
  ZaRxClass* child = newZaRxClass(L"FromMine", parent);
  ZaRxClassImpl::getImpl(child)->m_pModule = mine;
  ZaRxClassImpl::getImpl(parent)->m_pModule = theirs;
  const int parentRefs = parent->numRefs();
  zarxLockParent(child);
  EXPECT_EQ(theirs->numRefs(), 2);
  EXPECT_EQ(parent->numRefs(), parentRefs + 1);
  zarxUnlockParent(child);
  EXPECT_EQ(theirs->numRefs(), 1);
  ZaRxClassImpl::getImpl(parent)->m_pModule = mine;
  zarxLockParent(child);
  EXPECT_EQ(mine->numRefs(), 1);
  EXPECT_EQ(parent->numRefs(), parentRefs + 1);
  deleteZaRxClass(child);
  EXPECT_EQ(parent->numRefs(), parentRefs);
  ZaRxClassImpl::getImpl(parent)->m_pModule = nullptr;
  deleteZaRxClass(parent);
  EXPECT_EQ(zadiagDumpLockers(), ZaString());
}

namespace rxclass_test {
int g_constructorCalls = 0;
void addNothing(ZaRxMemberCollectionBuilder&, void*) { ++g_constructorCalls; }
void addNamed(ZaRxMemberCollectionBuilder& builder, void* names) {
  ++g_constructorCalls;
  for (const wchar_t* const* n = static_cast<const wchar_t* const*>(names); *n; ++n) {
    builder.add(ZaRxObjectImpl<ZaRxMember>::createObject(*n));
  }
}
}  // namespace rxclass_test

// Catches an empty member collection that is cached (the constructor would
// never run again) and deleteMember that reorders or leaks.
TEST_F(RxClass, MembersAreBuiltOnFirstNonEmptyUse) {
  g_constructorCalls = 0;
  ZaRxClass* cls = Other::desc();
  EXPECT_EQ(cls->members(), nullptr);
  zarxSetMemberConstructor(cls, &addNothing, nullptr);
  EXPECT_EQ(cls->members(), nullptr);
  EXPECT_EQ(cls->members(), nullptr);
  EXPECT_EQ(g_constructorCalls, 2);
  const wchar_t* names[] = {L"a", L"b", L"c", nullptr};
  zarxSetMemberConstructor(cls, &addNamed, names);
  ZaRxMemberCollectionImpl* members = cls->members();
  ASSERT_NE(members, nullptr);
  EXPECT_EQ(cls->members(), members);
  EXPECT_EQ(g_constructorCalls, 3);
  ZaRxMemberPtr b = members->getAt(1);
  EXPECT_EQ(b->owner(), cls);
  ZaRxMember::deleteMember(b);
  ASSERT_EQ(members->count(), 2);
  EXPECT_EQ(members->getAt(0)->name(), ZaString(L"a"));
  EXPECT_EQ(members->getAt(1)->name(), ZaString(L"c"));
  EXPECT_EQ(b->numRefs(), 1);
  ZaRxMember::deleteMember(members->getAt(0));
  ZaRxMember::deleteMember(members->getAt(0));
  EXPECT_NE(cls->members(), nullptr);  // emptied: built again
  EXPECT_EQ(g_constructorCalls, 4);
  zarxSetMemberConstructor(cls, nullptr, nullptr);
}

}  // namespace zatest_RxClassTest
