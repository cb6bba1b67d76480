#include "dwgio/dxf/ZaDbDxfWriter.h"
#include "database/filing/ZaDbMTLoading.h"

#include <optional>

#include <strings.h>

#include <algorithm>
#include <map>
#include <utility>

#include "database/entity/ZaDbBlockBegin.h"
#include "database/entity/ZaDbBlockEnd.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/filing/ZaDbDwgClassMap.h"
#include "database/filing/ZaDbDwgVersion.h"
#include "dwgio/dwg/ZaDbDxfBlockNames.h"
#include "dwgio/dwg/ZaDbDwgStandIn.h"
#include "dwgio/datastorage/ZaDbDxfDataStorage.h"
#include "dwgio/dxf/ZaDbDxfEvents.h"
#include "dwgio/dxf/ZaDbDxfHeaderWriter.h"
#include "dwgio/dxf/ZaDbDxfClasses.h"
#include "dwgio/dxf/ZaDbDxfStandIn.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/root/ZaDbStub.h"
#include "database/root/ZaHandleTree.h"
#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "database/object/ZaDbObject.h"
#include "database/object/ZaDbObjectImpl.h"
#include "dwgio/dxf/ZaDbResBufFiler.h"
#include "database/object/ZaResBuf.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"

ZA_CONS_DEFINE_MEMBERS(ZaDbDxfWriter, ZaDbFilerControllerImpl)

namespace L = ZaDbFileLiterals::Dxf;
namespace R = ZaDbFileLiterals::DxfReal;

void ZaDbDxfWriter::setFiler(ZaDbCommonDxfFilerImpl* filer) {
  if (m_filer.get()) m_filer->setController(nullptr);
  m_filer = filer;
  if (filer) filer->setController(this);
}

namespace zadxf_writer {

/// The block-begin and block-end records of each block record, found by
/// their owners.
struct WriterBlockFrames {
  std::map<const void*, std::pair<ZaDbObjectId, ZaDbObjectId>> byBlock;
  /// The names (upper case) of the block-begin records kept, whatever
  /// owner they name.
  std::set<std::string> keptNames;
};

/// The records of the stand-ins and outside records of TABLES: the TABLE
/// records kept as read by name, and what each TABLE owns beside its
/// table's own records (in handle order), with its ENDTAB.
struct WriterTableFrames {
  std::map<std::string, ZaDbObjectId> standInTables;
  std::map<const void*, std::vector<ZaDbObjectId>> owned;
  std::map<const void*, ZaDbObjectId> ends;
};

struct WriterFrames {
  WriterBlockFrames blocks;
  WriterTableFrames tables;
};

std::string writerUpper(const std::string& text) {
  ZaString upper(text.c_str());
  upper.trimRight();
  upper.makeUpper();
  return std::string((const char*)upper);
}

void writerNoteFrame(WriterFrames& frames, ZaDbStub* stub, const ZaDxfRecordData& record) {
  const std::string& name = record.recordName();
  if (name == R::kTable && !stub->owner()) {
    const ZaDxfRawItem* table = record.firstItem(2);
    if (table && !frames.tables.standInTables.count(table->value)) frames.tables.standInTables[table->value] = stub;
    return;
  }
  if (!stub->owner()) return;
  if (name == R::kEndTable) {
    frames.tables.ends.emplace(stub->owner(), ZaDbObjectId(stub));
    return;
  }
  auto& pair = frames.blocks.byBlock[stub->owner()];
  const ZaDxfRawItem* blockName = name == L::kBlockBegin ? record.firstItem(2) : nullptr;
  if (blockName) frames.blocks.keptNames.insert(writerUpper(blockName->value));
  if (name == L::kBlockBegin && pair.first.isNull()) pair.first = ZaDbObjectId(stub);
  if (name == L::kBlockEnd && pair.second.isNull()) pair.second = ZaDbObjectId(stub);
}

WriterFrames writerFramesOf(ZaDbDatabase* db) {
  WriterFrames frames;
  for (ZaHandleTreeIterator it(ZaDbDatabaseImpl::getImpl(db)->handleTree()); !it.done(); it.step()) {
    ZaDbStub* stub = it.getCurrentObjectId();
    const ZaDbObject* object = zadbResidentObject(stub);
    if (!object || ZaDbObjectId(stub).isErased()) continue;
    const ZaDxfRecordData* record = zadbDxfRecordDataOf(object);
    if (record) writerNoteFrame(frames, stub, *record);
    if (!stub->owner() || (record && record->recordName() == R::kEndTable)) continue;
    if (record || dynamic_cast<const ZaDbSymbolTableRecord*>(object)) frames.tables.owned[stub->owner()].push_back(ZaDbObjectId(stub));
  }
  return frames;
}

/// The tables of TABLES in file order, with the least version that has
/// each.
struct WriterTableSlot {
  const char* name;
  ZaDb::DwgVersion from;
  ZaDbObjectId (ZaDbDatabase::*id)() const;
};

const WriterTableSlot kWriterTables[] = {
    {R::kTableViewport, ZaDb::kDHL_1005, &ZaDbDatabase::getViewportTableId},
    {R::kTableLinetype, ZaDb::kDHL_MC0_0, &ZaDbDatabase::getLinetypeTableId},
    {R::kTableLayer, ZaDb::kDHL_MC0_0, &ZaDbDatabase::getLayerTableId},
    {R::kTableTextStyle, ZaDb::kDHL_MC0_0, &ZaDbDatabase::getTextStyleTableId},
    {R::kTableView, ZaDb::kDHL_MC0_0, &ZaDbDatabase::getViewTableId},
    {R::kTableUcs, ZaDb::kDHL_1005, &ZaDbDatabase::getUCSTableId},
    {R::kTableRegApp, ZaDb::kDHL_1007, &ZaDbDatabase::getRegAppTableId},
    {ZaDbFileLiterals::Dxf::kDimStyle, ZaDb::kDHL_1007, &ZaDbDatabase::getDimStyleTableId},
    {R::kTableBlock, ZaDb::kDHL_1010, &ZaDbDatabase::getBlockTableId},
};

bool writerIsSpace(ZaDbDatabase* db, const ZaDbObjectId& id) {
  return id == db->modelSpaceId() || id == db->paperSpaceId();
}

/// A record of a table: of a symbol-table record class, or kept as read
/// under the table's record name. The class is asked of the resident
/// object without taking a reference (the record is closed here).
bool writerIsTableRecord(const ZaDbObjectId& id, const char* recordName, bool asReadOnly) {
  const ZaDbObject* object = zadbResidentObject(id);
  const ZaDxfRecordData* record = zadbDxfRecordDataOf(object);
  if (record) return record->recordName() == recordName;
  return !asReadOnly && object && object->isKindOf(ZaDbSymbolTableRecord::desc());
}

/// A table record's name: group 2 of a record kept as read, else its own,
/// in upper case.
ZaString writerRecordName(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> object = id.openObject(ZaDb::kForRead);
  ZaString name;
  if (const ZaDxfRecordData* record = zadbDxfRecordDataOf(object.get())) {
    if (const ZaDxfRawItem* item = record->firstItem(2)) name = ZaString(item->value.c_str());
  } else if (const ZaDbSymbolTableRecord* symbol = ZaDbSymbolTableRecord::cast(object.get())) {
    name = symbol->getName();
  }
  name.makeUpper();
  return name;
}

/// A table's own record not written: one a record kept as read stands for,
/// or the ByBlock and ByLayer linetypes, which R12 files do not list. The
/// class is asked of the resident object without taking a reference: the
/// record is closed here, and dropping a reference to a closed record
/// would run its close again.
bool writerLeavesOut(const ZaDbObjectId& id, ZaDb::DwgVersion version, const std::set<ZaString>* asReadNames) {
  const ZaDbObject* object = zadbResidentObject(id);
  if (asReadNames && (zadbDxfRecordDataOf(object) || asReadNames->count(writerRecordName(id)))) return true;
  if (version > ZaDb::kDHL_1009 || !object || !object->isKindOf(ZaDbLinetypeTableRecord::desc())) return false;
  const ZaString name = writerRecordName(id);
  return name == ZaString(ZaDbFileLiterals::kLinetypeByBlockUpper) ||
         name == ZaString(ZaDbFileLiterals::kLinetypeByLayer).makeUpper();
}

/// The record count of an R12 TABLE: the records the file lists (ByBlock
/// and ByLayer linetypes are not listed).
std::int16_t writerR12Count(const ZaDbSymbolTable& table, ZaDb::DwgVersion version) {
  std::int16_t count = 0;
  for (ZaSmartPtr<ZaDbSymbolTableIterator> it = table.newIterator(); !it->done(); it->step())
    if (!writerLeavesOut(it->getRecordId(), version, nullptr)) ++count;
  return count;
}

/// Sections kept as read that the version written has: the preview from
/// R2000 on, the data storage from R2013 on, any other always.
bool writerKeepsSection(const std::string& name, ZaDb::DwgVersion version) {
  if (name == L::kThumbnailSection) return version > ZaDb::kDHL_1500;
  if (name == L::kDataStorageSection) return version > ZaDb::kDHL_2700a;
  return true;
}

/// An entity kept as read from a file after R12, which an R12 file cannot
/// hold as it stands.
bool writerIsNewerStandIn(const ZaDbObject& object, ZaDb::DwgVersion version) {
  if (version > ZaDb::kDHL_1009 || !ZaDbDxfEntityStandIn::cast(&object)) return false;
  ZaDbDatabase* db = object.database();
  return db && db->originalFileVersion() > ZaDb::kDHL_1009;
}

/// An entity of a class that has a record in R12 files.
bool writerHasR12Record(const ZaDbEntity& entity) {
  const std::uint16_t type = zaDbDwgClassMap()->dwgType(ZaDbSystemInternals::getImpl(&entity)->saveAsClass(entity.isA()));
  return type >= 1 && type <= 37;
}

std::string writerHandleText(const ZaDbObjectId& id) {
  return std::string((const char*)ZaString(id.getHandle().ascii()));
}

ZaDb::SaveType writerSaveType(ZaDbCommonDxfFilerImpl* filer) {
  return dynamic_cast<ZaDbBinaryDxfFilerImpl*>(filer) ? ZaDb::kDxb : ZaDb::kDxf;
}

/// The block record's own begin and end entities (a drawing read from DWG
/// or made in memory).
std::pair<ZaDbObjectId, ZaDbObjectId> writerOwnFrame(const ZaDbObjectId& block) {
  ZaSmartPtr<ZaDbBlockTableRecord> record = ZaDbBlockTableRecord::cast(block.openObject(ZaDb::kForRead).get());
  if (!record) return {};
  return {record->blockBeginId(), record->blockEndId()};
}

ZaDbObjectId writerAddOnLayerZero(ZaDbDatabase* db, ZaDbEntity* entity, const ZaDbObjectId& block) {
  ZaDbObjectId id = db->addZaDbObject(entity, block);
  ZaDbObjectId layer = db->layerIdOf(ZaString(ZaDbFileLiterals::kLayerZero));
  if (!layer.isNull()) entity->setLayer(layer, false, true);
  return id;
}

/// Gives a block record that lacks them its begin and end entities, owned
/// by it and with handles of the drawing, so that the file can frame the
/// block.
void writerAddFrame(ZaDbDatabase* db, const ZaDbObjectId& block) {
  // Without the frame classes (a library not loaded) the block stays
  // unframed, as it was read.
  if (!ZaDbBlockBegin::desc() || !ZaDbBlockEnd::desc()) return;
  ZaSmartPtr<ZaDbBlockTableRecord> record = ZaDbBlockTableRecord::cast(block.openObject(ZaDb::kForRead).get());
  if (!record || (!record->blockBeginId().isNull() && !record->blockEndId().isNull())) return;
  record = ZaDbBlockTableRecord::cast(block.openObject(ZaDb::kForWrite).get());
  ZaDbBlockTableRecordImpl* impl = record->blockImpl();
  if (impl->m_blockBeginId.isNull()) impl->m_blockBeginId = writerAddOnLayerZero(db, ZaDbBlockBegin::createObject().get(), block);
  if (impl->m_blockEndId.isNull()) impl->m_blockEndId = writerAddOnLayerZero(db, ZaDbBlockEnd::createObject().get(), block);
}

/// Groups of the common entity data that an R12 block frame may carry.
bool writerIsEntityCommon(int code) {
  return code == 6 || code == 8 || code == 48 || code == 60 || code == 62 || code == 67 || code == 370;
}

/// A block frame read from an R12 file in the form of later files: handle,
/// owner, the entity's common data and the frame's own data under their
/// subclass markers; a BLOCK names its block (groups 2 and 3) as the block
/// record is named, and gives an empty external-reference path when the
/// file had none.
ZaDxfRawItems writerLaterFrame(const ZaDxfRecordData& record, const ZaDbObjectId& frame, const ZaDbObjectId& block,
                               const ZaString& name) {
  const bool begin = record.recordName() == L::kBlockBegin;
  const std::string blockName((const char*)name);
  ZaDxfRawItems items{{5, writerHandleText(frame)},
                      {330, writerHandleText(block)},
                      {100, std::string((const char*)ZaString(ZaDbFileLiterals::kEntityClassName))}};
  for (const ZaDxfRawItem& item : record.items())
    if (writerIsEntityCommon(item.code)) items.push_back(item);
  if (!record.firstItem(8)) items.push_back({8, std::string((const char*)ZaString(ZaDbFileLiterals::kLayerZero))});
  const wchar_t* marker = begin ? ZaDbFileLiterals::kBlockBeginClassName : ZaDbFileLiterals::kBlockEndClassName;
  items.push_back({100, std::string((const char*)ZaString(marker))});
  for (const ZaDxfRawItem& item : record.items()) {
    if (item.code == 5 || writerIsEntityCommon(item.code)) continue;
    const bool named = begin && (item.code == 2 || item.code == 3) && !blockName.empty();
    items.push_back(named ? ZaDxfRawItem{item.code, blockName} : item);
  }
  if (begin && !record.firstItem(3)) items.push_back({3, blockName});
  if (begin && !record.firstItem(1)) items.push_back({1, std::string()});
  return items;
}

/// Replacements of replacements are followed this deep (a helix becomes a
/// spline, which an R12 file holds as the pieces it explodes into).
constexpr int kWriterReplaceDepth = 3;

}  // namespace zadxf_writer

using namespace zadxf_writer;

void ZaDbDxfWriter::writeSectionStart(const std::string& name) {
  m_filer->wrRawItem({0, L::kSection});
  m_filer->wrRawItem({2, name});
  m_written.push_back({name, nullptr, {}});
}

void ZaDbDxfWriter::writeSectionEnd() { m_filer->wrRawItem({0, L::kEndSection}); }

bool ZaDbDxfWriter::writeOnce(const ZaDbObjectId& id) {
  if (id.isNull()) return false;
  if (!m_done.insert(static_cast<const ZaDbStub*>(id)).second) {
    cappedWarning(ZaString(L"Duplicate ownership of reference ") + id.getHandle().ascii());
    return false;
  }
  ZaSmartPtr<ZaDbObject> object = id.openObject(ZaDb::kForRead);
  if (!object.get()) return false;
  std::int64_t start = m_filer->tell();
  m_pieceWritten = false;
  if (writeReplaced(*object, *object, 0)) {
    m_written.back().records.push_back(id);
    return true;
  }
  if (!writerIsNewerStandIn(*object, m_filer->dwgVersion())) zadbDxfOutRecord(*object, m_filer.get());
  if (m_filer->tell() == start) {
    // Entities of classes the version has no record for are left out; the
    // save says so rather than lose them unseen.
    const ZaDxfRecordData* record = zadbDxfRecordDataOf(object.get());
    const auto* dwgRecord = dynamic_cast<const ZaDbDwgStandIn*>(object.get());
    ZaString name = record      ? ZaString(record->recordName().c_str())
                    : dwgRecord ? dwgRecord->className()
                                : ZaString(object->isA()->dxfName());
    cappedWarning(ZaString(L"Entity left out: no record in the version written for ") + name + L" " +
                id.getHandle().ascii());
    return false;
  }
  m_written.back().records.push_back(id);
  return true;
}

bool ZaDbDxfWriter::writeR12FrameLater(const ZaDbObjectId& frame, const ZaDbObjectId& block) {
  ZaSmartPtr<ZaDbObject> object = frame.openObject(ZaDb::kForRead);
  const ZaDxfRecordData* record = zadbDxfRecordDataOf(object.get());
  if (!record || record->itemsVersion() > ZaDb::kDHL_1009 || m_filer->dwgVersion() <= ZaDb::kDHL_1009 ||
      m_done.count(static_cast<const ZaDbStub*>(frame)))
    return false;
  ZaSmartPtr<ZaDbBlockTableRecord> owner = ZaDbBlockTableRecord::cast(block.openObject(ZaDb::kForRead).get());
  m_done.insert(static_cast<const ZaDbStub*>(frame));
  m_filer->wrRawItem({0, record->recordName()});
  for (const ZaDxfRawItem& item : writerLaterFrame(*record, frame, block, owner ? owner->getName() : ZaString()))
    m_filer->wrRawItem(item);
  m_written.back().records.push_back(frame);
  return true;
}

void ZaDbDxfWriter::writeBlockEnd(const ZaDbObjectId& frame, const ZaDbObjectId& block) {
  if (!writeR12FrameLater(frame, block)) writeOnce(frame);
}

void ZaDbDxfWriter::writeBlockBegin(const ZaDbObjectId& frame, const ZaDbObjectId& block) {
  if (writeR12FrameLater(frame, block)) return;
  ZaSmartPtr<ZaDbObject> object = frame.openObject(ZaDb::kForRead);
  const ZaDxfRecordData* record = zadbDxfRecordDataOf(object.get());
  const ZaDxfRawItem* kept = record && record->recordName() == L::kBlockBegin ? record->firstItem(2) : nullptr;
  ZaSmartPtr<ZaDbBlockTableRecord> owner = ZaDbBlockTableRecord::cast(block.openObject(ZaDb::kForRead).get());
  const ZaString name = owner ? owner->getName() : ZaString();
  if (!kept || name.isEmpty() || ZaString(kept->value.c_str()) == name || m_done.count(static_cast<const ZaDbStub*>(frame))) {
    writeOnce(frame);
    return;
  }
  m_done.insert(static_cast<const ZaDbStub*>(frame));
  record->write(m_filer.get(), frame.getHandle(), &name);
  m_written.back().records.push_back(frame);
}

bool ZaDbDxfWriter::writeUnframedR12Block(const ZaDbObjectId& block) {
  ZaSmartPtr<ZaDbBlockTableRecord> record = ZaDbBlockTableRecord::cast(block.openObject(ZaDb::kForRead).get());
  if (!record || m_filer->dwgVersion() > ZaDb::kDHL_1009) return false;
  const ZaDbBlockTableRecordImpl* impl = record->blockImpl();
  const bool xref = impl->testFlag(ZaDbBlockTableRecordImpl::kXref);
  // Overlaid, resolved and referenced belong to external references only.
  constexpr std::uint8_t xrefBits = 0x08 | 0x20 | 0x40;
  const std::int16_t flags = std::int16_t(impl->m_flags & (xref ? 0x7F : 0x7F & ~xrefBits));
  const ZaString name = record->getName();
  const ZaString layer(ZaDbFileLiterals::kLayerZero);
  m_filer->wrRawItem({0, L::kBlockBegin});
  m_filer->wrString(8, layer);
  m_filer->wrString(2, name);
  m_filer->wrInt16(70, flags);
  m_filer->wrPoint3d(10, impl->m_origin);
  m_filer->wrString(3, name);
  if (xref) m_filer->wrString(1, impl->m_xrefPath);
  writeBlockEntities(block);
  m_filer->wrRawItem({0, L::kBlockEnd});
  m_filer->wrString(8, layer);
  return true;
}

bool ZaDbDxfWriter::writeReplaced(ZaDbObject& object, const ZaDbObject& original, int depth) {
  const ZaDbEntity* entity = ZaDbEntity::cast(&object);
  if (!entity || zadbDxfRecordDataOf(&object) || depth >= kWriterReplaceDepth) return false;
  const ZaDb::DwgVersion version = m_filer->dwgVersion();
  ZaDbObjectId replaceId;
  bool exchangeXData = true;
  ZaSmartPtr<ZaDbObject> replacement = object.decomposeForSave(writerSaveType(m_filer.get()), version, replaceId, exchangeXData);
  if (replacement.isNull() && !replaceId.isNull()) replacement = replaceId.openObject(ZaDb::kForRead);
  if (!replacement.isNull()) {
    writePiece(*replacement, original, depth + 1);
    return true;
  }
  if (version > ZaDb::kDHL_1009 || writerHasR12Record(*entity)) return false;
  ZaArray<ZaRxObjectPtr> pieces;
  if (entity->explode(pieces) != eOk || pieces.isEmpty()) return false;
  for (unsigned i = 0; i < pieces.length(); ++i)
    if (ZaDbObject* piece = ZaDbObject::cast(pieces[i].get())) writePiece(*piece, original, depth + 1);
  return true;
}

void ZaDbDxfWriter::writeLoose(const ZaDbObject& piece, const ZaDbObject& original, bool first) {
  // A record made for the save has no id of its own: the first takes the
  // original's handle, and each stands in the original's space.
  ZaDxfRawItems common;
  const bool r12 = m_filer->dwgVersion() <= ZaDb::kDHL_1009;
  if (first && m_filer->dwgVersion() > ZaDb::kDHL_1004) common.push_back({5, writerHandleText(original.objectId())});
  ZaDbDatabase* db = original.database();
  if (r12 && db && original.ownerId() == db->paperSpaceId()) common.push_back({67, "1"});
  if (!r12) common.push_back({330, writerHandleText(original.ownerId())});
  m_filer->setAfterRecordName(std::move(common));
  // Made for this save and changed only here: it writes as an object
  // that nothing has open.
  ZaDbSystemInternals::getImpl(&piece)->setFlag(ZaDbObjectImpl::kModifiedItself, false);
  zadbDxfOutRecord(piece, m_filer.get());
  m_filer->setAfterRecordName({});
}

void ZaDbDxfWriter::writePiece(ZaDbObject& piece, const ZaDbObject& original, int depth) {
  if (writeReplaced(piece, original, depth)) return;
  if (piece.isDBRO()) {
    writeOnce(piece.objectId());
    return;
  }
  writeLoose(piece, original, !m_pieceWritten);
  m_pieceWritten = true;
  auto* chain = dynamic_cast<ZaEntitySeqEndContainer*>(ZaDbSystemInternals::getImpl(&piece));
  ZaDbEntity* head = ZaDbEntity::cast(&piece);
  if (!chain || !head || ZaDbBlockReference::cast(&piece)) return;
  for (ZaSmartPtr<ZaDbObjectIterator> it = chain->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbEntity> sub = it->entity(ZaDb::kForWrite);
    if (sub.isNull()) continue;
    sub->setPropertiesFrom(head, false);
    writeLoose(*sub, original, false);
  }
  ZaSmartPtr<ZaDbSequenceEnd> end = ZaDbSequenceEnd::createObject();
  end->setPropertiesFrom(head, false);
  writeLoose(*end, original, false);
}

void ZaDbDxfWriter::writeChainOf(const ZaDbObject& head) {
  auto* chain = dynamic_cast<ZaEntitySeqEndContainer*>(ZaDbSystemInternals::getImpl(&head));
  if (!chain || ZaDbBlockReference::cast(&head)) return;
  for (ZaSmartPtr<ZaDbObjectIterator> it = chain->newIterator(); !it->done(); it->step()) writeOnce(it->objectId());
  writeOnce(chain->getSeqEndId());
}

void ZaDbDxfWriter::writeBlockEntities(const ZaDbObjectId& block) {
  ZaSmartPtr<ZaDbBlockTableRecord> record = ZaDbBlockTableRecord::cast(block.openObject(ZaDb::kForRead).get());
  if (!record) return;
  for (ZaSmartPtr<ZaDbObjectIterator> it = record->newIterator(); !it->done(); it->step()) {
    if (!writeOnce(it->objectId())) continue;
    ZaSmartPtr<ZaDbObject> head = it->objectId().openObject(ZaDb::kForRead);
    if (head.get()) writeChainOf(*head);
  }
}

void ZaDbDxfWriter::writeTable(const ZaDbObjectId& frame, const char* recordName, const WriterTableFrames& frames) {
  if (!writeOnce(frame)) return;
  const void* key = static_cast<const ZaDbStub*>(frame);
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(frame.openObject(ZaDb::kForRead).get());
  auto owned = frames.owned.find(key);
  // Records before R13 are kept as read; the table's records are made from
  // them, and are not written beside them.
  bool asRead = owned != frames.owned.end() && database()->originalFileVersion() <= ZaDb::kDHL_1009 &&
                std::any_of(owned->second.begin(), owned->second.end(),
                            [](const ZaDbObjectId& id) { return zadbDxfRecordDataOf(zadbResidentObject(id)); });
  std::set<ZaString> asReadNames;
  if (owned != frames.owned.end())
    for (const ZaDbObjectId& id : owned->second)
      if (asRead && !m_done.count(static_cast<const ZaDbStub*>(id)) && writerIsTableRecord(id, recordName, asRead) &&
          writeOnce(id))
        asReadNames.insert(writerRecordName(id));
  // Records kept as read first; the table's own records that none of them
  // names (those the read added) after them.
  const ZaDb::DwgVersion version = m_filer->dwgVersion();
  for (auto it = table ? table->newIterator() : ZaSmartPtr<ZaDbSymbolTableIterator>(); it && !it->done(); it->step())
    if (!writerLeavesOut(it->getRecordId(), version, asRead ? &asReadNames : nullptr)) writeOnce(it->getRecordId());
  if (owned != frames.owned.end() && !asRead)
    for (const ZaDbObjectId& id : owned->second)
      if (!m_done.count(static_cast<const ZaDbStub*>(id)) && writerIsTableRecord(id, recordName, asRead) &&
          !writerLeavesOut(id, version, nullptr))
        writeOnce(id);
  auto end = frames.ends.find(key);
  if (end == frames.ends.end() || !writeOnce(end->second)) m_filer->wrRawItem({0, R::kEndTable});
}

void ZaDbDxfWriter::writeTables(const ZaDbDxfContents& layout) {
  ZaDbDatabase* db = database();
  writeSectionStart(L::kTables);
  WriterTableFrames frames = writerFramesOf(db).tables;
  ZaDb::DwgVersion version = m_filer->dwgVersion();
  for (const WriterTableSlot& slot : kWriterTables) {
    if (version < slot.from) continue;
    ZaDbObjectId frame = slot.id ? (db->*slot.id)() : ZaDbObjectId();
    auto standIn = frames.standInTables.find(slot.name);
    if (frame.isNull() && standIn != frames.standInTables.end()) frame = standIn->second;
    if (!frame.isNull()) writeTable(frame, slot.name, frames);
  }
  writeUnreached(layout, L::kTables);
  writeSectionEnd();
}

void ZaDbDxfWriter::writeHeader(const ZaDbDxfContents& layout) {
  writeSectionStart(L::kHeader);
  zadbDxfWriteHeaderVars(database(), m_filer.get(), &layout);
  writeSectionEnd();
}

void ZaDbDxfWriter::writeClasses() {
  writeSectionStart(L::kClasses);
  zadbDxfWriteClasses(database(), m_filer.get());
  writeSectionEnd();
}

void ZaDbDxfWriter::writeKeptSection(const ZaDbDxfContents::Section& section) {
  writeSectionStart(section.name);
  m_written.back().items = &section.items;
  for (const ZaDxfRawItem& item : section.items) m_filer->wrRawItem(item);
  writeSectionEnd();
}

void ZaDbDxfWriter::writeThumbnail(const ZaThumbnailImage& image) {
  // Files hold a bitmap; a preview that has only PNG data keeps it rather
  // than lose it.
  const std::vector<std::uint8_t>& bytes = image.hasBmp() ? image.bmp : image.png;
  if (bytes.empty()) return;
  writeSectionStart(L::kThumbnailSection);
  m_filer->wrInt32(90, std::int32_t(bytes.size()));
  m_filer->wrBinaryChunk(310, bytes.data(), std::uint32_t(bytes.size()));
  writeSectionEnd();
}

void ZaDbDxfWriter::addBlockFrames(const ZaDbDxfContents& layout) {
  ZaDbDatabase* db = database();
  WriterBlockFrames frames = writerFramesOf(db).blocks;
  // The spaces of a drawing read from DXF keep the file's layout: a file
  // without their BLOCK records is written again without them, except
  // into a later version than R12, whose files frame every block.
  const bool toLater = db->originalFileVersion() <= ZaDb::kDHL_1009 && m_filer->dwgVersion() > ZaDb::kDHL_1009;
  const bool readFromDxf = !layout.sections.empty() && !toLater;
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getBlockTableId().openObject(ZaDb::kForRead).get());
  for (auto it = table ? table->newIterator() : ZaSmartPtr<ZaDbSymbolTableIterator>(); it && !it->done(); it->step()) {
    if (readFromDxf && writerIsSpace(db, it->getRecordId())) continue;
    auto kept = frames.byBlock.find(static_cast<const ZaDbStub*>(it->getRecordId()));
    if (kept != frames.byBlock.end() && !kept->second.first.isNull()) continue;
    // A record kept as read that names the block (under another owner)
    // frames it already.
    if (!frames.keptNames.count(std::string((const char*)ZaString(writerRecordName(it->getRecordId())))))
      writerAddFrame(db, it->getRecordId());
  }
}

void ZaDbDxfWriter::writeBlocks(const ZaDbDxfContents& layout) {
  ZaDbDatabase* db = database();
  writeSectionStart(L::kBlocks);
  WriterBlockFrames frames = writerFramesOf(db).blocks;
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getBlockTableId().openObject(ZaDb::kForRead).get());
  bool early = m_filer->dwgVersion() <= ZaDb::kDHL_1006;
  for (auto it = table ? table->newIterator() : ZaSmartPtr<ZaDbSymbolTableIterator>(); it && !it->done(); it->step()) {
    ZaDbObjectId block = it->getRecordId();
    auto kept = frames.byBlock.find(static_cast<const ZaDbStub*>(block));
    std::pair<ZaDbObjectId, ZaDbObjectId> frame =
        kept != frames.byBlock.end() && !kept->second.first.isNull() ? kept->second : writerOwnFrame(block);
    if (early && writerIsSpace(db, block)) continue;
    // Without frame records (their classes not loaded) an R12 file still
    // gets every block other than the spaces and those a kept record
    // frames: the blocks a save's conversion makes are named by the
    // references that take the place of what it broke up.
    if (frame.first.isNull()) {
      if (!writerIsSpace(db, block) && !frames.keptNames.count(std::string((const char*)writerRecordName(block))))
        writeUnframedR12Block(block);
      continue;
    }
    writeBlockBegin(frame.first, block);
    if (!writerIsSpace(db, block)) writeBlockEntities(block);
    writeBlockEnd(frame.second, block);
  }
  writeUnreached(layout, L::kBlocks);
  writeSectionEnd();
}

void ZaDbDxfWriter::writeEntities(const ZaDbDxfContents& layout) {
  ZaDbDatabase* db = database();
  writeSectionStart(L::kEntities);
  writeBlockEntities(db->modelSpaceId());
  if (m_filer->dwgVersion() > ZaDb::kDHL_1006) writeBlockEntities(db->paperSpaceId());
  writeUnreached(layout, L::kEntities);
  writeSectionEnd();
}

void ZaDbDxfWriter::writeObjects(const ZaDbDxfContents& layout) {
  writeSectionStart(L::kObjects);
  for (std::size_t i = 0; i < m_pending.size(); ++i) {
    ZaDbObjectId id = m_pending[i];
    ZaSmartPtr<ZaDbObject> object = id.openObject(ZaDb::kForRead);
    // Entities that objects own (a group's, a dictionary's) are written in
    // their blocks; another object named a second time is warned about.
    if (object.get() && !ZaDbEntity::cast(object.get())) writeOnce(id);
  }
  writeUnreached(layout, L::kObjects);
  writeSectionEnd();
}

void ZaDbDxfWriter::writeUnreached(const ZaDbDxfContents& layout, const char* name) {
  // Records the walk does not reach (outside any block, not owned from the
  // named-objects dictionary) are kept, after the rest.
  for (const ZaDbDxfContents::Section& section : layout.sections)
    if (section.name == name)
      for (const ZaDbObjectId& id : section.records)
        if (!id.isNull() && !m_done.count(static_cast<const ZaDbStub*>(id)) && !id.isErased()) writeOnce(id);
}

void ZaDbDxfWriter::writeDatabase(const ZaDbDxfContents& layout) {
  ZaDbDatabase* db = database();
  if (!m_filer.get() || !stream() || !db) throw ZaError(eNotApplicable);
  std::optional<ZaDbDxfOutEvent> events;
  if (m_firesEvents) events.emplace(db);
  writeSections(layout);
  if (events) events->finalize();
}

void ZaDbDxfWriter::writeSections(const ZaDbDxfContents& layout) {
  ZaDbDatabase* db = database();
  clearOwnershipCheckFlags(db);
  m_pending.assign(1, db->getNamedObjectsDictionaryId());
  m_written.clear();
  m_done.clear();
  zadbDxfNumberAnonymousBlocks(db);
  addBlockFrames(layout);
  // Texts of R2004 and older files are bytes of the code page the header names.
  if (db->dwgCodePage() != CP_UNDEFINED) m_filer->setDrawingCodePage(db->dwgCodePage());
  writeHeader(layout);
  ZaDb::DwgVersion version = m_filer->dwgVersion();
  if (version > ZaDb::kDHL_1009) writeClasses();
  writeTables(layout);
  writeBlocks(layout);
  writeEntities(layout);
  if (version > ZaDb::kDHL_1011) writeObjects(layout);
  // A preview the save was given takes the place of the one read.
  const ZaThumbnailImage* given = previewImage();
  bool previewWritten = false;
  for (const ZaDbDxfContents::Section& section : layout.sections) {
    if (!section.keptRaw || section.name == L::kClasses || !writerKeepsSection(section.name, version)) continue;
    if (section.name == L::kDataStorageSection && layout.dataStorageRead) continue;
    if (section.name == L::kThumbnailSection) {
      writeThumbnail(given ? *given : layout.thumbnail);
      previewWritten = true;
    } else {
      writeKeptSection(section);
    }
  }
  if (given && !previewWritten) writeThumbnail(*given);
  if (writerKeepsSection(L::kDataStorageSection, version)) zadbDxfWriteDataStorage(db, layout.dataStorage, m_filer.get());
  m_filer->wrRawItem({0, L::kEndOfFile});
}

void zadbDxfOutRecord(const ZaDbObject& object, ZaDbDxfFiler* filer) {
  if (zadbDxfOutR12TableRecord(object, filer) || zadbDxfOutR12BlockBegin(object, filer)) return;
  const char* table = zadbDxfTableName(&object);
  if (!table) {
    object.dxfOut(filer);
    return;
  }
  filer->wrString(0, ZaString(ZaDbFileLiterals::DxfReal::kTable));
  filer->wrString(2, ZaString(table));
  if (filer->dwgVersion() < 17) {
    filer->wrInt16(70, writerR12Count(static_cast<const ZaDbSymbolTable&>(object), filer->dwgVersion()));
    return;
  }
  object.dxfOutFields(filer);
  ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(&object);
  if (!impl->hasXData(filer->dwgVersion(), filer->filerType())) return;
  filer->writeXDataStart();
  impl->dxfOutXData(filer);
}

// ----- Symbol-table records of the program in R12 files: the groups R12
// has for their table, from the items their class writes. -----

namespace zadxf_r12records {

namespace R = ZaDbFileLiterals::DxfReal;

/// The groups of an R12 record of each table whose records R12 writes
/// from their class.
struct R12RecordGroups {
  const char* recordName;
  std::initializer_list<int> codes;
};

const R12RecordGroups kR12RecordGroups[] = {
    {R::kTableLinetype, {2, 70, 3, 72, 73, 40, 49}},
    {R::kTableLayer, {2, 70, 62, 6}},
    {R::kTableTextStyle, {2, 70, 40, 41, 50, 71, 42, 3, 4}},
    {R::kTableRegApp, {2, 70}},
};

const R12RecordGroups* r12GroupsOf(const ZaDbObject& object) {
  const ZaDbSymbolTableRecord* record = ZaDbSymbolTableRecord::cast(&object);
  if (!record || zadbDxfRecordDataOf(&object)) return nullptr;
  const ZaString name(object.isA()->dxfName());
  for (const R12RecordGroups& groups : kR12RecordGroups)
    if (name == ZaString(groups.recordName)) return &groups;
  return nullptr;
}

/// The items the record's class writes, in their text form.
ZaDxfRawItems r12ItemsOf(const ZaDbObject& object) {
  ZaSmartPtr<ZaBagFiler> bag = ZaRxObjectImpl<ZaBagFiler>::createObject();
  bag->init(object.database(), ZaDb::kDHL_1009, ZaSmartPtr<ZaResBuf>());
  object.dxfOutFields(bag.get());
  ZaSmartPtr<ZaBagFiler> reader = ZaRxObjectImpl<ZaBagFiler>::createObject();
  reader->init(object.database(), ZaDb::kDHL_1009, bag->getResBuf());
  ZaDxfRawItems items;
  for (reader->nextItem(); reader->getCurrentResBuf().get(); reader->nextItem()) reader->rdRawItems(items);
  return items;
}

}  // namespace zadxf_r12records

bool zadbDxfOutR12TableRecord(const ZaDbObject& object, ZaDbDxfFiler* filer) {
  using namespace zadxf_r12records;
  auto* out = dynamic_cast<ZaDbCommonDxfFilerImpl*>(filer);
  const R12RecordGroups* groups = out && filer->dwgVersion() <= ZaDb::kDHL_1009 ? r12GroupsOf(object) : nullptr;
  if (!groups) return false;
  out->wrRawItem({0, groups->recordName});
  for (const ZaDxfRawItem& item : r12ItemsOf(object))
    if (std::find(groups->codes.begin(), groups->codes.end(), item.code) != groups->codes.end()) out->wrRawItem(item);
  return true;
}

bool zadbDxfOutR12BlockBegin(const ZaDbObject& object, ZaDbDxfFiler* filer) {
  using namespace zadxf_r12records;
  auto* out = dynamic_cast<ZaDbCommonDxfFilerImpl*>(filer);
  if (!out || filer->dwgVersion() > ZaDb::kDHL_1009 || !ZaDbBlockBegin::cast(&object) || zadbDxfRecordDataOf(&object))
    return false;
  // The entity groups of R12, then the block's header groups.
  static constexpr int kBlockCodes[] = {2, 70, 10, 20, 30, 3, 1};
  out->wrRawItem({0, ZaDbFileLiterals::Dxf::kBlockBegin});
  object.dxfOutFields_R12(filer);
  for (const ZaDxfRawItem& item : r12ItemsOf(object))
    if (std::find(std::begin(kBlockCodes), std::end(kBlockCodes), item.code) != std::end(kBlockCodes)) out->wrRawItem(item);
  return true;
}
