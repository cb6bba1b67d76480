// History records of the database: writers, the saved id map and the
// replay of the version, layout, long-transaction, ownership and binding
// kinds.
#include "database/undo/ZaDbUndoRecords.h"

#include <algorithm>
#include <map>
#include <vector>

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/entity/ZaDbEntity.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbLayoutManager.h"
#include "database/layout/ZaDbLayouts.h"
#include "database/root/ZaDbStub.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/xref/ZaDbXRefMan.h"
#include "runtime/rx/ZaError.h"

// Writes the common head, the database class and the kind; the caller adds the payload, which
// zaDbApplyUndoRecord later reads in the same order. Null means that no undo is being recorded,
// and callers then leave out the payload but still carry out their change.
ZaDbDwgFiler* zaDbStartDbUndoRecord(ZaDbDatabase* db, std::int16_t kind) {
  db->assertWriteEnabled(false, true);
  ZaDbDwgFiler* filer = db->undoFiler();
  if (!filer) return nullptr;
  zaDbWrUndoClass(filer, ZaDbDatabase::desc());
  filer->wrInt16(kind);
  return filer;
}

namespace zadb_undorec {

// Either id may be null: applySwitchLayout, for one, takes a null second id to mean that there is
// no paper block to bring back.
void writeIdPair(ZaDbDatabase* db, std::int16_t kind, const ZaDbObjectId& a, const ZaDbObjectId& b) {
  if (ZaDbDwgFiler* filer = zaDbStartDbUndoRecord(db, kind)) {
    filer->wrSoftPointerId(a);
    filer->wrSoftPointerId(b);
  }
}

ZaDbObjectId redirectTarget(const ZaDbObjectId& id) {
  ZaDbStub* stub = id;
  return stub ? ZaDbObjectId(stub->redirectTarget()) : ZaDbObjectId();
}

// Stores the redirection the symbol has at this moment, so it has to run before the redirection
// changes.
void writeSymbol(ZaDbDatabase* db, std::int16_t kind, const ZaDbObjectId& symbol) {
  writeIdPair(db, kind, symbol, redirectTarget(symbol));
}

// Reads what writeXbindUndo writes, a count and then the ids. A count of zero or less gives an
// empty array.
ZaArray<ZaDbObjectId> readIds(ZaDbDwgFiler* filer) {
  const std::int32_t n = filer->rdInt32();
  ZaArray<ZaDbObjectId> ids;
  for (std::int32_t i = 0; i < n; ++i) ids.append(filer->rdSoftPointerId());
  return ids;
}

}  // namespace zadb_undorec

void zaDbWriteSwitchLayoutUndo(ZaDbDatabase* db, const ZaDbObjectId& previousLayout,
                               const ZaDbObjectId& previousPaperBlock) {
  zadb_undorec::writeIdPair(db, ZaDbUndoKind::kSwitchLayout, previousLayout, previousPaperBlock);
}

// The two marks enclose a layout switch. Replay turns an opening mark into a closing one and the
// reverse, with the ids exchanged.
void zaDbWriteSwitchLayoutUndoMark(ZaDbDatabase* db, bool opening, const ZaDbObjectId& a, const ZaDbObjectId& b) {
  zadb_undorec::writeIdPair(db, opening ? ZaDbUndoKind::kSwitchLayoutOpen : ZaDbUndoKind::kSwitchLayoutClose, a, b);
}

// The old name goes first. The replay reads both and renames from the new name back to the old
// one.
void zaDbWriteRenameLayoutUndoMark(ZaDbDatabase* db, const ZaString& oldName, const ZaString& newName) {
  if (ZaDbDwgFiler* filer = zaDbStartDbUndoRecord(db, ZaDbUndoKind::kRenameLayout)) {
    filer->wrString(oldName);
    filer->wrString(newName);
  }
}

// Has to run before the entities change hands, because the owner recorded is the one each entity
// has now. A position missing from the shorter array becomes 0: three entities with positions 4
// and 7 are recorded at 4, 7 and 0.
void zadbWriteAssumeOwnershipUndo(ZaDbBlockTableRecord* block, bool hasAttributes,
                                  const ZaArray<ZaSmartPtr<ZaDbEntity>>& entities,
                                  const ZaArray<std::int32_t>& positions) {
  ZaDbDwgFiler* filer = zaDbStartDbUndoRecord(block->database(), ZaDbUndoKind::kAssumeOwnership);
  if (!filer) return;
  filer->wrHardPointerId(block->objectId());
  filer->wrBool(hasAttributes);
  filer->wrInt32(std::int32_t(entities.length()));
  for (ZaArray<std::int32_t>::size_type i = 0; i < entities.length(); ++i) {
    filer->wrHardPointerId(entities[i]->ownerId());
    filer->wrHardPointerId(entities[i]->objectId());
    filer->wrInt32(i < positions.length() ? positions[i] : 0);
  }
}

// Both directions share one payload; the kind alone tells the replay whether the referenced
// drawings step back or forward.
void writeXbindUndo(ZaDbDatabase* db, ZaArray<ZaDbObjectId> ids, bool redo) {
  ZaDbDwgFiler* filer = zaDbStartDbUndoRecord(db, redo ? ZaDbUndoKind::kXbindRedo : ZaDbUndoKind::kXbindUndo);
  if (!filer) return;
  filer->wrInt32(std::int32_t(ids.length()));
  for (const ZaDbObjectId& id : ids) filer->wrSoftPointerId(id);
}

void writeXbindSymbolUndo(ZaDbDatabase* db, const ZaDbObjectId& symbol) {
  zadb_undorec::writeSymbol(db, ZaDbUndoKind::kXbindSymbol, symbol);
}

void writeXbindSymbolRedo(ZaDbDatabase* db, const ZaDbObjectId& symbol) {
  zadb_undorec::writeSymbol(db, ZaDbUndoKind::kXbindSymbolRedo, symbol);
}

namespace zadb_undorec {

/// Bit 0x80 of the state word (the reference being entered again) is not
/// recorded.
constexpr std::uint16_t kStateReentered = 0x80;

// The record holds the drawing as a bare address. The block therefore keeps a counted reference to
// it, one per drawing, so that an unloaded drawing still exists when the record is replayed.
void keepLoaded(ZaDbBlockTableRecordImpl* impl, ZaDbDatabase* xref) {
  for (const ZaSmartPtr<ZaDbDatabase>& db : impl->m_loadedDatabases)
    if (db.get() == xref) return;
  impl->m_loadedDatabases.push_back(ZaSmartPtr<ZaDbDatabase>(xref));
}

}  // namespace zadb_undorec

// Records the present state of the reference, so it runs before a change. The replay calls it too,
// which makes this one kind serve undo and redo alike.
void writeXrefLoadUnloadUndo(ZaDbBlockTableRecord* block) {
  ZaDbDwgFiler* filer = block ? zaDbStartDbUndoRecord(block->database(), ZaDbUndoKind::kXrefLoadState) : nullptr;
  if (!filer) return;
  ZaDbBlockTableRecordImpl* impl = block->blockImpl();
  ZaDbDatabase* xref = impl->m_xrefDatabase.get();
  filer->wrSoftPointerId(block->objectId());
  filer->wrUInt8(impl->m_flags);
  // A state of 0x84 is recorded as 0x04; the replay keeps whatever value the block's own 0x80 bit
  // has at that time.
  filer->wrInt16(std::int16_t(impl->m_state & ~zadb_undorec::kStateReentered));
  filer->wrAddress(xref);
  // Without an attached drawing the record ends after the null address, and applyXrefLoadState
  // stops reading at the same point.
  if (!xref) return;
  zadb_undorec::keepLoaded(impl, xref);
  ZaDbDatabaseImpl* xrefImpl = ZaDbDatabaseImpl::getImpl(xref);
  filer->wrSoftPointerId(xrefImpl->xrefBlockId());
  // Holds the substitute mapping alive until it has been saved; `mapping` itself is a plain
  // pointer.
  ZaSmartPtr<ZaDbIdMapping> empty;
  ZaDbIdMapping* mapping = xrefImpl->xrefIdMapping();
  if (!mapping) {
    // A drawing that holds no mapping saves an empty one.
    empty = ZaDbIdMappingImpl::createObject();
    mapping = empty.get();
  }
  zadbSaveIdMap(mapping, filer);
}

// The record goes into the history of the referenced drawing, not of its host. A mapping without
// an original database leaves no record.
void writeRestoreOriginalXrefSymbolsUndo(ZaDbIdMapping* mapping) {
  ZaDbDatabase* xref = mapping ? mapping->origDb() : nullptr;
  if (!xref) return;
  if (ZaDbDwgFiler* filer = zaDbStartDbUndoRecord(xref, ZaDbUndoKind::kXrefOriginalSymbols))
    zadbSaveIdMap(mapping, filer);
}

// The kind is the whole record; applyXrefForwardingSymbols reads nothing from the filer.
void writeRestoreForwardingXrefSymbols(ZaDbDatabase* xref) {
  zaDbStartDbUndoRecord(xref, ZaDbUndoKind::kXrefForwardingSymbols);
}

// ----- Version and long transaction -----

void zaDbSetCurrentVersion(ZaDbDatabase* db, ZaDb::DwgVersion version, ZaDb::MaintReleaseVer maint) {
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  ZaDb::MaintReleaseVer oldMaint;
  // The old pair is read before the new one is stored. Replay calls this function again with the
  // recorded pair, so undoing a change from A to B records B, which the redo then brings back.
  const ZaDb::DwgVersion oldVersion = impl->currentVersion(&oldMaint);
  if (ZaDbDwgFiler* filer = zaDbStartDbUndoRecord(db, ZaDbUndoKind::kVersion)) {
    filer->wrInt16(std::int16_t(oldVersion));
    filer->wrInt16(std::int16_t(oldMaint));
  }
  impl->storeCurrentVersion(version, maint);
}

ZaDb::DwgVersion zaDbCurrentVersion(const ZaDbDatabase* db, ZaDb::MaintReleaseVer* maint) {
  return ZaDbDatabaseImpl::getImpl(db)->currentVersion(maint);
}

// Follows the same pattern as the version: the previous id is recorded, the new one stored, and
// the replay comes through here again to record the opposite step. The id is stored even when no
// undo is being recorded.
void zadbSetLongTransactionForDatabase(ZaDbDatabase* db, const ZaDbObjectId& id) {
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  const ZaDbObjectId previous = impl->longTransactionId();
  if (ZaDbDwgFiler* filer = zaDbStartDbUndoRecord(db, ZaDbUndoKind::kLongTransaction))
    filer->wrSoftPointerId(previous);
  impl->storeLongTransactionId(id);
}

ZaDbObjectId zadbLongTransactionForDatabase(const ZaDbDatabase* db) {
  return ZaDbDatabaseImpl::getImpl(db)->longTransactionId();
}

// ----- Saved id maps -----

namespace zadb_undorec {

// The flags of one saved pair. The first comes from the key's stub, the other two from the pair: a
// cloned pair with translated owner gives 0xC000000, and 0xC000100 if its key is redirected as
// well.
constexpr std::int32_t kMapRedirected = 0x100;
constexpr std::int32_t kMapCloned = 0x8000000;
constexpr std::int32_t kMapOwnerXlated = 0x4000000;

// The inserting block is saved by name. A null id, an object that does not open or one that is no
// block gives an empty name, which blockNamed turns back into a null id.
ZaString insertingBlockName(const ZaDbIdMapping* map) {
  ZaSmartPtr<ZaDbObject> object;
  const ZaDbObjectId id = map->insertingXrefBlockId();
  if (id.isNull() || id.openObject(object, ZaDb::kForRead) != eOk) return ZaString();
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(object.get());
  return block ? block->getName() : ZaString();
}

ZaDbObjectId blockNamed(ZaDbDatabase* db, const ZaString& name) {
  return name.isEmpty() || !db ? ZaDbObjectId() : db->blockIdOf(name);
}

ZaDbObjectId idOf(ZaDbDatabase* db, const ZaDbHandle& handle) {
  return db ? db->getZaDbObjectId(handle, false) : ZaDbObjectId();
}

}  // namespace zadb_undorec

// Pairs are saved as handles, not ids, so that zadbRestoreIdMap can look them up again in the two
// databases. No count is written; a null handle in the place of a key closes the list.
void zadbSaveIdMap(ZaDbIdMapping* map, ZaDbDwgFiler* filer) {
  filer->wrInt32(std::int32_t(map->deepCloneContext()));
  filer->wrInt32(std::int32_t(map->duplicateRecordCloning()));
  filer->wrString(zadb_undorec::insertingBlockName(map));
  for (std::unique_ptr<ZaDbIdMappingIter> it = map->newIterator(); it && !it->done(); it->next()) {
    ZaDbIdPair pair;
    it->getMap(pair);
    const ZaDbStub* key = pair.key();
    std::int32_t flags = key && key->hasFlag(ZaDbStub::kStubRedirected) ? zadb_undorec::kMapRedirected : 0;
    if (pair.isCloned()) flags |= zadb_undorec::kMapCloned;
    if (pair.isOwnerXlated()) flags |= zadb_undorec::kMapOwnerXlated;
    // The handles are taken without following a redirection, so the saved key stands for the
    // symbol itself and not for the one it forwards to.
    filer->wrDbHandle(pair.key().getNonForwardedHandle());
    filer->wrDbHandle(pair.value().getNonForwardedHandle());
    filer->wrInt32(flags);
  }
  // Written even for a map without pairs; the reader would otherwise run on into whatever follows.
  filer->wrDbHandle(ZaDbHandle());
}

// Keys are looked up in `source` and values in `dest`, with a null source standing for `dest`. The
// pairs are read up to the closing null handle even when a lookup yields nothing, which leaves the
// filer at the end of the map.
void zadbRestoreIdMap(ZaSmartPtr<ZaDbIdMapping>& map, ZaDbDwgFiler* filer, ZaDbDatabase* dest,
                      ZaDbDatabase* source) {
  if (!source) source = dest;
  ZaSmartPtr<ZaDbIdMappingImpl> impl = ZaDbIdMappingImpl::createObject();
  map = impl.get();
  impl->setDestDb(dest);
  impl->setDeepCloneContext(ZaDb::DeepCloneType(filer->rdInt32()));
  impl->setDuplicateRecordCloning(ZaDb::DuplicateRecordCloning(filer->rdInt32()));
  impl->setOrigDb(source);
  impl->setInsertingXrefBlockId(zadb_undorec::blockNamed(dest, filer->rdString()));
  for (ZaDbHandle keyHandle = filer->rdDbHandle(); !keyHandle.isNull(); keyHandle = filer->rdDbHandle()) {
    const ZaDbHandle valueHandle = filer->rdDbHandle();
    const std::int32_t flags = filer->rdInt32();
    const ZaDbObjectId key = zadb_undorec::idOf(source, keyHandle);
    impl->assign(ZaDbIdPair(key, zadb_undorec::idOf(dest, valueHandle), (flags & zadb_undorec::kMapCloned) != 0,
                            (flags & zadb_undorec::kMapOwnerXlated) != 0, false));
    // Changes the key's stub itself: its redirected mark becomes what it was at saving time. The
    // target is not set here; forwardRestored does that from the pairs.
    if (ZaDbStub* stub = key) stub->setFlag(ZaDbStub::kStubRedirected, (flags & zadb_undorec::kMapRedirected) != 0);
  }
}

ZaCmColor readZaCmColor(ZaDbDwgFiler* filer) {
  ZaCmColor color;
  color.dwgIn(filer);
  return color;
}

ZaCmTransparency readZaCmTransparency(ZaDbDwgFiler* filer) {
  ZaCmTransparency transparency;
  transparency.dwgIn(filer);
  return transparency;
}

void saveErasedObjectForUndo(ZaDbObject*, ZaDbDwgFiler*) {}

// ----- Replay -----

namespace zadb_undorec {

using BlockPtr = ZaSmartPtr<ZaDbBlockTableRecord>;

// One entity of an ownership record. The owner is the block the entity was taken from, and the
// position its place in that block's list.
struct OwnershipData {
  ZaDbObjectId owner;
  ZaDbObjectId entity;
  std::int32_t position = 0;
};

bool hasAttributes(const ZaDbBlockTableRecord* block) {
  return block->blockImpl()->testFlag(ZaDbBlockTableRecordImpl::kHasAttributes);
}

void setHasAttributes(ZaDbBlockTableRecord* block, bool on) {
  block->blockImpl()->setFlagBit(ZaDbBlockTableRecordImpl::kHasAttributes, on);
}

// Callers go on to change the block through its implementation object, so the write check is made
// here, before they touch it.
BlockPtr openBlockForWrite(const ZaDbObjectId& id) {
  BlockPtr block = ZaDbBlockTableRecord::cast(id.safeOpenObject(ZaDb::kForWrite, true).get());
  if (!block) throw ZaError(eNotThatKindOfClass);
  block->assertWriteEnabled(false, true);
  return block;
}

// Kind 2: the previous layout becomes current again (the switch records
// the redo); after a switch out of a paper layout into model space, the
// previous paper-space block comes back too.
void applySwitchLayout(ZaDbDatabase* db, ZaDbDwgFiler* filer) {
  const ZaDbObjectId layout = filer->rdSoftPointerId();
  // The layout current at this moment is passed as the one being left.
  zaSetCurrentLayout(db, layout, db->currentLayoutId());
  const ZaDbObjectId paper = filer->rdSoftPointerId();
  if (paper.isNull()) return;
  ZaSmartPtr<ZaDbObject> object;
  if (layout.openObject(object, ZaDb::kForRead) != eOk) return;
  ZaSmartPtr<ZaDbLayout> opened = ZaDbLayout::cast(object.get());
  // The paper block is exchanged just when the restored layout belongs to model space.
  if (opened && opened->getBlockTableRecordId() == db->modelSpaceId()) zaDbSwapPaperSpaceId(db, paper);
}

void applySwitchMark(ZaDbDatabase* db, std::int16_t kind, ZaDbDwgFiler* filer) {
  const ZaDbObjectId a = filer->rdSoftPointerId(), b = filer->rdSoftPointerId();
  const bool opening = kind == ZaDbUndoKind::kSwitchLayoutOpen;
  // Writes the mirrored mark: an opening mark with L1 and L2 leaves a closing mark with L2 and L1
  // for the opposite direction.
  zaDbWriteSwitchLayoutUndoMark(db, !opening, b, a);
  // As records are replayed last first, the opening mark is reached after the switch it encloses.
  // The event therefore goes out once for a replayed switch, when the layout has already changed
  // back.
  if (!opening) return;
  ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(a.safeOpenObject().get());
  if (!layout) throw ZaError(eNotThatKindOfClass);
  if (ZaDbLayoutManagerImpl* manager = zaDbLayoutManagerImplOf(db))
    manager->fire_layoutSwitched(layout->getLayoutName(), a);
}

// Reads the entries in the writers' order: owner, entity, position.
std::vector<OwnershipData> readOwnership(ZaDbDwgFiler* filer, std::int32_t n) {
  std::vector<OwnershipData> entries;
  for (std::int32_t i = 0; i < n; ++i) {
    OwnershipData d;
    d.owner = filer->rdHardPointerId();
    d.entity = filer->rdHardPointerId();
    d.position = filer->rdInt32();
    entries.push_back(d);
  }
  return entries;
}

void writeOwnershipRedo(ZaDbDatabase* db, const ZaDbBlockTableRecord* block, const std::vector<OwnershipData>& entries) {
  ZaDbDwgFiler* filer = zaDbStartDbUndoRecord(db, ZaDbUndoKind::kAssumeOwnershipRedo);
  if (!filer) return;
  filer->wrHardPointerId(block->objectId());
  filer->wrBool(hasAttributes(block));
  filer->wrInt32(std::int32_t(entries.size()));
  for (const OwnershipData& d : entries) {
    filer->wrHardPointerId(d.owner);
    filer->wrHardPointerId(d.entity);
    filer->wrInt32(d.position);
  }
}

// Moves the entity from its present owner's list into `to` at `position`
// (the end when negative or past it).
void moveEntity(ZaDbEntity* entity, ZaDbBlockTableRecord* from, ZaDbBlockTableRecord* to, std::int32_t position) {
  entity->assertWriteEnabled(false, true);
  // Removal comes before insertion, so that if both blocks are the same, numEntries and the
  // position are counted without the entity.
  from->blockImpl()->remove(entity->objectId());
  ZaDbSystemInternals::getImpl(entity)->setOwnerId(to->objectId());
  to->blockImpl()->insertEntityAt(position < 0 ? to->blockImpl()->numEntries() : position, entity->objectId());
  zadbMoveEntToGsModel(entity, from->objectId(), to->objectId(), zadbGsModelOfNode(to));
}

// Comparing handles instead of addresses lets the closing loop of applyAssumeOwnership visit the
// owners in a repeatable order.
struct HandleLess {
  bool operator()(const ZaDbObjectId& a, const ZaDbObjectId& b) const { return a.getHandle() < b.getHandle(); }
};

// Kind 443: the entities go back to their previous owners, by position.
void applyAssumeOwnership(ZaDbDatabase* db, ZaDbDwgFiler* filer) {
  const ZaDbObjectId blockId = filer->rdHardPointerId();
  const bool flag = filer->rdBool();
  std::vector<OwnershipData> entries = readOwnership(filer, filer->rdInt32());
  BlockPtr block = openBlockForWrite(blockId);
  // Recorded before the sort and before the first move: the redo gets the entities in their
  // original order, and the attribute flag the block has now.
  writeOwnershipRedo(db, block.get(), entries);
  // Going up by position puts the lower neighbours in place first. Take a list A, x, y, B now
  // reduced to A, B: x goes in at 1 and y at 2, which restores it. With y first, the result would
  // be A, x, B, y. Entities with equal positions keep the order of the record.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const OwnershipData& a, const OwnershipData& b) { return a.position < b.position; });
  std::map<ZaDbObjectId, BlockPtr, HandleLess> owners;
  for (const OwnershipData& d : entries) {
    // An owner is opened when its first entity comes up and stays open in the map, so later
    // entities and the closing loop use the same open block.
    BlockPtr& owner = owners[d.owner];
    if (!owner) {
      owner = ZaDbBlockTableRecord::cast(d.owner.openObject(ZaDb::kForWrite, true).get());
      if (!owner) throw ZaError(eNullObjectPointer);
      owner->assertWriteEnabled(false, true);
    }
    ZaSmartPtr<ZaDbEntity> entity = ZaDbEntity::cast(d.entity.safeOpenObject(ZaDb::kForWrite, true).get());
    if (!entity) throw ZaError(eNotThatKindOfClass);
    setHasAttributes(block.get(), flag);
    moveEntity(entity.get(), block.get(), owner.get(), d.position);
  }
  // The draw-order tables of the blocks involved follow their entities.
  block->blockImpl()->setSortentsNeedUpdate(true);
  for (auto& [id, owner] : owners) owner->blockImpl()->setSortentsNeedUpdate(true);
}

// Kind 444: the block takes the same entities over again, recording 443.
void applyAssumeOwnershipRedo(ZaDbDwgFiler* filer) {
  const ZaDbObjectId blockId = filer->rdHardPointerId();
  const bool flag = filer->rdBool();
  const std::int32_t n = filer->rdInt32();
  ZaArray<ZaSmartPtr<ZaDbEntity>> entities;
  ZaArray<std::int32_t> positions;
  for (std::int32_t i = 0; i < n; ++i) {
    // Read just to move past it; the owner used below is the one the entity has at this moment.
    filer->rdHardPointerId();
    ZaSmartPtr<ZaDbEntity> entity = ZaDbEntity::cast(filer->rdHardPointerId().safeOpenObject(ZaDb::kForWrite, true).get());
    if (!entity) throw ZaError(eNotThatKindOfClass);
    entities.append(entity);
    positions.append(filer->rdInt32());
  }
  BlockPtr block = openBlockForWrite(blockId);
  // Has to come before the moves, as the writer takes the present owner from each entity and the
  // block's old attribute flag from its caller. The recorded positions are passed on unchanged for
  // the next undo.
  zadbWriteAssumeOwnershipUndo(block.get(), hasAttributes(block.get()), entities, positions);
  for (const ZaSmartPtr<ZaDbEntity>& entity : entities) {
    BlockPtr from = openBlockForWrite(entity->ownerId());
    // The -1 appends, so the entities end up in the block in the order of the record.
    moveEntity(entity.get(), from.get(), block.get(), -1);
    from->blockImpl()->setSortentsNeedUpdate(true);
  }
  block->blockImpl()->setSortentsNeedUpdate(true);
  // Set last, since the undo record above needed the old value.
  setHasAttributes(block.get(), flag);
}

void applyXbindSymbol(ZaDbDatabase* db, std::int16_t kind, ZaDbDwgFiler* filer) {
  const ZaDbObjectId symbol = filer->rdSoftPointerId();
  const bool undoing = kind == ZaDbUndoKind::kXbindSymbol;
  // The opposite record is written before the stub changes, because the writer stores the
  // redirection the symbol has now.
  undoing ? writeXbindSymbolRedo(db, symbol) : writeXbindSymbolUndo(db, symbol);
  // Read ahead of the null test, so the record is used up even when the symbol is gone.
  const ZaDbObjectId target = filer->rdSoftPointerId();
  ZaDbStub* stub = symbol;
  if (!stub) return;
  // Undoing the bind takes both marks off the symbol; the redo puts them on.
  stub->setFlag(ZaDbStub::kStubRedirected | ZaDbStub::kStubBindForwarded, !undoing);
  if (target.isNull())
    stub->getData(ZaDbStub::kStubAuxRedirect, true);
  else
    stub->setData(ZaDbStub::kStubAuxRedirect, static_cast<ZaDbStub*>(target));
}

/// The forwarding of the restored mapping's keys: a key marked redirected
/// forwards to its pair's value, any other key not at all.
void forwardRestored(ZaDbIdMappingImpl& mapping, bool allowed) {
  for (ZaDbStub* key : mapping.items()) {
    // Starts with the key alone; compute supplies the value from the mapping.
    ZaDbIdPair pair{ZaDbObjectId(key)};
    if (!key) continue;
    // Relies on zadbRestoreIdMap having set the marks from the record. A marked key whose value
    // could not be found in the host falls to the other branch and loses its mark, so no key stays
    // redirected without a target.
    if (allowed && key->hasFlag(ZaDbStub::kStubRedirected) && mapping.compute(pair) && !pair.value().isNull())
      key->setData(ZaDbStub::kStubAuxRedirect, static_cast<ZaDbStub*>(pair.value()));
    else
      key->setFlag(ZaDbStub::kStubRedirected, false);
  }
}

// Kind 5: the reference block's flags, state and attached drawing as they
// were, the drawing's mapping and forwarding with them.
void applyXrefLoadState(ZaDbDwgFiler* filer) {
  BlockPtr block = openBlockForWrite(filer->rdSoftPointerId());
  // Stores the state about to be replaced, which becomes the record for the opposite direction; it
  // has to stand before the first change to the block.
  writeXrefLoadUnloadUndo(block.get());
  const std::uint8_t flags = filer->rdUInt8();
  const std::uint16_t state = std::uint16_t(filer->rdInt16());
  // A bare address, which counts on the reference that keepLoaded stored in the block when the
  // record was written.
  ZaDbDatabase* xref = static_cast<ZaDbDatabase*>(filer->rdAddress());
  ZaDbBlockTableRecordImpl* impl = block->blockImpl();
  ZaDbBlockTableRecordImpl::setXRefDatabase(block.get(), xref);
  // Flags and state are set after the drawing has been attached, so the recorded values have the
  // last word.
  impl->m_flags = flags;
  // With 0x04 recorded and the block's 0x80 bit on, the result is 0x84.
  impl->m_state = std::uint16_t((impl->m_state & kStateReentered) | state);
  if (!xref) return;
  ZaDbDatabaseImpl* xrefImpl = ZaDbDatabaseImpl::getImpl(xref);
  xrefImpl->setXrefBlockId(filer->rdSoftPointerId());
  ZaSmartPtr<ZaDbIdMapping> map;
  zadbRestoreIdMap(map, filer, block->database(), xref);
  auto* mapping = dynamic_cast<ZaDbIdMappingImpl*>(map.get());
  if (!mapping) return;
  forwardRestored(*mapping, true);
  const ZaDbObjectId blockId = xrefImpl->xrefBlockId();
  // An empty map stands for a drawing that held none, as the writer saved it, so the drawing gets
  // null back.
  xrefImpl->setXrefIdMapping(xref, mapping->items().empty() ? nullptr : mapping);
  // Set once more after the mapping, so the block id from the record is what remains whatever the
  // call above did to it.
  xrefImpl->setXrefBlockId(blockId);
}

// Kind 12: the drawing forwards to its host again as the saved mapping
// says. The saved flags mark the forwarding ids; their targets are the
// pairs' values. A drawing that lost its reference block reads the record
// and stays as it is.
void applyXrefOriginalSymbols(ZaDbDatabase* xref, ZaDbDwgFiler* filer) {
  // Kind 13 is the opposite of this kind and needs no payload.
  writeRestoreForwardingXrefSymbols(xref);
  ZaDbDatabase* host = xref->xrefBlockId().database();
  ZaSmartPtr<ZaDbIdMapping> map;
  // Runs without a host too. The values then come out null, but the record is still read to its
  // end.
  zadbRestoreIdMap(map, filer, host, xref);
  auto* mapping = dynamic_cast<ZaDbIdMappingImpl*>(map.get());
  if (!mapping) return;
  // Without a host an id must not forward at all.
  forwardRestored(*mapping, host != nullptr);
  if (host) ZaDbDatabaseImpl::getImpl(xref)->setXrefIdMapping(xref, mapping);
}

// Kind 13: the drawing takes its own symbols back, and keeps knowing its
// reference block for the record of kind 12 that may follow.
void applyXrefForwardingSymbols(ZaDbDatabase* xref) {
  // Fetched before the symbols are restored, because it has to be set again afterwards.
  const ZaDbObjectId block = xref->xrefBlockId();
  restoreOriginalXrefSymbols(xref);
  ZaDbDatabaseImpl::getImpl(xref)->setXrefBlockId(block);
}

// Kinds 446 and 447: each referenced drawing that took part steps back
// (or forward) once.
void stepXrefDatabases(const ZaArray<ZaDbObjectId>& blocks, bool back) {
  // A block that cannot be opened or has no drawing attached is passed over, and the others still
  // take their step.
  for (const ZaDbObjectId& id : blocks) {
    ZaSmartPtr<ZaDbObject> object;
    if (id.openObject(object, ZaDb::kForRead) != eOk) continue;
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(object.get());
    ZaDbDatabase* xref = block ? block->xrefDatabase() : nullptr;
    // Both references to the block are let go before the drawing replays its own history, so that
    // this loop does not keep the block open meanwhile.
    object.release();
    block.release();
    if (!xref) continue;
    // Its records of the bind look for the host through the block.
    ZaDbDatabaseImpl::getImpl(xref)->setXrefBlockId(id);
    if (!back)
      xref->redo();
    else if (xref->hasUndo())
      xref->undo();
  }
}

}  // namespace zadb_undorec

// Passes a record to the reader of its kind, with the filer standing just behind the kind number.
// A reader takes the fields in the order they were written. An unknown kind returns false with
// nothing read, so the caller can tell that the payload is still there.
bool zaDbApplyUndoRecord(ZaDbDatabase* db, std::int16_t kind, ZaDbDwgFiler* filer) {
  using namespace ZaDbUndoKind;
  switch (kind) {
    case kVersion: {
      // Read in a statement of its own: two reads among the arguments of one call could run in
      // either order and exchange the version with the maintenance number.
      const std::int16_t version = filer->rdInt16();
      zaDbSetCurrentVersion(db, ZaDb::DwgVersion(version), ZaDb::MaintReleaseVer(filer->rdInt16()));
      return true;
    }
    case kSwitchLayout: zadb_undorec::applySwitchLayout(db, filer); return true;
    case kSwitchLayoutOpen:
    case kSwitchLayoutClose: zadb_undorec::applySwitchMark(db, kind, filer); return true;
    case kLongTransaction: zadbSetLongTransactionForDatabase(db, filer->rdSoftPointerId()); return true;
    case kAssumeOwnership: zadb_undorec::applyAssumeOwnership(db, filer); return true;
    case kAssumeOwnershipRedo: zadb_undorec::applyAssumeOwnershipRedo(filer); return true;
    case kRenameLayout: {
      // Kept apart from the second read for the same reason; the new name comes next and is the
      // one being renamed away.
      const ZaString oldName = filer->rdString();
      db->renameLayout(filer->rdString(), oldName);
      return true;
    }
    case kXbindUndo:
    case kXbindRedo: {
      const ZaArray<ZaDbObjectId> blocks = zadb_undorec::readIds(filer);
      // The opposite kind is recorded in the host before the drawings step, so undoing a bind
      // leaves a redo record and the reverse.
      writeXbindUndo(db, blocks, kind == kXbindUndo);
      zadb_undorec::stepXrefDatabases(blocks, kind == kXbindUndo);
      return true;
    }
    case kXrefLoadState: zadb_undorec::applyXrefLoadState(filer); return true;
    case kXrefOriginalSymbols: zadb_undorec::applyXrefOriginalSymbols(db, filer); return true;
    case kXrefForwardingSymbols: zadb_undorec::applyXrefForwardingSymbols(db); return true;
    case kXbindSymbol:
    case kXbindSymbolRedo: zadb_undorec::applyXbindSymbol(db, kind, filer); return true;
    default: return false;
  }
}
