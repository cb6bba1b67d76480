// Result buffers in DWG streams: the form of each value kind, references
// by kind, codes without a value and truncated binary data.
#include <gtest/gtest.h>

#include <string>

#include "runtime/testsupport/RxTestRuntime.h"
#include "database/filing/ZaDbResBufFiling.h"
#include "database/testsupport/ZaDbTestDatabase.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "database/object/ZaResBuf.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbResBufFilingTest {

struct RbRuntime {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbObject> object;
  ScopedRxClass<ZaDbDatabase> database;
};

/// Notes which kind of reference or handle each write was.
class KindFilerBase : public TestDwgFilerBase {
 public:
  std::string refs;
  ZaDbDatabase* db = nullptr;
  ZaDbDatabase* database() const override { return db; }
  void wrSoftPointerId(const ZaDbObjectId& id) override {
    refs += 'p';
    wr(std::uint64_t(id.getHandle()));
  }
  void wrDbHandle(const ZaDbHandle& h) override {
    refs += 'H';
    wr(std::uint64_t(h));
  }
};
using KindFiler = ZaStaticRxObject<KindFilerBase>;

// Catches a value filed in another width than its kind asks for, or a
// reference filed as the wrong kind.
TEST(ZaDbResBufFiling, ValuesByKindRoundTrip) {
  RbRuntime rt;
  TestDatabase db;
  const ZaDbObjectId target = db.add(0x2A);
  KindFiler filer;
  filer.db = &db;
  ZaSmartPtr<ZaResBuf> i32 = ZaResBuf::newRb(1071);
  i32->setInt32(7);
  writeResBuf(&filer, i32.get());
  EXPECT_EQ(filer.bytes, (std::vector<std::uint8_t>{0x2F, 0x04, 7, 0, 0, 0}));
  ZaSmartPtr<ZaResBuf> empty = ZaResBuf::newRb(310);
  writeResBuf(&filer, empty.get());
  EXPECT_EQ(filer.bytes.size(), 6u + 2 + 4);
  ZaSmartPtr<ZaResBuf> handle = ZaResBuf::newRb(5), soft = ZaResBuf::newRb(330), raw = ZaResBuf::newRb(320);
  handle->setHandle(ZaDbHandle(0x2A));
  soft->setObjectId(target);
  raw->setObjectId(target);
  for (ZaResBuf* rb : {handle.get(), soft.get(), raw.get()}) writeResBuf(&filer, rb);
  EXPECT_EQ(filer.refs, "ppH");

  filer.pos = 0;
  ZaSmartPtr<ZaResBuf> back = readResBuf(&filer);
  EXPECT_EQ(back->restype(), 1071);
  EXPECT_EQ(back->getInt32(), 7);
  EXPECT_TRUE(readResBuf(&filer)->getBinaryChunk().isEmpty());
  for (int code : {5, 330, 320}) {
    ZaSmartPtr<ZaResBuf> ref = readResBuf(&filer);
    EXPECT_EQ(ref->restype(), code);
    EXPECT_EQ(std::uint64_t(ref->getHandle()), 0x2Au) << code;
  }
  EXPECT_EQ(filer.pos, filer.bytes.size());
}

// Codes with no value: -3 reads nothing, a positive one is refused; a
// binary count beyond the data is refused before allocating.
TEST(ZaDbResBufFiling, CodesWithoutValueAndTruncatedData) {
  RbRuntime rt;
  KindFiler filer;
  filer.wr<std::int16_t>(-3);
  filer.wr<std::int16_t>(85);
  filer.wr<std::int16_t>(1004);
  filer.wr<std::int32_t>(0x7FFFFFFF);
  EXPECT_EQ(readResBuf(&filer)->restype(), -3);
  EXPECT_EQ(filer.pos, 2u);
  EXPECT_EQ(thrownCode([&] { readResBuf(&filer); }), eInvalidGroupCode);
  EXPECT_EQ(thrownCode([&] { readResBuf(&filer); }), eDwgObjectImproperlyRead);
}

}  // namespace zatest_ZaDbResBufFilingTest
