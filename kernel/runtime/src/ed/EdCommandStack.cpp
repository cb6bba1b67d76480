// The command stack: commands made from functions, the groups and their
// search list, lookups, runs with reactor notifications, and the iterators.
#include "ed/EdCommandStackImpl.h"

#include "runtime/ed/EdException.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

namespace {
ZaRxObjectPtr newCommandStack() {
  return ZaRxObjectPtr(ZaRxObjectImpl<ZaEdCommandStackImpl, ZaEdCommandStack>::createObject().detach(),
                       kZaRxObjAttach);
}
}  // namespace

ZA_NO_CONS_DEFINE_MEMBERS(ZaEdCommand, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaEdCommandStackReactor, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(GroupHolder, ZaRxObject)
ZA_DEFINE_MEMBERS_EX(ZaEdCommandStack, ZaRxObject, L"ZaEdCommandStack", newCommandStack)

// ----- commands -----

ZaString ZaEdCommand::localName() const { return globalName(); }
ZaRxModule* ZaEdCommand::module() const { return nullptr; }
void ZaEdCommand::undefine(bool) {}
std::uint32_t ZaEdCommand::flags() const { return 0; }

namespace {
/// The command that ZaEdCommand::createObject makes: names, flags, a
/// function and the (uncounted) module.
class ZaEdCommandImpl : public ZaEdCommand {
 public:
  ZaEdCommandImpl(const ZaString& group, const ZaString& globalName, const ZaString& localName,
                  std::uint32_t flags, ZaEdCommandFunction function, ZaRxModule* module)
      : m_group(group), m_global(globalName), m_local(localName), m_flags(flags), m_function(function),
        m_pModule(module) {}

  ZaString groupName() const override { return m_group; }
  ZaString globalName() const override { return m_global; }
  ZaString localName() const override { return m_local; }
  void execute(ZaEdCommandContext* context) override {
    if (!m_function) throw ZaError(eNotApplicable);
    m_function(context);
  }
  ZaRxModule* module() const override { return m_pModule; }
  void undefine(bool undefIt) override { m_flags = undefIt ? (m_flags | kUndefined) : (m_flags & ~kUndefined); }
  std::uint32_t flags() const override { return m_flags; }

 private:
  ZaString m_group;
  ZaString m_global;
  ZaString m_local;
  std::uint32_t m_flags;
  ZaEdCommandFunction m_function;
  ZaRxModule* m_pModule;
};
}  // namespace

ZaEdCommandPtr ZaEdCommand::createObject(const ZaString& group, const ZaString& globalName,
                                         const ZaString& localName, std::uint32_t flags,
                                         ZaEdCommandFunction function, ZaRxModule* module) {
  return ZaRxObjectImpl<ZaEdCommandImpl, ZaEdCommand>::createObject(group, globalName, localName, flags, function,
                                                                    module);
}

// ----- reactors -----

void ZaEdCommandStackReactor::commandAdded(ZaEdCommand*) {}
void ZaEdCommandStackReactor::commandWillBeRemoved(ZaEdCommand*) {}
void ZaEdCommandStackReactor::commandWillStart(ZaEdCommand*, ZaEdCommandContext*) {}
void ZaEdCommandStackReactor::commandEnded(ZaEdCommand*, ZaEdCommandContext*) {}
void ZaEdCommandStackReactor::commandCancelled(ZaEdCommand*, ZaEdCommandContext*) {}
void ZaEdCommandStackReactor::commandFailed(ZaEdCommand*, ZaEdCommandContext*) {}
ZaEdCommandPtr ZaEdCommandStackReactor::unknownCommand(const ZaString&, ZaEdCommandContext*) {
  return ZaEdCommandPtr();
}

// ----- iterators -----

namespace {
/// Walks every command, group by group in id order; the group iterator is
/// always one group ahead of the command iterator.
class CmdRxIterator : public ZaRxIterator {
 public:
  CmdRxIterator(ZaEdCommandStack* owner, const ZaRxDictionaryIteratorPtr& groups) : m_owner(owner), m_groups(groups) {
    if (!m_groups->done()) startNextGroup();
  }
  bool done() const override { return m_groups->done() && (m_commands.isNull() || m_commands->done()); }
  bool next() override {
    if (m_commands.isNull()) return false;
    if (m_commands->next()) return true;
    if (m_groups->done()) return false;
    startNextGroup();
    return !m_commands->done();
  }
  ZaRxObjectPtr object() const override {
    if (m_commands.isNull()) throw ZaError_InvalidIndex();
    return m_commands->object();
  }

 private:
  void startNextGroup() {
    const GroupHolder* group = static_cast<const GroupHolder*>(m_groups->object().get());
    m_commands = group->m_globalNames->newIterator(ZaRx::kDictIdOrder);
    m_groups->next();
  }

  ZaRxObjectPtr m_owner;  // the groups live in the stack
  ZaRxDictionaryIteratorPtr m_groups;
  ZaRxDictionaryIteratorPtr m_commands;
};

/// Walks the groups in search order; each object is a group's dictionary
/// of commands by global name.
class CmdGroupIterator : public ZaRxIterator {
 public:
  explicit CmdGroupIterator(GroupHolder* head) : m_current(head) {}
  bool done() const override { return m_current.isNull(); }
  bool next() override {
    // A group removed meanwhile has no neighbours: the walk ends there.
    if (!m_current.isNull()) m_current = m_current->m_pNext;
    return !done();
  }
  ZaRxObjectPtr object() const override {
    if (done()) throw ZaError_InvalidIndex();
    return ZaRxObjectPtr(m_current->m_globalNames.get());
  }

 private:
  GroupHolderPtr m_current;
};

ZaRxDictionaryPtr newNameDictionary() { return ZaRxObjectImpl<ZaEdNameDictionary, ZaRxDictionary>::createObject(); }
}  // namespace

// ----- groups -----

GroupHolder::GroupHolder() : m_globalNames(newNameDictionary()), m_localNames(newNameDictionary()) {}

ZaEdCommandStackImpl::~ZaEdCommandStackImpl() {
  while (!m_reactors.isEmpty()) m_reactors.removeLast();
}

GroupHolderPtr ZaEdCommandStackImpl::group(const ZaString& name) const {
  // Only groups are put into the group dictionary.
  return GroupHolderPtr(static_cast<GroupHolder*>(m_groups.getAt(name).get()));
}

GroupHolderPtr ZaEdCommandStackImpl::groupOrNew(const ZaString& name) {
  GroupHolderPtr found = group(name);
  if (!found.isNull()) return found;
  GroupHolderPtr created = ZaRxObjectImpl<GroupHolder>::createObject();
  m_groups.putAt(name, created.get());
  pushFront(created.get());
  return created;
}

void ZaEdCommandStackImpl::pushFront(GroupHolder* group) {
  group->m_pPrev = nullptr;
  group->m_pNext = m_pHead;
  if (m_pHead) m_pHead->m_pPrev = group;
  m_pHead = group;
}

void ZaEdCommandStackImpl::unlink(GroupHolder* group) {
  if (group->m_pNext) group->m_pNext->m_pPrev = group->m_pPrev;
  (group->m_pPrev ? group->m_pPrev->m_pNext : m_pHead) = group->m_pNext;
  group->m_pPrev = group->m_pNext = nullptr;
}

// ----- reactors of the stack -----

int ZaEdCommandStackImpl::reactorIndex(const ZaEdCommandStackReactor* reactor) const {
  for (unsigned i = 0; i < m_reactors.length(); ++i) {
    if (m_reactors[i].get() == reactor) return int(i);
  }
  return -1;
}

void ZaEdCommandStackImpl::addReactor(ZaEdCommandStackReactor* reactor) {
  ZaMutexAutoLock lock(m_mutex);
  if (reactor && reactorIndex(reactor) < 0) m_reactors.append(ZaEdCommandStackReactorPtr(reactor));
}

void ZaEdCommandStackImpl::removeReactor(ZaEdCommandStackReactor* reactor) {
  ZaMutexAutoLock lock(m_mutex);
  const int i = reactorIndex(reactor);
  if (i >= 0) m_reactors.removeAt(unsigned(i));
}

ZaArray<ZaEdCommandStackReactorPtr> ZaEdCommandStackImpl::getCommandStackReactors() const {
  ZaMutexAutoLock lock(m_mutex);
  return m_reactors;
}

// Calls fn on a copy of the reactors (which keeps them alive); those
// removed during the round are skipped, those added wait for the next one.
template <class Fn>
void ZaEdCommandStackImpl::notify(Fn fn) {
  ZaMutexAutoLock lock(m_mutex);
  const ReactorArray round = m_reactors;
  for (unsigned i = 0; i < round.length(); ++i) {
    if (reactorIndex(round[i].get()) >= 0) fn(round[i].get());
  }
}

// ----- adding and removing -----

ZaEdCommandPtr ZaEdCommandStack::addCommand(const ZaString& group, const ZaString& globalName,
                                            const ZaString& localName, std::uint32_t flags,
                                            ZaEdCommandFunction function, ZaRxModule* module) {
  ZaEdCommandPtr command =
      ZaEdCommand::createObject(group, globalName, localName, flags, function, module ? module : zarxLoadingModule());
  addCommand(command.get());
  return command;
}

void ZaEdCommandStackImpl::addCommand(ZaEdCommand* command) {
  ZaMutexAutoLock lock(m_mutex);
  GroupHolderPtr holder = groupOrNew(command->groupName());
  const ZaString globalName = command->globalName();
  const ZaString localName = command->localName();
  if (holder->m_globalNames->has(globalName) || holder->m_localNames->has(localName)) {
    throw ZaError(eDuplicateKey);
  }
  holder->m_globalNames->putAt(globalName, command);
  holder->m_localNames->putAt(localName, command);
  notify([&](ZaEdCommandStackReactor* r) { r->commandAdded(command); });
}

void ZaEdCommandStackImpl::removeCmd(const ZaString& groupName, const ZaString& globalName) {
  ZaMutexAutoLock lock(m_mutex);
  const std::uint32_t groupId = m_groups.idAt(groupName);
  if (groupId == ZaRxDictionary::kNoId) throw ZaError(eInvalidInput);
  const GroupHolder* holder = static_cast<const GroupHolder*>(m_groups.getAt(groupId).get());
  const std::uint32_t commandId = holder->m_globalNames->idAt(globalName);
  if (commandId == ZaRxDictionary::kNoId) throw ZaError(eInvalidInput);
  const ZaEdCommandPtr command(holder->m_globalNames->getAt(commandId));
  const ZaString localName = command->localName();
  if (!holder->m_localNames->has(localName)) throw ZaError(eInvalidInput);
  notify([&](ZaEdCommandStackReactor* r) { r->commandWillBeRemoved(command.get()); });
  holder->m_globalNames->remove(commandId);
  holder->m_localNames->remove(localName);
  if (holder->m_globalNames->numEntries() == 0) removeGroup(groupId);
}

void ZaEdCommandStackImpl::removeCmd(ZaEdCommand* command) { removeCmd(command->groupName(), command->globalName()); }

void ZaEdCommandStackImpl::removeGroup(const ZaString& groupName) {
  // Held from the lookup on, so the id still names that group when it is removed.
  ZaMutexAutoLock lock(m_mutex);
  removeGroup(m_groups.idAt(groupName));
}

void ZaEdCommandStackImpl::removeGroup(std::uint32_t id) {
  if (id == ZaRxDictionary::kNoId) return;
  ZaMutexAutoLock lock(m_mutex);
  const GroupHolderPtr holder(static_cast<GroupHolder*>(m_groups.getAt(id).get()));
  if (holder.isNull()) return;
  if (!m_reactors.isEmpty()) {
    // A snapshot: reactors may change the group while they are told.
    ZaArray<ZaEdCommandPtr> commands;
    for (auto it = holder->m_globalNames->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next()) {
      commands.append(ZaEdCommandPtr(it->object()));
    }
    for (const ZaEdCommandPtr& c : commands) {
      notify([&](ZaEdCommandStackReactor* r) { r->commandWillBeRemoved(c.get()); });
    }
  }
  m_groups.remove(id);
  unlink(holder.get());
}

ZaResult ZaEdCommandStackImpl::popGroupToTop(const ZaString& groupName) {
  ZaMutexAutoLock lock(m_mutex);
  const GroupHolderPtr holder = group(groupName);
  if (holder.isNull()) return eKeyNotFound;
  if (holder.get() != m_pHead) {
    unlink(holder.get());
    pushFront(holder.get());
  }
  return eOk;
}

// ----- iterating -----

ZaRxIteratorPtr ZaEdCommandStackImpl::newIterator() {
  ZaMutexAutoLock lock(m_mutex);
  return ZaRxObjectImpl<CmdRxIterator, ZaRxIterator>::createObject(this, m_groups.newIterator(ZaRx::kDictIdOrder));
}

ZaRxIteratorPtr ZaEdCommandStackImpl::newIterator(const ZaString& groupName) {
  ZaMutexAutoLock lock(m_mutex);
  const GroupHolderPtr holder = group(groupName);
  if (holder.isNull()) throw ZaError_InvalidKey();
  return ZaRxIteratorPtr(holder->m_globalNames->newIterator(ZaRx::kDictIdOrder).get());
}

ZaRxIteratorPtr ZaEdCommandStackImpl::newGroupIterator() {
  ZaMutexAutoLock lock(m_mutex);
  return ZaRxObjectImpl<CmdGroupIterator, ZaRxIterator>::createObject(m_pHead);
}

// ----- lookup -----

ZaEdCommandPtr ZaEdCommandStackImpl::searchGroup(const GroupHolder* holder, const ZaString& name,
                                                 int lookupFlags) const {
  ZaEdCommandPtr found;
  if (lookupFlags & kLocalNames) found = ZaEdCommandPtr(holder->m_localNames->getAt(name));
  if (found.isNull() && (lookupFlags & kGlobalNames)) found = ZaEdCommandPtr(holder->m_globalNames->getAt(name));
  if (!found.isNull() && (lookupFlags & kSkipUndefined) && (found->flags() & ZaEdCommand::kUndefined)) {
    return ZaEdCommandPtr();
  }
  return found;
}

ZaEdCommandPtr ZaEdCommandStackImpl::searchAll(const ZaString& name, int lookupFlags) const {
  ZaEdCommandPtr yielding;
  for (const GroupHolder* holder = m_pHead; holder; holder = holder->m_pNext) {
    ZaEdCommandPtr found = searchGroup(holder, name, lookupFlags);
    if (found.isNull()) continue;
    if (!(found->flags() & ZaEdCommand::kYields)) return found;
    if (yielding.isNull()) yielding = found;
  }
  return yielding;
}

ZaEdCommandPtr ZaEdCommandStackImpl::lookupCmd(const ZaString& name, int lookupFlags, const ZaString& groupName) {
  ZaMutexAutoLock lock(m_mutex);
  if (groupName.isEmpty()) return searchAll(name, lookupFlags);
  const GroupHolderPtr holder = group(groupName);
  return holder.isNull() ? ZaEdCommandPtr() : searchGroup(holder.get(), name, lookupFlags);
}

// ----- running -----

ZaEdCommandPtr ZaEdCommandStackImpl::askReactors(const ZaString& name, ZaEdCommandContext* context) {
  ZaMutexAutoLock lock(m_mutex);
  for (unsigned i = 0; i < m_reactors.length(); ++i) {
    const ZaEdCommandStackReactorPtr reactor = m_reactors[i];
    ZaEdCommandPtr answer = reactor->unknownCommand(name, context);
    if (!answer.isNull()) return answer;
  }
  return ZaEdCommandPtr();
}

void ZaEdCommandStackImpl::executeCommand(const ZaString& name, ZaEdCommandContext* context, int lookupFlags,
                                          const ZaString& groupName) {
  ZaEdCommandPtr command = lookupCmd(name, lookupFlags, groupName);
  if (command.isNull()) command = askReactors(name, context);
  if (!command.isNull()) return executeCommand(command.get(), context);
  if (lookupFlags & kThrowUnknown) throw ZaEdUnknownCommand();
}

void ZaEdCommandStackImpl::executeCommand(ZaEdCommand* command, ZaEdCommandContext* context) {
  const ZaEdCommandPtr keep(command);  // the command may remove itself while it runs
  notify([&](ZaEdCommandStackReactor* r) { r->commandWillStart(command, context); });
  runGuarded(command, context);
}

namespace {
// Tells the reactors through `report` and throws `error`; a ZaError from a
// reactor is thrown instead, with `error` chained behind it.
template <class E, class Fn>
[[noreturn]] void reportAndThrow(const E& error, Fn report) {
  try {
    report();
  } catch (ZaError& fromReactor) {
    try {
      fromReactor.attachPreviousError(error);
    } catch (const ZaError&) {
      // `error` is already in the reactor's chain.
    }
    throw;
  }
  throw error;
}
}  // namespace

void ZaEdCommandStackImpl::runGuarded(ZaEdCommand* command, ZaEdCommandContext* context) {
  const auto failed = [&] { notify([&](ZaEdCommandStackReactor* r) { r->commandFailed(command, context); }); };
  try {
    command->execute(context);
    notify([&](ZaEdCommandStackReactor* r) { r->commandEnded(command, context); });
  } catch (ZaEdCancel& cancel) {
    reportAndThrow(ZaEdCancel(cancel.context()), [&] {
      notify([&](ZaEdCommandStackReactor* r) { r->commandCancelled(command, context); });
    });
  } catch (const ZaError& error) {
    reportAndThrow(error, failed);
  } catch (const wchar_t* text) {
    reportAndThrow(ZaError(ZaString(text)), failed);
  } catch (const char* text) {
    reportAndThrow(ZaError(ZaString(text, CP_CNT)), failed);
  } catch (...) {
    failed();
    throw;
  }
}

ZaEdCommandStackPtr zaedRegCmds() {
  ZaRxDictionary* registry = zarxSysRegistry();
  if (!registry) return ZaEdCommandStackPtr();
  return ZaEdCommandStack::cast(registry->getAt(L"ZARX_REGISTERED_COMMANDS"));
}
