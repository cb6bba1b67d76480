// Reference blocks and their dependent records made by hand.
#include "database/xref/ZaDbXRefManExt.h"

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/root/ZaPwdCache.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/symtab/ZaDbSymUtil.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/xref/ZaDbXRefMan.h"
#include "database/xref/ZaDbXrefGraph.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

#include <type_traits>

namespace zadb_xrefext {

// Makes reference blocks and the layers, linetypes and text styles that depend on them, and reads
// or extends a block's nested references. A dependent record starts loose in
// zaCreateXRefDependentRecord, which gives it its prefixed name and the block's id; addDependent
// then enters it in the matching table of the block's drawing. A new reference block either joins
// the host's block table or takes the place of an unresolved one of the same name. While TRACEMODE
// of the drawing is 2, the makers return null and the nested-reference calls throw.
bool tracing(const ZaDbDatabase* db) { return db && ZaDbDatabaseImpl::getImpl(db)->getTRACEMODE() == 2; }

bool tracing(const ZaDbObject* object) { return object && tracing(object->database()); }

// Opened for write because the callers add records. An object of another class throws, so the
// result can be used without a null test.
ZaSmartPtr<ZaDbSymbolTable> openTable(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(id.safeOpenObject(ZaDb::kForWrite).get());
  if (!table) throw ZaError(eNotThatKindOfClass);
  return table;
}

/// The new record of the class, added to the table of the block's drawing.
template <class Record>
ZaSmartPtr<Record> addDependent(const ZaDbBlockTableRecord* block, const ZaString& name, ZaDbTableGetter table) {
  // This call also checks that the block and its database exist, so it has to come before the use
  // of block->database() below. The class made is the one registered under Record's name, hence
  // the cast afterwards.
  ZaSmartPtr<ZaDbSymbolTableRecord> made = zaCreateXRefDependentRecord(block, name, mapClass(Record::desc()));
  ZaSmartPtr<Record> record = Record::cast(made.get());
  if (!record) throw ZaError_NotThatKindOfClass(made->isA(), Record::desc());
  // An empty name has left the record unnamed. For a text style it means a shape file style, which
  // gets a fixed name without the block prefix; the compile-time test keeps these setters out of
  // the other record classes.
  if (name.isEmpty()) {
    if constexpr (std::is_same_v<Record, ZaDbTextStyleTableRecord>) {
      record->setIsShapeFile(true);
      record->setName(ZaString(ZaDbFileLiterals::kXrefShapeStyleName));
    }
  }
  // The getter is a member pointer, so one template serves the layer, linetype and text style
  // tables.
  openTable((block->database()->*table)())->add(record.get());
  return record;
}

// Tracing is tested first, so eInvalidContext wins over eNotXrefBlock when both apply.
void refuseNonXref(const ZaDbBlockTableRecord* block) {
  if (tracing(block)) throw ZaError(eInvalidContext);
  if (!block->isFromExternalReference()) throw ZaError(eNotXrefBlock);
}

// Without application services of this kind, or without a cache, the password is dropped silently
// and the block is still made.
void rememberPassword(ZaDbDatabase* host, const ZaString& password) {
  auto* services = dynamic_cast<ZaDbHostAppServices*>(host->appServices());
  if (ZaPwdCache* cache = services ? services->getPasswordCache() : nullptr) cache->add(password);
}

/// The reference block replaced by `made`, or the resolved one that stays;
/// an ordinary block of the name throws the duplicate-name error.
ZaSmartPtr<ZaDbBlockTableRecord> takeOverExisting(const ZaDbObjectId& existingId, ZaDbBlockTableRecord* made) {
  ZaSmartPtr<ZaDbBlockTableRecord> existing =
      ZaDbBlockTableRecord::cast(existingId.safeOpenObject(ZaDb::kForWrite).get());
  if (!existing) throw ZaError(eNotThatKindOfClass);
  switch (existing->xrefStatus()) {
    // Refused before the new block enters the drawing, which would keep
    // it there without a table.
    case ZaDb::kXrfNotAnXref: throw ZaError_DuplicateRecordName(existingId);
    // A resolved reference stays as it is, so the path and overlay setting given to `made` have no
    // effect and the caller gets the existing block.
    case ZaDb::kXrfResolved: return existing;
    default: break;
  }
  // The reference list is taken out before the hand-over and given to `made` after it. Both blocks
  // then forget their index, which would otherwise describe a list they no longer hold.
  std::vector<ZaDbObjectId> references = std::move(existing->blockImpl()->m_references);
  existing->blockImpl()->forgetReferenceIndex();
  existing->handOverTo(made, true, true);
  made->blockImpl()->m_references = std::move(references);
  made->blockImpl()->forgetReferenceIndex();
  return ZaSmartPtr<ZaDbBlockTableRecord>(made);
}

}  // namespace zadb_xrefext

// Finds the class now registered under the same name. A null class or a missing class dictionary
// gives null, which zaCreateXRefDependentRecord reports as a class error.
ZaRxClass* mapClass(const ZaRxClass* cls) {
  ZaRxDictionaryPtr classes = cls ? zarxClassDictionary() : ZaRxDictionaryPtr();
  if (!classes) return nullptr;
  return ZaRxClass::cast(classes->getAt(cls->name()).get()).get();
}

// The record comes back in no table; the caller has to add it, as addDependent does.
ZaSmartPtr<ZaDbSymbolTableRecord> zaCreateXRefDependentRecord(const ZaDbBlockTableRecord* block, const ZaString& name,
                                                              const ZaRxClass* cls) {
  if (!block) throw ZaError(eNullObjectPointer);
  if (!block->isFromExternalReference()) throw ZaError(eNotXrefBlock);
  if (!block->database()) throw ZaError(eNoDatabase);
  ZaRxObjectPtr object = cls ? cls->create() : ZaRxObjectPtr();
  ZaSmartPtr<ZaDbSymbolTableRecord> record = ZaDbSymbolTableRecord::cast(object.get());
  if (!record)
    throw ZaError_NotThatKindOfClass(object ? object->isA() : nullptr, ZaDbSymbolTableRecord::desc());
  // Block "Site" and name "Walls" give "Site|Walls". An empty name sets none and leaves the naming
  // to the caller.
  if (!name.isEmpty()) {
    ZaString full = block->getName();
    full += ZaString(L"|");
    full += name;
    record->setName(full);
  }
  record->setXrefBlockId(block->objectId());
  return record;
}

ZaSmartPtr<ZaDbLayerTableRecord> ZaDbXRefManExt::addNewXRefDependentLayer(const ZaDbBlockTableRecord* block,
                                                                           const ZaString& name) {
  if (zadb_xrefext::tracing(block)) return nullptr;
  // Layer 0 and Defpoints belong to every drawing under their plain names, so a prefixed copy is
  // refused before any record is made.
  if (ZaDbSymUtil::isLayerZeroName(name) || ZaDbSymUtil::isLayerDefpointsName(name)) throw ZaError(eBadLayerName);
  return zadb_xrefext::addDependent<ZaDbLayerTableRecord>(block, name, &ZaDbDatabase::getLayerTableId);
}

ZaSmartPtr<ZaDbLinetypeTableRecord> ZaDbXRefManExt::addNewXRefDependentLinetype(const ZaDbBlockTableRecord* block,
                                                                                 const ZaString& name) {
  if (zadb_xrefext::tracing(block)) return nullptr;
  // These three linetypes are built into each drawing. The comparison ignores case, so no spelling
  // of them gets through.
  for (const wchar_t* refused : {ZaDbFileLiterals::kLinetypeContinuous, ZaDbFileLiterals::kLinetypeByBlock,
                                 ZaDbFileLiterals::kLinetypeByLayer})
    if (name.iCompare(ZaString(refused)) == 0) throw ZaError(eBadLinetypeName);
  return zadb_xrefext::addDependent<ZaDbLinetypeTableRecord>(block, name, &ZaDbDatabase::getLinetypeTableId);
}

ZaSmartPtr<ZaDbTextStyleTableRecord> ZaDbXRefManExt::addNewXRefDependentTextStyle(const ZaDbBlockTableRecord* block,
                                                                                   const ZaString& name) {
  if (zadb_xrefext::tracing(block)) return nullptr;
  return zadb_xrefext::addDependent<ZaDbTextStyleTableRecord>(block, name, &ZaDbDatabase::getTextStyleTableId);
}

ZaSmartPtr<ZaDbBlockTableRecord> ZaDbXRefManExt::addNewXRefDefBlock(ZaDbDatabase* host, const ZaString& path,
                                                                     const ZaString& blockName, bool overlaid,
                                                                     const ZaString& password,
                                                                     const ZaDbHandle& handle) {
  using namespace zadb_xrefext;
  if (!host) throw ZaError(eNoDatabase);
  if (tracing(host)) return nullptr;
  ZaSmartPtr<ZaDbBlockTableRecord> made = ZaDbBlockTableRecord::createObject();
  made->setPathName(path);
  made->setName(blockName);
  made->blockImpl()->setXRef(true);
  made->setIsFromOverlayReference(overlaid);
  rememberPassword(host, password);
  ZaSmartPtr<ZaDbSymbolTable> table = openTable(host->getBlockTableId());
  // The lookup comes before `made` enters the drawing. On a hit the function ends here and
  // `handle` goes unused, because the block gets its identity from the one it replaces.
  const ZaDbObjectId existing = table->getAt(blockName);
  if (!existing.isNull()) return takeOverExisting(existing, made.get());
  // The block joins the database, with the requested handle, before the table takes it in.
  host->addZaDbObject(made.get(), table->objectId(), handle);
  table->add(made.get());
  return made;
}

void ZaDbXRefManExt::addNestedXRefId(ZaDbBlockTableRecord* block, const ZaDbObjectId& id) {
  zadb_xrefext::refuseNonXref(block);
  ZaDbBlockTableRecordImpl::addNestedXrefId(block, id);
}

// Appends to `ids` without clearing it, and leaves out null and erased ids.
void ZaDbXRefManExt::getNestedXRefIds(const ZaDbBlockTableRecord* block, ZaArray<ZaDbObjectId>& ids) {
  zadb_xrefext::refuseNonXref(block);
  for (const ZaDbObjectId& id : ZaDbBlockTableRecordImpl::getNestedXrefIds(block))
    if (!id.isNull() && !id.isErased()) ids.append(id);
}

// A null record or a traced drawing gives a null id here instead of an error.
ZaDbObjectId ZaDbXRefManExt::getSymbolTableRecordXrefBlockId(const ZaDbSymbolTableRecord* record) {
  if (!record || zadb_xrefext::tracing(record)) return ZaDbObjectId();
  return record->xrefBlockId();
}
