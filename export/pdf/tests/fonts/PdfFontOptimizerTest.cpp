// The font optimizer: recording used codes per font and dispatching truncation.
#include <gtest/gtest.h>

#include <vector>

#include "pdf/fonts/PdfFontOptimizer.h"
#include "PdfTestSupport.h"

namespace zatest_PdfFontOptimizerTest {

using namespace KV_PDF;

/// A font that records how it was asked to truncate.
class RecordingFont : public PDFFont {
 public:
  static PDFSmartPtr<RecordingFont> createObject(PDFDocument& doc) { return pdfCreateObject<RecordingFont>(doc, true); }
  bool truncateFont(std::uint16_t first, std::uint16_t last) override {
    // The two-argument form has no list and no flag, so an empty list and false are stored.
    // DispatchByFlags can then compare the flag for both forms.
    calls.push_back({2, first, last, {}, false});
    return true;
  }
  bool truncateFont(std::uint16_t first, std::uint16_t last, const ZaUInt16Array& used, bool flag) override {
    // The codes are copied, so the test can still read them after Optimize() returns, whatever
    // becomes of the optimizer's own array.
    calls.push_back({4, first, last, std::vector<std::uint16_t>(used.begin(), used.end()), flag});
    return true;
  }
  struct Call {
    int arity;
    std::uint16_t first, last;
    std::vector<std::uint16_t> used;
    bool flag;
  };
  std::vector<Call> calls;
};

ZaArray<std::uint16_t> codesOf(std::initializer_list<std::uint16_t> list) {
  ZaArray<std::uint16_t> codes;
  for (std::uint16_t c : list) codes.push_back(c);
  return codes;
}

// Catches repeated codes recorded twice, a wrong range, or records made for empty text.
TEST(PdfFontOptimizer, RecordsCodes) {
  pdftest::ScopedDocument d;
  auto font = RecordingFont::createObject(d.doc);
  auto twin = RecordingFont::createObject(d.doc);
  PDFFontOptimizer optimizer;
  // Empty text given to addUnicodeText must leave no record. DispatchByFlags expects otherwise of
  // addText, where an empty string still leads to a truncation call.
  optimizer.addUnicodeText(font, ZaArray<std::uint16_t>());
  EXPECT_TRUE(optimizer.records().isEmpty());
  // 0x41 comes twice but is kept once. The used codes stay in order of first use, {0x41, 0x20},
  // while first and last are the smallest and largest code, 0x20 and 0x41.
  optimizer.addUnicodeText(font, codesOf({0x41, 0x20, 0x41}));
  // Byte 0xE9 must be recorded as 233. Widened as a signed char it would become 0xFFE9.
  optimizer.addText(twin, "\xE9x\xE9");
  ASSERT_EQ(optimizer.records().length(), 2u);
  const auto& r = optimizer.records()[0];
  EXPECT_EQ(std::vector<std::uint16_t>(r.usedCodes.begin(), r.usedCodes.end()), (std::vector<std::uint16_t>{0x41, 0x20}));
  EXPECT_EQ(r.first, 0x20);
  EXPECT_EQ(r.last, 0x41);
  const auto& t = optimizer.records()[1];
  EXPECT_EQ(std::vector<std::uint16_t>(t.usedCodes.begin(), t.usedCodes.end()), (std::vector<std::uint16_t>{233, 'x'}));
  optimizer.clear(false, false);
  EXPECT_TRUE(optimizer.records().isEmpty());
}

// Catches the wrong truncation form for each flag combination, and a font
// given empty text not truncated with the empty range.
TEST(PdfFontOptimizer, DispatchByFlags) {
  struct Case {
    bool subset, embed;
    int arity;
    bool flag;
  };
  for (const Case& c : {Case{true, false, 4, true}, Case{false, true, 2, false}, Case{false, false, 4, false}}) {
    pdftest::ScopedDocument d;
    auto font = RecordingFont::createObject(d.doc);
    auto empty = RecordingFont::createObject(d.doc);
    PDFFontOptimizer optimizer;
    // This code is recorded before clear(), which must drop it along with setting the flags. The
    // first Optimize() therefore finds nothing to truncate.
    optimizer.addUnicodeText(font, codesOf({5}));
    optimizer.clear(c.subset, c.embed);
    optimizer.Optimize();
    EXPECT_TRUE(font->calls.empty());
    // The falling order separates the range from the list: the range must be 3 to 7, while the
    // used codes stay {7, 3}.
    optimizer.addUnicodeText(font, codesOf({7, 3}));
    optimizer.addText(empty, "");
    optimizer.Optimize();
    ASSERT_EQ(font->calls.size(), 1u);
    EXPECT_EQ(font->calls[0].arity, c.arity);
    EXPECT_EQ(font->calls[0].first, 3);
    EXPECT_EQ(font->calls[0].last, 7);
    if (c.arity == 4) {
      EXPECT_EQ(font->calls[0].used, (std::vector<std::uint16_t>{7, 3}));
    }
    EXPECT_EQ(font->calls[0].flag, c.flag);
    ASSERT_EQ(empty->calls.size(), 1u);
    // With first above last the range holds no code, which is how a font with empty text is told
    // apart from one that uses code 0.
    EXPECT_EQ(empty->calls[0].first, 0xFFFF);
    EXPECT_EQ(empty->calls[0].last, 0);
  }
}

}  // namespace zatest_PdfFontOptimizerTest
