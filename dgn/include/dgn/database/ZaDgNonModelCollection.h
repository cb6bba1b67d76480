// Collections a database keeps in memory only, never stored as elements of
// their own, and the one that holds the non-model elements of a design
// file (the named objects no table or other collection takes).
#pragma once

#include "dgn/elements/ZaDgCollection.h"
#include "dgn/elements/ZaDgElement.h"
#include "dgn/registry/ZaDgObjectWithImpl.h"

/// Ids of elements of one database; nothing of it is read or written.
class ZaDgNonDBROCollection : public ZaDgCollection<ZaDgElementImpl> {
 public:
  /// Appends the element's id (again when it is listed already): an element
  /// without id is first added to the collection's database with no owner;
  /// one of another database throws ZaError(eWrongDatabase), one of a class
  /// the collection refuses ZaError(eNotThatKindOfClass). The element's
  /// owner does not change. A null element is ignored.
  void add(ZaDgElement* element) override;
  /// Over the ids, whatever the owner's residence.
  ZaDgElementIteratorPtr createIterator(bool atBeginning = true, bool skipErased = true) const override {
    return m_ids.createIterator(atBeginning, skipErased);
  }
  virtual ZaDgElementId getByName(const ZaString&) const { return ZaDgElementId(); }
  ZaDgElementContainer& ids() { return m_ids; }
  const ZaDgElementContainer& ids() const { return m_ids; }

 protected:
  /// The database of the own id when it has one with a handle, else the one
  /// the collection was made for.
  ZaRxObject* collectionDatabase() const;
};

class ZaDgNonModelElementCollectionImpl : public ZaDgNonDBROCollection {};

class ZaDgNonModelElementCollection : public ZaDgElement {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgNonModelElementCollection);
  explicit ZaDgNonModelElementCollection(ZaDgElementImpl* record) : ZaDgElement(record) {}

  virtual void add(ZaDgElement* element);
  virtual ZaDgElementIteratorPtr createIterator(bool atBeginning = true, bool skipErased = true) const;
  virtual bool has(const ZaDgElementId& id) const;

  ZaDgNonDBROCollection* collection() const { return static_cast<ZaDgNonDBROCollection*>(m_pImpl); }
};
using ZaDgNonModelElementCollectionPtr = ZaSmartPtr<ZaDgNonModelElementCollection>;
