/*
 * Implements the page tree: the catalog leads to the root node, nodes hold pages or other nodes in
 * "Kids", and each addition raises the page count of the node and its ancestors. The link to the
 * parent lives in m_Parent and enters the dictionary only while the object is being written.
 * Entries such as resources and annotations are created when first asked for, except a page's own
 * resources, which must already exist.
 */
#include "pdf/document/PdfPages.h"

#include <cstdio>

#include "pdf/document/PdfIStream.h"

namespace KV_PDF {

namespace {
/// Writes a page or node with "Parent" present for the length of the write.
bool exportWithParent(PDFDictionary& dict, PDFDictionary* parent, PDFIStream* out, const PDFVersion& version) {
  // The qualified call bypasses virtual dispatch. A plain dict.Export would come back to the
  // page's or node's own override and recurse without end. A null parent means the object is
  // written with no "Parent" entry, as suits the root.
  if (parent == nullptr) return dict.PDFDictionary::Export(out, version);
  dict.AddItem("Parent", PDFSmartPtr<PDFObject>(parent));
  bool ok = dict.PDFDictionary::Export(out, version);
  // Taking the entry out again leaves the dictionary as it was, with no lasting link from child to
  // parent.
  dict.RemoveItem("Parent");
  return ok;
}

// Returns the entry under the key, or makes an empty direct object and stores it. Adding without a
// search is fine here, as Find has just shown the key to be absent.
template <class T>
PDFSmartPtr<T> findOrAdd(PDFDictionary& dict, const char* key) {
  PDFSmartPtr<PDFObject> found = dict.Find(key);
  if (found) return PDFSmartPtr<T>(found);
  PDFSmartPtr<T> made = T::createObject(*dict.document(), false);
  dict.AddItemNoSearch(key, made);
  return made;
}
}  // namespace

void PDFCatalogDictionary::InitObject() { AddItemNoSearch("Type", PDFName::createObject(*document(), "Catalog", false)); }

PDFSmartPtr<PDFPageNodeDictionary> PDFCatalogDictionary::getPages() const {
  PDFSmartPtr<PDFObject> pages = Find("Pages");
  if (pages.isNull()) throw PdfException(6);
  return PDFSmartPtr<PDFPageNodeDictionary>(pages);
}

// "Count" must exist from the start, because increaseCountBy throws when it is missing or not an
// integer.
void PDFPageNodeDictionary::InitObject() {
  AddItemNoSearch("Type", PDFName::createObject(*document(), "Pages", false));
  AddItemNoSearch("Kids", PDFArray::createObject(*document(), false));
  AddItemNoSearch("Count", PDFInteger::createObject(*document(), 0, false));
}

bool PDFPageNodeDictionary::Export(PDFIStream* out, const PDFVersion& version) {
  return exportWithParent(*this, m_Parent, out, version);
}

// Adds n here and then in each ancestor up the m_Parent chain, so every node counts the pages in
// its whole subtree.
void PDFPageNodeDictionary::increaseCountBy(std::int32_t n) {
  PDFSmartPtr<PDFObject> count = Find("Count");
  if (count.isNull() || !count->isKindOf(kPDFInteger)) throw PdfException(6);
  AddInt32("Count", static_cast<PDFInteger*>(count.get())->value() + n);
  if (m_Parent) static_cast<PDFPageNodeDictionary*>(m_Parent)->increaseCountBy(n);
}

// The parent is set on the page, while the count is raised on this node, which passes the change
// upwards.
void PDFPageNodeDictionary::AddKids(const PDFSmartPtr<PDFPageDictionary>& page) {
  PDFSmartPtr<PDFArray>(Find("Kids"))->push_back(page);
  page->setParent(PDFSmartPtr<PDFDictionary>(this));
  increaseCountBy(1);
}

// The node brings along the pages it already has: attaching one with 3 pages to a parent counting
// 2 makes that parent 5. Pages added to the node later reach the parent through m_Parent, so nodes
// can be filled before or after they are attached.
void PDFPageNodeDictionary::AddKids(const PDFSmartPtr<PDFPageNodeDictionary>& node) {
  PDFSmartPtr<PDFArray>(Find("Kids"))->push_back(node);
  node->setParent(PDFSmartPtr<PDFDictionary>(this));
  PDFSmartPtr<PDFObject> count = node->Find("Count");
  if (count.isNull() || !count->isKindOf(kPDFInteger)) throw PdfException(6);
  increaseCountBy(static_cast<PDFInteger*>(count.get())->value());
}

PDFSmartPtr<PDFResourceDictionary> PDFPageNodeDictionary::getResources() {
  return findOrAdd<PDFResourceDictionary>(*this, "Resources");
}

void PDFPageDictionary::InitObject() { AddItemNoSearch("Type", PDFName::createObject(*document(), "Page", false)); }

bool PDFPageDictionary::Export(PDFIStream* out, const PDFVersion& version) {
  return exportWithParent(*this, m_Parent, out, version);
}

// Unlike the node's version this one is const and creates nothing; a page without "Resources"
// raises an exception.
PDFSmartPtr<PDFResourceDictionary> PDFPageDictionary::getResources() const {
  PDFSmartPtr<PDFObject> res = Find("Resources");
  if (res.isNull()) throw PdfException(6);
  return PDFSmartPtr<PDFResourceDictionary>(res);
}

PDFSmartPtr<PDFArray> PDFPageDictionary::getAnnots() { return findOrAdd<PDFArray>(*this, "Annots"); }
PDFSmartPtr<PDFArray> PDFPageDictionary::getVP() { return findOrAdd<PDFArray>(*this, "VP"); }

bool PDFRectangle::Export(PDFIStream* out, const PDFVersion&) {
  // Four 32-bit values take at most 11 characters each, which with spaces, brackets and the final
  // zero makes 50, so the buffer is never cut short.
  char text[64];
  std::snprintf(text, sizeof(text), "[%d %d %d %d]", m_x1, m_y1, m_x2, m_y2);
  out->putString(text);
  return true;
}

void PDFRectangle::set(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  m_x1 = x1;
  m_y1 = y1;
  m_x2 = x2;
  m_y2 = y2;
}

void PDFRectangle::get(std::int32_t& x1, std::int32_t& y1, std::int32_t& x2, std::int32_t& y2) const {
  x1 = m_x1;
  y1 = m_y1;
  x2 = m_x2;
  y2 = m_y2;
}

}  // namespace KV_PDF
