// Hyperlinks of the page geometry: link annotations going to an outside
// address or to the page of a layout of the export.
#include <cctype>
#include <cmath>
#include <map>
#include <string>

#include "pdf/export/PDF2dExportDevice.h"
#include "pdf/document/PdfArray.h"
#include "pdf/document/PdfDocument.h"
#include "pdf/document/PdfPages.h"
#include "pdf/document/PdfOCManager.h"
#include "pdf/document/PdfSimpleObjects.h"
#include "runtime/io/RxSystemServices.h"
#include "database/root/ZaDbBaseDatabasePE.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "runtime/rx/ZaError.h"

namespace KV_PDF_2D_EXPORT {

namespace pdf_export_hyperlink_detail {

/// An absolute local path ("/..." or a drive letter) as a file URL.
void encodeFileURL(std::string& url) {
  // The slash after the colon is required, so "C:/a.dwg" counts as a drive path while "mailto:x"
  // does not. The size test comes first because three characters are read, and the cast keeps a
  // negative char out of isalpha, where it would be undefined.
  const bool drive = url.size() > 2 && std::isalpha(static_cast<unsigned char>(url[0])) && url[1] == ':' &&
                     url[2] == '/';
  if (drive) url = "file:///" + url;
  else if (!url.empty() && url[0] == '/' && url.compare(0, 2, "//") != 0) url = "file://" + url;
}

/// The UTF-8 bytes of the text.
std::string utf8(const ZaString& text) {
  std::string out;
  for (int i = 0; i < text.getLength(); ++i) {
    // The lead byte carries the high bits and each following byte six more: U+00E9 gives C3 A9,
    // U+20AC gives E2 82 AC.
    const auto c = std::uint32_t(text.getAt(i));
    if (c < 0x80) {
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

/// The URI form of a hyperlink text: a local path as a file URL, every byte
/// outside the URI characters percent-encoded; empty for an empty text.
std::string encodeURL(const ZaString& text) {
  std::string url = utf8(text);
  // This must run before the escaping, since it tests the raw characters. The ":" and "/" of the
  // prefix it adds are in the kept set, so they pass through the loop below unchanged.
  encodeFileURL(url);
  // The percent sign is kept so that text already escaped is not escaped twice: "%20" stays "%20"
  // instead of becoming "%2520".
  static const std::string kKept = "-._~:/?#[]@!$&'()*+,;=%";
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  // The bytes are taken as unsigned so that the shift by 4 yields a digit index from 0 to 15. A
  // space becomes "%20" and U+00E9, two bytes in UTF-8, becomes "%C3%A9".
  for (unsigned char c : url) {
    // The limit of 0x80 keeps out high bytes that isalnum may accept in some locales; they must be
    // escaped.
    if (std::isalnum(c) && c < 0x80) out += char(c);
    else if (kKept.find(char(c)) != std::string::npos) out += char(c);
    else out += '%', out += kDigits[c >> 4], out += kDigits[c & 0xF];
  }
  return out;
}

/// The index of the layout of that name among the export's layouts; -1.
int layoutIndexOf(const PDFExportParams& params, const ZaString& name) {
  // The first equal name wins, so a name that occurs twice resolves to its lower index.
  for (std::size_t i = 0; i < params.layouts.size(); ++i)
    if (params.layouts[i] == name) return int(i);
  return -1;
}

/// A new indirect annotation of the subtype; under PDF/A it prints ("F" 4).
KV_PDF::PDFSmartPtr<KV_PDF::PDFDictionary> typedAnnotation(KV_PDF::PDFDocument& doc, const char* subtype, bool pdfA) {
  auto annotation = KV_PDF::PDFDictionary::createObject(doc, true);
  annotation->AddItem("Type", KV_PDF::PDFName::createObject(doc, "Annot", false));
  annotation->AddItem("Subtype", KV_PDF::PDFName::createObject(doc, subtype, false));
  if (pdfA) annotation->AddInt32("F", 4);
  return annotation;
}

/// A new indirect annotation of the subtype over the rectangle (points),
/// without border.
KV_PDF::PDFSmartPtr<KV_PDF::PDFDictionary> newAnnotation(KV_PDF::PDFDocument& doc, const char* subtype, bool pdfA,
                                                         double minX, double minY, double maxX, double maxY) {
  auto annotation = typedAnnotation(doc, subtype, pdfA);
  auto rect = KV_PDF::PDFRectangle::createObject(doc, false);
  // The upper corner is rounded up, so fractions do not shrink the clickable area: 10.7 to 20.2
  // becomes 10 to 21.
  rect->set(std::int32_t(minX), std::int32_t(minY), std::int32_t(std::ceil(maxX)), std::int32_t(std::ceil(maxY)));
  annotation->AddItem("Rect", rect);
  auto border = KV_PDF::PDFArray::createObject(doc, false);
  for (int i = 0; i < 3; ++i) border->push_back(KV_PDF::PDFInteger::createObject(doc, 0, false));
  annotation->AddItem("Border", border);
  return annotation;
}

// Both extents must vanish. A rectangle with no width but some height is not degenerate and still
// gets its annotation.
bool degenerate(double minX, double minY, double maxX, double maxY) {
  return std::fabs(maxX - minX) <= 1e-10 && std::fabs(maxY - minY) <= 1e-10;
}

/// The host's services of a database; null without them.
ZaDbBaseHostAppServices* hostAppOf(ZaRxObject* database) {
  if (database == nullptr) return nullptr;
  ZaSmartPtr<ZaDbBaseDatabasePE> pe = ZaDbBaseDatabasePE::cast(database);
  return pe.isNull() ? nullptr : pe->appServices(database);
}
}  // namespace pdf_export_hyperlink_detail

// Fills the page map and the fallback host services once, using double-checked locking: a cheap
// test of the atomic flag, then a second one under the mutex for a thread that waited while
// another did the work.
void DbLayout2Page::init() {
  using namespace pdf_export_hyperlink_detail;
  if (m_initialised.load() != 0) return;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (m_initialised.load() != 0) return;
  const PDFExportParams& p = m_holder->params();
  m_hostApp = hostAppOf(p.database);
  // The services of the export's main database come first; the per-layout databases are tried only
  // until one yields some. This has to precede the map below, because getFullPath falls back on
  // m_hostApp.
  for (std::uint32_t i = 0; m_hostApp == nullptr && i < p.databases.size(); ++i)
    m_hostApp = hostAppOf(m_holder->getDatabase(i).get());
  for (std::uint32_t i = 0; i < p.layouts.size(); ++i) {
    ZaRxObject* database = m_holder->getDatabase(i).get();
    ZaSmartPtr<ZaDbBaseDatabasePE> pe = database ? ZaDbBaseDatabasePE::cast(database) : ZaSmartPtr<ZaDbBaseDatabasePE>();
    if (pe.isNull()) continue;
    const ZaString file = pe->getFilename(database);
    // The key pairs the resolved file with the layout name, as different drawings may have layouts
    // of the same name. If a pair occurs again, the later index replaces the earlier one.
    if (!file.isEmpty()) m_layoutPages[{getFullPath(file, database), p.layouts[i]}] = i;
  }
  // Set last, so a thread that sees the flag without taking the lock finds the map complete.
  m_initialised.exchange(1);
}

// Resolves a file name through the database's own host services, or through m_hostApp when it has
// none. With services at hand, an empty name stands for the database's own file.
ZaString DbLayout2Page::getFullPath(const ZaString& name, ZaRxObject* database) const {
  ZaString path = name;
  ZaSmartPtr<ZaDbBaseDatabasePE> pe = database ? ZaDbBaseDatabasePE::cast(database) : ZaSmartPtr<ZaDbBaseDatabasePE>();
  ZaDbBaseHostAppServices* services = pe.isNull() ? nullptr : pe->appServices(database);
  if (services == nullptr) services = m_hostApp;
  if (path.isEmpty() && !pe.isNull()) path = pe->getFilename(database);
  return services != nullptr ? services->findFile(path, database) : name;
}

// Looks up an exact pair, so the path must be in the form getFullPath returns, and init must have
// run before. The result is a zero-based layout index, or -1 when the pair is not part of the
// export.
std::int32_t DbLayout2Page::pageOf(const ZaString& fullPath, const ZaString& layout) const {
  const auto found = m_layoutPages.find({fullPath, layout});
  return found == m_layoutPages.end() ? -1 : std::int32_t(found->second);
}

// Binds the annotation to the layer's optional content group through its "OC" entry. The
// annotation must already have its "Rect" and "Border", since the placeholder takes them over. On
// false the callers drop the annotation instead of showing it without its layer.
bool PDF2dExportGeometry::applyLayerToAnnotation(const ZaString& layerName,
                                                 const KV_PDF::PDFSmartPtr<KV_PDF::PDFDictionary>& annotation) {
  PdfExportParamsHolder& h = holder();
  KV_PDF::PDFPageDictionary* page = h.currentPage();
  if (layerName.isEmpty() || annotation.isNull() || page == nullptr) return false;
  KV_PDF::PDFDocument& doc = h.document();
  auto resources = page->getResources();
  if (m_placeholderPage != page) {
    // Once per page: a locked group of its own under an empty annotation
    // ahead of the layer-bound ones.
    ZaRxSystemServices* services = zarxSystemServices();
    // A fresh GUID as the name keeps this group apart from those of real layers.
    const ZaString guid = services ? services->createGuid() : ZaString();
    if (guid.isEmpty()) return false;
    auto placeholder = pdf_export_hyperlink_detail::typedAnnotation(doc, "Square", h.params().pdfAMode != 0);
    placeholder->AddItem("Rect", annotation->Find("Rect"));
    placeholder->AddItem("Border", annotation->Find("Border"));
    KV_PDF::PDFOCManager::CreateOC4Layer(guid, doc, resources, true, true);
    auto group = KV_PDF::PDFOCManager::getOCGNodeByName(guid, doc);
    if (group.isNull()) return false;
    placeholder->AddItem("OC", group);
    page->getAnnots()->push_back(placeholder);
    // Remembered only once the placeholder is on the page, so after a failure above the next
    // annotation tries again.
    m_placeholderPage = page;
  }
  // Groups are found by the name the holder derives from the layer, while the visibility is asked
  // for with the layer's own name.
  const ZaString name = h.groupName(layerName);
  auto group = KV_PDF::PDFOCManager::getOCGNodeByName(name, doc);
  if (group.isNull()) {
    KV_PDF::PDFOCManager::CreateOC4Layer(name, doc, resources, h.isLayerOriginallyVisible(layerName), false);
    // The group is looked up again after creation, and the null test below then covers a creation
    // that failed.
    group = KV_PDF::PDFOCManager::getOCGNodeByName(name, doc);
  }
  if (group.isNull()) return false;
  annotation->AddItem("OC", group);
  return true;
}

// Builds the action first and the annotation after it, so an empty address or an unknown page
// returns before any link is created. For a layout link without an index, `url` holds the layout's
// name.
void PDF2dExportGeometry::dc_hyperlink(double minX, double minY, double maxX, double maxY, const ZaString& url,
                                       const ZaString& layerName, bool isLayoutLink, int layoutIndex) {
  using namespace pdf_export_hyperlink_detail;
  PdfExportParamsHolder& h = holder();
  KV_PDF::PDFPageDictionary* page = h.currentPage();
  if (page == nullptr || degenerate(minX, minY, maxX, maxY)) return;
  KV_PDF::PDFDocument& doc = h.document();
  auto action = KV_PDF::PDFDictionary::createObject(doc, false);
  if (!isLayoutLink) {
    const std::string uri = encodeURL(url);
    if (uri.empty()) return;
    action->AddItem("S", KV_PDF::PDFName::createObject(doc, "URI", false));
    auto text = KV_PDF::PDFTextString::createObject(doc, ZaAnsiString(uri.c_str()), false);
    // encodeURL keeps parentheses, which also delimit literal strings in PDF.
    text->m_EscapeChars = true;
    action->AddItem("URI", text);
  } else {
    // The layout index serves directly as the position in the page tree's "Kids", so pages have to
    // stand there in layout order. A page not yet added lies beyond the length and gets no link.
    const int index = layoutIndex >= 0 ? layoutIndex : layoutIndexOf(h.params(), url);
    auto kids = KV_PDF::PDFSmartPtr<KV_PDF::PDFArray>(doc.Root()->getPages()->Find("Kids"));
    if (index < 0 || kids.isNull() || std::uint32_t(index) >= kids->length()) return;
    auto destination = KV_PDF::PDFArray::createObject(doc, false);
    destination->push_back(kids->getAt(std::uint32_t(index)));
    destination->push_back(KV_PDF::PDFName::createObject(doc, "Fit", false));
    action->AddItem("S", KV_PDF::PDFName::createObject(doc, "GoTo", false));
    action->AddItem("D", destination);
  }
  auto link = newAnnotation(doc, "Link", holder().params().pdfAMode != 0, minX, minY, maxX, maxY);
  link->AddItem("H", KV_PDF::PDFName::createObject(doc, "I", false));
  link->AddItem("A", action);
  // Comes before the link is appended, so that a placeholder created in this call precedes it in
  // the page's annotations.
  if (!layerName.isEmpty() && !applyLayerToAnnotation(layerName, link)) return;
  page->getAnnots()->push_back(link);
}

// Puts a borderless "Square" annotation over the text's rectangle, carrying the text in "Contents"
// and the title in "T". Unlike a link it has no action, and empty texts are written too.
void PDF2dExportGeometry::dc_textAnnot(double minX, double minY, double maxX, double maxY, const ZaString& title,
                                       const ZaString& contents, const ZaString& layerName) {
  using namespace pdf_export_hyperlink_detail;
  PdfExportParamsHolder& h = holder();
  KV_PDF::PDFPageDictionary* page = h.currentPage();
  if (page == nullptr || degenerate(minX, minY, maxX, maxY)) return;
  KV_PDF::PDFDocument& doc = h.document();
  auto note = newAnnotation(doc, "Square", holder().params().pdfAMode != 0, minX, minY, maxX, maxY);
  auto text = KV_PDF::PDFTextString::createObject(doc, contents, false);
  text->m_EscapeChars = true;
  note->AddItem("Contents", text);
  auto titled = KV_PDF::PDFTextString::createObject(doc, title, false);
  titled->m_EscapeChars = true;
  note->AddItem("T", titled);
  // As with links, a note whose layer group cannot be set up is left off the page; one without a
  // layer name is added unbound.
  if (!layerName.isEmpty() && !applyLayerToAnnotation(layerName, note)) return;
  page->getAnnots()->push_back(note);
}

}  // namespace KV_PDF_2D_EXPORT
