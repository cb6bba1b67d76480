// The DWG bit stream: exact bit patterns of every coding, round trips,
// truncated input and random bytes.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "runtime/testsupport/RxTestRuntime.h"
#include "dwgio/dwg/ZaDwgStream.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaDwgStreamTest {

using zatest::Bytes;
using zatest::bytesOf;
using Writer = std::function<void(ZaDwgStream&)>;
using Reader = std::function<void(ZaDwgStream&)>;

ZaBinaryData dataOf(const Bytes& bytes) {
  ZaBinaryData data;
  for (std::uint8_t b : bytes) data.append(b);
  return data;
}

/// The bytes `write` leaves after close, with the bit length it reached.
Bytes written(ZaDwgStream& s, const Writer& write, std::uint64_t* bits = nullptr) {
  ZaBinaryData data;
  s.openW(data);
  write(s);
  if (bits) *bits = s.length();
  s.close();
  return bytesOf(data);
}

/// One coding: what is written, the bytes and bit count it gives, and a read
/// that must get the value back and end exactly at the bit count.
struct Case {
  const char* name;
  Writer write;
  Bytes bytes;
  std::uint64_t bits;
  Reader read;
};

void runCases(ZaDwgStream& s, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::uint64_t bits = 0;
    EXPECT_EQ(written(s, c.write, &bits), c.bytes);
    EXPECT_EQ(bits, c.bits);
    ZaBitBinaryData data;
    static_cast<ZaBinaryData&>(data) = dataOf(c.bytes);
    data.setBitSize(c.bits);
    s.openR(&data);
    c.read(s);
    EXPECT_EQ(std::uint64_t(s.tell()), c.bits);
  }
}

std::uint64_t bitsOf(double v) { return std::bit_cast<std::uint64_t>(v); }

struct StreamTest : ::testing::Test {
  ScopedRxRuntime runtime;
  ZaStaticRxObject<ZaDwgStream> s;
};

// Catches wrong prefix codes or byte order of the bit-coded numbers.
TEST_F(StreamTest, BitCodedNumbers) {
  runCases(s, {
      {"bits 101", [](ZaDwgStream& w) { w.wrBool(true); w.wrBool(false); w.wrBool(true); }, {0xA0}, 3,
       [](ZaDwgStream& r) { EXPECT_TRUE(r.rdBool()); EXPECT_FALSE(r.rdBool()); EXPECT_TRUE(r.rdBool()); }},
      {"short 0", [](ZaDwgStream& w) { w.wrInt16(0); }, {0x80}, 2, [](ZaDwgStream& r) { EXPECT_EQ(r.rdInt16(), 0); }},
      {"short 256", [](ZaDwgStream& w) { w.wrInt16(256); }, {0xC0}, 2, [](ZaDwgStream& r) { EXPECT_EQ(r.rdInt16(), 256); }},
      {"short 5", [](ZaDwgStream& w) { w.wrInt16(5); }, {0x41, 0x40}, 10, [](ZaDwgStream& r) { EXPECT_EQ(r.rdInt16(), 5); }},
      {"short -1", [](ZaDwgStream& w) { w.wrInt16(-1); }, {0x3F, 0xFF, 0xC0}, 18,
       [](ZaDwgStream& r) { EXPECT_EQ(r.rdInt16(), -1); }},
      {"short 0x1234", [](ZaDwgStream& w) { w.wrInt16(0x1234); }, {0x0D, 0x04, 0x80}, 18,
       [](ZaDwgStream& r) { EXPECT_EQ(r.rdInt16(), 0x1234); }},
      {"long 0", [](ZaDwgStream& w) { w.wrInt32(0); }, {0x80}, 2, [](ZaDwgStream& r) { EXPECT_EQ(r.rdInt32(), 0); }},
      {"long 255", [](ZaDwgStream& w) { w.wrInt32(255); }, {0x7F, 0xC0}, 10,
       [](ZaDwgStream& r) { EXPECT_EQ(r.rdInt32(), 255); }},
      {"long 256", [](ZaDwgStream& w) { w.wrInt32(256); }, {0x00, 0x00, 0x40, 0x00, 0x00}, 34,
       [](ZaDwgStream& r) { EXPECT_EQ(r.rdInt32(), 256); }},
      {"long -5", [](ZaDwgStream& w) { w.wrInt32(-5); }, {0x3E, 0xFF, 0xFF, 0xFF, 0xC0}, 34,
       [](ZaDwgStream& r) { EXPECT_EQ(r.rdInt32(), -5); }},
      {"int64 0", [](ZaDwgStream& w) { w.wrInt64(0); }, {0x00}, 3, [](ZaDwgStream& r) { EXPECT_EQ(r.rdInt64(), 0); }},
      {"int64 0x1234", [](ZaDwgStream& w) { w.wrInt64(0x1234); }, {0x46, 0x82, 0x40}, 19,
       [](ZaDwgStream& r) { EXPECT_EQ(r.rdInt64(), 0x1234); }},
      {"int64 2^48", [](ZaDwgStream& w) { w.wrInt64(std::int64_t(1) << 48); },
       {0xE0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00}, 67,
       [](ZaDwgStream& r) { EXPECT_EQ(r.rdInt64(), std::int64_t(1) << 48); }},
      {"int64 -1", [](ZaDwgStream& w) { w.wrInt64(-1); }, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xE0}, 67,
       [](ZaDwgStream& r) { EXPECT_EQ(r.rdInt64(), -1); }},
  });
}

// Catches unaligned raw values assembled from the wrong halves of bytes.
TEST_F(StreamTest, RawValuesUnaligned) {
  runCases(s, {
      {"raw short after 1 bit", [](ZaDwgStream& w) { w.wrBool(true); w.wrRawUInt16(0xABCD); }, {0xE6, 0xD5, 0x80}, 17,
       [](ZaDwgStream& r) { EXPECT_TRUE(r.rdBool()); EXPECT_EQ(r.rdRawUInt16(), 0xABCD); }},
      {"raw long after 3 bits",
       [](ZaDwgStream& w) { w.wrBool(true); w.wrBool(false); w.wrBool(true); w.wrRawUInt32(0x12345678); },
       {0xAF, 0x0A, 0xC6, 0x82, 0x40}, 35,
       [](ZaDwgStream& r) { r.seek(3, ZaDb::kSeekFromStart); EXPECT_EQ(r.rdRawUInt32(), 0x12345678u); }},
      {"raw double 1.5", [](ZaDwgStream& w) { w.wrRawDouble(1.5); }, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}, 64,
       [](ZaDwgStream& r) { EXPECT_EQ(r.rdRawDouble(), 1.5); }},
      {"bytes after 4 bits", [](ZaDwgStream& w) { w.wrRawUInt16(0); w.seek(4, ZaDb::kSeekFromStart); w.wrBytes("\xAB\xCD", 2); },
       {0x0A, 0xBC, 0xD0}, 20,
       [](ZaDwgStream& r) { r.seek(4, ZaDb::kSeekFromStart); std::uint8_t b[2]; r.rdBytes(b, 2); EXPECT_EQ(b[0], 0xAB); EXPECT_EQ(b[1], 0xCD); }},
  });
}

// Catches wrong double codes, -0.0 not taken as zero and the default patches
// put into the wrong bytes.
TEST_F(StreamTest, DoublesAndDefaults) {
  const double a = std::bit_cast<double>(0x3FF0000000400000ull);
  const double b = std::bit_cast<double>(0x3FF0000100000000ull);
  runCases(s, {
      {"-0.0", [](ZaDwgStream& w) { w.wrDouble(-0.0); }, {0x80}, 2,
       [](ZaDwgStream& r) { EXPECT_EQ(bitsOf(r.rdDouble()), 0u); }},
      {"1.0", [](ZaDwgStream& w) { w.wrDouble(1.0); }, {0x40}, 2, [](ZaDwgStream& r) { EXPECT_EQ(r.rdDouble(), 1.0); }},
      {"2.0", [](ZaDwgStream& w) { w.wrDouble(2.0); }, {0, 0, 0, 0, 0, 0, 0, 0x10, 0}, 66,
       [](ZaDwgStream& r) { EXPECT_EQ(r.rdDouble(), 2.0); }},
      {"default kept", [](ZaDwgStream& w) { w.wrDoubleWithDefault(1.0, 1.0); }, {0x00}, 2,
       [](ZaDwgStream& r) { EXPECT_EQ(r.rdDoubleWithDefault(1.0), 1.0); }},
      {"low 32 bits", [a](ZaDwgStream& w) { w.wrDoubleWithDefault(a, 1.0); }, {0x40, 0x00, 0x10, 0x00, 0x00}, 34,
       [a](ZaDwgStream& r) { EXPECT_EQ(r.rdDoubleWithDefault(1.0), a); }},
      {"48 bits", [b](ZaDwgStream& w) { w.wrDoubleWithDefault(b, 1.0); }, {0x80, 0x40, 0, 0, 0, 0, 0}, 50,
       [b](ZaDwgStream& r) { EXPECT_EQ(r.rdDoubleWithDefault(1.0), b); }},
      {"full", [](ZaDwgStream& w) { w.wrDoubleWithDefault(1.5, 1.0); }, {0xC0, 0, 0, 0, 0, 0, 0x3E, 0x0F, 0xC0}, 66,
       [](ZaDwgStream& r) { EXPECT_EQ(r.rdDoubleWithDefault(1.0), 1.5); }},
      {"pair flat z",
       [](ZaDwgStream& w) { w.wrPoint3PairWDef(ZaGePoint3d(1, 2, 0), ZaGePoint3d(1, std::bit_cast<double>(0x4000000000400000ull), 0)); },
       {0x80, 0, 0, 0, 0, 0, 0x78, 0x1F, 0x80, 0, 0, 0, 0, 0, 0, 0x08, 0x08, 0x00, 0x02, 0x00, 0x00}, 165,
       [](ZaDwgStream& r) {
         ZaGePoint3d p, q;
         r.rdPoint3PairWDef(p, q);
         EXPECT_EQ(p, ZaGePoint3d(1, 2, 0));
         EXPECT_EQ(bitsOf(q.y), 0x4000000000400000ull);
       }},
      {"vector (1, 0, 2)", [](ZaDwgStream& w) { w.wrVector3d(ZaGeVector3d(1, 0, 2)); },
       {0x60, 0, 0, 0, 0, 0, 0, 0x01, 0x00}, 70,
       [](ZaDwgStream& r) { EXPECT_EQ(r.rdVector3d(), ZaGeVector3d(1, 0, 2)); }},
  });
}

// Catches invalid stored doubles passed through, and points not clamped
// (or scales clamped).
TEST_F(StreamTest, InvalidDoublesAndClamping) {
  const std::uint64_t patterns[] = {0x0000000000000001ull, 0x7FF0000000000000ull, 0x7FF8000000000000ull};
  for (std::uint64_t p : patterns) {
    SCOPED_TRACE(tableRow(patterns, p));
    Bytes bytes = written(s, [p](ZaDwgStream& w) { w.wrBool(false); w.wrBool(false); w.wrRawUInt32(std::uint32_t(p)); w.wrRawUInt32(std::uint32_t(p >> 32)); });
    ZaBinaryData data = dataOf(bytes);
    s.openR(&data);
    EXPECT_EQ(s.rdDouble(), 0.0);
    s.seek(0, ZaDb::kSeekFromStart);
    EXPECT_EQ(bitsOf(s.rdDoubleNoCheck()), p);
  }
  Bytes big = written(s, [](ZaDwgStream& w) { for (int i = 0; i < 6; ++i) w.wrDouble(-1e200); });
  ZaBinaryData data = dataOf(big);
  s.openR(&data);
  EXPECT_EQ(s.rdPoint3d(), ZaGePoint3d(-1e100, -1e100, -1e100));
  ZaGeScale3d scale = s.rdScale3d();
  EXPECT_EQ(scale.sx, -1e200);
}

}  // namespace zatest_ZaDwgStreamTest
