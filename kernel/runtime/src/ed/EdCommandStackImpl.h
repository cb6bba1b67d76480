// The command stack's implementation classes: the group record and the
// stack itself.
#pragma once

#include "runtime/ed/EdCommandStack.h"
#include "runtime/rx/RxDictionaryImpl.h"
#include "runtime/base/ZaMutex.h"

/// A case-insensitive dictionary that locks only while more than one
/// thread is counted.
using ZaEdNameDictionary = ZaRxDictionaryImpl<ZaString::lessnocase, ZaMutexAux>;

/// One group of commands: its commands by global name and by local name
/// (each holding one reference per command), and its neighbours in the
/// stack's search order.
class GroupHolder : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(GroupHolder);
  GroupHolder();

  // Counted, so that a dictionary handed out by the group iterator stays
  // valid after its group is removed.
  ZaRxDictionaryPtr m_globalNames;
  ZaRxDictionaryPtr m_localNames;
  GroupHolder* m_pPrev = nullptr;
  GroupHolder* m_pNext = nullptr;
};

using GroupHolderPtr = ZaSmartPtr<GroupHolder>;

/// The stack: groups by name, the search list through them, the reactors.
class ZaEdCommandStackImpl : public ZaEdCommandStack {
 public:
  ZaEdCommandStackImpl() = default;
  ~ZaEdCommandStackImpl() override;
  ZaEdCommandStackImpl(const ZaEdCommandStackImpl&) = delete;
  ZaEdCommandStackImpl& operator=(const ZaEdCommandStackImpl&) = delete;

  void addReactor(ZaEdCommandStackReactor* reactor) override;
  void removeReactor(ZaEdCommandStackReactor* reactor) override;
  ZaArray<ZaEdCommandStackReactorPtr> getCommandStackReactors() const override;
  void addCommand(ZaEdCommand* command) override;
  using ZaEdCommandStack::addCommand;
  ZaRxIteratorPtr newIterator() override;
  ZaRxIteratorPtr newIterator(const ZaString& group) override;
  ZaRxIteratorPtr newGroupIterator() override;
  ZaEdCommandPtr lookupCmd(const ZaString& name, int lookupFlags, const ZaString& group) override;
  void executeCommand(ZaEdCommand* command, ZaEdCommandContext* context) override;
  void executeCommand(const ZaString& name, ZaEdCommandContext* context, int lookupFlags,
                      const ZaString& group) override;
  void removeCmd(const ZaString& group, const ZaString& globalName) override;
  void removeCmd(ZaEdCommand* command) override;
  void removeGroup(const ZaString& group) override;
  ZaResult popGroupToTop(const ZaString& group) override;

 private:
  using ReactorArray = ZaArray<ZaEdCommandStackReactorPtr>;

  GroupHolderPtr group(const ZaString& name) const;
  GroupHolderPtr groupOrNew(const ZaString& name);
  void unlink(GroupHolder* group);
  void pushFront(GroupHolder* group);
  void removeGroup(std::uint32_t id);
  ZaEdCommandPtr searchGroup(const GroupHolder* group, const ZaString& name, int lookupFlags) const;
  ZaEdCommandPtr searchAll(const ZaString& name, int lookupFlags) const;
  ZaEdCommandPtr askReactors(const ZaString& name, ZaEdCommandContext* context);
  void runGuarded(ZaEdCommand* command, ZaEdCommandContext* context);
  int reactorIndex(const ZaEdCommandStackReactor* reactor) const;
  template <class Fn>
  void notify(Fn fn);

  mutable ZaMutex m_mutex;
  mutable ZaStaticRxObject<ZaEdNameDictionary> m_groups;
  ReactorArray m_reactors;
  GroupHolder* m_pHead = nullptr;
};
