// The in-memory PDF file: the body of indirect objects with their numbering,
// the trailer, the registered stream filters and the output options, and the
// writer of header, body, cross-reference table and trailer.
#pragma once

#include <cstdint>

#include "pdf/document/PdfArray.h"
#include "pdf/document/PdfDictionary.h"
#include "pdf/document/PdfObject.h"
#include "pdf/document/PdfSimpleObjects.h"
#include "pdf/document/PdfStreamFilter.h"
#include "runtime/base/ZaArray.h"
#include "runtime/text/ZaString.h"

class ZaStreamBuf;

namespace KV_PDF {

class PDFCatalogDictionary;

/// "%PDF-1.7" and, for PDF/A, a second line of "%" and four bytes above 127.
class PDFHeader {
 public:
  virtual ~PDFHeader() = default;
  virtual bool Export(PDFIStream* out, const PDFVersion& version);
  void setPDFVersion(const PDFVersion& v) { m_Version = v; }
  const PDFVersion& getPDFVersion() const { return m_Version; }
  void setPdfA(bool on) { m_PdfA = on; }
  bool isPdfA() const { return m_PdfA; }

 private:
  PDFVersion m_Version;
  bool m_PdfA = false;
};

/// The cross-reference table: one subsection from object 0, 20-byte lines.
///
/// Example: "xref\r\n0 2\r\n0000000000 65535 f\r\n0000000017 00000 n\r\n".
class PDFCrossTable {
 public:
  /// One entry: the indirect object and the offset of its "obj" line.
  struct XREFDATA {
    PDFSmartPtr<PDFObject> m_Object;
    std::uint64_t m_Offset = 0;
    bool Export(PDFIStream* out, const PDFVersion& version) const;
  };

  virtual ~PDFCrossTable() = default;
  virtual bool Export(PDFIStream* out, const PDFVersion& version);
  void StartCrossTable() { m_Entries.clear(); }
  void AddIndirectObjectOffset(const PDFSmartPtr<PDFObject>& obj, std::uint64_t offset);
  /// Sorts the entries by object number.
  void EndCrossTable();
  const ZaArray<XREFDATA>& entries() const { return m_Entries; }

 private:
  ZaArray<XREFDATA> m_Entries;
};

/// The document's indirect objects in registration order; writing them fills
/// the cross-reference table.
class PDFBody : public PDFArray {
  PDF_DECLARE_TYPE(PDFArray, kPDFBody)
 public:
  explicit PDFBody(PDFCrossTable* table) : m_CrossTable(table) {}
  /// Throws ZaError(eOutOfRange) when an offset passes 9,999,999,999, the
  /// most a ten-digit table entry holds.
  bool Export(PDFIStream* out, const PDFVersion& version) override;

 private:
  PDFCrossTable* m_CrossTable;
};

/// The trailer: "trailer", its dictionary, "startxref", the offset, "%%EOF".
class PDFTrailerDictionary : public PDFDictionary {
  PDF_DECLARE_TYPE(PDFDictionary, kPDFTrailerDictionary)
 public:
  bool Export(PDFIStream* out, const PDFVersion& version) override;
  void setLastXREFOffset(std::uint64_t offset) { m_LastXREFOffset = offset; }
  void setPdfA(bool on) { m_PdfA = on; }
  bool isPdfA() const { return m_PdfA; }
  void setUseQPDF(bool on) { m_UseQPDF = on; }
  bool useQPDF() const { return m_UseQPDF; }

 private:
  std::uint64_t m_LastXREFOffset = 0;
  bool m_PdfA = false;
  bool m_UseQPDF = false;
};

/// The whole PDF file in memory. Indirect objects join its body when created;
/// `Export` writes the file once. The owner calls `clearDictionaries` before
/// destroying it. Needs the runtime's system services (GUIDs, files).
class PDFDocument {
 public:
  PDFDocument();
  virtual ~PDFDocument();
  PDFDocument(const PDFDocument&) = delete;
  PDFDocument& operator=(const PDFDocument&) = delete;

  /// Writes header, body, cross-reference table and trailer (with
  /// `objectStreams`, object streams and a cross-reference stream); false, nothing
  /// written, for a null stream or version 0. Stream errors pass through;
  /// ZaError(eOutOfRange), before any table line is written, when an object
  /// or the table starts beyond offset 9,999,999,999.
  virtual bool Export(PDFIStream* out, const PDFVersion& version);

  bool AddObject(const PDFSmartPtr<PDFObject>& obj);
  void RemoveObject(const PDFSmartPtr<PDFObject>& obj);
  std::uint32_t getNextObjectID() { return ++m_LastObjectID; }
  std::uint32_t getLastObjectID() const { return m_LastObjectID; }

  /// Stores an indirect catalog as "Root"; false for a direct one.
  bool setRoot(const PDFSmartPtr<PDFCatalogDictionary>& catalog);
  /// The "Root" catalog; PdfException 6 when none is set.
  PDFSmartPtr<PDFCatalogDictionary> Root() const;
  /// Stores an indirect information dictionary as "Info"; false for a direct one.
  bool setDocumentInformation(const PDFSmartPtr<PDFDictionary>& info);
  PDFSmartPtr<PDFDictionary> getDocumentInformation() const;

  void setPdfA(bool on);
  void setUseQPDF(bool on);
  const PDFVersion& getVersion() const { return m_Header.getPDFVersion(); }

  /// False for a null filter, an empty name or a name already registered.
  bool RegistryFilter(const PDFSmartPtr<PDFStreamFilter>& filter);
  PDFSmartPtr<PDFStreamFilter> GetFilter(const ZaAnsiString& name) const;
  bool HasFilter(const ZaAnsiString& name) const { return !GetFilter(name).isNull(); }

  /// The scratch buffer (not owned; may be null): its name becomes the base
  /// of temporary paths and the Flate filter compresses through it.
  void setTmpStream(ZaStreamBuf* buf);
  /// The zlib level of the Flate filter, held within 0 to 9.
  void setFlateLevel(int level);
  /// The temporary path, ".", a new braced GUID and ".tmp".
  ZaString getUniqueTempPath() const;
  const ZaString& getUniqueKey() const { return m_UniqueKey; }
  void clearDictionaries();

  const PDFBody& body() const { return m_Body; }
  PDFTrailerDictionary& trailer() { return m_Trailer; }

  bool flateEncode = true;
  bool asciiHexEncode = true;
  /// From PDF 1.5 on, with Flate and without ASCII-hex, outside PDF/A: objects other than
  /// streams are written compressed into object streams of up to 100 and
  /// the cross-reference table becomes a compressed cross-reference stream.
  bool objectStreams = false;
  /// Images are JPEG-compressed (the export's `jpegImageCompression`).
  bool dctEncode = false;
  bool pdfA = false;
  bool useQPDF = false;

 private:
  bool packsObjects(const PDFVersion& version) const;
  /// The file with object streams and a cross-reference stream.
  void exportPacked(PDFIStream* out, const PDFVersion& version);

  ZaString m_TempPath;
  PDFHeader m_Header;
  PDFCrossTable m_CrossTable;
  PDFBody m_Body;
  PDFTrailerDictionary m_Trailer;
  ZaString m_UniqueKey;
  std::uint32_t m_LastObjectID = 0;
  ZaArray<PDFSmartPtr<PDFStreamFilter>> m_Filters;
};

/// A new GUID as 32 lower-case hexadecimal digits.
ZaAnsiString pdfNewGuidDigits();

}  // namespace KV_PDF
