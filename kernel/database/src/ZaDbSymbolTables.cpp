// The concrete symbol tables.
#include "ZaDbSymbolTables.h"

#include "ZaDbBlockTableRecord.h"
#include "ZaDbDimStyleTableRecord.h"
#include "ZaDbFileLiterals.h"
#include "ZaDbLayerTableRecord.h"
#include "ZaDbLinetypeTableRecord.h"
#include "ZaDbSymbolTableRx.h"
#include "ZaDbTextStyleTableRecord.h"
#include "ZaDbUCSTableRecord.h"
#include "ZaDbVXTableRecord.h"
#include "ZaDbViewTableRecord.h"
#include "ZaDbViewportTableRecord.h"

// Generates the members of one table class: the slot registration, a constructor that gives the
// base an implementation typed on the record class and holding the DXF name, and a getRecord that
// casts what getAt opens to that record class. RecordName therefore needs its full definition
// here, which is why the record headers are included.
#define ZA_DB_DEFINE_SYMBOL_TABLE(TableName, RecordName, Slot, DxfName)                                            \
  ZA_DB_SYMTAB_SLOT_MEMBERS(TableName, ZaDbSymbolTable, Slot)                                                      \
  TableName::TableName() : ZaDbSymbolTable(new ZaDbSymbolTableImplOf<RecordName>(DxfName)) {}                      \
  ZaSmartPtr<RecordName> TableName::getRecord(const ZaString& name, ZaDb::OpenMode mode, bool allowErased) const { \
    return RecordName::cast(getAt(name, mode, allowErased).get());                                                 \
  }

// Slots must stay distinct. The tables take even numbers, and the text style,
// registered-application and viewport records register the number after their table's: 52 and 53,
// 66 and 67, 64 and 65.
ZA_DB_DEFINE_SYMBOL_TABLE(ZaDbBlockTable, ZaDbBlockTableRecord, 48, L"BLOCK_RECORD")
ZA_DB_DEFINE_SYMBOL_TABLE(ZaDbLayerTable, ZaDbLayerTableRecord, 50, L"LAYER")
ZA_DB_DEFINE_SYMBOL_TABLE(ZaDbTextStyleTable, ZaDbTextStyleTableRecord, 52, L"STYLE")
ZA_DB_DEFINE_SYMBOL_TABLE(ZaDbLinetypeTable, ZaDbLinetypeTableRecord, 56, L"LTYPE")
ZA_DB_DEFINE_SYMBOL_TABLE(ZaDbRegAppTable, ZaDbRegAppTableRecord, 66, L"APPID")
ZA_DB_DEFINE_SYMBOL_TABLE(ZaDbViewportTable, ZaDbViewportTableRecord, 64, L"VPORT")
ZA_DB_DEFINE_SYMBOL_TABLE(ZaDbDimStyleTable, ZaDbDimStyleTableRecord, 68, ZaDbFileLiterals::kDimStyleDxfName)
ZA_DB_DEFINE_SYMBOL_TABLE(ZaDbUCSTable, ZaDbUCSTableRecord, 62, ZaDbFileLiterals::kUCSTableRecordDxfName)
ZA_DB_DEFINE_SYMBOL_TABLE(ZaDbViewTable, ZaDbViewTableRecord, 60, ZaDbFileLiterals::kViewTableRecordDxfName)
ZA_DB_DEFINE_SYMBOL_TABLE(ZaDbVXTable, ZaDbVXTableRecord, 70, ZaDbFileLiterals::kVXTableRecordDxfName)
