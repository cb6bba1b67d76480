// Dynamic block definitions and the anonymous blocks that represent them.
#include "ZaDbBlockTableRecord.h"
#include "ZaDbDictionary.h"
#include "ZaDbFileLiterals.h"
#include "ZaDbSymbolTables.h"
#include "ZaResBuf.h"

namespace zadb_blockdynamic {
/// Whether the extension dictionary of `object` holds `key`.
bool xDictHas(const ZaDbObject* object, const wchar_t* key) {
  const ZaDbObjectId dictId = object->extensionDictionary();
  ZaSmartPtr<ZaDbObject> opened;
  // An object without an extension dictionary, or with one that does not open, simply lacks the
  // key.
  if (dictId.isNull() || dictId.openObject(opened, ZaDb::kForRead) != eOk) return false;
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(opened.get());
  return !dict.isNull() && dict->has(ZaString(key));
}

/// Whether the representation tag of `block` names the handle `target`.
bool tagNames(const ZaDbBlockTableRecord* block, const ZaDbHandle& target) {
  ZaSmartPtr<ZaResBuf> rb = block->xData(ZaDbFileLiterals::kRegAppBlockRepBTag);
  // Two steps lead from the first item of the tag to the third: a chain of three ends on its last
  // item, while a shorter one runs out and gives false.
  for (int skip = 0; skip < 2 && !rb.isNull(); ++skip) rb = rb->next();
  // Group code 1005 is a handle in extended data; the type is tested first so that getHandle is
  // asked only of such an item.
  return !rb.isNull() && rb->restype() == 1005 && rb->getHandle() == target;
}
}  // namespace zadb_blockdynamic

bool zadbIsBlockDynamic(const ZaDbObject* object) {
  namespace L = ZaDbFileLiterals;
  // Both marks are needed: the key in the extension dictionary and extended data under either of
  // the two application names.
  if (!object || !zadb_blockdynamic::xDictHas(object, L::kXDictEnhancedBlockKey)) return false;
  return !object->xData(L::kRegAppDynamicBlockTrueName).isNull() ||
         !object->xData(L::kRegAppDynamicBlockTrueName2).isNull();
}

void zadbGetAnonymousBlockIds(const ZaDbObjectId& blockId, ZaArray<ZaDbObjectId>& ids) {
  // An invalid id leaves ids as it was; matches are appended, so earlier content is kept.
  if (!blockId.isValid()) return;
  ZaSmartPtr<ZaDbSymbolTable> table =
      ZaDbSymbolTable::cast(blockId.database()->getBlockTableId().safeOpenObject(ZaDb::kForRead).get());
  if (table.isNull()) return;
  // The tag stores a handle, not an object id, so handles are compared, within the block table of
  // the same database.
  const ZaDbHandle target = blockId.getHandle();
  for (auto it = table->newIterator(true, true); !it->done(); it->step(true, true)) {
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(it->getRecord(ZaDb::kForRead).get());
    if (!block.isNull() && block->isAnonymous() && zadb_blockdynamic::tagNames(block.get(), target))
      ids.append(it->getRecordId());
  }
}
