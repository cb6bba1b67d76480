/*
 * Builds a document's navigation data: a tree of bookmarks and a list of page labels, both reached
 * from the catalog. UpdateBookmarksTree makes one bookmark through CreateBookmark and passes it to
 * UpdateChildrenBookmarksTree, which calls back once for each usable child rectangle; those calls
 * carry no child titles, which ends the recursion. Items are linked to parent and siblings as they
 * are added, while their child summary is filled in only at export. Bookmarks and thumbnails share
 * the catalog's "PageMode" entry.
 */
#include "pdf/document/PdfOutline.h"

#include <algorithm>
#include <cmath>

#include "pdf/document/PdfArray.h"
#include "pdf/document/PdfDocument.h"
#include "pdf/document/PdfPages.h"
#include "pdf/document/PdfSimpleObjects.h"
#include "geometry/basics/ZaGePoint3d.h"

namespace KV_PDF {

// The summary entries are derived from m_Children at the moment of writing, so children may be
// added at any time before. With children A, B and C, "Count" is 3, "First" is A and "Last" is C;
// a leaf gets none of the three. The base export must come last, since it writes the entries set
// here.
bool PDFOutlineItemDictionary::Export(PDFIStream* out, const PDFVersion& version) {
  if (!m_Children.empty()) {
    AddInt32("Count", std::int32_t(m_Children.size()));
    AddItem("First", m_Children.front());
    AddItem("Last", m_Children.back());
  }
  return PDFDictionary::Export(out, version);
}

// Items refer to each other in loops: the parent lists the child, the child names its parent, and
// siblings name each other. Both the list and the dictionary entries have to be dropped to undo
// those links.
void PDFOutlineItemDictionary::clearDictionaries() {
  m_Children.clear();
  PDFDictionary::clearDictionaries();
}

// Appends a child and ties it into the sibling chain; a null item or one of another kind is
// ignored without an error. Adding C after B sets "Next" of B to C and "Prev" of C to B.
void PDFOutlineItemDictionary::AddOutlineItem(PDFSmartPtr<PDFDictionary> item) {
  if (item.isNull() || !item->isKindOf(kPDFOutlineItemDictionary)) return;
  PDFSmartPtr<PDFOutlineItemDictionary> child(static_cast<PDFOutlineItemDictionary*>(item.get()));
  child->AddItem("Parent", PDFSmartPtr<PDFObject>(this));
  if (!m_Children.empty()) {
    // This must run before the push_back below, while back() is still the previous sibling.
    m_Children.back()->AddItem("Next", child);
    child->AddItem("Prev", m_Children.back());
  }
  m_Children.push_back(child);
}

void PDFOutlineDictionary::InitObject() { AddItemNoSearch("Type", PDFName::createObject(*document(), "Outlines", false)); }

namespace KV_PDF_HELPER_FUNCS {

namespace pdf_outline_detail {

struct View {
  const char* name;
  unsigned numbers;
};

// The table is indexed by the enum's numeric value, so its rows must stay in the order of
// BookmarkTypes. The second field is how many numbers follow the view name: four for "FitR", none
// for "Fit". A value outside the table gives a null name and no numbers.
View viewOf(BookmarkTypes type) {
  static const View kViews[] = {{"XYZ", 3}, {"Fit", 0},  {"FitH", 1},  {"FitV", 1},
                                {"FitR", 4}, {"FitB", 0}, {"FitBH", 1}, {"FitBV", 1}};
  const int i = int(type);
  return i >= 0 && i < 8 ? kViews[i] : View{nullptr, 0};
}

/// The catalog's outline root, made (with "PageMode" /UseOutlines) when missing.
PDFSmartPtr<PDFObject> outlineRoot(PDFDocument& doc) {
  PDFSmartPtr<PDFCatalogDictionary> catalog = doc.Root();
  if (catalog->HasItem("Outlines")) {
    PDFSmartPtr<PDFObject> root = catalog->Find("Outlines");
    // The key is there but leads to no object; making a second root here would hide the broken
    // entry.
    if (root.isNull()) throw PdfException(6);
    return root;
  }
  // Created as an indirect object, because outline entries are linked by reference.
  auto root = PDFOutlineDictionary::createObject(doc, true);
  catalog->AddItem("Outlines", root);
  catalog->AddItem("PageMode", PDFName::createObject(doc, "UseOutlines", false));
  return root;
}

}  // namespace pdf_outline_detail

// Builds one item whose action is a "GoTo" to the given page. The result is null for an empty
// title, a null page, or fewer params than the view type needs, so callers have to expect null.
PDFSmartPtr<PDFOutlineItemDictionary> CreateBookmark(PDFDocument& doc, PDFPageDictionary* page,
                                                      const ZaString& title, BookmarkTypes type,
                                                      const ZaArray<double>& params, PDFObject* parent) {
  if (title.isEmpty() || page == nullptr) return {};
  PDFSmartPtr<PDFObject> owner = parent ? PDFSmartPtr<PDFObject>(parent) : pdf_outline_detail::outlineRoot(doc);
  auto item = PDFOutlineItemDictionary::createObject(doc, true);
  auto text = PDFTextString::createObject(doc, false);
  text->set(title);
  // The title is written as a literal string, where an unescaped parenthesis or backslash would
  // upset the parsing.
  text->m_EscapeChars = true;
  item->AddItem("Title", text);
  auto action = PDFDictionary::createObject(doc, false);
  action->AddItem("S", PDFName::createObject(doc, "GoTo", false));
  const pdf_outline_detail::View view = pdf_outline_detail::viewOf(type);
  // Guards the params[i] reads below. Values beyond the needed number are ignored.
  if (params.length() < view.numbers) return {};
  auto destination = PDFArray::createObject(doc, false);
  // The destination array starts with the page, then the view name, then its numbers; for "FitR"
  // that is left, bottom, right, top, as in [page /FitR 10 5 30 40].
  destination->push_back(PDFSmartPtr<PDFObject>(page));
  if (view.name) destination->push_back(PDFName::createObject(doc, view.name, false));
  for (unsigned i = 0; i < view.numbers; ++i) destination->push_back(PDFNumber::createObject(doc, params[i], false));
  action->AddItem("D", destination);
  item->AddItem("A", action);
  // Linking is the last step, so a call that returned early leaves no half-built child in the
  // parent.
  if (owner->isKindOf(kPDFOutlineItemDictionary))
    static_cast<PDFOutlineItemDictionary*>(owner.get())->AddOutlineItem(item);
  return item;
}

// With no parent the bookmark shows the whole page, and points holds the corner pairs of the
// children. With a parent the bookmark shows one rectangle, and points holds its two corners.
void UpdateBookmarksTree(PDFDocument& doc, PDFPageDictionary* page, const ZaString& title,
                         const ZaArray<ZaString>* childTitles, const ZaArray<ZaGePoint3d>* points,
                         PDFObject* parent) {
  ZaArray<double> numbers;
  PDFSmartPtr<PDFOutlineItemDictionary> item;
  if (parent == nullptr) {
    item = CreateBookmark(doc, page, title, kFit, numbers, nullptr);
  } else {
    if (points && points->length() == 2) {
      // The corners may come in any order, so they are cut to whole numbers and sorted into the
      // lower and upper values "FitR" expects. Corners (30.7, 5.2) and (10.9, 40) give 10, 5, 30,
      // 40.
      const double x0 = std::trunc((*points)[0].x), x1 = std::trunc((*points)[1].x);
      const double y0 = std::trunc((*points)[0].y), y1 = std::trunc((*points)[1].y);
      for (double v : {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)}) numbers.append(v);
    }
    item = CreateBookmark(doc, page, title, kFitR, numbers, parent);
  }
  UpdateChildrenBookmarksTree(doc, page, childTitles, points, item.get());
}

// Title j owns points 2j and 2j + 1, so title 1 uses points 2 and 3. Unless there are exactly two
// points for each title, nothing is added at all.
void UpdateChildrenBookmarksTree(PDFDocument& doc, PDFPageDictionary* page, const ZaArray<ZaString>* titles,
                                 const ZaArray<ZaGePoint3d>* points, PDFObject* parent) {
  if (!titles || !points || titles->length() == 0 || points->length() != 2 * titles->length()) return;
  for (unsigned j = 0; j < titles->length(); ++j) {
    const ZaGePoint3d& a = (*points)[2 * j];
    const ZaGePoint3d& b = (*points)[2 * j + 1];
    // Skips a rectangle with no width or height left after the cut to whole numbers that
    // UpdateBookmarksTree makes: x from 10.2 to 10.9 becomes 10 to 10. The pairing of later titles
    // is unaffected, as j still advances.
    if (std::int64_t(a.x) == std::int64_t(b.x) || std::int64_t(a.y) == std::int64_t(b.y)) continue;
    ZaArray<ZaGePoint3d> corners;
    corners.append(a);
    corners.append(b);
    UpdateBookmarksTree(doc, page, (*titles)[j], nullptr, &corners, parent);
  }
}

// Adds a label for one page to the catalog's "PageLabels" number tree. The keys of such a tree
// must ascend and new pairs go at the end, so call this in rising page order and once per page.
void UpdateThumbnails(PDFDocument& doc, PDFPageDictionary* page, std::uint32_t pageIndex, const ZaString& title,
                      bool useThumbs) {
  if (title.isEmpty() || page == nullptr) return;
  PDFSmartPtr<PDFCatalogDictionary> catalog = doc.Root();
  // An existing "PageMode" is kept, so an outline view chosen earlier wins over the thumbnails.
  if (useThumbs && !catalog->HasItem("PageMode"))
    catalog->AddItem("PageMode", PDFName::createObject(doc, "UseThumbs", false));
  PDFSmartPtr<PDFDictionary> labels;
  if (catalog->HasItem("PageLabels")) {
    labels = PDFSmartPtr<PDFDictionary>(catalog->Find("PageLabels"));
    if (labels.isNull()) throw PdfException(6);
  } else {
    labels = PDFDictionary::createObject(doc, true);
    catalog->AddItem("PageLabels", labels);
  }
  PDFSmartPtr<PDFArray> nums(labels->Find("Nums"));
  if (nums.isNull()) {
    nums = PDFArray::createObject(doc, false);
    labels->AddItemNoSearch("Nums", nums);
  }
  // The key is the page's own index: a page left out earlier does not move
  // the labels of the pages after it.
  ZaString text;
  text.format(L"[%u] ", unsigned(pageIndex + 1));
  text += title;
  auto shown = PDFTextString::createObject(doc, false);
  shown->set(text);
  shown->m_EscapeChars = true;
  // The label has a prefix "P" but no numbering style, so a viewer shows the prefix alone as the
  // page's label.
  auto label = PDFDictionary::createObject(doc, true);
  label->AddItem("Type", PDFName::createObject(doc, "PageLabel", false));
  label->AddItem("P", shown);
  // "Nums" is a flat list of key and value in turn, so these two pushes belong together. Page
  // index 4 adds the key 4 and a label starting with "[5] ".
  nums->push_back(PDFInteger::createObject(doc, std::int32_t(pageIndex), false));
  nums->push_back(label);
}

}  // namespace KV_PDF_HELPER_FUNCS
}  // namespace KV_PDF
