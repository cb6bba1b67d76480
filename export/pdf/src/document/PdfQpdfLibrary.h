// The QPDF library, opened on its first use: only encryption and
// linearization need it, and loading it (with the TLS and ASN.1 libraries
// it brings) was a good part of the start of every run.
#pragma once

#include <qpdf/qpdf-c.h>

namespace KV_PDF {
namespace KV_PDF_HELPER_FUNCS {

#define ZA_PDF_QPDF_FUNCTIONS(X)                                                                               \
  X(qpdf_init) X(qpdf_cleanup) X(qpdf_set_suppress_warnings) X(qpdf_read_memory) X(qpdf_init_write_memory)    \
  X(qpdf_set_linearization) X(qpdf_set_r2_encryption_parameters_insecure)                                     \
  X(qpdf_set_r3_encryption_parameters_insecure) X(qpdf_set_r4_encryption_parameters_insecure)                 \
  X(qpdf_set_r6_encryption_parameters2) X(qpdf_set_object_stream_mode) X(qpdf_set_stream_data_mode)           \
  X(qpdf_write) X(qpdf_has_error) X(qpdf_get_buffer) X(qpdf_get_buffer_length)

/// The entry points the post-processing calls, by the library's own names.
struct PdfQpdfLibrary {
#define ZA_PDF_QPDF_POINTER(name) decltype(&::name) name = nullptr;
  ZA_PDF_QPDF_FUNCTIONS(ZA_PDF_QPDF_POINTER)
#undef ZA_PDF_QPDF_POINTER
};

/// The process's one copy, opened and resolved on the first call; null when
/// the library or one of its entry points cannot be found (asked once).
const PdfQpdfLibrary* pdfQpdfLibrary();

}  // namespace KV_PDF_HELPER_FUNCS
}  // namespace KV_PDF
