// String-keyed tables of run-time objects with stable numeric ids, and the
// iterators over them.
#pragma once

#include <cstdint>

#include "runtime/rx/RxClass.h"

namespace ZaRx {
/// Walking orders of dictionary iterators.
enum DictIterType { kDictKeyOrder = 0, kDictIdOrder = 1, kDictReverseIdOrder = 2 };
}  // namespace ZaRx

/// Walks a collection of run-time objects.
class ZaRxIterator : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaRxIterator);
  /// True once the walk has passed the last entry.
  virtual bool done() const = 0;
  /// Steps on; returns false when the walk is done afterwards.
  virtual bool next() = 0;
  /// The object here, with a reference; throws ZaError_InvalidIndex when done.
  virtual ZaRxObjectPtr object() const = 0;
};

/// Walks a dictionary; also gives the key and the id of each entry.
class ZaRxDictionaryIterator : public ZaRxIterator {
 public:
  ZA_DECLARE_MEMBERS(ZaRxDictionaryIterator);
  /// Throws ZaError_InvalidIndex when done.
  virtual ZaString getKey() const = 0;
  /// Throws ZaError_InvalidIndex when done.
  virtual std::uint32_t id() const = 0;
};

using ZaRxIteratorPtr = ZaSmartPtr<ZaRxIterator>;
using ZaRxDictionaryIteratorPtr = ZaSmartPtr<ZaRxDictionaryIterator>;

/// A table from keys to run-time objects. Every entry has an id, the index
/// of its slot, stable while the entry lives; ids of removed entries are
/// reused. Reads of absent keys or ids answer null, false or 0xFFFFFFFF.
class ZaRxDictionary : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaRxDictionary);

  static constexpr std::uint32_t kNoId = 0xFFFFFFFF;

  /// A hint only; does nothing here.
  virtual void reserve(std::uint32_t count);
  virtual ZaRxObjectPtr getAt(const ZaString& key) const = 0;
  /// Null for an id past the end or an erased slot.
  virtual ZaRxObjectPtr getAt(std::uint32_t id) const = 0;
  /// Adds or replaces; returns the object stored under the key before.
  virtual ZaRxObjectPtr putAt(const ZaString& key, ZaRxObject* object, std::uint32_t* retId = nullptr) = 0;
  /// Replaces the object of a live entry; throws ZaError(eKeyNotFound) for
  /// an id that has no live entry.
  virtual ZaRxObjectPtr putAt(std::uint32_t id, ZaRxObject* object) = 0;
  /// Renames the slot `id`; false for an id past the end.
  virtual bool resetKey(std::uint32_t id, const ZaString& newKey) = 0;
  virtual ZaRxObjectPtr remove(const ZaString& key) = 0;
  virtual ZaRxObjectPtr remove(std::uint32_t id) = 0;
  virtual bool has(const ZaString& key) const = 0;
  virtual bool has(std::uint32_t id) const = 0;
  /// kNoId when absent.
  virtual std::uint32_t idAt(const ZaString& key) const = 0;
  /// The slot's key (also of an erased slot); throws ZaError_InvalidIndex
  /// for an id past the end.
  virtual ZaString keyAt(std::uint32_t id) const = 0;
  virtual std::uint32_t numEntries() const = 0;
  /// A new iterator that keeps the dictionary locked while it lives; null
  /// for an unknown kind.
  virtual ZaRxDictionaryIteratorPtr newIterator(ZaRx::DictIterType type = ZaRx::kDictKeyOrder) = 0;
  /// True when "A" sorts before "a".
  virtual bool isCaseSensitive() const = 0;

  /// Removes ids numEntries()-1 down to 0, which empties a dictionary whose
  /// live ids have no gaps.
  void removeAll();
};

using ZaRxDictionaryPtr = ZaSmartPtr<ZaRxDictionary>;

/// A case-sensitive dictionary of the registered dictionary class; throws
/// ZaError(eNotInitializedYet) before that class is registered.
ZaRxDictionaryPtr zarxCreateRxDictionary();
/// A case-insensitive dictionary that always locks; needs no registration.
ZaRxDictionaryPtr zarxCreateSyncRxDictionary();
