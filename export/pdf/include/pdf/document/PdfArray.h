// The PDF array: an ordered list of objects, written "[a b c ]".
#pragma once

#include <cstdint>

#include "pdf/document/PdfObject.h"
#include "runtime/base/ZaArray.h"

namespace KV_PDF {

/// An ordered list of objects (elements may be null) that callers append to,
/// index and shorten directly through its `ZaArray` base.
///
/// Example: the integers 0, 0, 612, 792 write as "[0 0 612 792 ]"; an element
/// that is indirect object 5 as "5 0 R".
class PDFArray : public PDFObject, public ZaArray<PDFSmartPtr<PDFObject>> {
  PDF_DECLARE_TYPE(PDFObject, kPDFArray)
  PDF_DECLARE_CREATE(PDFArray)
 public:
  bool Export(PDFIStream* out, const PDFVersion& version) override;
  /// Appends a direct integer.
  virtual void push_int(std::int32_t value);
  /// Appends a direct integer, 1 for true and 0 for false.
  virtual void push_bool(bool value);
  /// Appends a direct real number.
  virtual void push_number(double value);
};

}  // namespace KV_PDF
