/*
 * Writes a database as DXF through the attached filer, one section after another. The contents
 * passed as `layout` supply the header variables, the sections repeated item by item and the
 * record lists, while blocks, entities and objects are found by walking the database itself. The
 * sections share m_done, which keeps an object from being written twice, and m_pending, the queue
 * that the objects section works through. m_written logs each section with the ids written in it.
 * writeDatabase resets this state and fixes the order of the sections.
 */
#include "ZaDbDxfWriter.h"

#include <map>
#include <utility>

#include "ZaDbBlockReference.h"
#include "ZaDbBlockTableRecord.h"
#include "ZaDbDatabase.h"
#include "ZaDbDatabaseImpl.h"
#include "ZaDbDxfHeaderVars.h"
#include "ZaDbDxfStandIn.h"
#include "ZaDbEntityContainer.h"
#include "ZaDbStub.h"
#include "ZaHandleTree.h"
#include "ZaDbDxfLoader.h"
#include "ZaDbObject.h"
#include "ZaDbObjectImpl.h"
#include "ZaDbSymbolTable.h"
#include "ZaDbFileLiterals.h"
#include "ZaError.h"

ZA_CONS_DEFINE_MEMBERS(ZaDbDxfWriter, ZaDbFilerControllerImpl)

namespace L = ZaDbFileLiterals::Dxf;

void ZaDbDxfWriter::setFiler(ZaDbCommonDxfFilerImpl* filer) {
  // The old filer is detached first, so that it does not go on pointing to this writer.
  if (m_filer.get()) m_filer->setController(nullptr);
  m_filer = filer;
  if (filer) filer->setController(this);
}

namespace zadxf_writer {

/// The block-begin and block-end records of each block record, found by
/// their owners.
struct WriterBlockFrames {
  // The key is the owner's stub; the pair holds the begin record first and the end record second,
  // either of which may be null.
  std::map<const void*, std::pair<ZaDbObjectId, ZaDbObjectId>> byBlock;
};

WriterBlockFrames writerFramesOf(ZaDbDatabase* db) {
  WriterBlockFrames frames;
  for (ZaHandleTreeIterator it(ZaDbDatabaseImpl::getImpl(db)->handleTree()); !it.done(); it.step()) {
    ZaDbStub* stub = it.getCurrentObjectId();
    const ZaDxfRecordData* record =
        stub && stub->owner() ? zadbDxfRecordDataOf(static_cast<const ZaDbObject*>(stub->getObject())) : nullptr;
    if (!record) continue;
    // When an owner has several records of one kind, the first one in the handle tree is kept.
    auto& pair = frames.byBlock[stub->owner()];
    if (record->recordName() == L::kBlockBegin && pair.first.isNull()) pair.first = ZaDbObjectId(stub);
    if (record->recordName() == L::kBlockEnd && pair.second.isNull()) pair.second = ZaDbObjectId(stub);
  }
  return frames;
}

bool writerIsSpace(ZaDbDatabase* db, const ZaDbObjectId& id) {
  return id == db->modelSpaceId() || id == db->paperSpaceId();
}

}  // namespace zadxf_writer

using namespace zadxf_writer;

void ZaDbDxfWriter::writeSectionStart(const std::string& name) {
  m_filer->wrRawItem({0, L::kSection});
  m_filer->wrRawItem({2, name});
  // Opens the log entry that writeOnce appends to through m_written.back(), so a section has to be
  // started before any record is written.
  m_written.push_back({name, nullptr, {}});
}

void ZaDbDxfWriter::writeSectionEnd() { m_filer->wrRawItem({0, L::kEndSection}); }

// Writes one object and tells whether it did. The id goes into m_done before the object is opened,
// so an id that fails to open is also used up. A second request for the same id only gives a
// warning, and callers that expect repeats have to test m_done themselves, as writeUnreached does.
bool ZaDbDxfWriter::writeOnce(const ZaDbObjectId& id) {
  if (id.isNull()) return false;
  if (!m_done.insert(static_cast<const ZaDbStub*>(id)).second) {
    warning(ZaString(L"Duplicate ownership of reference ") + id.getHandle().ascii());
    return false;
  }
  ZaSmartPtr<ZaDbObject> object = id.openObject(ZaDb::kForRead);
  if (!object.get()) return false;
  zadbDxfOutRecord(*object, m_filer.get());
  m_written.back().records.push_back(id);
  return true;
}

// Writes the sub-entities that follow a complex entity and then their sequence end. An object that
// is no such container, or is a block reference, adds nothing here.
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
    // An entity that was not written now is passed over together with its chain, so sub-entities
    // are not written without their head.
    if (!writeOnce(it->objectId())) continue;
    ZaSmartPtr<ZaDbObject> head = it->objectId().openObject(ZaDb::kForRead);
    if (head.get()) writeChainOf(*head);
  }
}

void ZaDbDxfWriter::writeHeader(const ZaDbDxfContents& layout) {
  writeSectionStart(L::kHeader);
  for (const ZaDbDxfContents::HeaderVar& var : layout.header) {
    m_filer->wrRawItem({9, var.name});
    // The name item comes first in either case. A true result means the value has been dealt with,
    // and the kept items are written only otherwise.
    if (zadbDxfWriteChangedHeaderVar(database(), var.name, var.items, m_filer.get())) continue;
    for (const ZaDxfRawItem& item : var.items) m_filer->wrRawItem(item);
  }
  writeSectionEnd();
}

void ZaDbDxfWriter::writeKeptSection(const ZaDbDxfContents::Section& section) {
  writeSectionStart(section.name);
  // The log entry points into `layout`, which must therefore outlive any use of m_written.
  m_written.back().items = &section.items;
  for (const ZaDxfRawItem& item : section.items) m_filer->wrRawItem(item);
  writeSectionEnd();
}

void ZaDbDxfWriter::writeListedSection(const ZaDbDxfContents::Section& section) {
  writeSectionStart(section.name);
  for (const ZaDbObjectId& id : section.records) writeOnce(id);
  writeSectionEnd();
}

void ZaDbDxfWriter::writeBlocks(const ZaDbDxfContents& layout) {
  ZaDbDatabase* db = database();
  writeSectionStart(L::kBlocks);
  WriterBlockFrames frames = writerFramesOf(db);
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getBlockTableId().openObject(ZaDb::kForRead).get());
  // Up to kDHL_1006 the loop below leaves out the model and paper space blocks.
  bool early = m_filer->dwgVersion() <= ZaDb::kDHL_1006;
  // If the block table cannot be opened the iterator is null and the loop does not run.
  for (auto it = table ? table->newIterator() : ZaSmartPtr<ZaDbSymbolTableIterator>(); it && !it->done(); it->step()) {
    ZaDbObjectId block = it->getRecordId();
    auto frame = frames.byBlock.find(static_cast<const ZaDbStub*>(block));
    // A block without a begin record is skipped whole, its entities included.
    if (frame == frames.byBlock.end() || frame->second.first.isNull() || (early && writerIsSpace(db, block))) continue;
    writeOnce(frame->second.first);
    // The two space blocks get only their begin and end records here. Their entities belong to
    // writeEntities, which would find them already in m_done and warn about each one if they were
    // written now.
    if (!writerIsSpace(db, block)) writeBlockEntities(block);
    writeOnce(frame->second.second);
  }
  // This has to come after the loop, because it picks the listed records that are not in m_done
  // yet.
  writeUnreached(layout, L::kBlocks);
  writeSectionEnd();
}

void ZaDbDxfWriter::writeEntities(const ZaDbDxfContents& layout) {
  ZaDbDatabase* db = database();
  writeSectionStart(L::kEntities);
  writeBlockEntities(db->modelSpaceId());
  // Paper space entities are walked only in versions after kDHL_1006.
  if (m_filer->dwgVersion() > ZaDb::kDHL_1006) writeBlockEntities(db->paperSpaceId());
  writeUnreached(layout, L::kEntities);
  writeSectionEnd();
}

void ZaDbDxfWriter::writeObjects(const ZaDbDxfContents& layout) {
  writeSectionStart(L::kObjects);
  // The size is read again on each pass and the id is copied, so the loop also reaches ids
  // appended while a record is being written.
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
  // The filer, the stream and the database all have to be set before this call.
  if (!m_filer.get() || !stream() || !db) throw ZaError(eNotApplicable);
  // Marks left by an earlier save would make addReference skip objects that this save has yet to
  // reach.
  clearOwnershipCheckFlags(db);
  // The walk of the objects section starts from the named-objects dictionary alone.
  m_pending.assign(1, db->getNamedObjectsDictionaryId());
  m_written.clear();
  m_done.clear();
  writeHeader(layout);
  ZaDb::DwgVersion version = m_filer->dwgVersion();
  // Classes come right after the header and only for versions after kDHL_1009.
  for (const ZaDbDxfContents::Section& section : layout.sections)
    if (section.name == L::kClasses && version > ZaDb::kDHL_1009) writeKeptSection(section);
  for (const ZaDbDxfContents::Section& section : layout.sections)
    if (section.name == L::kTables) writeListedSection(section);
  writeBlocks(layout);
  writeEntities(layout);
  if (version > ZaDb::kDHL_1011) writeObjects(layout);
  // The other sections kept raw go last. Classes are excluded because they were either written
  // above or do not belong to this version.
  for (const ZaDbDxfContents::Section& section : layout.sections)
    if (section.keptRaw && section.name != L::kClasses) writeKeptSection(section);
  m_filer->wrRawItem({0, L::kEndOfFile});
}

// Writes one record. Anything but a symbol table writes itself through dxfOut; for a table the
// record start is written here.
void zadbDxfOutRecord(const ZaDbObject& object, ZaDbDxfFiler* filer) {
  const char* table = zadbDxfTableName(&object);
  if (!table) {
    object.dxfOut(filer);
    return;
  }
  filer->wrString(0, ZaString(ZaDbFileLiterals::DxfReal::kTable));
  filer->wrString(2, ZaString(table));
  // Below 17 the table record ends with its number of entries, and neither fields nor extended
  // data follow.
  if (filer->dwgVersion() < 17) {
    filer->wrInt16(70, std::int16_t(static_cast<const ZaDbSymbolTable&>(object).tableImpl()->size()));
    return;
  }
  object.dxfOutFields(filer);
  ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(&object);
  // Since dxfOut is not used for tables, their extended data is added here, after the fields, and
  // the start marker is written only when there is some.
  if (!impl->hasXData(filer->dwgVersion(), filer->filerType())) return;
  filer->writeXDataStart();
  impl->dxfOutXData(filer);
}
