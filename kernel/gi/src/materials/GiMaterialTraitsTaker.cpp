/*
 * Gives a material a traits interface whose values are written to and read from the data object
 * behind m_data. Each setter overwrites its own fields and leaves the rest, so whatever a material
 * does not set keeps the value the target held before. Getters return the stored value or copy it
 * into the caller's references. Modes and methods travel as enums but are cast to 32-bit integers
 * for storage and cast back on reading. m_data has to point at a data object before any accessor
 * runs, since none of them tests it.
 */
#include "gi/materials/GiMaterialTraitsTaker.h"

// Reports the general traits class, so code that asks for the type does not see the taker as a
// class of its own.
ZaRxClass* ZaGiMaterialTraitsTaker::isA() const { return ZaGiMaterialTraits::desc(); }

// A query for the material traits or the drawable traits class returns this very object, with
// const cast away because the method is const but its result is not. Anything else, null included,
// goes to the base class.
ZaRxObject* ZaGiMaterialTraitsTaker::queryX(const ZaRxClass* c) const {
  if (c && (c == ZaGiMaterialTraits::desc() || c == ZaGiDrawableTraits::desc()))
    return const_cast<ZaGiMaterialTraitsTaker*>(this);
  return ZaGiMaterialTraits::queryX(c);
}

// Both references are overwritten with copies, so changing them afterwards does not alter the
// stored material; only the matching setter does.
void ZaGiMaterialTraitsTaker::diffuse(ZaGiMaterialColor& color, ZaGiMaterialMap& map) const {
  color = m_data->diffuse, map = m_data->diffuseMap;
}
// Gloss is kept beside the colour and map and travels with them in one call.
void ZaGiMaterialTraitsTaker::specular(ZaGiMaterialColor& color, ZaGiMaterialMap& map, double& gloss) const {
  color = m_data->specular, map = m_data->specularMap, gloss = m_data->gloss;
}
void ZaGiMaterialTraitsTaker::opacity(double& percentage, ZaGiMaterialMap& map) const {
  percentage = m_data->opacity, map = m_data->opacityMap;
}
void ZaGiMaterialTraitsTaker::refraction(double& index, ZaGiMaterialMap& map) const {
  index = m_data->refractionIndex, map = m_data->refractionMap;
}
// Colour and map are replaced together. To change only one of them, read both with diffuse first
// and pass the other back unchanged.
void ZaGiMaterialTraitsTaker::setDiffuse(const ZaGiMaterialColor& color, const ZaGiMaterialMap& map) {
  m_data->diffuse = color, m_data->diffuseMap = map;
}
void ZaGiMaterialTraitsTaker::setSpecular(const ZaGiMaterialColor& color, const ZaGiMaterialMap& map, double gloss) {
  m_data->specular = color, m_data->specularMap = map, m_data->gloss = gloss;
}
// The percentage is stored as given, with no clamping or conversion, and opacity returns the same
// number.
void ZaGiMaterialTraitsTaker::setOpacity(double percentage, const ZaGiMaterialMap& map) {
  m_data->opacity = percentage, m_data->opacityMap = map;
}
void ZaGiMaterialTraitsTaker::setRefraction(double index, const ZaGiMaterialMap& map) {
  m_data->refractionIndex = index, m_data->refractionMap = map;
}
// Map, method and strength form one unit: all three are replaced in each call, so a caller
// changing just the strength must pass the current map and method again.
void ZaGiMaterialTraitsTaker::setNormalMap(const ZaGiMaterialMap& map, NormalMapMethod method, double strength) {
  m_data->normalMap = map, m_data->normalMapMethod = std::int32_t(method), m_data->normalMapStrength = strength;
}
// The stored integer is cast back without a range check, so it has to be one that setNormalMap or
// another valid enum value put there.
void ZaGiMaterialTraitsTaker::normalMap(ZaGiMaterialMap& map, NormalMapMethod& method, double& strength) const {
  map = m_data->normalMap, method = NormalMapMethod(m_data->normalMapMethod), strength = m_data->normalMapStrength;
}
void ZaGiMaterialTraitsTaker::setEmission(const ZaGiMaterialColor& color, const ZaGiMaterialMap& map) {
  m_data->emission = color, m_data->emissionMap = map;
}
void ZaGiMaterialTraitsTaker::emission(ZaGiMaterialColor& color, ZaGiMaterialMap& map) const {
  color = m_data->emission, map = m_data->emissionMap;
}
// The order matters: value1 goes to element 0 and value2 to element 1, and the equality test of
// the data compares them in those positions.
void ZaGiMaterialTraitsTaker::setShadowsOpacityEffect(double value1, double value2) {
  m_data->shadowsOpacityEffect[0] = value1, m_data->shadowsOpacityEffect[1] = value2;
}
// Here the map comes before the number, the reverse of setOpacity and setRefraction.
void ZaGiMaterialTraitsTaker::setRoughness(const ZaGiMaterialMap& map, double value) {
  m_data->roughnessMap = map, m_data->roughness = value;
}
void ZaGiMaterialTraitsTaker::roughness(ZaGiMaterialMap& map, double& value) const {
  map = m_data->roughnessMap, value = m_data->roughness;
}
// This and the other plain numeric setters store the value unchecked; any limits on a scale are up
// to the caller.
void ZaGiMaterialTraitsTaker::setColorBleedScale(double value) { m_data->colorBleedScale = value; }
double ZaGiMaterialTraitsTaker::colorBleedScale() const { return m_data->colorBleedScale; }
void ZaGiMaterialTraitsTaker::setIndirectBumpScale(double value) { m_data->indirectBumpScale = value; }
double ZaGiMaterialTraitsTaker::indirectBumpScale() const { return m_data->indirectBumpScale; }
void ZaGiMaterialTraitsTaker::setReflectanceScale(double value) { m_data->reflectanceScale = value; }
double ZaGiMaterialTraitsTaker::reflectanceScale() const { return m_data->reflectanceScale; }
void ZaGiMaterialTraitsTaker::setTransmittanceScale(double value) { m_data->transmittanceScale = value; }
double ZaGiMaterialTraitsTaker::transmittanceScale() const { return m_data->transmittanceScale; }
void ZaGiMaterialTraitsTaker::setTwoSided(bool value) { m_data->twoSided = value; }
bool ZaGiMaterialTraitsTaker::twoSided() const { return m_data->twoSided; }
// The enum is flattened to an integer here and rebuilt in luminanceMode. The mode and the
// luminance value are separate fields, so setting one does not touch the other.
void ZaGiMaterialTraitsTaker::setLuminanceMode(LuminanceMode value) { m_data->luminanceMode = std::int32_t(value); }
ZaGiMaterialTraits::LuminanceMode ZaGiMaterialTraitsTaker::luminanceMode() const { return LuminanceMode(m_data->luminanceMode); }
void ZaGiMaterialTraitsTaker::setLuminance(double value) { m_data->luminance = value; }
double ZaGiMaterialTraitsTaker::luminance() const { return m_data->luminance; }
void ZaGiMaterialTraitsTaker::setGlobalIllumination(GlobalIlluminationMode value) { m_data->globalIllumination = std::int32_t(value); }
ZaGiMaterialTraits::GlobalIlluminationMode ZaGiMaterialTraitsTaker::globalIllumination() const { return GlobalIlluminationMode(m_data->globalIllumination); }
void ZaGiMaterialTraitsTaker::setFinalGather(FinalGatherMode value) { m_data->finalGather = std::int32_t(value); }
ZaGiMaterialTraits::FinalGatherMode ZaGiMaterialTraitsTaker::finalGather() const { return FinalGatherMode(m_data->finalGather); }
void ZaGiMaterialTraitsTaker::setDiffuseColorMode(DiffuseColorMode value) { m_data->diffuseColorMode = std::int32_t(value); }
ZaGiMaterialTraits::DiffuseColorMode ZaGiMaterialTraitsTaker::diffuseColorMode() const { return DiffuseColorMode(m_data->diffuseColorMode); }
void ZaGiMaterialTraitsTaker::setSpecularHighlightingOverride(double value) { m_data->specularHighlightingOverride = value; }
double ZaGiMaterialTraitsTaker::specularHighlightingOverride() const { return m_data->specularHighlightingOverride; }
void ZaGiMaterialTraitsTaker::setReflectionMethod(ReflectionMethod value) { m_data->reflectionMethod = std::int32_t(value); }
ZaGiMaterialTraits::ReflectionMethod ZaGiMaterialTraitsTaker::reflectionMethod() const { return ReflectionMethod(m_data->reflectionMethod); }
void ZaGiMaterialTraitsTaker::setIlluminationModel(IlluminationModel value) { m_data->illuminationModel = std::int32_t(value); }
ZaGiMaterialTraits::IlluminationModel ZaGiMaterialTraitsTaker::illuminationModel() const { return IlluminationModel(m_data->illuminationModel); }
// Replaces the whole set of flags rather than adding to it; to switch one on, combine it with the
// result of channelFlags first.
void ZaGiMaterialTraitsTaker::setChannelFlags(ChannelFlags value) { m_data->channelFlags = std::int32_t(value); }
ZaGiMaterialTraits::ChannelFlags ZaGiMaterialTraitsTaker::channelFlags() const { return ChannelFlags(m_data->channelFlags); }
void ZaGiMaterialTraitsTaker::setMode(Mode value) { m_data->mode = std::int32_t(value); }
ZaGiMaterialTraits::Mode ZaGiMaterialTraitsTaker::mode() const { return Mode(m_data->mode); }
void ZaGiMaterialTraitsTaker::setTranslucence(double value) { m_data->translucence = value; }
double ZaGiMaterialTraitsTaker::translucence() const { return m_data->translucence; }
void ZaGiMaterialTraitsTaker::setSelfIllumination(double value) { m_data->selfIllumination = value; }
double ZaGiMaterialTraitsTaker::selfIllumination() const { return m_data->selfIllumination; }
void ZaGiMaterialTraitsTaker::setReflectivity(double value) { m_data->reflectivity = value; }
double ZaGiMaterialTraitsTaker::reflectivity() const { return m_data->reflectivity; }
// Replaces the whole colour, including the method and the white that a fresh data object starts
// with.
void ZaGiMaterialTraitsTaker::setTint(const ZaGiMaterialColor& value) { m_data->tint = value; }
void ZaGiMaterialTraitsTaker::tint(ZaGiMaterialColor& value) const { value = m_data->tint; }
// The shading colours are stored apart from the ordinary ones: setting this leaves diffuse and
// specular as they are.
void ZaGiMaterialTraitsTaker::setShadingAmbient(const ZaGiMaterialColor& value) { m_data->shadingAmbient = value; }
void ZaGiMaterialTraitsTaker::shadingAmbient(ZaGiMaterialColor& value) const { value = m_data->shadingAmbient; }
void ZaGiMaterialTraitsTaker::setShadingDiffuse(const ZaGiMaterialColor& value) { m_data->shadingDiffuse = value; }
void ZaGiMaterialTraitsTaker::shadingDiffuse(ZaGiMaterialColor& value) const { value = m_data->shadingDiffuse; }
void ZaGiMaterialTraitsTaker::setShadingSpecular(const ZaGiMaterialColor& value) { m_data->shadingSpecular = value; }
void ZaGiMaterialTraitsTaker::shadingSpecular(ZaGiMaterialColor& value) const { value = m_data->shadingSpecular; }
// Only a map is held for cutouts, with no colour or factor beside it.
void ZaGiMaterialTraitsTaker::setCutouts(const ZaGiMaterialMap& value) { m_data->cutoutsMap = value; }
void ZaGiMaterialTraitsTaker::cutouts(ZaGiMaterialMap& value) const { value = m_data->cutoutsMap; }
