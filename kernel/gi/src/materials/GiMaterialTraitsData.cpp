/*
 * Sets up the starting values of a material's traits and compares two sets field by field.
 */
#include "gi/materials/GiMaterialTraitsData.h"

ZaGiMaterialTraitsData::ZaGiMaterialTraitsData() {
  // Emission and tint start with method 1 rather than whatever a default colour carries, and the
  // tint starts as full white.
  emission.setMethod(1);
  tint.setMethod(1);
  tint.color().setRGB(255, 255, 255);
}

// Equal only if every listed field matches; the chain stops at the first difference. A field added
// to the structure must be added here as well, or two materials differing only in it would compare
// equal. The two shadowsOpacityEffect elements are compared one by one because == on built-in
// arrays would compare addresses instead of contents.
bool ZaGiMaterialTraitsData::operator==(const ZaGiMaterialTraitsData& o) const {
  return ambient == o.ambient && diffuse == o.diffuse && diffuseMap == o.diffuseMap && specular == o.specular &&
         specularMap == o.specularMap && gloss == o.gloss && reflectionMap == o.reflectionMap &&
         opacity == o.opacity && opacityMap == o.opacityMap && bumpMap == o.bumpMap &&
         refractionIndex == o.refractionIndex && refractionMap == o.refractionMap && translucence == o.translucence &&
         selfIllumination == o.selfIllumination && reflectivity == o.reflectivity &&
         illuminationModel == o.illuminationModel && channelFlags == o.channelFlags && mode == o.mode &&
         colorBleedScale == o.colorBleedScale && indirectBumpScale == o.indirectBumpScale &&
         reflectanceScale == o.reflectanceScale && transmittanceScale == o.transmittanceScale &&
         twoSided == o.twoSided && luminanceMode == o.luminanceMode && luminance == o.luminance &&
         normalMap == o.normalMap && normalMapMethod == o.normalMapMethod &&
         normalMapStrength == o.normalMapStrength && globalIllumination == o.globalIllumination &&
         finalGather == o.finalGather && emission == o.emission && emissionMap == o.emissionMap && tint == o.tint &&
         shadingAmbient == o.shadingAmbient && shadingDiffuse == o.shadingDiffuse &&
         shadingSpecular == o.shadingSpecular && shadingOpacity == o.shadingOpacity &&
         diffuseColorMode == o.diffuseColorMode && reflectionMethod == o.reflectionMethod &&
         shadowsOpacityEffect[0] == o.shadowsOpacityEffect[0] && shadowsOpacityEffect[1] == o.shadowsOpacityEffect[1] &&
         specularHighlightingOverride == o.specularHighlightingOverride && roughness == o.roughness &&
         roughnessMap == o.roughnessMap && cutoutsMap == o.cutoutsMap;
}
