// The filer of proxy conversions on its own: ids kept out of the bits in
// filing order with their kinds, the buffers' bit sizes at close, texts in
// a string stream of their own, and what it reports about itself.
#include "dwgio/proxy/ZaDwgProxyFiler.h"

#include <gtest/gtest.h>

#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDwgProxyFilerTest {

class Stuff : public ZaProxyStuff {
 public:
  const ZaDbObject* getObject() const override { return nullptr; }
};

using ProxyFiler = ZaStaticRxObject<ZaDwgProxyFiler>;

// Ids are carried, never opened: distinct stub addresses stand for them.
ZaDbObjectId fakeId(std::uintptr_t n) { return ZaDbObjectId(reinterpret_cast<ZaDbStub*>(n * 16)); }
ZaDbStub* stubOf(const ZaDbObjectId& id) { return id; }

// Ids written into the bits, handed back out of order, with the wrong kind,
// or past the end of the list without an error.
TEST(ZaDwgProxyFiler, IdsInFilingOrderWithTheirKinds) {
  const ZaDbObjectId a = fakeId(1), b = fakeId(2), c = fakeId(3);
  ProxyFiler filer(nullptr, ZaDb::kDHL_1032, ZaDb::kMReleaseCurrent);
  ZaBitBinaryData data;
  filer.openW(data, nullptr);
  filer.wrSoftPointerId(a);
  filer.wrHardOwnershipId(b);
  filer.wrHardPointerId(c);
  EXPECT_EQ(filer.tell(), 0);
  EXPECT_ZA_ERROR(filer.rdSoftPointerId(), eInvalidIndex);
  filer.close();
  EXPECT_EQ(data.getBitSize(), 0u);

  filer.openR(&data, nullptr);
  EXPECT_EQ(stubOf(filer.rdHardOwnershipId()), stubOf(a));
  EXPECT_EQ(stubOf(filer.rdSoftPointerId()), stubOf(b));
  EXPECT_EQ(stubOf(filer.rdSoftOwnershipId()), stubOf(c));
  EXPECT_ZA_ERROR(filer.rdHardPointerId(), eInvalidIndex);
  filer.close();

  filer.openR(&data, nullptr);
  const std::pair<ZaDbObjectId, ZaDb::ReferenceType> expected[] = {
      {a, ZaDb::kSoftPointerRef}, {b, ZaDb::kHardOwnershipRef}, {c, ZaDb::kHardPointerRef}};
  for (const auto& [id, kind] : expected) {
    ZaDbObjectId read;
    ZaDb::ReferenceType readKind = ZaDb::kSoftOwnershipRef;
    filer.rdObjectIdRef(read, &readKind);
    EXPECT_EQ(stubOf(read), stubOf(id));
    EXPECT_EQ(readKind, kind);
  }
  ZaDbObjectId extra;
  EXPECT_ZA_ERROR(filer.rdObjectIdRef(extra, nullptr), eInvalidIndex);
}

// A buffer left with its bytes but no bit size (or the wrong one), a filer
// that sought back losing what it wrote, texts put among the data bits.
TEST(ZaDwgProxyFiler, BufferSizesAndTheStringStream) {
  ProxyFiler filer(nullptr, ZaDb::kDHL_1032, ZaDb::kMReleaseCurrent);
  ZaBitBinaryData data;
  filer.openW(data, nullptr);
  for (int i = 0; i < 13; ++i) filer.wrBool(i % 2 == 0);
  filer.seek(0, ZaDb::kSeekFromStart);
  EXPECT_EQ(filer.getStringStreamSizeInBits(), 0u);
  filer.close();
  EXPECT_EQ(data.getBitSize(), 13u);
  EXPECT_EQ(data.size(), 2u);
  EXPECT_EQ(filer.getStringStreamSizeInBits(), 0u);

  ZaBitBinaryData bits, strings;
  filer.openW(bits, &strings);
  filer.wrBool(true);
  filer.wrString(L"ab");
  // The R2007 text: a bit-coded short of 2 (code 01 and 8 bits), then two
  // 16-bit units.
  EXPECT_EQ(filer.getStringStreamSizeInBits(), 42u);
  filer.close();
  EXPECT_EQ(bits.getBitSize(), 1u);
  EXPECT_EQ(strings.getBitSize(), 42u);
  EXPECT_EQ(filer.getStringStreamSizeInBits(), 0u);
  filer.openR(&bits, &strings);
  EXPECT_TRUE(filer.rdBool());
  EXPECT_EQ(filer.rdString(), ZaString(L"ab"));
  filer.close();

  // An empty string buffer is no string stream: texts come from the data.
  ZaBitBinaryData joined, empty;
  filer.openW(joined, nullptr);
  filer.wrString(L"cd");
  filer.close();
  filer.openR(&joined, &empty);
  EXPECT_EQ(filer.rdString(), ZaString(L"cd"));
}

// The version of the proxy's data, the file filer type and persistent mode
// that objects test while they file.
TEST(ZaDwgProxyFiler, ReportsTheProxysFormat) {
  Stuff stuff;
  stuff.m_dataVersion = ZaDb::kDHL_1015;
  stuff.m_maintVersion = 20;
  ProxyFiler filer(nullptr, &stuff);
  ZaDb::MaintReleaseVer maint{};
  EXPECT_EQ(filer.dwgVersion(&maint), ZaDb::kDHL_1015);
  EXPECT_EQ(int(maint), 20);
  EXPECT_EQ(filer.filerType(), ZaDb::kFileFiler);
  EXPECT_TRUE(filer.isPersistentMode());
  EXPECT_EQ(filer.database(), nullptr);
}

}  // namespace zatest_ZaDwgProxyFilerTest
