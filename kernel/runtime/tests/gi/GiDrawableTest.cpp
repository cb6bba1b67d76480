#include "runtime/gi/GiDrawable.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "GiTestGeometry.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_GiDrawableTest {

namespace gidrawable_test {
using Log = std::string;

// A drawable whose own operations write to a shared log.
class Shape : public ZaGiDrawable {
 public:
  ZA_DECLARE_MEMBERS(Shape);
  mutable Log* log = nullptr;
  bool throwInWorldDraw = false;

  bool isPersistent() const override { return false; }
  ZaDbStub* id() const override { return nullptr; }
  void setGsNode(ZaGsCache*) override {}
  ZaGsCache* gsNode() const override { return nullptr; }
  using ZaGiDrawable::subRegenSupportFlags;
  using ZaGiDrawable::subSetAttributes;

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* t) const override {
    *log += "own ";
    return ZaGiDrawable::subSetAttributes(t) + 0x11;
  }
  bool subWorldDraw(ZaGiWorldDraw*) const override {
    if (throwInWorldDraw) throw std::runtime_error("draw failed");
    *log += "own ";
    return true;
  }
  void subViewportDraw(ZaGiViewportDraw*) const override { *log += "own "; }
  std::uint32_t subViewportDrawLogicalFlags(ZaGiViewportDraw*) const override {
    *log += "own ";
    return 0x22;
  }
};
ZA_CONS_DEFINE_MEMBERS(Shape, ZaGiDrawable)

// Writes its tag and passes the call on to its base unless told to stop.
class Tagged : public ZaGiDrawableOverrule {
 public:
  explicit Tagged(const char* t, Log& l) : tag(t), log(l) {}
  bool isApplicable(const ZaRxObject*) const override {
    ++asked;
    return applies;
  }
  std::uint32_t setAttributes(const ZaGiDrawable* d, ZaGiDrawableTraits* t) override {
    log += tag;
    return passOn ? ZaGiDrawableOverrule::setAttributes(d, t) : 0x99;
  }
  bool worldDraw(const ZaGiDrawable* d, ZaGiWorldDraw* wd) override {
    log += tag;
    return passOn ? ZaGiDrawableOverrule::worldDraw(d, wd) : false;
  }
  void viewportDraw(const ZaGiDrawable* d, ZaGiViewportDraw* vd) override {
    log += tag;
    if (passOn) ZaGiDrawableOverrule::viewportDraw(d, vd);
  }
  std::uint32_t viewportDrawLogicalFlags(const ZaGiDrawable* d, ZaGiViewportDraw* vd) override {
    log += tag;
    return passOn ? ZaGiDrawableOverrule::viewportDrawLogicalFlags(d, vd) : 0x99;
  }
  std::uint32_t regenSupportFlags(const ZaGiDrawable* d) override {
    log += tag;
    return passOn ? ZaGiDrawableOverrule::regenSupportFlags(d) : 0x99;
  }
  std::string tag;
  Log& log;
  bool applies = true;
  bool passOn = true;
  mutable int asked = 0;
};
using StaticTagged = ZaStaticRxObject<Tagged>;

class GiDrawable : public ::testing::Test {
 protected:
  void SetUp() override {
    shape->log = &log;
    ZaRxOverrule::setIsOverruling(true);
    ASSERT_EQ(ZaRxOverrule::addOverrule(Shape::desc(), &a, true), eOk);
    ASSERT_EQ(ZaRxOverrule::addOverrule(Shape::desc(), &b, true), eOk);
  }
  void TearDown() override {
    ZaRxOverruleInternals::clear();
    ZaRxOverrule::setIsOverruling(false);
  }
  // Runs all five drawing calls and returns what each logged.
  std::string runAll() {
    std::string all;
    const char* names[] = {"setAttributes", "worldDraw", "viewportDraw", "logicalFlags", "regenSupportFlags"};
    for (int op = 0; op < 5; ++op) {
      log.clear();
      call(op);
      all += std::string(names[op]) + ": " + log + "| ";
    }
    return all;
  }
  void call(int op) {
    switch (op) {
      case 0: shape->setAttributes(nullptr); break;
      case 1: shape->worldDraw(nullptr); break;
      case 2: shape->viewportDraw(nullptr); break;
      case 3: shape->viewportDrawLogicalFlags(nullptr); break;
      default: shape->regenSupportFlags(); break;
    }
  }

  ScopedRxRuntime runtime;  // registers the drawable and overrule classes
  ScopedRxClass<Shape> shapeClass;
  ZaSmartPtr<Shape> shape = Shape::createObject();
  Log log;
  StaticTagged a{"A ", log}, b{"B ", log};
};
}  // namespace gidrawable_test
using namespace gidrawable_test;

struct OrderCase {
  bool aApplies, bApplies, aPasses;
  const char* expected;  // what each of the five calls logs
  int aAsked, bAsked;    // isApplicable calls over all five
};
// regenSupportFlags has no own log line: the class record answers it.
const OrderCase kOrderCases[] = {
    {true, true, true, "A B own ", 5, 5},
    {false, true, true, "B own ", 5, 5},
    {true, true, false, "A ", 5, 0},
    {false, false, true, "own ", 5, 5},
};

// Catches overrules called out of list order, a base call that restarts the
// list (asking A again) or skips the drawable's own operation, and a chain
// that continues past an overrule that stops it.
TEST_F(GiDrawable, OverrulesRunInListOrderForEveryCall) {
  for (const OrderCase& c : kOrderCases) {
    SCOPED_TRACE(tableRow(kOrderCases, c));
    a.applies = c.aApplies;
    b.applies = c.bApplies;
    a.passOn = c.aPasses;
    a.asked = b.asked = 0;
    const std::string e = c.expected;
    std::string regen = e;
    if (const auto own = regen.find("own "); own != std::string::npos) regen.erase(own, 4);
    EXPECT_EQ(runAll(), "setAttributes: " + e + "| worldDraw: " + e + "| viewportDraw: " + e +
                            "| logicalFlags: " + e + "| regenSupportFlags: " + regen + "| ")
        << c.aApplies << c.bApplies << c.aPasses;
    EXPECT_EQ(a.asked, c.aAsked);
    EXPECT_EQ(b.asked, c.bAsked);
  }
}

// Catches results of the own operation or of an overrule lost on the way back.
TEST_F(GiDrawable, ResultsComeBackThroughTheChain) {
  EXPECT_EQ(shape->setAttributes(nullptr), 0x11u);
  EXPECT_TRUE(shape->worldDraw(nullptr));
  EXPECT_EQ(shape->viewportDrawLogicalFlags(nullptr), 0x22u);
  b.passOn = false;
  EXPECT_EQ(shape->setAttributes(nullptr), 0x99u);
  EXPECT_FALSE(shape->worldDraw(nullptr));
  EXPECT_EQ(shape->regenSupportFlags(), 0x99u);
}

// Catches overrules asked, or run, while overruling is switched off.
TEST_F(GiDrawable, SwitchOffNeverAsksOverrules) {
  ZaRxOverrule::setIsOverruling(false);
  EXPECT_EQ(runAll(), "setAttributes: own | worldDraw: own | viewportDraw: own | logicalFlags: own | "
                      "regenSupportFlags: | ");
  EXPECT_EQ(a.asked + b.asked, 0);
}

// Catches an exception swallowed or turned into a result by the dispatch.
TEST_F(GiDrawable, ExceptionsPassThroughTheChain) {
  shape->throwInWorldDraw = true;
  EXPECT_THROW(shape->worldDraw(nullptr), std::runtime_error);
  EXPECT_EQ(log, "A B ");
}

// A drawable answering with a class record made with custom flags.
class FlaggedShape : public Shape {
 public:
  ZaRxClass* isA() const override { return cls; }
  ZaRxClass* cls = nullptr;
};

// Catches unmasked custom flags, a wrong registered name and wrong base
// defaults of drawables and the selection extension.
TEST_F(GiDrawable, BaseDefaults) {
  EXPECT_EQ(ZaGiDrawable::desc()->name(), ZaString(L"RaVaDizavivu"));
  ZaRxClass* cls = newZaRxClass(L"FlaggedShape", Shape::desc(), nullptr, 0, 0, 0, ZaString::kEmpty,
                                ZaString::kEmpty, nullptr, 0x35);
  ZaStaticRxObject<FlaggedShape> flagged;
  flagged.cls = cls;
  EXPECT_EQ(flagged.regenSupportFlags(), 0x05u);
  deleteZaRxClass(cls);

  ZaGeExtents3d extents;
  extents.minPoint.x = 42;
  EXPECT_EQ(shape->getGeomExtents(extents), eInvalidExtents);
  EXPECT_EQ(extents.minPoint.x, 42);
  EXPECT_EQ(shape->drawableType(), ZaGiDrawable::kGeometry);

  ZaStaticRxObject<ZaGiDrawableSelectPE> pe;
  std::int64_t marker = 5;
  EXPECT_FALSE(pe.canSelect(*reinterpret_cast<const ZaGiPathNode*>(&marker), marker));
  EXPECT_EQ(marker, 0);
}

}  // namespace zatest_GiDrawableTest
