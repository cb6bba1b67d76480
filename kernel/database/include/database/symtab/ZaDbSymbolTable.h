// Symbol tables and the base of their records: named records kept in the
// order they were added, found by name without regard to letter case
// (locale-free), one live record per name.
#pragma once

#include <cstdint>
#include <utility>

#include "database/root/ZaBaseDatabaseBy.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/object/ZaDbObject.h"

class ZaDbSymbolTable;
class ZaDbIdPair;
class ZaDbIdMapping;
class ZaDbSymbolTableRecord;
class ZaDbSymbolTableIterator;
class ZaDbRecordCollectionView;

/// A name clash in a symbol table; carries the live record of that name.
class ZaError_DuplicateRecordName : public ZaError_WithId {
 public:
  explicit ZaError_DuplicateRecordName(const ZaDbObjectId& existing);
  ZaDbObjectId existingRecordId() const { return ZaDbObjectId(getObjectId()); }
};

class ZaDbSymbolTableImpl;

/// Record of every symbol-table record: the name, the flag byte (0x10
/// dependent on an external reference, 0x20 its reference resolved, 0x40
/// referenced; the low bits belong to the concrete records) and the
/// external-reference block the record depends on.
class ZaDbSymbolTableRecordImpl : public ZaDbObjectImpl {
 public:
  enum Flags : std::uint8_t { kDependent = 0x10, kResolved = 0x20, kReferenced = 0x40 };

  /// The position of the first character that makes `name` invalid, or -1.
  /// Throws eInvalidInput for 65535 characters or more.
  virtual int verifyName(const ZaString& name, bool allowAsterisk) const;
  /// `verifyName` that takes a name too long to walk as bad from its start.
  int badCharacterOf(const ZaString& name) const;
  /// The audit of the name: an empty name or one with characters a name may
  /// not hold is reported (685, 686) and, when fixing, replaced by the
  /// generated or the host's repair name (keeping a reference prefix).
  virtual void verifyName(ZaAuditInfo* info);
  /// The audit of the external-reference dependence: the dependent flag,
  /// the reference block and the prefix of the name are made to agree
  /// (689 to 698). Each check counts its own errors.
  virtual void verifyXrefDependence(ZaAuditInfo* info);
  /// While DXF records are read: the reference block is the block of the
  /// name's prefix before its bar in `blocks` (null when none); the flags
  /// stay.
  virtual void adjustXrefDependenceFromDXF(const ZaDbSymbolTable* blocks);
  /// A record read from DXF as dependent whose name has no bar is not.
  void verifyXrefDepFlagFromDXF();
  /// The object audit, then the name's when it is empty.
  void audit(ZaAuditInfo* info) override;
  /// Stores the name, re-keying it in the owning table (see the record's
  /// `setName`). Records whose standard names are fixed refuse others;
  /// during an undo of the drawing the name is only stored.
  virtual void setName(ZaDbSymbolTableRecord* record, const ZaString& name);
  /// Stores the name without any check; the table's key setter.
  void setKeyName(const ZaString& name) { m_name = name; }
  /// The key under which a record named `name` is known in `table`, which
  /// holds it at item `index` (-1 while it does not): the name itself here;
  /// block records give anonymous names their index.
  virtual ZaString keyInTable(const ZaString& name, const ZaDbSymbolTableImpl* table, int index) const;
  const ZaString& name() const { return m_name; }
  /// Gives `record` the name a clone of type `cloneType` in duplicate-record
  /// mode `mode` asks for (from `name`, the try `counter` and the external
  /// drawing's block name `xrefName`); false when the record keeps its name.
  /// Here: "X|name" when a loaded drawing's record is merged, prefixes of
  /// bound or loaded names taken off when unmangling, "X$c$name" otherwise.
  virtual bool mangleName(ZaDbSymbolTableRecord* record, int cloneType, int mode, const ZaString& name, int counter,
                          const ZaString& xrefName);
  /// Adds `record` of a drawing being loaded as a reference to `table` by
  /// the mapping's rule and marks the record it maps onto resolved; true
  /// when the record itself was placed.
  virtual bool mergeXrefTable(ZaDbIdPair& pair, ZaDbSymbolTable* table, ZaDbIdMapping& mapping,
                              ZaDbSymbolTableRecord* record);

  bool testFlag(std::uint8_t bit) const { return (m_flags & bit) != 0; }
  void setFlagBit(std::uint8_t bit, bool on) { m_flags = std::uint8_t(on ? m_flags | bit : m_flags & ~bit); }
  /// Flag 0x40: the record is in use by something that refers to it.
  bool isReferenced() const { return testFlag(kReferenced); }
  void setReferenced(bool on) { setFlagBit(kReferenced, on); }
  /// True only for records with extended data filed after AC1009.
  bool hasXData(ZaDb::DwgVersion version, ZaDb::FilerType type) const override;
  /// Marks the owning table for re-sorting (the record's name leaves the
  /// index's keys), then allows it.
  bool subErasePermanently() override;
  /// For files of AC1014 and older: the name cut, converted and made
  /// unique in the table; with SAVEROUNDTRIP the long name is kept in the
  /// round-trip xrecord (ZaDbSymbolTableRecordConvert.cpp).
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  /// After loading: escapes in the name, stale dependent flags, and the
  /// long name restored from the round-trip xrecord.
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  /// Adds the record's external-reference block to `ids` (once) when the
  /// record's dependent name is longer than 31 characters.
  void truncateXRefName(ZaArray<ZaDbObjectId>& ids) const;

  ZaString m_name;
  std::uint8_t m_flags = 0;
  ZaDbObjectId m_xrefBlockId;
};

/// A named record of a symbol table.
class ZaDbSymbolTableRecord : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbSymbolTableRecord);
  ZaDbSymbolTableRecord();

  ZaString getName() const;
  /// Checks the characters (eInvalidSymbolTableName), refuses the empty
  /// name in a table (eEmptyRecordName) and the name of another live
  /// record (ZaError_DuplicateRecordName); a change of letter case only
  /// is allowed.
  void setName(const ZaString& name);
  bool isDependent() const;
  bool isResolved() const;
  std::uint8_t flags() const;
  void setFlags(std::uint8_t value);
  ZaDbObjectId xrefBlockId() const;
  /// Stores the block and sets the dependent flag exactly when it is not null.
  void setXrefBlockId(const ZaDbObjectId& id);
  /// The name written to DXF; the stored name unless a record says otherwise.
  virtual ZaString getDxfName() const;

  /// Un-erasing onto the name of a live record of the table is refused
  /// with eDuplicateRecordName.
  ZaResult subErase(bool erasing) override;
  /// The owning table orders its records anew: the id it keeps under the
  /// record's name now holds another object.
  void subSwapIdWith(const ZaDbObjectId& otherId, bool swapXData, bool swapExtDict) override;
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  /// The base subclass section is empty: name and flags are read by the
  /// concrete records.
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  /// Subclass marker, group 2 and (unless `withFlags` is false) group 70.
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  /// R12 DXF: group 2 and group 70 (flags without 0x40), no markers.
  void dxfOutFields_R12(ZaDbDxfFiler* filer) const override;
  /// R12 DXF of a record without fields of its own: groups 2 and 70 up to
  /// the end of the object or its extended data.
  ZaResult dxfInFields_R12(ZaDbDxfFiler* filer) override;
  /// Puts a cloned record into its destination table, resolving a name
  /// taken there by the mapping's duplicate-record rule
  /// (ZaDbSymbolTableRecordClone.cpp).
  void appendToOwner(ZaDbIdPair& pair, ZaDbObject* owner, ZaDbIdMapping& mapping) override;
  /// The object's clone; a primary clone takes the mapped owner.
  ZaSmartPtr<ZaDbObject> subWblockClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const override;

  ZaDbSymbolTableRecordImpl* recordImpl() const {
    return static_cast<ZaDbSymbolTableRecordImpl*>(ZaDbSystemInternals::getImpl(this));
  }

 protected:
  explicit ZaDbSymbolTableRecord(ZaDbSymbolTableRecordImpl* impl);
  /// False for records whose DXF form has no group 70 (blocks).
  virtual bool writesDxfFlags() const { return true; }
  /// True when an empty name may be written to DXF.
  virtual bool allowsEmptyDxfName() const { return false; }
  /// Reads groups 2 and 70 of a concrete record's subclass section.
  bool dxfInNameAndFlags(ZaDbDxfFiler* filer, int code);
  /// The next group of an R12 record, or 0 at the end of the object or at
  /// its extended data.
  static int nextR12Item(ZaDbDxfFiler* filer);
  /// The base section, then a concrete section `className` of which only
  /// groups 2 and 70 are kept (records without fields of their own).
  ZaResult dxfInNameOnly(ZaDbDxfFiler* filer, const wchar_t* className);
};

/// Adds a cloned record to `table`, settling a taken name by `mode`: 2 takes
/// over the existing record's id, 3 and 4 leave the clash to the caller,
/// any other maps the clone onto the existing record. True when the record
/// was placed (or mapped onto an existing record without name).
bool ZaDbSymbolTableRecord_appendToOwner(ZaDbIdPair& pair, ZaDbSymbolTable* table, ZaDbIdMapping& mapping,
                                         ZaDbSymbolTableRecord* record, ZaDb::DuplicateRecordCloning mode);
/// The same for a record of an external drawing being loaded (context 4:
/// "XREF|NAME", dependent), bound by insertion (9) or bound (3:
/// "XREF$0$NAME", counting up).
bool ZaDbSymbolTableRecord_appendXrefRecord(ZaDbIdPair& pair, ZaDbSymbolTable* table, ZaDbIdMapping& mapping,
                                            ZaDbSymbolTableRecord* record);

/// One entry of a table: only the record's id; the key is the record's
/// name, read on demand (empty for a null or foreign id).
class ZaSymbolTableItem {
 public:
  ZaSymbolTableItem() = default;
  ZaSymbolTableItem(const ZaDbObjectId& id) : m_val(id) {}
  const ZaDbObjectId& getVal() const { return m_val; }
  void setVal(const ZaDbObjectId& id) { m_val = id; }
  ZaString getKey() const;
  void setKey(const ZaString& name);
  /// Null ids count as erased.
  bool isErased() const { return m_val.isErased(); }

 private:
  ZaDbObjectId m_val;
};

using ZaDbSymbolTableCore = ZaBaseDictionaryImpl<ZaString, ZaDbObjectId, ZaString::lessnocase, ZaSymbolTableItem>;

/// Record of a table: the items in insertion (file) order and the index
/// by name, re-sorted with the names fetched once.
class ZaDbSymbolTableImpl : public ZaDbSymbolTableCore, public ZaDbObjectImpl {
 public:
  void sort() const override;
  /// True when a live record of `name` exists (or, with `allowErased`,
  /// any); `pos` is its index position, else the insertion position.
  bool findRecord(const ZaString& name, std::uint32_t& pos, bool allowErased) const;
  ZaDbObjectId getRecordAt(const ZaString& name, bool allowErased) const;
  /// Moves a record's index entry for a rename: eOk, eKeyNotFound or
  /// eDuplicateRecordName (then nothing changes).
  ZaResult resetRecordName(const ZaString& oldName, const ZaString& newName, const ZaDbObjectId& id);
  /// The item position of the entry of `id`, or -1.
  virtual int getIndexById(const ZaDbObjectId& id) const;
  /// The item at `index` (ZaError_InvalidIndex outside 0..count-1).
  virtual ZaDbObjectId getByIndex(int index) const;
  /// Turns the item of `id` into a hole and drops its index entry.
  void removeRecord(const ZaDbObjectId& id);
  /// Moves the record of `id` to item position 0.
  void makeRecordFirst(const ZaDbObjectId& id);
  void needSorting() { setSorted(false); }
  /// The object audit, then: a second item of the same record, an item
  /// that does not open or is of a refused class (both removed), and two
  /// live records of one name (the later one renamed to its generated
  /// audit name). Repairs only when the audit fixes errors.
  void audit(ZaAuditInfo* info) override;

  /// Every record needs a unique name unless a table says otherwise.
  virtual bool needNameUnicity(const ZaDbSymbolTableRecord*) const { return true; }
  virtual bool isValidRecordClass(const ZaRxClass* cls) const;
  /// The DXF record type ("LAYER" ...).
  virtual ZaString getEntryDxfName() const;
};

/// A table of named records.
class ZaDbSymbolTable : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbSymbolTable);

  /// The live record (or, with `allowErased`, any) opened in `mode`; null
  /// when there is none.
  virtual ZaSmartPtr<ZaDbSymbolTableRecord> getAt(const ZaString& name, ZaDb::OpenMode mode,
                                                  bool allowErased = false) const;
  virtual ZaDbObjectId getAt(const ZaString& name, bool allowErased = false) const;
  virtual bool has(const ZaString& name) const;
  /// Erased records included.
  virtual bool has(const ZaDbObjectId& id) const;
  /// Records in the order they were added.
  virtual ZaSmartPtr<ZaDbSymbolTableIterator> newIterator(bool fromStart = true, bool skipErased = true) const;
  /// Adds the record (to the database as well when it has no id yet) and
  /// returns its id. Throws eNoDatabase, eNotThatKindOfClass,
  /// eEmptyRecordName or ZaError_DuplicateRecordName.
  virtual ZaDbObjectId add(ZaDbSymbolTableRecord* record);
  /// The records a DXF file gets: live ones of the table's drawing that
  /// open, those dependent on an external reference only with
  /// `keepDependent`.
  int getOwnRecordsNumber(bool keepDependent) const;
  /// The records for a range loop, over a new iterator with these flags.
  ZaDbRecordCollectionView records(bool fromStart = true, bool skipErased = true) const;

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  /// Group 70: for files the records they get (VISRETAIN keeps dependent
  /// ones), else the item count.
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  ZaDbSymbolTableImpl* tableImpl() const {
    return static_cast<ZaDbSymbolTableImpl*>(ZaDbSystemInternals::getImpl(this));
  }

 protected:
  explicit ZaDbSymbolTable(ZaDbSymbolTableImpl* impl);
};

/// Empties the table (open for write).
void zaClearTable(ZaDbSymbolTable* table);

/// Walks a table's items (insertion order), forwards or backwards.
class ZaDbSymbolTableIterator : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbSymbolTableIterator);
  ZaDbSymbolTableIterator() = default;
  explicit ZaDbSymbolTableIterator(const ZaDbSymbolTableImpl* table) : m_table(table) {}

  virtual void start(bool fromStart = true, bool skipErased = true);
  virtual bool done() const;
  virtual ZaDbObjectId getRecordId() const;
  virtual ZaSmartPtr<ZaDbSymbolTableRecord> getRecord(ZaDb::OpenMode mode = ZaDb::kForRead,
                                                      bool allowErased = false) const;
  /// One item towards the end (`forward`) or the start.
  virtual void step(bool forward = true, bool skipErased = true);
  virtual bool seek(const ZaDbObjectId& id);
  bool seek(const ZaDbSymbolTableRecord* record);

 private:
  void skip();
  const ZaDbSymbolTableImpl* m_table = nullptr;
  std::int32_t m_pos = 0;
  std::int32_t m_step = 1;
  bool m_skipErased = true;
};

/// A table iterator as a forward position: the end holds no iterator. The
/// wrap drops its iterator once it is done; steps go forward past erased
/// records.
template <class StepIterator>
class ZaDbStepIteratorWrap {
 public:
  explicit ZaDbStepIteratorWrap(ZaSmartPtr<StepIterator> iterator = ZaSmartPtr<StepIterator>())
      : m_iterator(std::move(iterator)) {
    if (m_iterator && m_iterator->done()) m_iterator = ZaSmartPtr<StepIterator>();
  }
  ZaDbStepIteratorWrap& operator++() {
    if (!m_iterator) return *this;
    m_iterator->step(true, true);
    if (m_iterator->done()) m_iterator = ZaSmartPtr<StepIterator>();
    return *this;
  }
  bool operator!=(const ZaDbStepIteratorWrap& other) const { return m_iterator.get() != other.m_iterator.get(); }
  bool operator==(const ZaDbStepIteratorWrap& other) const { return !(*this != other); }
  StepIterator* iterator() const { return m_iterator.get(); }

 private:
  ZaSmartPtr<StepIterator> m_iterator;
};

/// The records of a table for range loops. Every iterator of one view
/// shares the view's table iterator: two `begin` iterators advance
/// together.
class ZaDbRecordCollectionView {
 public:
  class Iterator {
   public:
    explicit Iterator(ZaDbStepIteratorWrap<ZaDbSymbolTableIterator> wrap) : m_wrap(std::move(wrap)) {}
    /// The record, opened for read (erased records are not opened).
    ZaSmartPtr<ZaDbSymbolTableRecord> operator*() const {
      return m_wrap.iterator() ? m_wrap.iterator()->getRecord(ZaDb::kForRead, false)
                               : ZaSmartPtr<ZaDbSymbolTableRecord>();
    }
    Iterator& operator++() {
      ++m_wrap;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return m_wrap != other.m_wrap; }
    bool operator==(const Iterator& other) const { return m_wrap == other.m_wrap; }

   private:
    ZaDbStepIteratorWrap<ZaDbSymbolTableIterator> m_wrap;
  };

  explicit ZaDbRecordCollectionView(ZaSmartPtr<ZaDbSymbolTableIterator> iterator) : m_iterator(std::move(iterator)) {}
  Iterator begin() const { return Iterator(ZaDbStepIteratorWrap<ZaDbSymbolTableIterator>(m_iterator)); }
  Iterator end() const { return Iterator(ZaDbStepIteratorWrap<ZaDbSymbolTableIterator>()); }

 private:
  ZaSmartPtr<ZaDbSymbolTableIterator> m_iterator;
};
