// The partial-undo records of dictionary entries: written by the entry
// operations, replayed one change at a time with the opposite record
// written for redo.
#include "database/objects/ZaDbDictionary.h"

#include <algorithm>

#include "database/filing/ZaDbDwgFiler.h"
#include "database/root/ZaDbStub.h"
#include "runtime/rx/ZaError.h"

void ZaDbDictionaryImpl::writeInsertedUndo(ZaDbDwgFiler* undo, const ZaString& key) {
  if (!undo) return setSeparatedPartialUndo();
  zaDbWrUndoClass(undo, ZaDbDictionary::desc());
  undo->wrInt16(0);
  undo->wrString(key);
}

void ZaDbDictionaryImpl::writeReplacedUndo(ZaDbDwgFiler* undo, const ZaString& key, const ZaDbObjectId& previous) {
  if (!undo) return setSeparatedPartialUndo();
  zaDbWrUndoClass(undo, ZaDbDictionary::desc());
  undo->wrInt16(1);
  undo->wrString(key);
  undo->wrHardPointerId(previous);
}

void ZaDbDictionaryImpl::writeRenamedUndo(ZaDbDwgFiler* undo, const ZaString& oldName, const ZaString& newName) {
  if (!undo) return setSeparatedPartialUndo();
  zaDbWrUndoClass(undo, ZaDbDictionary::desc());
  undo->wrInt16(3);
  undo->wrString(oldName);
  undo->wrString(newName);
}

void ZaDbDictionaryImpl::restoreRemoved(const ZaString& key, const ZaDbObjectId& id, std::uint32_t itemPos,
                                        std::uint32_t indexPos, std::uint32_t itemCount) {
  // Item positions never change while the dictionary lives; a position
  // outside the recorded count belongs to no record of this dictionary.
  if (itemPos >= std::max<std::uint32_t>(itemCount, items().size())) throw ZaError(eInvalidInput);
  while (items().size() < itemCount) appendUnindexed(ZaDbDictItem());
  items()[itemPos] = ZaDbDictItem(key, id);
  const bool beyond = indexPos > index().size();
  if (!isSeparatedPartialUndo() && beyond && indexPos > itemCount) return;
  if (isSeparatedPartialUndo() || beyond) {
    index().append(itemPos);
    setSorted(false);
  } else {
    index().insertAt(indexPos, itemPos);
  }
}

namespace zadb_dictundo {
void applyRemoved(ZaDbDictionary* dict, ZaDbDwgFiler* filer) {
  ZaDbDictionaryImpl* impl = dict->dictImpl();
  const ZaString key = filer->rdString();
  const ZaDbObjectId id = filer->rdHardPointerId();
  const auto itemPos = std::uint32_t(filer->rdInt32());
  const auto indexPos = std::uint32_t(filer->rdInt32());
  const auto itemCount = std::uint32_t(filer->rdInt32());
  dict->assertWriteEnabled(false, true);
  const ZaDbStub* stub = id;
  const bool onDisk = stub && stub->hasFlag(ZaDbStub::kStubErased) && stub->hasFlag(ZaDbStub::kStubLeftOnDisk);
  if (onDisk) {
    // The erased object is brought in; its entry goes back where it was
    // when that place is still free, else by name.
    ZaSmartPtr<ZaDbObject> keep = id.openObject(ZaDb::kForRead, true);
    const bool free = itemPos < impl->items().size() && itemCount == impl->items().size() &&
                      impl->items()[itemPos].getKey().isEmpty();
    if (free)
      impl->restoreRemoved(key, id, itemPos, indexPos, itemCount);
    else
      impl->setAt(key, id);
    impl->writeInsertedUndo(dict->undoFiler(), key);
    return;
  }
  impl->writeInsertedUndo(dict->undoFiler(), key);
  impl->restoreRemoved(key, id, itemPos, indexPos, itemCount);
}
}  // namespace zadb_dictundo

void ZaDbDictionary::applyPartialUndo(ZaDbDwgFiler* filer, ZaRxClass* cls) {
  if (cls != desc()) return ZaDbObject::applyPartialUndo(filer, cls);
  switch (filer->rdInt16()) {
    case 0: remove(filer->rdString()); break;
    case 1: {
      const ZaString key = filer->rdString();
      const ZaDbObjectId previous = filer->rdHardPointerId();
      ZaSmartPtr<ZaDbObject> object;
      const ZaResult opened = previous.openObject(object, ZaDb::kForWrite, true);
      // An entry that named an object gone for good named nothing: undo
      // leaves the name out rather than failing the whole undo.
      if (opened == ePermanentlyErased) remove(key);
      else if (opened != eOk) throw ZaError(opened);
      else setAt(key, object.get());
      break;
    }
    case 2: zadb_dictundo::applyRemoved(this, filer); break;
    case 3: {
      const ZaString oldName = filer->rdString();
      const ZaString newName = filer->rdString();
      setName(newName, oldName);
      break;
    }
    default: break;
  }
}
