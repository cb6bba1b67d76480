// Binding chosen dependent symbols of a host without binding their
// reference: each referenced drawing gets its own symbols back for the
// time of the copy, the host's dependent copies become ordinary symbols
// "<block>$<n>$<name>", and the referenced ids forward to them from then on.
#include "database/xref/ZaDbXRefManExt.h"

#include <map>
#include <new>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/editor/ZaEditorImpl.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/object/ZaDbClone.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/root/ZaDbStub.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/undo/ZaDbUndoRecords.h"
#include "database/xref/ZaDbXRefMan.h"
#include "runtime/rx/ZaError.h"

namespace zadb_xbind {

/// The referenced drawings of one bind, each with its own ids to bind.
using DatabaseIds = std::map<ZaDbDatabase*, ZaArray<ZaDbObjectId>>;
/// The host record each referenced id forwarded to before the bind.
using Targets = std::map<ZaDbStub*, ZaDbObjectId>;

/// The binding marks of the referenced ids a bind touched, as they were,
/// for a failure to put back (stub marks are not part of a transaction).
class Marks {
 public:
  void save(ZaDbStub* stub) {
    if (m_saved.count(stub) == 0) m_saved.emplace(stub, Saved{stub->hasFlag(ZaDbStub::kStubBindForwarded),
                                                               stub->redirectTarget()});
  }
  void restore() const {
    for (const auto& [stub, saved] : m_saved) {
      stub->setFlag(ZaDbStub::kStubRedirected, false);
      stub->setFlag(ZaDbStub::kStubBindForwarded, saved.bound);
      if (saved.target)
        stub->setData(ZaDbStub::kStubAuxRedirect, saved.target);
      else
        stub->getData(ZaDbStub::kStubAuxRedirect, true);
    }
  }

 private:
  struct Saved {
    bool bound;
    ZaDbStub* target;
  };
  std::map<ZaDbStub*, Saved> m_saved;
};

constexpr std::uint32_t kBoundAndForwarding = ZaDbStub::kStubRedirected | ZaDbStub::kStubBindForwarded;

void bindItem(int activity, const ZaDbObjectId& id) {
  ZaSmartPtr<ZaEditor> editor = zaedEditor();
  if (ZaSmartPtr<ZaRxEventImpl> e = ZaRxEventImpl::cast(editor.get())) e->fire_xrefSubcommandBindItem(activity, id);
}

ZaSmartPtr<ZaDbSymbolTableRecord> openRecord(const ZaDbObjectId& id, ZaDb::OpenMode mode = ZaDb::kForRead) {
  ZaSmartPtr<ZaDbObject> object;
  if (id.openObject(object, mode) != eOk) return ZaSmartPtr<ZaDbSymbolTableRecord>();
  return ZaDbSymbolTableRecord::cast(object.get());
}

/// A symbol record that binding handles: not a registered application.
ZaSmartPtr<ZaDbSymbolTableRecord> boundKind(const ZaDbObjectId& id, ZaDb::OpenMode mode = ZaDb::kForRead) {
  ZaSmartPtr<ZaDbSymbolTableRecord> record = openRecord(id, mode);
  if (record && ZaDbRegAppTableRecord::cast(record.get())) return ZaSmartPtr<ZaDbSymbolTableRecord>();
  return record;
}

ZaDbIdMappingImpl* xrefMappingOf(ZaDbDatabase* xref) {
  return xref ? dynamic_cast<ZaDbIdMappingImpl*>(ZaDbDatabaseImpl::getImpl(xref)->xrefIdMapping()) : nullptr;
}

/// The pairs of a cloned record whose value is a symbol record to bind.
template <class Visit>
void eachClonedSymbol(ZaDbIdMapping& mapping, Visit visit) {
  std::vector<ZaDbIdPair> pairs;
  std::unique_ptr<ZaDbIdMappingIter> it = mapping.newIterator();
  for (it->start(); !it->done(); it->next()) {
    ZaDbIdPair pair;
    it->getMap(pair);
    if (pair.isCloned() && !pair.value().isNull()) pairs.push_back(pair);
  }
  for (ZaDbIdPair& pair : pairs) visit(pair);
}

ZaResult separateRecords(const ZaArray<ZaDbObjectId>& ids, ZaArray<ZaDbObjectId>& blocks,
                         ZaArray<ZaDbObjectId>& others) {
  for (const ZaDbObjectId& id : ids) {
    ZaSmartPtr<ZaDbSymbolTableRecord> record = openRecord(id);
    if (!record) return eInvalidInput;
    if (!record->isDependent()) return eInvalidXrefObjectId;
    (ZaDbBlockTableRecord::cast(record.get()) ? blocks : others).append(id);
  }
  return eOk;
}

/// The referenced id whose host copy is `id`, or null.
ZaDbObjectId referencedIdOf(const ZaDbSymbolTableRecord* record) {
  ZaSmartPtr<ZaDbObject> object;
  if (record->xrefBlockId().openObject(object, ZaDb::kForRead) != eOk) return ZaDbObjectId();
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(object.get());
  ZaDbIdMappingImpl* mapping = block ? xrefMappingOf(block->xrefDatabase()) : nullptr;
  if (!mapping) return ZaDbObjectId();
  for (ZaDbStub* key : mapping->items()) {
    ZaDbIdPair pair{ZaDbObjectId(key)};
    if (key && mapping->compute(pair) && pair.value() == record->objectId()) return pair.key();
  }
  return ZaDbObjectId();
}

void convertToXrefIds(ZaDbDatabase* host, const ZaArray<ZaDbObjectId>& ids, DatabaseIds& map) {
  for (const ZaDbObjectId& id : ids) {
    ZaSmartPtr<ZaDbSymbolTableRecord> record = openRecord(id);
    if (!record || !record->isDependent()) continue;
    const ZaString name = record->getName();
    if (!name.isEmpty() && name.getAt(0) == L'*') continue;
    ZaDbDatabase* owner = dynamic_cast<ZaDbDatabase*>(id.originalDatabase());
    if (owner != host) {
      if (owner) map[owner].append(id);
      continue;
    }
    const ZaDbObjectId key = referencedIdOf(record.get());
    if (ZaDbDatabase* xref = dynamic_cast<ZaDbDatabase*>(key.originalDatabase())) map[xref].append(key);
  }
}

void prepareXbindUndo(const DatabaseIds& map, ZaDbDatabase* host) {
  ZaArray<ZaDbObjectId> blocks;
  for (const auto& [xref, ids] : map) {
    blocks.append(ZaDbDatabaseImpl::getImpl(xref)->xrefBlockId());
    xref->startUndoRecord();
  }
  if (!map.empty()) writeXbindUndo(host, blocks, false);
}

/// What each mapped id of the drawing forwards to, kept before the
/// forwarding goes.
Targets forwardingTargets(ZaDbDatabase* xref) {
  Targets targets;
  if (ZaDbIdMappingImpl* mapping = xrefMappingOf(xref))
    for (ZaDbStub* key : mapping->items())
      if (key && key->redirectTarget()) targets[key] = ZaDbObjectId(key->redirectTarget());
  return targets;
}

/// The host table a record of this kind goes to, with the item activity
/// that announces it; null for a kind that is not bound.
ZaDbObjectId tableFor(const ZaDbSymbolTableRecord* record, ZaDbDatabase* host, int& activity) {
  activity = 8;
  if (ZaDbLayerTableRecord::cast(record)) return host->getLayerTableId();
  if (ZaDbTextStyleTableRecord::cast(record)) return host->getTextStyleTableId();
  if (ZaDbLinetypeTableRecord::cast(record)) return host->getLinetypeTableId();
  if (ZaDbDimStyleTableRecord::cast(record)) return host->getDimStyleTableId();
  activity = 7;
  if (ZaDbBlockTableRecord::cast(record)) return host->getBlockTableId();
  return ZaDbObjectId();
}

void wblockRecords(const ZaArray<ZaDbObjectId>& ids, ZaDbIdMapping& mapping) {
  ZaDbClone::wblockCloneTables(mapping);
  ZaSmartPtr<ZaEditor> editor = zaedEditor();
  if (ZaSmartPtr<ZaRxEventImpl> e = ZaRxEventImpl::cast(editor.get()))
    e->fire_beginWblockObjects(mapping.origDb(), mapping);
  for (const ZaDbObjectId& id : ids) {
    ZaSmartPtr<ZaDbSymbolTableRecord> record = ZaDbSymbolTableRecord::cast(id.safeOpenObject().get());
    int activity = 0;
    const ZaDbObjectId tableId = record ? tableFor(record.get(), mapping.destDb(), activity) : ZaDbObjectId();
    if (!tableId.isNull()) {
      bindItem(activity, id);
      ZaSmartPtr<ZaDbObject> table;
      tableId.openObject(table, ZaDb::kForRead);
      if (table) record->wblockClone(mapping, table.get(), true);
    }
    bindItem(3, id);
  }
  // A bound block keeps the draw order it had in the referenced drawing.
  ZaDbClone::updateSortentsTablesInBlocks(mapping, mapping.origDb(), true);
}

/// Replaces the bar of a dependent name by "$<n>$", the first n that the
/// table does not hold yet.
void nameBound(ZaDbSymbolTableRecord* record) {
  const ZaString name = record->getName();
  const int bar = name.find(L'|');
  if (bar < 0) return;
  for (int n = 0;; ++n) {
    try {
      record->setName(name.left(bar) + ZaString().format(L"$%d$", n) + name.mid(bar + 1));
      return;
    } catch (const ZaError_DuplicateRecordName&) {
    }
  }
}

/// The name without a leading "$<n>$" and without the part up to the
/// first bar after the first character.
ZaString unmangled(ZaString name) {
  const int second = name.getLength() > 1 && name.getAt(0) == L'$' ? name.mid(1).find(L'$') : -1;
  if (second >= 0) name = name.mid(second + 2);
  const int bar = name.getLength() > 1 ? name.mid(1).find(L'|') : -1;
  if (bar >= 0) name = name.mid(bar + 2);
  return name;
}

/// A fresh copy that the host's counterpart makes needless.
void dropFreshCopy(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> fresh;
  if (id.openObject(fresh, ZaDb::kForWrite) == eOk) fresh->erase();
}

/// One cloned symbol: onto the host record its key forwarded to, when
/// there is one, which then turns ordinary under its bound name.
void unmangleOne(ZaDbIdMapping& mapping, ZaDbIdPair& pair, const Targets& targets, Marks& marks) {
  ZaDbStub* key = pair.key();
  marks.save(key);
  writeXbindSymbolUndo(mapping.origDb(), pair.key());
  const auto found = targets.find(key);
  const ZaDbObjectId target = found == targets.end() ? ZaDbObjectId() : found->second;
  if (!target.isNull()) {
    pair.setOwnerXlated(true);
    if (pair.value() != target) {
      dropFreshCopy(pair.value());
      pair.setValue(target);
    }
    mapping.assign(pair);
  }
  if (key->hasFlag(ZaDbStub::kStubBindForwarded)) {
    key->setFlag(ZaDbStub::kStubRedirected, true);
    return;
  }
  ZaSmartPtr<ZaDbSymbolTableRecord> record = openRecord(pair.value(), ZaDb::kForWrite);
  if (!record) return;
  record->setXrefBlockId(ZaDbObjectId());
  key->setFlag(kBoundAndForwarding, true);
  // The forwarding the bracket took off comes back onto the bound record.
  key->setData(ZaDbStub::kStubAuxRedirect, static_cast<ZaDbStub*>(pair.value()));
  if (!target.isNull()) return nameBound(record.get());
  record->recordImpl()->setKeyName(unmangled(record->getName()));
}

void unmangleClonedRecords(ZaDbIdMapping& mapping, const Targets& targets, Marks& marks) {
  eachClonedSymbol(mapping, [&](ZaDbIdPair& pair) {
    if (boundKind(pair.value())) unmangleOne(mapping, pair, targets, marks);
  });
}

void postProcessXboundSymbols(ZaDbIdMapping& mapping) {
  eachClonedSymbol(mapping, [&](ZaDbIdPair& pair) {
    ZaSmartPtr<ZaDbSymbolTableRecord> record = boundKind(pair.value(), ZaDb::kForWrite);
    if (!record) return;
    record->setXrefBlockId(ZaDbObjectId());
    record->recordImpl()->setFlagBit(ZaDbSymbolTableRecordImpl::kResolved, false);
    ZaDbStub* key = pair.key();
    if (key->redirectTarget()) key->setFlag(ZaDbStub::kStubRedirected, true);
  });
}

/// An id that no longer opens as a record has nothing left to bind.
bool stillDependent(const ZaDbObjectId& id, ZaDbIdMapping& mapping) {
  ZaSmartPtr<ZaDbSymbolTableRecord> record = openRecord(id);
  if (!record || !record->isDependent()) return false;
  ZaDbIdPair pair{id};
  if (!mapping.compute(pair) || !pair.isCloned() || pair.value().isNull()) return true;
  ZaSmartPtr<ZaDbSymbolTableRecord> bound = openRecord(pair.value());
  return !bound || bound->isDependent();
}

void filterClonedSymbols(ZaArray<ZaDbObjectId>& ids, ZaDbIdMapping& mapping) {
  ZaArray<ZaDbObjectId> kept;
  for (const ZaDbObjectId& id : ids)
    if (stillDependent(id, mapping)) kept.append(id);
  ids = kept;
}

ZaSmartPtr<ZaDbIdMappingImpl> bindMapping(ZaDbDatabase* host, ZaDbDatabase* xref, const ZaDbObjectId& blockId) {
  ZaSmartPtr<ZaDbIdMappingImpl> mapping = ZaDbIdMappingImpl::createObject();
  mapping->setDeepCloneContext(ZaDb::kCloneXrefBind);
  mapping->setDestDb(host);
  mapping->setOrigDb(xref);
  mapping->setDuplicateRecordCloning(ZaDb::kDrcXrefMangleName);
  mapping->setInsertingXrefBlockId(blockId);
  mapping->assign(ZaDbIdPair(blockId, blockId, false, true, false));
  return mapping;
}

/// The records of one referenced drawing bound in one transaction of the
/// host; ZaError on failure, with the transaction still open.
void bindDatabase(ZaDbDatabase* host, ZaDbDatabase* xref, const ZaArray<ZaDbObjectId>& ids,
                  ZaArray<ZaDbObjectId>* output, Marks& marks) {
  const ZaDbObjectId blockId = ZaDbDatabaseImpl::getImpl(xref)->xrefBlockId();
  const Targets targets = forwardingTargets(xref);
  restoreOriginalXrefSymbols(xref);
  ZaSmartPtr<ZaDbIdMappingImpl> mapping = bindMapping(host, xref, blockId);
  ZaDbDeepCloneEvent cloneEvent(host, *mapping);
  wblockRecords(ids, *mapping);
  unmangleClonedRecords(*mapping, targets, marks);
  cloneEvent.beginXlation();
  ZaDbClone::xlateObjects(*mapping);
  postProcessXboundSymbols(*mapping);
  restoreForwardingXrefSymbols(xref, blockId);
  cloneEvent.finalize();
  host->endTransaction();
  if (output) filterClonedSymbols(*output, *mapping);
}

/// A drawing that a failed bind left with its own symbols forwards again:
/// the abort brought the host's records back, not the marks on its ids.
void reforward(ZaDbDatabase* xref, const ZaDbObjectId& blockId, const Marks& marks) {
  if (xrefMappingOf(xref)) restoreOriginalXrefSymbols(xref);
  marks.restore();
  if (blockId.isNull()) return;
  try {
    restoreForwardingXrefSymbols(xref, blockId);
  } catch (const ZaError&) {
  }
}

/// The failed bind of one drawing taken back; its code.
ZaResult abandon(ZaDbDatabase* host, ZaDbDatabase* xref, const ZaDbObjectId& blockId, const Marks& marks,
                 const ZaArray<ZaDbObjectId>& ids, ZaResult code, bool quietUndo) {
  const ZaDbObjectId first = ids.isEmpty() ? ZaDbObjectId() : ids[0];
  bindItem(5, first);
  if (quietUndo) host->disableUndoRecording(true);
  try {
    host->abortTransaction();
  } catch (const ZaError&) {
  }
  if (quietUndo) host->disableUndoRecording(false);
  reforward(xref, blockId, marks);
  bindItem(6, first);
  return code;
}

ZaResult xBindRecords(ZaDbDatabase* host, const ZaArray<ZaDbObjectId>& ids, ZaArray<ZaDbObjectId>* output) {
  DatabaseIds map;
  convertToXrefIds(host, ids, map);
  prepareXbindUndo(map, host);
  for (const auto& [xref, xrefIds] : map) {
    const ZaDbObjectId blockId = ZaDbDatabaseImpl::getImpl(xref)->xrefBlockId();
    Marks marks;
    host->startTransaction();
    try {
      bindDatabase(host, xref, xrefIds, output, marks);
    } catch (const ZaError& error) {
      return abandon(host, xref, blockId, marks, xrefIds, error.code(), false);
    } catch (const std::bad_alloc&) {
      return abandon(host, xref, blockId, marks, xrefIds, eOutOfMemory, true);
    }
  }
  return eOk;
}

}  // namespace zadb_xbind

ZaResult ZaDbXRefManExt::bindRecords(const ZaArray<ZaDbObjectId>& ids, ZaDbDatabase* host) {
  using namespace zadb_xbind;
  if (!host) return eNoDatabase;
  if (!zadbLongTransactionForDatabase(host).isNull()) return eTransactionIsActive;
  ZaArray<ZaDbObjectId> blocks, others;
  if (const ZaResult checked = separateRecords(ids, blocks, others); checked != eOk) return checked;
  if (const ZaResult first = xBindRecords(host, blocks, &others); first != eOk) return first;
  return xBindRecords(host, others, nullptr);
}
