// Record names for files of AC1014 and older: shortened, converted and made
// unique before such a save, with the long name kept in the round-trip
// xrecord; restored, with stale flags fixed, after loading.
#include "runtime/text/ZaCharMapper.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbSymbolTableNames.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/object/ZaResBuf.h"

namespace zadb_recordconvert {

namespace L = ZaDbFileLiterals;

// Fits record names to the short limits of old file versions and brings the long ones back on
// load. decomposeForSave cuts and converts the name, renames the record and, for some DWG
// versions, stores both names in an xrecord; composeForLoad finds that pair and undoes the change.
// truncateXRefName sets a mark on the stub of an xref block, and the cutting code reads it to
// choose between two limits. Blocks must therefore be marked before names are cut, or the block
// and its dependents get the longer prefix.
constexpr int kPlainLimit = 26;
// The two limits and the bar add up to the third: 26 + 1 + 4 = 31, whichever side gets the 4.
constexpr int kMarkedLimit = 4;
constexpr int kEarlyBarLimit = 31;

bool isMarkedLong(const ZaDbObjectId& id) {
  const ZaDbStub* stub = id;
  return stub && stub->hasFlag(ZaDbStub::kStubNameTruncated);
}

ZaCodePageId codePageOf(const ZaDbObject* record) {
  ZaDbDatabase* db = record->database();
  return db ? db->dwgCodePage() : ZaCharMapper::systemCodePage();
}

/// The prefix of a dependent name: the external-reference block's name cut
/// to its limit, or the name's own first characters.
ZaString dependentPrefix(const ZaDbSymbolTableRecordImpl* impl, const ZaNameIterator& name, ZaCodePageId cp) {
  auto block = ZaDbBlockTableRecord::cast(impl->m_xrefBlockId.openObject(ZaDb::kForRead).get());
  if (!block) return name.left(kMarkedLimit);
  return ZaNameIterator(block->getName(), cp).left(isMarkedLong(block->objectId()) ? kMarkedLimit : kPlainLimit);
}

/// The name cut to what an older file holds.
ZaString shortName(const ZaDbSymbolTableRecordImpl* impl, const ZaString& name, ZaCodePageId cp) {
  ZaNameIterator it(name, cp);
  const int bar = it.find(L'|');
  // A block marked here is cut to the same limit as dependentPrefix uses for its dependents, so
  // both keep the same leading text.
  if (bar <= 0) return it.left(isMarkedLong(impl->objectId()) ? kMarkedLimit : kPlainLimit);
  if (bar <= 4) return it.left(kEarlyBarLimit);
  const ZaString prefix = dependentPrefix(impl, it, cp);
  // Keeps prefix, bar and tail within 31: a prefix of 26 leaves 4 for the tail, and one of 4
  // leaves 26.
  const int tailLimit = std::min(30 - prefix.getLength(), kPlainLimit);
  const ZaString tail = ZaNameIterator(it.right(it.length() - bar - 1), cp).left(tailLimit);
  return prefix + L"|" + tail;
}

bool roundTripOn(const ZaDbObject* record) {
  ZaDbDatabase* db = record->database();
  auto* host = db ? dynamic_cast<ZaDbHostAppServices*>(db->appServices()) : nullptr;
  // Without host services of this class the round trip counts as switched on.
  return !host || host->getSAVEROUNDTRIP();
}

ZaSmartPtr<ZaResBuf> item(int code, const ZaString& text) {
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
  rb->setString(text);
  return rb;
}

/// 102 "EXTNAMES", 1 short, 2 long, then what the xrecord held.
void keepLongName(ZaDbSymbolTableRecord* record, const ZaString& shortName, const ZaString& longName) {
  ZaSmartPtr<ZaDbXrecord> xrec = record->createXrecord(L::kRoundTripXrecord, ZaDb::kDrcIgnore);
  ZaSmartPtr<ZaResBuf> head = item(102, L::kExtNamesMarker);
  ZaSmartPtr<ZaResBuf> tail = head->setNext(item(1, shortName).get());
  tail = tail->setNext(item(2, longName).get());
  tail->setNext(xrec->rbChain().get());
  xrec->setFromRbChain(head.get());
}

// A clash is answered once with an adjusted name; if that is refused too, the exception goes to
// the caller.
void setNameUnique(ZaDbSymbolTableRecord* record, ZaString name) {
  try {
    record->setName(name);
  } catch (const ZaError_DuplicateRecordName&) {
    adjustRecordName(record, name);
    record->setName(name);
  }
}

/// Takes the "EXTNAMES" triple out of `chain`: true with the two names when
/// it was whole; a damaged triple is cut off with what follows it.
bool takeLongName(ZaSmartPtr<ZaResBuf>& chain, bool& found, ZaString& shortName, ZaString& longName) {
  ZaSmartPtr<ZaResBuf> before, at = chain;
  while (at && !(at->restype() == 102 && at->getString() == L::kExtNamesMarker)) {
    before = at;
    at = at->next();
  }
  found = !at.isNull();
  if (!found) return false;
  ZaSmartPtr<ZaResBuf> s = at->next(), l = s ? s->next() : ZaSmartPtr<ZaResBuf>();
  const bool whole = s && l && s->restype() == 1 && l->restype() == 2;
  ZaSmartPtr<ZaResBuf> rest = whole ? l->next() : ZaSmartPtr<ZaResBuf>();
  if (whole) {
    shortName = s->getString();
    longName = l->getString();
  }
  // Codes 70, 102, 1, 2, 40 become 70, 40. With the triple in front the chain itself starts at the
  // rest, which is null when nothing follows.
  if (before)
    before->setNext(rest.get());
  else
    chain = rest;
  return whole;
}

void restoreLongName(ZaDbSymbolTableRecord* record, const ZaString& longName, ZaDb::DwgVersion version) {
  try {
    if (auto block = ZaDbBlockTableRecord::cast(record))
      block->setNameFromDXF(longName, version);
    else
      record->recordImpl()->setKeyName(longName);
    // setKeyName changes the name without going through the table, so the table has to be told
    // that its order is out of date.
    if (auto table = ZaDbSymbolTable::cast(record->ownerId().openObject(ZaDb::kForWrite).get()))
      table->tableImpl()->needSorting();
  } catch (const ZaError_DuplicateRecordName&) {
  }
}

/// The long name of the round-trip xrecord, when the stored name is still
/// the short one; the triple leaves the xrecord, an emptied xrecord goes.
void applyRoundTrip(ZaDbSymbolTableRecord* record, ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaDbDictionary> dict =
      ZaDbDictionary::cast(record->extensionDictionary().openObject(ZaDb::kForWrite).get());
  if (!dict) return;
  ZaSmartPtr<ZaDbObject> opened = dict->getAt(L::kRoundTripXrecord).openObject(ZaDb::kForWrite);
  auto xrec = ZaDbXrecord::cast(opened.get());
  if (xrec) {
    ZaSmartPtr<ZaResBuf> chain = xrec->rbChain();
    bool found = false;
    ZaString shortName, longName;
    // A record renamed since the save no longer has the short name, so its stored long name is
    // stale and is dropped with the triple.
    if (takeLongName(chain, found, shortName, longName) && record->getName() == shortName)
      restoreLongName(record, longName, version);
    if (found && chain) xrec->setFromRbChain(chain.get());
    if (found && !chain) {
      dict->remove(xrec->objectId());
      xrec->erase();
    }
  }
  // Lets go of the dictionary before the record is asked to release it, so that this pointer no
  // longer holds it open.
  dict = ZaSmartPtr<ZaDbDictionary>();
  record->releaseExtensionDictionary();
}

}  // namespace zadb_recordconvert

void ZaDbSymbolTableRecordImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType,
                                                 ZaDb::DwgVersion version) {
  ZaDbObjectImpl::decomposeForSave(object, saveType, version);
  if (version > ZaDb::kDHL_1014) return;
  auto* record = static_cast<ZaDbSymbolTableRecord*>(object);  // the record of this implementation
  const ZaCodePageId cp = zadb_recordconvert::codePageOf(object);
  const ZaString longName = m_name;
  ZaString converted = ZaNameIterator(zadb_recordconvert::shortName(this, longName, cp), cp).convertToR14Name();
  if (converted == longName) return;
  ZaString upper = longName;
  upper.makeUpper();
  // A change of case alone, such as Walls to WALLS, needs no adjustment beforehand; a cut or
  // converted name may now equal another record's.
  if (converted != upper) adjustRecordName(record, converted);
  zadb_recordconvert::setNameUnique(record, converted);
  // DXF saves and versions up to kDHL_1009 get the short name without a stored long one.
  if (saveType == ZaDb::kDwg && version >= ZaDb::kDHL_1009 + 1 && zadb_recordconvert::roundTripOn(object))
    zadb_recordconvert::keepLongName(record, converted, longName);
}

// Marks the xref block of a dependent record whose full name is over 31 characters: 31 passes, 32
// marks. A block already marked is not appended again, so many long dependents add its id to `ids`
// once.
void ZaDbSymbolTableRecordImpl::truncateXRefName(ZaArray<ZaDbObjectId>& ids) const {
  if (!testFlag(kDependent) || m_xrefBlockId.isNull()) return;
  ZaDbDatabase* db = database();
  ZaCodePageId cp = db ? db->dwgCodePage() : ZaCharMapper::systemCodePage();
  if (ZaNameIterator(m_name, cp).length() <= zadb_recordconvert::kEarlyBarLimit ||
      zadb_recordconvert::isMarkedLong(m_xrefBlockId))
    return;
  static_cast<ZaDbStub*>(m_xrefBlockId)->setFlag(ZaDbStub::kStubNameTruncated, true);
  ids.append(m_xrefBlockId);
}

void ZaDbSymbolTableRecordImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  auto* record = static_cast<ZaDbSymbolTableRecord*>(object);  // the record of this implementation
  m_name = ZaCharMapper::convertCIFcoding(m_name);
  if (testFlag(kDependent)) {
    setFlagBit(kResolved, false);
    const int bar = m_name.getLength() > 1 ? m_name.mid(1).find(L'|') : -1;
    ZaDbDatabase* db = database();
    // No xref block and no bar after the first character mean that the dependent flag is stale, so
    // the record becomes an ordinary one.
    if (m_xrefBlockId.isNull() && bar < 0) {
      setFlagBit(kDependent, false);
    } else if (db && !ZaDbDatabaseImpl::getImpl(db)->getVISRETAIN()) {
      // With VISRETAIN off a dependent record is not kept from the file, and the base class and
      // round-trip steps are skipped.
      object->erase();
      return;
    }
  }
  ZaDbObjectImpl::composeForLoad(object, saveType, version);
  if (!record->extensionDictionary().isNull()) zadb_recordconvert::applyRoundTrip(record, version);
}
