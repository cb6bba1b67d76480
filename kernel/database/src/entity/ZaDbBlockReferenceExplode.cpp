// Exploding a block reference into a block: the block's entities cloned
// into the target and placed by the block transform; entities that cannot
// take the transform go into an anonymous block inserted with it.
#include <map>

#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/object/ZaDbClone.h"
#include "database/filing/ZaDbCloneFilers.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/filing/ZaDbDwgClassMap.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/object/ZaDbStubExt.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/object/ZaResBuf.h"
#include "database/xref/ZaDbXRefMan.h"
#include "runtime/rx/ZaError.h"

namespace zadb_blkrefexplode {

constexpr std::uint16_t kMInsertSlot = 8;

bool transformsInPlace(const ZaDbEntity* ent) {
  if (ent->isA() == ZaDbBlockReference::desc()) return true;
  const ZaDbDwgClassRow* minsert = ZaDbDwgClassMap::row(kMInsertSlot);
  return minsert && minsert->className && ent->isA()->name() == minsert->className;
}

/// The entity itself transformed, else a transformed copy; null on failure.
ZaResult transformViaCopy(ZaDbEntity* ent, const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& result) {
  ZaResult r;
  if (m.isUniScaledOrtho() && (m.det() > 0 || transformsInPlace(ent))) {
    r = ent->transformBy(m);
    if (r == eOk) result = ent;
  } else {
    r = ent->getTransformedCopy(m, result);
  }
  if (r != eOk) result = ZaSmartPtr<ZaDbEntity>();
  return r;
}

bool transformViaExplode(ZaDbEntity* ent, const ZaGeMatrix3d& m, ZaArray<ZaRxObjectPtr>& pieces) {
  if (ent->explode(pieces) != eOk || pieces.isEmpty()) return false;
  for (ZaRxObjectPtr& piece : pieces) {
    ZaSmartPtr<ZaDbEntity> moved;
    ZaDbEntity* e = ZaDbEntity::cast(piece.get());
    if (!e || transformViaCopy(e, m, moved) != eOk) {
      pieces.clear();
      return false;
    }
    piece = moved;
  }
  return true;
}

/// The pieces after the first get the entity's extended data; the first
/// takes over its identity.
void handOverToPieces(ZaDbEntity* ent, ZaArray<ZaRxObjectPtr>& pieces) {
  ZaSmartPtr<ZaResBuf> xdata = ent->xData();
  for (unsigned i = 1; i < pieces.length(); ++i)
    if (xdata) ZaDbEntity::cast(pieces[i].get())->setXData(xdata.get());
  ent->handOverTo(ZaDbEntity::cast(pieces[0].get()), true, true);
}

/// The anonymous block for the entities that resist the transform and its
/// reference in the target, made when first needed.
struct WrapBlock {
  ZaDbBlockTableRecord* target;
  std::vector<ZaDbObjectId>* newIds;
  ZaSmartPtr<ZaDbBlockTableRecord> block;
  ZaSmartPtr<ZaDbBlockReference> ref;
  bool appended = false;

  void append(ZaDbEntity* entity) {
    ZaDbObjectId id = target->appendZaDbEntity(entity);
    if (newIds) newIds->push_back(id);
  }
  /// Something reached the target: the wrap reference follows when the
  /// wrap block exists.
  void noteAppended() {
    appended = true;
    placeReference();
  }
  void placeReference() {
    if (!block || !appended || ref) return;
    ref = ZaDbBlockReference::createObject();
    append(ref.get());
  }
  void keep(ZaDbEntity* ent) {
    if (!block) {
      block = ZaDbBlockTableRecord::createObject();
      block->recordImpl()->setKeyName(L"*E");
      target->database()->addZaDbObject(block.get());
      placeReference();
    }
    block->appendZaDbEntity(ent);
  }
  /// The wrap block joins the block table and its reference gets the
  /// transform; false when the transform cannot be expressed.
  bool finish(const ZaGeMatrix3d& m) {
    if (!block) return true;
    ZaDbDatabase* db = target->database();
    ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getBlockTableId().openObject(ZaDb::kForWrite).get());
    if (!table) return false;
    ref->setBlockTableRecord(table->add(block.get()));
    return ref->setBlockTransform(m) == eOk;
  }
};

/// A block reference that takes the transform as a transformed copy.
bool referenceCopy(ZaDbEntity* ent, const ZaGeMatrix3d& m, const ZaGeVector3d* normal, ZaArray<ZaRxObjectPtr>& pieces) {
  ZaDbBlockReference* ref = ZaDbBlockReference::cast(ent);
  if (normal && !ref->normal().isParallelTo(*normal)) return false;
  ZaSmartPtr<ZaDbEntity> copy;
  if (ref->getTransformedCopy(m, copy) == eOk && copy) {
    pieces.append(copy);
    return true;
  }
  return transformViaExplode(ent, m, pieces);
}

}  // namespace zadb_blkrefexplode

bool zadbTransformThenAppendEntities(const std::vector<ZaDbObjectId>& ids, ZaDbBlockTableRecord* target,
                                     const ZaGeMatrix3d& m, std::vector<ZaDbObjectId>* newIds, ZaDbIdMappingImpl* idMap,
                                     const ZaGeVector3d* normal) {
  zadb_blkrefexplode::WrapBlock wrap{target, newIds, {}, {}};
  std::map<ZaDbObjectId, ZaDbObjectId> replaced;
  for (const ZaDbObjectId& id : ids) {
    ZaSmartPtr<ZaDbEntity> ent = ZaDbEntity::cast(id.safeOpenObject(ZaDb::kForWrite).get());
    if (!ent) continue;
    ZaDbSystemInternals::getImpl(ent.get())->setOwnerId(ZaDbObjectId());
    ZaSmartPtr<ZaDbEntity> copy;
    if (zadb_blkrefexplode::transformViaCopy(ent.get(), m, copy) == eOk && copy) {
      wrap.noteAppended();
      wrap.append(copy.get());
      if (idMap && copy->objectId() != ent->objectId()) replaced[ent->objectId()] = copy->objectId();
      continue;
    }
    ZaArray<ZaRxObjectPtr> pieces;
    bool asReference =
        (!idMap || idMap->deepCloneContext() == ZaDb::kCloneExplode) && ZaDbBlockReference::cast(ent.get());
    bool failed = asReference ? !zadb_blkrefexplode::referenceCopy(ent.get(), m, normal, pieces)
                              : !zadb_blkrefexplode::transformViaExplode(ent.get(), m, pieces);
    if (failed) {
      wrap.keep(ent.get());
      continue;
    }
    wrap.noteAppended();
    zadb_blkrefexplode::handOverToPieces(ent.get(), pieces);
    for (ZaRxObjectPtr& piece : pieces) wrap.append(ZaDbEntity::cast(piece.get()));
  }
  if (!wrap.appended) return false;
  bool result = wrap.finish(m);
  if (idMap && !replaced.empty()) {
    std::unique_ptr<ZaDbIdMappingIter> it = idMap->newIterator();
    for (it->start(); !it->done(); it->next()) {
      ZaDbIdPair pair;
      it->getMap(pair);
      auto found = replaced.find(pair.value());
      if (found == replaced.end()) continue;
      pair.setValue(found->second);
      idMap->assign(pair);
    }
  }
  return result;
}

namespace zadb_blkrefexplode {

/// Clones the entities of `block` into `target`; with `identity` they are
/// owned there at once, else only collected for the transform.
void cloneEntities(const ZaDbBlockTableRecord* block, ZaDbBlockTableRecord* target, ZaDbIdMappingImpl& idMap,
                   bool identity, std::vector<ZaDbObjectId>& cloned) {
  const bool across = idMap.origDb() != idMap.destDb();
  for (auto it = block->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbEntity> ent = it->entity();
    if (!ent) continue;
    if (across)
      ent->wblockClone(idMap, target, true);
    else
      ent->deepClone(idMap, target, true);
    ZaDbIdPair pair(ent->objectId());
    if (!idMap.compute(pair) || !pair.isCloned()) continue;
    if (identity) static_cast<ZaDbStubExt*>(static_cast<ZaDbStub*>(pair.value()))->setOwnerId(target->objectId());
    pair.setOwnerXlated(!identity);
    idMap.assign(pair);
    cloned.push_back(pair.value());
  }
}

/// Holds a loaded reference's drawing on its own symbols while its
/// entities are copied out of it; `forwardAgain` (or the end of the scope,
/// when an error left early) maps it onto the host's dependent records
/// again.
class XrefOwnSymbols {
 public:
  XrefOwnSymbols(ZaDbDatabase* xref, const ZaDbObjectId& block)
      : m_xref(xref && ZaDbDatabaseImpl::getImpl(xref)->xrefIdMapping() ? xref : nullptr), m_block(block) {
    if (m_xref) restoreOriginalXrefSymbols(m_xref);
  }
  ~XrefOwnSymbols() {
    try {
      forwardAgain();
    } catch (const ZaError&) {
      // Already leaving with an error; the drawing stays on its own symbols.
    }
  }
  XrefOwnSymbols(const XrefOwnSymbols&) = delete;
  XrefOwnSymbols& operator=(const XrefOwnSymbols&) = delete;
  void forwardAgain() {
    ZaDbDatabase* xref = m_xref;
    m_xref = nullptr;
    if (xref) restoreForwardingXrefSymbols(xref, m_block);
  }

 private:
  ZaDbDatabase* m_xref;
  ZaDbObjectId m_block;
};

/// The copy of the block's entities into the target.
ZaResult explodeFrom(const ZaDbBlockReference* ref, const ZaDbBlockTableRecord* block, ZaDbDatabase* xref,
                     ZaDbDatabase* source, ZaDbDatabase* dest, ZaDbBlockTableRecord* target,
                     ZaArray<ZaDbObjectId>* newIds);

}  // namespace zadb_blkrefexplode

ZaResult ZaDbBlockReference::explodeToBlock(ZaDbBlockTableRecord* target, ZaArray<ZaDbObjectId>* newIds) const {
  if (!target) throw ZaError(eNullObjectPointer);
  ZaSmartPtr<ZaDbBlockTableRecord> block =
      ZaDbBlockTableRecord::cast(blockTableRecord().safeOpenObject(ZaDb::kForRead).get());
  if (!block || !block->explodable()) return eCannotExplodeEntity;
  // An attached external reference explodes from its own drawing.
  ZaDbDatabase* xref = block->isFromExternalReference() || block->isFromOverlayReference() ? block->xrefDatabase() : nullptr;
  ZaDbDatabase* source = xref ? xref : database();
  ZaDbDatabase* dest = target->database();
  if (!source) throw ZaError(eNoDatabase);
  if (!dest) throw ZaError(eInvalidInput);
  zadb_blkrefexplode::XrefOwnSymbols ownSymbols(xref, block->objectId());
  const ZaResult result = zadb_blkrefexplode::explodeFrom(this, block.get(), xref, source, dest, target, newIds);
  ownSymbols.forwardAgain();
  return result;
}

ZaResult zadb_blkrefexplode::explodeFrom(const ZaDbBlockReference* ref, const ZaDbBlockTableRecord* block,
                                         ZaDbDatabase* xref, ZaDbDatabase* source, ZaDbDatabase* dest,
                                         ZaDbBlockTableRecord* target, ZaArray<ZaDbObjectId>* newIds) {
  ZaSmartPtr<ZaDbIdMappingImpl> idMap = ZaDbIdMappingImpl::createObject();
  idMap->setOrigDb(source);
  idMap->setDestDb(dest);
  idMap->setDeepCloneContext(ZaDb::kCloneExplode);
  idMap->setDuplicateRecordCloning(ZaDb::kDrcIgnore);
  ZaDbClone::wblockCloneTables(*idMap);
  if (block->newIterator()->done()) return eOk;
  const ZaGeMatrix3d transform = ref->blockTransform();
  const bool identity = transform.isEqualTo(ZaGeMatrix3d(), ZaGeContext::gZeroTol);
  dest->startTransaction();
  try {
    std::vector<ZaDbObjectId> cloned, placed;
    zadb_blkrefexplode::cloneEntities(block, target, *idMap, identity, cloned);
    const ZaDbObjectId xrefSpace = xref ? xref->modelSpaceId() : ZaDbObjectId();
    if (identity) idMap->assign(ZaDbIdPair(block->objectId(), target->objectId(), true, true, false));
    if (identity && !xrefSpace.isNull()) idMap->assign(ZaDbIdPair(xrefSpace, target->objectId(), true, true, false));
    ZaDbClone::xlateOwners(*idMap, nullptr);
    zaDbTranslateIds(*idMap);
    if (identity) {
      idMap->del(block->objectId());
      if (!xrefSpace.isNull()) idMap->del(xrefSpace);
      placed = cloned;
    } else {
      const ZaGeVector3d n = ref->normal();
      if (!zadbTransformThenAppendEntities(cloned, target, transform, &placed, idMap.get(), &n)) {
        dest->abortTransaction();
        return eCannotExplodeEntity;
      }
      ZaDbClone::setActionTransform(dest, transform);
    }
    if (newIds)
      for (const ZaDbObjectId& id : placed) newIds->append(id);
    dest->endTransaction();
    return eOk;
  } catch (const ZaError& error) {
    dest->abortTransaction();
    return error.code();
  }
}

ZaResult ZaDbBlockReference::explodeToOwnerSpace() const {
  assertReadEnabled();
  if (!isDBRO()) return eNotInDatabase;
  const ZaGeScale3d s = scaleFactors();
  if (!s.isProportional()) return eNotApplicable;
  ZaSmartPtr<ZaDbBlockTableRecord> owner = ZaDbBlockTableRecord::cast(ownerId().openObject(ZaDb::kForWrite).get());
  if (!owner) return eInvalidOwnerObject;
  return explodeToBlock(owner.get(), nullptr);
}
