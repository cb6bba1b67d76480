// The concrete symbol tables.
#include "database/symtab/ZaDbSymbolTables.h"

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "symtab/ZaDbSymbolTableRx.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/symtab/ZaDbUCSTableRecord.h"
#include "database/symtab/ZaDbVXTableRecord.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "database/symtab/ZaDbViewportTableRecord.h"

// Gives the concrete symbol tables their class members, their constructors and a getRecord that
// returns the table's own record type. Each constructor passes an implementation object to the
// base class, and that object is bound to a record class and a DXF name. Two macros cover the
// plain tables; the abstract view table writes its class registration out by hand around one
// global descriptor. The text style table differs in behaviour: its add tells shape-file records
// apart by file name instead of record name. getRecord yields null for a missing name or a record
// of another class.
#define ZA_DB_DEFINE_SYMBOL_TABLE(TableName, RecordName, Slot, DxfName)                                            \
  ZA_DB_SYMTAB_SLOT_MEMBERS(TableName, ZaDbSymbolTable, Slot)                                                      \
  TableName::TableName() : ZaDbSymbolTable(new ZaDbSymbolTableImplOf<RecordName>(DxfName)) {}                      \
  ZaSmartPtr<RecordName> TableName::getRecord(const ZaString& name, ZaDb::OpenMode mode, bool allowErased) const { \
    return RecordName::cast(getAt(name, mode, allowErased).get());                                                 \
  }

// The same members for a table derived from ZaDbAbstractViewTable; the constructor has to name
// that class, since C++ lets a class initialize just its direct base.
#define ZA_DB_DEFINE_VIEW_TABLE(TableName, RecordName, Slot, DxfName)                                              \
  ZA_DB_SYMTAB_SLOT_MEMBERS(TableName, ZaDbSymbolTable, Slot)                                                      \
  TableName::TableName() : ZaDbAbstractViewTable(new ZaDbSymbolTableImplOf<RecordName>(DxfName)) {}                \
  ZaSmartPtr<RecordName> TableName::getRecord(const ZaString& name, ZaDb::OpenMode mode, bool allowErased) const { \
    return RecordName::cast(getAt(name, mode, allowErased).get());                                                 \
  }

namespace zadb_symtables {
// Null until rxInit and null again after rxUninit. desc and isA return it unchecked, so they give
// null outside that span.
ZaRxClass* g_abstractViewTableDesc = nullptr;

/// A table that takes any symbol table record.
class AnyRecordTableImpl : public ZaDbSymbolTableImpl {};
}  // namespace zadb_symtables

ZaRxClass* ZaDbAbstractViewTable::desc() { return zadb_symtables::g_abstractViewTableDesc; }
ZaRxClass* ZaDbAbstractViewTable::isA() const { return zadb_symtables::g_abstractViewTableDesc; }
// Asks this class first and then the base class, which carries the search up the hierarchy.
ZaRxObject* ZaDbAbstractViewTable::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, zadb_symtables::g_abstractViewTableDesc)) return found;
  return ZaDbSymbolTable::queryX(c);
}
// queryX returns a counted reference, so the smart pointer attaches to it; adding another would
// leak the object.
ZaSmartPtr<ZaDbAbstractViewTable> ZaDbAbstractViewTable::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbAbstractViewTable>();
  return ZaSmartPtr<ZaDbAbstractViewTable>(static_cast<ZaDbAbstractViewTable*>(object->queryX(desc())),
                                           kZaRxObjAttach);
}
ZaSmartPtr<ZaDbAbstractViewTable> ZaDbAbstractViewTable::createObject() {
  return ZaSmartPtr<ZaDbAbstractViewTable>(::zaRxCreateFrom(desc()));
}
ZaRxObjectPtr ZaDbAbstractViewTable::pseudoConstructor() {
  return ZaRxObjectPtr(new ZaDbAbstractViewTable, kZaRxObjAttach);
}
void ZaDbAbstractViewTable::rxInit() { rxInit(nullptr); }
// Resetting the pointer lets a later rxInit register the class again.
void ZaDbAbstractViewTable::rxUninit() {
  if (!zadb_symtables::g_abstractViewTableDesc) throw ZaError(eNotInitializedYet);
  ::zaRxUninitClass(zadb_symtables::g_abstractViewTableDesc);
  zadb_symtables::g_abstractViewTableDesc = nullptr;
}
// A second registration throws instead of replacing a descriptor in use. The descriptor of
// ZaDbSymbolTable is read here as the parent, so that class has to be registered first.
void ZaDbAbstractViewTable::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  if (zadb_symtables::g_abstractViewTableDesc) throw ZaError(eExtendedError);
  zadb_symtables::g_abstractViewTableDesc =
      newZaRxClass(ZaDbFileLiterals::kAbstractViewTableClassName, ZaDbSymbolTable::desc(), &pseudoConstructor, 19, 0,
                   0, L"", L"", appNameChangeFunc, 0x180);
}
ZaDbAbstractViewTable::ZaDbAbstractViewTable() : ZaDbSymbolTable(new zadb_symtables::AnyRecordTableImpl) {}
// Lets a derived table supply an implementation for its own record class in place of the one that
// takes any record.
ZaDbAbstractViewTable::ZaDbAbstractViewTable(ZaDbSymbolTableImpl* impl) : ZaDbSymbolTable(impl) {}

// The block table is in ZaDbBlockTable.cpp.
// The layer table's audit and reconciled layers are in ZaDbLayerTableAudit.cpp.
ZA_DB_SYMTAB_SLOT_MEMBERS(ZaDbLayerTable, ZaDbSymbolTable, 50)
ZaDbLayerTableImpl::ZaDbLayerTableImpl() : ZaDbSymbolTableImplOf<ZaDbLayerTableRecord>(L"LAYER") {}
ZaDbLayerTable::ZaDbLayerTable() : ZaDbSymbolTable(new ZaDbLayerTableImpl) {}
ZaSmartPtr<ZaDbLayerTableRecord> ZaDbLayerTable::getRecord(const ZaString& name, ZaDb::OpenMode mode,
                                                           bool allowErased) const {
  return ZaDbLayerTableRecord::cast(getAt(name, mode, allowErased).get());
}
ZA_DB_SYMTAB_SLOT_MEMBERS(ZaDbTextStyleTable, ZaDbSymbolTable, 52)
ZaDbTextStyleTableImpl::ZaDbTextStyleTableImpl() : ZaDbSymbolTableImplOf<ZaDbTextStyleTableRecord>(L"STYLE") {}
ZaDbTextStyleTable::ZaDbTextStyleTable() : ZaDbSymbolTable(new ZaDbTextStyleTableImpl) {}
ZaSmartPtr<ZaDbTextStyleTableRecord> ZaDbTextStyleTable::getRecord(const ZaString& name, ZaDb::OpenMode mode,
                                                                   bool allowErased) const {
  return ZaDbTextStyleTableRecord::cast(getAt(name, mode, allowErased).get());
}

namespace zadb_symboltables {
/// The live shape-file record of `table` whose file name is `file`.
ZaDbObjectId shapeFileRecordOf(const ZaDbTextStyleTable& table, const ZaString& file) {
  for (ZaSmartPtr<ZaDbSymbolTableRecord> record : table.records()) {
    ZaSmartPtr<ZaDbTextStyleTableRecord> style = ZaDbTextStyleTableRecord::cast(record.get());
    if (style && style->isShapeFile() && style->fileName() == file) return style->objectId();
  }
  return ZaDbObjectId();
}
}  // namespace zadb_symboltables

// Ordinary styles go to the base class. A shape-file record is placed here, without the base
// class's handling of names, and needs a table that is in a database. The checks come before the
// first change, so a refused record leaves the table as it was.
ZaDbObjectId ZaDbTextStyleTable::add(ZaDbSymbolTableRecord* record) {
  if (!record) throw ZaError(eNullObjectPointer);
  ZaDbTextStyleTableRecord* style = dynamic_cast<ZaDbTextStyleTableRecord*>(record);
  if (!style) throw ZaError(eNotThatKindOfClass);
  assertWriteEnabled();
  if (!style->isShapeFile()) return ZaDbSymbolTable::add(record);
  ZaDbDatabase* db = database();
  if (!db) throw ZaError(eNoDatabase);
  const ZaDbObjectId same = zadb_symboltables::shapeFileRecordOf(*this, style->fileName());
  // The same exception as for a clash of names, carrying the id of the record found, so callers
  // that settle clashes treat both alike.
  if (!same.isNull()) throw ZaError_DuplicateRecordName(same);
  ZaDbObjectId id = record->objectId();
  // A record without an id is new to the database and enters it with this table as owner. One that
  // has an id, such as a clone, just changes owner.
  if (id.isNull()) {
    id = db->addZaDbObject(record, objectId());
  } else {
    record->setOwnerId(objectId());
  }
  // Put straight into the item list, so a second shape-file record may have the same name as the
  // first.
  tableImpl()->push_back(ZaSymbolTableItem(id));
  return id;
}

// False for shape-file records, which flag bit 1 marks; a record of another class still needs a
// unique name.
bool ZaDbTextStyleTableImpl::needNameUnicity(const ZaDbSymbolTableRecord* record) const {
  const auto* style = dynamic_cast<const ZaDbTextStyleTableRecord*>(record);
  return !style || !style->styleImpl()->testFlag(1);
}

// The linetype table is in ZaDbLinetypeTable.cpp.
ZA_DB_DEFINE_SYMBOL_TABLE(ZaDbRegAppTable, ZaDbRegAppTableRecord, 66, L"APPID")
// The viewport table's own members are in ZaDbViewportTable.cpp.
ZA_DB_SYMTAB_SLOT_MEMBERS(ZaDbViewportTable, ZaDbSymbolTable, 64)
ZA_DB_DEFINE_SYMBOL_TABLE(ZaDbDimStyleTable, ZaDbDimStyleTableRecord, 68, ZaDbFileLiterals::kDimStyleDxfName)
ZA_DB_DEFINE_SYMBOL_TABLE(ZaDbUCSTable, ZaDbUCSTableRecord, 62, ZaDbFileLiterals::kUCSTableRecordDxfName)
ZA_DB_DEFINE_VIEW_TABLE(ZaDbViewTable, ZaDbViewTableRecord, 60, ZaDbFileLiterals::kViewTableRecordDxfName)
// The VX table's own members are in ZaDbVXTable.cpp.
ZA_DB_SYMTAB_SLOT_MEMBERS(ZaDbVXTable, ZaDbSymbolTable, 70)
