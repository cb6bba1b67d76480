// The dictionary in memory: registration, lookup, storing, removing and
// renaming entries, anonymous names and name suggestions.
#include "database/objects/ZaDbDictionary.h"

#include "database/database/ZaDbDatabaseImpl.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"

namespace {
// Null until rxInit registers the class. In the dictionary itself two arrays work together:
// items() holds the entries, and index() holds positions in items(), which is what find and
// removeEntry count in. Keep the two kinds of position apart when changing code here.
ZaRxClass* g_pZaDbDictionaryDesc = nullptr;
ZaRxObjectPtr newDictionary() { return ZaRxObjectPtr(new ZaDbDictionary, kZaRxObjAttach); }
}  // namespace

// Null and, unless openErased is set, erased IDs give a null pointer without an attempt to open,
// so callers can simply test the result.
ZaSmartPtr<ZaDbObject> zaDbOpenEntry(const ZaDbObjectId& id, ZaDb::OpenMode mode, bool openErased) {
  if (id.isNull() || (!openErased && id.isErased())) return ZaSmartPtr<ZaDbObject>();
  return id.openObject(mode, openErased);
}

// Class boilerplate written out: the record carries the DWG version and
// the DXF name.
ZaRxClass* ZaDbDictionary::desc() { return g_pZaDbDictionaryDesc; }
ZaRxClass* ZaDbDictionary::isA() const { return g_pZaDbDictionaryDesc; }

ZaRxObject* ZaDbDictionary::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, g_pZaDbDictionaryDesc)) return found;
  return ZaDbObject::queryX(c);
}

ZaSmartPtr<ZaDbDictionary> ZaDbDictionary::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbDictionary>();
  // Attaching takes over the reference returned by queryX; counting it once more would keep the
  // object alive for good.
  return ZaSmartPtr<ZaDbDictionary>(static_cast<ZaDbDictionary*>(object->queryX(desc())), kZaRxObjAttach);
}

ZaSmartPtr<ZaDbDictionary> ZaDbDictionary::createObject() {
  return ZaSmartPtr<ZaDbDictionary>(::zaRxCreateFrom(desc()));
}
ZaRxObjectPtr ZaDbDictionary::pseudoConstructor() { return newDictionary(); }
void ZaDbDictionary::rxInit() { rxInit(nullptr); }

void ZaDbDictionary::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  // Registering twice is an error; rxUninit has to come between two calls.
  if (g_pZaDbDictionaryDesc) throw ZaError(eExtendedError);
  g_pZaDbDictionaryDesc = newZaRxClass(ZaDbFileLiterals::kDictionaryClassName, ZaDbObject::desc(),
                                       &ZaDbDictionary::pseudoConstructor, ZaDb::kDHL_1012, 0, 0,
                                       ZaDbFileLiterals::kDictionaryDxfName, ZaString::kEmpty, appNameChangeFunc, 387);
}

void ZaDbDictionary::rxUninit() { ::zaRxUninitClass(g_pZaDbDictionaryDesc); }

ZaDbDictionaryImpl* ZaDbDictionary::dictImpl() const {
  return static_cast<ZaDbDictionaryImpl*>(ZaDbSystemInternals::getImpl(this));
}

// Turns a name that starts with an asterisk into a numbered one and passes others through. With
// the counter at 4, "*" becomes "*A5". What follows the asterisk is ignored, so "*A2" gets a new
// number too, and the counter moves even if the caller then fails to store the name.
ZaString ZaDbDictionaryImpl::checkAnonym(const ZaString& name) {
  if (name.isEmpty() || name.getAt(0) != L'*') return name;
  ZaString anonymous;
  anonymous.format(L"*A%u", ++m_anonymousCounter);
  return anonymous;
}

// Takes a position in the index, not in the items. The item becomes an empty hole instead of being
// taken out, because removing it would shift later items and make the other index elements point
// at the wrong entries.
void ZaDbDictionaryImpl::removeEntry(std::uint32_t indexPos, ZaDbDwgFiler* undo) {
  std::uint32_t item = index()[indexPos];
  if (undo) {
    zaDbWrUndoClass(undo, ZaDbDictionary::desc());
    undo->wrInt16(2);
    // Key, value and both positions are written while the item still holds them; the lines below
    // clear it. The order of these writes is the record format, so whatever replays the record
    // must read them in the same order.
    undo->wrString(items()[item].getKey());
    undo->wrHardPointerId(items()[item].getVal());
    undo->wrInt32(std::int32_t(item));
    undo->wrInt32(std::int32_t(indexPos));
    undo->wrInt32(std::int32_t(items().size()));
  } else {
    setSeparatedPartialUndo();
  }
  items()[item] = ZaDbDictItem();
  index().removeAt(indexPos);
}

// Drops entries marked as erased, leaving holes as removeEntry does but writing no undo.
void ZaDbDictionaryImpl::cleanErasedItems() {
  // Runs from the back, so removeAt shifts just elements that have already been visited. The test
  // comes before the decrement, so the unsigned counter stops at 0 and an empty index is skipped.
  for (std::uint32_t pos = index().size(); pos-- > 0;) {
    std::uint32_t item = index()[pos];
    if (!items()[item].isErased()) continue;
    items()[item] = ZaDbDictItem();
    index().removeAt(pos);
  }
}

// A missing name is no exception: the result is a null ID, and eKeyNotFound is stored if the
// caller passed a status.
ZaDbObjectId ZaDbDictionary::getAt(const ZaString& name, ZaResult* status) const {
  assertReadEnabled();
  std::uint32_t pos;
  bool found = dictImpl()->find(name, pos);
  if (status) *status = found ? eOk : eKeyNotFound;
  return found ? dictImpl()->__getItemAt__(pos).getVal() : ZaDbObjectId();
}

// Gives a null pointer for an unknown name, and for an entry whose object is erased, since
// zaDbOpenEntry refuses erased IDs by default.
ZaSmartPtr<ZaDbObject> ZaDbDictionary::getAt(const ZaString& name, ZaDb::OpenMode mode) const {
  return zaDbOpenEntry(getAt(name), mode);
}

// Looks the object up by ID through an iterator; an object that is not in the dictionary gives an
// empty string.
ZaString ZaDbDictionary::nameAt(const ZaDbObjectId& id) const {
  assertReadEnabled();
  ZaSmartPtr<ZaDbDictionaryIterator> it = newIterator(ZaRx::kDictIdOrder);
  return it->setPosition(id) ? it->name() : ZaString();
}

bool ZaDbDictionary::has(const ZaString& name) const {
  assertReadEnabled();
  return dictImpl()->has(name);
}

bool ZaDbDictionary::has(const ZaDbObjectId& id) const {
  assertReadEnabled();
  return dictImpl()->has(id);
}

std::uint32_t ZaDbDictionary::numEntries() const {
  assertReadEnabled();
  return dictImpl()->size();
}

// Stores an object under a name and makes the dictionary its owner. A new name is inserted; a
// known one has its object replaced and the old object erased. The object must already be in a
// database. The caller has no direct word of a generated name, but nameAt finds it from the
// returned ID.
ZaDbObjectId ZaDbDictionary::setAt(const ZaString& name, ZaDbObject* object) {
  if (!object) throw ZaError(eNullEntityPointer);
  assertWriteEnabled(false, false);
  ZaDbDictionaryImpl* impl = dictImpl();
  if (!object->isDBRO()) throw ZaError(eNotInDatabase);
  object->setOwnerId(ZaDbSystemInternals::getImpl(this)->objectId());
  // An empty name is treated like an asterisk, so the entry gets the next free number of the
  // anonymous counter.
  ZaString key = impl->checkAnonym(name.isEmpty() ? ZaString(L"*") : name);
  // Forced, the write opens an undo record for the dictionary whenever its
  // database records undo.
  if (ZaDbDatabase* db = database()) ZaDbDatabaseImpl::getImpl(db)->forceUndoOutput(true);
  assertWriteEnabled(false, true);
  ZaDbObjectId id = ZaDbSystemInternals::getImpl(object)->objectId();
  std::uint32_t pos;
  // When the key is missing, pos is where it belongs in the index, and insert uses it to keep the
  // lookup order. Nothing may change the index between the two calls.
  if (!impl->find(key, pos)) {
    impl->writeInsertedUndo(undoFiler(), key);
    impl->insert(ZaDbDictItem(key, id), pos);
    return id;
  }
  ZaDbDictItem& item = impl->__getItemAt__(pos);
  ZaDbObjectId previous = item.getVal();
  // Storing the same object again under its name changes nothing. Without this test the code below
  // would erase the very object being stored.
  if (previous == id) return id;
  impl->writeReplacedUndo(undoFiler(), item.getKey(), previous);
  // The new ID goes in before the old object is erased. Erasing can call back into erased(), which
  // removes the entry by ID; by then this entry no longer names the old object and so survives.
  item.setVal(id);
  if (ZaSmartPtr<ZaDbObject> old = zaDbOpenEntry(previous, ZaDb::kForWrite)) old->erase(true);
  // Goes through the position again instead of using item, a reference taken before erase could
  // run other code.
  impl->__getItemAt__(pos).setVal(id);
  return id;
}

// Takes the entry out and returns its ID; the object itself is not erased. An unknown name gives a
// null ID without asking for write access.
ZaDbObjectId ZaDbDictionary::remove(const ZaString& name) {
  assertReadEnabled();
  std::uint32_t pos;
  if (!dictImpl()->find(name, pos)) return ZaDbObjectId();
  assertWriteEnabled(false, true);
  ZaDbObjectId id = dictImpl()->__getItemAt__(pos).getVal();
  dictImpl()->removeEntry(pos, undoFiler());
  return id;
}

void ZaDbDictionary::remove(const ZaDbObjectId& id) {
  assertReadEnabled();
  std::uint32_t pos;
  if (!dictImpl()->find(id, pos)) return;
  // Write access is asked for once the entry is known to exist, so a miss neither needs it nor
  // leaves an undo record.
  assertWriteEnabled(false, true);
  dictImpl()->removeEntry(pos, undoFiler());
}

bool ZaDbDictionary::setName(const ZaString& oldName, const ZaString& newName) {
  if (newName.isEmpty()) return false;
  assertWriteEnabled(false, true);
  ZaDbDictionaryImpl* impl = dictImpl();
  // The new name goes through the anonymous rule as well, so the name stored may differ from the
  // one passed in. The undo record below takes the stored one.
  const ZaString stored = impl->checkAnonym(newName);
  // When resetKey refuses, the method ends before an undo record is written, so undo has no rename
  // to take back that did not happen.
  if (!impl->resetKey(oldName, stored)) return false;
  impl->writeRenamedUndo(undoFiler(), oldName, stored);
  return true;
}

bool ZaDbDictionary::isTreatElementsAsHard() const {
  assertReadEnabled();
  return dictImpl()->isTreatElementsAsHard();
}

void ZaDbDictionary::setTreatElementsAsHard(bool hard) {
  assertWriteEnabled(true, true);
  dictImpl()->setTreatElementsAsHard(hard);
}

ZaDb::DuplicateRecordCloning ZaDbDictionary::mergeStyle() const {
  return ZaDb::DuplicateRecordCloning(dictImpl()->m_mergeStyle);
}

void ZaDbDictionary::setMergeStyle(ZaDb::DuplicateRecordCloning style) { dictImpl()->m_mergeStyle = style; }

// Makes a free entry name from a file path: folder and extension are dropped, the rest is cut to
// maxLength, and a number is added if the name is taken. "C:\pics\photo.png" with a limit of 8
// gives "photo", or "photo_1" if that exists. The name is not reserved, so store it before asking
// again.
ZaString ZaDbDictionary::suggestName(const ZaString& candidate, int maxLength) const {
  assertReadEnabled();
  std::wstring_view text(candidate.c_str(), std::size_t(candidate.getLength()));
  std::size_t slash = text.find_last_of(L"\\/");
  std::size_t dot = text.find_last_of(L'.');
  int start = slash == std::wstring_view::npos ? 0 : int(slash) + 1;
  int end = dot == std::wstring_view::npos ? int(text.size()) : int(dot);
  int length = std::min(end - start, maxLength);
  ZaString stem = length > 0 ? ZaString(candidate.c_str() + start, length) : ZaString();
  if (!dictImpl()->has(stem)) return stem;
  for (unsigned n = 1;; ++n) {
    ZaString suffix;
    suffix.format(L"_%u", n);
    // This ends the loop when no name can fit: with a limit of 2, "_1" to "_9" are tried, "_10" is
    // too long, and the result is empty. Callers must expect that.
    if (suffix.getLength() > maxLength) return ZaString();
    int keep = stem.getLength() + suffix.getLength() > maxLength ? stem.getLength() - suffix.getLength()
                                                                 : stem.getLength();
    ZaString name = ZaString(stem.c_str(), std::max(keep, 0)) + suffix;
    if (!dictImpl()->has(name)) return name;
  }
}

// Keeps the dictionary in step when an object is erased elsewhere. Taking back an erase does not
// restore the entry here, and while the object is being undone the notice is ignored, leaving the
// entry to the dictionary's own undo records.
void ZaDbDictionary::erased(const ZaDbObject* object, bool erasing) {
  if (!erasing || ZaDbSystemInternals::getImpl(object)->hasFlag(ZaDbObjectImpl::kUndoing)) return;
  assertNotifyEnabled();
  remove(ZaDbSystemInternals::getImpl(object)->objectId());
}
