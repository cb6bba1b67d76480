/*
 * Checks two scope objects that rearrange the drawable lists of views while they live and put them
 * back when destroyed. DrawableHolderHelper takes layout drawables out of one view;
 * HelperSpaceViewState works on a device and lends the remaining drawables, with the viewport id,
 * to its helper view. ScopeScene builds the device, both views and the layout extension, and the
 * tests compare lists of ids inside and after each scope.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/gi/GiContext.h"
#include "gs/GsBaseVectorizeDevice.h"
#include "gs/GsDbRootLinkage.h"
#include "gs/GsDrawableListScopes.h"
#include "runtime/rx/RxClass.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "database/root/ZaDbBasePEs.h"

namespace zatest_gsdrawablelistscopestest {

ZaDbStub* scopeStub(std::uintptr_t n) { return reinterpret_cast<ZaDbStub*>(n * 16); }

// A persistent drawable; a layout answers another id for its block.
class ScopeDrawable : public ZaStaticRxObject<ZaGiDrawable> {
 public:
  explicit ScopeDrawable(std::uintptr_t n, bool isLayout = false) : stubId(scopeStub(n)), layout(isLayout) {}
  ZaDbStub* stubId;
  bool layout;
  bool isPersistent() const override { return true; }
  ZaDbStub* id() const override { return stubId; }
  void setGsNode(ZaGsCache*) override {}
  ZaGsCache* gsNode() const override { return nullptr; }

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits*) const override { return 0; }
  bool subWorldDraw(ZaGiWorldDraw*) const override { return true; }
  void subViewportDraw(ZaGiViewportDraw*) const override {}
};

class ScopeLayoutPE : public ZaStaticRxObject<ZaBaseLayoutPEImpl> {
 public:
  ZaString name(const ZaRxObject*) override { return {}; }
  bool isModelLayout(const ZaRxObject*) override { return false; }
  ZaDbStub* getBlockId(const ZaRxObject* object) override {
    // The extension is registered on ZaGiDrawable itself, so the cast is right only while the
    // drawables asked about are ScopeDrawable objects.
    auto* d = static_cast<const ScopeDrawable*>(object);
    // Drawable 1 answers 999 and so differs from its own id, while 2 and 3 answer their own.
    return d->layout ? scopeStub(999) : d->stubId;
  }
};

class ScopeContext : public ZaStaticRxObject<ZaGiContext> {
 public:
  std::vector<ScopeDrawable*> drawables;
  ZaRxObject* database() const override { return nullptr; }
  // Finds a drawable by its id among those listed by the scene; an unlisted id gives a null
  // pointer.
  ZaSmartPtr<ZaGiDrawable> openDrawable(ZaDbStub* id) override {
    for (ScopeDrawable* d : drawables)
      if (d->stubId == id) return ZaSmartPtr<ZaGiDrawable>(d);
    return {};
  }
};

class ScopeView : public ZaStaticRxObject<ZaGsBaseVectorizeView> {};

// Keeps the list's order, so a comparison also catches a drawable put back in the wrong place.
std::vector<ZaDbStub*> ids(const ZaGsBaseVectorizeView& v) {
  std::vector<ZaDbStub*> out;
  for (const auto& h : v.drawableHolders()) out.push_back(h.drawableId);
  return out;
}

// A layout drawable 1 between drawables 2 and 3 of a space view.
struct ScopeScene {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaDbBaseLayoutPE> layoutClass;
  ScopeLayoutPE pe;
  ScopeContext context;
  ScopeDrawable layout{1, true}, a{2}, b{3};
  ZaStaticRxObject<ZaGsBaseVectorizeDevice> device;
  ScopeView space, helper;
  ScopeScene() {
    // The class description receives the address of a member, so the destructor must take it off
    // again before pe is gone.
    ZaGiDrawable::desc()->addX(ZaDbBaseLayoutPE::desc(), &pe);
    ZaGsDbRootLinkage::uninitialize();
    ZaGsDbRootLinkage::initialize();
    context.drawables = {&layout, &a, &b};
    device.setUserGiContext(&context);
    // The layout goes in the middle, so a scope that merely appended it on the way out would leave
    // 2, 3, 1 and fail.
    for (ScopeDrawable* d : {&a, &layout, &b}) space.add(d);
    helper.setClientViewportFlags(0x4);
    device.addView(&space);
    device.addView(&helper);  // numbered 1 by the device
    // Set after addView, which gives out numbers itself. 7 differs from the helper's 1, so a
    // borrowed id can be told from its own.
    space.setLocalViewportId(7);
  }
  ~ScopeScene() {
    ZaGiDrawable::desc()->delX(ZaDbBaseLayoutPE::desc());
    ZaGsDbRootLinkage::uninitialize();
  }
};
}  // namespace zatest_gsdrawablelistscopestest
namespace zatest_gsdrawablelistscopestest {

TEST(GsDrawableListScopes, LayoutDrawablesLeaveForTheScopeOnly) {
  ScopeScene s;
  const std::vector<ZaDbStub*> all = {scopeStub(2), scopeStub(1), scopeStub(3)};
  {
    // The inner block ends the helper's life, and the list is checked again right after it.
    DrawableHolderHelper helper(s.space);
    EXPECT_EQ(ids(s.space), (std::vector<ZaDbStub*>{scopeStub(2), scopeStub(3)}));
  }
  EXPECT_EQ(ids(s.space), all);
  // Persistent drawables are kept by id and opened through the context.
  EXPECT_EQ(s.space.rootDrawable(0).get(), &s.a);
  // No pointer is held for a persistent drawable, so this is null although rootDrawable(0) just
  // opened the same entry.
  EXPECT_EQ(s.space.rootDrawableAt(0), nullptr);
  EXPECT_EQ(s.space.rootDrawableIdAt(2), scopeStub(3));
}

TEST(GsDrawableListScopes, HelperViewBorrowsTheSpaceViewsDrawables) {
  ScopeScene s;
  {
    HelperSpaceViewState state(s.device);
    EXPECT_EQ(ids(s.helper), (std::vector<ZaDbStub*>{scopeStub(2), scopeStub(3)}));
    // The layout is not lent: it stays behind in the space view.
    EXPECT_EQ(ids(s.space), (std::vector<ZaDbStub*>{scopeStub(1)}));
    EXPECT_EQ(s.helper.localViewportId(), 7u);
  }
  EXPECT_EQ(ids(s.space), (std::vector<ZaDbStub*>{scopeStub(2), scopeStub(1), scopeStub(3)}));
  EXPECT_TRUE(s.helper.drawableHolders().empty());
  // The helper must get back the number the device gave it, not keep the borrowed 7.
  EXPECT_EQ(s.helper.localViewportId(), 1u);
}

}  // namespace zatest_gsdrawablelistscopestest
