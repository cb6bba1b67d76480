// The concrete symbol tables: each accepts its own record class and names
// its records' DXF type.
#pragma once

#include "ZaDbSymbolTable.h"

/// Implementation of a table of `Record`s.
template <class Record>
class ZaDbSymbolTableImplOf : public ZaDbSymbolTableImpl {
 public:
  // Keeps the pointer, not a copy of the text, so the name must outlive this object; a string
  // literal does.
  explicit ZaDbSymbolTableImplOf(const wchar_t* entryDxfName) : m_entryDxfName(entryDxfName) {}
  // The source that constructs this template needs the full definition of `Record`, since the
  // check calls its static `desc()`; the forward declarations below are not enough.
  bool isValidRecordClass(const ZaRxClass* cls) const override {
    // A null class is refused, and so is every class while `Record::desc()` is still null.
    return cls && Record::desc() && cls->isDerivedFrom(Record::desc());
  }
  ZaString getEntryDxfName() const override { return m_entryDxfName; }

 private:
  const wchar_t* m_entryDxfName;
};

// Declares only: each table still needs its constructor and `getRecord` defined in a source file.
// The forward declaration is enough to name `ZaSmartPtr<RecordName>` as a return type. The last
// brace has no semicolon, so each use must supply it.
#define ZA_DB_DECLARE_SYMBOL_TABLE(TableName, RecordName)                              \
  class RecordName;                                                                    \
  class TableName : public ZaDbSymbolTable {                                           \
   public:                                                                             \
    ZA_DECLARE_MEMBERS(TableName);                                                     \
    TableName();                                                                       \
    ZaSmartPtr<RecordName> getRecord(const ZaString& name, ZaDb::OpenMode mode,        \
                                     bool allowErased = false) const;                  \
  }

/// The base of the view and viewport tables: a table of any symbol table
/// record, registered on its own (class "AcDbAbstractViewTable"; the view
/// table's run-time parent stays the symbol table).
class ZaDbAbstractViewTable : public ZaDbSymbolTable {
 public:
  ZA_DECLARE_MEMBERS(ZaDbAbstractViewTable);
  ZaDbAbstractViewTable();

 protected:
  // Lets a derived table hand in its own implementation, and with it the record class it accepts.
  explicit ZaDbAbstractViewTable(ZaDbSymbolTableImpl* impl);
};

// Same members as the macro above with another base, so a change to one belongs in both. Use it
// only after `ZaDbAbstractViewTable` is defined, as a base class must be complete.
#define ZA_DB_DECLARE_VIEW_TABLE(TableName, RecordName)                                \
  class RecordName;                                                                    \
  class TableName : public ZaDbAbstractViewTable {                                     \
   public:                                                                             \
    ZA_DECLARE_MEMBERS(TableName);                                                     \
    TableName();                                                                       \
    ZaSmartPtr<RecordName> getRecord(const ZaString& name, ZaDb::OpenMode mode,        \
                                     bool allowErased = false) const;                  \
  }

// Expands to a forward declaration of `ZaDbBlockTableRecord` and a class `ZaDbBlockTable` whose
// `getRecord` returns `ZaSmartPtr<ZaDbBlockTableRecord>`.
ZA_DB_DECLARE_SYMBOL_TABLE(ZaDbBlockTable, ZaDbBlockTableRecord);
ZA_DB_DECLARE_SYMBOL_TABLE(ZaDbLayerTable, ZaDbLayerTableRecord);
ZA_DB_DECLARE_SYMBOL_TABLE(ZaDbTextStyleTable, ZaDbTextStyleTableRecord);
ZA_DB_DECLARE_SYMBOL_TABLE(ZaDbLinetypeTable, ZaDbLinetypeTableRecord);
ZA_DB_DECLARE_SYMBOL_TABLE(ZaDbRegAppTable, ZaDbRegAppTableRecord);
ZA_DB_DECLARE_VIEW_TABLE(ZaDbViewportTable, ZaDbViewportTableRecord);
ZA_DB_DECLARE_SYMBOL_TABLE(ZaDbDimStyleTable, ZaDbDimStyleTableRecord);
ZA_DB_DECLARE_SYMBOL_TABLE(ZaDbUCSTable, ZaDbUCSTableRecord);
// The C++ base chosen here does not set the run-time parent, so a static upcast and a run-time
// class test can differ.
ZA_DB_DECLARE_VIEW_TABLE(ZaDbViewTable, ZaDbViewTableRecord);
ZA_DB_DECLARE_SYMBOL_TABLE(ZaDbVXTable, ZaDbVXTableRecord);
