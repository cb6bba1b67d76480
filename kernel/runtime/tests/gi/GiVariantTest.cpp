// Tests of geometry-interface variants: typed access, tables, deep copies
// and deep comparison.
#include "runtime/gi/GiVariant.h"

#include <gtest/gtest.h>

#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/rx/ZaError.h"

namespace zatest_GiVariantTest {

namespace gi_variant_test {
/// A class derived from the variant, for the exact-class rule of copyFrom.
class DerivedVariant : public ZaGiVariant {
 public:
  ZA_DECLARE_MEMBERS(DerivedVariant);
};
ZA_CONS_DEFINE_MEMBERS(DerivedVariant, ZaGiVariant)
}  // namespace gi_variant_test
using gi_variant_test::DerivedVariant;

struct VariantClasses {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaGiVariant> variant;
};

ZaSmartPtr<ZaGiVariant> tableOf(std::initializer_list<std::pair<const wchar_t*, int>> elems) {
  ZaSmartPtr<ZaGiVariant> t = ZaGiVariant::createObject();
  for (auto [name, value] : elems) t->setElem(name, *ZaGiVariant::createObject(value));
  return t;
}

// A reader that converts silently instead of refusing another type.
TEST(GiVariant, ReadersRequireTheirType) {
  VariantClasses classes;
  ZaSmartPtr<ZaGiVariant> v = ZaGiVariant::createObject();
  EXPECT_EQ(v->type(), ZaGiVariant::kUndefined);
  EXPECT_THROW(v->asInt(), ZaError_InvalidVariantType);
  v->set(true);
  v->set(-3);
  EXPECT_EQ(v->type(), ZaGiVariant::kInt);
  EXPECT_THROW(v->asBoolean(), ZaError_InvalidVariantType);
  EXPECT_EQ(v->asInt(), -3);
  EXPECT_EQ(v->asUchar(), 253);
  EXPECT_EQ(v->asUshort(), 65533);
  EXPECT_THROW(v->asFloat(), ZaError_InvalidVariantType);
  EXPECT_THROW(v->getElemCount(), ZaError_InvalidVariantType);
  v->set(ZaCmEntityColor(1, 2, 3));
  EXPECT_EQ(v->asColor().color(), 0xC2010203u);
  v->set(L"text");
  EXPECT_EQ(v->asString(), ZaString(L"text"));
  EXPECT_THROW(v->asDouble(), ZaError_InvalidVariantType);
}

// Overwriting an element moving it, duplicating it or detaching earlier pointers.
TEST(GiVariant, SetElemOverwritesInPlace) {
  VariantClasses classes;
  ZaSmartPtr<ZaGiVariant> v = ZaGiVariant::createObject(7);
  v->setElem(L"a", *ZaGiVariant::createObject(1));
  ASSERT_EQ(v->type(), ZaGiVariant::kTable);
  EXPECT_EQ(v->getElemCount(), 1);
  v->setElem(L"b", *ZaGiVariant::createObject(2));
  const ZaGiVariant* a = v->getElem(L"a");
  v->setElem(L"a", *ZaGiVariant::createObject(L"y"));
  EXPECT_EQ(v->getElemCount(), 2);
  EXPECT_EQ(a->asString(), ZaString(L"y"));
  ZaString name;
  EXPECT_EQ(v->getElemAt(0, name), a);
  EXPECT_EQ(name, ZaString(L"a"));
  EXPECT_EQ(v->getElem(L"A"), nullptr);
  EXPECT_EQ(v->getElemAt(2, name), nullptr);
  EXPECT_THROW(v->getElemAt(-1, name), ZaError_InvalidIndex);
  ZaSmartPtr<ZaGiVariant> out = ZaGiVariant::createObject(5);
  EXPECT_FALSE(v->getElem(L"z", *out));
  EXPECT_EQ(out->asInt(), 5);
  v->deleteElem(L"a");
  v->deleteElem(L"missing");
  EXPECT_EQ(v->getElemCount(), 1);
  EXPECT_TRUE(v->getElemAt(0, name, *out));
  EXPECT_EQ(out->asInt(), 2);
}

// Order-sensitive tables, subset tables taken as equal, doubles with a tolerance.
TEST(GiVariant, EquivalenceIsDeepAndOrderFree) {
  VariantClasses classes;
  EXPECT_TRUE(*tableOf({{L"a", 1}, {L"b", 2}}) == *tableOf({{L"b", 2}, {L"a", 1}}));
  EXPECT_FALSE(*tableOf({{L"a", 1}, {L"b", 2}}) == *tableOf({{L"a", 1}}));
  EXPECT_FALSE(*tableOf({{L"a", 1}}) == *tableOf({{L"a", 1}, {L"b", 2}}));
  EXPECT_FALSE(*tableOf({{L"a", 1}}) == *tableOf({{L"A", 1}}));
  EXPECT_FALSE(*ZaGiVariant::createObject(0.1 + 0.2) == *ZaGiVariant::createObject(0.3));
  EXPECT_FALSE(*ZaGiVariant::createObject(1) == *ZaGiVariant::createObject(true));
  ZaCmEntityColor aci;
  aci.setColorIndex(7);
  EXPECT_FALSE(*ZaGiVariant::createObject(aci) == *ZaGiVariant::createObject(ZaCmEntityColor(0, 0, 7)));
  EXPECT_TRUE(ZaGiVariant::isEquivalent(nullptr, nullptr));
  EXPECT_FALSE(ZaGiVariant::isEquivalent(nullptr, ZaGiVariant::createObject()));
}

// Shallow copies sharing a table or colour, or self-copies that empty a table.
TEST(GiVariant, CopiesAreDeep) {
  VariantClasses classes;
  ZaSmartPtr<ZaGiVariant> inner = tableOf({{L"x", 1}});
  ZaSmartPtr<ZaGiVariant> src = tableOf({{L"a", 1}});
  src->setElem(L"t", *inner);
  ZaSmartPtr<ZaGiVariant> copy = ZaGiVariant::createObject(*src);
  EXPECT_TRUE(*copy == *src);
  const_cast<ZaGiVariant*>(copy->getElem(L"t"))->setElem(L"x", *ZaGiVariant::createObject(9));
  EXPECT_EQ(src->getElem(L"t")->getElem(L"x")->asInt(), 1);

  ZaGiVariant::copyDataFrom(*src, *src);
  EXPECT_EQ(src->getElemCount(), 2);
  // A table copied onto one of its own elements.
  ZaGiVariant* t = const_cast<ZaGiVariant*>(src->getElem(L"t"));
  ZaGiVariant::copyDataFrom(*src, *t);
  EXPECT_EQ(src->getElemCount(), 1);
  EXPECT_EQ(src->getElem(L"x")->asInt(), 1);

  ZaSmartPtr<ZaGiVariant> colour = ZaGiVariant::createObject(ZaCmEntityColor(9, 9, 9));
  ZaSmartPtr<ZaGiVariant> colourCopy = ZaGiVariant::createObject(*colour);
  EXPECT_NE(&colour->asColor(), &colourCopy->asColor());
}

// An empty table or undefined source copied as something other than undefined.
TEST(GiVariant, EmptyTableAndUndefinedCopyAsUndefined) {
  VariantClasses classes;
  ZaSmartPtr<ZaGiVariant> empty = tableOf({{L"a", 1}});
  empty->deleteElem(L"a");
  ZaSmartPtr<ZaGiVariant> target = ZaGiVariant::createObject(4);
  *target = *empty;
  EXPECT_EQ(target->type(), ZaGiVariant::kUndefined);
  target->set(4);
  target->copyFrom(ZaGiVariant::createObject());
  EXPECT_EQ(target->type(), ZaGiVariant::kUndefined);
}

// copyFrom accepting null or a derived class.
TEST(GiVariant, CopyFromWantsExactlyAVariant) {
  VariantClasses classes;
  ScopedRxClass<DerivedVariant> derived;
  ZaSmartPtr<ZaGiVariant> v = ZaGiVariant::createObject(1);
  EXPECT_ZA_ERROR(v->copyFrom(nullptr), eNullObjectPointer);
  EXPECT_ZA_ERROR(v->copyFrom(DerivedVariant::createObject()), eWrongObjectType);
  EXPECT_EQ(v->asInt(), 1);
}

// Creating variants before the class is registered.
TEST(GiVariant, CreateNeedsTheRegisteredClass) {
  EXPECT_ZA_ERROR(ZaGiVariant::createObject(1), eNotInitializedYet);
  ScopedRxRuntime runtime;  // start-up registers the class
  EXPECT_FALSE(ZaGiVariant::createObject(1).isNull());
}

}  // namespace zatest_GiVariantTest
