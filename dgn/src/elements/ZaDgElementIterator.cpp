// The element-id iterator and the containers that make it.
#include "dgn/elements/ZaDgElementIterator.h"

#include "runtime/rx/ZaError.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDgElementIterator, ZaRxObject)

ZaDgElementIteratorPtr ZaDgElementContainer::createIterator(bool atBeginning, bool skipErased) const {
  return ZaDgElementIteratorImpl::create(this, atBeginning, skipErased);
}

ZaDgElementIteratorPtr ZaDgElementIteratorImpl::create(const ZaIdContainerType* ids, bool atBeginning,
                                                      bool skipErased) {
  ZaSmartPtr<ZaDgElementIteratorImpl> it = ZaRxObjectImpl<ZaDgElementIteratorImpl>::createObject(ids);
  it->start(atBeginning, skipErased);
  return ZaDgElementIteratorPtr(static_cast<ZaDgElementIterator*>(it.get()));
}

ZaRxObjectPtr ZaDgElementIteratorImpl::clone() const {
  ZaDgElementIteratorPtr copy = create(m_items, true, true);
  static_cast<ZaDgElementIteratorImpl*>(copy.get())->m_pos = m_pos;
  return ZaRxObjectPtr(copy.get());
}
