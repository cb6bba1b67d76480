// Material traits from Color opcodes, and their materials in the drawing.
#include "DwfW3dMaterials.h"

#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbMaterial.h"
#include "gi/materials/GiMaterialTraitsTaker.h"

namespace KV_DWF_IMPORT {
namespace dwfw3dmaterials {

enum Channel { kDiffuse, kSpecular, kMirror, kTransmission, kEmission };

/// An override colour of the channel's bytes, keeping the former factor.
ZaGiMaterialColor overrideColour(const ZaGiMaterialColor& former, const std::array<std::uint8_t, 3>& rgb) {
  ZaGiMaterialColor c = former;
  c.setMethod(1);
  c.setColor(ZaCmEntityColor(rgb[0], rgb[1], rgb[2]));
  return c;
}

/// The channel is given as a colour with a component above 0.
bool lit(const W3dColour& colour, Channel c) {
  if (!(colour.channels & (1u << c)) || !colour.hasRgb[c]) return false;
  return colour.rgb[c][0] > 0 || colour.rgb[c][1] > 0 || colour.rgb[c][2] > 0;
}

float unit(std::uint8_t v) { return float(v) / 255.0f; }

void writeTraits(ZaDbMaterial& m, const ZaGiMaterialTraitsData& t) {
  m.setDiffuse(t.diffuse, t.diffuseMap);
  m.setSpecular(t.specular, t.specularMap, t.gloss);
  m.setReflectivity(t.reflectivity);
  m.setOpacity(t.opacity, t.opacityMap);
  m.setAmbient(t.ambient);
  m.setRefraction(t.refractionIndex, t.refractionMap);
  m.setBump(t.bumpMap);
  m.setReflection(t.reflectionMap);
  m.setTranslucence(t.translucence);
  m.setSelfIllumination(t.selfIllumination);
  m.setMode(t.mode);
  m.setChannelFlags(t.channelFlags);
  m.setIlluminationModel(t.illuminationModel);
  m.setColorBleedScale(t.colorBleedScale);
  m.setIndirectBumpScale(t.indirectBumpScale);
  m.setReflectanceScale(t.reflectanceScale);
  m.setTransmittanceScale(t.transmittanceScale);
  m.setTwoSided(t.twoSided);
  m.setLuminanceMode(t.luminanceMode);
  m.setLuminance(t.luminance);
  m.setNormalMap(t.normalMap, t.normalMapMethod, t.normalMapStrength);
  m.setGlobalIllumination(t.globalIllumination);
  m.setFinalGather(t.finalGather);
}

/// Equal traits, the highlight override aside: a material of the drawing
/// reads back a highlight of its own, which no Color opcode sets.
bool sameTraits(const ZaGiMaterialTraitsData& segment, const ZaGiMaterialTraitsData& material) {
  ZaGiMaterialTraitsData m = material;
  m.specularHighlightingOverride = segment.specularHighlightingOverride;
  return segment == m;
}

ZaGiMaterialTraitsData traitsOf(const ZaDbMaterial& m) {
  ZaGiMaterialTraitsData data;
  ZaGiMaterialTraitsTaker taker(data);
  m.subSetAttributes(&taker);
  return data;
}

}  // namespace dwfw3dmaterials

void DwfW3dMaterials::applyColour(ZaGiMaterialTraitsData& t, const W3dColour& colour) {
  using namespace dwfw3dmaterials;
  const std::uint32_t ch = colour.channels;
  if ((ch & 0x01) && colour.hasRgb[kDiffuse]) t.diffuse = overrideColour(t.diffuse, colour.rgb[kDiffuse]);
  if ((ch & 0x02) && colour.hasRgb[kSpecular]) t.specular = overrideColour(t.specular, colour.rgb[kSpecular]);
  if (lit(colour, kMirror)) t.reflectivity = unit(colour.rgb[kMirror][0]);
  if (lit(colour, kTransmission)) {
    const auto& rgb = colour.rgb[kTransmission];
    const float sum = unit(rgb[0]) + unit(rgb[1]) + unit(rgb[2]);
    t.opacity = 1.0 - double(sum) / 3.0;
    t.ambient = overrideColour(t.ambient, rgb);
  }
  if (lit(colour, kEmission)) t.emission = overrideColour(t.emission, colour.rgb[kEmission]);
  if (ch & 0x20) t.gloss = colour.gloss;
}

ZaDbObjectId DwfW3dMaterials::resolve(ZaDbDatabase* db, const ZaGiMaterialTraitsData& traits,
                                      const std::wstring& label) {
  if (!m_lastId.isNull() && dwfw3dmaterials::sameTraits(traits, m_lastTraits)) return m_lastId;
  const ZaDbObjectId found = find(db, traits);
  if (!found.isNull()) return m_lastId = found;
  return create(db, traits, label);
}

ZaDbObjectId DwfW3dMaterials::find(ZaDbDatabase* db, const ZaGiMaterialTraitsData& traits) {
  ZaSmartPtr<ZaDbObject> o;
  if (db->getMaterialDictionaryId(true).openObject(o, ZaDb::kForRead) != eOk) return ZaDbObjectId();
  auto* dictionary = dynamic_cast<ZaDbDictionary*>(o.get());
  if (!dictionary) throw ZaError(eNotThatKindOfClass);
  for (auto it = dictionary->newIterator(ZaRx::kDictKeyOrder); !it->done(); it->next()) {
    ZaSmartPtr<ZaDbObject> entry = it->getObject(ZaDb::kForRead);
    if (!entry) continue;
    auto* material = dynamic_cast<ZaDbMaterial*>(entry.get());
    if (!material) throw ZaError(eNotThatKindOfClass);
    if (!dwfw3dmaterials::sameTraits(traits, dwfw3dmaterials::traitsOf(*material))) continue;
    m_lastTraits = dwfw3dmaterials::traitsOf(*material);
    return it->objectId();
  }
  return ZaDbObjectId();
}

ZaDbObjectId DwfW3dMaterials::create(ZaDbDatabase* db, const ZaGiMaterialTraitsData& traits,
                                     const std::wstring& label) {
  std::wstring name = L"DwfImport_" + label + L"__" + std::to_wstring(m_counter++);
  for (wchar_t& c : name)
    if (c == L'?' || c == L'/') c = L'_';
  ZaSmartPtr<ZaDbMaterial> material = ZaDbMaterial::createObject();
  dwfw3dmaterials::writeTraits(*material, traits);
  material->setName(ZaString(name.c_str()));
  ZaSmartPtr<ZaDbObject> o;
  if (db->getMaterialDictionaryId(true).openObject(o, ZaDb::kForWrite) != eOk) return ZaDbObjectId();
  auto* dictionary = dynamic_cast<ZaDbDictionary*>(o.get());
  if (!dictionary) throw ZaError(eNotThatKindOfClass);
  db->addZaDbObject(material.get(), dictionary->objectId());
  m_lastId = dictionary->setAt(ZaString(name.c_str()), material.get());
  m_lastTraits = dwfw3dmaterials::traitsOf(*material);
  return m_lastId;
}

}  // namespace KV_DWF_IMPORT
