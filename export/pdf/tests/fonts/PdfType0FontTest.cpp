// Composite fonts: range truncation, truncation to the used CIDs with and
// without subsetting the embedded program, and the program truncation itself.
#include <gtest/gtest.h>

#include <cstring>

#include "PdfFontTestSupport.h"
#include "runtime/rx/ZaError.h"
#include "pdf/truetype/TTFontTruncation.h"

namespace zatest_PdfType0FontTest {

using namespace KV_PDF;

/// A Type 0 font over `count` CIDs: CID c has width 500 + c % 3 (CIDs 65,
/// 66 and 300: 600) and glyph c + 3; `program` embedded when not empty.
PDFSmartPtr<PDFType0Font> syntheticFont(PDFDocument& doc, std::uint32_t count, const tttest::Bytes& program,
                                        int fixedWidth = 0) {
  ZaInt16Array widths;
  ZaUInt16Array map;
  for (std::uint32_t c = 0; c < count; ++c) {
    widths.push_back(std::int16_t(fixedWidth ? fixedWidth : 500 + c % 3));
    std::uint16_t g = std::uint16_t(c + 3);
    map.push_back(std::uint16_t((g >> 8) | (g << 8)));
  }
  auto font = PDFType0Font::createObject(doc, true);
  auto cid = PDFCIDFont2::createObject(doc, true);
  auto w = PDFCIDFontWidthsArray::createObject(doc, true);
  w->FillWidthsArray(widths);
  cid->AddItem("W", w);
  auto descriptor = PDFFontDescriptor4CIDFont::createObject(doc, true);
  if (!program.empty()) {
    auto stream = PDFFontFileStream::createObject(doc, true);
    stream->putData(program.data(), std::uint32_t(program.size()));
    descriptor->AddItem("FontFile2", stream);
  }
  cid->AddItem("FontDescriptor", descriptor);
  auto gidMap = PDFCID2GIDStream::createObject(doc, true);
  gidMap->fill(map);
  cid->AddItem("CIDToGIDMap", gidMap);
  auto descendants = PDFArray::createObject(doc, false);
  descendants->push_back(cid);
  font->AddItem("DescendantFonts", descendants);
  return font;
}

PDFSmartPtr<PDFCIDFont2> cidOf(const PDFSmartPtr<PDFType0Font>& font) {
  return PDFSmartPtr<PDFCIDFont2>(PDFSmartPtr<PDFArray>(font->Find("DescendantFonts"))->first());
}

/// The glyph map as plain numbers.
std::vector<std::uint16_t> glyphMap(const PDFSmartPtr<PDFType0Font>& font) {
  ZaUInt16Array table;
  PDFSmartPtr<PDFCID2GIDStream>(cidOf(font)->Find("CIDToGIDMap"))->getData(table);
  std::vector<std::uint16_t> out;
  for (std::uint16_t e : table) {
    auto* b = reinterpret_cast<const std::uint8_t*>(&e);
    out.push_back(std::uint16_t(b[0] << 8 | b[1]));
  }
  return out;
}

std::string widthsText(const PDFSmartPtr<PDFType0Font>& font) {
  PDFSmartPtr<PDFObject> w = cidOf(font)->Find("W");
  return w ? pdftest::exported(w.get()) : "none";
}

ZaUInt16Array cids(std::initializer_list<int> list) {
  ZaUInt16Array out;
  for (int c : list) out.push_back(std::uint16_t(c));
  return out;
}

PDFSmartPtr<PDFFontFileStream> programOf(const PDFSmartPtr<PDFType0Font>& font) {
  auto descriptor = PDFSmartPtr<PDFDictionary>(cidOf(font)->Find("FontDescriptor"));
  return PDFSmartPtr<PDFFontFileStream>(descriptor->Find("FontFile2"));
}

tttest::Bytes programBytes(const PDFSmartPtr<PDFFontFileStream>& stream) {
  tttest::Bytes bytes(stream->getLength());
  stream->getData(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

// Catches a font without descendants that is changed or does not fail as told.
TEST(PdfType0Font, MissingOrEmptyDescendants) {
  pdftest::ScopedDocument d;
  auto font = PDFType0Font::createObject(d.doc, true);
  EXPECT_THROW(font->truncateFont(1, 2), PdfException);
  font->AddItem("DescendantFonts", PDFArray::createObject(d.doc, false));
  EXPECT_FALSE(font->truncateFont(1, 2));
  EXPECT_FALSE(font->truncateFont(1, 2, cids({1, 2}), true));
  EXPECT_EQ(pdftest::exported(font.get()), "<<\r\n/Type /Font\r\n/Subtype /Type0\r\n/DescendantFonts []\r\n>>");
}

// Catches subsetting attempted without a program, or a range form that keeps wrong entries.
TEST(PdfType0Font, SubsetWithoutProgramIsRangeForm) {
  pdftest::ScopedDocument d;
  auto font = syntheticFont(d.doc, 10, {});
  EXPECT_TRUE(font->truncateFont(4, 6, cids({6, 4}), true));
  EXPECT_EQ(glyphMap(font), (std::vector<std::uint16_t>{3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(widthsText(font), "[4 [501 502 500 ] ]");
  EXPECT_FALSE(cidOf(font)->HasItem("DW"));
}

// Catches a map cut or renumbered without subsetting, and widths not compressed.
TEST(PdfType0Font, NoSubsetKeepsGlyphs) {
  pdftest::ScopedDocument d;
  auto font = syntheticFont(d.doc, 10, {});
  EXPECT_TRUE(font->truncateFont(2, 7, cids({7, 2, 3, 5}), false));
  EXPECT_EQ(glyphMap(font), (std::vector<std::uint16_t>{3, 4, 5, 6, 7, 8, 9, 10}));
  // Widths of CIDs 2, 3, 5, 7: 502, 500, 502, 501; the default 502 leaves 3 and 7.
  EXPECT_EQ(widthsText(font), "[3 [500 ] 7 [501 ] ]");
  EXPECT_EQ(pdftest::exported(cidOf(font)->Find("DW").get()), "502");
}

// Catches a width array left in the file when every used CID takes the default width.
TEST(PdfType0Font, UniformWidthsDropArray) {
  pdftest::ScopedDocument d;
  auto font = syntheticFont(d.doc, 10, {}, 1000);
  auto w = cidOf(font)->Find("W");
  EXPECT_TRUE(font->truncateFont(1, 3, cids({3, 1}), false));
  EXPECT_FALSE(cidOf(font)->HasItem("W"));
  EXPECT_FALSE(cidOf(font)->HasItem("DW"));
  for (std::uint32_t i = 0; i < d.doc.body().length(); ++i) EXPECT_NE(d.doc.body()[i].get(), w.get());
}

// Catches a program that cannot be cut breaking the font instead of leaving the range form.
TEST(PdfType0Font, FailedSubsetFallsBack) {
  pdftest::ScopedDocument d;
  tttest::Bytes garbage(64, 0x5A);
  auto font = syntheticFont(d.doc, 10, garbage);
  EXPECT_TRUE(font->truncateFont(2, 4, cids({4, 2}), true));
  EXPECT_EQ(glyphMap(font), (std::vector<std::uint16_t>{3, 4, 5, 6, 7}));
  EXPECT_EQ(widthsText(font), "[2 [502 500 501 ] ]");
  EXPECT_EQ(programBytes(programOf(font)), garbage);
}

// Catches a subset whose glyph map, widths or program disagree: used CIDs map
// to the new glyphs, others to 0 (.notdef, which no used glyph may take), and
// the new program's own cmap agrees.
TEST(PdfType0Font, SubsetRenumbersGlyphs) {
  tttest::Bytes file = tttest::readFile(tttest::kDejaVuSans);
  if (file.empty()) GTEST_SKIP() << "DejaVuSans is not installed";
  pdftest::ScopedDocument d;
  auto font = pdftest::type0FontOf(d.doc, file, tttest::kDejaVuSans);
  ASSERT_TRUE(font);
  EXPECT_TRUE(font->truncateFont(65, 300, cids({300, 65, 66}), true));
  std::vector<std::uint16_t> map = glyphMap(font);
  ASSERT_EQ(map.size(), 301u);
  for (std::uint32_t c = 0; c < 301; ++c) {
    if (c != 65 && c != 66 && c != 300) {
      EXPECT_EQ(map[c], 0) << c;
    }
  }
  // Glyph 0 stays .notdef: the first used glyph is 1.
  EXPECT_EQ(map[65], 1);
  EXPECT_EQ(map[66], 2);
  EXPECT_GE(map[300], 3);
  tttest::Bytes subset = programBytes(programOf(font));
  EXPECT_LT(subset.size(), file.size() / 20);
  TrueType::TTFont* tt = nullptr;
  ASSERT_EQ(TrueType::OpenTTFont("sub", subset.data(), std::uint32_t(subset.size()), 0, &tt), 0);
  EXPECT_EQ(tt->mapper(tt->cmap, tt->cmapLength, 66), 2);
  EXPECT_EQ(tt->mapper(tt->cmap, tt->cmapLength, 300), map[300]);
  TrueType::CloseTTFont(tt);
  // DejaVuSans advances (its hmtx, read with python): A 1401, B 1405, U+012C 604 at 2048 per em.
  EXPECT_EQ(widthsText(font), "[65 [684 686 ] ]");
  // Each width occurs once, so the smallest is the default.
  EXPECT_EQ(pdftest::exported(cidOf(font)->Find("DW").get()), "295");
}

// Catches a subset of more codes than one format 4 character map can hold
// being built with a broken cmap instead of refused.
TEST(PdfType0Font, OversizedSubsetRefused) {
  tttest::Bytes file = tttest::readFile(tttest::kDejaVuSans);
  if (file.empty()) GTEST_SKIP() << "DejaVuSans is not installed";
  pdftest::ScopedDocument d;
  auto font = pdftest::type0FontOf(d.doc, file, tttest::kDejaVuSans);
  ZaUInt16Array used;
  for (std::uint32_t c = 0x20; c < 0x20 + 7000; ++c) used.push_back(std::uint16_t(c));
  EXPECT_TRUE(font->truncateFont(0x20, 0x20 + 6999, used, true));
  EXPECT_EQ(programBytes(programOf(font)), file);
  EXPECT_EQ(glyphMap(font).size(), 0x20u + 7000);

  auto stream = PDFFontFileStream::createObject(d.doc, true);
  stream->putData(file.data(), std::uint32_t(file.size()));
  ZaUInt16Array codes, glyphs;
  for (std::uint32_t i = 0; i < kMaxSubsetCodes + 1; ++i) {
    codes.push_back(std::uint16_t(i));
    glyphs.push_back(std::uint16_t(((i % 3000) >> 8) | ((i % 3000) << 8)));
  }
  ZaUInt16Array before = glyphs;
  EXPECT_NE(optimizeTTFont(stream, codes, glyphs), 0);
  EXPECT_TRUE(glyphs == before);
  EXPECT_EQ(programBytes(stream), file);
  codes.removeLast();
  glyphs.removeLast();
  ASSERT_EQ(optimizeTTFont(stream, codes, glyphs), 0);
  tttest::Bytes subset = programBytes(stream);
  TrueType::TTFont* tt = nullptr;
  ASSERT_EQ(TrueType::OpenTTFont("sub", subset.data(), std::uint32_t(subset.size()), 0, &tt), 0);
  EXPECT_EQ(tt->mapper(tt->cmap, tt->cmapLength, 6550), glyphs[6550]);
  TrueType::CloseTTFont(tt);
}

// Catches the builder's own cmap overflowing its 16-bit length past 6551 pairs.
TEST(PdfType0Font, BuilderRefusesOversizedCmap) {
  tttest::Bytes file = tttest::readFile(tttest::kDejaVuSans);
  if (file.empty()) GTEST_SKIP() << "DejaVuSans is not installed";
  ZaUInt8Array program;
  for (std::uint8_t b : file) program.push_back(b);
  ZaUInt16Array codes, glyphs;
  for (std::uint32_t i = 0; i < 6552; ++i) {
    codes.push_back(std::uint16_t(i));
    glyphs.push_back(std::uint16_t(((i % 3000) >> 8) | ((i % 3000) << 8)));
  }
  EXPECT_NE(optimizeTTFontData(ZaString(), program, codes, glyphs), 0);
  EXPECT_EQ(program.length(), file.size());
}

// Catches an empty code list or a short glyph list changing the stream.
TEST(PdfType0Font, OptimizeFailures) {
  pdftest::ScopedDocument d;
  tttest::Bytes file = tttest::readFile(tttest::kDejaVuSans);
  if (file.empty()) GTEST_SKIP() << "DejaVuSans is not installed";
  auto stream = PDFFontFileStream::createObject(d.doc, true);
  stream->putData(file.data(), std::uint32_t(file.size()));
  ZaUInt16Array none;
  EXPECT_EQ(optimizeTTFont(stream, none, none), TrueType::kTTSubsetNothingTaken);
  ZaUInt16Array codes = cids({65, 66}), glyphs = cids({0x2400});
  EXPECT_THROW(optimizeTTFont(stream, codes, glyphs), ZaError);
  EXPECT_EQ(programBytes(stream), file);
  auto empty = PDFFontFileStream::createObject(d.doc, true);
  glyphs.push_back(0x2500);
  EXPECT_EQ(optimizeTTFont(empty, codes, glyphs), TrueType::kTTNoData);
  ASSERT_EQ(optimizeTTFont(stream, codes, glyphs), 0);
  EXPECT_EQ(glyphs[0], 1);
  EXPECT_EQ(glyphs[1], 2);
}

}  // namespace zatest_PdfType0FontTest
