// The level-mask index table (type 96, subtype 19) and its records (type
// 95, subtype 19): each record pairs a level name with the mask index that
// level masks address the level by. Two caches answer "which index has
// this name" (case-blind) and "which name has this index".
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "dgn/database/ZaDgTable.h"

class ZaDgDatabase;
class ZaDgLevelTableRecord;

/// An index record: the name is string linkage 1, the entry id the mask
/// index. Its field block is the entry id and three words written as 0.
class ZaDgLevelMaskIndexTableRecordImpl : public ZaDgTableRecordImpl {
 public:
  ZaDgLevelMaskIndexTableRecordImpl();
  ZaString getName() const override { return getStringLinkage(1); }
  /// Tells the owning table of the new name, then keeps it.
  void setName(const ZaString& name) override;
  std::uint32_t getEntryId() const override { return m_entryId; }
  void setEntryId(std::uint32_t id) override { m_entryId = id; }
  ZaResult dgnInFields(ZaDgRecordReader& in) override;
  void dgnOutFields(ZaDgRecordWriter& out) const override;

 private:
  std::uint32_t m_entryId = 0;
};

/// The table: its highest entry id is stored; the caches are rebuilt on
/// the first lookup after a change.
class ZaDgLevelMaskIndexTableImpl : public EUniqueNameTable {
 public:
  ZaDgLevelMaskIndexTableImpl();
  /// Adds as a complex element does, then registers name and entry id.
  void add(ZaDgElement* record) override;
  std::uint32_t getMaxEntryId() const override { return m_maxEntryId; }
  void setMaxEntryId(std::uint32_t id) { m_maxEntryId = id; }
  ZaResult dgnInFields(ZaDgRecordReader& in) override;
  void dgnOutFields(ZaDgRecordWriter& out) const override;

  using EUniqueNameTable::getByName;
  /// The mask index of a level name (compared upper-cased); 0 when none.
  std::uint32_t getByName(const ZaString& name) const;
  /// The name (as stored) of a mask index; false when none has it.
  bool getLevelNameByMaskIndex(std::uint32_t index, ZaString& name) const;
  void updateNameIndexMap() const;
  void updateIndexNameMap() const;
  void markCachesStale() {
    m_nameIndexStale = true;
    m_indexNameStale = true;
  }

 private:
  std::uint32_t m_maxEntryId = 0;
  mutable std::map<std::wstring, std::uint32_t> m_nameIndex;
  mutable std::map<std::uint32_t, ZaString> m_indexName;
  mutable bool m_nameIndexStale = true;
  mutable bool m_indexNameStale = true;
};

class ZaDgLevelMaskIndexTableRecord : public ZaDgTableRecord {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgLevelMaskIndexTableRecord);
  explicit ZaDgLevelMaskIndexTableRecord(ZaDgElementImpl* record) : ZaDgTableRecord(record) {}
  virtual std::uint32_t getEntryId() const { return m_pImpl ? rec().getEntryId() : 0; }
  virtual void setEntryId(std::uint32_t id);

 private:
  ZaDgLevelMaskIndexTableRecordImpl& rec() const { return *static_cast<ZaDgLevelMaskIndexTableRecordImpl*>(m_pImpl); }
};
using ZaDgLevelMaskIndexTableRecordPtr = ZaSmartPtr<ZaDgLevelMaskIndexTableRecord>;

class ZaDgLevelMaskIndexTable : public ZaDgTable {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgLevelMaskIndexTable);
  explicit ZaDgLevelMaskIndexTable(ZaDgElementImpl* record) : ZaDgTable(record) {}

  virtual std::uint32_t getMaxEntryId() const { return rec().getMaxEntryId(); }
  virtual void setMaxEntryId(std::uint32_t id);
  /// Adds a record under its own entry id: eEmptyRecordName, then
  /// eDuplicateRecordName for a live record of that name, eDuplicateIndex
  /// for a live record of that entry id; an erased record of that name
  /// hands its identity over to the new one.
  using ZaDgTable::add;
  virtual void add(const ZaDgLevelMaskIndexTableRecordPtr& record);
  /// The mask index of a level (by name, record or level entry id through
  /// the database's level table); 0 when there is none.
  std::uint32_t getLevelMaskIndex(const ZaString& name) const { return rec().getByName(name); }
  std::uint32_t getLevelMaskIndex(const ZaDgLevelTableRecord* level) const;
  std::uint32_t getLevelMaskIndex(std::uint32_t levelEntryId) const;
  bool getLevelNameByMaskIndex(std::uint32_t index, ZaString& name) const {
    return rec().getLevelNameByMaskIndex(index, name);
  }

  ZaDgLevelMaskIndexTableImpl& rec() const { return *static_cast<ZaDgLevelMaskIndexTableImpl*>(m_pImpl); }
};
using ZaDgLevelMaskIndexTablePtr = ZaSmartPtr<ZaDgLevelMaskIndexTable>;

/// The database's index table (the file's), opened in `mode`; null when
/// the database has none.
ZaDgLevelMaskIndexTablePtr zadgLevelMaskIndexTable(ZaDgDatabase* database, ZaDg::OpenMode mode = ZaDg::kForRead);
/// Makes an index table a file gives the database's, in place of the one
/// held; false for another element.
bool zadgFileLevelMaskIndexTable(ZaDgDatabase* database, ZaDgElement* element);
