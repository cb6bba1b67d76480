// Tests of the tagged value, its kind changes, shared copies and refusals.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/rx/RxVariant.h"
#include "runtime/rx/ZaError.h"

namespace zatest_RxVariantTest {

// A point kind of a derived variant: a zeroed slot.
class PointFactory final : public ZaVariant::TypeFactory {
 public:
  void construct(void* data) const override { std::memset(data, 0, 8); }
  void destroy(void*) const override {}
};
const PointFactory g_pointFactory;

// A variant with a derived kind, the way field and table variants extend it.
class DerivedVariant : public ZaVariant {
 public:
  static constexpr Type kPoint = Type(kNextType);
  ~DerivedVariant() override { setVarType(kVoid, m_type, m_data); }
  void setPoint() { setVarType(kPoint, m_type, m_data); }

 protected:
  static const TypeFactory* typeFactory(int type) {
    return type == kPoint ? &g_pointFactory : ZaVariant::typeFactory(type);
  }
  void setVarType(Type newType, Type& type, void* data) override {
    const TypeFactory* to = typeFactory(newType);
    const TypeFactory* from = typeFactory(type);
    if (from != to) {
      from->destroy(data);
      to->construct(data);
    }
    type = newType;
  }
};

// Catches wrong type codes for value, array, pointer and unsigned setters.
TEST(ZaVariant, TypeCodes) {
  ZaString s(L"x");
  ZaStringArray sa;
  double d = 0;
  ZaDoubleArray da;
  const std::pair<std::function<ZaVariant&(ZaVariant&)>, int> cases[] = {
      {[&](ZaVariant& v) -> ZaVariant& { return v.setString(s); }, 1},
      {[&](ZaVariant& v) -> ZaVariant& { return v.setBool(true); }, 2},
      {[&](ZaVariant& v) -> ZaVariant& { return v.setUInt8(1); }, 3},
      {[&](ZaVariant& v) -> ZaVariant& { return v.setUInt16(1); }, 4},
      {[&](ZaVariant& v) -> ZaVariant& { return v.setUInt32(7); }, 5},
      {[&](ZaVariant& v) -> ZaVariant& { return v.setUInt64(1); }, 6},
      {[&](ZaVariant& v) -> ZaVariant& { return v.setIntPtr(3); }, 6},
      {[&](ZaVariant& v) -> ZaVariant& { return v.setDouble(d); }, 7},
      {[&](ZaVariant& v) -> ZaVariant& { return v.setAnsiString(ZaAnsiString("n")); }, 8},
      {[&](ZaVariant& v) -> ZaVariant& { return v.setAnsiStringArray(ZaAnsiStringArray()); }, 136},
      {[&](ZaVariant& v) -> ZaVariant& { return v.setRxObjectPtr(ZaRxObjectPtr()); }, 9},
      {[&](ZaVariant& v) -> ZaVariant& { return v.setStringPtr(&s); }, 65},
      {[&](ZaVariant& v) -> ZaVariant& { return v.setDoublePtr(&d); }, 71},
      {[&](ZaVariant& v) -> ZaVariant& { return v.setStringArray(sa); }, 129},
      {[&](ZaVariant& v) -> ZaVariant& { return v.setDoubleArray(da); }, 135},
      {[&](ZaVariant& v) -> ZaVariant& { return v.setStringArrayPtr(&sa); }, 193},
      {[&](ZaVariant& v) -> ZaVariant& { return v.setDoubleArrayPtr(&da); }, 199},
  };
  for (const auto& [set, code] : cases) {
    ZaVariant v;
    EXPECT_EQ(&set(v), &v);
    EXPECT_EQ(v.varType(), code);
  }
  EXPECT_EQ(ZaVariant().varType(), ZaVariant::kVoid);
  EXPECT_EQ(ZaVariant(7u).varType(), ZaVariant::kInt32);
  EXPECT_EQ(ZaVariant(ZaString(L"s")).getString(), ZaString(L"s"));
  const ZaVariant narrow(ZaAnsiString("abc"));
  EXPECT_EQ(ZaVariant(narrow).getAnsiString(), ZaAnsiString("abc"));
  EXPECT_ZA_ERROR(narrow.getString(), eInvalidResBuf);
}

// Catches sign extension and accepting wider kinds in integer getters.
TEST(ZaVariant, IntegerWidening) {
  ZaVariant v;
  v.setInt8(-1);
  EXPECT_EQ(v.getInt16(), 255);
  EXPECT_EQ(v.getInt8(), -1);
  v.setBool(true);
  EXPECT_EQ(v.getInt32(), 1);
  v.setInt32(-1);
  EXPECT_EQ(v.getInt64(), 4294967295LL);
  EXPECT_ZA_ERROR(v.getInt16(), eInvalidResBuf);
  v.setUInt32(7);
  EXPECT_EQ(v.varType(), ZaVariant::kInt32);
  EXPECT_EQ(v.getInt32(), 7);
  v.setInt64(-2);
  EXPECT_EQ(v.getIntPtr(), -2);
  EXPECT_EQ(v.getUInt64(), 0xFFFFFFFFFFFFFFFEull);
}

// Catches getters that answer for a kind they were not set to.
TEST(ZaVariant, WrongKindThrows) {
  ZaVariant v;
  EXPECT_THROW(v.getBool(), ZaError_InvalidVariantType);
  EXPECT_ZA_ERROR(v.getBool(), eInvalidResBuf);
  EXPECT_ZA_ERROR(v.getInt8(), eInvalidResBuf);
  EXPECT_ZA_ERROR(v.getIntPtr(), eInvalidResBuf);
  v.setDouble(1.5);
  EXPECT_EQ(v.getDouble(), 1.5);
  EXPECT_ZA_ERROR(v.getInt64(), eInvalidResBuf);
  EXPECT_ZA_ERROR(v.getDoubleArray(), eInvalidResBuf);
  EXPECT_ZA_ERROR(v.getDoublePtr(), eInvalidResBuf);
  v.setBool(false);
  EXPECT_ZA_ERROR(v.getDouble(), eInvalidResBuf);
  EXPECT_ZA_ERROR(v.getString(), eInvalidResBuf);
}

// Catches a pointer kind that rebuilds the slot or keeps answering the old kind.
TEST(ZaVariant, PointerShareSlotWithInt64) {
  ZaString target(L"kept elsewhere");
  ZaVariant v;
  v.setInt64(5);
  v.setStringPtr(&target);
  EXPECT_EQ(v.varType(), 65);
  EXPECT_EQ(v.getStringPtr(), &target);
  EXPECT_ZA_ERROR(v.getString(), eInvalidResBuf);
  ZaVariant copy(v);
  EXPECT_EQ(copy.getStringPtr(), &target);
  v.setInt64(1);  // the pointed-to string is not freed
  EXPECT_EQ(target, ZaString(L"kept elsewhere"));
}

// Catches arrays copied instead of shared, or shared without copy-on-write.
TEST(ZaVariant, ArraysAreShared) {
  ZaStringArray source;
  source.append(ZaString(L"a"));
  ZaVariant v;
  v.setStringArray(source);
  EXPECT_EQ(v.getStringArray().getPtr(), source.getPtr());
  source[0] = ZaString(L"b");
  EXPECT_EQ(v.getStringArray()[0], ZaString(L"a"));
  EXPECT_NE(v.getStringArray().getPtr(), source.getPtr());
  ZaVariant copy;
  copy = v;
  EXPECT_EQ(copy.getStringArray().getPtr(), v.getStringArray().getPtr());
}

// Catches asArray replacing an array it already holds, or keeping other content.
TEST(ZaVariant, AsArrayInPlace) {
  ZaVariant v;
  v.asDoubleArray().append(2.5);
  const double* held = v.getDoubleArray().getPtr();
  ZaDoubleArray& again = v.asDoubleArray();
  EXPECT_EQ(again.getPtr(), held);
  EXPECT_EQ(again.length(), 1u);
  v.setString(ZaString(L"gone"));
  EXPECT_TRUE(v.asDoubleArray().isEmpty());
  EXPECT_ZA_ERROR(v.getString(), eInvalidResBuf);
  v.asUInt16Array().append(0xFFFF);
  EXPECT_EQ(v.varType(), ZaVariant::kInt16 | ZaVariant::kArray);
  EXPECT_EQ(v.getInt16Array()[0], -1);
}

// Catches assignment from an unknown kind that half-changes the target, and
// codes without a factory being used.
TEST(ZaVariant, RefusesUnknownKinds) {
  DerivedVariant derived;
  derived.setPoint();
  EXPECT_EQ(derived.varType(), 10);
  ZaVariant plain;
  plain.setString(ZaString(L"kept"));
  EXPECT_ZA_ERROR(plain = derived, eInvalidResBuf);
  EXPECT_EQ(plain.getString(), ZaString(L"kept"));
  EXPECT_ZA_ERROR(ZaVariant(static_cast<const ZaVariant&>(derived)), eInvalidResBuf);
  for (int code : {10, 63, 64, 128, 138, 192, 202, 255}) {
    EXPECT_EQ(ZaVariant::typeFactory(code), nullptr) << code;
  }
  EXPECT_EQ(ZaVariant::typeFactory(65), ZaVariant::typeFactory(6));
  EXPECT_EQ(ZaVariant::typeFactory(201), ZaVariant::typeFactory(6));
  EXPECT_NE(ZaVariant::typeFactory(134), ZaVariant::typeFactory(6));
}

// Catches object references that leak or are dropped by kind changes.
TEST(ZaVariant, ObjectReferenceCounting) {
  ScopedRxRuntime runtime;
  ZaRxVariantValue inner(true);
  EXPECT_EQ(inner->numRefs(), 1);
  {
    ZaVariant v;
    v.setRxObjectPtr(ZaRxObjectPtr(inner.get()));
    EXPECT_EQ(inner->numRefs(), 2);
    ZaVariant copy(v);
    EXPECT_EQ(inner->numRefs(), 3);
    v.setInt32(0);
    EXPECT_EQ(inner->numRefs(), 2);
  }
  EXPECT_EQ(inner->numRefs(), 1);
}

// Catches value constructors that pick the wrong setter, and casts that accept
// objects of another class.
TEST(ZaRxVariantValue, BuildAndCast) {
  ScopedRxRuntime runtime;
  EXPECT_EQ(ZaRxVariantValue(std::uint8_t(200))->getUInt8(), 200);
  EXPECT_EQ(ZaRxVariantValue(std::int8_t(-3))->getInt8(), -3);
  EXPECT_EQ(ZaRxVariantValue(std::uint32_t(7))->varType(), ZaVariant::kInt32);
  EXPECT_EQ(ZaRxVariantValue(2.5)->getDouble(), 2.5);
  EXPECT_EQ(ZaRxVariantValue(ZaString(L"p"))->getString(), ZaString(L"p"));
  ZaRxVariantValue made(std::uint32_t(7));
  ZaRxObject* asObject = made.get();
  ZaRxVariantValue found(asObject);
  EXPECT_EQ(found.get(), made.get());
  EXPECT_EQ(found->getUInt32(), 7u);
  EXPECT_TRUE(ZaRxVariantValue(static_cast<const ZaRxObject*>(nullptr)).isNull());
  EXPECT_ZA_ERROR(ZaRxVariantValue(ZaRxVariant::desc()), eNotThatKindOfClass);
}

}  // namespace zatest_RxVariantTest
