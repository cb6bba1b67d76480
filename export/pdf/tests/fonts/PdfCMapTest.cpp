// ToUnicode character maps, pair validity and sorting, CMap streams and the
// CID-to-glyph map.
#include <gtest/gtest.h>

#include <cstring>

#include "pdf/fonts/PdfCMap.h"
#include "PdfTestSupport.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_PdfCMapTest {

using namespace KV_PDF;

PDFCharPairArray pairsOf(std::initializer_list<PDFCharPair> list) {
  PDFCharPairArray pairs;
  for (const PDFCharPair& p : list) pairs.push_back(p);
  return pairs;
}

const char kHead[] =
    "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo 3 dict dup begin\n"
    "/Registry null def\n/Ordering null def\n/Supplement null def\nend def\n1 begincodespacerange\n";
const char kTail[] = "endbfchar\nendcmap\nCMapName currentdict /CMap defineresource pop\nend\nend \n";

// Catches wrong codes for empty, falling and repeated character codes.
TEST(PdfCMap, PairValidity) {
  struct Case {
    std::initializer_list<PDFCharPair> pairs;
    int expected;
  };
  const Case cases[] = {{{}, 2}, {{{0, 0x41}}, 0}, {{{5, 1}, {3, 1}}, 3}, {{{3, 1}, {3, 2}}, 4},
                        {{{3, 1}, {5, 1}, {5, 1}}, 4}, {{{3, 1}, {5, 1}, {4, 1}}, 3}, {{{3, 1}, {5, 1}}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    EXPECT_EQ(pairsOf(c.pairs).isValid4ToUnicodeCMap(), c.expected);
  }
}

// Catches a sort that separates Unicode values from their codes.
TEST(PdfCMap, SortKeepsPairs) {
  PDFCharPairArray pairs = pairsOf({{9, 0x39}, {2, 0x32}, {5, 0x35}});
  PDFCharPairArray shared = pairs;
  pairs.sortByCharCode();
  for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(pairs[i].unicode, 0x30 + pairs[i].charCode);
  EXPECT_EQ(pairs[0].charCode, 2);
  EXPECT_EQ(pairs[2].charCode, 9);
  EXPECT_EQ(shared[0].charCode, 9);
}

// Catches a wrong program: lines, digits, code space and the single block.
TEST(PdfCMap, ToUnicodeProgram) {
  pdftest::ScopedDocument d;
  auto map = PDFToUnicodeCMap::createObject(d.doc, true);
  EXPECT_EQ(map->fillStream(pairsOf({{0, 0x41}})), 0);
  EXPECT_EQ(pdftest::contents(map->getStreamData().get()),
            std::string(kHead) + "<00> <00>\nendcodespacerange\n1 beginbfchar\n<00> <0041>\n" + kTail);
  EXPECT_EQ(map->fillStream(pairsOf({{0, 0x20AC}, {0x1FF, 0x7}})), 0);
  EXPECT_EQ(pdftest::contents(map->getStreamData().get()),
            std::string(kHead) + "<00> <1FF>\nendcodespacerange\n2 beginbfchar\n<00> <20AC>\n<1FF> <0007>\n" + kTail);
  EXPECT_EQ(map->fillStream(pairsOf({{3, 1}, {3, 1}})), 4);
  EXPECT_NE(pdftest::contents(map->getStreamData().get()).find("<1FF> <0007>"), std::string::npos);
  EXPECT_EQ(map->fillStream(PDFCharPairArray()), 2);
  EXPECT_TRUE(map->isKindOf(kPDFCMap) && map->isKindOf(kPDFStream));
  EXPECT_NE(pdftest::exported(map->getDictionary().get()).find("/Type /CMap"), std::string::npos);
}

// Catches a block split or miscounted for a font of 255 glyphs.
TEST(PdfCMap, ManyPairsInOneBlock) {
  pdftest::ScopedDocument d;
  PDFCharPairArray pairs;
  for (std::uint16_t i = 0; i < 255; ++i) pairs.push_back({i, std::uint16_t(0x100 + i)});
  auto map = PDFToUnicodeCMap::createObject(d.doc, true);
  ASSERT_EQ(map->fillStream(pairs), 0);
  std::string text = pdftest::contents(map->getStreamData().get());
  EXPECT_NE(text.find("<00> <FE>\nendcodespacerange\n255 beginbfchar\n"), std::string::npos);
  EXPECT_EQ(text.find("beginbfchar"), text.rfind("beginbfchar"));
  EXPECT_NE(text.find("<FE> <01FE>\nendbfchar"), std::string::npos);
}

// Catches two-byte codes of a composite font written with a one-byte code space.
TEST(PdfCMap, TwoByteCodes) {
  pdftest::ScopedDocument d;
  auto map = PDFToUnicodeCMap::createObject(d.doc, true);
  ASSERT_EQ(map->fillStream(pairsOf({{0x48, 0x48}, {0x2713, 0x2713}}), true), 0);
  std::string text = pdftest::contents(map->getStreamData().get());
  EXPECT_NE(text.find("<0000> <FFFF>\nendcodespacerange\n2 beginbfchar\n<0048> <0048>\n<2713> <2713>\n"),
            std::string::npos)
      << text;
}

// Catches a glyph map written in host order, or emptied by an empty table.
TEST(PdfCMap, CidToGidMapBytes) {
  pdftest::ScopedDocument d;
  auto map = PDFCID2GIDStream::createObject(d.doc, true);
  const std::uint8_t bytes[] = {0, 0, 0, 3, 1, 2};
  ZaUInt16Array table;
  table.resize(3);
  std::memcpy(table.asArrayPtr(), bytes, 6);
  map->fill(table);
  EXPECT_EQ(pdftest::contents(map->getStreamData().get()), std::string(reinterpret_cast<const char*>(bytes), 6));
  map->fill(ZaUInt16Array());
  ZaUInt16Array back;
  map->getData(back);
  ASSERT_EQ(back.length(), 3u);
  EXPECT_EQ(std::memcmp(back.getPtr(), bytes, 6), 0);
}

// Catches filters of the glyph map that ignore the document's switches.
TEST(PdfCMap, CidToGidMapFilters) {
  struct Case {
    bool flate, hex;
    const char* filter;
  };
  for (const Case& c : {Case{true, false, "/Filter /FlateDecode"}, Case{true, true, "/Filter [/ASCIIHexDecode /FlateDecode ]"},
                        Case{false, false, nullptr}}) {
    pdftest::ScopedDocument d;
    d.doc.flateEncode = c.flate;
    d.doc.asciiHexEncode = c.hex;
    auto map = PDFCID2GIDStream::createObject(d.doc, true);
    std::string dict = pdftest::exported(map->getDictionary().get());
    if (c.filter) EXPECT_NE(dict.find(c.filter), std::string::npos) << dict;
    else EXPECT_EQ(dict.find("Filter"), std::string::npos) << dict;
  }
}

// Catches an identity map with ranges that cross a high byte, cover the
// surrogate codes, or exceed 100 ranges a block.
TEST(PdfCMap, IdentityMapOfCompositeFonts) {
  pdftest::ScopedDocument d;
  auto map = PDFToUnicodeCMap::createObject(d.doc, true);
  map->fillIdentity();
  std::string text = pdftest::contents(map->getStreamData().get());
  EXPECT_EQ(text.find(kHead), 0u);
  EXPECT_NE(text.find("<0000> <FFFF>\nendcodespacerange\n100 beginbfrange\n<0000> <00FF> <0000>\n"), std::string::npos);
  EXPECT_NE(text.find("<D700> <D7FF> <D700>\n<E000> <E0FF> <E000>\n"), std::string::npos);
  EXPECT_EQ(text.find("<D800>"), std::string::npos);
  EXPECT_NE(text.find("48 beginbfrange\n"), std::string::npos);
  EXPECT_NE(text.find("<FF00> <FFFF> <FF00>\nendbfrange\nendcmap\n"), std::string::npos);
  EXPECT_EQ(text.find("bfchar"), std::string::npos);
}

}  // namespace zatest_PdfCMapTest
