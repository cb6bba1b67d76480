// Shared helpers of the PDF tests: the runtime brought up once for the whole
// binary, and an in-memory output stream read back as text.
#pragma once

#include <string>

#include "pdf/document/PdfDocument.h"
#include "pdf/document/PdfIStream.h"

namespace pdftest {

/// A new in-memory output stream.
inline KV_PDF::PDFSmartPtr<KV_PDF::PDFIStream> memoryOut() {
  return KV_PDF::PDFSmartPtr<KV_PDF::PDFIStream>(KV_PDF::PDFMemoryStream::createObject());
}

/// The whole content of a stream.
inline std::string contents(KV_PDF::PDFIStream* stream) {
  std::string bytes(static_cast<std::size_t>(stream->length()), '\0');
  stream->rewind();
  if (!bytes.empty()) stream->getBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  return bytes;
}

/// What an object's own Export writes.
inline std::string exported(KV_PDF::PDFObject* obj) {
  auto out = memoryOut();
  obj->Export(out.get(), KV_PDF::PDFVersion(ZaPDF::kPDFv1_7));
  return contents(out.get());
}

/// A document torn down the way its owner does it.
struct ScopedDocument {
  KV_PDF::PDFDocument doc;
  ~ScopedDocument() { doc.clearDictionaries(); }
};

}  // namespace pdftest
