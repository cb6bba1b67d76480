// Dictionaries whose entries are computed on demand: each key names a
// stateless property descriptor that reads or writes the object it is
// handed.
#pragma once

#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/ZaError.h"

/// One property of a dispatch dictionary. `prop_get` and `prop_put` work on
/// the dictionary object they are handed (the object's dictionary face).
class ZaRxPropDesc : public ZaRxObject {
 public:
  virtual ZaString name() const = 0;
  virtual ZaRxObjectPtr prop_get(const ZaRxObject* object) const = 0;
  virtual void prop_put(ZaRxObject* object, ZaRxObject* value) = 0;
};

/// A dictionary face over the descriptors of `propertiesInfo`: reads go to
/// the descriptor's `prop_get`, writes to its `prop_put` and give back the
/// value before. Keys it does not know throw ZaError(eInvalidInput); the
/// set of keys is fixed, so removing and renaming are refused. Reference
/// counting comes from the class that mixes it in.
template <class TDictionary = ZaRxDictionary>
class ZaRxDispatchImpl : public TDictionary {
 public:
  /// The class's dictionary of descriptors, shared by all its instances.
  virtual ZaRxDictionaryPtr propertiesInfo() const = 0;
  /// Enters the class's descriptors into `map`.
  virtual void generatePropMap(ZaRxDictionary* map) const = 0;

  ZaRxObjectPtr getAt(const ZaString& key) const override { return descriptor(key)->prop_get(this); }
  ZaRxObjectPtr getAt(std::uint32_t id) const override { return descriptor(id)->prop_get(this); }
  ZaRxObjectPtr putAt(const ZaString& key, ZaRxObject* value, std::uint32_t* retId = nullptr) override {
    ZaRxPropDesc* desc = descriptor(key);
    ZaRxObjectPtr previous = desc->prop_get(this);
    desc->prop_put(this, value);
    if (retId) *retId = propertiesInfo()->idAt(key);
    return previous;
  }
  ZaRxObjectPtr putAt(std::uint32_t id, ZaRxObject* value) override {
    ZaRxPropDesc* desc = descriptor(id);
    ZaRxObjectPtr previous = desc->prop_get(this);
    desc->prop_put(this, value);
    return previous;
  }
  bool resetKey(std::uint32_t, const ZaString&) override { return false; }
  ZaRxObjectPtr remove(const ZaString&) override { throw ZaError(eNotApplicable); }
  ZaRxObjectPtr remove(std::uint32_t) override { throw ZaError(eNotApplicable); }
  bool has(const ZaString& key) const override { return propertiesInfo()->has(key); }
  bool has(std::uint32_t id) const override { return propertiesInfo()->has(id); }
  std::uint32_t idAt(const ZaString& key) const override { return propertiesInfo()->idAt(key); }
  ZaString keyAt(std::uint32_t id) const override { return propertiesInfo()->keyAt(id); }
  std::uint32_t numEntries() const override { return propertiesInfo()->numEntries(); }
  ZaRxDictionaryIteratorPtr newIterator(ZaRx::DictIterType type = ZaRx::kDictKeyOrder) override {
    return propertiesInfo()->newIterator(type);
  }
  bool isCaseSensitive() const override { return propertiesInfo()->isCaseSensitive(); }

 protected:
  /// A new dictionary filled by this object's `generatePropMap`; a class's
  /// `propertiesInfo` keeps it in a function-local static.
  ZaRxDictionaryPtr newPropertiesInfo() const {
    ZaRxDictionaryPtr map = zarxCreateRxDictionary();
    generatePropMap(map.get());
    return map;
  }

 private:
  template <class Key>
  ZaRxPropDesc* descriptor(const Key& key) const {
    ZaRxDictionaryPtr info = propertiesInfo();
    auto* desc = info->has(key) ? dynamic_cast<ZaRxPropDesc*>(info->getAt(key).get()) : nullptr;
    if (!desc) throw ZaError(eInvalidInput);
    return desc;
  }
};
