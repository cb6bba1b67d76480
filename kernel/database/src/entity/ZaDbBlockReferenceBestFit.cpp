// Best-fit extents of a block reference: the box around its exploded
// pieces measured in another coordinate system, tighter than the block's
// box carried over by the transform.
#include <algorithm>
#include <vector>

#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "runtime/base/ZaArray.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/root/ZaDbFileLiterals.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace zadb_blkref_bestfit {

/// The blocks whose best-fit extents are being computed on this thread.
std::vector<const void*>& blocksInProgress() {
  thread_local std::vector<const void*> blocks;
  return blocks;
}

/// Marks a block for the lifetime of the guard; `entered` is false when the
/// block was already marked further up the call chain.
struct BlockGuard {
  const void* block;
  bool entered;
  explicit BlockGuard(const void* b) : block(b) {
    std::vector<const void*>& blocks = blocksInProgress();
    entered = std::find(blocks.begin(), blocks.end(), b) == blocks.end();
    if (entered) blocks.push_back(b);
  }
  ~BlockGuard() {
    if (entered) blocksInProgress().pop_back();
  }
  BlockGuard(const BlockGuard&) = delete;
  BlockGuard& operator=(const BlockGuard&) = delete;
};

bool isAttributeDefinition(const ZaRxObject* piece) {
  ZaRxDictionaryPtr classes = ::zarxClassDictionary();
  ZaRxClass* attdef = classes ? ZaRxClass::cast(classes->getAt(ZaDbFileLiterals::kAttributeDefinitionClassName).get()).get()
                              : nullptr;
  return attdef && piece->isKindOf(attdef);
}

/// Adds one piece; true when it contributed.
bool addPiece(const ZaRxObject* piece, ZaGeExtents3d& extents, const ZaGeMatrix3d& m) {
  if (const auto* ref = dynamic_cast<const ZaDbBlockReference*>(piece)) return ref->geomExtentsBestFit(extents, m) == eOk;
  const auto* entity = dynamic_cast<const ZaDbEntity*>(piece);
  ZaGeExtents3d one;
  if (!entity || isAttributeDefinition(piece) || entity->getGeomExtents(one) != eOk) return false;
  one.transformBy(m);
  extents.addExt(one);
  return true;
}

}  // namespace zadb_blkref_bestfit

ZaResult ZaDbBlockReference::geomExtentsBestFit(ZaGeExtents3d& extents, const ZaGeMatrix3d& m) const {
  assertReadEnabled();
  ZaSmartPtr<ZaDbBlockTableRecord> block = refImpl()->getBlock();
  if (!block) return eInvalidExtents;
  if (block->xrefStatus() >= 4) return ZaDbEntity::subGetGeomExtents(extents);
  zadb_blkref_bestfit::BlockGuard guard(ZaDbSystemInternals::getImpl(block.get()));
  if (!guard.entered) return eInvalidExtents;
  ZaArray<ZaRxObjectPtr> pieces;
  if (explode(pieces) != eOk) return eInvalidExtents;
  bool contributed = false;
  for (const ZaRxObjectPtr& piece : pieces)
    if (piece && zadb_blkref_bestfit::addPiece(piece.get(), extents, m)) contributed = true;
  return contributed ? eOk : eInvalidExtents;
}
