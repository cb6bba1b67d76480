// The element header and display header records byte for byte, the rule
// that decides whether a display header is present, the accessors and the
// range setter.
#include <cstring>
#include <vector>

#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/elements/ZaDgElementHeaders.h"
#include "dgn/elements/ZaDgProxyElements.h"
#include "dgn/elements/ZaDgRecordHead.h"

namespace zatest_DgElementHeadersTest {
using Bytes = std::vector<std::uint8_t>;

void put(Bytes& b, std::uint64_t v, int width) {
  for (int i = 0; i < width; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}

/// The 36-byte element header laid out field by field.
Bytes elementHeader(std::uint16_t type, std::uint16_t flags, std::uint32_t words, std::uint32_t attrOffset,
                    std::uint32_t level, std::uint64_t id, std::uint64_t timeBits) {
  Bytes b;
  put(b, 0, 4);
  put(b, type, 2);
  put(b, flags, 2);
  put(b, words, 4);
  put(b, attrOffset, 4);
  put(b, level, 4);
  put(b, id, 8);
  put(b, timeBits, 8);
  return b;
}

/// The 72-byte display header laid out field by field.
Bytes displayHeader(std::uint32_t group, std::uint32_t priority, std::uint16_t props, std::uint16_t spare,
                    std::uint32_t style, std::uint32_t weight, std::uint32_t colour, const std::int64_t (&range)[6]) {
  Bytes b;
  put(b, group, 4);
  put(b, priority, 4);
  put(b, props, 2);
  put(b, spare, 2);
  put(b, style, 4);
  put(b, weight, 4);
  put(b, colour, 4);
  for (std::int64_t v : range) put(b, std::uint64_t(v), 8);
  return b;
}

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes writeBack(const CDGDispHeader& header, ZaDg::FilerType type = ZaDg::kFileFiler) {
  ZaDgRecordWriter out(type);
  header.dgnOutFields(out);
  return Bytes(out.data().getPtr(), out.data().getPtr() + out.data().length());
}

CDGDispHeader readBack(const Bytes& bytes, ZaDg::FilerType type = ZaDg::kFileFiler) {
  CDGDispHeader header;
  ZaDgRecordReader in(bytes.data(), std::uint32_t(bytes.size()), type);
  header.dgnInFields(in);
  return header;
}

// 2001-09-09 01:46:40 UTC in the DGN time base, as its IEEE bits.
constexpr std::uint64_t kTimeBits = 0x426D1A94A2000000ull;
constexpr std::int64_t kRange[6] = {-1000, 2000, -3, 4000, 5000, 6};

TEST(DgElementHeaders, AGraphicRecordReadsAndWritesBackByteForByte) {
  Bytes bytes = elementHeader(3, 0x1000 | 0x0800, 60, 56, 7, 0x1234567890ull, kTimeBits) +
                displayHeader(12, 5, 0x8805, 0xBEEF, 0x7FFFFFFF, 3, 0xFFFFFFFE, kRange);
  CDGDispHeader header = readBack(bytes);
  const Dgn8::SElementHeader& h = header.header();
  EXPECT_EQ(h.type, 3);
  EXPECT_EQ(h.flags, 0x1800);
  EXPECT_EQ(h.wordsToFollow, 60);
  EXPECT_EQ(h.attributeOffset, 56);
  EXPECT_EQ(h.level, 7u);
  EXPECT_EQ(h.elementId, 0x1234567890ull);
  EXPECT_EQ(h.lastModified, 1.0e12);
  EXPECT_EQ(header.GetLocked(), 1);
  EXPECT_EQ(header.GetNonModel(), 0);
  ASSERT_NE(header.displayData(), nullptr);
  EXPECT_EQ(header.GetGraphicsGroup(), 12u);
  EXPECT_EQ(header.displayData()->priority, 5);
  EXPECT_EQ(header.GetClass(), std::uint32_t(ZaDgGraphicsElement::kClassLinearPatterned));
  EXPECT_EQ(header.GetLineStyle(), 0x7FFFFFFF);
  EXPECT_EQ(header.GetLineWeight(), 3u);
  EXPECT_EQ(header.GetColor(), 0xFFFFFFFEu);
  EXPECT_EQ(header.GetRange()->lowX, -1000);
  EXPECT_EQ(header.GetRange()->extZ, 6);
  EXPECT_FALSE(header.displayData()->rangeValid);
  Dgn8::BoundingBox box;
  ASSERT_EQ(header.GetBoundingBox(&box), 0u);
  EXPECT_EQ(box.highX, 3000.0);
  EXPECT_EQ(writeBack(header), bytes);
}

TEST(DgElementHeaders, DisplayHeaderPresenceFollowsFlagsTypeAndFixedSize) {
  struct Case {
    std::uint16_t type, flags;
    std::uint32_t attrOffset;
    bool display;
  } cases[] = {
      {3, 0x1000, 52, true},    {3, 0x0000, 52, false}, {100, 0x1000, 200, false},
      {35, 0x0000, 128, true},  // fixed part 260 bytes
      {35, 0x0000, 127, false},  // 258 bytes
      {35, 0x1000, 10, true},   {66, 0x0400, 30, false},
  };
  for (const Case& c : cases) {
    Bytes bytes = elementHeader(c.type, c.flags, 200, c.attrOffset, 1, 2, kTimeBits) +
                  displayHeader(1, 2, 3, 4, 5, 6, 7, kRange);
    CDGDispHeader header = readBack(bytes);
    EXPECT_EQ(header.displayData() != nullptr, c.display) << c.type << " " << c.flags << " " << c.attrOffset;
    EXPECT_EQ(writeBack(header).size(), c.display ? 108u : 36u);
  }
  EXPECT_FALSE(CDGDispHeader::isImplicitDisplayHeader(35, 259));
  EXPECT_TRUE(CDGDispHeader::isImplicitDisplayHeader(35, 260));
  EXPECT_FALSE(CDGDispHeader::isImplicitDisplayHeader(34, 400));
}

TEST(DgElementHeaders, FilerKindsClearTheIdAndSetOrClearThe3dBit) {
  Bytes bytes = elementHeader(15, 0x1000, 80, 70, 64, 0xABCD, kTimeBits) +
                displayHeader(0, 0, 0x0800 | 0x0080, 0, 1, 2, 3, kRange);
  for (ZaDg::FilerType kind : {ZaDg::kCopyFiler, ZaDg::kWblockCloneFiler})
    EXPECT_EQ(readBack(bytes, kind).header().elementId, 0u);
  EXPECT_EQ(readBack(bytes, ZaDg::kDeepCloneFiler).header().elementId, 0xABCDu);
  CDGDispHeader header = readBack(bytes);
  EXPECT_EQ(writeBack(header, ZaDg::kTo2dFiler)[44], 0x80);
  EXPECT_EQ(writeBack(header, ZaDg::kTo3dFiler)[45], 0x08);
  EXPECT_EQ(header.GetProperties(), 0x0880);
  header.SetProperties(0x0080);
  EXPECT_EQ(writeBack(header, ZaDg::kTo3dFiler)[45], 0x08);
}

TEST(DgElementHeaders, ExponentExtremesOfTheTimeReadAsZero) {
  for (std::uint64_t bits : {0x0000000000000001ull, 0x7FF0000000000000ull, 0xFFF8000000000000ull})
    EXPECT_EQ(readBack(elementHeader(66, 0, 20, 20, 20, 1, bits)).header().lastModified, 0.0);
}

TEST(DgElementHeaders, AccessorsWithoutDisplayHeader) {
  CDGDispHeader header;
  EXPECT_EQ(header.GetColor(), 0xFFFFFFFFu);
  EXPECT_EQ(header.GetGraphicsGroup(), 0xFFFFFFFFu);
  EXPECT_EQ(header.GetLineStyle(), 0x7FFFFFFF);
  EXPECT_EQ(header.GetLineWeight(), 0xFFFFFFFFu);
  EXPECT_EQ(header.GetClass(), std::uint32_t(ZaDgGraphicsElement::kClassPrimary));
  EXPECT_EQ(header.GetRange(), &Dgn8::wholeSpaceRange());
  EXPECT_EQ(Dgn8::wholeSpaceRange().lowX, INT64_MIN);
  EXPECT_EQ(Dgn8::wholeSpaceRange().extY, INT64_MAX);
  EXPECT_EQ(header.SetColor(1), 5u);
  EXPECT_EQ(header.SetLineWeight(1), 5u);
  EXPECT_EQ(header.SetRange(Dgn8::SIntRange3D(), false), 3u);
  EXPECT_EQ(header.GetBoundingBox(nullptr), 5u);
  EXPECT_EQ(header.SetURL(L"x"), 3u);
  EXPECT_GT(header.header().lastModified, 0.0);
  EXPECT_EQ(std::fmod(header.header().lastModified, 1000.0), 0.0);
}

TEST(DgElementHeaders, AttachingAndTheCheckedSetters) {
  CDGDispHeader header;
  EXPECT_EQ(header.AttachDisplayHeader(), 0u);
  EXPECT_EQ(header.header().flags, 0x1000);
  EXPECT_EQ(header.header().level, 64u);
  EXPECT_EQ(std::uint32_t(header.displayData()->priority), 0x80000000u);
  EXPECT_EQ(header.GetLineWeight(), 0u);
  EXPECT_TRUE(header.displayData()->rangeValid);
  EXPECT_EQ(header.SetGraphicsGroup(65535), 0u);
  EXPECT_EQ(header.SetGraphicsGroup(65536), 5u);
  EXPECT_EQ(header.GetGraphicsGroup(), 65535u);
  for (std::uint32_t w : {0u, 31u, 0xFFFFFFFEu, 0xFFFFFFFFu}) EXPECT_EQ(header.SetLineWeight(w), 0u) << w;
  for (std::uint32_t w : {32u, 0xFFFFFFFDu}) EXPECT_EQ(header.SetLineWeight(w), 5u) << w;
  EXPECT_EQ(header.GetLineWeight(), 0xFFFFFFFFu);
  EXPECT_EQ(header.SetLocked(2), 0u);
  EXPECT_EQ(header.GetLocked(), 0);
  CDGDispHeader copy = header;
  EXPECT_NE(copy.displayData(), header.displayData());
  EXPECT_EQ(copy.GetGraphicsGroup(), 65535u);
  copy = CDGDispHeader();
  EXPECT_EQ(copy.displayData(), nullptr);
}

TEST(DgElementHeaders, ARangeFromTheFileSurvivesAnUnsoundCheckedUpdate) {
  Bytes bytes = elementHeader(3, 0x1000, 60, 56, 1, 1, kTimeBits) + displayHeader(0, 0, 0, 0, 0, 0, 0, kRange);
  CDGDispHeader header = readBack(bytes);
  Dgn8::SIntRange3D negative{0, 0, 0, -1, 1, 1};
  EXPECT_EQ(header.SetRange(negative, true), 5u);
  EXPECT_EQ(header.GetRange()->lowX, -1000);
  Dgn8::SIntRange3D overflowing{INT64_MIN, 0, 0, 1, 1, 1};
  EXPECT_EQ(header.SetRange(overflowing, true), 0u);
  EXPECT_EQ(header.GetRange()->lowX, -1000);
  // A 2D element checks x and y only.
  Dgn8::SIntRange3D zOnly{1, 2, INT64_MIN, 3, 4, 5};
  EXPECT_EQ(header.SetRange(zOnly, true), 0u);
  EXPECT_EQ(header.GetRange()->lowZ, INT64_MIN);
  EXPECT_TRUE(header.displayData()->rangeValid);
  EXPECT_EQ(header.SetRange(overflowing, true), 0u);
  EXPECT_EQ(header.GetRange()->lowX, INT64_MIN);
}

TEST(DgElementHeaders, UpdateHeaderStoresTheWordCounts) {
  CDGElementGeneral record;
  record.updateHeader(260, 1000);
  EXPECT_EQ(record.getElementHeader().header().attributeOffset, 128);
  EXPECT_EQ(record.getElementHeader().header().wordsToFollow, 498);
}

TEST(DgElementHeaders, GeneralRecordAccessors) {
  CDGElementGeneral record;
  EXPECT_FALSE(record.Is3D());
  EXPECT_TRUE(record.get3dFormatFlag());
  EXPECT_EQ(record.getDisplayHeader(), nullptr);
  EXPECT_EQ(record.getStoredScale(), 1.0);
  record.getElementHeader().AttachDisplayHeader();
  record.getElementHeader().setTake3dFromOwner(true);
  record.Set3D(1);
  EXPECT_TRUE(record.Is3D());
  EXPECT_FALSE(record.getElementHeader().take3dFromOwner());
  record.Set3D(2);
  EXPECT_FALSE(record.Is3D());
  EXPECT_FALSE(record.get3dFormatFlag());
  record.SetLevelID(9);
  EXPECT_EQ(record.GetLevelID(), 9u);
  record.getElementHeader().header().type = 95;
  record.setLevelEntryId(12, false);
  EXPECT_EQ(record.getLevelEntryId(), 9u);
}

TEST(DgElementHeaders, RecordHeadsRejectSizesBeyondTheirBytes) {
  Bytes graphic = elementHeader(3, 0x1000, 52, 52, 1, 1, kTimeBits) + displayHeader(0, 0, 0, 0, 0, 0, 0, kRange);
  ZaDgRecordHead head;
  EXPECT_TRUE(zadgParseRecordHead(graphic.data(), std::uint32_t(graphic.size()), head));
  EXPECT_EQ(head.recordSize, 108u);
  EXPECT_FALSE(zadgParseRecordHead(graphic.data(), 107, head));
  EXPECT_FALSE(zadgParseRecordHead(graphic.data(), 35, head));
  Bytes big = elementHeader(3, 0x1000, 0xFFFFFFFF, 10, 1, 1, kTimeBits);
  EXPECT_FALSE(zadgParseRecordHead(big.data(), std::uint32_t(big.size()), head));
  // A display header that does not fit the record.
  Bytes shortDisplay = elementHeader(3, 0x1000, 30, 30, 1, 1, kTimeBits) + Bytes(28, 0);
  EXPECT_FALSE(zadgParseRecordHead(shortDisplay.data(), std::uint32_t(shortDisplay.size()), head));
  // A complex header's count at 36 without display header.
  Bytes complexHead = elementHeader(96, 0x2000, 18, 18, 3, 1, kTimeBits);
  put(complexHead, 7, 4);
  ASSERT_TRUE(zadgParseRecordHead(complexHead.data(), std::uint32_t(complexHead.size()), head));
  EXPECT_EQ(head.childCount, 7);
  EXPECT_EQ(zadgRecordClassKey(complexHead.data(), head), 3u);
}
}  // namespace zatest_DgElementHeadersTest
