/*
 * Checks how layers become optional content groups in a PDF. CreateOC4Layer is given a layer name
 * and returns a resource name such as OC0; the tests then follow the group through the catalog's
 * OCProperties, its configuration lists and the resource dictionaries. The lookups go the other
 * way, from layer name to group or to resource name. Name counters are static and outlive a
 * document, so the last test clears them around its own use.
 */
#include <gtest/gtest.h>

#include "pdf/document/PdfOCManager.h"
#include "pdf/document/PdfPages.h"
#include "PdfTestSupport.h"

namespace zatest_PdfOCManagerTest {

using namespace KV_PDF;
using pdftest::exported;

/// A document with a catalog and a pages root, as the export sets it up.
struct LayeredDocument {
  pdftest::ScopedDocument d;
  PDFSmartPtr<PDFCatalogDictionary> catalog;
  // A root catalog has to be in place before any layer is made: CreateOC4Layer throws PdfException
  // on a document without one. PDF/A is set first, since it changes what the properties dictionary
  // contains.
  LayeredDocument(bool pdfA = false) {
    d.doc.setPdfA(pdfA);
    catalog = PDFCatalogDictionary::createObject(d.doc, true);
    catalog->AddItem("Pages", PDFPageNodeDictionary::createObject(d.doc, true));
    d.doc.setRoot(catalog);
  }
  // The constructor adds no OCProperties itself, so call this, config() and list() only after a
  // layer has been created.
  PDFSmartPtr<PDFDictionary> props() { return PDFSmartPtr<PDFDictionary>(catalog->Find("OCProperties")); }
  PDFSmartPtr<PDFDictionary> config() { return PDFSmartPtr<PDFDictionary>(props()->Find("D")); }
  PDFSmartPtr<PDFArray> list(const char* key) { return PDFSmartPtr<PDFArray>(config()->Find(key)); }
};

// Joins the group names in array order, with a space after each one, so expected texts end in a
// space. Every element must be a dictionary with a text string under Name.
std::string names(const PDFSmartPtr<PDFArray>& groups) {
  std::string text;
  for (unsigned i = 0; i < groups->length(); ++i) {
    ZaString name = PDFSmartPtr<PDFTextString>(PDFSmartPtr<PDFDictionary>(groups->getAt(i))->Find("Name"))->wideText();
    text += static_cast<const char*>(name);
    text += ' ';
  }
  return text;
}

// Catches the properties dictionary made without its entries or with Name outside PDF/A.
TEST(PdfOCManager, PropertiesDictionaryEntries) {
  LayeredDocument plain;
  auto props = PDFOCPropertiesDictionary::createObject(plain.d.doc, false);
  EXPECT_EQ(exported(props.get()), "<<\r\n/OCGs []\r\n/D <<\r\n>>\r\n>>");
  LayeredDocument archival(true);
  auto propsA = PDFOCPropertiesDictionary::createObject(archival.d.doc, false);
  EXPECT_EQ(exported(propsA.get()), "<<\r\n/OCGs []\r\n/D <<\r\n/Name (Default)\r\n>>\r\n>>");
}

// Catches groups missing from one of the places a viewer or the content needs them.
TEST(PdfOCManager, FirstLayerIsRegisteredEverywhere) {
  LayeredDocument l;
  auto resources = PDFResourceDictionary::createObject(l.d.doc, false);
  // The first flag selects the list: false puts the group in OFF and makes no ON list, while true
  // puts it in ON. The second flag also enters it in Locked.
  auto name = PDFOCManager::CreateOC4Layer(ZaString(L"Walls"), l.d.doc, resources, false, false);
  EXPECT_EQ(name->str(), "OC0");
  auto group = PDFOCManager::getOCGNodeByName(ZaString(L"Walls"), l.d.doc);
  ASSERT_FALSE(group.isNull());
  EXPECT_EQ(PDFSmartPtr<PDFArray>(l.props()->Find("OCGs"))->getAt(0).get(), group.get());
  EXPECT_EQ(l.list("OFF")->getAt(0).get(), group.get());
  EXPECT_FALSE(l.config()->HasItem("ON"));
  EXPECT_EQ(resources->getProperties()->Find("OC0").get(), group.get());
  auto root = l.catalog->getPages();
  EXPECT_EQ(root->getResources()->getProperties()->Find("OC0").get(), group.get());
  // The name is UTF-16 with zero bytes, so the length comes from sizeof, less the terminator; a
  // plain C string would end at the first zero. The literal is split before "a" because that
  // letter would otherwise be read as another hex digit of the escape.
  const char expected[] = "<<\r\n/Type /OCG\r\n/Name (\xFE\xFF\x00W\x00" "a\x00l\x00l\x00s)\r\n>>";
  EXPECT_EQ(exported(group.get()), std::string(expected, sizeof(expected) - 1));
}

// Catches an Order list not sorted by code unit, or equal names placed first.
TEST(PdfOCManager, OrderIsSortedByName) {
  LayeredDocument l;
  for (const wchar_t* n : {L"B", L"a", L"A", L"B"}) PDFOCManager::CreateOC4Layer(ZaString(n), l.d.doc, nullptr, true, false);
  // Sorting is by code unit: A is 0x41, B 0x42 and a 0x61. OCGs keeps the order of creation
  // instead.
  EXPECT_EQ(names(l.list("Order")), "A B B a ");
  EXPECT_EQ(names(PDFSmartPtr<PDFArray>(l.props()->Find("OCGs"))), "B a A B ");
  // Of two groups with equal names the lookup finds the one created first. It stands at index 1 of
  // Order, so the later B was inserted behind it.
  auto firstB = PDFOCManager::getOCGNodeByName(ZaString(L"B"), l.d.doc);
  EXPECT_EQ(l.list("Order")->getAt(1).get(), firstB.get());
  EXPECT_EQ(PDFOCManager::getOCGbyName(ZaString(L"B"), l.d.doc, nullptr)->str(), "OC0");
  EXPECT_EQ(PDFOCManager::getOCGbyName(ZaString(L"A"), l.d.doc, nullptr)->str(), "OC2");
  EXPECT_TRUE(PDFOCManager::getOCGbyName(ZaString(L"b"), l.d.doc, nullptr).isNull());
}

// Catches locked groups left out of "Locked" or missing from ON.
TEST(PdfOCManager, LockedGroups) {
  LayeredDocument l;
  PDFOCManager::CreateOC4Layer(ZaString(L"aux"), l.d.doc, nullptr, true, true);
  EXPECT_EQ(names(l.list("Locked")), "aux ");
  EXPECT_EQ(names(l.list("ON")), "aux ");
}

// Catches lookups that throw on documents without catalog or resources.
TEST(PdfOCManager, LookupsReturnNullInsteadOfThrowing) {
  pdftest::ScopedDocument bare;
  EXPECT_TRUE(PDFOCManager::getOCGNodeByName(ZaString(L"x"), bare.doc).isNull());
  EXPECT_TRUE(PDFOCManager::getOCGbyName(ZaString(L"x"), bare.doc, nullptr).isNull());
  EXPECT_THROW(PDFOCManager::CreateOC4Layer(ZaString(L"x"), bare.doc, nullptr, true, false), PdfException);
  LayeredDocument l;
  PDFOCManager::CreateOC4Layer(ZaString(L"x"), l.d.doc, nullptr, true, false);
  // With null resources the name is looked up in those of the pages root. Once they are gone the
  // result is null, although the group itself still exists.
  l.catalog->getPages()->RemoveItem("Resources");
  EXPECT_TRUE(PDFOCManager::getOCGbyName(ZaString(L"x"), l.d.doc, nullptr).isNull());
  try {
    PDFOCManager::createOCG(ZaString(L"y"), PDFSmartPtr<PDFOCConfigurationDictionary>(), true, false, nullptr);
    ADD_FAILURE() << "no PdfException";
  } catch (const PdfException& e) {
    EXPECT_EQ(e.code(), 5);
  }
}

// Catches issued names that do not restart after clearing.
TEST(PdfOCManager, UniqueNames) {
  // Counters may hold values from earlier calls in the same process, so they are cleared before
  // the first check, and again at the end to leave none behind.
  PDFOCManager::clearLayersData();
  EXPECT_EQ(PDFOCManager::getUniqueName("L"), "L0");
  EXPECT_EQ(PDFOCManager::getUniqueName("L"), "L1");
  EXPECT_EQ(PDFOCManager::getUniqueName("L"), "L2");
  PDFOCManager::clearLayersData();
  EXPECT_EQ(PDFOCManager::getUniqueName("L"), "L0");
  PDFOCManager::clearLayersData();
}

}  // namespace zatest_PdfOCManagerTest
