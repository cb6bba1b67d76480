// The document outline (bookmarks): an item per page that shows the whole
// page and, under it, an item per named view that zooms to its rectangle.
#pragma once

#include <vector>

#include "pdf/document/PdfDictionary.h"
#include "runtime/base/ZaArray.h"
#include "runtime/text/ZaString.h"

class ZaGePoint3d;

namespace KV_PDF {

class PDFPageDictionary;

/// An outline item: "Title", "A" (a go-to action), "Parent", "Prev" and
/// "Next" as stored entries; "Count", "First" and "Last" derived from the
/// children each time it is written.
class PDFOutlineItemDictionary : public PDFDictionary {
  PDF_DECLARE_TYPE(PDFDictionary, kPDFOutlineItemDictionary)
  PDF_DECLARE_CREATE(PDFOutlineItemDictionary)
 public:
  bool Export(PDFIStream* out, const PDFVersion& version) override;
  void clearDictionaries() override;
  /// Appends an outline item as the last child; a null item does nothing.
  virtual void AddOutlineItem(PDFSmartPtr<PDFDictionary> item);
  std::uint32_t numChildren() const { return std::uint32_t(m_Children.size()); }

 private:
  std::vector<PDFSmartPtr<PDFOutlineItemDictionary>> m_Children;
};

/// The outline root: "Type" /Outlines.
class PDFOutlineDictionary : public PDFOutlineItemDictionary {
  PDF_DECLARE_TYPE(PDFOutlineItemDictionary, kPDFOutlineDictionary)
  PDF_DECLARE_CREATE(PDFOutlineDictionary)
 public:
  void InitObject() override;
};

namespace KV_PDF_HELPER_FUNCS {

/// The view of a destination, as the explicit destinations of PDF name them.
enum BookmarkTypes { kXYZ = 0, kFit, kFitH, kFitV, kFitR, kFitB, kFitBH, kFitBV };

/// One outline item going to the page with that view, under the parent (an
/// outline item) or the catalog's outline root (made when missing, with
/// "PageMode" /UseOutlines). Null, and no item, for an empty title, a null
/// page or fewer parameters than the view needs.
PDFSmartPtr<PDFOutlineItemDictionary> CreateBookmark(PDFDocument& doc, PDFPageDictionary* page,
                                                      const ZaString& title, BookmarkTypes type,
                                                      const ZaArray<double>& params, PDFObject* parent);
/// A page item (no parent: the whole page) or a view item (the rectangle of
/// the two points), then one child per title with two points each.
void UpdateBookmarksTree(PDFDocument& doc, PDFPageDictionary* page, const ZaString& title,
                         const ZaArray<ZaString>* childTitles, const ZaArray<ZaGePoint3d>* points,
                         PDFObject* parent);
/// One view item per title whose two points span a rectangle of whole units.
void UpdateChildrenBookmarksTree(PDFDocument& doc, PDFPageDictionary* page, const ZaArray<ZaString>* titles,
                                 const ZaArray<ZaGePoint3d>* points, PDFObject* parent);

/// Labels the page "[n] title" (n counting from 1) in the catalog's
/// "PageLabels" and, with `useThumbs`, opens the file on the thumbnails
/// panel unless a page mode is set already. Nothing for an empty title or
/// a null page.
void UpdateThumbnails(PDFDocument& doc, PDFPageDictionary* page, std::uint32_t pageIndex, const ZaString& title,
                      bool useThumbs);

}  // namespace KV_PDF_HELPER_FUNCS
}  // namespace KV_PDF
