// The validator rules that look into the database: records of symbol
// tables, entries of style dictionaries and the annotative-object count.
#include "database/sysvars/ZaDbSysVarValidator.h"

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbMLeaderStyle.h"
#include "database/symtab/ZaDbSymbolTable.h"

namespace zadb_sysvarcheck {

// A given database wins; the id's own is used only when `db` is null.
ZaDbDatabase* databaseOf(ZaDbDatabase* db, const ZaDbObjectId& id) { return db ? db : id.database(); }

namespace {
// A value outside the enumeration falls through to a null id, which isTableRecord answers with
// false. A new IdTable member needs its case here, or no id will pass for it.
ZaDbObjectId zaDbSysVarTableId(ZaDbDatabase* db, IdTable table) {
  switch (table) {
    case IdTable::kLayer: return db->getLayerTableId();
    case IdTable::kLinetype: return db->getLinetypeTableId();
    case IdTable::kTextStyle: return db->getTextStyleTableId();
    case IdTable::kDimStyle: return db->getDimStyleTableId();
    case IdTable::kUcs: return db->getUCSTableId();
    case IdTable::kBlock: return db->getBlockTableId();
  }
  return ZaDbObjectId();
}

// The counterpart for dictionaries; a null id from here likewise makes isDictEntry answer false.
ZaDbObjectId zaDbSysVarDictId(ZaDbDatabase* db, IdDict dict) {
  switch (dict) {
    case IdDict::kMLStyle: return db->getMLStyleDictionaryId(true);
    case IdDict::kPlotStyleName: return db->getPlotStyleNameDictionaryId(true);
    case IdDict::kTableStyle: return db->getTableStyleDictionaryId(true);
    case IdDict::kDetailView: return db->getDetailViewStyleDictionaryId(true);
    case IdDict::kSectionView: return db->getSectionViewStyleDictionaryId(true);
    case IdDict::kMLeaderStyle: return db->getMLeaderStyleDictionaryId(true);
    case IdDict::kLayout: return db->getLayoutDictionaryId(true);
    case IdDict::kVisualStyle: return db->getVisualStyleDictionaryId(true);
    case IdDict::kMaterial: return db->getMaterialDictionaryId(true);
  }
  return ZaDbObjectId();
}
}  // namespace

// Tells whether `id` is a record of the given table of this database. The null id is settled
// first, so with allowNull it passes even where the table does not exist.
bool isTableRecord(ZaDbDatabase* db, IdTable which, const ZaDbObjectId& id, bool allowNull) {
  if (allowNull && id.isNull()) return true;
  const ZaDbObjectId tableId = zaDbSysVarTableId(db, which);
  // Hosts that register no dimension styles or UCS records make no table
  // of them: no id is a record there.
  if (tableId.isNull()) return false;
  const ZaSmartPtr<ZaDbObject> opened = tableId.safeOpenObject();
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(opened.get());
  // An object that is not a symbol table makes the cast null and counts as not holding the record.
  return !table.isNull() && table->has(id);
}

// There is no allowNull here: a null id is never an entry, so a rule that accepts one must test
// for it before calling.
bool isDictEntry(ZaDbDatabase* db, IdDict which, const ZaDbObjectId& id) {
  const ZaDbObjectId dictId = zaDbSysVarDictId(db, which);
  if (dictId.isNull() || id.isNull()) return false;
  const ZaSmartPtr<ZaDbObject> opened = dictId.safeOpenObject();
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(opened.get());
  return !dict.isNull() && dict->has(id);
}

// Reads the count kept by increaseAnnotativeObjectCount and decreaseAnnotativeObjectCount; without
// a database it is 0.
int annotativeObjectCount(const ZaDbDatabase* db) {
  return db ? ZaDbDatabaseImpl::getImpl(db)->annotativeObjectCount() : 0;
}

// Looks up the style that CMLEADERSTYLE names. A null database, a null id, a failed open and an
// object of another class all answer false.
bool currentMLeaderStyleIsAnnotative(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbObject> opened;
  const ZaDbObjectId id = db ? ZaDbDatabaseImpl::getImpl(db)->getCMLEADERSTYLE() : ZaDbObjectId();
  // openObject reports failure as a status, so a style that cannot be opened leads to false here
  // and not to an exception as with safeOpenObject.
  if (id.isNull() || id.openObject(opened, ZaDb::kForRead) != eOk) return false;
  ZaSmartPtr<ZaDbMLeaderStyle> style = ZaDbMLeaderStyle::cast(opened.get());
  return style && style->annotative();
}

// Only exact members of the list pass: 25 is accepted, 26 is not. The list starts at 0, so a
// caller that also allows negative values must handle them itself.
bool isStandardLineWeight(int weight) {
  static const int kWeights[] = {0,  5,  9,  13, 15,  18,  20,  25,  30,  35,  40,  50,
                                 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
  for (int w : kWeights)
    if (w == weight) return true;
  return false;
}

}  // namespace zadb_sysvarcheck
