// The materials of a 3D model: a segment's Color opcodes build material
// traits channel by channel; one material of the drawing's material
// dictionary is found or made per distinct set of traits.
#pragma once

#include <string>

#include "database/database/ZaDbDatabase.h"
#include "dwf/w3d/DwfW3dReader.h"
#include "gi/materials/GiMaterialTraitsData.h"

namespace KV_DWF_IMPORT {

class DwfW3dMaterials {
 public:
  /// The traits with the opcode's channels applied: plain colours as
  /// override colours; mirror, transmission and emission only when one of
  /// their components is above 0 (transmission gives the opacity and the
  /// ambient colour); gloss. Texture names leave the maps as they are.
  static void applyColour(ZaGiMaterialTraitsData& traits, const W3dColour& colour);

  /// The material whose traits equal `traits`: the one found last, one of
  /// the dictionary (in name order), or a new one named "DwfImport_",
  /// `label` and "__" with the next number (every '?' and '/' as '_').
  ZaDbObjectId resolve(ZaDbDatabase* db, const ZaGiMaterialTraitsData& traits, const std::wstring& label);

  int created() const { return m_counter; }

 private:
  ZaDbObjectId find(ZaDbDatabase* db, const ZaGiMaterialTraitsData& traits);
  ZaDbObjectId create(ZaDbDatabase* db, const ZaGiMaterialTraitsData& traits, const std::wstring& label);

  ZaDbObjectId m_lastId;
  ZaGiMaterialTraitsData m_lastTraits;
  int m_counter = 0;
};

}  // namespace KV_DWF_IMPORT
