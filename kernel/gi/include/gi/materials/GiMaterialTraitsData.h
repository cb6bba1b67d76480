// The properties of a material as a value record: what a material drawable
// sets through its traits, kept per view by the vectorizer's cache.
#pragma once

#include <cstdint>

#include "runtime/gi/GiMaterialColor.h"
#include "gi/materials/GiMaterialMap.h"

/// Every material channel with its defaults. Holds references to the
/// textures of its maps.
class ZaGiMaterialTraitsData {
 public:
  ZaGiMaterialTraitsData();

  ZaGiMaterialColor ambient;
  ZaGiMaterialColor diffuse;
  ZaGiMaterialMap diffuseMap;
  ZaGiMaterialColor specular;
  ZaGiMaterialMap specularMap;
  double gloss = 0.0;
  ZaGiMaterialMap reflectionMap;
  double opacity = 1.0;
  ZaGiMaterialMap opacityMap;
  ZaGiMaterialMap bumpMap;
  double refractionIndex = 1.0;
  ZaGiMaterialMap refractionMap;
  double translucence = 0.0;
  double selfIllumination = 0.0;
  double reflectivity = 0.0;
  std::int32_t illuminationModel = 0;
  std::int32_t channelFlags = 1;
  std::int32_t mode = 0;
  double colorBleedScale = 100.0;
  double indirectBumpScale = 100.0;
  double reflectanceScale = 100.0;
  double transmittanceScale = 100.0;
  bool twoSided = true;
  std::int32_t luminanceMode = 0;
  double luminance = 0.0;
  ZaGiMaterialMap normalMap;
  std::int32_t normalMapMethod = 0;
  double normalMapStrength = 1.0;
  std::int32_t globalIllumination = 3;
  std::int32_t finalGather = 3;
  ZaGiMaterialColor emission;
  ZaGiMaterialMap emissionMap;
  ZaGiMaterialColor tint;
  ZaGiMaterialColor shadingAmbient;
  ZaGiMaterialColor shadingDiffuse;
  ZaGiMaterialColor shadingSpecular;
  double shadingOpacity = 1.0;
  std::int32_t diffuseColorMode = 0;
  std::int32_t reflectionMethod = 0;
  double shadowsOpacityEffect[2] = {1.0, 1.0};
  double specularHighlightingOverride = 0.0;
  double roughness = 0.0;
  ZaGiMaterialMap roughnessMap;
  ZaGiMaterialMap cutoutsMap;

  /// Every field exactly: doubles by value, maps by their own equality.
  bool operator==(const ZaGiMaterialTraitsData& other) const;
  bool operator!=(const ZaGiMaterialTraitsData& other) const { return !(*this == other); }
};
