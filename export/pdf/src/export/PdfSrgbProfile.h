// The sRGB ICC profile the export carries with it, for the PDF/A output
// intent on systems that have no sRGB profile installed.
#pragma once

#include <string>

namespace KV_PDF_2D_EXPORT {
namespace PDFAUX {
/// A complete ICC version 2.1 sRGB display profile, the same bytes on every
/// call; it cannot fail.
std::string builtInSrgbProfile();
}  // namespace PDFAUX
}  // namespace KV_PDF_2D_EXPORT
