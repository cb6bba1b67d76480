// The dictionary variable: the text forms of typed values, their reading
// back, the refusal of huge numbers and the DWG form.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "database/sysvars/ZaDbDictionaryVar.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/filing/ZaFlatFiler.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"

namespace zatest_ZaDbDictionaryVarTest {
using namespace zatest_sysvar_support;

struct VarFixture {
  SysVarRuntime rt;
  ScopedRxClass<ZaDbDictionaryVar> varClass;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbDictionaryVar> var = ZaDbDictionaryVar::createObject();
};
}  // namespace zatest_ZaDbDictionaryVarTest
namespace zatest_ZaDbDictionaryVarTest {

// Catches a number written in another notation than six fixed decimals,
// a reader that stops or goes on at the wrong place, and an empty text
// read as a value.
TEST(ZaDbDictionaryVar, TypedTextForms) {
  VarFixture f;
  ZaDbDictionaryVar& v = *f.var;
  struct Row {
    const char* what;
    std::function<void()> set;
    const char* text;
  };
  const Row rows[] = {
      {"int", [&] { v.setValue(-42); }, "-42"},
      {"bool", [&] { v.setValue(true); }, "1"},
      {"double", [&] { v.setValue(2.5); }, "2.500000"},
      {"small", [&] { v.setValue(-0.125); }, "-0.125000"},
      {"big", [&] { v.setValue(1234567.0); }, "1234567.000000"},
      {"point2", [&] { v.setValue(ZaGePoint2d(1, -2)); }, "1.000000;-2.000000"},
      {"literal zero", [&] { v.setValue(L"0"); }, "0"},
      {"literal text", [&] { v.setValue(L"Standard"); }, "Standard"},
      {"point3", [&] { v.setValue(ZaGePoint3d(1, 2, 3.5)); }, "1.000000;2.000000;3.500000"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    row.set();
    EXPECT_EQ(narrow(v.value()), row.text);
  }
  ZaGePoint3d p3;
  EXPECT_TRUE(v.valueAs(p3));
  EXPECT_EQ(p3, ZaGePoint3d(1, 2, 3.5));
  v.setValue(ZaString(L" 12abc"));
  int i = 0;
  EXPECT_TRUE(v.valueAs(i));
  EXPECT_EQ(i, 12);
  v.setValue(ZaString(L"3,4"));
  ZaGePoint2d p2;
  EXPECT_TRUE(v.valueAs(p2));
  EXPECT_EQ(p2, ZaGePoint2d(3, 4));
  EXPECT_FALSE(v.valueAs(p3));  // no third coordinate
  v.setValue(ZaString());
  double d = 7;
  EXPECT_FALSE(v.valueAs(d));
  EXPECT_EQ(d, 7);
  bool b = true;
  EXPECT_FALSE(v.valueAs(b));
  EXPECT_FALSE(b);
  EXPECT_THROW(v.setValue(1e100), ZaError);
  EXPECT_TRUE(v.value().isEmpty());
}

// Catches a schema or text lost or cut in the DWG form.
TEST(ZaDbDictionaryVar, DwgRoundTrip) {
  VarFixture f;
  f.var->setSchema(3);
  f.var->setValue(ZaString(L"POLYDISPLAY 1"));
  auto filer = zadbCreateCopyFiler(f.db.get(), 0);
  ASSERT_EQ(f.var->dwgOutFields(filer.get()), eOk);
  filer->seek(0, ZaDb::kSeekFromStart);
  ZaSmartPtr<ZaDbDictionaryVar> copy = ZaDbDictionaryVar::createObject();
  ASSERT_EQ(copy->dwgInFields(filer.get()), eOk);
  EXPECT_EQ(copy->getSchema(), 3);
  EXPECT_EQ(narrow(copy->value()), "POLYDISPLAY 1");
}

}  // namespace zatest_ZaDbDictionaryVarTest
