// The concrete symbol tables: each accepts its own record class and names
// its records' DXF type.
#pragma once

#include "database/symtab/ZaDbSymbolTable.h"

/// Implementation of a table of `Record`s.
template <class Record>
class ZaDbSymbolTableImplOf : public ZaDbSymbolTableImpl {
 public:
  explicit ZaDbSymbolTableImplOf(const wchar_t* entryDxfName) : m_entryDxfName(entryDxfName) {}
  bool isValidRecordClass(const ZaRxClass* cls) const override {
    return cls && Record::desc() && cls->isDerivedFrom(Record::desc());
  }
  ZaString getEntryDxfName() const override { return m_entryDxfName; }

 private:
  const wchar_t* m_entryDxfName;
};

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
  explicit ZaDbAbstractViewTable(ZaDbSymbolTableImpl* impl);
};

#define ZA_DB_DECLARE_VIEW_TABLE(TableName, RecordName)                                \
  class RecordName;                                                                    \
  class TableName : public ZaDbAbstractViewTable {                                     \
   public:                                                                             \
    ZA_DECLARE_MEMBERS(TableName);                                                     \
    TableName();                                                                       \
    ZaSmartPtr<RecordName> getRecord(const ZaString& name, ZaDb::OpenMode mode,        \
                                     bool allowErased = false) const;                  \
  }

class ZaDbBlockTableRecord;
class ZaDbBlockTable;
/// Record of the block table: block records only, entries "BLOCK_RECORD";
/// the spaces are items like the other blocks, their ids kept by the
/// drawing (ZaDbBlockTable.cpp).
class ZaDbBlockTableImpl : public ZaDbSymbolTableImplOf<ZaDbBlockTableRecord> {
 public:
  ZaDbBlockTableImpl();
  /// Gives every item its name with index from its record number (the
  /// spaces and named blocks keep theirs; only records whose name changes
  /// are opened for write); with `eraseUnreferenced` the
  /// anonymous blocks whose id carries no hard reference mark are erased.
  /// With `keepIndexedNames` (after a read) names that carry a number
  /// already keep it, since the items need not stand in the file's order;
  /// only names without one are numbered.
  void updateAnonymousBlocks(bool eraseUnreferenced, bool keepIndexedNames = false);
  /// The record number of the item at `position`: its place among the
  /// items with the drawing's model space and current paper space left
  /// out, as files number their blocks (the spaces stand apart there);
  /// -1 for a position outside the items.
  int recordNumberAt(int position) const;
  /// Makes the item `id` the current paper space of the drawing: it takes
  /// the former paper space's place in the table and its plain name, the
  /// former one takes its place and the paper-space name with that item
  /// number (the next free number when another block has it).
  /// eInvalidDrawing when `id` is no item or is the model space; nothing
  /// for the current paper space.
  void swapPaperSpaceId(ZaDbBlockTable* table, const ZaDbObjectId& id);
};
/// The block definitions of a drawing.
class ZaDbBlockTable : public ZaDbSymbolTable {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBlockTable);
  ZaDbBlockTable();
  ZaDbBlockTableImpl* blockTableImpl() const { return static_cast<ZaDbBlockTableImpl*>(tableImpl()); }
  ZaSmartPtr<ZaDbBlockTableRecord> getRecord(const ZaString& name, ZaDb::OpenMode mode,
                                             bool allowErased = false) const;
  /// The model space and the current paper space record as the drawing
  /// keeps them; null for a table that is not its drawing's block table.
  ZaDbObjectId getModelSpaceId() const;
  ZaDbObjectId getPaperSpaceId() const;
};
class ZaDbLayerTableRecord;
/// Record of the layer table: layer records only, entries "LAYER"; its
/// audit keeps a layer "0" first in the table (ZaDbLayerTableAudit.cpp).
class ZaDbLayerTableImpl : public ZaDbSymbolTableImplOf<ZaDbLayerTableRecord> {
 public:
  ZaDbLayerTableImpl();
  /// The base audit, then: layer "0" made when missing (with the default
  /// plot style) and moved to the front of the table.
  void audit(ZaAuditInfo* info) override;
};
/// The layers of a drawing.
class ZaDbLayerTable : public ZaDbSymbolTable {
 public:
  ZA_DECLARE_MEMBERS(ZaDbLayerTable);
  ZaDbLayerTable();
  ZaSmartPtr<ZaDbLayerTableRecord> getRecord(const ZaString& name, ZaDb::OpenMode mode,
                                             bool allowErased = false) const;
  /// Sets each layer's in-use flag but the first's (the layer "0"): true
  /// for a layer something refers to, false for one a purge would take.
  void generateUsageData();
  /// True when a live layer is not reconciled.
  bool hasUnreconciledLayers() const;
  /// The live layers not reconciled, in table order; `ids` is emptied
  /// first. Always eOk.
  ZaResult getUnreconciledLayers(ZaArray<ZaDbObjectId>& ids) const;
};
class ZaDbTextStyleTableRecord;
/// Record of the text style table: shape-file records need no unique name.
class ZaDbTextStyleTableImpl : public ZaDbSymbolTableImplOf<ZaDbTextStyleTableRecord> {
 public:
  ZaDbTextStyleTableImpl();
  bool needNameUnicity(const ZaDbSymbolTableRecord* record) const override;
};
/// The text styles of a drawing, and its shape files.
class ZaDbTextStyleTable : public ZaDbSymbolTable {
 public:
  ZA_DECLARE_MEMBERS(ZaDbTextStyleTable);
  ZaDbTextStyleTable();
  /// Shape-file records need no name: one is refused only when a live
  /// shape-file record has the same file name (case counts), with
  /// ZaError_DuplicateRecordName. Named styles take the general add.
  ZaDbObjectId add(ZaDbSymbolTableRecord* record) override;
  ZaSmartPtr<ZaDbTextStyleTableRecord> getRecord(const ZaString& name, ZaDb::OpenMode mode,
                                                 bool allowErased = false) const;
};
#include "database/symtab/ZaDbLinetypeTable.h"  // IWYU pragma: export
ZA_DB_DECLARE_SYMBOL_TABLE(ZaDbRegAppTable, ZaDbRegAppTableRecord);
class ZaDbViewportTableRecord;
/// The tiled viewport configurations: several records may share a name;
/// the first "*Active" record in table order is the current viewport.
class ZaDbViewportTable : public ZaDbAbstractViewTable {
 public:
  ZA_DECLARE_MEMBERS(ZaDbViewportTable);
  ZaDbViewportTable();
  ZaSmartPtr<ZaDbViewportTableRecord> getRecord(const ZaString& name, ZaDb::OpenMode mode,
                                                bool allowErased = false) const;
  /// As the table's add, but a name other records carry is accepted.
  ZaDbObjectId add(ZaDbSymbolTableRecord* record) override;
  /// The first live "*Active" record (any letter case); null when none.
  ZaDbObjectId getActiveViewportId() const;
  /// Moves the record to the front of the table; eKeyNotFound when the
  /// table does not hold it; nothing when it is the current viewport.
  void SetActiveViewport(const ZaDbObjectId& id);
  /// Erases every record of `name`; eKeyNotFound when none has it.
  void DeleteConfiguration(const ZaString& name);
  /// A change in model space hands the current viewport's UCS to the
  /// drawing.
  void subClose() override;
};
ZA_DB_DECLARE_SYMBOL_TABLE(ZaDbDimStyleTable, ZaDbDimStyleTableRecord);
ZA_DB_DECLARE_SYMBOL_TABLE(ZaDbUCSTable, ZaDbUCSTableRecord);
ZA_DB_DECLARE_VIEW_TABLE(ZaDbViewTable, ZaDbViewTableRecord);
class ZaDbVXTableRecord;
/// The viewport-entity header table of R13 to R2000 DWG files: one record
/// per paper-space viewport. Records may share names.
class ZaDbVXTable : public ZaDbSymbolTable {
 public:
  ZA_DECLARE_MEMBERS(ZaDbVXTable);
  ZaDbVXTable();
  ZaSmartPtr<ZaDbVXTableRecord> getRecord(const ZaString& name, ZaDb::OpenMode mode,
                                          bool allowErased = false) const;
  /// The second record is named "1" and added with the common checks;
  /// any other is appended as it is.
  ZaDbObjectId add(ZaDbSymbolTableRecord* record) override;
  /// Rebuilds the table from the paper-space layout's viewports: a blank
  /// record, then one per viewport, and the activity chain from the
  /// header's active record. Records are reused; surplus ones are erased.
  static void updateVxTable(ZaDbDatabase* db);
};
