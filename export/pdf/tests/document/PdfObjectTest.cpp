/*
 * Checks the base behaviour of PDF objects: when an indirect object gets its number, what a direct
 * object writes, which kinds a class answers to, and how the output stream spells numbers. Output
 * goes to a memory stream and is compared as bytes. Object numbers belong to the document and
 * depend on the order of the export calls.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PdfTestSupport.h"

namespace zatest_PdfObjectTest {

using namespace KV_PDF;
using pdftest::contents;
using pdftest::memoryOut;

// Exporting a reference changes state: the first call for an indirect object gives it the
// document's next number, and later calls repeat that number.
std::string refText(PDFObject* obj) {
  auto out = memoryOut();
  obj->ExportLikeRef(out.get(), PDFVersion(ZaPDF::kPDFv1_7));
  return contents(out.get());
}

// Catches numbers handed out at creation or twice instead of at first reference.
TEST(PdfObject, IndirectObjectsAreNumberedAtFirstReference) {
  pdftest::ScopedDocument d;
  auto a = PDFDictionary::createObject(d.doc, true);
  auto b = PDFDictionary::createObject(d.doc, true);
  EXPECT_EQ(d.doc.getLastObjectID(), 0u);
  // The second object made is referenced first and so becomes 1; the first one made becomes 2.
  EXPECT_EQ(refText(b.get()), "1 0 R");
  EXPECT_EQ(refText(b.get()), "1 0 R");
  EXPECT_EQ(refText(a.get()), "2 0 R");
  auto c = PDFDictionary::createObject(d.doc, true);
  auto out = memoryOut();
  // Writing the framed object also assigns a number if there is none yet, so c becomes 3 without
  // an earlier reference.
  EXPECT_TRUE(c->ExportLikeRefObj(out.get(), PDFVersion(ZaPDF::kPDFv1_7)));
  EXPECT_EQ(contents(out.get()), "3 0 obj\r\n<<\r\n>>\r\nendobj");
}

// Catches direct objects written as references or framed as numbered objects.
TEST(PdfObject, DirectObjectsWriteNoReference) {
  pdftest::ScopedDocument d;
  auto x = PDFInteger::createObject(d.doc, 7, false);
  auto out = memoryOut();
  EXPECT_FALSE(x->ExportLikeRef(out.get(), PDFVersion(ZaPDF::kPDFv1_7)));
  EXPECT_FALSE(x->ExportLikeRefObj(out.get(), PDFVersion(ZaPDF::kPDFv1_7)));
  EXPECT_EQ(out->length(), 0u);
  // A default-made ID holds no number, so its export reports false.
  PDFObjectID none;
  EXPECT_FALSE(none.Export(out.get(), PDFVersion(ZaPDF::kPDFv1_7)));
  // Passing null does not detach the object; it keeps the document it was created with.
  x->setDocument(nullptr);
  EXPECT_EQ(x->document(), &d.doc);
}

// Catches wrong class identities: integers taken for reals, streams for objects.
TEST(PdfObject, KindsFollowTheClassTree) {
  pdftest::ScopedDocument d;
  auto i = PDFInteger::createObject(d.doc, false);
  auto n = PDFNumber::createObject(d.doc, false);
  auto name = PDFName::createObject(d.doc, "A", false);
  EXPECT_TRUE(i->isKindOf(kPDFObject) && i->isKindOf(kPDFBaseObject) && i->isKindOf(kPDFInteger));
  EXPECT_FALSE(i->isKindOf(kPDFNumber));
  EXPECT_FALSE(n->isKindOf(kPDFInteger));
  EXPECT_TRUE(name->isKindOf(kPDFBaseString));
  auto stream = PDFMemoryStream::createObject();
  EXPECT_TRUE(stream->isKindOf(kPDFBaseObject) && stream->isKindOf(kPDFIStream));
  // Streams share only the base object kind with dictionaries, numbers and the like, so a check
  // for kPDFObject excludes them.
  EXPECT_FALSE(stream->isKindOf(kPDFObject));
  EXPECT_EQ(i->type(), kPDFInteger);
}

// Catches locale-dependent, exponent or shortened real numbers and wrong line ends.
TEST(PdfObject, OutputStreamNumberAndLineEndText) {
  // Reals get six decimals and no exponent. 0.0000004 therefore rounds to zero, and a negative
  // value keeps its sign even then, as does -0.0.
  const struct {
    double value;
    const char* text;
  } cases[] = {{1.5, "1.500000"},      {612, "612.000000"},        {-0.25, "-0.250000"},
               {0.0000004, "0.000000"}, {-0.0000004, "-0.000000"}, {0.0, "0.000000"},
               {-0.0, "-0.000000"},     {1e20, "100000000000000000000.000000"},
               {NAN, "NaN"},            {-INFINITY, "-Infinity"}};
  for (const auto& c : cases) {
    auto out = memoryOut();
    out->putDouble(c.value);
    EXPECT_EQ(contents(out.get()), c.text) << c.value;
  }
  auto out = memoryOut();
  out->putInt32(-7);
  out->putEOL();
  out->putBool(true);
  EXPECT_EQ(contents(out.get()), "-7\r\ntrue");
}

// Catches missing or wrong texts of the object model's error codes.
TEST(PdfObject, ExceptionMessages) {
  EXPECT_STREQ(pdfExceptionMessage(6), "There is no requested key in the dictionary.");
  // AddUniqueProperty throws code 7 when it gets no base name and the dictionary has no default
  // one.
  EXPECT_STREQ(pdfExceptionMessage(7), "Base name for the unique property is not defined.");
  EXPECT_STREQ(pdfExceptionMessage(9), "Undefined error.");
}

}  // namespace zatest_PdfObjectTest
