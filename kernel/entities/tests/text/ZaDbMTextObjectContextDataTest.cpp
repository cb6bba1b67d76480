// Per-scale data of annotative MText and of attributes: the DWG and DXF
// forms with their column rules, the column count and attachment rules,
// the embedded MText data of multiline attributes and copying.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "entities/text/ZaDbAttribute.h"
#include "entities/text/ZaDbAttributeDefinition.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbMTextObjectContextData.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "runtime/rx/ZaError.h"

namespace zatest_ZaDbMTextObjectContextDataTest {
// Checks that per-scale MText and attribute data keep their values through DWG and DXF, copying
// and changes of columns or attachment. Tests build a runtime, set values on a data object, write
// it to an in-memory filer and read it into another object. DWG goes through two filers with the
// bytes handed over, while DXF uses one filer whose position is set back to 0. Both kinds borrow
// the runtime's controller, so the runtime is declared first in each test and outlives them.
struct MTextDataRuntime : CurveFixture {
  // Members are built from top to bottom and destroyed in reverse, so moving one changes the order
  // in which the classes come and go.
  ScopedRxClass<ZaDbObjectContextData> data;
  ScopedRxClass<ZaDbAnnotScaleObjectContextData> scaleData;
  ScopedRxClass<ZaDbTextObjectContextData> textData;
  ScopedRxClass<ZaDbMTextAttributeObjectContextData> attrData;
  ScopedRxClass<ZaDbMTextObjectContextData> mtextData;
  ScopedRxClass<ZaDbText> text;
  ScopedRxClass<ZaDbAttribute> attribute;
  ScopedRxClass<ZaDbAttributeDefinition> definition;
  ScopedRxClass<ZaDbMText> mtext;
  TestController ctrl;
};

/// The test DXF filer with the embedded-object marker of the file readers.
class EmbeddingDxfFilerBase : public TestDxfFilerBase {
 public:
  // Steps past the 101 item only when it is the current one. At the end of the items, or on
  // another code, the position stays put and the caller can still read that item.
  bool atEmbeddedObjectStart() override {
    if (pos >= items.size() || items[pos]->restype() != 101) return false;
    ++pos;
    return true;
  }
};
using EmbeddingDxfFiler = ZaStaticRxObject<EmbeddingDxfFilerBase>;

/// Location, box and attachment that differ from the defaults.
void fillPlacement(ZaDbMTextObjectContextData* d) {
  // The direction has length 2 on purpose: expectPlacement compares exactly, so a form that
  // normalizes it fails. The four sizes 10, 7, 9 and 4 all differ, which makes an exchange of two
  // of them visible.
  d->setAttachment(ZaDbMText::kMiddleRight);
  d->setDirection(ZaGeVector3d(0, 2, 0));
  d->setLocation(ZaGePoint3d(1, 2, 3));
  d->setDefinedWidth(10), d->setDefinedHeight(7);
  d->setActualWidth(9), d->setActualHeight(4);
}

// Counterpart of fillPlacement; the two must change together. Exact comparison works because these
// small whole numbers have exact double values.
void expectPlacement(const ZaDbMTextObjectContextData* d) {
  EXPECT_EQ(d->attachment(), ZaDbMText::kMiddleRight);
  EXPECT_EQ(d->direction(), ZaGeVector3d(0, 2, 0));
  EXPECT_EQ(d->location(), ZaGePoint3d(1, 2, 3));
  EXPECT_EQ(d->definedWidth(), 10);
  EXPECT_EQ(d->definedHeight(), 7);
  EXPECT_EQ(d->actualWidth(), 9);
  EXPECT_EQ(d->actualHeight(), 4);
}

// Writes with one filer and reads the same bytes with a second one. If given, left receives the
// number of bytes the reader did not consume, so 0 means that writer and reader agree on the
// record's length. The checks are EXPECT because the fatal ASSERT macros need a function returning
// void.
ZaSmartPtr<ZaDbMTextObjectContextData> dwgRoundTrip(MTextDataRuntime& rt, const ZaDbMTextObjectContextData* d,
                                                    std::size_t* left = nullptr) {
  TestDwgFiler out, in;
  out.ctrl = in.ctrl = &rt.ctrl;
  EXPECT_EQ(d->dwgOutContextData(&out), eOk);
  in.bytes = out.bytes;
  ZaSmartPtr<ZaDbMTextObjectContextData> back = ZaDbMTextObjectContextData::createObject();
  EXPECT_EQ(back->dwgInContextData(&in), eOk);
  if (left) *left = in.bytesLeft();
  return back;
}

int countGroups(const TestDxfFilerBase& dxf, int code) {
  int n = 0;
  for (const auto& rb : dxf.items) n += rb->restype() == code;
  return n;
}
}  // namespace zatest_ZaDbMTextObjectContextDataTest
namespace zatest_ZaDbMTextObjectContextDataTest {

// Catches a placement field left out or swapped in either form and column
// heights filed for static columns in DWG (they go to DXF only).
TEST(ZaDbMTextObjectContextData, StaticColumnsThroughDwgAndDxf) {
  MTextDataRuntime rt;
  ZaSmartPtr<ZaDbMTextObjectContextData> d = ZaDbMTextObjectContextData::createObject();
  fillPlacement(d.get());
  d->setColumnType(ZaDbMText::kStaticColumns);
  d->setColumnCount(3);
  // The count has to be set before the heights, since an index at or beyond the count throws. The
  // heights become 1.5, 2.5 and 3.5.
  for (int i = 0; i < 3; ++i) d->setColumnHeight(i, 1.5 + i);
  d->setColumnWidth(4), d->setColumnGutter(0.5), d->setColumnFlowReversed(true);

  // Starts at a value other than 0, so the check below cannot pass unless the helper really stores
  // its result.
  std::size_t left = 99;
  ZaSmartPtr<ZaDbMTextObjectContextData> fromDwg = dwgRoundTrip(rt, d.get(), &left);
  EXPECT_EQ(left, 0u);
  expectPlacement(fromDwg.get());
  EXPECT_EQ(fromDwg->columnType(), ZaDbMText::kStaticColumns);
  EXPECT_EQ(fromDwg->columnCount(), 3);
  EXPECT_EQ(fromDwg->columnWidth(), 4);
  EXPECT_EQ(fromDwg->columnGutter(), 0.5);
  EXPECT_TRUE(fromDwg->columnFlowReversed());
  EXPECT_THROW(fromDwg->columnHeight(0), ZaError);  // no heights in the DWG record

  EmbeddingDxfFiler dxf;
  dxf.ctrl = &rt.ctrl;
  ASSERT_EQ(d->dxfOutFields(&dxf), eOk);
  // One 46 item for each of the three columns, even though the same object files no heights in
  // DWG.
  EXPECT_EQ(countGroups(dxf, 46), 3);
  dxf.pos = 0;
  ZaSmartPtr<ZaDbMTextObjectContextData> fromDxf = ZaDbMTextObjectContextData::createObject();
  ASSERT_EQ(fromDxf->dxfInFields(&dxf), eOk);
  expectPlacement(fromDxf.get());
  EXPECT_EQ(fromDxf->columnCount(), 3);
  EXPECT_EQ(fromDxf->columnHeight(2), 3.5);
}

// Dynamic columns: DWG files the heights; DXF heights are made as many as
// the columns (missing ones the defined height) unless the height is automatic.
TEST(ZaDbMTextObjectContextData, DynamicColumnHeights) {
  MTextDataRuntime rt;
  ZaSmartPtr<ZaDbMTextObjectContextData> d = ZaDbMTextObjectContextData::createObject();
  // 7 differs from the two heights set below, so a filled-in height can be told from a filed one.
  d->setDefinedHeight(7);
  d->setColumnType(ZaDbMText::kDynamicColumns);
  d->setColumnCount(2);
  d->setColumnHeight(0, 1), d->setColumnHeight(1, 2);
  ZaSmartPtr<ZaDbMTextObjectContextData> fromDwg = dwgRoundTrip(rt, d.get());
  EXPECT_EQ(fromDwg->columnHeight(1), 2);

  for (bool autoHeight : {false, true}) {
    SCOPED_TRACE(autoHeight);
    EmbeddingDxfFiler dxf;
    dxf.ctrl = &rt.ctrl;
    ASSERT_EQ(d->dxfOutFields(&dxf), eOk);
    // Edits the written items to get a file the setters would not produce: four columns but only
    // the two filed heights. Item 72 comes back as the column count and 73 as the automatic height
    // flag.
    for (auto& rb : dxf.items) {
      if (rb->restype() == 72) rb->setInt16(4);
      if (rb->restype() == 73) rb->setInt16(autoHeight ? 1 : 0);
    }
    dxf.pos = 0;
    ZaSmartPtr<ZaDbMTextObjectContextData> back = ZaDbMTextObjectContextData::createObject();
    ASSERT_EQ(back->dxfInFields(&dxf), eOk);
    EXPECT_EQ(back->columnCount(), 4);
    if (autoHeight) {
      EXPECT_TRUE(back->columnAutoHeight());
      EXPECT_EQ(back->columnsData().heights.length(), 2u);  // neither filled nor cut
    } else {
      // The expected heights are 1, 2, 7, 7: the two filed ones stay in front and columns 2 and 3
      // take the defined height. The length is asserted first because the lines below index into
      // the array.
      ASSERT_EQ(back->columnsData().heights.length(), 4u);
      EXPECT_EQ(back->columnHeight(1), 2);
      EXPECT_EQ(back->columnHeight(2), 7);
      EXPECT_EQ(back->columnHeight(3), 7);
    }
  }
}

// A column count from a file outside 0 to 100 would size the heights from
// the file's word; the readers refuse it.
TEST(ZaDbMTextObjectContextData, ReadersRefuseBadColumnCounts) {
  MTextDataRuntime rt;
  ZaSmartPtr<ZaDbMTextObjectContextData> d = ZaDbMTextObjectContextData::createObject();
  d->setColumnType(ZaDbMText::kDynamicColumns);
  // -1 and 101 are the nearest values outside the range; 30000 is far outside but still fits a
  // signed 16-bit item.
  for (int bad : {-1, 101, 30000}) {
    SCOPED_TRACE(bad);
    TestDwgFiler out, in;
    out.ctrl = in.ctrl = &rt.ctrl;
    // Sets the field directly because setColumnCount throws on these values and would never let
    // them reach a file.
    static_cast<ZaDbMTextObjectContextDataImpl*>(ZaDbSystemInternals::getImpl(d.get()))->m_columns.count = bad;
    d->dwgOutContextData(&out);
    in.bytes = out.bytes;
    ZaSmartPtr<ZaDbMTextObjectContextData> back = ZaDbMTextObjectContextData::createObject();
    EXPECT_EQ(back->dwgInContextData(&in), eInvalidInput);
    EmbeddingDxfFiler dxf;
    dxf.ctrl = &rt.ctrl;
    d->dxfOutFields(&dxf);
    dxf.pos = 0;
    // The same target object is used after the failed DWG read; the DXF reader has to refuse the
    // count by itself.
    EXPECT_EQ(back->dxfInFields(&dxf), eInvalidInput);
  }
}

// Lowering the count to 3 drops the last two heights for good, so raising it to 5 again gives 1,
// 2, 3, 0, 0. A refused count throws and leaves the old one in place.
TEST(ZaDbMTextObjectContextData, ColumnCountKeepsHeights) {
  MTextDataRuntime rt;
  ZaSmartPtr<ZaDbMTextObjectContextData> d = ZaDbMTextObjectContextData::createObject();
  d->setColumnCount(5);
  for (int i = 0; i < 5; ++i) d->setColumnHeight(i, i + 1.0);
  d->setColumnCount(3);
  d->setColumnCount(5);
  const double expected[] = {1, 2, 3, 0, 0};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(d->columnHeight(i), expected[i]) << i;
  EXPECT_THROW(d->setColumnCount(101), ZaError);
  EXPECT_THROW(d->setColumnCount(-1), ZaError);
  EXPECT_EQ(d->columnCount(), 5);
  // 100 itself is allowed, which makes 99 the last valid column index and 100 the first to throw.
  d->setColumnCount(100);
  EXPECT_EQ(d->columnCount(), 100);
  EXPECT_THROW(d->setColumnHeight(100, 1), ZaError);
  // The normal is stored with unit length, unlike the direction: (0, 0, 4) becomes (0, 0, 1), and
  // a zero vector, which cannot be normalized, throws.
  EXPECT_THROW(d->setNormal(ZaGeVector3d(0, 0, 0)), ZaError);
  d->setNormal(ZaGeVector3d(0, 0, 4));
  EXPECT_EQ(d->normal(), ZaGeVector3d(0, 0, 1));
}

// Modes read from and moved within the attachment's row and column.
TEST(ZaDbMTextObjectContextData, AttachmentModes) {
  MTextDataRuntime rt;
  ZaSmartPtr<ZaDbMTextObjectContextData> d = ZaDbMTextObjectContextData::createObject();
  struct Row {
    int attachment;
    ZaDb::TextHorzMode h;
    ZaDb::TextVertMode v;
    int toRight, toBottom;
  };
  // Points 1 to 9 run row by row, three to a row. For 5, the centre, moving right gives 6 and
  // moving to the bottom gives 8. Points 10 and 12 lie outside this grid and count as top left, so
  // they move to 3 and 7 just as point 1 does.
  const Row rows[] = {{1, ZaDb::kTextLeft, ZaDb::kTextTop, 3, 7},       {5, ZaDb::kTextCenter, ZaDb::kTextVertMid, 6, 8},
                      {9, ZaDb::kTextRight, ZaDb::kTextBottom, 9, 9},   {10, ZaDb::kTextLeft, ZaDb::kTextTop, 3, 7},
                      {12, ZaDb::kTextLeft, ZaDb::kTextTop, 3, 7}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.attachment);
    d->setAttachment(ZaDbMText::AttachmentPoint(r.attachment));
    EXPECT_EQ(d->horizontalMode(), r.h);
    EXPECT_EQ(d->verticalMode(), r.v);
    d->setHorizontalMode(ZaDb::kTextRight);
    EXPECT_EQ(int(d->attachment()), r.toRight);
    // The horizontal move has changed the attachment, so the start value is restored before the
    // vertical move is tried.
    d->setAttachment(ZaDbMText::AttachmentPoint(r.attachment));
    d->setVerticalMode(ZaDb::kTextBottom);
    EXPECT_EQ(int(d->attachment()), r.toBottom);
  }
  d->setAttachment(ZaDbMText::kTopCenter);
  // Fit and base have no column or row in the grid. The setters throw and the attachment must stay
  // as it was.
  EXPECT_THROW(d->setHorizontalMode(ZaDb::kTextFit), ZaError);
  EXPECT_THROW(d->setVerticalMode(ZaDb::kTextBase), ZaError);
  EXPECT_EQ(d->attachment(), ZaDbMText::kTopCenter);
}

// The normal travels with a copy from the MText, not between data objects
// (it is not in the DWG record the copy goes through).
TEST(ZaDbMTextObjectContextData, CopyFromMTextAndData) {
  MTextDataRuntime rt;
  ZaSmartPtr<ZaDbMText> mtext(new ZaDbMText, kZaRxObjAttach);
  mtext->setNormal(ZaGeVector3d(1, 0, 0));
  mtext->setLocation(ZaGePoint3d(4, 5, 6));
  mtext->setAttachment(ZaDbMText::kBottomCenter);
  ZaSmartPtr<ZaDbMTextObjectContextData> fromMText =
      ZaDbMTextObjectContextData::getMTextAnnoScaleDefaultContextData(mtext.get());
  EXPECT_EQ(fromMText->normal(), ZaGeVector3d(1, 0, 0));
  EXPECT_EQ(fromMText->location(), ZaGePoint3d(4, 5, 6));
  EXPECT_EQ(fromMText->attachment(), ZaDbMText::kBottomCenter);
  // Despite the name of the function that made it, the data is not marked as the default.
  EXPECT_FALSE(fromMText->isDefaultContextData());
  ZaSmartPtr<ZaDbMTextObjectContextData> copy = ZaDbMTextObjectContextData::createObject();
  copy->copyFrom(fromMText.get());
  EXPECT_EQ(copy->location(), ZaGePoint3d(4, 5, 6));
  // The source normal is the X axis, so finding the Z axis here shows that the copy kept its own
  // value.
  EXPECT_EQ(copy->normal(), ZaGeVector3d::kZAxis);
  copy->copyFrom(rt.db.get());  // unrelated: nothing
  EXPECT_EQ(copy->location(), ZaGePoint3d(4, 5, 6));
}

// A multiline attribute's data carries its MText's data: taken from the
// attribute, written to DXF as an embedded object and read back; in DWG
// only when the embedded data has a context.
TEST(ZaDbMTextAttributeObjectContextData, EmbeddedMTextData) {
  MTextDataRuntime rt;
  ZaSmartPtr<ZaDbAttribute> attribute(new ZaDbAttribute, kZaRxObjAttach);
  attribute->setTextString(L"A");
  attribute->setRotation(0.5);
  // While the attribute is a single line, copying takes text values such as the rotation but
  // creates no embedded data.
  ZaSmartPtr<ZaDbMTextAttributeObjectContextData> single(new ZaDbMTextAttributeObjectContextData, kZaRxObjAttach);
  single->copyFrom(attribute.get());
  EXPECT_EQ(single->rotation(), 0.5);
  EXPECT_FALSE(single->getMTextObjectContextData());

  attribute->convertIntoMTextAttribute(true);
  ASSERT_TRUE(attribute->isMTextAttribute());
  // Set on the MText after the conversion, so (7, 8, 0) in the copied data can only have come from
  // there.
  attribute->getMTextAttribute()->setLocation(ZaGePoint3d(7, 8, 0));
  ZaSmartPtr<ZaDbMTextAttributeObjectContextData> d(new ZaDbMTextAttributeObjectContextData, kZaRxObjAttach);
  d->copyFrom(attribute.get());
  ASSERT_TRUE(d->getMTextObjectContextData());
  EXPECT_EQ(d->getMTextObjectContextData()->location(), ZaGePoint3d(7, 8, 0));

  EmbeddingDxfFiler dxf;
  dxf.ctrl = &rt.ctrl;
  ASSERT_EQ(d->dxfOutFields(&dxf), eOk);
  // Exactly one marker is written, the one atEmbeddedObjectStart consumes when the items are read
  // back.
  EXPECT_EQ(countGroups(dxf, 101), 1);
  dxf.pos = 0;
  ZaSmartPtr<ZaDbMTextAttributeObjectContextData> fromDxf(new ZaDbMTextAttributeObjectContextData, kZaRxObjAttach);
  ASSERT_EQ(fromDxf->dxfInFields(&dxf), eOk);
  EXPECT_EQ(fromDxf->rotation(), 0.5);
  ASSERT_TRUE(fromDxf->getMTextObjectContextData());
  EXPECT_EQ(fromDxf->getMTextObjectContextData()->location(), ZaGePoint3d(7, 8, 0));

  TestDwgFiler out, in;
  out.ctrl = in.ctrl = &rt.ctrl;
  ASSERT_EQ(d->dwgOutContextData(&out), eOk);
  in.bytes = out.bytes;
  // The target still holds embedded data from the DXF read, so the null pointer checked below
  // shows that reading an absent part removes the old one.
  ASSERT_EQ(fromDxf->dwgInContextData(&in), eOk);  // no context: written as absent
  EXPECT_EQ(in.bytesLeft(), 0u);
  EXPECT_FALSE(fromDxf->getMTextObjectContextData());
  EXPECT_EQ(fromDxf->rotation(), 0.5);
}

}  // namespace zatest_ZaDbMTextObjectContextDataTest
