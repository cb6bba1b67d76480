/*
 * Rewrites a finished PDF held in memory through qpdf, optionally linearized and encrypted. The
 * PDF version selects the encryption revision, and that in turn decides how passwords are turned
 * into bytes and how finely permissions can be told apart. Any exception on the way becomes a
 * false result with empty output.
 */
#include "PdfQpdfHelper.h"

#include <qpdf/Buffer.hh>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <memory>

namespace KV_PDF {
namespace KV_PDF_HELPER_FUNCS {

namespace pdf_qpdf_detail {

/// A password as UTF-8 (revision 6) or as 8-bit text (earlier revisions:
/// Latin-1, characters beyond it as "?").
std::string passwordText(const ZaString& password, bool utf8) {
  // U+00E9 becomes the single byte E9 in 8-bit text and the pair C3 A9 in UTF-8. A null pointer
  // gives an empty password.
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

// High-quality printing includes the low level, so it wins when both are set.
qpdf_r3_print_e printLevel(const PDFAccessPermissionsParams& p) {
  return p.allowPrintHigh ? qpdf_r3p_full : p.allowPrintLow ? qpdf_r3p_low : qpdf_r3p_none;
}

void encrypt(QPDFWriter& writer, const ZaString& user, const ZaString& owner, const PDFAccessPermissionsParams& p,
             int version) {
  // Has to match the branches below: the versions listed here take revisions 2 to 4, and the rest
  // fall through to revision 6 with UTF-8 passwords.
  const bool utf8 = version != 13 && version != 14 && version != 15 && version != 16;
  const std::string u = passwordText(user, utf8), o = passwordText(owner, utf8);
  const qpdf_r3_print_e print = printLevel(p);
  if (version == 13) {
    // Revision 2 knows only four permissions, so assembling counts as modifying, form filling as
    // annotating, and either print level as printing.
    writer.setR2EncryptionParametersInsecure(u.c_str(), o.c_str(), print != qpdf_r3p_none,
                                             p.allowModifyOther || p.allowAssemble, p.allowExtract,
                                             p.allowAnnotateAndForm || p.allowFormFilling);
  } else if (version == 14) {
    writer.setR3EncryptionParametersInsecure(u.c_str(), o.c_str(), true, p.allowExtract, p.allowAssemble,
                                             p.allowAnnotateAndForm, p.allowFormFilling, p.allowModifyOther, print);
  } else if (version == 15 || version == 16) {
    // Versions 15 and 16 share revision 4; the last argument switches AES on for 16 only.
    writer.setR4EncryptionParametersInsecure(u.c_str(), o.c_str(), true, p.allowExtract, p.allowAssemble,
                                             p.allowAnnotateAndForm, p.allowFormFilling, p.allowModifyOther, print,
                                             true, version == 16);
  } else {
    writer.setR6EncryptionParameters(u.c_str(), o.c_str(), true, p.allowExtract, p.allowAssemble,
                                     p.allowAnnotateAndForm, p.allowFormFilling, p.allowModifyOther, print, true);
  }
}

}  // namespace pdf_qpdf_detail

// Bit i sets the i-th entry of the table, so the order of the table is the bit layout and must not
// change. For example, 0x41 sets bits 0 and 6: extraction and low-quality printing. Higher bits
// are ignored.
PDFAccessPermissionsParams PDFAccessPermissionsParams::fromBits(std::uint32_t bits) {
  PDFAccessPermissionsParams p;
  bool* fields[] = {&p.allowExtract,     &p.allowAssemble,  &p.allowAnnotateAndForm, &p.allowFormFilling,
                    &p.allowModifyOther, &p.allowPrintHigh, &p.allowPrintLow};
  for (int i = 0; i < 7; ++i) *fields[i] = (bits >> i & 1u) != 0;
  return p;
}

bool QPDFHelper::process(const std::string& input, std::string& output, bool linearize, const ZaString& userPassword,
                         const ZaString& ownerPassword, const PDFAccessPermissionsParams& permissions, int version) {
  try {
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    // qpdf reads from this memory without copying it, so input must stay unchanged until write has
    // finished.
    pdf.processMemoryFile("export", input.data(), input.size());
    QPDFWriter writer(pdf);
    Pl_Buffer sink("export");
    writer.setOutputPipeline(&sink);
    writer.setLinearization(linearize);
    // One password is enough to encrypt. With both empty, or a version of 12 or lower, the
    // permissions have no effect.
    if ((!userPassword.isEmpty() || !ownerPassword.isEmpty()) && version > 12)
      pdf_qpdf_detail::encrypt(writer, userPassword, ownerPassword, permissions, version);
    writer.setObjectStreamMode(qpdf_o_preserve);
    writer.setStreamDataMode(qpdf_s_preserve);
    writer.write();
    // The buffer is complete only after write, and getBuffer hands its ownership to the caller.
    std::unique_ptr<Buffer> bytes(sink.getBuffer());
    output.assign(reinterpret_cast<const char*>(bytes->getBuffer()), bytes->getSize());
    return true;
  } catch (...) {
    output.clear();
    return false;
  }
}

}  // namespace KV_PDF_HELPER_FUNCS
}  // namespace KV_PDF
