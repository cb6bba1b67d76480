#include "runtime/rx/RxOverrule.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/rx/RxDictionary.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_RxOverruleTest {

namespace rxoverrule_test {
using Log = std::string;

// Shape <- Circle: objects whose transform can be overruled.
class Shape : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(Shape);
  virtual void subTransform(Log& log) { log += "own"; }
};
class Circle : public Shape {
 public:
  ZA_DECLARE_MEMBERS(Circle);
};

// A transform family base, registered under the family's name.
class TransformFamily : public ZaRxOverrule {
 public:
  ZA_DECLARE_MEMBERS(TransformFamily);
  virtual void transform(Shape* s, Log& log) {
    auto* next = static_cast<TransformFamily*>(ZaRxOverruleInternals::getNextOverrule(this, s));
    if (next)
      next->transform(s, log);
    else
      s->subTransform(log);
  }
};
// A family of no known name.
class OddFamily : public ZaRxOverrule {
 public:
  ZA_DECLARE_MEMBERS(OddFamily);
  bool isApplicable(const ZaRxObject*) const override { return true; }
};

ZA_CONS_DEFINE_MEMBERS(Shape, ZaRxObject)
ZA_CONS_DEFINE_MEMBERS(Circle, Shape)
ZA_NO_CONS_DEFINE_MEMBERS_NAMED(TransformFamily, ZaRxOverrule, L"ZaDbTransformOverrule")
ZA_NO_CONS_DEFINE_MEMBERS_NAMED(OddFamily, ZaRxOverrule, L"ZaDbOddOverrule")

// Writes its tag, then passes the call on unless told to stop.
class Tagged : public TransformFamily {
 public:
  explicit Tagged(const char* t) : tag(t) {}
  bool isApplicable(const ZaRxObject*) const override { return applies; }
  void transform(Shape* s, Log& log) override {
    log += tag;
    if (passOn) TransformFamily::transform(s, log);
  }
  std::string tag;
  bool applies = true;
  bool passOn = true;
};
using StaticTagged = ZaStaticRxObject<Tagged>;

// The dispatch every overrulable operation follows.
Log transform(Shape* s) {
  Log log;
  auto* first = ZaRxOverrule::isOverruling()
                    ? static_cast<TransformFamily*>(ZaRxOverruleInternals::getFirstOverrule(s, kTransformOverrule))
                    : nullptr;
  if (first)
    first->transform(s, log);
  else
    s->subTransform(log);
  return log;
}

class RxOverrule : public ::testing::Test {
 protected:
  void SetUp() override { ZaRxOverrule::setIsOverruling(true); }
  void TearDown() override {
    ZaRxOverruleInternals::clear();
    ZaRxOverrule::setIsOverruling(false);
  }
  ScopedRxRuntime runtime;
  ScopedRxClass<TransformFamily> family;
  ScopedRxClass<OddFamily> odd;
  ScopedRxClass<Shape> shapeClass;
  ScopedRxClass<Circle> circleClass;
  ZaSmartPtr<Shape> shape = Shape::createObject();
  ZaSmartPtr<Circle> circle = Circle::createObject();
  StaticTagged a{"A"}, b{"B"};
};
}  // namespace rxoverrule_test
using namespace rxoverrule_test;

// Catches dispatch that ignores the global switch.
TEST_F(RxOverrule, SwitchOffRunsOwnImplementation) {
  ASSERT_EQ(ZaRxOverrule::addOverrule(Shape::desc(), &a), eOk);
  ZaRxOverrule::setIsOverruling(false);
  EXPECT_FALSE(ZaRxOverrule::isOverruling());
  EXPECT_EQ(transform(shape), "own");
  ZaRxOverrule::setIsOverruling(true);
  EXPECT_EQ(transform(shape), "Aown");
}

// Catches a wrong chain order for front and end insertion, and a chain
// that runs on after an overrule stops it.
TEST_F(RxOverrule, ChainOrderFollowsAddAtLastFlag) {
  ZaRxOverrule::addOverrule(Shape::desc(), &a);
  ZaRxOverrule::addOverrule(Shape::desc(), &b);
  EXPECT_EQ(transform(shape), "BAown");
  b.passOn = false;
  EXPECT_EQ(transform(shape), "B");
  ZaRxOverruleInternals::clear(Shape::desc());
  b.passOn = true;
  ZaRxOverrule::addOverrule(Shape::desc(), &a);
  ZaRxOverrule::addOverrule(Shape::desc(), &b, true);
  EXPECT_EQ(transform(shape), "ABown");
}

// Catches an inapplicable overrule being called, first or passed on.
TEST_F(RxOverrule, InapplicableOverrulesAreSkipped) {
  StaticTagged c{"C"};
  for (Tagged* t : {&a, &b, &c}) ZaRxOverrule::addOverrule(Shape::desc(), t, true);
  a.applies = false;
  b.applies = false;
  EXPECT_EQ(transform(shape), "Cown");
  a.applies = true;
  EXPECT_EQ(transform(shape), "ACown");
  a.applies = c.applies = false;
  EXPECT_EQ(transform(shape), "own");
}

// Catches registration that misses derived classes, consults parent lists
// at dispatch, or reaches classes registered later.
TEST_F(RxOverrule, ParentRegistrationReachesRegisteredDescendantsOnly) {
  ZaRxOverrule::addOverrule(Shape::desc(), &a);
  EXPECT_TRUE(ZaRxOverrule::hasOverrule(circle, TransformFamily::desc()));
  EXPECT_EQ(transform(circle), "Aown");
  ZaRxOverrule::addOverrule(Circle::desc(), &b);
  EXPECT_EQ(transform(shape), "Aown");
  EXPECT_EQ(transform(circle), "BAown");
  ZaRxClass* later = newZaRxClass(L"LaterShape", Shape::desc());
  for (auto* head : ZaRxClassImpl::getImpl(later)->m_pOverrules) EXPECT_EQ(head, nullptr);
  deleteZaRxClass(later);
}

// Catches removal of every copy at once, a wrong result code, and null
// arguments that are not refused.
TEST_F(RxOverrule, RemoveTakesOneRegistrationPerCall) {
  ZaRxOverrule::addOverrule(Shape::desc(), &a);
  ZaRxOverrule::addOverrule(Shape::desc(), &a);
  EXPECT_EQ(ZaRxOverrule::removeOverrule(Shape::desc(), &a), eOk);
  EXPECT_EQ(transform(circle), "Aown");
  EXPECT_EQ(ZaRxOverrule::removeOverrule(Shape::desc(), &a), eOk);
  EXPECT_EQ(ZaRxOverrule::removeOverrule(Shape::desc(), &a), eKeyNotFound);
  EXPECT_FALSE(ZaRxOverrule::hasOverrule(circle, TransformFamily::desc()));
  EXPECT_EQ(ZaRxOverrule::addOverrule(nullptr, &a), eInvalidInput);
  EXPECT_EQ(ZaRxOverrule::addOverrule(Shape::desc(), nullptr), eInvalidInput);
  EXPECT_EQ(ZaRxOverrule::removeOverrule(nullptr, &a), eInvalidInput);
}

// Catches a family looked up by the wrong ancestor or the wrong name table.
TEST_F(RxOverrule, FamilyComesFromTheChildOfTheOverruleRoot) {
  struct Case {
    const wchar_t* family;
    OverrulingType expected;
  };
  const Case cases[] = {{L"ZaDbVisibilityOverrule", kVisibilityOverrule},
                        {L"ZaDgOsnapOverrule", kOsnapOverrule},
                        {L"ZaGiDrawableOverrule", kDrawableOverrule},
                        {L"ZaDgElementOverrule", kObjectOverrule},
                        {L"ZaDbGripOverrule", kGripOverrule},
                        {L"zadbgripoverrule", kUnknownOverrule},
                        {L"MyOverrule", kUnknownOverrule}};
  for (const Case& c : cases) {
    ZaRxClass* base = newZaRxClass(c.family, ZaRxOverrule::desc());
    ZaRxClass* grandchild = newZaRxClass(L"GrandChild", newZaRxClass(L"Child", base));
    EXPECT_EQ(getOverruleType(grandchild), c.expected) << c.family;
    EXPECT_EQ(getOverruleType(base), c.expected) << c.family;
    ZaRxClass* child = grandchild->myParent();
    deleteZaRxClass(grandchild);
    deleteZaRxClass(child);
    deleteZaRxClass(base);
  }
  EXPECT_EQ(getOverruleType(ZaRxOverrule::desc()), kUnknownOverrule);
  EXPECT_EQ(getOverruleType(Shape::desc()), kUnknownOverrule);
}

// Catches an overrule of unknown family written into some list.
TEST_F(RxOverrule, UnknownFamilyHasNoList) {
  ZaStaticRxObject<OddFamily> odd;
  EXPECT_EQ(ZaRxOverrule::addOverrule(Shape::desc(), &odd), eInvalidInput);
  EXPECT_FALSE(ZaRxOverrule::hasOverrule(shape, OddFamily::desc()));
  EXPECT_EQ(ZaRxOverrule::removeOverrule(Shape::desc(), &odd), eKeyNotFound);
  for (auto* head : ZaRxClassImpl::getImpl(Shape::desc())->m_pOverrules) EXPECT_EQ(head, nullptr);
}

}  // namespace zatest_RxOverruleTest
