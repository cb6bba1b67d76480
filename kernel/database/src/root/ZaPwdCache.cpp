// The host's password cache and its iterator.
#include "database/root/ZaPwdCache.h"

ZaSmartPtr<ZaPwdCache> ZaPwdCacheImpl::createObject() {
  return ZaRxObjectImpl<ZaPwdCacheImpl, ZaPwdCache>::createObject();
}

void ZaPwdCacheImpl::add(const ZaString& password) { m_passwords.append(password); }

ZaSmartPtr<ZaPwdIterator> ZaPwdCacheImpl::newIterator() {
  ZaSmartPtr<ZaPwdIteratorImpl> it = ZaRxObjectImpl<ZaPwdIteratorImpl>::createObject();
  it->init(&m_passwords);
  return ZaSmartPtr<ZaPwdIterator>(static_cast<ZaPwdIterator*>(it.get()));
}

bool ZaPwdIteratorImpl::done() {
  return !m_list || m_position < 0 || std::size_t(m_position) >= std::size_t(m_list->size());
}

void ZaPwdIteratorImpl::get(ZaString& password) {
  if (!done()) password = (*m_list)[ZaPwdList::size_type(m_position)];
}
