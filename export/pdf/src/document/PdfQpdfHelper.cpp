/*
 * Post-processes a finished PDF held in memory: it is read by the QPDF library, optionally
 * linearized and encrypted, and written to another memory buffer. process drives one library
 * handle through read, write setup, options and write, in that order. The format version picks the
 * encryption revision, which in turn decides how the passwords are encoded and how finely the
 * permissions can be expressed.
 */
#include "pdf/document/PdfQpdfHelper.h"

#include "document/PdfQpdfLibrary.h"

namespace KV_PDF {
namespace KV_PDF_HELPER_FUNCS {

namespace pdf_qpdf_detail {

/// A password as UTF-8 (revision 6) or as 8-bit text (earlier revisions:
/// Latin-1, characters beyond it as "?").
std::string passwordText(const ZaString& password, bool utf8) {
  std::string out;
  for (const wchar_t* p = password.c_str(); p && *p; ++p) {
    const std::uint32_t c = std::uint32_t(*p);
    if (!utf8) {
      out += c < 0x100 ? char(c) : '?';
    } else if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6)), out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12)), out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18)), out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The levels are ordered, so high quality printing wins when both flags are set.
qpdf_r3_print_e printLevel(const PDFAccessPermissionsParams& p) {
  return p.allowPrintHigh ? qpdf_r3p_full : p.allowPrintLow ? qpdf_r3p_low : qpdf_r3p_none;
}

// Version 13 selects revision 2, 14 revision 3, 15 and 16 revision 4, and any other value revision
// 6. The calls take long runs of bool arguments, so a swapped pair would still compile; check the
// order against the library's header when changing one.
void encrypt(const PdfQpdfLibrary& lib, qpdf_data q, const ZaString& user, const ZaString& owner, const PDFAccessPermissionsParams& p,
             int version) {
  const bool utf8 = version != 13 && version != 14 && version != 15 && version != 16;
  const std::string u = passwordText(user, utf8), o = passwordText(owner, utf8);
  const qpdf_r3_print_e print = printLevel(p);
  if (version == 13) {
    // Revision 2 has only four permissions, so finer flags are merged: the right to assemble pages
    // also grants modifying, and filling forms also grants annotating. Either print level counts
    // as permission to print.
    lib.qpdf_set_r2_encryption_parameters_insecure(q, u.c_str(), o.c_str(), print != qpdf_r3p_none,
                                               p.allowModifyOther || p.allowAssemble, p.allowExtract,
                                               p.allowAnnotateAndForm || p.allowFormFilling);
  } else if (version == 14) {
    lib.qpdf_set_r3_encryption_parameters_insecure(q, u.c_str(), o.c_str(), true, p.allowExtract, p.allowAssemble,
                                               p.allowAnnotateAndForm, p.allowFormFilling, p.allowModifyOther, print);
  } else if (version == 15 || version == 16) {
    // The last two arguments are metadata encryption, which is on, and the use of AES, which is on
    // for version 16 only.
    lib.qpdf_set_r4_encryption_parameters_insecure(q, u.c_str(), o.c_str(), true, p.allowExtract, p.allowAssemble,
                                               p.allowAnnotateAndForm, p.allowFormFilling, p.allowModifyOther,
                                               print, true, version == 16);
  } else {
    lib.qpdf_set_r6_encryption_parameters2(q, u.c_str(), o.c_str(), true, p.allowExtract, p.allowAssemble,
                                       p.allowAnnotateAndForm, p.allowFormFilling, p.allowModifyOther, print, true);
  }
}

/// Frees the library's handle however the processing ends.
struct Handle {
  // Must stay declared before data, whose initializer already calls through it; members are
  // initialized in order of declaration.
  const PdfQpdfLibrary& lib;
  qpdf_data data = lib.qpdf_init();
  explicit Handle(const PdfQpdfLibrary& library) : lib(library) {}
  // A copy would hold the same handle and free it a second time.
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { lib.qpdf_cleanup(&data); }
};

}  // namespace pdf_qpdf_detail

// The position in the array is the bit number, so reordering it changes the meaning of stored
// values. 0x21 has bits 0 and 5 set and allows extraction and high quality printing; bits above 6
// are ignored.
PDFAccessPermissionsParams PDFAccessPermissionsParams::fromBits(std::uint32_t bits) {
  PDFAccessPermissionsParams p;
  bool* fields[] = {&p.allowExtract,     &p.allowAssemble,  &p.allowAnnotateAndForm, &p.allowFormFilling,
                    &p.allowModifyOther, &p.allowPrintHigh, &p.allowPrintLow};
  for (int i = 0; i < 7; ++i) *fields[i] = (bits >> i & 1u) != 0;
  return p;
}

// Returns false with an empty output when the library cannot be loaded or a checked step fails.
// The input must stay unchanged during the call, as the library reads from it until the write is
// done.
bool QPDFHelper::process(const std::string& input, std::string& output, bool linearize, const ZaString& userPassword,
                         const ZaString& ownerPassword, const PDFAccessPermissionsParams& permissions, int version) {
  output.clear();
  const PdfQpdfLibrary* library = pdfQpdfLibrary();
  if (library == nullptr) return false;
  const PdfQpdfLibrary& lib = *library;
  pdf_qpdf_detail::Handle q(lib);
  if (q.data == nullptr) return false;
  lib.qpdf_set_suppress_warnings(q.data, QPDF_TRUE);
  // The result is a set of flags; testing only the error bit lets a file that merely causes
  // warnings pass.
  if (lib.qpdf_read_memory(q.data, "export", input.data(), input.size(), "") & QPDF_ERRORS) return false;
  if (lib.qpdf_init_write_memory(q.data) & QPDF_ERRORS) return false;
  lib.qpdf_set_linearization(q.data, linearize ? QPDF_TRUE : QPDF_FALSE);
  // Encryption needs at least one password and a version above 12; otherwise the file is written
  // without it.
  if ((!userPassword.isEmpty() || !ownerPassword.isEmpty()) && version > 12)
    pdf_qpdf_detail::encrypt(lib, q.data, userPassword, ownerPassword, permissions, version);
  // Object streams and stream data keep the form they have in the input, so this pass does not
  // recompress anything.
  lib.qpdf_set_object_stream_mode(q.data, qpdf_o_preserve);
  lib.qpdf_set_stream_data_mode(q.data, qpdf_s_preserve);
  if ((lib.qpdf_write(q.data) & QPDF_ERRORS) || lib.qpdf_has_error(q.data)) return false;
  const unsigned char* bytes = lib.qpdf_get_buffer(q.data);
  if (bytes == nullptr) return false;
  // The buffer belongs to the handle and goes away with it on return, hence the copy.
  output.assign(reinterpret_cast<const char*>(bytes), lib.qpdf_get_buffer_length(q.data));
  return true;
}

}  // namespace KV_PDF_HELPER_FUNCS
}  // namespace KV_PDF
