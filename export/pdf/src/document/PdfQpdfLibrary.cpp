// Opens the QPDF library on first use (see PdfQpdfLibrary.h).
#include "document/PdfQpdfLibrary.h"

#include <memory>

#include "runtime/base/ZaSharedLibrary.h"

namespace KV_PDF {
namespace KV_PDF_HELPER_FUNCS {

namespace pdf_qpdf_library_detail {

// Fills the table by looking up each function under its own name; the load counts as successful
// only if all of them are found.
std::unique_ptr<PdfQpdfLibrary> load() {
  return zaLoadSharedLibrary<PdfQpdfLibrary>(ZA_QPDF_SONAME, ZA_QPDF_PATH, [](void* handle, PdfQpdfLibrary& library) {
    bool all = true;
// The lookup stands left of &&, so it runs for each name even after one has failed.
#define ZA_PDF_QPDF_RESOLVE(name) all = zaResolveEntry(handle, #name, library.name) && all;
    ZA_PDF_QPDF_FUNCTIONS(ZA_PDF_QPDF_RESOLVE)
#undef ZA_PDF_QPDF_RESOLVE
    return all;
  });
}

}  // namespace pdf_qpdf_library_detail

const PdfQpdfLibrary* pdfQpdfLibrary() {
  // A local static is initialized once, even with several threads calling; a failed load is
  // remembered as null and not tried again.
  static const std::unique_ptr<PdfQpdfLibrary> library = pdf_qpdf_library_detail::load();
  return library.get();
}

}  // namespace KV_PDF_HELPER_FUNCS
}  // namespace KV_PDF
