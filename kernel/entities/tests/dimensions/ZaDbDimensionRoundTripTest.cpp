// Dimension properties carried in extended data of R2000 and R2004 files:
// written on saving to those versions where they differ from the style,
// read back and removed on loading.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "database/object/ZaCmColor.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "database/root/ZaDbFileLiterals.h"

namespace zatest_ZaDbDimensionRoundTripTest {
namespace L = ZaDbFileLiterals;

struct RtFixture : CurveFixture {
  ScopedRxClass<ZaDbDimStyleTableRecord> dimStyle;
  ScopedRxClass<ZaDbDimension> dim;
  ScopedRxClass<ZaDbRotatedDimension> rotated;
  ~RtFixture() { db = nullptr; }

  /// A dimension in model space on a style of default values.
  ZaDbObjectId addDim() {
    ZaSmartPtr<ZaDbDimStyleTableRecord> style(new ZaDbDimStyleTableRecord, kZaRxObjAttach);
    style->setName(L"Plain");
    const ZaDbObjectId styleId = db->addZaDbObject(style.get());
    style = nullptr;
    ZaSmartPtr<ZaDbRotatedDimension> dim = makeEnt<ZaDbRotatedDimension>();
    dim->setDimensionStyle(styleId);
    return db->append(db->modelSpaceId(), dim.detach());
  }
};

void setShort(ZaDbDimension* dim, int code, int value) {
  ZaDbDimVarValue v;
  v.i = value;
  ASSERT_EQ(dim->setDimVarOverride(code, v), eOk);
}

/// The groups after the application name, as restype:value text.
std::vector<std::string> groupsOf(const ZaDbDimension* dim, const wchar_t* app) {
  std::vector<std::string> out;
  ZaSmartPtr<ZaResBuf> head = dim->xData(app);
  for (ZaSmartPtr<ZaResBuf> rb = head ? head->next() : ZaSmartPtr<ZaResBuf>(); rb; rb = rb->next()) {
    std::string text = std::to_string(rb->restype()) + ":";
    if (rb->restype() == 1070) text += std::to_string(rb->getInt16());
    else if (rb->restype() == 1004) {
      for (std::uint32_t i = 0; i < rb->getBinaryChunk().length(); ++i) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", rb->getBinaryChunk()[i]);
        text += hex;
      }
    } else if (rb->restype() == 1040) text += std::to_string(rb->getDouble());
    out.push_back(text);
  }
  return out;
}

// Catches a colour block of the wrong layout, a fixed length written while
// fixed extension lines are off, flips filed the wrong way round, and items
// left on a dimension after loading.
TEST(ZaDbDimensionRoundTrip, R2004ItemsWrittenAndReadBack) {
  RtFixture f;
  const ZaDbObjectId id = f.addDim();
  {
    ZaSmartPtr<ZaDbDimension> dim = f.write<ZaDbDimension>(id);
    setShort(dim.get(), 69, 2);  // DIMTFILL: a colour of its own
    setShort(dim.get(), 70, 3);  // DIMTFILLCLR: green
    ZaDbDimVarValue length;
    length.d = 7.5;
    dim->setDimVarOverride(49, length);  // DIMFXL, with DIMFXLON off
    dim->setArrowSecondIsFlipped(true);
    dim->convertForSave(ZaDb::kDHL_1800, ZaDb::kDwg);
  }
  ZaSmartPtr<ZaDbDimension> dim = f.write<ZaDbDimension>(id);
  // Six little-endian words: 24, 1, the packed colour of index 3 (method
  // byte C3 = by colour index), 0, 0, 0.
  EXPECT_EQ(groupsOf(dim.get(), L::kRtTextFillApp),
            (std::vector<std::string>{"1070:376", "1070:2", "1070:377",
                                      "1004:18000000010000000300" "00C3000000000000000000000000"}));
  EXPECT_TRUE(groupsOf(dim.get(), L::kRtExtLengthApp).empty());
  EXPECT_TRUE(groupsOf(dim.get(), L::kRtArcSymbolApp).empty());  // same as the style
  EXPECT_EQ(groupsOf(dim.get(), L::kRtFlipArrowApp), (std::vector<std::string>{"1070:385", "1070:0"}));
  EXPECT_EQ(groupsOf(dim.get(), L::kRtFlipArrowWhichApp), (std::vector<std::string>{"1070:386", "1070:2"}));

  dim->removeDimVarOverride(69);
  dim->removeDimVarOverride(70);
  dim->setArrowSecondIsFlipped(false);
  dim->composeForLoad(ZaDb::kDwg, ZaDb::kDHL_1800, nullptr);
  ZaCmColor color;
  EXPECT_EQ(dim->getBgrndTxtColor(color), 2);
  EXPECT_EQ(color.colorIndex(), 3);
  EXPECT_TRUE(dim->arrowSecondIsFlipped());
  EXPECT_FALSE(dim->arrowFirstIsFlipped());
  for (const wchar_t* app : {L::kRtTextFillApp, L::kRtFlipArrowApp, L::kRtFlipArrowWhichApp})
    EXPECT_FALSE(dim->xData(app)) << ZaString(app).c_str();
}

TEST(ZaDbDimensionRoundTrip, OnlyR2000AndR2004SavesWriteItems) {
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1014, ZaDb::kDHL_1015, ZaDb::kDHL_1021}) {
    SCOPED_TRACE(int(version));
    RtFixture f;
    const ZaDbObjectId id = f.addDim();
    ZaSmartPtr<ZaDbDimension> dim = f.write<ZaDbDimension>(id);
    setShort(dim.get(), 90, 2);  // DIMARCSYM
    dim->convertForSave(version, ZaDb::kDwg);
    EXPECT_EQ(groupsOf(dim.get(), L::kRtArcSymbolApp).size(), version == ZaDb::kDHL_1015 ? 2u : 0u);
  }
}

// The linetype accessors fall back to the style; the fixed-length ones
// work on the overrides.
TEST(ZaDbDimensionRoundTrip, AccessorsOverTheOverrides) {
  RtFixture f;
  const ZaDbObjectId dashed = f.db->addLinetype(L"Dashed");
  const ZaDbObjectId id = f.addDim();
  ZaSmartPtr<ZaDbDimension> dim = f.write<ZaDbDimension>(id);
  EXPECT_TRUE(dim->getDimLinetype().isNull());  // the style's: none
  dim->setDimExt1Linetype(dashed);
  dim->setExtLineFixLenEnable(true);
  dim->setExtLineFixLen(2.5);
  EXPECT_EQ(dim->getDimExt1Linetype(), dashed);
  EXPECT_TRUE(dim->getDimExt2Linetype().isNull());
  EXPECT_TRUE(dim->getExtLineFixLenEnable());
  EXPECT_EQ(dim->getExtLineFixLen(), 2.5);
}

// An item whose value group has the wrong type is dropped and leaves the
// property as it was.
TEST(ZaDbDimensionRoundTrip, MalformedItemDroppedOnLoad) {
  RtFixture f;
  const ZaDbObjectId id = f.addDim();
  ZaSmartPtr<ZaDbDimension> dim = f.write<ZaDbDimension>(id);
  f.db->addRegApp(L::kRtExtFixedApp);
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001), marker = ZaResBuf::newRb(1070), value = ZaResBuf::newRb(1040);
  head->setString(L::kRtExtFixedApp);
  marker->setInt16(383);
  value->setDouble(1.0);
  head->setNext(marker.get());
  marker->setNext(value.get());
  dim->setXData(head.get());
  dim->composeForLoad(ZaDb::kDwg, ZaDb::kDHL_1015, nullptr);
  EXPECT_EQ(dim->dimVar(290).i, 0);
  EXPECT_FALSE(dim->xData(L::kRtExtFixedApp));
}

// The items of a style record as an R2000 file carries them (jog angle and
// dimension linetype, as in the corpus drawing 2000/PolyLine2D): after the
// load conversion the style holds the values and none of the data.
TEST(ZaDbDimensionRoundTrip, StyleTakesBackItsItems) {
  RtFixture f;
  const ZaDbObjectId linetype = f.db->addLinetype(L"Dashed");
  ZaSmartPtr<ZaDbDimStyleTableRecord> style(new ZaDbDimStyleTableRecord, kZaRxObjAttach);
  style->setName(L"Standard");
  const ZaDbObjectId id = f.db->addZaDbObject(style.get());
  style = nullptr;
  ZaSmartPtr<ZaDbDimStyleTableRecord> s = f.write<ZaDbDimStyleTableRecord>(id);
  auto item = [&](const wchar_t* app, int marker, ZaSmartPtr<ZaResBuf> value) {
    f.db->addRegApp(app);
    ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001), key = ZaResBuf::newRb(1070);
    head->setString(app);
    key->setInt16(std::int16_t(marker));
    head->setNext(key.get());
    key->setNext(value.get());
    s->setXData(head.get());
  };
  ZaSmartPtr<ZaResBuf> angle = ZaResBuf::newRb(1040), handle = ZaResBuf::newRb(1005);
  angle->setDouble(0.5);
  handle->setHandle(linetype.getHandle());
  item(L::kRtJogAngleApp, 384, angle);
  item(L::kRtDimLinetypeApp, 380, handle);
  // Objects made in memory count as converted already; run the record's
  // own step as a load would.
  ZaDbSystemInternals::getImpl(s.get())->composeForLoad(s.get(), ZaDb::kDwg, ZaDb::kDHL_1015);
  EXPECT_EQ(s->dimensionInfo().dimjogang(), 0.5);
  EXPECT_EQ(s->dimensionInfo().dimltype(), linetype);
  EXPECT_FALSE(s->xData(L::kRtJogAngleApp));
  EXPECT_FALSE(s->xData(L::kRtDimLinetypeApp));
}

}  // namespace zatest_ZaDbDimensionRoundTripTest
