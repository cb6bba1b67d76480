// The traits interfaces through which materials, layers, linetypes, text
// styles, lights, viewports, render environments, render settings and
// backgrounds hand their attributes to the pipeline. A drawable's
// setAttributes asks the traits object it is given by queryX for the
// interface it knows; a null answer means the attributes are not taken.
// These are pure interfaces: the materials, lights, visual-style and
// graphics-cache libraries implement them.
#pragma once

#include "runtime/gi/GiSubEntityTraits.h"
#include "runtime/base/ZaArray.h"
#include "runtime/text/ZaString.h"

// Declares a family of abstract attribute sinks: a drawable pushes values in through the setters
// and the pipeline reads them back through the matching const getters. The methods written here
// have no bodies and the classes no data members, so defaults, range checks and storage fall to
// the implementing classes. Three local macros, undefined again at the end, write many of the
// setter and getter pairs; they differ in whether the value travels by copy, by reference or into
// an output. Lights and render settings form small hierarchies, so shared attributes sit in a base
// interface and each kind adds its own.
class ZaGiTextStyle;
class ZaGiMaterialColor;
class ZaGiMaterialMap;
class ZaGiMaterialTexture;
class ZaGiShadowParameters;
// Returned by value from the light interfaces although it is only declared here. That is legal for
// a declaration, but any file that calls or implements such a getter must include the full
// definition.
class ZaGiLightAttenuation;
class ZaGiSkyParameters;
class ZaGiColorRGB;
// Appears only as the element type of a ZaArray reference, which does not require the complete
// type at this point.
class ZaGiLinetypeDash;
class ZaGiToneOperatorParameters;
class ZaGiVariant;
class ZaStreamBuf;

// Enumerations of the rendering libraries. Their enumerators are defined by
// the libraries that implement these interfaces; the underlying type is
// fixed here so that both declarations agree.
enum ZaGiMrFilter_ : std::int32_t;
// Because the underlying type is given, an enumeration declared this way is already complete and 4
// bytes wide, so the methods below can take and return it by value before its enumerators are
// known. A definition that names another underlying type does not compile where both are visible.
enum ZaGiMrShadowMode_ : std::int32_t;
enum ZaGiMrDiagnosticMode_ : std::int32_t;
enum ZaGiMrDiagnosticGridMode_ : std::int32_t;
enum ZaGiMrDiagnosticPhotonMode_ : std::int32_t;
enum ZaGiMrDiagnosticBSPMode_ : std::int32_t;
enum ZaGiMrTileOrder_ : std::int32_t;
enum ZaGiMrExposureType_ : std::int32_t;
enum ZaGiMrFinalGatheringMode_ : std::int32_t;
enum ZaGiMrExportMIMode_ : std::int32_t;
enum ZaGiQuitCondition_ : std::int32_t;
enum ZaGiLightingMode_ : std::int32_t;
enum ZaGiFilterType_ : std::int32_t;

// A pair of abstract accessors: `setter` takes the value, `getter` returns it.
#define ZA_GI_TRAIT(Type, setter, getter) \
  virtual void setter(Type value) = 0;    \
  virtual Type getter() const = 0
// The same for values passed by reference.
#define ZA_GI_TRAIT_REF(Type, setter, getter) \
  virtual void setter(const Type& value) = 0; \
  virtual Type getter() const = 0
// The same with the getter writing to an output.
#define ZA_GI_TRAIT_OUT(Type, setter, getter) \
  virtual void setter(const Type& value) = 0; \
  virtual void getter(Type& value) const = 0

/// Material attributes.
class ZaGiMaterialTraits : public ZaGiDrawableTraits {
 public:
  ZA_DECLARE_MEMBERS(ZaGiMaterialTraits);

  // The nested enumerations are declared without enumerators. Their definitions have to be
  // qualified with the class name and repeat std::int32_t, and the enumerators then belong to the
  // scope of this class.
  enum IlluminationModel : std::int32_t;
  // An unscoped enumeration: joining two values with | gives an integer, which does not convert
  // back by itself. A combined value such as 1 | 2 = 3 needs a cast to ChannelFlags before it goes
  // to setChannelFlags.
  enum ChannelFlags : std::int32_t;
  enum Mode : std::int32_t;
  enum LuminanceMode : std::int32_t;
  enum NormalMapMethod : std::int32_t;
  enum GlobalIlluminationMode : std::int32_t;
  enum FinalGatherMode : std::int32_t;
  enum DiffuseColorMode : std::int32_t;
  enum ReflectionMethod : std::int32_t;

  virtual void ambient(ZaGiMaterialColor& color) const = 0;
  // Colour and map are read in one call into objects the caller supplies, mirroring setDiffuse,
  // which takes both at once. A caller that wants to change only the map reads the pair first and
  // passes the colour back with the new map.
  virtual void diffuse(ZaGiMaterialColor& color, ZaGiMaterialMap& map) const = 0;
  virtual void specular(ZaGiMaterialColor& color, ZaGiMaterialMap& map, double& gloss) const = 0;
  virtual void reflection(ZaGiMaterialMap& map) const = 0;
  virtual void opacity(double& percentage, ZaGiMaterialMap& map) const = 0;
  virtual void bump(ZaGiMaterialMap& map) const = 0;
  virtual void refraction(double& index, ZaGiMaterialMap& map) const = 0;
  virtual double translucence() const = 0;
  virtual double selfIllumination() const = 0;
  virtual double reflectivity() const = 0;
  virtual IlluminationModel illuminationModel() const = 0;
  virtual ChannelFlags channelFlags() const = 0;
  virtual Mode mode() const = 0;
  virtual void setAmbient(const ZaGiMaterialColor& color) = 0;
  virtual void setDiffuse(const ZaGiMaterialColor& color, const ZaGiMaterialMap& map) = 0;
  virtual void setSpecular(const ZaGiMaterialColor& color, const ZaGiMaterialMap& map, double gloss) = 0;
  virtual void setReflection(const ZaGiMaterialMap& map) = 0;
  virtual void setOpacity(double percentage, const ZaGiMaterialMap& map) = 0;
  virtual void setBump(const ZaGiMaterialMap& map) = 0;
  virtual void setRefraction(double index, const ZaGiMaterialMap& map) = 0;
  virtual void setTranslucence(double value) = 0;
  virtual void setSelfIllumination(double value) = 0;
  virtual void setReflectivity(double value) = 0;
  virtual void setIlluminationModel(IlluminationModel model) = 0;
  virtual void setChannelFlags(ChannelFlags flags) = 0;
  virtual void setMode(Mode value) = 0;
  // The macro line stands for two pure virtuals, here setColorBleedScale(double value) and
  // colorBleedScale() const returning double. An implementing class has to override both, or it
  // stays abstract.
  ZA_GI_TRAIT(double, setColorBleedScale, colorBleedScale);
  ZA_GI_TRAIT(double, setIndirectBumpScale, indirectBumpScale);
  ZA_GI_TRAIT(double, setReflectanceScale, reflectanceScale);
  ZA_GI_TRAIT(double, setTransmittanceScale, transmittanceScale);
  ZA_GI_TRAIT(bool, setTwoSided, twoSided);
  ZA_GI_TRAIT(LuminanceMode, setLuminanceMode, luminanceMode);
  ZA_GI_TRAIT(double, setLuminance, luminance);
  // Map, method and strength are set together, and the getter writes them in the same order. The
  // method is passed by value in the setter and by reference in the getter, as its enumeration is
  // a plain 4-byte value.
  virtual void setNormalMap(const ZaGiMaterialMap& map, NormalMapMethod method, double strength) = 0;
  virtual void normalMap(ZaGiMaterialMap& map, NormalMapMethod& method, double& strength) const = 0;
  ZA_GI_TRAIT(GlobalIlluminationMode, setGlobalIllumination, globalIllumination);
  ZA_GI_TRAIT(FinalGatherMode, setFinalGather, finalGather);
  virtual void setEmission(const ZaGiMaterialColor& color, const ZaGiMaterialMap& map) = 0;
  virtual void emission(ZaGiMaterialColor& color, ZaGiMaterialMap& map) const = 0;
  // Expands to setTint(const ZaGiMaterialColor& value) and tint(ZaGiMaterialColor& value) const.
  // The getter returns nothing, so the caller needs an existing colour object to receive the
  // result.
  ZA_GI_TRAIT_OUT(ZaGiMaterialColor, setTint, tint);
  ZA_GI_TRAIT_OUT(ZaGiMaterialColor, setShadingAmbient, shadingAmbient);
  ZA_GI_TRAIT_OUT(ZaGiMaterialColor, setShadingDiffuse, shadingDiffuse);
  ZA_GI_TRAIT_OUT(ZaGiMaterialColor, setShadingSpecular, shadingSpecular);
  // Written out by hand because no macro has this mix: the setter takes the number by value, while
  // the getter writes it to an output instead of returning it.
  virtual void setShadingOpacity(double value) = 0;
  virtual void shadingOpacity(double& value) const = 0;
  ZA_GI_TRAIT(DiffuseColorMode, setDiffuseColorMode, diffuseColorMode);
  virtual void setShadowsOpacityEffect(double value1, double value2) = 0;
  virtual void shadowsOpacityEffect(double& value) const = 0;
  // Despite the word override in the name, this is one plain number with no separate on/off flag,
  // unlike the tolerance override of the ray-tracing settings further down.
  ZA_GI_TRAIT(double, setSpecularHighlightingOverride, specularHighlightingOverride);
  virtual void setRoughness(const ZaGiMaterialMap& map, double value) = 0;
  virtual void roughness(ZaGiMaterialMap& map, double& value) const = 0;
  ZA_GI_TRAIT_OUT(ZaGiMaterialMap, setCutouts, cutouts);
  ZA_GI_TRAIT(ReflectionMethod, setReflectionMethod, reflectionMethod);
};

/// Layer attributes.
class ZaGiLayerTraits : public ZaGiDrawableTraits {
 public:
  ZA_DECLARE_MEMBERS(ZaGiLayerTraits);

  virtual ZaCmEntityColor color() const = 0;
  virtual ZaDb::LineWeight lineweight() const = 0;
  virtual ZaDbStub* linetype() const = 0;
  virtual ZaDb::PlotStyleNameType plotStyleNameType() const = 0;
  virtual ZaDbStub* plotStyleNameId() const = 0;
  virtual ZaDbStub* materialId() const = 0;
  virtual ZaCmTransparency transparency() const = 0;
  virtual void setColor(const ZaCmEntityColor& color) = 0;
  virtual void setLineweight(ZaDb::LineWeight lineweight) = 0;
  virtual void setLinetype(ZaDbStub* linetypeId) = 0;
  // The id may be left out for plot style types that need none. The default argument belongs to
  // this declaration: a call through a derived type whose override does not repeat it must pass
  // the id explicitly.
  virtual void setPlotStyleName(ZaDb::PlotStyleNameType type, ZaDbStub* id = nullptr) = 0;
  virtual void setMaterial(ZaDbStub* materialId) = 0;
  virtual void setTransparency(const ZaCmTransparency& transparency) = 0;
};

/// Linetype attributes.
class ZaGiLinetypeTraits : public ZaGiDrawableTraits {
 public:
  ZA_DECLARE_MEMBERS(ZaGiLinetypeTraits);

  virtual double patternLength() const = 0;
  // The dashes go into an array owned by the caller. Pattern length and scale are separate values
  // with their own accessors, so a reader that needs the whole linetype makes three calls.
  virtual void dashes(ZaArray<ZaGiLinetypeDash>& dashes) const = 0;
  virtual double scale() const = 0;
  // Takes the dashes alone; the length passes through setPatternLength. For dashes of lengths 2, 1
  // and 1, for example, a drawable hands over the total of 4 itself, since this interface does not
  // define any derivation of one from the other.
  virtual void setDashes(const ZaArray<ZaGiLinetypeDash>& dashes) = 0;
  virtual void setScale(double scale) = 0;
  virtual void setPatternLength(double length) = 0;
};

/// Text style attributes.
class ZaGiTextStyleTraits : public ZaGiDrawableTraits {
 public:
  ZA_DECLARE_MEMBERS(ZaGiTextStyleTraits);

  // The caller must construct the style first, and its default constructor already asks the
  // registered font services for a font and can throw ZaError_NotThatKindOfClass. One style object
  // serves one thread at a time, so readers on several threads each need their own.
  virtual void textStyle(ZaGiTextStyle& style) const = 0;
  virtual void setTextStyle(const ZaGiTextStyle& style) = 0;
};

/// Attributes shared by all lights.
class ZaGiLightTraits : public ZaGiDrawableTraits {
 public:
  ZA_DECLARE_MEMBERS(ZaGiLightTraits);

  // The only attribute common to all lights reached through this base. The per-viewport switch
  // lives in ZaGiLightTraitsVpDep, which does not derive from this class.
  virtual void setOn(bool on) = 0;
  virtual bool isOn() const = 0;
};

/// Intensity, colour and shadows of the standard lights.
class ZaGiStandardLightTraits : public ZaGiLightTraits {
 public:
  ZA_DECLARE_MEMBERS(ZaGiStandardLightTraits);

  // Separate from the physicalIntensity that the point, spot and distant lights add. The interface
  // does not link the two numbers, so a light that uses both sets both.
  ZA_GI_TRAIT(double, setIntensity, intensity);
  ZA_GI_TRAIT_REF(ZaCmEntityColor, setLightColor, lightColor);
  // The getter returns the shadow parameters by value, whereas ZaGiViewportTraits writes the same
  // type to an output. Code that serves both interfaces cannot use one calling form.
  ZA_GI_TRAIT_REF(ZaGiShadowParameters, setShadowParameters, shadowParameters);
};

/// Point lights.
class ZaGiPointLightTraits : public ZaGiStandardLightTraits {
 public:
  ZA_DECLARE_MEMBERS(ZaGiPointLightTraits);

  ZA_GI_TRAIT_REF(ZaGePoint3d, setPosition, position);
  // The getter is lightAttenuation but the setter is setAttenuation, so the names do not follow
  // the usual pairing. An override has to use these exact spellings.
  virtual ZaGiLightAttenuation lightAttenuation() const = 0;
  virtual void setAttenuation(const ZaGiLightAttenuation& attenuation) = 0;
  ZA_GI_TRAIT(double, setPhysicalIntensity, physicalIntensity);
  ZA_GI_TRAIT_REF(ZaGiColorRGB, setLampColor, lampColor);
  // The flag and the target location pass in separate calls. A reader checks the flag before
  // relying on the location, and a drawable with a target supplies both.
  ZA_GI_TRAIT(bool, setHasTarget, hasTarget);
  ZA_GI_TRAIT_REF(ZaGePoint3d, setTargetLocation, targetLocation);
  ZA_GI_TRAIT(bool, setHemisphericalDistribution, hemisphericalDistribution);
};

/// Spot lights.
class ZaGiSpotLightTraits : public ZaGiStandardLightTraits {
 public:
  ZA_DECLARE_MEMBERS(ZaGiSpotLightTraits);

  // Position, attenuation, physical intensity and lamp colour are declared again because spot
  // lights derive from the standard light and not from the point light. Code written against
  // ZaGiPointLightTraits therefore does not accept a spot light. There is also no hasTarget here:
  // the target location stands without a flag.
  ZA_GI_TRAIT_REF(ZaGePoint3d, setPosition, position);
  ZA_GI_TRAIT_REF(ZaGePoint3d, setTargetLocation, targetLocation);
  /// False when the angles are refused.
  virtual bool setHotspotAndFalloff(double hotspot, double falloff) = 0;
  // The two angles are read one at a time but set together, since setHotspotAndFalloff accepts or
  // refuses them as a pair. To change one, read the other and pass both, then check the result.
  virtual double hotspot() const = 0;
  virtual double falloff() const = 0;
  virtual ZaGiLightAttenuation lightAttenuation() const = 0;
  virtual void setAttenuation(const ZaGiLightAttenuation& attenuation) = 0;
  ZA_GI_TRAIT(double, setPhysicalIntensity, physicalIntensity);
  ZA_GI_TRAIT_REF(ZaGiColorRGB, setLampColor, lampColor);
};

/// Distant lights and the sun.
class ZaGiDistantLightTraits : public ZaGiStandardLightTraits {
 public:
  ZA_DECLARE_MEMBERS(ZaGiDistantLightTraits);

  // This interface has a direction but no position or attenuation, so code shared with point and
  // spot lights cannot ask for those here.
  ZA_GI_TRAIT_REF(ZaGeVector3d, setLightDirection, lightDirection);
  ZA_GI_TRAIT(bool, setIsSunlight, isSunlight);
  ZA_GI_TRAIT(double, setPhysicalIntensity, physicalIntensity);
  ZA_GI_TRAIT_REF(ZaGiColorRGB, setLampColor, lampColor);
  // Uses the same parameter type as ZaGiSkyBackgroundTraits, so a sun and a sky background can
  // exchange one set of values.
  ZA_GI_TRAIT_OUT(ZaGiSkyParameters, setSkyParameters, skyParameters);
};

/// Photometric web lights.
class ZaGiWebLightTraits : public ZaGiPointLightTraits {
 public:
  // Derives from the point light, so position, target, attenuation and lamp colour are inherited,
  // and code that handles point lights also accepts a web light.
  ZA_DECLARE_MEMBERS(ZaGiWebLightTraits);

  enum WebFileType : std::int32_t;
  enum WebSymmetry : std::int32_t;

  ZA_GI_TRAIT_REF(ZaString, setWebFile, webFile);
  // The photometric data can be given by file name or as a stream, through independent accessors.
  // Setting one is not declared to clear the other.
  virtual void setWebFileStream(const ZaSmartPtr<ZaStreamBuf>& stream) = 0;
  virtual ZaSmartPtr<ZaStreamBuf> webFileStream() const = 0;
  ZA_GI_TRAIT_REF(ZaGeVector3d, setWebRotation, webRotation);
  ZA_GI_TRAIT(double, setWebFlux, webFlux);
  ZA_GI_TRAIT(WebFileType, setWebFileType, webFileType);
  ZA_GI_TRAIT(WebSymmetry, setWebSymmetry, webSymmetry);
  ZA_GI_TRAIT(bool, setWebHorzAng90to270, webHorzAng90to270);
};

/// The per-viewport state of a light.
class ZaGiLightTraitsVpDep : public ZaGiDrawableTraits {
 public:
  ZA_DECLARE_MEMBERS(ZaGiLightTraitsVpDep);

  // The viewport id and object id have getters only. They identify the viewport the sink was made
  // for, so a drawable can read them to decide which state to set, but it cannot redirect the sink
  // to another viewport.
  virtual std::uint32_t viewportId() const = 0;
  virtual ZaDbStub* viewportObjectId() const = 0;
  // Has the same names as the switch of ZaGiLightTraits but is an unrelated method, as the two
  // classes share only ZaGiDrawableTraits. Code that turns a light off everywhere has to address
  // each interface.
  ZA_GI_TRAIT(bool, setOn, isOn);
  ZA_GI_TRAIT(double, setDimming, dimming);
};

/// Lighting, tone and background of a viewport.
class ZaGiViewportTraits : public ZaGiSubEntityTraits {
 public:
  // Derives from the sub-entity traits and not directly from the drawable base. A concrete
  // viewport sink must therefore also implement the pure colour, layer, linetype and other setters
  // and getters declared there.
  ZA_DECLARE_MEMBERS(ZaGiViewportTraits);

  enum DefaultLightingType : std::int32_t {
    kOneDistantLight = 0,
    kTwoDistantLights = 1,
    kBackLighting = 2,
    kUserDefinedLight = 3
  };

  virtual bool isDefaultLightingOn() const = 0;
  virtual void setDefaultLightingOn(bool on) = 0;
  virtual DefaultLightingType defaultLightingType() const = 0;
  virtual void setDefaultLightingType(DefaultLightingType type) = 0;
  // Goes with kUserDefinedLight: the type and the direction are set by separate calls, so choosing
  // that type does not supply a direction.
  virtual ZaGeVector3d userDefinedLightDirection() const = 0;
  virtual void setUserDefinedLightDirection(const ZaGeVector3d& direction) = 0;
  virtual double defaultLightingIntensity() const = 0;
  virtual void setDefaultLightingIntensity(double intensity) = 0;
  virtual ZaCmEntityColor defaultLightingColor() const = 0;
  virtual void setDefaultLightingColor(const ZaCmEntityColor& color) = 0;
  virtual void defaultLightingShadowParameters(ZaGiShadowParameters& params) const = 0;
  virtual void setDefaultLightingShadowParameters(const ZaGiShadowParameters& params) = 0;
  ZA_GI_TRAIT_REF(ZaCmEntityColor, setAmbientLightColor, ambientLightColor);
  // Contrast and brightness also exist inside ZaGiToneOperatorParameters, where they are limited
  // to 0 to 100 and 0 to 200. The setters here return void, so unlike those they cannot report a
  // refused value: there setBrightness(250) answers false and keeps the old brightness.
  ZA_GI_TRAIT(double, setContrast, contrast);
  ZA_GI_TRAIT(double, setBrightness, brightness);
  // Background, environment and render settings are passed as object ids, not as attributes. The
  // attributes of the object behind the id travel through its own traits interface, such as one of
  // the background interfaces below.
  ZA_GI_TRAIT(ZaDbStub*, setBackground, background);
  ZA_GI_TRAIT(ZaDbStub*, setRenderEnvironment, renderEnvironment);
  ZA_GI_TRAIT(ZaDbStub*, setRenderSettings, renderSettings);
  // The reference is to the base type. If a ZaGiPhotographicExposureParameters is passed, a plain
  // assignment through it copies only the tone members: the exposure (8.8 by default) and white
  // point (6500 by default) keep their old values.
  ZA_GI_TRAIT_OUT(ZaGiToneOperatorParameters, setToneOperatorParameters, toneOperatorParameters);
};

/// Fog and environment of a render.
class ZaGiRenderEnvironmentTraits : public ZaGiDrawableTraits {
 public:
  ZA_DECLARE_MEMBERS(ZaGiRenderEnvironmentTraits);

  // Here enable() is the const getter and reads the flag; only setEnable changes it.
  ZA_GI_TRAIT(bool, setEnable, enable);
  ZA_GI_TRAIT(bool, setIsBackground, isBackground);
  ZA_GI_TRAIT_REF(ZaCmEntityColor, setFogColor, fogColor);
  ZA_GI_TRAIT(double, setNearDistance, nearDistance);
  ZA_GI_TRAIT(double, setFarDistance, farDistance);
  ZA_GI_TRAIT(double, setNearPercentage, nearPercentage);
  ZA_GI_TRAIT(double, setFarPercentage, farPercentage);
  // Takes a pointer to const, while the getter returns a pointer to non-const. An implementation
  // that keeps the pointer as given cannot return it without a cast. The raw pointers do not
  // express who owns the texture, so the implementing class has to settle that.
  virtual void setEnvironmentMap(const ZaGiMaterialTexture* map) = 0;
  virtual ZaGiMaterialTexture* environmentMap() const = 0;
};

/// Render settings shared by all renderers.
class ZaGiRenderSettingsTraits : public ZaGiDrawableTraits {
 public:
  ZA_DECLARE_MEMBERS(ZaGiRenderSettingsTraits);

  ZA_GI_TRAIT(bool, setMaterialEnabled, materialEnabled);
  ZA_GI_TRAIT(bool, setTextureSampling, textureSampling);
  ZA_GI_TRAIT(bool, setBackFacesEnabled, backFacesEnabled);
  ZA_GI_TRAIT(bool, setShadowsEnabled, shadowsEnabled);
  ZA_GI_TRAIT(bool, setDiagnosticBackgroundEnabled, diagnosticBackgroundEnabled);
  ZA_GI_TRAIT(double, setModelScaleFactor, modelScaleFactor);
};

/// Settings of the mental-ray style renderer. Getters of several values
/// write to outputs.
class ZaGiMentalRayRenderSettingsTraits : public ZaGiRenderSettingsTraits {
 public:
  ZA_DECLARE_MEMBERS(ZaGiMentalRayRenderSettingsTraits);

  virtual void setSampling(int min, int max) = 0;
  virtual void sampling(int& min, int& max) const = 0;
  virtual void setSamplingFilter(ZaGiMrFilter_ filter, double width, double height) = 0;
  // The getter starts with a capital S, unlike its neighbours. An override spelled samplingFilter
  // would not match it and would leave the class abstract.
  virtual void SamplingFilter(ZaGiMrFilter_& filter, double& width, double& height) const = 0;
  virtual void setSamplingContrastColor(float r, float g, float b, float a) = 0;
  virtual void samplingContrastColor(float& r, float& g, float& b, float& a) const = 0;
  ZA_GI_TRAIT(ZaGiMrShadowMode_, setShadowMode, shadowMode);
  ZA_GI_TRAIT(bool, setShadowMapEnabled, shadowMapEnabled);
  ZA_GI_TRAIT(bool, setRayTraceEnabled, rayTraceEnabled);
  // The order is reflection, refraction, sum, the same as in setPhotonTraceDepth. All three are
  // plain int, so swapped arguments compile without complaint.
  virtual void setRayTraceDepth(int reflection, int refraction, int sum) = 0;
  virtual void rayTraceDepth(int& reflection, int& refraction, int& sum) const = 0;
  ZA_GI_TRAIT(bool, setGlobalIlluminationEnabled, globalIlluminationEnabled);
  ZA_GI_TRAIT(int, setGISampleCount, giSampleCount);
  // The radius and the flag that enables it are separate values; passing a radius does not in
  // itself turn the flag on.
  ZA_GI_TRAIT(bool, setGISampleRadiusEnabled, giSampleRadiusEnabled);
  ZA_GI_TRAIT(double, setGISampleRadius, giSampleRadius);
  ZA_GI_TRAIT(int, setGIPhotonsPerLight, giPhotonsPerLight);
  virtual void setPhotonTraceDepth(int reflection, int refraction, int sum) = 0;
  virtual void photonTraceDepth(int& reflection, int& refraction, int& sum) const = 0;
  ZA_GI_TRAIT(bool, setFinalGatheringEnabled, finalGatheringEnabled);
  ZA_GI_TRAIT(int, setFGRayCount, fgRayCount);
  // The getter is named fgSampleRadiusState, not fgRadiusState. These three flags accompany the
  // numbers of setFGSampleRadius, which carries the min and max radii but has no place for the
  // pixels flag.
  virtual void setFGRadiusState(bool min, bool max, bool pixels) = 0;
  virtual void fgSampleRadiusState(bool& min, bool& max, bool& pixels) const = 0;
  virtual void setFGSampleRadius(double min, double max) = 0;
  virtual void fgSampleRadius(double& min, double& max) const = 0;
  ZA_GI_TRAIT(double, setLightLuminanceScale, lightLuminanceScale);
  ZA_GI_TRAIT(ZaGiMrDiagnosticMode_, setDiagnosticMode, diagnosticMode);
  virtual void setDiagnosticGridMode(ZaGiMrDiagnosticGridMode_ mode, float size) = 0;
  virtual void diagnosticGridMode(ZaGiMrDiagnosticGridMode_& mode, float& size) const = 0;
  ZA_GI_TRAIT(ZaGiMrDiagnosticPhotonMode_, setDiagnosticPhotonMode, diagnosticPhotonMode);
  ZA_GI_TRAIT(ZaGiMrDiagnosticBSPMode_, setDiagnosticBSPMode, diagnosticBSPMode);
  ZA_GI_TRAIT(bool, setExportMIEnabled, exportMIEnabled);
  ZA_GI_TRAIT_REF(ZaString, setExportMIFileName, exportMIFileName);
  ZA_GI_TRAIT(int, setTileSize, tileSize);
  ZA_GI_TRAIT(ZaGiMrTileOrder_, setTileOrder, tileOrder);
  ZA_GI_TRAIT(int, setMemoryLimit, memoryLimit);
  // A float among mostly double settings, so a double passed in is narrowed. A value of 0.1 does
  // not compare equal to the double 0.1 when read back.
  ZA_GI_TRAIT(float, setEnergyMultiplier, energyMultiplier);
  // An untyped pointer: the setter's caller and the reader must agree on the real type, because
  // the compiler cannot check the cast back. The signature does not transfer or share ownership
  // either.
  ZA_GI_TRAIT(void*, setProgressMonitor, progressMonitor);
  ZA_GI_TRAIT(ZaGiMrExposureType_, setExposureType, exposureType);
  // Separate from setFinalGatheringEnabled, which takes a plain bool. Both exist side by side, so
  // a drawable that hands over the full settings sets the mode as well as the flag. The same holds
  // for setExportMIMode and setExportMIEnabled.
  ZA_GI_TRAIT(ZaGiMrFinalGatheringMode_, setFinalGatheringMode, finalGatheringMode);
  ZA_GI_TRAIT(double, setShadowSamplingMultiplier, shadowSamplingMultiplier);
  ZA_GI_TRAIT(ZaGiMrExportMIMode_, setExportMIMode, exportMIMode);
};

/// Settings of the progressive ray-tracing renderer.
class ZaGiRapidRTRenderSettingsTraits : public ZaGiRenderSettingsTraits {
 public:
  ZA_DECLARE_MEMBERS(ZaGiRapidRTRenderSettingsTraits);

  // The condition, the render level and the render time are three independent values; the
  // condition carries no limit of its own.
  ZA_GI_TRAIT(ZaGiQuitCondition_, setQuitCondition, quitCondition);
  ZA_GI_TRAIT(int, setDesiredRenderLevel, desiredRenderLevel);
  ZA_GI_TRAIT(int, setDesiredRenderTime, desiredRenderTime);
  ZA_GI_TRAIT(ZaGiLightingMode_, setLightingMode, lightingMode);
  ZA_GI_TRAIT(ZaGiFilterType_, setFilterType, filterType);
  ZA_GI_TRAIT(float, setFilterWidth, filterWidth);
  ZA_GI_TRAIT(float, setFilterHeight, filterHeight);
};

/// Settings of the physically based ray-tracing renderer.
class ZaGiPrismexRTRenderSettingsTraits : public ZaGiRenderSettingsTraits {
 public:
  ZA_DECLARE_MEMBERS(ZaGiPrismexRTRenderSettingsTraits);

  enum RendererType : std::int32_t;
  enum QualityLevel : std::int32_t;
  enum DefaultShader : std::int32_t;
  enum TextureQuality : std::int32_t;
  enum AcceleratorType : std::int32_t;
  enum SplitMethod : std::int32_t;
  enum ShadowTypeOverride : std::int32_t;

  ZA_GI_TRAIT(RendererType, setRendererType, rendererType);
  ZA_GI_TRAIT(QualityLevel, setRenderQuality, renderQuality);
  ZA_GI_TRAIT(DefaultShader, setDefaultShader, defaultShader);
  ZA_GI_TRAIT(TextureQuality, setTextureQuality, textureQuality);
  virtual void setPixelSamples(int min, int max) = 0;
  virtual void pixelSamples(int& min, int& max) const = 0;
  ZA_GI_TRAIT(std::uint32_t, setMaxBounces, maxBounces);
  ZA_GI_TRAIT(std::uint32_t, setMaxSelfReflections, maxSelfReflections);
  ZA_GI_TRAIT(std::uint32_t, setMaxSelfRefractions, maxSelfRefractions);
  // The geometry and primitive accelerators have identical parameter lists but are separate
  // settings. Passing the values to the wrong one compiles, so check the method name when copying
  // a call.
  virtual void setGeometryAccelerator(AcceleratorType type, SplitMethod method, std::uint32_t value1,
                                      std::uint32_t value2, bool flag) = 0;
  virtual void geometryAccelerator(AcceleratorType& type, SplitMethod& method, std::uint32_t& value1,
                                   std::uint32_t& value2, bool& flag) const = 0;
  virtual void setPrimitiveAccelerator(AcceleratorType type, SplitMethod method, std::uint32_t value1,
                                       std::uint32_t value2, bool flag) = 0;
  virtual void primitiveAccelerator(AcceleratorType& type, SplitMethod& method, std::uint32_t& value1,
                                    std::uint32_t& value2, bool& flag) const = 0;
  /// The getter answers whether the override is on.
  virtual void setToleranceOverride(bool on, float value1, double value2) = 0;
  // The two values differ in type, float and then double. The getter binds them by reference, so
  // the caller's variables must have exactly these types; a double for value1 does not compile.
  virtual bool toleranceOverride(float& value1, double& value2) const = 0;
  ZA_GI_TRAIT(float, setMinEnergy, minEnergy);
  virtual void setLinePrimitivesEnabled(bool on, float width) = 0;
  // Follows the same scheme as toleranceOverride: the flag is the return value and the width goes
  // to the output. Calling it only for the flag still needs a float variable.
  virtual bool linePrimitivesEnabled(float& width) const = 0;
  ZA_GI_TRAIT(std::uint32_t, setMaxCPUThreads, maxCPUThreads);
  // Tiles have a width and a height here, whereas the mental-ray style settings use a single int.
  // The tile order, by contrast, is the same enumeration in both.
  virtual void setTileSize(std::uint32_t width, std::uint32_t height) = 0;
  virtual void tileSize(std::uint32_t& width, std::uint32_t& height) const = 0;
  ZA_GI_TRAIT(ZaGiMrTileOrder_, setTileOrder, tileOrder);
  ZA_GI_TRAIT(std::uint32_t, setMaxGPUBufferSubdivisions, maxGPUBufferSubdivisions);
  virtual void setMinGPUBufferSubdivisionSize(std::uint32_t width, std::uint32_t height) = 0;
  virtual void minGPUBufferSubdivisionSize(std::uint32_t& width, std::uint32_t& height) const = 0;
  ZA_GI_TRAIT(std::uint32_t, setGPUBufferScalePercents, gpuBufferScalePercents);
  ZA_GI_TRAIT(std::uint32_t, setGPUWorkGroupSize, gpuWorkGroupSize);
  ZA_GI_TRAIT(bool, setGPUTiledRendering, gpuTiledRendering);
  ZA_GI_TRAIT(bool, setGPUForceShadowMapsInsideReflections, gpuForceShadowMapsInsideReflections);
  ZA_GI_TRAIT(std::uint32_t, setPartialRenderComponents, partialRenderComponents);
  ZA_GI_TRAIT(float, setMinimalReflectionCutoff, minimalReflectionCutoff);
  ZA_GI_TRAIT(float, setMinimalRefractionCutoff, minimalRefractionCutoff);
  ZA_GI_TRAIT(float, setMinimalLightingCutoff, minimalLightingCutoff);
  ZA_GI_TRAIT(ShadowTypeOverride, setShadowTypeOverride, shadowTypeOverride);
  // ZaGiMentalRayRenderSettingsTraits declares a method of the same name, but the shared base does
  // not. Code that holds only ZaGiRenderSettingsTraits cannot reach this switch and must ask for
  // the specific interface.
  ZA_GI_TRAIT(bool, setGlobalIlluminationEnabled, globalIlluminationEnabled);
  virtual void setGlobalIlluminationSamples(int min, int max) = 0;
  virtual void globalIlluminationSamples(int& min, int& max) const = 0;
  ZA_GI_TRAIT(float, setGlobalIlluminationRadius, globalIlluminationRadius);
  // The automatic radius has its own switch and percentage next to the fixed radius above. Each is
  // an independent value, so reading the fixed radius does not tell whether the automatic one is
  // on.
  ZA_GI_TRAIT(bool, setGlobalIlluminationAutoRadiusEnabled, globalIlluminationAutoRadiusEnabled);
  ZA_GI_TRAIT(float, setGlobalIlluminationAutoRadiusPercents, globalIlluminationAutoRadiusPercents);
  ZA_GI_TRAIT(float, setGlobalIlluminationOcclusionCoefficient, globalIlluminationOcclusionCoefficient);
  virtual void setRoughnessSamples(int min, int max) = 0;
  virtual void roughnessSamples(int& min, int& max) const = 0;
};

/// A background of one colour.
class ZaGiSolidBackgroundTraits : public ZaGiDrawableTraits {
 public:
  ZA_DECLARE_MEMBERS(ZaGiSolidBackgroundTraits);

  ZA_GI_TRAIT_REF(ZaCmEntityColor, setColorSolid, colorSolid);
};

/// A background of a three-colour gradient.
class ZaGiGradientBackgroundTraits : public ZaGiDrawableTraits {
 public:
  ZA_DECLARE_MEMBERS(ZaGiGradientBackgroundTraits);

  // The three colours are set one at a time and come back by value, so a change to a returned
  // colour has no effect until it is passed to the setter again.
  ZA_GI_TRAIT_REF(ZaCmEntityColor, setColorTop, colorTop);
  ZA_GI_TRAIT_REF(ZaCmEntityColor, setColorMiddle, colorMiddle);
  ZA_GI_TRAIT_REF(ZaCmEntityColor, setColorBottom, colorBottom);
  ZA_GI_TRAIT(double, setHorizon, horizon);
  ZA_GI_TRAIT(double, setHeight, height);
  ZA_GI_TRAIT(double, setRotation, rotation);
};

/// A background image.
class ZaGiImageBackgroundTraits : public ZaGiDrawableTraits {
 public:
  ZA_DECLARE_MEMBERS(ZaGiImageBackgroundTraits);

  ZA_GI_TRAIT_REF(ZaString, setImageFilename, imageFilename);
  ZA_GI_TRAIT(bool, setFitToScreen, fitToScreen);
  ZA_GI_TRAIT(bool, setMaintainAspectRatio, maintainAspectRatio);
  ZA_GI_TRAIT(bool, setUseTiling, useTiling);
  // Offsets and scales are set per axis, so a uniform scale of 2 needs setXScale(2) and
  // setYScale(2). The aspect-ratio flag is a further separate value.
  ZA_GI_TRAIT(double, setXOffset, xOffset);
  ZA_GI_TRAIT(double, setYOffset, yOffset);
  ZA_GI_TRAIT(double, setXScale, xScale);
  ZA_GI_TRAIT(double, setYScale, yScale);
};

/// A sky and ground-plane background.
class ZaGiGroundPlaneBackgroundTraits : public ZaGiDrawableTraits {
 public:
  ZA_DECLARE_MEMBERS(ZaGiGroundPlaneBackgroundTraits);

  ZA_GI_TRAIT_REF(ZaCmEntityColor, setColorSkyZenith, colorSkyZenith);
  ZA_GI_TRAIT_REF(ZaCmEntityColor, setColorSkyHorizon, colorSkyHorizon);
  ZA_GI_TRAIT_REF(ZaCmEntityColor, setColorUndergroundHorizon, colorUndergroundHorizon);
  ZA_GI_TRAIT_REF(ZaCmEntityColor, setColorUndergroundAzimuth, colorUndergroundAzimuth);
  ZA_GI_TRAIT_REF(ZaCmEntityColor, setColorGroundPlaneNear, colorGroundPlaneNear);
  ZA_GI_TRAIT_REF(ZaCmEntityColor, setColorGroundPlaneFar, colorGroundPlaneFar);
};

/// A physical sky background.
class ZaGiSkyBackgroundTraits : public ZaGiDrawableTraits {
 public:
  ZA_DECLARE_MEMBERS(ZaGiSkyBackgroundTraits);

  ZA_GI_TRAIT_OUT(ZaGiSkyParameters, setSkyParameters, skyParameters);
};

/// An image-based lighting background.
class ZaGiIBLBackgroundTraits : public ZaGiDrawableTraits {
 public:
  ZA_DECLARE_MEMBERS(ZaGiIBLBackgroundTraits);

  ZA_GI_TRAIT(bool, setEnable, enable);
  // The getter keeps the capital letters of IBLImageName, so an override must spell it that way.
  ZA_GI_TRAIT_REF(ZaString, setIBLImageName, IBLImageName);
  ZA_GI_TRAIT(double, setRotation, rotation);
  ZA_GI_TRAIT(bool, setDisplayImage, displayImage);
  // Another background referenced by object id, not embedded. Its attributes are not available
  // through this interface.
  ZA_GI_TRAIT(ZaDbStub*, setSecondaryBackground, secondaryBackground);
};

/// An environment background with rotation and field-of-view override.
class ZaGiEnvironmentBackgroundTraits : public ZaGiDrawableTraits {
 public:
  ZA_DECLARE_MEMBERS(ZaGiEnvironmentBackgroundTraits);

  // Both angles are set in one call but read by two getters. To turn only the longitude, read the
  // latitude and pass it back: with 30 and 10 set, a longitude of 45 takes setRotation(45, 10).
  virtual void setRotation(double longitude, double latitude) = 0;
  virtual double longitudeRotation() const = 0;
  virtual double latitudeRotation() const = 0;
  // Unlike enable() in the image-based lighting interface, this is the setter, and fovOverride()
  // reads the flag. The angle is passed separately through setFovOverrideAngle.
  virtual void enableFovOverride(bool on) = 0;
  virtual bool fovOverride() const = 0;
  ZA_GI_TRAIT(double, setFovOverrideAngle, fovOverrideAngle);
};

/// A background of named custom properties.
class ZaGiCustomBackgroundTraits : public ZaGiDrawableTraits {
 public:
  ZA_DECLARE_MEMBERS(ZaGiCustomBackgroundTraits);

  // Properties are addressed by a wide-character name and their values are passed as pointers to
  // const. As property() also returns a pointer to const, a reader that wants to change a value
  // builds a new variant and passes it here.
  virtual void setProperty(const wchar_t* name, const ZaGiVariant* pValue) = 0;
  /// Null when the property is not set.
  virtual const ZaGiVariant* property(const wchar_t* name) const = 0;
};

#undef ZA_GI_TRAIT
#undef ZA_GI_TRAIT_REF
#undef ZA_GI_TRAIT_OUT
