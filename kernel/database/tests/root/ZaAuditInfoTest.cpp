#include "database/root/ZaAuditInfo.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_ZaAuditInfoTest {

// Records the name that printError receives.
class RecordingAudit : public ZaAuditInfo {
 public:
  using ZaAuditInfo::printError;
  void printError(const ZaString& name, const ZaString&, const ZaString&, const ZaString&) override {
    lastName = name.c_str();
  }
  std::wstring lastName;
};

int g_calls = 0;
ZaAuditInfo* g_seen = nullptr;
void countDestruction(ZaAuditInfo* info) {
  ++g_calls;
  g_seen = info;
}

// Catches wrong initial values or counters that do not add up.
TEST(ZaAuditInfo, DefaultsAndCounters) {
  ZaAuditInfo info;
  EXPECT_FALSE(info.fixErrors());
  EXPECT_EQ(info.numErrors(), 0);
  EXPECT_EQ(info.numFixes(), 0);
  EXPECT_EQ(info.numEntities(), 0);
  EXPECT_EQ(info.getPrintDest(), 3);
  info.errorsFound(3);
  info.errorsFixed(2);
  info.errorsSkip(1);
  EXPECT_EQ(info.numErrors(), 2);
  EXPECT_EQ(info.numFixes(), 2);
  info.incNumEntities();
  info.incNumEntities();
  EXPECT_EQ(info.numEntities(), 2);
  info.resetNumEntities();
  EXPECT_EQ(info.numEntities(), 0);
  info.errorsFound(INT_MAX);  // wraps instead of overflowing
  info.errorsFound(-INT_MAX);
  EXPECT_EQ(info.numErrors(), 2);
}

// Catches the object form of printError passing anything but the class name.
TEST(ZaAuditInfo, PrintErrorWithObjectUsesClassName) {
  ScopedRxRuntime rt;
  RecordingAudit audit;
  audit.printError(ZaRxClass::desc(), L"v", L"Invalid", L"Remove");
  EXPECT_EQ(audit.lastName, L"ZaRxClass");
}

// Catches the last message being shared with the caller's copy.
TEST(ZaAuditInfo, LastInfoIsCopied) {
  ZaAuditInfo info;
  ZaAuditInfo::MsgInfo msg{L"Layer", L"x", L"Invalid", L"Remove", true};
  info.setLastInfo(msg);
  msg.strName = L"changed";
  msg.bIsError = false;
  EXPECT_EQ(std::wstring(info.getLastInfo().strName.c_str()), L"Layer");
  EXPECT_EQ(std::wstring(info.getLastInfo().strDefaultValue.c_str()), L"Remove");
  EXPECT_TRUE(info.getLastInfo().bIsError);
}

// Catches the destructor callback being skipped, repeated or kept after removal.
TEST(ZaAuditInfo, DestructorCallback) {
  g_calls = 0;
  zarxRegisterAuditInfoDestructorCallback(countDestruction);
  auto* info = new ZaAuditInfo;
  delete info;
  EXPECT_EQ(g_calls, 1);
  EXPECT_EQ(g_seen, info);
  zarxUnregisterAuditInfoDestructorCallback();
  { ZaAuditInfo other; }
  EXPECT_EQ(g_calls, 1);
}

}  // namespace zatest_ZaAuditInfoTest
