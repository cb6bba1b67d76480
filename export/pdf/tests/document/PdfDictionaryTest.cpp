/*
 * Checks the text that PDF arrays and dictionaries export, and how a dictionary adds, finds,
 * replaces, removes and merges its items. Each test builds objects in its own ScopedDocument and
 * mostly compares their exported text. Objects created with false are direct and written in place,
 * while those created with true are indirect and appear as references. Containers hold their
 * values by shared pointer, so one value can sit in two dictionaries.
 */
#include <gtest/gtest.h>

#include "PdfTestSupport.h"

namespace zatest_PdfDictionaryTest {

using namespace KV_PDF;
using pdftest::exported;

PDFSmartPtr<PDFObject> name(PDFDocument& doc, const char* text) { return PDFName::createObject(doc, text, false); }

// Catches wrong separators of arrays, null slots dropped, references inlined.
TEST(PdfArray, ExportTable) {
  pdftest::ScopedDocument d;
  auto empty = PDFArray::createObject(d.doc, false);
  auto box = PDFArray::createObject(d.doc, false);
  for (int v : {0, 0, 612, 792}) box->push_int(v);
  auto nulls = PDFArray::createObject(d.doc, false);
  // A null slot writes no value but keeps its space, so "[ ]" differs from the "[]" of an empty
  // array.
  nulls->push_back(PDFSmartPtr<PDFObject>());
  auto mixed = PDFArray::createObject(d.doc, false);
  // The target is indirect, so the array holds the reference 1 0 R in place of the dictionary's
  // own text.
  auto target = PDFDictionary::createObject(d.doc, true);
  mixed->push_back(target);
  mixed->push_bool(true);
  mixed->push_number(0.5);
  EXPECT_EQ(exported(empty.get()), "[]");
  EXPECT_EQ(exported(box.get()), "[0 0 612 792 ]");
  EXPECT_EQ(exported(nulls.get()), "[ ]");
  EXPECT_EQ(exported(mixed.get()), "[1 0 R 1 0.500000 ]");
}

// Catches replaced items moving to the end and duplicates found last.
TEST(PdfDictionary, ItemOrderReplaceAndDuplicates) {
  pdftest::ScopedDocument d;
  auto dict = PDFDictionary::createObject(d.doc, false);
  EXPECT_EQ(exported(dict.get()), "<<\r\n>>");
  dict->AddItem("A", name(d.doc, "x"));
  dict->AddItem("B", name(d.doc, "y"));
  dict->AddItem("A", name(d.doc, "z"));
  EXPECT_EQ(exported(dict.get()), "<<\r\n/A /z\r\n/B /y\r\n>>");
  // Appends without looking for the key, so B is now there twice and the size is 3. Find returns
  // the earlier one, y.
  dict->AddItemNoSearch("B", name(d.doc, "w"));
  EXPECT_EQ(PDFSmartPtr<PDFName>(dict->Find("B"))->str(), "y");
  EXPECT_EQ(dict->size(), 3u);
  EXPECT_FALSE(dict->RemoveItem("C"));
  // Removes only the first B, so the appended w comes to light and two items are left; index 2 is
  // then past the end and gives null.
  EXPECT_TRUE(dict->RemoveItem("B"));
  EXPECT_EQ(exported(dict.get()), "<<\r\n/A /z\r\n/B /w\r\n>>");
  EXPECT_TRUE(dict->getValueAt(2).isNull());
  EXPECT_TRUE(dict->getNameAt(2).isNull());
  // Keys are compared with case, so "a" doesn't find A.
  EXPECT_FALSE(dict->HasItem("a"));
}

// Catches AddInt32 replacing the shared integer instead of updating it.
TEST(PdfDictionary, AddInt32UpdatesSharedValueInPlace) {
  pdftest::ScopedDocument d;
  auto one = PDFDictionary::createObject(d.doc, false);
  auto two = PDFDictionary::createObject(d.doc, false);
  one->AddInt32("Count", 1);
  // Both dictionaries now hold the same integer object. Setting Count to 5 through the first
  // changes that object itself, so the second exports 5 as well.
  two->AddItem("Count", one->Find("Count"));
  one->AddInt32("Count", 5);
  EXPECT_EQ(exported(two.get()), "<<\r\n/Count 5\r\n>>");
  one->AddItem("Flag", name(d.doc, "N"));
  one->AddBool("Flag", true);  // a value of another kind is replaced, never cast
  EXPECT_EQ(exported(one.get()), "<<\r\n/Count 5\r\n/Flag true\r\n>>");
}

// Catches unique names that count something other than the items.
TEST(PdfDictionary, UniqueNameCountsItems) {
  pdftest::ScopedDocument d;
  auto dict = PDFDictionary::createObject(d.doc, false);
  for (const char* k : {"Im0", "Im1", "Im2"}) dict->AddItem(k, name(d.doc, "x"));
  // The number appended is the count of items: three items give Im3.
  EXPECT_EQ(dict->getUniqueName("Im")->str(), "Im3");
  dict->RemoveItem("Im0");
  EXPECT_EQ(dict->getUniqueName("Im")->str(), "Im2");
}

// Catches merges that overwrite existing values or skip nested dictionaries.
TEST(PdfDictionary, MergeWith) {
  pdftest::ScopedDocument d;
  auto mine = PDFDictionary::createObject(d.doc, false);
  auto myFont = PDFDictionary::createObject(d.doc, false);
  myFont->AddItem("F0", name(d.doc, "y"));
  mine->AddItem("Font", myFont);
  mine->AddItem("ProcSet", name(d.doc, "z"));
  auto theirs = PDFDictionary::createObject(d.doc, false);
  auto theirFont = PDFDictionary::createObject(d.doc, false);
  theirFont->AddItem("F1", name(d.doc, "x"));
  theirs->AddItem("Font", theirFont);
  theirs->AddItem("ProcSet", name(d.doc, "w"));
  // Font is a dictionary on both sides, so its items are merged one level down and F1 joins F0.
  // ProcSet exists already and isn't a dictionary, so the value z stays.
  mine->mergeWith(*theirs);
  EXPECT_EQ(exported(mine.get()), "<<\r\n/Font <<\r\n/F0 /y\r\n/F1 /x\r\n>>\r\n/ProcSet /z\r\n>>");
  // The source is only read: its font dictionary still has its single item and hasn't picked up
  // F0.
  EXPECT_EQ(theirFont->size(), 1u);
}

}  // namespace zatest_PdfDictionaryTest
