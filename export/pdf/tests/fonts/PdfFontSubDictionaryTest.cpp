// Font lookup in the "Font" resource dictionary by kind and name.
#include <gtest/gtest.h>

#include "pdf/fonts/PdfFontSubDictionary.h"
#include "PdfTestSupport.h"
#include "pdf/fonts/PdfTrueTypeFont.h"
#include "pdf/fonts/PdfType0Font.h"

namespace zatest_PdfFontSubDictionaryTest {

using namespace KV_PDF;

// Only BaseFont is set here; the kind comes from F. Resource keys are given separately by the
// caller, so a lookup by base font name can't succeed by matching the key.
template <class F>
PDFSmartPtr<F> fontNamed(PDFDocument& doc, const char* baseFont) {
  auto font = F::createObject(doc, true);
  font->AddItem("BaseFont", PDFName::createObject(doc, baseFont, false));
  return font;
}

// Catches the subset tag ignored or matched backwards, a kind confused with
// another, and a later match preferred to an earlier one.
TEST(PdfFontSubDictionary, FindsByKindAndName) {
  pdftest::ScopedDocument d;
  auto fonts = PDFFontSubDictionary::createObject(d.doc, false);
  auto tagged = fontNamed<PDFTrueTypeFont>(d.doc, "AAAAAA+Arial");
  auto plain = fontNamed<PDFTrueTypeFont>(d.doc, "Times");
  auto second = fontNamed<PDFTrueTypeFont>(d.doc, "Times");
  auto type0 = fontNamed<PDFType0Font>(d.doc, "Courier");
  // No BaseFont is set for this font. The table finds it by its resource key, Shx1, instead.
  auto type3 = PDFType3Font::createObject(d.doc, true);
  fonts->AddItem("TrueType0", tagged);
  fonts->AddItem("TrueType1", plain);
  fonts->AddItem("TrueType2", second);
  fonts->AddItem("Type0TTF3", type0);
  fonts->AddItem("Shx1", type3);
  // A null key means that nothing is found and the caller's name object must stay as it was.
  struct Case {
    const char* name;
    const char* kind;
    PDFObject* expected;
    const char* key;
  };
  // The tag is optional in one direction only: stored AAAAAA+Arial answers to Arial and to its
  // full name, but stored Times does not answer to AAAAAA+Times. Of the two Times fonts the
  // earlier entry, TrueType1, wins. Letter case counts, so arial finds nothing.
  const Case cases[] = {{"Arial", "TrueType", tagged.get(), "TrueType0"},
                        {"AAAAAA+Arial", "TrueType", tagged.get(), "TrueType0"},
                        {"Times", "TrueType", plain.get(), "TrueType1"},
                        {"AAAAAA+Times", "TrueType", nullptr, nullptr},
                        {"Courier", "TrueType", nullptr, nullptr},
                        {"Courier", "Type0", type0.get(), "Type0TTF3"},
                        {"Shx1", "Type3", type3.get(), "Shx1"},
                        {"arial", "TrueType", nullptr, nullptr}};
  for (const Case& c : cases) {
    // A fresh name for each case shows whether a failed search wrote to the output.
    PDFSmartPtr<PDFName> key = PDFName::createObject(d.doc, "untouched", false);
    PDFSmartPtr<PDFObject> found = fonts->hasFont(c.name, &key, ZaAnsiString(c.kind));
    EXPECT_EQ(found.get(), c.expected) << c.name << " " << c.kind;
    EXPECT_STREQ(key->str().c_str(), c.key ? c.key : "untouched") << c.name;
  }
}

// Catches a malformed entry skipped silently instead of failing with code 6.
TEST(PdfFontSubDictionary, MissingEntriesFail) {
  pdftest::ScopedDocument d;
  auto fonts = PDFFontSubDictionary::createObject(d.doc, false);
  PDFSmartPtr<PDFName> key;
  EXPECT_FALSE(fonts->hasFont("X", &key, ZaAnsiString("TrueType")));
  auto font = PDFTrueTypeFont::createObject(d.doc, true);
  // The broken font goes in ahead of a good match for X. A search that skipped it would return
  // TrueType1 instead of throwing.
  font->RemoveItem("BaseFont");
  fonts->AddItem("TrueType0", font);
  fonts->AddItem("TrueType1", fontNamed<PDFTrueTypeFont>(d.doc, "X"));
  try {
    fonts->hasFont("X", &key, ZaAnsiString("TrueType"));
    ADD_FAILURE() << "no exception";
  } catch (const PdfException& e) {
    EXPECT_EQ(e.code(), 6);
  }
  // The same broken TrueType entry does no harm here, because a font of another kind is passed
  // over without needing its BaseFont.
  EXPECT_FALSE(fonts->hasFont("X", &key, ZaAnsiString("Type0")));
  // A plain dictionary is not passed over like a font of another kind: it makes the search throw,
  // though no Type1 font is present.
  fonts->AddItem("Other", PDFDictionary::createObject(d.doc, false));
  EXPECT_THROW(fonts->hasFont("X", &key, ZaAnsiString("Type1")), PdfException);
}

}  // namespace zatest_PdfFontSubDictionaryTest
