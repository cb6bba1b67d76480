/*
 * Writes an array as its elements between square brackets, and appends numbers and booleans as new
 * objects made in the array's own document.
 */
#include "pdf/document/PdfArray.h"

#include "pdf/document/PdfIStream.h"
#include "pdf/document/PdfSimpleObjects.h"

namespace KV_PDF {

bool PDFArray::Export(PDFIStream* out, const PDFVersion& version) {
  out->putByte('[');
  for (unsigned i = 0; i < length(); ++i) {
    pdfExportContained(getAt(i).get(), out, version);
    out->putByte(' ');
  }
  out->putByte(']');
  return true;
}

void PDFArray::push_int(std::int32_t value) { push_back(PDFInteger::createObject(*document(), value, false)); }
// Booleans are stored as the integer 1 or 0, not as PDF true or false.
void PDFArray::push_bool(bool value) { push_int(value ? 1 : 0); }
void PDFArray::push_number(double value) { push_back(PDFNumber::createObject(*document(), value, false)); }

}  // namespace KV_PDF
