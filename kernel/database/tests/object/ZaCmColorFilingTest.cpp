#include <gtest/gtest.h>

#include <vector>

#include "runtime/testsupport/RxTestRuntime.h"
#include "database/root/ZaAuditInfo.h"
#include "database/object/ZaCmColor.h"
#include "runtime/color/ZaCmTransparency.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaCmColorFilingTest {

struct ColorRuntime {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaResBuf> resBuf;
};

/// Keeps the value texts of every reported line.
class RecordingAudit : public ZaAuditInfo {
 public:
  std::vector<ZaString> values, names;
  using ZaAuditInfo::printError;
  void printError(const ZaString& name, const ZaString& value, const ZaString& validation,
                  const ZaString& defaultValue) override {
    values.push_back(value);
    names.push_back(name);
    EXPECT_EQ(validation, ZaString(L"Not 1..255, ByBlock, or ByLayer"));
    EXPECT_EQ(defaultValue, ZaString(L"Set to ByLayer"));
  }
};

ZaCmColor namedTrueColor() {
  ZaCmColor c;
  c.setRGB(10, 20, 30);
  c.setNames(L"Sky", L"Book");
  return c;
}
using Codes = std::vector<int>;

// True colours leaking into R2000 DXF, or names written without the key form.
TEST(ZaCmColorFiling, DxfOutByVersion) {
  ColorRuntime rt;
  TestController ctrl;
  ctrl.version = ZaDb::kDHL_1015;
  TestDxfFiler r2000;
  r2000.ctrl = &ctrl;
  namedTrueColor().dxfOut(&r2000);
  ASSERT_EQ(r2000.codes(), Codes{62});
  EXPECT_EQ(r2000.items[0]->getInt16(), namedTrueColor().colorIndex());

  TestDxfFiler current;
  namedTrueColor().dxfOut(&current, 1);
  ASSERT_EQ(current.codes(), (Codes{63, 421, 431}));
  EXPECT_EQ(current.items[1]->getInt32(), 0x0A141E);
  EXPECT_EQ(current.items[2]->getString(), ZaString(L"Book$Sky"));
}

// DXF read losing names, keeping stale names, or consuming foreign groups.
TEST(ZaCmColorFiling, DxfRoundTripAndPushBack) {
  ColorRuntime rt;
  TestDxfFiler f;
  namedTrueColor().dxfOut(&f);
  f.add(8).setString(L"0");
  ZaCmColor back;
  back.dxfIn(&f, 0);
  EXPECT_EQ(back, namedTrueColor());
  EXPECT_EQ(f.nextItem(), 8);

  TestDxfFiler plain;
  plain.add(62).setInt16(5);
  plain.add(8).setString(L"0");
  ZaCmColor named = namedTrueColor();
  named.dxfIn(&plain, 0);
  EXPECT_EQ(named.color(), 0xC3000005u);
  EXPECT_TRUE(named.colorName().isEmpty());
  EXPECT_EQ(plain.nextItem(), 8);
}

// The xrecord form: none, plain indexes, names, and malformed sequences.
TEST(ZaCmColorFiling, XRecordForm) {
  ColorRuntime rt;
  ZaCmColor none;
  none.setColorIndex(257);
  for (const ZaCmColor& c : {namedTrueColor(), none, ZaCmColor()}) {
    TestDxfFiler f;
    c.dxfOutXRec(&f);
    ZaCmColor back(ZaCmEntityColor::kByBlock);
    EXPECT_TRUE(back.dxfInXRec(&f));
    EXPECT_EQ(back, c);
  }
  TestDxfFiler boolForm;
  boolForm.add(62).setInt16(7);
  boolForm.add(290).setBool(true);
  boolForm.add(291).setBool(false);
  ZaCmColor c;
  EXPECT_TRUE(c.dxfInXRec(&boolForm));
  EXPECT_EQ(c.color(), 0xC2000001u);
  TestDxfFiler bad;
  bad.add(62).setInt16(7);
  bad.add(70).setInt16(1);
  EXPECT_FALSE(c.dxfInXRec(&bad));
  EXPECT_TRUE(bad.atEOF());  // items read stay consumed
}

// DWG forms: the index slot of the true-colour form, flags and names, and
// the index form before R2004.
TEST(ZaCmColorFiling, DwgForms) {
  ColorRuntime rt;
  TestDwgFiler f;
  namedTrueColor().dwgOut(&f);
  ZaCmColor aci;
  aci.setColorIndex(3);
  aci.dwgOut(&f);
  EXPECT_EQ(f.bytes[0], 0);
  EXPECT_EQ(f.bytes[1], 0);
  ZaCmColor a, b;
  a.dwgIn(&f);
  b.dwgIn(&f);
  EXPECT_EQ(a, namedTrueColor());
  EXPECT_EQ(b, aci);
  EXPECT_EQ(f.pos, f.bytes.size());
  // 2 + 4 + 1 bytes for the index colour: no names.
  EXPECT_EQ(f.bytes.size() - 7, 2 + 4 + 1 + 2 * 4 + 2 * 5u);

  TestController ctrl;
  ctrl.version = ZaDb::kDHL_1015;
  TestDwgFiler old;
  old.ctrl = &ctrl;
  namedTrueColor().dwgOut(&old);
  EXPECT_EQ(old.bytes.size(), 2u);
  old.wrInt16(300);
  ZaCmColor c1, c2;
  c1.dwgIn(&old);
  c2.dwgIn(&old);
  EXPECT_EQ(c1.colorIndex(), namedTrueColor().colorIndex());
  EXPECT_TRUE(c2.isByLayer());  // repaired
}

// Catches an index no colour has, read back through an in-process filer,
// failing as a bad argument: it is damaged data, and the readers' callers
// expect the filer's error (a file filer repairs it to by layer instead).
TEST(ZaCmColorFiling, BadIndexOfAnInProcessFilerIsDamagedData) {
  ColorRuntime rt;
  TestController ctrl;
  ctrl.version = ZaDb::kDHL_1015;
  for (std::int16_t index : {std::int16_t(300), std::int16_t(-1)}) {
    SCOPED_TRACE(index);
    TestDwgFiler copy;
    copy.ctrl = &ctrl;
    copy.type = ZaDb::kCopyFiler;
    copy.wrInt16(index);
    ZaCmColor c;
    EXPECT_ZA_ERROR(c.dwgIn(&copy), eDwgObjectImproperlyRead);
  }
}

// An index colour carrying colour-book names keeps them through the DWG and
// DXF forms; colours by layer or block still file no names.
TEST(ZaCmColorFiling, NamedIndexColourRoundTrips) {
  ColorRuntime rt;
  ZaCmColor named;
  named.setColorIndex(5);
  named.setNames(L"Ocean", L"Book");
  ZaCmColor byLayer(ZaCmEntityColor::kByLayer);
  byLayer.setNames(L"Stale", L"Book");

  TestDwgFiler dwg;
  named.dwgOut(&dwg);
  byLayer.dwgOut(&dwg);
  ZaCmColor dwgBack, dwgLayer;
  dwgBack.dwgIn(&dwg);
  dwgLayer.dwgIn(&dwg);
  EXPECT_EQ(dwgBack, named);
  EXPECT_TRUE(dwgLayer.isByLayer());
  EXPECT_TRUE(dwgLayer.colorName().isEmpty());
  EXPECT_EQ(dwg.pos, dwg.bytes.size());

  TestDxfFiler dxf;
  named.dxfOut(&dxf);
  ASSERT_EQ(dxf.codes(), (Codes{62, 430}));
  EXPECT_EQ(dxf.items[1]->getString(), ZaString(L"Book$Ocean"));
  ZaCmColor dxfBack;
  dxfBack.dxfIn(&dxf, 0);
  EXPECT_EQ(dxfBack, named);
  TestDxfFiler layerDxf;
  byLayer.dxfOut(&layerDxf);
  EXPECT_EQ(layerDxf.codes(), Codes{62});
}

// Repairs that pass 257, miss negative indexes, or report more than once.
TEST(ZaCmColorFiling, FixColorIndexReportsOnce) {
  ColorRuntime rt;
  RecordingAudit audit;
  TestController ctrl;
  ctrl.audit = &audit;
  TestDxfFiler f;
  f.ctrl = &ctrl;
  for (std::int16_t bad : {std::int16_t(-1), std::int16_t(258), std::int16_t(1000)}) {
    std::int16_t index = bad;
    fixColorIndex(index, &f, nullptr);
    EXPECT_EQ(index, 256);
  }
  std::int16_t none = 257;
  fixColorIndex(none, &f, nullptr);
  EXPECT_EQ(none, 257);
  EXPECT_EQ(audit.values, (std::vector<ZaString>{L"Color index 65535", L"Color index 258", L"Color index 1000"}));
  EXPECT_EQ(audit.numErrors(), 3);
  EXPECT_EQ(audit.numFixes(), 3);
}

// The audit check accepting none, or repairing without being asked to.
TEST(ZaCmColorFiling, AuditColor) {
  ZaAuditInfo info;
  std::int16_t index = 257;
  EXPECT_FALSE(zaDbAuditColorIndex(index, &info, nullptr));
  EXPECT_EQ(index, 257);
  info.setFixErrors(true);
  EXPECT_FALSE(zaDbAuditColorIndex(index, &info, nullptr));
  EXPECT_EQ(index, 256);
  EXPECT_EQ(info.numErrors(), 2);
  ZaCmColor rgb;
  rgb.setRGB(1, 2, 3);
  EXPECT_TRUE(zaDbAuditColor(rgb, &info, nullptr));
}

// Transparency filed as anything but its whole word.
TEST(ZaCmColorFiling, TransparencyDwg) {
  ColorRuntime rt;
  TestDwgFiler f;
  ZaCmTransparency(std::uint8_t(0x40)).dwgOut(&f);
  ASSERT_EQ(f.bytes, (std::vector<std::uint8_t>{0x40, 0, 0, 2}));
  ZaCmTransparency t;
  t.dwgIn(&f);
  EXPECT_EQ(t.alpha(), 0x40);
}

}  // namespace zatest_ZaCmColorFilingTest
namespace zatest_ZaCmColorFilingTest {

/// A controller reading one record, as a DXF load does.
class LoadingController : public TestController {
 public:
  ZaDbStub* loading = nullptr;
  ZaDbStub* objectBeingLoading() const override { return loading; }
};

// Catches a repair read without its object (a colour of a record's own
// fields) that does not name the record the load is reading, or that
// names it while the load is between records.
TEST(ZaCmColorFiling, RepairNamesTheRecordBeingLoaded) {
  zatest_sysvar_support::SysVarRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true, ZaDb::kMetric);
  const ZaDbObjectId layer = db->layerIdOf(L"0");
  RecordingAudit audit;
  LoadingController ctrl;
  ctrl.audit = &audit;
  ctrl.db = db.get();
  TestDxfFiler f;
  f.ctrl = &ctrl;
  std::int16_t index = 300;
  fixColorIndex(index, &f, nullptr);
  ctrl.loading = layer;
  index = 300;
  fixColorIndex(index, &f, nullptr);
  EXPECT_EQ(index, 256);
  const ZaString name = zaDbGetObjectName(layer.safeOpenObject().get());
  EXPECT_EQ(audit.names, (std::vector<ZaString>{ZaString(), name}));
}

}  // namespace zatest_ZaCmColorFilingTest
