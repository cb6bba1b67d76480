// The materials of a 3D model: a segment's Color opcodes build material
// traits channel by channel; one material of the drawing's material
// dictionary is found or made per distinct set of traits.
#pragma once

#include <map>
#include <tuple>
#include <vector>
#include <string>

#include "database/database/ZaDbDatabase.h"
#include "dwf/w3d/DwfW3dReader.h"
#include "gi/materials/GiMaterialTraitsData.h"
#include "runtime/gi/GiMaterialTexture.h"

namespace KV_DWF_IMPORT {

/// The colour a texture name carries after its quoted title, as in
/// "\"wood\" (r=0.5 g=0.25 b=1)": the bytes of each component (255 x
/// value + 0.5, truncated). False for a name without one.
bool dwfColourAfterQuote(const std::string& name, std::array<std::uint8_t, 3>& rgb);

class DwfW3dMaterials {
 public:
  /// The traits with the opcode's channels applied: plain colours, and the
  /// colour after a quoted diffuse or specular texture name, as override
  /// colours; mirror, transmission and emission only when one of
  /// their components is above 0 (transmission gives the opacity and the
  /// ambient colour); gloss. A texture name that resolves gives its map
  /// that texture (diffuse, specular, emission, bump); one that does not
  /// leaves the map as it is.
  void applyColour(ZaGiMaterialTraitsData& traits, const W3dColour& colour) const;

  /// A texture of the model's package: the picture under its title (the
  /// part after the last '/' or '\'), its file named `fileBase`, "_" and
  /// the title without quotes and apostrophes. False when the title is
  /// empty or known already, or the bytes are no picture.
  bool addTexture(const std::string& title, const std::uint8_t* data, std::size_t size, const std::wstring& fileBase);
  /// The texture a name of the stream means: the one under its title (for
  /// a quoted name, the title its quotes enclose), else the only texture
  /// there is (not for a quoted name), else none.
  ZaSmartPtr<ZaGiMaterialTexture> texture(const std::string& name) const;
  std::size_t textures() const { return m_textures.size(); }

  /// The material whose traits equal `traits`: the one found last, one of
  /// the dictionary (in name order), or a new one named "DwfImport_",
  /// `label` and "__" with the next number (every '?' and '/' as '_').
  ZaDbObjectId resolve(ZaDbDatabase* db, const ZaGiMaterialTraitsData& traits, const std::wstring& label);

  int created() const { return m_counter; }

 private:
  /// A few of the traits, to find candidates without comparing all.
  using Key = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, double, double, double, const void*>;
  static Key keyOf(const ZaGiMaterialTraitsData& traits);
  ZaDbObjectId find(const ZaGiMaterialTraitsData& traits);
  ZaDbObjectId create(ZaDbDatabase* db, const ZaGiMaterialTraitsData& traits, const std::wstring& label);
  /// The drawing's materials read once (in name order), then kept with the
  /// ones this import makes: a model of many materials is not a scan of
  /// the dictionary per segment.
  void indexOnce(ZaDbDatabase* db);
  void remember(const ZaGiMaterialTraitsData& traits, const ZaDbObjectId& id);

  std::map<std::wstring, ZaSmartPtr<ZaGiRasterImageFileTexture>> m_textures;
  ZaDbDatabase* m_indexed = nullptr;
  std::vector<std::pair<ZaGiMaterialTraitsData, ZaDbObjectId>> m_known;
  std::multimap<Key, std::size_t> m_index;
  ZaDbObjectId m_lastId;
  ZaGiMaterialTraitsData m_lastTraits;
  int m_counter = 0;
};

}  // namespace KV_DWF_IMPORT
