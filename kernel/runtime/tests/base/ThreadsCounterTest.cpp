#include <gtest/gtest.h>

#include "runtime/testsupport/ZaTestSupport.h"

#include <string>
#include <thread>
#include <vector>

#include "runtime/base/ThreadsCounter.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ThreadsCounterTest {

// A heap reactor that records its calls and deletes itself on the last release.
struct RecordingReactor : ThreadsCounterReactor {
  int refs = 1;  // the test's own reference
  std::vector<std::string> calls;
  bool removeSelfOnIncrease = false;
  static int deleted;

  void addRef() override { ++refs; }
  void release() override {
    if (--refs == 0) delete this;
  }
  void increase(unsigned int n, const unsigned int* ids, unsigned int mask) override {
    calls.push_back("increase " + describe(n, ids, mask));
    if (removeSelfOnIncrease) zaThreadsCounter().removeReactor(this);
  }
  void decrease(unsigned int n, const unsigned int* ids, unsigned int mask) override {
    calls.push_back("decrease " + describe(n, ids, mask));
  }
  void startThread(unsigned int id, unsigned int mask) override { calls.push_back(idCall("start", id, mask)); }
  void stopThread(unsigned int id, unsigned int mask) override { calls.push_back(idCall("stop", id, mask)); }
  ~RecordingReactor() override { ++deleted; }

  static std::string describe(unsigned int n, const unsigned int* ids, unsigned int mask) {
    std::string s = std::to_string(n) + " [";
    for (unsigned int i = 0; i < n; ++i) s += std::to_string(ids[i]) + (i + 1 < n ? " " : "");
    return s + "] " + std::to_string(mask);
  }
  static std::string idCall(const char* what, unsigned int id, unsigned int mask) {
    const bool self = id == static_cast<unsigned int>(zaGetCurrentThreadId());
    return std::string(what) + (self ? " self " : " other ") + std::to_string(mask);
  }
};
int RecordingReactor::deleted = 0;

// Leaves the global counter as the runtime starts it.
class ThreadsCounterTest : public ::testing::Test {
 protected:
  void SetUp() override { zaCleanupThreadsCounter(); }
  void TearDown() override {
    zaThreadsCounter().removeReactor(reactor);
    reactor->release();
    zaCleanupThreadsCounter();
    EXPECT_EQ(zaThreadsCounter().count(), 1);
  }
  ThreadsCounter& counter = zaThreadsCounter();
  RecordingReactor* reactor = new RecordingReactor;
};

// Catches a reactor listed twice or counted twice, and a removal that does
// not give the reference back.
TEST_F(ThreadsCounterTest, ReactorsAreListedOnce) {
  EXPECT_FALSE(counter);
  EXPECT_TRUE(counter.addReactor(reactor));
  EXPECT_FALSE(counter.addReactor(reactor));
  EXPECT_EQ(reactor->refs, 2);
  EXPECT_TRUE(counter.hasReactor(reactor));
  EXPECT_EQ(counter.nReactors(), 1u);
  EXPECT_TRUE(counter.removeReactor(reactor));
  EXPECT_FALSE(counter.removeReactor(reactor));
  EXPECT_EQ(reactor->refs, 1);
  EXPECT_EQ(counter.nReactors(), 0u);
}

// Catches registration without notification (or the reverse), masks lost
// between increase and decrease, and a count of 0 that registers anything.
TEST_F(ThreadsCounterTest, IncreaseAndDecreaseRegisterAndNotify) {
  counter.addReactor(reactor);
  const unsigned int ids[] = {11, 12};
  counter.incrementCount();
  EXPECT_TRUE(counter);
  counter.increaseProc(2, ids, 2);
  counter.increaseProc(0, nullptr, 5);
  unsigned int mask = 99;
  EXPECT_TRUE(counter.hasThreadProc(12, &mask));
  EXPECT_EQ(mask, 2u);
  EXPECT_FALSE(counter.hasThreadProc(5, &mask));
  EXPECT_EQ(mask, 0u);
  const unsigned int gone[] = {12, 40};
  counter.decreaseProc(2, gone);
  counter.decrementCount();
  EXPECT_FALSE(counter.hasThreadProc(12));
  EXPECT_TRUE(counter.hasThreadProc(11));
  EXPECT_EQ(reactor->calls, (std::vector<std::string>{"increase 2 [11 12] 2", "increase 0 [] 5",
                                                       "decrease 2 [12 40] 2"}));
}

// Catches a missing thread map that is not reported as eNullPtr, and start
// and stop notices that carry the wrong id or mask.
TEST_F(ThreadsCounterTest, ThreadNoticesAndNullMap) {
  EXPECT_EQ(thrownCode([] { const unsigned int id = 1; zaThreadsCounter().decreaseProc(1, &id); }), eNullPtr);
  EXPECT_EQ(thrownCode([] { zaThreadsCounter().startThreadProc(); }), eOk);  // no reactors: nothing to do
  counter.addReactor(reactor);
  EXPECT_EQ(thrownCode([] { zaThreadsCounter().stopThreadProc(); }), eNullPtr);
  const unsigned int other = 7;
  counter.increaseProc(1, &other, 2);
  counter.startThreadProc();  // this thread is not registered
  const unsigned int self = static_cast<unsigned int>(zaGetCurrentThreadId());
  counter.increaseProc(1, &self, 6);
  counter.stopThreadProc();
  ASSERT_EQ(reactor->calls.size(), 4u);
  EXPECT_EQ(reactor->calls[1], "start self 0");
  EXPECT_EQ(reactor->calls[3], "stop self 6");
}

// Catches a reactor freed while it is being notified: one that unlists
// itself must survive until the snapshot drops it.
TEST_F(ThreadsCounterTest, ReactorMayRemoveItselfWhileNotified) {
  auto* transient = new RecordingReactor;
  transient->removeSelfOnIncrease = true;
  counter.addReactor(transient);
  transient->release();  // the list holds the only reference now
  RecordingReactor::deleted = 0;
  counter.increaseProc(0, nullptr, 0);
  EXPECT_EQ(RecordingReactor::deleted, 1);
  EXPECT_EQ(counter.nReactors(), 0u);
}

int g_runs = 0;
void countRun(void* data) { ++*static_cast<int*>(data); }
int g_executed = 0;
void executor(ThreadsCounter::MainThreadFunc action, void* data) {
  ++g_executed;
  action(data);
}

// Catches main-thread actions run when they must not be, or reported as
// handed over when they ran here.
TEST_F(ThreadsCounterTest, ExecuteMainThreadAction) {
  struct Case {
    int count;
    bool withExecutor;
    bool here;
    bool result;
    int runs;
    int executed;
  };
  const Case cases[] = {
      {1, false, false, false, 0, 0}, {1, false, true, false, 1, 0}, {1, true, true, false, 1, 0},
      {1, true, false, true, 1, 1},   {2, true, true, true, 1, 1},   {2, false, true, false, 1, 0},
      {2, false, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    g_runs = g_executed = 0;
    if (c.count == 2) counter.incrementCount();
    auto previous = counter.setMainThreadExecutor(c.withExecutor ? executor : nullptr);
    EXPECT_EQ(zaExecuteMainThreadAction(countRun, &g_runs, c.here), c.result);
    counter.setMainThreadExecutor(previous);
    if (c.count == 2) counter.decrementCount();
    EXPECT_EQ(g_runs, c.runs);
    EXPECT_EQ(g_executed, c.executed);
  }
}

// Catches thread ids that are not distinct per thread.
TEST(ThreadsCounter, ThreadIdsDifferPerThread) {
  std::uint64_t other = 0;
  std::thread t([&] {
    other = zaGetCurrentThreadId();
    zaThreadYield();
  });
  t.join();
  EXPECT_NE(other, zaGetCurrentThreadId());
}

}  // namespace zatest_ThreadsCounterTest
