// Materials in DXF: colours, the seven groups of each map, texture blocks,
// typed values of generic textures and the advanced block of non-file
// filers.
#include "runtime/gi/GiMaterialTexture.h"
#include "runtime/gi/GiVariant.h"
#include "database/object/ZaCmColor.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/objects/ZaDbMaterial.h"
#include "objects/ZaDbMaterialFiling.h"
#include "runtime/rx/ZaError.h"

namespace zadb_matdxf {

using zadb_matfile::isFileFiler;

/// The groups of one map: blend factor, source, file name, projection,
/// tiling, auto-transform, transform.
struct MapCodes {
  // The members stand in the order of the rows below. A code belongs to one channel only, so the
  // reader can tell both channel and field from it: 172 is the projection of channel 2.
  int blend, source, file, projection, tiling, autoTransform, transform;
};
// Indexed by channel number, the same one that `syncMap` takes, so the rows must stay in channel
// order. Reordering them would move maps between channels on both writing and reading.
constexpr MapCodes kMapCodes[ZaDbMaterialImpl::kChannelCount] = {
    {42, 72, 3, 73, 74, 75, 43},       {46, 77, 4, 78, 79, 170, 47},      {48, 171, 6, 172, 173, 174, 49},
    {141, 175, 7, 176, 177, 178, 142}, {143, 179, 8, 270, 271, 272, 144}, {146, 273, 9, 274, 275, 276, 147},
};

bool laterThan2004(const ZaDbFiler* f) { return f->dwgVersion() > ZaDb::kDHL_1800; }
// Asked before each optional step to the next group, so that a read does not run past the object
// or into extended data.
bool atEnd(ZaDbDxfFiler* f) { return f->atEOF() || f->atEndOfObject() || f->atExtendedData(); }

// Default values are left out, so a colour with method 0 and factor 1.0 writes nothing. A reader
// sees no group then and keeps what the material already holds. The packed colour goes out only
// for method 1.
void wrColor(ZaDbDxfFiler* f, const ZaGiMaterialColor& c, int methodCode, int factorCode, int colorCode) {
  f->wrInt16Opt(methodCode, std::int16_t(c.method()), 0);
  f->wrDoubleOpt(factorCode, c.factor(), 1.0);
  if (c.method() == 1) f->wrUInt32(colorCode, c.color().color());
}

// Writes either nothing, for identity, or all sixteen groups under one code. `readMatrix` relies
// on this and does not accept a shorter run.
void wrMatrix(ZaDbDxfFiler* f, int code, const ZaGeMatrix3d& m) {
  if (m.isEqualTo(ZaGeMatrix3d::kIdentity)) return;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) f->wrDouble(code, m.entry[r][c]);
}

void wrMap(ZaDbDxfFiler* f, const ZaGiMaterialMap& map, const MapCodes& k, bool sourceAlways, int sourceDefault) {
  f->wrDoubleOpt(k.blend, map.blendFactor(), 1.0);
  if (sourceAlways)
    f->wrInt16(k.source, std::int16_t(map.source()));
  else
    f->wrInt16Opt(k.source, std::int16_t(map.source()), std::int16_t(sourceDefault));
  f->wrStringOpt(k.file, map.sourceFileName());
  const ZaGiMapper& m = map.mapper();
  f->wrInt16Opt(k.projection, std::int16_t(m.projection()), 1);
  // Non-file filers write U and V under the same code. When they are equal, the default test drops
  // both or neither: 1 and 1 write nothing, 2 and 2 write two groups.
  if (isFileFiler(f) || m.uTiling() == m.vTiling()) {
    f->wrInt16Opt(k.tiling, std::int16_t(m.uTiling()), 1);
    if (!isFileFiler(f)) f->wrInt16Opt(k.tiling, std::int16_t(m.vTiling()), 1);
  } else {
    // Unequal tilings are written without the default test. For U 1 and V 2 that test would drop
    // the U group, and the single 2 left over would be read as the tiling of both directions.
    f->wrInt16(k.tiling, std::int16_t(m.uTiling()));
    f->wrInt16(k.tiling, std::int16_t(m.vTiling()));
  }
  f->wrInt16Opt(k.autoTransform, std::int16_t(m.autoTransform()), 1);
  wrMatrix(f, k.transform, m.transform());
}

// No type tag is written, as the group code itself tells the type: 291 boolean, 271 integer, 469
// double, 301 string. A table is a run of 300 names, each followed by its value.
void wrVariant(ZaDbDxfFiler* f, const ZaGiVariant& v) {
  switch (v.type()) {
    case ZaGiVariant::kBoolean: return f->wrBool(291, v.asBoolean());
    case ZaGiVariant::kInt: return f->wrInt16(271, std::int16_t(v.asInt()));
    case ZaGiVariant::kDouble: return f->wrDouble(469, v.asDouble());
    case ZaGiVariant::kColor: {
      ZaCmColor c;
      c.setColor(v.asColor().color());
      c.dxfOut(f);
      // This closes the colour. `readVariant` steps over one group after a colour, and without
      // this one it would swallow the name of the next element or the end of the table.
      return f->wrBool(291, false);
    }
    case ZaGiVariant::kString: return f->wrString(301, v.asString());
    case ZaGiVariant::kTable: break;
    default: return;
  }
  ZaString name;
  for (int i = 0; i < v.getElemCount(); ++i) {
    const ZaGiVariant* e = v.getElemAt(i, name);
    // Skipped together with its name, because a name without a value would take the next element
    // as its value.
    if (e->type() == ZaGiVariant::kUndefined) continue;
    f->wrString(300, name);
    wrVariant(f, *e);
  }
  // Ends the table. A table with `a` = 2.0 and `b` = 3 is written as 300 `a`, 469 2.0, 300 `b`,
  // 271 3, 292, and a nested table closes with its own 292 before the outer one goes on.
  f->wrBool(292, false);
}

// A texture colour: the method as 16 bits (wood) or 8 bits (marble). A
// non-file filer reads them by position, so it writes them all.
void wrTextureColor(ZaDbDxfFiler* f, const ZaGiMaterialColor& c, bool wood, int methodCode, int factorCode,
                    int colorCode) {
  const bool all = !isFileFiler(f);
  if (wood)
    all ? f->wrUInt16(methodCode, std::uint16_t(c.method())) : f->wrUInt16Opt(methodCode, std::uint16_t(c.method()), 0);
  else
    all ? f->wrUInt8(methodCode, std::uint8_t(c.method())) : f->wrUInt8Opt(methodCode, std::uint8_t(c.method()), 0);
  // The default factor of a texture colour is 0.0, not the 1.0 used for material colours, so in a
  // file a factor of 1.0 is written here.
  all ? f->wrDouble(factorCode, c.factor()) : f->wrDoubleOpt(factorCode, c.factor(), 0.0);
  // Unlike material colours, the packed value does not depend on the method.
  const std::int32_t packed = std::int32_t(c.color().color());
  all ? f->wrInt32(colorCode, packed) : f->wrInt32Opt(colorCode, packed, 0);
}

// Files leave out zeros. Other filers write each value, since `readTextureBody` takes them by
// position and one absent group would shift the rest.
void wrTextureDouble(ZaDbDxfFiler* f, int code, double value) {
  isFileFiler(f) ? f->wrDoubleOpt(code, value, 0.0) : f->wrDouble(code, value);
}

void wrTexture(ZaDbDxfFiler* f, const ZaGiMaterialMap& map, int channel) {
  const auto* texture = dynamic_cast<const ZaGiProceduralTexture*>(map.texture());
  if (!texture) return;
  // Outside files a texture may belong to any channel, so a 292 group opens the block and the
  // first 277 names the channel. A marble texture on channel 2 thus starts 292, 277 with 2, 277
  // with 1. In a file only the type is written, and it refers to the diffuse map.
  if (!isFileFiler(f)) {
    f->wrBool(292, true);
    f->wrInt16(277, std::int16_t(channel));
  }
  f->wrInt16(277, std::int16_t(texture->type()));
  if (const auto* wood = dynamic_cast<const ZaGiWoodTexture*>(texture)) {
    wrTextureColor(f, wood->color1(), true, 278, 460, 95);
    wrTextureColor(f, wood->color2(), true, 279, 461, 96);
    wrTextureDouble(f, 462, wood->radialNoise());
    wrTextureDouble(f, 463, wood->axialNoise());
    wrTextureDouble(f, 464, wood->grainThickness());
  } else if (const auto* marble = dynamic_cast<const ZaGiMarbleTexture*>(texture)) {
    wrTextureColor(f, marble->stoneColor(), false, 280, 465, 97);
    wrTextureColor(f, marble->veinColor(), false, 281, 466, 98);
    wrTextureDouble(f, 466, marble->veinSpacing());
    wrTextureDouble(f, 467, marble->veinWidth());
  } else if (const auto* generic = dynamic_cast<const ZaGiGenericTexture*>(texture)) {
    if (ZaSmartPtr<ZaGiVariant> definition = generic->definition()) wrVariant(f, *definition);
  }
}

// Starts with 291, which is how `run` recognises the block. The rest is read by position, so it
// does no harm that 460 to 464 also serve wood textures and 270, 272 and 273 also serve maps.
// Every field is written, defaults included.
void wrAdvanced(ZaDbDxfFiler* f, const ZaDbMaterialImpl* m) {
  f->wrBool(291, m->m_advancedData);
  f->wrDouble(460, m->m_colorBleedScale);
  f->wrDouble(461, m->m_indirectBumpScale);
  f->wrDouble(462, m->m_reflectanceScale);
  f->wrDouble(463, m->m_transmittanceScale);
  f->wrBool(290, m->m_twoSided);
  f->wrInt16(270, std::int16_t(m->m_luminanceMode));
  f->wrDouble(464, m->m_luminance);
  f->wrBool(293, m->m_anonymous);
  f->wrInt16(272, std::int16_t(m->m_globalIllumination));
  f->wrInt16(273, std::int16_t(m->m_finalGather));
}

}  // namespace zadb_matdxf

// Passes on a failure of the base class before any material group is written. The subclass marker
// precedes the material groups because `dxfInFields` reads nothing without it.
ZaResult ZaDbMaterial::dxfOutFields(ZaDbDxfFiler* f) const {
  using namespace zadb_matdxf;
  assertReadEnabled();
  ZaResult result = ZaDbObject::dxfOutFields(f);
  if (result != eOk) return result;
  ZaDbMaterialImpl* m = materialImpl();
  // Files take the sync maps as the save's decomposition left them.
  if (!isFileFiler(f)) m->syncWithSyncMaps();
  const bool later = laterThan2004(f), nonFile = !isFileFiler(f);
  f->wrSubclassMarker(ZaDbFileLiterals::kMaterialClassName);
  f->wrString(1, name());
  f->wrStringOpt(2, m->m_description);
  wrColor(f, m->m_ambient, 70, 40, 90);
  wrColor(f, m->m_diffuse, 71, 41, 91);
  // Real files leave out a diffuse source of 1 and channel flags of 127
  // like any other default.
  wrMap(f, m->m_diffuseSync, kMapCodes[0], false, 1);
  // The diffuse texture goes to files as well, but only after version 1800. Textures of the other
  // channels go to non-file filers alone.
  if (later) wrTexture(f, m->m_diffuseSync, 0);
  f->wrDoubleOpt(44, m->m_gloss, 0.5);
  wrColor(f, m->m_specular, 76, 45, 92);
  // The diffuse map is already written above, so the loop starts at specular. Opacity and the
  // refraction index come out just before the map of their own channel.
  for (int c = ZaDbMaterialImpl::kSpecular; c < ZaDbMaterialImpl::kChannelCount; ++c) {
    if (c == ZaDbMaterialImpl::kOpacity) f->wrDoubleOpt(140, m->m_opacity, 1.0);
    if (c == ZaDbMaterialImpl::kRefraction) f->wrDoubleOpt(145, m->m_refractionIndex, 1.0);
    // Refraction leaves out source 0 and the other channels leave out source 1, so a refraction
    // map with source 1 does get its group.
    wrMap(f, m->syncMap(c), kMapCodes[c], false, c == ZaDbMaterialImpl::kRefraction ? 0 : 1);
    if (nonFile) wrTexture(f, m->syncMap(c), c);
  }
  if (later) {
    f->wrDoubleOpt(148, m->m_translucence, 0.0);
    f->wrDoubleOpt(149, m->m_selfIllumination, 0.0);
    f->wrDoubleOpt(468, m->m_reflectivity, 0.0);
    f->wrInt32Opt(93, m->m_illuminationModel, 0);
    f->wrInt32Opt(94, m->m_channelFlags, 127);
    f->wrInt8Opt(282, std::int8_t(m->m_mode), 0);
  }
  // Non-file filers only, matching the `nonFile` test that guards the 291 branch in `run`.
  if (nonFile) wrAdvanced(f, m);
  return eOk;
}

// ----- Reading -----

namespace zadb_matdxf {

// Holds the state of one read. The filer stands on a current group, whose value the `rd` calls
// fetch, while the `next` helpers move on one group first. Material groups are recognised by code
// in `run`; the advanced block and non-file textures are then consumed by position.
struct Reader {
  ZaDbMaterial* material;
  ZaDbMaterialImpl* m;
  ZaDbDxfFiler* f;
  bool nonFile;

  // The value of the next group, whatever its code.
  double nextDouble() { return f->nextItem(), f->rdDouble(); }
  // The comma operator finishes the step to the next group before the value is read. The code is
  // not checked, so these helpers suit only runs whose order the writer fixes.
  std::int32_t nextInt32() { return f->nextItem(), f->rdInt32(); }
  std::int16_t nextInt16() { return f->nextItem(), f->rdInt16(); }
  bool nextBool() { return f->nextItem(), f->rdBool(); }

  void readTiling(ZaGiMapper& mapper, int code) {
    mapper.setUTiling(ZaGiMapper::Tiling(f->rdInt16()));
    // V follows U unless a second group says otherwise, which covers files, where one group stands
    // for both.
    mapper.setVTiling(mapper.uTiling());
    if (!nonFile || atEnd(f)) return;
    // Looks one group ahead. The same code means a V value; any other group is pushed back so that
    // `run` still gets to see it.
    if (f->nextItem() == code)
      mapper.setVTiling(ZaGiMapper::Tiling(f->rdInt16()));
    else
      f->pushBackItem();
  }

  void readMatrix(ZaGeMatrix3d& matrix, int code) {
    // Values collect in a local matrix and reach the map only when all sixteen are there. A
    // shorter run gives identity instead of a half-filled transform.
    ZaGeMatrix3d read;
    read.entry[0][0] = f->rdDouble();
    for (int i = 1; i < 16; ++i) {
      if (atEnd(f) || f->nextItem() != code) {
        if (!atEnd(f)) f->pushBackItem();
        matrix = ZaGeMatrix3d::kIdentity;
        return;
      }
      // Index 0 came from the current group, and the rest fill row by row: index 7 goes to row 7 /
      // 4 = 1, column 7 % 4 = 3.
      read.entry[i / 4][i % 4] = f->rdDouble();
    }
    matrix = read;
  }

  // A map group of any channel; false for other codes.
  bool readMapGroup(int code) {
    // Tries the row of each channel in turn. The last `else` moves on to the next channel, and a
    // branch that matched falls through to `return true` with its group used up.
    for (int c = 0; c < ZaDbMaterialImpl::kChannelCount; ++c) {
      const MapCodes& k = kMapCodes[c];
      ZaGiMaterialMap& map = m->syncMap(c);
      if (code == k.blend) map.setBlendFactor(f->rdDouble());
      else if (code == k.source) map.setSource(ZaGiMaterialMap::Source(f->rdInt16()));
      else if (code == k.file) {
        ZaString name;
        f->rdString(name);
        // Shares the DWG rule, so an empty name or an unregistered image texture class gives a
        // file-sourced map without a name here too.
        zadb_matfile::setFileName(map, name);
      } else if (code == k.projection) map.mapper().setProjection(ZaGiMapper::Projection(f->rdInt16()));
      else if (code == k.tiling) readTiling(map.mapper(), code);
      else if (code == k.autoTransform) map.mapper().setAutoTransform(ZaGiMapper::AutoTransform(f->rdInt16()));
      else if (code == k.transform) readMatrix(map.mapper().transform(), code);
      else continue;
      return true;
    }
    return false;
  }

  // A refused colour becomes black, as in DWG, and the read goes on.
  void readPackedColor(ZaGiMaterialColor& c) { zadb_matfile::safeSetColor(c.color(), f->rdUInt32()); }

  // The first value group sets `v` and returns. Names at 300 add elements and keep the loop going
  // until 292 ends the table, and unknown codes are skipped. `depth` limits nesting just as in the
  // DWG reader.
  void readVariant(ZaGiVariant& v, int depth) {
    if (depth > zadb_matfile::kMaxVariantDepth) throw ZaError(eDwgObjectImproperlyRead);
    while (!atEnd(f)) {
      switch (f->nextItem()) {
        case 300: {
          ZaString name;
          f->rdString(name);
          ZaSmartPtr<ZaGiVariant> element = ZaRxObjectImpl<ZaGiVariant>::createObject();
          // The nested call consumes exactly one value, so the loop then stands at the next name
          // or at the closing 292.
          readVariant(*element, depth + 1);
          v.setElem(name, *element);
          continue;
        }
        case 291: return v.set(f->rdBool());
        case 271: return v.set(std::int32_t(f->rdInt16()));
        case 469: return v.set(f->rdDouble());
        case 301: {
          ZaString text;
          f->rdString(text);
          return v.set(text);
        }
        case 62:
        case 420:
        case 430: {
          // The colour's first group has been taken to see its code. It goes back so that `dxfIn`
          // can read the colour from its beginning.
          f->pushBackItem();
          ZaCmColor c;
          c.dxfIn(f);
          ZaCmEntityColor e;
          e.setColor(c.color());
          v.set(e);
          // Steps over the 291 group that `wrVariant` puts behind a colour. Left in place, it
          // would reach the enclosing table's loop, which would take it for a boolean and turn the
          // whole table into false.
          if (!atEnd(f)) f->nextItem();
          return;
        }
        case 292: return;
        default: break;
      }
    }
  }

  // Method, factor and packed colour from the next three groups.
  ZaGiMaterialColor nextTextureColor(bool wood) {
    // The width of the method read depends on the texture, 16 bits for wood and 8 for marble, as
    // in `wrTextureColor`.
    ZaGiMaterialColor c;
    f->nextItem();
    c.setMethod(wood ? f->rdUInt16() : f->rdUInt8());
    c.setFactor(nextDouble());
    c.color().setColor(std::uint32_t(nextInt32()));
    return c;
  }

  // Creates the texture for a type. Non-file filers read the whole body here by position; for a
  // file the wood or marble object starts bare, and `readTextureGroup` fills it as the groups
  // arrive.
  ZaSmartPtr<ZaGiMaterialTexture> readTextureBody(std::int16_t type) {
    if (type == 0 && ZaGiWoodTexture::desc()) {
      ZaSmartPtr<ZaGiWoodTexture> wood = ZaGiWoodTexture::createObject();
      if (nonFile) {
        wood->setColor1(nextTextureColor(true));
        wood->setColor2(nextTextureColor(true));
        wood->setRadialNoise(nextDouble());
        wood->setAxialNoise(nextDouble());
        wood->setGrainThickness(nextDouble());
      }
      return ZaSmartPtr<ZaGiMaterialTexture>(wood.get());
    }
    if (type == 1 && ZaGiMarbleTexture::desc()) {
      ZaSmartPtr<ZaGiMarbleTexture> marble = ZaGiMarbleTexture::createObject();
      if (nonFile) {
        marble->setStoneColor(nextTextureColor(false));
        marble->setVeinColor(nextTextureColor(false));
        marble->setVeinSpacing(nextDouble());
        marble->setVeinWidth(nextDouble());
      }
      return ZaSmartPtr<ZaGiMaterialTexture>(marble.get());
    }
    if (type == 2 && nonFile) {
      ZaSmartPtr<ZaGiVariant> definition = ZaRxObjectImpl<ZaGiVariant>::createObject();
      // Read before the class check, so that the definition's groups are consumed even when no
      // texture can be built from them.
      readVariant(*definition, 0);
      if (!ZaGiGenericTexture::desc()) return {};
      ZaSmartPtr<ZaGiGenericTexture> generic = ZaGiGenericTexture::createObject();
      generic->setDefinition(*definition);
      return ZaSmartPtr<ZaGiMaterialTexture>(generic.get());
    }
    return {};
  }

  // A texture block; `map` null reads and drops it. A non-file filer
  // takes the type group first; a file's type group is the current one.
  void readTexture(ZaGiMaterialMap* map) {
    if (nonFile) {
      if (atEnd(f)) return;
      const int code = f->nextItem();
      // Type -1 stands for no texture and leaves the map as it is, as does a group that is not
      // 277.
      if (f->rdInt16() == -1 || code != 277) return;
    }
    // `rdInt16` reads the current group again without moving on, so both filer kinds arrive here
    // standing on the type.
    ZaSmartPtr<ZaGiMaterialTexture> texture = readTextureBody(f->rdInt16());
    if (map) map->setTexture(texture);
  }

  template <class T>
  T* diffuseTexture() {
    // In a file the texture parameters come as separate groups after the type, so the object to
    // change is fetched from the diffuse map each time. A parameter with no texture before it, or
    // for the wrong class, raises an error.
    const ZaGiMaterialTexture* texture = m->m_diffuseSync.texture();
    if (!texture) throw ZaError(eNullObjectPointer);
    // The map hands out a const pointer, but the parameters must be set on the very object it
    // holds, hence the cast.
    auto* typed = dynamic_cast<T*>(const_cast<ZaGiMaterialTexture*>(texture));
    if (!typed) throw ZaError_NotThatKindOfClass(texture->isA(), T::desc());
    return typed;
  }

  // A texture colour of the diffuse texture in a file.
  void readFileTextureColor(ZaGiMaterialColor c, bool wood, void (*store)(Reader&, const ZaGiMaterialColor&)) {
    // `c` is a copy of the texture's present colour. Later versions overwrite it with method,
    // factor and packed value, taking the last two from the next two groups; for 1800 and older
    // the colour is stored back as it was.
    if (laterThan2004(f)) {
      c.setMethod(wood ? f->rdUInt16() : f->rdUInt8());
      c.setFactor(nextDouble());
      c.color().setColor(std::uint32_t(nextInt32()));
    }
    store(*this, c);
  }

  bool readTextureGroup(int code);
  bool readScalar(int code);
  void readAdvanced();
  void run();
};

// Handles the parameters of a wood or marble texture on the diffuse map. Each case goes through
// `diffuseTexture`, so the 277 group that creates the texture has to come first.
bool Reader::readTextureGroup(int code) {
  switch (code) {
    case 278: readFileTextureColor(diffuseTexture<ZaGiWoodTexture>()->color1(), true,
                                   [](Reader& r, const ZaGiMaterialColor& c) { r.diffuseTexture<ZaGiWoodTexture>()->setColor1(c); }); return true;
    case 279: readFileTextureColor(diffuseTexture<ZaGiWoodTexture>()->color2(), true,
                                   [](Reader& r, const ZaGiMaterialColor& c) { r.diffuseTexture<ZaGiWoodTexture>()->setColor2(c); }); return true;
    case 280: readFileTextureColor(diffuseTexture<ZaGiMarbleTexture>()->stoneColor(), false,
                                   [](Reader& r, const ZaGiMaterialColor& c) { r.diffuseTexture<ZaGiMarbleTexture>()->setStoneColor(c); }); return true;
    case 281: readFileTextureColor(diffuseTexture<ZaGiMarbleTexture>()->veinColor(), false,
                                   [](Reader& r, const ZaGiMaterialColor& c) { r.diffuseTexture<ZaGiMarbleTexture>()->setVeinColor(c); }); return true;
    case 462: diffuseTexture<ZaGiWoodTexture>()->setRadialNoise(f->rdDouble()); return true;
    case 463: diffuseTexture<ZaGiWoodTexture>()->setAxialNoise(f->rdDouble()); return true;
    case 464: diffuseTexture<ZaGiWoodTexture>()->setGrainThickness(f->rdDouble()); return true;
    case 466: diffuseTexture<ZaGiMarbleTexture>()->setVeinSpacing(f->rdDouble()); return true;
    case 467: diffuseTexture<ZaGiMarbleTexture>()->setVeinWidth(f->rdDouble()); return true;
    default: return false;
  }
}

// One group, one field, in any order. A field whose group is absent keeps its value, which is what
// lets the writer leave out defaults such as a gloss of 0.5.
bool Reader::readScalar(int code) {
  switch (code) {
    case 1: f->rdString(m->m_name); return true;
    case 2: f->rdString(m->m_description); return true;
    case 70: m->m_ambient.setMethod(f->rdInt16()); return true;
    case 71: m->m_diffuse.setMethod(f->rdInt16()); return true;
    case 76: m->m_specular.setMethod(f->rdInt16()); return true;
    case 40: m->m_ambient.setFactor(f->rdDouble()); return true;
    case 41: m->m_diffuse.setFactor(f->rdDouble()); return true;
    case 45: m->m_specular.setFactor(f->rdDouble()); return true;
    // The 90 to 92 groups set only the packed colour. Method and factor have groups of their own
    // and are not changed here.
    case 90: readPackedColor(m->m_ambient); return true;
    case 91: readPackedColor(m->m_diffuse); return true;
    case 92: readPackedColor(m->m_specular); return true;
    case 44: m->m_gloss = f->rdDouble(); return true;
    case 140: m->m_opacity = f->rdDouble(); return true;
    case 145: m->m_refractionIndex = f->rdDouble(); return true;
    case 148: m->m_translucence = f->rdDouble(); return true;
    case 149: m->m_selfIllumination = f->rdDouble(); return true;
    case 468: m->m_reflectivity = f->rdDouble(); return true;
    case 93: m->m_illuminationModel = f->rdInt32(); return true;
    case 94: m->m_channelFlags = f->rdInt32(); return true;
    case 282: m->m_mode = f->rdInt8(); return true;
    default: return false;
  }
}

// Entered while standing on the 291 group, whose value is the first flag. The ten values behind it
// are taken in the order of `wrAdvanced`, whatever their codes.
void Reader::readAdvanced() {
  m->m_advancedData = f->rdBool();
  m->m_colorBleedScale = nextDouble();
  m->m_indirectBumpScale = nextDouble();
  m->m_reflectanceScale = nextDouble();
  m->m_transmittanceScale = nextDouble();
  m->m_twoSided = nextBool();
  m->m_luminanceMode = nextInt16();
  m->m_luminance = nextDouble();
  m->m_anonymous = nextBool();
  m->m_globalIllumination = nextInt16();
  m->m_finalGather = nextInt16();
}

void Reader::run() {
  while (!atEnd(f)) {
    const int code = f->nextItem();
    // Scalars and maps go first, as their codes are matched one by one. Whatever they do not take
    // is a texture, the advanced block or an unknown code, and unknown codes are passed over.
    if (readScalar(code) || readMapGroup(code)) continue;
    if (code == 277) {
      // In a file, 277 holds the texture type and always concerns the diffuse map, since only that
      // map's texture is written there.
      readTexture(&m->m_diffuseSync);
    } else if (nonFile && code == 291) {
      readAdvanced();
    } else if (nonFile && code == 292) {
      // The 292 value itself is not needed; the group only announces that a channel number
      // follows.
      const std::int16_t channel = nextInt16();
      // A channel out of range, such as -1, gives a null map. The block is still read to its end
      // and then dropped, so its groups are not mistaken for material data.
      readTexture(channel >= 0 && channel < ZaDbMaterialImpl::kChannelCount ? &m->syncMap(channel) : nullptr);
    } else {
      readTextureGroup(code);
    }
  }
}

}  // namespace zadb_matdxf

void zadb_matfile::wrVariantDxf(ZaDbDxfFiler* filer, const ZaGiVariant& value) { zadb_matdxf::wrVariant(filer, value); }
void zadb_matfile::rdVariantDxf(ZaDbDxfFiler* filer, ZaGiVariant& value) {
  // The material pointers may be null because `readVariant` works on the filer and the variant
  // alone. Reader methods that reach `m` must not be called on this object.
  zadb_matdxf::Reader reader{nullptr, nullptr, filer, true};
  reader.readVariant(value, 0);
}

ZaResult ZaDbMaterial::dxfInFields(ZaDbDxfFiler* f) {
  assertWriteEnabled();
  ZaResult result = ZaDbObject::dxfInFields(f);
  if (result != eOk) return result;
  // Without the material marker there is nothing to read, and the material is left as it is with a
  // result of `eOk`.
  if (!f->atSubclassData(ZaDbFileLiterals::kMaterialClassName)) return eOk;
  zadb_matdxf::Reader reader{this, materialImpl(), f, !zadb_matdxf::isFileFiler(f)};
  reader.run();
  // The reader fills only the sync maps, so this follows `run`, when the last map and texture
  // group has been taken.
  materialImpl()->syncSyncMaps();
  return eOk;
}
