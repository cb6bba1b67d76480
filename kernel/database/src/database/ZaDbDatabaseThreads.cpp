// The database's multi-threaded modes.
#include <vector>

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaDbStub.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/filing/ZaDbFiler.h"
#include "runtime/rx/ZaError.h"

namespace {
/// Lets go of the objects held locked while several threads drew.
void zaDbUnlockHeldObjects(ZaHandleTree& tree) {
  // Locked stubs are gathered into a list of their own, so the iterator is finished before the
  // first unlock can change what the tree refers to.
  std::vector<ZaDbStub*> held;
  for (ZaHandleTreeIterator it(tree); !it.done(); it.step())
    if (ZaDbStub* stub = it.getCurrentObjectId(); stub && stub->isObjectLocked()) held.push_back(stub);
  // Unlocking may free objects; the walk is done first.
  for (ZaDbStub* stub : held) {
    stub->unlockObject();
    stub->setFlag(0x200, false);
  }
}

/// Threads that draw find every object read: a load still open is finished
/// first. A load that fails leaves the previous mode.
void zaDbCloseInputForRendering(ZaDbDatabaseImpl* impl, ZaDb::MultiThreadedMode previous) {
  try {
    impl->closeInput();
  } catch (const ZaError&) {
    // The caller has already switched the mode, so it is put back before the error goes on.
    impl->setMultiThreadedMode(previous);
    throw;
  }
}
}  // namespace

ZaDb::MultiThreadedMode ZaDbDatabase::multiThreadedMode() const { return m_pImpl->multiThreadedMode(); }

namespace zadb_dbthreads {
/// The drawings attached to the external-reference blocks of the table
/// take the host's mode.
void xrefsFollowMode(ZaDbDatabase* db, ZaDb::MultiThreadedMode mode) {
  ZaSmartPtr<ZaDbObject> object;
  // A block table that is null or does not open ends the walk quietly; the host keeps its new
  // mode.
  if (db->getBlockTableId().isNull() || db->getBlockTableId().openObject(object, ZaDb::kForRead) != eOk) return;
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(object.get());
  if (!table) return;
  for (auto it = table->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbObject> record;
    if (it->getRecordId().openObject(record, ZaDb::kForRead) != eOk) continue;
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(record.get());
    // The call recurses into nested drawings. One attached to two blocks gets two rendering
    // requests, and the walk back to single-threaded mode returns both: 2 to 1, then 1 to 0.
    if (ZaDbDatabase* xref = block ? block->xrefDatabase(false) : nullptr) xref->setMultiThreadedMode(mode);
  }
}
}  // namespace zadb_dbthreads

void ZaDbDatabaseImpl::closeInput() {
  auto* controller = dynamic_cast<ZaDbFilerController*>(filerController());
  if (!controller || controller->isInputClosed()) return;
  // The extra reference keeps the controller alive until its own closeInput returns.
  ZaSmartPtr<ZaDbFilerController> keep(controller);
  keep->closeInput();
}

// Created on first use and again once the cached block is erased. The id is cached only after the
// table has accepted the block, so a throw leaves the old value.
ZaDbObjectId ZaDbDatabaseImpl::deadendXrefBlock(ZaDbDatabase* db) {
  if (!m_deadendXrefBlock.isErased()) return m_deadendXrefBlock;
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::createObject();
  block->setName(L"*U");
  ZaSmartPtr<ZaDbObject> object = db->getBlockTableId().safeOpenObject(ZaDb::kForWrite);
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(object.get());
  if (!table) throw ZaError(eNotThatKindOfClass);
  m_deadendXrefBlock = table->add(block.get());
  return m_deadendXrefBlock;
}

void ZaDbDatabase::setMultiThreadedMode(ZaDb::MultiThreadedMode mode) {
  ZaDbDatabaseImpl* r = m_pImpl;
  ZaDb::MultiThreadedMode current = r->multiThreadedMode();
  if (mode == current) {
    if (mode == ZaDb::kMTRendering) ++r->renderingRequests();
    return;
  }
  // Rendering requests nest: with two open, the first return to single-threaded mode only lowers
  // the count to 1, and the second falls through and ends rendering.
  if (current == ZaDb::kMTRendering && mode == ZaDb::kSTMode && r->renderingRequests() > 1) {
    --r->renderingRequests();
    return;
  }
  r->setMultiThreadedMode(mode);
  if (mode != ZaDb::kSTMode) r->mutexPool().initialize();
  if (mode == ZaDb::kMTRendering) zaDbCloseInputForRendering(r, current);
  // Counted only after the load has closed, so a failed switch leaves no request behind.
  if (mode == ZaDb::kMTRendering) ++r->renderingRequests();
  if (mode == ZaDb::kSTMode && current == ZaDb::kMTRendering) {
    --r->renderingRequests();
    r->mutexPool().clear();
    zaDbUnlockHeldObjects(r->handleTree());
  }
  // Nested requests returned earlier, so external references follow only real mode changes, and
  // loading mode stays with the host.
  if (mode != ZaDb::kMTLoading) zadb_dbthreads::xrefsFollowMode(this, mode);
}
