// Fuzz target of the font metric (AFM) reader: read the bytes as metrics
// in both Unicode modes; what comes back stays within the reader's bounds.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "pdf/fonts/PdfAfmReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const bool symbolic : {false, true}) {
    KV_PDF::PdfAfmMetrics metrics;
    const bool read = KV_PDF::pdfReadAfm(text, symbolic, metrics);
    if (metrics.chars.size() > KV_PDF::kPdfAfmMaxChars || (!read && !metrics.chars.empty())) std::abort();
    for (const KV_PDF::PdfAfmChar& c : metrics.chars)
      if (c.code < -1 || c.code > 255 || c.unicode == 0) std::abort();
  }
  return 0;
}
