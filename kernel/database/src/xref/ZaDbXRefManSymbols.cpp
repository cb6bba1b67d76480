// The symbols of a referenced drawing entering the host while it loads:
// the tables and standard records paired up, applications and shape-file
// styles matched, the other records cloned under "<block>|<name>", and the
// host's dependent records that no load confirms any more erased.
#include "database/xref/ZaDbXRefMan.h"

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/root/ZaDbStub.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "runtime/rx/ZaError.h"

#include <map>

namespace zadb_xrefsymbols {

/// The tables paired (and unpaired) as a whole.
constexpr ZaDbTableGetter kTables[] = {
    &ZaDbDatabase::getLayerTableId,    &ZaDbDatabase::getBlockTableId,    &ZaDbDatabase::getLinetypeTableId,
    &ZaDbDatabase::getRegAppTableId,   &ZaDbDatabase::getTextStyleTableId, &ZaDbDatabase::getDimStyleTableId,
    &ZaDbDatabase::getViewTableId,     &ZaDbDatabase::getViewportTableId, &ZaDbDatabase::getUCSTableId,
    &ZaDbDatabase::getNamedObjectsDictionaryId};

// Paired by name in xrefMapTables and unpaired in xrefUnmapTables; both walk this list, so an
// entry added here is handled on both sides.
constexpr const wchar_t* kStandardLinetypes[] = {ZaDbFileLiterals::kLinetypeContinuous,
                                                 ZaDbFileLiterals::kLinetypeByBlock,
                                                 ZaDbFileLiterals::kLinetypeByLayer};

bool isStandardLinetype(const ZaDbSymbolTableRecord* record) {
  // A text or dimension style that happens to bear one of these names is not a match. Names are
  // compared without regard to case.
  if (!ZaDbLinetypeTableRecord::cast(record)) return false;
  for (const wchar_t* name : kStandardLinetypes)
    if (record->getName().iCompare(name) == 0) return true;
  return false;
}

bool isLive(const ZaDbObjectId& id) { return !id.isNull() && !id.isErased(); }

void preMap(ZaDbIdMapping& mapping, const ZaDbObjectId& from, const ZaDbObjectId& to) {
  // A null id on either side means no pair, so callers can hand over name lookups that may have
  // found nothing.
  if (!from.isNull() && !to.isNull()) mapping.assign(ZaDbIdPair(from, to, false, false, true));
}

ZaSmartPtr<ZaDbSymbolTable> openTable(ZaDbDatabase* db, ZaDbTableGetter getter, ZaDb::OpenMode mode) {
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast((db->*getter)().safeOpenObject(mode).get());
  // Callers use the table without a check, since anything that is not a symbol table throws here.
  if (!table) throw ZaError(eNotThatKindOfClass);
  return table;
}

/// An id that binding a single record left forwarded maps straight onto
/// its host record; true when it was one.
bool mapForwarded(ZaDbIdMapping& mapping, const ZaDbObjectId& id) {
  ZaDbStub* stub = id;
  if (!stub || !stub->hasFlag(ZaDbStub::kStubBindForwarded)) return false;
  // The flag alone is not enough: a flagged id without a target returns false, and eachOwnRecord
  // then visits its record like any other.
  ZaDbStub* target = stub->redirectTarget();
  if (target) mapping.assign(ZaDbIdPair(id, ZaDbObjectId(target), false, false, true));
  return target != nullptr;
}

/// Every record of the table, erased ones skipped.
template <class Visit>
void eachRecord(ZaDbDatabase* db, ZaDbTableGetter getter, ZaDb::OpenMode mode, Visit visit) {
  // The mode applies to the records; the table itself is opened for read in any case.
  ZaSmartPtr<ZaDbSymbolTable> table = openTable(db, getter, ZaDb::kForRead);
  for (auto it = table->newIterator(); !it->done(); it->step())
    if (ZaSmartPtr<ZaDbSymbolTableRecord> record = it->getRecord(mode)) visit(record.get());
}

/// Every record of the referenced drawing's table that was not bound on
/// its own; a bound one (whose id may open the host's record) maps onto it.
template <class Visit>
void eachOwnRecord(ZaDbIdMapping& mapping, ZaDbTableGetter getter, Visit visit) {
  ZaSmartPtr<ZaDbSymbolTable> table = openTable(mapping.origDb(), getter, ZaDb::kForRead);
  for (auto it = table->newIterator(); !it->done(); it->step()) {
    if (mapForwarded(mapping, it->getRecordId())) continue;
    if (ZaSmartPtr<ZaDbSymbolTableRecord> record = it->getRecord(ZaDb::kForRead)) visit(record.get());
  }
}

void mapDefpoints(ZaDbIdMapping& mapping) {
  const ZaString name(ZaDbFileLiterals::kLayerDefpoints);
  const ZaDbObjectId source = mapping.origDb()->layerIdOf(name);
  // The host's layer is asked for only when the referenced drawing has a live one of its own.
  if (isLive(source)) preMap(mapping, source, mapping.destDb()->getLayerDefpointsId(true));
}

}  // namespace zadb_xrefsymbols

bool xrefMapForwarded(ZaDbIdMapping& mapping, const ZaDbObjectId& id) {
  return zadb_xrefsymbols::mapForwarded(mapping, id);
}

void xrefMapTables(ZaDbIdMapping& mapping) {
  using namespace zadb_xrefsymbols;
  ZaDbDatabase* xref = mapping.origDb();
  ZaDbDatabase* host = mapping.destDb();
  // A drawing is not mapped onto itself, and without a host there is nothing to pair; only a
  // missing referenced drawing is an error.
  if (xref == host || !host) return;
  if (!xref) throw ZaError(eNoDatabase);
  for (ZaDbTableGetter table : kTables) preMap(mapping, (xref->*table)(), (host->*table)());
  // Unlike the pairs of the tables and linetypes, those of layer 0 and Defpoints are not removed
  // by xrefUnmapTables, so setForwarding still finds them and sends these layers to the host's.
  if (isLive(xref->getLayerZeroId())) preMap(mapping, xref->getLayerZeroId(), host->getLayerZeroId());
  mapDefpoints(mapping);
  for (const wchar_t* name : kStandardLinetypes)
    preMap(mapping, xref->linetypeIdOf(ZaString(name)), host->linetypeIdOf(ZaString(name)));
}

void xrefMaterials(ZaDbIdMapping& mapping) {
  using namespace zadb_xrefsymbols;
  ZaDbDatabase* xref = mapping.origDb();
  ZaDbDatabase* host = mapping.destDb();
  if (!xref || !host || xref == host) return;
  const ZaDbObjectId source = xref->getMaterialDictionaryId(false);
  // Leaves before the host's material dictionary is requested, so a drawing without materials does
  // not touch the host.
  if (!isLive(source)) return;
  ZaSmartPtr<ZaDbDictionary> from = ZaDbDictionary::cast(source.openObject(ZaDb::kForRead).get());
  ZaSmartPtr<ZaDbDictionary> to =
      ZaDbDictionary::cast(host->getMaterialDictionaryId(true).openObject(ZaDb::kForWrite).get());
  if (!from || !to) return;
  mapping.assign(ZaDbIdPair(source, to->objectId(), true, false, true));
  for (auto it = from->newIterator(); !it->done(); it->next()) {
    const ZaDbObjectId same = to->getAt(it->name());
    // The host's material wins on equal names: the referenced one is paired with it and not
    // cloned. Other materials enter under their plain name, with no block prefix.
    if (!same.isNull()) {
      preMap(mapping, it->objectId(), same);
      continue;
    }
    ZaSmartPtr<ZaDbObject> material = it->getObject(ZaDb::kForRead);
    if (!material || !material->wblockClone(mapping, to.get(), false)) continue;
    // The clone is read back from the mapping, as wblockClone returns no id here. Without a usable
    // pair there is nothing to enter in the dictionary.
    ZaDbIdPair pair(it->objectId());
    if (!mapping.compute(pair) || pair.value().isNull()) continue;
    if (ZaSmartPtr<ZaDbObject> clone = pair.value().openObject(ZaDb::kForWrite)) to->setAt(it->name(), clone.get());
    pair.setOwnerXlated(true);
    // The pair is a local copy, so the owner mark takes effect only once it is assigned back. The
    // owner is settled because the clone was just entered in the host dictionary.
    mapping.assign(pair);
  }
}

void xrefRegApps(ZaDbIdMapping& mapping) {
  using namespace zadb_xrefsymbols;
  ZaDbDatabase* host = mapping.destDb();
  auto* services = dynamic_cast<ZaDbHostAppServices*>(host->appServices());
  // At 1 no application is registered in the host or paired. Services of another class have no
  // such setting, and the applications are then matched as usual.
  if (services && services->getXREFREGAPPCTL() == 1) return;
  eachOwnRecord(mapping, &ZaDbDatabase::getRegAppTableId, [&](ZaDbSymbolTableRecord* app) {
    if (app->getName().isEmpty()) return;
    // Registers the name first and looks the id up by name afterwards, so that one path serves
    // both new names and those the host already has.
    host->newRegApp(app->getName());
    preMap(mapping, app->objectId(), host->regAppIdOf(app->getName()));
  });
}

void xrefShapes(ZaDbIdMapping& mapping, const ZaDbObjectId& xrefBlockId) {
  using namespace zadb_xrefsymbols;
  std::map<ZaString, ZaDbObjectId> byFile;
  eachRecord(mapping.destDb(), &ZaDbDatabase::getTextStyleTableId, ZaDb::kForRead, [&](ZaDbSymbolTableRecord* r) {
    auto* style = dynamic_cast<ZaDbTextStyleTableRecord*>(r);
    // The first host style found for a shape file is kept: if two styles use the same file,
    // emplace ignores the second.
    if (style && style->isShapeFile()) byFile.emplace(style->fileName(), style->objectId());
  });
  eachOwnRecord(mapping, &ZaDbDatabase::getTextStyleTableId, [&](ZaDbSymbolTableRecord* r) {
    auto* style = dynamic_cast<ZaDbTextStyleTableRecord*>(r);
    if (!style || !style->isShapeFile()) return;
    auto match = byFile.find(style->fileName());
    // A shape file the host does not use yet stays unpaired here, and xrefStylesCopy clones its
    // style later.
    if (match == byFile.end()) return;
    preMap(mapping, style->objectId(), match->second);
    ZaSmartPtr<ZaDbSymbolTableRecord> host = ZaDbSymbolTableRecord::cast(match->second.openObject(ZaDb::kForWrite));
    // A matched style is not cloned, so its resolved mark is set here. The load cleared that mark
    // at its start, and _purgeUnusedXrefs would erase the style without it. Styles of the host
    // itself or of another reference are left alone.
    if (host && host->isDependent() && host->xrefBlockId() == xrefBlockId)
      host->recordImpl()->setFlagBit(ZaDbSymbolTableRecordImpl::kResolved, true);
  });
}

void xrefTableContent(ZaDbIdMapping& mapping, ZaDbTableGetter getter) {
  using namespace zadb_xrefsymbols;
  ZaSmartPtr<ZaDbSymbolTable> host = openTable(mapping.destDb(), getter, ZaDb::kForWrite);
  eachOwnRecord(mapping, getter, [&](ZaDbSymbolTableRecord* record) {
    // Dependent records came into the referenced drawing from its own references. Those are loaded
    // at host level and bring their symbols themselves.
    if (record->isDependent()) return;
    // What happens to a record the host already has depends on the clash rule in the mapping,
    // which mapSteps sets for layers just before this call.
    record->wblockClone(mapping, host.get(), false);
  });
}

void xrefStylesCopy(ZaDbIdMapping& mapping, ZaDbTableGetter getter) {
  using namespace zadb_xrefsymbols;
  auto* rules = dynamic_cast<ZaDbIdMappingImpl*>(&mapping);
  const ZaDb::DuplicateRecordCloning saved = mapping.duplicateRecordCloning();
  // Styles already in the host are kept whatever rule the caller uses, in contrast to layers,
  // which may be replaced. The caller's rule is put back at the end for the steps that follow.
  if (rules) rules->setDuplicateRecordCloning(ZaDb::kDrcIgnore);
  ZaSmartPtr<ZaDbSymbolTable> host = openTable(mapping.destDb(), getter, ZaDb::kForWrite);
  eachOwnRecord(mapping, getter, [&](ZaDbSymbolTableRecord* record) {
    // An id can open a record of the host when it is forwarded; cloning that into its own drawing
    // would make no sense, so it is passed over.
    if (record->isDependent() || record->getName().isEmpty() || record->database() == mapping.destDb()) return;
    if (isStandardLinetype(record)) return;
    ZaDbIdPair pair(record->objectId());
    // A pair from an earlier step, such as a shape style matched by file in xrefShapes, already
    // names the host record, and cloning would bring in a second one.
    if (!mapping.compute(pair)) record->wblockClone(mapping, host.get(), false);
  });
  if (rules) rules->setDuplicateRecordCloning(saved);
}

void clearTextStyleModificationCounter(ZaDbDatabase* db) {
  if (!db) return;
  zadb_xrefsymbols::eachRecord(db, &ZaDbDatabase::getTextStyleTableId, ZaDb::kForRead, [](ZaDbSymbolTableRecord* r) {
    // The count is set on the implementation object, so the records need not be opened for write.
    if (auto* style = dynamic_cast<ZaDbTextStyleTableRecord*>(r)) style->styleImpl()->m_changeCount = 0;
  });
}

void xrefUnmapTables(ZaDbIdMapping& mapping) {
  using namespace zadb_xrefsymbols;
  ZaDbDatabase* xref = mapping.origDb();
  if (!xref) throw ZaError(eNoDatabase);
  // Has to come before setForwarding, which redirects every id still mapped to another one. With
  // these pairs left in, the referenced drawing's own tables and standard linetypes would open
  // those of the host.
  for (ZaDbTableGetter table : kTables) mapping.del((xref->*table)());
  for (const wchar_t* name : kStandardLinetypes) mapping.del(xref->linetypeIdOf(ZaString(name)));
}

void _purgeUnusedXrefs(ZaDbDatabase* host, ZaDbTableGetter getter, const ZaDbObjectId& xrefBlockId,
                       ZaDbDwgFiler* filer) {
  zadb_xrefsymbols::eachRecord(host, getter, ZaDb::kForRead, [&](ZaDbSymbolTableRecord* record) {
    // Relies on the load having cleared the resolved marks of the block's records and set them
    // again on what it mapped. Without that pass, marks left from an earlier load would keep
    // records whose source is gone.
    if (!record->isDependent() || record->xrefBlockId() != xrefBlockId) return;
    if (record->isResolved()) {
      // A record that stays writes its fields to the filer, if there is one; erased records never
      // reach it. purgeUnconfirmed passes a filer for layers and linetypes and none for the two
      // style tables.
      if (filer) record->dwgOutFields(filer);
      return;
    }
    // Records are visited for read, and only those about to be erased are upgraded.
    record->upgradeOpen();
    record->erase();
  });
}

void _cleanXrefInfoFromSymbolTable(ZaDbDatabase* host, ZaDbTableGetter getter, const ZaDbObjectId& xrefBlockId) {
  zadb_xrefsymbols::eachRecord(host, getter, ZaDb::kForWrite, [&](ZaDbSymbolTableRecord* record) {
    // The block id alone decides: resolved records go as well, unlike in _purgeUnusedXrefs. Every
    // record is therefore opened for write from the start.
    if (record->xrefBlockId() == xrefBlockId) record->erase();
  });
}
