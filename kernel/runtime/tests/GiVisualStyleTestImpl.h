// A standalone visual style for tests: 58 values with their operations, and
// face, edge and display style objects that read and write those values.
#pragma once

#include "GiVisualStyle.h"
#include "ZaError.h"

namespace gi_style_test {

// Keeps a visual style as a table of typed variants, one per property, with a parallel table of
// operations. Face, edge and display objects hold no copy of those values: their accessors reach
// through an owner pointer into the same variants, so a value stored with setTrait shows up in the
// matching view getter and the reverse. View setters change values only, while operations change
// through the trait calls. Both sides address a value by its property number, so the literal
// indices in the views must agree with the property enumeration. The constructor has to fill the
// table before a view accessor runs.
class TestVisualStyle;

/// Shared access of the three style views to the property store.
class StoreView {
 public:
  // Only stores the pointer, which is why the style can pass its own address while it is still
  // being constructed.
  explicit StoreView(TestVisualStyle* owner) : m_owner(owner) {}

 protected:
  // Declared here but defined at the end of the header, because the body needs the complete style
  // class. The index is not checked; the views pass constants that lie inside the table.
  const ZaGiVariant& v(int p) const;
  ZaGiVariant& v(int p);
  int i(int p) const { return v(p).asInt(); }
  double d(int p) const { return v(p).asDouble(); }
  void setI(int p, long value) { v(p).set(std::int32_t(value)); }
  void setD(int p, double value) { v(p).set(value); }
  // Returns a writable reference into the stored variant even from a const view, so one helper
  // serves the const and non-const colour getters as well as the setters. Assigning to the result
  // changes the property itself.
  ZaCmEntityColor& c(int p) const { return const_cast<ZaCmEntityColor&>(v(p).asColor()); }
  // Reads the whole mask, changes the given bits and writes it back, leaving the others alone.
  // With 5 stored, switching 4 off gives 5 & ~4 = 1, and switching 2 on gives 7.
  void setBit(int p, std::uint32_t bit, bool on) {
    setI(p, on ? (std::uint32_t(i(p)) | bit) : (std::uint32_t(i(p)) & ~bit));
  }
  TestVisualStyle* m_owner;
};

// Covers slots 0 to 6, with slot 3 holding the modifier mask that the enable arguments below act
// on.
class FaceView : public ZaGiFaceStyle, public StoreView {
 public:
  using StoreView::StoreView;
  void setLightingModel(LightingModel m) override { setI(0, m); }
  LightingModel lightingModel() const override { return LightingModel(i(0)); }
  void setLightingQuality(LightingQuality q) override { setI(1, q); }
  LightingQuality lightingQuality() const override { return LightingQuality(i(1)); }
  void setFaceColorMode(FaceColorMode m) override { setI(2, m); }
  FaceColorMode faceColorMode() const override { return FaceColorMode(i(2)); }
  void setFaceModifiers(unsigned long m) override { setI(3, long(m)); }
  void setFaceModifierFlag(FaceModifier f, bool on) override { setBit(3, f, on); }
  // Going through unsigned keeps a mask with its top bit set from being sign-extended where long
  // has 64 bits: a stored -1 comes back as 4294967295.
  unsigned long faceModifiers() const override { return unsigned(i(3)); }
  // True as soon as one bit of f is set, so a combined mask does not need all its bits present.
  bool isFaceModifierFlagSet(FaceModifier f) const override { return (i(3) & int(f)) != 0; }
  // The value is stored whatever enable says. A true enable also raises the modifier bit, but
  // false leaves that bit as it was; clearing it takes setFaceModifierFlag. The other setters that
  // test enable work the same way.
  void setOpacityLevel(double l, bool enable) override { setD(4, l), enable ? setBit(3, kOpacity, true) : void(); }
  double opacityLevel() const override { return d(4); }
  void setSpecularAmount(double a, bool enable) override { setD(5, a), enable ? setBit(3, kSpecular, true) : void(); }
  double specularAmount() const override { return d(5); }
  void setMonoColor(const ZaCmEntityColor& col, bool) override { c(6) = col; }
  const ZaCmEntityColor& monoColor() const override { return c(6); }
  ZaCmEntityColor& monoColor() override { return c(6); }
  // The view is a member of the style and lives exactly as long as it, so reference counts must
  // not delete it.
  void addRef() override {}
  void release() override {}
};

// Covers slots 7 to 24 plus 53, with slot 14 as the modifier mask.
class EdgeView : public ZaGiEdgeStyle, public StoreView {
 public:
  using StoreView::StoreView;
  void setEdgeModel(EdgeModel m) override { setI(7, m); }
  EdgeModel edgeModel() const override { return EdgeModel(i(7)); }
  void setEdgeStyles(unsigned long s) override { setI(8, long(s)); }
  void setEdgeStyleFlag(EdgeStyle f, bool on) override { setBit(8, f, on); }
  unsigned long edgeStyles() const override { return unsigned(i(8)); }
  bool isEdgeStyleFlagSet(EdgeStyle f) const override { return (i(8) & int(f)) != 0; }
  void setIntersectionColor(const ZaCmEntityColor& col) override { c(9) = col; }
  const ZaCmEntityColor& intersectionColor() const override { return c(9); }
  ZaCmEntityColor& intersectionColor() override { return c(9); }
  void setObscuredColor(const ZaCmEntityColor& col) override { c(10) = col; }
  const ZaCmEntityColor& obscuredColor() const override { return c(10); }
  ZaCmEntityColor& obscuredColor() override { return c(10); }
  void setObscuredLinetype(LineType t) override { setI(11, t); }
  LineType obscuredLinetype() const override { return LineType(i(11)); }
  void setIntersectionLinetype(LineType t) override { setI(12, t); }
  LineType intersectionLinetype() const override { return LineType(i(12)); }
  void setCreaseAngle(double a) override { setD(13, a); }
  double creaseAngle() const override { return d(13); }
  void setEdgeModifiers(unsigned long m) override { setI(14, long(m)); }
  void setEdgeModifierFlag(EdgeModifier f, bool on) override { setBit(14, f, on); }
  unsigned long edgeModifiers() const override { return unsigned(i(14)); }
  bool isEdgeModifierFlagSet(EdgeModifier f) const override { return (i(14) & int(f)) != 0; }
  void setEdgeColor(const ZaCmEntityColor& col, bool enable) override {
    c(15) = col;
    if (enable) setBit(14, kEdgeColor, true);
  }
  const ZaCmEntityColor& edgeColor() const override { return c(15); }
  ZaCmEntityColor& edgeColor() override { return c(15); }
  void setOpacityLevel(double l, bool enable) override { setD(16, l), enable ? setBit(14, kEdgeOpacity, true) : void(); }
  double opacityLevel() const override { return d(16); }
  void setEdgeWidth(int w, bool enable) override { setI(17, w), enable ? setBit(14, kEdgeWidth, true) : void(); }
  int edgeWidth() const override { return i(17); }
  void setOverhangAmount(int a, bool enable) override { setI(18, a), enable ? setBit(14, kEdgeOverhang, true) : void(); }
  int overhangAmount() const override { return i(18); }
  void setJitterAmount(JitterAmount a, bool enable) override { setI(19, a), enable ? setBit(14, kEdgeJitter, true) : void(); }
  JitterAmount jitterAmount() const override { return JitterAmount(i(19)); }
  // The wiggle amount sits at slot 53, away from the run of its neighbours, so the index cannot be
  // inferred from the position in this list.
  void setWiggleAmount(WiggleAmount a, bool enable) override { setI(53, a), enable ? setBit(14, kEdgeWiggle, true) : void(); }
  WiggleAmount wiggleAmount() const override { return WiggleAmount(i(53)); }
  void setSilhouetteColor(const ZaCmEntityColor& col) override { c(20) = col; }
  const ZaCmEntityColor& silhouetteColor() const override { return c(20); }
  ZaCmEntityColor& silhouetteColor() override { return c(20); }
  void setSilhouetteWidth(short w) override { setI(21, w); }
  short silhouetteWidth() const override { return short(i(21)); }
  void setHaloGap(int g, bool enable) override { setI(22, g), enable ? setBit(14, kEdgeHaloGap, true) : void(); }
  int haloGap() const override { return i(22); }
  void setIsolines(unsigned short n) override { setI(23, n); }
  // The setter widens to 32 bits, so the full range up to 65535 survives the round trip through
  // the signed slot.
  unsigned short isolines() const override { return (unsigned short)(i(23)); }
  // Uses the boolean overload directly, since this slot is set up as a boolean and setI would
  // store an integer.
  void setHidePrecision(bool on) override { v(24).set(on); }
  bool hidePrecision() const override { return v(24).asBoolean(); }
  void setEdgeStyleApply(EdgeStyleApply a) override { edgeApply = a; }
  EdgeStyleApply edgeStyleApply() const override { return edgeApply; }
  void addRef() override {}
  void release() override {}
  // Kept in the view and not in the property table, so the trait calls neither see nor change it.
  EdgeStyleApply edgeApply{};
};

// Covers slots 25 to 27. Slots 28 to 52 and those from 54 up have no view accessor and are reached
// by property number.
class DisplayView : public ZaGiDisplayStyle, public StoreView {
 public:
  using StoreView::StoreView;
  void setDisplaySettings(unsigned long s) override { setI(25, long(s)); }
  void setDisplaySettingsFlag(DisplaySettings f, bool on) override { setBit(25, f, on); }
  unsigned long displaySettings() const override { return unsigned(i(25)); }
  bool isDisplaySettingsFlagSet(DisplaySettings f) const override { return (i(25) & int(f)) != 0; }
  void setBrightness(double b) override { setD(26, b); }
  double brightness() const override { return d(26); }
  void setShadowType(ShadowType t) override { setI(27, t); }
  ShadowType shadowType() const override { return ShadowType(i(27)); }
  void addRef() override {}
  void release() override {}
};

/// The style: one value (of the property's type) and one operation per
/// property, both starting at zero values and kInherit.
class TestVisualStyle : public ZaGiVisualStyle {
 public:
  using ZaGiVisualStyle::operator=;
  using ZaGiVisualStyle::setTrait;

  TestVisualStyle() {
    // Each slot needs its own variant because the views and the trait calls dereference it without
    // a null check.
    for (int p = 0; p < kCount; ++p) {
      m_values[p] = ZaRxObjectImpl<ZaGiVariant>::createObject();
      switch (propertyType(Property(p))) {
        // The type of the literal picks the overload of set, so false, 0 and 0.0 are not
        // interchangeable in these cases.
        case ZaGiVariant::kBoolean: m_values[p]->set(false); break;
        case ZaGiVariant::kInt: m_values[p]->set(0); break;
        case ZaGiVariant::kDouble: m_values[p]->set(0.0); break;
        case ZaGiVariant::kColor: m_values[p]->set(ZaCmEntityColor()); break;
        default: m_values[p]->set(L""); break;
      }
    }
  }
  TestVisualStyle(const TestVisualStyle&) = delete;
  TestVisualStyle& operator=(const TestVisualStyle&) = default;

  ZaGiFaceStyle& faceStyle() override { return m_face; }
  ZaGiEdgeStyle& edgeStyle() override { return m_edge; }
  ZaGiDisplayStyle& displayStyle() override { return m_display; }
  const ZaGiFaceStyle& faceStyle() const override { return m_face; }
  const ZaGiEdgeStyle& edgeStyle() const override { return m_edge; }
  const ZaGiDisplayStyle& displayStyle() const override { return m_display; }
  void setFaceStyle(const ZaGiFaceStyle& s) override { m_face.set(s); }
  void setEdgeStyle(const ZaGiEdgeStyle& s) override { m_edge.set(s); }
  void setDisplayStyle(const ZaGiDisplayStyle& s) override { m_display.set(s); }
  // The type is recorded only after configureForType returns. A ZaError becomes false and type()
  // keeps its former answer; other exceptions pass through to the caller.
  bool setType(Type t) override {
    try {
      configureForType(t);
    } catch (const ZaError&) {
      return false;
    }
    m_type = t;
    return true;
  }
  Type type() const override { return m_type; }
  // Changes the operation alone; the stored value stays.
  bool setTrait(Property p, Operation op) override {
    if (!inTable(p)) return false;
    m_ops[p] = op;
    return true;
  }
  bool setTrait(Property p, const ZaGiVariant* value, Operation op) override {
    // The order matters: the range test guards the table index, and the null test comes before the
    // type is read. An integer variant offered to a double property is refused, not converted, and
    // leaves value and operation untouched.
    if (!inTable(p) || !value || value->type() != propertyType(p)) return false;
    ZaGiVariant::copyDataFrom(*m_values[p], *value);
    m_ops[p] = op;
    return true;
  }
  // Hands out a copy, so editing the result does not alter the style. For a property outside the
  // table the result is a newly created variant, and *op is not written.
  ZaSmartPtr<ZaGiVariant> trait(Property p, Operation* op = nullptr) const override {
    if (!inTable(p)) return ZaRxObjectImpl<ZaGiVariant>::createObject();
    if (op) *op = m_ops[p];
    ZaSmartPtr<ZaGiVariant> copy = ZaRxObjectImpl<ZaGiVariant>::createObject();
    ZaGiVariant::copyDataFrom(*copy, *m_values[p]);
    return copy;
  }
  Operation operation(Property p) const override {
    return inTable(p) ? m_ops[p] : ZaGiVisualStyleOperations::kInvalidOperation;
  }
  void addRef() override {}
  void release() override {}

  static constexpr int kCount = ZaGiVisualStyleProperties::kPropertyCount;
  // Public because StoreView reads it without being a friend or a base of this class.
  ZaSmartPtr<ZaGiVariant> m_values[kCount];

 private:
  // Valid numbers run from 0 to kCount - 1; kCount itself is refused.
  static bool inTable(Property p) { return p >= 0 && p < kCount; }
  Operation m_ops[kCount] = {};
  Type m_type = kCustom;
  ZaStaticRxObject<FaceView> m_face{this};
  ZaStaticRxObject<EdgeView> m_edge{this};
  ZaStaticRxObject<DisplayView> m_display{this};
};

inline const ZaGiVariant& StoreView::v(int p) const { return *m_owner->m_values[p]; }
inline ZaGiVariant& StoreView::v(int p) { return *m_owner->m_values[p]; }

}  // namespace gi_style_test
