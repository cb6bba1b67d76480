// Purge and hard-reference counts of a drawing, the references its header
// adds for the purge and wblock filers, and the layers' usage data.
#include "database/database/ZaDbDatabase.h"

#include <iterator>

#include "runtime/rx/ZaError.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/filing/ZaDbPurgeFiler.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/root/ZaDbStub.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbSymUtil.h"

namespace zadb_purgedb {
namespace L = ZaDbFileLiterals;

void hardPointer(ZaDbDwgFiler* filer, const ZaDbObjectId& id) { filer->addReference(id, ZaDb::kHardPointerRef); }

ZaSmartPtr<ZaDbDictionary> openDictionary(const ZaDbObjectId& id) {
  // A null id gives a null dictionary without an attempt to open it.
  if (id.isNull()) return ZaSmartPtr<ZaDbDictionary>();
  return ZaDbDictionary::cast(id.openObject(ZaDb::kForRead).get());
}

// A style dictionary that opens: the dictionary (unless `withDictionary` is
// false), the current style, then "Standard" when that differs from it.
void styles(ZaDbDwgFiler* filer, const ZaDbObjectId& dictId, const ZaDbObjectId& current, bool withDictionary,
            bool withStandard) {
  ZaSmartPtr<ZaDbDictionary> dict = openDictionary(dictId);
  // Without the dictionary the current style is not referenced either.
  if (!dict) return;
  if (withDictionary) hardPointer(filer, dictId);
  hardPointer(filer, current);
  if (!withStandard) return;
  const ZaDbObjectId standard = dict->getAt(L::kTextStyleStandard);
  // When "Standard" is itself the current style, it gets one reference and not two.
  if (standard != current) hardPointer(filer, standard);
}

ZaDbObjectId scaleId(const ZaSmartPtr<ZaDbAnnotationScale>& scale) {
  // The identifier of a scale is its stub's address as an integer, so it converts straight back to
  // an object id.
  return scale ? ZaDbObjectId(reinterpret_cast<ZaDbStub*>(scale->uniqueIdentifier())) : ZaDbObjectId();
}

void scaleList(ZaDbDatabase* db, ZaDbDwgFiler* filer) {
  ZaSmartPtr<ZaDbDictionary> named = openDictionary(db->getNamedObjectsDictionaryId());
  const ZaDbObjectId listId = named ? named->getAt(L::kDictScaleList) : ZaDbObjectId();
  // The scales are referenced only along with a scale list that opens.
  if (!openDictionary(listId)) return;
  hardPointer(filer, listId);
  // The two calls may name the same scale or different ones; the comparison below keeps it from
  // being referenced twice.
  const ZaDbObjectId first = scaleId(db->cannoscale()), second = scaleId(db->getCANNOSCALE());
  if (!first.isNull()) hardPointer(filer, first);
  if (!second.isNull() && second != first) hardPointer(filer, second);
}

void activeViewports(ZaDbDatabase* db, ZaDbDwgFiler* filer) {
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getViewportTableId().openObject(ZaDb::kForRead).get());
  if (!table) return;
  // The loop does not stop at the first match: a drawing with tiled viewports has several records
  // with the active name, and all of them are needed.
  for (auto it = table->newIterator(true, true); !it->done(); it->step(true, true)) {
    ZaSmartPtr<ZaDbSymbolTableRecord> record = ZaDbSymbolTableRecord::cast(it->getRecord(ZaDb::kForRead).get());
    if (record && record->getName().compare(L::kViewportActive) == 0) hardPointer(filer, it->getRecordId());
  }
}

void visualStyles(ZaDbDatabase* db, ZaDbDwgFiler* filer) {
  ZaSmartPtr<ZaDbDictionary> dict = openDictionary(db->getVisualStyleDictionaryId(false));
  if (!dict) return;
  for (const ZaDbFileLiterals::ZaDbDefaultVisualStyle& style : L::kDefaultVisualStyles) {
    const ZaDbObjectId id = dict->getAt(style.name);
    // A drawing need not hold every default style, so names not found are passed over.
    if (!id.isNull()) hardPointer(filer, id);
  }
}

// A step whose table or dictionary is missing or does not open is passed
// over with everything that depends on it.
template <class Step>
void skipMissing(Step step) {
  // Only ZaError is swallowed; other exceptions still end the walk.
  try {
    step();
  } catch (const ZaError&) {
  }
}

// What the drawing needs although no object may point to it.
void purgeReferences(ZaDbDatabase* db, ZaDbDwgFiler* filer) {
  const ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(db)->dbIds();
  for (const ZaDbObjectId& material : {ids.materialGlobal, ids.materialByBlock, ids.materialByLayer})
    hardPointer(filer, material);
  // The getters are called inside the lambdas, so an error thrown while looking up an id also
  // costs no more than its own step.
  skipMissing([&] { hardPointer(filer, db->getRegAppZevuId()); });
  // Here the style dictionary itself gets no reference, unlike in the calls for the other styles.
  skipMissing([&] { styles(filer, db->getMLStyleDictionaryId(false), db->getCMLSTYLE(), false, true); });
  skipMissing([&] { scaleList(db, filer); });
  skipMissing([&] { styles(filer, db->getTableStyleDictionaryId(false), db->getCTABLESTYLE(), true, true); });
  skipMissing([&] { styles(filer, db->getMLeaderStyleDictionaryId(false), db->getCMLEADERSTYLE(), true, true); });
  skipMissing([&] {
    styles(filer, db->getDetailViewStyleDictionaryId(false), db->getCVIEWDETAILSTYLE(), true, false);
  });
  skipMissing([&] {
    styles(filer, db->getSectionViewStyleDictionaryId(false), db->getCVIEWSECTIONSTYLE(), true, false);
  });
  skipMissing([&] { activeViewports(db, filer); });
  skipMissing([&] { visualStyles(db, filer); });
}

// A shorter list than for purge: the application id, layer "0" and the standard text and dimension
// styles.
void wblockReferences(ZaDbDatabase* db, ZaDbDwgFiler* filer) {
  skipMissing([&] { hardPointer(filer, db->getRegAppZevuId()); });
  skipMissing([&] { hardPointer(filer, db->getLayerZeroId()); });
  skipMissing([&] { hardPointer(filer, ZaDbSymUtil::textStyleStandardId(db)); });
  skipMissing([&] { hardPointer(filer, ZaDbSymUtil::dimStyleStandardId(db)); });
}

// Runs the walk with `filer`, hands the controller to `read` while its
// marks stand, and clears them.
template <class Read>
void walk(const ZaDbDatabase* db, ZaDbPurgeFiler& filer, Read read) {
  ZaSmartPtr<ZaDbPurgeController> controller = ZaRxObjectImpl<ZaDbPurgeController>::createObject();
  try {
    controller->purge(const_cast<ZaDbDatabase*>(db), &filer);
    // Must run before endPurge, which clears the marks it reads. It shares the try block, so the
    // marks are cleared when it throws as well.
    read();
  } catch (...) {
    controller->endPurge();
    throw;
  }
  controller->endPurge();
}
}  // namespace zadb_purgedb

// Filers of other types get nothing added.
void zadbAddHeaderReferences(ZaDbDatabase* db, ZaDbDwgFiler* filer) {
  if (filer->filerType() == ZaDb::kPurgeFiler) zadb_purgedb::purgeReferences(db, filer);
  if (filer->filerType() == ZaDb::kWblockCloneFiler) zadb_purgedb::wblockReferences(db, filer);
}

// Leaves in `ids` those that the walk found no hard reference to, in their old order. Given A, B
// and C with only B referenced, A and C remain.
void ZaDbDatabase::purge(ZaArray<ZaDbObjectId>& ids) const {
  if (ids.isEmpty()) return;
  ZaStaticRxObject<ZaDbPurgeFiler> filer;
  zadb_purgedb::walk(this, filer, [&] {
    ZaArray<ZaDbObjectId> kept;
    for (const ZaDbObjectId& id : ids) {
      const ZaDbStub* stub = id;
      // Null ids and ids of another database are dropped too, since this walk says nothing about
      // them.
      if (stub && stub->database() == this && !stub->hasFlag(ZaDbStub::kStubHardReferenced)) kept.append(id);
    }
    // Assigned only once the new list is complete, so the caller's list is unchanged if the walk
    // throws.
    ids = kept;
  });
}

namespace zadb_purgedb {
/// A pass from the last node down: a referenced candidate passes its mark
/// on along its edges and leaves the graph. True when a mark was new.
bool dropReferenced(ZaDbObjectIdGraph& graph) {
  bool marked = false;
  // Going down, the removal of a node does not move those still to be visited.
  for (int i = graph.numNodes() - 1; i >= 0; --i) {
    ZaDbObjectIdGraphNode* node = graph.idNode(i);
    ZaDbStub* stub = node->id();
    if (!stub || !stub->hasFlag(ZaDbStub::kStubHardReferenced)) continue;
    // The edges are followed before the node is deleted below. A target with a lower index is
    // handled in this same pass, one with a higher index in the next.
    for (int j = 0; j < node->numOut(); ++j) {
      ZaDbStub* target = static_cast<ZaDbObjectIdGraphNode*>(node->out(j))->id();
      if (!target || target->hasFlag(ZaDbStub::kStubHardReferenced)) continue;
      target->setFlag(ZaDbStub::kStubHardReferenced, true);
      marked = true;
    }
    graph.delNode(node);
  }
  return marked;
}
}  // namespace zadb_purgedb

void ZaDbDatabase::purge(ZaDbObjectIdGraph& graph) const {
  if (graph.numNodes() == 0) return;
  ZaStaticRxObject<ZaDbPurgeFiler> filer;
  filer.setGraph(&graph);
  zadb_purgedb::walk(this, filer, [&] {
    // Repeats until a pass sets no new mark. With A at 0 pointing to B at 1 and only A marked, the
    // first pass passes over B, marks it from A and removes A; the second removes B and marks
    // nothing. Marks are not taken back here, so the loop ends.
    while (zadb_purgedb::dropReferenced(graph)) {
    }
  });
}

void ZaDbDatabase::countHardReferences(const ZaArray<ZaDbObjectId>& ids, std::uint32_t* counts) const {
  if (!counts || ids.isEmpty()) return;
  ZaStaticRxObject<ZaDbCountFiler> filer;
  filer.init(ids, counts);
  // The filer was given the count array beforehand, so there is nothing to read from the marks
  // afterwards.
  zadb_purgedb::walk(this, filer, [] {});
}

// The first record is the layer "0", which keeps its flag.
void ZaDbLayerTable::generateUsageData() {
  assertReadEnabled();
  ZaArray<ZaDbObjectId> unused;
  auto it = newIterator(true, true);
  it->start(true, true);
  // The step before the loop passes over the first record.
  for (it->step(true, true); !it->done(); it->step(true, true)) {
    const ZaDbObjectId id = it->getRecordId();
    unused.append(id);
    ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::cast(id.safeOpenObject(ZaDb::kForRead).get());
    // Every collected layer is first set as in use; the purge then reduces the list to the
    // unreferenced ones, and only these have the flag cleared below.
    if (layer) layer->layerImpl()->setInUse(true);
  }
  database()->purge(unused);
  for (const ZaDbObjectId& id : unused) {
    ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::cast(id.openObject(ZaDb::kForRead, true).get());
    if (layer) layer->layerImpl()->setInUse(false);
  }
}
