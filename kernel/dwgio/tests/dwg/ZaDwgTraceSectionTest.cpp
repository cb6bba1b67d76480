// The trace section: a drawing's trace bytes survive a save of a version
// that carries the section and a read of the result; older versions leave
// it out.
#include <gtest/gtest.h>

#include "database/database/ZaTraceStorage.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "dwgio/dwg/ZaDwgTraceSection.h"
#include "dwgio/testsupport/DwgTestSupport.h"

namespace zatest_ZaDwgTraceSectionTest {

// Catches trace bytes dropped or changed by a save, and a trace written
// into versions that have no such section.
TEST(ZaDwgTraceSection, SaveCarriesTheStorage) {
  DwgLoaderRuntime<DxfRuntime> rt;
  ScopedRxClass<ZaTraceStorage> cls;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true);
  ZaBinaryData trace;
  for (int i = 0; i < 300; ++i) trace.append(std::uint8_t(i * 7));
  zadbTraceStorage(db.get(), true)->setTraceStorageData(trace);
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1024, ZaDb::kDHL_1032, ZaDb::kDHL_1800}) {
    SCOPED_TRACE(int(version));
    std::vector<std::uint8_t> out;
    ASSERT_NO_THROW(zadwgSaveAs(db.get(), version, out, nullptr, 5));
    DwgDrawing back(std::string(out.begin(), out.end()));
    ZaTraceStoragePtr read = zadbTraceStorage(back.db.get());
    if (version == ZaDb::kDHL_1800) {
      EXPECT_FALSE(read);
      continue;
    }
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->isModified());
    const ZaBinaryData got = read->getTraceStorageData();
    ASSERT_EQ(got.length(), trace.length());
    for (unsigned i = 0; i < got.length(); ++i) ASSERT_EQ(got[i], trace[i]) << i;
  }
}

}  // namespace zatest_ZaDwgTraceSectionTest
