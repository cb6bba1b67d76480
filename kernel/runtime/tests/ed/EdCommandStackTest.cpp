#include "runtime/ed/EdCommandStack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/ed/EdException.h"
#include "runtime/ed/EdUserIO.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_EdCommandStackTest {

namespace edstack_test {
std::vector<std::wstring> g_ran;

void runCommand(ZaEdCommandContext*) { g_ran.push_back(L"ran"); }
void cancelCommand(ZaEdCommandContext*) { throw ZaEdOtherInput(L"x"); }
void failCommand(ZaEdCommandContext*) { throw ZaError(eInvalidInput); }
void wideTextCommand(ZaEdCommandContext*) { throw L"wide failure"; }

/// Writes every notification as "event:GLOBALNAME".
class Recorder : public ZaEdCommandStackReactor {
 public:
  void commandAdded(ZaEdCommand* c) override { log(L"added", c); }
  void commandWillBeRemoved(ZaEdCommand* c) override { log(L"removing", c); }
  void commandWillStart(ZaEdCommand* c, ZaEdCommandContext*) override { log(L"start", c); }
  void commandEnded(ZaEdCommand* c, ZaEdCommandContext*) override { log(L"ended", c); }
  void commandCancelled(ZaEdCommand* c, ZaEdCommandContext*) override { log(L"cancelled", c); }
  void commandFailed(ZaEdCommand* c, ZaEdCommandContext*) override {
    log(L"failed", c);
    if (throwOnFailure) throw ZaError(eOutOfMemory);
  }
  ZaEdCommandPtr unknownCommand(const ZaString& name, ZaEdCommandContext*) override {
    events.push_back(L"unknown:" + std::wstring(name.c_str()));
    return answer;
  }
  void log(const wchar_t* what, ZaEdCommand* c) { events.push_back(std::wstring(what) + L":" + c->globalName().c_str()); }

  std::vector<std::wstring> events;
  ZaEdCommandPtr answer;
  bool throwOnFailure = false;
};

class EdCommandStack : public ::testing::Test {
 protected:
  void SetUp() override {
    g_ran.clear();
    stack = zaedRegCmds();
    ASSERT_FALSE(stack.isNull());
  }
  ZaEdCommandPtr add(const wchar_t* group, const wchar_t* global, const wchar_t* local, std::uint32_t flags = 0,
                     ZaEdCommandFunction fn = runCommand) {
    return stack->addCommand(group, global, local, flags, fn);
  }
  ZaString groupOf(const wchar_t* name, int flags = ZaEdCommandStack::kGlobalNames) {
    ZaEdCommandPtr c = stack->lookupCmd(name, flags, ZaString());
    return c.isNull() ? ZaString(L"-") : c->groupName();
  }

  ScopedRxRuntime runtime;
  ZaEdCommandStackPtr stack;
  ZaStaticRxObject<Recorder> recorder;
};
}  // namespace edstack_test
using namespace edstack_test;

// Catches case-sensitive names, a rejected command that leaves an entry
// behind, and the two name dictionaries mixed up.
TEST_F(EdCommandStack, DuplicateNamesIgnoreCaseAndLeaveNothingBehind) {
  ZaEdCommandPtr first = add(L"G", L"line", L"linie");
  EXPECT_ZA_ERROR(add(L"G", L"LINE", L"other"), eDuplicateKey);
  EXPECT_EQ(stack->lookupCmd(L"Line", ZaEdCommandStack::kGlobalNames, L"g").get(), first.get());
  // A local name equal to another command's global name is fine...
  ZaEdCommandPtr second = add(L"G", L"circle", L"LINE");
  EXPECT_EQ(stack->lookupCmd(L"line", ZaEdCommandStack::kLocalNames, L"G").get(), second.get());
  // ...but a second command with that local name is refused whole.
  EXPECT_ZA_ERROR(add(L"G", L"arc", L"line"), eDuplicateKey);
  EXPECT_TRUE(stack->lookupCmd(L"arc", ZaEdCommandStack::kGlobalNames, L"G").isNull());
  // Local names are tried before global names.
  EXPECT_EQ(stack->lookupCmd(L"line", 3, L"G").get(), second.get());
}

// Catches a search list that does not put new groups in front, a
// popGroupToTop that does not relink, and yielding commands taken first.
TEST_F(EdCommandStack, SearchOrderPopGroupToTopAndYielding) {
  add(L"B", L"CMD", L"CMD");
  add(L"A", L"CMD", L"CMD", ZaEdCommand::kYields);
  EXPECT_EQ(groupOf(L"cmd"), ZaString(L"B"));  // A yields to B
  stack->removeCmd(L"B", L"CMD");
  EXPECT_EQ(groupOf(L"cmd"), ZaString(L"A"));  // no other group has it
  stack->removeCmd(L"A", L"CMD");
  add(L"B", L"CMD", L"CMD");
  add(L"A", L"CMD", L"CMD");
  EXPECT_EQ(groupOf(L"cmd"), ZaString(L"A"));
  EXPECT_EQ(stack->popGroupToTop(L"b"), eOk);
  EXPECT_EQ(groupOf(L"cmd"), ZaString(L"B"));
  EXPECT_EQ(stack->popGroupToTop(L"NoSuchGroup"), eKeyNotFound);
  // The group iterator follows the search order.
  std::vector<std::wstring> groups;
  for (ZaRxIteratorPtr it = stack->newGroupIterator(); !it->done(); it->next()) {
    groups.push_back(ZaEdCommandPtr(ZaRxDictionaryPtr(it->object())->getAt(L"CMD"))->groupName().c_str());
  }
  EXPECT_EQ(groups, (std::vector<std::wstring>{L"B", L"A"}));
}

// Catches flag 8 ignored, or undefine not reaching the lookup.
TEST_F(EdCommandStack, UndefinedCommandsAreSkippedOnlyWhenAsked) {
  ZaEdCommandPtr c = add(L"G", L"HIDE", L"HIDE");
  c->undefine(true);
  EXPECT_TRUE(stack->lookupCmd(L"HIDE", 1 | ZaEdCommandStack::kSkipUndefined, L"G").isNull());
  EXPECT_TRUE(stack->lookupCmd(L"HIDE", 1 | ZaEdCommandStack::kSkipUndefined, ZaString()).isNull());
  EXPECT_FALSE(stack->lookupCmd(L"HIDE", 1, L"G").isNull());
  c->undefine(false);
  EXPECT_EQ(c->flags(), 0u);
  EXPECT_FALSE(stack->lookupCmd(L"HIDE", 1 | ZaEdCommandStack::kSkipUndefined, L"G").isNull());
}

// Catches a group kept after its last command, removals that report
// success for unknown names, and missing removal notifications.
TEST_F(EdCommandStack, RemovingCommandsAndGroups) {
  stack->addReactor(&recorder);
  add(L"G", L"ONE", L"ONE");
  add(L"G", L"TWO", L"TWO");
  EXPECT_ZA_ERROR(stack->removeCmd(L"G", L"THREE"), eInvalidInput);
  EXPECT_ZA_ERROR(stack->removeCmd(L"H", L"ONE"), eInvalidInput);
  stack->removeCmd(L"g", L"one");
  stack->removeCmd(L"G", L"TWO");
  EXPECT_ZA_ERROR(stack->newIterator(L"G"), eInvalidKey);
  EXPECT_TRUE(stack->newGroupIterator()->done());
  add(L"K", L"A", L"A");
  add(L"K", L"B", L"B");
  stack->removeGroup(L"K");
  stack->removeGroup(L"K");  // unknown: nothing happens
  EXPECT_TRUE(stack->newIterator()->done());
  const std::vector<std::wstring> expected = {L"added:ONE",    L"added:TWO",  L"removing:ONE", L"removing:TWO",
                                              L"added:A",      L"added:B",    L"removing:A",   L"removing:B"};
  EXPECT_EQ(recorder.events, expected);
  stack->removeReactor(&recorder);
}

// Catches the all-commands iterator skipping groups or commands.
TEST_F(EdCommandStack, IteratorWalksEveryCommandOfEveryGroup) {
  add(L"G1", L"A", L"A");
  add(L"G1", L"B", L"B");
  add(L"G2", L"C", L"C");
  std::vector<std::wstring> names;
  for (ZaRxIteratorPtr it = stack->newIterator(); !it->done(); it->next()) {
    names.push_back(ZaEdCommandPtr(it->object())->globalName().c_str());
  }
  EXPECT_EQ(names, (std::vector<std::wstring>{L"A", L"B", L"C"}));
  int inGroup = 0;
  for (ZaRxIteratorPtr it = stack->newIterator(L"g1"); !it->done(); it->next()) ++inGroup;
  EXPECT_EQ(inGroup, 2);
}

// Catches a reactor notified twice, or one removed during a walk still called.
TEST_F(EdCommandStack, ReactorsAreNotifiedOncePerWalk) {
  struct Remover : Recorder {
    void commandAdded(ZaEdCommand* c) override {
      log(L"added", c);
      stack->removeReactor(other);
    }
    ZaEdCommandStack* stack = nullptr;
    ZaEdCommandStackReactor* other = nullptr;
  };
  ZaStaticRxObject<Remover> remover;
  remover.stack = stack.get();
  remover.other = &recorder;
  stack->addReactor(&remover);
  stack->addReactor(&remover);
  stack->addReactor(&recorder);
  EXPECT_EQ(stack->getCommandStackReactors().length(), 2u);
  add(L"G", L"X", L"X");
  EXPECT_EQ(remover.events.size(), 1u);
  EXPECT_TRUE(recorder.events.empty());
  stack->removeReactor(&remover);
}

// Catches runs without notifications, cancels reported as failures, and
// texts or reactor errors that lose the command's error.
TEST_F(EdCommandStack, RunsReportTheirOutcome) {
  stack->addReactor(&recorder);
  add(L"G", L"OK", L"OK");
  add(L"G", L"CANCEL", L"CANCEL", 0, cancelCommand);
  add(L"G", L"FAIL", L"FAIL", 0, failCommand);
  add(L"G", L"TEXT", L"TEXT", 0, wideTextCommand);
  add(L"G", L"NOFN", L"NOFN", 0, nullptr);
  recorder.events.clear();
  stack->executeCommand(L"ok", nullptr, 1, ZaString());
  EXPECT_EQ(g_ran.size(), 1u);
  EXPECT_THROW(stack->executeCommand(L"CANCEL", nullptr, 1, ZaString()), ZaEdCancel);
  EXPECT_ZA_ERROR(stack->executeCommand(L"FAIL", nullptr, 1, ZaString()), eInvalidInput);
  try {
    stack->executeCommand(L"TEXT", nullptr, 1, ZaString());
    ADD_FAILURE() << "no error";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.description(), ZaString(L"wide failure"));
  }
  EXPECT_ZA_ERROR(stack->executeCommand(L"NOFN", nullptr, 1, ZaString()), eNotApplicable);
  const std::vector<std::wstring> expected = {L"start:OK",     L"ended:OK",    L"start:CANCEL", L"cancelled:CANCEL",
                                              L"start:FAIL",   L"failed:FAIL", L"start:TEXT",   L"failed:TEXT",
                                              L"start:NOFN",   L"failed:NOFN"};
  EXPECT_EQ(recorder.events, expected);
  // A reactor that fails while told of a failure: its error wins, the
  // command's error follows it.
  recorder.throwOnFailure = true;
  try {
    stack->executeCommand(L"FAIL", nullptr, 1, ZaString());
    ADD_FAILURE() << "no error";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eOutOfMemory);
    ASSERT_NE(e.context()->getPreviousError(), nullptr);
    EXPECT_EQ(e.context()->getPreviousError()->code(), eInvalidInput);
  }
  stack->removeReactor(&recorder);
}

// Catches unknown names that throw without flag 0x10, and reactor answers
// that run without notifications.
TEST_F(EdCommandStack, UnknownNamesAskTheReactors) {
  stack->addReactor(&recorder);
  stack->executeCommand(L"nothing", nullptr, 1, ZaString());
  EXPECT_THROW(stack->executeCommand(L"nothing", nullptr, 1 | ZaEdCommandStack::kThrowUnknown, ZaString()),
               ZaEdUnknownCommand);
  recorder.answer = ZaEdCommand::createObject(L"R", L"ANSWER", L"ANSWER", 0, runCommand, nullptr);
  recorder.events.clear();
  stack->executeCommand(L"nothing", nullptr, 1 | ZaEdCommandStack::kThrowUnknown, ZaString());
  const std::vector<std::wstring> expected = {L"unknown:nothing", L"start:ANSWER", L"ended:ANSWER"};
  EXPECT_EQ(recorder.events, expected);
  EXPECT_EQ(g_ran.size(), 1u);
  recorder.answer.release();
  stack->removeReactor(&recorder);
}

namespace edstack_test {
ZaEdCommandPtr g_moduleCommand;
// A module that offers one command while it is loaded.
class CommandModule : public ZaRxModule {
 public:
  void initApp() override { g_moduleCommand = zaedRegCmds()->addCommand(L"MOD", L"MODCMD", L"MODCMD", 0, runCommand); }
  void uninitApp() override { zaedRegCmds()->removeCmd(L"MOD", L"MODCMD"); }
};
ZA_DEFINE_STATIC_MODULE_ENTRY(CommandModule)
const STATIC_MODULE_DESC kMap[] = {{L"CommandModule", zarxCreateModuleObject_For_CommandModule}, {nullptr, nullptr}};
}  // namespace edstack_test

// Catches commands added in initApp that do not record their module, and a
// stack that outlives the runtime or exists before it.
TEST(EdCommandStackLife, StartUpKeepsOneStackAndModulesOwnTheirCommands) {
  EXPECT_TRUE(zaedRegCmds().isNull());
  EXPECT_ZA_ERROR(ZaEdCommandStack::createObject(), eNotInitializedYet);
  zarxInitStaticModuleMap(kMap);
  {
    ScopedRxRuntime runtime;
    ZaRxModule* module = zarxSafeLoadApp(L"CommandModule").get();
    ASSERT_FALSE(g_moduleCommand.isNull());
    EXPECT_EQ(g_moduleCommand->module(), module);
    g_moduleCommand.release();
    EXPECT_TRUE(zarxDynamicLinker()->unloadModule(L"CommandModule"));
    EXPECT_TRUE(zaedRegCmds()->lookupCmd(L"MODCMD", 1, ZaString()).isNull());
  }
  zarxInitStaticModuleMap(nullptr);
  EXPECT_TRUE(zaedRegCmds().isNull());
}

}  // namespace zatest_EdCommandStackTest
