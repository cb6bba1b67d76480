// The child lists of records that own other elements: the ids of children
// held while the owner is database-resident, the ids of those added while it
// is not, and the private stubs the owner makes for children that are not
// resident themselves.
#pragma once

#include <cstdint>

#include "dgn/elements/ZaDgElementId.h"
#include "dgn/elements/ZaDgElementIterator.h"
#include "runtime/rx/ZaError.h"

class ZaDgElement;

template <class T>
class ZaDgCollection : public T {
 public:
  ZaDgCollection() = default;
  /// Frees the private stubs; children that others still hold survive
  /// without id.
  ~ZaDgCollection() override {
    m_nonDbroIds.clear();
    for (ZaDbStub* stub : m_stubs)
      if (stub) m_factory.freeStub(stub);
    m_stubs.clear();
  }

  virtual bool has(const ZaDgElementId& id) const { return contains(m_ids, id); }
  virtual ZaDgElementIteratorPtr createNonDbroIterator(bool atBeginning = true, bool skipErased = true) const {
    return m_nonDbroIds.createIterator(atBeginning, skipErased);
  }
  virtual ZaDgElementIteratorPtr createDbroIterator(bool atBeginning = true, bool skipErased = true) const {
    return m_ids.createIterator(atBeginning, skipErased);
  }
  virtual bool hasNonDbro(const ZaDgElementId& id) const { return contains(m_nonDbroIds, id); }
  virtual bool isValidChildClass(ZaRxClass*) const { return true; }
  virtual std::uint32_t getIdsSize() const { return m_ids.length(); }
  /// Throws ZaError_InvalidIndex for an index past the end.
  virtual ZaDgElementId getIdByIndex(std::uint32_t index) const { return m_ids.getAt(index); }
  virtual std::uint32_t getNonDbroIdsSize() const { return m_nonDbroIds.length(); }
  virtual ZaDgElementId getNonDbroIdByIndex(std::uint32_t index) const { return m_nonDbroIds.getAt(index); }
  ZaDgElementIteratorPtr createIterator(bool atBeginning = true, bool skipErased = true) const override {
    return m_ids.createIterator(atBeginning, skipErased);
  }
  void add(ZaDgElement* child) override = 0;
  /// Removes the first equal id from the resident list, or else from the
  /// list of children that are not resident, freeing the private stub that
  /// is that id (a child others still hold survives without it). An id in
  /// neither list is ignored.
  void removeElementId(const ZaDgElementId& id) {
    if (m_ids.remove(id)) return;
    if (!m_nonDbroIds.remove(id)) return;
    // The stub is found as itself: a resident child listed here has none,
    // so the two lists need not run in step.
    std::uint32_t index = 0;
    ZaDbStub* stub = id.stub();
    if (!stub || !m_stubs.find(stub, index)) return;
    m_stubs.removeAt(index);
    m_factory.freeStub(stub);
  }
  /// Empties the list of children that are not resident and frees their
  /// private stubs (a child others still hold survives without that id).
  void releaseNonDbroIds() {
    m_nonDbroIds.clear();
    for (ZaDbStub* stub : m_stubs)
      if (stub) m_factory.freeStub(stub);
    m_stubs.clear();
  }

 protected:
  /// A private stub for a child that is not resident: flags 0, handle 0,
  /// the child as its object; it becomes the child's id.
  ZaDbStub* makePrivateStub(ZaRxObject* database) {
    ZaDbStub* stub = m_factory.createStub(database, ZaDbHandle());
    m_stubs.append(stub);
    return stub;
  }

  ZaDgElementContainer m_ids;
  ZaDgElementContainer m_nonDbroIds;
  ZaArray<ZaDbStub*> m_stubs;
  ZaDgStubFactory m_factory;

 private:
  static bool contains(const ZaDgElementContainer& ids, const ZaDgElementId& id) {
    ZaDgElementIteratorPtr it = ids.createIterator(true, false);
    for (; !it->done(); it->step())
      if (it->item() == id) return true;
    return false;
  }
};
