// Materials in files of older versions: before a save, what the file
// record cannot hold moves from the sync maps into xrecords of the
// material's extension dictionary; after a load it comes back and the
// records go.
#include "database/database/ZaDbDatabaseConvert.h"
#include "runtime/gi/GiMaterialTexture.h"
#include "runtime/gi/GiVariant.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/objects/ZaDbMaterial.h"
#include "objects/ZaDbMaterialFiling.h"
#include "database/root/ZaDbStub.h"
#include "database/objects/ZaDbXrecDxfFiler.h"
#include "database/objects/ZaDbXrecord.h"

namespace zadb_matrt {
namespace L = ZaDbFileLiterals::MaterialRecords;

/// The source group of each channel, which opens its texture groups.
constexpr int kSourceCodes[ZaDbMaterialImpl::kChannelCount] = {72, 77, 171, 175, 179, 273};

ZaString tileName(int channel) { return ZaString(L::kChannels[channel]) + L::kTileSuffix; }

ZaSmartPtr<ZaDbDictionary> extDict(const ZaDbObject* object, ZaDb::OpenMode mode) {
  const ZaDbObjectId id = object->extensionDictionary();
  return id.isNull() ? ZaSmartPtr<ZaDbDictionary>() : ZaDbDictionary::cast(id.openObject(mode).get());
}

/// Takes the record out of the extension dictionary and erases it; a
/// dictionary left empty by that goes too (an empty one the drawing had
/// before stays, as its file gave it).
void removeRecord(ZaDbObject* object, const ZaString& name) {
  const ZaDbObjectId dictId = object->extensionDictionary();
  ZaSmartPtr<ZaDbDictionary> dict =
      ZaDbDictionary::cast(dictId.isNull() ? nullptr : dictId.openObject(ZaDb::kForRead).get());
  // A missing dictionary and a missing entry both end as a null id, so callers can clear a record
  // without first asking whether it exists.
  const ZaDbObjectId id = dict ? dict->getAt(name) : ZaDbObjectId();
  if (id.isNull()) return;
  // Write access is asked for just now, when there is an entry to take out; a call that finds
  // nothing leaves the dictionary unmodified.
  dict->upgradeOpen();
  dict->remove(name);
  if (ZaSmartPtr<ZaDbObject> record = id.openObject(ZaDb::kForWrite)) record->erase(true);
  // The pointer is let go before releaseExtensionDictionary(), which may do away with the
  // dictionary and should not find it still held here.
  dict.release();
  object->releaseExtensionDictionary();
}

/// A new record `name` filled by `fill` through an xrecord DXF filer.
template <class Fill>
void writeRecord(ZaDbObject* object, const ZaString& name, Fill fill) {
  // An earlier record of that name goes first, so a second save replaces the groups rather than
  // adding to them.
  removeRecord(object, name);
  ZaSmartPtr<ZaDbXrecord> record = object->createXrecord(name, ZaDb::kDrcIgnore);
  // The filer is reference-counted and starts with the reference taken by new, so both ways out,
  // the normal one and the exception, release it once.
  ZaDbXrecDxfFiler* filer = new ZaDbXrecDxfFiler(record.get(), object->database());
  try {
    fill(filer);
    filer->push();
  } catch (...) {
    filer->release();
    throw;
  }
  filer->release();
}

/// Reads the record `name` with `read`; when `read` answers true the record
/// is taken out and erased. False when there is no such xrecord.
template <class Read>
bool readRecord(ZaDbObject* object, const ZaString& name, Read read) {
  ZaSmartPtr<ZaDbDictionary> dict = extDict(object, ZaDb::kForRead);
  const ZaDbObjectId id = dict ? dict->getAt(name) : ZaDbObjectId();
  dict.release();
  ZaSmartPtr<ZaDbXrecord> record = ZaDbXrecord::cast(id.isNull() ? nullptr : id.openObject().get());
  // The answer tells whether the record exists, not whether `read` accepted it: a record that
  // `read` refuses still gives true and stays in the dictionary.
  if (!record) return false;
  ZaDbXrecDxfFiler* filer = new ZaDbXrecDxfFiler(record.get(), object->database());
  bool done = false;
  try {
    done = read(filer);
  } catch (...) {
    filer->release();
    throw;
  }
  filer->release();
  // The record is let go first, because removeRecord opens the same object for write to erase it.
  record.release();
  if (done) removeRecord(object, name);
  return true;
}

// Writes a colour as three groups: method, factor and packed colour. The method takes 16 bits for
// wood and 8 for marble, and TextureReader reads it back with the same widths, so a change here
// needs one there too.
void wrColor(ZaDbDxfFiler* f, const ZaGiMaterialColor& c, bool wood, int methodCode, int factorCode, int colorCode) {
  if (wood) f->wrUInt16(methodCode, std::uint16_t(c.method()));
  else f->wrUInt8(methodCode, std::uint8_t(c.method()));
  f->wrDouble(factorCode, c.factor());
  f->wrUInt32(colorCode, c.color().color());
}

/// The texture groups: 277 the kind, then the wood or marble values.
void wrProcedural(ZaDbDxfFiler* f, const ZaGiProceduralTexture* texture) {
  // The kind comes first because TextureReader creates the wood or marble object on 277 and
  // ignores value groups that arrive before it.
  f->wrInt16(277, std::int16_t(texture->type()));
  if (const auto* wood = dynamic_cast<const ZaGiWoodTexture*>(texture)) {
    wrColor(f, wood->color1(), true, 278, 140, 95);
    wrColor(f, wood->color2(), true, 279, 141, 96);
    f->wrDouble(142, wood->radialNoise());
    f->wrDouble(143, wood->axialNoise());
    f->wrDouble(144, wood->grainThickness());
  } else if (const auto* marble = dynamic_cast<const ZaGiMarbleTexture*>(texture)) {
    wrColor(f, marble->stoneColor(), false, 280, 145, 97);
    wrColor(f, marble->veinColor(), false, 281, 146, 98);
    f->wrDouble(147, marble->veinSpacing());
    f->wrDouble(148, marble->veinWidth());
  }
}

// None of the channel source codes 72, 77, 171, 175, 179 and 273 lies in these ranges. That is how
// TextureReader, which has no count or end marker to go by, knows that the next channel has begun.
bool isTextureCode(int code) {
  return code == 277 || (code >= 278 && code <= 281) || (code >= 95 && code <= 98) || (code >= 140 && code <= 148);
}

/// Builds a wood or marble texture from its groups (those of the other
/// kind are passed over); ends before the first group of another code.
struct TextureReader {
  // At most one of the two is set: a 277 group that creates one kind clears the other, and until
  // then both are null.
  ZaSmartPtr<ZaGiWoodTexture> wood;
  ZaSmartPtr<ZaGiMarbleTexture> marble;

  // `what` picks the part: 0 the method, 1 the factor, anything else the packed colour. Marble
  // reads its method itself, as 8 bits, and uses this for the other two.
  static void setColor(ZaGiMaterialColor& c, int what, ZaDbDxfFiler* f) {
    if (what == 0) c.setMethod(f->rdInt16());
    else if (what == 1) c.setFactor(f->rdDouble());
    else zadb_matfile::safeSetColor(c.color(), f->rdUInt32());
  }

  void woodGroup(int code, ZaDbDxfFiler* f) {
    // The colours are edited as copies and both set back at the end, so a group that carries one
    // part, say 140 with the factor of the first colour, keeps the method and colour read before
    // it.
    ZaGiMaterialColor c1 = wood->color1(), c2 = wood->color2();
    switch (code) {
      case 278: setColor(c1, 0, f); break;
      case 140: setColor(c1, 1, f); break;
      case 95: setColor(c1, 2, f); break;
      case 279: setColor(c2, 0, f); break;
      case 141: setColor(c2, 1, f); break;
      case 96: setColor(c2, 2, f); break;
      case 142: wood->setRadialNoise(f->rdDouble()); break;
      case 143: wood->setAxialNoise(f->rdDouble()); break;
      case 144: wood->setGrainThickness(f->rdDouble()); break;
      default: break;
    }
    wood->setColor1(c1);
    wood->setColor2(c2);
  }

  void marbleGroup(int code, ZaDbDxfFiler* f) {
    ZaGiMaterialColor stone = marble->stoneColor(), vein = marble->veinColor();
    switch (code) {
      case 280: stone.setMethod(f->rdUInt8()); break;
      case 145: setColor(stone, 1, f); break;
      case 97: setColor(stone, 2, f); break;
      case 281: vein.setMethod(f->rdUInt8()); break;
      case 146: setColor(vein, 1, f); break;
      case 98: setColor(vein, 2, f); break;
      case 147: marble->setVeinSpacing(f->rdDouble()); break;
      case 148: marble->setVeinWidth(f->rdDouble()); break;
      // A wood code such as 142 ends here with its value unread; the next nextItem() moves past
      // it.
      default: break;
    }
    marble->setStoneColor(stone);
    marble->setVeinColor(vein);
  }

  void group(int code, ZaDbDxfFiler* f) {
    if (code == 277) {
      const std::int16_t kind = f->rdInt16();
      // A kind is taken up when its texture class has a description. Otherwise the members stay as
      // they were, and while both are null the value groups that follow are skipped.
      if (kind == 0 && ZaGiWoodTexture::desc()) wood = ZaGiWoodTexture::createObject(), marble = ZaSmartPtr<ZaGiMarbleTexture>();
      if (kind == 1 && ZaGiMarbleTexture::desc()) marble = ZaGiMarbleTexture::createObject(), wood = ZaSmartPtr<ZaGiWoodTexture>();
    } else if (wood) {
      woodGroup(code, f);
    } else if (marble) {
      marbleGroup(code, f);
    }
  }

  ZaSmartPtr<ZaGiMaterialTexture> read(ZaDbDxfFiler* f) {
    while (!f->atEOF()) {
      const int code = f->nextItem();
      if (!isTextureCode(code)) {
        // This code belongs to the caller, for instance 77 of the second channel after the groups
        // of the first, so it is handed back to be read again.
        f->pushBackItem();
        break;
      }
      group(code, f);
    }
    if (wood) return ZaSmartPtr<ZaGiMaterialTexture>(wood.get());
    return marble ? ZaSmartPtr<ZaGiMaterialTexture>(marble.get()) : ZaSmartPtr<ZaGiMaterialTexture>();
  }
};

// Both parts count: a procedural source without a texture has nothing to move into a record.
bool hasProcedural(const ZaGiMaterialMap& map) {
  return map.source() == ZaGiMaterialMap::kSourceProcedural && map.texture();
}

void dropTexture(ZaGiMaterialMap& map) {
  map.setTexture(ZaSmartPtr<ZaGiMaterialTexture>());
  map.setSource(ZaGiMaterialMap::kSourceFile);
}

// ----- saving -----

/// Copies the channel into its sync map and moves what the version cannot
/// hold into the channel record (or drops it for AC1009 and older).
void channelToRecord(ZaDbObject* object, ZaDbMaterialImpl* m, int c, ZaDb::DwgVersion version) {
  ZaGiMaterialMap& sync = m->syncMap(c);
  // The sync map is overwritten from the live channel, and the steps below change just this copy;
  // m_channels keeps its texture through the save.
  sync = m->m_channels[c];
  if (version <= ZaDb::kDHL_1009) {
    if (hasProcedural(sync)) dropTexture(sync);
    return;
  }
  // Done before the tests below, so that a channel which lost its procedural texture since the
  // last save leaves no stale record behind.
  removeRecord(object, L::kChannels[c]);
  if (!hasProcedural(sync)) return;
  const auto* generic = dynamic_cast<const ZaGiGenericTexture*>(sync.texture());
  // Wood and marble of the diffuse channel stay in the sync map. For versions up to kDHL_1800 with
  // round-trip saving on, roundTripToRecord writes them after the source of that channel.
  if (!generic && c == ZaDbMaterialImpl::kDiffuse) return;
  writeRecord(object, L::kChannels[c], [&](ZaDbDxfFiler* f) {
    f->wrString(300, L::kContainer);
    if (generic) {
      // A generic texture without a definition is written as a default ZaGiVariant, so that
      // typed-value groups still follow the container marker.
      ZaSmartPtr<ZaGiVariant> definition = generic->definition();
      zadb_matfile::wrVariantDxf(f, definition ? *definition : *ZaRxObjectImpl<ZaGiVariant>::createObject());
    } else {
      // The channel's source code right after the marker tells channelFromRecord that wood or
      // marble groups follow; it reads the value 2 and passes over it.
      f->wrInt16(kSourceCodes[c], 2);
      wrProcedural(f, static_cast<const ZaGiProceduralTexture*>(sync.texture()));
    }
  });
  // The lambda above reads the texture through `sync`, so the texture goes after the record has
  // been written.
  dropTexture(sync);
}

void tilingToRecord(ZaDbObject* object, const ZaGiMaterialMap& sync, int c) {
  removeRecord(object, tileName(c));
  const ZaGiMapper& mapper = sync.mapper();
  // Equal directions need no record: U 1 and V 1 write nothing, while U 1 and V 2 write 270 with 1
  // and 271 with 2.
  if (mapper.uTiling() == mapper.vTiling()) return;
  writeRecord(object, tileName(c), [&](ZaDbDxfFiler* f) {
    f->wrInt16(270, std::int16_t(mapper.uTiling()));
    f->wrInt16(271, std::int16_t(mapper.vTiling()));
  });
}

void advancedToRecord(ZaDbObject* object, const ZaDbMaterialImpl* m) {
  removeRecord(object, L::kAdvanced);
  if (!m->m_advancedData) return;
  writeRecord(object, L::kAdvanced, [&](ZaDbDxfFiler* f) {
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
  });
}

void roundTripToRecord(ZaDbObject* object, const ZaDbMaterialImpl* m) {
  writeRecord(object, ZaDbFileLiterals::kRoundTripXrecord, [&](ZaDbDxfFiler* f) {
    // readRoundTripGroups takes these groups strictly in this order after the marker. Code 149
    // occurs twice, so position alone tells self-illumination from reflectivity, and a group added
    // or moved here must change there as well.
    f->wrString(102, L::kRoundTripMarker);
    f->wrDouble(148, m->m_translucence);
    f->wrDouble(149, m->m_selfIllumination);
    f->wrDouble(149, m->m_reflectivity);
    f->wrInt32(93, m->m_illuminationModel);
    f->wrInt32(94, m->m_channelFlags);
    f->wrInt8(282, std::int8_t(m->m_mode));
    for (int c = 0; c < ZaDbMaterialImpl::kChannelCount; ++c) {
      ZaDbMaterialImpl* mm = const_cast<ZaDbMaterialImpl*>(m);
      const ZaGiMaterialMap& sync = mm->syncMap(c);
      // channelToRecord has already turned the other channels whose textures it moved to the file
      // source. The diffuse one may still be procedural, and then its texture groups follow
      // directly.
      f->wrInt16(kSourceCodes[c], std::int16_t(sync.source()));
      if (c == ZaDbMaterialImpl::kDiffuse && sync.source() == ZaGiMaterialMap::kSourceProcedural)
        if (const auto* texture = dynamic_cast<const ZaGiProceduralTexture*>(sync.texture())) wrProcedural(f, texture);
    }
  });
}

bool saveRoundTrip(const ZaDbObject* object) { return zadbSaveRoundTrip(object->database()); }

// ----- loading -----

enum class RoundTrip { kAbsent, kRead, kBroken };

/// Reads one group of the expected code; false for another code or none.
template <class Take>
bool expect(ZaDbDxfFiler* f, int code, Take take) {
  // The code is consumed even when it does not match, so a failed step cannot be tried again with
  // another code; the caller gives up instead.
  if (f->atEOF() || f->nextItem() != code) return false;
  take();
  return true;
}

bool readRoundTripGroups(ZaDbDxfFiler* f, ZaDbMaterialImpl* m) {
  // The && chain fixes the order and stops at the first mismatch; fields taken before it keep
  // their new values.
  const bool scalars = expect(f, 148, [&] { m->m_translucence = f->rdDouble(); }) &&
                       expect(f, 149, [&] { m->m_selfIllumination = f->rdDouble(); }) &&
                       expect(f, 149, [&] { m->m_reflectivity = f->rdDouble(); }) &&
                       expect(f, 93, [&] { m->m_illuminationModel = f->rdInt32(); }) &&
                       expect(f, 94, [&] { m->m_channelFlags = f->rdInt32(); }) &&
                       expect(f, 282, [&] { m->m_mode = f->rdInt8(); });
  if (!scalars) return false;
  for (int c = 0; c < ZaDbMaterialImpl::kChannelCount; ++c) {
    ZaGiMaterialMap& sync = m->syncMap(c);
    if (!expect(f, kSourceCodes[c], [&] { sync.setSource(ZaGiMaterialMap::Source(f->rdInt16())); })) return false;
    // Read for whichever channel has that source. After 72 with a procedural source, the reader
    // takes 277 and its values and hands back 77, which the next round expects.
    if (sync.source() == ZaGiMaterialMap::kSourceProcedural) sync.setTexture(TextureReader().read(f));
  }
  return true;
}

// kAbsent covers both a missing record and one without the marker; the marker followed by groups
// out of order gives kBroken. A record that exists in these cases stays in the dictionary, since
// readRecord removes it just when the lambda answers true.
RoundTrip roundTripFromRecord(ZaDbObject* object, ZaDbMaterialImpl* m) {
  RoundTrip state = RoundTrip::kAbsent;
  readRecord(object, ZaDbFileLiterals::kRoundTripXrecord, [&](ZaDbDxfFiler* f) {
    while (!f->atEOF()) {
      if (f->nextItem() != 102) continue;
      ZaString marker;
      f->rdString(marker);
      if (marker != L::kRoundTripMarker) continue;
      state = readRoundTripGroups(f, m) ? RoundTrip::kRead : RoundTrip::kBroken;
      return state == RoundTrip::kRead;
    }
    return false;
  });
  return state;
}

void advancedFromRecord(ZaDbObject* object, ZaDbMaterialImpl* m) {
  // These groups may come in whatever order, unlike those of the round-trip record; one that is
  // missing leaves its field as it was.
  const bool found = readRecord(object, L::kAdvanced, [&](ZaDbDxfFiler* f) {
    while (!f->atEOF()) {
      switch (f->nextItem()) {
        case 460: m->m_colorBleedScale = f->rdDouble(); break;
        case 461: m->m_indirectBumpScale = f->rdDouble(); break;
        case 462: m->m_reflectanceScale = f->rdDouble(); break;
        case 463: m->m_transmittanceScale = f->rdDouble(); break;
        case 290: m->m_twoSided = f->rdBool(); break;
        case 270: m->m_luminanceMode = f->rdInt16(); break;
        case 464: m->m_luminance = f->rdDouble(); break;
        case 293: m->m_anonymous = f->rdBool(); break;
        case 272: m->m_globalIllumination = f->rdInt16(); break;
        case 273: m->m_finalGather = f->rdInt16(); break;
        default: break;
      }
    }
    return true;
  });
  // The record's presence alone sets the flag, and advancedToRecord tests it to decide whether a
  // later save writes the record again.
  if (found) m->m_advancedData = true;
}

void tilingFromRecord(ZaDbObject* object, ZaGiMaterialMap& sync, int c) {
  readRecord(object, tileName(c), [&](ZaDbDxfFiler* f) {
    while (!f->atEOF()) {
      const int code = f->nextItem();
      if (code == 270) sync.mapper().setUTiling(ZaGiMapper::Tiling(f->rdInt16()));
      else if (code == 271) sync.mapper().setVTiling(ZaGiMapper::Tiling(f->rdInt16()));
    }
    return true;
  });
}

ZaSmartPtr<ZaGiMaterialTexture> genericTexture(ZaDbDxfFiler* f) {
  ZaSmartPtr<ZaGiVariant> definition = ZaRxObjectImpl<ZaGiVariant>::createObject();
  // Read before the class is tested, so the filer moves past the typed values in either case.
  zadb_matfile::rdVariantDxf(f, *definition);
  if (!ZaGiGenericTexture::desc()) return {};
  ZaSmartPtr<ZaGiGenericTexture> generic = ZaGiGenericTexture::createObject();
  generic->setDefinition(*definition);
  return ZaSmartPtr<ZaGiMaterialTexture>(generic.get());
}

/// The channel takes its sync map, then the texture of its record.
void channelFromRecord(ZaDbObject* object, ZaDbMaterialImpl* m, int c) {
  // Copied first, since the texture and source of the record are then set on top of it. The sync
  // map itself does not get that texture.
  m->m_channels[c] = m->syncMap(c);
  readRecord(object, L::kChannels[c], [&](ZaDbDxfFiler* f) {
    while (!f->atEOF()) {
      if (f->nextItem() != 300) continue;
      ZaString marker;
      f->rdString(marker);
      if (marker != L::kContainer) continue;
      ZaSmartPtr<ZaGiMaterialTexture> texture;
      if (!f->atEOF() && f->nextItem() == kSourceCodes[c]) {
        f->rdInt16();
        texture = TextureReader().read(f);
      } else {
        // The group just looked at is the first of the typed values, so it goes back for
        // rdVariantDxf to read.
        if (!f->atEOF()) f->pushBackItem();
        texture = genericTexture(f);
      }
      m->m_channels[c].setTexture(texture);
      m->m_channels[c].setSource(ZaGiMaterialMap::kSourceProcedural);
      return true;
    }
    return false;
  });
}
}  // namespace zadb_matrt

void ZaDbMaterialImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  using namespace zadb_matrt;
  // The object step records the material whole before anything changes,
  // so that the save can undo the conversion; once per save.
  const ZaDbStub* stub = objectId();
  const bool reached = stub && stub->hasFlag(ZaDbStub::kStubSaveReached);
  ZaDbObjectImpl::decomposeForSave(object, saveType, version);
  // A material read from a file and never composed still holds its file's
  // records and maps as read: they go out unchanged.
  if (reached || (stub && !stub->hasFlag(ZaDbStub::kStubComposed))) return;
  // The channels go first, because the tiling and round-trip steps read the sync maps that
  // channelToRecord fills.
  for (int c = 0; c < kChannelCount; ++c) channelToRecord(object, this, c, version);
  if (version > ZaDb::kDHL_1009) {
    for (int c = 0; c < kChannelCount; ++c) tilingToRecord(object, syncMap(c), c);
    advancedToRecord(object, this);
    // This has to come before the diffuse source is reset at the end, or the record would carry
    // the file source and no wood or marble groups.
    if (version <= ZaDb::kDHL_1800 && saveRoundTrip(object)) roundTripToRecord(object, this);
  }
  if (version > ZaDb::kDHL_1800 || m_diffuseSync.source() != ZaGiMaterialMap::kSourceProcedural) return;
  // Asking for write access records the object through a filer that copies
  // the channel maps into the sync maps: keep the decomposed ones.
  ZaGiMaterialMap kept[kChannelCount];
  for (int c = 0; c < kChannelCount; ++c) kept[c] = syncMap(c);
  object->assertWriteEnabled();
  for (int c = 0; c < kChannelCount; ++c) syncMap(c) = kept[c];
  // Comes after the restore, which would bring the procedural source back. Just the source changes
  // here; the texture stays in the sync map.
  m_diffuseSync.setSource(ZaGiMaterialMap::kSourceFile);
}

void ZaDbMaterialImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  using namespace zadb_matrt;
  ZaDbObjectImpl::composeForLoad(object, saveType, version);
  // Versions after kDHL_1800 skip the round-trip record. An absent one does not stop the load,
  // while a broken one ends it before the advanced, tiling and channel steps.
  if (version <= ZaDb::kDHL_1800 && roundTripFromRecord(object, this) == RoundTrip::kBroken) return;
  advancedFromRecord(object, this);
  // The tiling must be in the sync maps before channelFromRecord copies them into the live
  // channels.
  for (int c = 0; c < kChannelCount; ++c) tilingFromRecord(object, syncMap(c), c);
  for (int c = 0; c < kChannelCount; ++c) channelFromRecord(object, this, c);
}
