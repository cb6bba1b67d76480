// Protocol reactor lists, their manager and the manager factory.
#include "runtime/rx/RxProtocolReactor.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaRxProtocolReactor, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaRxProtocolReactorIterator, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaRxProtocolReactorList, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaRxProtocolReactorListIterator, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaRxProtocolReactorManager, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaRxProtocolReactorManagerFactory, ZaRxObject)

// ----- list and its iterator -----

bool ZaRxProtocolReactorListImpl::addReactor(ZaRxProtocolReactor* reactor) {
  if (!reactor || !reactor->isA()->isDerivedFrom(m_pReactorClass)) return false;
  m_reactors.append(reactor);
  return true;
}

void ZaRxProtocolReactorListImpl::removeReactor(ZaRxProtocolReactor* reactor) {
  for (std::uint32_t i = 0; i < m_reactors.length(); ++i) {
    if (m_reactors[i] == reactor) {
      m_reactors.removeAt(i);
      return;
    }
  }
}

ZaSmartPtr<ZaRxProtocolReactorIterator> ZaRxProtocolReactorListImpl::newIterator() {
  return ZaRxObjectImpl<ZaRxProtocolReactorIteratorImpl, ZaRxProtocolReactorIterator>::createObject(this);
}

bool ZaRxProtocolReactorIteratorImpl::next() {
  ++m_index;
  return m_index < m_pList->reactors().length();
}

bool ZaRxProtocolReactorIteratorImpl::done() const { return m_index == m_pList->reactors().length(); }

ZaRxProtocolReactor* ZaRxProtocolReactorIteratorImpl::object() const {
  const auto& reactors = m_pList->reactors();
  return m_index < reactors.length() ? reactors[m_index] : nullptr;
}

// ----- manager and its list iterator -----

ZaRxProtocolReactorList* ZaRxProtocolReactorManagerImpl::createReactorList(ZaRxClass* reactorClass) {
  ZaSmartPtr<ZaRxProtocolReactorList>& list = m_lists[reactorClass];
  if (list.isNull()) {
    list = ZaRxObjectImpl<ZaRxProtocolReactorListImpl, ZaRxProtocolReactorList>::createObject(reactorClass);
  }
  return list.get();
}

ZaSmartPtr<ZaRxProtocolReactorListIterator> ZaRxProtocolReactorManagerImpl::newIterator() {
  return ZaRxObjectImpl<ZaRxProtocolReactorListIteratorImpl, ZaRxProtocolReactorListIterator>::createObject(
      &m_lists);
}

bool ZaRxProtocolReactorListIteratorImpl::next() {
  if (m_pos != m_pLists->end()) ++m_pos;
  return m_pos != m_pLists->end();
}

ZaRxProtocolReactorList* ZaRxProtocolReactorListIteratorImpl::object() const {
  return done() ? nullptr : m_pos->second.get();
}

// ----- factory -----

ZaRxProtocolReactorManager* ZaRxProtocolReactorManagerFactoryImpl::createReactorManager(ZaRxClass* cls) const {
  ZaRxClass* managerClass = ZaRxProtocolReactorManager::desc();
  if (ZaRxObjectPtr found = cls->getX(managerClass); !found.isNull()) {
    // The query throws when the extension is no manager.
    return ZaSmartPtr<ZaRxProtocolReactorManager>(found).get();
  }
  ZaSmartPtr<ZaRxProtocolReactorManager> manager =
      ZaRxObjectImpl<ZaRxProtocolReactorManagerImpl, ZaRxProtocolReactorManager>::createObject();
  cls->addX(managerClass, manager);
  return manager.get();
}
