/*
 * Checks the exact bytes written for scalar values, text strings, names, versions and dates. Most
 * tests are tables: each row builds an object in a scoped document, exports it and compares the
 * result with the expected text. Text strings have two forms, wide and byte, and public flags on
 * the object choose the escaping, the byte order marker and the brackets.
 */
#include <gtest/gtest.h>

#include "PdfTestSupport.h"

namespace zatest_PdfSimpleObjectsTest {

using namespace KV_PDF;
using pdftest::exported;

// Catches wrong tokens of the scalar values (reals as integers, escaped names).
TEST(PdfSimpleObjects, ScalarExportTable) {
  pdftest::ScopedDocument d;
  // The rows pair up with texts by index, so add to both at the same place. A boolean made without
  // a value is false, reals keep six decimals even when whole, and names are written without
  // escaping.
  PDFSmartPtr<PDFObject> values[] = {
      PDFBoolean::createObject(d.doc, true, false),       PDFBoolean::createObject(d.doc, false),
      PDFInteger::createObject(d.doc, 100, false),        PDFInteger::createObject(d.doc, -7, false),
      PDFNumber::createObject(d.doc, 100.0, false),       PDFNumber::createObject(d.doc, 0.5, false),
      PDFName::createObject(d.doc, "Type", false),        PDFName::createObject(d.doc, "A B#(", false),
      PDFLiteralString::createObject(d.doc, "sRGB", false), PDFNullObject::createObject(d.doc, false)};
  const char* texts[] = {"true", "false", "100", "-7", "100.000000", "0.500000", "/Type", "/A B#(", "(sRGB)", "null"};
  for (std::size_t i = 0; i < std::size(texts); ++i) EXPECT_EQ(exported(values[i].get()), texts[i]) << i;
}

// Catches wrong escapes and byte orders of text strings.
TEST(PdfSimpleObjects, TextStringTable) {
  pdftest::ScopedDocument d;
  struct Case {
    PDFSmartPtr<PDFTextString> s;
    std::string expected;
  };
  // Builds the wide form. With the marker the text starts with FE FF and puts the high byte first;
  // without it the low byte comes first, so A is 41 00.
  auto wide = [&](const wchar_t* t, bool escape, bool marker) {
    auto s = PDFTextString::createObject(d.doc, ZaString(t), false);
    s->m_EscapeChars = escape;
    s->m_UnicodeMarker = marker;
    return s;
  };
  // Builds the byte form. A literal goes between parentheses; otherwise the bytes are written
  // unchanged between angle brackets, so the caller supplies hex digits.
  auto bytes = [&](const char* t, bool escape, bool literal) {
    auto s = PDFTextString::createObject(d.doc, ZaAnsiString(t), false);
    s->m_EscapeChars = escape;
    s->m_Literal = literal;
    return s;
  };
  // Expected texts with zero bytes need an explicit length. Escaping works on single bytes: the
  // wide parenthesis 00 28 becomes 00 5C 28, which makes the first wide row 9 bytes long. U+1F600
  // lies beyond 16 bits and is written as the surrogate pair D83D DE00.
  const Case cases[] = {
      {PDFTextString::createObject(d.doc, false), "()"},
      {bytes("", false, false), "<>"},
      {wide(L"A(", true, true), std::string("(\xFE\xFF\x00" "A\x00\\()", 9)},
      {wide(L"A(", false, true), std::string("(\xFE\xFF\x00" "A\x00()", 8)},
      {wide(L"A", false, false), std::string("(A\x00)", 4)},
      {wide(L"\U0001F600", false, true), std::string("(\xFE\xFF\xD8\x3D\xDE\x00)", 8)},
      {bytes("a(b)c\\d\r", true, true), "(a\\(b\\)c\\\\d\\r)"},
      {bytes("a(b)\r", false, true), "(a(b)\r)"},
      {bytes("0AFF", false, false), "<0AFF>"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(exported(cases[i].s.get()), cases[i].expected) << i;
}

// Catches a text string that keeps the old text when switched between forms.
TEST(PdfSimpleObjects, TextStringSetReplacesTheOtherForm) {
  pdftest::ScopedDocument d;
  auto s = PDFTextString::createObject(d.doc, ZaAnsiString("bytes"), false);
  // The string was made from bytes, so this switches it to the wide form, and the next set
  // switches it back. Only the text set last may be exported.
  s->set(ZaString(L"w"));
  EXPECT_EQ(exported(s.get()), std::string("(\xFE\xFF\x00w)", 6));
  s->set(ZaAnsiString("b"));
  EXPECT_EQ(exported(s.get()), "(b)");
  EXPECT_TRUE(PDFTextString::isAscii(L"abc"));
  EXPECT_FALSE(PDFTextString::isAscii(L"ab\u00e9"));
}

// Catches non-ASCII name characters passed through instead of spelled out.
TEST(PdfSimpleObjects, NameFromUnicodeText) {
  pdftest::ScopedDocument d;
  auto n = PDFName::createObject(d.doc, false);
  n->setAsUnicodeString(ZaString(L"Layer-1"));
  EXPECT_EQ(n->str(), "Layer-1");
  n->setAsUnicodeString(ZaString(L"a\u00e9\u4e2d"));
  // Each character outside ASCII becomes a backslash, U+ and four upper-case hex digits, so the
  // name itself stays ASCII.
  EXPECT_EQ(n->str(), "a\\U+00E9\\U+4E2D");
}

// Catches wrong version texts and a parser that accepts 1.8 or 2.0.
TEST(PdfSimpleObjects, VersionTextAndParsing) {
  EXPECT_EQ(ZaString(PDFVersion(ZaPDF::kPDFv1_7).asString()), ZaString(L"1.7"));
  EXPECT_EQ(ZaString(PDFVersion(ZaPDF::kPDFv2_0).asString()), ZaString(L"2.0"));
  EXPECT_EQ(ZaString(PDFVersion(static_cast<ZaPDF::PDFFormatVersions>(18)).asString()), ZaString(L"Unknown"));
  PDFVersion v;
  EXPECT_FALSE(v.FromString(L"1.8"));
  // Version 2.0 has a text but is not accepted by the parser. A failed parse leaves the new object
  // at kPDFNone.
  EXPECT_FALSE(v.FromString(L"2.0"));
  EXPECT_EQ(v.Version(), ZaPDF::kPDFNone);
  // Text after the first minor digit is ignored, so 1.45 is read as 1.4.
  EXPECT_TRUE(v.FromString(L"1.45"));
  EXPECT_EQ(v.Version(), ZaPDF::kPDFv1_4);
}

// Catches offsets with the wrong sign or an invalid pair written anyway.
TEST(PdfSimpleObjects, DateOffsetTable) {
  pdftest::ScopedDocument d;
  ZaTimeStamp t;
  t.setDate(3, 9, 2024);
  t.setTime(14, 5, 7, 0);
  // The sign may come from the minutes alone, as in 0 and -30. Hours and minutes of opposite sign,
  // such as 5 and -30, are invalid, and the date is then written without an offset. A zero offset
  // is written as Z.
  const struct {
    int hours, minutes;
    const char* text;
  } cases[] = {{0, 30, "(D:20240309140507+00'30')"}, {0, -30, "(D:20240309140507-00'30')"},
               {-5, 0, "(D:20240309140507-05'00')"}, {5, -30, "(D:20240309140507)"},
               {0, 0, "(D:20240309140507Z)"},        {1, 0, "(D:20240309140507+01'00')"}};
  for (const auto& c : cases) {
    auto date = PDFDate::createObject(d.doc, false);
    date->set(t, static_cast<std::int8_t>(c.hours), static_cast<std::int8_t>(c.minutes));
    EXPECT_EQ(exported(date.get()), c.text) << c.hours << " " << c.minutes;
  }
  EXPECT_FALSE(PDFDate::isOffsetValid(24, 0));
}

}  // namespace zatest_PdfSimpleObjectsTest
