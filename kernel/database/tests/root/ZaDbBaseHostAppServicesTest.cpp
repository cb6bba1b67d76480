#include "database/root/ZaDbBaseHostAppServices.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/gi/GiTextStyle.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/rx/ZaMessages.h"

namespace zatest_ZaDbBaseHostAppServicesTest {

// A host that supplies only the operations without a default.
class TestHost : public ZaDbBaseHostAppServices {
 public:
  ZaString findFile(const ZaString& name, ZaRxObject*, FindFileHint) override { return name; }
  const ZaString program() override { return L"test"; }
  const ZaString product() override { return L"test"; }
  const ZaString companyName() override { return L"test"; }
  ZaString getAlternateFontName() const override { return {}; }
  ZaString getFontMapFileName() const override { return {}; }
  ZaString getPreferableFont(const ZaString& n, ZaFontType) override { return n; }
  ZaString getSubstituteFont(const ZaString& n, ZaFontType) override { return n; }
  int getMtMode() const override { return mtMode; }
  int mtMode = 0;
};
using StaticHost = ZaStaticRxObject<TestHost>;

// Catches wrong release numbers or a version text not padded to two digits.
TEST(ZaDbBaseHostAppServices, ReleaseDefaults) {
  StaticHost host;
  EXPECT_EQ(std::wstring(host.releaseMajorMinorString().c_str()), L"26.04");
  EXPECT_EQ(std::wstring(host.versionString().c_str()), L"26.04");
  EXPECT_EQ(host.releaseMajorVersion(), 26);
  EXPECT_EQ(host.releaseMinorVersion(), 4);
  EXPECT_EQ(host.prodcode(), 3);
  EXPECT_EQ(std::wstring(host.fileDialog(7, L"t", L"dwg", L"a", L"*.dwg").c_str()), L"*unsupported*");
  ZaRxObject* builder = nullptr;
  EXPECT_EQ(host.brepBuilder(builder, 0), eNotImplementedYet);
  EXPECT_EQ(host.newProgressMeter(), host.newProgressMeter());
  EXPECT_TRUE(host.newUndoController().isNull());
}

// Catches a result-code warning that loses the code's message text.
TEST(ZaDbBaseHostAppServices, WarningWithCodePassesItsMessage) {
  ScopedRxRuntime rt;
  StaticHost host;
  host.warning(eDuplicateHandle);
  EXPECT_EQ(rt.services().warnings, std::wstring(zarxFormatMessage(eDuplicateHandle, nullptr).c_str()));
}

// Catches font-file lookups that touch the output without font services.
TEST(ZaDbBaseHostAppServices, FontLookupsWithoutFontServices) {
  ScopedRxRuntime rt;
  StaticHost host;
  zarxSysRegistry()->remove(strFONTSERV);
  ZaString fileName(L"kept.ttf");
  EXPECT_FALSE(host.ttfFileNameByDescriptor(ZaTtfDescriptor(), fileName));
  EXPECT_EQ(std::wstring(fileName.c_str()), L"kept.ttf");
  ZaArray<ZaString> folders;
  EXPECT_FALSE(host.getSystemFontFolders(folders));
  EXPECT_EQ(folders.size(), 0u);
}

// Catches a missing graphics module escaping as an error, and thread counts above 1 without a pool.
TEST(ZaDbBaseHostAppServices, DeviceAndThreadsFallBack) {
  ScopedRxRuntime rt;
  StaticHost host;
  EXPECT_TRUE(host.gsBitmapDevice().isNull());
  host.mtMode = 1;
  EXPECT_EQ(host.numThreads(1), 1);
  EXPECT_EQ(host.numThreads(3), 1);
  host.mtMode = 3;
  EXPECT_EQ(host.numThreads(3), 1);
}

// Catches environment access dereferencing missing system services.
TEST(ZaDbBaseHostAppServices, EnvironmentWithoutSystemServices) {
  StaticHost host;
  if (zarxSystemServices()) GTEST_SKIP() << "services installed by another suite";
  ZaString value;
  EXPECT_EQ(host.getEnv(L"HOME", value), eNullPtr);
  EXPECT_EQ(host.setEnv(L"X", L"1"), eNullPtr);
  EXPECT_TRUE(host.getAppUserName(1).isEmpty());
}

}  // namespace zatest_ZaDbBaseHostAppServicesTest
