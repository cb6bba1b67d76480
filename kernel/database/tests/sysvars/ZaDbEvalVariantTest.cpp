// The evaluation variant: types and codes, conversions, comparison and
// its DWG form.
#include <gtest/gtest.h>

#include "database/testsupport/DbEntityTestSupport.h"
#include "database/sysvars/ZaDbEvalVariant.h"
#include "database/testsupport/ZaDbTestFilers.h"

namespace zatest_ZaDbEvalVariantTest {

struct VariantRuntime {
  EntityFixture f;
  ScopedRxClass<ZaDbEvalVariant> variant;
};

// Creation sets code and type; conversions round reals, refuse values
// beyond 32 bits, and typed reads of another type are refused.
TEST(ZaDbEvalVariant, TypesAndConversions) {
  VariantRuntime rt;
  ZaSmartPtr<ZaDbEvalVariant> real = ZaDbEvalVariant::init(2.5);
  EXPECT_EQ(real->getType(), ZaDbEvalVariant::kReal);
  EXPECT_EQ(real->restype(), 40);
  EXPECT_EQ(real->getAsInt(), 3);
  EXPECT_EQ(ZaDbEvalVariant::init(-2.5)->getAsInt(), -2);
  EXPECT_ZA_ERROR(ZaDbEvalVariant::init(3e9)->getAsInt(), eInvalidResBuf);
  ZaSmartPtr<ZaDbEvalVariant> small = ZaDbEvalVariant::init(std::int16_t(7));
  double d = -1;
  EXPECT_EQ(small->getValue(d), eWrongObjectType);
  EXPECT_EQ(d, -1);
  EXPECT_EQ(small->getAsDouble(), 7.0);
  EXPECT_EQ(ZaDbEvalVariant::init(ZaString(L"x"))->restype(), 1);
  ZaSmartPtr<ZaDbEvalVariant> ref = ZaDbEvalVariant::createObject();
  EXPECT_EQ(ref->setValue(331, rt.f.db->layerIdOf(L"0")), eNotApplicable);
  EXPECT_EQ(ref->getType(), ZaDbEvalVariant::kNone);
  EXPECT_EQ(ref->setValue(340, rt.f.db->layerIdOf(L"0")), eOk);
  EXPECT_EQ(ref->getType(), ZaDbEvalVariant::kHardPointer);
}

// Reals are equal within 1e-10 (strictly); points never equal, not even
// themselves; a greater type is greater.
TEST(ZaDbEvalVariant, Comparison) {
  VariantRuntime rt;
  EXPECT_TRUE(*ZaDbEvalVariant::init(1.0) == *ZaDbEvalVariant::init(1.0 + 5e-11));
  EXPECT_FALSE(*ZaDbEvalVariant::init(1.0) == *ZaDbEvalVariant::init(1.0 + 1e-10 + 1e-15));
  ZaSmartPtr<ZaDbEvalVariant> p = ZaDbEvalVariant::init(ZaGePoint3d(1, 2, 3));
  ZaSmartPtr<ZaDbEvalVariant> q = ZaDbEvalVariant::init(ZaGePoint3d(1, 2, 3));
  EXPECT_FALSE(*p == *q);
  EXPECT_TRUE(*p < *q);
  EXPECT_FALSE(*p >= *q);
  EXPECT_TRUE(*ZaDbEvalVariant::init(ZaString(L"a")) > *ZaDbEvalVariant::init(std::int32_t(100)));
  EXPECT_TRUE(*ZaDbEvalVariant::init(ZaString(L"b")) > *ZaDbEvalVariant::init(ZaString(L"a")));
}

// The DWG form: a 16-bit code and its value; unknown codes make a proxy,
// -9999 is a bad sequence.
TEST(ZaDbEvalVariant, DwgForm) {
  VariantRuntime rt;
  TestDwgFiler out;
  out.type = ZaDb::kCopyFiler;
  ASSERT_EQ(ZaDbEvalVariant::init(std::int16_t(-4))->dwgOutFields(&out), eOk);
  ASSERT_EQ(out.bytes.size(), 4u);
  EXPECT_EQ(out.bytes[0], 70);
  ZaSmartPtr<ZaDbEvalVariant> back = ZaDbEvalVariant::createObject();
  EXPECT_EQ(back->dwgInFields(&out), eOk);
  EXPECT_EQ(back->getType(), ZaDbEvalVariant::kShort);
  EXPECT_EQ(back->getAsInt(), -4);
  for (std::int16_t code : {std::int16_t(41), std::int16_t(-9999)}) {
    TestDwgFiler odd;
    odd.wrInt16(code);
    EXPECT_EQ(back->dwgInFields(&odd), code == 41 ? eMakeMeProxy : eBadDxfSequence);
  }
  TestDwgFiler point;
  EXPECT_EQ(ZaDbEvalVariant::init(ZaGePoint3d())->dwgOutFields(&point), eNotApplicable);
}

}  // namespace zatest_ZaDbEvalVariantTest
