// The base of every symbol-table record: name checks, flags, filing.
#include <iterator>

#include "runtime/text/ZaCharMapper.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbSymUtil.h"
#include "database/filing/ZaDbMTLoading.h"
#include "runtime/rx/ZaError.h"

namespace zadb_symrec {
// The one class descriptor, set by rxInit; isA, queryX, cast and createObject all depend on it, so
// they need rxInit to have run.
ZaRxClass* g_recordDesc = nullptr;

// The characters a record name may hold beyond the rules for "*", space
// and "|": the base ranges of the current symbol-name rules.
bool isValidChar(std::uint32_t c) { return ZaDbSymUtil::isValidChar(c, 0, ZaDbSymUtil::currentRules()); }

// The name as UTF-32 code points (wchar_t may be 16 bits wide).
std::vector<std::uint32_t> codePoints(const ZaString& name) {
  std::vector<std::uint32_t> out;
  const wchar_t* p = name.c_str();
  for (int i = 0, n = name.getLength(); i < n; ++i) {
    std::uint32_t c = std::uint32_t(p[i]);
    if constexpr (sizeof(wchar_t) == 2) {
      // The unsigned subtraction tests the range DC00 to DFFF with one comparison, as smaller
      // values wrap to large ones. The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A
      // surrogate without its partner is passed on as it is.
      if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && std::uint32_t(p[i + 1]) - 0xDC00u < 0x400u) {
        c = 0x10000 + ((c - 0xD800) << 10) + (std::uint32_t(p[++i]) - 0xDC00);
      }
    }
    out.push_back(c);
  }
  return out;
}
}  // namespace zadb_symrec

// --- the implementation record ---------------------------------------------

int ZaDbSymbolTableRecordImpl::verifyName(const ZaString& name, bool allowAsterisk) const {
  // The result is -1 for a name that passes, else the position of the first bad character counted
  // in code points. "A|B" gives -1, while "A " gives 1 because a space or bar may not stand at
  // either end.
  if (name.getLength() >= 65535) throw ZaError(eInvalidInput);
  const std::vector<std::uint32_t> chars = zadb_symrec::codePoints(name);
  const std::size_t n = chars.size();
  // An empty name passes here; callers that forbid one test for it themselves.
  if (n == 0) return -1;
  std::size_t i = 0;
  if (chars[0] == '*') {
    // An asterisk is accepted just in first place and with something after it, so "*" alone fails
    // even when asterisks are allowed.
    if (!allowAsterisk || n == 1) return 0;
    i = 1;
  }
  for (; i < n; ++i) {
    const std::uint32_t c = chars[i];
    if (c == ' ' || c == '|') {
      if (i == 0 || i + 1 == n) return int(i);
    } else if (!zadb_symrec::isValidChar(c)) {
      return int(i);
    }
  }
  return -1;
}

// Here the key is the plain name, and the table and position go unused. setName stores whatever
// this returns as the record's name.
ZaString ZaDbSymbolTableRecordImpl::keyInTable(const ZaString& name, const ZaDbSymbolTableImpl*, int) const {
  return name;
}

// Renames the record and keeps the owning table's index in step with it. The characters are not
// checked here; the public setName does that before calling.
void ZaDbSymbolTableRecordImpl::setName(ZaDbSymbolTableRecord* record, const ZaString& requested) {
  ZaString name = requested;
  if (m_name == name) return;
  ZaDbObjectId id = objectId();
  // The undo of a drawing puts back names its tables already know.
  ZaDbDatabase* db = database();
  // A record without an id takes the name directly, with no check for emptiness or duplicates.
  if (id.isNull() || (!record->ownerId().isNull() && db && ZaDbDatabaseImpl::getImpl(db)->isPerformingDatabaseUndo())) {
    m_name = name;
    return;
  }
  if (name.isEmpty()) throw ZaError(eEmptyRecordName);
  const ZaDbObjectId owner = record->ownerId();
  ZaSmartPtr<ZaDbSymbolTable> opened = ZaDbSymbolTable::cast(owner.openObject(ZaDb::kForWrite, true).get());
  ZaDbSymbolTable* table = opened.get();
  // The open can fail because the caller has the table open already, so the object in memory is
  // tried next.
  if (!table && !owner.isNull()) {
    // A table the caller already holds open for write.
    table = zaRxKindCast<ZaDbSymbolTable>(zadbResidentObject(owner));
    if (table && !table->isWriteEnabled()) table = nullptr;
  }
  // With no writable table there is no index to update, and the name is simply stored.
  if (!table) {
    m_name = name;
    return;
  }
  table->assertWriteEnabled();
  ZaDbSymbolTableImpl* tableImpl = table->tableImpl();
  name = keyInTable(name, tableImpl, tableImpl->getIndexById(id));
  // Compared again because keyInTable may have turned the requested name into the one the record
  // already has.
  if (m_name == name) return;
  // The table is given both names and the id so it can check and move the entry. After eOk nothing
  // more is stored here; this method sets m_name itself just for eKeyNotFound.
  const ZaResult result = tableImpl->resetRecordName(m_name, name, id);
  if (result == eOk) return;
  // The table has no entry for this record under its old name, so there is nothing to move.
  if (result == eKeyNotFound) {
    m_name = name;
    return;
  }
  // The exception carries the id of the record that already holds the name.
  if (result == eDuplicateRecordName) throw ZaError_DuplicateRecordName(tableImpl->getRecordAt(name, false));
  throw ZaError(result);
}

bool ZaDbSymbolTableRecordImpl::hasXData(ZaDb::DwgVersion version, ZaDb::FilerType type) const {
  return version > ZaDb::kDHL_1009 && ZaDbObjectImpl::hasXData(version, type);
}

namespace zadb_symrec {
// The owning table in memory (no opening), or null.
ZaDbSymbolTable* ownerTable(const ZaDbObjectId& owner) {
  if (owner.isNull()) return nullptr;
  return zaRxKindCast<ZaDbSymbolTable>(zadbResidentObject(owner));
}
}  // namespace zadb_symrec

// The table's index is marked for sorting because one of its records is going away. An owner that
// is not in memory is not loaded for this.
bool ZaDbSymbolTableRecordImpl::subErasePermanently() {
  if (ZaDbSymbolTable* table = zadb_symrec::ownerTable(ownerId())) table->tableImpl()->needSorting();
  return true;
}

// --- the record object -------------------------------------------------------

ZaRxClass* ZaDbSymbolTableRecord::desc() { return zadb_symrec::g_recordDesc; }
ZaRxClass* ZaDbSymbolTableRecord::isA() const { return zadb_symrec::g_recordDesc; }
ZaRxObject* ZaDbSymbolTableRecord::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  // This class answers for its own descriptor first, then the base class is asked.
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, zadb_symrec::g_recordDesc)) return found;
  return ZaDbObject::queryX(c);
}
ZaSmartPtr<ZaDbSymbolTableRecord> ZaDbSymbolTableRecord::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbSymbolTableRecord>();
  // Attaching takes over the reference queryX returned; adding another would leak the object.
  return ZaSmartPtr<ZaDbSymbolTableRecord>(static_cast<ZaDbSymbolTableRecord*>(object->queryX(desc())),
                                           kZaRxObjAttach);
}
ZaSmartPtr<ZaDbSymbolTableRecord> ZaDbSymbolTableRecord::createObject() {
  return ZaSmartPtr<ZaDbSymbolTableRecord>(::zaRxCreateFrom(desc()));
}
ZaRxObjectPtr ZaDbSymbolTableRecord::pseudoConstructor() {
  return ZaRxObjectPtr(new ZaDbSymbolTableRecord, kZaRxObjAttach);
}
void ZaDbSymbolTableRecord::rxInit() { rxInit(nullptr); }
void ZaDbSymbolTableRecord::rxUninit() { ::zaRxUninitClass(zadb_symrec::g_recordDesc); }
void ZaDbSymbolTableRecord::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  // A second registration throws rather than replacing a descriptor that is in use.
  if (zadb_symrec::g_recordDesc) throw ZaError(eExtendedError);
  zadb_symrec::g_recordDesc = newZaRxClass(ZaDbFileLiterals::kSymbolTableRecordClassName, ZaDbObject::desc(),
                                           &pseudoConstructor, 0, 0, 0, ZaDbFileLiterals::kSymbolTableRecordDxfName,
                                           ZaDbFileLiterals::kObjectDbxClasses, appNameChangeFunc, 0x180);
}

ZaDbSymbolTableRecord::ZaDbSymbolTableRecord() : ZaDbObject(new ZaDbSymbolTableRecordImpl) {}
// Lets a derived record supply its own implementation object, which recordImpl() then reaches.
ZaDbSymbolTableRecord::ZaDbSymbolTableRecord(ZaDbSymbolTableRecordImpl* impl) : ZaDbObject(impl) {}

ZaString ZaDbSymbolTableRecord::getName() const {
  assertReadEnabled();
  return recordImpl()->name();
}

void ZaDbSymbolTableRecord::setName(const ZaString& given) {
  assertWriteEnabled();
  // Names typed with \U+ escapes are stored as the characters they stand for.
  const ZaString name = given.isEmpty() ? given : ZaCharMapper::convertCIFcoding(given);
  // The check runs on the converted name, so an escape cannot bring in a forbidden character.
  // Names starting with "*" are refused here, while an empty name passes on to the implementation,
  // which decides.
  if (recordImpl()->verifyName(name, false) != -1) throw ZaError(eInvalidSymbolTableName);
  recordImpl()->setName(this, name);
}

bool ZaDbSymbolTableRecord::isDependent() const {
  assertReadEnabled();
  return recordImpl()->testFlag(ZaDbSymbolTableRecordImpl::kDependent);
}
bool ZaDbSymbolTableRecord::isResolved() const {
  assertReadEnabled();
  return recordImpl()->testFlag(ZaDbSymbolTableRecordImpl::kResolved);
}
std::uint8_t ZaDbSymbolTableRecord::flags() const { return recordImpl()->m_flags; }
// Replaces the whole byte, including the dependent and resolved bits, and leaves m_xrefBlockId
// alone.
void ZaDbSymbolTableRecord::setFlags(std::uint8_t value) { recordImpl()->m_flags = value; }
ZaDbObjectId ZaDbSymbolTableRecord::xrefBlockId() const {
  assertReadEnabled();
  return recordImpl()->m_xrefBlockId;
}
void ZaDbSymbolTableRecord::setXrefBlockId(const ZaDbObjectId& id) {
  assertWriteEnabled();
  recordImpl()->m_xrefBlockId = id;
  // Flag and block change together: a null id makes the record independent, and another id makes
  // it dependent.
  recordImpl()->setFlagBit(ZaDbSymbolTableRecordImpl::kDependent, !id.isNull());
}
ZaString ZaDbSymbolTableRecord::getDxfName() const { return getName(); }

// Erasing is always allowed; only bringing a record back can fail. If "A" was erased and another
// "A" was added since, the return gives eDuplicateRecordName. Tables that allow repeated names
// skip the test.
ZaResult ZaDbSymbolTableRecord::subErase(bool erasing) {
  if (erasing) return eOk;
  ZaDbSymbolTable* table = zadb_symrec::ownerTable(ownerId());
  if (!table || !table->tableImpl()->needNameUnicity(this)) return eOk;
  return table->tableImpl()->getRecordAt(recordImpl()->name(), false).isNull() ? eOk : eDuplicateRecordName;
}

void ZaDbSymbolTableRecord::subSwapIdWith(const ZaDbObjectId&, bool, bool) {
  // The index refers to records through their ids, so a swap can leave it out of order.
  if (ZaDbSymbolTable* table = zadb_symrec::ownerTable(ownerId())) table->tableImpl()->needSorting();
}

// Reads in exactly the order dwgOutFields writes; a change to one needs the same change in the
// other, branch by branch.
ZaResult ZaDbSymbolTableRecord::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbObject::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbSymbolTableRecordImpl* impl = recordImpl();
  impl->m_name = filer->rdString();
  // Filers other than the file filer carry the flag byte whole, so no bit is lost. The file
  // formats carry selected bits only.
  if (filer->filerType() != ZaDb::kFileFiler) {
    impl->m_flags = filer->rdUInt8();
  } else if (filer->dwgVersion() <= ZaDb::kDHL_1800) {
    impl->setFlagBit(ZaDbSymbolTableRecordImpl::kReferenced, filer->rdBool());
    impl->setFlagBit(ZaDbSymbolTableRecordImpl::kResolved, (filer->rdInt16() & 1) != 0);
    impl->setFlagBit(ZaDbSymbolTableRecordImpl::kDependent, filer->rdBool());
  } else {
    // Newer files hold just the dependent bit, as 0x100 of a 16-bit value; the resolved bit is not
    // read from them.
    impl->setFlagBit(ZaDbSymbolTableRecordImpl::kDependent, (filer->rdInt16() & 0x100) != 0);
  }
  impl->m_xrefBlockId = filer->rdHardPointerId();
  return eOk;
}

ZaResult ZaDbSymbolTableRecord::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbObject::dwgOutFields(filer);
  if (result != eOk) return result;
  const ZaDbSymbolTableRecordImpl* impl = recordImpl();
  const bool dependent = impl->testFlag(ZaDbSymbolTableRecordImpl::kDependent);
  filer->wrString(impl->m_name);
  if (filer->filerType() != ZaDb::kFileFiler) {
    filer->wrUInt8(impl->m_flags);
  } else if (filer->dwgVersion() <= ZaDb::kDHL_1800) {
    // This is the value dwgInFields reads into kReferenced. It is written as true whatever the
    // flag says, so a record read back from such a file has the flag set.
    filer->wrBool(true);
    filer->wrInt16(impl->testFlag(ZaDbSymbolTableRecordImpl::kResolved) ? 1 : 0);
    filer->wrBool(dependent);
  } else {
    filer->wrInt16(dependent ? 0x100 : 0);
  }
  // The pointer is always written, as the reader always expects one, but an independent record
  // writes a null id.
  filer->wrHardPointerId(dependent ? impl->m_xrefBlockId : ZaDbObjectId());
  return eOk;
}

ZaResult ZaDbSymbolTableRecord::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbObject::dxfInFields(filer);
  if (result != eOk || !filer->atSubclassData(ZaDbFileLiterals::kSymbolTableRecordClassName)) return result;
  while (!filer->atEOF()) {
    // Skips this subclass's data up to the next marker (group 100), which is pushed back so that
    // the derived class can find its own section.
    if (filer->nextItem() == 100) {
      filer->pushBackItem();
      break;
    }
  }
  return eOk;
}

ZaResult ZaDbSymbolTableRecord::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbObject::dxfOutFields(filer);
  if (result != eOk) return result;
  filer->wrSubclassMarker(ZaDbFileLiterals::kSymbolTableRecordClassName);
  // The second marker names the record's actual class, so the name and flags below belong to that
  // section.
  filer->wrSubclassMarker(isA()->name());
  const ZaString name = getDxfName();
  // An empty name stops the output unless the record type allows one.
  if (name.isEmpty() && !allowsEmptyDxfName()) throw ZaError(eInvalidSymbolTableName);
  filer->wrName(2, name);
  // The mask 0xBF clears bit 0x40 and keeps the rest: 0x70 is written as 0x30.
  if (writesDxfFlags()) filer->wrInt16(70, std::int16_t(recordImpl()->m_flags & 0xBF));
  return eOk;
}

// The R12 form has no subclass markers, accepts an empty name and writes the flags without asking
// writesDxfFlags().
void ZaDbSymbolTableRecord::dxfOutFields_R12(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  filer->wrName(2, getDxfName());
  filer->wrInt16(70, std::int16_t(recordImpl()->m_flags & 0xBF));
}

// Returns 0 when the record's own data ends, which stops the caller's loop. Extended data is left
// unread.
int ZaDbSymbolTableRecord::nextR12Item(ZaDbDxfFiler* filer) {
  if (filer->atEOF() || filer->atEndOfObject() || filer->atExtendedData()) return 0;
  return filer->nextItem();
}

ZaResult ZaDbSymbolTableRecord::dxfInFields_R12(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  while (int code = nextR12Item(filer)) dxfInNameAndFlags(filer, code);
  return eOk;
}

// Returns true when it has used the item, so a caller can handle other codes itself. The name goes
// straight into m_name, without checks or a change to the table's index.
bool ZaDbSymbolTableRecord::dxfInNameAndFlags(ZaDbDxfFiler* filer, int code) {
  if (code == 2) {
    recordImpl()->m_name = filer->rdString();
    return true;
  }
  if (code == 70) {
    // Only the low byte is kept: 0x0130 would become 0x30.
    recordImpl()->m_flags = std::uint8_t(filer->rdInt16());
    return true;
  }
  return false;
}

ZaResult ZaDbSymbolTableRecord::dxfInNameOnly(ZaDbDxfFiler* filer, const wchar_t* className) {
  // The qualified call runs the base reader even if a derived class overrides dxfInFields, so an
  // override may call this method without recursion. It stops before the marker tested next.
  ZaResult result = ZaDbSymbolTableRecord::dxfInFields(filer);
  if (result != eOk || !filer->atSubclassData(className)) return result;
  while (!filer->atEOF()) {
    const int code = filer->nextItem();
    if (code == 100) {
      filer->pushBackItem();
      break;
    }
    // Codes other than 2 and 70 are passed over.
    dxfInNameAndFlags(filer, code);
  }
  return eOk;
}
