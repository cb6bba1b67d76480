// Drawing a block: its entities through the geometry's nested draw, in
// draw order unless drawn for an explode, a block nested in itself drawn
// once, an external reference loaded on its first draw.
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "database/root/ZaDbStub.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiPathNode.h"

namespace zadb_blockdraw {

/// Marks a block's state while an operation on it runs; a second one over
/// the same bits finds it marked.
class BlockOperationStatus {
 public:
  explicit BlockOperationStatus(std::uint16_t mask) : m_mask(mask) {}
  ~BlockOperationStatus() {
    if (m_impl) m_impl->setState(m_mask, false);
  }
  BlockOperationStatus(const BlockOperationStatus&) = delete;
  BlockOperationStatus& operator=(const BlockOperationStatus&) = delete;
  bool isReentered(ZaDbBlockTableRecordImpl* impl) {
    if ((impl->m_state & m_mask) != 0) return true;
    m_impl = impl;
    impl->setState(m_mask, true);
    return false;
  }

 private:
  ZaDbBlockTableRecordImpl* m_impl = nullptr;
  std::uint16_t m_mask;
};

/// One of the node's ancestors draws `id`.
bool isSelfDependent(const ZaGiPathNode* node, ZaDbStub* id) {
  if (!node || !id) return false;
  for (const ZaGiPathNode* p = node->parent(); p; p = p->parent())
    if (p->persistentDrawableId() == id) return true;
  return false;
}

ZaDbDatabase* drawnDatabase(ZaGiWorldDraw* wd, const ZaDbBlockTableRecord* block) {
  ZaGiContext* context = wd->context();
  ZaDbDatabase* db = context ? ZaDbDatabase::cast(context->database()) : nullptr;
  return db ? db : block->database();
}

bool sortedFor(ZaGiWorldDraw* wd, ZaDbDatabase* db) {
  auto* context = dynamic_cast<ZaGiContextForDbDatabase*>(wd->context());
  if (context && context->forceSortents()) return true;
  return db && wd->regenType() != kZaGiForExplode;
}

/// A lock-exempt block's entities are exempt too, through their redirection.
void passLockExemption(const ZaDbObjectId& entityId) {
  ZaDbStub* stub = entityId;
  if (!stub) return;
  if (stub->hasFlag(ZaDbStub::kStubRedirected))
    if (ZaDbStub* target = stub->redirectTarget()) stub = target;
  stub->setFlag(ZaDbStub::kStubNoLock, true);
}

}  // namespace zadb_blockdraw

bool ZaDbBlockTableRecord::subWorldDraw(ZaGiWorldDraw* wd) const {
  using namespace zadb_blockdraw;
  assertReadEnabled();
  ZaDbDatabase* db = drawnDatabase(wd, this);
  BlockOperationStatus status(ZaDbBlockTableRecordImpl::kDrawReentered);
  if (db && db->multiThreadedMode() == ZaDb::kMTRendering) {
    if (isSelfDependent(wd->geometry().currentGiPath(), objectId())) return true;
  } else if (status.isReentered(blockImpl())) {
    return true;
  }
  // A reference never processed loads its drawing on first draw.
  ZaDbBlockTableRecordImpl::verifyBlock(this);
  const ZaDbStub* self = objectId();
  const bool lockExempt = self && self->hasFlag(ZaDbStub::kStubNoLock);
  const bool resident = isDBRO();
  for (auto it = newIterator(true, true, sortedFor(wd, db)); !it->done() && !wd->regenAbort(); it->step(true, true)) {
    // A block outside a drawing holds its entities without ids.
    if (resident) {
      const ZaDbObjectId id = it->objectId();
      if (lockExempt) passLockExemption(id);
      const ZaDbStub* stub = id;
      if (stub && stub->hasFlag(ZaDbStub::kStubLoading)) continue;
    }
    ZaSmartPtr<ZaDbEntity> e = it->entity(ZaDb::kForRead, false);
    if (!e || (!resident && zadb_blockrecord::isAttributeDefinition(e.get()))) continue;
    wd->geometry().draw(e.get());
  }
  return true;
}

std::uint32_t ZaDbBlockTableRecord::subSetAttributes(ZaGiDrawableTraits* traits) const {
  constexpr std::uint32_t kDrawsNested = 2;
  return ZaDbSymbolTableRecord::subSetAttributes(traits) | kDrawsNested;
}
