// Objects whose fields are declared once: each field is given a value of
// its own through the declaration, filed by the DWG file filer of several
// versions and by DXF, and read into a new object; every field comes back.
#include <gtest/gtest.h>

#include "database/annotation/ZaDbScale.h"
#include "database/sysvars/ZaDbDictionaryVar.h"
#include "database/sysvars/ZaDbFrameVariables.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/testsupport/ZaDbTestFilers.h"

namespace zatest_ZaDbDeclaredObjectFieldsTest {
using namespace zatest_sysvar_support;

/// Numbers count up from 3; bytes start above 127, so that a byte read
/// signed shows.
struct Filler {
  int next = 3;
  void i16(const ZaDbFieldDecl&, std::int16_t& v) { v = std::int16_t(next++); }
  void i32(const ZaDbFieldDecl&, std::int32_t& v) { v = 70000 + next++; }
  void i16Byte(const ZaDbFieldDecl&, std::int16_t& v) { v = std::int16_t(200 + next++); }
  void string(const ZaDbFieldDecl&, ZaString& v) { v = L"s" + ZaString(std::to_wstring(next++).c_str()); }
  void real(const ZaDbFieldDecl&, double& v) { v = next++ + 0.25; }
  void boolean(const ZaDbFieldDecl&, bool& v) { v = !v; }
  void hook(const ZaDbFieldDecl&) {}
};

template <class Impl>
Impl& implOf(ZaDbObject* object) {
  return *static_cast<Impl*>(ZaDbSystemInternals::getImpl(object));
}

template <class T, class Impl>
void everyFormRoundTrips() {
  ZaSmartPtr<T> filled(new T, kZaRxObjAttach);
  Filler f;
  Impl::fields(implOf<Impl>(filled.get()), f);
  auto fields = [](auto& r, auto& v) { Impl::fields(r, v); };
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1015, ZaDb::kDHL_1021, ZaDb::kDHL_1032}) {
    SCOPED_TRACE(int(version));
    TestController ctrl;
    ctrl.version = version;
    TestDwgFiler out, in;
    out.ctrl = in.ctrl = &ctrl;
    ASSERT_EQ(filled->dwgOutFields(&out), eOk);
    in.bytes = out.bytes;
    ZaSmartPtr<T> back(new T, kZaRxObjAttach);
    ASSERT_EQ(back->dwgInFields(&in), eOk);
    EXPECT_EQ(in.pos, out.bytes.size());
    EXPECT_TRUE(zaDbFieldDifferences(implOf<Impl>(back.get()), implOf<Impl>(filled.get()), fields).empty());
  }
  TestDxfFiler out, in;
  ASSERT_EQ(filled->dxfOutFields(&out), eOk);
  in.items = out.items;
  ZaSmartPtr<T> back(new T, kZaRxObjAttach);
  ASSERT_EQ(back->dxfInFields(&in), eOk);
  EXPECT_TRUE(zaDbFieldDifferences(implOf<Impl>(back.get()), implOf<Impl>(filled.get()), fields).empty());
}

// Catches a declared field that a filer leaves out, files out of order or
// reads into another field, and a schema byte read signed.
TEST(ZaDbDeclaredObjectFields, EveryDeclaredFieldSurvivesEveryForm) {
  SysVarRuntime rt;
  {
    SCOPED_TRACE("RASTERVARIABLES");
    everyFormRoundTrips<ZaDbRasterVariables, ZaDbRasterVariablesImpl>();
  }
  {
    SCOPED_TRACE("WIPEOUTVARIABLES");
    everyFormRoundTrips<ZaDbWipeoutVariables, ZaDbWipeoutVariablesImpl>();
  }
  {
    SCOPED_TRACE("DICTIONARYVAR");
    everyFormRoundTrips<ZaDbDictionaryVar, ZaDbDictionaryVarImpl>();
  }
  {
    SCOPED_TRACE("SCALE");
    everyFormRoundTrips<ZaDbScale, ZaDbScaleImpl>();
  }
}

}  // namespace zatest_ZaDbDeclaredObjectFieldsTest
