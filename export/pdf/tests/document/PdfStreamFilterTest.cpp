#include <gtest/gtest.h>
#include <zlib.h>

#include "pdf/document/PdfStreamFilter.h"
#include "PdfTestSupport.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_PdfStreamFilterTest {

using namespace KV_PDF;
using pdftest::contents;
using pdftest::memoryOut;

PDFSmartPtr<PDFIStream> bytes(const std::string& data) {
  auto s = memoryOut();
  s->putBytes(data.data(), static_cast<std::uint32_t>(data.size()));
  return s;
}
const PDFSmartPtr<PDFDecodeParametersDictionary> kNoParams;

// Catches a wrong level or framing: the empty input has one exact zlib form.
TEST(PdfStreamFilter, FlateOfEmptyDataIsTheEmptyZlibStream) {
  auto s = bytes("");
  ASSERT_TRUE(PDFFlateDecodeFilter::createObject()->EncodeStream(s.get(), kNoParams));
  EXPECT_EQ(contents(s.get()), std::string("\x78\x01\x03\x00\x00\x00\x00\x01", 8));
  EXPECT_FALSE(PDFFlateDecodeFilter::createObject()->EncodeStream(nullptr, kNoParams));
}

// Catches the export's level not reaching the encoder: the zlib header's
// level field (RFC 1950: 0 fastest, 1 fast, 2 default, 3 best) follows the
// level the document gives, held within 0 to 9.
TEST(PdfStreamFilter, FlateAtTheDocumentsLevel) {
  const struct Row {
    int level;
    unsigned char second;  // the header's second byte for a 32 KiB window
  } rows[] = {{-3, 0x01}, {1, 0x01}, {4, 0x5E}, {6, 0x9C}, {9, 0xDA}, {42, 0xDA}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.level);
    pdftest::ScopedDocument d;
    d.doc.setFlateLevel(row.level);
    PDFSmartPtr<PDFStreamFilter> flate = d.doc.GetFilter(ZaAnsiString("FlateDecode"));
    ASSERT_FALSE(flate.isNull());
    auto s = bytes(std::string(4000, 'a'));
    ASSERT_TRUE(flate->EncodeStream(s.get(), kNoParams));
    const std::string zipped = contents(s.get());
    ASSERT_GE(zipped.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(zipped[0]), 0x78);
    EXPECT_EQ(static_cast<unsigned char>(zipped[1]), row.second);
  }
}

// Catches data lost or changed between deflate and inflate, checked with zlib itself.
TEST(PdfStreamFilter, FlateRoundTrip) {
  std::string data;
  for (int i = 0; i < 20000; ++i) data += static_cast<char>((i * 7919) % 251);
  auto s = bytes(data);
  auto flate = PDFFlateDecodeFilter::createObject();
  ASSERT_TRUE(flate->EncodeStream(s.get(), kNoParams));
  std::string zipped = contents(s.get());
  std::string plain(data.size(), '\0');
  uLongf length = static_cast<uLongf>(plain.size());
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(plain.data()), &length,
                       reinterpret_cast<const Bytef*>(zipped.data()), static_cast<uLong>(zipped.size())),
            Z_OK);
  EXPECT_EQ(plain, data);
  ASSERT_TRUE(flate->DecodeStream(s.get(), kNoParams));
  EXPECT_EQ(contents(s.get()), data);
}

// Catches a decoder whose output buffer does not grow, or that keeps junk.
TEST(PdfStreamFilter, FlateDecodeGrowsAndStopsAtTheEnd) {
  std::string zeros(10000, '\0');
  std::string zipped(compressBound(zeros.size()), '\0');
  uLongf length = static_cast<uLongf>(zipped.size());
  ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(zipped.data()), &length,
                      reinterpret_cast<const Bytef*>(zeros.data()), static_cast<uLong>(zeros.size()), 9),
            Z_OK);
  zipped.resize(length);
  auto s = bytes(zipped);
  auto flate = PDFFlateDecodeFilter::createObject();
  ASSERT_TRUE(flate->DecodeStream(s.get(), kNoParams));
  EXPECT_EQ(contents(s.get()), zeros);
  // A stream cut short gives what was decoded before the cut.
  auto cut = bytes(zipped.substr(0, zipped.size() - 6));
  EXPECT_TRUE(flate->DecodeStream(cut.get(), kNoParams));
  EXPECT_LE(cut->length(), zeros.size());
}

// Catches garbage accepted as zlib data or the stream changed on failure.
TEST(PdfStreamFilter, FlateDecodeFailureKeepsTheStream) {
  auto flate = PDFFlateDecodeFilter::createObject();
  for (const std::string& bad : {std::string("x"), std::string("not zlib at all")}) {
    auto s = bytes(bad);
    EXPECT_FALSE(flate->DecodeStream(s.get(), kNoParams));
    EXPECT_EQ(contents(s.get()), bad);
  }
}

// Catches lower-case digits, separators or a missing end marker.
TEST(PdfStreamFilter, AsciiHexTable) {
  auto hex = PDFASCIIHexDecodeFilter::createObject();
  const struct {
    std::string plain;
    std::string encoded;
  } cases[] = {{"", ">"}, {std::string("\x00\xAB\xFF", 3), "00ABFF>"}, {"Az", "417A>"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    auto s = bytes(c.plain);
    ASSERT_TRUE(hex->EncodeStream(s.get(), kNoParams));
    EXPECT_EQ(contents(s.get()), c.encoded);
    ASSERT_TRUE(hex->DecodeStream(s.get(), kNoParams));
    EXPECT_EQ(contents(s.get()), c.plain);
  }
  auto empty = bytes("");
  EXPECT_TRUE(hex->DecodeStream(empty.get(), kNoParams));
  EXPECT_EQ(empty->length(), 0u);
}

// Catches an odd digit count decoded past the end of the data.
TEST(PdfStreamFilter, AsciiHexOddDigitCount) {
  auto s = bytes("4>");
  try {
    PDFASCIIHexDecodeFilter::createObject()->DecodeStream(s.get(), kNoParams);
    ADD_FAILURE() << "no ZaError";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eInvalidIndex);
  }
}

// Catches the low-memory path losing data between scratch buffer and stream,
// leaving the scratch buffer grown, or running without a scratch buffer.
TEST(PdfStreamFilter, FlateThroughTheScratchBuffer) {
  std::string data;
  for (int i = 0; i < 50000; ++i) data += static_cast<char>((i * 31) % 97);
  auto scratch = memoryOut();
  scratch->putBytes("keep", 4);
  auto flate = PDFFlateDecodeFilter::createObject();
  auto s = bytes(data);
  try {
    flate->encodeInScratch(s.get(), static_cast<std::uint32_t>(data.size()));
    ADD_FAILURE() << "no ZaError";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eOutOfMemory);
  }
  flate->m_TmpStream = scratch->getStreamBuf().get();
  ASSERT_TRUE(flate->encodeInScratch(s.get(), static_cast<std::uint32_t>(data.size())));
  EXPECT_EQ(contents(scratch.get()), "keep");
  std::string zipped = contents(s.get());
  std::string plain(data.size(), '\0');
  uLongf length = static_cast<uLongf>(plain.size());
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(plain.data()), &length,
                       reinterpret_cast<const Bytef*>(zipped.data()), static_cast<uLong>(zipped.size())),
            Z_OK);
  EXPECT_EQ(plain, data);
}

}  // namespace zatest_PdfStreamFilterTest
