// The linetype table: the pseudo-linetypes "ByBlock" and "ByLayer" live in
// two slots of their own, owned by the table but outside its name list and
// index; they come first when the table is walked and are filed after the
// list. Formats that number linetypes use 32767 for ByLayer (and for no
// linetype) and 32766 for ByBlock.
#pragma once

#include "database/symtab/ZaDbSymbolTable.h"

class ZaDbLinetypeTableRecord;

/// Record of the linetype table: the list of the other tables plus the two
/// slots (hard owners).
class ZaDbLinetypeTableImpl : public ZaDbSymbolTableImpl {
 public:
  static constexpr int kByLayerIndex = 32767;
  static constexpr int kByBlockIndex = 32766;

  /// 32767: the ByLayer slot; 32766: the ByBlock slot; else the list.
  ZaDbObjectId getByIndex(int index) const override;
  /// The ByLayer slot or a null id: 32767; the ByBlock slot: 32766; else
  /// the list position (-1 when the list does not hold it).
  int getIndexById(const ZaDbObjectId& id) const override;
  /// "ByLayer" for 32767, "ByBlock" for 32766, else the name of the listed
  /// record (empty when it is not one).
  ZaString getNameByIndex(int index) const;
  /// 32767 and 32766 for the two slot names, else the list position of the
  /// live record of that name (-1 when none).
  int getIndexByName(const ZaString& name) const;
  bool isValidRecordClass(const ZaRxClass* cls) const override;
  ZaString getEntryDxfName() const override;
  /// The base audit, then: each slot's record carries the slot's name (a
  /// record of the other slot's name swaps over, any other joins the list;
  /// a namesake in the list takes the slot, else a new record does), and
  /// "Continuous" exists and comes first in the list. A slot whose record
  /// does not open stops the audit with the open error
  /// (ZaDbLinetypeTableAudit.cpp).
  void audit(ZaAuditInfo* info) override;

  /// The slot a name addresses (any letter case); null for other names.
  ZaDbObjectId* slotOf(const ZaString& name);
  const ZaDbObjectId* slotOf(const ZaString& name) const;

  ZaDbObjectId m_byBlock;
  ZaDbObjectId m_byLayer;
};

class ZaDbLinetypeTable : public ZaDbSymbolTable {
 public:
  ZA_DECLARE_MEMBERS(ZaDbLinetypeTable);
  ZaDbLinetypeTable();

  ZaDbObjectId getLinetypeByBlockId() const;
  ZaDbObjectId getLinetypeByLayerId() const;
  ZaSmartPtr<ZaDbLinetypeTableRecord> getRecord(const ZaString& name, ZaDb::OpenMode mode,
                                                bool allowErased = false) const;

  /// For "ByBlock" and "ByLayer": the slot's record (null when the slot is
  /// null or its record does not open), erased or not.
  ZaSmartPtr<ZaDbSymbolTableRecord> getAt(const ZaString& name, ZaDb::OpenMode mode,
                                          bool allowErased = false) const override;
  /// For "ByBlock" and "ByLayer": the slot as it stands.
  ZaDbObjectId getAt(const ZaString& name, bool allowErased = false) const override;
  /// True for "ByBlock" and "ByLayer" even while their slot is empty.
  bool has(const ZaString& name) const override;
  bool has(const ZaDbObjectId& id) const override;
  /// ByBlock, ByLayer, then the list; backwards the exact reverse.
  ZaSmartPtr<ZaDbSymbolTableIterator> newIterator(bool fromStart = true, bool skipErased = true) const override;
  /// A "ByBlock" or "ByLayer" record takes its slot (and the drawing's
  /// cached id) unless the slot holds a live record: then
  /// ZaError_DuplicateRecordName with that record. Others join the list.
  ZaDbObjectId add(ZaDbSymbolTableRecord* record) override;

  /// The list, then the ByBlock and the ByLayer slot as hard owners.
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;

  ZaDbLinetypeTableImpl* linetypeImpl() const { return static_cast<ZaDbLinetypeTableImpl*>(tableImpl()); }

 private:
  ZaDbObjectId addToSlot(bool byBlock, ZaDbSymbolTableRecord* record);
};

/// Walks a linetype table: state ByBlock, ByLayer, then the list iterator.
class ZaDbLinetypeTableIterator : public ZaDbSymbolTableIterator {
 public:
  ZA_DECLARE_MEMBERS(ZaDbLinetypeTableIterator);
  enum State { kByBlock = 0, kByLayer = 1, kList = 2, kEnd = 3 };
  ZaDbLinetypeTableIterator() = default;
  explicit ZaDbLinetypeTableIterator(const ZaDbLinetypeTableImpl* table)
      : ZaDbSymbolTableIterator(table), m_linetypes(table) {}

  void start(bool fromStart = true, bool skipErased = true) override;
  bool done() const override;
  ZaDbObjectId getRecordId() const override;
  ZaSmartPtr<ZaDbSymbolTableRecord> getRecord(ZaDb::OpenMode mode = ZaDb::kForRead,
                                              bool allowErased = false) const override;
  void step(bool forward = true, bool skipErased = true) override;
  /// A slot's id selects that slot; any other id the list (which stays
  /// where it was when it does not hold the id).
  bool seek(const ZaDbObjectId& id) override;
  using ZaDbSymbolTableIterator::seek;
  State state() const { return m_state; }

 private:
  const ZaDbLinetypeTableImpl* m_linetypes = nullptr;
  /// Moves past an empty slot in the walk's direction.
  void passEmptySlot(bool forward, bool skipErased);
  State m_state = kByBlock;
};
