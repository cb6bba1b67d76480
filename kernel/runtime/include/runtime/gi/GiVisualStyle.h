// Visual styles: how a view lights and colours faces, which edges it draws
// and how, and what the display shows. Every setting is also reachable as a
// numbered property holding a ZaGiVariant with an operation; the built-in
// style kinds are configured through the same interface.
#pragma once

#include <cstdint>

#include "runtime/gi/GiSubEntityTraits.h"
#include "runtime/gi/GiVariant.h"
#include "runtime/rx/RxClass.h"
#include "runtime/color/ZaCmColorBase.h"
#include "runtime/color/ZaCmEntityColor.h"
#include "runtime/text/ZaString.h"

/// The 58 numbered properties of a visual style.
namespace ZaGiVisualStyleProperties {
enum Property : std::int32_t {
  kInvalidProperty = -1,
  kFaceLightingModel = 0,
  kFaceLightingQuality,
  kFaceColorMode,
  kFaceModifiers,
  kFaceOpacity,
  kFaceSpecular,
  kFaceMonoColor,
  kEdgeModel,
  kEdgeStyles,
  kEdgeIntersectionColor,
  kEdgeObscuredColor,
  kEdgeObscuredLinetype,
  kEdgeIntersectionLinetype,
  kEdgeCreaseAngle,
  kEdgeModifiers,
  kEdgeColor,
  kEdgeOpacity,
  kEdgeWidth,
  kEdgeOverhang,
  kEdgeJitterAmount,
  kEdgeSilhouetteColor,
  kEdgeSilhouetteWidth,
  kEdgeHaloGap,
  kEdgeIsolines,
  kEdgeHidePrecision,
  kDisplayStyleSettings,
  kDisplayBrightness,
  kDisplayShadowType,
  kPost2010Prop28,
  kPost2010Prop29,
  kPost2010Prop30,
  kPost2010Prop31,
  kPost2010Prop32,
  kPost2010Prop33,
  kPost2010Prop34,
  kPost2010Prop35,
  kPost2010Prop36,
  kPost2010Prop37,
  kPost2010Prop38,
  kPost2010Prop39,
  kPost2010Prop40,
  kPost2010Prop41,
  kPost2010Prop42,
  kPost2010Prop43,
  kPost2010Prop44,
  kPost2010Prop45,
  kPost2010Prop46,
  kPost2010Prop47,
  kPost2010Prop48,
  kPost2010Prop49,
  kPost2010Prop50,
  kPost2010Prop51,
  kPost2010Prop52,
  kEdgeWiggleAmount,
  kPost2010Prop54,
  kPost2010Prop55,
  kPost2010Prop56,
  kPost2010Prop57,
  kPropertyCount
};
enum FaceColorMode : std::int32_t {
  kNoColorMode = 0, kObjectColor = 1, kBackgroundColor = 2, kMono = 3, kTint = 4, kDesaturate = 5
};
enum EdgeModel : std::int32_t { kNoEdges = 0, kIsolines = 1, kFacetEdges = 2 };
}  // namespace ZaGiVisualStyleProperties

/// What a style does with a property.
namespace ZaGiVisualStyleOperations {
enum Operation : std::int32_t { kInvalidOperation = -1, kInherit = 0, kSet = 1, kDisable = 2 };
}

/// How faces are lit and coloured. Setters that take `enable` also turn the
/// governing modifier bit on when it is true and leave the bits otherwise.
class ZaGiFaceStyle : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGiFaceStyle);

  enum LightingModel : std::int32_t {};
  enum LightingQuality : std::int32_t {};
  using FaceColorMode = ZaGiVisualStyleProperties::FaceColorMode;
  enum FaceModifier : std::uint32_t { kNoFaceModifiers = 0, kOpacity = 1, kSpecular = 2 };

  virtual void setLightingModel(LightingModel model) = 0;
  virtual LightingModel lightingModel() const = 0;
  virtual void setLightingQuality(LightingQuality quality) = 0;
  virtual LightingQuality lightingQuality() const = 0;
  virtual void setFaceColorMode(FaceColorMode mode) = 0;
  virtual FaceColorMode faceColorMode() const = 0;
  virtual void setFaceModifiers(unsigned long modifiers) = 0;
  virtual void setFaceModifierFlag(FaceModifier flag, bool on) = 0;
  virtual unsigned long faceModifiers() const = 0;
  virtual bool isFaceModifierFlagSet(FaceModifier flag) const = 0;
  virtual void setOpacityLevel(double level, bool enable) = 0;
  virtual double opacityLevel() const = 0;
  virtual void setSpecularAmount(double amount, bool enable) = 0;
  virtual double specularAmount() const = 0;
  virtual void setMonoColor(const ZaCmEntityColor& color, bool enable) = 0;
  virtual const ZaCmEntityColor& monoColor() const = 0;
  virtual ZaCmEntityColor& monoColor() = 0;

  /// Copies every setting; the modifiers last, so they end up exactly the other's.
  void set(const ZaGiFaceStyle& other);
  ZaGiFaceStyle& operator=(const ZaGiFaceStyle& other) {
    set(other);
    return *this;
  }
  bool operator==(const ZaGiFaceStyle& other) const;
};

/// Which edges are drawn and how.
class ZaGiEdgeStyle : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGiEdgeStyle);

  using EdgeModel = ZaGiVisualStyleProperties::EdgeModel;
  enum EdgeStyle : std::uint32_t { kNoEdgeStyle = 0, kSilhouette = 2, kObscured = 4, kIntersection = 8 };
  enum EdgeModifier : std::uint32_t {
    kNoEdgeModifiers = 0, kEdgeOverhang = 1, kEdgeJitter = 2, kEdgeWidth = 4, kEdgeColor = 8,
    kEdgeHaloGap = 16, kEdgeOpacity = 128, kEdgeWiggle = 256
  };
  enum LineType : std::int32_t {};
  enum JitterAmount : std::int32_t {};
  enum WiggleAmount : std::int32_t {};
  enum EdgeStyleApply : std::int32_t {};

  virtual void setEdgeModel(EdgeModel model) = 0;
  virtual EdgeModel edgeModel() const = 0;
  virtual void setEdgeStyles(unsigned long styles) = 0;
  virtual void setEdgeStyleFlag(EdgeStyle flag, bool on) = 0;
  virtual unsigned long edgeStyles() const = 0;
  virtual bool isEdgeStyleFlagSet(EdgeStyle flag) const = 0;
  virtual void setIntersectionColor(const ZaCmEntityColor& color) = 0;
  virtual const ZaCmEntityColor& intersectionColor() const = 0;
  virtual ZaCmEntityColor& intersectionColor() = 0;
  virtual void setObscuredColor(const ZaCmEntityColor& color) = 0;
  virtual const ZaCmEntityColor& obscuredColor() const = 0;
  virtual ZaCmEntityColor& obscuredColor() = 0;
  virtual void setObscuredLinetype(LineType type) = 0;
  virtual LineType obscuredLinetype() const = 0;
  virtual void setIntersectionLinetype(LineType type) = 0;
  virtual LineType intersectionLinetype() const = 0;
  virtual void setCreaseAngle(double angle) = 0;
  virtual double creaseAngle() const = 0;
  virtual void setEdgeModifiers(unsigned long modifiers) = 0;
  virtual void setEdgeModifierFlag(EdgeModifier flag, bool on) = 0;
  virtual unsigned long edgeModifiers() const = 0;
  virtual bool isEdgeModifierFlagSet(EdgeModifier flag) const = 0;
  virtual void setEdgeColor(const ZaCmEntityColor& color, bool enable) = 0;
  virtual const ZaCmEntityColor& edgeColor() const = 0;
  virtual ZaCmEntityColor& edgeColor() = 0;
  virtual void setOpacityLevel(double level, bool enable) = 0;
  virtual double opacityLevel() const = 0;
  virtual void setEdgeWidth(int width, bool enable) = 0;
  virtual int edgeWidth() const = 0;
  virtual void setOverhangAmount(int amount, bool enable) = 0;
  virtual int overhangAmount() const = 0;
  virtual void setJitterAmount(JitterAmount amount, bool enable) = 0;
  virtual JitterAmount jitterAmount() const = 0;
  virtual void setWiggleAmount(WiggleAmount amount, bool enable) = 0;
  virtual WiggleAmount wiggleAmount() const = 0;
  virtual void setSilhouetteColor(const ZaCmEntityColor& color) = 0;
  virtual const ZaCmEntityColor& silhouetteColor() const = 0;
  virtual ZaCmEntityColor& silhouetteColor() = 0;
  virtual void setSilhouetteWidth(short width) = 0;
  virtual short silhouetteWidth() const = 0;
  virtual void setHaloGap(int gap, bool enable) = 0;
  virtual int haloGap() const = 0;
  virtual void setIsolines(unsigned short isolines) = 0;
  virtual unsigned short isolines() const = 0;
  virtual void setHidePrecision(bool on) = 0;
  virtual bool hidePrecision() const = 0;
  virtual void setEdgeStyleApply(EdgeStyleApply apply) = 0;
  virtual EdgeStyleApply edgeStyleApply() const = 0;

  /// Copies every setting; the modifiers last.
  void set(const ZaGiEdgeStyle& other);
  ZaGiEdgeStyle& operator=(const ZaGiEdgeStyle& other) {
    set(other);
    return *this;
  }
  bool operator==(const ZaGiEdgeStyle& other) const;
};

/// What the display shows: backgrounds, materials and textures, brightness,
/// shadows.
class ZaGiDisplayStyle : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGiDisplayStyle);

  enum DisplaySettings : std::uint32_t {
    kNoDisplaySettings = 0, kBackgrounds = 1, kMaterials = 4, kTextures = 8
  };
  enum ShadowType : std::int32_t {};

  virtual void setDisplaySettings(unsigned long settings) = 0;
  virtual void setDisplaySettingsFlag(DisplaySettings flag, bool on) = 0;
  virtual unsigned long displaySettings() const = 0;
  virtual bool isDisplaySettingsFlagSet(DisplaySettings flag) const = 0;
  virtual void setBrightness(double value) = 0;
  virtual double brightness() const = 0;
  virtual void setShadowType(ShadowType type) = 0;
  virtual ShadowType shadowType() const = 0;

  void set(const ZaGiDisplayStyle& other);
  ZaGiDisplayStyle& operator=(const ZaGiDisplayStyle& other) {
    set(other);
    return *this;
  }
  bool operator==(const ZaGiDisplayStyle& other) const;
};

/// A visual style: its face, edge and display styles, its kind, and the 58
/// properties with their operations.
///
/// Implementations store one value and one operation per property and must
/// refuse (return false, change nothing) a property outside 0 to 57, a null
/// value, or a value whose type code is not `propertyType` of the property.
/// Their `setType` runs `configureForType` and then stores the type. An
/// implementation that overrides the primitive `setTrait` keeps the typed
/// overloads visible with `using ZaGiVisualStyle::setTrait;`.
class ZaGiVisualStyle : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGiVisualStyle);

  using Property = ZaGiVisualStyleProperties::Property;
  using Operation = ZaGiVisualStyleOperations::Operation;

  enum Type : std::int32_t {
    kFlat = 0, kFlatWithEdges, kGouraud, kGouraudWithEdges, k2DWireframe, k3DWireframe, kHidden,
    kBasic, kRealistic, kConceptual, kCustom, kDim, kBrighten, kThicken, kLinePattern,
    kFacePattern, kColorChange, kFaceOnly, kEdgeOnly, kDisplayOnly, kJitterOff, kOverhangOff,
    kEdgeColorOff, kShadesOfGray, kSketchy, kXRay, kShadedWithEdges, kShaded, kByViewport,
    kByLayer, kByBlock, kEmptyStyle
  };

  virtual ZaGiFaceStyle& faceStyle() = 0;
  virtual ZaGiEdgeStyle& edgeStyle() = 0;
  virtual ZaGiDisplayStyle& displayStyle() = 0;
  virtual const ZaGiFaceStyle& faceStyle() const = 0;
  virtual const ZaGiEdgeStyle& edgeStyle() const = 0;
  virtual const ZaGiDisplayStyle& displayStyle() const = 0;
  virtual void setFaceStyle(const ZaGiFaceStyle& style) = 0;
  virtual void setEdgeStyle(const ZaGiEdgeStyle& style) = 0;
  virtual void setDisplayStyle(const ZaGiDisplayStyle& style) = 0;
  /// Configures for `type`, then stores it; false (type kept) when the
  /// configuration throws a ZaError.
  virtual bool setType(Type type) = 0;
  virtual Type type() const = 0;
  /// Changes only the operation; false outside the table.
  virtual bool setTrait(Property prop, Operation op) = 0;
  /// The primitive setter; see the class comment for what it refuses.
  virtual bool setTrait(Property prop, const ZaGiVariant* value, Operation op) = 0;
  // Typed setters: each builds a temporary variant and calls the primitive.
  virtual bool setTrait(Property prop, int value, Operation op = ZaGiVisualStyleOperations::kSet);
  virtual bool setTrait(Property prop, bool value, Operation op = ZaGiVisualStyleOperations::kSet);
  virtual bool setTrait(Property prop, double value, Operation op = ZaGiVisualStyleOperations::kSet);
  /// Components above 1 become 255, below 0 become 0, else c x 255 rounded
  /// half up; stored as a colour by colour.
  virtual bool setTrait(Property prop, double red, double green, double blue,
                        Operation op = ZaGiVisualStyleOperations::kSet);
  /// The base's whole packed colour, as a colour.
  virtual bool setTrait(Property prop, const ZaCmColorBase& color,
                        Operation op = ZaGiVisualStyleOperations::kSet);
  virtual bool setTrait(Property prop, const ZaCmEntityColor& color,
                        Operation op = ZaGiVisualStyleOperations::kSet);
  virtual bool setTrait(Property prop, const ZaString& value,
                        Operation op = ZaGiVisualStyleOperations::kSet);
  /// A text is a string, never the bool a pointer would otherwise become.
  bool setTrait(Property prop, const wchar_t* value, Operation op = ZaGiVisualStyleOperations::kSet) {
    return setTrait(prop, ZaString(value), op);
  }
  /// The value (type 0 outside the table) and, when `op` is set, its operation.
  virtual ZaSmartPtr<ZaGiVariant> trait(Property prop, Operation* op = nullptr) const = 0;
  /// kInvalidOperation outside the table.
  virtual Operation operation(Property prop) const = 0;
  /// Sets or clears bits of the integer properties 3, 8, 14, 25 and 27,
  /// keeping the operation; false for any other property. Throws as
  /// propertyType does.
  virtual bool setTraitFlag(Property prop, std::uint32_t flags, bool on);
  /// Whether the property shares a bit with `flags`; false for the others.
  virtual bool traitFlag(Property prop, std::uint32_t flags) const;

  /// The variant type code of a property; throws ZaError(eInvalidInput)
  /// outside 0 to 57.
  static ZaGiVariant::VariantType propertyType(Property prop);

  /// Copies the other's type, then every value with its operation.
  ZaGiVisualStyle& operator=(const ZaGiVisualStyle& other);
  /// Same type, then equivalent values and equal operations throughout.
  bool operator==(const ZaGiVisualStyle& other) const;
  bool operator!=(const ZaGiVisualStyle& other) const { return !(*this == other); }

  // Built-in configurations. Each works only through the virtual interface.
  /// Calls the configuration of `type`; kCustom changes nothing; the three
  /// by-object kinds share configureForByViewport. Does not set the type.
  void configureForType(Type type);
  void configureForInit();
  /// The properties the style objects do not expose (28 to 52, 55 to 57),
  /// then operation kSet for properties 0 to 27.
  void configureForAc27(bool flag);
  void configureForFlat();
  void configureForFlatWithEdges();
  void configureForGouraud();
  void configureForGouraudWithEdges();
  void configureForBasic();
  void configureFor2DWireframe();
  void configureFor3DWireframe();
  void configureForHidden();
  void configureForRealistic();
  void configureForConceptual();
  void configureForDim();
  void configureForBrighten();
  void configureForThicken();
  void configureForLinePattern();
  void configureForFacePattern();
  void configureForColorChange();
  void configureForFaceOnly();
  void configureForEdgeOnly();
  void configureForDisplayOnly();
  void configureForJitterOff();
  void configureForOverhangOff();
  void configureForEdgeColorOff();
  void configureForShadesOfGray();
  void configureForSketchy();
  void configureForXRay();
  void configureForShadedWithEdges();
  void configureForShaded();
  void configureForByViewport();
  void configureForByLayer();
  void configureForByBlock();
  void configureForEmptyStyle();

 protected:
  ZaGiVisualStyle() = default;
  ZaGiVisualStyle(const ZaGiVisualStyle&) = default;

 private:
  struct Settings;
  void applySettings(const Settings& s, bool wireframe2d);
  void setAllOperations(Operation op);
  void setOperations(int first, int last, Operation op);
};

/// The traits through which a drawable that is a visual style reports
/// itself from its attribute setting.
class ZaGiVisualStyleTraits : public ZaGiDrawableTraits {
 public:
  ZA_DECLARE_MEMBERS(ZaGiVisualStyleTraits);
  virtual void setZaGiVisualStyle(const ZaGiVisualStyle& style) = 0;
  virtual const ZaGiVisualStyle& zagiVisualStyle() const = 0;
};
