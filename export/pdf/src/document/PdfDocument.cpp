/*
 * Writes a document in file order: header, body, cross-reference table, trailer. The order
 * matters, since the body notes each indirect object's offset as it is written, the table prints
 * those offsets, and the trailer needs the table's own position. When packsObjects accepts the
 * version and settings, exportPacked writes the whole file instead. The document also hands out
 * object numbers, keeps the catalog and information entries in its trailer, and looks up stream
 * filters by name.
 */
#include "pdf/document/PdfDocument.h"

#include <algorithm>
#include <cstdio>

#include "pdf/document/PdfIStream.h"
#include "pdf/document/PdfPages.h"
#include "runtime/io/RxSystemServices.h"
#include "runtime/rx/ZaError.h"
#include "runtime/text/ZaGUID.h"

namespace KV_PDF {

namespace {
// The largest offset the ten digits of a cross-reference entry can hold.
constexpr std::uint64_t kMaxOffset = 9999999999u;

// Throws instead of returning null, so callers can use the result without a check.
ZaRxSystemServices* services() {
  ZaRxSystemServices* s = zarxSystemServices();
  if (s == nullptr) throw ZaError(eNotInitializedYet);
  return s;
}

std::uint64_t offsetOf(PDFIStream* out) {
  // This is the stream's own position, so the document has to start at position 0 of the output
  // for the offsets to hold.
  std::uint64_t pos = out->tell();
  // A longer number would break the fixed 20-byte lines of the table.
  if (pos > kMaxOffset) throw ZaError(eOutOfRange);
  return pos;
}
}  // namespace

ZaAnsiString pdfNewGuidDigits() {
  ZaString digits = services()->createZaGUID().toString(ZaGUID::StringFormat::kDigitsOnly);
  digits.makeLower();
  return ZaAnsiString(static_cast<const char*>(digits));
}

// --- hooks of the object model ----------------------------------------------

std::uint32_t pdfNextObjectID(PDFDocument* doc) { return doc->getNextObjectID(); }
// The counted pointer made here is stored in the body, which then holds its own reference to the
// object.
void pdfRegisterIndirect(PDFDocument& doc, PDFObject* obj) { doc.AddObject(PDFSmartPtr<PDFObject>(obj)); }

// --- header ------------------------------------------------------------------

bool PDFHeader::Export(PDFIStream* out, const PDFVersion& version) {
  out->putString("%PDF-");
  out->putString(static_cast<const char*>(version.asString()));
  out->putEOL();
  if (m_PdfA) {
    static const std::uint8_t marker[5] = {0x25, 0x85, 0x86, 0x87, 0x88};
    out->putBytes(marker, 5);
    out->putEOL();
  }
  return true;
}

// --- cross-reference table ---------------------------------------------------

bool PDFCrossTable::XREFDATA::Export(PDFIStream* out, const PDFVersion&) const {
  char line[32];
  // An entry without an object stands for the head of the free list, the row that opens the table.
  if (m_Object.isNull()) {
    std::snprintf(line, sizeof(line), "0000000000 65535 f");
  } else {
    // Ten digits, a space, five digits, a space and a letter make 18 bytes, and the line end
    // brings them to 20. Offset 1234 becomes "0000001234 00000 n".
    std::snprintf(line, sizeof(line), "%010llu %05d n", static_cast<unsigned long long>(m_Offset), 0);
  }
  out->putString(line);
  out->putEOL();
  return true;
}

void PDFCrossTable::AddIndirectObjectOffset(const PDFSmartPtr<PDFObject>& obj, std::uint64_t offset) {
  XREFDATA entry;
  // The object is kept along with its offset because EndCrossTable still has to ask it for its
  // number.
  entry.m_Object = obj;
  entry.m_Offset = offset;
  m_Entries.push_back(entry);
}

void PDFCrossTable::EndCrossTable() {
  auto numberOf = [](const XREFDATA& e) {
    PDFObjectID id;
    e.m_Object->IndirectObjectID(id);
    return id.m_Id;
  };
  if (m_Entries.isEmpty()) return;
  // Objects sit in the body in the order they were added, which need not be number order. The rows
  // carry no number of their own, so sorting is what ties a row to its object.
  std::sort(m_Entries.begin(), m_Entries.end(),
            [&](const XREFDATA& a, const XREFDATA& b) { return numberOf(a) < numberOf(b); });
}

bool PDFCrossTable::Export(PDFIStream* out, const PDFVersion& version) {
  char line[32];
  out->putString("xref");
  out->putEOL();
  // One section starting at 0, with one row more than there are objects because of the free entry:
  // three objects give "0 4". Row n is read as object n, so the numbers have to run from 1 without
  // gaps.
  std::snprintf(line, sizeof(line), "%d %d", 0, static_cast<int>(m_Entries.length() + 1));
  out->putString(line);
  out->putEOL();
  XREFDATA().Export(out, version);
  for (unsigned i = 0; i < m_Entries.length(); ++i) m_Entries[i].Export(out, version);
  return true;
}

// --- body --------------------------------------------------------------------

bool PDFBody::Export(PDFIStream* out, const PDFVersion& version) {
  m_CrossTable->StartCrossTable();
  // The length is read anew on each turn, so an object registered while another one is being
  // written is still reached.
  for (unsigned i = 0; i < length(); ++i) {
    PDFSmartPtr<PDFObject> obj = getAt(i);
    if (obj->isIndirect()) {
      // The offset is taken before the object is written, since it must point at the start of "n 0
      // obj".
      m_CrossTable->AddIndirectObjectOffset(obj, offsetOf(out));
      obj->ExportLikeRefObj(out, version);
    } else {
      obj->Export(out, version);
    }
    out->putEOL();
  }
  m_CrossTable->EndCrossTable();
  return true;
}

// --- trailer -----------------------------------------------------------------

bool PDFTrailerDictionary::Export(PDFIStream* out, const PDFVersion& version) {
  out->putString("trailer");
  out->putEOL();
  // The identifier is made here only for PDF/A output without QPDF. AddItem replaces an earlier
  // one, so each such export carries a fresh value.
  if (m_PdfA && !m_UseQPDF) {
    PDFSmartPtr<PDFTextString> id = PDFTextString::createObject(*document(), pdfNewGuidDigits(), false);
    PDFSmartPtr<PDFArray> ids = PDFArray::createObject(*document(), false);
    // Both halves of the pair are the same object, as fits a file that has not been updated since
    // it was created.
    ids->push_back(id);
    ids->push_back(id);
    AddItem("ID", ids);
  }
  // The qualified call writes just the "<<" to ">>" part; an unqualified one would come back to
  // this method.
  PDFDictionary::Export(out, version);
  out->putEOL();
  out->putString("startxref");
  out->putEOL();
  char offset[24];
  std::snprintf(offset, sizeof(offset), "%llu", static_cast<unsigned long long>(m_LastXREFOffset));
  out->putString(offset);
  out->putEOL();
  out->putString("%%EOF");
  out->putEOL();
  return true;
}

// --- document ----------------------------------------------------------------

PDFDocument::PDFDocument() : m_Body(&m_CrossTable) {
  // Body and trailer are members: one reference each keeps counting from
  // ever destroying them.
  m_Body.addRef();
  m_Trailer.addRef();
  m_Body.setDocument(this);
  // The trailer creates its integers, names and arrays through its document, so this has to be set
  // before an entry is added.
  m_Trailer.setDocument(this);
  RegistryFilter(PDFASCIIHexDecodeFilter::createObject());
  RegistryFilter(PDFFlateDecodeFilter::createObject());
  RegistryFilter(PDFDCTDecodeFilter::createObject());
  // Making the key needs the system services: without them the constructor throws
  // eNotInitializedYet.
  m_UniqueKey = ZaString(static_cast<const char*>(pdfNewGuidDigits()));
}

PDFDocument::~PDFDocument() = default;

bool PDFDocument::Export(PDFIStream* out, const PDFVersion& version) {
  // A null stream or an unset version is refused before a byte is written.
  if (out == nullptr || version.Version() == ZaPDF::kPDFNone) return false;
  if (packsObjects(version)) {
    exportPacked(out, version);
    return true;
  }
  m_Header.Export(out, version);
  m_Body.Export(out, version);
  // Taken after the body and before the table, so that "startxref" points at the word "xref".
  m_Trailer.setLastXREFOffset(offsetOf(out));
  m_CrossTable.Export(out, version);
  // One more than the last number handed out: with 12 as the last, the size is 13. It is set after
  // the body has been written, when numbers assigned during that step are included.
  m_Trailer.AddInt32("Size", static_cast<std::int32_t>(m_LastObjectID + 1));
  m_Trailer.Export(out, version);
  return true;
}

bool PDFDocument::AddObject(const PDFSmartPtr<PDFObject>& obj) {
  // There is no check for duplicates: an object added twice is written twice.
  m_Body.push_back(obj);
  obj->setDocument(this);
  return true;
}

// Matches by identity and removes the first hit. References to the object held by other
// dictionaries or arrays stay as they are.
void PDFDocument::RemoveObject(const PDFSmartPtr<PDFObject>& obj) {
  for (unsigned i = 0; i < m_Body.length(); ++i) {
    if (m_Body[i].get() == obj.get()) {
      m_Body.removeAt(i);
      return;
    }
  }
}

bool PDFDocument::setRoot(const PDFSmartPtr<PDFCatalogDictionary>& catalog) {
  // The catalog has to be indirect, because the trailer must refer to it by number; a direct one
  // would be written out inside the trailer.
  if (catalog.isNull() || !catalog->isIndirect()) return false;
  return m_Trailer.AddItem("Root", catalog);
}

PDFSmartPtr<PDFCatalogDictionary> PDFDocument::Root() const {
  PDFSmartPtr<PDFObject> root = m_Trailer.Find("Root");
  // Code 6 reports a missing key. Callers that can live without a catalog have to catch it.
  if (root.isNull()) throw PdfException(6);
  return PDFSmartPtr<PDFCatalogDictionary>(root);
}

bool PDFDocument::setDocumentInformation(const PDFSmartPtr<PDFDictionary>& info) {
  if (info.isNull() || !info->isIndirect()) return false;
  return m_Trailer.AddItem("Info", info);
}

PDFSmartPtr<PDFDictionary> PDFDocument::getDocumentInformation() const {
  // Unlike Root, this makes no check for a missing entry.
  return PDFSmartPtr<PDFDictionary>(m_Trailer.Find("Info"));
}

void PDFDocument::setPdfA(bool on) {
  pdfA = on;
  // Header and trailer hold their own copies of the flag. Setting `pdfA` directly would leave them
  // out of step with the document.
  m_Header.setPdfA(on);
  m_Trailer.setPdfA(on);
}

void PDFDocument::setUseQPDF(bool on) {
  useQPDF = on;
  m_Trailer.setUseQPDF(on);
}

bool PDFDocument::RegistryFilter(const PDFSmartPtr<PDFStreamFilter>& filter) {
  // Null, unnamed and already known filters are refused, so the first registration of a name stays
  // in force.
  if (filter.isNull() || filter->getName().isEmpty() || HasFilter(filter->getName())) return false;
  m_Filters.push_back(filter);
  return true;
}

PDFSmartPtr<PDFStreamFilter> PDFDocument::GetFilter(const ZaAnsiString& name) const {
  for (unsigned i = 0; i < m_Filters.length(); ++i) {
    if (m_Filters[i]->getName() == name) return m_Filters[i];
  }
  return PDFSmartPtr<PDFStreamFilter>();
}

void PDFDocument::setTmpStream(ZaStreamBuf* buf) {
  if (buf) {
    try {
      m_TempPath = buf->fileName();
    } catch (const ZaError&) {
      // A buffer without a name keeps the previous base path.
    }
  }
  PDFSmartPtr<PDFStreamFilter> flate = GetFilter(ZaAnsiString("FlateDecode"));
  // Null is passed on as well: it clears the filter's buffer while the base path stays unchanged.
  if (flate) static_cast<PDFFlateDecodeFilter*>(flate.get())->m_TmpStream = buf;
}

void PDFDocument::setFlateLevel(int level) {
  PDFSmartPtr<PDFStreamFilter> flate = GetFilter(ZaAnsiString("FlateDecode"));
  // The cast relies on the filter of this name being the one the constructor registered, which
  // holds because RegistryFilter refuses a second. A level of 12 becomes 9, and -1 becomes 0.
  if (flate) static_cast<PDFFlateDecodeFilter*>(flate.get())->m_Level = std::clamp(level, 0, 9);
}

// Builds a name from the base path, a dot, a new GUID and ".tmp". Nothing is created on disk here.
ZaString PDFDocument::getUniqueTempPath() const {
  ZaString path = m_TempPath;
  path += L".";
  path += services()->createGuid();
  path += L".tmp";
  return path;
}

void PDFDocument::clearDictionaries() {
  // Dictionaries can refer to each other in a ring, where counted pointers would never drop to
  // zero. Emptying them breaks such rings, but leaves the document without the content it would
  // export.
  for (unsigned i = 0; i < m_Body.length(); ++i) m_Body[i]->clearDictionaries();
}

}  // namespace KV_PDF
