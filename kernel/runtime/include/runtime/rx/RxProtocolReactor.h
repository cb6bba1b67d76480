// Protocol reactors: lists of observers of a chosen kind attached to a
// run-time class, kept by a per-class manager that lives as one of the
// class's protocol extensions and is found through a factory service.
#pragma once

#include <cstdint>
#include <map>

#include "runtime/rx/RxClass.h"
#include "runtime/base/ZaArray.h"

/// Base of every protocol reactor.
class ZaRxProtocolReactor : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaRxProtocolReactor);
};

/// Walks the reactors of one list in order of addition.
class ZaRxProtocolReactorIterator : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaRxProtocolReactorIterator);
  virtual ZaRxClass* reactorClass() const = 0;
  virtual void start() = 0;
  /// Steps on; false once past the last reactor.
  virtual bool next() = 0;
  virtual bool done() const = 0;
  /// The reactor here; null past the end.
  virtual ZaRxProtocolReactor* object() const = 0;
};

/// The reactors of one kind registered for one class. Holds plain pointers:
/// reactors must be removed before they are destroyed.
class ZaRxProtocolReactorList : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaRxProtocolReactorList);
  virtual ZaRxClass* reactorClass() const = 0;
  /// Appends `reactor` when its class is the list's reactor class or
  /// derives from it; otherwise changes nothing and returns false.
  virtual bool addReactor(ZaRxProtocolReactor* reactor) = 0;
  /// Removes the first entry equal to `reactor`; absent ones are ignored.
  virtual void removeReactor(ZaRxProtocolReactor* reactor) = 0;
  /// A started iterator over this list.
  virtual ZaSmartPtr<ZaRxProtocolReactorIterator> newIterator() = 0;
};

/// Walks the lists of one manager.
class ZaRxProtocolReactorListIterator : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaRxProtocolReactorListIterator);
  virtual void start() = 0;
  virtual bool next() = 0;
  virtual bool done() const = 0;
  /// The list here; null past the end.
  virtual ZaRxProtocolReactorList* object() const = 0;
};

/// The reactor lists of one class, one per reactor class.
class ZaRxProtocolReactorManager : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaRxProtocolReactorManager);
  /// The list of `reactorClass`, created empty on first request. The
  /// manager keeps it alive; the result carries no reference.
  virtual ZaRxProtocolReactorList* createReactorList(ZaRxClass* reactorClass) = 0;
  /// A started iterator over the lists, in an order callers must not rely on.
  virtual ZaSmartPtr<ZaRxProtocolReactorListIterator> newIterator() = 0;
};

/// Finds or creates the reactor manager of a class; the runtime registers
/// one under "ProtocolReactorManager" in the service dictionary.
class ZaRxProtocolReactorManagerFactory : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaRxProtocolReactorManagerFactory);
  /// The manager attached to `cls`, attached now when there is none; the
  /// class keeps it alive and the result carries no reference. Throws
  /// ZaError_NotThatKindOfClass when the extension found is no manager.
  virtual ZaRxProtocolReactorManager* createReactorManager(ZaRxClass* cls) const = 0;
};

/// The list: a reactor class and the reactors in order of addition.
class ZaRxProtocolReactorListImpl : public ZaRxProtocolReactorList {
 public:
  explicit ZaRxProtocolReactorListImpl(ZaRxClass* reactorClass) : m_pReactorClass(reactorClass) {}
  ZaRxClass* reactorClass() const override { return m_pReactorClass; }
  bool addReactor(ZaRxProtocolReactor* reactor) override;
  void removeReactor(ZaRxProtocolReactor* reactor) override;
  ZaSmartPtr<ZaRxProtocolReactorIterator> newIterator() override;

  using ReactorArray = ZaArray<ZaRxProtocolReactor*, ZaMemoryAllocator<ZaRxProtocolReactor*>>;
  const ReactorArray& reactors() const { return m_reactors; }

 private:
  ZaRxClass* m_pReactorClass;
  ReactorArray m_reactors;
};

/// An index into one list; the list is not counted.
class ZaRxProtocolReactorIteratorImpl : public ZaRxProtocolReactorIterator {
 public:
  explicit ZaRxProtocolReactorIteratorImpl(const ZaRxProtocolReactorListImpl* list) : m_pList(list) {}
  ZaRxClass* reactorClass() const override { return m_pList->reactorClass(); }
  void start() override { m_index = 0; }
  bool next() override;
  bool done() const override;
  ZaRxProtocolReactor* object() const override;

 private:
  const ZaRxProtocolReactorListImpl* m_pList;
  std::uint32_t m_index = 0;
};

/// The lists of one class by reactor class; holds one reference on each.
class ZaRxProtocolReactorManagerImpl : public ZaRxProtocolReactorManager {
 public:
  using ListMap = std::map<ZaRxClass*, ZaSmartPtr<ZaRxProtocolReactorList>>;
  ZaRxProtocolReactorList* createReactorList(ZaRxClass* reactorClass) override;
  ZaSmartPtr<ZaRxProtocolReactorListIterator> newIterator() override;

 private:
  ListMap m_lists;
};

/// A position in one manager's map; the map is not counted.
class ZaRxProtocolReactorListIteratorImpl : public ZaRxProtocolReactorListIterator {
 public:
  explicit ZaRxProtocolReactorListIteratorImpl(const ZaRxProtocolReactorManagerImpl::ListMap* lists)
      : m_pLists(lists), m_pos(lists->begin()) {}
  void start() override { m_pos = m_pLists->begin(); }
  bool next() override;
  bool done() const override { return m_pos == m_pLists->end(); }
  ZaRxProtocolReactorList* object() const override;

 private:
  const ZaRxProtocolReactorManagerImpl::ListMap* m_pLists;
  ZaRxProtocolReactorManagerImpl::ListMap::const_iterator m_pos;
};

/// The factory registered as the "ProtocolReactorManager" service.
class ZaRxProtocolReactorManagerFactoryImpl : public ZaRxProtocolReactorManagerFactory {
 public:
  ZaRxProtocolReactorManager* createReactorManager(ZaRxClass* cls) const override;
};
