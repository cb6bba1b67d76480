// Collects a material's properties into a material traits record while
// the material sets its attributes.
#pragma once

#include "gi/materials/GiMaterialTraitsData.h"
#include "runtime/gi/GiTraits.h"

/// The traits object a material drawable fills; every setter writes the
/// record it points at, every getter reads it. Always a member of its
/// owner: reference counting does nothing.
class ZaGiMaterialTraitsTaker : public ZaGiMaterialTraits {
 public:
  // Stores only the address of the record, so the record must outlive this object or be replaced
  // through setData. ZaGiMaterialTraitsCache declares m_current ahead of m_taker, which means the
  // record is already constructed when its reference arrives here.
  explicit ZaGiMaterialTraitsTaker(ZaGiMaterialTraitsData& data) : m_data(&data) {}
  // Redirects later reads and writes without copying anything: values set so far stay in the
  // former record.
  void setData(ZaGiMaterialTraitsData& data) { m_data = &data; }
  // Constness stops at the pointer, so even a const taker hands out a record the caller can
  // modify.
  ZaGiMaterialTraitsData& data() const { return *m_data; }

  // With both counting calls empty, a smart pointer to this object neither keeps it alive nor
  // deletes it. Such pointers must be gone before the owner is destroyed.
  void addRef() override {}
  void release() override {}
  ZaRxClass* isA() const override;
  ZaRxObject* queryX(const ZaRxClass* c) const override;

  void ambient(ZaGiMaterialColor& color) const override { color = m_data->ambient; }
  void diffuse(ZaGiMaterialColor& color, ZaGiMaterialMap& map) const override;
  void specular(ZaGiMaterialColor& color, ZaGiMaterialMap& map, double& gloss) const override;
  // The caller gets a copy of the map whose smart pointer refers to the same texture object as the
  // record. Giving the copy another texture leaves the record alone.
  void reflection(ZaGiMaterialMap& map) const override { map = m_data->reflectionMap; }
  void opacity(double& percentage, ZaGiMaterialMap& map) const override;
  void bump(ZaGiMaterialMap& map) const override { map = m_data->bumpMap; }
  void refraction(double& index, ZaGiMaterialMap& map) const override;
  // Touches one field only. Properties a material never sets keep what the record held before: the
  // defaults in a fresh record, the earlier material's values in a reused one.
  void setAmbient(const ZaGiMaterialColor& color) override { m_data->ambient = color; }
  void setDiffuse(const ZaGiMaterialColor& color, const ZaGiMaterialMap& map) override;
  void setSpecular(const ZaGiMaterialColor& color, const ZaGiMaterialMap& map, double gloss) override;
  void setReflection(const ZaGiMaterialMap& map) override { m_data->reflectionMap = map; }
  void setOpacity(double percentage, const ZaGiMaterialMap& map) override;
  void setBump(const ZaGiMaterialMap& map) override { m_data->bumpMap = map; }
  void setRefraction(double index, const ZaGiMaterialMap& map) override;
  void setNormalMap(const ZaGiMaterialMap& map, NormalMapMethod method, double strength) override;
  void normalMap(ZaGiMaterialMap& map, NormalMapMethod& method, double& strength) const override;
  void setEmission(const ZaGiMaterialColor& color, const ZaGiMaterialMap& map) override;
  void emission(ZaGiMaterialColor& color, ZaGiMaterialMap& map) const override;
  // Kept apart from the opacity field that accompanies the opacity map; both start at 1.0, and
  // writing this one leaves the other unchanged.
  void setShadingOpacity(double value) override { m_data->shadingOpacity = value; }
  void shadingOpacity(double& value) const override { value = m_data->shadingOpacity; }
  void setShadowsOpacityEffect(double value1, double value2) override;
  // Reports only the first element of the pair: with {0.3, 0.8} in the record the result is 0.3.
  // The second element can be read through data().
  void shadowsOpacityEffect(double& value) const override { value = m_data->shadowsOpacityEffect[0]; }
  void setRoughness(const ZaGiMaterialMap& map, double value) override;
  void roughness(ZaGiMaterialMap& map, double& value) const override;
  // The four scale fields start at 100.0 in a new record, unlike factors such as opacity, which
  // start at 1.0.
  void setColorBleedScale(double value) override;
  double colorBleedScale() const override;
  void setIndirectBumpScale(double value) override;
  double indirectBumpScale() const override;
  void setReflectanceScale(double value) override;
  double reflectanceScale() const override;
  void setTransmittanceScale(double value) override;
  double transmittanceScale() const override;
  void setTwoSided(bool value) override;
  bool twoSided() const override;
  // The record holds this mode as std::int32_t, so reading it back turns a plain integer into the
  // enumeration.
  void setLuminanceMode(LuminanceMode value) override;
  LuminanceMode luminanceMode() const override;
  void setLuminance(double value) override;
  double luminance() const override;
  void setGlobalIllumination(GlobalIlluminationMode value) override;
  GlobalIlluminationMode globalIllumination() const override;
  void setFinalGather(FinalGatherMode value) override;
  FinalGatherMode finalGather() const override;
  void setDiffuseColorMode(DiffuseColorMode value) override;
  DiffuseColorMode diffuseColorMode() const override;
  void setSpecularHighlightingOverride(double value) override;
  double specularHighlightingOverride() const override;
  void setReflectionMethod(ReflectionMethod value) override;
  ReflectionMethod reflectionMethod() const override;
  void setIlluminationModel(IlluminationModel value) override;
  IlluminationModel illuminationModel() const override;
  void setChannelFlags(ChannelFlags value) override;
  ChannelFlags channelFlags() const override;
  void setMode(Mode value) override;
  Mode mode() const override;
  void setTranslucence(double value) override;
  double translucence() const override;
  void setSelfIllumination(double value) override;
  double selfIllumination() const override;
  void setReflectivity(double value) override;
  double reflectivity() const override;
  void setTint(const ZaGiMaterialColor& value) override;
  void tint(ZaGiMaterialColor& value) const override;
  void setShadingAmbient(const ZaGiMaterialColor& value) override;
  void shadingAmbient(ZaGiMaterialColor& value) const override;
  void setShadingDiffuse(const ZaGiMaterialColor& value) override;
  void shadingDiffuse(ZaGiMaterialColor& value) const override;
  void setShadingSpecular(const ZaGiMaterialColor& value) override;
  void shadingSpecular(ZaGiMaterialColor& value) const override;
  void setCutouts(const ZaGiMaterialMap& value) override;
  void cutouts(ZaGiMaterialMap& value) const override;

 private:
  // A pointer, since a reference could not be redirected by setData. It is never null, because
  // both places that assign it take the address of a reference, and the record is not owned.
  ZaGiMaterialTraitsData* m_data;
};
