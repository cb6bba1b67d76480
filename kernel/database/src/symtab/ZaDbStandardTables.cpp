// The symbol tables and standard records of a new drawing, at the handles
// a new drawing gives them.
#include "symtab/ZaDbStandardTables.h"

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/entity/ZaDbBlockBegin.h"
#include "database/entity/ZaDbBlockEnd.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbLayouts.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "runtime/rx/ZaError.h"

namespace zadb_stdtab {
// The next object added takes the seed as its handle. After the text style table at 0x3 the seed
// is 0x4, so skipping to 0x5 for the linetype table leaves 0x4 unused.
void skipTo(ZaDbDatabaseImpl* impl, std::uint64_t handle) { impl->raiseHandleSeed(ZaDbHandle(handle)); }

template <class Table>
ZaDbObjectId addTable(ZaDbDatabase* db, ZaDbDatabaseImpl* impl, std::uint64_t handle) {
  skipTo(impl, handle);
  // The pointer adopts the reference from new and drops it on return; the table lives on in the
  // database.
  ZaSmartPtr<Table> table(new Table, kZaRxObjAttach);
  return db->addZaDbObject(table.get());
}

// The tables a drawing can do without, while their class is registered.
template <class Table>
ZaDbObjectId addTableIfRegistered(ZaDbDatabase* db, ZaDbDatabaseImpl* impl, std::uint64_t handle) {
  // desc() is null while the class is not registered. The handle then stays unused, because the
  // next skipTo goes past it, and the later tables keep theirs.
  return Table::desc() ? addTable<Table>(db, impl, handle) : ZaDbObjectId();
}

// Adds `record` under `name` to the table of `tableId`.
ZaDbObjectId addRecord(const ZaDbObjectId& tableId, ZaDbSymbolTableRecord* record, const wchar_t* name) {
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(tableId.safeOpenObject(ZaDb::kForWrite).get());
  // Reached when the id leads to an object that is no symbol table.
  if (!table) throw ZaError(eMissingSymbolTable);
  // Unlike the function of this name in the required-tables pass, this one takes no ownership: the
  // caller holds the record in its own smart pointer.
  record->setName(name);
  return table->add(record);
}

template <class Record>
ZaDbObjectId addNamed(const ZaDbObjectId& tableId, const wchar_t* name) {
  ZaSmartPtr<Record> record(new Record, kZaRxObjAttach);
  return addRecord(tableId, record.get(), name);
}

ZaDbObjectId addLinetype(const ZaDbObjectId& tableId, const wchar_t* name, const wchar_t* comments) {
  ZaSmartPtr<ZaDbLinetypeTableRecord> linetype(new ZaDbLinetypeTableRecord, kZaRxObjAttach);
  linetype->setComments(comments);
  return addRecord(tableId, linetype.get(), name);
}
}  // namespace zadb_stdtab

// Run first, then zaDbMakeStandardRecords, then zaDbMakeStandardBlocks: each later step reads ids
// that an earlier one stored in dbIds. The handles rise from call to call, so a new table belongs
// at its numeric place.
void zaDbMakeStandardTables(ZaDbDatabase* db, ZaDbDatabaseImpl* impl) {
  using namespace zadb_stdtab;
  ZaDbDatabaseIds& ids = impl->dbIds();
  ids.blockTable = addTable<ZaDbBlockTable>(db, impl, 0x1);
  ids.layerTable = addTable<ZaDbLayerTable>(db, impl, 0x2);
  ids.textStyleTable = addTable<ZaDbTextStyleTable>(db, impl, 0x3);
  ids.linetypeTable = addTable<ZaDbLinetypeTable>(db, impl, 0x5);
  ids.viewTable = addTableIfRegistered<ZaDbViewTable>(db, impl, 0x6);
  ids.ucsTable = addTableIfRegistered<ZaDbUCSTable>(db, impl, 0x7);
  ids.viewportTable = addTable<ZaDbViewportTable>(db, impl, 0x8);
  ids.regAppTable = addTable<ZaDbRegAppTable>(db, impl, 0x9);
  // Hosts that register no dimension styles get no table of them.
  if (ZaDbDimStyleTable::desc() && ZaDbDimStyleTableRecord::desc())
    ids.dimStyleTable = addTable<ZaDbDimStyleTable>(db, impl, 0xA);
  // The dimension style table takes 0xA.
  ids.vxTable = addTableIfRegistered<ZaDbVXTable>(db, impl, 0xB);
  // Leaves the seed at the same value whether or not the optional tables were made.
  skipTo(impl, 0xC);
}

void zaDbMakeStandardRecords(ZaDbDatabaseImpl* impl) {
  using namespace zadb_stdtab;
  ZaDbDatabaseIds& ids = impl->dbIds();
  // The three records that follow take 0x10, 0x11 and 0x12 simply by their order, so an object
  // added between them would shift the rest.
  skipTo(impl, 0x10);
  const ZaDbObjectId layerZero = addNamed<ZaDbLayerTableRecord>(ids.layerTable, ZaDbFileLiterals::kLayerZero);
  ZaSmartPtr<ZaDbTextStyleTableRecord> style(new ZaDbTextStyleTableRecord, kZaRxObjAttach);
  style->setFileName(L"txt");
  const ZaDbObjectId standard = addRecord(ids.textStyleTable, style.get(), ZaDbFileLiterals::kTextStyleStandard);
  // The style is in its table by now, and the code below needs only its id.
  style.release();
  addNamed<ZaDbRegAppTableRecord>(ids.regAppTable, ZaDbFileLiterals::kRegAppAcad);
  // Skips 0x13, then the linetypes take 0x14, 0x15 and 0x16 in the order of the calls.
  skipTo(impl, 0x14);
  ids.linetypeByBlock = addLinetype(ids.linetypeTable, ZaDbFileLiterals::kLinetypeByBlock, L"");
  ids.linetypeByLayer = addLinetype(ids.linetypeTable, ZaDbFileLiterals::kLinetypeByLayer, L"");
  ids.linetypeContinuous = addLinetype(ids.linetypeTable, ZaDbFileLiterals::kLinetypeContinuous, L"Solid line");
  // Layer "0" had to be added before the linetypes to get its lower handle, so its linetype can be
  // set only now.
  ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::cast(layerZero.safeOpenObject(ZaDb::kForWrite).get());
  layer->setLinetypeObjectId(ids.linetypeContinuous);
  auto styles = ZaDbDictionaryWithDefault::cast(ids.plotStyleNameDict.openObject(ZaDb::kForRead).get());
  // Without a plot style dictionary that has a default, the layer keeps the plot style it was made
  // with.
  if (styles) layer->layerImpl()->m_plotStyleId = styles->defaultId();
  impl->setCLAYER(layerZero);
  impl->setTEXTSTYLE(standard);
  impl->setCELTYPE(ids.linetypeByLayer);
}

namespace zadb_stdtab {
// The marker joins the database before its layer is set; with a null layer it keeps the one it was
// made with.
ZaDbObjectId addMarker(ZaDbDatabase* db, ZaDbEntity* marker, const ZaDbObjectId& block, const ZaDbObjectId& layer) {
  const ZaDbObjectId id = db->addZaDbObject(marker, block);
  if (!layer.isNull()) marker->setLayer(layer, false, true);
  return id;
}

/// The begin and end markers of a space block of a new drawing, on layer
/// "0" and right after the block's own handle, while their classes are
/// registered; a drawing being read takes those of its file.
void addSpaceMarkers(ZaDbDatabase* db, const ZaDbObjectId& blockId, bool loading) {
  if (loading || !ZaDbBlockBegin::desc() || !ZaDbBlockEnd::desc()) return;
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(blockId.safeOpenObject(ZaDb::kForWrite).get());
  // Found only if zaDbMakeStandardRecords has already run.
  const ZaDbObjectId layer = db->layerIdOf(ZaDbFileLiterals::kLayerZero);
  ZaDbBlockTableRecordImpl* impl = block->blockImpl();
  // The begin marker goes first and takes the handle after the block: 0x1C, then 0x1D for the end
  // marker, when the block is 0x1B.
  impl->m_blockBeginId = addMarker(db, ZaDbBlockBegin::createObject().get(), blockId, layer);
  impl->m_blockEndId = addMarker(db, ZaDbBlockEnd::createObject().get(), blockId, layer);
}

/// A paper-space block, its markers and its layout "Layout<n>" (the layout
/// only while the class is registered).
ZaDbObjectId addPaperSpace(ZaDbDatabase* db, const ZaDbObjectId& blockTable, const wchar_t* name, int n,
                           bool loading) {
  const ZaDbObjectId block = addNamed<ZaDbBlockTableRecord>(blockTable, name);
  // Must come before the layout, or the layout would take the handles meant for the markers.
  addSpaceMarkers(db, block, loading);
  if (ZaDbLayout::desc()) createPaperLayout(db, block, n);
  return block;
}
}  // namespace zadb_stdtab

void zaDbMakeStandardBlocks(ZaDbDatabase* db, ZaDbDatabaseImpl* impl, ZaDb::MeasurementValue measurement) {
  using namespace zadb_stdtab;
  ZaDbDatabaseIds& ids = impl->dbIds();
  const bool loading = impl->isDatabaseLoading();
  skipTo(impl, 0x1B);
  // Paper space is made before model space because its handle is the lower one; makeRecordFirst
  // below then sets the order in the table.
  ids.paperSpace = addPaperSpace(db, ids.blockTable, ZaDbFileLiterals::kBlockPaperSpace, 1, loading);
  skipTo(impl, 0x1F);
  ids.modelSpace = addNamed<ZaDbBlockTableRecord>(ids.blockTable, ZaDbFileLiterals::kBlockModelSpace);
  // The table lists model space first, as drawings read from files do.
  if (ZaSmartPtr<ZaDbSymbolTable> blocks = ZaDbSymbolTable::cast(ids.blockTable.safeOpenObject(ZaDb::kForWrite).get()))
    blocks->tableImpl()->makeRecordFirst(ids.modelSpace);
  addSpaceMarkers(db, ids.modelSpace, loading);
  if (ZaDbLayout::desc()) createModelLayout(db, ids.modelSpace);
  // The second paper block is a plain block that saves frame with block
  // markers: made while their classes are registered.
  if (!loading && ZaDbBlockBegin::desc() && ZaDbBlockEnd::desc()) {
    skipTo(impl, 0x23);
    // The id is dropped here, as dbIds keeps only the first paper space and model space.
    addPaperSpace(db, ids.blockTable, ZaDbFileLiterals::kBlockSecondPaperSpace, 2, loading);
  }
  // The id is null where zaDbMakeStandardTables made no dimension style table, and there is then
  // nothing left to do.
  if (ids.dimStyleTable.isNull()) return;
  skipTo(impl, 0x27);
  ZaSmartPtr<ZaDbDimStyleTableRecord> dimStyle(new ZaDbDimStyleTableRecord, kZaRxObjAttach);
  dimStyle->setDimensionInfo(*impl);
  // Set after setDimensionInfo, so the style ends with the drawing's TEXTSTYLE whatever text style
  // the header values brought.
  dimStyle->dimStyleImpl()->m_vars.setDimtxsty(impl->getTEXTSTYLE());
  // A database being loaded gets "Standard" whatever measurement says.
  const bool metric = !loading && measurement == ZaDb::kMetric;
  impl->setDIMSTYLE(addRecord(ids.dimStyleTable, dimStyle.get(),
                              metric ? ZaDbFileLiterals::kDimStyleIso25 : ZaDbFileLiterals::kDimStyleStandard));
}

ZaResult zaDbRepairLayerZero(ZaDbDatabase* db, ZaDbDatabaseImpl* impl) {
  // A layer "0" that exists is left alone, even if it is not first in its table.
  if (!db->layerIdOf(ZaDbFileLiterals::kLayerZero).isNull()) return eOk;
  const ZaDbObjectId id =
      zadb_stdtab::addNamed<ZaDbLayerTableRecord>(impl->dbIds().layerTable, ZaDbFileLiterals::kLayerZero);
  ZaSmartPtr<ZaDbSymbolTable> table =
      ZaDbSymbolTable::cast(impl->dbIds().layerTable.safeOpenObject(ZaDb::kForWrite).get());
  // Layer "0" is added first and moved afterwards, since makeRecordFirst works on the id of a
  // record in the table.
  table->tableImpl()->makeRecordFirst(id);
  return eMissingSymbolTableRec;
}

// Reads MEASUREMENT once, so it must be set before the call. The viewport table must exist, or
// addRecord throws. No check is made for a viewport that is already there.
ZaDbObjectId zaDbMakeActiveViewport(ZaDbDatabaseImpl* impl) {
  ZaSmartPtr<ZaDbViewportTableRecord> active(new ZaDbViewportTableRecord, kZaRxObjAttach);
  active->vportImpl()->setDefaultVar(impl->getMEASUREMENT() == ZaDb::kMetric);
  return zadb_stdtab::addRecord(impl->dbIds().viewportTable, active.get(), ZaDbFileLiterals::kViewportActive);
}
