// Post-processing of a written PDF file through the QPDF library:
// encryption with user and owner passwords and access permissions, and
// linearization.
#pragma once

#include <string>

#include "runtime/text/ZaString.h"

namespace KV_PDF {
namespace KV_PDF_HELPER_FUNCS {

/// The seven access switches, as bits 0 to 6 of a permissions word.
struct PDFAccessPermissionsParams {
  bool allowExtract = false;
  bool allowAssemble = false;
  bool allowAnnotateAndForm = false;
  bool allowFormFilling = false;
  bool allowModifyOther = false;
  bool allowPrintHigh = false;
  bool allowPrintLow = false;
  static PDFAccessPermissionsParams fromBits(std::uint32_t bits);
};

class QPDFHelper {
 public:
  /// Writes `input` (a whole PDF file) again into `output`: linearized when
  /// asked, encrypted when a password is given and `version` is above 12
  /// (PDF 1.2) with the strongest handler that version reads (RC4 40 bits
  /// for 1.3, RC4 128 bits for 1.4 and 1.5, AES 128 bits for 1.6, AES 256
  /// bits from 1.7). False, and `output` unusable, when anything fails.
  static bool process(const std::string& input, std::string& output, bool linearize, const ZaString& userPassword,
                      const ZaString& ownerPassword, const PDFAccessPermissionsParams& permissions,
                      int version);
};

}  // namespace KV_PDF_HELPER_FUNCS
}  // namespace KV_PDF
