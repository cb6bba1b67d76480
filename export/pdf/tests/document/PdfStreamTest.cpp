/*
 * Checks how a PDF stream object stores its data, keeps its filter list and writes itself out.
 * Most tests put raw bytes into a stream, add filters, export it to text and compare that text
 * with the exact PDF syntax expected. Encoding takes place during export or through an explicit
 * EncodeStream call, so the order of the AddFilter calls decides both the encoding and the printed
 * filter list. The remaining tests cover refusals, the round trip through DecodeStream and the
 * fixed entries of a form dictionary.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include "pdf/document/PdfStream.h"
#include "PdfTestSupport.h"
#include "runtime/rx/ZaError.h"

namespace zatest_PdfStreamTest {

using namespace KV_PDF;
using pdftest::contents;
using pdftest::exported;

PDFSmartPtr<PDFStream> streamWith(PDFDocument& doc, const std::string& data) {
  auto s = PDFStream::createObject(doc, true);
  s->getStreamData()->putBytes(data.data(), static_cast<std::uint32_t>(data.size()));
  return s;
}

std::string dictText(const PDFSmartPtr<PDFStream>& s) { return exported(s->getDictionary().get()); }

// K is only a marker that is easy to find in the output. The tests attach this dictionary to
// DCTDecode to see where it is printed, and no data is encoded with it.
PDFSmartPtr<PDFDecodeParametersDictionary> params(PDFDocument& doc) {
  auto p = PDFFlateDecodeParameters::createObject(doc, false);
  p->AddInt32("K", -1);
  return p;
}

// Each pair of digits becomes one byte, so "4a4B" gives two bytes. A lone last digit is dropped,
// and a pair such as a line break makes stoi throw.
std::string unhex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

// Catches a wrong frame around stream data or a Length that counts line ends.
TEST(PdfStream, UnfilteredStreamText) {
  pdftest::ScopedDocument d;
  auto s = streamWith(d.doc, "BT ET");
  EXPECT_EQ(exported(s.get()), "<<\r\n/Length 5\r\n>>\r\nstream\r\nBT ET\r\nendstream");
}

// Catches filters listed in encoding order or encoded in the wrong order.
TEST(PdfStream, FlateThenHexEncodesFlateFirst) {
  pdftest::ScopedDocument d;
  const std::string data(300, 'q');
  auto s = streamWith(d.doc, data);
  // Each added filter goes to the front of the list, because PDF lists filters in decoding order.
  // Adding Flate and then hex therefore encodes with Flate first but prints hex first.
  s->AddFilter(ZaAnsiString("FlateDecode"), nullptr);
  s->AddFilter(ZaAnsiString("ASCIIHexDecode"), nullptr);
  EXPECT_EQ(s->getNumberOfFilters(), 2u);
  std::string text = exported(s.get());
  // The 8 skips "stream" and its two line-end characters, so begin is the first encoded byte.
  std::size_t begin = text.find("stream\r\n") + 8;
  std::size_t end = text.rfind("\r\nendstream");
  std::string encoded = text.substr(begin, end - begin);
  EXPECT_NE(text.find("/Filter [/ASCIIHexDecode /FlateDecode ]\r\n"), std::string::npos);
  EXPECT_NE(text.find("/Length " + std::to_string(encoded.size()) + "\r\n"), std::string::npos);
  EXPECT_EQ(text.find("DecodeParms"), std::string::npos);
  // The hex data must close with its end mark, since the next step cuts off the last character
  // unconditionally.
  ASSERT_EQ(encoded.back(), '>');
  std::string zipped = unhex(encoded.substr(0, encoded.size() - 1));
  std::string plain(data.size(), '\0');
  // uncompress reads this as the buffer's capacity, 300, and overwrites it with the number of
  // bytes produced.
  uLongf plainLength = static_cast<uLongf>(plain.size());
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(plain.data()), &plainLength,
                       reinterpret_cast<const Bytef*>(zipped.data()), static_cast<uLong>(zipped.size())),
            Z_OK);
  EXPECT_EQ(plain.substr(0, plainLength), data);
}

// Catches decode parameters that do not run parallel to the filter list.
TEST(PdfStream, DecodeParmsRunParallelToFilters) {
  pdftest::ScopedDocument d;
  auto first = streamWith(d.doc, "x");
  first->AddFilter(ZaAnsiString("FlateDecode"), nullptr);
  first->AddFilter(ZaAnsiString("DCTDecode"), params(d.doc));
  EXPECT_NE(dictText(first).find("/Filter [/DCTDecode /FlateDecode ]\r\n/DecodeParms [<<\r\n/K -1\r\n>> null ]"),
            std::string::npos);
  // With a single filter, both entries are written bare, without array brackets; the second
  // AddFilter turns both into arrays.
  auto second = streamWith(d.doc, "x");
  second->AddFilter(ZaAnsiString("DCTDecode"), params(d.doc));
  EXPECT_NE(dictText(second).find("/Filter /DCTDecode\r\n/DecodeParms <<\r\n/K -1\r\n>>"), std::string::npos);
  second->AddFilter(ZaAnsiString("FlateDecode"), nullptr);
  EXPECT_NE(dictText(second).find("/DecodeParms [null <<\r\n/K -1\r\n>> ]"), std::string::npos);
  PDFSmartPtr<PDFDecodeParametersDictionary> got;
  // Index 0 is FlateDecode, added last. Its missing parameters still count as a successful lookup
  // that yields a null pointer.
  EXPECT_TRUE(second->getDecodeParamsAt(0, got));
  EXPECT_TRUE(got.isNull());
  EXPECT_TRUE(second->getDecodeParamsAt(1, got));
  EXPECT_FALSE(got.isNull());
  ZaAnsiString name;
  EXPECT_FALSE(second->getFilterAt(2, name));
  EXPECT_FALSE(second->RemoveFilter(ZaAnsiString("FlateDecode")));
}

// Catches data encoded twice and steering entries left in the file.
TEST(PdfStream, AlreadyEncodedDataAndEmptiedParameters) {
  pdftest::ScopedDocument d;
  auto done = streamWith(d.doc, "raw");
  auto p = PDFFlateDecodeParameters::createObject(d.doc, false);
  // A true flag has the bytes written as they are. The flag itself is dropped, and as that empties
  // the dictionary, no DecodeParms appears.
  p->AddBool("TmpAlreadyEncoded", true);
  done->AddFilter(ZaAnsiString("FlateDecode"), p);
  EXPECT_EQ(exported(done.get()), "<<\r\n/Length 3\r\n/Filter /FlateDecode\r\n>>\r\nstream\r\nraw\r\nendstream");
  auto notYet = streamWith(d.doc, "raw");
  auto q = PDFFlateDecodeParameters::createObject(d.doc, false);
  q->AddBool("TmpAlreadyEncoded", false);
  notYet->AddFilter(ZaAnsiString("FlateDecode"), q);
  std::string text = exported(notYet.get());
  // A false flag stays in the written parameters, and the data is compressed.
  EXPECT_NE(text.find("/TmpAlreadyEncoded false"), std::string::npos);
  EXPECT_EQ(text.find("raw"), std::string::npos);
}

// Catches a stream written with a filter that nobody can apply.
TEST(PdfStream, UnregisteredFilterWritesNothing) {
  pdftest::ScopedDocument d;
  auto s = streamWith(d.doc, "x");
  s->AddFilter(ZaAnsiString("LZWDecode"), nullptr);
  EXPECT_FALSE(s->CheckFilters());
  auto out = pdftest::memoryOut();
  EXPECT_FALSE(s->Export(out.get(), PDFVersion(ZaPDF::kPDFv1_7)));
  // The filters have to be checked before the first byte goes out.
  EXPECT_EQ(out->length(), 0u);
}

// Catches a decoder run that leaves the data or Length encoded.
TEST(PdfStream, DecodeStreamUndoesEncoding) {
  pdftest::ScopedDocument d;
  auto s = streamWith(d.doc, "hello hello hello");
  s->AddFilter(ZaAnsiString("FlateDecode"), nullptr);
  s->AddFilter(ZaAnsiString("ASCIIHexDecode"), nullptr);
  ASSERT_TRUE(s->EncodeStream());
  ASSERT_TRUE(s->DecodeStream());
  EXPECT_EQ(contents(s->getStreamData().get()), "hello hello hello");
  // Length must return to the plain size: three words of 5 letters and 2 spaces make 17.
  EXPECT_EQ(PDFSmartPtr<PDFInteger>(s->getDictionary()->Find("Length"))->value(), 17);
}

// Catches the wrong fixed entries of the stream dictionary family.
TEST(PdfStream, StreamDictionaryFamily) {
  pdftest::ScopedDocument d;
  auto form = PDFXObjectFormDictionary::createObject(d.doc, false);
  EXPECT_EQ(exported(form.get()), "<<\r\n/Type /XObject\r\n/Length 0\r\n/Subtype /Form\r\n>>");
  EXPECT_TRUE(form->isKindOf(kPDFXObjectDictionary) && form->isKindOf(kPDFStreamDictionary));
  // The second call must return the same object as the first, not a fresh dictionary.
  EXPECT_EQ(form->getResources().get(), form->getResources().get());
}

// Catches a stream past 2 GiB written with a negative or cut "Length"
// instead of refused (the data length is faked, no gigabytes are written).
TEST(PdfStream, LengthBeyondThirtyOneBitsRefused) {
  struct HugeStream : PDFMemoryStream {
    // 0x80000000 is 2147483648, one more than the largest signed 32-bit integer, so it is the
    // smallest length that must be refused.
    std::uint64_t length() override { return 0x80000000u; }
  };
  pdftest::ScopedDocument d;
  auto stream = PDFStream::createObject(d.doc, true);
  stream->setStreamData(PDFSmartPtr<PDFIStream>(new HugeStream()));
  try {
    stream->updateLength();
    ADD_FAILURE() << "no error";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eOutOfRange);
  }
}

}  // namespace zatest_PdfStreamTest
