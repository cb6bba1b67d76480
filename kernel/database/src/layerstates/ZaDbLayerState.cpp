// Layer state records: the states dictionary under the layer table, the
// header getters and setters, and the snapshot's group-coded form.
#include "database/layerstates/ZaDbLayerState.h"

#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbXrecDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbSymUtil.h"
#include "runtime/rx/ZaError.h"

namespace zadb_layerstate {
// Stores named layer states as xrecords in a dictionary below the layer table and converts a whole
// snapshot to and from group codes. Lookups go through dictionaryId and layerState, which create
// what is absent only on request. Header getters search for a group code, while the setters
// replace items by position, so they depend on the order in which LayerStateData::dxfOut writes
// the header. Each layer entry names its layer and linetype by text for a layer state file and by
// object id for other filers.
bool isFile(const ZaDbDxfFiler* filer) { return filer->filerType() == ZaDb::kLayerStateFileFiler; }

ZaSmartPtr<ZaDbDictionary> openDict(const ZaDbObjectId& id, ZaDb::OpenMode mode) {
  if (id.isNull()) return ZaSmartPtr<ZaDbDictionary>();
  ZaSmartPtr<ZaDbObject> object = id.openObject(mode);
  return ZaDbDictionary::cast(object.get());
}

/// The existing record, or ZaError_InvalidKey.
ZaSmartPtr<ZaDbXrecord> existing(ZaDbDatabase* db, const ZaString& name) {
  ZaSmartPtr<ZaDbXrecord> xrec = layerState(db, name, false);
  if (!xrec) throw ZaError_InvalidKey();
  return xrec;
}

/// The first item of group `code`, through an xrecord filer; null when none.
template <class Read>
bool firstOf(ZaDbDatabase* db, const ZaDbXrecord* xrec, int code, Read read) {
  // The filer wants a non-const record, though it is used here only for reading.
  ZaDbXrecDxfFiler* filer = new ZaDbXrecDxfFiler(const_cast<ZaDbXrecord*>(xrec), db);
  ZaSmartPtr<ZaDbDxfFiler> hold(filer, kZaRxObjAttach);
  while (!filer->atEOF())
    if (filer->nextItem() == code) return read(filer), true;
  return false;
}

/// Replaces the value of the chain's item at `index` and stores the chain.
template <class Set>
void setItem(ZaDbDatabase* db, const ZaString& name, int index, Set set) {
  ZaSmartPtr<ZaDbXrecord> xrec = existing(db, name);
  ZaSmartPtr<ZaResBuf> chain = xrec->rbChain(db);
  ZaSmartPtr<ZaResBuf> item = chain;
  // Counts links from the head of the chain without looking at group codes. An index beyond the
  // end throws before anything is stored, which leaves the record unchanged.
  for (int i = 0; item && i < index; ++i) item = item->next();
  if (!item) throw ZaError_InvalidResBuf();
  set(item.get());
  xrec->setFromRbChain(chain.get(), db);
}

/// Without a database (an exchange file read alone) no name is known.
ZaString plotStyleNameOf(ZaDbDatabase* db, const ZaDbObjectId& id) {
  if (!db) return ZaString();
  ZaSmartPtr<ZaDbObject> object = db->getPlotStyleNameDictionaryId(false).safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(object.get());
  return dict ? dict->nameAt(id) : ZaString();
}

// An index the colour refuses (outside what an index colour can hold) is
// read like an unknown negative one: the colour stays.
void readColor(ZaCmColor& color, std::int16_t v) {
  if (v >= 0) {
    // A separate colour takes the index first, so that a refusal cannot leave the caller's colour
    // with its method already changed.
    ZaCmColor indexed;
    try {
      indexed.setColorMethod(ZaCmEntityColor::kByACI);
      indexed.setColorIndex(v);
    } catch (const ZaError&) {
      return;
    }
    color = indexed;
  } else if (v == -1) {
    color.setColorMethod(ZaCmEntityColor::kByLayer);
  } else if (v == -2) {
    color.setColorMethod(ZaCmEntityColor::kByBlock);
  }
}
}  // namespace zadb_layerstate

ZaDbObjectId ZaDbLayerState::dictionaryId(ZaDbDatabase* db, bool create) {
  ZaSmartPtr<ZaDbObject> table = db->getLayerTableId().safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbDictionary> ext = zadb_layerstate::openDict(table->extensionDictionary(), ZaDb::kForRead);
  if (!ext && create) {
    // The table was opened for reading, which is enough as long as nothing is missing; write
    // access is taken only when the extension dictionary has to be made.
    table->upgradeOpen();
    table->createExtensionDictionary();
    ext = zadb_layerstate::openDict(table->extensionDictionary(), ZaDb::kForWrite);
  }
  if (!ext) return ZaDbObjectId();
  const ZaDbObjectId id = ext->getAt(ZaDbFileLiterals::kLayerStatesKey);
  // Without create the id is returned as found, which may be null or erased, and callers have to
  // allow for that. With create, an erased dictionary is replaced by a new one.
  if (!(id.isNull() || id.isErased()) || !create) return id;
  // The extension dictionary is already open for writing if it was made just above; otherwise it
  // was opened for reading.
  if (!ext->isWriteEnabled()) ext->upgradeOpen();
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::createObject();
  db->addZaDbObject(dict.get(), ext->objectId());
  return ext->setAt(ZaDbFileLiterals::kLayerStatesKey, dict.get());
}

// Finds the record of a state, opened for writing. With create false an unknown name gives null. A
// newly created record holds no items, so mask, description and hasViewportData throw on it until
// a snapshot has been written.
ZaSmartPtr<ZaDbXrecord> layerState(ZaDbDatabase* db, const ZaString& name, bool create) {
  const ZaDbObjectId dictId = ZaDbLayerState::dictionaryId(db, create);
  ZaSmartPtr<ZaDbDictionary> dict = zadb_layerstate::openDict(dictId, ZaDb::kForRead);
  if (!dict) return ZaSmartPtr<ZaDbXrecord>();
  ZaSmartPtr<ZaDbObject> found = dict->getAt(name, ZaDb::kForWrite);
  if (found || !create) {
    ZaSmartPtr<ZaDbXrecord> xrec = ZaDbXrecord::cast(found.get());
    // An entry of another class under this name is an error, not a missing state, and is never
    // overwritten.
    if (found && !xrec) throw ZaError(eNotThatKindOfClass);
    return xrec;
  }
  // Up to here the dictionary is open for reading only; adding an entry needs write access.
  dict->upgradeOpen();
  ZaSmartPtr<ZaDbXrecord> xrec = ZaDbXrecord::createObject();
  xrec->setMergeStyle(ZaDb::DuplicateRecordCloning(1));
  db->addZaDbObject(xrec.get(), dictId);
  dict->setAt(name, xrec.get());
  return xrec;
}

bool ZaDbLayerState::has(ZaDbDatabase* db, const ZaString& name) {
  // Passing false means that asking about a state never creates the dictionary.
  ZaSmartPtr<ZaDbDictionary> dict = zadb_layerstate::openDict(dictionaryId(db, false), ZaDb::kForRead);
  if (!dict) return false;
  // A deleted state's record stays erased under its key.
  const ZaDbObjectId id = dict->getAt(name);
  return !id.isNull() && !id.isErased();
}

// Throws ZaError_InvalidKey when the state does not exist and ZaError_InvalidResBuf when its
// record has no group 91.
std::int32_t ZaDbLayerState::mask(ZaDbDatabase* db, const ZaString& name) {
  std::int32_t value = 0;
  if (!zadb_layerstate::firstOf(db, zadb_layerstate::existing(db, name).get(), 91,
                                [&](ZaDbDxfFiler* f) { value = f->rdInt32(); }))
    throw ZaError_InvalidResBuf();
  return value;
}

void ZaDbLayerState::setMask(ZaDbDatabase* db, const ZaString& name, std::int32_t mask) {
  // Position 0 is the mask because dxfOut writes group 91 first.
  zadb_layerstate::setItem(db, name, 0, [&](ZaResBuf* rb) { rb->setInt32(mask); });
}

ZaString ZaDbLayerState::description(ZaDbDatabase* db, const ZaString& name) {
  ZaString value;
  if (!zadb_layerstate::firstOf(db, zadb_layerstate::existing(db, name).get(), 301,
                                [&](ZaDbDxfFiler* f) { f->rdString(value); }))
    throw ZaError_InvalidResBuf();
  return value;
}

void ZaDbLayerState::setDescription(ZaDbDatabase* db, const ZaString& name, const ZaString& description) {
  // Position 1 is the description, written straight after the mask. A new header item ahead of it
  // in dxfOut would shift this index.
  zadb_layerstate::setItem(db, name, 1, [&](ZaResBuf* rb) { rb->setString(description); });
}

bool ZaDbLayerState::hasViewportData(ZaDbDatabase* db, const ZaString& name) {
  bool value = false;
  if (!zadb_layerstate::firstOf(db, zadb_layerstate::existing(db, name).get(), 290,
                                [&](ZaDbDxfFiler* f) { value = f->rdBool(); }))
    throw ZaError_InvalidResBuf();
  return value;
}

// Unlike mask(), this gives 0 for a record without group 91 instead of throwing.
std::int32_t getXrecordLayerStateMask(ZaDbDatabase* db, const ZaDbXrecord* xrecord) {
  std::int32_t value = 0;
  zadb_layerstate::firstOf(db, xrecord, 91, [&](ZaDbDxfFiler* f) { value = f->rdInt32(); });
  return value;
}

// The header has to precede the layers. On reading, an entry takes in all items up to the next 8
// or 330, so header items placed behind a layer would be swallowed by it.
void LayerStateData::dxfOut(ZaDbDxfFiler* filer) const {
  filer->wrInt32(91, mask);
  filer->wrString(301, description);
  filer->wrBool(290, hasViewportData);
  filer->wrString(302, currentLayer);
  for (const LayerState& layer : layers) layer.dxfOut(filer);
}

void LayerStateData::dxfIn(ZaDbDxfFiler* filer) {
  // Only the layer list is emptied. Header fields missing from the input keep the values they had.
  layers.setLogicalLength(0);
  while (!filer->atEOF()) {
    const int code = filer->nextItem();
    if (code == 8 || code == 330) {
      // The item that opens an entry is handed back, because LayerState::dxfIn reads the layer's
      // name or id from it.
      filer->pushBackItem();
      LayerState entry;
      entry.dxfIn(filer);
      // An entry whose name comes out empty is read to its end but dropped.
      if (!entry.name.isEmpty()) layers.append(entry);
    } else if (code == 91) {
      mask = filer->rdInt32();
    } else if (code == 290) {
      hasViewportData = filer->rdBool();
    } else if (code == 301) {
      filer->rdString(description);
    } else if (code == 302) {
      filer->rdString(currentLayer);
    }
  }
}

void LayerStateData::LayerState::dxfOut(ZaDbDxfFiler* filer) const {
  const bool file = zadb_layerstate::isFile(filer);
  if (file) filer->wrString(8, name);
  else filer->wrObjectId(330, ZaDbSymUtil::getLayerId(name, filer->database()));
  filer->wrUInt32(90, flags);
  filer->wrInt16(62, color.colorIndex());
  filer->wrInt16(370, std::int16_t(lineWeight));
  if (file) filer->wrString(6, linetype);
  else filer->wrObjectId(331, ZaDbSymUtil::getLinetypeId(linetype, filer->database()));
  // The plot style goes under 2 in a file and under 1 elsewhere; dxfIn accepts both, and also an
  // object id under 390.
  filer->wrString(file ? 2 : 1, plotStyle);
  // The true colour must follow the index in 62. On reading, a valid index replaces the whole
  // colour and would wipe out red, green and blue that had been read earlier.
  if (color.colorMethod() == ZaCmEntityColor::kByColor) {
    filer->wrUInt32(92, color.color());
    filer->wrStringOpt(300, color.getDictionaryKey());
  }
  filer->wrUInt32(440, transparency.serializeOut());
}

void LayerStateData::LayerState::dxfIn(ZaDbDxfFiler* filer) {
  // An exhausted filer yields -1, which ends in the same eInvalidGroupCode as any other wrong
  // opening code.
  const int first = filer->atEOF() ? -1 : filer->nextItem();
  if (first == 8) filer->rdString(name);
  else if (first == 330) name = ZaDbSymUtil::getSymbolName(filer->rdObjectId());
  else throw ZaError(eInvalidGroupCode);
  while (!filer->atEOF()) {
    const int code = filer->nextItem();
    switch (code) {
      case 1:
      case 2: filer->rdString(plotStyle); break;
      case 6: filer->rdString(linetype); break;
      case 331: linetype = ZaDbSymUtil::getSymbolName(filer->rdObjectId()); break;
      case 62: zadb_layerstate::readColor(color, filer->rdInt16()); break;
      case 90:
        flags = filer->rdUInt32();
        // Bit 0x200 in the stored word is exchanged for kLayerViewportFrozen and the other bits
        // stay: 0x201 becomes 0x1 combined with that flag.
        if (flags & 0x200) flags = (flags & ~0x200u) | kLayerViewportFrozen;
        break;
      case 92: {
        // Only the red, green and blue of the word: a stored method byte
        // other than "by colour" would make a colour no record can hold.
        const std::uint32_t word = filer->rdUInt32();
        // The narrowing casts keep the low byte of each shift, so a word 0xC2112233 gives red
        // 0x11, green 0x22 and blue 0x33.
        color.setRGB(std::uint8_t(word >> 16), std::uint8_t(word >> 8), std::uint8_t(word));
        break;
      }
      case 300: {
        ZaString key;
        filer->rdString(key);
        color.setNamesFromDictionaryKey(key);
        break;
      }
      case 370: lineWeight = filer->rdInt16(); break;
      case 390: plotStyle = zadb_layerstate::plotStyleNameOf(filer->database(), filer->rdObjectId()); break;
      case 440: transparency.serializeIn(filer->rdUInt32()); break;
      case 8:
      // The next layer starts here. Its opening item is pushed back for LayerStateData::dxfIn,
      // which begins a new entry with it.
      case 330: filer->pushBackItem(); return;
      default: break;
    }
  }
}

// The name is left out of the comparison, so entries of two different layers are equal when their
// settings agree.
bool LayerStateData::LayerState::operator==(const LayerState& o) const {
  return flags == o.flags && color == o.color && lineWeight == o.lineWeight && linetype == o.linetype &&
         plotStyle == o.plotStyle && transparency == o.transparency;
}
