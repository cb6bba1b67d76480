// The pieces of a wblock into a new database: the new database with the
// source's database-level data, the scale list, the move from the source's
// UCS to world coordinates, the annotation scale and the draw order.
#include "database/object/ZaDbAssocNetCloneCtx.h"
#include "database/object/ZaDbClone.h"

#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/annotation/ZaDbObjectContext.h"
#include "database/annotation/ZaDbScale.h"
#include "database/annotation/ZaDbScaleRuntime.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/draworder/ZaDbSortentsTable.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntity.h"
#include "database/filing/ZaDbCloneFilers.h"
#include "database/layout/ZaDbLayout.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/root/ZaRxEvent.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "database/viewport/ZaAbstractViewPE.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "runtime/rx/ZaError.h"

namespace zadb_wblockclone {

// Opens an object and casts it in one step. A null id and an object of another class both give
// null, so callers need a single test.
template <class T>
ZaSmartPtr<T> openAs(const ZaDbObjectId& id, ZaDb::OpenMode mode = ZaDb::kForRead) {
  if (id.isNull()) return ZaSmartPtr<T>();
  return T::cast(id.openObject(mode).get());
}

/// The mapped value of `key`; null when unmapped.
ZaDbObjectId mappedValue(const ZaDbIdMapping& mapping, const ZaDbObjectId& key) {
  ZaDbIdPair pair(key);
  return mapping.compute(pair) ? pair.value() : ZaDbObjectId();
}

/// Wblock-clones `id` as primary into `owner`; null when it was mapped
/// before (or does not open).
ZaSmartPtr<ZaDbObject> clonePrimary(ZaDbIdMapping& mapping, const ZaDbObjectId& id, ZaDbObject* owner) {
  ZaSmartPtr<ZaDbObject> object = id.isNull() ? ZaSmartPtr<ZaDbObject>() : id.openObject(ZaDb::kForRead);
  // Null has two meanings for the caller. One that needs the clone in either case has to ask the
  // mapping afterwards, as cloneScaleDictionary does.
  if (object.isNull()) return object;
  return object->wblockClone(mapping, owner, true);
}

/// A database without contents from the source's host services.
ZaSmartPtr<ZaDbDatabase> newDatabase(ZaDbDatabase* source) {
  auto* host = dynamic_cast<ZaDbHostAppServices*>(source->appServices());
  if (!host) throw ZaError(eNoDatabase);
  ZaSmartPtr<ZaDbDatabase> db = host->createDatabase(false, ZaDb::kEnglish);
  // The database was created as English, so the source's own measurement setting is put in before
  // anything is cloned.
  ZaDbDatabaseImpl::getImpl(db.get())->setMEASUREMENT(source->getMEASUREMENT());
  return db;
}

/// The entities of the source's layout blocks.
std::vector<ZaDbObjectId> layoutEntities(ZaDbDatabase* source) {
  // The ids are collected up front, so that EmptySpaces can later remove exactly the entries it
  // made. Without a block table the list is empty.
  std::vector<ZaDbObjectId> ids;
  ZaSmartPtr<ZaDbSymbolTable> table = openAs<ZaDbSymbolTable>(source->getBlockTableId());
  if (!table) return ids;
  for (auto it = table->newIterator(); !it->done(); it->step()) {
    auto block = ZaDbBlockTableRecord::cast(it->getRecord().get());
    if (!block || !block->isLayout()) continue;
    for (auto e = block->newIterator(); !e->done(); e->step()) ids.push_back(e->objectId());
  }
  return ids;
}

/// The space blocks the header names arrive empty: the wblock forms clone
/// what they want of their contents themselves. Until the header's objects
/// are cloned, each entity of a layout block maps onto itself so that no
/// clone follows it.
struct EmptySpaces {
  // Held by reference: the mapping must outlive this object.
  ZaDbIdMapping& mapping;
  std::vector<ZaDbObjectId> entities;
  EmptySpaces(ZaDbIdMapping& m, ZaDbDatabase* source) : mapping(m), entities(layoutEntities(source)) {
    for (const ZaDbObjectId& id : entities) mapping.assign(ZaDbIdPair(id, id, false, true, false));
  }
  // Has to be called explicitly, since no destructor does it. Until then the entities map onto
  // themselves, and a later clone of one of them would be taken as done already.
  void release(ZaDbDatabase* source) {
    for (const ZaDbObjectId& id : entities) mapping.del(id);
    ZaSmartPtr<ZaDbSymbolTable> table = openAs<ZaDbSymbolTable>(source->getBlockTableId());
    for (auto it = table->newIterator(); !it->done(); it->step()) {
      ZaDbIdPair pair(it->getRecordId());
      // An entry alone is not enough: only a pair marked as cloned leads to a block that may be
      // emptied. Without this test a block that was merely mapped could lose its contents.
      if (!mapping.compute(pair) || !pair.isCloned()) continue;
      auto clone = openAs<ZaDbBlockTableRecord>(pair.value(), ZaDb::kForWrite);
      if (clone && clone->isLayout()) ZaDbBlockTableRecordImpl::clearContainer(clone.get());
    }
  }
};

/// The source writes itself into a wblock clone filer, the new database
/// reads itself from it; the objects the header names follow.
void copyDatabaseObject(ZaDbIdMapping& mapping, ZaDbDatabase* source, ZaDbDatabase* dest) {
  // Entered first, so that references to the source database itself translate to the new one in
  // the steps that follow.
  mapping.assign(ZaDbIdPair(source->objectId(), dest->objectId(), true, true, false));
  EmptySpaces spaces(mapping, source);
  ZaSmartPtr<ZaDbWblockCloneFiler> filer = ZaDbWblockCloneFiler::createObject(&mapping);
  source->dwgOut(filer.get());
  // Back to the start, so that dwgIn reads what dwgOut has just written. Without it the reading
  // would begin behind the data.
  filer->seek(0, ZaDb::kSeekFromStart);
  dest->dwgIn(filer.get());
  // The ids just read come from the source. They stay so until the translation at the end of this
  // method, and the flag is up before the referenced objects are cloned.
  ZaDbSystemInternals::getImpl(dest)->setFlag(ZaDbObjectImpl::kIdsInFlux, true);
  // Clones what the header refers to while the layout entities still map onto themselves.
  // Releasing them before this call would let the clone of a layout block pull its entities along.
  filer->defaultProcessReferences();
  spaces.release(source);
  zaDbTranslateObjectIds(mapping, dest, false);
}

/// The "*Active" viewports, each with its UCS reset to world.
void cloneActiveViewports(ZaDbIdMapping& mapping, ZaDbDatabase* source, ZaDbDatabase* dest) {
  ZaSmartPtr<ZaDbSymbolTable> table = openAs<ZaDbSymbolTable>(source->getViewportTableId());
  ZaSmartPtr<ZaDbObject> destTable = dest->getViewportTableId().openObject(ZaDb::kForRead);
  if (!table || !destTable) return;
  for (auto it = table->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbSymbolTableRecord> record = it->getRecord();
    // The comparison ignores case, and the loop goes on after a match because several records may
    // bear this name.
    if (!record || record->getName().iCompare(ZaDbFileLiterals::kViewportActive) != 0) continue;
    ZaSmartPtr<ZaDbObject> clone = record->wblockClone(mapping, destTable.get(), true);
    if (auto view = ZaDbAbstractViewTableRecord::cast(clone.get())) {
      // `clone` and `view` are the same object, so write access gained through one serves the
      // change made through the other.
      clone->upgradeOpen();
      view->setUcsToWorld();
    }
  }
}

// Runs after copyDatabaseObject, so that the world origin and axes replace whatever the source's
// data brought along.
void resetUcs(ZaDbDatabase* dest) {
  zaDbSetUCSORG(dest, ZaGePoint3d::kOrigin);
  zaDbSetPUCSORG(dest, ZaGePoint3d::kOrigin);
  zaDbSetUCSXDIR(dest, ZaGeVector3d::kXAxis);
  zaDbSetPUCSXDIR(dest, ZaGeVector3d::kXAxis);
  zaDbSetUCSYDIR(dest, ZaGeVector3d::kYAxis);
  zaDbSetPUCSYDIR(dest, ZaGeVector3d::kYAxis);
}

/// The material dictionary and the three default materials.
void cloneMaterials(ZaDbIdMapping& mapping, ZaDbDatabase* source, ZaDbDatabase* dest) {
  ZaSmartPtr<ZaDbObject> root = dest->getNamedObjectsDictionaryId().openObject(ZaDb::kForRead);
  // The dictionary goes first because the three materials are cloned into it. The result is not
  // needed: if the dictionary was mapped before, the destination's is opened below all the same.
  clonePrimary(mapping, source->getMaterialDictionaryId(true), root.get());
  ZaSmartPtr<ZaDbObject> materials = dest->getMaterialDictionaryId(true).openObject(ZaDb::kForRead);
  for (const ZaDbObjectId& id : {source->byLayerMaterialId(), source->byBlockMaterialId(), source->globalMaterialId()})
    clonePrimary(mapping, id, materials.get());
}

/// The source's entry `name` of a dictionary (or table) into the
/// destination's.
void cloneNamedEntry(ZaDbIdMapping& mapping, const ZaDbObjectId& from, const ZaDbObjectId& to, const wchar_t* name) {
  ZaSmartPtr<ZaDbObject> fromObject = from.isNull() ? ZaSmartPtr<ZaDbObject>() : from.openObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbObject> owner = to.isNull() ? ZaSmartPtr<ZaDbObject>() : to.openObject(ZaDb::kForRead);
  if (!fromObject || !owner) return;
  // Stays null when the container is neither a dictionary nor a symbol table, and clonePrimary
  // then does nothing.
  ZaDbObjectId entry;
  if (auto dict = ZaDbDictionary::cast(fromObject.get()))
    entry = dict->getAt(ZaString(name));
  else if (auto table = ZaDbSymbolTable::cast(fromObject.get()))
    entry = table->getAt(ZaString(name));
  clonePrimary(mapping, entry, owner.get());
}

/// Steps 2 to 11 of a new destination.
void fillNewDatabase(ZaDbIdMapping& mapping, ZaDbDatabase* source, ZaDbDatabase* dest) {
  if (ZaSmartPtr<ZaRxEventImpl> events = zaDbEventSource()) events->fire_wblockNotice(dest);
  // Must precede the cloning steps: cloneScaleDictionary, for one, takes its destination from the
  // mapping and not from a parameter.
  mapping.setDestDb(dest);
  // The steps after this one look up their owners, such as the root dictionary and the viewport
  // table, in the destination, so the database's own data has to be there first.
  copyDatabaseObject(mapping, source, dest);
  cloneActiveViewports(mapping, source, dest);
  resetUcs(dest);
  ZaDbClone::cloneScales(source, mapping);
  cloneMaterials(mapping, source, dest);
  cloneNamedEntry(mapping, source->getMLStyleDictionaryId(true), dest->getMLStyleDictionaryId(true),
                  ZaDbFileLiterals::kMlineStyleStandard);
  cloneNamedEntry(mapping, source->getTextStyleTableId(), dest->getTextStyleTableId(),
                  ZaDbFileLiterals::kTextStyleStandard);
}

/// The clone of the source's scale list dictionary, filed in the
/// destination's root dictionary.
ZaSmartPtr<ZaDbDictionary> cloneScaleDictionary(ZaDbDatabase* source, ZaDbIdMapping& mapping) {
  ZaDbDatabase* dest = mapping.destDb();
  const ZaDbObjectId sourceList = source->getScaleListDictionaryId(true);
  // Opened for write because the list may have to be entered here at the end.
  ZaSmartPtr<ZaDbDictionary> root = openAs<ZaDbDictionary>(dest->getNamedObjectsDictionaryId(), ZaDb::kForWrite);
  if (!root) throw ZaError(eNotThatKindOfClass);
  ZaSmartPtr<ZaDbDictionary> list = ZaDbDictionary::cast(clonePrimary(mapping, sourceList, root.get()).get());
  // A null clone can mean that the list was cloned before, for instance along with the header's
  // objects. The mapping then names that clone, and it is opened for write like a fresh one, since
  // cloneScales adds entries to it.
  if (list)
    list->upgradeOpen();
  else
    list = openAs<ZaDbDictionary>(mappedValue(mapping, sourceList), ZaDb::kForWrite);
  if (!list) throw ZaError(eNotThatKindOfClass);
  const ZaString key(ZaDbFileLiterals::kDictScaleList);
  // Having the root as owner does not by itself make the clone an entry of it. An entry already
  // under this key is left alone.
  if (!root->has(key)) root->setAt(key, list.get());
  return list;
}

}  // namespace zadb_wblockclone

ZaSmartPtr<ZaDbDatabase> ZaDbClone::startWblockCloneDatabaseTransaction(ZaDbIdMapping& mapping) {
  ZaDbDatabase* source = mapping.origDb();
  if (!source) throw ZaError(eNoDatabase);
  ZaSmartPtr<ZaDbDatabase> dest = zadb_wblockclone::newDatabase(source);
  dest->startTransaction();
  // On failure the new database must not stay behind in the mapping: `dest` gives up its reference
  // as the exception leaves, so the mapping's pointer is cleared before that.
  try {
    zadb_wblockclone::fillNewDatabase(mapping, source, dest.get());
  } catch (...) {
    dest->abortTransaction();
    mapping.setDestDb(nullptr);
    throw;
  }
  // The transaction is still running here, and ending or aborting it falls to the caller.
  return dest;
}

void ZaDbClone::cloneScales(ZaDbDatabase* sourceDb, ZaDbIdMapping& mapping) {
  using namespace zadb_wblockclone;
  ZaSmartPtr<ZaDbDictionary> list = cloneScaleDictionary(sourceDb, mapping);
  ZaSmartPtr<ZaDbDictionary> sourceList = openAs<ZaDbDictionary>(sourceDb->getScaleListDictionaryId(true));
  if (!sourceList) return;
  for (auto it = sourceList->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next()) {
    if (!ZaDbScale::cast(it->getObject().get())) continue;
    ZaDbIdPair pair(it->objectId());
    // Scales that already have a clone are not cloned again, but they still pass through the
    // filing below.
    if (!mapping.compute(pair) || !pair.isCloned() || pair.value().isNull()) {
      clonePrimary(mapping, it->objectId(), list.get());
      // Built anew from the key, so that the second lookup does not start from what the first one
      // left in the pair.
      pair = ZaDbIdPair(it->objectId());
      mapping.compute(pair);
    }
    ZaSmartPtr<ZaDbObject> clone = pair.value().isNull() ? ZaSmartPtr<ZaDbObject>() : pair.value().openObject(ZaDb::kForRead);
    if (!clone) continue;
    // Looks for the clone by its id, not by its name; a missing one is entered under the name it
    // has in the source list.
    if (!list->has(clone->objectId())) list->setAt(it->name(), clone.get());
    // The clone now has its place in the destination's list. The pair is a local copy, so the mark
    // takes effect only once it is assigned back.
    pair.setOwnerXlated(true);
    mapping.assign(pair);
  }
}

namespace zadb_wblockclone {

/// The source's current viewport: the "*Active" record in tile mode, else
/// the active viewport of the active layout (which may be missing).
ZaSmartPtr<ZaDbObject> currentViewport(ZaDbDatabase* source) {
  ZaDbObjectId id = source->activeViewportId();
  // Without an active viewport, tile mode is an error, while a layout gives null, which ucsToWorld
  // treats as the world system.
  if (source->getTILEMODE() && id.isNull()) throw ZaError(eNullObjectId);
  return id.isNull() ? ZaSmartPtr<ZaDbObject>() : id.openObject(ZaDb::kForRead);
}

/// The matrix from the source's current UCS to world; false when that UCS
/// is the world system.
bool ucsToWorld(ZaDbDatabase* source, ZaGeMatrix3d& matrix) {
  // World values to begin with: if there is no viewport, or it has no view extension, they stay
  // unchanged and the test below reports that nothing needs moving.
  ZaGePoint3d origin = ZaGePoint3d::kOrigin;
  ZaGeVector3d x = ZaGeVector3d::kXAxis, y = ZaGeVector3d::kYAxis;
  if (ZaSmartPtr<ZaDbObject> viewport = currentViewport(source))
    if (ZaSmartPtr<ZaAbstractViewPE> pe = ZaAbstractViewPE::cast(viewport.get())) pe->getUcs(viewport.get(), origin, x, y);
  // `matrix` is left untouched in this case, so the caller must not use it after false.
  if (origin == ZaGePoint3d::kOrigin && x == ZaGeVector3d::kXAxis && y == ZaGeVector3d::kYAxis) return false;
  x.normalize();
  y.normalize();
  // The cross product of the unit axes completes a right-handed system.
  const ZaGeVector3d z = x.crossProduct(y).normal();
  // Maps the UCS onto the world system, so that a point keeps its UCS coordinates as world
  // coordinates. With origin (10, 5, 0) and axes parallel to the world's, the point (12, 5, 0)
  // moves to (2, 0, 0).
  matrix = ZaGeMatrix3d::alignCoordSys(origin, x, y, z, ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis,
                                       ZaGeVector3d::kYAxis, ZaGeVector3d::kZAxis);
  return true;
}

}  // namespace zadb_wblockclone

void ZaDbClone::wblockTransformUcs(ZaDbIdMapping& mapping) {
  ZaGeMatrix3d matrix;
  // In a world UCS neither the entities nor the action transform are touched.
  if (!zadb_wblockclone::ucsToWorld(mapping.origDb(), matrix)) return;
  ZaDbDatabase* dest = mapping.destDb();
  auto space = zadb_wblockclone::openAs<ZaDbBlockTableRecord>(dest->modelSpaceId());
  // Thrown before any entity has been moved, so a destination without a usable model space is not
  // left half transformed.
  if (!space) throw ZaError(eNotThatKindOfClass);
  for (auto it = space->newIterator(); !it->done(); it->step())
    if (auto entity = zadb_wblockclone::openAs<ZaDbEntity>(it->objectId(), ZaDb::kForWrite))
      entity->transformBy(matrix);
  // The clone context gets the same matrix that moved the entities, so that both describe one
  // move.
  setActionTransform(dest, matrix);
}

void ZaDbClone::setActionTransform(ZaDbDatabase* db, const ZaGeMatrix3d& matrix) {
  // A database without such a context needs no transform, and the call then has no effect.
  if (ZaDbAssocNetCloneCtx* context = ZaDbAssocNetCloneCtx::fromDatabase(db)) context->setActionTransform(matrix);
}

void ZaDbClone::wblockPostXLateObjects(ZaDbDatabase* sourceDb, ZaDbDatabase* destinationDb) {
  // The value held by the implementation object comes first; the database's cannoscale() is asked
  // only when that one is null.
  ZaSmartPtr<ZaDbAnnotationScale> current = ZaDbDatabaseImpl::getImpl(sourceDb)->getCANNOSCALE();
  if (!current) current = sourceDb->cannoscale();
  if (!current) return;
  // The collection knows the scales of the cloned scale list once it has
  // been filled from it.
  const ZaDbObjectId scaleList = destinationDb->getScaleListDictionaryId(false);
  if (!scaleList.isNull()) zadbInitializeRuntimeAnnotationCollection(scaleList);
  ZaDbObjectContextManager* manager = destinationDb->objectContextManager();
  ZaDbObjectContextCollection* scales =
      manager ? manager->contextCollection(ZaString(ZaDbFileLiterals::kAnnotationScalesCollection)) : nullptr;
  if (!scales) return;
  // Looked up by name, because the source's scale object belongs to the other database. If the
  // destination has no scale of that name, its current scale stays as it is.
  ZaSmartPtr<ZaDbAnnotationScale> scale = ZaDbAnnotationScale::cast(scales->getContext(current->getName()).get());
  if (!scale) return;
  // The database and the context collection are both set to the same scale object, so that they
  // agree on the current one.
  destinationDb->setCannoscale(scale.get());
  scales->setCurrentContext(scale.get());
}

void ZaDbClone::updateOverallViewport(ZaDbIdMapping& mapping, const ZaDbObjectId& layoutId) {
  ZaDbDatabase* source = mapping.origDb();
  auto layout = zadb_wblockclone::openAs<ZaDbLayout>(layoutId);
  // `layoutId` belongs to the source, hence the comparison with the source's model space; that
  // layout is left out.
  if (!layout || layout->getBlockTableRecordId() == source->modelSpaceId()) return;
  const ZaDbObjectId clone = zadb_wblockclone::mappedValue(mapping, layout->overallVportId());
  if (clone.isNull()) return;
  // Opening for write and closing runs the viewport's close processing.
  if (ZaSmartPtr<ZaDbObject> viewport = clone.openObject(ZaDb::kForWrite)) viewport->downgradeOpen();
}

void ZaDbClone::updateSortentsTablesInBlocks(ZaDbIdMapping& mapping, ZaDbDatabase* sourceDb, bool skipLayouts) {
  auto table = zadb_wblockclone::openAs<ZaDbSymbolTable>(sourceDb->getBlockTableId());
  if (!table) return;
  for (auto it = table->newIterator(); !it->done(); it->step()) {
    auto block = ZaDbBlockTableRecord::cast(it->getRecord().get());
    // With `skipLayouts` the layout blocks keep the draw order they have in the destination.
    if (!block || (skipLayouts && block->isLayout())) continue;
    ZaDbIdPair pair(block->objectId());
    if (mapping.compute(pair) && pair.isCloned()) updateSortentsTable(mapping, block->objectId(), pair.value());
  }
}

namespace zadb_wblockclone {

/// The slice of `order` where it departs from `natural`: first and last
/// differing index; false when fewer than two entries differ.
bool movedRange(const ZaArray<ZaDbObjectId>& order, const std::vector<ZaDbObjectId>& natural, int& first, int& last) {
  // The longer length counts, so positions that only one list has are differences too. For order A
  // C B D against natural A B C D the result is first 1 and last 2. For A B against A B C D it is
  // 2 and 3.
  const int n = std::max(int(order.length()), int(natural.size()));
  first = -1;
  for (int i = 0; i < n; ++i) {
    const bool same = i < int(order.length()) && i < int(natural.size()) && order[i] == natural[std::size_t(i)];
    if (same) continue;
    if (first < 0) first = i;
    last = i;
  }
  // A single differing position gives first equal to last, thus false: one entry alone has no
  // relative order to set. `last` is written only when a difference was found.
  return first >= 0 && first < last;
}

}  // namespace zadb_wblockclone

void ZaDbClone::updateSortentsTable(ZaDbIdMapping& mapping, const ZaDbObjectId& sourceBlock,
                                    const ZaDbObjectId& destinationBlock) {
  using namespace zadb_wblockclone;
  auto block = openAs<ZaDbBlockTableRecord>(sourceBlock);
  ZaSmartPtr<ZaDbSortentsTable> sortents = block ? block->getSortentsTable(false) : ZaSmartPtr<ZaDbSortentsTable>();
  if (!sortents) return;
  ZaArray<ZaDbObjectId> order;
  sortents->getFullDrawOrder(order);
  // Without a draw order there is nothing to carry over, and the destination block is not even
  // opened.
  if (order.isEmpty()) return;
  std::vector<ZaDbObjectId> natural;
  for (auto it = block->newIterator(); !it->done(); it->step()) natural.push_back(it->objectId());
  int first = 0, last = 0;
  if (!movedRange(order, natural, first, last)) return;
  ZaArray<ZaDbObjectId> translated;
  // `last` may lie beyond the end of `order` when the block holds more entities than the order
  // lists, hence the second bound.
  for (int i = first; i <= last && i < int(order.length()); ++i) {
    const ZaDbObjectId value = mappedValue(mapping, order[i]);
    ZaSmartPtr<ZaDbObject> clone = value.isNull() ? ZaSmartPtr<ZaDbObject>() : value.openObject(ZaDb::kForRead);
    // An entity may be unmapped or its clone may sit in another block; such ids are dropped, and
    // the others keep their sequence from the source.
    if (clone && clone->ownerId() == destinationBlock) translated.append(value);
  }
  auto target = openAs<ZaDbBlockTableRecord>(destinationBlock, ZaDb::kForWrite);
  if (!target) return;
  ZaSmartPtr<ZaDbSortentsTable> destSortents = target->getSortentsTable(true);
  destSortents->upgradeOpen();
  // Passes only the moved slice. For the order A C B D this is the clone of C followed by that of
  // B, while A and D are not named.
  destSortents->setRelativeDrawOrder(translated);
}

template <ZaDbClone::CloneKind Kind>
void ZaDbClone::Clone<Kind>::operator()(const ZaDbObjectId& id) const {
  ZaSmartPtr<ZaDbObject> object = id.isNull() ? ZaSmartPtr<ZaDbObject>() : id.openObject(ZaDb::kForRead);
  // Ids that do not open are skipped quietly, so one call for each id of a list runs through to
  // the end.
  if (object.isNull()) return;
  ZaSmartPtr<ZaDbObject> owner = m_owner.openObject(ZaDb::kForRead);
  // `Kind` is a template constant, so each instance has one fixed way of cloning. Both ways clone
  // the object as primary.
  if (Kind == Wblock) object->wblockClone(m_mapping, owner.get(), true);
  else object->deepClone(m_mapping, owner.get(), true);
}

// The operator's body is defined in this source file, so the two kinds are instantiated here for
// callers in other files to link against.
template class ZaDbClone::Clone<ZaDbClone::Deep>;
template class ZaDbClone::Clone<ZaDbClone::Wblock>;
