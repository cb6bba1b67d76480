/*
 * Writes objects in their two forms: in full between "n 0 obj" and "endobj", or as a reference "n
 * 0 R". Containers call pdfExportContained, which picks the form by whether the object is
 * indirect. The texts for exception codes are kept here too.
 */
#include "pdf/document/PdfObject.h"

#include <cstdio>

#include "pdf/document/PdfIStream.h"

namespace KV_PDF {

const char* pdfExceptionMessage(std::int32_t code) {
  static const char* const kMessages[] = {"No error.",
                                          "Unknown exception in pdf export.",
                                          "Array is empty.",
                                          "Array must be sorted.",
                                          "Element is duplicated.",
                                          "Document of OCG is null.",
                                          "There is no requested key in the dictionary.",
                                          "Base name for the unique property is not defined.",
                                          "This way is not implemented yet."};
  // The upper bound has to match the last index of the table, so a new message means changing it
  // as well.
  if (code < 0 || code > 8) return "Undefined error.";
  return kMessages[code];
}

bool PDFObjectID::Export(PDFIStream* out, const PDFVersion&) const {
  // Number 0 means that no number has been assigned: nothing is written. The generation is written
  // as 0 for all other numbers.
  if (m_Id == 0) return false;
  char text[32];
  std::snprintf(text, sizeof(text), "%d %d", static_cast<int>(m_Id), 0);
  out->putString(text);
  return true;
}

bool pdfWriteReference(const PDFObjectID& id, PDFIStream* out, const PDFVersion& version) {
  id.Export(out, version);
  out->putString(" R");
  return true;
}

bool pdfWriteObjectFrame(PDFObject* obj, const PDFObjectID& id, PDFIStream* out, const PDFVersion& version) {
  id.Export(out, version);
  out->putString(" obj");
  out->putEOL();
  obj->Export(out, version);
  out->putEOL();
  // No line end follows; PDFBody adds it after each object.
  out->putString("endobj");
  return true;
}

bool pdfExportContained(PDFObject* obj, PDFIStream* out, const PDFVersion& version) {
  // A null entry writes nothing and is reported by the result.
  if (obj == nullptr) return false;
  return obj->isIndirect() ? obj->ExportLikeRef(out, version) : obj->Export(out, version);
}

}  // namespace KV_PDF
