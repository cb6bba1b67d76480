// The wipeout's outline: a boundary in world coordinates becomes the
// one-pixel image's square and the pixel boundary that maps back onto it;
// its record reads back through DWG and DXF with the size kept above zero.
#include <gtest/gtest.h>

#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "database/wipeout/ZaDbWipeout.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbWipeoutTest {
using namespace zatest_sysvar_support;

struct WipeoutRuntime : SysVarRuntime {
  ScopedRxClass<ZaDbImage> image;
  ScopedRxClass<ZaDbRasterImage> rasterImage;
  ScopedRxClass<ZaDbWipeout> wipeout;
};

ZaArray<ZaGePoint3d> outline(std::initializer_list<ZaGePoint3d> list) {
  ZaArray<ZaGePoint3d> out;
  for (const ZaGePoint3d& p : list) out.push_back(p);
  return out;
}

}  // namespace zatest_ZaDbWipeoutTest
namespace zatest_ZaDbWipeoutTest {

// Catches a square not sized by the longer side of the box, a pixel
// boundary that does not map back onto the outline, and points off one
// plane accepted.
TEST(ZaDbWipeout, BoundaryBecomesSquareAndPixelOutline) {
  WipeoutRuntime rt;
  ZaSmartPtr<ZaDbWipeout> w(new ZaDbWipeout, kZaRxObjAttach);
  const ZaArray<ZaGePoint3d> box = outline({{2, 1, 0}, {12, 1, 0}, {12, 6, 0}, {2, 6, 0}, {2, 1, 0}});
  w->setBoundary(box);
  ZaGePoint3d o;
  ZaGeVector3d u, v;
  w->getOrientation(o, u, v);
  EXPECT_TRUE(o.isEqualTo(ZaGePoint3d(2, 1, 0)));
  EXPECT_TRUE(u.isEqualTo(ZaGeVector3d(10, 0, 0)));
  EXPECT_TRUE(v.isEqualTo(ZaGeVector3d(0, 10, 0)));
  EXPECT_EQ(w->clipBoundaryType(), ZaDbRasterImage::kClipPolygon);
  EXPECT_TRUE(w->clipBoundary()[0].isEqualTo(ZaGePoint2d(-0.5, 0.5)));
  ZaArray<ZaGePoint3d> back;
  w->getVertices(back);
  ASSERT_EQ(back.size(), box.size());
  for (std::size_t i = 0; i < box.size(); ++i) EXPECT_TRUE(back[i].isEqualTo(box[i])) << i;
  EXPECT_EQ(thrownCode([&] { w->setBoundary(outline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 5}})); }),
            eNonCoplanarGeometry);
}

// Catches the wipeout written under the raster image's marker, or read back
// with a zero size.
TEST(ZaDbWipeout, RecordsKeepTheOutline) {
  WipeoutRuntime rt;
  ZaSmartPtr<ZaDbWipeout> w(new ZaDbWipeout, kZaRxObjAttach);
  w->setBoundary(outline({{0, 0, 0}, {4, 0, 0}, {2, 3, 0}, {0, 0, 0}}));
  TestDxfFiler out;
  ASSERT_EQ(w->dxfOutFields(&out), eOk);
  bool wipeoutMarker = false, imageMarker = false;
  for (const auto& rb : out.items)
    if (rb->restype() == 100) {
      wipeoutMarker |= rb->getString() == ZaString(L"AcDbWipeout");
      imageMarker |= rb->getString() == ZaString(L"AcDbRasterImage");
    }
  EXPECT_TRUE(wipeoutMarker);
  EXPECT_FALSE(imageMarker);
  TestDxfFiler in;
  in.items = out.items;
  ZaSmartPtr<ZaDbWipeout> back(new ZaDbWipeout, kZaRxObjAttach);
  ASSERT_EQ(back->dxfInFields(&in), eOk);
  EXPECT_EQ(back->clipBoundary().size(), 4u);
  EXPECT_TRUE(back->imageSize(true).isEqualTo(ZaGeVector2d(1, 1)));
}

}  // namespace zatest_ZaDbWipeoutTest
