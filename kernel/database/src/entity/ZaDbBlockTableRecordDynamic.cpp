// Dynamic block definitions and the anonymous blocks that represent them.
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/object/ZaResBuf.h"

namespace zadb_blockdynamic {
/// Whether the extension dictionary of `object` holds `key`.
bool xDictHas(const ZaDbObject* object, const wchar_t* key) {
  // No dictionary, one that does not open and an object of another type all count as not having
  // the key.
  const ZaDbObjectId dictId = object->extensionDictionary();
  ZaSmartPtr<ZaDbObject> opened;
  if (dictId.isNull() || dictId.openObject(opened, ZaDb::kForRead) != eOk) return false;
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(opened.get());
  return !dict.isNull() && dict->has(ZaString(key));
}

/// Whether the representation tag of `block` names the handle `target`.
bool tagNames(const ZaDbBlockTableRecord* block, const ZaDbHandle& target) {
  // The handle is expected as the third item: two are stepped over, and a shorter chain or a type
  // other than 1005 there means no match.
  ZaSmartPtr<ZaResBuf> rb = block->xData(ZaDbFileLiterals::kRegAppBlockRepBTag);
  for (int skip = 0; skip < 2 && !rb.isNull(); ++skip) rb = rb->next();
  return !rb.isNull() && rb->restype() == 1005 && rb->getHandle() == target;
}
}  // namespace zadb_blockdynamic

bool zadbIsBlockDynamic(const ZaDbObject* object) {
  namespace L = ZaDbFileLiterals;
  // Both signs are required: the dictionary entry and a true name under either application.
  if (!object || !zadb_blockdynamic::xDictHas(object, L::kXDictEnhancedBlockKey)) return false;
  return !object->xData(L::kRegAppDynamicBlockTrueName).isNull() ||
         !object->xData(L::kRegAppDynamicBlockTrueName2).isNull();
}

// Matches are appended, so ids already in the array stay; an invalid block id leaves it untouched.
void zadbGetAnonymousBlockIds(const ZaDbObjectId& blockId, ZaArray<ZaDbObjectId>& ids) {
  if (!blockId.isValid()) return;
  ZaSmartPtr<ZaDbSymbolTable> table =
      ZaDbSymbolTable::cast(blockId.database()->getBlockTableId().safeOpenObject(ZaDb::kForRead).get());
  if (table.isNull()) return;
  // Tags hold a handle rather than an id, so the comparison is made by handle.
  const ZaDbHandle target = blockId.getHandle();
  for (auto it = table->newIterator(true, true); !it->done(); it->step(true, true)) {
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(it->getRecord(ZaDb::kForRead).get());
    if (!block.isNull() && block->isAnonymous() && zadb_blockdynamic::tagNames(block.get(), target))
      ids.append(it->getRecordId());
  }
}

namespace zadb_blockdynamic {
/// The true-name extended data of `block` (the first application, else
/// the second); null when the block carries neither.
ZaSmartPtr<ZaResBuf> trueNameData(const ZaDbBlockTableRecord* block) {
  namespace L = ZaDbFileLiterals;
  ZaSmartPtr<ZaResBuf> rb = block->xData(L::kRegAppDynamicBlockTrueName);
  return rb.isNull() ? block->xData(L::kRegAppDynamicBlockTrueName2) : rb;
}
}  // namespace zadb_blockdynamic

// Gives an anonymous block its stored true name, or exchanges the name stored with a named dynamic
// block for its current one.
void ZaDbBlockTableRecordImpl::restoreDynamicBlockName(ZaDbBlockTableRecord* record, const ZaDbSymbolTable* table) {
  ZaSmartPtr<ZaResBuf> chain = zadb_blockdynamic::trueNameData(record);
  // The chain opens with the application name; the true name is the item after it.
  ZaSmartPtr<ZaResBuf> item = chain.isNull() ? chain : chain->next();
  ZaString trueName = item.isNull() ? ZaString() : item->getString();
  // A name the table already has is treated as no name, so the block is left as it is. Without a
  // table this is not checked.
  if (table && !trueName.isEmpty() && table->has(trueName)) trueName = ZaString();
  if (trueName.isEmpty() || trueName.getAt(0) == L'*') return;
  // An anonymous block *U5 that stores Door is renamed Door and stops being anonymous.
  if (testFlag(kAnonymous)) {
    record->setName(trueName);
    setFlagBit(kAnonymous, false);
    return;
  }
  if (!zadb_blockdynamic::xDictHas(record, ZaDbFileLiterals::kXDictEnhancedBlockKey) || trueName == m_name) return;
  // A true name that is not empty can only have come from this item, so it is not null here.
  // Changing it alters the chain in place, which is then written back whole.
  item->setString(m_name);
  record->setXData(chain.get());
}
