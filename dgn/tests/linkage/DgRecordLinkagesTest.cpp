// The string, element version, B-rep, byte array and double array
// linkages: the stored forms their readers take, what they write back, and
// their initial states.
#include <cstring>
#include <limits>
#include <vector>

#include "DgTestModule.h"
#include "linkage/DgLinkageTestBytes.h"
#include "dgn/elements/ZaDgElement.h"
#include "dgn/linkage/ZaDgArrayLinkages.h"
#include "dgn/linkage/ZaDgRecordLinkages.h"

namespace zatest_DgRecordLinkagesTest {
using namespace zatest_DgLinkageTestBytes;
using zatest_DgTestModule::DgModuleTest;

class DgRecordLinkages : public DgModuleTest {
 protected:
  ZaDgAttributeLinkagePtr read(std::uint16_t id, const Bytes& record) {
    return zadgGetLinkageFactory()->createObject(id, record.data(), std::uint32_t(record.size()));
  }
  /// A string linkage record of id 7 whose text bytes are `text`.
  static Bytes stringRecord(const Bytes& text) {
    Bytes b;
    // The size field stays at 16 bytes whatever the text, and the reader goes by the length passed
    // along. The text length leaves out the padding to a multiple of 8.
    put32(b, 0x56D21007u), put32(b, 7), put32(b, std::uint32_t(text.size()));
    b.insert(b.end(), text.begin(), text.end());
    while (b.size() % 8) b.push_back(0);
    return b;
  }
};

TEST_F(DgRecordLinkages, StringsReadInEachStoredFormAndWriteWide) {
  struct Case {
    Bytes text;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {{'A', 'b', 'c'}, L"Abc"},                            // plain narrow text
      {{0xFF, 0xFD, 'H', 0, 'i', 0, 0, 0}, L"Hi"},          // wide, trailing zero unit dropped
      {{0xFF, 0xFD, 0x01, 0x00, 'o', 'k'}, L"ok"},          // narrow behind the marker
      {{}, L""},
  };
  for (const Case& c : cases) {
    auto linkage = ZaDgStringLinkage::cast(read(0x56D2, stringRecord(c.text)).get());
    ASSERT_FALSE(linkage.isNull());
    EXPECT_EQ(linkage->getStringId(), 7u);
    EXPECT_STREQ(linkage->getString().c_str(), c.expected);
  }
  ZaSmartPtr<ZaDgStringLinkage> fresh = ZaDgStringLinkage::createObject(38);
  fresh->setString(L"Hi");
  // 14 + 2 * 2 bytes padded to 24, without the header word.
  const Bytes expected = {38, 0, 0, 0, 6, 0, 0, 0, 0xFF, 0xFD, 'H', 0, 'i', 0, 0, 0, 0, 0, 0, 0};
  // The 14 are header, id, length and marker, 4 + 4 + 4 + 2. The stored length is 2 + 2 * 2 = 6,
  // without the padding.
  EXPECT_EQ(payloadOf(*fresh), expected);
  EXPECT_EQ(fresh->getLinkageHeader(false).getPrimaryId(), 0x56D2);
  // A text longer than the record stops at its end.
  Bytes cut = stringRecord({'x', 'y'});
  // Offset 8 is the low byte of the text length, so 200 bytes are claimed where 4 are left: the
  // two letters and two zeros.
  cut[8] = 200;
  EXPECT_STREQ(ZaDgStringLinkage::cast(read(0x56D2, cut).get())->getString().c_str(), L"xy");
}

TEST_F(DgRecordLinkages, VersionsAndBrepValuesRoundTrip) {
  Bytes version;
  put32(version, 0x52283003u), put32(version, 0x01020304u);
  auto v = ZaDgElementVersionLinkage::cast(read(0x5228, version).get());
  ASSERT_FALSE(v.isNull());
  EXPECT_EQ(v->getVersion(), 0x01020304u);
  EXPECT_TRUE(v->getLinkageHeader(false).getModifiedFlag());
  EXPECT_EQ(v->getLinkageHeader(true).getLinkageDataSize(), 8u);
  // 6 bytes hold the header and just half of the version.
  EXPECT_ZA_ERROR(read(0x5228, Bytes(version.begin(), version.begin() + 6)), eEndOfFile);

  // A record of 8 bytes, too short for the values, raises no error and leaves the linkage in its
  // initial state. The header is the kind's own too, not the zero word that was passed in.
  auto initial = ZaDgBrepLinkage::cast(read(0x522E, Bytes(8, 0)).get());
  ASSERT_FALSE(initial.isNull());
  EXPECT_EQ(initial->getFlag1(), 4);
  EXPECT_EQ(initial->getFlag2(), 0);
  EXPECT_EQ(initial->getScale(), 0.0);
  EXPECT_EQ(initial->getLinkageHeader(false).getLinkageHeaderValue(), 0x522E1000u);
  ZaDgAttributeLinkagePtr brep = ZaDgBrepLinkage::createObject(1, 2, 0.5);
  EXPECT_EQ(brep->getLinkageHeader(true).getLinkageDataSize(), 16u);
  ZaDgElementPtr element(new ZaDgElement(), kZaRxObjAttach);
  element->addLinkage(0x522E, ZaRxObjectPtr(brep.get()), false);
  ZaArray<ZaRxObjectPtr> back;
  element->getLinkages(0x522E, back);
  auto stored = ZaDgBrepLinkage::cast(back.at(0).get());
  ASSERT_FALSE(stored.isNull());
  EXPECT_EQ(stored->getFlag1(), 1);
  EXPECT_EQ(stored->getFlag2(), 2);
  EXPECT_EQ(stored->getScale(), 0.5);
}
TEST_F(DgRecordLinkages, ByteArraysWhoseCountRunsPastTheRecordStayProxies) {
  Bytes record;
  // Behind the header come a 16-bit array id, two bytes kept as they are, a 32-bit count and then
  // the bytes themselves.
  put32(record, 0x57511005u), record.push_back(3), record.push_back(0), record.push_back(0xAB), record.push_back(0xCD);
  put32(record, 3);
  for (std::uint8_t b : {1, 2, 3, 0}) record.push_back(b);  // three bytes and padding
  auto bytes = ZaDgByteArrayLinkage::cast(read(0x5751, record).get());
  ASSERT_FALSE(bytes.isNull());
  EXPECT_EQ(bytes->getArrayId(), 3);
  ZaBinaryData data;
  bytes->getArrayData(data);
  EXPECT_EQ(Bytes(data.getPtr(), data.getPtr() + data.length()), (Bytes{1, 2, 3}));
  // The second word comes back as it was read; no padding is written.
  EXPECT_EQ(payloadOf(*bytes), (Bytes{3, 0, 0xAB, 0xCD, 3, 0, 0, 0, 1, 2, 3}));
  // Offset 8 is the low byte of the count. A record whose count runs past its end is handed out as
  // a proxy, while one that ends before the count raises eEndOfFile.
  record[8] = 9;  // nine bytes claimed, four present
  EXPECT_FALSE(ZaDgProxyLinkage::cast(read(0x5751, record).get()).isNull());
  EXPECT_ZA_ERROR(read(0x5751, Bytes(record.begin(), record.begin() + 8)), eEndOfFile);
}

TEST_F(DgRecordLinkages, DoubleArraysReadSaneValuesAndEndWithAZeroWord) {
  Bytes record;
  put32(record, 0x56D51009u), put32(record, 11), put32(record, 2);
  const double values[2] = {1.5, std::numeric_limits<double>::infinity()};
  for (double v : values) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    put32(record, std::uint32_t(bits)), put32(record, std::uint32_t(bits >> 32));
  }
  put32(record, 0);
  auto doubles = ZaDgDoubleArrayLinkage::cast(read(0x56D5, record).get());
  ASSERT_FALSE(doubles.isNull());
  EXPECT_EQ(doubles->getArrayId(), 11u);
  ASSERT_EQ(doubles->getItemCount(), 2u);
  EXPECT_EQ(doubles->getItem(0), 1.5);
  // Infinity reads as 0, and so does an index past the end, which is no error.
  EXPECT_EQ(doubles->getItem(1), 0.0);
  EXPECT_EQ(doubles->getItem(7), 0.0);
  // Header 4, id 4, count 4, two doubles 16 and the closing zero word 4 make 32.
  EXPECT_EQ(doubles->getLinkageHeader(true).getLinkageDataSize(), 32u);
  // Deleting item 0 moves the second value to index 0; deleting item 5 does nothing, since one
  // item is left. The payload is then 8 bytes of id and count, one double and the zero word.
  doubles->deleteItem(0);
  doubles->deleteItem(5);
  doubles->setItem(0, 2.0);
  EXPECT_EQ(payloadOf(*doubles).size(), 8u + 8u + 4u);
  EXPECT_EQ(doubles->getItem(0), 2.0);
  // 200 doubles need 1600 bytes and 20 are left. Unlike the byte array, this kind raises an error
  // and gives no proxy.
  record[8] = 200;  // a count far past the record
  EXPECT_ZA_ERROR(read(0x56D5, record), eEndOfFile);
}
}  // namespace zatest_DgRecordLinkagesTest
