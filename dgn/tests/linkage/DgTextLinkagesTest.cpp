// The bit mask, text white space and text indentation linkages: their
// stored forms laid out by hand, their readers through the linkage factory
// and what those readers refuse.
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "DgTestModule.h"
#include "linkage/DgLinkageTestBytes.h"
#include "dgn/elements/text/ZaDgTextAttributes.h"
#include "dgn/linkage/ZaDgArrayLinkages.h"
#include "dgn/linkage/ZaDgTextLinkages.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_DgTextLinkagesTest {
using namespace zatest_DgLinkageTestBytes;
using zatest_DgTestModule::DgModuleTest;
using P = ZaDgTextExtendedProperties;

/// A record of `id` around `payload`, padded as an element stores it.
Bytes recordOf(std::uint16_t id, const Bytes& payload) {
  ZaDgAttributeLinkageHeader header(id, std::uint32_t(payload.size() + 4));
  Bytes record;
  put32(record, header.getLinkageHeaderValue());
  record.insert(record.end(), payload.begin(), payload.end());
  record.resize(header.getLinkageDataSize(), 0);
  return record;
}

class DgTextLinkages : public DgModuleTest {
 protected:
  ZaDgAttributeLinkagePtr read(std::uint16_t id, const Bytes& record) {
    return zadgGetLinkageFactory()->createObject(id, record.data(), std::uint32_t(record.size()));
  }
};

// Catches a wrong packing of the two-bit codes, a word count taken from
// the byte count, or padding missing from the written payload.
TEST_F(DgTextLinkages, WhiteSpaceSymbolsPackTwoBitsEach) {
  ZaSmartPtr<ZaDgTextWhiteSpaceLinkage> ws = ZaDgTextWhiteSpaceLinkage::createObject();
  ASSERT_FALSE(ws.isNull());
  ws->addSymbol(P::kTab), ws->addSymbol(P::kNewLine), ws->addSymbol(P::kParagraph);
  Bytes want;
  put32(want, 6), put32(want, 6), put32(want, 1);
  want.insert(want.end(), {0x18, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(payloadOf(*ws), want);
  EXPECT_EQ(ws->getLinkageHeader(true).getLinkageDataSize(), 24u);
  EXPECT_EQ(ws->createString(), ZaString(L"\\t\\n\\p"));

  // 20 symbols: 40 bits in 3 words, 5 packed bytes padded to 8.
  ZaSmartPtr<ZaDgTextWhiteSpaceLinkage> many = ZaDgTextWhiteSpaceLinkage::createObject();
  for (std::uint32_t i = 0; i < 20; ++i) many->addSymbol(P::ZaDgSpecialSymbol(i % 3));
  Bytes data = payloadOf(*many);
  ASSERT_EQ(data.size(), 20u);
  EXPECT_EQ(Bytes(data.begin() + 4, data.begin() + 12), (Bytes{40, 0, 0, 0, 3, 0, 0, 0}));
  auto back = ZaDgTextWhiteSpaceLinkage::cast(read(0x56D3, recordOf(0x56D3, data)).get());
  ASSERT_FALSE(back.isNull());
  ASSERT_EQ(back->getSymbolCount(), 20u);
  for (std::uint32_t i = 0; i < 20; ++i) EXPECT_EQ(back->getSymbol(i), P::ZaDgSpecialSymbol(i % 3)) << i;
  EXPECT_EQ(back->getSymbol(20), P::kTab);

  // None: the three words alone.
  ZaSmartPtr<ZaDgTextWhiteSpaceLinkage> none = ZaDgTextWhiteSpaceLinkage::createObject();
  EXPECT_EQ(payloadOf(*none).size(), 12u);
  EXPECT_EQ(none->getLinkageHeader(true).getLinkageDataSize(), 16u);
}

// Catches a code 3 lost on reading, drawn as a symbol, or written back as
// itself.
TEST_F(DgTextLinkages, WhiteSpaceCodeThreeReadsAsItselfAndWritesAsATab) {
  Bytes payload;
  put32(payload, 6), put32(payload, 4), put32(payload, 1);
  payload.insert(payload.end(), {0x0D, 0, 0, 0, 0, 0, 0, 0});  // codes 1, 3
  auto ws = ZaDgTextWhiteSpaceLinkage::cast(read(0x56D3, recordOf(0x56D3, payload)).get());
  ASSERT_FALSE(ws.isNull());
  ASSERT_EQ(ws->getSymbolCount(), 2u);
  EXPECT_EQ(std::uint32_t(ws->getSymbol(1)), 3u);
  EXPECT_EQ(ws->createString(), ZaString(L"\\p"));
  EXPECT_EQ(payloadOf(*ws)[12], 0x01);
  ws->deleteSymbol(0);
  ws->setSymbol(P::kNewLine, 0);
  ws->setSymbol(P::kNewLine, 5);
  EXPECT_EQ(ws->getSymbolCount(), 1u);
  EXPECT_EQ(ws->getSymbol(0), P::kNewLine);
}

// Catches the no-tab value left out, read back as a tab stop, or a NaN
// indentation kept.
TEST_F(DgTextLinkages, IndentationWritesTheNoTabValueAndScreensDoubles) {
  ZaSmartPtr<ZaDgTextIndentationLinkage> ind = ZaDgTextIndentationLinkage::createObject();
  ASSERT_FALSE(ind.isNull());
  ind->setFirstLineIndentation(1.0);
  ind->setParagraphIndentation(2.0);
  Bytes want;
  put32(want, 0), putDouble(want, 1.0), putDouble(want, 2.0), put32(want, 0), put32(want, 0), putDouble(want, 1.0);
  EXPECT_EQ(payloadOf(*ind), want);
  EXPECT_EQ(ind->getLinkageHeader(true).getLinkageDataSize(), 40u);
  auto back = ZaDgTextIndentationLinkage::cast(read(0x5810, recordOf(0x5810, want)).get());
  ASSERT_FALSE(back.isNull());
  EXPECT_EQ(back->getTabCount(), 0u);
  EXPECT_EQ(back->getParagraphIndentation(), 2.0);

  Bytes tabs;
  put32(tabs, 7), putDouble(tabs, 0.5), putDouble(tabs, std::numeric_limits<double>::quiet_NaN());
  put32(tabs, 2), put32(tabs, 9), putDouble(tabs, 3.0), putDouble(tabs, 4.5);
  auto two = ZaDgTextIndentationLinkage::cast(read(0x5810, recordOf(0x5810, tabs)).get());
  ASSERT_FALSE(two.isNull());
  EXPECT_EQ(two->getParagraphIndentation(), 0.0);
  ASSERT_EQ(two->getTabCount(), 2u);
  EXPECT_EQ(two->getTabValue(1), 4.5);
  EXPECT_EQ(two->getTabValue(2), 0.0);
  // The leading and tab-list words go back as read.
  Bytes screened;
  put32(screened, 7), putDouble(screened, 0.5), putDouble(screened, 0.0);
  put32(screened, 2), put32(screened, 9), putDouble(screened, 3.0), putDouble(screened, 4.5);
  EXPECT_EQ(payloadOf(*two), screened);
  two->deleteTabValue(0);
  two->addTabValue(6.0);
  two->setTabValue(9, 1.0);
  EXPECT_EQ(two->getTabValue(0), 4.5);
  EXPECT_EQ(two->getTabValue(1), 6.0);
}

// Catches a count trusted past the record (an overread or a huge
// allocation) and a record short of its fixed words not reported.
TEST_F(DgTextLinkages, CountsPastTheRecordStayProxies) {
  struct Case {
    const char* name;
    std::uint16_t id;
    Bytes payload;
  };
  Bytes tabsPast, wordsPast, negativeBits, bitsPastWords, maskPast;
  put32(tabsPast, 0), putDouble(tabsPast, 0.0), putDouble(tabsPast, 0.0), put32(tabsPast, 0x10000000), put32(tabsPast, 0);
  put32(wordsPast, 6), put32(wordsPast, 2), put32(wordsPast, 0x7FFFFFFF);
  put32(negativeBits, 6), put32(negativeBits, 0xFFFFFFFE), put32(negativeBits, 1), put32(negativeBits, 0);
  put32(bitsPastWords, 6), put32(bitsPastWords, 2000), put32(bitsPastWords, 1), put32(bitsPastWords, 0);
  put32(maskPast, 5), put32(maskPast, 16), put32(maskPast, 1000);
  const Case cases[] = {{"tab count", 0x5810, tabsPast},
                        {"white space words", 0x56D3, wordsPast},
                        {"negative bit count", 0x56D3, negativeBits},
                        {"bits beyond the words", 0x56D3, bitsPastWords},
                        {"bit mask words", 0x56D3, maskPast}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZaDgAttributeLinkagePtr linkage = read(c.id, recordOf(c.id, c.payload));
    EXPECT_FALSE(ZaDgProxyLinkage::cast(linkage.get()).isNull());
  }
  Bytes shortIndentation = recordOf(0x5810, Bytes(12, 0));
  EXPECT_ZA_ERROR(read(0x5810, shortIndentation), eEndOfFile);
  Bytes shortWhiteSpace = {0, 0, 0, 0, 6, 0, 0, 0};
  EXPECT_ZA_ERROR(read(0x56D3, shortWhiteSpace), eEndOfFile);
  ZaSmartPtr<ZaDgTextWhiteSpaceLinkage> ws = ZaDgTextWhiteSpaceLinkage::createObject();
  Bytes record = recordOf(0x56D3, bitsPastWords);
  EXPECT_ZA_ERROR(ws->readData(record.data(), std::uint32_t(record.size())), eInvalidInput);
}

// Catches a mask written without its padding or a word count of bytes,
// and another bit mask id taken for white space.
TEST_F(DgTextLinkages, BitMaskKeepsItsBytesAndOnlyIdSixIsWhiteSpace) {
  ZaSmartPtr<ZaDgBitMaskLinkage> mask = ZaDgBitMaskLinkage::createObject();
  ASSERT_FALSE(mask.isNull());
  mask->setBitMaskId(5);
  mask->setBitCount(20);
  ZaBinaryData bytes;
  bytes.resize(3);
  std::memcpy(bytes.asArrayPtr(), "\xAA\xBB\xCC", 3);
  mask->setBitMaskData(bytes);
  Bytes want;
  put32(want, 5), put32(want, 20), put32(want, 2);
  want.insert(want.end(), {0xAA, 0xBB, 0xCC, 0, 0, 0, 0, 0});
  EXPECT_EQ(payloadOf(*mask), want);
  auto back = ZaDgBitMaskLinkage::cast(read(0x56D3, recordOf(0x56D3, want)).get());
  ASSERT_FALSE(back.isNull());
  EXPECT_EQ(back->getBitMaskId(), 5u);
  EXPECT_EQ(back->getBitCount(), 20u);
  ZaBinaryData kept = back->getBitMaskData();
  EXPECT_EQ(Bytes(kept.getPtr(), kept.getPtr() + kept.length()), (Bytes{0xAA, 0xBB, 0xCC, 0}));

  mask->setBitMaskId(6);
  mask->setBitCount(0);
  mask->setBitMaskData(ZaBinaryData());
  EXPECT_FALSE(ZaDgTextWhiteSpaceLinkage::cast(read(0x56D3, recordOf(0x56D3, payloadOf(*mask))).get()).isNull());
}

// Catches a scale read from the wrong offset, reserved fields lost on
// writing, and a short record that throws out of the factory instead of
// staying a proxy.
TEST_F(DgTextLinkages, AnnotationScaleReadsTwentyFourBytesOrStaysAProxy) {
  Bytes payload;
  put32(payload, 0x11223344), putDouble(payload, 2.5), putDouble(payload, 7.0);
  Bytes record = recordOf(0x56F3, payload);
  ASSERT_EQ(record.size(), 24u);
  auto scale = ZaDgTextAnnotationLinkage::cast(read(0x56F3, record).get());
  ASSERT_FALSE(scale.isNull());
  EXPECT_EQ(scale->getAnnotationScale(), 2.5);
  scale->setAnnotationScale(-4.0);
  Bytes want;
  put32(want, 0x11223344), putDouble(want, -4.0), putDouble(want, 7.0);
  EXPECT_EQ(payloadOf(*scale), want);
  EXPECT_EQ(scale->getLinkageHeader(true).getLinkageDataSize(), 24u);

  record.pop_back();
  EXPECT_FALSE(ZaDgProxyLinkage::cast(read(0x56F3, record).get()).isNull());
  ZaSmartPtr<ZaDgTextAnnotationLinkage> fresh = ZaDgTextAnnotationLinkage::createObject();
  EXPECT_EQ(fresh->getAnnotationScale(), 1.0);
  EXPECT_ZA_ERROR(fresh->readData(record.data(), std::uint32_t(record.size())), eEndOfFile);
}

// Catches the element's annotation scale not taken from, or not written
// back through, its typed linkage: reserved fields and flags kept, every
// older record replaced by one, none left when the scale is off.
TEST_F(DgTextLinkages, TheTextAnnotationScaleTravelsThroughItsLinkage) {
  Bytes payload;
  put32(payload, 5), putDouble(payload, 2.5), putDouble(payload, 9.0);
  ZaDgLinkageData linkages;
  Bytes first = recordOf(0x56F3, payload), second = recordOf(0x56F3, Bytes(20, 0));
  first[1] |= 0x20;  // the modified flag
  linkages.addItem(first.data(), std::uint32_t(first.size()));
  linkages.addItem(second.data(), std::uint32_t(second.size()));
  double scale = 0.0;
  ASSERT_TRUE(zadgReadAnnotationScale(linkages, scale));
  EXPECT_EQ(scale, 2.5);
  zadgWriteAnnotationScale(linkages, true, 4.0);
  ASSERT_EQ(linkages.items().count(0x56F3), 1u);
  const ZaBinaryData& kept = linkages.items().find(0x56F3)->second.data;
  Bytes want = first;
  std::memcpy(want.data() + 8, "\0\0\0\0\0\0\x10\x40", 8);
  EXPECT_EQ(Bytes(kept.getPtr(), kept.getPtr() + kept.length()), want);
  zadgWriteAnnotationScale(linkages, false, 4.0);
  EXPECT_EQ(linkages.items().count(0x56F3), 0u);
  EXPECT_FALSE(zadgReadAnnotationScale(linkages, scale));
  zadgWriteAnnotationScale(linkages, true, 0.5);
  ASSERT_TRUE(zadgReadAnnotationScale(linkages, scale));
  EXPECT_EQ(scale, 0.5);
}

}  // namespace zatest_DgTextLinkagesTest
