// Dimensions through DWG file streams: every kind written and read back at
// the versions where the base record changes gives the same DXF groups,
// and the file form reads to the end of what was written.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "entities/text/ZaDbMText.h"
#include "entities/curves/ZaDbPoint.h"
#include "entities/text/ZaDbText.h"

namespace zatest_ZaDbDimensionDwgTest {

struct DimDwgFixture : CurveFixture {
  ScopedRxClass<ZaDbText> text;
  ScopedRxClass<ZaDbMText> mtext;
  ScopedRxClass<ZaDbPoint> point;
  ScopedRxClass<ZaDbDimStyleTableRecord> dimStyle;
  ScopedRxClass<ZaDbDimension> dim;
  ScopedRxClass<ZaDbOrdinateDimension> ordinate;
  ScopedRxClass<ZaDbRotatedDimension> rotated;
  ScopedRxClass<ZaDbAlignedDimension> aligned;
  ScopedRxClass<ZaDb3PointAngularDimension> angular3;
  ScopedRxClass<ZaDb2LineAngularDimension> angular2;
  ScopedRxClass<ZaDbRadialDimension> radial;
  ScopedRxClass<ZaDbDiametricDimension> diametric;
  ScopedRxClass<ZaDbArcDimension> arc;
  ScopedRxClass<ZaDbRadialDimensionLarge> jogged;
  ~DimDwgFixture() { db = nullptr; }
};

/// A dimension of `cls` whose own points are set through its DXF groups.
ZaSmartPtr<ZaDbDimension> filledDim(ZaRxClass* cls, const std::vector<int>& ownPoints) {
  ZaSmartPtr<ZaDbDimension> d = ZaDbDimension::cast(cls->create().get());
  d->setDimensionText(L"<> mm");
  d->setTextPosition(ZaGePoint3d(4, 5, 0));
  d->useSetTextPosition();
  d->setTextRotation(0.25);
  TestDxfFiler in;
  d->dxfOutFields(&in);
  for (auto& rb : in.items)
    for (int code : ownPoints)
      if (rb->restype() == code) rb->setPoint3d(ZaGePoint3d(code, 2 * code, code == 16 ? 0 : 3));
  ZaSmartPtr<ZaDbDimension> out = ZaDbDimension::cast(cls->create().get());
  out->dxfInFields(&in);
  return out;
}

// Catches a kind whose file fields leave one out, read them in another
// order, or a base field of the wrong size or version.
TEST(ZaDbDimensionDwg, EveryKindThroughTheFileForm) {
  DimDwgFixture f;
  const struct {
    ZaRxClass* (*desc)();
    std::vector<int> ownPoints;
  } rows[] = {
      {&ZaDbRotatedDimension::desc, {10, 13, 14}},      {&ZaDbAlignedDimension::desc, {10, 13, 14}},
      {&ZaDb2LineAngularDimension::desc, {10, 13, 14, 15, 16}}, {&ZaDbDiametricDimension::desc, {10, 15}},
      {&ZaDbRadialDimension::desc, {10, 15}},           {&ZaDb3PointAngularDimension::desc, {10, 13, 14, 15}},
      {&ZaDbOrdinateDimension::desc, {10, 13, 14}},     {&ZaDbArcDimension::desc, {10, 13, 14, 15, 16, 17}},
      {&ZaDbRadialDimensionLarge::desc, {10, 13, 14, 15}},
  };
  for (const auto& row : rows) {
    for (ZaDb::DwgVersion version : {ZaDb::kDHL_1014, ZaDb::kDHL_1015, ZaDb::kDHL_1021, ZaDb::kDHL_1032}) {
      SCOPED_TRACE(::testing::Message() << ZaString(row.desc()->name()).c_str() << " version " << int(version));
      ZaSmartPtr<ZaDbDimension> d = filledDim(row.desc(), row.ownPoints);
      ZaSmartPtr<ZaDbDimension> back = ZaDbDimension::cast(row.desc()->create().get());
      ZaBinaryData bytes;
      streamRoundTrip(d.get(), back.get(), version, &bytes);
      TestDxfFiler a, b;
      ASSERT_EQ(d->dxfOutFields(&a), eOk);
      ASSERT_EQ(back->dxfOutFields(&b), eOk);
      ASSERT_EQ(a.items.size(), b.items.size());
      for (std::size_t i = 0; i < a.items.size(); ++i) {
        SCOPED_TRACE(a.items[i]->restype());
        EXPECT_TRUE(zadbCompareRbChains(a.items[i].get(), b.items[i].get()));
      }
      EXPECT_FALSE(back->isUsingDefaultTextPosition());
    }
  }
}

}  // namespace zatest_ZaDbDimensionDwgTest
