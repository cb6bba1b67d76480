// The event source and the DXF events: a DXF read tells the reactors it
// began and that it completed or was aborted, a DXF save the same; reads
// and saves of R12 drawing files, which go through DXF items, tell nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DxfEntityTestSupport.h"
#include "dwgio/dwg/r12/ZaDwgR12FileWriter.h"
#include "dwgio/dwg/r12/ZaDwgR12Loader.h"
#include "dwgio/dxf/ZaDbDxfEvents.h"
#include "database/root/ZaRxEvent.h"

namespace zatest_ZaDbDxfEventsTest {

struct EventRuntime : DxfEntityRuntime {
  ScopedRxClass<ZaDwgR12Loader> r12;
  bool ownSource = false;
  EventRuntime() {
    if (zarxEvent()) return;
    zaDbRegisterEventSource();
    ownSource = true;
  }
  ~EventRuntime() {
    if (ownSource) zaDbUnregisterEventSource();
  }
};

/// Notes each notification as "<name> <tag>" in a shared log; may throw
/// from, or remove another reactor in, beginDxfIn.
class EventRecorder : public ZaRxEventReactor {
 public:
  EventRecorder(std::vector<std::string>& log, std::string tag) : m_log(log), m_tag(std::move(tag)) {}
  ZaDbDatabase* seen = nullptr;
  bool throwOnBegin = false;
  ZaRxEventReactor* removeOnBegin = nullptr;
  void beginDxfIn(ZaDbDatabase* db) override {
    note("beginDxfIn", db);
    if (removeOnBegin) zarxEvent()->removeReactor(removeOnBegin);
    if (throwOnBegin) throw ZaError(eVetoed);
  }
  void abortDxfIn(ZaDbDatabase* db) override { note("abortDxfIn", db); }
  void dxfInComplete(ZaDbDatabase* db) override { note("dxfInComplete", db); }
  void beginDxfOut(ZaDbDatabase* db) override { note("beginDxfOut", db); }
  void abortDxfOut(ZaDbDatabase* db) override { note("abortDxfOut", db); }
  void dxfOutComplete(ZaDbDatabase* db) override { note("dxfOutComplete", db); }

 private:
  void note(const char* what, ZaDbDatabase* db) {
    seen = db;
    m_log.push_back(std::string(what) + " " + m_tag);
  }
  std::vector<std::string>& m_log;
  std::string m_tag;
};

ZaSmartPtr<EventRecorder> eventRecorder(std::vector<std::string>& log, const char* tag) {
  return ZaRxObjectImpl<EventRecorder>::createObject(log, std::string(tag));
}

const char* const kEventDrawing =
    "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n0\nENDSEC\n0\nEOF\n";

}  // namespace zatest_ZaDbDxfEventsTest
namespace zatest_ZaDbDxfEventsTest {

// A read: begin then complete, with the drawing read; a read that fails:
// begin then abort, and the error passes on.
TEST(DxfEvents, DxfInOrder) {
  EventRuntime rt;
  std::vector<std::string> log;
  ZaSmartPtr<EventRecorder> a = eventRecorder(log, "A");
  zarxEvent()->addReactor(a.get());
  zarxEvent()->addReactor(a.get());
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  readDrawing(db.get(), kEventDrawing);
  EXPECT_EQ(log, (std::vector<std::string>{"beginDxfIn A", "dxfInComplete A"}));
  EXPECT_EQ(a->seen, db.get());
  log.clear();
  ZaSmartPtr<ZaDbDatabase> bad = ZaDbDatabase::createObject();
  EXPECT_THROW(readDrawing(bad.get(), "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC9999\n0\nENDSEC\n0\nEOF\n"), ZaError);
  EXPECT_EQ(log, (std::vector<std::string>{"beginDxfIn A", "abortDxfIn A"}));
  zarxEvent()->removeReactor(a.get());
  zarxEvent()->removeReactor(a.get());
  log.clear();
  readDrawing(ZaDbDatabase::createObject().get(), kEventDrawing);
  EXPECT_TRUE(log.empty());
}

// Reactors A, B, C: B throws from the begin, so A and B hear the abort,
// C hears nothing, and the read fails with B's error; a reactor removed by
// an earlier one in the same send is not told.
TEST(DxfEvents, ThrowingAndRemovedReactors) {
  EventRuntime rt;
  std::vector<std::string> log;
  ZaSmartPtr<EventRecorder> a = eventRecorder(log, "A"), b = eventRecorder(log, "B"), c = eventRecorder(log, "C");
  for (EventRecorder* r : {a.get(), b.get(), c.get()}) zarxEvent()->addReactor(r);
  b->throwOnBegin = true;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  try {
    readDrawing(db.get(), kEventDrawing);
    ADD_FAILURE() << "the reactor's error did not pass on";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eVetoed);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"beginDxfIn A", "beginDxfIn B", "abortDxfIn A", "abortDxfIn B"}));
  log.clear();
  b->throwOnBegin = false;
  a->removeOnBegin = b.get();
  readDrawing(ZaDbDatabase::createObject().get(), kEventDrawing);
  EXPECT_EQ(log, (std::vector<std::string>{"beginDxfIn A", "beginDxfIn C", "dxfInComplete A", "dxfInComplete C"}));
  for (EventRecorder* r : {a.get(), c.get()}) zarxEvent()->removeReactor(r);
}

// A DXF save tells begin and complete; R12 drawing files read and written
// (through DXF items) tell nothing.
TEST(DxfEvents, DxfOutAndR12DrawingFiles) {
  EventRuntime rt;
  std::vector<std::string> log;
  ZaSmartPtr<EventRecorder> a = eventRecorder(log, "A");
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), kEventDrawing);
  zarxEvent()->addReactor(a.get());
  writeBack(db.get(), *loader, ZaDb::kDxf);
  EXPECT_EQ(log, (std::vector<std::string>{"beginDxfOut A", "dxfOutComplete A"}));
  log.clear();
  std::vector<std::uint8_t> dwg;
  zadwgSaveAsR12(db.get(), &loader->contents(), dwg);
  ZaSmartPtr<ZaFlatMemStream> stream = ZaFlatMemStream::createNew(dwg.data(), dwg.size());
  ZaSmartPtr<ZaDbDatabase> back = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbFilerControllerImpl> controller = zadbReadDrawing(back.get(), stream.get(), nullptr);
  EXPECT_TRUE(dynamic_cast<ZaDwgR12Loader*>(controller.get()));
  EXPECT_TRUE(log.empty());
  zarxEvent()->removeReactor(a.get());
}

}  // namespace zatest_ZaDbDxfEventsTest
