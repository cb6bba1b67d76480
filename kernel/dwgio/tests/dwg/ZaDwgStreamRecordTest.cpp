// The DWG bit stream: handles, texts, thickness and extrusion by version,
// ids, positioning, end bits, truncated records and random input.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "runtime/testsupport/RxTestRuntime.h"
#include "dwgio/dwg/ZaDwgStream.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaDwgStreamRecordTest {

using zatest::Bytes;
using zatest::bytesOf;

/// A stream that reports another file version.
class VersionStream : public ZaDwgStream {
 public:
  explicit VersionStream(ZaDb::DwgVersion version) : m_version(version) {}
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* = nullptr) const override { return m_version; }

 private:
  ZaDb::DwgVersion m_version;
};

ZaBinaryData dataOf(const Bytes& bytes) {
  ZaBinaryData data;
  for (std::uint8_t b : bytes) data.append(b);
  return data;
}

template <class W>
Bytes written(ZaDwgStream& s, W write, std::uint64_t* bits = nullptr) {
  ZaBinaryData data;
  s.openW(data);
  write(s);
  if (bits) *bits = s.length();
  s.close();
  return bytesOf(data);
}

/// A record using every coding, for the truncation and random-input runs.
void writeRecord(ZaDwgStream& w) {
  w.wrBool(true);
  w.wrInt16(0x1234);
  w.wrInt32(-5);
  w.wrInt64(std::int64_t(1) << 40);
  w.wrDouble(2.5);
  w.wrDoubleWithDefault(3.0, 1.0);
  w.wrPoint2d(ZaGePoint2d(1, 2));
  w.wrPoint3d(ZaGePoint3d(3, 4, 5));
  w.wrThickness(0.25);
  w.wrExtrusion(ZaGeVector3d(0, 1, 0));
  w.wrHandleParts(5, 0xABCDEF);
  w.wrString(ZaString(L"Layer0"));
  w.wrBytes("xyz", 3);
  w.wrPoint3PairWDef(ZaGePoint3d(1, 2, 3), ZaGePoint3d(1, 2, 4));
}

void readRecord(ZaDwgStream& r) {
  EXPECT_TRUE(r.rdBool());
  EXPECT_EQ(r.rdInt16(), 0x1234);
  EXPECT_EQ(r.rdInt32(), -5);
  EXPECT_EQ(r.rdInt64(), std::int64_t(1) << 40);
  EXPECT_EQ(r.rdDouble(), 2.5);
  EXPECT_EQ(r.rdDoubleWithDefault(1.0), 3.0);
  EXPECT_EQ(r.rdPoint2d(), ZaGePoint2d(1, 2));
  EXPECT_EQ(r.rdPoint3d(), ZaGePoint3d(3, 4, 5));
  EXPECT_EQ(r.rdThickness(), 0.25);
  EXPECT_EQ(r.rdExtrusion(), ZaGeVector3d(0, 1, 0));
  std::uint64_t handle = 0;
  EXPECT_EQ(r.rdHandleParts(handle), 0x53);
  EXPECT_EQ(handle, 0xABCDEFu);
  EXPECT_STREQ(r.rdString().c_str(), L"Layer0");
  char xyz[3];
  r.rdBytes(xyz, 3);
  EXPECT_EQ(std::memcmp(xyz, "xyz", 3), 0);
  ZaGePoint3d p, q;
  r.rdPoint3PairWDef(p, q);
  EXPECT_EQ(q, ZaGePoint3d(1, 2, 4));
}

/// Every read of the record in turn, without checking values: random input
/// must only ever end in the truncation error.
void readAnything(ZaDwgStream& r) {
  r.rdBool();
  r.rdInt16();
  r.rdInt32();
  r.rdInt64();
  r.rdDouble();
  r.rdDoubleWithDefault(1.0);
  r.rdPoint2d();
  r.rdPoint3d();
  r.rdThickness();
  r.rdExtrusion();
  r.rdDbHandle();
  r.rdString();
  char buf[3];
  r.rdBytes(buf, 3);
  ZaGePoint3d p, q;
  r.rdPoint3PairWDef(p, q);
  ZaBitBinaryData rest;
  r.rdEndBits(rest);
}

struct RecordTest : ::testing::Test {
  ScopedRxRuntime runtime;
  ZaStaticRxObject<ZaDwgStream> s;
};

// Catches handle bytes in the wrong order or count, and an oversized count
// read as data.
TEST_F(RecordTest, Handles) {
  EXPECT_EQ(written(s, [](ZaDwgStream& w) { w.wrHandleParts(5, 0); }), Bytes{0x50});
  EXPECT_EQ(written(s, [](ZaDwgStream& w) { w.wrHandleParts(3, 0x1234); }), (Bytes{0x32, 0x12, 0x34}));
  EXPECT_EQ(written(s, [](ZaDwgStream& w) { w.wrDbHandle(ZaDbHandle(0x1234)); }), (Bytes{0x02, 0x12, 0x34}));
  ZaBinaryData data = dataOf({0x32, 0x12, 0x34});
  s.openR(&data);
  EXPECT_EQ(std::uint64_t(s.rdDbHandle()), 0x1234u);
  ZaBinaryData bad = dataOf({0x09, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  s.openR(&bad);
  EXPECT_EQ(thrownCode([&] { s.rdDbHandle(); }), eDwgObjectImproperlyRead);
}

// Catches a text count read as signed, the trailing zero kept, and the
// R2007 form coded as bytes.
TEST_F(RecordTest, Texts) {
  std::uint64_t bits = 0;
  EXPECT_EQ(written(s, [](ZaDwgStream& w) { w.wrString(ZaString(L"AB")); }, &bits), (Bytes{0x40, 0x90, 0x50, 0x80}));
  EXPECT_EQ(bits, 26u);
  Bytes withZero = written(s, [](ZaDwgStream& w) { w.wrInt16(3); w.wrBytes("AB\0", 3); w.wrInt16(0); });
  ZaBinaryData data = dataOf(withZero);
  s.openR(&data);
  EXPECT_STREQ(s.rdString().c_str(), L"AB");
  EXPECT_TRUE(s.rdString().isEmpty());

  ZaStaticRxObject<ZaDwgR21Stream> wide;
  EXPECT_EQ(written(wide, [](ZaDwgStream& w) { w.wrString(ZaString(L"AB")); }, &bits),
            (Bytes{0x40, 0x90, 0x40, 0x10, 0x80, 0x00}));
  EXPECT_EQ(bits, 42u);
  Bytes text = written(wide, [](ZaDwgStream& w) { w.wrString(ZaString(L"\x263A z")); });
  ZaBinaryData wideData = dataOf(text);
  wide.openR(&wideData);
  EXPECT_STREQ(wide.rdString().c_str(), L"\x263A z");

  ZaString tooLong(L'a', 0x10000);
  EXPECT_EQ(thrownCode([&] { written(s, [&](ZaDwgStream& w) { w.wrString(tooLong); }); }), eStringTooLong);
}

// Catches the one-bit forms used before R2000 or missing from it, and the
// R13 extrusion z not snapped to +-1.
TEST_F(RecordTest, ThicknessAndExtrusionByVersion) {
  ZaStaticRxObject<VersionStream> r14(ZaDb::kDHL_1014), r2000(ZaDb::kDHL_1015);
  std::uint64_t bits = 0;
  EXPECT_EQ(written(r2000, [](ZaDwgStream& w) { w.wrThickness(1e-11); }, &bits), Bytes{0x80});
  EXPECT_EQ(bits, 1u);
  EXPECT_EQ(written(r14, [](ZaDwgStream& w) { w.wrThickness(0.0); }, &bits), Bytes{0x80});
  EXPECT_EQ(bits, 2u);
  Bytes two = written(r2000, [](ZaDwgStream& w) { w.wrThickness(2.0); }, &bits);
  EXPECT_EQ(two, (Bytes{0, 0, 0, 0, 0, 0, 0, 0x08, 0x00}));
  EXPECT_EQ(bits, 67u);
  EXPECT_EQ(written(r2000, [](ZaDwgStream& w) { w.wrExtrusion(ZaGeVector3d(0, 0, 1)); }, &bits), Bytes{0x80});
  EXPECT_EQ(bits, 1u);
  Bytes down = written(r2000, [](ZaDwgStream& w) { w.wrExtrusion(ZaGeVector3d(0, 0, -3)); }, &bits);
  EXPECT_EQ(down, (Bytes{0x50, 0, 0, 0, 0, 0, 0x01, 0xE1, 0x7E}));
  EXPECT_EQ(bits, 71u);
  const double zs[][2] = {{0.5, 1.0}, {-3.0, -1.0}};
  for (const auto& z : zs) {
    SCOPED_TRACE(tableRow(zs, z));
    Bytes raw = written(r14, [&](ZaDwgStream& w) { w.wrVector3d(ZaGeVector3d(0, 0, z[0])); });
    ZaBinaryData data = dataOf(raw);
    r14.openR(&data);
    EXPECT_EQ(r14.rdExtrusion().z, z[1]);
  }
}

// Catches ids that do not come back to the same stub or lose their kind.
TEST_F(RecordTest, InProcessIds) {
  auto* stub = reinterpret_cast<ZaDbStub*>(std::uintptr_t(0x1000));  // never dereferenced
  ZaDbObjectId id(stub);
  Bytes bytes = written(s, [&](ZaDwgStream& w) { w.wrHardOwnershipId(id); w.wrSoftPointerId(ZaDbObjectId()); });
  EXPECT_EQ(bytes.size(), 17u);
  EXPECT_EQ(bytes[0], 0xC0);  // kind 3, then the low address byte 0x00
  ZaBinaryData data = dataOf(bytes);
  s.openR(&data);
  ZaDb::ReferenceType kind = ZaDb::kSoftPointerRef;
  EXPECT_EQ(static_cast<ZaDbStub*>(s.rdObjectId(&kind)), stub);
  EXPECT_EQ(kind, ZaDb::kHardOwnershipRef);
  EXPECT_EQ(static_cast<ZaDbStub*>(s.rdSoftPointerId()), nullptr);
}

/// The bit stream filed as a file's, with no drawing to resolve handles in.
class FileKindStream : public ZaDwgStream {
 public:
  ZaDb::FilerType filerType() const override { return ZaDb::kFileFiler; }
};

// Catches outside bits taken as an address: a stream filed as a file's reads
// the bits of an id in step with what follows but answers the null id, so
// nothing that applies the id (an entity's layer) dereferences them.
TEST_F(RecordTest, FileStreamIdsAreNeverAddresses) {
  auto* stub = reinterpret_cast<ZaDbStub*>(std::uintptr_t(0x1000));  // never dereferenced
  Bytes bytes = written(s, [&](ZaDwgStream& w) {
    w.wrHardPointerId(ZaDbObjectId(stub));
    w.wrInt16(0x1234);
  });
  ZaBinaryData data = dataOf(bytes);
  ZaStaticRxObject<FileKindStream> file;
  file.openR(&data);
  ZaDb::ReferenceType kind = ZaDb::kSoftPointerRef;
  EXPECT_TRUE(file.rdObjectId(&kind).isNull());
  EXPECT_EQ(kind, ZaDb::kHardPointerRef);
  EXPECT_EQ(file.rdInt16(), 0x1234);
  file.openR(&data);
  EXPECT_TRUE(file.rdHardPointerId().isNull());
}

// Catches seeks past the end accepted, close trimming by the bit length, and
// end bits stored in the wrong positions.
TEST_F(RecordTest, SeekCloseAndEndBits) {
  ZaBinaryData data;
  s.openW(data);
  for (int i = 0; i < 100; ++i) s.wrBool(true);
  s.seek(0, ZaDb::kSeekFromEnd);
  EXPECT_EQ(s.tell(), 100);
  EXPECT_EQ(thrownCode([&] { s.seek(1, ZaDb::kSeekFromCurrent); }), eOutOfRange);
  EXPECT_EQ(thrownCode([&] { s.seek(-1, ZaDb::kSeekFromStart); }), eOutOfRange);
  EXPECT_EQ(s.tell(), 100);
  s.seek(10, ZaDb::kSeekFromStart);
  s.close();
  EXPECT_EQ(data.length(), 2u);

  ZaBinaryData src = dataOf({0xFF, 0x5A, 0xB7});
  s.openR(&src);
  s.seek(11, ZaDb::kSeekFromStart);
  ZaBitBinaryData bits;
  EXPECT_EQ(zaDwgReadEndBits(&s, bits), 13u);
  // Bits 11..23 of FF 5A B7: 1101 0101 1011 1 -> D5 B8.
  EXPECT_EQ(bytesOf(bits), (Bytes{0xD5, 0xB8}));
  EXPECT_TRUE(s.isEof());
  EXPECT_EQ(written(s, [&](ZaDwgStream& w) { zaDwgWriteEndBits(&w, bits); }), (Bytes{0xD5, 0xB8}));
}

// Catches a bit size beyond the bytes being trusted by a read.
TEST_F(RecordTest, BitSizeBeyondBytesIsCut) {
  ZaBitBinaryData bits;
  bits.append(0xFF);
  bits.setBitSize(1000);
  s.openR(&bits);
  EXPECT_EQ(s.length(), 8u);
  EXPECT_EQ(thrownCode([&] { s.rdRawUInt16(); }), eDwgObjectImproperlyRead);
}

// Catches a read past the end of a truncated record, or a failed read that
// moves the position; run under the address sanitizer.
TEST_F(RecordTest, TruncatedRecordAtEveryLength) {
  std::uint64_t total = 0;
  Bytes full = written(s, writeRecord, &total);
  ZaBitBinaryData whole;
  static_cast<ZaBinaryData&>(whole) = dataOf(full);
  whole.setBitSize(total);
  s.openR(&whole);
  readRecord(s);
  EXPECT_EQ(std::uint64_t(s.tell()), total);
  for (std::uint64_t bits = 0; bits < total; ++bits) {
    ZaBitBinaryData cut;
    static_cast<ZaBinaryData&>(cut) = dataOf(Bytes(full.begin(), full.begin() + std::ptrdiff_t((bits + 7) / 8)));
    cut.setBitSize(bits);
    s.openR(&cut);
    std::int64_t before = -1;
    ZaResult code = thrownCode([&] {
      for (;;) {
        before = s.tell();
        readAnything(s);
      }
    });
    ASSERT_EQ(code, eDwgObjectImproperlyRead) << bits;
    EXPECT_LE(std::uint64_t(s.tell()), bits);
    EXPECT_GE(s.tell(), before);
  }
}

// Catches any crash, overread or other error on random input.
TEST_F(RecordTest, RandomBytes) {
  std::mt19937 rng(20261217);
  ZaStaticRxObject<ZaDwgR21Stream> wide;
  for (int round = 0; round < 2000; ++round) {
    Bytes bytes(rng() % 64);
    for (auto& b : bytes) b = std::uint8_t(rng());
    ZaBinaryData data = dataOf(bytes);
    for (ZaDwgStream* stream : {static_cast<ZaDwgStream*>(&s), static_cast<ZaDwgStream*>(&wide)}) {
      stream->openR(&data);
      ZaResult code = thrownCode([&] {
        for (;;) {
          readAnything(*stream);
          stream->rdString();
        }
      });
      ASSERT_EQ(code, eDwgObjectImproperlyRead);
    }
  }
}

}  // namespace zatest_ZaDwgStreamRecordTest
