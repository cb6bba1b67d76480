// Brings the runtime (system services, GUIDs, files) up once for all PDF tests.
#include <gtest/gtest.h>

#include "runtime/rx/RxInit.h"
#include "runtime/rx/RxObject.h"
#include "runtime/io/RxSystemServicesImpl.h"

namespace zatest_PdfTestSupport {
class RuntimeEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { zarxInitialize(&m_services); }
  void TearDown() override { zarxUninitialize(); }

 private:
  ZaStaticRxObject<RxSystemServicesImpl> m_services;
};

const auto* const g_runtime = ::testing::AddGlobalTestEnvironment(new RuntimeEnvironment);
}  // namespace zatest_PdfTestSupport
namespace zatest_PdfTestSupport {

}  // namespace zatest_PdfTestSupport
