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

  // DIMBREAK replaces only its own pair.
  const wchar_t* brk = L"ACAD_DSTYLE_DIMBREAK";
  EXPECT_EQ(ZaDbDimensionImpl::dimBreak(d.get()), 0.125);
  {
    ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001), key = ZaResBuf::newRb(1070), value = ZaResBuf::newRb(1070);
    head->setString(brk);
    key->setInt16(392);
    value->setInt16(1);
    head->setNext(key.get());
    key->setNext(value.get());
    f.db->addRegApp(brk);
    d->setXData(head.get());
  }
  ZaDbDimensionImpl::setDimBreak(d.get(), 0.5);
  ZaDbDimensionImpl::setDimBreak(d.get(), 0.75);
  EXPECT_EQ(xdChain(d.get(), brk), (Chain{"1001:s", "1070:392", "1070:1", "1070:391", "1040:s"}));
  EXPECT_EQ(ZaDbDimensionImpl::dimBreak(d.get()), 0.75);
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
