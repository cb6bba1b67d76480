// Pairs the destination's symbol tables, standard records and standard
// dictionaries with the source's before objects are copied between two
// drawings, so that references to them land on the destination's own.
#include "database/object/ZaDbClone.h"

#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "runtime/rx/ZaError.h"

namespace zadb_clonetables {
using DictGetter = ZaDbObjectId (ZaDbDatabase::*)(bool);

// Fills the id mapping with pairs of source and destination objects that play the same role in
// both drawings. wblockCloneTables checks the two databases, then runs mapTables and
// mapDictionaries over one TablePair, whose methods look up both ids and pass them to pairUp. The
// destination can change on the way: some dictionaries and the Defpoints layer are made there when
// the source has a live one.
bool isLive(const ZaDbObjectId& id) { return !id.isNull() && !id.isErased(); }

/// Records source -> destination as an existing object in its place.
void pairUp(ZaDbIdMapping& mapping, const ZaDbObjectId& from, const ZaDbObjectId& to) {
  // Callers pass lookup results straight in and rely on this: a null id on either side records
  // nothing.
  if (from.isNull() || to.isNull()) return;
  mapping.assign(ZaDbIdPair(from, to, false, true, false));
}

// Holds the caller's mapping by reference and uses both database pointers unchecked, so both must
// be non-null.
struct TablePair {
  ZaDbDatabase* from;
  ZaDbDatabase* to;
  ZaDbIdMapping& mapping;

  // Tests only for null ids, not for erased objects, unlike the dictionary methods below.
  void record(ZaDbObjectId (ZaDbDatabase::*getter)() const) { pairUp(mapping, (from->*getter)(), (to->*getter)()); }
  void named(ZaDbObjectId (ZaDbDatabase::*lookup)(const ZaString&), const wchar_t* name) {
    pairUp(mapping, (from->*lookup)(ZaString(name)), (to->*lookup)(ZaString(name)));
  }
  /// The source's dictionary when it has a live one; the destination's is
  /// made when missing.
  void madeDictionary(DictGetter getter) {
    // The source is asked without creation, and the destination is asked to create only once the
    // source's is known to be live. A source without the dictionary therefore adds nothing to the
    // destination.
    ZaDbObjectId source = (from->*getter)(false);
    if (isLive(source)) pairUp(mapping, source, (to->*getter)(true));
  }
  /// Only when both have a live one; nothing is made.
  void sharedDictionary(DictGetter getter) {
    ZaDbObjectId source = (from->*getter)(false), dest = (to->*getter)(false);
    if (isLive(source) && isLive(dest)) pairUp(mapping, source, dest);
  }
  void sharedRootEntry(const wchar_t* key);
  void defpoints();
  void plotStyleDefault();
};

// A root dictionary that does not open or is of another class yields a null id, which isLive then
// turns down.
ZaDbObjectId rootEntry(ZaDbDatabase* db, const wchar_t* key) {
  ZaSmartPtr<ZaDbDictionary> root =
      ZaDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(ZaDb::kForRead).get());
  return root ? root->getAt(ZaString(key)) : ZaDbObjectId();
}

void TablePair::sharedRootEntry(const wchar_t* key) {
  ZaDbObjectId source = rootEntry(from, key), dest = rootEntry(to, key);
  if (isLive(source) && isLive(dest)) pairUp(mapping, source, dest);
}

// An erased destination layer counts as missing. The new layer gets only the name; the source
// layer's other properties are not carried over.
void TablePair::defpoints() {
  ZaString name(ZaDbFileLiterals::kLayerDefpoints);
  ZaDbObjectId source = from->layerIdOf(name);
  if (!isLive(source)) return;
  ZaDbObjectId dest = to->layerIdOf(name);
  if (!isLive(dest)) {
    ZaSmartPtr<ZaDbSymbolTable> layers = ZaDbSymbolTable::cast(to->getLayerTableId().safeOpenObject(ZaDb::kForWrite).get());
    if (!layers) throw ZaError(eNotThatKindOfClass);
    ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
    // The name is set before the layer is added, so the table receives a record that already has
    // one.
    layer->setName(name);
    dest = layers->add(layer.get());
  }
  pairUp(mapping, source, dest);
}

/// The default of the source's plot style name dictionary onto the
/// destination's default; both must be dictionaries with a default.
void TablePair::plotStyleDefault() {
  ZaDbObjectId source = from->getPlotStyleNameDictionaryId(false);
  if (!isLive(source)) return;
  ZaSmartPtr<ZaDbObject> sourceDict = source.safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbObject> destDict = to->getPlotStyleNameDictionaryId(true).safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbDictionaryWithDefault> s = sourceDict, d = destDict;  // another class throws
  // Only the source's default is tested for being live; a null default in the destination is
  // dropped by pairUp.
  if (isLive(s->defaultId())) pairUp(mapping, s->defaultId(), d->defaultId());
}

// Pairs each table object, and single records only where both drawings have a standard one, such
// as layer 0 or the three standard linetypes. Other records are left unpaired here.
void mapTables(TablePair& t, ZaDb::DeepCloneType kind) {
  t.record(&ZaDbDatabase::getLayerTableId);
  if (isLive(t.from->layerIdOf(ZaString(ZaDbFileLiterals::kLayerZero))))
    t.named(&ZaDbDatabase::layerIdOf, ZaDbFileLiterals::kLayerZero);
  t.defpoints();
  t.record(&ZaDbDatabase::getBlockTableId);
  pairUp(t.mapping, t.from->modelSpaceId(), t.to->modelSpaceId());
  // For kCloneWblockObjects the source's paper space gets no pair here, while model space is
  // paired for every kind.
  if (kind != ZaDb::kCloneWblockObjects) pairUp(t.mapping, t.from->paperSpaceId(), t.to->paperSpaceId());
  t.record(&ZaDbDatabase::getLinetypeTableId);
  for (const wchar_t* name : {ZaDbFileLiterals::kLinetypeContinuous, ZaDbFileLiterals::kLinetypeByBlock,
                              ZaDbFileLiterals::kLinetypeByLayer})
    t.named(&ZaDbDatabase::linetypeIdOf, name);
  t.record(&ZaDbDatabase::getDimStyleTableId);
  t.record(&ZaDbDatabase::getRegAppTableId);
  t.named(&ZaDbDatabase::regAppIdOf, ZaDbFileLiterals::kRegAppAcad);
  t.record(&ZaDbDatabase::getTextStyleTableId);
  t.record(&ZaDbDatabase::getViewTableId);
  t.record(&ZaDbDatabase::getViewportTableId);
  t.record(&ZaDbDatabase::getUCSTableId);
}

void mapDictionaries(TablePair& t) {
  t.record(&ZaDbDatabase::getNamedObjectsDictionaryId);
  // The standard dictionaries live in the named-objects dictionary.
  if (t.from->getNamedObjectsDictionaryId().isNull() || t.to->getNamedObjectsDictionaryId().isNull()) return;
  // These dictionaries are made in the destination when needed, whereas the shared ones further
  // down are paired only if both drawings already have them.
  for (DictGetter getter : {&ZaDbDatabase::getGroupDictionaryId, &ZaDbDatabase::getLayoutDictionaryId,
                            &ZaDbDatabase::getPlotSettingsDictionaryId, &ZaDbDatabase::getPlotStyleNameDictionaryId})
    t.madeDictionary(getter);
  // A separate step, because pairing the plot style dictionaries does not pair the default entries
  // they point to.
  t.plotStyleDefault();
  t.madeDictionary(&ZaDbDatabase::getMLStyleDictionaryId);
  t.sharedRootEntry(ZaDbFileLiterals::kDictImage);
  for (DictGetter getter : {&ZaDbDatabase::getColorDictionaryId, &ZaDbDatabase::getMaterialDictionaryId,
                            &ZaDbDatabase::getTableStyleDictionaryId, &ZaDbDatabase::getMLeaderStyleDictionaryId,
                            &ZaDbDatabase::getScaleListDictionaryId, &ZaDbDatabase::getVisualStyleDictionaryId})
    t.sharedDictionary(getter);
  t.sharedRootEntry(ZaDbFileLiterals::kDictPointCloudEx);
}
}  // namespace zadb_clonetables

// Without a destination, or with one drawing on both sides, there is nothing to pair. That test
// comes first, so a missing source throws only when a destination is set.
void ZaDbClone::wblockCloneTables(ZaDbIdMapping& mapping) {
  ZaDbDatabase* source = mapping.origDb();
  ZaDbDatabase* dest = mapping.destDb();
  if (!dest || source == dest) return;
  if (!source) throw ZaError(eNoDatabase);
  // The source database's own id serves as the key: if the mapping already holds it as cloned, the
  // tables are not paired again.
  ZaDbIdPair self(source->objectId());
  if (mapping.compute(self) && self.isCloned()) return;
  zadb_clonetables::TablePair pair{source, dest, mapping};
  // Tables go first, and the clone kind matters only to them.
  zadb_clonetables::mapTables(pair, mapping.deepCloneContext());
  zadb_clonetables::mapDictionaries(pair);
}
