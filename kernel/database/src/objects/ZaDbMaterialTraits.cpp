// A material hands its values to the material traits of a vectorizer.
#include "gi/materials/GiMaterialTraitsData.h"
#include "runtime/gi/GiTraits.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbMaterial.h"

namespace zadb_mattraits {
constexpr std::uint32_t kByBlockMaterial = 0x20000;
constexpr std::uint32_t kByLayerMaterial = 0x40000;
constexpr double kGlobalHighlight = -0.1;
constexpr double kOtherHighlight = 0.96;

// Compares object ids, not names, so the material's name plays no part. `db` is dereferenced at
// once, so the caller tests it first.
std::uint32_t placeholderFlags(const ZaDbMaterial& material, ZaDbDatabase* db) {
  std::uint32_t flags = 0;
  if (material.objectId() == db->byBlockMaterialId()) flags |= kByBlockMaterial;
  if (material.objectId() == db->byLayerMaterialId()) flags |= kByLayerMaterial;
  return flags;
}

void setColours(const ZaDbMaterial& m, ZaGiMaterialTraits& t) {
  // One colour, one map and one number serve as scratch for the pairs below: a getter fills them
  // and the setter after it hands them on, so a pair must stay together and in this order.
  ZaGiMaterialColor color;
  ZaGiMaterialMap map;
  double value = 0.0;
  m.ambient(color);
  t.setAmbient(color);
  m.diffuse(color, map);
  t.setDiffuse(color, map);
  // The number is the gloss here, then the opacity and the refraction index further down, in line
  // with copyChannels.
  m.specular(color, map, value);
  t.setSpecular(color, map, value);
  m.reflection(map);
  t.setReflection(map);
  m.opacity(value, map);
  t.setOpacity(value, map);
  m.bump(map);
  t.setBump(map);
  m.refraction(value, map);
  t.setRefraction(value, map);
}

void setScalars(const ZaDbMaterial& m, ZaGiMaterialTraits& t) {
  using T = ZaGiMaterialTraits;
  t.setTranslucence(m.translucence());
  t.setSelfIllumination(m.selfIllumination());
  t.setReflectivity(m.reflectivity());
  // The cast just changes the type to the enumeration of the traits; the number goes through as
  // the material holds it.
  t.setIlluminationModel(T::IlluminationModel(m.illuminationModel()));
  t.setChannelFlags(T::ChannelFlags(m.channelFlags()));
  t.setMode(T::Mode(m.mode()));
  t.setColorBleedScale(m.colorBleedScale());
  t.setIndirectBumpScale(m.indirectBumpScale());
  t.setReflectanceScale(m.reflectanceScale());
  t.setTransmittanceScale(m.transmittanceScale());
  t.setTwoSided(m.twoSided());
  t.setLuminanceMode(T::LuminanceMode(m.luminanceMode()));
  t.setLuminance(m.luminance());
  ZaGiMaterialMap map;
  std::int32_t method = 0;
  double strength = 0.0;
  m.normalMap(map, method, strength);
  t.setNormalMap(map, T::NormalMapMethod(method), strength);
  t.setGlobalIllumination(T::GlobalIlluminationMode(m.globalIllumination()));
  t.setFinalGather(T::FinalGatherMode(m.finalGather()));
}
/// Every value of material traits data onto a material.
void copyChannels(const ZaGiMaterialTraitsData& t, ZaDbMaterial& m) {
  m.setAmbient(t.ambient);
  m.setDiffuse(t.diffuse, t.diffuseMap);
  m.setSpecular(t.specular, t.specularMap, t.gloss);
  m.setReflection(t.reflectionMap);
  m.setOpacity(t.opacity, t.opacityMap);
  m.setBump(t.bumpMap);
  m.setRefraction(t.refractionIndex, t.refractionMap);
  m.setTranslucence(t.translucence);
  m.setSelfIllumination(t.selfIllumination);
  m.setReflectivity(t.reflectivity);
  m.setIlluminationModel(t.illuminationModel);
  m.setChannelFlags(t.channelFlags);
  m.setMode(t.mode);
}

void copyAdvanced(const ZaGiMaterialTraitsData& t, ZaDbMaterial& m) {
  m.setColorBleedScale(t.colorBleedScale);
  m.setIndirectBumpScale(t.indirectBumpScale);
  m.setReflectanceScale(t.reflectanceScale);
  m.setTransmittanceScale(t.transmittanceScale);
  m.setTwoSided(t.twoSided);
  m.setLuminanceMode(t.luminanceMode);
  m.setLuminance(t.luminance);
  // The normal map is handled in this group, as in setScalars, so copyChannels alone does not
  // carry over all the maps.
  m.setNormalMap(t.normalMap, t.normalMapMethod, t.normalMapStrength);
  m.setGlobalIllumination(t.globalIllumination);
  m.setFinalGather(t.finalGather);
}

}  // namespace zadb_mattraits

std::uint32_t ZaDbMaterial::subSetAttributes(ZaGiDrawableTraits* traits) const {
  using namespace zadb_mattraits;
  assertReadEnabled();
  std::uint32_t flags = ZaDbObject::subSetAttributes(traits);
  ZaDbDatabase* db = database();
  // The placeholder bits of the base class are cleared before this material's own go in: 0x60001
  // from the base and the by-layer material give 0x1, then 0x40001. Without a database the base
  // flags stay untouched.
  if (db) flags = (flags & ~(kByBlockMaterial | kByLayerMaterial)) | placeholderFlags(*this, db);
  auto* material = traits ? static_cast<ZaGiMaterialTraits*>(traits->queryX(ZaGiMaterialTraits::desc())) : nullptr;
  // With null traits, or traits of another kind, the caller still gets the flags; just the values
  // are left out.
  if (!material) return flags;
  setColours(*this, *material);
  setScalars(*this, *material);
  // A material without a database does not count as the global one and gets the override of 0.96.
  const bool global = db && objectId() == db->globalMaterialId();
  material->setSpecularHighlightingOverride(global ? kGlobalHighlight : kOtherHighlight);
  return flags;
}

// Works in the opposite direction to subSetAttributes, through the material's setters. The
// specular highlighting override is not among the values copied back.
void zadbSetMaterialFromTraits(ZaDbMaterial& material, const ZaGiMaterialTraitsData& traits) {
  zadb_mattraits::copyChannels(traits, material);
  zadb_mattraits::copyAdvanced(traits, material);
}
