// The editor event source: one object under both registry keys, rollbacks
// of begin notices, editor notices for editor reactors only, the veto of a
// cross-reference command and the order of the attach scope's notices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/editor/ZaEditorImpl.h"
#include "database/editor/ZaEditorReactor.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaEditorEventsTest {

struct EditorRuntime : CoreRuntime {
  ScopedEventSource events;
};

/// Logs "name:notice" for the notices under test; may throw from some.
class EditorLog : public ZaEditorReactor {
 public:
  using ZaEditorReactor::beginInsert;
  using ZaEditorReactor::xrefSubCommandStart;
  std::string name;
  std::vector<std::string>* log = nullptr;
  bool throwOnBeginInsert = false, throwOnConstructed = false, vetoByError = false;
  void note(const char* what) { log->push_back(name + ":" + what); }
  void beginInsert(ZaDbDatabase*, const ZaGeMatrix3d&, ZaDbDatabase*) override {
    note("beginInsert");
    if (throwOnBeginInsert) throw ZaError(eInvalidInput);
  }
  void abortInsert(ZaDbDatabase*) override { note("abortInsert"); }
  void databaseConstructed(ZaDbDatabase*) override {
    note("constructed");
    if (throwOnConstructed) throw ZaError(eInvalidInput);
  }
  void xrefSubCommandStart(ZaDbDatabase*, ZaXrefSubCommand, const ZaArray<ZaDbObjectId>&, const ZaArray<ZaString>&,
                           const ZaArray<ZaString>&) override {
    note("start");
    if (vetoByError) throw ZaError(eVetoed);
  }
  void xrefSubCommandEnd(ZaDbDatabase*, ZaXrefSubCommand, const ZaArray<ZaDbObjectId>&, const ZaArray<ZaString>&,
                         const ZaArray<ZaString>&) override {
    note("end");
  }
  void xrefSubCommandAborted(ZaDbDatabase*, ZaXrefSubCommand, const ZaArray<ZaDbObjectId>&,
                             const ZaArray<ZaString>&, const ZaArray<ZaString>&) override {
    note("aborted");
  }
  void beginAttach(ZaDbDatabase*, const ZaString&, ZaDbDatabase*) override { note("beginAttach"); }
  void otherAttach(ZaDbDatabase*, ZaDbDatabase*) override { note("otherAttach"); }
  void abortAttach(ZaDbDatabase*) override { note("abortAttach"); }
  void endAttach(ZaDbDatabase*) override { note("endAttach"); }
  void sysVarChanged(const ZaDbDatabase*, const ZaString& var) override {
    log->push_back(name + ":changed " + zatest_sysvar_support::narrow(var));
  }
};

/// A plain reactor that vetoes by setting the flag and logs what it hears.
class PlainLog : public ZaRxEventReactor {
 public:
  std::vector<std::string>* log = nullptr;
  bool veto = false;
  void xrefSubCommandStart(ZaDbDatabase*, ZaXrefSubCommand, const ZaArray<ZaDbObjectId>&, const ZaArray<ZaString>&,
                           const ZaArray<ZaString>&, bool& vetoFlag) override {
    log->push_back(std::string("P:start ") + (vetoFlag ? "vetoed" : "open"));
    if (veto) vetoFlag = true;
  }
  void xrefSubCommandAborted(ZaDbDatabase*, ZaXrefSubCommand, const ZaArray<ZaDbObjectId>&,
                             const ZaArray<ZaString>&, const ZaArray<ZaString>&) override {
    log->push_back("P:aborted");
  }
  void databaseConstructed(ZaDbDatabase*) override { log->push_back("P:constructed"); }
};

ZaRxEventImpl& source() { return *zaDbEventSource(); }

using Log = std::vector<std::string>;

}  // namespace zatest_ZaEditorEventsTest
namespace zatest_ZaEditorEventsTest {

// Before the core starts nothing is found; then one object answers both
// keys, and it goes with the end of the core.
TEST(ZaEditorEvents, OneSourceUnderBothKeys) {
  CoreRuntime rt;
  EXPECT_FALSE(zarxEvent());
  EXPECT_FALSE(zaedEditor());
  EXPECT_FALSE(zaDbEventSource());
  {
    ScopedEventSource events;
    ASSERT_TRUE(zarxEvent());
    EXPECT_EQ(static_cast<ZaRxObject*>(zarxEvent().get()), static_cast<ZaRxObject*>(zaedEditor().get()));
    EXPECT_TRUE(ZaEditorImpl::cast(zarxEvent().get()));
    EXPECT_ZA_ERROR(ZaEditorImpl::rxInit(), eExtendedError);
  }
  EXPECT_FALSE(zarxEvent());
  EXPECT_ZA_ERROR(ZaEditorImpl::rxUninit(), eNotInitializedYet);
}

// B throws from a begin that rolls back: A and B hear the abort in order,
// C nothing; from one that does not roll back nobody hears anything more.
TEST(ZaEditorEvents, RollbackReachesTheReactorsTold) {
  EditorRuntime rt;
  Log log;
  ZaStaticRxObject<EditorLog> a, b, c;
  for (auto* r : {&a, &b, &c}) r->log = &log;
  a.name = "A", b.name = "B", c.name = "C";
  for (auto* r : {&a, &b, &b, &c}) source().addReactor(r);
  b.throwOnBeginInsert = b.throwOnConstructed = true;
  EXPECT_ZA_ERROR(source().fire_beginInsert(nullptr, ZaGeMatrix3d::kIdentity, nullptr), eInvalidInput);
  EXPECT_EQ(log, (Log{"A:beginInsert", "B:beginInsert", "A:abortInsert", "B:abortInsert"}));
  log.clear();
  EXPECT_ZA_ERROR(source().fire_databaseConstructed(nullptr), eInvalidInput);
  EXPECT_EQ(log, (Log{"A:constructed", "B:constructed"}));
  log.clear();
  source().removeReactor(&b);
  source().removeReactor(&b);
  source().fire_databaseConstructed(nullptr);
  EXPECT_EQ(log, (Log{"A:constructed", "C:constructed"}));
  for (auto* r : {&a, &c}) source().removeReactor(r);
}

// Editor notices skip plain reactors; the system-variable senders reach
// editor reactors through the source.
TEST(ZaEditorEvents, EditorNoticesReachEditorReactorsOnly) {
  EditorRuntime rt;
  Log log;
  ZaStaticRxObject<EditorLog> editor;
  ZaStaticRxObject<PlainLog> plain;
  editor.log = plain.log = &log;
  editor.name = "E";
  source().addReactor(&plain);
  source().addReactor(&editor);
  zaDbFireEditorSysVarChanged(nullptr, L"LUNITS");
  source().fire_beginAttach(nullptr, L"x.dwg", nullptr);
  source().fire_databaseConstructed(nullptr);
  EXPECT_EQ(log, (Log{"E:changed LUNITS", "E:beginAttach", "P:constructed", "E:constructed"}));
  EXPECT_FALSE(ZaEditorReactor::cast(nullptr));
  EXPECT_FALSE(ZaEditorReactor::cast(&plain));
  source().removeReactor(&plain);
  source().removeReactor(&editor);
}

// A veto, by the flag or by an editor reactor's error, reaches every
// reactor's start, then every reactor hears the abort, then eVetoed.
TEST(ZaEditorEvents, CrossReferenceCommandVeto) {
  EditorRuntime rt;
  ZaArray<ZaDbObjectId> ids;
  ZaArray<ZaString> names, paths;
  for (bool byFlag : {true, false}) {
    Log log;
    ZaStaticRxObject<PlainLog> plain;
    ZaStaticRxObject<EditorLog> editor;
    plain.log = editor.log = &log;
    editor.name = "E";
    plain.veto = byFlag;
    editor.vetoByError = !byFlag;
    source().addReactor(&editor);
    source().addReactor(&plain);
    EXPECT_ZA_ERROR(XrefSubCommandEvent(nullptr, kXrefAttach, ids, names, paths), eVetoed);
    EXPECT_EQ(log, (Log{"E:start", byFlag ? "P:start open" : "P:start vetoed", "E:aborted", "P:aborted"}));
    source().removeReactor(&editor);
    source().removeReactor(&plain);
  }
  Log log;
  ZaStaticRxObject<EditorLog> editor;
  editor.log = &log;
  editor.name = "E";
  source().addReactor(&editor);
  {
    XrefSubCommandEvent done(nullptr, kXrefBind, ids, names, paths);
    done.finalize();
  }
  { XrefSubCommandEvent left(nullptr, kXrefUnload, ids, names, paths); }
  EXPECT_EQ(log, (Log{"E:start", "E:end", "E:start", "E:aborted"}));
  source().removeReactor(&editor);
}

// The attach scope: other before end when finalized, only the abort when
// not.
TEST(ZaEditorEvents, AttachScopeOrder) {
  EditorRuntime rt;
  Log log;
  ZaStaticRxObject<EditorLog> editor;
  editor.log = &log;
  editor.name = "E";
  source().addReactor(&editor);
  {
    ZaDbXrefAttachEvent attach(nullptr, L"a.dwg", nullptr);
    attach.finalize();
  }
  { ZaDbXrefAttachEvent failed(nullptr, L"b.dwg", nullptr); }
  EXPECT_EQ(log, (Log{"E:beginAttach", "E:otherAttach", "E:endAttach", "E:beginAttach", "E:abortAttach"}));
  source().removeReactor(&editor);
}

}  // namespace zatest_ZaEditorEventsTest
