// The dictionary templates: the id-keeping base with its lazily sorted index
// (also used by the drawing database's tables), the locked run-time
// dictionary, its iterator and the database class dictionary.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <type_traits>

#include "runtime/rx/RxDictionary.h"
#include "runtime/base/ZaArray.h"
#include "runtime/rx/ZaError.h"
#include "runtime/base/ZaMutex.h"
#include "runtime/text/ZaCharCase.h"

/// One dictionary entry: key, counted object (null marks an erased slot)
/// and, for an erased slot on the free list, the id of the next free slot.
class ZaRxDictionaryItemImpl {
 public:
  ZaRxDictionaryItemImpl() = default;
  ZaRxDictionaryItemImpl(const ZaString& key, const ZaRxObjectPtr& val) : m_key(key), m_val(val) {}
  const ZaString& getKey() const { return m_key; }
  void setKey(const ZaString& key) { m_key = key; }
  const ZaRxObjectPtr& getVal() const { return m_val; }
  void setVal(const ZaRxObjectPtr& val) { m_val = val; }
  std::uint32_t nextId() const { return m_nextId; }
  void setNextId(std::uint32_t id) { m_nextId = id; }
  bool isErased() const { return m_val.isNull(); }

 private:
  ZaString m_key;
  ZaRxObjectPtr m_val;
  std::uint32_t m_nextId = 0xFFFFFFFF;
};

template <class TDict, class M>
class ZaRxDictionaryIteratorImpl;

namespace zarx_dictkeys {
// The wide text of a key, read without a call when it is there (keys are
// mostly made from wide text): a search compares a dozen keys or so.
inline const wchar_t* text(const ZaString& key) {
  const wchar_t* wide = std::atomic_ref<wchar_t*>(key.getData()->wideText).load(std::memory_order_acquire);
  return wide ? wide : key.c_str();
}

inline long folded(wchar_t ch) {
  const auto u = static_cast<unsigned long>(ch);
  if (u < 0x80) return static_cast<long>(u - 'A' < 26u ? u + 32 : u);
  return static_cast<long>(ch) + getOffsetToLower(ch);
}

/// `ZaString::iCompare` inline: equal characters pass without folding.
inline int compareNoCase(const wchar_t* a, const wchar_t* b) {
  for (;; ++a, ++b) {
    if (*a == *b) {
      if (*a == 0) return 0;
      continue;
    }
    const long x = folded(*a);
    const long y = folded(*b);
    if (x != y) return x < y ? -1 : 1;
  }
}
}  // namespace zarx_dictkeys

/// Items addressed by id (their slot index) plus an index of the ids in key
/// order under `Pr`. The index is re-sorted lazily, on the next lookup after
/// a change that may have broken its order. Not locked.
template <class TKey, class TVal, class Pr, class TItem>
class ZaBaseDictionaryImpl {
 public:
  using ItemArray = ZaArray<TItem>;
  using IdArray = ZaArray<std::uint32_t, ZaMemoryAllocator<std::uint32_t>>;

  /// Orders ids (or an id and a key) by the keys of their items.
  struct DictPr {
    const ItemArray* items;
    Pr pr;
    bool operator()(std::uint32_t a, std::uint32_t b) const { return less(key(a), key(b)); }
    bool operator()(std::uint32_t a, const TKey& k) const { return less(key(a), k); }
    bool operator()(const TKey& k, std::uint32_t b) const { return less(k, key(b)); }
    const TKey& key(std::uint32_t id) const { return (*items)[id].getKey(); }
    // The case-blind order of string keys compares inline, as it is the
    // order of the run-time dictionaries that every class registers in.
    bool less(const TKey& a, const TKey& b) const {
      if constexpr (std::is_same_v<Pr, ZaString::lessnocase> && std::is_same_v<TKey, ZaString>)
        return zarx_dictkeys::compareNoCase(zarx_dictkeys::text(a), zarx_dictkeys::text(b)) < 0;
      else
        return pr(a, b);
    }
  };

  ZaBaseDictionaryImpl() = default;
  /// Puts the index in key order when it is not.
  virtual void sort() const {
    if (m_sorted) return;
    std::uint32_t* ids = m_sortedIds.asArrayPtr();
    std::sort(ids, ids + m_sortedIds.length(), DictPr{&m_items, Pr()});
    m_sorted = true;
  }
  virtual ~ZaBaseDictionaryImpl() = default;

  std::uint32_t size() const { return m_items.length(); }
  void reserve(std::uint32_t n) {
    m_items.reserve(n);
    m_sortedIds.reserve(n);
  }
  void clear() {
    m_items.setLogicalLength(0);
    m_sortedIds.setLogicalLength(0);
    m_sorted = true;
  }
  void needSorting() { m_sorted = false; }

  /// Lower bound of `key` in the index; true when the entry there has that
  /// key. An empty dictionary leaves `pos` alone.
  bool find(const TKey& key, std::uint32_t& pos) const {
    if (m_items.isEmpty()) return false;
    sort();
    const std::uint32_t* ids = m_sortedIds.asArrayPtr();
    const std::uint32_t* end = ids + m_sortedIds.length();
    const std::uint32_t* at = std::lower_bound(ids, end, key, DictPr{&m_items, Pr()});
    pos = static_cast<std::uint32_t>(at - ids);
    return at != end && !DictPr{&m_items, Pr()}.less(key, m_items[*at].getKey());
  }
  /// First index position, in key order, whose value equals `val`.
  bool find(const TVal& val, std::uint32_t& pos) const {
    for (std::uint32_t i = 0; i < m_sortedIds.length(); ++i) {
      if (m_items[m_sortedIds[i]].getVal() == val) return (pos = i, true);
    }
    return false;
  }
  bool has(const TKey& key) const {
    std::uint32_t pos = 0;
    return find(key, pos);
  }
  bool has(const TVal& val) const {
    std::uint32_t pos = 0;
    return find(val, pos);
  }
  /// False when the key is absent.
  bool getAt(const TKey& key, TVal& val) const {
    std::uint32_t pos = 0;
    if (!find(key, pos)) return false;
    val = m_items[m_sortedIds[pos]].getVal();
    return true;
  }
  /// False for an id past the end.
  bool getAt(std::uint32_t id, TVal& val) const {
    if (id >= m_items.length()) return false;
    val = m_items[id].getVal();
    return true;
  }
  /// Replaces the value of an existing key (true) or inserts a new item at
  /// the key's place (false).
  bool setAt(const TKey& key, const TVal& val) {
    std::uint32_t pos = 0;
    if (find(key, pos)) {
      m_items[m_sortedIds[pos]].setVal(val);
      return true;
    }
    insert(TItem(key, val), pos);
    return false;
  }
  /// Appends `item` and puts its id at `pos` of the index; returns the id.
  std::uint32_t insert(const TItem& item, std::uint32_t pos) {
    const std::uint32_t id = m_items.length();
    m_items.append(item);
    m_sortedIds.insertAt(pos, id);
    return id;
  }
  /// Appends without searching; the index is re-sorted by the next lookup.
  std::uint32_t push_back(const TItem& item) {
    const std::uint32_t id = insert(item, m_sortedIds.length());
    m_sorted = (id == 0);
    return id;
  }
  /// Renames an entry; false when `oldKey` is absent or `newKey` is taken.
  bool resetKey(const TKey& oldKey, const TKey& newKey) {
    std::uint32_t pos = 0, newPos = 0;
    if (!find(oldKey, pos) || find(newKey, newPos)) return false;
    const std::uint32_t id = m_sortedIds[pos];
    m_sortedIds.removeAt(pos);
    m_items[id].setKey(newKey);
    newPos = 0;
    find(newKey, newPos);
    m_sortedIds.insertAt(newPos, id);
    return true;
  }

 protected:
  template <class, class>
  friend class ZaRxDictionaryIteratorImpl;

  mutable bool m_sorted = true;
  ItemArray m_items;
  mutable IdArray m_sortedIds;
};

/// Walks an item array by id, forwards or backwards, optionally skipping
/// erased items.
template <class TItemArray, class TKey, class TVal>
class ZaBaseIteratorImpl {
 public:
  void init(const TItemArray* items, bool forward = true, bool skipErased = true) {
    m_pItems = items;
    start(forward, skipErased);
  }
  void start(bool forward = true, bool skipErased = true) {
    m_skipErased = skipErased;
    m_step = forward ? 1 : -1;
    m_pos = forward ? 0 : m_pItems->length() - 1;
    skip(m_step);
  }
  bool next() { return move(m_step); }
  bool prev() { return move(-m_step); }
  bool isDone() const { return m_pos >= m_pItems->length(); }
  bool isForward() const { return m_step > 0; }
  bool isReverse() const { return m_step < 0; }
  /// Throws ZaError_InvalidIndex when done.
  const TKey& getKey() const { return m_pItems->at(m_pos).getKey(); }
  /// Throws ZaError_InvalidIndex when done.
  TVal getItem() const { return m_pItems->at(m_pos).getVal(); }
  /// Moves to the first id whose value equals `val`; false when none does.
  bool seek(const TVal& val) {
    for (std::uint32_t id = 0; id < m_pItems->length(); ++id) {
      if ((*m_pItems)[id].getVal() == val) return (m_pos = id, true);
    }
    return false;
  }

 private:
  bool move(int step) {
    m_pos += static_cast<std::uint32_t>(step);
    skip(step);
    return !isDone();
  }
  void skip(int step) {
    while (m_skipErased && !isDone() && (*m_pItems)[m_pos].isErased()) m_pos += static_cast<std::uint32_t>(step);
  }

  const TItemArray* m_pItems = nullptr;
  std::uint32_t m_pos = 0;
  int m_step = 1;
  bool m_skipErased = true;
};

/// Holds a dictionary mutex for one scope, also when an exception passes.
template <class M>
class ZaDicAutoLock {
 public:
  explicit ZaDicAutoLock(const M& mutex) : m_mutex(const_cast<M&>(mutex)) { m_mutex.lock(); }
  ~ZaDicAutoLock() { m_mutex.unlock(); }
  ZaDicAutoLock(const ZaDicAutoLock&) = delete;
  ZaDicAutoLock& operator=(const ZaDicAutoLock&) = delete;

 private:
  M& m_mutex;
};

// Plain and static dictionaries lock only while more than one thread runs.
using ZaRxDictionaryAuxMutex = ZaMutexAux;

/// The run-time dictionary: ids stable while an entry lives, erased slots
/// kept on a free list and reused last-freed first, every operation under
/// the recursive mutex `M`. `Pr` orders the keys (case-sensitive or not).
template <class Pr = std::less<ZaString>, class M = ZaRxDictionaryAuxMutex>
class ZaRxDictionaryImpl : public ZaBaseDictionaryImpl<ZaString, ZaRxObjectPtr, Pr, ZaRxDictionaryItemImpl>,
                           public ZaRxDictionary,
                           public M {
  using Base = ZaBaseDictionaryImpl<ZaString, ZaRxObjectPtr, Pr, ZaRxDictionaryItemImpl>;
  using Item = ZaRxDictionaryItemImpl;
  using Iterator = ZaRxDictionaryIteratorImpl<ZaRxDictionaryImpl, M>;

 public:
  ZaRxDictionaryImpl() = default;

  void reserve(std::uint32_t) override {}

  ZaRxObjectPtr getAt(const ZaString& key) const override {
    ZaDicAutoLock<M> lock(*this);
    std::uint32_t pos = 0;
    return Base::find(key, pos) ? item(this->m_sortedIds[pos]).getVal() : ZaRxObjectPtr();
  }
  ZaRxObjectPtr getAt(std::uint32_t id) const override {
    ZaDicAutoLock<M> lock(*this);
    return id < count() ? item(id).getVal() : ZaRxObjectPtr();
  }
  ZaRxObjectPtr putAt(const ZaString& key, ZaRxObject* object, std::uint32_t* retId = nullptr) override {
    ZaDicAutoLock<M> lock(*this);
    std::uint32_t pos = 0, id = 0;
    ZaRxObjectPtr previous;
    if (Base::find(key, pos)) {
      id = this->m_sortedIds[pos];
      previous = item(id).getVal();
      this->m_items[id].setVal(object);
    } else {
      id = addEntry(key, object, pos);
    }
    if (retId) *retId = id;
    return previous;
  }
  ZaRxObjectPtr putAt(std::uint32_t id, ZaRxObject* object) override {
    ZaDicAutoLock<M> lock(*this);
    // An erased slot has no entry: filling it would corrupt the free list.
    if (id >= count() || item(id).isErased()) throw ZaError(eKeyNotFound);
    ZaRxObjectPtr previous = item(id).getVal();
    this->m_items[id].setVal(object);
    return previous;
  }
  bool resetKey(std::uint32_t id, const ZaString& newKey) override {
    ZaDicAutoLock<M> lock(*this);
    if (id >= count()) return false;
    this->m_items[id].setKey(newKey);
    this->m_sorted = false;
    return true;
  }
  ZaRxObjectPtr remove(const ZaString& key) override {
    ZaDicAutoLock<M> lock(*this);
    std::uint32_t pos = 0;
    return Base::find(key, pos) ? removeAtPos(pos) : ZaRxObjectPtr();
  }
  ZaRxObjectPtr remove(std::uint32_t id) override {
    ZaDicAutoLock<M> lock(*this);
    std::uint32_t pos = 0;
    if (!has(id) || !Base::find(item(id).getKey(), pos)) return ZaRxObjectPtr();
    return removeAtPos(pos);
  }
  bool has(const ZaString& key) const override {
    ZaDicAutoLock<M> lock(*this);
    return Base::has(key);
  }
  bool has(std::uint32_t id) const override {
    ZaDicAutoLock<M> lock(*this);
    return id < count() && !item(id).isErased();
  }
  std::uint32_t idAt(const ZaString& key) const override {
    ZaDicAutoLock<M> lock(*this);
    std::uint32_t pos = 0;
    return Base::find(key, pos) ? this->m_sortedIds[pos] : kNoId;
  }
  ZaString keyAt(std::uint32_t id) const override {
    ZaDicAutoLock<M> lock(*this);
    if (id >= count()) throw ZaError_InvalidIndex();
    return item(id).getKey();
  }
  std::uint32_t numEntries() const override {
    ZaDicAutoLock<M> lock(*this);
    return count() - static_cast<std::uint32_t>(m_numErased);
  }
  ZaRxDictionaryIteratorPtr newIterator(ZaRx::DictIterType type = ZaRx::kDictKeyOrder) override {
    if (type != ZaRx::kDictKeyOrder && type != ZaRx::kDictIdOrder && type != ZaRx::kDictReverseIdOrder) {
      return ZaRxDictionaryIteratorPtr();
    }
    return ZaRxObjectImpl<Iterator, ZaRxDictionaryIterator>::createObject(this, type);
  }
  bool isCaseSensitive() const override { return Pr()(ZaString(L"A"), ZaString(L"a")); }

 protected:
  /// Whether removed slots go on the free list for reuse.
  virtual bool reusesErasedSlots() const { return true; }

  /// Removes the live entry at index position `pos`; throws
  /// ZaError_InvalidIndex for a position without one.
  ZaRxObjectPtr removeAtPos(std::uint32_t pos) {
    if (pos >= this->m_sortedIds.length()) throw ZaError_InvalidIndex();
    const std::uint32_t id = this->m_sortedIds[pos];
    if (item(id).isErased()) throw ZaError_InvalidIndex();
    ZaRxObjectPtr result = item(id).getVal();
    if (id + 1 == count()) {
      this->m_items.setLogicalLength(id);
    } else {
      eraseSlot(id);
    }
    this->m_sortedIds.removeAt(pos);
    return result;
  }

 private:
  std::uint32_t count() const { return this->m_items.length(); }
  const Item& item(std::uint32_t id) const { return this->m_items[id]; }

  void eraseSlot(std::uint32_t id) {
    Item& slot = this->m_items[id];
    slot.setVal(ZaRxObjectPtr());
    if (!reusesErasedSlots()) return;
    slot.setNextId(static_cast<std::uint32_t>(m_firstErased));
    m_firstErased = static_cast<int>(id);
    ++m_numErased;
  }
  std::uint32_t addEntry(const ZaString& key, ZaRxObject* object, std::uint32_t pos) {
    if (m_numErased <= 0) return Base::insert(Item(key, object), pos);
    const auto id = static_cast<std::uint32_t>(m_firstErased);
    Item& slot = this->m_items[id];
    m_firstErased = static_cast<int>(slot.nextId());
    --m_numErased;
    slot.setNextId(kNoId);
    slot.setKey(key);
    slot.setVal(object);
    this->m_sortedIds.insertAt(pos, id);
    return id;
  }

  int m_firstErased = -2;
  int m_numErased = 0;
};

/// Iterator over a ZaRxDictionaryImpl in key order, id order or reverse id
/// order. Holds a reference to the dictionary and keeps it locked while it
/// lives; erased slots are skipped.
template <class TDict, class M>
class ZaRxDictionaryIteratorImpl : public ZaRxDictionaryIterator {
 public:
  ZaRxDictionaryIteratorImpl(TDict* dict, ZaRx::DictIterType type)
      : m_pDict(dict), m_pMutex(static_cast<M*>(dict)), m_keyOrder(type == ZaRx::kDictKeyOrder),
        m_step(type == ZaRx::kDictReverseIdOrder ? -1 : 1) {
    m_pDict->addRef();
    m_pMutex->lock();
    if (m_keyOrder) m_pDict->sort();
    m_pos = m_step > 0 ? 0 : m_pDict->m_items.length() - 1;
    skipErased();
  }
  ~ZaRxDictionaryIteratorImpl() override {
    m_pMutex->unlock();
    m_pDict->release();
  }
  ZaRxDictionaryIteratorImpl(const ZaRxDictionaryIteratorImpl&) = delete;
  ZaRxDictionaryIteratorImpl& operator=(const ZaRxDictionaryIteratorImpl&) = delete;

  bool done() const override { return m_pos >= limit(); }
  bool next() override {
    if (done()) return false;
    m_pos += static_cast<std::uint32_t>(m_step);
    skipErased();
    return !done();
  }
  ZaRxObjectPtr object() const override { return m_pDict->m_items[id()].getVal(); }
  ZaString getKey() const override { return m_pDict->m_items[id()].getKey(); }
  std::uint32_t id() const override {
    if (done()) throw ZaError_InvalidIndex();
    return slotHere();
  }

 private:
  std::uint32_t limit() const { return m_keyOrder ? m_pDict->m_sortedIds.length() : m_pDict->m_items.length(); }
  std::uint32_t slotHere() const { return m_keyOrder ? m_pDict->m_sortedIds[m_pos] : m_pos; }
  void skipErased() {
    while (!done() && m_pDict->m_items[slotHere()].isErased()) m_pos += static_cast<std::uint32_t>(m_step);
  }

  TDict* m_pDict;
  std::uint32_t m_pos = 0;
  M* m_pMutex;
  bool m_keyOrder;
  int m_step;
};

/// The case-insensitive class dictionary of a drawing database: a removed
/// entry that is not the last keeps its slot with a null object, and its id
/// is never given out again.
class ZaRxClassesDictionaryImpl : public ZaRxDictionaryImpl<ZaString::lessnocase, ZaMutex> {
 protected:
  bool reusesErasedSlots() const override { return false; }
};
