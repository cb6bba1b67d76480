// The dictionary of the drawing database: names mapped to object ids, with
// lookup that ignores case, insertion order kept beside a name-sorted index,
// its iterators and its DWG and DXF forms.
#pragma once

#include <algorithm>
#include <cstdint>

#include "runtime/rx/RxDictionary.h"
#include "runtime/base/ZaArray.h"
#include "database/object/ZaDbObject.h"
#include "runtime/rx/ZaError.h"

class ZaDbDictionary;
class ZaAuditInfo;

/// The object behind an id opened in `mode`; null for an erased id unless
/// `openErased`, and when the opening is refused.
ZaSmartPtr<ZaDbObject> zaDbOpenEntry(const ZaDbObjectId& id, ZaDb::OpenMode mode, bool openErased = false);

/// One entry: a name with the spelling it was stored with and an id. A
/// removed entry is a hole: empty name and null id, hence erased.
class ZaDbDictItem {
 public:
  ZaDbDictItem() = default;
  ZaDbDictItem(const ZaString& key, const ZaDbObjectId& value) : m_key(key), m_val(value) {}
  const ZaString& getKey() const { return m_key; }
  void setKey(const ZaString& key) { m_key = key; }
  const ZaDbObjectId& getVal() const { return m_val; }
  void setVal(const ZaDbObjectId& value) { m_val = value; }
  bool isErased() const { return m_val.isErased(); }

 private:
  ZaString m_key;
  ZaDbObjectId m_val;
};

/// The sorted-array core: the items in insertion order (positions never
/// change, holes stay) and an index of item positions, one per live entry,
/// sorted by name on demand. `size` is the index length. Lookups by name
/// sort first (even through a const path) and binary-search; lookups by id
/// are linear. Names compare with TLess (no regard to case).
template <class TKey, class TVal, class TLess, class TItem>
class ZaBaseDictionaryImpl {
 public:
  using ItemArray = ZaArray<TItem, ZaObjectsAllocator<TItem>>;
  using IndexArray = ZaArray<std::uint32_t, ZaMemoryAllocator<std::uint32_t>>;

  virtual ~ZaBaseDictionaryImpl() = default;

  /// Sorts the index by name unless it is already sorted.
  virtual void sort() const {
    if (m_sorted) return;
    std::uint32_t* first = m_index.begin();
    if (first) std::sort(first, first + m_index.size(), [this](std::uint32_t a, std::uint32_t b) { return less(a, b); });
    m_sorted = true;
  }

  /// True when `key` names an entry; `pos` is the index position where it
  /// is or belongs (the lower bound).
  bool find(const TKey& key, std::uint32_t& pos) const {
    pos = 0;
    if (m_index.isEmpty()) return false;
    sort();
    const std::uint32_t* first = m_index.begin();
    const std::uint32_t* it = std::lower_bound(first, first + m_index.size(), key, [this](std::uint32_t item, const TKey& k) {
      return TLess()(m_items[item].getKey(), k);
    });
    pos = std::uint32_t(it - first);
    return pos < m_index.size() && !TLess()(key, m_items[*it].getKey());
  }
  /// True when an index entry holds `value`; `pos` is its index position.
  bool find(const TVal& value, std::uint32_t& pos) const {
    for (pos = 0; pos < m_index.size(); ++pos)
      if (m_items[m_index[pos]].getVal() == value) return true;
    return false;
  }
  bool has(const TKey& key) const {
    std::uint32_t pos;
    return find(key, pos);
  }
  bool has(const TVal& value) const {
    std::uint32_t pos;
    return find(value, pos);
  }
  std::uint32_t size() const { return m_index.size(); }

  /// An existing entry takes the new value (its name keeps its spelling):
  /// true. Otherwise a new entry is inserted: false.
  bool setAt(const TKey& key, const TVal& value) {
    std::uint32_t pos;
    if (find(key, pos)) {
      m_items[m_index[pos]].setVal(value);
      return true;
    }
    insert(TItem(key, value), pos);
    return false;
  }
  /// Renames an entry; false when `oldKey` is missing or `newKey` is taken
  /// by another entry (then nothing changes).
  bool resetKey(const TKey& oldKey, const TKey& newKey) {
    std::uint32_t oldPos, newPos;
    if (!find(oldKey, oldPos)) return false;
    std::uint32_t item = m_index[oldPos];
    m_index.removeAt(oldPos);
    if (find(newKey, newPos)) {
      m_index.insertAt(oldPos, item);
      return false;
    }
    m_index.insertAt(newPos, item);
    m_items[item].setKey(newKey);
    return true;
  }
  /// Appends the item and indexes it at `indexPos`; returns its position.
  std::uint32_t insert(const TItem& item, std::uint32_t indexPos) {
    std::uint32_t itemPos = m_items.size();
    m_items.append(item);
    m_index.insertAt(indexPos, itemPos);
    return itemPos;
  }
  /// Appends and indexes at the end; only the first append keeps the index
  /// sorted.
  void push_back(const TItem& item) {
    bool wasEmpty = m_index.isEmpty();
    insert(item, m_index.size());
    m_sorted = wasEmpty;
  }
  /// Appends a hole-or-item without indexing it.
  void appendUnindexed(const TItem& item) { m_items.append(item); }
  void reserve(std::uint32_t count) {
    m_items.reserve(count);
    m_index.reserve(count);
  }
  void clear() {
    m_items.clear();
    m_index.clear();
    m_sorted = true;
  }
  /// The value at an item position; false beyond the item array.
  bool getAt(std::uint32_t itemPos, TVal& value) const {
    if (itemPos >= m_items.size()) return false;
    value = m_items[itemPos].getVal();
    return true;
  }
  /// The item of an index position; throws ZaError_InvalidIndex at or
  /// beyond the index length.
  TItem& __getItemAt__(std::uint32_t indexPos) {
    if (indexPos >= m_index.size()) throw ZaError_InvalidIndex();
    return m_items[m_index[indexPos]];
  }

  const ItemArray& items() const { return m_items; }
  ItemArray& items() { return m_items; }
  const IndexArray& index() const { return m_index; }
  IndexArray& index() { return m_index; }
  bool isSorted() const { return m_sorted; }
  /// Marks the index as in order (after an outside sort) or as needing a sort.
  void setSorted(bool sorted) const { m_sorted = sorted; }

 private:
  bool less(std::uint32_t a, std::uint32_t b) const { return TLess()(m_items[a].getKey(), m_items[b].getKey()); }

  mutable bool m_sorted = true;
  ItemArray m_items;
  mutable IndexArray m_index;
};

using ZaDbDictionaryCore = ZaBaseDictionaryImpl<ZaString, ZaDbObjectId, ZaString::lessnocase, ZaDbDictItem>;

/// The implementation record of a dictionary: the core, then the merge
/// style (kDrcIgnore), the anonymous-name counter and two flags (treat
/// elements as hard; a change was made while no undo filer was present).
/// Differential undo is off: the dictionary records its own changes.
class ZaDbDictionaryImpl : public ZaDbDictionaryCore, public ZaDbObjectImpl {
 public:
  ZaDbDictionaryImpl() { setFlag(kDiffUndoEnabled, false); }

  /// A name beginning with "*" becomes "*A<n>" with the counter increased
  /// first; any other name is returned unchanged.
  ZaString checkAnonym(const ZaString& name);
  /// Clears the item of index position `indexPos` into a hole and drops it
  /// from the index, recording the removal in `undo`; without an undo
  /// filer the separated-partial-undo flag is set.
  void removeEntry(std::uint32_t indexPos, ZaDbDwgFiler* undo);
  /// The partial-undo records of the entry changes (ZaDbDictionaryUndo.cpp):
  /// kind 0 inserted (key), 1 replaced (key, previous id), 2 removed (key,
  /// id, item position, index position, item count), 3 renamed (old name,
  /// new name). Each sets the separated-partial-undo flag instead when
  /// `undo` is null.
  void writeInsertedUndo(ZaDbDwgFiler* undo, const ZaString& key);
  void writeReplacedUndo(ZaDbDwgFiler* undo, const ZaString& key, const ZaDbObjectId& previous);
  void writeRenamedUndo(ZaDbDwgFiler* undo, const ZaString& oldName, const ZaString& newName);
  /// Puts a removed entry back at its item position and, by the recorded
  /// index position, into the index.
  void restoreRemoved(const ZaString& key, const ZaDbObjectId& id, std::uint32_t itemPos, std::uint32_t indexPos,
                      std::uint32_t itemCount);
  /// Drops every erased entry (last index element first); records no undo.
  void cleanErasedItems();
  /// Reports (and, when the audit fixes, repairs) a merge style outside 0
  /// to 5, later entries naming an object already named, and entries whose
  /// objects do not open. No undo is recorded.
  void audit(ZaAuditInfo* info) override;

  bool isTreatElementsAsHard() const { return (m_dictFlags & 1) != 0; }
  void setTreatElementsAsHard(bool hard) { m_dictFlags = std::uint8_t(hard ? m_dictFlags | 1 : m_dictFlags & ~1); }
  bool isSeparatedPartialUndo() const { return (m_dictFlags & 2) != 0; }
  void setSeparatedPartialUndo() { m_dictFlags |= 2; }
  void convertToSysCodePage() override {}

  // The dictionary's own conversion steps, called by the overrides below.
  // TODO-INTEGRATION: waits for the round-trip xrecord (in the extension
  // dictionary) that keeps the full names of entries shortened for R14.
  /// Before a save to an older version: R14 and older get storable names
  /// (at most 31 characters, upper case, "_" for spaces, made unique by
  /// digits over their end); R13 gets the hard-owner flag in "ACAD"
  /// extended data. Throws what renaming and storing extended data throw.
  void decomposeForSave(ZaDbDictionary* dict, ZaDb::SaveType type, ZaDb::DwgVersion version);
  /// After loading an R13 file: takes the hard-owner flag back out of the
  /// extended data. A marker not followed by group 1070 throws
  /// ZaError_InvalidResBuf and changes nothing.
  void composeForLoad(ZaDbDictionary* dict, ZaDb::SaveType type, ZaDb::DwgVersion version);
  using ZaDbObjectImpl::composeForLoad;
  /// The object part (once per save pass), then the dictionary's own.
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType type, ZaDb::DwgVersion version) override;
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType type, ZaDb::DwgVersion version) override;

  std::int32_t m_mergeStyle = ZaDb::kDrcIgnore;
  std::uint32_t m_anonymousCounter = 0;

 private:
  std::uint8_t m_dictFlags = 0;
};

class ZaDbDictionaryIterator;

/// A database object mapping names to object ids. Names compare without
/// regard to case (ZaString::iCompare, locale-free), so "Layer1" and
/// "LAYER1" are one entry that keeps its first spelling. Readers need read
/// access (ZaError(eNotOpenForRead) otherwise), changes write access
/// (ZaError_WithId(eNotOpenForWrite)).
class ZaDbDictionary : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDictionary);

  /// The entry's id, or null with `status` eKeyNotFound.
  ZaDbObjectId getAt(const ZaString& name, ZaResult* status = nullptr) const;
  /// The named object (not erased) opened in `mode`, or null.
  ZaSmartPtr<ZaDbObject> getAt(const ZaString& name, ZaDb::OpenMode mode) const;
  /// The name of the first entry (insertion order) holding `id`; empty when
  /// none does.
  ZaString nameAt(const ZaDbObjectId& id) const;
  bool has(const ZaString& name) const;
  bool has(const ZaDbObjectId& id) const;
  std::uint32_t numEntries() const;

  /// Stores `object` under `name` (empty or "*..." names become "*A<n>") and
  /// returns its id. A previous different object of that name is erased.
  /// Throws ZaError(eNullEntityPointer) for a null object and
  /// ZaError(eNotInDatabase) for an object without an id (objects are made
  /// database-resident by the database before they are stored).
  ZaDbObjectId setAt(const ZaString& name, ZaDbObject* object);
  /// Removes the entry; the id it held, or null when there was none (then
  /// only read access is needed).
  ZaDbObjectId remove(const ZaString& name);
  void remove(const ZaDbObjectId& id);
  /// Renames an entry; false for an empty new name, a missing entry or a
  /// new name held by another entry. Another case of the same name works.
  bool setName(const ZaString& oldName, const ZaString& newName);

  bool isTreatElementsAsHard() const;
  void setTreatElementsAsHard(bool hard);
  ZaDb::DuplicateRecordCloning mergeStyle() const override;
  /// No access check and no undo.
  virtual void setMergeStyle(ZaDb::DuplicateRecordCloning style);

  /// 0 name order, 1 insertion order, 2 reverse insertion order; erased
  /// entries are skipped. Any other type gives null.
  ZaSmartPtr<ZaDbDictionaryIterator> newIterator(ZaRx::DictIterType type = ZaRx::kDictKeyOrder) const;
  /// A name not yet used, made from the file name part of `candidate` and
  /// at most `maxLength` characters long; empty when none fits.
  ZaString suggestName(const ZaString& candidate, int maxLength) const;

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  /// Removes an erased entry's object from the dictionary (not on un-erase).
  void erased(const ZaDbObject* object, bool erasing) override;
  /// Replays one entry change recorded by this dictionary's operations and
  /// records its opposite for redo; records of base classes go to the
  /// object.
  void applyPartialUndo(ZaDbDwgFiler* filer, ZaRxClass* cls) override;

  ZaDbDictionaryImpl* dictImpl() const;

  /// A new empty dictionary with its own implementation record.
  ZaDbDictionary() : ZaDbObject(new ZaDbDictionaryImpl) {}

 protected:
  /// With a record made by a derived class; owns it.
  explicit ZaDbDictionary(ZaDbDictionaryImpl* impl) : ZaDbObject(impl) {}
};

/// Walks a dictionary's entries; valid while the dictionary stays open.
class ZaDbDictionaryIterator : public ZaRxIterator {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDictionaryIterator);
  virtual ZaString name() const = 0;
  /// The current entry's object opened in `mode` (erased ones not), or null.
  virtual ZaSmartPtr<ZaDbObject> getObject(ZaDb::OpenMode mode = ZaDb::kForRead) const = 0;
  virtual ZaDbObjectId objectId() const = 0;
  /// Moves to the first position (erased ones included) holding `id`;
  /// false and no move when there is none.
  virtual bool setPosition(const ZaDbObjectId& id) = 0;
};
