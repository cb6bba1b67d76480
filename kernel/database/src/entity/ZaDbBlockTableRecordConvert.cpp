// Block records and older file versions: the settings that files before
// R2007 keep in an xrecord and in extended data, the space blocks of R12,
// and the dictionary entries of R14 and older files.
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/object/ZaResBuf.h"

namespace zadb_blockconvert {

namespace L = ZaDbFileLiterals;

// Only a whole-name match counts: a block whose name merely begins like a space's name is treated
// as an ordinary block.
bool isSpaceName(const ZaString& name) {
  return name.iCompare(L::kBlockModelSpace) == 0 || name.iCompare(L::kBlockPaperSpace) == 0;
}

// Round-trip data is written unless a host says otherwise: a record without a database, or one
// whose services are not of the host type, counts as on.
bool roundTripOn(const ZaDbObject* record) {
  ZaDbDatabase* db = record->database();
  auto* host = db ? dynamic_cast<ZaDbHostAppServices*>(db->appServices()) : nullptr;
  return !host || host->getSAVEROUNDTRIP();
}

ZaSmartPtr<ZaResBuf> item(int code) { return ZaResBuf::newRb(code); }

// Links the items in the order given and returns the first; an empty list gives null. The first
// item becomes both head and tail, and later ones are hung on the tail.
ZaSmartPtr<ZaResBuf> chainOf(std::initializer_list<ZaSmartPtr<ZaResBuf>> items) {
  ZaSmartPtr<ZaResBuf> head, tail;
  for (const ZaSmartPtr<ZaResBuf>& rb : items) tail = head ? tail->setNext(rb.get()) : (head = rb);
  return head;
}

ZaSmartPtr<ZaResBuf> shortItem(std::int16_t value) {
  ZaSmartPtr<ZaResBuf> rb = item(1070);
  rb->setInt16(value);
  return rb;
}

ZaSmartPtr<ZaResBuf> textItem(int code, const ZaString& text) {
  ZaSmartPtr<ZaResBuf> rb = item(code);
  rb->setString(text);
  return rb;
}

/// The dictionary `name` of the record's extension dictionary, made when
/// missing.
ZaSmartPtr<ZaDbDictionary> dataDictionary(ZaDbObject* record) {
  // The record must belong to a database, since a new dictionary is added to it below;
  // decomposeForSave checks this before calling.
  if (record->extensionDictionary().isNull()) record->createExtensionDictionary();
  ZaSmartPtr<ZaDbObject> extObject = record->extensionDictionary().openObject(ZaDb::kForWrite);
  ZaDbDictionary* ext = ZaDbDictionary::cast(extObject.get()).get();
  if (!ext) return ZaSmartPtr<ZaDbDictionary>();
  ZaDbObjectId id = ext->getAt(L::kBlockRecordDataDict);
  if (id.isNull()) {
    ZaSmartPtr<ZaDbDictionary> created(new ZaDbDictionary, kZaRxObjAttach);
    // The new dictionary joins the database before it is entered under its name, and the id that
    // setAt returns is the one opened below.
    record->database()->addZaDbObject(created.get());
    id = ext->setAt(L::kBlockRecordDataDict, created.get());
  }
  ZaSmartPtr<ZaDbObject> opened = id.openObject(ZaDb::kForWrite);
  return ZaDbDictionary::cast(opened.get());
}

/// 0, the scaling and the explodable flag in the "Edit" xrecord.
void saveBlockData(ZaDbObject* record, const ZaDbBlockTableRecordImpl* impl) {
  // Default values need no record: loading takes the defaults without one.
  if (impl->m_explodable && impl->m_blockScaling == 0) return;
  ZaSmartPtr<ZaDbDictionary> dict = dataDictionary(record);
  if (!dict) return;
  ZaSmartPtr<ZaDbObject> opened = dict->getAt(L::kBlockRecordDataXrecord).openObject(ZaDb::kForWrite);
  ZaSmartPtr<ZaDbXrecord> xrec = ZaDbXrecord::cast(opened.get());
  // An existing xrecord is reused and its contents replaced; one is made only when the entry is
  // missing, does not open or is of another type.
  if (!xrec) {
    xrec = ZaSmartPtr<ZaDbXrecord>(new ZaDbXrecord, kZaRxObjAttach);
    record->database()->addZaDbObject(xrec.get());
    dict->setAt(L::kBlockRecordDataXrecord, xrec.get());
  }
  // Three 1070 items in the order readBlockData expects. Scaling 1 on a block that cannot be
  // exploded gives 0, 1, 0.
  xrec->setFromRbChain(chainOf({shortItem(0), shortItem(impl->m_blockScaling), shortItem(impl->m_explodable ? 1 : 0)}).get());
}

// Walks from extension dictionary to data dictionary to xrecord. A missing link leaves a null that
// the later steps pass on, so the block then keeps the values it already has.
void readBlockData(const ZaDbObject* record, ZaDbBlockTableRecordImpl* impl) {
  ZaSmartPtr<ZaDbObject> extObject = record->extensionDictionary().openObject(ZaDb::kForRead);
  ZaDbDictionary* ext = ZaDbDictionary::cast(extObject.get()).get();
  ZaSmartPtr<ZaDbObject> dictObject = ext ? ext->getAt(L::kBlockRecordDataDict).openObject(ZaDb::kForRead) : nullptr;
  ZaDbDictionary* dict = ZaDbDictionary::cast(dictObject.get()).get();
  ZaSmartPtr<ZaDbObject> opened = dict ? dict->getAt(L::kBlockRecordDataXrecord).openObject(ZaDb::kForRead) : nullptr;
  ZaSmartPtr<ZaDbXrecord> xrec = ZaDbXrecord::cast(opened.get());
  ZaSmartPtr<ZaResBuf> rb = xrec ? xrec->rbChain() : ZaSmartPtr<ZaResBuf>();
  // The leading item is stepped over unread; the second must be a 1070 or nothing is taken.
  if (!rb || !(rb = rb->next()) || rb->restype() != 1070) return;
  impl->m_blockScaling = std::uint8_t(rb->getInt16());
  // The flag is optional: a chain that ends after the scaling leaves m_explodable as it was.
  if ((rb = rb->next()) && rb->restype() == 1070) impl->m_explodable = rb->getInt16() != 0;
}

/// The "DesignCenter Data" section of the "ACAD" extended data.
void setBlockInsertUnits(ZaDbObject* record, std::int16_t units) {
  // The application name is registered before extended data is filed under it.
  record->database()->addRegApp(L::kRegAppAcad);
  record->setXData(chainOf({textItem(1001, L::kRegAppAcad), textItem(1000, L::kDesignCenterData),
                            textItem(1002, L"{"), shortItem(1), shortItem(units), textItem(1002, L"}")})
                       .get());
}

// Returns 0 when the section is missing or cut short. With units 4, the three steps from the
// section name pass "{" and the 1070 holding 1, and stop on the 1070 holding 4.
std::int16_t getBlockInsertUnits(const ZaDbObject* record) {
  ZaSmartPtr<ZaResBuf> rb = record->xData(L::kRegAppAcad);
  for (; rb; rb = rb->next())
    if (rb->restype() == 1000 && rb->getString() == L::kDesignCenterData) break;
  // 1002 "{", 1070 1, 1070 units.
  for (int i = 0; i < 3 && rb; ++i) rb = rb->next();
  return rb && rb->restype() == 1070 ? rb->getInt16() : 0;
}

/// Takes the entry `name` out of the extension dictionary and erases it;
/// true when there was one.
bool dropEntry(ZaDbDictionary* ext, const wchar_t* name) {
  ZaDbObjectId id = ext->getAt(name);
  if (id.isNull()) return false;
  ext->remove(name);
  // The id was fetched before the removal, so the object can still be reached here. One that does
  // not open is left unerased, yet the entry still counts as dropped.
  if (ZaSmartPtr<ZaDbObject> object = id.openObject(ZaDb::kForWrite)) object->erase();
  return true;
}

}  // namespace zadb_blockconvert

void ZaDbBlockTableRecordImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType,
                                                ZaDb::DwgVersion version) {
  ZaDbSymbolTableRecordImpl::decomposeForSave(object, saveType, version);
  // In R12 and older output other than DWG the space blocks are erased, and nothing further is
  // stored on them.
  if (version <= ZaDb::kDHL_1009 && saveType != ZaDb::kDwg && zadb_blockconvert::isSpaceName(m_name)) {
    object->erase();
    return;
  }
  // The range runs from just after R12 up to and including kDHL_1800; newer versions get none of
  // this extra data.
  const bool older = version > ZaDb::kDHL_1009 && version <= ZaDb::kDHL_1800;
  if (testFlag(kAnonymous) || !older || zadb_blockconvert::isSpaceName(m_name) ||
      !zadb_blockconvert::roundTripOn(object) || !object->database())
    return;
  zadb_blockconvert::saveBlockData(object, this);
  // Zero needs no section, because getBlockInsertUnits gives 0 when it finds none.
  if (m_insertUnits != 0) zadb_blockconvert::setBlockInsertUnits(object, m_insertUnits);
}

// Restores what older files keep outside the record: space names first, then dictionary entries,
// then block data and units, each step bound to its own version limit.
void ZaDbBlockTableRecordImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  namespace L = ZaDbFileLiterals;
  if (version <= ZaDb::kDHL_1009) {
    const wchar_t* space = m_name.iCompare(L::kBlockModelSpaceR12) == 0   ? L::kBlockModelSpace
                           : m_name.iCompare(L::kBlockPaperSpaceR12) == 0 ? L::kBlockPaperSpace
                                                                          : nullptr;
    if (space) {
      // The lookup key changes along with the name, so the owning table is told that its order no
      // longer holds.
      m_name = m_keyName = space;
      ZaSmartPtr<ZaDbObject> table = ownerId().openObject(ZaDb::kForWrite);
      if (ZaDbSymbolTable* t = ZaDbSymbolTable::cast(table.get()).get()) t->tableImpl()->needSorting();
    }
  }
  ZaSmartPtr<ZaDbObject> extObject = extDictionaryId().openObject(ZaDb::kForWrite);
  if (ZaDbDictionary* ext = ZaDbDictionary::cast(extObject.get()).get(); ext && version <= ZaDb::kDHL_1014) {
    zadb_blockconvert::dropEntry(ext, L::kBlockRefsDictEntry);
    // The entry is looked for only on external references, and its mere presence marks the block
    // as unloaded; what it holds is not read.
    if (isXRef() && zadb_blockconvert::dropEntry(ext, L::kUnloadDictEntry)) m_state |= kUnloaded;
  }
  // Lets go of the dictionary opened for writing before readBlockData opens the same one for
  // reading.
  extObject = ZaSmartPtr<ZaDbObject>();
  if (version <= ZaDb::kDHL_1800) {
    zadb_blockconvert::readBlockData(object, this);
    // Assigned even when no section is found, so the units then become 0.
    m_insertUnits = zadb_blockconvert::getBlockInsertUnits(object);
  }
  ZaDbSymbolTableRecordImpl::composeForLoad(object, saveType, version);
  // Comes last because the steps above still read the extension dictionary and take entries out of
  // it.
  if (isDBRO()) object->releaseExtensionDictionary();
}
