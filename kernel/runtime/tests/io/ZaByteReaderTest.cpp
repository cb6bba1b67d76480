// The bounded byte cursor: values of both byte orders, the sticky error of a
// read past the end, sub-readers and random access.
#include <gtest/gtest.h>

#include "runtime/io/ZaByteReader.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaByteReaderTest {

const std::uint8_t kBytes[] = {0x01, 0x02, 0x34, 0x12, 0x00, 0x00, 0x00, 0x00,
                               0x00, 0x00, 0xF0, 0x3F, 0xFF, 0xFE, 'a', 'b', 0x00, 'c'};

// Catches a byte order swapped, a sign lost or the wrong width read: each row
// reads one value at an offset (expected values worked out by hand from the
// bytes above, doubles from python's struct module).
TEST(ZaByteReader, ValuesOfBothByteOrders) {
  struct Row {
    const char* name;
    std::size_t at;
    std::uint64_t (*read)(ZaByteReader&);
    std::uint64_t expected;
    std::size_t width;
  };
  const Row rows[] = {
      {"u8", 0, [](ZaByteReader& r) { return std::uint64_t(r.u8()); }, 0x01, 1},
      {"i8", 12, [](ZaByteReader& r) { return std::uint64_t(std::int64_t(r.i8())); }, std::uint64_t(-1), 1},
      {"u16le", 2, [](ZaByteReader& r) { return std::uint64_t(r.u16le()); }, 0x1234, 2},
      {"u16be", 2, [](ZaByteReader& r) { return std::uint64_t(r.u16be()); }, 0x3412, 2},
      {"i16le", 12, [](ZaByteReader& r) { return std::uint64_t(std::int64_t(r.i16le())); }, std::uint64_t(-257), 2},
      {"i16be", 12, [](ZaByteReader& r) { return std::uint64_t(std::int64_t(r.i16be())); }, std::uint64_t(-2), 2},
      {"u32le", 0, [](ZaByteReader& r) { return std::uint64_t(r.u32le()); }, 0x12340201, 4},
      {"u32be", 0, [](ZaByteReader& r) { return std::uint64_t(r.u32be()); }, 0x01023412, 4},
      {"i32le", 10, [](ZaByteReader& r) { return std::uint64_t(std::int64_t(r.i32le())); }, std::uint64_t(std::int64_t(std::int32_t(0xFEFF3FF0u))), 4},
      {"u64le", 4, [](ZaByteReader& r) { return r.u64le(); }, 0x3FF0000000000000ull, 8},
      {"u64be", 4, [](ZaByteReader& r) { return r.u64be(); }, 0x000000000000F03Full, 8},
      {"f64le", 4, [](ZaByteReader& r) { return std::uint64_t(r.f64le() == 1.0); }, 1, 8},
      {"f32le", 8, [](ZaByteReader& r) { return std::uint64_t(r.f32le() == 1.875f); }, 1, 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaByteReader r(kBytes, sizeof kBytes);
    ASSERT_TRUE(r.seek(row.at));
    EXPECT_EQ(row.read(r), row.expected);
    EXPECT_EQ(r.position(), row.at + row.width);
    EXPECT_TRUE(r.ok());
  }
}

// Catches a read past the end that returns garbage, moves the position or
// is forgotten by the reads after it.
TEST(ZaByteReader, ReadPastTheEndIsStickyAndZero) {
  ZaByteReader r(kBytes, 3);
  EXPECT_EQ(r.u16le(), 0x0201);
  EXPECT_EQ(r.u16le(), 0);  // one byte left
  EXPECT_TRUE(r.failed());
  EXPECT_EQ(r.position(), 2u);
  EXPECT_EQ(r.u8(), 0);  // a byte remains, but the error sticks
  EXPECT_EQ(r.position(), 2u);
  EXPECT_TRUE(r.bytes(1).empty());
  EXPECT_TRUE(r.chars(0).empty());
  EXPECT_FALSE(r.seek(0));

  for (std::size_t n : {std::size_t(19), std::size_t(-1)}) {
    SCOPED_TRACE(n);
    ZaByteReader big(kBytes, sizeof kBytes);
    EXPECT_TRUE(big.bytes(n).empty());  // a huge count never wraps the bound
    EXPECT_FALSE(big.skip(n));
    EXPECT_EQ(big.remaining(), sizeof kBytes);
  }
  std::uint8_t out[4] = {9, 9, 9, 9};
  ZaByteReader shortOne(kBytes, 2);
  EXPECT_FALSE(shortOne.copyTo(out, 4));
  EXPECT_EQ(out[0] | out[3], 0);
  EXPECT_TRUE(ZaByteReader().u8() == 0 && ZaByteReader(nullptr, 5).remaining() == 0);
}

// Catches strings that run past the end or keep their terminator, and
// sub-readers or random reads that escape their bounds.
TEST(ZaByteReader, StringsSubReadersAndRandomAccess) {
  ZaByteReader r(kBytes, sizeof kBytes);
  r.seek(14);
  EXPECT_EQ(r.cString(), "ab");
  EXPECT_EQ(r.position(), 17u);
  EXPECT_EQ(r.cString(), "");  // "c" has no terminator
  EXPECT_TRUE(r.failed());

  ZaByteReader whole(kBytes, sizeof kBytes);
  ZaByteReader part = whole.sub(2, 2);
  EXPECT_EQ(part.u16le(), 0x1234);
  EXPECT_EQ(part.u8(), 0);
  EXPECT_TRUE(part.failed());
  EXPECT_TRUE(whole.ok());  // a sub-reader's failure stays its own
  EXPECT_TRUE(whole.sub(17, 2).failed());
  EXPECT_TRUE(whole.sub(std::size_t(-1), 2).failed());
  EXPECT_EQ(whole.from(16).size(), 2u);

  EXPECT_EQ(whole.u16beAt(12), 0xFFFE);
  EXPECT_EQ(whole.u32beAt(0), 0x01023412u);
  EXPECT_EQ(whole.position(), 0u);
  EXPECT_TRUE(whole.ok());
  EXPECT_EQ(whole.u32beAt(15), 0u);
  EXPECT_TRUE(whole.failed());  // random reads share the sticky error
  EXPECT_EQ(whole.u8At(0), 0);
}

// Catches a count checked against the wrong figure before allocating.
TEST(ZaByteReader, NeedChecksTheRemainingBytes) {
  ZaByteReader r(kBytes, sizeof kBytes);
  r.skip(10);
  EXPECT_EQ(r.remaining(), 8u);
  EXPECT_TRUE(r.need(8));
  EXPECT_EQ(r.position(), 10u);
  EXPECT_FALSE(r.need(9));
  EXPECT_TRUE(r.failed());
}

}  // namespace zatest_ZaByteReaderTest
