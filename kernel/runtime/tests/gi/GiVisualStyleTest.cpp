// Tests of visual styles: the 58-property table with its types and initial
// values, the typed and flag setters, copying and comparing, and every
// built-in configuration.
#include "runtime/gi/GiVisualStyle.h"

#include <gtest/gtest.h>

#include "runtime/testsupport/ZaCmColorStub.h"

#include <map>
#include <variant>

#include "runtime/gi/GiFill.h"
#include "runtime/gi/GiVisualStyleData.h"
#include "runtime/rx/RxInit.h"
#include "runtime/testsupport/RxRuntimeTestServices.h"
#include "runtime/text/ZaCharMapper.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_GiVisualStyleTest {


using namespace ZaGiVisualStyleOperations;
using P = ZaGiVisualStyle::Property;
using Value = std::variant<bool, int, double, std::uint32_t>;  // uint32: packed colour

// The top byte tells the kind of colour and the rest holds its value: 0xC3000007 is colour index
// 7, while 0xC2FFFFFF in the table below is red, green and blue at full.
constexpr std::uint32_t kAci7 = 0xC3000007, kNone = 0xC8000000, kByLayer = 0xC0000000;

// The property table: type and the value the base configuration gives.
// Property 54 (a string) is not set by any configuration.
const Value kInitial[58] = {
    2, 2, 0, 0, 0.6, 30.0, 0xC2FFFFFFu,                          // 0-6
    1, 4, kAci7, kNone, 1, 1, 1.0, 8, kAci7, 1.0, 1, 6, 2,        // 7-19
    kAci7, 5, 0, 0, false,                                       // 20-24
    1, 0.0, 0,                                                   // 25-27
    false, true, true, false, false, false, false, false, false,  // 28-36
    50, 0.0, 1.0, 0, 0xC2000000u, 50, 3, 0xC20000FFu, false,      // 37-45
    50, 50, 50, false, 50, kByLayer, 1.0,                         // 46-52
    2, false, false, 1.0, 1.0};                                  // 53-57 (54 a placeholder)

// Derives the expected type from the variant alternative, so the spelling of a literal in kInitial
// matters: 1.0 at property 13 means kDouble, 8 at property 14 means kInt, and an unsigned value
// means a colour. Property 54 is answered first because its slot holds only a placeholder bool.
ZaGiVariant::VariantType typeOf(int p) {
  if (p == 54) return ZaGiVariant::kString;
  switch (kInitial[p].index()) {
    case 0: return ZaGiVariant::kBoolean;
    case 1: return ZaGiVariant::kInt;
    case 2: return ZaGiVariant::kDouble;
    default: return ZaGiVariant::kColor;
  }
}

// The type is tested before the value because a reader throws on another type; the short circuit
// turns a mismatch into false. Doubles are compared exactly, since the configurations assign them
// rather than compute them.
bool matches(const ZaGiVariant& v, const Value& expected) {
  switch (expected.index()) {
    case 0: return v.type() == ZaGiVariant::kBoolean && v.asBoolean() == std::get<0>(expected);
    case 1: return v.type() == ZaGiVariant::kInt && v.asInt() == std::get<1>(expected);
    case 2: return v.type() == ZaGiVariant::kDouble && v.asDouble() == std::get<2>(expected);
    default: return v.type() == ZaGiVariant::kColor && v.asColor().color() == std::get<3>(expected);
  }
}

// Operations after a full configuration: kSet except 51 and 52 (kInherit);
// 53 and 54, which configurations never touch, keep a new style's kSet.
Operation fullOperation(int p) { return (p == 51 || p == 52) ? kInherit : kSet; }

// Declare this first in a test. Members are built in order and destroyed in reverse, so the
// runtime outlasts the variant class, and styles declared later are gone before either.
struct StyleClasses {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaGiVariant> variant;
};

// Checks every property of `style` against the base values changed by
// `diff`, and every operation against `ops`.
void expectStyle(const ZaGiVisualStyleDataContainer& style, const std::map<int, Value>& diff,
                 Operation (*ops)(int)) {
  for (int p = 0; p < 58; ++p) {
    if (p == 54) continue;
    auto it = diff.find(p);
    const Value& expected = it == diff.end() ? kInitial[p] : it->second;
    // Starts as a value that fullOperation does not return, so a trait() that fails to write the
    // operation is caught.
    Operation op = kInvalidOperation;
    EXPECT_TRUE(matches(*style.trait(P(p), &op), expected)) << "property " << p;
    EXPECT_EQ(op, ops(p)) << "operation of " << p;
  }
}

// A property typed differently from the table, or a bound off by one.
TEST(GiVisualStyle, PropertyTypesFollowTheTable) {
  // Needs no runtime, since propertyType is static and no style is created.
  for (int p = 0; p < 58; ++p) EXPECT_EQ(ZaGiVisualStyle::propertyType(P(p)), typeOf(p)) << p;
  // 58 is the first number past the end and -1 the last one before the start; both must raise an
  // error rather than answer some type.
  EXPECT_ZA_ERROR(ZaGiVisualStyle::propertyType(P(58)), eInvalidInput);
  EXPECT_ZA_ERROR(ZaGiVisualStyle::propertyType(P(-1)), eInvalidInput);
}

// Base values or operations differing from the table.
TEST(GiVisualStyle, InitialValuesAndOperations) {
  StyleClasses classes;
  ZaGiVisualStyleDataContainer style;
  style.configureForInit();
  expectStyle(style, {}, fullOperation);
}

// Type mismatches converted instead of refused; colours rounded or clamped wrongly.
TEST(GiVisualStyle, TypedSettersRefuseOtherTypes) {
  StyleClasses classes;
  ZaGiVisualStyleDataContainer style;
  style.configureForInit();
  // The integer 3 is refused for a double property and the old 1.0 stays, while 3.0 is accepted.
  EXPECT_FALSE(style.setTrait(ZaGiVisualStyleProperties::kEdgeCreaseAngle, 3, kSet));
  EXPECT_EQ(style.trait(ZaGiVisualStyleProperties::kEdgeCreaseAngle)->asDouble(), 1.0);
  EXPECT_TRUE(style.setTrait(ZaGiVisualStyleProperties::kEdgeCreaseAngle, 3.0, kDisable));
  EXPECT_EQ(style.operation(ZaGiVisualStyleProperties::kEdgeCreaseAngle), kDisable);
  // For a property out of range the setters return false and operation() answers
  // kInvalidOperation. trait() still returns a usable variant, of undefined type, and leaves the
  // caller's operation as it was.
  EXPECT_FALSE(style.setTrait(P(58), 1, kSet));
  EXPECT_FALSE(style.setTrait(P(3), static_cast<const ZaGiVariant*>(nullptr), kSet));
  EXPECT_FALSE(style.setTrait(P(58), kSet));
  EXPECT_EQ(style.operation(P(58)), kInvalidOperation);
  Operation op = kDisable;
  EXPECT_EQ(style.trait(P(60), &op)->type(), ZaGiVariant::kUndefined);
  EXPECT_EQ(op, kDisable);

  // Components are clamped to 0..1 and scaled to a byte: 1.5 gives FF, -0.2 gives 00, and 0.5
  // gives 127.5, rounded up to 80 hex.
  EXPECT_TRUE(style.setTrait(ZaGiVisualStyleProperties::kFaceMonoColor, 1.5, -0.2, 0.5, kSet));
  EXPECT_EQ(style.trait(ZaGiVisualStyleProperties::kFaceMonoColor)->asColor().color(), 0xC2FF0080u);
  EXPECT_TRUE(style.setTrait(P(54), L"pattern", kSet));
  EXPECT_EQ(style.trait(P(54))->asString(), ZaString(L"pattern"));
  // A colour given by index must keep its index when it arrives through another colour class, not
  // turn into red, green and blue.
  ZaCmColorStub base(0xC3000005);
  EXPECT_TRUE(style.setTrait(ZaGiVisualStyleProperties::kEdgeColor, base, kSet));
  EXPECT_EQ(style.edgeStyle().edgeColor().color(), 0xC3000005u);
}

// Flags applied to non-flag properties, or the operation lost on the way.
TEST(GiVisualStyle, TraitFlags) {
  StyleClasses classes;
  ZaGiVisualStyleDataContainer style;
  style.configureForInit();
  ASSERT_EQ(style.trait(P(14))->asInt(), 8);
  // Setting bit 2 on the base value 8 gives 10; clearing bit 8 then leaves 2.
  EXPECT_TRUE(style.setTraitFlag(P(14), 2, true));
  EXPECT_EQ(style.trait(P(14))->asInt(), 10);
  EXPECT_EQ(style.operation(P(14)), kSet);
  EXPECT_TRUE(style.setTraitFlag(P(14), 8, false));
  EXPECT_EQ(style.trait(P(14))->asInt(), 2);
  // Property 13 is a double, so a flag is refused with false. A property that does not exist
  // raises an error instead, as the last check shows.
  EXPECT_FALSE(style.setTraitFlag(P(13), 1, true));
  style.displayStyle().setDisplaySettings(4);
  // One shared bit is enough: 4 and 12 have bit 4 in common, 4 and 3 have none. The value was set
  // through the display style, so both routes must reach the same property.
  EXPECT_TRUE(style.traitFlag(P(25), 12));
  EXPECT_FALSE(style.traitFlag(P(25), 3));
  EXPECT_ZA_ERROR(style.setTraitFlag(P(58), 1, true), eInvalidInput);
}

// Copies that miss operations, or equality that ignores them.
TEST(GiVisualStyle, CopyAndEquality) {
  StyleClasses classes;
  ZaGiVisualStyleDataContainer a, b;
  ASSERT_TRUE(a.setType(ZaGiVisualStyle::kSketchy));
  // Gives the copy something no configuration would produce: a string value together with an
  // operation other than kSet.
  a.setTrait(P(54), L"x", kDisable);
  b = a;
  EXPECT_EQ(b.type(), ZaGiVisualStyle::kSketchy);
  EXPECT_TRUE(a == b);
  // Changes only the operation and leaves the value, which must be enough to break equality.
  b.setTrait(P(40), kDisable);
  EXPECT_FALSE(a == b);

  ZaGiVisualStyleDataContainer c, d;
  c.configureForInit();
  d.configureForInit();
  EXPECT_TRUE(c.faceStyle() == d.faceStyle());
  // monoColor() gives access to the colour inside the style, so this edit changes d itself.
  d.faceStyle().monoColor().setColorIndex(7);
  EXPECT_FALSE(c.faceStyle() == d.faceStyle());
  d.setFaceStyle(c.faceStyle());
  EXPECT_TRUE(c.faceStyle() == d.faceStyle());
  // The modifiers are cleared first, so the 8 read back can come only from setEdgeColor being
  // called with true.
  d.edgeStyle().setEdgeModifiers(0);
  d.edgeStyle().setEdgeColor(ZaCmEntityColor(1, 2, 3), true);
  EXPECT_EQ(d.edgeStyle().edgeModifiers(), 8u);
  d.setEdgeStyle(c.edgeStyle());
  EXPECT_TRUE(c.edgeStyle() == d.edgeStyle());
}

// A full configuration with a value of the wrong kind or a missed reset.
TEST(GiVisualStyleConfigure, FullKindsDifferOnlyWhereListed) {
  StyleClasses classes;
  using T = ZaGiVisualStyle;
  const std::uint32_t grey = 0xC2808080;
  // Each row lists just the departures from kInitial; expectStyle checks the remaining properties
  // against the base. An empty row, as for kFacePattern, means the kind equals the base.
  const struct {
    T::Type type;
    std::map<int, Value> diff;
  } cases[] = {
      {T::kFlat, {{1, 1}, {2, 1}, {3, 2}, {7, 0}, {8, 0}, {25, 13}}},
      {T::kFlatWithEdges, {{1, 1}, {2, 1}, {3, 2}, {8, 0}, {14, 0}, {15, kNone}, {25, 13}}},
      {T::kGouraud, {{2, 1}, {3, 2}, {7, 0}, {8, 0}, {14, 0}, {25, 13}}},
      {T::kGouraudWithEdges, {{2, 1}, {3, 2}, {8, 0}, {14, 0}, {15, kNone}, {25, 13}}},
      {T::kBasic, {{0, 1}, {1, 0}, {2, 1}, {7, 0}}},
      {T::k2DWireframe, {{0, 0}, {14, 0}, {15, kNone}, {28, true}, {30, false}}},
      {T::k3DWireframe, {{0, 0}, {14, 0}, {15, kNone}, {21, 3}}},
      {T::kHidden,
       {{0, 1}, {2, 2}, {7, 2}, {8, 2}, {11, 2}, {13, 40.0}, {14, 0}, {15, kNone}, {21, 3}}},
      {T::kRealistic, {{1, 3}, {7, 0}, {8, 0}, {15, kNone}, {21, 3}, {25, 13}}},
      {T::kConceptual, {{0, 3}, {7, 2}, {8, 2}, {13, 179.0}, {21, 3}}},
      {T::kDim, {{26, -50.0}}},
      {T::kBrighten, {{26, 50.0}}},
      {T::kThicken, {{14, 12}}},
      {T::kLinePattern, {{11, 7}, {12, 7}}},
      {T::kFacePattern, {}},
      {T::kColorChange, {{2, 3}, {6, grey}, {15, grey}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.type));
    ZaGiVisualStyleDataContainer style;
    // Leftovers would show: kSketchy puts 11 into property 14, which kDim, for one, must bring
    // back to 8.
    style.configureForType(T::kSketchy);  // something to overwrite
    ASSERT_TRUE(style.setType(c.type));
    EXPECT_EQ(style.type(), c.type);
    expectStyle(style, c.diff, fullOperation);
  }
}

// A derived configuration changing more (or fewer) values or operations than listed.
TEST(GiVisualStyleConfigure, DerivedKindsChangeTheBase) {
  StyleClasses classes;
  using T = ZaGiVisualStyle;
  const std::uint32_t grey120 = 0xC2787878;
  // Shared by three kinds. It equals the kRealistic row above plus property 3 set to 2.
  const std::map<int, Value> byViewport = {{1, 3}, {3, 2}, {7, 0}, {8, 0}, {15, kNone}, {21, 3}, {25, 13}};
  // The differences are still counted from kInitial, not from another kind that a configuration
  // may build on. For kXRay, property 4 goes from 0.6 to 0.5.
  const struct {
    T::Type type;
    std::map<int, Value> diff;
  } cases[] = {
      {T::kShadesOfGray, {{7, 2}, {8, 2}, {10, kAci7}, {13, 40.0}, {21, 3}, {2, 3}}},
      {T::kSketchy, {{7, 2}, {8, 2}, {10, kAci7}, {13, 40.0}, {14, 11}, {21, 6}, {0, 1}, {2, 2}}},
      {T::kXRay, {{25, 13}, {8, 0}, {21, 3}, {2, 1}, {3, 1}, {4, 0.5}}},
      {T::kShadedWithEdges, {{25, 5}, {8, 10}, {11, 2}, {15, kNone}, {21, 3}, {2, 1}, {3, 2}}},
      {T::kShaded, {{25, 5}, {7, 0}, {15, kNone}, {20, grey120}, {21, 3}, {2, 1}, {3, 2}}},
      {T::kByViewport, byViewport},
      {T::kByLayer, byViewport},
      {T::kByBlock, byViewport},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.type));
    ZaGiVisualStyleDataContainer style;
    // The style is new and configureForInit has not been called, so these kinds must lay down the
    // base values themselves.
    style.configureForType(c.type);
    expectStyle(style, c.diff, fullOperation);
  }
}

// Operation rules of the part-only, switch-off and empty kinds.
TEST(GiVisualStyleConfigure, OperationOnlyKinds) {
  StyleClasses classes;
  using T = ZaGiVisualStyle;
  // A range of -1 to -1 matches no property, as the loop starts at 0. The last column is the
  // expected value of property 14: the base 8, with bit 2 added for kJitterOff (10) or bit 1 for
  // kOverhangOff (9).
  const struct {
    T::Type type;
    int firstSet, lastSet;  // properties turned back to kSet
    int edgeModifiers;
  } cases[] = {{T::kFaceOnly, 0, 6, 8},     {T::kEdgeOnly, 7, 24, 8},    {T::kDisplayOnly, 25, 27, 8},
               {T::kJitterOff, -1, -1, 10}, {T::kOverhangOff, -1, -1, 9}, {T::kEdgeColorOff, -1, -1, 8},
               {T::kEmptyStyle, -1, -1, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.type));
    ZaGiVisualStyleDataContainer style;
    // Supplies the values first, because these kinds are expected to change mainly operations; the
    // checks after the loop confirm that base values are still there.
    style.configureForInit();
    style.configureForType(c.type);
    // Property 54 is included here, unlike in expectStyle, because only operations are compared
    // and no table value is needed.
    for (int p = 0; p < 58; ++p) {
      Operation expected = (p >= c.firstSet && p <= c.lastSet) ? kSet : kInherit;
      // Two exceptions to the range rule: kEdgeOnly also sets property 53, outside its 7-24, and
      // the three switch-off kinds disable property 14. kEmptyStyle has the same empty range but
      // leaves 14 at kInherit, so it is excluded by name.
      if (c.type == T::kEdgeOnly && p == 53) expected = kSet;
      if (p == 14 && c.firstSet < 0 && c.type != T::kEmptyStyle) expected = kDisable;
      EXPECT_EQ(style.operation(P(p)), expected) << p;
    }
    EXPECT_EQ(style.trait(P(14))->asInt(), c.edgeModifiers);
    EXPECT_EQ(style.trait(P(28))->asBoolean(), false);
    EXPECT_EQ(style.trait(P(30))->asBoolean(), true);
  }
}

// kCustom reconfiguring, or a configuration that is not repeatable.
TEST(GiVisualStyleConfigure, CustomChangesNothingAndRepeatsAgree) {
  StyleClasses classes;
  ZaGiVisualStyleDataContainer a, b;
  a.configureForType(ZaGiVisualStyle::kHidden);
  // Configurations leave property 54 alone, so this value and its kDisable must survive both calls
  // below.
  a.setTrait(P(54), L"keep", kDisable);
  b = a;
  a.configureForType(ZaGiVisualStyle::kCustom);
  EXPECT_TRUE(a == b);
  a.configureForType(ZaGiVisualStyle::kHidden);
  EXPECT_TRUE(a == b);
  EXPECT_EQ(a.operation(P(54)), kDisable);
}

// Start-up registering the style classes out of order or under other names.
TEST(GiVisualStyle, StartUpRegistersTheStyleClasses) {
  // Starts the runtime by hand instead of through StyleClasses, because the last check needs the
  // state after shutdown.
  StaticRecordingServices services;
  zarxInitialize(&services);
  for (const wchar_t* name : {L"ZaGiFaceStyle", L"ZaGiEdgeStyle", L"ZaGiDisplayStyle", L"ZaGiVisualStyle",
                              L"ZaGiVisualStyleTraits", L"ZaGiVariant", L"ZaGiFillHatch", L"ZaGiWoodTexture",
                              L"ZaGiRasterImageParam", L"ZaGiPhotographicExposureParameters"})
    EXPECT_FALSE(zarxClassDictionary()->getAt(name).isNull()) << name;
  EXPECT_EQ(ZaGiVisualStyleTraits::desc()->myParent(), ZaGiDrawableTraits::desc());
  // Creating the object by name shows that the registered class can also build instances, not
  // merely that its name is known.
  EXPECT_TRUE(zarxCreateObject(L"ZaGiFillHatch")->isKindOf(ZaGiHatchPattern::desc()));
  zarxUninitialize();
  zaInitCodepageMapper();  // other suites of this binary convert text
  // Shutdown has to clear the descriptor, so a later start-up begins from an unregistered class.
  EXPECT_EQ(ZaGiVisualStyle::desc(), nullptr);
}

}  // namespace zatest_GiVisualStyleTest
