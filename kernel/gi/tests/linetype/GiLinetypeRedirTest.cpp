#include <gtest/gtest.h>

#include <map>

#include "runtime/gi/GiDrawable.h"
#include "gi/linetype/GiLinetypeRedirImpl.h"
#include "gi/linetype/GiLinetyperImpl.h"
#include "gi/testsupport/GiTestSupport.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/rx/ZaError.h"

namespace zatest_GiLinetypeRedirTest {

namespace redir_test {
// Stands in for the complex linetyper: a plain linetyper under its class
// name, counting the linetypes it is asked for.
class DgStandIn : public ZaGiLinetyperImpl {
 public:
  ZA_DECLARE_MEMBERS(DgStandIn);
  static int asked;
  std::uint32_t setLinetype(ZaDbStub* id, double scale, double criterion, double multiplier) override {
    ++asked;
    ZaGiLinetyperImpl::setLinetype(id, scale, criterion, multiplier);
    return 0x400000u | 0x7;
  }
};
int DgStandIn::asked = 0;

ZaRxObjectPtr makeDgStandIn() {
  return ZaRxObjectPtr(ZaRxObjectImpl<DgStandIn, DgStandIn>::createObject().detach(), kZaRxObjAttach);
}
ZA_DEFINE_MEMBERS_EX(DgStandIn, ZaGiLinetyper, L"ZaGiDgLinetyper", makeDgStandIn)

// A record with flags only: 0x400000 marks a complex line style.
class FlagsRecord : public ZaStaticRxObject<ZaGiDrawable> {
 public:
  std::uint32_t flags = 0;
  bool isPersistent() const override { return false; }
  ZaDbStub* id() const override { return nullptr; }
  void setGsNode(ZaGsCache*) override {}
  ZaGsCache* gsNode() const override { return nullptr; }

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* t) const override {
    ZaGiLinetypeDashArray a;
    ZaGiLinetypeDash dash, gap;
    dash.length = 1;
    gap.length = -1;
    a.append(dash);
    a.append(gap);
    dynamic_cast<ZaGiLinetypeTraits*>(t)->setDashes(a);
    return flags;
  }
  bool subWorldDraw(ZaGiWorldDraw*) const override { return true; }
  void subViewportDraw(ZaGiViewportDraw*) const override {}
};

class RedirGiContext : public GiTestGiContext {
 public:
  std::map<ZaDbStub*, FlagsRecord*> records;
  ZaSmartPtr<ZaGiDrawable> openDrawable(ZaDbStub* id) override {
    auto it = records.find(id);
    return it == records.end() ? ZaSmartPtr<ZaGiDrawable>() : ZaSmartPtr<ZaGiDrawable>(it->second);
  }
};

class RedirContext : public GiTestContext {
 public:
  mutable RedirGiContext redirGi;
  ZaGiContext& giContext() const override { return redirGi; }
};

ZaDbStub* rid(std::uintptr_t n) { return reinterpret_cast<ZaDbStub*>(n); }

struct RedirFixture : ::testing::Test {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaGiConveyorNode> nodeClass;
  ScopedRxClass<ZaGiLinetypeApplier> applierClass;
  ScopedRxClass<ZaGiLinetyper> linetyperClass;
  ScopedRxClass<ZaGiLinetypeRedir> redirClass;
  ZaSmartPtr<ZaGiLinetypeRedir> redir = ZaGiLinetypeRedir::createObject();
  ZaGiConveyorEntryPoint entry;
  GiCallLog sink, other;
  RedirContext ctx;
  FlagsRecord simple, complex;

  RedirFixture() {
    complex.flags = 0x400000;
    ctx.redirGi.records = {{rid(1), &simple}, {rid(2), &complex}};
    redir->setDrawContext(&ctx);
    redir->input().addSourceNode(entry);
    redir->output().setDestGeometry(sink);
    DgStandIn::asked = 0;
  }
  ~RedirFixture() override { redir.release(); }
};
}  // namespace redir_test

using redir_test::RedirFixture;
using redir_test::rid;

// Catches a complex linetyper made for simple linetypes, and routing that
// does not follow the plain linetyper's bypass.
TEST_F(RedirFixture, SimpleLinetypesStayPlain) {
  EXPECT_EQ(redir->setLinetype(rid(1), 1.0, 0.0, 1.0), 0u);
  EXPECT_EQ(redir->currentRedir(), ZaGiLinetypeRedir::kToLinetyper);
  EXPECT_NE(&entry.destGeometry(), &sink);
  EXPECT_EQ(&entry.destGeometry(), redir->redirectionGeometry());
  redir->setLinetype(rid(99), 1.0, 0.0, 1.0);
  EXPECT_EQ(&entry.destGeometry(), &sink);
  EXPECT_THROW(redir->dgLinetypeTraits(), ZaError);
  // A bypassing source follows a new destination at once.
  redir->output().setDestGeometry(other);
  EXPECT_EQ(&entry.destGeometry(), &other);
}

// Catches a complex linetype with no complex linetyper class silently drawn
// by the plain one.
TEST_F(RedirFixture, ComplexWithoutItsClassFails) {
  EXPECT_THROW(redir->setLinetype(rid(2), 1.0, 0.0, 1.0), ZaError);
}

// Catches a complex linetyper that is not brought into step, not handed the
// sources, or not left again for a simple linetype.
TEST_F(RedirFixture, SwitchesToTheComplexLinetyperAndBack) {
  ScopedRxClass<redir_test::DgStandIn> dgClass;
  redir->enableCache();
  redir->setAnalyticLinetypingCircles(true);
  EXPECT_EQ(redir->setLinetype(rid(2), 1.0, 0.0, 1.0), 0x400007u);
  EXPECT_EQ(redir_test::DgStandIn::asked, 1);
  EXPECT_EQ(redir->currentRedir(), ZaGiLinetypeRedir::kToDgLinetyper);
  EXPECT_TRUE(redir->activeLinetyper()->cacheEnabled());
  EXPECT_TRUE(redir->activeLinetyper()->isAnalyticLinetypingCircles());
  EXPECT_NO_THROW(redir->dgLinetypeTraits());
  redir->setLinetype(rid(1), 1.0, 0.0, 1.0);
  EXPECT_EQ(redir->currentRedir(), ZaGiLinetypeRedir::kToLinetyper);
  EXPECT_EQ(&entry.destGeometry(), redir->redirectionGeometry());
  EXPECT_NE(&entry.destGeometry(), &sink);
  redir->input().removeSourceNode(entry);
  redir->input().removeSourceNode(entry);
}

}  // namespace zatest_GiLinetypeRedirTest
