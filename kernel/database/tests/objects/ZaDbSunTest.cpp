// The sun: its position for a date and place against values computed
// outside, the cached position and its setters, DWG and DXF filing, older
// files, the sky parameters' xrecord; and the tone-operator xrecords of
// views.
#include <gtest/gtest.h>

#include <limits>

#include "runtime/gi/GiToneOperatorParameters.h"
#include "database/object/ZaCmColor.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/objects/ZaDbSun.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "database/testsupport/ZaDbTestDatabase.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "database/gicontext/ZaDbToneOperators.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/gicontext/ZaGiSkyParameters.h"
#include "database/object/ZaResBuf.h"
#include "database/gicontext/ZaSunParamsCalc.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbSunTest {

struct SunRuntime : CoreRuntime {
  NewDrawingClasses drawing;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbSun> sun;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
  ScopedRxClass<ZaDbDxfFiler> dxfFiler;
  ScopedRxClass<ZaGiPhotographicExposureParameters> photographic;
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

ZaDbDate localDate(int year, int month, int day, int hour, int minute) {
  ZaDbDate d;
  d.timeStamp().setDate(month, day, year);
  d.timeStamp().setTime(hour, minute, 0, 0);
  return d;
}

ZaSmartPtr<ZaDbSun> addSun(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbSun> sun = ZaDbSun::createObject();
  db->addZaDbObject(sun.get(), db->getNamedObjectsDictionaryId());
  return sun;
}

// Catches a real item in the place of the white colour's RGB item converted
// to an integer out of range (undefined): it saturates, so a huge real reads
// as white, a huge negative one and NaN as black.
TEST(ZaDbSun, RealInTheWhiteColourSlotSaturates) {
  SunRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbSun> owner = addSun(db.get());
  ZaStaticRxObject<ZaGiToneOperatorParameters> plain;
  zadbSetToneOperatorParameters(owner.get(), plain);
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(owner->extensionDictionary().openObject().get());
  ZaSmartPtr<ZaDbXrecord> tone =
      ZaDbXrecord::cast(dict->getAt(L"ADSK_XREC_TONE_OPERATOR_INFO", ZaDb::kForWrite).get());
  ASSERT_TRUE(tone);
  const struct {
    double real;
    ZaCmEntityColor white;
  } cases[] = {{1e300, ZaCmEntityColor(255, 255, 255)},
               {-1e300, ZaCmEntityColor(0, 0, 0)},
               {std::numeric_limits<double>::quiet_NaN(), ZaCmEntityColor(0, 0, 0)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.real);
    ZaSmartPtr<ZaResBuf> chain = ZaResBuf::newRb(62);
    chain->setInt16(3);
    chain->setNext(ZaResBuf::newRb(40))->setDouble(c.real);
    tone->setFromRbChain(chain.get());
    ZaStaticRxObject<ZaGiToneOperatorParameters> read;
    zadbGetToneOperatorParameters(owner.get(), read);
    EXPECT_EQ(read.whiteColor().color(), c.white.color());
  }
}

}  // namespace zatest_ZaDbSunTest
namespace zatest_ZaDbSunTest {

// Azimuth and altitude computed once with the solar-position formulas in
// python (tools outside this code), for four places and times.
TEST(ZaDbSun, PositionForDateAndPlace) {
  const struct {
    ZaDbDate date;
    bool dst;
    double longitude, latitude;
    int zone;
    double azimuth, altitude;
  } rows[] = {
      {localDate(2011, 9, 21, 15, 0), false, -122.394, 37.795, -8000, -121.640449573, 34.842753402},
      {localDate(2020, 1, 15, 9, 30), false, 13.4, 52.5, 1000, 141.497689168, 8.097344379},
      {localDate(2015, 6, 21, 12, 0), true, 151.2, -33.87, 10000, -16.889409368, 30.787068139},
      {localDate(2018, 2, 28, 6, 45), false, 77.2, 28.6, 5300, 98.399459201, -1.173489165},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.zone);
    ZaSunParamsCalc calc;
    calc.CalcIt(row.date, row.dst, row.longitude, row.latitude, row.zone, 0.0);
    EXPECT_NEAR(calc.azimuth, row.azimuth, 1e-6);
    EXPECT_NEAR(calc.altitude, row.altitude, 1e-6);
    EXPECT_NEAR(calc.direction.length(), 1.0, 1e-12);
  }
}

// Zone codes: minutes other than 0 and 30 and hours outside -12..13 change
// nothing; 5300 is five and a half hours; the poles give 180 (reported as
// -180) and 0.
TEST(ZaDbSun, ZoneCodesAndPoles) {
  const ZaDbDate noon = localDate(2012, 3, 1, 12, 0);
  auto at = [](const ZaDbDate& d, int zone, double lat = 40.0) {
    ZaSunParamsCalc c;
    c.CalcIt(d, false, 10.0, lat, zone, 0.0);
    return c;
  };
  const double utcNoon = at(noon, 0).azimuth;
  for (int zone : {5, 5030, 5045, 14000, -13000}) {
    SCOPED_TRACE(zone);
    EXPECT_DOUBLE_EQ(at(noon, zone).azimuth, utcNoon);
  }
  EXPECT_DOUBLE_EQ(at(noon, 5300).azimuth, at(localDate(2012, 3, 1, 6, 30), 0).azimuth);
  EXPECT_DOUBLE_EQ(at(noon, -8000).azimuth, at(localDate(2012, 3, 1, 20, 0), 0).azimuth);
  EXPECT_EQ(at(noon, 0, 90.0).azimuth, -180.0);
  EXPECT_EQ(at(noon, 0, -90.0).azimuth, 0.0);
}

// A new sun's values; the position is cached until the date or a location
// variable changes; the setters change only the cache.
TEST(ZaDbSun, DefaultsCacheAndSetters) {
  SunRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbSun> sun = ZaDbSun::createObject();
  EXPECT_FALSE(sun->isOn());
  EXPECT_EQ(sun->intensity(), 1.0);
  EXPECT_EQ(sun->sunColor().color(), ZaCmEntityColor(255, 255, 255).color());
  const ZaGiShadowParameters shadow = sun->shadowParameters();
  EXPECT_TRUE(shadow.shadowsOn());
  EXPECT_EQ(shadow.shadowType(), ZaGiShadowParameters::kAreaSampled);
  EXPECT_EQ(shadow.shadowMapSize(), 256);
  EXPECT_EQ(shadow.shadowMapSoftness(), 1);
  EXPECT_EQ(sun->dateTime().timeStamp().julianDay(), 2455826u);
  EXPECT_EQ(sun->dateTime().timeStamp().msecsPastMidnight(), 54000000u);
  EXPECT_FALSE(sun->isDayLightSavingsOn());
  ZaResult outside = eOk;
  try {
    sun->azimuth();
  } catch (ZaResult code) {
    outside = code;
  }
  EXPECT_EQ(outside, eNoDatabase);

  db->addZaDbObject(sun.get(), db->getNamedObjectsDictionaryId());
  // The default date at the default place (San Francisco, zone -8000).
  EXPECT_NEAR(sun->azimuth(), -121.640449573, 1e-6);
  EXPECT_EQ(sun->setAltitude(45), eOk);
  EXPECT_EQ(sun->altitude(), 45.0);  // cached: no input changed
  EXPECT_EQ(sun->setAltitude(120), eInvalidInput);
  EXPECT_EQ(sun->altitude(), 45.0);
  EXPECT_EQ(sun->setAzimuth(-180), eOk);
  EXPECT_EQ(sun->setAzimuth(181), eInvalidInput);
  EXPECT_EQ(sun->azimuth(), -180.0);
  ZaDbDatabaseImpl::getImpl(db.get())->setTIMEZONE(-7000);
  EXPECT_NEAR(sun->altitude(), 44.034352453, 1e-6);  // recomputed, an hour earlier in UT

  sun->setSunDirection(ZaGeVector3d(0, 1, 0));
  EXPECT_EQ(sun->azimuth(), 0.0);
  EXPECT_EQ(sun->altitude(), 0.0);
  EXPECT_EQ(sun->sunDirection(), ZaGeVector3d(0, 1, 0));
}

// DWG through both filer kinds; shadow map sizes that are not powers of two
// from 64 to 4096 keep the previous size; a version of 0 reads nothing more.
TEST(ZaDbSun, DwgAndDxfFiling) {
  SunRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbSun> source = addSun(db.get());
  source->setOn(true);
  source->setIntensity(2.5);
  source->setDateTime(localDate(2020, 6, 1, 8, 15));
  source->setDayLightSavingsOn(true);
  const struct {
    int mapSize, expected;
  } rows[] = {{64, 64}, {4096, 4096}, {100, 256}, {8192, 256}, {0, 256}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.mapSize);
    ZaGiShadowParameters shadow = source->shadowParameters();
    shadow.setShadowMapSize(std::uint16_t(row.mapSize));
    shadow.setShadowType(ZaGiShadowParameters::kShadowMaps);
    source->setShadowParameters(shadow);
    TestController ctrl;
    ctrl.db = db.get();
    TestDwgFiler dwgOut, dwgIn;
    dwgOut.ctrl = dwgIn.ctrl = &ctrl;
    source->dwgOutFields(&dwgOut);
    dwgIn.bytes = dwgOut.bytes;
    TestDxfFiler dxfOut, dxfIn;
    dxfOut.ctrl = dxfIn.ctrl = &ctrl;
    source->dxfOutFields(&dxfOut);
    dxfIn.items = dxfOut.items;
    for (int dxf = 0; dxf < 2; ++dxf) {
      ZaSmartPtr<ZaDbSun> back = addSun(db.get());
      ASSERT_EQ(dxf ? back->dxfInFields(&dxfIn) : back->dwgInFields(&dwgIn), eOk);
      EXPECT_TRUE(back->isOn());
      EXPECT_EQ(back->intensity(), 2.5);
      EXPECT_EQ(back->dateTime(), source->dateTime());
      EXPECT_TRUE(back->isDayLightSavingsOn());
      EXPECT_EQ(back->shadowParameters().shadowType(), ZaGiShadowParameters::kShadowMaps);
      EXPECT_EQ(back->shadowParameters().shadowMapSize(), row.expected);
    }
  }
  // Version 0: the rest of the record is not read.
  TestController ctrl;
  TestDwgFiler zero;
  zero.ctrl = &ctrl;
  ZaSmartPtr<ZaDbSun> probe = ZaDbSun::createObject();
  probe->ZaDbObject::dwgOutFields(&zero);
  zero.wrInt32(0);
  zero.wrBool(true);
  ZaSmartPtr<ZaDbSun> back = addSun(db.get());
  TestDwgFiler in;
  in.ctrl = &ctrl;
  in.bytes = zero.bytes;
  EXPECT_EQ(back->dwgInFields(&in), eOk);
  EXPECT_FALSE(back->isOn());
}

// AC1018 DXF saves drop the sun, AC1018 DWG saves mark it in "ACAD"
// extended data, which loading takes out again; later versions add nothing.
TEST(ZaDbSun, OlderFileVersions) {
  SunRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  zaTestKeepErasedObjects(db.get());
  ZaSmartPtr<ZaDbSun> dxf = addSun(db.get());
  ZaDbSystemInternals::getImpl(dxf.get())->decomposeForSave(dxf.get(), ZaDb::kDxf, ZaDb::kDHL_1800);
  EXPECT_TRUE(dxf->isErased());

  ZaSmartPtr<ZaDbSun> dwg = addSun(db.get());
  ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(dwg.get());
  impl->decomposeForSave(dwg.get(), ZaDb::kDwg, ZaDb::kDHL_1021);
  EXPECT_FALSE(dwg->xData(L"ACAD"));
  impl->decomposeForSave(dwg.get(), ZaDb::kDwg, ZaDb::kDHL_1800);
  EXPECT_FALSE(dwg->isErased());
  ZaSmartPtr<ZaResBuf> xd = dwg->xData(L"ACAD");
  ASSERT_TRUE(xd && xd->next() && xd->next()->next());
  EXPECT_EQ(xd->next()->getString(), ZaString(L"AcDbSavedByObjectVersion"));
  EXPECT_EQ(xd->next()->next()->restype(), 1070);
  impl->composeForLoad(dwg.get(), ZaDb::kDwg, ZaDb::kDHL_1800);
  ZaSmartPtr<ZaResBuf> left = dwg->xData(L"ACAD");
  EXPECT_TRUE(!left || !left->next());
}

// The sky parameters round-trip through their xrecord (the sun direction is
// the sun's); without the record the defaults come out; a record holding
// only groups 70 and 40 leaves the caller's values alone.
TEST(ZaDbSun, SkyParameters) {
  SunRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbSun> sun = addSun(db.get());
  ZaGiSkyParameters fresh;
  fresh.setHaze(9.0);
  sun->skyParameters(fresh);
  EXPECT_EQ(fresh.haze(), 0.0);
  EXPECT_TRUE(fresh.sunDirection().isEqualTo(sun->sunDirection()));

  ZaGiSkyParameters sky;
  sky.setIllumination(true);
  sky.setHaze(3.5);
  sky.setSolarDiskSamples(12);
  ZaCmColor ground;
  ground.setRGB(10, 20, 30);
  sky.setGroundColor(ground);
  sky.setSunDirection(ZaGeVector3d(0, 1, 0));
  sun->setSkyParameters(sky);
  sun->setSkyParameters(sky);  // the old record is replaced, not doubled
  ZaGiSkyParameters back;
  sun->skyParameters(back);
  EXPECT_EQ(back, sky);

  ZaSmartPtr<ZaDbXrecord> xrec = sun->createXrecord(L"ADSK_XREC_SKYINFO");
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(70), tail = ZaResBuf::newRb(40);
  head->setInt16(1);
  tail->setDouble(5.0);
  head->setNext(tail.get());
  xrec->setFromRbChain(head.get());
  ZaGiSkyParameters kept;
  kept.setHaze(7.0);
  sun->skyParameters(kept);
  EXPECT_EQ(kept.haze(), 7.0);
  EXPECT_FALSE(kept.illumination());
}

// The tone record's items; a true-colour white reads back whatever the
// index item holds; a photographic record alone gives a photographic object
// whose flag and brightness come from it; with both records they come from
// the tone record; plain parameters leave an existing photographic record;
// a brightness out of range is dropped.
TEST(ZaDbSun, ToneOperatorRecords) {
  SunRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbSun> owner = addSun(db.get());
  ZaStaticRxObject<ZaGiToneOperatorParameters> plain;
  plain.setWhiteColor(ZaCmEntityColor(10, 20, 30));
  plain.setBrightness(80.0);
  zadbSetToneOperatorParameters(owner.get(), plain);
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(owner->extensionDictionary().openObject().get());
  ZaSmartPtr<ZaDbXrecord> tone =
      ZaDbXrecord::cast(dict->getAt(L"ADSK_XREC_TONE_OPERATOR_INFO", ZaDb::kForWrite).get());
  ASSERT_TRUE(tone);
  std::vector<int> codes;
  ZaSmartPtr<ZaResBuf> chain = tone->rbChain();
  for (ZaSmartPtr<ZaResBuf> rb = chain; rb; rb = rb->next()) codes.push_back(rb->restype());
  EXPECT_EQ(codes, std::vector<int>({70, 40, 71, 72, 62, 420, 291, 73, 41, 42, 43, 74}));
  chain->next()->next()->next()->next()->setInt16(3);  // the index item
  tone->setFromRbChain(chain.get());
  ZaStaticRxObject<ZaGiToneOperatorParameters> read;
  zadbGetToneOperatorParameters(owner.get(), read);
  EXPECT_EQ(read.whiteColor().color(), ZaCmEntityColor(10, 20, 30).color());
  EXPECT_EQ(read.brightness(), 80.0);

  // Only the photographic record.
  tone->erase();
  ZaSmartPtr<ZaDbSun> photoOwner = addSun(db.get());
  ZaStaticRxObject<ZaGiPhotographicExposureParameters> photo;
  photo.setIsActive(false);
  photo.setBrightness(120.0);
  photo.setWhitePoint(5000.0);
  zadbSetToneOperatorParameters(photoOwner.get(), photo);
  ZaSmartPtr<ZaDbDictionary> photoDict =
      ZaDbDictionary::cast(photoOwner->extensionDictionary().openObject(ZaDb::kForWrite).get());
  photoDict->remove(L"ADSK_XREC_TONE_OPERATOR_INFO");
  ZaSmartPtr<ZaGiToneOperatorParameters> made;
  ASSERT_TRUE(zadbComposeToneOperatorsInfoXRecord(photoOwner.get(), made, nullptr, nullptr));
  auto* madePhoto = dynamic_cast<ZaGiPhotographicExposureParameters*>(made.get());
  ASSERT_NE(madePhoto, nullptr);
  EXPECT_FALSE(madePhoto->isActive());
  EXPECT_EQ(madePhoto->brightness(), 120.0);
  EXPECT_EQ(madePhoto->whitePoint(), 5000.0);

  // Plain parameters written beside it: flag and brightness from the tone
  // record, the photographic record kept.
  plain.setBrightness(250.0);  // refused by the parameters themselves
  zadbSetToneOperatorParameters(photoOwner.get(), plain);
  ASSERT_TRUE(zadbComposeToneOperatorsInfoXRecord(photoOwner.get(), made, nullptr, nullptr));
  madePhoto = dynamic_cast<ZaGiPhotographicExposureParameters*>(made.get());
  ASSERT_NE(madePhoto, nullptr);
  EXPECT_TRUE(madePhoto->isActive());
  EXPECT_EQ(madePhoto->brightness(), 80.0);
  EXPECT_EQ(madePhoto->whitePoint(), 5000.0);

  // Into a photographic object while only a tone record is stored: the
  // exposure and white point stay.
  ZaSmartPtr<ZaDbSun> toneOnly = addSun(db.get());
  zadbSetToneOperatorParameters(toneOnly.get(), plain);
  ZaStaticRxObject<ZaGiPhotographicExposureParameters> target;
  target.setWhitePoint(3000.0);
  zadbGetToneOperatorParameters(toneOnly.get(), target);
  EXPECT_EQ(target.whitePoint(), 3000.0);
  EXPECT_EQ(target.ZaGiToneOperatorParameters::brightness(), 80.0);
}

}  // namespace zatest_ZaDbSunTest
