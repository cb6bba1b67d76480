// Render materials ("MATERIAL"): colours, the six texture channels and the
// render settings of a material kept in the material dictionary under its
// name, and the three default materials of every drawing.
//
//   0 MATERIAL ... 100 AcDbMaterial  1 ByBlock  94 63
//
// is a "ByBlock" material in a DXF file of AC1021 or later.
#pragma once

#include <cstdint>

#include "runtime/gi/GiMaterialColor.h"
#include "gi/materials/GiMaterialMap.h"
#include "database/object/ZaDbObject.h"

class ZaDbDatabase;
class ZaGiMaterialTraitsData;
class ZaGiVariant;

/// Record of a material. The channel maps are what the interface reads and
/// writes; the sync maps are what the filers file.
class ZaDbMaterialImpl : public ZaDbObjectImpl {
 public:
  enum MapChannel { kDiffuse = 0, kSpecular, kReflection, kOpacity, kBump, kRefraction, kChannelCount };
  ZaDbMaterialImpl();
  /// Channel maps into the sync maps, and back.
  void syncWithSyncMaps();
  void syncSyncMaps();
  ZaGiMaterialMap& syncMap(int channel);
  /// Before a save: what the version cannot hold (procedural textures
  /// outside the diffuse channel, generic textures, U and V tilings that
  /// differ, the advanced group, and up to AC1018 the render scalars and
  /// every procedural texture) moves from the sync maps into records of the
  /// extension dictionary.
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  /// After a load: the records come back into the maps and go.
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  using ZaDbObjectImpl::composeForLoad;

  ZaString m_name;
  ZaString m_description;
  ZaGiMaterialColor m_ambient, m_diffuse;
  ZaGiMaterialMap m_diffuseSync;
  ZaGiMaterialColor m_specular;
  ZaGiMaterialMap m_specularSync;
  double m_gloss = 0.5;
  ZaGiMaterialMap m_reflectionSync, m_opacitySync;
  double m_opacity = 1.0;
  ZaGiMaterialMap m_bumpSync, m_refractionSync;
  double m_refractionIndex = 1.0;
  double m_translucence = 0.0, m_selfIllumination = 0.0, m_reflectivity = 0.0;
  std::int32_t m_mode = 0, m_channelFlags = 127, m_illuminationModel = 0;
  double m_colorBleedScale = 100.0, m_indirectBumpScale = 100.0, m_reflectanceScale = 100.0,
         m_transmittanceScale = 100.0;
  bool m_twoSided = true;
  std::int32_t m_luminanceMode = 0;
  double m_luminance = 0.0;
  ZaGiMaterialMap m_normalMap;
  std::int32_t m_normalMapMethod = 0;
  double m_normalMapStrength = 1.0;
  bool m_anonymous = false;
  std::int32_t m_globalIllumination = 3, m_finalGather = 3;
  bool m_advancedData = false;
  ZaGiMaterialMap m_channels[kChannelCount];
};

/// A material. Getters need read access, setters write access; no value is
/// checked or clamped.
class ZaDbMaterial : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbMaterial);
  ZaDbMaterial() : ZaDbObject(new ZaDbMaterialImpl) {}

  /// Stores the name and renames the entry of an owning dictionary;
  /// eInvalidKey when the dictionary refuses the name.
  ZaResult setName(const ZaString& name);
  /// The key in the owning dictionary, else the stored name.
  ZaString name() const;
  void setDescription(const ZaString& text);
  ZaString description() const;
  void setAmbient(const ZaGiMaterialColor& color);
  void ambient(ZaGiMaterialColor& color) const;
  void setDiffuse(const ZaGiMaterialColor& color, const ZaGiMaterialMap& map);
  void diffuse(ZaGiMaterialColor& color, ZaGiMaterialMap& map) const;
  void setSpecular(const ZaGiMaterialColor& color, const ZaGiMaterialMap& map, double gloss);
  void specular(ZaGiMaterialColor& color, ZaGiMaterialMap& map, double& gloss) const;
  void setReflection(const ZaGiMaterialMap& map);
  void reflection(ZaGiMaterialMap& map) const;
  void setOpacity(double opacity, const ZaGiMaterialMap& map);
  void opacity(double& opacity, ZaGiMaterialMap& map) const;
  void setBump(const ZaGiMaterialMap& map);
  void bump(ZaGiMaterialMap& map) const;
  void setRefraction(double index, const ZaGiMaterialMap& map);
  void refraction(double& index, ZaGiMaterialMap& map) const;
  double translucence() const;
  void setTranslucence(double value);
  double selfIllumination() const;
  void setSelfIllumination(double value);
  double reflectivity() const;
  void setReflectivity(double value);
  std::int32_t mode() const;
  void setMode(std::int32_t value);
  std::int32_t channelFlags() const;
  void setChannelFlags(std::int32_t value);
  std::int32_t illuminationModel() const;
  void setIlluminationModel(std::int32_t value);
  double shininess() const;
  void setShininess(double value);
  // The advanced group: each setter marks the material as having advanced
  // data.
  double colorBleedScale() const;
  void setColorBleedScale(double value);
  double indirectBumpScale() const;
  void setIndirectBumpScale(double value);
  double reflectanceScale() const;
  void setReflectanceScale(double value);
  double transmittanceScale() const;
  void setTransmittanceScale(double value);
  bool twoSided() const;
  void setTwoSided(bool value);
  std::int32_t luminanceMode() const;
  void setLuminanceMode(std::int32_t value);
  double luminance() const;
  void setLuminance(double value);
  bool isAnonymous() const;
  void setAnonymous(bool value);
  std::int32_t globalIllumination() const;
  void setGlobalIllumination(std::int32_t value);
  std::int32_t finalGather() const;
  void setFinalGather(std::int32_t value);
  bool hasAdvancedData() const;
  void normalMap(ZaGiMaterialMap& map, std::int32_t& method, double& strength) const;
  /// Stores nothing: the normal map is not part of the filed material.
  void setNormalMap(const ZaGiMaterialMap& map, std::int32_t method, double strength);

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  /// The drawing's current material refuses erasing
  /// (eCannotBeErasedByCaller).
  ZaResult subErase(bool erasing) override;
  /// Hands every value to material traits; 0x20000 for the drawing's
  /// ByBlock material, 0x40000 for its ByLayer one.
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override;

  ZaDbMaterialImpl* materialImpl() const {
    return static_cast<ZaDbMaterialImpl*>(ZaDbSystemInternals::getImpl(this));
  }
};

/// The material dictionary with "ByLayer", "ByBlock" and "Global" in grey;
/// CMATERIAL becomes "ByLayer".
void zadbCreateDefMaterials(ZaDbDatabase* db);
/// Makes again what of the dictionary and the three materials is missing
/// or erased, and a CMATERIAL that names nothing live.
void zadbVerifyDefMaterials(ZaDbDatabase* db);
/// Gives the material every value of material traits data (channels,
/// maps, scalars and the advanced settings).
void zadbSetMaterialFromTraits(ZaDbMaterial& material, const ZaGiMaterialTraitsData& traits);
