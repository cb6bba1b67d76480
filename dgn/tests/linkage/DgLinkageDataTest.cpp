// The linkage header word, the split of a linkage area into records and its
// write-back, the element's linkage operations and the proxy linkage.
#include <vector>

#include "DgTestModule.h"
#include "linkage/DgLinkageTestBytes.h"
#include "dgn/elements/ZaDgElement.h"
#include "dgn/elements/ZaDgElementXDataPE.h"
#include "dgn/linkage/ZaDgAttributeLinkage.h"
#include "dgn/linkage/ZaDgLinkageData.h"
#include "dgn/xattributes/ZaDgXAttribute.h"

namespace zatest_DgLinkageDataTest {
using namespace zatest_DgLinkageTestBytes;
using zatest_DgTestModule::DgModuleTest;

/// One record: header word, then `payload` bytes of `fill`.
Bytes record(std::uint32_t word, std::size_t payload, std::uint8_t fill) {
  Bytes b;
  put32(b, word);
  b.insert(b.end(), payload, fill);
  return b;
}

Bytes written(const ZaDgLinkageData& data, bool clear) {
  ZaBinaryData out;
  data.writeData(out, clear);
  return Bytes(out.getPtr(), out.getPtr() + out.length());
}

// Below 256 bytes the size is rounded up to a multiple of 8 and stored as 16-bit words less one:
// 36 becomes 40, and 40 / 2 - 1 = 19. From 256 on the remote flag is set and the count is in units
// of 2 << shift bytes, rounded up: 301 takes 76 units of 4 and measures 304. 1020 is the last size
// whose count, 255, fits 8 bits at shift 1, so 1021 moves on to 128 units of 8.
TEST(DgLinkageHeader, SizeFieldsFollowTheByteCount) {
  struct Case {
    std::uint32_t size, words, shift, measured;
    bool remote;
  } cases[] = {{4, 3, 0, 8, false},      {36, 19, 0, 40, false},   {248, 123, 0, 248, false},
               {255, 127, 0, 256, false}, {256, 64, 1, 256, true},  {300, 75, 1, 300, true},
               {301, 76, 1, 304, true},   {1020, 255, 1, 1020, true}, {1021, 128, 2, 1024, true}};
  for (const Case& c : cases) {
    ZaDgAttributeLinkageHeader h(0x56D4, c.size);
    EXPECT_EQ(h.getSizeInWords(), c.words) << c.size;
    EXPECT_EQ(h.getSizeShift(), c.shift) << c.size;
    EXPECT_EQ(h.getRemoteFlag(), c.remote) << c.size;
    EXPECT_EQ(h.getLinkageDataSize(), c.measured) << c.size;
    EXPECT_EQ(h.getPrimaryId(), 0x56D4);
  }
  ZaDgAttributeLinkageHeader fresh;
  EXPECT_EQ(fresh.getLinkageHeaderValue(), 0x00001000u);
  // Sets every flag and size bit, so the 8 bytes expected below do not come from a small size
  // field set here. Setting the id to 0 takes the user-data flag away, and a header without it
  // measures 8 bytes.
  fresh.setLinkageHeaderValue(0x56D4FFFFu);
  fresh.setPrimaryId(0);
  EXPECT_FALSE(fresh.getUserDataFlag());
  EXPECT_EQ(fresh.getLinkageDataSize(), 8u);
  EXPECT_EQ(fresh.getPrimaryId(), 0);
}

TEST(DgLinkageData, SplitsAnAreaByIdAndWritesItBack) {
  ZaDgLinkageData data;
  // Neither a null area nor one shorter than a header word raises an error; both leave the
  // container empty.
  data.readData(nullptr, 8);
  EXPECT_TRUE(data.isEmpty());
  Bytes three(3, 0);
  data.readData(three.data(), 3);
  EXPECT_TRUE(data.isEmpty());
  Bytes zeros(10, 0);
  // The zero word has no user-data flag, so its record is 8 bytes long under id 0, and the 2 bytes
  // left over are too few for another header.
  data.readData(zeros.data(), 10);
  ASSERT_EQ(data.count(), 1u);
  EXPECT_EQ(data.items().begin()->first, 0);
  EXPECT_EQ(data.items().begin()->second.data.length(), 8u);

  Bytes a = record(0x56D41003, 4, 0xA1), b = record(0x00411003, 4, 0xB2), c = record(0x56D41003, 4, 0xC3);
  Bytes area = a;
  area.insert(area.end(), b.begin(), b.end());
  area.insert(area.end(), c.begin(), c.end());
  // Reading replaces what was held, so the zero record is gone. Records are kept sorted by id, and
  // those of equal id in the order they were read, which brings 0x0041 out before the two of
  // 0x56D4.
  data.readData(area.data(), std::uint32_t(area.size()));
  Bytes expected = b;
  expected.insert(expected.end(), a.begin(), a.end());
  expected.insert(expected.end(), c.begin(), c.end());
  EXPECT_EQ(written(data, false), expected);
}

TEST(DgLinkageData, RecordsPastTheEndEndTheReading) {
  Bytes area = record(0x56D41003, 4, 1);
  Bytes claimsForty = record(0x56D41013, 12, 2);  // 40 bytes claimed, 16 present
  area.insert(area.end(), claimsForty.begin(), claimsForty.end());
  ZaDgLinkageData data;
  data.readData(area.data(), std::uint32_t(area.size()));
  // The record that overruns the area is dropped without an error, and the complete one before it
  // stays.
  EXPECT_EQ(data.count(), 1u);
  // A remote record of no words takes the rest of the area.
  Bytes rest = record(0x56D45000, 20, 3);
  data.readData(rest.data(), std::uint32_t(rest.size()));
  ASSERT_EQ(data.count(), 1u);
  // 0x5000 is the remote flag 0x4000 plus the user-data flag 0x1000 with a word count of 0. The
  // length comes from the area instead: 4 header bytes and 20 of payload.
  EXPECT_EQ(data.items().begin()->second.data.length(), 24u);
  // A user-data record of no words is only its first 16-bit word.
  Bytes tiny = record(0x12341000, 0, 0);
  Bytes next = record(0x56D41003, 4, 4);
  // Cuts off the upper half of the word, where the id would be. The next record then begins at
  // byte 2, and the area has 2 + 8 = 10 bytes, which is also what is written back.
  tiny.resize(2);
  tiny.insert(tiny.end(), next.begin(), next.end());
  data.readData(tiny.data(), std::uint32_t(tiny.size()));
  EXPECT_EQ(data.count(), 2u);
  EXPECT_EQ(written(data, true).size(), tiny.size());
}

TEST(DgLinkageData, ClearingTheModifiedBitChangesTheHeldRecordToo) {
  Bytes r = record(0x56D43003, 4, 9);
  ZaDgLinkageData data;
  data.readData(r.data(), 8);
  // Byte 1 of the little-endian header holds the flags: 0x10 for user data and 0x20 for modified.
  // Clearing the modified bit therefore turns 0x30 into 0x10.
  EXPECT_EQ(written(data, false)[1], 0x30);
  Bytes cleared = written(data, true);
  EXPECT_EQ(cleared[1], 0x10);
  EXPECT_EQ(data.items().begin()->second.data[1], 0x10);
  Bytes sixteen = record(0x56D41003, 12, 0);
  // The header claims 2 * (3 + 1) = 8 bytes while 16 are passed. addItem refuses the mismatch, as
  // it does a null pointer, and leaves the held record alone.
  EXPECT_ZA_ERROR(data.addItem(sixteen.data(), 16), eInvalidInput);
  EXPECT_ZA_ERROR(data.addItem(nullptr, 8), eInvalidInput);
  EXPECT_EQ(data.count(), 1u);
}

class DgElementLinkages : public DgModuleTest {
 protected:
  ZaDgElementPtr m_element{new ZaDgElement(), kZaRxObjAttach};
};

TEST_F(DgElementLinkages, RawBytesArePaddedBehindTheirHeader) {
  const std::uint8_t bytes[] = {1, 2, 3};
  // 3 bytes and the 4-byte header make 7, padded to 8. The stored word is 0x56783003, low byte
  // first: size field 3 for four 16-bit words, then the user-data and modified flags.
  m_element->addLinkage(0x5678, bytes, 3, false);
  ASSERT_TRUE(m_element->impl()->hasLinkages(0x5678));
  const ZaBinaryData& stored = m_element->impl()->linkages().items().begin()->second.data;
  Bytes expected = {0x03, 0x30, 0x78, 0x56, 1, 2, 3, 0};
  EXPECT_EQ(Bytes(stored.getPtr(), stored.getPtr() + stored.length()), expected);
  EXPECT_TRUE(m_element->impl()->hasFlag(ZaDgElementFlags::kLinkagesModified));

  Bytes big(300, 7);
  m_element->addLinkage(0x4444, big.data(), 300, false);
  const ZaBinaryData& remote = m_element->impl()->linkages().items().find(0x4444)->second.data;
  EXPECT_EQ(remote.length(), 304u);
  EXPECT_EQ(remote[0], 76);
  // The mask keeps the remote flag 0x40 and the shift in the low bits, and leaves out the
  // user-data and modified flags. 304 bytes are 76 units of 4, so the shift is 1.
  EXPECT_EQ(remote[1] & 0x4F, 0x41);
}

// A record without an id has no user-data flag and is therefore 8 bytes long. Its data begins
// right behind the first 16-bit word, in the place the id would take, which leaves room for 6
// bytes.
TEST_F(DgElementLinkages, WithoutPrimaryIdOnlySixBytesFit) {
  const std::uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
  EXPECT_ZA_ERROR(m_element->addLinkage(0, bytes, 4, false), eInvalidInput);
  m_element->addLinkage(0, bytes, 6, false);
  const ZaBinaryData& stored = m_element->impl()->linkages().items().begin()->second.data;
  ASSERT_EQ(stored.length(), 8u);
  EXPECT_EQ(stored[2], 1);
  EXPECT_EQ(stored[7], 6);
}

TEST_F(DgElementLinkages, UnreadIdsComeBackAsProxiesInTheirOrder) {
  const std::uint8_t first[] = {0xAA}, second[] = {0xBB, 0xCC};
  m_element->addLinkage(0x1234, first, 1, false);
  m_element->addLinkage(0x1234, second, 2, false);
  ZaArray<ZaRxObjectPtr> linkages;
  m_element->getLinkages(0x1234, linkages);
  ASSERT_EQ(linkages.length(), 2u);
  ZaSmartPtr<ZaDgProxyLinkage> proxy = ZaDgProxyLinkage::cast(linkages[1]);
  ASSERT_FALSE(proxy.isNull());
  ZaBinaryData data;
  proxy->getData(data);
  ASSERT_EQ(data.length(), 4u);  // the padding comes along
  EXPECT_EQ(data[0], 0xBB);
  EXPECT_EQ(proxy->getPrimaryId(), 0x1234);
  EXPECT_EQ(proxy->getLinkageHeader(true).getLinkageDataSize(), 8u);
  // Stored back, the proxy gives the same record.
  m_element->removeLinkages(0x1234, false);
  EXPECT_FALSE(m_element->impl()->hasLinkages(0x1234));
  // The proxy still yields its byte after the element's records are gone, so it does not depend on
  // them. Its payload already includes the padding and needs no more.
  m_element->addLinkage(0x1234, linkages[0], false);
  EXPECT_EQ(m_element->impl()->linkages().count(), 1u);
  EXPECT_EQ(m_element->impl()->linkages().items().begin()->second.data[4], 0xAA);
}

TEST_F(DgElementLinkages, SettingTheLinkagesOfAnIdReplacesOnlyThoseOfIt) {
  const std::uint8_t a[] = {0xA1}, b[] = {0xB2}, other[] = {0xC3};
  m_element->addLinkage(0x1234, a, 1, false);
  m_element->addLinkage(0x1234, b, 1, false);
  m_element->addLinkage(0x2222, other, 1, false);
  ZaArray<ZaRxObjectPtr> mine;
  m_element->getLinkages(0x1234, mine);
  // The element's own answer, reversed, as the new set.
  ZaArray<ZaRxObjectPtr> reversed;
  reversed.append(mine[1]);
  reversed.append(mine[0]);
  // The objects were read from the very records being replaced, so their data has to survive that
  // replacement. The array order becomes the order of the new records.
  m_element->setLinkages(0x1234, reversed, false);
  auto range = m_element->impl()->linkages().items().equal_range(0x1234);
  Bytes firstBytes;
  for (auto it = range.first; it != range.second; ++it) firstBytes.push_back(it->second.data[4]);
  EXPECT_EQ(firstBytes, (Bytes{0xB2, 0xA1}));
  EXPECT_TRUE(m_element->impl()->hasLinkages(0x2222));
  m_element->setLinkages(0x1234, ZaArray<ZaRxObjectPtr>(), false);
  EXPECT_FALSE(m_element->impl()->hasLinkages(0x1234));
  EXPECT_EQ(m_element->impl()->linkages().count(), 1u);
  // Raw data goes in as one record of the id.
  ZaBinaryData data;
  data.append(7);
  m_element->addLinkage(0x3333, data, false);
  EXPECT_EQ(m_element->impl()->linkages().items().find(0x3333)->second.data[4], 7);
}

TEST_F(DgElementLinkages, SettingTheXAttributesOfAHandlerReplacesOnlyThoseOfIt) {
  auto proxyWith = [](std::uint8_t byte) {
    ZaSmartPtr<ZaDgProxyXAttribute> proxy = ZaDgProxyXAttribute::desc()->create();
    ZaBinaryData payload;
    payload.append(byte);
    proxy->setData(payload);
    return ZaRxObjectPtr(proxy.get());
  };
  m_element->addXAttribute(1, proxyWith(1));
  m_element->addXAttribute(2, proxyWith(2));
  ZaArray<ZaRxObjectPtr> fresh;
  fresh.append(proxyWith(3));
  fresh.append(proxyWith(4));
  m_element->setXAttributes(1, fresh);
  ZaArray<ZaRxObjectPtr> found;
  m_element->getXAttributes(1, found);
  ASSERT_EQ(found.length(), 2u);
  ZaBinaryData data;
  ZaDgProxyXAttribute::cast(found[1])->getData(data);
  EXPECT_EQ(data[0], 4);
  EXPECT_TRUE(m_element->hasXAttributes(2));
  m_element->setXAttributes(1, ZaArray<ZaRxObjectPtr>());
  EXPECT_FALSE(m_element->hasXAttributes(1));
}

/// Hands out the element it is asked about, and counts the stores.
class RecordingXDataPE : public ZaDgElementXDataPE {
 public:
  ZaRxObjectPtr getXData(const ZaDgElement* element, const ZaString&) const override {
    // Returning the element itself gives the test a pointer to compare, which shows that the
    // answer came from this extension. The const_cast is needed because the result points to a
    // non-const object.
    return ZaRxObjectPtr(const_cast<ZaDgElement*>(element));
  }
  void setXData(ZaDgElement*, const ZaRxObjectPtr&) const override { ++m_stores; }
  mutable int m_stores = 0;
};

TEST_F(DgElementLinkages, XDataGoesThroughTheExtensionOnlyWithAnXDataLinkage) {
  EXPECT_TRUE(m_element->getXDataLinkage(L"APP").isNull());
  m_element->setXDataLinkage(ZaRxObjectPtr());
  RecordingXDataPE pe;
  // The extension is registered on the class, by the address of a local object. It has to be
  // removed before `pe` goes out of scope, or the class would be left with a pointer to a dead
  // object. The checks in between are EXPECTs, which carry on after a failure, so the removal is
  // still reached.
  ZaDgElement::desc()->addX(ZaDgElementXDataPE::desc(), &pe);
  EXPECT_TRUE(m_element->getXDataLinkage(L"APP").isNull());
  const std::uint8_t bytes[] = {1};
  m_element->addLinkage(ZaDgElementXDataPE::kXDataLinkageId, bytes, 1, false);
  EXPECT_EQ(m_element->getXDataLinkage(L"APP").get(), m_element.get());
  m_element->setXDataLinkage(ZaRxObjectPtr());
  EXPECT_EQ(pe.m_stores, 1);
  ZaDgElement::desc()->delX(ZaDgElementXDataPE::desc());
  EXPECT_TRUE(m_element->getXDataLinkage(L"APP").isNull());
}

TEST_F(DgElementLinkages, ChangesNeedWriteAccess) {
  // Takes write access away from the fixture's element. Even an empty set, which would change
  // nothing here, is refused, and the failed add leaves no record behind.
  m_element->impl()->setOpenMode(ZaDg::kNotOpen);
  const std::uint8_t bytes[] = {1};
  EXPECT_ZA_ERROR(m_element->addLinkage(0x1111, bytes, 1, false), eNotOpenForWrite);
  EXPECT_ZA_ERROR(m_element->setLinkages(0x1111, ZaArray<ZaRxObjectPtr>(), false), eNotOpenForWrite);
  EXPECT_ZA_ERROR(m_element->setXAttributes(1, ZaArray<ZaRxObjectPtr>()), eNotOpenForWrite);
  EXPECT_TRUE(m_element->impl()->linkages().isEmpty());
}
}  // namespace zatest_DgLinkageDataTest

namespace zatest_DgLinkageDataTest {
ZaBinaryData bin(std::initializer_list<int> values) {
  ZaBinaryData out;
  for (int v : values) out.append(std::uint8_t(v));
  return out;
}

TEST(DgStringLinkages, WideTextsAreWrittenPaddedAndReadBack) {
  ScopedRxRuntime runtime;
  ZaDgElementImpl record;
  // The text bytes are the 2-byte marker FF FD and 3 * 2 for the letters, hence the length 8,
  // which leaves the padding out. Header, id, length and text make 20 bytes, padded to 24, and the
  // size field is 24 / 2 - 1 = 11.
  record.setStringLinkage(7, L"ABC");
  auto it = record.findStringLinkage(7);
  ASSERT_NE(it, record.linkages().items().end());
  const ZaBinaryData& bytes = it->second.data;
  Bytes expected = {0x0B, 0x10, 0xD2, 0x56, 7, 0, 0, 0, 8, 0, 0, 0, 0xFF, 0xFD, 'A', 0, 'B', 0, 'C', 0, 0, 0, 0, 0};
  EXPECT_EQ(Bytes(bytes.getPtr(), bytes.getPtr() + bytes.length()), expected);
  EXPECT_STREQ(record.getStringLinkage(7).c_str(), L"ABC");
  record.setStringLinkage(9, L"other");
  // String records share the linkage id 0x56D2 and are told apart by the string id in their first
  // payload word. Removing and adding again would put string 9 first.
  record.setStringLinkage(7, L"Longer name");
  EXPECT_EQ(record.linkages().items().begin()->second.data[4], 7);  // replaced in place
  EXPECT_STREQ(record.getStringLinkage(7).c_str(), L"Longer name");
  // An empty text removes the string, and for an id without a record it adds none, which leaves
  // just string 9. Asking for a missing string gives an empty text.
  record.setStringLinkage(7, L"");
  record.setStringLinkage(8, L"");
  EXPECT_EQ(record.linkages().count(), 1u);
  EXPECT_TRUE(record.getStringLinkage(7).isEmpty());
}

TEST(DgStringLinkages, StoredFormsAndLengthsBeyondTheBytes) {
  ScopedRxRuntime runtime;
  ZaDgElementImpl record;
  // Wide with trailing zero units; narrow; a length field past the record.
  record.addLinkageData(0x56D2, bin({1, 0, 0, 0, 8, 0, 0, 0, 0xFF, 0xFE, 'x', 0, 0, 0, 0, 0}));
  EXPECT_STREQ(record.getStringLinkage(1).c_str(), L"x");
  record.addLinkageData(0x56D2, bin({2, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 'c', 0}));
  EXPECT_STREQ(record.getStringLinkage(2).c_str(), L"abc");
  // The length claims 0x7FFFFFFF bytes while 4 are present, marker included, so the reader has to
  // stop at the end of the record.
  record.addLinkageData(0x56D2, bin({3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFD, 'q', 0}));
  EXPECT_STREQ(record.getStringLinkage(3).c_str(), L"q");
}
}  // namespace zatest_DgLinkageDataTest
