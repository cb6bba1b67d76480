/*
 * Tests the flat and copy filers, mostly by writing values into memory, rewinding and reading them
 * back in the same order. The flat filer is pinned down to its exact bytes, its treatment of odd
 * reals, the error codes for damaged input and the calls it refuses. The copy filer must handle
 * the same value kinds and also keep object ids, wide text and its database.
 */
#include "database/filing/ZaFlatFiler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "runtime/testsupport/RxTestRuntime.h"
#include "database/testsupport/ZaDbTestDatabase.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaFlatFilerTest {

// Each test declares this first, so it outlives the filers created after it. Members are destroyed
// in reverse order, which keeps the runtime up until the three class guards are gone.
struct FilerRuntime {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
  ScopedRxClass<ZaFlatFiler> flatFiler;
};

/// A flat filer over a new memory stream.
ZaSmartPtr<ZaFlatFiler> flatFiler() {
  ZaSmartPtr<ZaFlatFiler> filer = ZaFlatFiler::createObject();
  filer->setStreamBuf(ZaMemoryStream::createNew(256).get());
  return filer;
}

// Reads the whole stream whatever its position was and leaves it rewound, so BytesOfTheFormat can
// go on reading through the filer without a seek.
std::vector<std::uint8_t> streamBytes(ZaStreamBuf& stream) {
  std::vector<std::uint8_t> bytes(stream.length());
  stream.seek(0, ZaDb::kSeekFromStart);
  if (!bytes.empty()) stream.getBytes(bytes.data(), std::uint32_t(bytes.size()));
  stream.seek(0, ZaDb::kSeekFromStart);
  return bytes;
}

/// Writes one of every value kind; `check` reads them back in order.
void writeAll(ZaDbDwgFiler& f) {
  f.wrBool(true);
  // The integers expose a wrong width or sign: 200 would come back as -56 from a signed byte,
  // -70000 does not fit 16 bits, and 0x123456789A needs 37.
  f.wrInt8(-3);
  f.wrUInt8(200);
  f.wrInt16(-2);
  f.wrInt32(-70000);
  f.wrInt64(0x123456789ALL);
  f.wrDouble(1.5);
  f.wrString(L"abc");
  f.wrDbHandle(ZaDbHandle(0x1A2B));
  f.wrPoint2d(ZaGePoint2d(1, 2));
  f.wrPoint3d(ZaGePoint3d(3, 4, 5));
  f.wrVector3d(ZaGeVector3d(0, 0, 1));
  f.wrScale3d(ZaGeScale3d(2, 3, 4));
  f.wrThickness(0.25);
  f.wrExtrusion(ZaGeVector3d(1, 0, 0));
}

// Must mirror the order of writeAll: the flat format stores no type tags, so one read of the wrong
// size would shift every value after it.
void checkAll(ZaDbDwgFiler& f) {
  EXPECT_TRUE(f.rdBool());
  EXPECT_EQ(f.rdInt8(), -3);
  EXPECT_EQ(f.rdUInt8(), 200);
  EXPECT_EQ(f.rdInt16(), -2);
  EXPECT_EQ(f.rdInt32(), -70000);
  EXPECT_EQ(f.rdInt64(), 0x123456789ALL);
  EXPECT_EQ(f.rdDouble(), 1.5);
  EXPECT_EQ(f.rdString(), ZaString(L"abc"));
  EXPECT_EQ(std::uint64_t(f.rdDbHandle()), 0x1A2Bu);
  EXPECT_EQ(f.rdPoint2d(), ZaGePoint2d(1, 2));
  EXPECT_EQ(f.rdPoint3d(), ZaGePoint3d(3, 4, 5));
  EXPECT_EQ(f.rdVector3d(), ZaGeVector3d(0, 0, 1));
  ZaGeScale3d s = f.rdScale3d();
  EXPECT_EQ(s.sx + s.sy + s.sz, 9.0);
  EXPECT_EQ(f.rdThickness(), 0.25);
  EXPECT_EQ(f.rdExtrusion(), ZaGeVector3d(1, 0, 0));
}

// Wrong byte order, sizes or text form in the flat format.
TEST(ZaFlatFiler, BytesOfTheFormat) {
  FilerRuntime rt;
  auto filer = flatFiler();
  filer->wrBool(true);
  filer->wrInt16(-2);
  filer->wrDouble(1.5);
  filer->wrString(L"abc");
  // One byte for the bool, then -2 as FE FF, low byte first. 1.5 is 0x3FF8000000000000, so its
  // eight bytes end in F8 3F. The text is a 16-bit length of 3 and one byte per character.
  std::vector<std::uint8_t> expected = {0x01, 0xFE, 0xFF, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 0x03, 0x00, 0x61, 0x62, 0x63};
  EXPECT_EQ(streamBytes(*filer->streamBuf()), expected);
  EXPECT_TRUE(filer->rdBool());
  EXPECT_EQ(filer->rdInt16(), -2);
  EXPECT_EQ(filer->rdDouble(), 1.5);
  EXPECT_EQ(filer->rdString(), ZaString(L"abc"));
}

// A value kind lost or misread through either in-memory filer.
TEST(ZaFlatFiler, EveryKindRoundTripsThroughFlatAndCopyFilers) {
  FilerRuntime rt;
  auto flat = flatFiler();
  writeAll(*flat);
  flat->seek(0, ZaDb::kSeekFromStart);
  checkAll(*flat);
  auto copy = zadbCreateCopyFiler(nullptr, 0);
  writeAll(*copy);
  copy->seek(0, ZaDb::kSeekFromStart);
  checkAll(*copy);
}

// Non-finite and signed-zero reals surviving the flat format's check.
TEST(ZaFlatFiler, InvalidRealsReadAsZero) {
  FilerRuntime rt;
  auto filer = flatFiler();
  for (double v : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -0.0,
                   std::numeric_limits<double>::denorm_min()})
    filer->wrDouble(v);
  filer->seek(0, ZaDb::kSeekFromStart);
  for (int i = 0; i < 4; ++i) {
    double v = filer->rdDouble();
    EXPECT_EQ(v, 0.0);
    // -0.0 compares equal to 0.0, so the check above cannot tell them apart; the sign bit can.
    EXPECT_FALSE(std::signbit(v));
  }
}

// Truncated or damaged input read past the end instead of failing.
TEST(ZaFlatFiler, DamagedInputFails) {
  FilerRuntime rt;
  struct Case {
    std::vector<std::uint8_t> bytes;
    ZaResult code;
  };
  // FF FF is the length -1, and 10 00 announces 16 characters where only one byte follows.
  const Case cases[] = {
      {{0xFF, 0xFF}, eDwgObjectImproperlyRead},                // negative text length
      {{0x10, 0x00, 0x61}, eDwgObjectImproperlyRead},          // text longer than the data
      {{0x01}, eEndOfFile},                                    // length cut short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    auto filer = ZaFlatFiler::createObject();
    std::vector<std::uint8_t> bytes = c.bytes;
    filer->setStreamBuf(ZaFlatMemStream::createNew(bytes.data(), bytes.size()).get());
    EXPECT_EQ(thrownCode([&] { filer->rdString(); }), c.code);
  }
  auto filer = flatFiler();
  // Two bytes are stored and four requested, so a short number fails instead of being padded.
  filer->wrInt16(3);
  filer->seek(0, ZaDb::kSeekFromStart);
  EXPECT_EQ(thrownCode([&] { filer->rdInt32(); }), eEndOfFile);
}

// Ids, the controller and text too long for the 16-bit length accepted.
TEST(ZaFlatFiler, RefusesWhatItCannotStore) {
  FilerRuntime rt;
  auto filer = flatFiler();
  EXPECT_EQ(filer->filerType(), ZaDb::kCopyFiler);
  EXPECT_EQ(thrownCode([&] { filer->wrSoftPointerId(ZaDbObjectId()); }), eNotApplicable);
  EXPECT_EQ(thrownCode([&] { filer->rdHardOwnershipId(); }), eNotApplicable);
  EXPECT_EQ(thrownCode([&] { filer->database(); }), eNotApplicable);
  EXPECT_EQ(thrownCode([&] { filer->dwgVersion(); }), eNotApplicable);
  EXPECT_EQ(thrownCode([&] { filer->addReference(ZaDbObjectId(), ZaDb::kSoftPointerRef); }), eNotApplicable);
  // 0x8000 is 32768, one more than a signed 16-bit length can hold.
  EXPECT_EQ(thrownCode([&] { filer->wrString(ZaString(L'x', 0x8000)); }), eStringTooLong);
  // The refused text must not leave even its length prefix behind.
  EXPECT_EQ(filer->tell(), 0);
}

// Ids and text beyond 8 bits lost by the copy filer; the argument mattering.
TEST(ZaFlatFiler, CopyFilerKeepsIdsAndWideText) {
  FilerRuntime rt;
  TestDatabase db;
  ZaDbObjectId id = db.add(0x42);
  for (std::uint32_t reserved : {0u, 7u}) {
    auto filer = zadbCreateCopyFiler(&db, reserved);
    EXPECT_EQ(filer->filerType(), ZaDb::kCopyFiler);
    EXPECT_EQ(filer->database(), &db);
    // Starts at zero, so the 55 below can only come from dwgVersion.
    ZaDb::MaintReleaseVer maint{};
    EXPECT_EQ(filer->dwgVersion(&maint), ZaDb::kDHL_1032);
    EXPECT_EQ(int(maint), 55);
    filer->wrHardOwnershipId(id);
    // Neither character fits in the single byte per character that the flat format uses.
    filer->wrString(L"\u0130\u4E2D");
    filer->wrSoftPointerId(ZaDbObjectId());
    filer->seek(0, ZaDb::kSeekFromStart);
    EXPECT_EQ(filer->rdHardOwnershipId(), id);
    EXPECT_EQ(filer->rdString(), ZaString(L"\u0130\u4E2D"));
    EXPECT_TRUE(filer->rdSoftPointerId().isNull());
    // All three items are consumed by now, so a further read must report the end.
    EXPECT_EQ(thrownCode([&] { filer->rdInt8(); }), eEndOfFile);
  }
}

}  // namespace zatest_ZaFlatFilerTest
