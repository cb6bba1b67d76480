// Opens the QPDF library on first use (see PdfQpdfLibrary.h).
#include "document/PdfQpdfLibrary.h"

#include <dlfcn.h>

#include <memory>

namespace KV_PDF {
namespace KV_PDF_HELPER_FUNCS {

namespace pdf_qpdf_library_detail {

/// The library by its run-time name, else by the file the build linked
/// against; the handle stays open for the rest of the process.
void* openLibrary() {
  if (void* handle = ::dlopen(ZA_QPDF_SONAME, RTLD_NOW | RTLD_LOCAL)) return handle;
  return ::dlopen(ZA_QPDF_PATH, RTLD_NOW | RTLD_LOCAL);
}

template <class F>
bool resolve(void* handle, const char* name, F& pointer) {
  pointer = reinterpret_cast<F>(::dlsym(handle, name));
  return pointer != nullptr;
}

std::unique_ptr<PdfQpdfLibrary> load() {
  void* handle = openLibrary();
  if (handle == nullptr) return nullptr;
  auto library = std::make_unique<PdfQpdfLibrary>();
  bool all = true;
#define ZA_PDF_QPDF_RESOLVE(name) all = resolve(handle, #name, library->name) && all;
  ZA_PDF_QPDF_FUNCTIONS(ZA_PDF_QPDF_RESOLVE)
#undef ZA_PDF_QPDF_RESOLVE
  if (!all) return nullptr;
  return library;
}

}  // namespace pdf_qpdf_library_detail

const PdfQpdfLibrary* pdfQpdfLibrary() {
  static const std::unique_ptr<PdfQpdfLibrary> library = pdf_qpdf_library_detail::load();
  return library.get();
}

}  // namespace KV_PDF_HELPER_FUNCS
}  // namespace KV_PDF
