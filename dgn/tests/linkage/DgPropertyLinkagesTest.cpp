// The thickness, material and infinite-line linkages: their stored forms,
// their readers through the linkage factory and the element round trip.
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "DgTestModule.h"
#include "linkage/DgLinkageTestBytes.h"
#include "dgn/elements/ZaDgElement.h"
#include "dgn/linkage/ZaDgPropertyLinkages.h"

namespace zatest_DgPropertyLinkagesTest {
using namespace zatest_DgLinkageTestBytes;
using zatest_DgTestModule::DgModuleTest;

class DgPropertyLinkages : public DgModuleTest {
 protected:
  // The record is passed whole, header word included. Its length is given separately, and several
  // tests use headers whose size field disagrees with it.
  ZaDgAttributeLinkagePtr read(std::uint16_t id, const Bytes& record) {
    return zadgGetLinkageFactory()->createObject(id, record.data(), std::uint32_t(record.size()));
  }
  /// Stores `linkage` on an element and reads it back through the factory.
  ZaDgAttributeLinkagePtr roundTrip(const ZaDgAttributeLinkage& linkage, std::uint32_t& recordSize) {
    ZaDgElementPtr element(new ZaDgElement(), kZaRxObjAttach);
    element->addLinkage(linkage.getPrimaryId(), ZaRxObjectPtr(const_cast<ZaDgAttributeLinkage*>(&linkage)), false);
    recordSize = element->impl()->linkages().items().begin()->second.data.length();
    ZaArray<ZaRxObjectPtr> linkages;
    element->getLinkages(linkage.getPrimaryId(), linkages);
    return ZaDgAttributeLinkagePtr(linkages.at(0).get());
  }
};

TEST_F(DgPropertyLinkages, ThicknessStoresAShortOrAVectorForm) {
  struct Case {
    bool withDirection;
    Bytes payload;
    std::uint32_t recordSize;
    ZaGeVector3d direction;
    std::uint32_t type;
  };
  Bytes vectorForm, shortForm;
  // The vector form is the type 2 and the direction scaled by the thickness: 4 + 24 bytes and the
  // header make 32. The short form is the type 0 and the bare thickness, 16 bytes in all.
  put32(vectorForm, 2), putDouble(vectorForm, 0.0), putDouble(vectorForm, 0.0), putDouble(vectorForm, 2.5);
  put32(shortForm, 0), putDouble(shortForm, 2.5);
  const Case cases[] = {{true, vectorForm, 32, {0, 0, 1}, 2}, {false, shortForm, 16, {0, 0, 0}, 0}};
  for (const Case& c : cases) {
    ZaSmartPtr<ZaDgThicknessLinkage> linkage = ZaDgThicknessLinkage::createObject();
    ASSERT_FALSE(linkage.isNull());
    linkage->setThickness(2.5);
    // The direction is brought to unit length, so its length of 4 does not reach the thickness:
    // (0, 0, 1) * 2.5 gives the z of 2.5 above.
    if (c.withDirection) linkage->setThicknessDirection({0, 0, 4});
    EXPECT_EQ(payloadOf(*linkage), c.payload);
    EXPECT_EQ(linkage->getLinkageHeader(true).getLinkageDataSize(), c.recordSize);
    std::uint32_t size = 0;
    auto back = ZaDgThicknessLinkage::cast(roundTrip(*linkage, size).get());
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(size, c.recordSize);
    EXPECT_DOUBLE_EQ(back->getThickness(), 2.5);
    EXPECT_TRUE(back->getThicknessDirection().isEqualTo(c.direction));
    EXPECT_EQ(static_cast<ZaDgThicknessLinkageImpl*>(back.get())->getThicknessType(), c.type);
  }
}

TEST_F(DgPropertyLinkages, ThicknessReadingKeepsTheStoredTypeAndDropsBadNumbers) {
  Bytes zero;
  // A zero vector gives no direction, so thickness and direction both read as zero, while the type
  // 5 is kept as it stands.
  put32(zero, 0x56D43007u), put32(zero, 5);
  for (int i = 0; i < 3; ++i) putDouble(zero, 0.0);
  auto linkage = ZaDgThicknessLinkage::cast(read(0x56D4, zero).get());
  ASSERT_FALSE(linkage.isNull());
  EXPECT_EQ(linkage->getThickness(), 0.0);
  EXPECT_TRUE(linkage->getThicknessDirection().isZeroLength());
  EXPECT_EQ(static_cast<ZaDgThicknessLinkageImpl*>(linkage.get())->getThicknessType(), 5u);
  // The modified flag comes along, the id stays the kind's own.
  EXPECT_TRUE(linkage->getLinkageHeader(false).getModifiedFlag());
  EXPECT_EQ(linkage->getLinkageHeader(false).getPrimaryId(), 0x56D4);

  Bytes nan;
  // The type is 0 and the size field claims 2 * 8 = 16 bytes, but 32 are passed and the vector
  // form is read, so the length passed decides the form. The NaN reads as 0, which leaves (0, 0,
  // -3): thickness 3 along (0, 0, -1).
  put32(nan, 0x56D41007u), put32(nan, 0);
  putDouble(nan, std::numeric_limits<double>::quiet_NaN()), putDouble(nan, 0.0), putDouble(nan, -3.0);
  linkage = ZaDgThicknessLinkage::cast(read(0x56D4, nan).get());
  EXPECT_DOUBLE_EQ(linkage->getThickness(), 3.0);
  EXPECT_TRUE(linkage->getThicknessDirection().isEqualTo({0, 0, -1}));

  // 20 bytes is the short form; 8 bytes ends inside the thickness.
  Bytes twenty;
  put32(twenty, 0x56D41008u), put32(twenty, 0), putDouble(twenty, 1.5), put32(twenty, 0);
  EXPECT_DOUBLE_EQ(ZaDgThicknessLinkage::cast(read(0x56D4, twenty).get())->getThickness(), 1.5);
  Bytes eight(twenty.begin(), twenty.begin() + 8);
  EXPECT_ZA_ERROR(read(0x56D4, eight), eEndOfFile);
}

TEST_F(DgPropertyLinkages, MaterialNamesAreCutAndWrittenAsNarrowText) {
  ZaSmartPtr<ZaDgMaterialLinkage> linkage = ZaDgMaterialLinkage::createObject();
  linkage->setMaterialName(L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
  // The name field has 30 bytes; cutting the 36 characters to 29 leaves room for a closing zero.
  EXPECT_EQ(linkage->getMaterialName().getLength(), 29);
  linkage->setMaterialName(L"Steel");
  linkage->setPaletteIndex(7);
  Bytes expected;
  // The payload is a 16-bit name length, 30 name bytes filled up with zeros, two 16-bit values of
  // which the second is the palette index, and two 32-bit words that a new linkage sets by itself.
  // That is 44 bytes, 48 with the header.
  put16(expected, 5);
  for (char ch : std::string("Steel")) expected.push_back(std::uint8_t(ch));
  expected.insert(expected.end(), 25, 0);
  put16(expected, 0), put16(expected, 7), put32(expected, 0x4F5A1017u), put32(expected, 0x0020EBA0u);
  EXPECT_EQ(payloadOf(*linkage), expected);
  std::uint32_t size = 0;
  auto back = ZaDgMaterialLinkage::cast(roundTrip(*linkage, size).get());
  ASSERT_FALSE(back.isNull());
  EXPECT_EQ(size, 48u);
  EXPECT_EQ(back->getMaterialName(), L"Steel");
  EXPECT_EQ(back->getPaletteIndex(), 7);
  EXPECT_EQ(payloadOf(*back), expected);
}

TEST_F(DgPropertyLinkages, MaterialRecordsKeepTheDefaultsTheyAreTooShortFor) {
  Bytes record;
  put32(record, 0x4F5A100Bu);
  put16(record, 0xFFFF);  // a negative length uses every word
  put16(record, 'A' | ('B' << 8)), put16(record, 'C');
  record.insert(record.end(), 26, 0);
  put16(record, 0x1111), put16(record, 9), put32(record, 0x01020304u), put32(record, 0x05060708u);
  struct Case {
    std::size_t size;
    std::uint16_t paletteIndex;
    std::uint32_t word1;
  };
  // The name ends at 4 + 2 + 30 = 36 bytes and the palette index at 40. A 40-byte record therefore
  // keeps the default word behind the index, and a 36-byte one keeps the default index 0 as well.
  for (const Case& c : {Case{48, 9, 0x01020304u}, Case{40, 9, 0x4F5A1017u}, Case{36, 0, 0x4F5A1017u}}) {
    auto linkage = ZaDgMaterialLinkage::cast(read(0x4F5A, Bytes(record.begin(), record.begin() + c.size)).get());
    ASSERT_FALSE(linkage.isNull());
    EXPECT_EQ(linkage->getMaterialName(), L"ABC");
    EXPECT_EQ(linkage->getPaletteIndex(), c.paletteIndex);
    Bytes payload = payloadOf(*linkage);
    // Compares the lowest and the highest byte of the word at payload offset 36, which is enough
    // to tell 0x01020304 from the default.
    EXPECT_EQ(payload[36] | (payload[39] << 24), std::int64_t(c.word1 & 0xFF0000FFu)) << c.size;
  }
  // 20 bytes end inside the name, and a name cut short is an error, not a reason for a default.
  EXPECT_ZA_ERROR(read(0x4F5A, Bytes(record.begin(), record.begin() + 20)), eEndOfFile);
}

TEST_F(DgPropertyLinkages, InfiniteLinesDefaultToBothWaysAndReadTheirType) {
  ZaSmartPtr<ZaDgInfiniteLineLinkage> linkage = ZaDgInfiniteLineLinkage::createObject();
  EXPECT_EQ(linkage->getInfiniteLineType(), ZaDg::kInfiniteBothWays);
  EXPECT_EQ(payloadOf(*linkage), (Bytes{3, 0, 0, 0}));
  EXPECT_EQ(linkage->getLinkageHeader(true).getLinkageDataSize(), 8u);
  Bytes record;
  // The flag byte 0xB0 holds info 0x80, modified 0x20 and user data 0x10. The size field claims 4
  // bytes, yet the type behind the header is read, since 8 bytes are passed.
  put32(record, 0x56E9B001u), put32(record, 1);
  auto back = ZaDgInfiniteLineLinkage::cast(read(0x56E9, record).get());
  ASSERT_FALSE(back.isNull());
  EXPECT_EQ(back->getInfiniteLineType(), ZaDg::kInfiniteFromEnd);
  EXPECT_TRUE(back->getLinkageHeader(false).getInfoLinkageFlag());
  EXPECT_TRUE(back->getLinkageHeader(false).getModifiedFlag());
  EXPECT_ZA_ERROR(read(0x56E9, Bytes(record.begin(), record.begin() + 4)), eEndOfFile);
}

// Uses no fixture, so that the module can end inside the test and the state after it be checked.
// The runtime is declared first and outlives the module.
TEST(DgPropertyLinkagesModule, TheReadersComeAndGoWithTheModule) {
  ScopedRxRuntime runtime;
  {
    zatest_DgTestModule::DgModuleScope module;
    // zadgSetLinkageHandler returns the handler it replaces. Setting null takes the reader out,
    // the next call puts it back, and the other two set the handler already there, so the module
    // ends with the same readers it began with.
    EXPECT_EQ(zadgSetLinkageHandler(0x56D4, nullptr), &zadgReadThicknessLinkage);
    EXPECT_EQ(zadgSetLinkageHandler(0x56D4, &zadgReadThicknessLinkage), nullptr);
    EXPECT_EQ(zadgSetLinkageHandler(0x4F5A, &zadgReadMaterialLinkage), &zadgReadMaterialLinkage);
    EXPECT_EQ(zadgSetLinkageHandler(0x56E9, &zadgReadInfiniteLineLinkage), &zadgReadInfiniteLineLinkage);
  }
  EXPECT_EQ(ZaDgThicknessLinkage::desc(), nullptr);
  EXPECT_ZA_ERROR(zadgGetLinkageFactory(), eNotInitializedYet);
}
}  // namespace zatest_DgPropertyLinkagesTest
