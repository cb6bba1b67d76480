// The lookup of a block's indexes in its extension dictionary.
#include "database/indexes/ZaDbIndexFilterManager.h"

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/indexes/ZaDbIndex.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"

namespace zadb_indexmgr {
/// The block's index dictionary opened for read, or null.
ZaSmartPtr<ZaDbDictionary> indexDictionary(const ZaDbBlockTableRecord* block) {
  if (!block) return ZaSmartPtr<ZaDbDictionary>();
  ZaSmartPtr<ZaDbObject> ext;
  const ZaDbObjectId extId = block->extensionDictionary();
  if (extId.isNull() || extId.openObject(ext, ZaDb::kForRead) != eOk) return ZaSmartPtr<ZaDbDictionary>();
  ZaSmartPtr<ZaDbDictionary> extDict = ZaDbDictionary::cast(ext.get());
  if (!extDict) return extDict;
  return ZaDbDictionary::cast(extDict->getAt(ZaDbFileLiterals::kXDictIndexKey, ZaDb::kForRead).get());
}
}  // namespace zadb_indexmgr

ZaSmartPtr<ZaDbIndex> ZaDbIndexFilterManager::getIndex(const ZaDbBlockTableRecord* block, const ZaRxClass* cls,
                                                       ZaDb::OpenMode mode) {
  ZaSmartPtr<ZaDbDictionary> dict = zadb_indexmgr::indexDictionary(block);
  if (!dict || !cls) return ZaSmartPtr<ZaDbIndex>();
  for (ZaSmartPtr<ZaDbDictionaryIterator> it = dict->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next()) {
    ZaSmartPtr<ZaDbObject> entry;
    if (it->objectId().openObject(entry, mode) != eOk || entry->isA() != cls) continue;
    return ZaDbIndex::cast(entry.get());
  }
  return ZaSmartPtr<ZaDbIndex>();
}

int ZaDbIndexFilterManager::numIndexes(const ZaDbBlockTableRecord* block) {
  ZaSmartPtr<ZaDbDictionary> dict = zadb_indexmgr::indexDictionary(block);
  return dict ? int(dict->numEntries()) : 0;
}
