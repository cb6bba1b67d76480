// Dimension properties kept in extended data: the values when absent, the
// chains the setters build, and flags that change in place.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbText.h"

namespace zatest_ZaDbDimensionXDataTest {

struct DimXDataFixture : CurveFixture {
  ScopedRxClass<ZaDbText> text;
  ScopedRxClass<ZaDbMText> mtext;
  ScopedRxClass<ZaDbDimStyleTableRecord> dimStyle;
  ScopedRxClass<ZaDbDimension> dim;
  ScopedRxClass<ZaDbRotatedDimension> rotated;
  ~DimXDataFixture() { db = nullptr; }

  ZaDbObjectId add() {
    ZaSmartPtr<ZaDbDimension> d(new ZaDbRotatedDimension, kZaRxObjAttach);
    d->setDatabaseDefaults(db.get());
    return db->append(db->modelSpaceId(), d.detach());
  }
};

/// The application's chain as "code:value" texts.
std::vector<std::string> xdChain(const ZaDbObject* o, const wchar_t* app) {
  std::vector<std::string> out;
  for (ZaSmartPtr<ZaResBuf> rb = o->xData(app); !rb.isNull(); rb = rb->next()) {
    const int code = rb->restype();
    std::string v = code == 1070 ? std::to_string(rb->getInt16()) : code == 1010 ? "pt" : "s";
    out.push_back(std::to_string(code) + ":" + v);
  }
  return out;
}

using Chain = std::vector<std::string>;

/// A chain of the application's name only: setting it drops its data.
ZaSmartPtr<ZaResBuf> xdChainHead(const wchar_t* app) {
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001);
  head->setString(app);
  return head;
}

// Catches wrong values for absent items, a setter that leaves out the
// frame flags of a new inspection or rewrites more than its own value, and
// jog flags that lose their other bit or appear where nothing is created.
TEST(ZaDbDimensionXData, AbsentValuesAndChains) {
  DimXDataFixture f;
  const ZaDbObjectId id = f.add();
  {
    ZaSmartPtr<ZaDbDimension> d = f.read<ZaDbDimension>(id);
    EXPECT_FALSE(d->inspection());
    EXPECT_TRUE(d->inspectionLabel().isEmpty());
    EXPECT_EQ(ZaDbDimensionImpl::jogSymbolHeight(d.get()), -1.0);
    EXPECT_EQ(ZaDbDimensionImpl::jogSymbolPosition(d.get()), ZaGePoint3d::kOrigin);
    EXPECT_EQ(ZaDbDimensionImpl::extArcStartAngle(d.get()), 0.0);
    EXPECT_FALSE(ZaDbDimensionImpl::extArcOnRadial(d.get()));
  }
  ZaSmartPtr<ZaDbDimension> d = f.write<ZaDbDimension>(id);
  const wchar_t* inspect = L"ACAD_DSTYLE_DIMINSPECT";
  d->setInspection(true);
  EXPECT_EQ(xdChain(d.get(), inspect), (Chain{"1001:s", "1070:393", "1070:1", "1070:394", "1070:1"}));
  d->setInspectionFrame(6);
  d->setInspection(false);
  EXPECT_EQ(xdChain(d.get(), inspect), (Chain{"1001:s", "1070:393", "1070:0", "1070:394", "1070:6"}));
  d->setInspectionLabel(L"L1");
  EXPECT_EQ(d->inspectionLabel(), ZaString(L"L1"));

  const wchar_t* jag = L"ACAD_DSTYLE_DIMJAG_POSITION";
  ZaDbDimensionImpl::setJogSymbolUserDefPos(d.get(), true);  // creates nothing
  EXPECT_TRUE(xdChain(d.get(), jag).empty());
  ZaDbDimensionImpl::setJogSymbolOn(d.get(), false, ZaGePoint3d(1, 2, 3));
  EXPECT_EQ(xdChain(d.get(), jag), (Chain{"1001:s", "1070:387", "1070:0"}));
  ZaDbDimensionImpl::setJogSymbolPosition(d.get(), ZaGePoint3d(4, 5, 6));
  EXPECT_EQ(xdChain(d.get(), jag), (Chain{"1001:s", "1070:387", "1070:2", "1070:389", "1010:pt"}));
  ZaDbDimensionImpl::setJogSymbolOn(d.get(), true, ZaGePoint3d(1, 2, 3));
  EXPECT_TRUE(ZaDbDimensionImpl::jogSymbolOn(d.get()));
  EXPECT_TRUE(ZaDbDimensionImpl::jogSymbolUserDefPos(d.get()));
  EXPECT_EQ(ZaDbDimensionImpl::jogSymbolPosition(d.get()), ZaGePoint3d(4, 5, 6));
  ASSERT_EQ(d->transformBy(ZaGeMatrix3d::translation(ZaGeVector3d(1, 0, 0))), eOk);  // the jog moves along
  EXPECT_EQ(ZaDbDimensionImpl::jogSymbolPosition(d.get()), ZaGePoint3d(5, 5, 6));

  ZaDbDimensionImpl::setJogSymbolHeight(d.get(), -2.0);
  EXPECT_EQ(ZaDbDimensionImpl::jogSymbolHeight(d.get()), 0.0);
  ZaDbDimensionImpl::setExtArcEndAngle(d.get(), 0.5);
  EXPECT_TRUE(ZaDbDimensionImpl::extArcOnRadial(d.get()));
  EXPECT_EQ(ZaDbDimensionImpl::extArcEndAngle(d.get()), 0.5);
  EXPECT_FALSE(d->getDIMTALN());
  d->setDIMTALN(true);
  EXPECT_TRUE(d->getDIMTALN());

  // DIMBREAK is the style record's; other objects answer the default.
  EXPECT_EQ(ZaDbDimensionImpl::dimBreak(d.get()), 0.125);
  ZaDbDimensionImpl::setDimBreak(d.get(), 0.5);
  EXPECT_TRUE(xdChain(d.get(), L"ACAD_DSTYLE_DIMBREAK").empty());
}

// Catches a dimension DIMTALN that ignores its style when it has no value
// of its own, or lets the style override its own value.
TEST(ZaDbDimensionXData, TolerancesAlignAsTheStyleSaysUnlessOverridden) {
  DimXDataFixture f;
  const ZaDbObjectId id = f.add();
  ZaSmartPtr<ZaDbDimension> d = f.write<ZaDbDimension>(id);
  ZaSmartPtr<ZaDbDimStyleTableRecord> made(new ZaDbDimStyleTableRecord, kZaRxObjAttach);
  const ZaDbObjectId styleId = f.db->addZaDbObject(made.get());
  made = nullptr;
  d->setDimensionStyle(styleId);
  {
    ZaSmartPtr<ZaDbDimStyleTableRecord> style = f.write<ZaDbDimStyleTableRecord>(d->dimensionStyle());
    style->setDIMTALN(true);
    style->setDIMBREAK(0.75);
  }
  EXPECT_TRUE(d->getDIMTALN());
  {
    ZaSmartPtr<ZaDbDimStyleTableRecord> style = f.read<ZaDbDimStyleTableRecord>(d->dimensionStyle());
    EXPECT_EQ(ZaDbDimensionImpl::dimBreak(style.get()), 0.75);
  }
  d->setDIMTALN(false);
  EXPECT_FALSE(d->getDIMTALN());
  d->setDimensionStyle(ZaDbObjectId::kNull);
  d->setXData(xdChainHead(L"ACAD_DSTYLE_DIMTALN").get());  // drops the own value
  EXPECT_FALSE(d->getDIMTALN());
}

// An inspection value other than 1 is off; a marker position holding a
// text hides every item behind it.
TEST(ZaDbDimensionXData, OddValuesAndMalformedChains) {
  DimXDataFixture f;
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001), tail = head;
  head->setString(L"ACAD_DSTYLE_DIMINSPECT");
  auto add = [&](int code, int value, const wchar_t* text) {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
    if (text) rb->setString(text);
    else rb->setInt16(std::int16_t(value));
    tail->setNext(rb.get());
    tail = rb;
  };
  add(1070, 393, nullptr);
  add(1070, 2, nullptr);
  add(1000, 0, L"junk");
  add(1070, 7, nullptr);
  add(1070, 394, nullptr);
  add(1070, 5, nullptr);
  EXPECT_EQ(findDimXdataValue(head.get(), 393)->getInt16(), 2);
  EXPECT_TRUE(findDimXdataValue(head.get(), 394).isNull());
  EXPECT_TRUE(findDimXdataValue(nullptr, 393).isNull());
  f.db->addRegApp(L"ACAD_DSTYLE_DIMINSPECT");
  const ZaDbObjectId id = f.add();
  f.write<ZaDbDimension>(id)->setXData(head.get());
  EXPECT_FALSE(f.read<ZaDbDimension>(id)->inspection());
}

}  // namespace zatest_ZaDbDimensionXDataTest
