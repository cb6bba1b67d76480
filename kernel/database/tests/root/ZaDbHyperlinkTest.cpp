#include "database/root/ZaDbHyperlink.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/gi/GiGeometry.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_ZaDbHyperlinkTest {

std::wstring g_seenName;
void recordName(const ZaDbHyperlink* link) { g_seenName = link->name().c_str(); }

// An underlay item that answers only what it must.
class MinimalItem : public ZaDbUnderlayItem {
 public:
  using ZaDbUnderlayItem::getThumbnail;
  ZaString getName() const override { return L"item"; }
  ZaSmartPtr<ZaGiRasterImage> getThumbnail() const override { return {}; }
  void getExtents(ZaGePoint2d&, ZaGePoint2d&) const override {}
  int getUnits() const override { return 0; }
  bool worldDraw(ZaGiWorldDraw*, const ZaDbUnderlayDrawContext&) const override { return true; }
  void viewportDraw(ZaGiViewportDraw*, const ZaDbUnderlayDrawContext&) const override {}
};

// Catches a wrong choice between description, name and sub-location.
TEST(ZaDbHyperlink, DisplayString) {
  ZaDbHyperlinkImpl link;
  link.setName(L"plan.pdf");
  link.setSubLocation(L"Page 3");
  EXPECT_EQ(std::wstring(link.getDisplayString().c_str()), L"plan.pdf - Page 3");
  link.setDescription(L"Site plan");
  EXPECT_EQ(std::wstring(link.getDisplayString().c_str()), L"Site plan");
  link.setDescription(L"");
  link.setSubLocation(L"");
  EXPECT_EQ(std::wstring(link.getDisplayString().c_str()), L"plan.pdf");
  EXPECT_ZA_ERROR(link.getNestedLevel(), eNotImplementedYet);
}

// Catches the callback seeing a hyperlink whose strings are already gone.
TEST(ZaDbHyperlink, DestructorCallbackSeesTheName) {
  g_seenName.clear();
  zarxRegisterHyperlinkDestructorCallback(recordName);
  {
    ZaDbHyperlinkImpl link;
    link.setName(L"site");
  }
  zarxUnregisterHyperlinkDestructorCallback();
  EXPECT_EQ(g_seenName, L"site");
  { ZaDbHyperlinkImpl silent; }
  EXPECT_EQ(g_seenName, L"site");
}

// Catches defaults of optional underlay operations that touch their outputs.
TEST(ZaDbUnderlayItem, Defaults) {
  ZaStaticRxObject<MinimalItem> item;
  EXPECT_TRUE(item.getThumbnail(100, 100).isNull());
  EXPECT_EQ(item.underlayLayerCount(), 0);
  EXPECT_FALSE(item.usingPartialContent());
  EXPECT_TRUE(item.modelTransform().isEqualTo(ZaGeMatrix3d()));
  ZaUnderlayLayer layer;
  layer.setName(L"L1");
  layer.setState(ZaUnderlayLayer::kOff);
  EXPECT_EQ(item.getUnderlayLayer(0, layer), eNotImplementedYet);
  EXPECT_EQ(std::wstring(layer.name().c_str()), L"L1");
  EXPECT_EQ(layer.state(), ZaUnderlayLayer::kOff);
  EXPECT_EQ(item.version(), 1);
}

// Catches copies of a layer sharing one record.
TEST(ZaUnderlayLayer, CopiesAreIndependent) {
  ZaUnderlayLayer a;
  EXPECT_EQ(a.state(), ZaUnderlayLayer::kOn);
  a.setName(L"walls");
  ZaUnderlayLayer b(a);
  b.setName(L"doors");
  EXPECT_EQ(std::wstring(a.name().c_str()), L"walls");
  ZaUnderlayLayer c;
  c = a;
  c.setName(L"x");
  EXPECT_EQ(std::wstring(a.name().c_str()), L"walls");
}

}  // namespace zatest_ZaDbHyperlinkTest
