// The element-id iterator and the containers that make it.
#include "dgn/elements/ZaDgElementIterator.h"

#include "runtime/rx/ZaError.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDgElementIterator, ZaRxObject)

ZaDgElementIteratorPtr ZaDgElementContainer::createIterator(bool atBeginning, bool skipErased) const {
  return ZaDgElementIteratorImpl::create(this, atBeginning, skipErased);
}

ZaDgElementIteratorPtr ZaDgElementIteratorImpl::create(const ZaArray<ZaDgElementId>* ids, bool atBeginning,
                                                      bool skipErased) {
  ZaSmartPtr<ZaDgElementIteratorImpl> it = ZaRxObjectImpl<ZaDgElementIteratorImpl>::createObject(ids);
  it->start(atBeginning, skipErased);
  return ZaDgElementIteratorPtr(static_cast<ZaDgElementIterator*>(it.get()));
}

void ZaDgElementIteratorImpl::start(bool atBeginning, bool skipErased) {
  std::int64_t n = m_ids->length();
  m_pos = atBeginning ? (n ? 0 : -1) : n - 1;
  if (skipErased) skipDeleted(atBeginning);
}

bool ZaDgElementIteratorImpl::done() const { return m_pos < 0 || m_pos >= std::int64_t(m_ids->length()); }

ZaDgElementId ZaDgElementIteratorImpl::item() const {
  return done() ? ZaDgElementId() : m_ids->getAt(ZaArray<ZaDgElementId>::size_type(m_pos));
}

void ZaDgElementIteratorImpl::step(bool forward, bool skipErased) {
  if (done()) return;
  m_pos += forward ? 1 : -1;
  if (skipErased) skipDeleted(forward);
}

void ZaDgElementIteratorImpl::skipDeleted(bool forward) {
  while (!done() && item().isErased()) m_pos += forward ? 1 : -1;
}

bool ZaDgElementIteratorImpl::seek(const ZaDgElementId& id) {
  std::int64_t n = m_ids->length();
  for (m_pos = 0; m_pos < n; ++m_pos)
    if (m_ids->getAt(ZaArray<ZaDgElementId>::size_type(m_pos)) == id) return true;
  return false;
}

ZaRxObjectPtr ZaDgElementIteratorImpl::clone() const {
  ZaDgElementIteratorPtr copy = create(m_ids, true, true);
  static_cast<ZaDgElementIteratorImpl*>(copy.get())->m_pos = m_pos;
  return ZaRxObjectPtr(copy.get());
}
