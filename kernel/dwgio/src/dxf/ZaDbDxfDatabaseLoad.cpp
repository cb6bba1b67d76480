// The DXF reader's placement of records in the database: symbol tables and
// their records, block records with their entities, the spaces, the
// attribute and vertex chains, and what the database needs after the load.
#include <strings.h>

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbAuditReporter.h"
#include "database/object/ZaCmColor.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "dwgio/dxf/ZaDbDxfStandIn.h"
#include "database/entity/ZaDbEntity.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/sysvars/ZaDmUtil.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "runtime/rx/ZaError.h"
#include "database/root/ZaHandleTree.h"

namespace L = ZaDbFileLiterals::Dxf;
namespace R = ZaDbFileLiterals::DxfReal;

namespace zadxf_place {

bool placeSame(const std::string& a, const char* b) { return ::strcasecmp(a.c_str(), b) == 0; }

ZaString placeGroupText(const ZaDbDxfStandIn& read, int code) {
  const ZaDxfRawItem* item = read.firstItem(code);
  return item ? ZaString(item->value.c_str()) : ZaString();
}

/// A class by its registered name, or null while its library is not loaded.
template <const wchar_t* const* Name>
ZaRxClass* placeClassNamed() {
  ZaRxDictionaryPtr classes = zarxClassDictionary();
  ZaRxClass* cls = classes.get() ? static_cast<ZaRxClass*>(classes->getAt(*Name).get()) : nullptr;
  return cls && cls->isDerivedFrom(ZaDbObject::desc()) ? cls : nullptr;
}

/// One symbol table this reader builds: its TABLE name, its slot among the
/// database's ids, its classes (null while not registered: the table and
/// its records then stay stand-ins) and whether its records read the form
/// of files before R13 (records without subclass markers).
struct PlaceTableKind {
  const char* name;
  ZaDbObjectId ZaDbDatabaseIds::*slot;
  ZaRxClass* (*tableClass)();
  ZaRxClass* (*recordClass)();
  bool readsR12 = false;
};

const PlaceTableKind kPlaceTableKinds[] = {
    {R::kTableBlock, &ZaDbDatabaseIds::blockTable, &ZaDbBlockTable::desc, &ZaDbBlockTableRecord::desc},
    {R::kTableLayer, &ZaDbDatabaseIds::layerTable, &ZaDbLayerTable::desc, &ZaDbLayerTableRecord::desc, true},
    {R::kTableTextStyle, &ZaDbDatabaseIds::textStyleTable, &ZaDbTextStyleTable::desc, &ZaDbTextStyleTableRecord::desc,
     true},
    {R::kTableLinetype, &ZaDbDatabaseIds::linetypeTable, &ZaDbLinetypeTable::desc, &ZaDbLinetypeTableRecord::desc,
     true},
    {R::kTableViewport, &ZaDbDatabaseIds::viewportTable, &ZaDbViewportTable::desc, &ZaDbViewportTableRecord::desc,
     true},
    {R::kTableRegApp, &ZaDbDatabaseIds::regAppTable, &ZaDbRegAppTable::desc, &ZaDbRegAppTableRecord::desc, true},
    {ZaDbFileLiterals::Dxf::kDimStyle, &ZaDbDatabaseIds::dimStyleTable, &ZaDbDimStyleTable::desc, &ZaDbDimStyleTableRecord::desc,
     true},
    {R::kTableView, &ZaDbDatabaseIds::viewTable, &placeClassNamed<&R::kViewTableClass>,
     &placeClassNamed<&ZaDbFileLiterals::kViewTableRecordClassName>, true},
    {R::kTableUcs, &ZaDbDatabaseIds::ucsTable, &placeClassNamed<&R::kUcsTableClass>,
     &placeClassNamed<&ZaDbFileLiterals::kUCSTableRecordClassName>, true},
};

const PlaceTableKind* placeTableKind(const std::string& name) {
  for (const PlaceTableKind& kind : kPlaceTableKinds)
    if (placeSame(name, kind.name)) return &kind;
  return nullptr;
}

bool placeIsChainRecord(const std::string& name) {
  return placeSame(name, R::kAttribute) || placeSame(name, R::kVertex) || placeSame(name, R::kSequenceEnd);
}

/// An INSERT whose attributes follow (group 66 set), or a POLYLINE.
bool placeStartsChain(const ZaDbDxfStandIn& read) {
  if (placeSame(read.recordName(), R::kPolyline)) return true;
  const ZaDxfRawItem* follow = read.firstItem(66);
  return placeSame(read.recordName(), R::kInsert) && follow && std::atoi(follow->value.c_str()) != 0;
}

ZaEntitySeqEndContainer* placeChainOf(ZaDbObject* head) {
  return head ? dynamic_cast<ZaEntitySeqEndContainer*>(ZaDbSystemInternals::getImpl(head)) : nullptr;
}

/// The first live record of a table, or null.
ZaDbObjectId placeFirstRecord(const ZaDbObjectId& tableId) {
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(tableId.openObject(ZaDb::kForRead).get());
  if (!table) return ZaDbObjectId();
  ZaSmartPtr<ZaDbSymbolTableIterator> it = table->newIterator();
  return it->done() ? ZaDbObjectId() : it->getRecordId();
}

ZaDbObjectId placeLookUp(const ZaDbObjectId& tableId, const ZaString& name) {
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(tableId.openObject(ZaDb::kForRead).get());
  return table && !name.isEmpty() ? table->getAt(name) : ZaDbObjectId();
}

/// The record of `name` in the table, added when missing.
ZaDbObjectId placeEnsureRecord(const ZaDbObjectId& tableId, ZaRxClass* cls, const wchar_t* name) {
  ZaDbObjectId found = placeLookUp(tableId, name);
  if (!found.isNull() || !cls) return found;
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(tableId.openObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbSymbolTableRecord> record = ZaDbSymbolTableRecord::cast(cls->create().get());
  if (!table || !record) return ZaDbObjectId();
  record->setName(name);
  return table->add(record.get());
}

/// Whether the record carries the subclass marker of `cls` (files before
/// R13 have none, and their records stay stand-ins).
bool placeHasOwnMarker(const ZaDbDxfStandIn& read, ZaRxClass* cls) {
  std::string marker((const char*)cls->name());
  for (const ZaDxfRawItem& item : read.items())
    if (item.code == 100 && item.value == marker) return true;
  return false;
}

/// Layers made before the linetypes (R12 files) get "Continuous".
void placeGiveLayersLinetypes(const ZaDbObjectId& layerTable, const ZaDbObjectId& continuous) {
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(layerTable.openObject(ZaDb::kForRead).get());
  if (!table || continuous.isNull()) return;
  for (auto it = table->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::cast(it->getRecord().get());
    if (!layer || !layer->linetypeObjectId().isNull()) continue;
    layer = ZaDbLayerTableRecord::cast(it->getRecord(ZaDb::kForWrite).get());
    if (layer) layer->setLinetypeObjectId(continuous);
  }
}

/// Records that depend on an external reference (flag 0x10) name their
/// reference block before the first bar ("XR1|WALLS"): the block of that
/// name, or none when the drawing has no such block; one whose name has no
/// bar is not dependent after all.
void placeLinkXrefDependents(ZaDbDatabase* db, const ZaDbObjectId& tableId) {
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(tableId.openObject(ZaDb::kForRead).get());
  if (!table) return;
  ZaSmartPtr<ZaDbSymbolTable> blocks = ZaDbSymbolTable::cast(db->getBlockTableId().openObject(ZaDb::kForRead).get());
  for (ZaSmartPtr<ZaDbSymbolTableIterator> it = table->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbSymbolTableRecord> record = ZaDbSymbolTableRecord::cast(it->getRecord().get());
    if (!record || !record->isDependent()) continue;
    record = ZaDbSymbolTableRecord::cast(it->getRecord(ZaDb::kForWrite).get());
    if (!record) continue;
    ZaDbSymbolTableRecordImpl* impl = record->recordImpl();
    impl->verifyXrefDepFlagFromDXF();
    if (record->isDependent()) impl->adjustXrefDependenceFromDXF(blocks.get());
  }
}

/// The number of a group of the record; 0 when missing or no number.
double placeGroupReal(const ZaDbDxfStandIn& read, int code) {
  const ZaDxfRawItem* item = read.firstItem(code);
  if (!item) return 0.0;
  const char* begin = item->value.data();
  const char* end = begin + item->value.size();
  while (begin < end && *begin == ' ') ++begin;
  double value = 0.0;
  const auto [stop, error] = std::from_chars(begin, end, value);
  return error == std::errc() && std::isfinite(value) ? value : 0.0;
}

/// The block's base point (groups 10, 20, 30 of its BLOCK record), which
/// its references subtract before they place it.
void placeBlockOrigin(const ZaDbObjectId& block, const ZaDbDxfStandIn& read) {
  if (!read.firstItem(10)) return;
  ZaSmartPtr<ZaDbBlockTableRecord> record = ZaDbBlockTableRecord::cast(block.openObject(ZaDb::kForWrite).get());
  if (record)
    record->setOrigin(ZaGePoint3d(placeGroupReal(read, 10), placeGroupReal(read, 20), placeGroupReal(read, 30)));
}

/// A block reference read before the block it names (R12 blocks that
/// insert blocks given after them): the block is looked up after the load.
class PlaceInsertBlockResolver : public DxfLoadResolver {
 public:
  ZaDbObjectId reference;
  ZaString blockName;
  void resolve() override {
    ZaDbDatabase* db = reference.database();
    ZaDbObjectId block = db ? db->blockIdOf(blockName) : ZaDbObjectId();
    ZaSmartPtr<ZaDbBlockReference> insert = ZaDbBlockReference::cast(reference.openObject(ZaDb::kForWrite).get());
    if (insert && !block.isNull()) insert->setBlockTableRecord(block);
  }
};

}  // namespace zadxf_place

using namespace zadxf_place;

const char* zadbDxfTableName(const ZaDbObject* table) {
  for (const PlaceTableKind& kind : kPlaceTableKinds)
    if (table && kind.tableClass() && table->isA() == kind.tableClass()) return kind.name;
  return nullptr;
}

ZaDbObjectId ZaDbDxfLoader::placeRecord(const std::string& section, const ZaDbDxfStandIn& read, bool& listed) {
  listed = true;
  const std::string& name = read.recordName();
  if (section == L::kTables) {
    if (placeSame(name, R::kTable)) return m_tableFrame = loadTable(read);
    if (placeSame(name, R::kEndTable)) m_table = ZaDbObjectId();
    if (placeSame(name, R::kEndTable)) {
      // An ENDTAB with nothing of its own is written again by its table.
      ZaDbObjectId id = read.items().empty() ? ZaDbObjectId() : ownByTable(bindStandIn(read, false));
      m_tableFrame = ZaDbObjectId();
      return id;
    }
    if (m_table.isNull()) return ownByTable(bindStandIn(read, false));
    ZaDbObjectId id = ownByTable(loadTableRecord(read));
    if (placeSame(name, R::kTableLayer) && getDwgVer(nullptr) <= ZaDb::kDHL_1009) layerFromR12(read);
    return id;
  }
  if (section == L::kBlocks) {
    if (placeSame(name, L::kBlockBegin)) return beginBlock(read);
    if (placeSame(name, L::kBlockEnd)) {
      ZaDbObjectId end = bindStandIn(read, false);
      ownByBlock(end);
      endChain();
      m_block = ZaDbObjectId();
      return end;
    }
    return m_block.isNull() ? bindStandIn(read, false) : loadEntity(read, m_block, listed);
  }
  if (section == L::kEntities) return loadEntity(read, ZaDbObjectId(), listed);
  ZaDbObjectId id = loadRealRecord(read);
  if (id.isNull()) return bindStandIn(read, false);
  // The first dictionary of OBJECTS is the root of the named objects.
  ZaDbObjectId& root = ZaDbDatabaseImpl::getImpl(database())->dbIds().namedObjectsDict;
  if (section == L::kObjects && root.isNull() && ZaDbDictionary::cast(id.openObject().get())) root = id;
  return id;
}

ZaDbObjectId ZaDbDxfLoader::ownByTable(const ZaDbObjectId& id) {
  // Records before R13 (and those of tables kept as read) name no owner:
  // the TABLE they follow owns them.
  if (!id.isNull() && !m_tableFrame.isNull() && !id->owner() && id != m_tableFrame)
    id->setOwner(static_cast<ZaDbStub*>(m_tableFrame));
  return id;
}

ZaDbObjectId ZaDbDxfLoader::bindStandIn(const ZaDbDxfStandIn& read, bool entity) {
  if (!entity) {
    ZaSmartPtr<ZaDbDxfStandIn> copy(new ZaDbDxfStandIn, kZaRxObjAttach);
    static_cast<ZaDxfRecordData&>(*copy) = read;
    return bindRecord(copy.get(), read.fileHandle(), read.fileOwner());
  }
  ZaSmartPtr<ZaDbDxfEntityStandIn> copy(new ZaDbDxfEntityStandIn, kZaRxObjAttach);
  static_cast<ZaDxfRecordData&>(*copy) = read;
  ZaDbObjectId id = bindRecord(copy.get(), read.fileHandle(), read.fileOwner());
  // Its layer, so that a walk of the block finds one on every entity.
  ZaString layer(read.layerText().c_str());
  layer.trimRight();
  ZaDbObjectId layerId = placeLookUp(tableId(R::kTableLayer, false), layer);
  ZaSmartPtr<ZaDbEntity> opened = ZaDbEntity::cast(id.openObject(ZaDb::kForWrite).get());
  try {
    if (!layerId.isNull() && opened) opened->setLayer(layerId, false, true);
  } catch (const ZaError&) {
    // The stand-in keeps no layer; it draws nothing anyway.
  }
  return id;
}

// ----- tables -----

ZaDbObjectId ZaDbDxfLoader::tableId(const std::string& name, bool create, const ZaDbHandle& handle) {
  const PlaceTableKind* kind = placeTableKind(name);
  ZaDbDatabase* db = database();
  if (!kind || !db || !kind->tableClass()) return ZaDbObjectId();
  ZaDbObjectId& slot = ZaDbDatabaseImpl::getImpl(db)->dbIds().*(kind->slot);
  if (!slot.isNull() || !create) return slot;
  ZaSmartPtr<ZaDbObject> table = ZaDbObject::cast(kind->tableClass()->create().get());
  if (!table) throw ZaError(eNotThatKindOfClass);
  slot = bindRecord(table.get(), handle, ZaDbHandle());
  return slot;
}

ZaDbObjectId ZaDbDxfLoader::loadTable(const ZaDbDxfStandIn& read) {
  std::string name(placeGroupText(read, 2).isEmpty() ? "" : read.firstItem(2)->value);
  const PlaceTableKind* kind = placeTableKind(name);
  m_table = ZaDbObjectId();
  if (!kind || !kind->tableClass() || !kind->recordClass()) return bindStandIn(read, false);
  ZaDbObjectId existing = tableId(name, false);
  if (m_fileRecords.count(static_cast<ZaDbStub*>(existing))) {
    // A second TABLE of a kind: its records join the table read before.
    m_table = existing;
    return bindStandIn(read, false);
  }
  if (existing.isNull()) {
    ZaSmartPtr<ZaDbObject> table = ZaDbObject::cast(kind->tableClass()->create().get());
    if (!table) throw ZaError(eNotThatKindOfClass);
    existing = bindRecord(table.get(), read.fileHandle(), read.fileOwner());
    ZaDbDatabaseImpl::getImpl(database())->dbIds().*(kind->slot) = existing;
  } else {
    takeFileHandle(existing, read.fileHandle());
  }
  m_table = existing;
  m_fileRecords.insert(static_cast<ZaDbStub*>(existing));
  ZaSmartPtr<ZaDbObject> table = existing.openObject(ZaDb::kForWrite);
  m_loadingId = existing;
  // Before R13 a table has nothing of its own but its record count.
  bool own = getDwgVer(nullptr) > ZaDb::kDHL_1009;
  if (own && table && !readRealRecord(table.get(), read.items())) warnAt("Table its class could not read in full");
  m_loadingId = ZaDbObjectId();
  return existing;
}

void ZaDbDxfLoader::takeFileHandle(const ZaDbObjectId& id, const ZaDbHandle& handle) {
  ZaDbDatabase* db = database();
  if (handle.isNull() || id.isNull() || id.getHandle() == handle) return;
  freeMadeHandle(handle);
  ZaDbObjectId taken = db->getZaDbObjectId(handle);
  if ((!taken.isNull() && taken->getObject()) || std::uint64_t(handle) == ~std::uint64_t(0)) {
    warnAt("Duplicate handle; the record keeps the one it has");
    return;
  }
  db->getZaDbObjectId(handle, true);
  zadbSwapHandles(ZaDbDatabaseImpl::getImpl(db)->handleTree(), id.getHandle(), handle);
}

ZaDbObjectId ZaDbDxfLoader::loadTableRecord(const ZaDbDxfStandIn& read) {
  ZaRxClass* cls = realClassOf(read.recordName());
  const PlaceTableKind* kind = placeTableKind(read.recordName());
  bool r12Form = getDwgVer(nullptr) <= ZaDb::kDHL_1009 && kind && kind->readsR12;
  if (!cls || !(r12Form || placeHasOwnMarker(read, cls))) return bindStandIn(read, false);
  ZaDbObjectId id = mergeTableRecord(read, cls);
  if (!id.isNull()) return id;
  id = loadRealRecord(read);
  if (id.isNull()) return bindStandIn(read, false);
  addToTable(id, read.recordName());
  return id;
}

ZaDbObjectId ZaDbDxfLoader::mergeTableRecord(const ZaDbDxfStandIn& read, ZaRxClass* cls) {
  ZaDbObjectId existing = placeLookUp(m_table, placeGroupText(read, 2));
  if (existing.isNull() || m_fileRecords.count(static_cast<ZaDbStub*>(existing))) return ZaDbObjectId();
  ZaSmartPtr<ZaDbObject> record = existing.openObject(ZaDb::kForWrite);
  if (!record || record->isA() != cls) return ZaDbObjectId();
  takeFileHandle(existing, read.fileHandle());
  m_loadingId = existing;
  bool done = readRealRecord(record.get(), read.items());
  m_loadingId = ZaDbObjectId();
  if (!done) warnAt("Record its class could not read in full");
  m_fileRecords.insert(static_cast<ZaDbStub*>(existing));
  return existing;
}

// An R12 file's later record of a name gives its data to the earlier one
// and goes; in later files the later record is reported and left out of
// the table (a text style of a shape file the table holds already is such
// a record).
void ZaDbDxfLoader::settleRepeatedRecord(ZaDbSymbolTableRecord* record, const ZaDbObjectId& earlier) {
  if (getDwgVer(nullptr) <= ZaDb::kDHL_1009 && !earlier.isNull()) {
    ZaSmartPtr<ZaDbObject> kept = earlier.openObject(ZaDb::kForWrite);
    if (kept && kept->isA() == record->isA()) {
      kept->copyFrom(record);
      record->erase();
      return;
    }
  }
  ZaDbDatabase* db = database();
  const ZaString value = zadbHostMessage(db, 688, record->getName().c_str());
  const ZaString ignored = zadbHostMessage(db, 714);
  if (ZaAuditInfo* audit = getAuditInfo()) {
    audit->printError(record, value, zadbHostMessage(db, 563), ignored);
    audit->errorsFound(1);
    audit->errorsFixed(1);
    return;
  }
  warning(zaDbGetObjectName(record) + L": " + value + L" - " + ignored);
}

void ZaDbDxfLoader::addToTable(const ZaDbObjectId& id, const std::string& recordName) {
  m_fileRecords.insert(static_cast<ZaDbStub*>(id));
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(m_table.openObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbSymbolTableRecord> record = ZaDbSymbolTableRecord::cast(id.openObject(ZaDb::kForWrite).get());
  if (!table || !record) return;
  try {
    table->add(record.get());
  } catch (const ZaError_DuplicateRecordName& clash) {
    // Viewport configurations repeat "*Active"; the record stays the table's.
    record->setOwnerId(m_table);
    if (!placeSame(recordName, R::kTableViewport)) settleRepeatedRecord(record.get(), clash.getObjectId());
    return;
  } catch (const ZaError& e) {
    record->setOwnerId(m_table);
    // Text styles of shape files have no name.
    if (e.code() != eEmptyRecordName || !placeSame(recordName, R::kTableTextStyle))
      warnAt("Record its table refuses is kept outside it");
    return;
  }
  ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(database())->dbIds();
  if (m_table != ids.blockTable) return;
  if (record->getName().iCompare(ZaDbFileLiterals::kBlockModelSpace) == 0) ids.modelSpace = id;
  if (record->getName().iCompare(ZaDbFileLiterals::kBlockPaperSpace) == 0) ids.paperSpace = id;
}

// ----- blocks and spaces -----

ZaDbObjectId ZaDbDxfLoader::blockRecordNamed(const ZaString& name, bool create) {
  ZaDbObjectId table = tableId(R::kTableBlock, create);
  ZaDbObjectId found = placeLookUp(table, name);
  if (!found.isNull() || !create || name.isEmpty()) return found;
  ZaSmartPtr<ZaDbBlockTableRecord> record(new ZaDbBlockTableRecord, kZaRxObjAttach);
  ZaSmartPtr<ZaDbSymbolTable> opened = ZaDbSymbolTable::cast(table.openObject(ZaDb::kForWrite).get());
  try {
    record->setName(name);
    freeHandle(database());
    return opened ? opened->add(record.get()) : ZaDbObjectId();
  } catch (const ZaError&) {
    warnAt("Block name not usable; its entities stay outside any block");
    return ZaDbObjectId();
  }
}

ZaDbObjectId ZaDbDxfLoader::beginBlock(const ZaDbDxfStandIn& read) {
  endChain();
  m_block = ZaDbObjectId();
  ZaDbDatabase* db = database();
  ZaDbHandle owner = read.fileOwner();
  ZaDbObjectId byOwner = owner.isNull() ? ZaDbObjectId() : db->getZaDbObjectId(owner);
  if (!byOwner.isNull() && dynamic_cast<ZaDbBlockTableRecord*>(byOwner->getObject())) m_block = byOwner;
  ZaString name = placeGroupText(read, 2);
  if (m_block.isNull()) {
    name.trimRight();
    m_block = blockRecordNamed(name, true);
  }
  ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(db)->dbIds();
  if (ids.modelSpace.isNull() && name.iCompare(ZaDbFileLiterals::kBlockModelSpace) == 0) ids.modelSpace = m_block;
  if (ids.paperSpace.isNull() && name.iCompare(ZaDbFileLiterals::kBlockPaperSpace) == 0) ids.paperSpace = m_block;
  placeBlockOrigin(m_block, read);
  ZaDbObjectId begin = bindStandIn(read, false);
  ownByBlock(begin);
  return begin;
}

void ZaDbDxfLoader::ownByBlock(const ZaDbObjectId& frame) {
  // Records before R13 name no owner: the block they frame owns them.
  if (!frame.isNull() && !m_block.isNull() && !frame->owner()) frame->setOwner(static_cast<ZaDbStub*>(m_block));
}

ZaDbObjectId ZaDbDxfLoader::spaceOf(const ZaDbDxfStandIn& read) {
  ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(database())->dbIds();
  // Group 67 decides; without it an owner that is paper space does.
  const ZaDxfRawItem* space = read.firstItem(67);
  ZaDbHandle owner = read.fileOwner();
  bool paper = space ? std::atoi(space->value.c_str()) == 1
                     : !owner.isNull() && !ids.paperSpace.isNull() && ids.paperSpace.getHandle() == owner;
  ZaDbObjectId& slot = paper ? ids.paperSpace : ids.modelSpace;
  if (slot.isNull())
    slot = blockRecordNamed(paper ? ZaDbFileLiterals::kBlockPaperSpace : ZaDbFileLiterals::kBlockModelSpace, true);
  return slot;
}

// ----- layers named by entities and R12 layer records -----

ZaDbObjectId ZaDbDxfLoader::layerNamed(const ZaString& name) {
  ZaDbObjectId table = tableId(R::kTableLayer, false);
  ZaDbObjectId found = placeLookUp(table, name);
  if (!found.isNull() || !ZaDbLayerTableRecord::desc()) return found;
  // An entity on a layer that the file does not define gets one made, as
  // an R12 layer record does when its class cannot read it.
  table = tableId(R::kTableLayer, true);
  ZaSmartPtr<ZaDbSymbolTable> opened = ZaDbSymbolTable::cast(table.openObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbLayerTableRecord> layer(new ZaDbLayerTableRecord, kZaRxObjAttach);
  if (!opened) return ZaDbObjectId();
  try {
    layer->setName(name);
    layer->setLinetypeObjectId(placeLookUp(tableId(R::kTableLinetype, false), ZaDbFileLiterals::kLinetypeContinuous));
    freeHandle(database());
    return opened->add(layer.get());
  } catch (const ZaError&) {
    return ZaDbObjectId();
  }
}

void ZaDbDxfLoader::layerFromR12(const ZaDbDxfStandIn& read) {
  ZaString name = placeGroupText(read, 2);
  name.trimRight();
  ZaDbObjectId id = name.isEmpty() ? ZaDbObjectId() : layerNamed(name);
  ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::cast(id.openObject(ZaDb::kForWrite).get());
  if (!layer) return;
  // A layer's colour is 1 to 255, negative when the layer is off; other
  // values give the default, a layer that is on.
  const ZaDxfRawItem* color = read.firstItem(62);
  long index = color ? std::strtol(color->value.c_str(), nullptr, 10) : 0;
  const bool valid = std::labs(index) >= 1 && std::labs(index) <= 255;
  ZaCmColor value;
  value.setColorIndex(std::int16_t(valid ? std::labs(index) : 7));
  layer->setColor(value);
  layer->setIsOff(valid && index < 0);
  ZaDbObjectId linetype = placeLookUp(tableId(R::kTableLinetype, false), placeGroupText(read, 6));
  if (!linetype.isNull()) layer->setLinetypeObjectId(linetype);
}

// ----- entities -----

ZaDbObjectId ZaDbDxfLoader::loadEntity(const ZaDbDxfStandIn& read, const ZaDbObjectId& block, bool& listed) {
  const std::string& name = read.recordName();
  const ZaDbObjectId container = block.isNull() ? spaceOf(read) : block;
  ZaString layer(read.layerText().c_str());
  layer.trimRight();
  if (!layer.isEmpty()) layerNamed(layer);
  if (m_chainHead.isNull() || !placeIsChainRecord(name)) {
    endChain();
    // A block reference whose attributes would stay stand-ins stays one too.
    bool whole = !placeSame(name, R::kInsert) || !placeStartsChain(read) || readingClassOf(R::kAttribute);
    ZaDbObjectId id = whole ? loadRealRecord(read) : ZaDbObjectId();
    if (id.isNull()) id = bindStandIn(read, true);
    resolveBlockLater(read, id);
    m_chainHead = placeStartsChain(read) ? id : ZaDbObjectId();
    m_chainReal = !m_chainHead.isNull() && !zadbDxfRecordDataOf(static_cast<ZaDbObject*>(id->getObject()));
    appendToBlock(container, id);
    return id;
  }
  ZaDbObjectId head = m_chainHead, id;
  const bool ends = placeSame(name, R::kSequenceEnd);
  if (m_chainReal) id = ends ? loadSequenceEnd(read) : loadRealRecord(read);
  if (id.isNull()) id = bindStandIn(read, true);
  bool attached = attachToChain(head, id, name);
  if (ends) endChain();
  // A block reference writes its attributes and end itself; the other
  // heads (polylines, meshes) leave their vertices to the section's list.
  listed = !attached || !ZaDbBlockReference::cast(head.openObject().get());
  if (attached) return id;
  // Sub-records of a stand-in keep their places in the block, owned by
  // the record they follow.
  appendToBlock(container, id);
  id->setOwner(static_cast<ZaDbStub*>(head));
  return id;
}

ZaDbObjectId ZaDbDxfLoader::loadSequenceEnd(const ZaDbDxfStandIn& read) {
  ZaSmartPtr<ZaDbObject> end = ZaDbSequenceEnd::desc() ? ZaDbObject::cast(ZaDbSequenceEnd::desc()->create().get())
                                                         : ZaSmartPtr<ZaDbObject>();
  if (!end) return ZaDbObjectId();
  ZaDbObjectId id = bindRecord(end.get(), read.fileHandle(), ZaDbHandle());
  m_loadingId = id;
  bool done = readRealRecord(end.get(), read.items());
  m_loadingId = ZaDbObjectId();
  if (!done) warnAt("Record its class could not read in full");
  return id;
}

void ZaDbDxfLoader::resolveBlockLater(const ZaDbDxfStandIn& read, const ZaDbObjectId& id) {
  if (!placeSame(read.recordName(), R::kInsert)) return;
  ZaSmartPtr<ZaDbBlockReference> insert = ZaDbBlockReference::cast(id.openObject(ZaDb::kForRead).get());
  ZaString name = placeGroupText(read, 2);
  if (!insert || !insert->blockTableRecord().isNull() || name.isEmpty()) return;
  ZaSmartPtr<PlaceInsertBlockResolver> resolver = ZaRxObjectImpl<PlaceInsertBlockResolver>::createObject();
  resolver->reference = id;
  resolver->blockName = name;
  addResolver(resolver.get());
}

bool ZaDbDxfLoader::attachToChain(const ZaDbObjectId& headId, const ZaDbObjectId& id, const std::string& name) {
  if (!m_chainReal) return false;
  ZaSmartPtr<ZaDbObject> head = headId.openObject(ZaDb::kForWrite);
  ZaEntitySeqEndContainer* chain = placeChainOf(head.get());
  ZaSmartPtr<ZaDbEntity> entity = ZaDbEntity::cast(id.openObject(ZaDb::kForWrite).get());
  if (!chain || !entity || zadbDxfRecordDataOf(entity.get())) {
    warnAt("Record kept apart from the entity it follows");
    return false;
  }
  if (placeSame(name, R::kSequenceEnd)) {
    chain->seqEndId() = id;
    id->setOwner(static_cast<ZaDbStub*>(headId));
    return true;
  }
  try {
    chain->append(entity.get());
  } catch (const ZaError&) {
    warnAt("Record kept apart from the entity it follows");
    return false;
  }
  return true;
}

void ZaDbDxfLoader::endChain() {
  const ZaDbObjectId head = m_chainHead;
  m_chainHead = ZaDbObjectId();
  if (head.isNull() || !m_chainReal) return;
  ZaSmartPtr<ZaDbObject> object = head.openObject(ZaDb::kForWrite);
  if (ZaEntitySeqEndContainer* chain = placeChainOf(object.get())) chain->postProcessVertices();
}

void ZaDbDxfLoader::appendToBlock(const ZaDbObjectId& block, const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbBlockTableRecord> record = ZaDbBlockTableRecord::cast(block.openObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbEntity> entity = ZaDbEntity::cast(id.openObject(ZaDb::kForWrite).get());
  if (!record || !entity) return;
  try {
    record->appendZaDbEntity(entity.get());
  } catch (const ZaError&) {
    warnAt("Entity its block refuses is kept outside it");
  }
}

// ----- after the sections -----

void ZaDbDxfLoader::completeDatabase() {
  ZaDbDatabase* db = database();
  if (!db) return;
  ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(db)->dbIds();
  for (const PlaceTableKind& kind : kPlaceTableKinds) tableId(kind.name, true);
  auto ensure = [&](const ZaDbObjectId& table, ZaRxClass* cls, const wchar_t* name) {
    freeHandle(db);
    return placeEnsureRecord(table, cls, name);
  };
  ids.linetypeByBlock = ensure(ids.linetypeTable, ZaDbLinetypeTableRecord::desc(), ZaDbFileLiterals::kLinetypeByBlock);
  ids.linetypeByLayer = ensure(ids.linetypeTable, ZaDbLinetypeTableRecord::desc(), ZaDbFileLiterals::kLinetypeByLayer);
  ids.linetypeContinuous =
      ensure(ids.linetypeTable, ZaDbLinetypeTableRecord::desc(), ZaDbFileLiterals::kLinetypeContinuous);
  ensure(ids.layerTable, ZaDbLayerTableRecord::desc(), ZaDbFileLiterals::kLayerZero);
  ensure(ids.textStyleTable, ZaDbTextStyleTableRecord::desc(), ZaDbFileLiterals::kTextStyleStandard);
  ensure(ids.regAppTable, ZaDbRegAppTableRecord::desc(), ZaDbFileLiterals::kRegAppAcad);
  // Files before R13 may keep the table empty (their dimensions use the
  // header's variables); a record made here would be read back under
  // another handle when the file carries none.
  if (getDwgVer(nullptr) > ZaDb::kDHL_1009)
    ensure(ids.dimStyleTable, ZaDbDimStyleTableRecord::desc(), ZaDbFileLiterals::kDimStyleStandard);
  placeGiveLayersLinetypes(ids.layerTable, ids.linetypeContinuous);
  if (ids.modelSpace.isNull()) ids.modelSpace = blockRecordNamed(ZaDbFileLiterals::kBlockModelSpace, true);
  if (ids.paperSpace.isNull()) ids.paperSpace = blockRecordNamed(ZaDbFileLiterals::kBlockPaperSpace, true);
  resolveHeaderNames();
  auditRequiredObjects();
  // The viewport table has no dependent records.
  for (const ZaDbObjectId& table : {ids.blockTable, ids.linetypeTable, ids.layerTable, ids.textStyleTable, ids.viewTable,
                                    ids.ucsTable, ids.regAppTable, ids.dimStyleTable})
    placeLinkXrefDependents(db, table);
}

/// What a new drawing holds and the file did not give, made after the
/// header's names are resolved (the active viewport takes the header's
/// view): for a file of R12 or older the standard records and
/// dictionaries, reported when auditing; for a later file without an
/// OBJECTS section the named-objects dictionary and its standard
/// dictionaries.
void ZaDbDxfLoader::auditRequiredObjects() {
  ZaDbDatabase* db = database();
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  const bool old = getDwgVer(nullptr) <= ZaDb::kDHL_1009;
  if (!m_startsEmpty || (!old && !impl->dbIds().namedObjectsDict.isNull())) return;
  freeHandle(db);
  // The drawing gets them in any case: a report that would only list them
  // is not given the pass (without its fixes it would end at the missing
  // named-objects dictionary).
  ZaAuditInfo* audit = getAuditInfo();
  if (audit && !audit->fixErrors()) audit = nullptr;
  if (old)
    impl->auditDefaultObjects(db, audit, true);
  else
    impl->auditDefaultDictionaries(db, nullptr, true);
}

void ZaDbDxfLoader::resolveHeaderNames() {
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(database());
  ZaDbDatabaseIds& ids = impl->dbIds();
  auto text = [&](const char* var) {
    ZaString name(m_contents.headerText(var).c_str());
    name.trimRight();
    return name;
  };
  // A name no record has gives the first record of the table.
  auto named = [&](const ZaString& name, const ZaDbObjectId& table) {
    ZaDbObjectId id = placeLookUp(table, name);
    return id.isNull() ? placeFirstRecord(table) : id;
  };
  impl->setCLAYER(named(text(R::kCurrentLayerVar), ids.layerTable));
  impl->setCELTYPE(named(text(R::kCurrentLinetypeVar), ids.linetypeTable));
  // The text styles only when the file names one.
  ZaString style = text(R::kCurrentTextStyleVar), dimStyle = text(R::kDimTextStyleVar);
  if (!style.isEmpty()) impl->setTEXTSTYLE(named(style, ids.textStyleTable));
  if (!dimStyle.isEmpty()) impl->setDimtxsty(named(dimStyle, ids.textStyleTable));
  // The current dimension style only when the table has it; the header's
  // dimension variables keep their values.
  const ZaDbObjectId currentDimStyle = placeLookUp(ids.dimStyleTable, text(R::kCurrentDimStyleVar));
  if (!currentDimStyle.isNull())
    impl->setDIMSTYLE(currentDimStyle);
  else if (impl->getDIMSTYLE().isNull())
    impl->setDIMSTYLE(placeFirstRecord(ids.dimStyleTable));
  resolveDimensionNames();
  resolveUcsAndStyleNames();
  ensureActiveViewport();
}

void ZaDbDxfLoader::resolveDimensionNames() {
  ZaDbDatabase* db = database();
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  auto text = [&](const char* var) {
    ZaString name(m_contents.headerText(var).c_str());
    name.trimRight();
    return name;
  };
  using ArrowSetter = void (ZaDimensionInfo::*)(const ZaDbObjectId&);
  const ArrowSetter arrows[] = {&ZaDimensionInfo::setDimblk, &ZaDimensionInfo::setDimblk1,
                                &ZaDimensionInfo::setDimblk2, &ZaDimensionInfo::setDimldrblk};
  for (std::size_t i = 0; i < std::size(arrows); ++i) {
    const ZaString name = text(R::kDimArrowVars[i]);
    if (!name.isEmpty() && name != ZaString(L".")) (impl->*arrows[i])(ZaDmUtil::getArrowId(name, db));
  }
  const ArrowSetter linetypes[] = {&ZaDimensionInfo::setDimltype, &ZaDimensionInfo::setDimltex1,
                                   &ZaDimensionInfo::setDimltex2};
  const ZaDbObjectId table = ZaDbDatabaseImpl::getImpl(db)->dbIds().linetypeTable;
  for (std::size_t i = 0; i < std::size(linetypes); ++i) {
    const ZaDbObjectId id = placeLookUp(table, text(R::kDimLinetypeVars[i]));
    if (!id.isNull()) (impl->*linetypes[i])(id);
  }
}
