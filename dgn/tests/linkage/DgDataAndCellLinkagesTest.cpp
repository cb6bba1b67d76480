// The database, filter member, XML, OLE, shared cell flags and boundary clip
// linkages: their stored forms, what their readers refuse or reject, and the
// element round trip.
#include <cmath>
#include <limits>

#include "DgTestModule.h"
#include "dgn/elements/ZaDgElement.h"
#include "dgn/linkage/ZaDgCellLinkages.h"
#include "dgn/linkage/ZaDgDataLinkages.h"
#include "linkage/DgLinkageTestBytes.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_DgDataAndCellLinkagesTest {
using namespace zatest_DgLinkageTestBytes;
using zatest_DgTestModule::DgModuleTest;

class DgDataAndCellLinkages : public DgModuleTest {
 protected:
  static Bytes withHeader(std::uint16_t id, const Bytes& payload) {
    Bytes b;
    put32(b, 0x1000u | std::uint32_t(id) << 16);
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
  }
  ZaDgAttributeLinkagePtr read(std::uint16_t id, const Bytes& b) {
    return zadgGetLinkageFactory()->createObject(id, b.data(), std::uint32_t(b.size()));
  }
  /// Stores `linkage` on an element and reads it back through the factory.
  ZaDgAttributeLinkagePtr roundTrip(ZaDgAttributeLinkage* linkage) {
    ZaDgElementPtr element(new ZaDgElement(), kZaRxObjAttach);
    element->addLinkage(linkage->getPrimaryId(), ZaRxObjectPtr(linkage), false);
    ZaArray<ZaRxObjectPtr> linkages;
    element->getLinkages(linkage->getPrimaryId(), linkages);
    return ZaDgAttributeLinkagePtr(linkages.at(0).get());
  }
  static bool isProxy(const ZaDgAttributeLinkagePtr& linkage) { return !ZaDgProxyLinkage::cast(linkage.get()).isNull(); }
};

// One layout under ten ids: the id gives the type; a record with another
// first word, or a link the setter refuses, stays as its bytes.
TEST_F(DgDataAndCellLinkages, DatabaseLinkageTypeComesFromTheId) {
  ZaSmartPtr<ZaDgDBLinkage> made = ZaDgDBLinkage::createObject(ZaDgDBLinkage::DBType(1));
  made->setTableEntityId(12);
  made->setMSLink(1000);
  const Bytes payload{0x81, 0x0F, 0x0C, 0x00, 0xE8, 0x03, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(made->getPrimaryId(), 0x0020);
  EXPECT_EQ(payloadOf(*made), payload);
  EXPECT_EQ(made->getLinkageHeader(true).getLinkageDataSize(), 16u);
  auto back = ZaDgDBLinkage::cast(roundTrip(made.get()).get());
  ASSERT_FALSE(back.isNull());
  EXPECT_EQ(back->getTableEntityId(), 12);
  EXPECT_EQ(back->getMSLink(), 1000u);
  auto odbc = ZaDgDBLinkage::cast(read(0x5800, withHeader(0x5800, payload)).get());
  ASSERT_FALSE(odbc.isNull());
  EXPECT_EQ(odbc->getDBType(), 5u);

  Bytes otherWord = payload, hugeLink = payload;
  otherWord[0] = 0x80;
  hugeLink[7] = 0x80;
  EXPECT_TRUE(isProxy(read(0x0F81, withHeader(0x0F81, otherWord))));
  EXPECT_TRUE(isProxy(read(0x0F81, withHeader(0x0F81, hugeLink))));
  EXPECT_ZA_ERROR(read(0x0020, withHeader(0x0020, Bytes{0x81, 0x0F, 0x0C, 0x00})), eEndOfFile);
  EXPECT_ZA_ERROR(made->setMSLink(0x80000000u), eInvalidInput);
  EXPECT_NO_THROW(made->setMSLink(0x7FFFFFFFu));
  EXPECT_ZA_ERROR(ZaDgDBLinkage::createObject(ZaDgDBLinkage::DBType(10)), eIllegalEntityType);
}

// Name and expression with explicit lengths: padded to 8, an expression
// the stored total leaves no room for is skipped, a name past the end fails.
TEST_F(DgDataAndCellLinkages, FilterMemberTextsAndTheirLengths) {
  ZaSmartPtr<ZaDgFilterMemberLinkage> member = ZaDgFilterMemberLinkage::createObject();
  member->setMemberId(7);
  member->setMemberType(ZaDgFilterMemberLinkage::kMemberTypeInt);
  member->setNameString(L"Color");
  Bytes payload;
  put32(payload, 7), put16(payload, 2), put16(payload, 0), put32(payload, 5), put32(payload, 0), put32(payload, 5);
  for (char ch : {'C', 'o', 'l', 'o', 'r', '\0', '\0', '\0'}) payload.push_back(std::uint8_t(ch));
  EXPECT_EQ(payloadOf(*member), payload);
  member->setExpressionString(L"a=1");
  EXPECT_EQ(payloadOf(*member).size(), 28u);
  auto back = ZaDgFilterMemberLinkage::cast(roundTrip(member.get()).get());
  ASSERT_FALSE(back.isNull());
  EXPECT_STREQ(back->getNameString().c_str(), L"Color");
  EXPECT_STREQ(back->getExpressionString().c_str(), L"a=1");

  Bytes overTotal;
  put32(overTotal, 1), put16(overTotal, 0xFFFF), put16(overTotal, 0), put32(overTotal, 1), put32(overTotal, 1);
  put32(overTotal, 90);
  overTotal.push_back('N'), overTotal.push_back('E');
  auto skipped = ZaDgFilterMemberLinkage::cast(read(0x56DD, withHeader(0x56DD, overTotal)).get());
  ASSERT_FALSE(skipped.isNull());
  EXPECT_EQ(skipped->getMemberType(), -1);
  EXPECT_STREQ(skipped->getNameString().c_str(), L"N");
  EXPECT_TRUE(skipped->getExpressionString().isEmpty());
  Bytes longName = overTotal;
  longName[8] = 100;
  EXPECT_ZA_ERROR(read(0x56DD, withHeader(0x56DD, longName)), eEndOfFile);
  EXPECT_ZA_ERROR(read(0x56DD, withHeader(0x56DD, {})), eInvalidInput);
  EXPECT_ZA_ERROR(read(0x56DD, withHeader(0x56DD, {1})), eEndOfFile);
}

// Sized UTF-16 texts: an odd size drops its last byte, a text ends at its
// zero unit, and what is written reads back.
TEST_F(DgDataAndCellLinkages, XmlLinkageTextsReadAndWriteBack) {
  auto xmlOf = [&](const Bytes& texts) {
    Bytes payload(24, 0);
    payload.insert(payload.end(), texts.begin(), texts.end());
    return ZaDgXmlLinkage::cast(read(0x56E3, withHeader(0x56E3, payload)).get());
  };
  Bytes empty;
  put32(empty, 0), put32(empty, 0);
  ASSERT_FALSE(xmlOf(empty).isNull());
  Bytes odd;
  put32(odd, 5);
  odd.insert(odd.end(), {'a', 0, 'b', 0, 'x'});
  put32(odd, 6);
  odd.insert(odd.end(), {'<', 0, 0, 0, 'z', 0});
  auto read1 = xmlOf(odd);
  ASSERT_FALSE(read1.isNull());
  EXPECT_STREQ(read1->getName().c_str(), L"ab");
  EXPECT_STREQ(read1->getXmlData().c_str(), L"<");
  Bytes overlong;
  put32(overlong, 40);
  EXPECT_ZA_ERROR(xmlOf(overlong), eEndOfFile);

  ZaSmartPtr<ZaDgXmlLinkage> made = ZaDgXmlLinkage::createObject();
  Bytes fresh;
  for (std::uint32_t w : {1u, 0u, 20u, 1u, 20u, 12u, 0u, 0u}) put32(fresh, w);
  EXPECT_EQ(payloadOf(*made), fresh);
  made->setName(L"abc");
  made->setXmlData(L"<a>b</a>xy");
  Bytes words = payloadOf(*made);
  EXPECT_EQ(words[8], 46);
  EXPECT_EQ(words[20], 38);
  EXPECT_EQ(words.size() % 8, 0u);
  auto back = ZaDgXmlLinkage::cast(roundTrip(made.get()).get());
  ASSERT_FALSE(back.isNull());
  EXPECT_STREQ(back->getName().c_str(), L"abc");
  EXPECT_STREQ(back->getXmlData().c_str(), L"<a>b</a>xy");
}

// The path of element ids keeps its two words; a record too short for its
// length stays as its bytes instead of failing the query.
TEST_F(DgDataAndCellLinkages, ReferenceAttachPathKeepsItsWordsAndItems) {
  ZaSmartPtr<ZaDgReferenceAttachPathLinkage> fresh = ZaDgReferenceAttachPathLinkage::createObject();
  EXPECT_EQ(payloadOf(*fresh), (Bytes{0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(fresh->getLinkageHeader(true).getLinkageHeaderValue(), 0x56F11007u);
  Bytes payload;
  put32(payload, 7), put32(payload, 9), put32(payload, 2), put32(payload, 0x1A), put32(payload, 0);
  put32(payload, 0x2B), put32(payload, 0);
  auto path = ZaDgReferenceAttachPathLinkage::cast(read(0x56F1, withHeader(0x56F1, payload)).get());
  ASSERT_FALSE(path.isNull());
  EXPECT_EQ(payloadOf(*path), payload);
  EXPECT_EQ(path->getPathItem(1), 0x2Bu);
  EXPECT_EQ(path->getPathItem(2), 0u);
  path->deletePathItem(5);
  path->deletePathItem(0);
  EXPECT_EQ(path->getPathLength(), 1u);
  EXPECT_EQ(path->getPathItem(0), 0x2Bu);
  payload.resize(20);
  EXPECT_TRUE(isProxy(read(0x56F1, withHeader(0x56F1, payload))));
  payload.resize(8);
  EXPECT_TRUE(isProxy(read(0x56F1, withHeader(0x56F1, payload))));
}

// Short OLE records fill what they hold; the written form is always whole
// and keeps flag bits without accessors.
TEST_F(DgDataAndCellLinkages, OleLinkageReadsWhatTheRecordHolds) {
  ZaSmartPtr<ZaDgOleLinkage> fresh = ZaDgOleLinkage::createObject();
  Bytes defaults;
  for (std::uint32_t w : {2u, 0u, 1u, 1u, 1u, 3u, 2u}) put32(defaults, w);
  defaults.resize(68, 0);
  EXPECT_EQ(payloadOf(*fresh), defaults);

  Bytes four;
  for (std::uint32_t w : {9u, 8u, 4u, 640u}) put32(four, w);
  auto shortOne = ZaDgOleLinkage::cast(read(0xB01E, withHeader(0xB01E, four)).get());
  ASSERT_FALSE(shortOne.isNull());
  EXPECT_EQ(shortOne->getDrawAspect(), ZaDgOleLinkage::kIcon);
  EXPECT_EQ(shortOne->getXSize(), 640u);
  EXPECT_EQ(shortOne->getYSize(), 1u);
  EXPECT_EQ(shortOne->getOleType(), ZaDgOleLinkage::kPicture);

  Bytes nine;
  for (std::uint32_t w : {2u, 0u, 1u, 1u, 1u, 2u, 0x98u, 5u, 6u}) put32(nine, w);
  auto flagged = ZaDgOleLinkage::cast(read(0xB01E, withHeader(0xB01E, nine)).get());
  EXPECT_TRUE(flagged->getAspectRatioFlag());
  EXPECT_FALSE(flagged->getTransparentBackgroundFlag());
  Bytes written = payloadOf(*flagged);
  ASSERT_EQ(written.size(), 68u);
  EXPECT_EQ(written[24], 0x98);
  EXPECT_EQ(written[28], 0);
}

// Bit 2 is the annotation scale; any other bit keeps the linkage non-empty.
TEST_F(DgDataAndCellLinkages, SharedCellFlagsAndTheirEmptyState) {
  auto flagsOf = [&](std::uint32_t flags) {
    Bytes payload;
    put32(payload, flags);
    return ZaDgSharedCellFlagsLinkage::cast(read(0x56EA, withHeader(0x56EA, payload)).get());
  };
  auto annotation = flagsOf(4);
  ASSERT_FALSE(annotation.isNull());
  EXPECT_TRUE(annotation->getAnnotationScaleFlag());
  EXPECT_FALSE(annotation->isEmptyLinkage());
  annotation->setAnnotationScaleFlag(false);
  EXPECT_TRUE(annotation->isEmptyLinkage());
  auto other = flagsOf(1);
  EXPECT_FALSE(other->getAnnotationScaleFlag());
  EXPECT_FALSE(other->isEmptyLinkage());
  const Bytes six = withHeader(0x56EA, {4, 0});
  EXPECT_ZA_ERROR(readSharedCellFlagsLinkage(six.data(), 6), eEndOfFile);
}

// Matrix, origin and reserved fields as stored (NaN read as 0), points
// bounded by the record, and the index rules of the point accessors.
TEST_F(DgDataAndCellLinkages, BoundaryClipPointsAndFields) {
  ZaSmartPtr<ZaDgBoundaryClipLinkage> fresh = ZaDgBoundaryClipLinkage::createObject();
  Bytes expected;
  for (double v : {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1e300, 1e300}) putDouble(expected, v);
  put32(expected, 0), put32(expected, 0);
  EXPECT_EQ(payloadOf(*fresh), expected);
  EXPECT_EQ(fresh->getLinkageHeader(true).getLinkageDataSize(), 128u);

  Bytes stored = expected;
  putDouble(stored, 1e300), putDouble(stored, 2.0), putDouble(stored, 3.0), putDouble(stored, 4.0);
  stored[116] = 2;  // two points
  Bytes nan(8);
  const double quiet = std::numeric_limits<double>::quiet_NaN();
  std::memcpy(nan.data(), &quiet, 8);
  std::copy(nan.begin(), nan.end(), stored.begin() + 8);
  auto clip = ZaDgBoundaryClipLinkage::cast(read(0x56DC, withHeader(0x56DC, stored)).get());
  ASSERT_FALSE(clip.isNull());
  EXPECT_EQ(clip->getTransformMatrix()[0][1], 0.0);
  ASSERT_EQ(clip->getPointCount(), 2u);
  EXPECT_EQ(clip->getPoint(0).x, 1e300);
  EXPECT_EQ(clip->getPoint(2).x, 0.0);
  clip->deletePoint(2);
  clip->deletePoint(1);
  EXPECT_EQ(clip->getPointCount(), 1u);

  stored[116] = 200;
  EXPECT_ZA_ERROR(read(0x56DC, withHeader(0x56DC, stored)), eEndOfFile);
}
}  // namespace zatest_DgDataAndCellLinkagesTest

namespace zatest_DgDataAndCellLinkagesTest {
// Seed points are stored whole; a record ending at a point boundary gives
// origins for what it lacks, one ending inside a point fails, and a count
// far beyond the bytes fails before anything grows.
TEST_F(DgDataAndCellLinkages, SeedPointsAreWholeAndBounded) {
  Bytes payload;
  put32(payload, 2), putDouble(payload, 1.7), putDouble(payload, -2.9), putDouble(payload, 3.0);
  auto seeds = ZaDgSeedPointsLinkage::cast(read(0x56DA, withHeader(0x56DA, payload)).get());
  ASSERT_FALSE(seeds.isNull());
  ASSERT_EQ(seeds->getPointsCount(), 2u);
  EXPECT_TRUE(seeds->getPointAt(1).isEqualTo(ZaGePoint3d(0, 0, 0)));
  EXPECT_TRUE(seeds->getPointAt(2).isEqualTo(ZaGePoint3d(0, 0, 0)));
  Bytes whole;
  put32(whole, 2), putDouble(whole, 1.0), putDouble(whole, -2.0), putDouble(whole, 3.0);
  for (int i = 0; i < 3; ++i) putDouble(whole, 0.0);
  EXPECT_EQ(payloadOf(*seeds), whole);
  payload.resize(payload.size() - 4);
  EXPECT_ZA_ERROR(read(0x56DA, withHeader(0x56DA, payload)), eEndOfFile);
  Bytes huge;
  put32(huge, 0x10000000u);
  EXPECT_ZA_ERROR(read(0x56DA, withHeader(0x56DA, huge)), eEndOfFile);
}

// The region flags word: bit 14 wins over the type bits, both fill bits
// alternate, and the written word always carries 0x1880.
TEST_F(DgDataAndCellLinkages, AssocRegionFlagsWord) {
  struct Case {
    std::uint32_t flags;
    ZaDgAssocRegionLinkage::ZaDgAssocRegionType type;
    ZaDgAssocRegionLinkage::ZaDgAssocRegionFillModeInteriorShapes fill;
    std::uint32_t written;
  };
  using R = ZaDgAssocRegionLinkage;
  const Case cases[] = {{0x4003, R::kFromElements, R::kIgnore, 0x5880}, {0x100, R::kHatchFill, R::kIgnore, 0x1880},
                        {0x300, R::kHatchFill, R::kIdentifyAlternating, 0x1B80}, {0x603, R::kDifference, R::kLocate, 0x1E83}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    Bytes payload;
    put32(payload, c.flags), putDouble(payload, 2.5);
    auto region = R::cast(read(R::kPrimaryId, withHeader(R::kPrimaryId, payload)).get());
    ASSERT_FALSE(region.isNull());
    EXPECT_EQ(region->getRegionType(), c.type);
    EXPECT_EQ(region->getFillModeInteriorShapes(), c.fill);
    Bytes expected;
    put32(expected, c.written), putDouble(expected, 2.5);
    EXPECT_EQ(payloadOf(*region), expected);
  }
  Bytes flagsOnly;
  put32(flagsOnly, 0x400);
  auto shortOne = R::cast(read(R::kPrimaryId, withHeader(R::kPrimaryId, flagsOnly)).get());
  EXPECT_EQ(shortOne->getFillModeMaxGap(), 1.0);
  EXPECT_TRUE(shortOne->getLocateInteriorTextsFlag());
  flagsOnly.push_back(1);
  EXPECT_ZA_ERROR(read(R::kPrimaryId, withHeader(R::kPrimaryId, flagsOnly)), eEndOfFile);
}
}  // namespace zatest_DgDataAndCellLinkagesTest
