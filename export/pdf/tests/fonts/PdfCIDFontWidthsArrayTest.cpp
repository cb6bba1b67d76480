// CID font width arrays: initial form, default width, range truncation and
// compression to the used CIDs.
#include <gtest/gtest.h>

#include "PdfTestSupport.h"
#include "pdf/fonts/PdfType0Font.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_PdfCIDFontWidthsArrayTest {

using namespace KV_PDF;

ZaInt16Array widthsOf(std::initializer_list<int> list) {
  ZaInt16Array w;
  for (int v : list) w.push_back(std::int16_t(v));
  return w;
}
ZaUInt16Array cidsOf(std::initializer_list<int> list) {
  ZaUInt16Array c;
  for (int v : list) c.push_back(std::uint16_t(v));
  return c;
}
/// The widths of the worked example: CIDs 1-3 250, 4-6 600, 7 and 9 700,
/// 10 400, 11 and 12 520; others 0.
ZaInt16Array exampleWidths() { return widthsOf({0, 250, 250, 250, 600, 600, 600, 700, 0, 700, 400, 520, 520}); }

// Catches a wrong initial form and an empty fill that clears the array.
TEST(PdfCIDFontWidthsArray, FillWidthsArray) {
  pdftest::ScopedDocument d;
  auto w = PDFCIDFontWidthsArray::createObject(d.doc, true);
  w->FillWidthsArray(widthsOf({1, 2}));
  w->FillWidthsArray(widthsOf({500, 0, -20}));
  EXPECT_EQ(pdftest::exported(w.get()), "[0 [500 0 -20 ] ]");
  w->FillWidthsArray(ZaInt16Array());
  EXPECT_EQ(pdftest::exported(w.get()), "[0 [500 0 -20 ] ]");
}

// Catches a default width that is not the most frequent, or loses the tie to the smaller.
TEST(PdfCIDFontWidthsArray, DefaultWidth) {
  pdftest::ScopedDocument d;
  auto w = PDFCIDFontWidthsArray::createObject(d.doc, true);
  w->FillWidthsArray(widthsOf({700, 500, 700, 500, 333}));
  EXPECT_EQ(w->calculateDefaultWidth(cidsOf({0, 1, 2, 3})), 500);
  EXPECT_EQ(w->calculateDefaultWidth(cidsOf({4})), 333);
  EXPECT_EQ(w->calculateDefaultWidth(cidsOf({0, 0, 1})), 700);
  EXPECT_THROW(w->calculateDefaultWidth(ZaUInt16Array()), ZaError);
  EXPECT_THROW(w->calculateDefaultWidth(cidsOf({5})), ZaError);
}

// Catches wrong groups of the compressed form (runs, lists, single groups, skipped CIDs).
TEST(PdfCIDFontWidthsArray, Compression) {
  struct Case {
    std::initializer_list<int> used;
    const char* expected;
    std::uint32_t dw;
  };
  const Case cases[] = {
      {{1, 2, 3, 4, 5, 6, 7, 9}, "[4 6 600 7 [700 ] 9 [700 ] ]", 250},
      {{1, 2, 3, 10, 11, 12}, "[10 [400 520 520 ] ]", 250},
      {{1, 2, 3}, "[]", 250},
      {{1, 2, 3, 4}, "[4 [600 ] ]", 250},
      {{1, 2, 3, 7, 9}, "[7 [700 ] 9 [700 ] ]", 250},
      {{0, 1, 2, 3}, "[0 [0 ] ]", 250},
      {{1, 2, 3, 4, 5, 6}, "[4 6 600 ]", 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    pdftest::ScopedDocument d;
    auto w = PDFCIDFontWidthsArray::createObject(d.doc, true);
    w->FillWidthsArray(exampleWidths());
    ZaUInt16Array used = cidsOf(c.used);
    std::uint32_t dw = 0;
    EXPECT_TRUE(w->truncate(used, dw));
    EXPECT_EQ(dw, c.dw);
    EXPECT_EQ(pdftest::exported(w.get()), c.expected);
  }
}

// Catches a default of 400 chosen wrongly when the tie is between 400 and 520 once each.
TEST(PdfCIDFontWidthsArray, CompressionWithDefaultSkipsFirst) {
  pdftest::ScopedDocument d;
  auto w = PDFCIDFontWidthsArray::createObject(d.doc, true);
  w->FillWidthsArray(widthsOf({400, 400, 520, 520, 400}));
  std::uint32_t dw = 0;
  EXPECT_TRUE(w->truncate(cidsOf({0, 2, 3, 4}), dw));
  EXPECT_EQ(dw, 400u);
  EXPECT_EQ(pdftest::exported(w.get()), "[2 3 520 ]");
}

// Catches range truncation that keeps the wrong widths, or acts on a non-initial form.
TEST(PdfCIDFontWidthsArray, RangeTruncation) {
  struct Case {
    int first, last;
    bool ok;
    const char* expected;
  };
  const Case cases[] = {{0, 2, true, "[0 [0 250 250 ] ]"},
                        {4, 7, true, "[4 [600 600 600 700 ] ]"},
                        {9, 9, true, "[9 [700 ] ]"},
                        {5, 4, false, "[0 [0 250 250 250 600 600 600 700 0 700 400 520 520 ] ]"},
                        {3, 13, false, "[0 [0 250 250 250 600 600 600 700 0 700 400 520 520 ] ]"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    pdftest::ScopedDocument d;
    auto w = PDFCIDFontWidthsArray::createObject(d.doc, true);
    w->FillWidthsArray(exampleWidths());
    EXPECT_EQ(w->truncate(std::uint16_t(c.first), std::uint16_t(c.last)), c.ok);
    EXPECT_EQ(pdftest::exported(w.get()), c.expected);
  }
  pdftest::ScopedDocument d;
  auto w = PDFCIDFontWidthsArray::createObject(d.doc, true);
  w->FillWidthsArray(exampleWidths());
  w->Add(20, widthsOf({1}));
  EXPECT_FALSE(w->truncate(0, 1));
  EXPECT_EQ(w->length(), 4u);
}

}  // namespace zatest_PdfCIDFontWidthsArrayTest
