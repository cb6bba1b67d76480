// PDF/A parts of the base document: the XMP metadata that repeats the
// document information, and the sRGB output intent whose ICC profile comes
// from the system's colour profiles, or the built-in one when it has none.
#include <cstdio>
#include <string>
#include <vector>

#include "pdf/document/PdfArray.h"
#include "export/PdfAux.h"
#include "export/PdfSrgbProfile.h"
#include "pdf/document/PdfDocument.h"
#include "pdf/export/PdfExportParamsHolder.h"
#include "pdf/document/PdfIStream.h"
#include "pdf/document/PdfPages.h"
#include "pdf/document/PdfSimpleObjects.h"
#include "pdf/document/PdfStream.h"
#include "runtime/text/ZaCharMapper.h"
#include "runtime/text/ZaTimeStamp.h"

namespace KV_PDF_2D_EXPORT {
namespace PDFAUX {

namespace pdf_aux_pdfa_detail {
/// Where Debian's colour profile packages put an sRGB profile.
constexpr const char* kProfilePaths[] = {"/usr/share/color/icc/colord/sRGB.icc", "/usr/share/color/icc/sRGB.icc",
                                         "/usr/share/color/icc/ghostscript/srgb.icc"};
/// The largest profile read: sRGB profiles are a few kilobytes.
constexpr long kLargestProfile = 1 << 20;

/// XML text of the wide text in UTF-8.
std::string xmlText(const ZaString& text) {
  ZaArray<char> utf8;
  if (!text.isEmpty()) ZaCharMapper::unicodeToUtf8(text.c_str(), text.getLength(), utf8);
  std::string out;
  for (unsigned i = 0; i < utf8.length(); ++i) {
    const char c = utf8[i];
    if (c == '\0') break;
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

std::string two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

std::string isoDate(const ZaTimeStamp& t) {
  return std::to_string(t.year()) + "-" + two(t.month()) + "-" + two(t.day()) + "T" + two(t.hour()) + ":" +
         two(t.minute()) + ":" + two(t.second()) + "Z";
}

/// An element of the description, when the text is not empty.
void element(std::string& xmp, const char* name, const std::string& text, const char* wrap = nullptr) {
  if (text.empty()) return;
  xmp += std::string("<") + name + ">";
  if (wrap != nullptr) xmp += std::string("<rdf:") + wrap + "><rdf:li" + (std::string(wrap) == "Alt" ? " xml:lang=\"x-default\"" : "") + ">";
  xmp += text;
  if (wrap != nullptr) xmp += std::string("</rdf:li></rdf:") + wrap + ">";
  xmp += std::string("</") + name + ">\n";
}

std::string xmpPacket(const PDFExportParams& p, const std::string& producer, const ZaTimeStamp& now) {
  std::string xmp = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                    "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                    "<rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" "
                    "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                    "xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">\n";
  element(xmp, "pdf:Producer", producer);
  element(xmp, "pdf:Keywords", xmlText(p.keywords));
  element(xmp, "xmp:CreateDate", isoDate(now));
  element(xmp, "xmp:CreatorTool", xmlText(p.creator));
  element(xmp, "dc:title", xmlText(p.title), "Alt");
  element(xmp, "dc:creator", xmlText(p.author), "Seq");
  element(xmp, "dc:description", xmlText(p.subject), "Alt");
  element(xmp, "pdfaid:part", std::to_string(p.pdfAMode));
  element(xmp, "pdfaid:conformance", "B");
  xmp += "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>";
  return xmp;
}

/// The first sRGB profile of the system, whole; the built-in profile when
/// none is found or each is larger than a profile can be.
std::string readProfile() {
  for (const char* path : kProfilePaths) {
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) continue;
    std::string bytes;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) {
      bytes.append(buffer, n);
      if (long(bytes.size()) > kLargestProfile) break;
    }
    std::fclose(f);
    // An ICC profile starts with its own size and has a 128-byte header.
    if (bytes.size() >= 128 && long(bytes.size()) <= kLargestProfile) return bytes;
  }
  return builtInSrgbProfile();
}
}  // namespace pdf_aux_pdfa_detail

void createMetadata(KV_PDF::PDFDocument& doc, const PDFExportParams& params, const ZaString& producer,
                    const ZaTimeStamp& now) {
  const std::string xmp = pdf_aux_pdfa_detail::xmpPacket(params, pdf_aux_pdfa_detail::xmlText(producer), now);
  auto metadata = KV_PDF::PDFStream::createObject(doc, true);
  metadata->getDictionary()->AddItem("Type", KV_PDF::PDFName::createObject(doc, "Metadata", false));
  metadata->getDictionary()->AddItem("Subtype", KV_PDF::PDFName::createObject(doc, "XML", false));
  metadata->getStreamData()->putBytes(xmp.data(), std::uint32_t(xmp.size()));
  doc.Root()->AddItem("Metadata", metadata);
}

bool CreateOutputIntent(KV_PDF::PDFDocument& doc) {
  auto catalog = doc.Root();
  if (catalog.isNull()) return false;
  if (catalog->HasItem("OutputIntents")) return true;
  const std::string profile = pdf_aux_pdfa_detail::readProfile();
  auto icc = KV_PDF::PDFStream::createObject(doc, true);
  icc->getDictionary()->AddItem("N", KV_PDF::PDFInteger::createObject(doc, 3, false));
  icc->AddFilter(ZaAnsiString("FlateDecode"), nullptr);
  icc->getStreamData()->putBytes(profile.data(), std::uint32_t(profile.size()));
  auto intent = KV_PDF::PDFDictionary::createObject(doc, false);
  intent->AddItem("Type", KV_PDF::PDFName::createObject(doc, "OutputIntent", false));
  intent->AddItem("S", KV_PDF::PDFName::createObject(doc, "GTS_PDFA1", false));
  auto condition = KV_PDF::PDFTextString::createObject(doc, ZaAnsiString("sRGB IEC61966-2.1"), false);
  intent->AddItem("OutputConditionIdentifier", condition);
  intent->AddItem("Info", condition);
  intent->AddItem("DestOutputProfile", icc);
  auto intents = KV_PDF::PDFArray::createObject(doc, false);
  intents->push_back(intent);
  catalog->AddItem("OutputIntents", intents);
  return true;
}

}  // namespace PDFAUX
}  // namespace KV_PDF_2D_EXPORT
