/*
 * Checks the resource dictionary and its typed sub-dictionaries, which map short names to the
 * objects that page content uses. A sub-dictionary is created on first access and then reused.
 * AddUniqueProperty builds a name from a base and a number and returns it, while FindByValue goes
 * back from object to name.
 */
#include <gtest/gtest.h>

#include "pdf/document/PdfContentStream.h"
#include "pdf/document/PdfResourceDictionary.h"
#include "PdfTestSupport.h"

namespace zatest_PdfResourceDictionaryTest {

using namespace KV_PDF;
using pdftest::exported;

// Catches sub-dictionaries added twice or written as references.
TEST(PdfResourceDictionary, SubDictionariesOnFirstUse) {
  pdftest::ScopedDocument d;
  auto res = PDFResourceDictionary::createObject(d.doc, false);
  auto xobj = res->getXObject();
  EXPECT_EQ(res->getXObject().get(), xobj.get());
  EXPECT_EQ(res->size(), 1u);
  auto image = PDFDictionary::createObject(d.doc, true);
  EXPECT_EQ(xobj->AddUniqueProperty("Im", image)->str(), "Im0");
  // The sub-dictionary is direct and written in place. The image is indirect, so it appears as a
  // reference and takes number 1 during this export.
  EXPECT_EQ(exported(res.get()), "<<\r\n/XObject <<\r\n/Im0 1 0 R\r\n>>\r\n>>");
}

// Catches names made without a base and a default base not used.
TEST(PdfResourceDictionary, UniquePropertyNames) {
  pdftest::ScopedDocument d;
  auto shadings = PDFShadingSubDictionary::createObject(d.doc, false);
  auto obj = PDFDictionary::createObject(d.doc, false);
  EXPECT_EQ(shadings->AddUniqueProperty(nullptr, obj)->str(), "Sh0");
  // Adding the same object again is not merged: it gets a second name, and FindByValue returns the
  // first.
  EXPECT_EQ(shadings->AddUniqueProperty(nullptr, obj)->str(), "Sh1");
  EXPECT_EQ(shadings->FindByValue(obj)->str(), "Sh0");
  // The search compares identity, not content: another empty dictionary is not found.
  EXPECT_TRUE(shadings->FindByValue(PDFDictionary::createObject(d.doc, false)).isNull());
  auto xobjects = PDFXObjectSubDictionary::createObject(d.doc, false);
  try {
    // Shadings fall back to the base "Sh", but this kind has no default. The call throws before
    // anything is inserted, so the dictionary stays empty.
    xobjects->AddUniqueProperty(nullptr, obj);
    ADD_FAILURE() << "no PdfException";
  } catch (const PdfException& e) {
    EXPECT_EQ(e.code(), 7);
  }
  EXPECT_TRUE(xobjects->isEmpty());
}

// Catches images taken for forms and forms out of order.
TEST(PdfResourceDictionary, FormsAmongXObjects) {
  pdftest::ScopedDocument d;
  auto xobjects = PDFXObjectSubDictionary::createObject(d.doc, false);
  auto image = PDFStream::createObject(d.doc, true);
  auto form1 = PDFXObjectForm::createObject(d.doc, true);
  auto form2 = PDFXObjectForm::createObject(d.doc, true);
  xobjects->AddItem("Im0", image);
  xobjects->AddItem("Fm1", form1);
  xobjects->AddItem("Fm2", form2);
  // Null here means that the entry is not a form; the key itself exists. getForms skips the image
  // in the same way and keeps the order of insertion.
  EXPECT_TRUE(xobjects->hasForm(ZaAnsiString("Im0")).isNull());
  EXPECT_EQ(xobjects->hasForm(ZaAnsiString("Fm2")).get(), form2.get());
  ZaArray<PDFSmartPtr<PDFXObjectForm>> forms;
  xobjects->getForms(forms);
  ASSERT_EQ(forms.length(), 2u);
  EXPECT_EQ(forms[0].get(), form1.get());
  EXPECT_EQ(forms[1].get(), form2.get());
}

}  // namespace zatest_PdfResourceDictionaryTest
