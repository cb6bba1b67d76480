// Visual style interfaces: the property table, the typed and flag setters,
// and copying and comparing styles and their face, edge and display parts.
#include "runtime/gi/GiVisualStyle.h"

#include <cmath>

#include "runtime/rx/ZaError.h"

// Treats a visual style as a numbered list of typed properties, each a variant paired with an
// operation. The typed setters wrap their value in a temporary variant and pass it to the setTrait
// that takes variants. The flag setter reads a property, changes some bits and writes it back
// under the same operation. Assigning and comparing styles walk through the property numbers and
// treat value and operation as one. The face, edge and display parts work through their own
// getters and setters instead.
ZA_NO_CONS_DEFINE_MEMBERS(ZaGiFaceStyle, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGiEdgeStyle, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGiDisplayStyle, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGiVisualStyle, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGiVisualStyleTraits, ZaGiDrawableTraits)

namespace {
using VT = ZaGiVariant::VariantType;
// Short names keep the table below readable. A property's number is its position there, so
// inserting an entry shifts the type of every property after it.
constexpr VT B = ZaGiVariant::kBoolean, I = ZaGiVariant::kInt, D = ZaGiVariant::kDouble,
             C = ZaGiVariant::kColor, S = ZaGiVariant::kString;

// The type of each property, by number.
constexpr VT kPropertyTypes[ZaGiVisualStyleProperties::kPropertyCount] = {
    I, I, I, I, D, D, C,                    // 0-6 face
    I, I, C, C, I, I, D, I, C, D, I, I, I,  // 7-19 edge
    C, I, I, I, B,                          // 20-24 edge
    I, D, I,                                // 25-27 display
    B, B, B, B, B, B, B, B, B,              // 28-36
    I, D, D, I, C, I, I, C, B, I, I, I, B,  // 37-49
    I, C, D, I, S, B, D, D};                // 50-57

// These five are integers in the table above, which the flag methods need, since they read the
// value with asInt.
bool isFlagProperty(int prop) { return prop == 3 || prop == 8 || prop == 14 || prop == 25 || prop == 27; }

std::uint8_t unitToByte(double c) {
  // Infinity is caught here, before the multiplication. Inside the range, adding 0.5 before the
  // floor rounds to nearest: 0.5 gives 127.5, then 128.
  if (c > 1.0) return 255;
  if (!(c >= 0.0)) return 0;  // below 0, or not a number
  return std::uint8_t(std::floor(c * 255.0 + 0.5));
}

template <class T>
bool setTyped(ZaGiVisualStyle& style, ZaGiVisualStyle::Property prop, const T& value,
              ZaGiVisualStyle::Operation op) {
  // Lives on the stack, so the pointer passed on is valid only during this call.
  ZaStaticRxObject<ZaGiVariant> v;
  v.set(value);
  return style.setTrait(prop, &v, op);
}
}  // namespace

// Face, edge and display styles

void ZaGiFaceStyle::set(const ZaGiFaceStyle& o) {
  setLightingModel(o.lightingModel());
  setLightingQuality(o.lightingQuality());
  setFaceColorMode(o.faceColorMode());
  setOpacityLevel(o.opacityLevel(), false);
  setSpecularAmount(o.specularAmount(), false);
  setMonoColor(o.monoColor(), false);
  // Copied last, so the modifiers end up as in the source whatever the setters before it did to
  // them.
  setFaceModifiers(o.faceModifiers());
}

bool ZaGiFaceStyle::operator==(const ZaGiFaceStyle& o) const {
  // Colours are compared by their color() value and amounts exactly, without tolerance.
  return lightingModel() == o.lightingModel() && lightingQuality() == o.lightingQuality() &&
         faceColorMode() == o.faceColorMode() && opacityLevel() == o.opacityLevel() &&
         specularAmount() == o.specularAmount() && monoColor().color() == o.monoColor().color() &&
         faceModifiers() == o.faceModifiers();
}

void ZaGiEdgeStyle::set(const ZaGiEdgeStyle& o) {
  // A property added to this list also belongs in operator== below; otherwise two styles could
  // compare equal after a copy that lost it, or differ right after one.
  setEdgeModel(o.edgeModel());
  setEdgeStyles(o.edgeStyles());
  setIntersectionColor(o.intersectionColor());
  setObscuredColor(o.obscuredColor());
  setObscuredLinetype(o.obscuredLinetype());
  setCreaseAngle(o.creaseAngle());
  setEdgeColor(o.edgeColor(), false);
  setOpacityLevel(o.opacityLevel(), false);
  setEdgeWidth(o.edgeWidth(), false);
  setOverhangAmount(o.overhangAmount(), false);
  setJitterAmount(o.jitterAmount(), false);
  setWiggleAmount(o.wiggleAmount(), false);
  setSilhouetteColor(o.silhouetteColor());
  setSilhouetteWidth(o.silhouetteWidth());
  setHaloGap(o.haloGap(), false);
  setIsolines(o.isolines());
  setHidePrecision(o.hidePrecision());
  setEdgeStyleApply(o.edgeStyleApply());
  setIntersectionLinetype(o.intersectionLinetype());
  // Last for the same reason as the face modifiers.
  setEdgeModifiers(o.edgeModifiers());
}

bool ZaGiEdgeStyle::operator==(const ZaGiEdgeStyle& o) const {
  return edgeModel() == o.edgeModel() && edgeStyles() == o.edgeStyles() &&
         intersectionColor().color() == o.intersectionColor().color() &&
         obscuredColor().color() == o.obscuredColor().color() &&
         obscuredLinetype() == o.obscuredLinetype() && creaseAngle() == o.creaseAngle() &&
         edgeColor().color() == o.edgeColor().color() && opacityLevel() == o.opacityLevel() &&
         edgeWidth() == o.edgeWidth() && overhangAmount() == o.overhangAmount() &&
         jitterAmount() == o.jitterAmount() && wiggleAmount() == o.wiggleAmount() &&
         silhouetteColor().color() == o.silhouetteColor().color() &&
         silhouetteWidth() == o.silhouetteWidth() && haloGap() == o.haloGap() &&
         isolines() == o.isolines() && hidePrecision() == o.hidePrecision() &&
         edgeStyleApply() == o.edgeStyleApply() && intersectionLinetype() == o.intersectionLinetype() &&
         edgeModifiers() == o.edgeModifiers();
}

void ZaGiDisplayStyle::set(const ZaGiDisplayStyle& o) {
  setDisplaySettings(o.displaySettings());
  setBrightness(o.brightness());
  setShadowType(o.shadowType());
}

bool ZaGiDisplayStyle::operator==(const ZaGiDisplayStyle& o) const {
  return displaySettings() == o.displaySettings() && brightness() == o.brightness() &&
         shadowType() == o.shadowType();
}

// Visual style

ZaGiVariant::VariantType ZaGiVisualStyle::propertyType(Property prop) {
  // Any integer can be cast to Property, so both ends are checked before the number is used as an
  // index. The count itself is already out of range.
  if (prop < 0 || prop >= ZaGiVisualStyleProperties::kPropertyCount) throw ZaError(eInvalidInput);
  return kPropertyTypes[prop];
}

bool ZaGiVisualStyle::setTrait(Property prop, int value, Operation op) {
  return setTyped(*this, prop, std::int32_t(value), op);
}
bool ZaGiVisualStyle::setTrait(Property prop, bool value, Operation op) { return setTyped(*this, prop, value, op); }
bool ZaGiVisualStyle::setTrait(Property prop, double value, Operation op) {
  return setTyped(*this, prop, value, op);
}
bool ZaGiVisualStyle::setTrait(Property prop, const ZaString& value, Operation op) {
  return setTyped(*this, prop, value, op);
}
bool ZaGiVisualStyle::setTrait(Property prop, const ZaCmEntityColor& color, Operation op) {
  return setTyped(*this, prop, color, op);
}

bool ZaGiVisualStyle::setTrait(Property prop, const ZaCmColorBase& color, Operation op) {
  ZaCmEntityColor packed;
  // Only the color() value is carried over; whatever else the colour object holds stays behind.
  packed.setColor(color.color());
  return setTyped(*this, prop, packed, op);
}

bool ZaGiVisualStyle::setTrait(Property prop, double red, double green, double blue, Operation op) {
  // Components run from 0 to 1 and are limited to that range, so 1.0, 0.5, -2.0 becomes 255, 128,
  // 0.
  return setTyped(*this, prop, ZaCmEntityColor(unitToByte(red), unitToByte(green), unitToByte(blue)), op);
}

bool ZaGiVisualStyle::setTraitFlag(Property prop, std::uint32_t flags, bool on) {
  // Called only for its range check: a number outside the table throws, while a valid property
  // that holds no flags makes the method return false.
  propertyType(prop);
  if (!isFlagProperty(prop)) return false;
  Operation op = ZaGiVisualStyleOperations::kInvalidOperation;
  // Fetches the operation along with the value so that the write below can hand it back unchanged.
  const std::uint32_t value = std::uint32_t(trait(prop, &op)->asInt());
  // Bits outside `flags` are kept. With a value of 5, switching on 2 gives 7 and switching off 4
  // gives 1.
  const std::uint32_t next = on ? (value | flags) : (value & ~flags);
  setTrait(prop, int(next), op);
  return true;
}

bool ZaGiVisualStyle::traitFlag(Property prop, std::uint32_t flags) const {
  propertyType(prop);
  if (!isFlagProperty(prop)) return false;
  // One common bit is enough: a value of 1 tested against flags 3 gives true.
  return (std::uint32_t(trait(prop)->asInt()) & flags) != 0;
}

ZaGiVisualStyle& ZaGiVisualStyle::operator=(const ZaGiVisualStyle& other) {
  if (this == &other) return *this;
  // The type goes first, so anything setType may do to the properties is overwritten by the loop.
  setType(other.type());
  for (int p = 0; p < ZaGiVisualStyleProperties::kPropertyCount; ++p) {
    Operation op = ZaGiVisualStyleOperations::kInvalidOperation;
    // The smart pointer holds the value until setTrait has returned.
    ZaSmartPtr<ZaGiVariant> value = other.trait(Property(p), &op);
    setTrait(Property(p), value.get(), op);
  }
  return *this;
}

bool ZaGiVisualStyle::operator==(const ZaGiVisualStyle& other) const {
  if (type() != other.type()) return false;
  for (int p = 0; p < ZaGiVisualStyleProperties::kPropertyCount; ++p) {
    Operation a = ZaGiVisualStyleOperations::kInvalidOperation, b = a;
    ZaSmartPtr<ZaGiVariant> va = trait(Property(p), &a), vb = other.trait(Property(p), &b);
    // Equal values under different operations still make the styles differ. Two properties that
    // both yield null count as equal values.
    if (!ZaGiVariant::isEquivalent(va.get(), vb.get()) || a != b) return false;
  }
  return true;
}
