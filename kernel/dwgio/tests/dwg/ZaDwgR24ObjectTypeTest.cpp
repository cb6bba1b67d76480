// Object type codes of the 2010 and later object records: the form each
// code takes, reading at any bit offset, and records cut short.
#include <gtest/gtest.h>

#include "database/object/ZaBinaryData.h"
#include "dwgio/dwg/ZaDwgR24ObjectType.h"
#include "dwgio/dwg/ZaDwgStream.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDwgR24ObjectTypeTest {
// The bits of `type` written after `lead` zero bits, as a string of 0/1.
std::string writtenBits(std::uint16_t type, unsigned lead = 0) {
  ZaBinaryData bytes;
  ZaStaticRxObject<ZaDwgStream> w;
  w.openW(bytes);
  for (unsigned i = 0; i < lead; ++i) w.wrBool(false);
  zaDwgR24WrDwgType(w, type);
  // The position counts bits, so the zero padding of the last byte stays out of the returned
  // string.
  const std::uint64_t bits = std::uint64_t(w.tell());
  w.close();
  std::string out;
  // Bits run from the top of each byte: with a lead of 5, the first code bit is bit 2 of byte 0.
  for (std::uint64_t i = lead; i < bits; ++i) out += (bytes[unsigned(i / 8)] >> (7 - i % 8)) & 1 ? '1' : '0';
  return out;
}

// The lead bits are ones here, so a reader that starts too early takes them for part of the code.
std::uint16_t readAt(const std::string& bitText, unsigned lead) {
  ZaBinaryData bytes;
  ZaStaticRxObject<ZaDwgStream> w;
  w.openW(bytes);
  for (unsigned i = 0; i < lead; ++i) w.wrBool(true);
  for (char c : bitText) w.wrBool(c == '1');
  w.close();
  ZaBitBinaryData bits;
  for (unsigned i = 0; i < bytes.length(); ++i) bits.append(bytes[i]);
  // Ends the stream at the last given bit; otherwise the padding of the last byte could complete a
  // code meant to be cut short.
  bits.setBitSize(lead + bitText.size());
  ZaStaticRxObject<ZaDwgStream> r;
  r.openR(&bits);
  for (unsigned i = 0; i < lead; ++i) r.rdBool();
  return zaDwgR24RdDwgType(r);
}
}  // namespace zatest_ZaDwgR24ObjectTypeTest
namespace zatest_ZaDwgR24ObjectTypeTest {

// Prefix 00 takes one byte as it is, 01 one byte plus 496 (500 gives 4, 751 gives 255), and 10 two
// bytes, low byte first (752 is 0x2F0: F0, 02).
TEST(DwgR24ObjectType, FormsOfTheCodes) {
  struct Row {
    std::uint16_t type;
    const char* bits;
  } rows[] = {
      {77, "00" "01001101"},
      {500, "01" "00000100"},
      {751, "01" "11111111"},
      {752, "10" "11110000" "00000010"},
      {300, "10" "00101100" "00000001"},
      {495, "10" "11101111" "00000001"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    EXPECT_EQ(writtenBits(row.type), row.bits);
    EXPECT_EQ(writtenBits(row.type, 5), row.bits) << "after five bits";
    for (unsigned lead : {0u, 5u}) EXPECT_EQ(readAt(row.bits, lead), row.type);
  }
  EXPECT_EQ(readAt("11" "00110100" "00010010", 3), 0x1234);
}

TEST(DwgR24ObjectType, CutShortFails) {
  // Cut inside the prefix, inside the single byte of forms 00 and 01, and one bit before the end
  // of the second byte.
  for (const char* bits : {"0", "001", "0100000", "10" "00101100" "0000000"}) {
    SCOPED_TRACE(bits);
    EXPECT_ZA_ERROR(readAt(bits, 0), eDwgObjectImproperlyRead);
  }
}

}  // namespace zatest_ZaDwgR24ObjectTypeTest
