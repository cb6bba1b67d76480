// Per-scale data of annotative text: its four values through the DWG
// record of each filer kind and the DXF groups, and taken from a text.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "entities/text/ZaDbText.h"
#include "entities/text/ZaDbTextObjectContextData.h"

namespace zatest_ZaDbTextObjectContextDataTest {
struct TextDataRuntime : CurveFixture {
  ScopedRxClass<ZaDbObjectContextData> data;
  ScopedRxClass<ZaDbAnnotScaleObjectContextData> scaleData;
  ScopedRxClass<ZaDbTextObjectContextData> textData;
  ScopedRxClass<ZaDbText> text;
  TestController ctrl;
};

ZaSmartPtr<ZaDbTextObjectContextData> newTextData() {
  return ZaSmartPtr<ZaDbTextObjectContextData>(new ZaDbTextObjectContextData, kZaRxObjAttach);
}

/// Right-aligned, turned, with distinct position and alignment point.
void fillTextData(ZaDbTextObjectContextData* d) {
  d->setHorizontalMode(ZaDb::kTextRight);
  d->setRotation(0.75);
  d->setPositionInEcs(ZaGePoint2d(1, 2));
  d->setAlignmentPointInEcs(ZaGePoint2d(3, -4));
}

void expectTextData(const ZaDbTextObjectContextData* d) {
  EXPECT_EQ(d->horizontalMode(), ZaDb::kTextRight);
  EXPECT_EQ(d->rotation(), 0.75);
  EXPECT_EQ(d->positionInEcs(), ZaGePoint2d(1, 2));
  EXPECT_EQ(d->alignmentPointInEcs(), ZaGePoint2d(3, -4));
}
}  // namespace zatest_ZaDbTextObjectContextDataTest
namespace zatest_ZaDbTextObjectContextDataTest {

// Catches a field left out of either form, the position and alignment
// point swapped, and the scale section not read before the text's.
TEST(ZaDbTextObjectContextData, DwgAndDxfRoundTrip) {
  TextDataRuntime rt;
  ZaSmartPtr<ZaDbTextObjectContextData> data = newTextData();
  EXPECT_EQ(data->horizontalMode(), ZaDb::kTextLeft);
  EXPECT_EQ(data->positionInEcs(), ZaGePoint2d(0, 0));
  fillTextData(data.get());
  for (ZaDb::FilerType type : {ZaDb::kFileFiler, ZaDb::kCopyFiler}) {
    SCOPED_TRACE(int(type));
    TestDwgFiler out, in;
    out.type = in.type = type;
    out.ctrl = in.ctrl = &rt.ctrl;
    ASSERT_EQ(data->dwgOutContextData(&out), eOk);
    in.bytes = out.bytes;
    ZaSmartPtr<ZaDbTextObjectContextData> back = newTextData();
    ASSERT_EQ(back->dwgInContextData(&in), eOk);
    EXPECT_EQ(in.bytesLeft(), 0u);
    expectTextData(back.get());
  }
  TestDxfFiler dxf;
  dxf.ctrl = &rt.ctrl;
  ASSERT_EQ(data->dxfOutFields(&dxf), eOk);
  dxf.pos = 0;
  ZaSmartPtr<ZaDbTextObjectContextData> back = newTextData();
  ASSERT_EQ(back->dxfInFields(&dxf), eOk);
  expectTextData(back.get());
}

// Catches a copy that misses a value or takes the world position instead of
// the text's own.
TEST(ZaDbTextObjectContextData, CopyFromTextAndData) {
  TextDataRuntime rt;
  ZaSmartPtr<ZaDbText> text(new ZaDbText, kZaRxObjAttach);
  text->setNormal(ZaGeVector3d(0, 0, -1));  // object and world coordinates differ
  text->setHorizontalMode(ZaDb::kTextRight);
  text->setRotation(0.75);
  ZaDbTextImpl* t = ZaDbTextImpl::getImpl(text.get());
  t->m_position = ZaGePoint2d(1, 2);
  t->m_alignmentPoint = ZaGePoint2d(3, -4);
  ZaSmartPtr<ZaDbTextObjectContextData> fromText = newTextData();
  fromText->copyFrom(text.get());
  expectTextData(fromText.get());
  ZaSmartPtr<ZaDbTextObjectContextData> fromData = newTextData();
  fromData->copyFrom(fromText.get());
  expectTextData(fromData.get());
  ZaSmartPtr<ZaDbTextObjectContextData> untouched = newTextData();
  untouched->copyFrom(rt.db.get());
  EXPECT_EQ(untouched->rotation(), 0.0);
}

}  // namespace zatest_ZaDbTextObjectContextDataTest
