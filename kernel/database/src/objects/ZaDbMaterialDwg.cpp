// Materials in DWG streams: colours, maps with their mappers and
// procedural textures, typed values, and the advanced block that only
// non-file filers carry.
#include "database/object/ZaCmColor.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/objects/ZaDbMaterial.h"
#include "objects/ZaDbMaterialFiling.h"
#include "runtime/gi/GiMaterialTexture.h"
#include "runtime/rx/ZaError.h"
#include "runtime/gi/GiVariant.h"

namespace zadb_matfile {

// Decides the stream layout on both sides: each test in a writer has a matching one in its reader.
// Changing one alone shifts each value that follows.
bool isFileFiler(const ZaDbFiler* filer) { return filer->filerType() == ZaDb::kFileFiler; }

// A packed colour the entity colour refuses becomes black by colour.
void safeSetColor(ZaCmEntityColor& color, std::uint32_t packed) {
  // Catching the refusal here lets the rest of the material load, as the packed value has already
  // been taken from the stream.
  try {
    color.setColor(packed);
  } catch (const ZaError&) {
    color = ZaCmEntityColor(0, 0, 0);
  }
}

// In a DWG map the source is set before this call, but a DXF file name group can arrive without a
// source group, so the fallback sets the source itself.
void setFileName(ZaGiMaterialMap& map, const ZaString& name) {
  // The runtime registers the image-file texture class at its start; a
  // runtime without it keeps the map file-sourced without the name.
  if (name.isEmpty() || !ZaGiImageFileTexture::desc()) return map.setSource(ZaGiMaterialMap::kSourceFile);
  map.setSourceFileName(name);
}

// Method 1 is the only one followed by a packed colour. A method 0 colour with factor 0.7 is
// therefore two values, 0 and 0.7, and a method 1 colour is three.
void wrColor(ZaDbDwgFiler* f, const ZaGiMaterialColor& c) {
  f->wrUInt8(std::uint8_t(c.method()));
  f->wrDouble(c.factor());
  if (c.method() == 1) f->wrInt32(std::int32_t(c.color().color()));
}

// The method has to be read first, since it tells whether a packed colour follows. For any method
// but 1 the colour already in `c` stays, which `rdWood` and `rdMarble` make use of.
void rdColor(ZaDbDwgFiler* f, ZaGiMaterialColor& c) {
  c.setMethod(f->rdUInt8());
  c.setFactor(f->rdDouble());
  if (c.method() == 1) safeSetColor(c.color(), std::uint32_t(f->rdInt32()));
}

// Sixteen doubles, row by row, with no shortcut for identity as in DXF. The fifth value is
// `entry[1][0]`.
void wrMatrix(ZaDbDwgFiler* f, const ZaGeMatrix3d& m) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) f->wrDouble(m.entry[r][c]);
}

void rdMatrix(ZaDbDwgFiler* f, ZaGeMatrix3d& m) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m.entry[r][c] = f->rdDouble();
}

// Writes a type tag, then the payload of that type. A table recurses for its elements, and a type
// with no case here is the tag alone, which `rdVariant` answers by returning at once.
void wrVariant(ZaDbDwgFiler* f, const ZaGiVariant& v) {
  f->wrInt16(std::int16_t(v.type()));
  switch (v.type()) {
    case ZaGiVariant::kBoolean: return f->wrBool(v.asBoolean());
    case ZaGiVariant::kInt: return f->wrInt16(std::int16_t(v.asInt()));
    case ZaGiVariant::kDouble: return f->wrDouble(v.asDouble());
    case ZaGiVariant::kColor: {
      ZaCmColor c;
      c.setColor(v.asColor().color());
      return c.dwgOut(f);
    }
    case ZaGiVariant::kString: return f->wrString(v.asString());
    case ZaGiVariant::kTable: break;
    default: return;
  }
  // Undefined elements are not written, so they must be left out of the count too. A table of
  // three elements with one undefined writes 2 and then two name and value pairs; writing 3 would
  // make the reader take the data behind the table for an element.
  int defined = 0;
  ZaString name;
  for (int i = 0; i < v.getElemCount(); ++i) defined += v.getElemAt(i, name)->type() != ZaGiVariant::kUndefined;
  f->wrInt16(std::int16_t(defined));
  for (int i = 0; i < v.getElemCount(); ++i) {
    const ZaGiVariant* e = v.getElemAt(i, name);
    if (e->type() == ZaGiVariant::kUndefined) continue;
    f->wrString(name);
    wrVariant(f, *e);
  }
}

// Fills `v` from a tag and payload. `depth` starts at 0 and grows by one for each nested table;
// the check comes before anything is read, so deeply nested data ends in an error instead of
// exhausting the stack.
void rdVariant(ZaDbDwgFiler* f, ZaGiVariant& v, int depth) {
  if (depth > kMaxVariantDepth) throw ZaError(eDwgObjectImproperlyRead);
  switch (f->rdInt16()) {
    case ZaGiVariant::kUndefined: return;
    case ZaGiVariant::kBoolean: return v.set(f->rdBool());
    case ZaGiVariant::kInt: return v.set(std::int32_t(f->rdInt16()));
    case ZaGiVariant::kDouble: return v.set(f->rdDouble());
    case ZaGiVariant::kColor: {
      // The colour was written through `ZaCmColor::dwgOut`, so it has to be read back through the
      // same class before it is turned into an entity colour.
      ZaCmColor c;
      c.dwgIn(f);
      ZaCmEntityColor e;
      e.setColor(c.color());
      return v.set(e);
    }
    case ZaGiVariant::kString: return v.set(f->rdString());
    case ZaGiVariant::kTable: break;
    default: return;
  }
  // A count of zero or below runs no iteration and leaves `v` untouched.
  const int count = f->rdInt16();
  for (int i = 0; i < count; ++i) {
    const ZaString name = f->rdString();
    ZaSmartPtr<ZaGiVariant> element = ZaRxObjectImpl<ZaGiVariant>::createObject();
    rdVariant(f, *element, depth + 1);
    v.setElem(name, *element);
  }
}

void wrTexture(ZaDbDwgFiler* f, const ZaGiMaterialMap& map) {
  const auto* texture = dynamic_cast<const ZaGiProceduralTexture*>(map.texture());
  if (!texture) return;
  f->wrInt16(std::int16_t(texture->type()));
  // The class found here picks the payload, while the reader picks by the tag written above. The
  // order of values in each branch must match `rdWood`, `rdMarble` and `rdVariant`.
  if (const auto* wood = dynamic_cast<const ZaGiWoodTexture*>(texture)) {
    wrColor(f, wood->color1());
    wrColor(f, wood->color2());
    f->wrDouble(wood->radialNoise());
    f->wrDouble(wood->axialNoise());
    f->wrDouble(wood->grainThickness());
  } else if (const auto* marble = dynamic_cast<const ZaGiMarbleTexture*>(texture)) {
    wrColor(f, marble->stoneColor());
    wrColor(f, marble->veinColor());
    f->wrDouble(marble->veinSpacing());
    f->wrDouble(marble->veinWidth());
  } else if (const auto* generic = dynamic_cast<const ZaGiGenericTexture*>(texture)) {
    // In a file a generic texture is its type tag alone, and `rdTexture` likewise reads nothing
    // more for type 2 from a file.
    if (isFileFiler(f)) return;
    ZaSmartPtr<ZaGiVariant> definition = generic->definition();
    // A texture without a definition still writes a fresh variant, because `rdVariant` expects a
    // type tag at this place.
    wrVariant(f, definition ? *definition : *ZaRxObjectImpl<ZaGiVariant>::createObject());
  }
}

ZaSmartPtr<ZaGiMaterialTexture> rdWood(ZaDbDwgFiler* f) {
  ZaGiMaterialColor c1, c2;
  rdColor(f, c1);
  // `rdColor` leaves the packed colour alone unless the method is 1. With this copy, a second
  // colour of another method carries the first one's packed value instead of a fresh object's.
  c2 = c1;
  rdColor(f, c2);
  // Declarators in one declaration are evaluated left to right, so the three reads follow the
  // order `wrTexture` wrote them in.
  const double radial = f->rdDouble(), axial = f->rdDouble(), grain = f->rdDouble();
  // Tested only after the whole payload has been read. Returning earlier would leave the wood
  // values in the stream for the next reader to misread.
  if (!ZaGiWoodTexture::desc()) return {};
  ZaSmartPtr<ZaGiWoodTexture> wood = ZaGiWoodTexture::createObject();
  wood->setColor1(c1);
  wood->setColor2(c2);
  wood->setRadialNoise(radial);
  wood->setAxialNoise(axial);
  wood->setGrainThickness(grain);
  return ZaSmartPtr<ZaGiMaterialTexture>(wood.get());
}

// Follows the same plan as `rdWood`: read everything, then build the texture only if its class is
// registered. The vein colour starts as a copy of the stone colour.
ZaSmartPtr<ZaGiMaterialTexture> rdMarble(ZaDbDwgFiler* f) {
  ZaGiMaterialColor stone, vein;
  rdColor(f, stone);
  vein = stone;
  rdColor(f, vein);
  const double spacing = f->rdDouble(), width = f->rdDouble();
  if (!ZaGiMarbleTexture::desc()) return {};
  ZaSmartPtr<ZaGiMarbleTexture> marble = ZaGiMarbleTexture::createObject();
  marble->setStoneColor(stone);
  marble->setVeinColor(vein);
  marble->setVeinSpacing(spacing);
  marble->setVeinWidth(width);
  return ZaSmartPtr<ZaGiMaterialTexture>(marble.get());
}

// The map receives whatever came out, and that may be null: for an unknown type, an unregistered
// class or a generic texture in a file. A previous texture of the map does not survive the read.
void rdTexture(ZaDbDwgFiler* f, ZaGiMaterialMap& map) {
  ZaSmartPtr<ZaGiMaterialTexture> texture;
  switch (f->rdInt16()) {
    case 0: texture = rdWood(f); break;
    case 1: texture = rdMarble(f); break;
    case 2:
      if (!isFileFiler(f)) {
        ZaSmartPtr<ZaGiVariant> definition = ZaRxObjectImpl<ZaGiVariant>::createObject();
        // The definition is read even when the generic class is not registered, so that the stream
        // stands at the end of the texture either way.
        rdVariant(f, *definition, 0);
        if (ZaGiGenericTexture::desc()) {
          ZaSmartPtr<ZaGiGenericTexture> generic = ZaGiGenericTexture::createObject();
          generic->setDefinition(*definition);
          texture = generic.get();
        }
      }
      break;
    default: break;
  }
  map.setTexture(texture);
}

// Blend factor, mapper, source, then the part that depends on the source. `rdMap` must keep to
// this order, as the stream has no markers between the values.
void wrMap(ZaDbDwgFiler* f, const ZaGiMaterialMap& map) {
  f->wrDouble(map.blendFactor());
  const ZaGiMapper& m = map.mapper();
  f->wrUInt8(std::uint8_t(m.projection()));
  f->wrUInt8(std::uint8_t(m.uTiling()));
  // Files hold a single tiling value, taken from U. Other filers carry U and V separately, which
  // keeps a map with different tilings intact.
  if (!isFileFiler(f)) f->wrUInt8(std::uint8_t(m.vTiling()));
  f->wrUInt8(std::uint8_t(m.autoTransform()));
  wrMatrix(f, m.transform());
  f->wrUInt8(std::uint8_t(map.source()));
  if (map.source() == ZaGiMaterialMap::kSourceFile) f->wrString(map.sourceFileName());
  if (map.source() == ZaGiMaterialMap::kSourceProcedural) wrTexture(f, map);
}

void rdMap(ZaDbDwgFiler* f, ZaGiMaterialMap& map) {
  map.setBlendFactor(f->rdDouble());
  ZaGiMapper& m = map.mapper();
  m.setProjection(ZaGiMapper::Projection(f->rdUInt8()));
  m.setUTiling(ZaGiMapper::Tiling(f->rdUInt8()));
  // For a file, V takes the U value that the line above has just set, so U must be read first.
  m.setVTiling(isFileFiler(f) ? m.uTiling() : ZaGiMapper::Tiling(f->rdUInt8()));
  m.setAutoTransform(ZaGiMapper::AutoTransform(f->rdUInt8()));
  rdMatrix(f, m.transform());
  const auto source = ZaGiMaterialMap::Source(f->rdUInt8());
  // Set before the name or texture is read, so that `setFileName` and `rdTexture` work on a map
  // that already has its source.
  map.setSource(source);
  if (source == ZaGiMaterialMap::kSourceFile) setFileName(map, f->rdString());
  if (source == ZaGiMaterialMap::kSourceProcedural) rdTexture(f, map);
}

// Has no header or length of its own. `rdAdvanced` finds the fields by order alone, so a field
// added here must be added at the same place there.
void wrAdvanced(ZaDbDwgFiler* f, const ZaDbMaterialImpl* m) {
  f->wrBool(m->m_advancedData);
  for (double v : {m->m_colorBleedScale, m->m_indirectBumpScale, m->m_reflectanceScale, m->m_transmittanceScale})
    f->wrDouble(v);
  f->wrBool(m->m_twoSided);
  f->wrInt16(std::int16_t(m->m_luminanceMode));
  f->wrDouble(m->m_luminance);
  f->wrBool(m->m_anonymous);
  f->wrInt16(std::int16_t(m->m_globalIllumination));
  f->wrInt16(std::int16_t(m->m_finalGather));
}

void rdAdvanced(ZaDbDwgFiler* f, ZaDbMaterialImpl* m) {
  m->m_advancedData = f->rdBool();
  // The list of pointers repeats the order of the values in `wrAdvanced`; swapping two entries
  // would exchange two scales without any error.
  for (double* v : {&m->m_colorBleedScale, &m->m_indirectBumpScale, &m->m_reflectanceScale, &m->m_transmittanceScale})
    *v = f->rdDouble();
  m->m_twoSided = f->rdBool();
  m->m_luminanceMode = f->rdInt16();
  m->m_luminance = f->rdDouble();
  m->m_anonymous = f->rdBool();
  m->m_globalIllumination = f->rdInt16();
  m->m_finalGather = f->rdInt16();
}

}  // namespace zadb_matfile

// Object data first, then the material's fields in one fixed sequence. Each map that is written is
// a sync map, which is why other filers refresh those first.
ZaResult ZaDbMaterial::dwgOutFields(ZaDbDwgFiler* f) const {
  using namespace zadb_matfile;
  assertReadEnabled();
  ZaDbObject::dwgOutFields(f);
  ZaDbMaterialImpl* m = materialImpl();
  // Files take the sync maps as the save's decomposition left them.
  if (!isFileFiler(f)) m->syncWithSyncMaps();
  f->wrString(name());
  f->wrString(m->m_description);
  wrColor(f, m->m_ambient);
  wrColor(f, m->m_diffuse);
  wrMap(f, m->m_diffuseSync);
  wrColor(f, m->m_specular);
  wrMap(f, m->m_specularSync);
  f->wrDouble(m->m_gloss);
  wrMap(f, m->m_reflectionSync);
  f->wrDouble(m->m_opacity);
  wrMap(f, m->m_opacitySync);
  wrMap(f, m->m_bumpSync);
  f->wrDouble(m->m_refractionIndex);
  wrMap(f, m->m_refractionSync);
  // Streams of 1800 and older end their material data before these six values. `dwgInFields` makes
  // the same test, and the two must change together.
  if (f->dwgVersion() > ZaDb::kDHL_1800) {
    for (double v : {m->m_translucence, m->m_selfIllumination, m->m_reflectivity}) f->wrDouble(v);
    for (std::int32_t v : {m->m_illuminationModel, m->m_channelFlags, m->m_mode}) f->wrInt32(v);
  }
  if (!isFileFiler(f)) wrAdvanced(f, m);
  return eOk;
}

// Reads straight into the implementation's fields, in the exact order of `dwgOutFields`. For older
// versions the six later values are not touched and stay as they were.
ZaResult ZaDbMaterial::dwgInFields(ZaDbDwgFiler* f) {
  using namespace zadb_matfile;
  assertWriteEnabled();
  ZaDbObject::dwgInFields(f);
  ZaDbMaterialImpl* m = materialImpl();
  m->m_name = f->rdString();
  m->m_description = f->rdString();
  rdColor(f, m->m_ambient);
  rdColor(f, m->m_diffuse);
  rdMap(f, m->m_diffuseSync);
  rdColor(f, m->m_specular);
  rdMap(f, m->m_specularSync);
  m->m_gloss = f->rdDouble();
  rdMap(f, m->m_reflectionSync);
  m->m_opacity = f->rdDouble();
  rdMap(f, m->m_opacitySync);
  rdMap(f, m->m_bumpSync);
  m->m_refractionIndex = f->rdDouble();
  rdMap(f, m->m_refractionSync);
  if (f->dwgVersion() > ZaDb::kDHL_1800) {
    for (double* v : {&m->m_translucence, &m->m_selfIllumination, &m->m_reflectivity}) *v = f->rdDouble();
    for (std::int32_t* v : {&m->m_illuminationModel, &m->m_channelFlags, &m->m_mode}) *v = f->rdInt32();
  }
  if (!isFileFiler(f)) rdAdvanced(f, m);
  // Runs once, after the last map has been read, because `rdMap` fills only the sync maps. Called
  // earlier, it would work on maps that are partly old.
  m->syncSyncMaps();
  return eOk;
}
