// Named dictionaries of a design file. In memory they form a tree: the root
// dictionary with named sub-dictionaries, each naming an item element. The
// file keeps them flat instead, as dictionary tables whose records stand
// for dictionaries (the database turns one form into the other).
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "dgn/database/ZaDgTable.h"
#include "dgn/elements/ZaDgElementGeneral.h"
#include "runtime/rx/RxDictionary.h"

/// The record of a dictionary: its sub-dictionaries are its children.
class ZaDgDictionaryImpl : public CDGComplexGeneral {
 public:
  /// Type 95, 9 in the level field.
  ZaDgDictionaryImpl();

  virtual ZaString getName() const { return m_name; }
  /// Stores the name and tells a dictionary owner of the change; false,
  /// changing nothing, when allowToSetName refuses.
  virtual bool setName(const ZaString& name);
  virtual bool allowToSetName(const ZaString&) const { return true; }
  virtual std::uint64_t getItemId() const { return m_itemId; }
  virtual void setItemId(std::uint64_t handle) { m_itemId = handle; }
  virtual std::uint64_t getDefaultId() const { return m_defaultId; }
  virtual void setDefaultId(std::uint64_t handle) { m_defaultId = handle; }
  virtual std::uint16_t getOwnerFlags() const { return m_ownerFlags; }
  virtual void setOwnerFlags(std::uint16_t flags) { m_ownerFlags = flags; }
  virtual std::uint16_t getCloneFlags() const { return m_cloneFlags; }
  virtual void setCloneFlags(std::uint16_t flags) { m_cloneFlags = flags; }
  /// The dictionary table that held the children at the last merge or
  /// split.
  virtual ZaDgElementId getTableId() const { return m_tableId; }
  virtual void setTableId(const ZaDgElementId& id) { m_tableId = id; }
  /// The child the name map gives for that exact name (letter case
  /// matters); null for none, and for an erased child unless `getErased`.
  virtual ZaDgElementId getByName(const ZaString& name, bool getErased) const;
  /// Set when the name map must be rebuilt before its next use.
  virtual bool getUpdateNameFlag() const { return m_updateNames; }
  virtual void setUpdateNameFlag(bool on) { m_updateNames = on; }
  /// A child's rename: the map follows when the old name was that child's;
  /// an old name held by a sibling keeps it, and a new name already taken
  /// makes the map stale.
  virtual void registerNameChange(const ZaString& oldName, const ZaString& newName, const ZaDgElementId& id);
  /// A new child: an earlier child of the same name keeps the name.
  virtual void registerElementAdd(const ZaString& name, const ZaDgElementId& id);
  virtual void registerElementDel(const ZaString& name, const ZaDgElementId& id);
  /// Adds a dictionary (other elements are ignored): a copy of one that has
  /// an owner already, else the dictionary itself.
  void add(ZaDgElement* child, bool addToList) override;
  using CDGComplexGeneral::add;

  /// Item, default, flags and the name as 16-bit units.
  ZaResult dgnInFields(ZaDgRecordReader& in) override;
  void dgnOutFields(ZaDgRecordWriter& out) const override;
  /// Sub-dictionaries only.
  bool isValidChildClass(ZaRxClass* cls) const override;

 private:
  /// The map from the children's names, rebuilt from the children when
  /// stale: a later child of a name replaces an earlier one.
  void updateNameMap() const;
  /// The owner when it opens and is a dictionary.
  ZaDgDictionaryImpl* ownerDictionary() const;

  mutable std::map<std::wstring, ZaDgElementId> m_nameMap;
  mutable bool m_updateNames = true;
  ZaDgElementId m_tableId;
  std::uint16_t m_ownerFlags = 0;
  std::uint16_t m_cloneFlags = 0;
  std::uint64_t m_defaultId = 0;
  ZaString m_name;
  std::uint64_t m_itemId = 0;
};

class ZaDgDictionaryIterator;

class ZaDgDictionary : public ZaDgElement {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgDictionary);
  explicit ZaDgDictionary(ZaDgElementImpl* record) : ZaDgElement(record) {}

  virtual ZaString getName() const { return rec()->getName(); }
  virtual void setName(const ZaString& name);
  /// The element of the stored handle in the dictionary's database; null
  /// outside a database.
  virtual ZaDgElementId getItemId() const { return idOf(rec()->getItemId()); }
  virtual void setItemId(const ZaDgElementId& id) { rec()->setItemId(std::uint64_t(id.getHandle())); }
  virtual ZaDgElementId getDefaultId() const { return idOf(rec()->getDefaultId()); }
  virtual void setDefaultId(const ZaDgElementId& id);
  virtual std::uint16_t getOwnerFlags() const { return rec()->getOwnerFlags(); }
  virtual void setOwnerFlags(std::uint16_t flags);
  virtual std::uint16_t getCloneFlags() const { return rec()->getCloneFlags(); }
  virtual void setCloneFlags(std::uint16_t flags);
  /// At least one child that is not erased.
  virtual bool hasSubDictionaries() const;
  /// In a database whose root dictionary id is this dictionary's id.
  virtual bool isRootDictionary() const;
  virtual ZaDgElementId getAt(const ZaString& name, bool = false) const { return rec()->getByName(name, false); }
  virtual bool has(const ZaDgElementId& id) const { return rec()->has(id); }
  /// Another dictionary becomes a child (the flag is not used).
  virtual void add(const ZaSmartPtr<ZaDgDictionary>& child, bool flag = true);
  virtual ZaDgElementIteratorPtr createIterator(bool atBeginning = true, bool skipErased = true) const {
    return rec()->createIterator(atBeginning, skipErased);
  }
  /// A walk over the sub-dictionaries from the start, erased ones skipped
  /// (the arguments are not used).
  virtual ZaSmartPtr<ZaDgDictionaryIterator> newIterator(bool atBeginning = true, bool skipErased = true) const;
  /// Takes the first entry of the id out of the children (needs write
  /// access); the dictionary removed is neither erased nor given another
  /// owner. An id that is not a child changes nothing.
  virtual void remove(const ZaDgElementId& id);
  /// A copy of the dictionary with copies of its sub-dictionaries.
  ZaRxObjectPtr clone() const override;

  ZaDgDictionaryImpl* rec() const { return static_cast<ZaDgDictionaryImpl*>(m_pImpl); }

 private:
  ZaDgElementId idOf(std::uint64_t handle) const;
};
using ZaDgDictionaryPtr = ZaSmartPtr<ZaDgDictionary>;

/// A walk over the sub-dictionaries of one dictionary.
class ZaDgDictionaryIterator : public ZaRxIterator {
 public:
  ZA_DECLARE_MEMBERS(ZaDgDictionaryIterator);
  /// The current sub-dictionary's name; empty when done or when it does not
  /// open as a dictionary.
  virtual ZaString name() const = 0;
  /// The current child opened in `mode` (erased ones not); null when done.
  virtual ZaDgElementPtr getElement(ZaDg::OpenMode mode) const = 0;
  /// The current child; null when done.
  virtual ZaDgElementId elementId() const = 0;
};
using ZaDgDictionaryIteratorPtr = ZaSmartPtr<ZaDgDictionaryIterator>;

class ZaDgDictionaryIteratorImpl : public ZaDgDictionaryIterator {
 public:
  static ZaDgDictionaryIteratorPtr createObject(const ZaDgElementIteratorPtr& children);
  bool done() const override { return m_children->done(); }
  /// Steps on past erased children; false when the walk is done.
  bool next() override;
  /// The current child opened for read; null when done.
  ZaRxObjectPtr object() const override;
  ZaString name() const override;
  ZaDgElementPtr getElement(ZaDg::OpenMode mode) const override;
  ZaDgElementId elementId() const override;

 private:
  ZaDgElementIteratorPtr m_children;
};

/// The record of a dictionary table: the flags and the default handle of
/// the dictionary it stands for.
class ZaDgDictionaryTableImpl : public ETable {
 public:
  /// Subtype 9.
  ZaDgDictionaryTableImpl();
  std::uint64_t getDefaultHandle() const { return m_defaultHandle; }
  void setDefaultHandle(std::uint64_t handle) { m_defaultHandle = handle; }
  std::uint16_t getOwnerFlags() const { return m_ownerFlags; }
  void setOwnerFlags(std::uint16_t flags) { m_ownerFlags = flags; }
  std::uint16_t getCloneFlags() const { return m_cloneFlags; }
  void setCloneFlags(std::uint16_t flags) { m_cloneFlags = flags; }
  /// Owner flags, clone flags, default handle; nothing more is kept.
  ZaResult dgnInFields(ZaDgRecordReader& in) override;
  void dgnOutFields(ZaDgRecordWriter& out) const override;
  int numRefsToClose() const override { return 2; }
  /// Empties the record list (the records stay where they are).
  void clearRecords() { removeAll(true); }

 private:
  std::uint16_t m_ownerFlags = 0;
  std::uint16_t m_cloneFlags = 0;
  std::uint64_t m_defaultHandle = 0;
};

class ZaDgDictionaryTable : public ZaDgTable {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgDictionaryTable);
  explicit ZaDgDictionaryTable(ZaDgElementImpl* record) : ZaDgTable(record) {}

  ZaDgElementId getDefaultId() const;
  void setDefaultId(const ZaDgElementId& id);
  std::uint16_t getOwnerFlags() const { return rec()->getOwnerFlags(); }
  void setOwnerFlags(std::uint16_t flags);
  std::uint16_t getCloneFlags() const { return rec()->getCloneFlags(); }
  void setCloneFlags(std::uint16_t flags);
  ZaDgDictionaryTableImpl* rec() const { return static_cast<ZaDgDictionaryTableImpl*>(m_pImpl); }
};
using ZaDgDictionaryTablePtr = ZaSmartPtr<ZaDgDictionaryTable>;

/// A record: the item handle; the name is its string linkage with id 1.
class ZaDgDictionaryTableRecordImpl : public ZaDgTableRecordImpl {
 public:
  /// Type 95, subtype 9.
  ZaDgDictionaryTableRecordImpl();
  ZaString getName() const override { return getStringLinkage(1); }
  void setName(const ZaString& name) override { setStringLinkage(1, name); }
  std::uint64_t getItemHandle() const { return m_itemHandle; }
  void setItemHandle(std::uint64_t handle) { m_itemHandle = handle; }
  ZaResult dgnInFields(ZaDgRecordReader& in) override;
  void dgnOutFields(ZaDgRecordWriter& out) const override;

 private:
  std::uint64_t m_itemHandle = 0;
};

class ZaDgDictionaryTableRecord : public ZaDgTableRecord {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgDictionaryTableRecord);
  explicit ZaDgDictionaryTableRecord(ZaDgElementImpl* record) : ZaDgTableRecord(record) {}

  ZaDgElementId getItemId() const;
  void setItemId(const ZaDgElementId& id) { rec()->setItemHandle(std::uint64_t(id.getHandle())); }
  ZaDgDictionaryTableRecordImpl* rec() const { return static_cast<ZaDgDictionaryTableRecordImpl*>(m_pImpl); }
};
using ZaDgDictionaryTableRecordPtr = ZaSmartPtr<ZaDgDictionaryTableRecord>;
