// The document catalog, the page tree (a root node with the pages as kids),
// the page dictionaries and the integer rectangle of page boxes.
#pragma once

#include <cstdint>

#include "pdf/document/PdfArray.h"
#include "pdf/document/PdfDictionary.h"
#include "pdf/document/PdfResourceDictionary.h"

namespace KV_PDF {

class PDFPageNodeDictionary;
class PDFPageDictionary;

/// The catalog: "Type" /Catalog; users add "Pages" and the rest.
class PDFCatalogDictionary : public PDFDictionary {
  PDF_DECLARE_TYPE(PDFDictionary, kPDFCatalogDictionary)
  PDF_DECLARE_CREATE(PDFCatalogDictionary)
 public:
  void InitObject() override;
  /// The "Pages" root; PdfException 6 when absent.
  PDFSmartPtr<PDFPageNodeDictionary> getPages() const;
};

/// A page-tree node: "Type" /Pages, "Kids" [], "Count" 0. Its parent link is
/// not owned and is written as "Parent" only while the node is written.
class PDFPageNodeDictionary : public PDFDictionary {
  PDF_DECLARE_TYPE(PDFDictionary, kPDFPageNodeDictionary)
  PDF_DECLARE_CREATE(PDFPageNodeDictionary)
 public:
  void InitObject() override;
  bool Export(PDFIStream* out, const PDFVersion& version) override;
  void setParent(const PDFSmartPtr<PDFDictionary>& parent) { m_Parent = parent.get(); }
  PDFSmartPtr<PDFDictionary> getParent() const { return PDFSmartPtr<PDFDictionary>(m_Parent); }
  /// Adds n to "Count" here and in every ancestor; PdfException 6 without "Count".
  void increaseCountBy(std::int32_t n);
  /// Appends a page to "Kids", links it to this node and counts it.
  void AddKids(const PDFSmartPtr<PDFPageDictionary>& page);
  /// Appends a node to "Kids", links it and adds its "Count".
  void AddKids(const PDFSmartPtr<PDFPageNodeDictionary>& node);
  /// "Resources", made on first use; inherited by every page below.
  PDFSmartPtr<PDFResourceDictionary> getResources();

 private:
  PDFDictionary* m_Parent = nullptr;
};

/// One page: "Type" /Page; "Parent" exists only while the page is written.
class PDFPageDictionary : public PDFDictionary {
  PDF_DECLARE_TYPE(PDFDictionary, kPDFPageDictionary)
  PDF_DECLARE_CREATE(PDFPageDictionary)
 public:
  void InitObject() override;
  bool Export(PDFIStream* out, const PDFVersion& version) override;
  void setParent(const PDFSmartPtr<PDFDictionary>& parent) { m_Parent = parent.get(); }
  PDFSmartPtr<PDFDictionary> getParent() const { return PDFSmartPtr<PDFDictionary>(m_Parent); }
  void setResources(const PDFSmartPtr<PDFObject>& resources) { AddItem("Resources", resources); }
  /// "Resources"; PdfException 6 when the page has none.
  PDFSmartPtr<PDFResourceDictionary> getResources() const;
  /// "Annots", made on first use.
  PDFSmartPtr<PDFArray> getAnnots();
  /// "VP", made on first use.
  PDFSmartPtr<PDFArray> getVP();

 private:
  PDFDictionary* m_Parent = nullptr;
};

/// Four integers written "[x1 y1 x2 y2]".
class PDFRectangle : public PDFObject {
  PDF_DECLARE_TYPE(PDFObject, kPDFRectangle)
  PDF_DECLARE_CREATE(PDFRectangle)
 public:
  bool Export(PDFIStream* out, const PDFVersion& version) override;
  void set(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
  void get(std::int32_t& x1, std::int32_t& y1, std::int32_t& x2, std::int32_t& y2) const;

 private:
  std::int32_t m_x1 = 0;
  std::int32_t m_x2 = 0;
  std::int32_t m_y1 = 0;
  std::int32_t m_y2 = 0;
};

}  // namespace KV_PDF
