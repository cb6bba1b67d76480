// Cloned records entering their destination table: name clashes resolved by
// the copy's duplicate-record rule, mangled and unmangled names, records of
// external drawings, and the owner of wblock clones.
#include <vector>

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "runtime/rx/ZaError.h"

namespace zadb_recordclone {

// Puts cloned symbol table records into their destination table and settles what happens when the
// table refuses one. ZaDbSymbolTableRecord::appendToOwner is the entry: while an xref block is
// being inserted it hands over to ZaDbSymbolTableRecord_appendXrefRecord, otherwise it follows the
// mapping's duplicate rule. Both routes reach the free function
// ZaDbSymbolTableRecord_appendToOwner, which calls the table's add and turns its exceptions into
// changes of the id pair and mapping. Those two are the shared state, so a record that loses a
// clash must be written back to them. mangleName builds the names to try.
constexpr int kContextXrefMerge = 4;
constexpr int kContextXrefInsert = 9;

/// The live entity ids of a block in order.
std::vector<ZaDbObjectId> entityIds(const ZaDbBlockTableRecord* block) {
  std::vector<ZaDbObjectId> ids;
  for (auto it = block->newIterator(); !it->done(); it->step()) ids.push_back(it->objectId());
  return ids;
}

// An object that cannot be opened gives a null class, so the result keeps one entry per id and
// compares place by place.
std::vector<ZaRxClass*> classesOf(const std::vector<ZaDbObjectId>& ids) {
  std::vector<ZaRxClass*> classes;
  for (const ZaDbObjectId& id : ids) {
    ZaSmartPtr<ZaDbObject> object = id.openObject(ZaDb::kForRead);
    classes.push_back(object ? object->isA() : nullptr);
  }
  return classes;
}

/// A cloned block mapped onto the existing block `existing` of another
/// database. A block's wblock clone maps onto its namesake before anything
/// is copied, so this only meets a clash that check could not see: its
/// cloned entities are orphaned, and when both blocks hold
/// entities of the same classes in the same order, each source entity maps
/// onto the existing block's entity at its place.
void remapBlockContents(const ZaDbIdPair& pair, ZaDbIdMapping& mapping, const ZaDbBlockTableRecord* clone,
                        const ZaDbObjectId& existing) {
  if (pair.key().database() == existing.database()) return;
  for (const ZaDbObjectId& id : entityIds(clone)) {
    ZaDbIdPair entity(id);
    // The ids listed by the clone are looked up as mapping keys. An entity with no pair, a null
    // value, itself as value or no cloned mark has no copy to orphan.
    if (!mapping.compute(entity) || entity.value().isNull() || entity.value() == id || !entity.isCloned()) continue;
    if (ZaSmartPtr<ZaDbObject> orphan = entity.value().openObject(ZaDb::kForWrite)) {
      ZaDbSystemInternals::getImpl(orphan.get())->persistentReactors().clear();
      static_cast<ZaDbStub*>(entity.value())->setOwner(nullptr);
    }
  }
  ZaSmartPtr<ZaDbObject> sourceObject = pair.key().openObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbObject> existingObject = existing.openObject(ZaDb::kForRead);
  auto source = ZaDbBlockTableRecord::cast(sourceObject.get());
  auto target = ZaDbBlockTableRecord::cast(existingObject.get());
  if (!source || !target) return;
  const std::vector<ZaDbObjectId> from = entityIds(source.get()), to = entityIds(target.get());
  // Matching goes by position: line, circle against circle, line maps nothing, while line, circle
  // on both sides maps first to first and second to second.
  if (from.size() != to.size() || classesOf(from) != classesOf(to)) return;
  for (std::size_t i = 0; i < from.size(); ++i) mapping.assign(ZaDbIdPair(from[i], to[i], false, true, false));
}

// Gives the clone up in favour of `existing`: references to the source translate to that record,
// and the clone's owner becomes the database object instead of the table. A null `existing` maps
// the source to nothing and leaves block contents alone.
void mapOntoExisting(ZaDbIdPair& pair, ZaDbIdMapping& mapping, ZaDbSymbolTableRecord* record,
                     const ZaDbObjectId& existing) {
  pair.setValue(existing);
  pair.setCloned(false);
  mapping.assign(pair);
  ZaDbSystemInternals::getImpl(record)->setOwnerId(mapping.destDb()->objectId());
  if (auto block = ZaDbBlockTableRecord::cast(record); block && !existing.isNull())
    remapBlockContents(pair, mapping, block.get(), existing);
}

void warnOrigin(ZaDbIdMapping& mapping, ZaResult code) {
  if (ZaDbDatabase* origin = mapping.origDb())
    if (ZaDbBaseHostAppServices* services = origin->appServices()) services->warning(code);
}

/// A name for a record that came with none.
void nameEmptyRecord(ZaDbIdPair& pair, ZaDbIdMapping& mapping, ZaDbSymbolTableRecord* record) {
  ZaDbSystemInternals::getImpl(record)->setOwnerId(ZaDbObjectId());
  ZaDbBaseHostAppServices* services = mapping.destDb()->appServices();
  ZaString name;
  // A merge names the record after its source id; elsewhere its own id is used, or the source id
  // while it has none.
  if (int(mapping.deepCloneContext()) == kContextXrefMerge)
    name = zaDbGenerateName(pair.key(), services) + L"_XREF";
  else
    name = zaDbGenerateName(record->objectId().isNull() ? pair.key() : record->objectId(), services);
  record->recordImpl()->setKeyName(name);
}

/// A load settles a clash of names by the mapping's rule; a layer the host
/// keeps no settings of (VISRETAIN off) takes the referenced drawing's.
/// Records join their tables only when the load translates its clones, after
/// the mapping's rule went back to ignoring clashes.
ZaDb::DuplicateRecordCloning xrefMergeRule(const ZaDbIdMapping& mapping, const ZaDbSymbolTableRecord* record) {
  ZaDbDatabase* host = mapping.destDb();
  if (host && dynamic_cast<const ZaDbLayerTableRecord*>(record) && !ZaDbDatabaseImpl::getImpl(host)->getVISRETAIN())
    return ZaDb::kDrcReplace;
  return mapping.duplicateRecordCloning();
}

ZaString xrefBlockName(const ZaDbIdMapping& mapping) {
  auto block = ZaDbSymbolTableRecord::cast(mapping.insertingXrefBlockId().openObject(ZaDb::kForRead));
  return block.isNull() ? ZaString() : block->getName();
}

}  // namespace zadb_recordclone

// Repeats add until the table takes the record or the failure is settled. True tells the caller to
// stop trying; false says the record itself did not join. The loop goes round again in one case,
// after a record refused for its empty name got a generated one.
bool ZaDbSymbolTableRecord_appendToOwner(ZaDbIdPair& pair, ZaDbSymbolTable* table, ZaDbIdMapping& mapping,
                                         ZaDbSymbolTableRecord* record, ZaDb::DuplicateRecordCloning mode) {
  for (;;) {
    try {
      table->add(record);
      return true;
    } catch (const ZaError_DuplicateRecordName& clash) {
      ZaDbObjectId existing(clash.getObjectId());
      // Replacing keeps the existing id in use: the source is mapped to it, then the clone swaps
      // ids with the old record, so references to that id reach the clone.
      if (mode == ZaDb::kDrcReplace) {
        pair.setValue(existing);
        mapping.assign(pair);
        record->swapIdWith(existing, false, false);
      } else if (mode != ZaDb::kDrcXrefMangleName && mode != ZaDb::kDrcMangleName) {
        // The two mangling rules skip this and leave pair and record unchanged, so that the caller
        // can try another name.
        zadb_recordclone::mapOntoExisting(pair, mapping, record, existing);
      }
      return false;
    } catch (const ZaError& error) {
      if (error.code() == eNotThatKindOfClass) {
        zadb_recordclone::warnOrigin(mapping, eNotThatKindOfClass);
        zadb_recordclone::mapOntoExisting(pair, mapping, record, ZaDbObjectId());
        return false;
      }
      if (error.code() != eEmptyRecordName) throw;
      zadb_recordclone::warnOrigin(mapping, eEmptyRecordName);
      ZaDbObjectId unnamed = table->getAt(ZaString(), false);
      if (!unnamed.isNull()) {
        // The table already has an unnamed record, so the clone maps onto it; true ends the
        // caller's retries although the clone was not added.
        zadb_recordclone::mapOntoExisting(pair, mapping, record, unnamed);
        return true;
      }
      zadb_recordclone::nameEmptyRecord(pair, mapping, record);
    }
  }
}

// Works from `name`, not from the record's current name, so calls with a rising counter do not
// pile up prefixes. Merging xref PLAN turns WALLS into PLAN|WALLS; the last branch gives
// PLAN$2$WALLS for counter 2, or $2$WALLS with an empty xrefName.
bool ZaDbSymbolTableRecordImpl::mangleName(ZaDbSymbolTableRecord*, int cloneType, int mode, const ZaString& name,
                                           int counter, const ZaString& xrefName) {
  ZaString result = name;
  if (mode == ZaDb::kDrcXrefMangleName && cloneType == zadb_recordclone::kContextXrefMerge) {
    if (name.find(xrefName + L"|") < 0) result = xrefName + L"|" + name;
  } else if (mode == ZaDb::kDrcUnmangleName) {
    // The search skips the first character, so the index is one short and mid adds two: in
    // $0$WALLS the second dollar is found at 1 and mid(3) leaves WALLS.
    int second = result.getLength() > 1 && result.getAt(0) == L'$' ? result.mid(1).find(L'$') : -1;
    if (second >= 0) result = result.mid(second + 2);
    // In PLAN|WALLS the bar is found at 3 and mid(5) leaves WALLS. A bar in first place is not
    // taken as a separator.
    int bar = result.getLength() > 1 ? result.mid(1).find(L'|') : -1;
    if (bar >= 0) result = result.mid(bar + 2);
  } else {
    result.format(L"%ls$%d$%ls", xrefName.c_str(), counter, name.c_str());
  }
  setKeyName(result);
  return true;
}

bool ZaDbSymbolTableRecordImpl::mergeXrefTable(ZaDbIdPair& pair, ZaDbSymbolTable* table, ZaDbIdMapping& mapping,
                                               ZaDbSymbolTableRecord* record) {
  const bool placed =
      ZaDbSymbolTableRecord_appendToOwner(pair, table, mapping, record, zadb_recordclone::xrefMergeRule(mapping, record));
  // Opened through the pair, because a clash may have mapped the source onto a record other than
  // `record`; that one then needs the resolved mark.
  auto merged = ZaDbSymbolTableRecord::cast(pair.value().openObject(ZaDb::kForWrite));
  if (merged && merged->isDependent()) merged->recordImpl()->setFlagBit(ZaDbSymbolTableRecordImpl::kResolved, true);
  return placed;
}

bool ZaDbSymbolTableRecord_appendXrefRecord(ZaDbIdPair& pair, ZaDbSymbolTable* table, ZaDbIdMapping& mapping,
                                            ZaDbSymbolTableRecord* record) {
  const int context = int(mapping.deepCloneContext());
  const ZaString xref = zadb_recordclone::xrefBlockName(mapping);
  ZaDbSymbolTableRecordImpl* impl = record->recordImpl();
  if (context == zadb_recordclone::kContextXrefMerge) {
    record->setXrefBlockId(mapping.insertingXrefBlockId());
    impl->mangleName(record, context, ZaDb::kDrcXrefMangleName, record->getName(), 0, xref);
    return impl->mergeXrefTable(pair, table, mapping, record);
  }
  if (context == zadb_recordclone::kContextXrefInsert)
    return ZaDbSymbolTableRecord_appendToOwner(pair, table, mapping, record, mapping.duplicateRecordCloning());
  if (context != ZaDb::kCloneXrefBind) return false;
  // Anonymous records keep their kind: the table gives them an index.
  if (record->getName().getLength() > 0 && record->getName().getAt(0) == L'*')
    return ZaDbSymbolTableRecord_appendToOwner(pair, table, mapping, record, ZaDb::kDrcIgnore);
  // Only the mangling rules leave a clash to this loop; the others settle it.
  const ZaDb::DuplicateRecordCloning mode = mapping.duplicateRecordCloning();
  const bool retries = mode == ZaDb::kDrcXrefMangleName || mode == ZaDb::kDrcMangleName;
  const ZaString name = record->getName();
  for (int counter = 0;; ++counter) {
    const bool named = impl->mangleName(record, context, ZaDb::kDrcXrefMangleName, name, counter, xref);
    // Binding passes a fixed mode to mangleName, so names are numbered whatever the mapping's rule
    // is. A record that refuses a new name is added under kDrcIgnore and maps onto its namesake.
    if (ZaDbSymbolTableRecord_appendToOwner(pair, table, mapping, record, named ? mode : ZaDb::kDrcIgnore)) return true;
    if (!retries || !named) return false;
  }
}

void ZaDbSymbolTableRecord::appendToOwner(ZaDbIdPair& pair, ZaDbObject* owner, ZaDbIdMapping& mapping) {
  ZaDbSymbolTable* table = ZaDbSymbolTable::cast(owner);
  if (!table) return ZaDbObject::appendToOwner(pair, owner, mapping);
  assertWriteEnabled();
  if (!mapping.insertingXrefBlockId().isNull()) {
    ZaDbSymbolTableRecord_appendXrefRecord(pair, table, mapping, this);
    return;
  }
  const ZaDb::DuplicateRecordCloning mode = mapping.duplicateRecordCloning();
  ZaDbSymbolTableRecordImpl* impl = recordImpl();
  const int context = int(mapping.deepCloneContext());
  if (mode == ZaDb::kDrcMangleName) {
    const ZaString name = getName();
    for (int counter = 0;; ++counter) {
      const bool named = impl->mangleName(this, context, mode, name, counter, ZaString());
      if (ZaDbSymbolTableRecord_appendToOwner(pair, table, mapping, this, mode)) return;
      // A new name was set but not accepted, so the next counter is tried: $0$WALLS, then
      // $1$WALLS.
      if (named) continue;
      // A record that keeps its name maps onto the table's namesake.
      pair.setValue(table->getAt(getName(), false));
      mapping.assign(pair);
      impl->setOwnerId(mapping.destDb() ? mapping.destDb()->objectId() : ZaDbObjectId());
      return;
    }
  }
  // $0$WALLS is added as WALLS; if the table has a WALLS already, the source maps onto that
  // record.
  if (mode == ZaDb::kDrcUnmangleName) impl->mangleName(this, context, mode, getName(), 0, ZaString());
  ZaDbSymbolTableRecord_appendToOwner(pair, table, mapping, this, mode);
}

// A primary clone takes the translated table as owner if the mapping already has a value for the
// source's owner. Otherwise the owner left by the base class stands.
ZaSmartPtr<ZaDbObject> ZaDbSymbolTableRecord::subWblockClone(ZaDbIdMapping& mapping, ZaDbObject* owner,
                                                             bool primary) const {
  ZaSmartPtr<ZaDbObject> clone = ZaDbObject::subWblockClone(mapping, owner, primary);
  if (clone.isNull() || !primary) return clone;
  ZaDbIdPair ownerPair(ownerId());
  if (mapping.compute(ownerPair) && !ownerPair.value().isNull())
    ZaDbSystemInternals::getImpl(clone.get())->setOwnerId(ownerPair.value());
  return clone;
}
