// Material traits from Color opcodes, and their materials in the drawing.
#include "DwfW3dMaterials.h"

#include "DwfImages.h"

#include <charconv>
#include <string_view>

#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbMaterial.h"
#include "gi/materials/GiMaterialTraitsTaker.h"

namespace KV_DWF_IMPORT {
namespace dwfw3dmaterials {

// Turns the Color opcodes of a W3D stream into material traits, and each distinct set of traits
// into one material of the drawing. Textures have to be added before colours are applied, because
// a texture name is looked up at that moment and one that finds nothing changes no map. The
// finished traits then go to resolve, which tries the last match, then an index of known
// materials, and creates a material when both fail. The enumerators serve as bit positions in the
// opcode's channel mask and as indexes into its colour and texture arrays.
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
  // A set mask bit alone does not prove a colour: the channel may be given by a texture name, and
  // then its bytes must not be read as one.
  if (!(colour.channels & (1u << c)) || !colour.hasRgb[c]) return false;
  return colour.rgb[c][0] > 0 || colour.rgb[c][1] > 0 || colour.rgb[c][2] > 0;
}

float unit(std::uint8_t v) { return float(v) / 255.0f; }

/// One "x=number" of a colour text; false when the text holds no such
/// number next.
bool component(std::string_view& text, char name, float& value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  // Three characters are the least that can hold the name, the equals sign and one digit.
  if (text.size() < 3 || text[0] != name || text[1] != '=') return false;
  text.remove_prefix(2);
  // from_chars ignores the locale, so the decimal sign is a point everywhere. It skips no blanks
  // either, so "r= 0.5" is refused.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc()) return false;
  text.remove_prefix(std::size_t(end - text.data()));
  return true;
}

}  // namespace dwfw3dmaterials

bool dwfColourAfterQuote(const std::string& name, std::array<std::uint8_t, 3>& rgb) {
  using dwfw3dmaterials::component;
  const std::size_t close = name.size() > 1 && name[0] == '"' ? name.find('"', 1) : std::string::npos;
  if (close == std::string::npos) return false;
  std::string_view rest(name);
  rest.remove_prefix(close + 1);
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  if (rest.empty() || rest.front() != '(') return false;
  rest.remove_prefix(1);
  float r, g, b;
  if (!component(rest, 'r', r) || !component(rest, 'g', g) || !component(rest, 'b', b)) return false;
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  // The bytes are written after this last check, so a text that fails anywhere leaves the caller's
  // rgb as it was. Text behind the bracket is ignored.
  if (rest.empty() || rest.front() != ')') return false;
  // Each byte the truncated 255 x value + 0.5, in single precision.
  const float values[3] = {r, g, b};
  // 0.5 gives 127.5 + 0.5 = 128, 0.25 gives 64.25 and so 64, and 1 gives 255.5 and so 255.
  for (int i = 0; i < 3; ++i) rgb[std::size_t(i)] = std::uint8_t(std::int64_t(255.0f * values[i] + 0.5f) & 0xFF);
  return true;
}

namespace dwfw3dmaterials {


/// Equal traits, the highlight override aside: a material of the drawing
/// reads back a highlight of its own, which no Color opcode sets.
bool sameTraits(const ZaGiMaterialTraitsData& segment, const ZaGiMaterialTraitsData& material) {
  ZaGiMaterialTraitsData m = material;
  m.specularHighlightingOverride = segment.specularHighlightingOverride;
  return segment == m;
}

// The material describes itself to the taker, which fills the traits. Materials of the drawing and
// new ones are both read this way, so they compare on equal terms.
ZaGiMaterialTraitsData traitsOf(const ZaDbMaterial& m) {
  ZaGiMaterialTraitsData data;
  ZaGiMaterialTraitsTaker taker(data);
  m.subSetAttributes(&taker);
  return data;
}

/// The part of a name after its last '/' or '\\'.
std::wstring keyOf(const std::string& name) {
  // Each byte is widened by itself, without decoding. Titles and stream names both pass through
  // here, so they still match each other.
  std::wstring key(name.begin(), name.end());
  for (wchar_t& c : key)
    if (c == L'\\') c = L'/';
  const std::size_t slash = key.rfind(L'/');
  return slash == std::wstring::npos ? key : key.substr(slash + 1);
}

/// The extension of a picture file by its first bytes.
const wchar_t* extensionOf(const std::uint8_t* data, std::size_t size) {
  // The size is tested before the bytes, so a short buffer is not read past its end. Whatever
  // matches no signature is named as a JPEG.
  if (size >= 8 && data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G') return L".png";
  if (size >= 2 && ((data[0] == 'B' && data[1] == 'M'))) return L".bmp";
  if (size >= 4 && ((data[0] == 'I' && data[1] == 'I') || (data[0] == 'M' && data[1] == 'M'))) return L".tif";
  return L".jpg";
}

}  // namespace dwfw3dmaterials

bool DwfW3dMaterials::addTexture(const std::string& title, const std::uint8_t* data, std::size_t size,
                                 const std::wstring& fileBase) {
  const std::wstring key = dwfw3dmaterials::keyOf(title);
  // The first picture under a title wins; a second one with the same key is refused before it is
  // decoded.
  if (size == 0 || key.empty() || m_textures.count(key)) return false;
  ZaSmartPtr<ZaGiRasterImage> picture = decodeDwfPicture(data, size);
  if (picture.isNull()) return false;
  // Quotes are dropped from the file name only. The map key keeps them, since a quoted name of the
  // stream is looked up with its quotes.
  std::wstring name = fileBase + L"_";
  for (wchar_t c : key)
    if (c != L'"' && c != L'\'') name.push_back(c);
  ZaSmartPtr<ZaGiRasterImageFileTexture> texture = ZaGiRasterImageFileTexture::createObject();
  texture->setSourceFileName(ZaString((name + dwfw3dmaterials::extensionOf(data, size)).c_str()));
  texture->setRasterImage(picture.get());
  m_textures[key] = texture;
  return true;
}

ZaSmartPtr<ZaGiMaterialTexture> DwfW3dMaterials::texture(const std::string& name) const {
  if (name.empty() || m_textures.empty()) return ZaSmartPtr<ZaGiMaterialTexture>();
  const std::wstring key = dwfw3dmaterials::keyOf(name);
  if (key.empty()) return ZaSmartPtr<ZaGiMaterialTexture>();
  auto it = m_textures.find(key);
  if (it != m_textures.end()) return ZaSmartPtr<ZaGiMaterialTexture>(it->second.get());
  // A quoted name is the title in its quotes; what follows them (a colour,
  // in the models met) is no part of it. It never falls back to the only
  // texture.
  const std::size_t close = key[0] == L'"' ? key.find(L'"', 1) : std::wstring::npos;
  if (close != std::wstring::npos) {
    // Both quotes stay in the lookup: the key "wood" (r=1 g=0 b=0) is searched as "wood", quotes
    // included.
    it = m_textures.find(key.substr(0, close + 1));
    return it != m_textures.end() ? ZaSmartPtr<ZaGiMaterialTexture>(it->second.get()) : ZaSmartPtr<ZaGiMaterialTexture>();
  }
  // With two or more textures nothing tells which one an unknown name means, so it stays
  // unresolved.
  if (m_textures.size() != 1) return ZaSmartPtr<ZaGiMaterialTexture>();
  return ZaSmartPtr<ZaGiMaterialTexture>(m_textures.begin()->second.get());
}

// The traits are changed in place, so successive opcodes add up: a channel the opcode does not
// give keeps what an earlier one set.
void DwfW3dMaterials::applyColour(ZaGiMaterialTraitsData& t, const W3dColour& colour) const {
  using namespace dwfw3dmaterials;
  const std::uint32_t ch = colour.channels;
  const auto resolve = [&](ZaGiMaterialMap& map, const std::string& name) {
    ZaSmartPtr<ZaGiMaterialTexture> found = texture(name);
    if (found) map.setTexture(found);
  };
  // A channel given by a quoted texture name with a colour after it takes
  // that colour as well as the texture.
  const auto tint = [&](ZaGiMaterialColor& target, Channel c) {
    std::array<std::uint8_t, 3> rgb{};
    // Plain colour bytes take precedence; the texture name is searched for a colour only when
    // there are none.
    if (colour.hasRgb[c]) target = overrideColour(target, colour.rgb[c]);
    else if (dwfColourAfterQuote(colour.texture[c], rgb)) target = overrideColour(target, rgb);
  };
  if (ch & 0x01) {
    tint(t.diffuse, kDiffuse);
    resolve(t.diffuseMap, colour.texture[kDiffuse]);
  }
  if (ch & 0x02) {
    tint(t.specular, kSpecular);
    resolve(t.specularMap, colour.texture[kSpecular]);
  }
  if (ch & 0x200) resolve(t.bumpMap, colour.bump);
  // The first component alone sets the reflectivity: 51 gives 0.2.
  if (lit(colour, kMirror)) t.reflectivity = unit(colour.rgb[kMirror][0]);
  if (lit(colour, kTransmission)) {
    const auto& rgb = colour.rgb[kTransmission];
    // The opacity is one minus the mean of the three components: 51, 51, 51 has the mean 0.2 and
    // gives 0.8, while full white gives 0.
    const float sum = unit(rgb[0]) + unit(rgb[1]) + unit(rgb[2]);
    t.opacity = 1.0 - double(sum) / 3.0;
    t.ambient = overrideColour(t.ambient, rgb);
  }
  if (lit(colour, kEmission)) t.emission = overrideColour(t.emission, colour.rgb[kEmission]);
  if (ch & 0x20) t.gloss = colour.gloss;
}

ZaDbObjectId DwfW3dMaterials::resolve(ZaDbDatabase* db, const ZaGiMaterialTraitsData& traits,
                                      const std::wstring& label) {
  // This has to come before the shortcut below: on a change of database it clears m_lastId, which
  // would otherwise name a material of the former drawing.
  indexOnce(db);
  if (!m_lastId.isNull() && dwfw3dmaterials::sameTraits(traits, m_lastTraits)) return m_lastId;
  const ZaDbObjectId found = find(traits);
  // find has already set m_lastTraits; storing the id here keeps the pair in step for the next
  // call.
  if (!found.isNull()) return m_lastId = found;
  return create(db, traits, label);
}

DwfW3dMaterials::Key DwfW3dMaterials::keyOf(const ZaGiMaterialTraitsData& t) {
  // Equal traits give equal keys, but not the reverse, so a hit still needs the full comparison.
  // The diffuse texture enters by its address.
  return Key(t.diffuse.color().color(), t.specular.color().color(), t.ambient.color().color(), t.opacity,
             t.reflectivity, t.gloss, t.diffuseMap.texture());
}

void DwfW3dMaterials::remember(const ZaGiMaterialTraitsData& traits, const ZaDbObjectId& id) {
  // The size before the insertion is the position the new entry will take, so the index must be
  // filled first. Positions stay valid when the vector grows, where pointers would not.
  m_index.emplace(keyOf(traits), m_known.size());
  m_known.emplace_back(traits, id);
}

void DwfW3dMaterials::indexOnce(ZaDbDatabase* db) {
  if (m_indexed == db) return;
  // The database is marked before the dictionary is read, so one that cannot be opened is not
  // tried again for each segment. The name counter runs on.
  m_indexed = db, m_known.clear(), m_index.clear(), m_lastId = ZaDbObjectId();
  ZaSmartPtr<ZaDbObject> o;
  if (db->getMaterialDictionaryId(true).openObject(o, ZaDb::kForRead) != eOk) return;
  auto* dictionary = dynamic_cast<ZaDbDictionary*>(o.get());
  if (!dictionary) throw ZaError(eNotThatKindOfClass);
  for (auto it = dictionary->newIterator(ZaRx::kDictKeyOrder); !it->done(); it->next()) {
    ZaSmartPtr<ZaDbObject> entry = it->getObject(ZaDb::kForRead);
    // An entry that does not open is passed over, but an object that is no material ends the
    // import with an exception.
    if (!entry) continue;
    auto* material = dynamic_cast<ZaDbMaterial*>(entry.get());
    if (!material) throw ZaError(eNotThatKindOfClass);
    remember(dwfw3dmaterials::traitsOf(*material), it->objectId());
  }
}

ZaDbObjectId DwfW3dMaterials::find(const ZaGiMaterialTraitsData& traits) {
  // The highlight override takes no part in the key: candidates share it.
  const auto [from, to] = m_index.equal_range(keyOf(traits));
  // Entries of equal key come in the order they were added, so among equal materials the drawing's
  // first by name wins, ahead of those made here.
  for (auto it = from; it != to; ++it) {
    const auto& [known, id] = m_known[it->second];
    if (!dwfw3dmaterials::sameTraits(traits, known)) continue;
    m_lastTraits = known;
    return id;
  }
  return ZaDbObjectId();
}

ZaDbObjectId DwfW3dMaterials::create(ZaDbDatabase* db, const ZaGiMaterialTraitsData& traits,
                                     const std::wstring& label) {
  // The label "a/b" with the counter at 0 gives "DwfImport_a_b__0"; the replacement below runs
  // over the whole name.
  std::wstring name = L"DwfImport_" + label + L"__" + std::to_wstring(m_counter++);
  for (wchar_t& c : name)
    if (c == L'?' || c == L'/') c = L'_';
  ZaSmartPtr<ZaDbMaterial> material = ZaDbMaterial::createObject();
  zadbSetMaterialFromTraits(*material, traits);
  material->setName(ZaString(name.c_str()));
  ZaSmartPtr<ZaDbObject> o;
  if (db->getMaterialDictionaryId(true).openObject(o, ZaDb::kForWrite) != eOk) return ZaDbObjectId();
  auto* dictionary = dynamic_cast<ZaDbDictionary*>(o.get());
  if (!dictionary) throw ZaError(eNotThatKindOfClass);
  db->addZaDbObject(material.get(), dictionary->objectId());
  m_lastId = dictionary->setAt(ZaString(name.c_str()), material.get());
  // The traits are read back from the material rather than copied from the argument, so later
  // segments compare with what it really holds.
  m_lastTraits = dwfw3dmaterials::traitsOf(*material);
  remember(m_lastTraits, m_lastId);
  return m_lastId;
}

}  // namespace KV_DWF_IMPORT
