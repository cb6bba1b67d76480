// Section settings: the defaults, set values over defaults, reset, and the
// DWG and DXF records.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "SectionTestSupport.h"
#include "database/testsupport/FuzzDxfItems.h"

namespace zatest_ZaDbSectionSettingsTest {

using S = ZaDbSectionSettings;

// The defaults a new object answers, from the Part's table, including the
// fresh values of the one kind without a default (2D cut outline). Catches
// a row of the table entered wrongly.
TEST(ZaDbSectionSettings, NewObjectAnswersDefaults) {
  SectionRuntime rt;
  ZaSmartPtr<S> s = S::createObject();
  const struct {
    S::SectionType type;
    S::Geometry kind;
    bool visible;
    int colorIndex;  // 256 by layer
    const wchar_t* linetype;
    int lineWeight;
    const wchar_t* layer;
    bool hatch, hidden, division;
    int face;
  } rows[] = {
      {S::kType2d, S::kCutOutline, false, 256, L"Continuous", -1, L"0", false, false, true, 0},
      {S::kType2d, S::kCutFill, true, 8, L"Continuous", -1, L"0", true, false, false, 0},
      {S::kType2d, S::kBackgroundGeom, true, 256, L"Continuous", -1, L"0", false, true, false, 0},
      {S::kType2d, S::kForegroundGeom, false, 1, L"DASHED", -1, L"0", false, true, false, 0},
      {S::kType3d, S::kCutOutline, true, 256, L"Continuous", -1, L"0", false, false, false, 0},
      {S::kType3d, S::kTangentCurves, false, 256, L"Continuous", -1, L"0", false, false, false, 0},
      {S::kTypeLive, S::kCutOutline, false, 8, L"Continuous", -3, L"", false, false, false, 0},
      {S::kTypeLive, S::kForegroundGeom, false, 1, L"DASHED", -3, L"", false, false, false, 50},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.type << "/" << row.kind);
    EXPECT_EQ(s->visibility(row.type, row.kind), row.visible);
    EXPECT_EQ(s->color(row.type, row.kind).colorIndex(), row.colorIndex);
    EXPECT_EQ(s->linetype(row.type, row.kind), ZaString(row.linetype));
    EXPECT_EQ(int(s->lineWeight(row.type, row.kind)), row.lineWeight);
    EXPECT_EQ(s->layer(row.type, row.kind), ZaString(row.layer));
    EXPECT_EQ(s->hatchVisibility(row.type, row.kind), row.hatch);
    EXPECT_EQ(s->hiddenLine(row.type, row.kind), row.hidden);
    EXPECT_EQ(s->divisionLines(row.type, row.kind), row.division);
    EXPECT_EQ(s->faceTransparency(row.type, row.kind), row.face);
    EXPECT_EQ(s->plotStyleName(row.type, row.kind), ZaString(L"ByColor"));
  }
  EXPECT_EQ(s->currentSectionType(), S::kType2d);
  EXPECT_EQ(int(s->generationOptions(S::kType3d)), 17);
}

// A setter fills the entries it touches from the defaults first and never
// refills an entry already set. Catches entries made from fresh values
// (the fill losing its pattern and colour) and set values overwritten.
TEST(ZaDbSectionSettings, SettersKeepDefaultsAndSetValues) {
  SectionRuntime rt;
  ZaSmartPtr<S> s = S::createObject();
  ZaCmColor red;
  red.setColorIndex(1);
  s->setColor(S::kType3d, S::kCutFill, red);
  s->setVisibility(S::kType3d, S::kCutOutline | S::kCutFill, false);
  EXPECT_FALSE(s->visibility(S::kType3d, S::kCutOutline));
  EXPECT_FALSE(s->visibility(S::kType3d, S::kCutFill));
  EXPECT_EQ(s->color(S::kType3d, S::kCutFill).colorIndex(), 1);
  std::int32_t type = -1;
  ZaString name;
  s->getHatchPattern(S::kType3d, S::kCutFill, type, name);
  EXPECT_EQ(type, 1);
  EXPECT_EQ(name, ZaString(L"SOLID"));
  // Kinds never set still answer their defaults.
  EXPECT_EQ(s->color(S::kType3d, S::kForegroundGeom).colorIndex(), 1);
  EXPECT_TRUE(s->visibility(S::kType2d, S::kBackgroundGeom));
  // The lowest kind named answers; no kind leaves the outputs alone.
  std::int32_t untouched = 42;
  s->getHatchPattern(S::kTypeLive, S::Geometry(0), untouched, name);
  EXPECT_EQ(untouched, 42);
  s->setHatchPattern(S::kTypeLive, S::kCutFill, 0, L"ANSI31");
  s->getHatchPattern(S::kTypeLive, S::kBackgroundGeom | S::kCutFill, type, name);
  EXPECT_EQ(name, ZaString(L"ANSI31"));
  // reset(type) brings the defaults back; reset() every type.
  s->reset(S::kType3d);
  EXPECT_EQ(s->color(S::kType3d, S::kCutFill).colorIndex(), 8);
  s->setCurrentSectionType(S::kType3d);
  s->reset();
  s->getHatchPattern(S::kTypeLive, S::kCutFill, type, name);
  EXPECT_EQ(name, ZaString(L"SOLID"));
  EXPECT_EQ(s->currentSectionType(), S::kType3d);
}

// The DWG record carries the set records only and reads back what was set;
// an empty predefined pattern name reads as "SOLID".
TEST(ZaDbSectionSettings, DwgRecordRoundTrip) {
  SectionRuntime rt;
  ZaSmartPtr<S> s = S::createObject();
  ZaBinaryData fresh;
  FileStream w0;
  w0.openW(fresh);
  s->settingsImpl()->dwgOutSettings(&w0);
  w0.close();
  FileStream r0;
  r0.openR(&fresh);
  EXPECT_EQ(r0.rdInt32(), 2);
  EXPECT_EQ(r0.rdInt32(), 0);
  s->setLinetypeScale(S::kType2d, S::kTangentCurves, 2.5);
  s->setHatchPattern(S::kType2d, S::kCutFill, 1, L"");
  s->setDestinationFile(S::kType2d, L"out.dwg");
  ZaBinaryData bytes;
  FileStream w;
  w.openW(bytes);
  s->settingsImpl()->dwgOutSettings(&w);
  w.close();
  FileStream r;
  r.openR(&bytes);
  ZaSmartPtr<S> back = S::createObject();
  back->settingsImpl()->dwgInSettings(&r);
  EXPECT_EQ(back->linetypeScale(S::kType2d, S::kTangentCurves), 2.5);
  EXPECT_EQ(back->destinationFile(S::kType2d), ZaString(L"out.dwg"));
  std::int32_t type = 0;
  ZaString name;
  back->getHatchPattern(S::kType2d, S::kCutFill, type, name);
  EXPECT_EQ(name, ZaString(L"SOLID"));
  EXPECT_EQ(back->settingsImpl()->m_current.at(2).geometry.size(), 2u);
}

struct Items {
  ZaStaticRxObject<zafuzz_db::FuzzDxfItemsBase> filer;
  Items& i(int code, std::int32_t v) {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
    if (code >= 60 && code < 80) rb->setInt16(std::int16_t(v));
    else rb->setInt32(v);
    return push(rb);
  }
  Items& s(int code, const wchar_t* text) {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
    rb->setString(text);
    return push(rb);
  }
  Items& id(int code) {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
    rb->setObjectId(ZaDbObjectId::kNull);
    return push(rb);
  }
  Items& push(const ZaSmartPtr<ZaResBuf>& rb) {
    filer.items.push_back(rb);
    return *this;
  }
};

// DXF records: a type record without group 90 is type 2, a geometry record
// without 91 kind 1 and without 370 lineweight -1; source ids follow 92
// whatever its count; a record without its leading group fails.
TEST(ZaDbSectionSettings, DxfRecordReads) {
  SectionRuntime rt;
  Items in;
  in.i(90, 4).i(91, 1).s(1, L"sectiontypesettings").i(91, 5).i(92, 3);
  for (int k = 0; k < 5; ++k) in.id(330);
  in.i(93, 1).s(2, L"SectionGeometrySettings").i(92, 9).i(72, 1).s(2, L"").s(3, L"SectionGeometrySettingsEnd");
  in.s(3, L"SectionTypeSettingsEnd");
  ZaSmartPtr<S> s = S::createObject();
  EXPECT_EQ(s->settingsImpl()->dxfInSettings(&in.filer), eOk);
  EXPECT_EQ(s->currentSectionType(), S::kType3d);
  ZaDbObjectIdArray sources;
  s->getSourceObjects(S::kType2d, sources);
  EXPECT_EQ(sources.size(), 5u);
  EXPECT_EQ(int(s->generationOptions(S::kType2d)), 5);
  EXPECT_EQ(int(s->lineWeight(S::kType2d, S::kCutOutline)), -1);
  EXPECT_TRUE(s->visibility(S::kType2d, S::kCutOutline));
  EXPECT_TRUE(s->divisionLines(S::kType2d, S::kCutOutline));
  std::int32_t type = 0;
  ZaString name;
  s->getHatchPattern(S::kType2d, S::kCutOutline, type, name);
  EXPECT_EQ(name, ZaString(L"SOLID"));
  Items bad;
  bad.i(90, 2).i(91, 1).s(2, L"SectionTypeSettings");
  EXPECT_EQ(S::createObject()->settingsImpl()->dxfInSettings(&bad.filer), eBadDxfSequence);
  Items badGeometry;
  badGeometry.i(91, 1).s(1, L"SectionTypeSettings").i(93, 1).s(1, L"x");
  EXPECT_EQ(S::createObject()->settingsImpl()->dxfInSettings(&badGeometry.filer), eBadDxfSequence);
}

}  // namespace zatest_ZaDbSectionSettingsTest
