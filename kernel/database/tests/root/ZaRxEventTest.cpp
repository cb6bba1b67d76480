// The process's event source: its reactor list, sends that tolerate
// reactors added or removed meanwhile, the abort sent back when a reactor
// fails before the translation of a copy, and the deep-clone notices of a
// copy.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/object/ZaDbClone.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "database/viewport/ZaDbViewport.h"
#include "runtime/rx/ZaError.h"
#include "database/object/ZaResBuf.h"
#include "database/root/ZaRxEvent.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaRxEventTest {

struct EventRuntime : CoreRuntime {
  ScopedRxClass<ZaResBuf> resBuf;
  NewDrawingClasses drawing;
  ScopedRxClass<ZaDbIdMapping> mapping;
  ScopedRxClass<ZaDbIdMappingImpl> mappingImpl;
  ScopedRxClass<ZaDbViewport> viewport;
  ScopedEventSource events;
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

/// Logs "name:notice"; may throw from the translation notice or act on
/// another reactor there.
class LogReactor : public ZaRxEventReactor {
 public:
  std::string name;
  std::vector<std::string>* log = nullptr;
  bool throwOnXlation = false;
  std::function<void()> onXlation;
  void note(const char* what) { log->push_back(name + ":" + what); }
  void beginDeepClone(ZaDbDatabase*, ZaDbIdMapping&) override { note("begin"); }
  void beginDeepCloneXlation(ZaDbIdMapping&) override {
    note("xlation");
    if (onXlation) onXlation();
    if (throwOnXlation) throw ZaError(eInvalidInput);
  }
  void abortDeepClone(ZaDbIdMapping&) override { note("abort"); }
  void endDeepClone(ZaDbIdMapping&) override { note("end"); }
};

ZaRxEventImpl& source() { return *ZaRxEventImpl::cast(zarxEvent().get()); }

}  // namespace zatest_ZaRxEventTest
namespace zatest_ZaRxEventTest {

// One entry per reactor; reactors removed during a send are skipped, those
// added hear the next send; a reactor that throws before the translation
// makes the reactors told so far (itself included) hear the abort, and the
// error passes on.
TEST(ZaRxEvent, ReactorListAndAbortOnFailure) {
  EventRuntime rt;
  ASSERT_TRUE(zarxEvent());
  std::vector<std::string> log;
  ZaStaticRxObject<LogReactor> a, b, c, late;
  for (auto* r : {&a, &b, &c, &late}) r->log = &log;
  a.name = "A", b.name = "B", c.name = "C", late.name = "L";
  source().addReactor(&a);
  source().addReactor(&a);
  source().addReactor(&b);
  source().addReactor(&c);
  a.onXlation = [&] {
    source().removeReactor(&b);
    source().addReactor(&late);
  };
  ZaSmartPtr<ZaDbIdMapping> mapping = ZaDbIdMappingImpl::createObject();
  source().fire_beginDeepCloneXlation(*mapping);
  EXPECT_EQ(log, (std::vector<std::string>{"A:xlation", "C:xlation"}));
  log.clear();
  a.onXlation = nullptr;
  source().removeReactor(&late);
  source().removeReactor(&late);
  source().addReactor(&b);
  b.throwOnXlation = true;
  EXPECT_ZA_ERROR(source().fire_beginDeepCloneXlation(*mapping), eInvalidInput);
  EXPECT_EQ(log, (std::vector<std::string>{"A:xlation", "C:xlation", "B:xlation", "A:abort", "C:abort", "B:abort"}));
  for (auto* r : {&a, &b, &c}) source().removeReactor(r);
}

// A copy inside a drawing tells begin, translation and end in order; one
// that fails in the translation is told as aborted, its transaction gone.
TEST(ZaRxEvent, DeepCloneSendsItsNotices) {
  EventRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true, ZaDb::kEnglish);
  std::vector<std::string> log;
  ZaStaticRxObject<LogReactor> r;
  r.log = &log, r.name = "R";
  source().addReactor(&r);
  ZaSmartPtr<ZaDbEntity> entity = ZaDbViewport::createObject();
  const ZaDbObjectId id =
      ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get())->appendZaDbEntity(entity.get());
  entity = nullptr;
  ZaArray<ZaDbObjectId> ids;
  ids.append(id);
  ZaSmartPtr<ZaDbIdMapping> mapping = ZaDbIdMappingImpl::createObject();
  ZaDbClone::deepCloneObjects(ids, db->modelSpaceId(), *mapping);
  EXPECT_EQ(log, (std::vector<std::string>{"R:begin", "R:xlation", "R:end"}));
  log.clear();
  r.throwOnXlation = true;
  ZaSmartPtr<ZaDbIdMapping> failing = ZaDbIdMappingImpl::createObject();
  EXPECT_ZA_ERROR(ZaDbClone::deepCloneObjects(ids, db->modelSpaceId(), *failing), eInvalidInput);
  EXPECT_EQ(log, (std::vector<std::string>{"R:begin", "R:xlation", "R:abort", "R:abort"}));
  EXPECT_EQ(db->numActiveTransactions(), 0);
  source().removeReactor(&r);
}

}  // namespace zatest_ZaRxEventTest
