// Tables and table records: the numbered, named settings of a design file
// (levels, fonts, styles, ...) are table elements (type 96) owning their
// records (type 95). The machinery every concrete table shares: the record
// list with lookups by entry id and by name, moving records, counting, the
// table's own stored fields, and the name and entry-id caches of the tables
// that keep them.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "dgn/elements/ZaDgElement.h"
#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/registry/ZaDgObjectWithImpl.h"

/// The record of a table record element. Concrete records override the
/// name and entry id; the base has neither.
class ZaDgTableRecordImpl : public CDGElementGeneral {
 public:
  virtual ZaString getName() const { return ZaString(); }
  virtual void setName(const ZaString&) {}
  virtual std::uint32_t getEntryId() const { return 0xFFFFFFFFu; }
  virtual void setEntryId(std::uint32_t) {}
  /// Unregisters the record from a table with caches before it goes;
  /// an owner that is not a table throws ZaError_NotThatKindOfClass.
  bool subErasePermanently() override;
};

class ZaDgTableRecord : public ZaDgElement {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgTableRecord);
  explicit ZaDgTableRecord(ZaDgElementImpl* record) : ZaDgElement(record) {}
  virtual ZaString getName() const;
  virtual void setName(const ZaString& name);
};
using ZaDgTableRecordPtr = ZaSmartPtr<ZaDgTableRecord>;

class ZaDgTable;

/// The record of a table element: its records are its children, in table
/// order; its own stored fields are kept as bytes.
class ETable : public CDGComplexGeneral {
 public:
  /// Type 96; the non-model, display-header and component flags cleared.
  ETable();

  virtual void initialize() {}
  virtual void initializeDefaults() {}
  /// The first record in table order with that entry id (erased ones only
  /// with `getErased`); null when there is none.
  virtual ZaDgElementId getByEntryId(std::uint32_t entryId, bool getErased) const;
  /// The first record with exactly that name (case matters).
  virtual ZaDgElementId getByName(const ZaString& name, bool getErased) const;
  /// The highest entry id of the records not erased; 0 without any.
  virtual std::uint32_t getMaxEntryId() const;
  virtual ZaResult moveToStart(const ZaDgElementId& id, bool skipErased);
  virtual ZaResult moveToEnd(const ZaDgElementId& id, bool skipErased);
  virtual ZaResult moveToIndex(std::uint32_t index, const ZaDgElementId& id, bool skipErased);
  virtual std::uint32_t getItemCount(bool skipErased) const { return std::uint32_t(getTotalCount(skipErased)); }
  /// True for tables whose first record is the default one.
  virtual bool getFirstElementIsDefaultFlag() const { return false; }
  virtual bool hasDatabaseCopy() const { return m_hasDatabaseCopy; }

  /// A table keeps its subtype in the level field.
  void setLevelEntryId(std::uint32_t, bool) override {}
  /// The stored fields up to the end of the fixed part, kept as bytes.
  ZaResult dgnInFields(ZaDgRecordReader& in) override;
  /// The bytes kept, or one zero word when they are fewer than 4.
  void dgnOutFields(ZaDgRecordWriter& out) const override;
  /// Table records only.
  bool isValidChildClass(ZaRxClass* cls) const override;
  /// One more than elements: the database holds a copy of a loaded table.
  int numRefsToClose() const override { return m_hasDatabaseCopy ? 3 : 2; }

  static ZaDgElementId getByEntryId(const ZaSmartPtr<ZaDgTable>& table, std::uint32_t entryId, bool getErased);
  static ZaDgElementId getByName(const ZaSmartPtr<ZaDgTable>& table, const ZaString& name, bool getErased);
  static void registerDatabaseCopy(ZaDgTable* table);

  const ZaBinaryData& unknownData() const { return m_unknown; }

 protected:
  /// The records in table order, erased ones included.
  const ZaDgElementContainer& records() const { return isDBRO() ? m_ids : m_nonDbroIds; }
  ZaDgElementContainer& records() { return isDBRO() ? m_ids : m_nonDbroIds; }
  /// The position of `id` counting only live records with `skipErased`;
  /// -1 when it is not listed.
  std::int64_t positionOf(const ZaDgElementId& id, bool skipErased) const;
  /// Removes `id` and puts it before the `index`-th record (counted as
  /// positionOf counts), or at the end.
  void placeAt(const ZaDgElementId& id, std::uint32_t index, bool skipErased);
  /// The checks every move makes first: eOk when the record may move.
  ZaResult checkMove(const ZaDgElementId& id, bool skipErased) const;

 private:
  ZaBinaryData m_unknown;
  bool m_hasDatabaseCopy = false;
};

/// A table with a name cache and an entry-id cache; lookups use them while
/// map use is allowed.
class EUniqueNameTable : public ETable {
 public:
  /// The first entry id from `start` that no record takes (below `limit`;
  /// `limit` when all are taken). With `checkRecords`, an entry whose
  /// record does not open or is erased counts as free.
  virtual std::uint32_t getFirstFreeIndex(std::uint32_t start, std::uint32_t limit, bool checkRecords) const;
  /// The first entry id from `start` that no record that opens takes.
  virtual std::uint32_t getBestFreeIndex(std::uint32_t start, bool skipErased) const;
  /// The name and the entry id now find `id`, whatever they found before.
  virtual void registerTableRecord(const ZaString& name, std::uint32_t entryId, const ZaDgElementId& id);
  virtual void unregisterTableRecord(const ZaDgElementId& id);
  /// Empties the caches and registers every live record in table order.
  virtual void resetCache();
  virtual bool getAllowMapUsingFlag() const { return m_allowMaps; }
  virtual void setAllowMapUsingFlag(bool allow, bool save);
  virtual void restoreAllowMapUsingFlag();
  virtual void registerTableRecordNameChange(const ZaString& oldName, const ZaString& newName);

  ZaDgElementId getByEntryId(std::uint32_t entryId, bool getErased) const override;
  ZaDgElementId getByName(const ZaString& name, bool getErased) const override;
  /// After a file is read (with `first` true): the children's own, then
  /// every live record registered.
  void initDataAfterFileLoading(bool first, bool recurse, ZaDgElementId* modelId);

 private:
  void registerLive();

  std::map<std::wstring, ZaDgElementId> m_names;
  std::map<std::uint32_t, ZaDgElementId> m_entries;
  bool m_allowMaps = true;
  std::vector<bool> m_savedFlags;
};

class ZaDgTable : public ZaDgElement {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgTable);
  explicit ZaDgTable(ZaDgElementImpl* record) : ZaDgElement(record) {}

  virtual ZaDgElementId getAt(const ZaString& name, bool getErased = false) const;
  virtual ZaDgElementId getAt(std::uint32_t entryId, bool getErased = false) const;
  /// Whether the id is listed, erased records included.
  virtual bool has(const ZaDgElementId& id) const;
  virtual void add(const ZaDgTableRecordPtr& record, bool unused = false);
  /// From the first record, passing over erased ones (the flags are not
  /// used).
  virtual ZaDgElementIteratorPtr createIterator(bool atBeginning = true, bool skipErased = true) const;
  virtual ZaResult moveToStart(const ZaDgElementId& id, bool skipErased = true);
  virtual ZaResult moveToEnd(const ZaDgElementId& id, bool skipErased = true);
  virtual ZaResult moveToIndex(std::uint32_t index, const ZaDgElementId& id, bool skipErased = true);
  virtual std::uint32_t getItemCount(bool skipErased = true) const;
  virtual bool firstIndexIsDefaultValue() const;

  ETable* table() const { return static_cast<ETable*>(m_pImpl); }
};
using ZaDgTablePtr = ZaSmartPtr<ZaDgTable>;
