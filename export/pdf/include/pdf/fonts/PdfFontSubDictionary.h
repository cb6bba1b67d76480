// The "Font" resources of a resource dictionary, which finds a font it
// already holds by kind and name so that a document holds each font once.
#pragma once

#include "pdf/document/PdfResourceDictionary.h"
#include "runtime/text/ZaAnsiString.h"

namespace KV_PDF {

/// The "Font" dictionary: resource names to font dictionaries.
///
/// Example: a TrueType font with "BaseFont" /AAAAAA+Arial is found by
/// `hasFont("Arial", &key, "TrueType")` and by "AAAAAA+Arial".
class PDFFontSubDictionary : public PDFSubDictionary {
  PDF_DECLARE_TYPE(PDFSubDictionary, kPDFFontSubDictionary)
  PDF_DECLARE_CREATE(PDFFontSubDictionary)
 public:
  /// The first font of the kind ("Type0", "TrueType", "Type3", "Type1") whose
  /// name matches, its key stored in *key; null, *key untouched, for none.
  /// PdfException 6 for a value without "Subtype", or a Type 0, TrueType or
  /// Type 1 font of the kind without "BaseFont".
  virtual PDFSmartPtr<PDFObject> hasFont(const char* name, PDFSmartPtr<PDFName>* key, ZaAnsiString kind) const;
};

}  // namespace KV_PDF
