// The command stack: the process-wide registry of named commands in groups,
// with a search order over the groups and reactors that observe every
// addition, removal and run. Start-up keeps one in the system registry
// under "ZARX_REGISTERED_COMMANDS"; zaedRegCmds hands it out.
#pragma once

#include <cstdint>

#include "runtime/rx/RxDictionary.h"
#include "runtime/base/ZaArray.h"
#include "runtime/base/ZaResult.h"

class ZaEdCommandContext;
class ZaRxModule;

/// The body of a command made from a plain function.
using ZaEdCommandFunction = void (*)(ZaEdCommandContext* context);

/// A command: group, global (untranslated) and local (translated) name,
/// flags, and what it does when run with a command context.
class ZaEdCommand : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaEdCommand);

  /// Flag bits the stack reads; every other bit is only stored.
  enum Flags : std::uint32_t {
    kUndefined = 0x200,  // lookups that skip undefined commands pass over it
    kYields = 0x800,     // a search of all groups takes it only when no other group has the name
  };

  virtual ZaString groupName() const = 0;
  virtual ZaString globalName() const = 0;
  /// globalName() unless overridden.
  virtual ZaString localName() const;
  virtual void execute(ZaEdCommandContext* context) = 0;
  /// The module the command belongs to (not counted); null unless overridden.
  virtual ZaRxModule* module() const;
  /// Sets (true) or clears the undefined flag; does nothing unless overridden.
  virtual void undefine(bool undefIt);
  /// 0 unless overridden.
  virtual std::uint32_t flags() const;

  /// A new command running `function`; its execute throws
  /// ZaError(eNotApplicable) when `function` is null.
  static ZaSmartPtr<ZaEdCommand> createObject(const ZaString& group, const ZaString& globalName,
                                              const ZaString& localName, std::uint32_t flags,
                                              ZaEdCommandFunction function, ZaRxModule* module);
};

using ZaEdCommandPtr = ZaSmartPtr<ZaEdCommand>;

/// Observes a command stack; every notification does nothing unless
/// overridden.
class ZaEdCommandStackReactor : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaEdCommandStackReactor);
  virtual void commandAdded(ZaEdCommand* command);
  virtual void commandWillBeRemoved(ZaEdCommand* command);
  virtual void commandWillStart(ZaEdCommand* command, ZaEdCommandContext* context);
  virtual void commandEnded(ZaEdCommand* command, ZaEdCommandContext* context);
  virtual void commandCancelled(ZaEdCommand* command, ZaEdCommandContext* context);
  virtual void commandFailed(ZaEdCommand* command, ZaEdCommandContext* context);
  /// A command to run for a name no group has; null unless overridden.
  virtual ZaEdCommandPtr unknownCommand(const ZaString& name, ZaEdCommandContext* context);
};

using ZaEdCommandStackReactorPtr = ZaSmartPtr<ZaEdCommandStackReactor>;

/// Thrown by executeCommand by name with kThrowUnknown when no command is found.
class ZaEdUnknownCommand {};

/// The registry of commands. Names are compared without regard to case.
/// Groups are searched from the front of the search order; a new group
/// goes to the front. All operations are guarded by one recursive mutex,
/// which reactors run under; a command runs without it.
class ZaEdCommandStack : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaEdCommandStack);

  /// Bits of the lookup flags of lookupCmd and executeCommand.
  enum LookupFlags : int {
    kGlobalNames = 1,     // search global names
    kLocalNames = 2,      // search local names, before global ones
    kSkipUndefined = 8,   // pass over commands with ZaEdCommand::kUndefined
    kThrowUnknown = 0x10  // executeCommand throws ZaEdUnknownCommand when nothing is found
  };

  /// Appends `reactor` unless it is registered already.
  virtual void addReactor(ZaEdCommandStackReactor* reactor) = 0;
  /// Removes its first occurrence; an unregistered reactor changes nothing.
  virtual void removeReactor(ZaEdCommandStackReactor* reactor) = 0;
  /// A snapshot of the registered reactors.
  virtual ZaArray<ZaEdCommandStackReactorPtr> getCommandStackReactors() const = 0;
  /// Adds `command` to its group (created at the front when new). Throws
  /// ZaError(eDuplicateKey), changing nothing, when the group has a command
  /// of the same global or local name.
  virtual void addCommand(ZaEdCommand* command) = 0;
  /// Makes a command with ZaEdCommand::createObject (a null module means the
  /// module being loaded), adds it and returns it; throws as addCommand.
  virtual ZaEdCommandPtr addCommand(const ZaString& group, const ZaString& globalName, const ZaString& localName,
                                    std::uint32_t flags, ZaEdCommandFunction function, ZaRxModule* module = nullptr);
  /// Walks all commands, group by group.
  virtual ZaRxIteratorPtr newIterator() = 0;
  /// Walks the commands of one group; throws ZaError_InvalidKey for an
  /// unknown group.
  virtual ZaRxIteratorPtr newIterator(const ZaString& group) = 0;
  /// Walks the groups in search order; each object is a group's dictionary
  /// of commands by global name.
  virtual ZaRxIteratorPtr newGroupIterator() = 0;
  /// The command of that name in `group`, or in the first group of the
  /// search order that has one (empty group); null when none.
  virtual ZaEdCommandPtr lookupCmd(const ZaString& name, int lookupFlags, const ZaString& group) = 0;
  /// Runs `command` with full notifications. A cancel is thrown on as
  /// ZaEdCancel, any other failure as ZaError (texts thrown become one);
  /// other exceptions pass through after commandFailed.
  virtual void executeCommand(ZaEdCommand* command, ZaEdCommandContext* context) = 0;
  /// Looks the name up, asks the reactors when nothing is found, and runs
  /// the command. Without one it throws ZaEdUnknownCommand when the flags
  /// ask for it and otherwise does nothing.
  virtual void executeCommand(const ZaString& name, ZaEdCommandContext* context, int lookupFlags,
                              const ZaString& group) = 0;
  /// Removes a command; the group goes with its last command. Throws
  /// ZaError(eInvalidInput), changing nothing, when the group or the
  /// command is missing.
  virtual void removeCmd(const ZaString& group, const ZaString& globalName) = 0;
  virtual void removeCmd(ZaEdCommand* command) = 0;
  /// Removes a group with all its commands; an unknown name does nothing.
  virtual void removeGroup(const ZaString& group) = 0;
  /// Moves a group to the front of the search order: eOk, or eKeyNotFound.
  virtual ZaResult popGroupToTop(const ZaString& group) = 0;
};

using ZaEdCommandStackPtr = ZaSmartPtr<ZaEdCommandStack>;

/// The command stack of the system registry; null when the runtime is down
/// or the entry is missing or is no stack.
ZaEdCommandStackPtr zaedRegCmds();
