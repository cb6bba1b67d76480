#include <gtest/gtest.h>

#include "pdf/document/PdfPages.h"
#include "PdfTestSupport.h"

namespace zatest_PdfPagesTest {

using namespace KV_PDF;
using pdftest::exported;

// Catches a node made without its three entries or with them out of order.
TEST(PdfPages, NewNodeEntries) {
  pdftest::ScopedDocument d;
  auto node = PDFPageNodeDictionary::createObject(d.doc, true);
  EXPECT_EQ(exported(node.get()), "<<\r\n/Type /Pages\r\n/Kids []\r\n/Count 0\r\n>>");
  auto catalog = PDFCatalogDictionary::createObject(d.doc, true);
  EXPECT_EQ(exported(catalog.get()), "<<\r\n/Type /Catalog\r\n>>");
  EXPECT_THROW(catalog->getPages(), PdfException);
}

// Catches wrong counts, kids out of order and a Parent that outlives the write.
TEST(PdfPages, KidsCountAndParentDuringExportOnly) {
  pdftest::ScopedDocument d;
  auto root = PDFPageNodeDictionary::createObject(d.doc, true);
  PDFSmartPtr<PDFPageDictionary> pages[3];
  for (auto& p : pages) {
    p = PDFPageDictionary::createObject(d.doc, true);
    root->AddKids(p);
  }
  // The kids are numbered as the root refers to them; the root comes after.
  EXPECT_EQ(exported(root.get()), "<<\r\n/Type /Pages\r\n/Kids [1 0 R 2 0 R 3 0 R ]\r\n/Count 3\r\n>>");
  EXPECT_EQ(exported(pages[0].get()), "<<\r\n/Type /Page\r\n/Parent 4 0 R\r\n>>");
  EXPECT_FALSE(pages[0]->HasItem("Parent"));
  EXPECT_EQ(pages[1]->getParent().get(), root.get());
}

// Catches counts that stop at the node instead of reaching the root.
TEST(PdfPages, NestedCountsReachTheRoot) {
  pdftest::ScopedDocument d;
  auto root = PDFPageNodeDictionary::createObject(d.doc, true);
  auto mid = PDFPageNodeDictionary::createObject(d.doc, true);
  auto leaf = PDFPageNodeDictionary::createObject(d.doc, true);
  root->AddKids(mid);
  mid->AddKids(leaf);
  leaf->AddKids(PDFPageDictionary::createObject(d.doc, true));
  for (auto* n : {root.get(), mid.get(), leaf.get()}) {
    EXPECT_EQ(PDFSmartPtr<PDFInteger>(n->Find("Count"))->value(), 1);
  }
}

// Catches accessors that add a second entry or lose the first one.
TEST(PdfPages, AccessorsCreateOnce) {
  pdftest::ScopedDocument d;
  auto page = PDFPageDictionary::createObject(d.doc, true);
  EXPECT_THROW(page->getResources(), PdfException);
  auto annots = page->getAnnots();
  EXPECT_EQ(page->getAnnots().get(), annots.get());
  page->getVP();
  EXPECT_EQ(page->size(), 3u);
  auto root = PDFPageNodeDictionary::createObject(d.doc, true);
  EXPECT_EQ(root->getResources().get(), root->getResources().get());
}

// Catches a rectangle written in the wrong corner order or with spaces.
TEST(PdfPages, RectangleText) {
  pdftest::ScopedDocument d;
  auto r = PDFRectangle::createObject(d.doc, false);
  r->set(0, 0, 612, 792);
  EXPECT_EQ(exported(r.get()), "[0 0 612 792]");
}

}  // namespace zatest_PdfPagesTest
