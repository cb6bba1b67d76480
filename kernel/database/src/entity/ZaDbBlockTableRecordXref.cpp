// The block record's external-reference state (the attached drawing, the
// marks behind its status, the nested references) and the queries over its
// list of block references.
#include <algorithm>
#include <deque>

#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "runtime/rx/ZaError.h"

namespace zadb_blkxref {
using Impl = ZaDbBlockTableRecordImpl;

ZaSmartPtr<ZaDbBlockTableRecord> openBlock(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> object;
  // Null stands for a null id and for a failed open, so callers need one test.
  if (id.isNull() || id.openObject(object, ZaDb::kForRead) != eOk) return ZaSmartPtr<ZaDbBlockTableRecord>();
  return ZaDbBlockTableRecord::cast(object.get());
}

/// Appends the live references of `block` and queues the blocks that hold
/// them.
void collectOf(const ZaDbBlockTableRecord* block, std::vector<ZaDbObjectId>& out, std::deque<ZaDbObjectId>& work,
               std::vector<ZaDbObjectId>& seen) {
  for (const ZaDbObjectId& ref : block->blockImpl()->m_references) {
    // Erased references stay in the list of the block, so its readers have to filter them out.
    if (ref.isErased()) continue;
    out.push_back(ref);
    ZaSmartPtr<ZaDbObject> object;
    // The id has been reported by now; an object that doesn't open or isn't a block reference
    // merely leads no further up.
    if (ref.openObject(object, ZaDb::kForRead) != eOk || !ZaDbBlockReference::cast(object.get())) continue;
    const ZaDbObjectId owner = object->ownerId();
    // A block holding several references is queued once, which also ends the walk when blocks
    // refer to each other in a circle.
    if (std::find(seen.begin(), seen.end(), owner) != seen.end()) continue;
    seen.push_back(owner);
    work.push_back(owner);
  }
}
}  // namespace zadb_blkxref

// The order of the tests decides when several marks are set: an unloaded reference gives 2 even if
// it is still marked resolved, and a missing file is asked about after both.
int ZaDbBlockTableRecord::xrefStatus() const {
  assertReadEnabled();
  const ZaDbBlockTableRecordImpl* impl = blockImpl();
  if (!impl->isXRef()) return 0;
  if (impl->isXrefUnloaded()) return 2;
  if (impl->isXrefResolved()) return 1;
  if (impl->isXrefFileNotFound()) return 4;
  // The referenced flag or one live direct reference turns 3 into 5. The flag is tested first,
  // which saves building the list.
  if (!impl->testFlag(ZaDbSymbolTableRecordImpl::kReferenced) && getBlockReferenceIds(true, false).empty()) return 3;
  return 5;
}

// The marks are rewritten together, so those of the former status don't linger. Status 3 has no
// mark of its own: it leaves just the reference mark, and xrefStatus then gives 3 without live
// direct references and 5 with them.
void ZaDbBlockTableRecord::setXrefStatus(int status) {
  assertWriteEnabled();
  ZaDbBlockTableRecordImpl* impl = blockImpl();
  impl->setXRef(status != 0);
  impl->setXrefUnloaded(status == 2);
  impl->setFlagBit(ZaDbSymbolTableRecordImpl::kResolved, status == 1);
  impl->setXrefFileNotFound(status == 4);
  impl->setXrefUnresolved(status == 5);
  impl->setFlagBit(ZaDbSymbolTableRecordImpl::kReferenced, status == 5);
}

bool ZaDbBlockTableRecord::isFromExternalReference() const {
  assertReadEnabled();
  return blockImpl()->isXRef();
}

bool ZaDbBlockTableRecord::isFromOverlayReference() const {
  assertReadEnabled();
  return blockImpl()->isOverlaid();
}

void ZaDbBlockTableRecord::setIsFromOverlayReference(bool overlay) {
  assertWriteEnabled();
  blockImpl()->setOverlaid(overlay);
}

// The argument has no effect; the result is null until setXRefDatabase attaches a drawing.
ZaDbDatabase* ZaDbBlockTableRecord::xrefDatabase(bool) const {
  assertReadEnabled();
  return blockImpl()->m_xrefDatabase.get();
}

bool ZaDbBlockTableRecord::isUnloaded() const {
  assertReadEnabled();
  return blockImpl()->isXrefUnloaded();
}

void ZaDbBlockTableRecord::setIsUnloaded(bool unloaded) {
  assertWriteEnabled();
  // The other marks stay, so xrefStatus gives 2 while this is set and falls back to what they say
  // once it is cleared.
  blockImpl()->setXrefUnloaded(unloaded);
}

std::vector<ZaDbObjectId> ZaDbBlockTableRecord::getBlockReferenceIds(bool directOnly, bool forceValidity) const {
  if (forceValidity) {
    // Closing the drawing's input needs a database and write access, hence the stricter checks on
    // this branch.
    if (!database()) throw ZaError(eNoDatabase);
    const_cast<ZaDbBlockTableRecord*>(this)->assertWriteEnabled(false, false);
    ZaDbDatabaseImpl::getImpl(database())->closeInput();
  } else {
    assertReadEnabled();
  }
  std::vector<ZaDbObjectId> out;
  if (directOnly) {
    for (const ZaDbObjectId& ref : blockImpl()->m_references)
      if (!ref.isErased()) out.push_back(ref);
    return out;
  }
  // The walk goes breadth first from this block up to the blocks that hold it. With A placed in B
  // and B placed in C, asking A gives its references in B, then those of B in C.
  std::vector<ZaDbObjectId> seen{objectId()};
  std::deque<ZaDbObjectId> work{objectId()};
  for (; !work.empty(); work.pop_front()) {
    // This block is used as it stands instead of being opened a second time; an owner that isn't a
    // readable block adds nothing.
    if (work.front() == objectId()) zadb_blkxref::collectOf(this, out, work, seen);
    else if (auto block = zadb_blkxref::openBlock(work.front())) zadb_blkxref::collectOf(block.get(), out, work, seen);
  }
  return out;
}

std::vector<ZaDbObjectId> ZaDbBlockTableRecord::getErasedBlockReferenceIds() const {
  assertReadEnabled();
  std::vector<ZaDbObjectId> out;
  for (const ZaDbObjectId& ref : blockImpl()->m_references)
    if (!ref.isNull() && ref.isErased()) out.push_back(ref);
  return out;
}

// A null database detaches the drawing: the resolved mark is cleared, while origin and units keep
// their last values.
void ZaDbBlockTableRecordImpl::setXRefDatabase(const ZaDbBlockTableRecord* record, ZaDbDatabase* database) {
  if (!record) return;
  record->assertReadEnabled();
  ZaDbBlockTableRecordImpl* impl = record->blockImpl();
  impl->m_xrefDatabase = ZaSmartPtr<ZaDbDatabase>(database);
  if (database) {
    ZaDbDatabase* host = record->database();
    // A host in rendering mode passes it on, so that both drawings work under the same threading
    // mode.
    if (host && host->multiThreadedMode() == ZaDb::kMTRendering) database->setMultiThreadedMode(ZaDb::kMTRendering);
    ZaDbDatabaseImpl* xref = ZaDbDatabaseImpl::getImpl(database);
    // The block takes its base point and units from the attached drawing, so they are as they were
    // at the time of this call.
    impl->m_origin = xref->getINSBASE();
    impl->m_insertUnits = std::int16_t(xref->getINSUNITS());
  }
  impl->setFlagBit(kResolved, database != nullptr);
  // Cleared on detaching too, so that the status then follows from the remaining marks.
  impl->setXrefUnresolved(false);
}

std::vector<ZaDbObjectId> ZaDbBlockTableRecordImpl::getNestedXrefIds(const ZaDbBlockTableRecord* record) {
  record->assertReadEnabled();
  // The caller gets a copy and can add or remove ids while looping over it.
  return record->blockImpl()->m_nestedXrefs;
}

void ZaDbBlockTableRecordImpl::addNestedXrefId(ZaDbBlockTableRecord* record, const ZaDbObjectId& id) {
  record->assertWriteEnabled();
  // Duplicates aren't filtered, so an id added twice is listed twice.
  record->blockImpl()->m_nestedXrefs.push_back(id);
}

void ZaDbBlockTableRecordImpl::removeNestedXrefId(ZaDbBlockTableRecord* record, const ZaDbObjectId& id) {
  record->assertWriteEnabled();
  auto& list = record->blockImpl()->m_nestedXrefs;
  auto at = std::find(list.begin(), list.end(), id);
  // One entry goes per call, the first match; an unknown id changes nothing.
  if (at != list.end()) list.erase(at);
}

void ZaDbBlockTableRecordImpl::clearNestedXrefIds(ZaDbBlockTableRecord* record) {
  record->assertWriteEnabled();
  record->blockImpl()->m_nestedXrefs.clear();
}
