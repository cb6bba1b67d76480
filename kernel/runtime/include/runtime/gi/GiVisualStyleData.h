// A complete visual style kept as a table of typed property values with
// one operation each; face, edge and display views read and write the
// table. It is the style data of the database visual style object.
#pragma once

#include "runtime/gi/GiVisualStyle.h"
#include "runtime/rx/ZaError.h"

// Keeps a visual style as a table of variants indexed by property number, plus a parallel array of
// operations. The face, edge and display views hold no copies of table values: each typed getter
// or setter turns into a read or write of a fixed index in the owning container, so a change made
// through a view shows at once in value(). Writes through a view reach the variant alone and leave
// the operation stored for that property as it was. The views are members of the container and
// point back to it, which ties their lifetime and address to it.
class ZaGiVisualStyleDataContainer;

/// Shared access of the three style views to the property store.
class ZaGiVisualStyleStoreView {
 public:
  explicit ZaGiVisualStyleStoreView(ZaGiVisualStyleDataContainer* owner) : m_owner(owner) {}

 protected:
  // No range check happens on this path: the index goes straight to the container's value(), so
  // callers pass only fixed property numbers that lie in the table.
  const ZaGiVariant& v(int p) const;
  ZaGiVariant& v(int p);
  int i(int p) const { return v(p).asInt(); }
  double d(int p) const { return v(p).asDouble(); }
  // Narrows to 32 bits before storing, so the variant receives an int32 whatever the width of long
  // on the platform, and asInt() reads the same type back.
  void setI(int p, long value) { v(p).set(std::int32_t(value)); }
  void setD(int p, double value) { v(p).set(value); }
  // Casts away const so that one accessor serves the colour getters and the setters. The reference
  // leads into the stored variant, so assigning through it changes the table directly, with no
  // further call to write the colour back.
  ZaCmEntityColor& c(int p) const { return const_cast<ZaCmEntityColor&>(v(p).asColor()); }
  // Reads the whole mask, changes the given bits and stores it again, leaving the others alone.
  // With 5 stored, switching bit 2 on gives 7, and switching bit 4 off then gives 3.
  void setBit(int p, std::uint32_t bit, bool on) {
    setI(p, on ? (std::uint32_t(i(p)) | bit) : (std::uint32_t(i(p)) & ~bit));
  }
  // Not owned. It is the container that has this view as a member, so it must never point to
  // another container.
  ZaGiVisualStyleDataContainer* m_owner;
};

// Covers properties 0 to 6. Property 3 is the modifier mask that the setters with an enable
// argument also touch.
class ZaGiFaceStyleDataContainer : public ZaGiFaceStyle, public ZaGiVisualStyleStoreView {
 public:
  using ZaGiVisualStyleStoreView::ZaGiVisualStyleStoreView;
  void setLightingModel(LightingModel m) override { setI(0, m); }
  LightingModel lightingModel() const override { return LightingModel(i(0)); }
  void setLightingQuality(LightingQuality q) override { setI(1, q); }
  LightingQuality lightingQuality() const override { return LightingQuality(i(1)); }
  void setFaceColorMode(FaceColorMode m) override { setI(2, m); }
  FaceColorMode faceColorMode() const override { return FaceColorMode(i(2)); }
  void setFaceModifiers(unsigned long m) override { setI(3, long(m)); }
  void setFaceModifierFlag(FaceModifier f, bool on) override { setBit(3, f, on); }
  // The cast to unsigned comes before widening to unsigned long. Without it, a mask with bit 31
  // set would be sign-extended where long has 64 bits, turning 0x80000000 into 0xFFFFFFFF80000000.
  unsigned long faceModifiers() const override { return unsigned(i(3)); }
  // True as soon as one bit of f is set, so a value combining several bits does not test that all
  // of them are present.
  bool isFaceModifierFlagSet(FaceModifier f) const override { return (i(3) & int(f)) != 0; }
  // Passing true for enable switches the modifier bit on, but false leaves it as it was. After a
  // call with true, a later call with false stores the new level and the bit stays set; clearing
  // it takes setFaceModifierFlag.
  void setOpacityLevel(double l, bool enable) override { setD(4, l), enable ? setBit(3, kOpacity, true) : void(); }
  double opacityLevel() const override { return d(4); }
  void setSpecularAmount(double a, bool enable) override { setD(5, a), enable ? setBit(3, kSpecular, true) : void(); }
  double specularAmount() const override { return d(5); }
  // Stores the colour only: the bool changes nothing here, and the face colour mode in property 2
  // has to be set separately.
  void setMonoColor(const ZaCmEntityColor& col, bool) override { c(6) = col; }
  const ZaCmEntityColor& monoColor() const override { return c(6); }
  ZaCmEntityColor& monoColor() override { return c(6); }
  // Counting does nothing because the view is a member of the container and is destroyed with it,
  // whatever references callers hold.
  void addRef() override {}
  void release() override {}
};

// Covers properties 7 to 24 and also 53. Two masks live here: property 8 for edge styles and
// property 14 for the modifiers that the enable arguments switch on.
class ZaGiEdgeStyleDataContainer : public ZaGiEdgeStyle, public ZaGiVisualStyleStoreView {
 public:
  using ZaGiVisualStyleStoreView::ZaGiVisualStyleStoreView;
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
  // The amount sits at index 53, away from the other edge properties, while its enabling bit
  // shares the mask in property 14.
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
  unsigned short isolines() const override { return (unsigned short)(i(23)); }
  // Stores a bool rather than going through setI, so the variant matches the asBoolean() read in
  // the getter.
  void setHidePrecision(bool on) override { v(24).set(on); }
  bool hidePrecision() const override { return v(24).asBoolean(); }
  // Kept in the view itself, not in the table, so no property index reaches it through value().
  void setEdgeStyleApply(EdgeStyleApply a) override { edgeApply = a; }
  EdgeStyleApply edgeStyleApply() const override { return edgeApply; }
  void addRef() override {}
  void release() override {}
  EdgeStyleApply edgeApply{};
};

// Covers properties 25 to 27, with the settings mask in 25.
class ZaGiDisplayStyleDataContainer : public ZaGiDisplayStyle, public ZaGiVisualStyleStoreView {
 public:
  using ZaGiVisualStyleStoreView::ZaGiVisualStyleStoreView;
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

/// The container: one value of the property's type and one operation per
/// property, starting at the property defaults (operation kSet, but
/// kInherit for properties 51 and 52) and type kCustom. Not counted.
class ZaGiVisualStyleDataContainer : public ZaGiVisualStyle {
 public:
  using ZaGiVisualStyle::operator=;
  using ZaGiVisualStyle::setTrait;
  // The views use fixed indices up to 53, so this has to be at least 54.
  static constexpr int kCount = ZaGiVisualStyleProperties::kPropertyCount;

  ZaGiVisualStyleDataContainer();
  // A memberwise copy would leave the new views pointing at the source container and both tables
  // sharing the same variants.
  ZaGiVisualStyleDataContainer(const ZaGiVisualStyleDataContainer&) = delete;
  // Hands over to the base class assignment instead of copying members, which keeps each view's
  // owner pointer on its own container.
  ZaGiVisualStyleDataContainer& operator=(const ZaGiVisualStyleDataContainer& other) {
    ZaGiVisualStyle::operator=(other);
    return *this;
  }

  ZaGiFaceStyle& faceStyle() override { return m_face; }
  ZaGiEdgeStyle& edgeStyle() override { return m_edge; }
  ZaGiDisplayStyle& displayStyle() override { return m_display; }
  const ZaGiFaceStyle& faceStyle() const override { return m_face; }
  const ZaGiEdgeStyle& edgeStyle() const override { return m_edge; }
  const ZaGiDisplayStyle& displayStyle() const override { return m_display; }
  // Sets the existing view from s rather than replacing it, so references handed out earlier by
  // faceStyle() stay valid.
  void setFaceStyle(const ZaGiFaceStyle& s) override { m_face.set(s); }
  void setEdgeStyle(const ZaGiEdgeStyle& s) override { m_edge.set(s); }
  void setDisplayStyle(const ZaGiDisplayStyle& s) override { m_display.set(s); }
  bool setType(Type t) override;
  Type type() const override { return m_type; }
  /// Stores the type without configuring the properties (file reads).
  void storeType(Type t) { m_type = t; }
  bool setTrait(Property p, Operation op) override;
  bool setTrait(Property p, const ZaGiVariant* value, Operation op) override;
  ZaSmartPtr<ZaGiVariant> trait(Property p, Operation* op = nullptr) const override;
  Operation operation(Property p) const override;
  void addRef() override {}
  void release() override {}

  /// The stored value of a valid property.
  const ZaGiVariant& value(int p) const { return *m_values[p]; }
  ZaGiVariant& value(int p) { return *m_values[p]; }

 private:
  // Accepts 0 to kCount - 1; negative values and kCount itself are refused.
  static bool inTable(Property p) { return p >= 0 && p < kCount; }
  // The views are built before m_values, as members are initialised in declaration order. That
  // works because their constructor only stores the pointer; it must not read the table.
  ZaGiFaceStyleDataContainer m_face{this};
  ZaGiEdgeStyleDataContainer m_edge{this};
  ZaGiDisplayStyleDataContainer m_display{this};
  Type m_type = kCustom;
  ZaSmartPtr<ZaGiVariant> m_values[kCount];
  // Matches m_values index by index. The braces zero every entry before the constructor body runs.
  Operation m_ops[kCount] = {};
};

// Defined down here because calling value() needs the complete container type, which is only
// declared where the view class stands.
inline const ZaGiVariant& ZaGiVisualStyleStoreView::v(int p) const { return m_owner->value(p); }
inline ZaGiVariant& ZaGiVisualStyleStoreView::v(int p) { return m_owner->value(p); }
